/*
 * Tests the facility grid from set-up through load, sorting and new rows to the store back into
 * the model. LoadFacGrid copies the facility arrays into the sheet and repairs some values in the
 * model on the way; StoreFacGrid checks the cells, puts the rows in key order and writes them
 * back. Column 52 shows the entry number of each row's record, by which the tests follow a
 * facility when rows move. A refused store shows in AbortFlag, StoreRefused, the recorded message
 * boxes and the focus probes. The last part holds LoadNewFacRow, which writes one row, to the
 * result of a full load.
 */
#include "grids/facility_grid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <string>

#include "base/notice.h"
#include "base/sheet.h"
#include "grids/fac_calc_cols.h"
#include "grids/grid_test_support.h"
#include "session/vocabulary.h"
#include "support/full_arrays.h"
#include "support/model_builder.h"
#include "support/sheet_dump.h"

namespace tavri {
namespace {

// kBand and kLight colour column bands, kGrey with kGreyText closed rows, kYellow highlighted
// names and kCyan the group rows of a sorted view. After a load kGrey is also the background of
// column 49 in open rows, so there only the text colour tells a closed row.
constexpr Rgb kBand{255, 210, 210};
constexpr Rgb kLight{255, 235, 235};
constexpr Rgb kGrey{230, 230, 230};
constexpr Rgb kGreyText{150, 150, 150};
constexpr Rgb kYellow{255, 255, 0};
constexpr Rgb kCyan{210, 255, 255};

// g and ui refer to a sheet inside grids, so grids has to be declared, and thereby built, before
// them. ui keeps each message box with the cell that was active when it appeared, which lets a
// test check that the cursor moved before the message and not after it.
struct FacilityGrid : ::testing::Test {
  explicit FacilityGrid(SmallModelSpec spec = {}) {
    BuildSmallModel(s, spec);
    SetUpRecordGrids(s, grids);
    focus.Watch(g);
    sisterFocus.Watch(grids.spSister);
  }

  void Load(std::string_view order = "Reg") { LoadFacGrid(s, g, order); }
  void Store() { StoreFacGrid(s, g, grids.spSister, tabs, ui); }
  // What a row command does before it fills a row: the count follows the grid.
  void AppendRow() {
    g.SetRowCount(g.RowCount() + 1);
    s.model.Header.FacilityCount = static_cast<int16_t>(g.RowCount());
    // With this set the next store gives up a sorted view and shows key order; a store that
    // succeeds clears it.
    s.grid.FacRowsChanged = true;
  }
  const FacilityRec& Rec(int f) const { return s.model.Facilities[static_cast<size_t>(f)]; }
  FacilityRec& Rec(int f) { return s.model.Facilities[static_cast<size_t>(f)]; }
  std::string Shown(int c, int r) const { return g.DisplayText(c, r); }

