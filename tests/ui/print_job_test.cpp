#include "ui/print_job.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/temp_dir.h"

namespace tavri {
namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

size_t FilesIn(const fs::path& dir) {
  size_t n = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++n;
  return n;
}

PrintChoice PdfTo(const fs::path& p) {
  PrintChoice c;
  c.outputFile = p.string();
  return c;
}

// A finished job replaces the old PDF whole, with the old file's permissions; a job that ends
// badly or is never finished leaves the old file and no scratch file behind.
TEST(PrintJob, APdfReplacesTheOldFileOnlyWhenTheJobEndsWell) {
  TempDir dir;
  const fs::path pdf = fs::path(dir.path()) / "out.pdf";
  { std::ofstream(pdf) << "old"; }
  ::chmod(pdf.c_str(), 0640);

  {
    PrintJob job(PdfTo(pdf), "Tavri");
    ASSERT_NE(job.Printer(), nullptr);
    QPainter painter;
    ASSERT_TRUE(painter.begin(job.Printer()));
    painter.drawText(100, 100, "page");
    EXPECT_FALSE(job.Finish(painter, false));  // the painting failed
  }
  EXPECT_EQ(Slurp(pdf), "old");
  EXPECT_EQ(FilesIn(dir.path()), 1u);

  {
    PrintJob job(PdfTo(pdf), "Tavri");
    ASSERT_NE(job.Printer(), nullptr);
    QPainter painter;
    ASSERT_TRUE(painter.begin(job.Printer()));
    // never finished: the destructor drops the scratch file
    painter.end();
  }
  EXPECT_EQ(Slurp(pdf), "old");
  EXPECT_EQ(FilesIn(dir.path()), 1u);

  {
    PrintJob job(PdfTo(pdf), "Tavri");
    ASSERT_NE(job.Printer(), nullptr);
    QPainter painter;
    ASSERT_TRUE(painter.begin(job.Printer()));
    painter.drawText(100, 100, "page");
    EXPECT_TRUE(job.Finish(painter));
  }
  EXPECT_EQ(Slurp(pdf).substr(0, 5), "%PDF-");
  EXPECT_EQ(FilesIn(dir.path()), 1u);
  struct stat st {};
  ASSERT_EQ(::stat(pdf.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST(PrintJob, AFolderThatCannotBeWrittenGivesNoPrinter) {
  PrintJob job(PdfTo("/nonexistent-folder/out.pdf"), "Tavri");
  EXPECT_EQ(job.Printer(), nullptr);
  QPainter painter;
  EXPECT_FALSE(job.Finish(painter));
}

}  // namespace
}  // namespace tavri
