/*
 * Checks the sorts of the grids: by the active column, by two chosen columns, by the IpaDiff
 * column and by a group or list typed at a prompt. A sort of the facility or sector grid records
 * in FacilityOrder or SectorOrder which model record stands in which row, instead of moving the
 * records. GridSorts loads both grids in entry order, and its Column and Order helpers read back
 * what a sort left in the sheet and in the model. GroupSorts adds the focus by which the group
 * sorts learn which grid is meant.
 */
#include "grids/grid_sorts.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/sheet.h"
#include "grid_test_support.h"
#include "grids/facility_grid.h"
#include "grids/input_grids.h"
#include "grids/main_grids.h"
#include "grids/sector_grid.h"
#include "support/model_builder.h"
#include "support/scripted_ui.h"

namespace tavri {
namespace {

constexpr Rgb kGroupKey{210, 255, 255};
constexpr Rgb kYellow{255, 255, 0};

struct GridSorts : ::testing::Test {
  GridSorts() { Build({.facilities = 5, .sectors = 4}); }
  void Build(const SmallModelSpec& spec) {
    BuildSmallModel(s, spec);
    SetUpRecordGrids(s, grids);
    LoadFacGrid(s, grids.spfacil1, "Reg");
    LoadSecGrid(s, grids.spsector1, "Reg");
    s.run.GridChanged = false;
  }
  FocusedGrid Fac() { return {&grids.spfacil1, "spfacil1"}; }
  FocusedGrid Sec() { return {&grids.spsector1, "spsector1"}; }
  std::vector<std::string> Column(const Sheet& g, int c) const {
    std::vector<std::string> out;
    for (int r = 1; r <= g.RowCount(); ++r) out.push_back(g.DisplayText(c, r));
    return out;
  }
  // Vec1 counts from 1: the index is the grid row, and the value is the number of the record shown
  // there.
  std::vector<int> Order(const Vec1<int16_t>& order, int n) const {
    std::vector<int> out;
    for (int r = 1; r <= n; ++r) out.push_back(order[static_cast<size_t>(r)]);
    return out;
  }
  std::vector<int32_t> ModelKeys() const {
    std::vector<int32_t> out;
    for (int f = 1; f <= s.model.Header.FacilityCount; ++f)
      out.push_back(s.model.Facilities[static_cast<size_t>(f)].MapKey);
    return out;
  }

