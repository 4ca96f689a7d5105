// Every report the Report tab shows, written by Write to xls File and read back as a spreadsheet
// reads it: each figure the grid shows is a number cell that shows the same, and every text is
// the text the grid shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <regex>
#include <string>

#include "base/codec.h"
#include "reports/every_report.h"
#include "reports/report_tab.h"
#include "support/temp_dir.h"
#include "support/workbook_cells.h"

namespace tavri {
namespace {

std::string CellRef(int c, int r) {
  std::string letters;
  for (int n = c; n > 0; n = (n - 1) / 26) letters.insert(letters.begin(), static_cast<char>('A' + (n - 1) % 26));
  return letters + std::to_string(r);
}

// A number as a spreadsheet shows it in the formats the export writes: "$", separators, a
// whole part of "0" or "#", decimals, "%".
std::string Shown(double value, const std::string& format) {
  char digits[64];
  if (format.empty()) {  // General: the shortest form
    std::snprintf(digits, sizeof digits, "%.15g", value);
    return digits;
  }
  const bool dollar = format.front() == '$';
  const bool percent = format.back() == '%';
  const size_t point = format.find('.');
  const std::string whole = format.substr(0, point);
  const int decimals =
      point == std::string::npos ? 0 : static_cast<int>(std::count(format.begin() + point, format.end(), '0'));
  // Rounded as a spreadsheet rounds: the value's 15 digits, a half away from zero.
  std::snprintf(digits, sizeof digits, "%.15g", std::fabs(value) * (percent ? 100 : 1));
  std::string text = digits;
  if (text.find('e') != std::string::npos) {
    std::snprintf(digits, sizeof digits, "%.*f", decimals, std::fabs(value) * (percent ? 100 : 1));
    text = digits;
  }
  if (text.find('.') == std::string::npos) text += '.';
  text += std::string(static_cast<size_t>(decimals) + 1, '0');
  const size_t keep = text.find('.') + static_cast<size_t>(decimals) + (decimals > 0 ? 1 : 0);
  const bool up = text[text.find('.') + static_cast<size_t>(decimals) + 1] >= '5';
  text.resize(keep);
  for (size_t i = text.size(); up && i-- > 0;) {
    if (text[i] == '.') continue;
    if (text[i] < '9') {
      ++text[i];
      break;
    }
    text[i] = '0';
    if (i == 0) text.insert(text.begin(), '1');
  }
  const size_t dot = text.find('.');
  std::string intPart = text.substr(0, dot);
  const std::string frac = dot == std::string::npos ? "" : text.substr(dot);
  if (whole.find(',') != std::string::npos)
    for (int i = static_cast<int>(intPart.size()) - 3; i > 0; i -= 3) intPart.insert(static_cast<size_t>(i), ",");
  if (intPart == "0" && whole.back() != '0') intPart.clear();
  const bool negative = value < 0 && text.find_first_not_of("0.") != std::string::npos;
  return (negative ? "-" : "") + std::string(dollar ? "$" : "") + intPart + frac + (percent ? "%" : "");
}

// What a reader of the report takes for a figure: digits with an optional sign, dollar sign,
// thousands separators, decimals and percent sign, and no leading zero that a number would drop.
bool LooksLikeAFigure(const std::string& text) {
  static const std::regex figure(R"(-?\$?(0|[1-9]\d{0,2}(,\d{3})+|[1-9]\d*)?(\.\d+)?%?)");
  return std::regex_match(text, figure) && text.find_first_of("0123456789") != std::string::npos && text != "-0";
}

class ReportWorkbooks : public ::testing::Test, public ReportFixture {
 protected:
  // Writes the report on show and checks every cell; the number cells counted.
  int CheckWorkbook(const std::string& name) {
    const std::string book = dir.File("report.xlsx");
    std::remove(book.c_str());
    lenient.file = book;
    ReportContext ctx = tavri::LenientContext(*this, lenient, printer);
    CmdWriteToXLSFile(ctx);
    lenient.file.reset();
    const std::map<std::string, WorkbookCell> cells = ReadWorkbookCells(book);
    const Sheet& g = grids.spReport;
    int numbers = 0;
    for (int r = 1; r <= g.LastUsedRow(); ++r) {
      for (int c = 1; c <= g.LastUsedCol(); ++c) {
        const std::string shown = Trim(g.DisplayText(c, r));
        const std::string ref = CellRef(c, r);
        if (shown.empty()) continue;
        const auto it = cells.find(ref);
        if (it == cells.end()) {
          ADD_FAILURE() << name << " " << ref << " \"" << shown << "\" is not in the workbook";
          continue;
        }
        const WorkbookCell& cell = it->second;
        if (LooksLikeAFigure(shown)) {
          EXPECT_TRUE(cell.number) << name << " " << ref << " \"" << shown << "\" is text";
          if (cell.number) {
            EXPECT_EQ(Shown(std::strtod(cell.text.c_str(), nullptr), cell.format), shown)
                << name << " " << ref << " " << cell.text << " in " << cell.format;
          }
          ++numbers;
        } else {
          EXPECT_FALSE(cell.number) << name << " " << ref << " \"" << shown << "\" is a number";
          EXPECT_EQ(Trim(cell.text), shown) << name << " " << ref;
        }
      }
    }
    return numbers;
  }

  void CheckEveryReport(bool wide) {
    LoadReportMarket(*this, lenient, wide);
    int written = 0;
    int withNumbers = 0;
    for (const Report& report : Reports()) {
      if (!RunLeniently(*this, lenient, printer, report)) continue;
      ++written;
      // A report of sentences (Trade Area Potential) holds its figures in its words.
      withNumbers += CheckWorkbook(report.name) > 0;
    }
    EXPECT_GE(written, 30);
    EXPECT_GE(withNumbers, written - 1);
  }

  LenientUi lenient;
  TempDir dir;
};

TEST_F(ReportWorkbooks, EveryReportsFiguresAreNumberCellsOnTheSampleMarket) { CheckEveryReport(false); }

TEST_F(ReportWorkbooks, EveryReportsFiguresAreNumberCellsWithWideFigures) { CheckEveryReport(true); }

// The two the users sum and sort most: the facility numbers of List Facility Sales, and the
// blocks of Store Only to xls, whose figures the report writes as texts.
TEST_F(ReportWorkbooks, ListFacilitySalesAndStoreOnlyWriteTheirFiguresAsNumbers) {
  LoadReportMarket(*this, lenient, false);
  const Report sales{"List Facility Sales", [](ReportContext& c) { MnuRptListFacSales(c); }};
  ASSERT_TRUE(RunLeniently(*this, lenient, printer, sales));
  EXPECT_GE(CheckWorkbook(sales.name), s.model.Header.FacilityCount);
  const Report storeOnly{"Store Only to xls", [](ReportContext& c) { MnuRptMarketPro(c, 3); }};
  ASSERT_TRUE(RunLeniently(*this, lenient, printer, storeOnly));
  EXPECT_GE(CheckWorkbook(storeOnly.name), 5 * s.model.Header.FacilityCount);
}

}  // namespace
}  // namespace tavri
