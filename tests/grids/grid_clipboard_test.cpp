/*
 * Checks what a copy yields and what a paste does beyond the pasted cells: which calculation flags
 * fall for the columns it covers, which dependent columns are rewritten and which letters are
 * replaced. SmallGrids bundles a session, its loaded grids and a scripted user interface; PasteAt
 * moves the active cell and pastes there, and Now gathers the flags for comparison with an
 * expected Flags value. The table test builds a new SmallGrids for each case, because a paste
 * leaves cleared flags and changed cells behind.
 */
#include "grids/grid_clipboard.h"

#include <gtest/gtest.h>

#include <string>

#include "base/codec.h"
#include "base/sheet.h"
#include "grids/facility_grid.h"
#include "grids/main_grids.h"
#include "grids/sector_grid.h"
#include "support/model_builder.h"
#include "support/scripted_ui.h"

namespace tavri {
namespace {

// The defaults equal the state SmallGrids starts from, so a case names only the members that the
// paste flips, and {} means that none flips.
struct Flags {
  bool distances = true;
  bool pull = true;
  bool market = true;
  bool curPop = true;
  bool facRows = false;
  bool secRows = false;
  friend bool operator==(const Flags&, const Flags&) = default;
};

// GoogleTest finds this by argument-dependent lookup, so a failed comparison prints named flags
// instead of raw bytes.
void PrintTo(const Flags& f, std::ostream* os) {
  *os << "dist " << f.distances << " pull " << f.pull << " market " << f.market << " curPop " << f.curPop << " facRows "
      << f.facRows << " secRows " << f.secRows;
}

struct SmallGrids {
  SmallGrids() {
    BuildSmallModel(s);
    SetUpRecordGrids(s, grids);
    LoadFacGrid(s, grids.spfacil1, "Reg");
    LoadSecGrid(s, grids.spsector1, "Reg");
    s.model.Header.SizeBasis = 0;  // total area
    // The flags are set after the loading, so that a test starts from known values whatever the
    // loading did to them.
    s.run.GridChanged = false;
    s.calc.DistancesCalculated = s.calc.PullCalculated = s.calc.MarketCalculated = s.calc.CurPopCalculated = true;
  }
  FocusedGrid Grid(std::string_view name) { return {grids.ByName(name), name}; }
  // The paste starts at the active cell, so that is set first. If it cannot be set, ASSERT_TRUE
  // leaves this helper only, and the calling test goes on without a paste.
  void PasteAt(std::string_view name, int c, int r, std::string_view text) {
    ASSERT_TRUE(grids.ByName(name)->SetActiveCell(c, r));
    EGPaste(s, Grid(name), text, ui);
  }
  // The values are matched to the members of Flags by position. All are bool, so two swapped
  // entries would still compile.
  Flags Now() const {
    return {s.calc.DistancesCalculated, s.calc.PullCalculated, s.calc.MarketCalculated,
            s.calc.CurPopCalculated,    s.grid.FacRowsChanged, s.grid.SecRowsChanged};
  }

