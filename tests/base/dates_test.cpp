/*
 * Checks the short date text, the fixed and system clocks, and the date read from a file's
 * modification time.
 */
#include "base/dates.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

#include <ctime>

#include "support/temp_dir.h"

namespace tavri {
namespace {

TEST(DatesTest, ShortDateHasNoLeadingZeros) {
  EXPECT_EQ(ShortDate({2010, 4, 27}), "4/27/2010");
  EXPECT_EQ(ShortDate({2010, 1, 1}), "1/1/2010");
  EXPECT_EQ(ShortDate({1999, 12, 31}), "12/31/1999");
}

TEST(DatesTest, FixedClockIsWhatTestsSee) {
  Clock c = FixedClock({2010, 4, 27});
  EXPECT_EQ(ShortDate(c()), "4/27/2010");
  Date today = SystemClock()();
  EXPECT_GE(today.year, 2020);
}

TEST(DatesTest, FileModifiedDate) {
  TempDir dir;
  dir.Write("f", "x");
  std::tm tm{};
  tm.tm_year = 2010 - 1900;
  // Months count from 0 here, so 3 is April.
  tm.tm_mon = 3;
  tm.tm_mday = 27;
  // Noon, with daylight saving left for mktime to settle, keeps the stamp well inside the 27th.
  tm.tm_hour = 12;
  tm.tm_isdst = -1;
  utimbuf times{std::mktime(&tm), std::mktime(&tm)};
  ASSERT_EQ(::utime(dir.File("f").c_str(), &times), 0);
  auto d = FileModifiedDate(dir.File("f"));
  ASSERT_TRUE(d);
  EXPECT_EQ(ShortDate(*d), "4/27/2010");
  // A missing file and an empty path both give no date.
  EXPECT_FALSE(FileModifiedDate(dir.File("none")));
  EXPECT_FALSE(FileModifiedDate(""));
}

}  // namespace
}  // namespace tavri
