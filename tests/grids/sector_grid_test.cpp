/*
 * Drives the sector sheet through set-up, load, sorting, row defaults and store, checking both the
 * sheet and the model behind it. A typical test builds a small model, loads it into the sheet,
 * edits cells as a user would, then stores and compares the records with a copy taken earlier. The
 * session carries the model, run flags and grid flags that load and store share, so a flag set
 * before a call is part of that test's input. Message boxes, tab changes and focus requests go to
 * recorders, and answers to boxes are queued before the store that raises them.
 */
#include "grids/sector_grid.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "base/sheet.h"
#include "grids/grid_test_support.h"
#include "grids/input_grids.h"
#include "model/field_bounds.h"
#include "session/vocabulary.h"
#include "support/model_builder.h"

namespace tavri {
namespace {

constexpr Rgb kBand{255, 210, 210};
constexpr Rgb kYellow{255, 255, 0};
constexpr Rgb kCyan{210, 255, 255};

// The constructor builds the model and sets up the grids but loads no rows, so a test must call
// Load or Rebuild before it reads sector data. Member order matters: g and ui bind to
// grids.spsector1, so grids has to be declared ahead of them.
struct SectorGrid : ::testing::Test {
  SectorGrid() {
    BuildSmallModel(s);
    SetUpRecordGrids(s, grids);
    focus.Watch(g);
  }

  // Replaces the model and reloads at once, so that the row count and cells match the new spec
  // rather than the previous model.
  void Rebuild(const SmallModelSpec& spec) {
    BuildSmallModel(s, spec);
    LoadSecGrid(s, g, "Reg");
  }
  // "Reg" shows the records in their stored order; "Srt" follows model.SectorOrder and can shade
  // the top rows.
  void Load(std::string_view order = "Reg") { LoadSecGrid(s, g, order); }
  void Store() { StoreSecGrid(s, g, tabs, ui); }
  // Sector numbers start at 1 here, matching the sheet's data rows in "Reg" order. Element 0 is
  // not a sector of the small model.
  SectorRec& Rec(int k) { return s.model.Sectors[static_cast<size_t>(k)]; }
  std::string Shown(int c, int r) const { return g.DisplayText(c, r); }

