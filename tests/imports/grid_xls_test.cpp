#include "imports/grid_xls.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "base/paths.h"
#include "base/runtime_error.h"
#include "grids/facility_grid.h"
#include "grids/sector_grid.h"
#include "import_fixture.h"
#include "reports/report_tab.h"
#include "support/workbook_cells.h"

namespace tavri {
namespace {

struct XlsFixture : ImportFixture {
  explicit XlsFixture(int facilities = 3, int sectors = 3) : ImportFixture(facilities, sectors) {
    s.run.ModelBasePath = dir.File("market");
  }
  void Save() {
    ImportContext c = Ctx();
    MnuFSaveGridXLS(c);
  }
};

TEST(SaveGridXlsTest, TheTabsCodes) {
  Session s;
  const std::vector<std::string> codes{"", "FA", "SE", "BA", "CO", "IO", "RO", "SI",
                                       "", "FG", "SG", "CR", "",   "",   "  ", "FC"};
  for (int tab = 0; tab < 16; ++tab) EXPECT_EQ(GridXlsCode(s, tab), codes[static_cast<size_t>(tab)]) << tab;
  s.run.ReportCode = "F3";
  EXPECT_EQ(GridXlsCode(s, 14), "F3");
  s.run.ReportCode = "F31";
  EXPECT_EQ(GridXlsCode(s, 14), "F3");
  s.run.ReportCode = "B";
  EXPECT_EQ(GridXlsCode(s, 14), "B ");
}

TEST(SaveGridXlsTest, TheFocusedGridBesideTheModel) {
  XlsFixture f;
  f.window.current = 1;
  Sheet& g = f.grids.spfacil1;
  g.FocusIn();
  const bool locked = g.IsLocked(1, 0);
  const bool open = g.IsLocked(2, 1);
  f.ui.Answer(Answer::OK);
  f.Save();
  const std::string workbook = f.dir.File("marketFA.xlsx");
  EXPECT_EQ(f.ui.Texts(), std::vector<std::string>{std::string(kReportWritten) + workbook});
  EXPECT_TRUE(std::filesystem::exists(workbook));
  EXPECT_TRUE(std::filesystem::exists(f.dir.File("marketFA.log")));
  EXPECT_EQ(f.s.reports.ReportOutFile, workbook);
  EXPECT_EQ(g.IsLocked(1, 0), locked);
  EXPECT_EQ(g.IsLocked(2, 1), open);
  EXPECT_EQ(f.ui.BusyDepth(), 0);
  EXPECT_EQ(f.commits, 1);
}

// A workbook name that is a symbolic link: the file it names gets the workbook, the link stays.
TEST(SaveGridXlsTest, ThroughALinkTheFileItNamesIsWritten) {
  namespace fs = std::filesystem;
  XlsFixture f;
  fs::create_directory(f.dir.File("kept"));
  f.dir.Write("kept/old.xlsx", "the old workbook");
  const std::string workbook = f.dir.File("marketFA.xlsx");
  fs::create_symlink("kept/old.xlsx", workbook);
  f.window.current = 1;
  f.grids.spfacil1.FocusIn();
  f.ui.Answer(Answer::OK);
  f.Save();
  EXPECT_EQ(f.ui.Texts(), std::vector<std::string>{std::string(kReportWritten) + workbook});
  EXPECT_TRUE(fs::is_symlink(workbook));
  EXPECT_EQ(f.dir.Read("kept/old.xlsx").substr(0, 2), "PK");
  // Nothing left beside the link or the file it names.
  EXPECT_EQ(std::distance(fs::directory_iterator(f.dir.File("kept")), fs::directory_iterator()), 1);
}

// A Cancel while a large grid is written leaves the workbook there before whole and says
// nothing; the bar ends and no workbook is named as written.
TEST(SaveGridXlsTest, ACancelledSaveLeavesTheOldWorkbook) {
  XlsFixture f(3, 6000);
  f.dir.Write("marketSE.xlsx", "the old workbook");
  f.window.current = 2;
  f.grids.spsector1.FocusIn();
  f.ui.CancelAtCheck(2);
  f.Save();
  EXPECT_TRUE(f.ui.boxes.empty());
  EXPECT_EQ(f.dir.Read("marketSE.xlsx"), "the old workbook");
  EXPECT_EQ(f.s.reports.ReportOutFile, "");
  ASSERT_FALSE(f.ui.progress.empty());
  EXPECT_EQ(f.ui.progress.back(), -1);
  EXPECT_EQ(f.ui.BusyDepth(), 0);
}

TEST(SaveGridXlsTest, NoGridNoCodeNoModelFileOrAFailedExport) {
  XlsFixture f;
  f.ui.Answer(Answer::OK);
  f.Save();
  f.grids.spHistory.FocusIn();
  f.window.current = 0;
  f.ui.Answer(Answer::OK);
  f.Save();
  const std::string click = " Click on a grid before selecting Save Grid to XLS File.";
  EXPECT_EQ(f.ui.TakeTexts(), (std::vector<std::string>{click, click}));

  f.grids.spHistory.FocusOut();
  f.grids.spsector1.FocusIn();
  f.window.current = 2;
  f.s.run.ModelBasePath.clear();
  f.ui.Answer(Answer::OK);
  f.Save();
  EXPECT_EQ(f.ui.TakeTexts(), std::vector<std::string>{"Model must be saved before you can write grid to a file."});
  EXPECT_EQ(f.ui.BusyDepth(), 0);
  EXPECT_TRUE(std::filesystem::is_empty(f.dir.path()));

  f.s.run.ModelBasePath = f.dir.File("no/such/folder/market");
  f.ui.Answer(Answer::OK);
  f.Save();
  EXPECT_EQ(f.ui.TakeTexts(),
            std::vector<std::string>{" error saving excel report file  " + f.dir.File("no/such/folder/marketSE.xlsx") +
                                     "\rNo such file or directory"});
  EXPECT_EQ(f.s.reports.ReportOutFile, f.dir.File("no/such/folder/marketSE.xlsx"));
}

// The facility grid's workbook: a text field without the blanks that pad it to its width, a
// single-precision longitude as the decimal the grid was given, a whole number as it stands.
TEST(SaveGridXlsTest, TheFacilityGridAsASpreadsheetUserComparesIt) {
  XlsFixture f;
  f.s.model.Facilities[1].Name.set("Harvest 1");
  f.s.model.Facilities[1].X = -89.5917f;
  f.s.model.Facilities[1].Curve = 25.36f;
  LoadFacGrid(f.s, f.grids.spfacil1, "Reg");
  f.window.current = 1;
  Sheet& g = f.grids.spfacil1;
  g.FocusIn();
  int row = 0;
  for (int r = 1; r <= g.LastUsedRow() && row == 0; ++r)
    if (g.DisplayText(2, r) == "Harvest 1       ") row = r;
  ASSERT_NE(row, 0);
  f.ui.Answer(Answer::OK);
  f.Save();
  const std::map<std::string, WorkbookCell> cells = ReadWorkbookCells(f.dir.File("marketFA.xlsx"));
  auto cell = [&](int c) {
    const std::string ref =
        std::string(1, static_cast<char>('A' + c - 1)) + std::to_string(row + 1);  // under the heading row
    EXPECT_TRUE(cells.count(ref)) << ref;
    return cells.count(ref) ? cells.at(ref) : WorkbookCell{};
  };
  EXPECT_EQ(cell(2).text, "Harvest 1");
  EXPECT_FALSE(cell(2).number);
  int singles = 0;
  for (int c = 1; c <= g.LastUsedCol() && c <= 26; ++c) {
    const CellValue v = g.Value(c, row);
    for (const auto& [single, written] : {std::pair{-89.5917f, "-89.5917"}, std::pair{25.36f, "25.36"}}) {
      if (v.type != ValueType::Number || v.number != static_cast<double>(single)) continue;
      ++singles;
      EXPECT_TRUE(cell(c).number) << c;
      EXPECT_EQ(cell(c).text, written) << c;
    }
    if (v.type == ValueType::Text) {
      EXPECT_EQ(cell(c).text.find_last_not_of(' ') + 1, cell(c).text.size()) << c;
    }
  }
  EXPECT_EQ(singles, 2);
  // The grid shows what it showed.
  EXPECT_EQ(g.DisplayText(2, row), "Harvest 1       ");
}

// The sector grid's heading row as a spreadsheet reads it: every heading that says something, and
// no cell for the headings of blanks alone (the extra columns whose names were never set).
TEST(SaveGridXlsTest, TheSectorGridsBlankHeadingsWriteNoCell) {
  XlsFixture f;
  for (size_t j : {1u, 2u}) f.s.model.ExtraSecColNames[j].set("");
  Sheet& g = f.grids.spsector1;
  SetUpSecGrid(f.s, g);
  LoadSecGrid(f.s, g, "Reg");
  f.window.current = 2;
  g.FocusIn();
  const auto ref = [](int c) {
    std::string letters;
    for (int n = c; n > 0; n = (n - 1) / 26) letters.insert(letters.begin(), static_cast<char>('A' + (n - 1) % 26));
    return letters + "1";
  };
  ASSERT_EQ(ref(35), "AI1");
  ASSERT_EQ(g.DisplayText(35, 0), std::string(12, ' '));
  ASSERT_EQ(g.DisplayText(36, 0), std::string(12, ' '));
  f.ui.Answer(Answer::OK);
  f.Save();
  const std::map<std::string, WorkbookCell> cells = ReadWorkbookCells(f.dir.File("marketSE.xlsx"));
  int written = 0;
  for (int c = 1; c <= g.LastUsedCol(); ++c) {
    SCOPED_TRACE(ref(c));
    const std::string heading = g.DisplayText(c, 0);
    const size_t last = heading.find_last_not_of(' ');
    if (last == std::string::npos) {
      EXPECT_EQ(cells.count(ref(c)), 0u);
      continue;
    }
    ASSERT_EQ(cells.count(ref(c)), 1u);
    const HAlign align = g.Style(c, 0).hAlign;
    const bool atLeft = align == HAlign::General || align == HAlign::Left;
    EXPECT_EQ(cells.at(ref(c)).text, atLeft ? heading.substr(0, last + 1) : heading);
    ++written;
  }
  EXPECT_EQ(cells.count("AI1") + cells.count("AJ1"), 0u);
  EXPECT_GT(written, 30);
}

// A workbook made read-only is refused, as Save Model refuses a read-only model (also when run as
// root, who could replace it): the file stays and the log says why.
TEST(SaveGridXlsTest, AReadOnlyWorkbookIsRefusedAsAReadOnlyModelIs) {
  XlsFixture f;
  const std::string workbook = f.dir.File("marketFA.xlsx");
  f.dir.Write("marketFA.xlsx", "the old workbook");
  ASSERT_EQ(::chmod(workbook.c_str(), 0444), 0);
  f.window.current = 1;
  f.grids.spfacil1.FocusIn();
  f.ui.Answer(Answer::OK);
  f.Save();
  EXPECT_EQ(f.ui.TakeTexts(),
            std::vector<std::string>{" error saving excel report file  " + workbook + "\rPermission denied"});
  EXPECT_EQ(f.dir.Read("marketFA.xlsx"), "the old workbook");
  EXPECT_NE(f.dir.Read("marketFA.log").find("Result: failed - Permission denied"), std::string::npos)
      << f.dir.Read("marketFA.log");
  int refusal = 0;
  try {
    SaveFileAtomic(workbook, [](ByteSink&) {});
  } catch (const RuntimeError& e) {
    refusal = e.number();
  }
  EXPECT_EQ(refusal, kErrPermission);
  // Nothing left beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(f.dir.path()), std::filesystem::directory_iterator()), 2);
}

}  // namespace
}  // namespace tavri