  Session s;
  MainGrids grids;
  ScriptedUi ui;
};

TEST_F(GridSorts, SortDescendRecordsTheFacilityOfEveryRowAndLeavesTheModel) {
  const std::vector<int32_t> before = ModelKeys();
  Sheet& g = grids.spfacil1;
  // The column of the active cell is the sort key. The observed volumes rise with the facility
  // number, so a descending sort puts facility 5 in row 1.
  g.SetActiveCell(kFacObsVolCol, 2);
  SortGrid(s, Fac(), "D", ui);
  EXPECT_EQ(Order(s.model.FacilityOrder, 5), (std::vector<int>{5, 4, 3, 2, 1}));
  EXPECT_EQ(Column(g, kFacIndexCol), (std::vector<std::string>{"5", "4", "3", "2", "1"}));
  EXPECT_TRUE(s.run.FacColumnSorted);
  EXPECT_EQ(ModelKeys(), before);
  SortGrid(s, Fac(), "A", ui);
  EXPECT_EQ(Order(s.model.FacilityOrder, 5), (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST_F(GridSorts, OnlyTheSelectedRowsAreSortedWhenTheBlockSpansRows) {
  Sheet& g = grids.spfacil1;
  g.SetActiveCell(kFacObsVolCol, 1);
  // The block reads column, row, column, row, so it spans rows 2 to 4. Those three are turned
  // round while rows 1 and 5 stay in place.
  s.block = {1, 2, 3, 4};
  SortGrid(s, Fac(), "D", ui);
  EXPECT_EQ(Order(s.model.FacilityOrder, 5), (std::vector<int>{1, 4, 3, 2, 5}));
  // A one-row block sorts the whole grid.
  s.block = {1, 3, 3, 3};
  SortGrid(s, Fac(), "D", ui);
  EXPECT_EQ(Order(s.model.FacilityOrder, 5), (std::vector<int>{5, 4, 3, 2, 1}));
}

TEST_F(GridSorts, ChangedRowsOrADamagedIndexColumnGoBackToKeyOrderFirst) {
  Sheet& g = grids.spfacil1;
  g.SetActiveCell(kFacObsVolCol, 1);
  SortGrid(s, Fac(), "D", ui);
  struct Case {
    const char* what;
    std::function<void()> damage;
  };
  // The damage is done in descending order, where row 1 holds index 5 and row 2 index 4. Writing 5
  // into row 2 therefore makes a duplicate and loses facility 4.
  const std::vector<Case> cases{
      {"rows changed", [&] { s.grid.FacRowsChanged = true; }},
      {"index out of range", [&] { g.SetNumber(kFacIndexCol, 2, 99); }},
      {"index twice", [&] { g.SetNumber(kFacIndexCol, 2, 5); }},
      {"index no number", [&] { g.SetText(kFacIndexCol, 2, "x"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Sorts the sheet directly, without SortGrid, so that each case starts in descending order and
    // the reset has something to undo.
    g.SortRows(1, 5, SortKey{kFacObsVolCol, false});
    c.damage();
    // Only rows 4 and 5 are sorted: rows 1 to 3 show whether the reset ran.
    g.SetActiveCell(kFacObsVolCol, 1);
    s.block = {1, 4, 3, 5};
    SortGrid(s, Fac(), "D", ui);
    // After a reset rows 1 to 3 read 1, 2, 3 and the sort swaps only the last two. Without it the
    // top rows would still read 5, 4, 3.
    EXPECT_EQ(Order(s.model.FacilityOrder, 5), (std::vector<int>{1, 2, 3, 5, 4}));
    EXPECT_FALSE(s.grid.FacRowsChanged);
  }
}

TEST_F(GridSorts, WithoutAGridOnlyTheMessage) {
  ui.Answer(Answer::OK);
  SortGrid(s, {}, "A", ui);
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text, "click on a grid before requesting sort");
  ui.Answer(Answer::OK);
  // The two-column sort refuses a missing grid too and tells its caller so by returning false.
  EXPECT_FALSE(BeginTwoColumnSort(s, {}, ui));
}

TEST_F(GridSorts, OtherGridsOnlyReorder) {
  Sheet& report = grids.spReport;
  report.SetColCount(2);
  report.SetRowCount(3);
  for (int r = 1; r <= 3; ++r) report.SetNumber(1, r, 10 - r);
  report.SetActiveCell(1, 1);
  // A marker that matches no row of this three-row sheet. It must survive, since only the record
  // grids write an order.
  s.model.FacilityOrder[1] = 7;
  SortGrid(s, {&report, "spReport"}, "A", ui);
  EXPECT_EQ(Column(report, 1), (std::vector<std::string>{"7", "8", "9"}));
  EXPECT_EQ(s.model.FacilityOrder[1], 7);
  EXPECT_FALSE(s.run.FacColumnSorted);
}

TEST_F(GridSorts, SectorSortRecordsAndPaintsHiLitedNames) {
  Sheet& g = grids.spsector1;
  // Marked while sector 2 is still in row 2. The descending sort moves it to row 3, and the yellow
  // name is expected there.
  g.SetText(kSecHiLiteCol, 2, "1");
  g.SetActiveCell(kSecKeyCol, 1);
  // The group row count and the shaded keys are what a group sort leaves behind; a plain sort has
  // to clear both.
  s.grid.SecGroupRows = 2;
  g.SetBackColor(Block::Range(1, 1, 1, 2), kGroupKey);
  SortGrid(s, Sec(), "D", ui);
  EXPECT_EQ(Order(s.model.SectorOrder, 4), (std::vector<int>{4, 3, 2, 1}));
  EXPECT_TRUE(s.run.SecColumnSorted);
  EXPECT_EQ(s.grid.SecGroupRows, 0);
  EXPECT_EQ(g.Style(2, 3).backColor, kYellow);
  for (int r = 1; r <= 4; ++r) EXPECT_EQ(g.Style(1, r).backColor, kRgbWhite) << r;
}

TEST_F(GridSorts, TwoColumnSortNeedsBothKeys) {
  SortColumns cols;
  EXPECT_EQ(ConfirmSortKeys(0, 3, cols), "You must set the primary sort key");
  EXPECT_EQ(ConfirmSortKeys(2, 0, cols), "You must set the secondary sort key");
  // The primary column is taken over even though the secondary one is missing, so cols is now half
  // filled.
  EXPECT_EQ(cols.primary, 2);
  // Without a secondary key this call sorts nothing, and the sorted flag stays clear.
  SortTwoColumns(s, Fac(), cols);
  EXPECT_FALSE(s.run.FacColumnSorted);
  EXPECT_EQ(ConfirmSortKeys(kFacStoreClassCol, kFacKeyCol, cols), std::nullopt);
  // Only the class runs downwards: class 3 gives facilities 2 and 5, class 2 gives 1 and 4, class
  // 1 gives 3, with ties in key order.
  cols.ascending1 = false;
  SortTwoColumns(s, Fac(), cols);
  // Store classes f % 3 + 1: 2, 3, 1, 2, 3; descending, then key ascending.
  EXPECT_EQ(Order(s.model.FacilityOrder, 5), (std::vector<int>{2, 5, 1, 4, 3}));
}

TEST_F(GridSorts, SortKeyItemsListEveryHeadingByItsColumn) {
  const std::vector<std::string> items = SortKeyItems(grids.spfacil1, kPrimarySortItem);
  // The extra item is the request in place 0. Item numbers thus equal column numbers, and
  // ConfirmSortKeys can take 0 as nothing chosen.
  ASSERT_EQ(items.size(), static_cast<size_t>(grids.spfacil1.ColCount()) + 1);
  EXPECT_EQ(items[0], "Select primary sort key");
  EXPECT_EQ(items[1], "key");
  EXPECT_EQ(items[kFacIndexCol], "Sort");  // hidden columns too
}

TEST_F(GridSorts, IpaDifferenceDescendingThenKeyOnTheFacilityTab) {
  Sheet& g = grids.spfacil1;
  // The two 9s belong to facilities 2 and 5, the two 4s to 1 and 3, and -1 to 4. Equal differences
  // fall back to the key, which gives 2, 5, 1, 3, 4.
  const std::vector<int> diffs{4, 9, 4, -1, 9};
  for (int r = 1; r <= 5; ++r) g.SetNumber(kFacIpaDiffCol, r, diffs[static_cast<size_t>(r - 1)]);
  s.block = {1, 1, 1, 2};  // plays no part
  s.grid.FacGroupRows = 2;
  RecordingTabs tabs;
  SortDescByIpaDiff(s, g, tabs);
  EXPECT_EQ(tabs.shown, (std::vector<int>{kTabFacilities}));
  EXPECT_EQ(Order(s.model.FacilityOrder, 5), (std::vector<int>{2, 5, 1, 3, 4}));
  EXPECT_TRUE(s.run.FacColumnSorted);
  EXPECT_EQ(s.grid.FacGroupRows, 0);
}

// EGFacGroupSort and EGSecGroupSort are handed all the grids and go by the focus, so a test has to
// give a grid the focus first.
struct GroupSorts : GridSorts {
  void FocusFacilities() { grids.spfacil1.FocusIn(); }
};

TEST_F(GroupSorts, FacilityGroupSevenByEitherSpelling) {
  // Facility keys here are the number plus .25, so this group holds facilities 2 and 4.
  s.model.FacilityGroupDefs[7].set("2.25,4.25");
  for (const char* answer : {"FG7", "fg07"}) {
    SCOPED_TRACE(answer);
    FocusFacilities();
    int commits = 0;
    ui.Input(answer);
    EGFacGroupSort(s, grids, ui, [&] { ++commits; });
    EXPECT_EQ(commits, 1);
    EXPECT_EQ(ui.prompts.back().title, "Facility Group Sort");
    EXPECT_EQ(ui.prompts.back().prompt, std::string(kFacGroupSortPrompt));
    // The members come first and the others follow in key order. The second spelling has to give
    // the same result from an already sorted grid.
    EXPECT_EQ(Order(s.model.FacilityOrder, 5), (std::vector<int>{2, 4, 1, 3, 5}));
    EXPECT_EQ(s.grid.FacGroupRows, 2);
    EXPECT_TRUE(s.run.FacColumnSorted);
    EXPECT_EQ(Column(grids.spfacil1, kFacIndexCol), (std::vector<std::string>{"2", "4", "1", "3", "5"}));
    EXPECT_EQ(grids.spfacil1.Style(1, 2).backColor, kGroupKey);
    // The shading ends with the last member, in row 2.
    EXPECT_NE(grids.spfacil1.Style(1, 3).backColor, kGroupKey);
  }
  // A following sort clears the group rows and their shading.
  grids.spfacil1.SetActiveCell(kFacKeyCol, 1);
  SortGrid(s, Fac(), "D", ui);
  EXPECT_EQ(s.grid.FacGroupRows, 0);
  for (int r = 1; r <= 5; ++r) EXPECT_NE(grids.spfacil1.Style(1, r).backColor, kGroupKey);
}

TEST_F(GroupSorts, BadGroupAnswerOffersRetryAndALongAnswerIsAList) {
  FocusFacilities();
  // Both answers are short enough to be read as group names and are refused, first with a retry,
  // then with a cancel that ends the command unsorted.
  ui.Input("FGx").Answer(Answer::Retry).Input("FG7x").Answer(Answer::Cancel);
  EGFacGroupSort(s, grids, ui, {});
  ASSERT_EQ(ui.boxes.size(), 2u);
  EXPECT_EQ(ui.boxes[0].text, "FGx is not a valid facility designation");
  EXPECT_EQ(ui.boxes[0].buttons, MsgButtons::RetryCancel);
  EXPECT_EQ(ui.boxes[1].text, "FG7x is not a valid facility designation");
  EXPECT_FALSE(s.run.FacColumnSorted);

  // FG100 reaches the parser as a list, which names no chain of that name.
  ui.Input("FG100").AnswerAllWith(Answer::OK);
  EGFacGroupSort(s, grids, ui, {});
  EXPECT_EQ(s.selection.DesignationText, "FG100");
  EXPECT_FALSE(s.run.FacColumnSorted);
}

TEST_F(GroupSorts, AListPutsItsMembersFirstAndRefillsComputedColumnsWhenCalculated) {
  FocusFacilities();
  s.calc.MarketCalculated = true;
  // With MarketCalculated set the computed columns are filled again after the sort, so this volume
  // has to follow facility 5 into row 2.
  s.calc.FacilityVolume[5] = 999;
  ui.Input("5.25,1.25");
  EGFacGroupSort(s, grids, ui, {});
  // The members stand in key order, not as typed: 5.25 was named first, yet facility 1 leads.
  EXPECT_EQ(Order(s.model.FacilityOrder, 5), (std::vector<int>{1, 5, 2, 3, 4}));
  EXPECT_EQ(s.grid.FacGroupRows, 2);
  EXPECT_EQ(grids.spfacil1.Number(kFacIndexCol, 2), 5);
  EXPECT_NE(grids.spfacil1.Number(5, 2).value_or(0), 0);  // calc vol of facility 5 in row 2
}

TEST_F(GroupSorts, RefusalsBeforeTheQuestion) {
  ui.Answer(Answer::OK);
  grids.spsector1.FocusIn();
  EGFacGroupSort(s, grids, ui, {});
  EXPECT_EQ(ui.boxes.back().text, "you must click on the facility grid for the facility sort");

  // A failed commit stops at once.
  FocusFacilities();
  // The callback runs before the prompt. When it raises AbortFlag, the command must end without
  // asking for a group.
  EGFacGroupSort(s, grids, ui, [&] { s.run.AbortFlag = true; });
  EXPECT_TRUE(ui.prompts.empty());
}

TEST_F(GroupSorts, SectorGroupSortNeedsSectorsAndSetsTheSortedFlag) {
  s.model.SectorGroupDefs[2].set("3.5");
  grids.spsector1.FocusIn();
  ui.Input("sg2");
  EGSecGroupSort(s, grids, ui, {});
  EXPECT_EQ(ui.prompts.back().title, "Sector Group Sort");
  EXPECT_EQ(Order(s.model.SectorOrder, 4), (std::vector<int>{3, 1, 2, 4}));
  EXPECT_EQ(s.grid.SecGroupRows, 1);
  EXPECT_TRUE(s.run.SecColumnSorted);
  EXPECT_EQ(grids.spsector1.Style(1, 1).backColor, kGroupKey);

  // The sector count is checked before the commit callback, which therefore must not run.
  s.model.Header.SectorCount = 0;
  ui.Answer(Answer::OK);
  int commits = 0;
  EGSecGroupSort(s, grids, ui, [&] { ++commits; });
  EXPECT_EQ(ui.boxes.back().text, "There must be sectors for this function.");
  EXPECT_EQ(commits, 0);
}

}  // namespace
}  // namespace tavri
