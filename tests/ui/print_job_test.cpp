#include "ui/print_job.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QRegularExpression>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/temp_dir.h"
#include "ui/form_picture.h"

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

// A window's picture prints on the paper the printer dialog chose, and on the printer's own paper
// when the choice names none.
TEST(PrintJob, APicturePrintsOnThePaperChosen) {
  struct Case {
    double width, height;            // twips; 0: none chosen
    double mediaWidth, mediaHeight;  // points; 0: not checked
  };
  const Case cases[] = {{12240, 15840, 612, 792}, {11906, 16838, 595, 842}, {12240, 20160, 612, 1008}, {0, 0, 0, 0}};
  TempDir dir;
  QImage picture(300, 400, QImage::Format_RGB32);
  picture.fill(Qt::white);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.height);
    const fs::path pdf = fs::path(dir.path()) / "picture.pdf";
    PrintChoice choice = PdfTo(pdf);
    choice.paperWidth = c.width;
    choice.paperHeight = c.height;
    ASSERT_TRUE(PrintPictureJob(picture, choice));
    const QString text = QString::fromStdString(Slurp(pdf));
    const QRegularExpressionMatch box =
        QRegularExpression("/MediaBox\\s*\\[\\s*0\\s+0\\s+([\\d.]+)\\s+([\\d.]+)").match(text);
    ASSERT_TRUE(box.hasMatch());
    if (c.mediaWidth == 0) continue;
    EXPECT_NEAR(box.captured(1).toDouble(), c.mediaWidth, 1);
    EXPECT_NEAR(box.captured(2).toDouble(), c.mediaHeight, 1);
  }
}

}  // namespace
}  // namespace tavri