  Session s;
  MainGrids grids;
  ScriptedUi ui;
};

// SmallGrids itself is not a test class, which lets the paste table create further instances of it
// inside one test.
struct GridClipboard : ::testing::Test, SmallGrids {};

TEST_F(GridClipboard, CopyTakesTheLastSelectedBlockOrTheActiveCell) {
  Sheet& g = grids.spsector1;
  g.SetActiveCell(1, 3);
  // No block has been selected yet, so the copy is the single active cell, ended by CR LF.
  EXPECT_EQ(EGCopy(g), "3.50\r\n");
  g.UserSelectBlock(Block::Range(3, 1, 1, 2), false);  // corners in either order
  EXPECT_EQ(EGCopy(g), g.CopyText(Block::Range(1, 1, 3, 2)));
  // The copied block starts with the key of row 1, not with the corner that was named first, and a
  // tab parts the cells.
  EXPECT_EQ(EGCopy(g).substr(0, 5), "1.50\t");
}

// A tab in the text carries the paste into the next column: "5\t2" at column 13 fills columns 13
// and 14.
struct PasteCase {
  const char* grid;
  const char* kind;
  int col;
  const char* text;  // one row at row 2 from `col`
  Flags expected;
};

// Every calculation flag starts set and no rows-changed flag: the expected flags after the paste.
const PasteCase kPasteCases[] = {
    {"spfacil1", "Balance", 1, "9.75", {.distances = false, .pull = false, .facRows = true}},
    {"spfacil1", "Balance", 2, "Shop", {}},
    {"spfacil1", "Balance", 9, "20", {.market = false}},
    {"spfacil1", "Balance", 13, "5\t2", {.pull = false}},  // the curve and the radius
    {"spfacil1", "Balance", 13, "5", {.pull = false}},
    {"spfacil1", "Balance", 14, "2", {.pull = false}},
    {"spfacil1", "Balance", 17, "-81", {.distances = false}},
    {"spfacil1", "Balance", 18, "41", {.distances = false}},
    {"spfacil1", "Balance", 19, "900", {}},                // total area is the size basis
    {"spfacil1", "Balance", 20, "2500", {.pull = false}},  // above row 2's sales area
    {"spfacil1", "Balance", 55, "120", {.pull = false}},
    {"spfacil1", "Balance", 17, "-81\t41", {.distances = false}},
    {"spsector1", "Balance", 1, "9.5", {.distances = false, .secRows = true}},
    {"spsector1", "Balance", 3, "1\t200", {.market = false, .curPop = false}},  // 3 to 4: base population
    {"spsector1", "Tactics", 4, "200", {.market = false, .curPop = false}},
    {"spsector1", "Balance", 6, "300", {}},
    {"spsector1", "Tactics", 7, "300", {.market = false, .curPop = false}},
    {"spsector1", "Balance", 8, "2.5", {.market = false}},
    {"spsector1", "Balance", 10, "3", {.market = false}},
    {"spsector1", "Balance", 14, "1", {.pull = false}},
    {"spsector1", "Balance", 31, "-81", {.distances = false}},
    {"spsector1", "Balance", 32, "41", {.distances = false}},
    {"spsector1", "Balance", 34, "A1", {.pull = false}},
    {"spsector1", "Balance", 30, "note", {}},
    // The barrier and sister stores move the distances when they take the rows.
    {"spbarr", "Balance", 2, "1", {}},
    {"spSister", "Balance", 4, "1", {}},
    {"spCurOvr", "Balance", 3, "1", {.pull = false}},
    {"spImgOvr", "Balance", 3, "1", {.pull = false}},
    {"spRadOvr", "Balance", 3, "1", {.pull = false}},
    {"spReport", "Balance", 1, "1", {}},
    {"spSite", "Balance", 2, "x", {}},
};

TEST_F(GridClipboard, PasteSetsGridChangedAndClearsWhatThePastedColumnsFeed) {
  for (const PasteCase& c : kPasteCases) {
    SCOPED_TRACE(std::string(c.grid) + " " + c.kind + " column " + std::to_string(c.col));
    SmallGrids fresh;
    Sheet& g = *fresh.grids.ByName(c.grid);
    // Grids that the setup leaves smaller are enlarged, so that row 2 and the column exist for
    // PasteAt.
    if (g.RowCount() < 2) g.SetRowCount(2);
    if (g.ColCount() < c.col) g.SetColCount(c.col);
    // Set before the paste, because the model kind decides what a base population in column 4 does
    // to the current population.
    fresh.s.run.ModelKind = c.kind;
    fresh.PasteAt(c.grid, c.col, 2, c.text);
    EXPECT_TRUE(fresh.s.run.GridChanged);
    EXPECT_EQ(fresh.Now(), c.expected);
  }
}

// A pasted block keeps what it can: each cell with a letter the model cannot keep is named in
// one message with its record and column, and shows what the model keeps; the report grid's
// texts are no model texts and stay as pasted.
TEST_F(GridClipboard, PastedTextsTellTheLettersTheModelCannotKeepAndShowWhatItKeeps) {
  Sheet& g = grids.spfacil1;
  // The message names a record by its key, so the keys are read from the grid to build the
  // expected text.
  const std::string key2 = Trim(g.DisplayText(kFacKeyCol, 2));
  const std::string key3 = Trim(g.DisplayText(kFacKeyCol, 3));
  // One answer is queued for two damaged rows, which have to share one box.
  ui.Answer(Answer::OK);
  PasteAt("spfacil1", kFacNameCol, 2, "\u0141\u00f3d\u017a\r\nCaf\u00e9 \u00d1and\u00fa\u0107\r\n");
  // The first and last letters have no place in Windows-1252 while the second has, so only those
  // two become question marks.
  EXPECT_EQ(g.DisplayText(kFacNameCol, 2), "?\u00f3d?");
  EXPECT_EQ(g.DisplayText(kFacNameCol, 3), "Caf\u00e9 \u00d1and\u00fa?");
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(
      ui.boxes[0].text,
      "The model keeps its texts in Windows-1252, which has no place for some letters: each is stored as "
      "\"?\".\nFacility " +
          key2 + ", name: \"\u0141\u00f3d\u017a\" is stored as \"?\u00f3d?\" (no \"\u0141\", \"\u017a\").\nFacility " +
          key3 +
          ", name: \"Caf\u00e9 \u00d1and\u00fa\u0107\" is stored as \"Caf\u00e9 \u00d1and\u00fa?\" (no \"\u0107\").");

  // Emptied so that the last check covers just the two pastes below, neither of which may open a
  // box.
  ui.boxes.clear();
  PasteAt("spfacil1", kFacNameCol, 2, "Caf\u00e9 M\u00fcller");
  EXPECT_EQ(g.DisplayText(kFacNameCol, 2), "Caf\u00e9 M\u00fcller");
  Sheet& report = grids.spReport;
  report.SetRowCount(2);
  report.SetColCount(2);
  PasteAt("spReport", 1, 1, "\u0141");
  EXPECT_EQ(report.DisplayText(1, 1), "\u0141");
  EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(GridClipboard, PastedSizeBasisColumnIsCopiedWholeIntoTheSizeColumn) {
  Sheet& g = grids.spfacil1;
  // A width of 1 makes the later comparison tell whether the paste fitted column 8 again.
  g.SetColWidth(8, 1);
  PasteAt("spfacil1", 20, 2, "54321");
  // With SizeBasis 0 column 20 is the source. Rows 1 and 3 were not pasted into, yet they are
  // compared too, since the whole column is copied.
  for (int r = 1; r <= 3; ++r) EXPECT_EQ(g.Value(8, r).number, g.Value(20, r).number) << r;
  EXPECT_EQ(g.Value(8, 2).number, 54321);
  EXPECT_EQ(g.ColWidth(8), g.MaxTextColWidth(8));
  EXPECT_EQ(g.ColWidth(20), g.MaxTextColWidth(20));

  // With SizeBasis 1 the source is column 19, so a paste into column 20 must leave column 8 alone.
  s.model.Header.SizeBasis = 1;  // sales area
  const double size = g.Value(8, 3).number;
  PasteAt("spfacil1", 20, 3, "5000");  // above row 3's sales area
  EXPECT_EQ(g.Value(8, 3).number, size);
  PasteAt("spfacil1", 19, 3, "7");
  EXPECT_EQ(g.Value(8, 3).number, 7);
  // Row 1 was not pasted into, but it follows column 19 now that the whole column has been copied
  // from there.
  EXPECT_EQ(g.Value(8, 1).number, g.Value(19, 1).number);
}

TEST_F(GridClipboard, BalanceBasePopulationPastedBecomesTheCurrentPopulationOfThePastedRows) {
  Sheet& g = grids.spsector1;
  const double row1 = g.Value(kSecCurPopCol, 1).number;
  // This fills rows 2 and 3. Unlike the size column, the copy stops at the pasted rows, so row 1
  // keeps its own figure.
  PasteAt("spsector1", 4, 2, "700\r\n800\r\n");
  EXPECT_EQ(g.Value(kSecCurPopCol, 1).number, row1);
  EXPECT_EQ(g.Value(kSecCurPopCol, 2).number, 700);
  EXPECT_EQ(g.Value(kSecCurPopCol, 3).number, 800);

  // In Tactics the base population no longer carries over: 900 goes into column 4 while the
  // current population stays at the 700 of the Balance paste.
  s.run.ModelKind = "Tactics";
  PasteAt("spsector1", 4, 2, "900");
  EXPECT_EQ(g.Value(kSecCurPopCol, 2).number, 700);
}

// An empty text covers no column, so no calculation flag falls. GridChanged is set all the same,
// so it tells that a paste was made, not that a cell differs.
TEST_F(GridClipboard, PasteWithNothingInReachOnlySetsGridChanged) {
  PasteAt("spfacil1", 1, 2, "");
  EXPECT_TRUE(s.run.GridChanged);
  EXPECT_EQ(Now(), Flags{});
}

// A default FocusedGrid means no focus. Here the paste ends before GridChanged is set, in contrast
// to an empty text in a focused grid.
TEST_F(GridClipboard, NoFocusedGridPastesNothing) {
  EGPaste(s, FocusedGrid{}, "1", ui);
  EXPECT_FALSE(s.run.GridChanged);
}

}  // namespace
}  // namespace tavri