  Session s;
  MainGrids grids;
  Sheet& g = grids.spfacil1;
  RecordingTabs tabs;
  ActiveCellUi ui{grids.spfacil1};
  FocusProbe focus;
  FocusProbe sisterFocus;
};

TEST_F(FacilityGrid, SetUpGivesHeadingsKindsLocksFormulaAndStartColours) {
  // 54 fixed columns and 120 lifestyle weights, 15 letters by 8 numbers. A weight's column is 54 +
  // (letter - 1) * 8 + number, so A1 is 55, B2 is 54 + 8 + 2 = 64 and O8 is 174.
  EXPECT_EQ(g.ColCount(), 174);
  const std::pair<int, const char*> headings[] = {
      {1, "key"},
      {2, "name"},
      {3, "obs vol"},
      {4, "$/sqft"},
      {5, "calc vol"},
      {6, "$/sqft"},
      {7, "ta dif"},
      {8, " sqft"},
      {9, "draw"},
      {10, "image"},
      {11, "i-rank"},
      {12, "IPA"},
      {13, "curve"},
      {21, "cross street"},
      {27, "meat"},
      {31, "Rx"},
      {35, "comment"},
      {49, "QXC_ID"},
      {50, "1-Std 2-Mkt 3-Spcl"},
      {51, "closed"},
      {52, "Sort"},
      {53, "IPA DIff"},
      {54, "hi-lite"},
      {55, "A1"},
      {174, "O8"},
  };
  for (const auto& [c, text] : headings) EXPECT_EQ(g.Value(c, 0).text, text) << "column " << c;
  for (int c : {51, 52, 53, 54}) EXPECT_TRUE(g.ColHidden(c)) << c;
  for (int c : {1, 30, 31, 50, 55}) EXPECT_FALSE(g.ColHidden(c)) << c;
  EXPECT_EQ(g.ColWidth(0), 5);
  EXPECT_EQ(g.SheetFont(), (FontSpec{.name = "MS Sans Serif", .size = 8.25f, .bold = true}));

  // Kinds hold for rows added later.
  g.SetRowCount(1);
  struct Kind {
    int col;
    CellFormat format;
  };
  const Kind kinds[] = {
      {1, CellFormat::Number(2, false, 0, 99999.99)},
      {2, CellFormat::Text(16)},
      {3, CellFormat::Number(0, true, 0, 999999999)},
      {9, CellFormat::Number(0, false, 1, 99)},
      {10, CellFormat::Number(2, false, 0, 1000)},
      {13, CellFormat::Number(2, false, 1, 99.99)},
      {17, CellFormat::Number(2, false, -360, 360)},
      {18, CellFormat::Number(2, false, -90, 90)},
      {22, CellFormat::Number(0, true, 0, 10000)},
      {26, CellFormat::Number(0, false, 0, 5)},
      {31, CellFormat::Number(0, false, 0, 5)},
      {35, CellFormat::Text(22)},
      {48, CellFormat::Number(0, false, 0, 2100)},
      {50, CellFormat::Number(0, false, 1, 3)},
      {52, CellFormat::Number(0)},
      {174, CellFormat::Number(0, false, 1, 300)},
  };
  // Every number column but the lifestyle weights refuses to be emptied.
  for (const Kind& k : kinds) {
    CellFormat want = k.format;
    // The table gives only format and range; the two flags follow one rule for all columns. A
    // weight may be emptied because the store reads an empty weight as 100.
    want.required = want.IsNumeric() && k.col <= kFacFixedCols;
    want.whole = want.whole || k.col > kFacFixedCols;  // a weight is a whole number
    EXPECT_EQ(g.Format(k.col, 1), want) << "column " << k.col;
  }
  for (int c : {4, 5, 6, 7, 8, 10, 11, 12, 15, 16}) EXPECT_TRUE(g.IsLocked(c, 1)) << c;
  for (int c : {1, 2, 9, 13, 51, 55}) EXPECT_FALSE(g.IsLocked(c, 1)) << c;

  // Column 4 is a formula, column 3 over column 8: 1000 / 400 = 2.5, and 0 when the size is 0.
  // Column 8 is locked and still takes SetNumber, so a lock does not stop writes from code.
  g.SetNumber(3, 1, 1000);
  g.SetNumber(8, 1, 400);
  EXPECT_EQ(g.Number(4, 1), 2.5);
  g.SetNumber(8, 1, 0);
  EXPECT_EQ(g.Number(4, 1), 0);

  // These are checked before any load, because a load repaints them: column 12 goes to 222, 222,
  // 222 and column 49 to kGrey.
  EXPECT_EQ(g.Style(12, 1).backColor, (Rgb{22, 222, 222}));
  EXPECT_EQ(g.Style(49, 1).backColor, (Rgb{240, 240, 240}));
  EXPECT_EQ(g.Style(4, 1).backColor, kBand);
  EXPECT_EQ(g.Style(7, 1).backColor, kLight);
  EXPECT_EQ(g.Style(1, 1).backColor, kRgbWhite);
}

TEST_F(FacilityGrid, SetUpFollowsVocabularyAreaUnitAndMode) {
  s.model.Header.VocabularySet = 2;
  s.model.Header.AreaUnit = kAreaSquareMetres;
  s.run.Vocabulary = MakeVocabularyWords(2);
  s.run.ModelKind = "Tactics";
  // The fixture's own grid was set up before these changes, and headings and locks are taken from
  // the session during set-up, so a fresh sheet is needed.
  Sheet other(174, 0);
  SetUpFacGrid(s, other);
  const std::pair<int, const char*> headings[] = {{4, "$/sqmt"},  {6, "$/sqmt"},  {8, " sqmt"}, {9, "% expl"},
                                                  {10, "flavor"}, {11, "f-rank"}, {12, "FPA"},  {13, "norm"}};
  for (const auto& [c, text] : headings) EXPECT_EQ(other.Value(c, 0).text, text) << "column " << c;
  other.SetRowCount(1);
  // Tactics opens the image column to edits; in Balance the set-up locks it.
  EXPECT_FALSE(other.IsLocked(10, 1));
}

TEST_F(FacilityGrid, RatingHeadingsAndHiddenColumnsFollowTheRatingsKind) {
  struct Case {
    int16_t kind;
    std::array<const char*, 5> headings;
    bool hide30;
    bool hide31;
  };
  // The cases run on one grid, so their order matters: kind 2 hides columns 30 and 31, and kind 3
  // must show them again. Kind 4 hides only column 31, and kind 0 falls back to the headings of
  // kind 2. The hidden columns are those left without a heading.
  const Case cases[] = {
      {1, {"meat", "produce", "deli", "bakery", "Rx"}, false, false},
      {2, {"visibility", "accessibility", "facility", "", ""}, true, true},
      {3, {"meat", "produce", "deli", "bakery", "NatFd"}, false, false},
      {4, {"beer", "wine", "liquor", "other merch", ""}, false, true},
      {0, {"visibility", "accessibility", "facility", "", ""}, true, true},
  };
  for (const Case& k : cases) {
    SetFacRatingHeadings(g, k.kind);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(g.Value(27 + i, 0).text, k.headings[static_cast<size_t>(i)]) << k.kind;
    EXPECT_EQ(g.ColHidden(30), k.hide30) << k.kind;
    EXPECT_EQ(g.ColHidden(31), k.hide31) << k.kind;
  }
}

TEST_F(FacilityGrid, LoadShowsEveryColumnOfEachFacility) {
  // A key is stored in whole hundredths and shown with two decimals: 500 is 5.00 and 12345 is
  // 123.45.
  Rec(1).MapKey = 500;
  Rec(2).MapKey = 12345;
  Load();
  ASSERT_EQ(g.RowCount(), 3);
  EXPECT_EQ(Shown(1, 1), "5.00");
  EXPECT_EQ(Shown(1, 2), "123.45");
  const FacilityRec& r = Rec(1);
  EXPECT_EQ(g.Value(2, 1).text, "Store 1         ");
  EXPECT_EQ(g.Number(3, 1), r.ObservedVolume);
  EXPECT_EQ(g.Number(8, 1), s.model.FacilitySize[1]);
  // The cell holds the full float and only its text has two decimals. A store can therefore leave
  // an untouched image exactly as it was.
  EXPECT_EQ(g.Number(10, 1), r.Image);
  EXPECT_EQ(Shown(10, 1), "101.48");
  EXPECT_EQ(g.Number(11, 1), 1);
  EXPECT_EQ(g.Number(12, 1), 11);
  // The IPA figure less the rank: 11 - 1 = 10.
  EXPECT_EQ(g.Number(53, 1), 10);
  EXPECT_EQ(g.Number(17, 1), r.X);
  EXPECT_EQ(g.Number(20, 1), r.TotalArea);
  EXPECT_EQ(g.Value(21, 1).text, "Crossing avenue and street 101");
  EXPECT_EQ(g.Number(26, 1), r.InteriorCondition);
  EXPECT_EQ(g.Number(30, 1), 4);  // rating 4 before rating 5, whatever their order in the record
  EXPECT_EQ(g.Number(31, 1), 5);
  EXPECT_EQ(g.Value(35, 1).text, "Comment 1             ");
  EXPECT_EQ(g.Value(36, 1).text, "Main Street 1                 ");
  EXPECT_EQ(g.Number(48, 1), 1991);
  EXPECT_EQ(g.Value(49, 1).text, "Q1001     ");
  EXPECT_EQ(g.Number(50, 1), 2);
  EXPECT_EQ(g.Number(51, 1), 0);
  // A loaded closed flag is -1, while InitFacRow writes 1 for a closed row, so a reader of this
  // column has to compare with 0 and not with one of the two.
  EXPECT_EQ(g.Number(51, 3), -1);
  for (int row = 1; row <= 3; ++row) EXPECT_EQ(g.Number(52, row), row);
  EXPECT_EQ(g.Number(54, 2), 1);
  EXPECT_EQ(g.Number(55, 1), s.model.LifestyleWeights(1, 1, 1));
  EXPECT_EQ(g.Number(64, 3), s.model.LifestyleWeights(2, 2, 3));  // segment B2
  EXPECT_EQ(g.Number(4, 1), static_cast<double>(r.ObservedVolume) / s.model.FacilitySize[1]);
  EXPECT_TRUE(g.IsEmpty(5, 1));  // the calculated columns wait for the calculation
}

TEST_F(FacilityGrid, LoadRepairsOutOfRangeValuesInTheModel) {
  struct Case {
    const char* what;
    std::function<void(Session&)> set;
    int col;
    double shown;
    std::function<bool(const Session&)> kept;
  };
  // Draw, store class, interior condition and weights are repaired in the model itself, not just
  // on screen, so loading a grid can change data. A NaN draw has a case of its own because it
  // fails every ordered comparison, and a plain test for below 1 would miss it. The exterior
  // condition has the same scale but is left at 8.
  const Case cases[] = {
      {"draw below 1", [](Session& x) { x.model.Facilities[2].DrawPct = 0.5f; }, 9, 1,
       [](const Session& x) { return x.model.Facilities[2].DrawPct == 1; }},
      {"draw no number", [](Session& x) { x.model.Facilities[2].DrawPct = std::nanf(""); }, 9, 1,
       [](const Session& x) { return x.model.Facilities[2].DrawPct == 1; }},
      {"store class 0", [](Session& x) { x.model.Facilities[2].StoreClass = 0; }, 50, 1,
       [](const Session& x) { return x.model.Facilities[2].StoreClass == 1; }},
      {"interior above the scale", [](Session& x) { x.model.Facilities[2].InteriorCondition = 8; }, 26, 5,
       [](const Session& x) { return x.model.Facilities[2].InteriorCondition == 5; }},
      {"exterior above the scale stays", [](Session& x) { x.model.Facilities[2].ExteriorCondition = 8; }, 25, 8,
       [](const Session& x) { return x.model.Facilities[2].ExteriorCondition == 8; }},
      {"weight 0", [](Session& x) { x.model.LifestyleWeights(1, 3, 2) = 0; }, 57, 100,
       [](const Session& x) { return x.model.LifestyleWeights(1, 3, 2) == 100; }},
  };
  for (const Case& k : cases) {
    // Rebuilt for each case, or a value spoilt by one case would still be there in the next.
    BuildSmallModel(s);
    k.set(s);
    Load();
    EXPECT_EQ(g.Number(k.col, 2), k.shown) << k.what;
    EXPECT_TRUE(k.kept(s)) << k.what;
  }
}

TEST_F(FacilityGrid, IpaColumnsReadTheIpaTextAsAWholeNumber) {
  struct Case {
    const char* text;
    int16_t rank;
    double rankShown, ipa, diff;
  };
  // The text is read as a number and rounded with halves going to the even side: 2.5 gives 2 and
  // 3.5 gives 4. 70000 shows that the result is not held to 16 bits. A text without a number puts
  // 0 in all three columns, the rank's own column included, although the record has a rank of 3 or
  // 4.
  const Case cases[] = {
      {"7", 3, 3, 7, 4},   {"abc", 3, 0, 0, 0}, {"", 4, 0, 0, 0},
      {"2.5", 1, 1, 2, 1}, {"3.5", 1, 1, 4, 3}, {"70000", 5, 5, 70000, 69995},
  };
  for (const Case& k : cases) {
    Rec(1).IpaRankText.set(k.text);
    Rec(1).ImageRank = k.rank;
    Load();
    EXPECT_EQ(g.Number(11, 1), k.rankShown) << k.text;
    EXPECT_EQ(g.Number(12, 1), k.ipa) << k.text;
    EXPECT_EQ(g.Number(53, 1), k.diff) << k.text;
  }
}

TEST_F(FacilityGrid, ColoursPaintBandsThenClosedRowsThenHighlightedNames) {
  Rec(3).HiLite = 1;  // facility 3 is closed too
  Rec(1).ObservedVolume = 0;
  Load();
  EXPECT_EQ(g.Style(1, 2).backColor, kRgbWhite);
  EXPECT_EQ(g.Style(2, 2).backColor, kYellow);
  EXPECT_EQ(g.Style(4, 2).backColor, kBand);
  EXPECT_EQ(g.Style(5, 2).backColor, kLight);
  EXPECT_EQ(g.Style(12, 2).backColor, (Rgb{222, 222, 222}));
  EXPECT_EQ(g.Style(49, 2).backColor, kGrey);
  EXPECT_EQ(g.Style(60, 2).foreColor, kRgbBlack);
  // The grey of a closed row covers the bands of columns 4, 12 and 49, so it has to be painted
  // after them.
  for (int c : {1, 4, 12, 49, 60}) {
    EXPECT_EQ(g.Style(c, 3).backColor, kGrey) << c;
    EXPECT_EQ(g.Style(c, 3).foreColor, kGreyText) << c;
  }
  // The highlight is painted last; if the closed rows came after it, the yellow name of a closed
  // facility would be lost.
  EXPECT_EQ(g.Style(2, 3).backColor, kYellow);

  // Balance mode: only a facility without observed volume has its image open to edits.
  EXPECT_FALSE(g.IsLocked(10, 1));
  EXPECT_TRUE(g.IsLocked(10, 2));
}

TEST_F(FacilityGrid, LoadWidensColumnsToTheirTextsOnlyWhenThereAreFacilities) {
  Load();
  // Widths come out in characters here, so the blank-padded name field counts as 16 although
  // "Store 1" has 7.
  EXPECT_EQ(g.ColWidth(2), 16);   // the name with its trailing blanks
  EXPECT_EQ(g.ColWidth(36), 30);  // the address likewise
  EXPECT_EQ(g.ColWidth(1), 4);    // "1.25"
  EXPECT_EQ(g.ColWidth(0), 5);

  // A width set by hand stays when there are no facilities, since there is no text to measure.
  g.SetColWidth(2, 3);
  s.model.Header.FacilityCount = 0;
  Load();
  EXPECT_EQ(g.RowCount(), 0);
  EXPECT_EQ(g.ColWidth(2), 3);
}

TEST_F(FacilityGrid, SortedViewShowsTheOrderAndShadesTheGroupRows) {
  s.model.ClosedFlag[3] = false;  // a closed row would be grey over the shade
  // Position 1 names the facility for row 1, and so on; the zeros fill the places past the three
  // facilities in use.
  s.model.FacilityOrder.assign({3, 1, 2, 0, 0, 0, 0});
  s.run.FacColumnSorted = true;
  s.grid.FacGroupRows = 1;
  Load("Srt");
  EXPECT_EQ(Shown(1, 1), "3.25");
  for (int r = 1; r <= 3; ++r) EXPECT_EQ(g.Number(52, r), (std::array{3, 1, 2}[static_cast<size_t>(r - 1)]));
  EXPECT_EQ(g.Style(1, 1).backColor, kCyan);
  EXPECT_EQ(g.Style(1, 2).backColor, kRgbWhite);
  EXPECT_EQ(s.grid.FacGroupRows, 1);

  Load("Reg");
  EXPECT_EQ(Shown(1, 1), "1.25");
  // If entry order kept the group count, the next colouring would shade row 1 of a grid that is
  // not sorted.
  EXPECT_EQ(s.grid.FacGroupRows, 0);
  EXPECT_EQ(g.Style(1, 1).backColor, kRgbWhite);
}

TEST_F(FacilityGrid, AnOrderThatDoesNotNameEachFacilityOnceShowsEntryOrder) {
  // The three orders have a repeated facility, a 0 and a number past the count. The fallback is
  // for the whole grid: {3, 1, 9} shows facility 1 in row 1, not 3, so a bad order never leaves a
  // facility out or shows it twice.
  for (std::initializer_list<int16_t> order : {std::initializer_list<int16_t>{1, 1, 2}, {0, 1, 2}, {3, 1, 9}}) {
    s.model.FacilityOrder.assign(order);
    Load("Srt");
    for (int r = 1; r <= 3; ++r) EXPECT_EQ(g.Number(52, r), r);
  }
}

TEST_F(FacilityGrid, ResetFacSortReturnsToKeyOrderAndRenumbers) {
  Load();
  // The false asks for descending order by name, which brings facility 3 with key 3.25 to the top.
  g.SortRows(1, 3, SortKey{2, false});
  s.run.FacColumnSorted = true;
  ASSERT_EQ(Shown(1, 1), "3.25");
  ResetFacSort(s, g);
  for (int r = 1; r <= 3; ++r) {
    EXPECT_EQ(g.Number(1, r), SmallFacilityKey(r) / 100.0);
    EXPECT_EQ(g.Number(52, r), r);
  }
  EXPECT_FALSE(s.run.FacColumnSorted);
}

TEST_F(FacilityGrid, InitFacRowInTacticsPlacesTheKeyBesideItsNeighbourAndStartsClosed) {
  s.run.ModelKind = "Tactics";
  Load();
  // A row added at the end takes the key of the row above plus 0.1: 12.5 gives 12.60.
  g.SetNumber(1, 3, 12.5);
  g.InsertRows(4);
  InitFacRow(s, g, 4);
  EXPECT_EQ(Shown(1, 4), "12.60");
  EXPECT_EQ(g.Number(51, 4), 1);
  EXPECT_TRUE(g.IsLocked(51, 4));

  // Row 1 has nothing above it, so the key comes from the row below less 0.1: the insert moves the
  // 7 to row 2 and the new row gets 6.90.
  g.SetNumber(1, 1, 7);
  g.InsertRows(1);
  InitFacRow(s, g, 1);
  EXPECT_EQ(Shown(1, 1), "6.90");

  // A neighbour without a key number, or no row 2 at all, gives key 0.
  g.ClearCell(1, 3);
  g.InsertRows(4);
  InitFacRow(s, g, 4);
  EXPECT_EQ(g.Number(1, 4), 0);
  Sheet lone(174, 1);
  InitFacRow(s, lone, 1);
  EXPECT_EQ(lone.Number(1, 1), 0);
}

TEST_F(FacilityGrid, InitFacRowFillsDefaults) {
  Load();
  g.InsertRows(2);
  InitFacRow(s, g, 2);
  // In Balance the neighbours' keys are not used: the key starts at 0, and the closed column is 0
  // and open to edits, where Tactics starts the row closed and locks that cell.
  EXPECT_EQ(g.Number(1, 2), 0);
  EXPECT_EQ(g.Value(2, 2).text, " ");
  for (int c : {3, 5, 8, 9, 21, 31, 47, 48, 51, 54}) EXPECT_EQ(g.Number(c, 2), 0) << c;
  for (int c : {32, 40, 46}) EXPECT_EQ(g.Value(c, 2).text, " ") << c;
  EXPECT_EQ(g.Number(50, 2), 2);  // the header's default store class
  EXPECT_EQ(g.Number(55, 2), 100);
  EXPECT_EQ(g.Number(174, 2), 100);
  // Column 52 names the record a row was loaded from, and a new row has none yet.
  EXPECT_TRUE(g.IsEmpty(52, 2));
  EXPECT_FALSE(g.IsLocked(51, 2));
}

// ---- StoreFacGrid

TEST_F(FacilityGrid, LoadThenStoreKeepsEveryField) {
  BuildSmallModel(s, {.facilities = 4, .sisterPairs = 2});
  const Model before = s.model;
  const Vec1<float> volumes = s.calc.FacilityVolume;
  Load();
  s.run.GridChanged = true;
  Store();
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_FALSE(s.run.AbortFlag);
  // Only a store that goes through clears GridChanged; the refused ones below leave it set, so the
  // edits still count as not stored.
  EXPECT_FALSE(s.run.GridChanged);
  for (size_t f = 1; f <= 4; ++f) {
    EXPECT_TRUE(s.model.Facilities[f] == before.Facilities[f]) << f;
    EXPECT_TRUE(s.model.FacilityTexts[f] == before.FacilityTexts[f]) << f;
    EXPECT_TRUE(s.model.CrossStreet[f] == before.CrossStreet[f]) << f;
    EXPECT_EQ(s.model.FacilitySize[f], before.FacilitySize[f]) << f;
    EXPECT_EQ(s.model.ClosedFlag[f], before.ClosedFlag[f]) << f;
  }
  EXPECT_TRUE(s.model.LifestyleWeights.facility(1) != nullptr);
  // The weights of all facilities lie in one block, 120 for each, so a single comparison of 4 *
  // 120 = 480 values covers the four.
  EXPECT_TRUE(std::equal(s.model.LifestyleWeights.facility(1), s.model.LifestyleWeights.facility(1) + 4 * 120,
                         before.LifestyleWeights.facility(1)));
  EXPECT_TRUE(s.calc.FacilityVolume == volumes);
  // Pairs 1-2 and 2-3; facility 3 is closed, so the second pair's barrier is suspended.
  for (size_t f = 1; f <= 4; ++f) EXPECT_EQ(s.model.SisterMember[f], f <= 3) << f;
  EXPECT_EQ(s.model.SisterBarriers[1].CrossCount, 0);
  EXPECT_EQ(s.model.SisterBarriers[2].CrossCount, 1);
}

// An edit the store has to refuse, with the message and the cell that must be active when it
// appears. The row counts in key order, so it may not be the row that was edited.
struct Rejected {
  const char* what;
  std::function<void(Session&, Sheet&)> edit;
  int col;
  int row;
  std::string message;
};

TEST_F(FacilityGrid, StoreRejectsTheFirstBadCellAndWritesNothing) {
  // The rows are in key order by the time they are checked. Setting row 3 to 1.25 gives 1.25,
  // 1.25, 2.25, so the repeat is in row 2. Setting row 1 to 2.251 gives 2.25, 2.251, 3.25, again
  // with row 2 at fault, because keys are compared as they show, to two decimals.
  const Rejected cases[] = {
      {"repeated key", [](Session&, Sheet& g) { g.SetNumber(1, 3, 1.25); }, 1, 2,
       "duplicate facility number - please change"},
      {"keys that show alike", [](Session&, Sheet& g) { g.SetNumber(1, 1, 2.251); }, 1, 2,
       "duplicate facility number - please change"},
      {"latitude before longitude",
       [](Session&, Sheet& g) {
         // With both cells at 0 the one message is about column 18, so the latitude is checked
         // before the longitude.
         g.SetNumber(17, 2, 0);
         g.SetNumber(18, 2, 0);
       },
       18, 2, "zero latitude is not allowed - please change"},
      {"a latitude that shows as 0.00", [](Session&, Sheet& g) { g.SetNumber(18, 3, 0.001); }, 18, 3,
       "zero latitude is not allowed - please change"},
      {"longitude", [](Session&, Sheet& g) { g.SetNumber(17, 1, 0); }, 17, 1,
       "zero longitude is not allowed - please change"},
      // A cell the store would write as 0 counts as zero: empty, or a text that is no number.
      {"an empty latitude", [](Session&, Sheet& g) { g.ClearCell(18, 3); }, 18, 3,
       "zero latitude is not allowed - please change"},
      {"an empty longitude", [](Session&, Sheet& g) { g.ClearCell(17, 1); }, 17, 1,
       "zero longitude is not allowed - please change"},
      {"an unreadable draw", [](Session&, Sheet& g) { g.SetText(9, 2, "n/a"); }, 9, 2,
       "Zero draw is not allowed - please change"},
      {"an empty curve", [](Session&, Sheet& g) { g.ClearCell(13, 1); }, 13, 1,
       "Zero curve is not allowed - please change"},
      {"an empty size", [](Session&, Sheet& g) { g.ClearCell(19, 2); }, 19, 2,
       "zero size is not allowed - please change"},
      {"an empty image in tactics",
       [](Session& x, Sheet& g) {
         x.run.ModelKind = "Tactics";
         g.ClearCell(10, 2);
       },
       10, 2, "zero image is not allowed in tactics - please change"},
      {"draw", [](Session&, Sheet& g) { g.SetText(9, 2, "0"); }, 9, 2, "Zero draw is not allowed - please change"},
      {"curve", [](Session&, Sheet& g) { g.SetNumber(13, 2, 0); }, 13, 2, "Zero curve is not allowed - please change"},
      {"image in tactics",
       [](Session& x, Sheet& g) {
         x.run.ModelKind = "Tactics";
         g.SetNumber(10, 1, 0);
       },
       10, 1, "zero image is not allowed in tactics - please change"},
      {"sales area as size", [](Session&, Sheet& g) { g.SetNumber(19, 3, 0); }, 19, 3,
       "zero size is not allowed - please change"},
      {"total area as size",
       [](Session& x, Sheet& g) {
         // SizeBasis 0 makes the total area in column 20 the facility's size; otherwise it is the
         // sales area in column 19, and only the column in use must not be zero.
         x.model.Header.SizeBasis = 0;
         g.SetNumber(20, 3, 0);
       },
       20, 3, "zero size is not allowed - please change"},
      {"vocabulary 2",
       [](Session& x, Sheet& g) {
         x.run.Vocabulary = MakeVocabularyWords(2);
         g.SetNumber(9, 1, 0);
       },
       9, 1, "Zero % expl is not allowed - please change"},
  };
  for (const Rejected& k : cases) {
    BuildSmallModel(s);
    Load();
    k.edit(s, g);
    // Taken after the load, which may repair the model itself, so that a difference found below
    // can only come from the store.
    const Model before = s.model;
    s.run.GridChanged = true;
    s.run.AbortFlag = false;
    tabs = RecordingTabs{};
    ui.boxes.clear();
    ui.activeAtBox.clear();
    focus.requests = 0;
    // One answer for the one box expected: the store stops at the first bad cell and does not go
    // on to the rest.
    ui.Answer(Answer::OK);
    Store();
    ASSERT_EQ(ui.boxes.size(), 1u) << k.what;
    EXPECT_EQ(ui.boxes[0].text, k.message) << k.what;
    EXPECT_EQ(ui.activeAtBox[0], std::make_pair(k.col, k.row)) << k.what;
    EXPECT_EQ(tabs.shown, std::vector<int>{1}) << k.what;
    EXPECT_EQ(focus.requests, 1) << k.what;
    EXPECT_TRUE(s.run.AbortFlag) << k.what;
    EXPECT_TRUE(s.grid.StoreRefused) << k.what;
    // The edits are still only in the grid, so the flag that says so must survive the refusal.
    EXPECT_TRUE(s.run.GridChanged) << k.what;
    EXPECT_TRUE(s.model.Facilities == before.Facilities) << k.what;
    EXPECT_TRUE(s.model.FacilityTexts == before.FacilityTexts) << k.what;
  }
}

TEST_F(FacilityGrid, TheAreaCheckMovesToTheTotalAreaAfterItsMessage) {
  Load();
  // Sales area 10500 against total area 10000 is refused, while the 9000 in the next test passes.
  g.SetNumber(19, 2, 10500);
  g.SetNumber(20, 2, 10000);
  ui.Answer(Answer::OK);
  Store();
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text, "Facility 2.25 has a sales area greater than the total area - error");
  // Unlike the zero checks, this one shows its message first and moves the cursor afterwards, so
  // at the time of the box another cell is active.
  EXPECT_NE(ui.activeAtBox[0], std::make_pair(20, 2));
  EXPECT_EQ(g.ActiveCol(), 20);
  EXPECT_EQ(g.ActiveRow(), 2);
  EXPECT_TRUE(s.run.AbortFlag);
}

TEST_F(FacilityGrid, CellsThatAreNotZeroPass) {
  // None of these may bring up a box. A total area of 0 or an empty one passes even though the
  // sales area is then the larger, so the comparison of the two areas applies only when a total is
  // given.
  const std::function<void(Session&, Sheet&)> passing[] = {
      [](Session&, Sheet& g) { g.SetNumber(10, 1, 0); },  // a zero or empty image in Balance mode
      [](Session&, Sheet& g) { g.ClearCell(10, 2); },
      [](Session&, Sheet& g) { g.ClearCell(20, 1); },  // the total area is not the size
      [](Session& x, Sheet& g) {
        x.model.Header.SizeBasis = 0;
        g.SetNumber(19, 1, 0);
      },
      [](Session&, Sheet& g) { g.SetNumber(20, 1, 0); },
      [](Session&, Sheet& g) {
        g.SetNumber(19, 2, 9000);
        g.SetNumber(20, 2, 10000);
      },
  };
  for (const auto& edit : passing) {
    BuildSmallModel(s);
    Load();
    edit(s, g);
    s.run.AbortFlag = false;
    ui.boxes.clear();
    Store();
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_FALSE(s.run.AbortFlag);
  }
}

TEST_F(FacilityGrid, RowsTakeTheirKeyPlaceAndUnshownFieldsFollowTheirFacility) {
  BuildSmallModel(s, {.sisterPairs = 0, .spareRows = 1});  // room for the facility added below
  Load();
  AppendRow();
  InitFacRow(s, g, 4);
  g.SetNumber(1, 4, 2.5);
  // InitFacRow leaves these at 0 or unset, and the store refuses a zero draw, curve, longitude,
  // latitude or size, so the new row needs figures here to get through.
  for (int c : {9, 13, 17, 18, 19}) g.SetNumber(c, 4, 3);
  // The keys are now 5, 2.25, 3.25 and 2.5, and the store puts them in the order 2.25, 2.5, 3.25,
  // 5.
  g.SetNumber(1, 1, 5);  // facility 1 moves to the end
  const Model before = s.model;
  const Vec1<float> volumes = s.calc.FacilityVolume;
  Store();
  ASSERT_TRUE(ui.boxes.empty());

  // Index 0 is unused and the 0 at position 2 stands for the new facility, which has no earlier
  // record.
  const int from[] = {0, 2, 0, 3, 1};  // the record each new position was loaded from
  for (int f = 1; f <= 4; ++f) {
    const FacilityRec& r = Rec(f);
    EXPECT_EQ(g.Number(52, f), f);
    if (from[f] == 0) {
      EXPECT_EQ(r.MapKey, 250);
      // Fields without a column must start blank for a new facility; what the record formerly at
      // this position held must not show through.
      EXPECT_EQ(r.BaseDraw, 0);
      EXPECT_EQ(r.Reserved250, (std::array<uint8_t, 4>{}));
      EXPECT_EQ(s.calc.FacilityVolume[static_cast<size_t>(f)], 0);
      continue;
    }
    const FacilityRec& old = before.Facilities[static_cast<size_t>(from[f])];
    // BaseDraw and the reserved bytes are not on the grid, so they and the calculated volume have
    // to move with the facility when its position changes.
    EXPECT_EQ(r.BaseDraw, old.BaseDraw) << f;
    EXPECT_EQ(r.Reserved246, old.Reserved246) << f;
    EXPECT_EQ(r.Reserved264, old.Reserved264) << f;
    EXPECT_EQ(r.Name, old.Name) << f;
    EXPECT_EQ(s.calc.FacilityVolume[static_cast<size_t>(f)], volumes[static_cast<size_t>(from[f])]) << f;
  }
  EXPECT_EQ(Rec(4).MapKey, 500);
  EXPECT_FALSE(s.grid.FacRowsChanged);
}

TEST_F(FacilityGrid, StoreWritesATypedImageOnlyWhenItMovesMoreThanTheTolerance) {
  Rec(1).Image = 1.234567f;
  Load();
  ASSERT_EQ(Shown(10, 1), "1.23");
  Store();
  // The cell shows 1.23, but storing an unedited row must not round the model's value to that.
  EXPECT_EQ(Rec(1).Image, 1.234567f);
  struct Case {
    float stored;
    double typed;
    float kept;
  };
  // A typed image counts only if it differs by more than the display could hide. 1.24 is about
  // 0.0054 from the stored value and 78.005 is 0.005 away, so the stored value stays; 78.01 is
  // 0.01 away and is written. A typed 0 is a real change and is stored as well.
  const Case cases[] = {
      {1.234567f, 1.24, 1.234567f},  // within the two decimals the cell shows
      {78.0f, 78.005, 78.0f},       {78.0f, 77.995, 78.0f}, {1.234567f, 1.25, 1.25f},
      {78.0f, 78.01, 78.01f},       {78.0f, 0, 0.0f},
  };
  for (const Case& c : cases) {
    Rec(1).Image = c.stored;
    Load();
    g.SetNumber(10, 1, c.typed);
    Store();
    EXPECT_EQ(Rec(1).Image, c.kept) << c.stored << " typed " << c.typed;
  }
}

TEST_F(FacilityGrid, StoreSplitsTheCrossStreetIntoTheRecordAndTheCommentTail) {
  Load();
  // 30 characters, longer than the 22 that fit the head field in the record.
  const std::string cross = "123456789012345678901234567890";
  g.SetText(21, 2, cross);
  g.SetText(35, 2, "Short note");
  Store();
  EXPECT_EQ(s.model.CrossStreet[2].str(), cross + "  ");
  EXPECT_EQ(Rec(2).CrossStreetHead.str(), cross.substr(0, 22));
  // The comment field has 32 places: 22 for the comment, padded with blanks, then the last 10 of
  // the cross street, here the 8 characters left over and two blanks. A short comment must still
  // be padded, or the tail would start in the wrong place.
  EXPECT_EQ(Rec(2).Comment.str(), "Short note" + std::string(12, ' ') + cross.substr(22) + "  ");
}

TEST_F(FacilityGrid, EmptyOrZeroWeightsStoreAs100AndOneOutOfRangeWeightIsReported) {
  Load();
  g.ClearCell(55, 1);
  g.SetNumber(56, 1, 0);
  g.SetNumber(57, 2, 301);
  // 301 is above the limit of 300. It is stored as it is and reported, whereas an empty cell, a 0
  // and the 0.4 below, which is 0 as a whole number, become 100 without a message.
  g.SetNumber(58, 3, 0.4);
  ui.Answer(Answer::OK);
  Store();
  EXPECT_EQ(s.model.LifestyleWeights(1, 1, 1), 100);
  EXPECT_EQ(s.model.LifestyleWeights(1, 2, 1), 100);
  EXPECT_EQ(s.model.LifestyleWeights(1, 3, 2), 301);
  EXPECT_EQ(s.model.LifestyleWeights(1, 4, 3), 100);
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text,
            "Lifestyle weight A3 for facility 2.25 is out of range (1-300).  Check all the facility lifestyle "
            "weights before continuing.");
  // A weight out of range is a warning only, so the command that called the store goes on.
  EXPECT_FALSE(s.run.AbortFlag);
}