  Session s;
  MainGrids grids;
  Sheet& g = grids.spsector1;
  RecordingTabs tabs;
  ActiveCellUi ui{grids.spsector1};
  FocusProbe focus;
};

TEST_F(SectorGrid, SetUpGivesHeadingsKindsFormulasAndHiddenColumns) {
  // Row 0 holds the headings. The trailing blanks in the extra columns' names are part of the
  // expected text.
  const std::pair<int, const char*> headings[] = {
      {1, "Key"},
      {2, "Tract"},
      {5, "00/00 Cur pop"},
      {8, "PCE"},
      {9, "Demand"},
      {10, "Float %"},
      {11, "fix flt"},
      {12, "Float amt"},
      {13, "Avail Dmd"},
      {27, "Sq. mi."},
      {29, "hiLite"},
      {32, "Latitude"},
      {33, ""},
      {34, "Lifestyle Segment"},
      {35, "Extra 1     "},
      {44, "Extra 10    "},
  };
  for (const auto& [c, text] : headings) EXPECT_EQ(g.Value(c, 0).text, text) << "column " << c;
  for (int c = 35; c <= 44; ++c) EXPECT_EQ(g.ColHidden(c), c > 37) << c;  // three extra columns in use
  for (int c : {29, 33}) EXPECT_TRUE(g.ColHidden(c)) << c;
  EXPECT_TRUE(g.IsLocked(1, 0));

  // Formats, styles and formulas are read through a data row, so one must exist first.
  g.SetRowCount(1);
  struct Kind {
    int col;
    CellFormat format;
  };
  // The table gives plain formats; the loop passes each through RequiredNumber before comparing,
  // so a new entry should not include that step itself.
  const Kind kinds[] = {
      {1, CellFormat::Number(2, false, 0, 99999.99)},
      {2, CellFormat::Currency(2, false, 0, 999999999.99)},
      {3, CellFormat::Number(0, true, 0, 32767)},
      {8, CellFormat::Number(2, true, 0, 9999.99)},
      {9, CellFormat::Number(0, true, 0, 327670000)},
      {11, CellFormat::CheckBox()},
      {15, CellFormat::Number(2, false, 0, 10)},
      {17, CellFormat::Number(1, false, 0, 100)},
      {28, CellFormat::Number(3, false, 0, 999.999)},
      {30, CellFormat::Text(20)},
      {31, CellFormat::Number(2, false, -360, 360)},
      {34, CellFormat::Text(2)},
      {44, CellFormat::Number(2, true, -99999999999.0, 99999999999.0)},
  };
  // Every number column refuses to be emptied.
  for (const Kind& k : kinds) EXPECT_EQ(g.Format(k.col, 1), RequiredNumber(k.format)) << "column " << k.col;
  EXPECT_EQ(g.Style(11, 1).hAlign, HAlign::Center);
  EXPECT_EQ(g.Style(34, 1).hAlign, HAlign::Center);

  // Demand is population times PCE, 100 * 10 = 1000. A float of 20 percent takes 200 of it,
  // leaving 800 available. Setting the three inputs is enough, because the formulas fill columns
  // 9, 12 and 13.
  g.SetNumber(5, 1, 100);
  g.SetNumber(8, 1, 10);
  g.SetNumber(10, 1, 20);
  EXPECT_EQ(g.Number(9, 1), 1000);
  EXPECT_EQ(g.Number(12, 1), 200);
  EXPECT_EQ(g.Number(13, 1), 800);
}

TEST_F(SectorGrid, SetUpFollowsTheVocabularyAndDistanceUnit) {
  // The header and the words must be in place before SetUpSecGrid, which writes the headings from
  // them. A separate sheet is used because the fixture has already set up g with the earlier
  // vocabulary.
  s.model.Header.VocabularySet = 2;
  s.model.Header.DistanceUnit = kDistanceKilometres;
  s.run.Vocabulary = MakeVocabularyWords(2);
  Sheet other(44, 0);
  SetUpSecGrid(s, other);
  const std::pair<int, const char*> headings[] = {
      {8, "PCW"}, {10, "noise %"}, {11, "fix ns"}, {12, "noise amt"}, {27, "sq. km."}};
  for (const auto& [c, text] : headings) EXPECT_EQ(other.Value(c, 0).text, text) << "column " << c;
  // The area heading can be changed on its own, without repeating the set-up.
  SetSecAreaHeading(other, kDistanceMiles);
  EXPECT_EQ(other.Value(27, 0).text, "Sq. mi.");
}

// A count is the whole tract number in ten-thousandths: (state * 10^7 + county * 10^4 + tract) *
// 10^4. State 12, county 5, tract 7.5 gives 120050007.5, hence 1200500075000.
TEST(CensusTract, FormsAndSplitsInFixedPoint) {
  struct Case {
    int16_t state, county;
    float tract;
    int64_t count;
  };
  // The digit separator stands where the decimal point would be, with four decimals after it.
  const Case cases[] = {
      {0, 0, 12.5f, 125000},
      // The float nearest 1234.56 is 1234.5600586: its nearest ten-thousandth is 1234.5601.
      {6, 37, 1234.56f, 60371234'5601},
      {12, 5, 7.5f, 120050007'5000},
      {99, 999, 9999.99f, 999999999'9902},
      {0, 0, 0, 0},
  };
  // Exact float equality is justified: floats near 1234 lie about 0.00012 apart, so 1234.5601
  // converts to the same float as 1234.56f.
  for (const Case& k : cases) {
    EXPECT_EQ(CensusTractCount(k.state, k.county, k.tract), k.count) << k.tract;
    const CensusTractParts p = SplitCensusTract(k.count);
    EXPECT_EQ(p.state, k.state) << k.count;
    EXPECT_EQ(p.county, k.county) << k.count;
    EXPECT_EQ(p.tract, k.tract) << k.count;
  }
  // A tract that a float cannot hold exactly still comes back to its two decimals.
  EXPECT_EQ(SplitCensusTract(CensusTractCount(6, 37, 1234.57f)).tract, 1234.57f);
}

TEST_F(SectorGrid, LoadShowsEveryColumnOfEachSector) {
  // Keys are kept in hundredths, so 500 shows as 5.00 and 12345 as 123.45. These values also leave
  // the keys out of ascending order, while column 33 below still counts 1, 2, 3: a "Reg" load does
  // not sort by key.
  Rec(1).MapKey = 500;
  Rec(2).MapKey = 12345;
  Rec(3).State = 0;
  Rec(3).County = 0;
  Rec(3).CensusTract = 0;
  // Rows must exist before the load so that a leftover value can be planted in column 38.
  g.SetRowCount(3);
  g.SetNumber(38, 1, 99);  // beyond the model's three extra columns: another model's, emptied
  Load();
  ASSERT_EQ(g.RowCount(), 3);
  EXPECT_EQ(Shown(1, 1), "5.00");
  EXPECT_EQ(Shown(1, 2), "123.45");
  EXPECT_EQ(Shown(2, 1), "60371201.56");
  EXPECT_EQ(Shown(2, 3), "0.00");
  EXPECT_EQ(g.Number(15, 1), 2.75);
  EXPECT_EQ(Shown(17, 1), "52.3");
  EXPECT_EQ(g.Number(20, 2), 2.4);  // % other 24 tenths
  EXPECT_EQ(g.Number(11, 1), 1);
  EXPECT_EQ(g.Value(30, 1).text, "Sector 1            ");
  EXPECT_EQ(g.Value(34, 1).text, "B2");
  // Hidden column 33 holds the number of the sector a row came from. It is what links a row to its
  // record once rows have been sorted.
  for (int r = 1; r <= 3; ++r) EXPECT_EQ(g.Number(33, r), r);
  EXPECT_EQ(g.Number(35, 1), 2.5);
  EXPECT_EQ(g.Number(37, 1), 5.5);
  EXPECT_EQ(g.Number(38, 1), std::nullopt);
  EXPECT_FALSE(g.ColHidden(37));
  EXPECT_TRUE(g.ColHidden(38));
  // Multiplying as doubles matches the sheet's arithmetic; a float product could round differently
  // and fail the exact comparison.
  EXPECT_EQ(g.Number(9, 1), static_cast<double>(Rec(1).CurrentPop) * static_cast<double>(Rec(1).Pce));

  // A 1 in hidden column 29 goes with a yellow tract cell; the row 1 tract cell stays white.
  EXPECT_EQ(g.Style(2, 2).backColor, kYellow);
  EXPECT_EQ(g.Number(29, 2), 1);
  EXPECT_EQ(g.Style(2, 1).backColor, kRgbWhite);
  for (int c : {5, 9, 12, 13}) {
    EXPECT_TRUE(g.IsLocked(c, 1)) << c;
    EXPECT_EQ(g.Style(c, 3).backColor, kBand) << c;
  }
  EXPECT_EQ(g.ColWidth(0), 6);
  EXPECT_EQ(g.ColWidth(30), 20);
}

TEST_F(SectorGrid, SortedViewShadesTopRowsOnlyWhenFewerThanAll) {
  s.model.SectorOrder.assign({3, 1, 2});
  // SecGroupRows is the number of leading rows to shade, so here row 1 turns cyan and row 2 stays
  // white.
  s.grid.SecGroupRows = 1;
  Load("Srt");
  EXPECT_EQ(Shown(1, 1), "3.50");
  for (int r = 1; r <= 3; ++r) EXPECT_EQ(g.Number(33, r), (std::array{3, 1, 2}[static_cast<size_t>(r - 1)]));
  EXPECT_EQ(g.Style(1, 1).backColor, kCyan);
  EXPECT_EQ(g.Style(1, 2).backColor, kRgbWhite);

  // When the group covers all three rows, shading would single out nothing, so the keys stay
  // white.
  s.grid.SecGroupRows = 3;
  Load("Srt");
  for (int r = 1; r <= 3; ++r) EXPECT_EQ(g.Style(1, r).backColor, kRgbWhite);

  s.grid.SecGroupRows = 1;
  // Sector 2 appears twice and sector 3 is absent, so this is no valid ordering. The load falls
  // back to record order, with 1.50 first instead of 2.50, and drops the shading.
  s.model.SectorOrder.assign({2, 2, 1});
  Load("Srt");
  EXPECT_EQ(Shown(1, 1), "1.50");
  EXPECT_EQ(g.Style(1, 1).backColor, kRgbWhite);
}

TEST_F(SectorGrid, ResetSecSortReturnsToKeyOrderWithWhiteKeys) {
  s.model.SectorOrder.assign({3, 1, 2});
  s.grid.SecGroupRows = 1;
  Load("Srt");
  g.SortRows(1, 3, SortKey{4, false});
  // SortRows works on the sheet alone and cannot reach the session, so the test sets the flag
  // itself.
  s.run.SecColumnSorted = true;
  ResetSecSort(s, g);
  for (int r = 1; r <= 3; ++r) {
    EXPECT_EQ(g.Number(1, r), SmallSectorKey(r) / 100.0);
    EXPECT_EQ(g.Number(33, r), r);
    EXPECT_EQ(g.Style(1, r).backColor, kRgbWhite);
  }
  EXPECT_FALSE(s.run.SecColumnSorted);
}

TEST_F(SectorGrid, InitSecRowFillsDefaultsWithTheSchemesDefaultCode) {
  // The default lifestyle code depends on the scheme, "O8" for 1 and "00" for 2; the other
  // defaults are the same for both.
  for (int16_t scheme : {1, 2}) {
    BuildSmallModel(s, {.lifestyleScheme = scheme});
    Load();
    g.InsertRows(2);
    InitSecRow(s, g, 2);
    for (int c : {1, 2, 3, 8, 10, 11, 28, 31, 32, 35, 44}) EXPECT_EQ(g.Number(c, 2), 0) << c;
    for (int c : {9, 12, 13}) EXPECT_EQ(g.Number(c, 2), 0) << c;  // computed from the zeroed row
    EXPECT_EQ(g.Value(30, 2).text, " ");
    EXPECT_EQ(g.Value(34, 2).text, scheme == 1 ? "O8" : "00");
    EXPECT_TRUE(g.IsEmpty(29, 2));
    // An empty column 33 means the row has no source sector, which sets a new row apart from a
    // loaded one.
    EXPECT_TRUE(g.IsEmpty(33, 2));
  }
}

TEST_F(SectorGrid, SetPopHeadersWritesDatedHeadingsAndOnlyWidens) {
  // "6/07 Pop" has eight characters, so a width of 2 grows to 8, while the width of 20 on column 6
  // is left alone.
  g.SetColWidth(4, 2);
  g.SetColWidth(6, 20);
  SetPopHeaders(s, g);
  EXPECT_EQ(g.Value(4, 0).text, "6/07 Pop");
  EXPECT_EQ(g.Value(5, 0).text, "6/07 Cur Pop");
  EXPECT_EQ(g.Value(6, 0).text, "6/10 Pop");
  EXPECT_EQ(g.Value(7, 0).text, "6/15 Pop");
  EXPECT_EQ(g.ColWidth(4), 8);
  EXPECT_EQ(g.ColWidth(6), 20);

  s.model.Header.FieldYear = 1999;
  // In this model kind the current population is dated by MarketDate, 3/09, while column 4 keeps
  // the field year, shown as 99.
  s.run.ModelKind = "Tactics";
  s.run.MarketDate = {3, 2009};
  SetPopHeaders(s, g);
  EXPECT_EQ(g.Value(4, 0).text, "6/99 Pop");
  EXPECT_EQ(g.Value(5, 0).text, "3/09 Cur Pop");
}

// ---- StoreSecGrid

TEST_F(SectorGrid, LoadThenStoreKeepsEveryField) {
  // The copy is taken before the load, so the comparison covers both conversions: record to cell
  // and cell back to record.
  const Model before = s.model;
  Load();
  // Raised by hand so that the check below proves a successful store clears it.
  s.run.GridChanged = true;
  Store();
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_FALSE(s.run.AbortFlag);
  EXPECT_FALSE(s.run.GridChanged);
  for (size_t k = 1; k <= 3; ++k) {
    EXPECT_TRUE(s.model.Sectors[k] == before.Sectors[k]) << k;
    EXPECT_TRUE(s.model.SectorDemos[k] == before.SectorDemos[k]) << k;
    EXPECT_TRUE(s.model.ExtraSecCols[k] == before.ExtraSecCols[k]) << k;
    EXPECT_EQ(s.model.SectorShowFlags[k], before.SectorShowFlags[k]) << k;
    EXPECT_EQ(s.model.Lifestyle.SectorSegmentIndex[k], before.Lifestyle.SectorSegmentIndex[k]) << k;
  }
}

TEST_F(SectorGrid, StoreRejectsDuplicatesAndZeroCoordinatesBeforeWriting) {
  struct Case {
    const char* what;
    std::function<void(Sheet&)> edit;
    int col, row;
    std::string message;
    bool refused;
  };
  // Positions are those at the time of the box, after sorting by key. In the first case keys 1.50,
  // 2.50, 1.50 become 1.50, 1.50, 2.50, so the second duplicate is reported in row 2 although row
  // 3 was edited. A duplicate leaves StoreRefused false; a zero coordinate sets it.
  const Case cases[] = {
      {"repeated key", [](Sheet& g) { g.SetNumber(1, 3, 1.5); }, 1, 2, "Duplicate sector number - please change",
       false},
      {"latitude first",
       [](Sheet& g) {
         // With both coordinates zero, a single box appears and it names the latitude.
         g.SetNumber(31, 2, 0);
         g.SetNumber(32, 2, 0);
       },
       32, 2, "zero latitude is not allowed - please change", true},
      {"longitude", [](Sheet& g) { g.SetNumber(31, 3, 0); }, 31, 3, "zero longitude is not allowed - please change",
       true},
      // A cell the store would write as 0 counts as zero: empty, or a text that is no number.
      {"an empty latitude", [](Sheet& g) { g.ClearCell(32, 2); }, 32, 2, "zero latitude is not allowed - please change",
       true},
      {"an unreadable longitude", [](Sheet& g) { g.SetText(31, 1, "east"); }, 31, 1,
       "zero longitude is not allowed - please change", true},
  };
  for (const Case& k : cases) {
    BuildSmallModel(s);
    Load();
    k.edit(g);
    // Taken after the edit, which touches just the sheet; the records must still equal this copy
    // once the store has given up.
    const Model before = s.model;
    s.run.GridChanged = true;
    tabs = RecordingTabs{};
    ui.boxes.clear();
    ui.activeAtBox.clear();
    focus.requests = 0;
    ui.Answer(Answer::OK);
    Store();
    ASSERT_EQ(ui.boxes.size(), 1u) << k.what;
    EXPECT_EQ(ui.boxes[0].text, k.message) << k.what;
    EXPECT_EQ(ui.activeAtBox[0], std::make_pair(k.col, k.row)) << k.what;
    EXPECT_EQ(tabs.shown, std::vector<int>{2}) << k.what;
    EXPECT_EQ(focus.requests, 1) << k.what;
    EXPECT_EQ(s.grid.StoreRefused, k.refused) << k.what;
    EXPECT_TRUE(s.run.AbortFlag) << k.what;
    EXPECT_TRUE(s.run.GridChanged) << k.what;
    EXPECT_TRUE(s.model.Sectors == before.Sectors) << k.what;
  }
}

TEST_F(SectorGrid, ABadCensusTractStopsTheStoreBeforeAnyRowIsWritten) {
  const std::string shape =
      "The census tract should be state (2 digits) county (3 digits) and tract (4 digits, decimal, 2 digits).  Sector "
      "2.5 "
      "has an invalid census tract - ";
  struct Case {
    const char* what;
    std::function<void(Sheet&)> edit;
    std::string message;
    bool active;  // the tract cell becomes the active cell
    bool zeroed;  // the tract cell is set to 0
  };
  // The two kinds of error leave the cell differently. Text is replaced by 0 and the active cell
  // does not move; a number that is too large stays for correction and its cell becomes active.
  const Case cases[] = {
      {"letters", [](Sheet& g) { g.SetText(2, 2, "tract"); }, "  Sector 2.5 has an invalid (non numeric) census tract ",
       false, true},
      {"above the limit", [](Sheet& g) { g.SetNumber(2, 2, 1000000001); }, shape + "1000000001.00  Please change", true,
       false},
      // The store's bound is the column's: 1e9 lies above its 999999999.99.
      {"at 1e9", [](Sheet& g) { g.SetNumber(2, 2, 1000000000); }, shape + "1000000000.00  Please change", true, false},
  };
  for (const Case& k : cases) {
    BuildSmallModel(s);
    Load();
    g.SetNumber(1, 3, 9);  // a key edit in another row: not written either
    // Starts the active cell away from the tract, so that a move to column 2, row 2 can be
    // detected.
    g.SetActiveCell(1, 1);
    k.edit(g);
    const Model before = s.model;
    tabs = RecordingTabs{};
    ui.boxes.clear();
    ui.Answer(Answer::OK);
    Store();
    ASSERT_EQ(ui.boxes.size(), 1u) << k.what;
    EXPECT_EQ(ui.boxes[0].text, k.message) << k.what;
    EXPECT_EQ(tabs.shown, std::vector<int>{2}) << k.what;
    EXPECT_EQ(g.ActiveCol() == 2 && g.ActiveRow() == 2, k.active) << k.what;
    EXPECT_EQ(g.Number(2, 2) == 0.0, k.zeroed) << k.what;
    EXPECT_TRUE(s.run.AbortFlag) << k.what;
    EXPECT_TRUE(s.model.Sectors == before.Sectors) << k.what;
  }

  // The column's greatest tract is stored.
  BuildSmallModel(s);
  Load();
  g.SetNumber(2, 2, kCensusTractBounds.max);
  ui.boxes.clear();
  Store();
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_EQ(Rec(2).State, 99);
  EXPECT_EQ(Rec(2).County, 999);
  EXPECT_FLOAT_EQ(Rec(2).CensusTract, 9999.99f);

  // The tract that turned to 0 stores as state, county and tract 0 at the next store.
  BuildSmallModel(s);
  Load();
  g.SetText(2, 2, "tract");
  ui.Answer(Answer::OK);
  Store();
  // The first store stops at the text and sets the cell to 0; the second finds a valid 0 and needs
  // no further answer.
  Store();
  EXPECT_EQ(Rec(2).State, 0);
  EXPECT_EQ(Rec(2).County, 0);
  EXPECT_EQ(Rec(2).CensusTract, 0);
}

TEST_F(SectorGrid, StoreConvertsTenthsHundredthsAndTheTract) {
  Load();
  // Household size is stored in hundredths, 2.75 as 275, and percentages in tenths, 12.3 as 123.
  g.SetNumber(15, 1, 2.75);
  g.SetNumber(21, 1, 12.3);
  g.SetNumber(24, 1, 0.05);
  // With no digits above the tract's four, state and county both become 0.
  g.SetNumber(2, 1, 12.5);
  g.SetNumber(2, 2, 60371234.56);
  Store();
  EXPECT_EQ(s.model.SectorDemos[1].HouseholdSize, 275);
  EXPECT_EQ(s.model.SectorDemos[1].HispanicPct, 123);
  EXPECT_EQ(Rec(1).CollegePct, 0);  // half a tenth goes to the even neighbour
  EXPECT_EQ(Rec(1).State, 0);
  EXPECT_EQ(Rec(1).County, 0);
  EXPECT_EQ(Rec(1).CensusTract, 12.5f);
  EXPECT_EQ(Rec(2).State, 6);
  EXPECT_EQ(Rec(2).County, 37);
  EXPECT_EQ(Rec(2).CensusTract, 1234.56f);
}

TEST_F(SectorGrid, BasePceAndFloatFollowTheMode) {
  Load();
  g.SetNumber(8, 1, 25.5);
  g.SetNumber(10, 1, 7.5);
  Store();
  EXPECT_EQ(Rec(1).Pce, 25.5f);
  EXPECT_EQ(Rec(1).BasePce, 25.5f);
  EXPECT_EQ(Rec(1).BaseFloatPct, 7.5f);

  // From here the store must keep a nonzero base, so typing 30 and 9 changes neither the base PCE
  // of 20 nor the base float of 7.5. Before this switch, the store copied the typed values into
  // the bases.
  s.run.ModelKind = "Tactics";
  s.model.Header.InflationPct = 10;
  s.model.Header.MonthsToMarket = 12;
  Rec(1).BasePce = 20;
  Rec(2).BasePce = 0;
  g.SetNumber(8, 1, 30);
  g.SetNumber(8, 2, 33);
  g.SetNumber(10, 1, 9);
  Store();
  EXPECT_EQ(Rec(1).Pce, 30);
  EXPECT_EQ(Rec(1).BasePce, 20);
  EXPECT_EQ(Rec(1).BaseFloatPct, 7.5f);
  // A zero base is derived by removing inflation: 10 percent over 12 months is a factor of 1.1,
  // and 33 / 1.1 is about 30. The mix of double and float here repeats the store's rounding, which
  // exact equality depends on.
  EXPECT_EQ(Rec(2).BasePce, static_cast<float>(33.0 / 1.1f));
}

TEST_F(SectorGrid, LifestyleCodesAreTrimmedUpperCasedAndChecked) {
  Load();
  g.SetText(34, 1, " b3");
  g.SetText(34, 2, "Z9");
  ui.Answer(Answer::OK);
  Store();
  EXPECT_EQ(Rec(1).LifestyleCode.str(), "B3");
  // The pair comes from the code's two characters: B is the second letter, followed by the digit
  // 3.
  EXPECT_EQ(s.model.Lifestyle.SectorSegmentIndex[1], (SegmentPair{2, 3}));
  EXPECT_EQ(Rec(2).LifestyleCode.str(), "O8");
  EXPECT_EQ(ui.Texts(),
            std::vector<std::string>{"Invalid Lifestyle Segment ( Z9) for sector 2.5 is being replaced by O8"});
  // The replacement goes to the record; the sheet keeps what was typed.
  EXPECT_EQ(g.Value(34, 2).text, "Z9");

  Rebuild({.sectors = 7});
  for (int r = 1; r <= 7; ++r) g.SetText(34, r, "Z9");
  ui.boxes.clear();
  // Seven bad codes raise six boxes: five individual reports, then one saying that the rest go
  // unreported. Sector 7 is still changed to O8.
  for (int k = 0; k < 6; ++k) ui.Answer(Answer::OK);
  Store();
  ASSERT_EQ(ui.boxes.size(), 6u);
  EXPECT_EQ(ui.boxes[5].text,
            "There have been 5 sector Lifestyle Segment errors reported - all other erroneous Lifestyle Segmentes  "
            "will changed to O8 but not reported");
  EXPECT_EQ(Rec(7).LifestyleCode.str(), "O8");
}

TEST_F(SectorGrid, TheSortedViewComesBackUnlessRowsOrKeysChanged) {
  Load();
  // Imitates a column sort by hand: sorts the sheet, raises the flag and copies column 33 into
  // SectorOrder, from which the store can restore the view.
  auto sortByPopulation = [&] {
    g.SortRows(1, 3, SortKey{4, false});
    s.run.SecColumnSorted = true;
    for (int r = 1; r <= 3; ++r) s.model.SectorOrder[static_cast<size_t>(r)] = static_cast<int16_t>(*g.Number(33, r));
  };
  sortByPopulation();
  g.SetNumber(8, 1, 50);  // sector 3's PCE
  Store();
  EXPECT_TRUE(s.run.SecColumnSorted);
  EXPECT_EQ(Shown(1, 1), "3.50");
  EXPECT_EQ(Rec(3).Pce, 50);

  sortByPopulation();
  // Once rows have changed, the old ordering no longer applies, so the store returns to key order
  // and resets the shaded group to 0.
  s.grid.SecRowsChanged = true;
  s.grid.SecGroupRows = 2;
  Store();
  EXPECT_FALSE(s.run.SecColumnSorted);
  EXPECT_EQ(s.grid.SecGroupRows, 0);
  EXPECT_TRUE(s.grid.SecRowsChanged);  // the sorts clear it, not the store
  EXPECT_EQ(Shown(1, 1), "1.50");
}

TEST_F(SectorGrid, UnshownFieldsFollowTheirSectorWhenRowsMove) {
  BuildSmallModel(s, {.spareRows = 1});  // room for the sector added below
  // This mode keeps nonzero bases. Otherwise the store would overwrite them with the typed PCE,
  // and the test could not tell whether they had followed their sector.
  s.run.ModelKind = "Tactics";
  // Distinct bases of 21, 22 and 23 make a mix-up between sectors visible.
  for (int k = 1; k <= 3; ++k) Rec(k).BasePce = 20.0f + static_cast<float>(k);
  const Model before = s.model;
  Load();
  g.SetRowCount(4);
  s.model.Header.SectorCount = 4;
  InitSecRow(s, g, 4);
  g.SetNumber(1, 4, 2.75);
  g.SetNumber(8, 4, 9);
  // InitSecRow leaves both coordinates at 0, which the store refuses, so the new row needs nonzero
  // values.
  g.SetNumber(31, 4, 1);
  g.SetNumber(32, 4, 1);
  g.SetNumber(1, 1, 10);  // sector 1 moves to the end
  Store();
  ASSERT_TRUE(ui.boxes.empty());
  // Indexed by new position, giving the old sector number; element 0 is unused and a 0 elsewhere
  // marks the added sector. Sorted keys 2.50, 2.75, 3.50 and 10.00 come from old sector 2, the new
  // row, old sector 3 and old sector 1.
  const int from[] = {0, 2, 0, 3, 1};
  for (int k = 1; k <= 4; ++k) {
    const size_t i = static_cast<size_t>(k);
    if (from[k] == 0) {
      EXPECT_EQ(Rec(k).BasePce, 9);  // a new sector's base comes from its typed PCE
      EXPECT_EQ(Rec(k).BaseFloatPct, 0);
      EXPECT_EQ(s.model.ExtraSecCols[i].Values[10], 0);
      EXPECT_EQ(s.model.SectorShowFlags[i], 0);
      continue;
    }
    const size_t old = static_cast<size_t>(from[k]);
    EXPECT_EQ(Rec(k).BasePce, before.Sectors[old].BasePce) << k;
    EXPECT_EQ(Rec(k).BaseFloatPct, before.Sectors[old].BaseFloatPct) << k;
    EXPECT_EQ(Rec(k).Reserved90, before.Sectors[old].Reserved90) << k;
    EXPECT_EQ(s.model.ExtraSecCols[i].Values[10], before.ExtraSecCols[old].Values[10]) << k;
    EXPECT_EQ(s.model.SectorShowFlags[i], before.SectorShowFlags[old]) << k;
  }
  EXPECT_EQ(Rec(4).MapKey, 1000);
}

}  // namespace
}  // namespace tavri
