/*
 * Checks the text that labels a model file, first the time format alone and then the whole label
 * with a temporary file whose modification time is set by hand.
 */
#include "mainwindow/file_label.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include "support/temp_dir.h"

namespace tavri {
namespace {

// std::tm counts years from 1900 and months from 0, so 2010 and 4 are stored as 110 and 3.
std::tm At(int year, int month, int day, int hour, int minute, int second) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  return t;
}

TEST(FileLabelTest, ShortDateThenTwelveHourTimeWithSeconds) {
  struct Case {
    std::tm when;
    const char* text;
  };
  // Hour 0 reads as 12 AM, hour 12 as 12 PM and 23 as 11 PM. Month, day and hour have no leading
  // zero; minutes and seconds do.
  const Case cases[] = {
      {At(2010, 4, 7, 0, 5, 9), "4/7/2010 12:05:09 AM"},
      {At(2010, 12, 31, 11, 59, 59), "12/31/2010 11:59:59 AM"},
      {At(2026, 1, 2, 12, 0, 0), "1/2/2026 12:00:00 PM"},
      {At(1999, 10, 15, 23, 30, 1), "10/15/1999 11:30:01 PM"},
  };
  for (const Case& c : cases) EXPECT_EQ(FileLabelTime(c.when), c.text);
}

TEST(FileLabelTest, PathDashThenTheFilesLocalModificationTime) {
  TempDir dir;
  dir.Write("m.bal", "x");
  const std::string path = dir.File("m.bal");
  std::tm local = At(2011, 3, 4, 15, 6, 7);
  // -1 lets mktime work out daylight saving for the date; the 0 left by At would claim standard
  // time.
  local.tm_isdst = -1;
  const std::time_t when = std::mktime(&local);
  utimbuf times{when, when};
  ASSERT_EQ(::utime(path.c_str(), &times), 0);
  EXPECT_EQ(ModelFileLabel(path), path + "  -  3/4/2011 3:06:07 PM");
  // A missing file still gets its path and the dash, with nothing after them.
  EXPECT_EQ(ModelFileLabel(dir.File("gone.bal")), dir.File("gone.bal") + "  -  ");
}

}  // namespace
}  // namespace tavri