TEST_F(FacilityGrid, AnInvalidSisterPairStopsTheCommandAfterTheDataIsWritten) {
  BuildSmallModel(s, {.sisterPairs = 2});
  // Pair 1 normally joins facilities 1 and 2. Now it names facility 1 twice, and pair 2 loses its
  // first facility, so nothing refers to facility 2 any more; that is why its member mark is
  // expected to be off below.
  s.model.SisterPairs[1].Facility2Key = SmallFacilityKey(1);  // both keys one facility: valid
  s.model.SisterPairs[2].Facility1Key = 99900;                // no such facility
  grids.spSister.SetRowCount(2);
  grids.spSister.SetCurrentCell(2, 2);
  Load();
  g.SetNumber(3, 1, 777);
  s.run.GridChanged = true;
  s.grid.FacRowsChanged = true;
  ui.Answer(Answer::OK);
  Store();
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text, "Sister Pair 2 has an invalid facility. Please correct immediately");
  EXPECT_EQ(tabs.shown, std::vector<int>{7});
  EXPECT_EQ(grids.spSister.ActiveCol(), 2);
  EXPECT_EQ(grids.spSister.ActiveRow(), 2);
  EXPECT_EQ(sisterFocus.requests, 1);
  EXPECT_TRUE(s.run.AbortFlag);
  EXPECT_TRUE(s.grid.StoreRefused);
  // The grid's data has been written by now, as the 777 shows, yet both change flags stay set
  // because the store did not finish.
  EXPECT_TRUE(s.run.GridChanged);
  EXPECT_TRUE(s.grid.FacRowsChanged);
  EXPECT_EQ(Rec(1).ObservedVolume, 777);
  // Facility 3 of the broken pair is still marked.
  EXPECT_TRUE(s.model.SisterMember[1]);
  EXPECT_FALSE(s.model.SisterMember[2]);
  EXPECT_TRUE(s.model.SisterMember[3]);
}

