#include "base/sheet_xlsx.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <map>
#include <optional>
#include <filesystem>
#include <string>

#include "support/scripted_ui.h"
#include "support/temp_dir.h"
#include "support/workbook_cells.h"

namespace tavri {
namespace {

// One member of the workbook's zip.
std::string ZipEntry(const std::string& zip, const std::string& entry) { return ZipMember(zip, entry); }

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

namespace tavri {
namespace {

// A single goes out as its shortest decimal, so a spreadsheet reads the value the model shows; a
// double the program computed, and a whole number, go out as they stand.
TEST(SheetXlsxValues, SinglesAsTheirShortestDecimalOthersAsTheyStand) {
  const struct {
    double value;
    std::string written;
  } cases[] = {
      {102.87f, "102.87"},
      {25.36f, "25.36"},
      {-89.5917f, "-89.5917"},
      {0.1f, "0.1"},
      {-0.3f, "-0.3"},
      {1.0000001f, "1.0000001"},  // eight digits are the shortest that read back
      {123456.79f, "123456.79"},
      {9.999999e-05f, "9.999999E-5"},
      {1e-45f, "1E-45"},         // the smallest single
      {16777217.0, "16777217"},  // no single, a whole double
      {16777216.0f, "16777216"},
      {3.4028235e38f, "3.402823466385289E+38"},  // whole: as it stands
      {1234567.891, "1234567.891"},              // a double
      {0.1, "0.1"},
      {2.5, "2.5"},
  };
  TempDir dir;
  Sheet sheet(2, static_cast<int>(std::size(cases)));
  sheet.SetColHeadersVisible(false);
  sheet.SetFormat(Block::Cols(1, 1), CellFormat::Number(6));
  for (size_t i = 0; i < std::size(cases); ++i) sheet.SetNumber(1, static_cast<int>(i) + 1, cases[i].value);
  const std::string book = dir.File("singles.xlsx");
  ASSERT_TRUE(ExportToExcel(sheet, book, "", ""));
  const std::map<std::string, WorkbookCell> cells = ReadWorkbookCells(book);
  for (size_t i = 0; i < std::size(cases); ++i) {
    const double value = cases[i].value;
    const WorkbookCell& cell = cells.at("A" + std::to_string(i + 1));
    EXPECT_TRUE(cell.number) << value;
    const double read = std::strtod(cell.text.c_str(), nullptr);
    // The value a spreadsheet reads is the shortest decimal's, and names the same single.
    if (static_cast<double>(static_cast<float>(value)) == value) {
      EXPECT_EQ(static_cast<float>(read), static_cast<float>(value)) << cell.text;
    }
    EXPECT_EQ(read, std::strtod(cases[i].written.c_str(), nullptr)) << cell.text << " for " << cases[i].written;
  }
  // The sheet keeps what it held.
  EXPECT_EQ(*sheet.Number(1, 1), static_cast<double>(102.87f));
}

// Blanks after a text at its cell's left show nothing and stay out of the workbook; those that
// move a text in a right-aligned or centred cell, and those before a text, stay.
TEST(SheetXlsxValues, TrailingBlanksOfLeftTextsStayOut) {
  TempDir dir;
  Sheet sheet(4, 3);
  sheet.SetColHeadersVisible(false);
  sheet.SetText(1, 1, "Harvest 1       ");
  sheet.SetText(2, 1, "   Indented   ");
  sheet.SetHAlign(Block::Cell(2, 1), HAlign::Left);
  sheet.SetText(3, 1, "Sales  ");
  sheet.SetHAlign(Block::Cell(3, 1), HAlign::Right);
  sheet.SetText(4, 1, " Mid ");
  sheet.SetHAlign(Block::Cell(4, 1), HAlign::Center);
  sheet.SetText(1, 2, "                ");  // a field set to nothing
  sheet.SetText(2, 2, "x");
  sheet.SetText(1, 3, "two\nlines  ");
  sheet.SetMultiLine(Block::Cell(1, 3), true);
  const std::string book = dir.File("texts.xlsx");
  ASSERT_TRUE(ExportToExcel(sheet, book, "", ""));
  const std::map<std::string, WorkbookCell> cells = ReadWorkbookCells(book);
  const std::pair<const char*, const char*> want[] = {{"A1", "Harvest 1"}, {"B1", "   Indented"}, {"C1", "Sales  "},
                                                      {"D1", " Mid "},     {"B2", "x"},           {"A3", "two\nlines"}};
  for (const auto& [ref, text] : want) {
    ASSERT_TRUE(cells.count(ref)) << ref;
    EXPECT_FALSE(cells.at(ref).number) << ref;
    EXPECT_EQ(cells.at(ref).text, text) << ref;
  }
  EXPECT_EQ(cells.count("A2"), 0u);
  EXPECT_EQ(sheet.DisplayText(1, 1), "Harvest 1       ");
}

}  // namespace
}  // namespace tavri

namespace tavri {
namespace {

// What a text that shows a figure stands for, and the format that shows that number as the text
// shows it; texts a number would not show alike stay texts.
TEST(SheetXlsxFigures, ATextThatShowsAFigureIsItsNumberInTheFormatThatShowsItSo) {
  struct Case {
    const char* text;
    double value;
    const char* format;  // nullptr: no figure
  };
  const Case cases[] = {
      {"12", 12, "0"},
      {"  -12.5 ", -12.5, "0.0"},
      {"2147483.64", 2147483.64, "0.00"},
      {"1,234", 1234, "#,##0"},
      {"-1,234,567.891", -1234567.891, "#,##0.000"},
      {"$45,000", 45000, "$#,##0"},
      {"-$5.25", -5.25, "$0.00"},
      {"12.5%", 0.125, "0.0%"},
      {"100%", 1, "0%"},
      {".48", 0.48, "#.00"},
      {"0", 0, "0"},
      {"0.000", 0, "0.000"},
      {"123456789012345", 123456789012345.0, "0"},
      {"0101", 0, nullptr},  // a code with its leading zero
      {"1,23", 0, nullptr},
      {"12,345,67", 0, nullptr},
      {",123", 0, nullptr},
      {"-0", 0, nullptr},
      {"1.", 0, nullptr},
      {"$", 0, nullptr},
      {"-", 0, nullptr},
      {"%", 0, nullptr},
      {"$-5", 0, nullptr},
      {"+5", 0, nullptr},
      {"1e5", 0, nullptr},
      {"1 234", 0, nullptr},
      {"2.35 mi. NE", 0, nullptr},
      {"3/5/2024", 0, nullptr},
      {"Facility Map Key = 12.5", 0, nullptr},
      {"1234567890123456", 0, nullptr},  // more digits than a workbook number keeps
      {"", 0, nullptr},
  };
  for (const Case& c : cases) {
    const std::optional<TextFigure> figure = FigureOfText(c.text);
    ASSERT_EQ(figure.has_value(), c.format != nullptr) << c.text;
    if (!figure) continue;
    EXPECT_DOUBLE_EQ(figure->value, c.value) << c.text;
    EXPECT_EQ(figure->format, c.format) << c.text;
  }
}

// Only where asked: the grids' workbook keeps a name that reads as a number as the text it is.
TEST(SheetXlsxFigures, FigureTextsGoOutAsNumbersOnlyWhereAsked) {
  TempDir dir;
  Sheet sheet(3, 1);
  sheet.SetColHeadersVisible(false);
  sheet.SetText(1, 1, "  1,234.50");
  sheet.SetText(2, 1, "0101");
  sheet.SetText(3, 1, "Caf\u00e9 M\u00fcller");
  const std::string numbers = dir.File("numbers.xlsx");
  const std::string texts = dir.File("texts.xlsx");
  ASSERT_TRUE(ExportToExcel(sheet, numbers, "", "", FigureTexts::AsNumbers));
  ASSERT_TRUE(ExportToExcel(sheet, texts, "", ""));
  const std::map<std::string, WorkbookCell> asNumbers = ReadWorkbookCells(numbers);
  EXPECT_TRUE(asNumbers.at("A1").number);
  EXPECT_EQ(asNumbers.at("A1").text, "1234.5");
  EXPECT_EQ(asNumbers.at("A1").format, "#,##0.00");
  EXPECT_FALSE(asNumbers.at("B1").number);
  EXPECT_EQ(asNumbers.at("B1").text, "0101");
  EXPECT_FALSE(asNumbers.at("C1").number);
  EXPECT_EQ(asNumbers.at("C1").text, "Caf\u00e9 M\u00fcller");
  const std::map<std::string, WorkbookCell> asTexts = ReadWorkbookCells(texts);
  EXPECT_FALSE(asTexts.at("A1").number);
  EXPECT_EQ(asTexts.at("A1").text, "  1,234.50");
}

// A sheet large enough for the writing to look at its Cancel a few times.
Sheet LargeSheet() {
  Sheet sheet(10, 30'000);
  sheet.SetFormat(Block::Cols(1, 10), CellFormat::Number(2, true));
  for (int r = 1; r <= 30'000; ++r) {
    for (int c = 1; c <= 10; ++c) sheet.SetNumber(c, r, r * 10.0 + c + 0.25);
  }
  return sheet;
}

// The writing shows how far it is and stops at a Cancel: then no workbook is written, the one
// there before stays whole and nothing new is left in the folder; not cancelled, it rises to 100.
TEST(SheetXlsx, ACancelledWriteLeavesTheFilesAsTheyWere) {
  struct Case {
    const char* name;
    int cancelAt;  // 0: never
    bool oldWorkbook;
  };
  const Case cases[] = {
      {"cancelled over an old workbook", 2, true},
      {"cancelled at the first look", 1, false},
      {"written to the end", 0, true},
  };
  const Sheet sheet = LargeSheet();
  auto openFiles = [] {
    return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), std::filesystem::directory_iterator());
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    TempDir dir;
    if (tc.oldWorkbook) dir.Write("r.xlsx", "the old workbook");
    ScriptedUi ui;
    ui.CancelAtCheck(tc.cancelAt);
    const auto filesBefore = openFiles();
    std::string whyNot;
    const bool written =
        ExportToExcel(sheet, dir.File("r.xlsx"), "", dir.File("r.log"), FigureTexts::AsTexts, &whyNot, &ui);
    EXPECT_EQ(openFiles(), filesBefore);  // no temporary file is left open
    ASSERT_FALSE(ui.progress.empty());
    EXPECT_EQ(ui.progress.back(), -1);  // the bar ends
    for (size_t k = 1; k + 1 < ui.progress.size(); ++k) EXPECT_GE(ui.progress[k], ui.progress[k - 1]);
    if (tc.cancelAt == 0) {
      EXPECT_TRUE(written);
      EXPECT_EQ(ui.progress[ui.progress.size() - 2], 100);
      EXPECT_EQ(ui.busySteps, std::vector<std::string>{kClosingWorkbookStep});
      const std::map<std::string, WorkbookCell> cells = ReadWorkbookCells(dir.File("r.xlsx"));
      EXPECT_TRUE(cells.at("J30001").number);  // below the heading row
      EXPECT_EQ(cells.at("J30001").text, "300010.25");
      continue;
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(whyNot, kExportCancelled);
    EXPECT_TRUE(ui.busySteps.empty());  // stopped before the zipping
    EXPECT_LT(*std::max_element(ui.progress.begin(), ui.progress.end()), 100);
    if (tc.oldWorkbook) {
      EXPECT_EQ(dir.Read("r.xlsx"), "the old workbook");
    } else {
      EXPECT_FALSE(std::filesystem::exists(dir.File("r.xlsx")));
    }
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) files += e.is_regular_file();
    EXPECT_EQ(files, tc.oldWorkbook ? 2 : 1);  // the workbook there before and the log
    EXPECT_NE(dir.Read("r.log").find("Result: failed - cancelled"), std::string::npos);
  }
}

// The zipping at the end names its step on a busy bar; a Cancel pressed while it runs (the last
// look at Cancel, after every cell is written) still drops the workbook, the old one kept whole.
TEST(SheetXlsx, ACancelWhileTheWorkbookIsZippedKeepsTheOldOne) {
  const Sheet sheet = LargeSheet();
  TempDir dir;
  dir.Write("r.xlsx", "the old workbook");
  ScriptedUi ui;
  ui.CancelOnceBusy();
  std::string whyNot;
  EXPECT_FALSE(ExportToExcel(sheet, dir.File("r.xlsx"), "", "", FigureTexts::AsTexts, &whyNot, &ui));
  EXPECT_EQ(whyNot, kExportCancelled);
  EXPECT_EQ(ui.busySteps, std::vector<std::string>{kClosingWorkbookStep});
  EXPECT_EQ(dir.Read("r.xlsx"), "the old workbook");
  EXPECT_EQ(ui.progress.back(), -1);
  EXPECT_LT(*std::max_element(ui.progress.begin(), ui.progress.end()), 100);
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) files += e.is_regular_file();
  EXPECT_EQ(files, 1);  // nothing left beside the old workbook
  // Nor anything still zipping: the Cancel stopped it where it was.
  errno = 0;
  EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
}

}  // namespace
}  // namespace tavri
