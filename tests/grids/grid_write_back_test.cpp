/*
 * Puts known values into four facility or sector records, runs the matching write-back into a
 * sheet, and checks that each value lands in the row that shows its record. The write has to be
 * silent: it raises no change event, leaves the calculated flags up and does not mark the grid as
 * changed. GridRows is also tested by itself as the mapping from a record's index to its row.
 */
#include "grids/grid_write_back.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/sheet.h"
#include "grids/facility_grid.h"
#include "session/session.h"

#include "support/case_names.h"
namespace tavri {
namespace {

// Four records whose value is 10 x their index; the grid shows them in `order` when sorted.
struct WriteBackCase {
  const char* name;
  bool facilities;
  bool sorted;
  // Entry r - 1 is the record that row r shows, so the write-back needs the inverse. With {3, 1,
  // 4, 2} row 1 shows record 3 and must read 30. The unsorted cases also carry a shuffled order,
  // which shows that it is ignored while the sorted flag is off.
  std::vector<int16_t> order;
  std::vector<double> expectedColumn;  // rows 1 to 4
};
TAVRI_CASE_PRINTS_ITS_NAME(WriteBackCase)

class GridWriteBack : public ::testing::TestWithParam<WriteBackCase> {};

TEST_P(GridWriteBack, EachRecordGoesIntoTheRowThatShowsIt) {
  const WriteBackCase& tc = GetParam();
  Session s;
  s.model.Header.FacilityCount = 4;
  s.model.Header.SectorCount = 4;
  s.model.Facilities.resize(6);
  s.model.Sectors.resize(6);
  for (size_t i = 1; i <= 4; ++i) {
    s.model.Facilities[i].Image = static_cast<float>(10 * i);
    s.model.Sectors[i].FloatPct = static_cast<float>(10 * i);
  }
  Vec1<int16_t>& order = tc.facilities ? s.model.FacilityOrder : s.model.SectorOrder;
  order.resize(6);
  for (size_t r = 1; r <= tc.order.size(); ++r) order[r] = tc.order[r - 1];
  (tc.facilities ? s.run.FacColumnSorted : s.run.SecColumnSorted) = tc.sorted;
  s.run.GridEventsOn = true;
  s.run.GridChanged = false;
  s.calc.MarketCalculated = true;
  s.calc.PullCalculated = true;

  Sheet g(60, 4);
  int changes = 0;
  struct Counter : SheetEvents {
    int* n;
    explicit Counter(int* n_) : n(n_) {}
    void CellChanged(int, int) override { ++*n; }
  } counter(&changes);
  g.SetEvents(&counter);
  if (tc.facilities) {
    WriteFacilityImages(s, g);
  } else {
    WriteSectorFloats(s, g);
  }
  const int col = tc.facilities ? kFacImageCol : kSecFloatCol;
  for (int r = 1; r <= 4; ++r) EXPECT_EQ(g.Number(col, r), tc.expectedColumn[static_cast<size_t>(r - 1)]) << r;
  EXPECT_EQ(changes, 0);
  EXPECT_TRUE(s.run.GridEventsOn);  // put back as it was
  EXPECT_FALSE(s.run.GridChanged);
  EXPECT_TRUE(s.calc.MarketCalculated);
  EXPECT_TRUE(s.calc.PullCalculated);
  // The counter is declared after the sheet and so is destroyed before it; detaching keeps the
  // sheet from holding a dangling pointer.
  g.SetEvents(nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Orders, GridWriteBack,
    ::testing::Values(WriteBackCase{"FacilitiesInEntryOrder", true, false, {4, 3, 2, 1}, {10, 20, 30, 40}},
                      WriteBackCase{"FacilitiesSorted", true, true, {3, 1, 4, 2}, {30, 10, 40, 20}},
                      WriteBackCase{"SectorsInEntryOrder", false, false, {2, 1, 4, 3}, {10, 20, 30, 40}},
                      WriteBackCase{"SectorsSorted", false, true, {4, 3, 2, 1}, {40, 30, 20, 10}},
                      // An order that names a record twice is not trusted: the loaders show entry order then.
                      WriteBackCase{"BrokenOrderFallsBackToEntryOrder", false, true, {1, 1, 2, 3}, {10, 20, 30, 40}}),
    [](const ::testing::TestParamInfo<WriteBackCase>& info) { return std::string(info.param.name); });

// Row 1 shows record 2, row 2 record 3 and row 3 record 1, so looking up record 1 gives row 3.
// With the sorted flag off the same order is ignored and record 1 is in row 1.
TEST(GridRowsTest, InverseOfTheOrder) {
  Vec1<int16_t> order(3);
  order[1] = 2;
  order[2] = 3;
  order[3] = 1;
  const GridRows rows(order, true, 3);
  EXPECT_EQ(rows(2), 1);
  EXPECT_EQ(rows(3), 2);
  EXPECT_EQ(rows(1), 3);
  EXPECT_EQ(GridRows(order, false, 3)(1), 1);
}

// Record 3 has no row in a two-row sheet. The write must pass over it without growing the sheet,
// and record 2 must still get its value.
TEST(GridRowsTest, RecordsWithoutARowAreSkipped) {
  Session s;
  s.model.Header.SectorCount = 3;
  s.model.Sectors.resize(3);
  for (size_t i = 1; i <= 3; ++i) s.model.Sectors[i].FloatPct = 5;
  Sheet g(12, 2);  // one row short
  WriteSectorFloats(s, g);
  EXPECT_EQ(g.Number(kSecFloatCol, 2), 5.0);
  EXPECT_EQ(g.RowCount(), 2);
}

}  // namespace
}  // namespace tavri