TEST_F(FacilityGrid, WithoutFacilitiesEverySisterPairIsInvalid) {
  BuildSmallModel(s, {.facilities = 0, .sisterPairs = 2});
  Load();
  // One answer for each pair: an invalid pair does not end the check, so both are reported.
  ui.Answer(Answer::OK).Answer(Answer::OK);
  Store();
  EXPECT_EQ(ui.Texts(),
            (std::vector<std::string>{"Sister Pair 1 has an invalid facility. Please correct immediately",
                                      "Sister Pair 2 has an invalid facility. Please correct immediately"}));
  EXPECT_TRUE(s.run.AbortFlag);
}

// Past ten invalid pairs the rest are one box that counts and lists them.
TEST_F(FacilityGrid, ManyInvalidSisterPairsAreTenBoxesAndOneWithTheRest) {
  BuildSmallModel(s, {.facilities = 0, .sisterPairs = 12});
  Load();
  ui.AnswerAllWith(Answer::OK);
  Store();
  const std::vector<std::string> texts = ui.Texts();
  ASSERT_EQ(texts.size(), 11u);
  EXPECT_EQ(texts[9], "Sister Pair 10 has an invalid facility. Please correct immediately");
  // Twelve invalid pairs give ten boxes of their own, and the eleventh stands for the remaining
  // two and lists them in its details.
  EXPECT_EQ(texts[10], MoreNoticesText(2));
  EXPECT_NE(ui.boxes[10].details.find("Sister Pair 12 has an invalid facility."), std::string::npos);
  EXPECT_TRUE(s.run.AbortFlag);
}

