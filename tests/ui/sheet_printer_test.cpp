#include "ui/sheet_printer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include <QImage>

#include "base/progress_steps.h"
#include "base/sheet_pages.h"
#include "support/pdf_text.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"

namespace tavri {
namespace {

std::vector<std::string> Pages(const std::string& text) {
  std::vector<std::string> pages;
  size_t start = 0;
  for (size_t ff; (ff = text.find('\f', start)) != std::string::npos; start = ff + 1)
    pages.push_back(text.substr(start, ff - start));
  return pages;
}

// Three pages of a report grid: 25 rows an inch high, the model footer.
void FillReport(Sheet& sheet) {
  sheet.SetColCount(3);
  sheet.SetRowCount(25);
  for (int r = 1; r <= 25; ++r) {
    sheet.SetRowHeight(r, 1440);
    for (int c = 1; c <= 3; ++c) sheet.SetText(c, r, "R" + std::to_string(r) + "C" + std::to_string(c));
  }
  PrintSettings& p = sheet.Print();
  p.marginLeft = 310;
  p.marginRight = 110;
  p.marginTop = 400;
  p.colHeaders = false;
  p.rowHeaders = false;
  p.gridLines = false;
  p.border = false;
  p.footer = ModelFooter("/nfs/projects/market.bal");
}

TEST(SheetPrinter, PrintsAThreePageSheetToPdfWithItsFooters) {
  TempDir dir;
  Sheet sheet;
  FillReport(sheet);
  ASSERT_EQ(SheetPages(sheet).pageCount(), 3);
  PrintChoice target;
  target.outputFile = dir.File("report.pdf");
  ASSERT_TRUE(PrintSheet(sheet, target, Date{2010, 4, 27}));

  ASSERT_EQ(dir.Read("report.pdf").substr(0, 5), "%PDF-");
  std::string text = PdfText(target.outputFile);
  ASSERT_FALSE(text.empty()) << "pdftotext is missing: run scripts/install-deps.sh";
  std::vector<std::string> pages = Pages(text);
  ASSERT_EQ(pages.size(), 3u);
  for (size_t i = 0; i < pages.size(); ++i) {
    SCOPED_TRACE(i + 1);
    // The path and the date print whole, five blanks apart; the page number stands at the right.
    EXPECT_NE(pages[i].find("/nfs/projects/market.bal"), std::string::npos) << pages[i];
    EXPECT_NE(pages[i].find("4/27/2010"), std::string::npos) << pages[i];
    std::string last = pages[i].substr(pages[i].find("4/27/2010"));
    EXPECT_NE(last.find(std::to_string(i + 1)), std::string::npos) << last;
  }
  EXPECT_NE(pages[0].find("R1C1"), std::string::npos);
  EXPECT_NE(pages[2].find("R25C3"), std::string::npos);
  // Only the PDF is left in the folder.
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) files += e.is_regular_file();
  EXPECT_EQ(files, 1);
}

TEST(SheetPrinter, CopiesAndAPageRangeShapeTheDocument) {
  TempDir dir;
  Sheet sheet;
  FillReport(sheet);
  sheet.Print().range = PrintRange::Pages;
  sheet.Print().firstPage = 2;
  sheet.Print().lastPage = 3;
  sheet.Print().copies = 2;
  PrintChoice target;
  target.outputFile = dir.File("two.pdf");
  ASSERT_TRUE(PrintSheet(sheet, target, Date{2010, 4, 27}));
  std::vector<std::string> pages = Pages(PdfText(target.outputFile));
  ASSERT_EQ(pages.size(), 4u);
  EXPECT_NE(pages[0].find("R11C1"), std::string::npos);
  EXPECT_NE(pages[2].find("R11C1"), std::string::npos);
}

// Sections of one document: a PDF holds every page of each, in the order they were added, and a
// picture between them keeps a page of its own.
TEST(SheetPrinter, ADocumentHoldsEverySectionInOrder) {
  QImage picture(400, 300, QImage::Format_RGB32);
  picture.fill(Qt::white);
  Sheet first;
  FillReport(first);
  Sheet second;
  second.SetColCount(1);
  second.SetRowCount(1);
  second.SetText(1, 1, "SECOND");
  second.Print().colHeaders = second.Print().rowHeaders = false;
  TempDir dir;
  PrintChoice target;
  target.outputFile = dir.File("all.pdf");
  {
    PrintedDocument document(target, Date{2010, 4, 27});
    ASSERT_TRUE(document.AddSheet(first));
    ASSERT_TRUE(document.AddPicture(picture));
    ASSERT_TRUE(document.AddSheet(second));
    // Nothing is in place before the document is finished.
    EXPECT_FALSE(std::filesystem::exists(target.outputFile));
    ASSERT_TRUE(document.Finish());
  }
  const std::vector<std::string> pages = Pages(PdfText(target.outputFile));
  ASSERT_EQ(pages.size(), 5u);
  EXPECT_NE(pages[0].find("R1C1"), std::string::npos);
  EXPECT_NE(pages[2].find("R25C3"), std::string::npos);
  EXPECT_EQ(pages[3].find_first_not_of(" \n"), std::string::npos) << pages[3];
  EXPECT_NE(pages[4].find("SECOND"), std::string::npos);
}

// A document dropped before it is finished leaves the old file as it was.
TEST(SheetPrinter, AnUnfinishedDocumentLeavesTheOldFile) {
  TempDir dir;
  dir.Write("old.pdf", "old");
  Sheet sheet;
  FillReport(sheet);
  PrintChoice target;
  target.outputFile = dir.File("old.pdf");
  {
    PrintedDocument document(target, Date{2010, 4, 27});
    ASSERT_TRUE(document.AddSheet(sheet));
  }
  EXPECT_EQ(dir.Read("old.pdf"), "old");
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) files += e.is_regular_file();
  EXPECT_EQ(files, 1);
}

// A page a step: the bar reaches 100, and a Cancel drops the job with the old PDF left whole.
TEST(SheetPrinter, ShowsItsPagesAsProgressAndACancelLeavesTheOldPdf) {
  TempDir dir;
  Sheet sheet;
  FillReport(sheet);
  PrintChoice target;
  target.outputFile = dir.File("report.pdf");
  ScriptedUi ui;
  ASSERT_TRUE(PrintSheet(sheet, target, Date{2010, 4, 27}, ui));
  EXPECT_EQ(ui.progress, (std::vector<int>{0, 33, 66, 100}));

  dir.Write("report.pdf", "the old report");
  ScriptedUi cancelling;
  cancelling.CancelAtCheck(2);
  EXPECT_THROW(PrintSheet(sheet, target, Date{2010, 4, 27}, cancelling), WorkCancelled);
  EXPECT_EQ(cancelling.progress, (std::vector<int>{0, 33, 66}));
  EXPECT_EQ(dir.Read("report.pdf"), "the old report");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(SheetPrinter, AnUnwritableTargetFailsAndLeavesNothing) {
  TempDir dir;
  Sheet sheet;
  FillReport(sheet);
  PrintChoice nowhere;
  nowhere.outputFile = dir.File("missing folder/report.pdf");
  EXPECT_FALSE(PrintSheet(sheet, nowhere, Date{2010, 4, 27}));
  EXPECT_FALSE(std::filesystem::exists(nowhere.outputFile));
}

}  // namespace
}  // namespace tavri
