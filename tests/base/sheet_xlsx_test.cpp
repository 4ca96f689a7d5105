#include "base/sheet_xlsx.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "support/temp_dir.h"

namespace tavri {
namespace {

// One member of the workbook's zip, read with unzip (scripts/install-deps.sh installs it).
std::string ZipEntry(const std::string& zip, const std::string& entry) {
  std::string cmd = "unzip -p '" + zip + "' '" + entry + "' 2>/dev/null";
  std::string out;
  if (FILE* p = ::popen(cmd.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    ::pclose(p);
  }
  return out;
}

// The start tag that begins with `start`, or "".
std::string Tag(const std::string& xml, const std::string& start) {
  size_t p = xml.find(start);
  return p == std::string::npos ? std::string() : xml.substr(p, xml.find('>', p) - p + 1);
}

// A small report: a bold title, a number column with separators, a text column, a computed
// column, a hidden column and row, colours, a border, frozen rows.
struct Report {
  Report() : sheet(5, 4) {
    sheet.SetColHeadersVisible(true);
    sheet.SetText(1, 0, "Store");
    sheet.SetText(2, 0, "Sales");
    sheet.SetFormat(Block::Cols(2, 2), CellFormat::Number(2, true));
    sheet.SetFormat(Block::Cols(3, 3), CellFormat::Number(0));
    sheet.SetText(1, 1, "Main & Elm <north>");
    sheet.SetNumber(2, 1, 1234567.891);
    sheet.SetNumber(3, 1, 2);
    sheet.SetText(1, 2, "Downtown");
    sheet.SetNumber(2, 2, 10);
    sheet.SetNumber(3, 2, 4);
    sheet.SetFormula(Block::Cols(4, 4), "B#*C#");
    sheet.SetText(5, 3, "hidden column");
    sheet.SetColHidden(5, true);
    sheet.SetRowHidden(2, true);
    sheet.SetFontName(Block::Cell(1, 1), "Times New Roman");
    sheet.SetBold(Block::Cell(1, 1), true);
    sheet.SetBackColor(Block::Cell(2, 1), Rgb{255, 255, 0});
    sheet.SetHAlign(Block::Cell(1, 2), HAlign::Right);
    sheet.SetBorder(Block::Cell(3, 3), kBorderBottom, BorderLine::Thin);
    sheet.SetColWidth(1, 30);
    sheet.SetFrozen(1, 1);
    sheet.SetLocked(Block::Cols(2, 2), true);
  }
  Sheet sheet;
};

TEST(SheetXlsx, WritesValuesFormatsAndLayoutOfTheUsedRange) {
  TempDir dir;
  Report report;
  std::string book = dir.File("market F3.xlsx");
  ASSERT_TRUE(ExportToExcel(report.sheet, book, "", dir.File("marketF3.log")));
  ASSERT_EQ(dir.Read("market F3.xlsx").substr(0, 2), "PK");

  std::string workbook = ZipEntry(book, "xl/workbook.xml");
  EXPECT_NE(workbook.find("name=\"Sheet1\""), std::string::npos) << workbook;

  std::string xml = ZipEntry(book, "xl/worksheets/sheet1.xml");
  ASSERT_FALSE(xml.empty());
  // The heading row comes first; data follow from row 2.
  EXPECT_NE(xml.find("<t>Store</t>"), std::string::npos);
  EXPECT_NE(xml.find("<t>Sales</t>"), std::string::npos);
  EXPECT_NE(xml.find("<t>Main &amp; Elm &lt;north&gt;</t>"), std::string::npos);
  EXPECT_NE(xml.find("<c r=\"B2\""), std::string::npos);
  EXPECT_NE(xml.find("<v>1234567.891</v>"), std::string::npos) << "numbers keep their full value";
  // The computed column is written as its values: 1234567.891 x 2 and 10 x 4.
  EXPECT_NE(xml.find("<v>2469135.782</v>"), std::string::npos);
  EXPECT_NE(xml.find("<v>40</v>"), std::string::npos);
  EXPECT_EQ(xml.find("<f>"), std::string::npos);
  // Hidden row 2 of the sheet is workbook row 3; hidden column E; frozen heading + 1 row, 1 column.
  EXPECT_NE(Tag(xml, "<row r=\"3\"").find("hidden=\"1\""), std::string::npos) << Tag(xml, "<row r=\"3\"");
  EXPECT_EQ(Tag(xml, "<row r=\"2\"").find("hidden"), std::string::npos);
  EXPECT_NE(Tag(xml, "<col min=\"5\" max=\"5\"").find("hidden=\"1\""), std::string::npos);
  EXPECT_NE(Tag(xml, "<col min=\"1\" max=\"1\"").find("width=\"30."), std::string::npos)
      << Tag(xml, "<col min=\"1\" max=\"1\"");
  EXPECT_NE(xml.find("ySplit=\"2\""), std::string::npos);
  EXPECT_NE(xml.find("xSplit=\"1\""), std::string::npos);
  EXPECT_NE(xml.find("<dimension ref=\"A1:E4\"/>"), std::string::npos) << xml.substr(0, 400);

  std::string styles = ZipEntry(book, "xl/styles.xml");
  EXPECT_NE(styles.find("formatCode=\"#,##0.00\""), std::string::npos);
  EXPECT_NE(styles.find("<name val=\"Times New Roman\"/>"), std::string::npos);
  EXPECT_NE(styles.find("<name val=\"MS Sans Serif\"/>"), std::string::npos);
  EXPECT_NE(styles.find("<b/>"), std::string::npos);
  EXPECT_NE(styles.find("rgb=\"FFFFFF00\""), std::string::npos);
  EXPECT_NE(styles.find("horizontal=\"right\""), std::string::npos);
  EXPECT_NE(styles.find("<bottom style=\"thin\">"), std::string::npos);
}

TEST(SheetXlsx, TheLogRecordsTimeWorkbookSizeAndResult) {
  TempDir dir;
  Report report;
  std::string book = dir.File("r.xlsx");
  ASSERT_TRUE(ExportToExcel(report.sheet, book, "F3", dir.File("r.log")));
  std::string log = dir.Read("r.log");
  EXPECT_EQ(log.rfind("Time: ", 0), 0u) << log;
  EXPECT_NE(log.find("Workbook: " + book + "\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("Size: 4 rows, 5 columns\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("Result: written\r\n"), std::string::npos) << log;
  EXPECT_NE(ZipEntry(book, "xl/workbook.xml").find("name=\"F3\""), std::string::npos);
}

TEST(SheetXlsx, AnUnwritableTargetFailsAndLeavesNothing) {
  TempDir dir;
  Report report;
  std::string book = dir.File("no such folder/r.xlsx");
  EXPECT_FALSE(ExportToExcel(report.sheet, book, "", dir.File("r.log")));
  EXPECT_FALSE(std::filesystem::exists(book));
  std::string log = dir.Read("r.log");
  EXPECT_NE(log.find("Result: failed - "), std::string::npos) << log;
  EXPECT_FALSE(ExportToExcel(report.sheet, "   ", "", ""));
  // Nothing but the log was left in the folder.
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) files += e.is_regular_file();
  EXPECT_EQ(files, 1);
}

TEST(SheetXlsx, AnExistingWorkbookIsReplaced) {
  TempDir dir;
  dir.Write("r.xlsx", "old");
  Report report;
  ASSERT_TRUE(ExportToExcel(report.sheet, dir.File("r.xlsx"), "", ""));
  EXPECT_EQ(dir.Read("r.xlsx").substr(0, 2), "PK");
}

TEST(SheetXlsx, TheExportChangesNothingInTheSheet) {
  Report report;
  report.sheet.SetActiveCell(2, 2);
  PrintSettings before = report.sheet.Print();
  TempDir dir;
  ASSERT_TRUE(ExportToExcel(report.sheet, dir.File("r.xlsx"), "", ""));
  EXPECT_TRUE(report.sheet.IsLocked(2, 1));
  EXPECT_FALSE(report.sheet.CanEdit(2, 1));
  EXPECT_EQ(report.sheet.ActiveCol(), 2);
  EXPECT_EQ(report.sheet.ActiveRow(), 2);
  EXPECT_EQ(report.sheet.Print(), before);
}

TEST(SheetXlsx, SheetNamesTheWorkbookRefusesAreMadeSafe) {
  TempDir dir;
  Sheet sheet(1, 1);
  sheet.SetText(1, 1, "x");
  ASSERT_TRUE(ExportToExcel(sheet, dir.File("a.xlsx"), "Q1/Q2 [draft]: a name far longer than thirty-one", ""));
  EXPECT_NE(ZipEntry(dir.File("a.xlsx"), "xl/workbook.xml").find("name=\"Q1_Q2 _draft__ a name far longe\""),
            std::string::npos);
}

TEST(SheetXlsx, AnEmptySheetGivesAnEmptyWorksheet) {
  TempDir dir;
  Sheet sheet(3, 3);
  sheet.SetColHeadersVisible(true);
  ASSERT_TRUE(ExportToExcel(sheet, dir.File("e.xlsx"), "", dir.File("e.log")));
  EXPECT_NE(dir.Read("e.log").find("Size: 0 rows, 0 columns"), std::string::npos);
}

TEST(SheetXlsx, NumberFormatsFollowDecimalsAndSeparators) {
  EXPECT_EQ(ExcelNumberFormat(0, false), "0");
  EXPECT_EQ(ExcelNumberFormat(2, false), "0.00");
  EXPECT_EQ(ExcelNumberFormat(0, true), "#,##0");
  EXPECT_EQ(ExcelNumberFormat(4, true), "#,##0.0000");
  EXPECT_EQ(ExcelNumberFormat(0, true, true), "$#,##0");
  EXPECT_EQ(ExcelNumberFormat(2, true, true), "$#,##0.00");
  EXPECT_EQ(ExcelNumberFormat(2, false, true), "$0.00");
}

TEST(SheetXlsx, MoneyCellsGoOutAsNumbersInTheirDollarPicture) {
  TempDir dir;
  Sheet sheet(2, 1);
  sheet.SetFormat(Block::Cols(1, 1), CellFormat::Dollars(0, true));
  sheet.SetFormat(Block::Cols(2, 2), CellFormat::Currency(2));  // a tract code: no symbol
  sheet.SetNumber(1, 1, 45000.25);
  sheet.SetNumber(2, 1, 530330001.23);
  const std::string book = dir.File("money.xlsx");
  ASSERT_TRUE(ExportToExcel(sheet, book, "", ""));
  EXPECT_NE(ZipEntry(book, "xl/worksheets/sheet1.xml").find("<v>45000.25</v>"), std::string::npos);
  const std::string styles = ZipEntry(book, "xl/styles.xml");
  EXPECT_NE(styles.find("formatCode=\"$#,##0\""), std::string::npos) << styles;
  EXPECT_NE(styles.find("formatCode=\"0.00\""), std::string::npos) << styles;
}

}  // namespace
}  // namespace tavri