TEST_F(FacilityGrid, TheSortedViewComesBackUnlessRowsOrKeysChanged) {
  // Facility 3 comes first in the sorted view, and the grey of a closed row would hide the shading
  // checked below.
  s.model.ClosedFlag[3] = false;
  Load();
  // Leaves the state the sorted view rests on: rows moved, the flag set, and FacilityOrder read
  // from column 52. Without the last step the store could not bring the same order back.
  auto sortByName = [&] {
    g.SortRows(1, 3, SortKey{2, false});
    s.run.FacColumnSorted = true;
    for (int r = 1; r <= 3; ++r) s.model.FacilityOrder[static_cast<size_t>(r)] = static_cast<int16_t>(*g.Number(52, r));
  };
  sortByName();
  s.grid.FacGroupRows = 2;
  // Row 1 shows facility 3 here, so the edit must reach record 3 and not record 1. The store
  // writes in key order and then puts the sorted view back, with its shading.
  g.SetNumber(3, 1, 4242);  // facility 3's volume, a value edit
  Store();
  EXPECT_TRUE(s.run.FacColumnSorted);
  EXPECT_EQ(Shown(1, 1), "3.25");
  EXPECT_EQ(Rec(3).ObservedVolume, 4242);
  EXPECT_EQ(g.Style(1, 1).backColor, kCyan);

  sortByName();
  // Once rows have changed, the saved order may no longer fit the facilities, so the store returns
  // to key order and drops the group rows.
  s.grid.FacRowsChanged = true;
  Store();
  EXPECT_FALSE(s.run.FacColumnSorted);
  EXPECT_EQ(s.grid.FacGroupRows, 0);
  EXPECT_EQ(Shown(1, 1), "1.25");
  EXPECT_FALSE(s.grid.FacRowsChanged);
}

TEST_F(FacilityGrid, AModelFromAFileLoadsAsItIsAndStoresInKeyOrder) {
  BuildSmallModel(s, {.sisterPairs = 0});
  // Only the records change places. Facility 2 has the middle key, so it stays at position 2
  // through the sort, and its parking and weight can be checked under the same index.
  std::swap(Rec(1), Rec(3));  // keys 3.25, 2.25, 1.25
  // The limit of 10000 holds for typed values only: the load shows the 20000 and the store keeps
  // it, so data that came in from elsewhere is not cut down.
  Rec(2).Parking = 20000;     // above the column's limit
  s.model.LifestyleWeights(2, 1, 2) = 400;
  Load();
  EXPECT_EQ(Shown(1, 1), "3.25");
  EXPECT_EQ(g.Number(22, 2), 20000);
  EXPECT_EQ(g.Number(63, 2), 400);
  ui.Answer(Answer::OK);
  Store();
  EXPECT_EQ(Rec(1).MapKey, 125);
  EXPECT_EQ(Rec(3).MapKey, 325);
  EXPECT_EQ(Rec(2).Parking, 20000);
  EXPECT_EQ(ui.Texts(), std::vector<std::string>{"Lifestyle weight B1 for facility 2.25 is out of range (1-300).  "
                                                 "Check all the facility lifestyle weights before continuing."});
}

TEST_F(FacilityGrid, TypedValuesOutsideAColumnsKindAreRefused) {
  Load();
  struct Typed {
    int col;
    const char* text;
    EditOutcome outcome;
  };
  // The cases lie just outside and just inside the limits: 100000 against 99999.99 for the key, 0
  // against 1 for the draw, 301 and 300 for a weight.
  const Typed typed[] = {{1, "abc", EditOutcome::Refused},  {1, "100000", EditOutcome::Refused},
                         {9, "0", EditOutcome::Refused},    {9, "55", EditOutcome::Accepted},
                         {55, "301", EditOutcome::Refused}, {55, "300", EditOutcome::Accepted}};
  for (const Typed& t : typed) {
    ASSERT_TRUE(g.SetActiveCell(t.col, 1));
    ASSERT_TRUE(g.BeginEdit());
    EXPECT_EQ(g.CommitEdit(t.text), t.outcome) << t.col << " " << t.text;
    g.CancelEdit();
  }
  EXPECT_EQ(g.Number(9, 1), 55);
  EXPECT_FALSE(g.SetActiveCell(4, 1) && g.BeginEdit());  // the formula column
}

// ---- One new row

// Proportional widths and margins of their own for headings and cells, so that a width taken
// from the wrong cell or with the wrong margin shows.
class ProportionalMeasure : public TextMeasure {
 public:
  // At size 8.25 the text "1.25" is 3 * 55 + 30 = 195 wide; other sizes scale it. The cast to
  // unsigned char is needed because isdigit is undefined for negative values, which a plain char
  // can hold.
  double TextWidth(std::string_view line, const FontSpec& font) const override {
    double w = 0;
    for (char ch : line)
      w += ch == '-' ? 40 : ch == '.' || ch == ' ' ? 30 : std::isdigit(static_cast<unsigned char>(ch)) ? 55 : 70;
    return w * font.size / 8.25;
  }
  double LineHeight(const FontSpec& font) const override { return 20 * font.size; }
  double CellMargin(bool heading) const override { return heading ? 90 : 45; }
};

// The cells the grid reports changed.
class ChangedCells : public SheetObserver {
 public:
  std::string EditorText() override { return {}; }
  void CellsChanged(const Block& b) override { blocks.push_back(b); }
  // A negative first column or row in a block means that the whole span of columns or rows
  // changed, so it matches any.
  bool Touched(int c, int r) const {
    return std::any_of(blocks.begin(), blocks.end(), [&](const Block& b) {
      return (b.c1 < 0 || (c >= b.c1 && c <= b.c2)) && (b.r1 < 0 || (r >= b.r1 && r <= b.r2));
    });
  }
  std::vector<Block> blocks;
};

// A market with its facility grid loaded, measured as a window measures it.
struct LoadedMarket {
  // Room for the new facility at least, unless the case asks for its own.
  explicit LoadedMarket(SmallModelSpec spec) {
    // Without a spare row the arrays would have no place for the record that AddFacility writes at
    // count + 1.
    if (!spec.spareRows) spec.spareRows = std::max(DefaultSpareRows(4), 1);
    BuildSmallModel(s, spec);
    SetUpRecordGrids(s, grids);
    grids.spfacil1.SetTextMeasure(&measure);
  }
  // measure is declared after grids and so is destroyed first; the sheet has to let go of it
  // before that, or it would be left with a pointer to a dead object.
  ~LoadedMarket() { grids.spfacil1.SetTextMeasure(nullptr); }
  // The model side of a new facility, as New Facil leaves it: the count one more and the record
  // emptied, then given what the case gives it.
  void AddFacility(const std::function<void(Session&, size_t)>& fill) {
    const size_t n = static_cast<size_t>(s.model.Header.FacilityCount) + 1;
    s.model.Header.FacilityCount = static_cast<int16_t>(n);
    ClearFacRec(s.model, static_cast<int>(n));
    FacilityRec& f = s.model.Facilities[n];
    // The fourth facility gets 4 * 100 + 100 = 500, shown as 5.00.
    f.MapKey = static_cast<int32_t>(n) * 100 + 100;
    f.X = 2.5f;
    f.Y = 1.25f;
    f.Name.set("New Store");
    f.DrawPct = 95;
    f.Curve = 65;
    s.model.FacilitySize[n] = 1;
    // Set here because ClearFacRec leaves the closed flag, the weights and the volume as they
    // were.
    s.model.ClosedFlag[n] = false;
    s.model.FacilityTexts[n].Chain.set("New Store");
    if (fill) fill(s, n);
  }
  Session s;
  MainGrids grids;
  ProportionalMeasure measure;
};

// A new facility's row alone gives the grid a whole reload gives, cell by cell with every style,
// lock and width, and the model the same repairs; the other rows are not written again. Where
// the grid does not show the facilities in entry order the whole grid is loaded.
TEST(LoadNewFacRow, GivesTheGridAWholeReloadGives) {
  struct Case {
    const char* name;
    SmallModelSpec spec;
    std::function<void(Session&, Sheet&)> before;  // after the first load, before the new facility
    std::function<void(Session&, size_t)> fill;    // the new facility's own values
    bool oneRow;                                   // only the new row is written
  };
  // Gives the texts the state of a record that nothing has filled in, which need not be the blanks
  // that set("") writes.
  auto clearTexts = [](Session& s, size_t f) {
    // Text fields never set: the arrays' own blank records.
    FacilityRec& r = s.model.Facilities[f];
    const FacilityRec blank;
    r.Name = blank.Name;
    r.Hours = blank.Hours;
    r.AdjacentRetail1 = blank.AdjacentRetail1;
    r.AdjacentRetail2 = blank.AdjacentRetail2;
    r.Comment = blank.Comment;
    r.CrossStreetHead = blank.CrossStreetHead;
    r.IpaRankText = blank.IpaRankText;
    s.model.FacilityTexts[f] = FacilityText{};
    s.model.CrossStreet[f] = FixedText<kCrossStreetWidth>{};
  };
  const Case cases[] = {
      {"a plain new facility", {}, nullptr, nullptr, true},
      {"the count reaching its maximum", SmallModelSpec{.facilities = 4, .spareRows = 1}, nullptr, nullptr, true},
      {"negative coordinates wider than the column, out-of-range values repaired",
       {},
       nullptr,
       [](Session& s, size_t f) {
         // Far wider than the column's range of -360 to 360, so the width must follow the new
         // row's text. The figures below are those a full load repairs: the draw becomes 1, the
         // store class 1, the interior condition 5 and the weight 100.
         s.model.Facilities[f].X = -123456.789f;
         s.model.Facilities[f].Y = -45.5f;
         s.model.Facilities[f].DrawPct = 0;
         s.model.Facilities[f].StoreClass = 0;
         s.model.Facilities[f].InteriorCondition = 9;
         s.model.LifestyleWeights(1, 1, f) = 0;
       },
       true},
      {"text fields never set, in the new facility and an old one",
       {},
       [&](Session& s, Sheet& g) {
         clearTexts(s, 1);
         // The model was changed after the first load, so the grid is loaded again to have the
         // unset texts in the old row before the new one is added.
         LoadFacGrid(s, g, "Reg");
       },
       clearTexts,
       true},
      {"a closed, highlighted new facility in a Tactics model", SmallModelSpec{.modelKind = "Tactics"}, nullptr,
       [](Session& s, size_t f) {
         s.model.ClosedFlag[f] = true;
         s.model.Facilities[f].HiLite = 1;
         s.model.Facilities[f].ObservedVolume = 0;
       },
       true},
      {"the calculated columns filled, which a reload empties",
       {},
       [](Session& s, Sheet& g) {
         // The two calls leave figures in the calculated columns of the old rows and widths fitted
         // to them. A full load empties those cells, so the one-row path has to deal with old rows
         // here too.
         RefreshFacCalcColsAfterRun(s, g, "Reg");
         FillFacCalcCols(s, g, "Reg");
       },
       nullptr,
       true},
      {"a weight column of no weight in use holding a figure",
       {},
       [](Session& s, Sheet& g) {
         s.model.Lifestyle.LifestyleDims = {2, 3};
         LoadFacGrid(s, g, "Reg");
         g.SetNumber(kFacFixedCols + 100, 2, 250);
       },
       nullptr,
       true},
      {"a facility name as wide as its column allows",
       {},
       nullptr,
       [](Session& s, size_t f) { s.model.Facilities[f].Name.set("WWWWWWWWWWWWWWWW"); },
       true},
      {"rows sorted by another column",
       {},
       [](Session&, Sheet& g) {
         // The model knows nothing of this sort, as neither the flag nor FacilityOrder is set, so
         // LoadNewFacRow has to notice from the grid itself that the rows are out of entry order.
         g.SortRows(1, g.RowCount(), SortKey{kFacNameCol, false});
       },
       nullptr,
       false},
      {"the sorted view with its group rows shaded",
       {},
       [](Session& s, Sheet& g) {
         s.run.FacColumnSorted = true;
         s.grid.FacGroupRows = 2;
         ColorFacGrid(s, g);
       },
       nullptr,
       false},
      {"a grid of fewer rows than facilities",
       {},
       [](Session&, Sheet& g) { g.SetRowCount(g.RowCount() - 1); },
       nullptr,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Two equal markets go through the same steps; one then gets LoadNewFacRow and the other a
    // full LoadFacGrid, and the two results must agree.
    LoadedMarket one(c.spec), whole(c.spec);
    for (LoadedMarket* m : {&one, &whole}) {
      LoadFacGrid(m->s, m->grids.spfacil1, "Reg");
      if (c.before) c.before(m->s, m->grids.spfacil1);
      m->AddFacility(c.fill);
    }
    if (c.spec.spareRows == 1) {
      ASSERT_EQ(one.s.model.Header.FacilityCount, one.s.model.Header.MaxFacilities);
    }
    // AddFacility touches only the model, so this is still the number of rows before the new one.
    const int had = one.grids.spfacil1.RowCount();
    ChangedCells changed;
    one.grids.spfacil1.SetObserver(&changed);
    LoadNewFacRow(one.s, one.grids.spfacil1);
    // changed is destroyed before one, so the sheet must not keep it as observer.
    one.grids.spfacil1.SetObserver(nullptr);
    LoadFacGrid(whole.s, whole.grids.spfacil1, "Reg");

    EXPECT_TRUE(SheetsAlike(one.grids.spfacil1, whole.grids.spfacil1));
    EXPECT_TRUE(one.s.model.Facilities == whole.s.model.Facilities);
    const LifestyleWeightArray& w1 = one.s.model.LifestyleWeights;
    const LifestyleWeightArray& w2 = whole.s.model.LifestyleWeights;
    ASSERT_EQ(w1.size(), w2.size());
    if (w1.size() > 0) {
      // The weights lie outside the facility records, so the repair of a zero weight needs a
      // comparison of its own.
      EXPECT_TRUE(std::equal(w1.facility(1), w1.facility(1) + w1.size(), w2.facility(1)));
    }
    EXPECT_EQ(one.s.grid.FacGroupRows, whole.s.grid.FacGroupRows);
    // Only the first old row's name and the last old row's key are looked at. A wider check would
    // fail wrongly, since emptying the calculated columns writes to old rows even on the one-row
    // path.
    EXPECT_EQ(changed.Touched(kFacNameCol, 1) || changed.Touched(kFacKeyCol, had), !c.oneRow);
  }
}

TEST(ClearFacRec, EmptiesTheRecordsButNotTheFlagsWeightsOrVolume) {
  Session s;
  BuildSmallModel(s);
  ClearFacRec(s.model, 2);
  const FacilityRec& r = s.model.Facilities[2];
  FacilityRec blank;
  // A new FacilityRec has texts that were never set; set("") brings them to the state ClearFacRec
  // is expected to leave, so that the whole records can be compared.
  for (auto* t : {&blank.Hours, &blank.AdjacentRetail1, &blank.AdjacentRetail2, &blank.Comment}) t->set("");
  blank.Name.set("");
  blank.CrossStreetHead.set("");
  blank.IpaRankText.set("");
  EXPECT_TRUE(r == blank);
  EXPECT_EQ(s.model.FacilityTexts[2].Chain.str(), std::string(16, ' '));
  EXPECT_EQ(s.model.FacilityTexts[2].Age, 0);
  EXPECT_EQ(s.model.FacilitySize[2], 0);
  EXPECT_EQ(s.model.CrossStreet[2].str(), std::string(32, ' '));
  // The figure the model builder put there, 12 % 300 + 1 = 13: the weight is neither cleared nor
  // set to the default of 100.
  EXPECT_EQ(s.model.LifestyleWeights(1, 1, 2), (7 + 3 + 2) % 300 + 1);
  EXPECT_EQ(s.calc.FacilityVolume[2], 2001);
  EXPECT_EQ(s.model.Facilities[1].Name.trimmed(), "Store 1");
}

}  // namespace
}  // namespace tavri
