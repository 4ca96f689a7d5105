/*
 * Tests the two functions that fill the calculated columns of the facility grid, FillFacCalcCols
 * and RefreshFacCalcColsAfterRun. The fixture builds a three-facility model and loads it into the
 * grid; a test then changes the model, calls one of the functions and reads the cells back. Stale
 * numbers such as 77, 42 or 7 are planted in cells first, to tell a cell that was written from one
 * left alone. The functions differ in the share column, where the fill writes 0 in cases in which
 * the refresh writes nothing.
 */
#include "grids/fac_calc_cols.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>
#include <vector>

#include "base/sheet.h"
#include "grids/facility_grid.h"
#include "grids/input_grids.h"
#include "grids/main_grids.h"
#include "support/model_builder.h"

namespace tavri {
namespace {

struct FacCalcCols : ::testing::Test {
  FacCalcCols() { Build("Balance"); }
  void Build(const char* kind) {
    BuildSmallModel(s, {.facilities = 3, .sectors = 2, .modelKind = kind});
    SetUpRecordGrids(s, grids);
    LoadFacGrid(s, grids.spfacil1, "Reg");
    // The small model starts with facility 3 closed, and a closed facility gets no share of its
    // own, so the flags are cleared for tests that count all three.
    for (size_t f = 1; f <= 3; ++f) s.model.ClosedFlag[f] = false;
  }
  void Facility(size_t f, float d, float v, float o, int16_t storeClass = 1, float size = 100) {
    s.model.Facilities[f].DrawPct = d;
    s.model.Facilities[f].ObservedVolume = o;
    s.model.Facilities[f].StoreClass = storeClass;
    s.model.FacilitySize[f] = size;
    s.calc.FacilityVolume[f] = v;
  }
  // A cell without a number reads as -1, so an expected 0 passes only if a 0 was really written.
  double Cell(int c, int r) const { return grids.spfacil1.Number(c, r).value_or(-1); }

  Session s;
  MainGrids grids;
};

TEST_F(FacCalcCols, CalculatedVolumeByModeAndStoreClass) {
  struct Case {
    const char* kind;
    float d, v, o;
    int16_t storeClass;
    float c;
  };
  // Balance divides the volume by the draw: 1000 / 0.50 = 2000, and a draw of 0 gives 0. Tactics
  // does the same for store classes 1 and 3, but class 2 adds the undrawn part of the observed
  // volume: 1000 + 0.50 * 3000 = 2500. In Tactics a draw or a volume of 0.5 gives 0, although the
  // plain division would not.
  const std::vector<Case> cases{
      {"Balance", 50, 1000, 3000, 2, 2000}, {"Balance", 0, 1000, 3000, 1, 0},     {"Tactics", 50, 1000, 3000, 2, 2500},
      {"Tactics", 50, 1000, 3000, 1, 2000}, {"Tactics", 50, 1000, 3000, 3, 2000}, {"Tactics", 0.5f, 1000, 3000, 2, 0},
      {"Tactics", 50, 0.5f, 3000, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.d) + " " + std::to_string(c.v));
    Build(c.kind);
    Facility(1, c.d, c.v, c.o, c.storeClass);
    FillFacCalcCols(s, grids.spfacil1, "Reg");
    EXPECT_FLOAT_EQ(static_cast<float>(Cell(kFacCalcVolCol, 1)), c.c);
    EXPECT_FLOAT_EQ(static_cast<float>(Cell(kFacCalcPerAreaCol, 1)), c.c / 100);
    // Volume less the drawn observed volume: 1000 - 0.50 * 3000 = -500. It is written even where
    // the calculated volume is 0.
    EXPECT_DOUBLE_EQ(Cell(kFacTaDifCol, 1), static_cast<double>(c.v) - static_cast<double>(c.d) / 100 * c.o);
  }
}

TEST_F(FacCalcCols, SharesOfTheMarketAndOfFacilityVolume) {
  s.calc.MarketTotals.Potential = 10000;
  s.calc.MarketTotals.ObservedVolume = 8000;
  Facility(1, 50, 1000, 2000);
  Facility(2, 50, 3000, 6000, 1, 0);
  Facility(3, 0, 0, 0);
  grids.spfacil1.SetNumber(kFacCalcPerAreaCol, 2, 77);
  FillFacCalcCols(s, grids.spfacil1, "Reg");
  // 1000 of the potential of 10000; measured against the observed 8000 it would be 12.5.
  EXPECT_DOUBLE_EQ(Cell(kFacMktShrCol, 1), 10);
  EXPECT_DOUBLE_EQ(Cell(kFacPctFacVolCol, 2), 75);
  EXPECT_EQ(Cell(kFacCalcPerAreaCol, 2), 77);  // no size: kept
}

TEST_F(FacCalcCols, TacticsSharesLeaveNoStaleFigures) {
  Build("Tactics");
  Facility(1, 50, 1000, 0);
  Facility(2, 50, 3000, 0);
  Facility(3, 50, 1000, 0);
  s.model.ClosedFlag[3] = true;
  grids.spfacil1.SetNumber(kFacPctFacVolCol, 3, 42);
  FillFacCalcCols(s, grids.spfacil1, "Reg");
  // The calculated volumes are 2000, 6000 and 2000. The closed facility's 2000 still counts in the
  // total of 10000, but its own share becomes 0 in place of the 42.
  EXPECT_DOUBLE_EQ(Cell(kFacPctFacVolCol, 1), 2000.0 / 10000 * 100);
  EXPECT_DOUBLE_EQ(Cell(kFacPctFacVolCol, 3), 0);
  // Nothing sold: every share 0.
  for (size_t f = 1; f <= 3; ++f) s.calc.FacilityVolume[f] = 0;
  FillFacCalcCols(s, grids.spfacil1, "Reg");
  for (int r = 1; r <= 3; ++r) EXPECT_DOUBLE_EQ(Cell(kFacPctFacVolCol, r), 0) << r;
}

TEST_F(FacCalcCols, SortedOrderPutsEachFacilityOnItsRow) {
  Facility(1, 50, 100, 0);
  Facility(2, 50, 200, 0);
  Facility(3, 50, 300, 0);
  // The grid was loaded in entry order, so the expected rows can come only from FacilityOrder,
  // which names the facility for each row: row 1 is facility 3, with 300 / 0.50 = 600.
  s.model.FacilityOrder[1] = 3;
  s.model.FacilityOrder[2] = 1;
  s.model.FacilityOrder[3] = 2;
  FillFacCalcCols(s, grids.spfacil1, "Srt");
  EXPECT_EQ(Cell(kFacCalcVolCol, 1), 600);
  EXPECT_EQ(Cell(kFacCalcVolCol, 2), 200);
  EXPECT_EQ(Cell(kFacCalcVolCol, 3), 400);
}

TEST_F(FacCalcCols, NoFacilitiesNothingWritten) {
  s.model.Header.FacilityCount = 0;
  grids.spfacil1.SetNumber(kFacCalcVolCol, 1, 5);
  FillFacCalcCols(s, grids.spfacil1, "Reg");
  EXPECT_EQ(Cell(kFacCalcVolCol, 1), 5);
}

// After a Tactics run the refresh writes what the main window's Tactics fill writes, except the
// share of a closed facility, which it leaves alone; its widths are the widest text plus 0.7.
TEST_F(FacCalcCols, RefreshAfterARunMatchesTheTacticsFill) {
  for (const char* order : {"Reg", "Srt"}) {
    SCOPED_TRACE(order);
    Build("Tactics");
    s.calc.MarketTotals.Potential = 20000;
    Facility(1, 80, 900, 1000, 2);     // 1,100
    Facility(2, 80, 900, 1000, 1, 0);  // 1,125, no size
    Facility(3, 0.5f, 4000, 1000, 1);  // 0
    s.model.FacilityOrder[1] = 2;
    s.model.FacilityOrder[2] = 3;
    s.model.FacilityOrder[3] = 1;
    s.model.ClosedFlag[3] = true;  // closed, selling nothing
    Sheet& g = grids.spfacil1;
    {
      GridEventsOff off(s.run);  // as the run reloads the grid first
      LoadFacGrid(s, g, order);
    }
    s.model.Facilities[3].DrawPct = 0.5f;  // the reload shows a draw below 1 as 1
    FillFacCalcCols(s, g, order);
    // Kept as optionals so that an empty cell, such as the per-area figure of the facility without
    // a size, does not pass for a 0.
    std::vector<std::optional<double>> fill;
    for (int r = 1; r <= 3; ++r) {
      for (int c : {kFacCalcVolCol, kFacCalcPerAreaCol, kFacTaDifCol, kFacMktShrCol}) fill.push_back(g.Number(c, r));
    }
    // Covers the shares the fill has just written, so those found below come from the refresh.
    for (int r = 1; r <= 3; ++r) g.SetNumber(kFacPctFacVolCol, r, 42);
    RefreshFacCalcColsAfterRun(s, g, order);
    size_t k = 0;
    for (int r = 1; r <= 3; ++r) {
      for (int c : {kFacCalcVolCol, kFacCalcPerAreaCol, kFacTaDifCol, kFacMktShrCol}) {
        EXPECT_EQ(g.Number(c, r), fill[k++]) << c << "," << r;
      }
    }
    const bool sorted = std::string_view(order) == "Srt";
    const int row1 = sorted ? 3 : 1;  // the rows of facilities 1, 2 and 3
    const int row2 = sorted ? 1 : 2;
    const int row3 = sorted ? 2 : 3;
    // Store class 2 gives 900 + 0.20 * 1000 = 1100 and class 1 gives 900 / 0.80 = 1125. Facility 3
    // has a draw below 1, so its volume of 4000 counts as 0 and the total for the shares is 2225.
    EXPECT_FLOAT_EQ(static_cast<float>(Cell(kFacCalcVolCol, row1)), 1100);
    EXPECT_FLOAT_EQ(static_cast<float>(Cell(kFacCalcVolCol, row2)), 1125);
    EXPECT_EQ(Cell(kFacCalcVolCol, row3), 0);
    EXPECT_EQ(Cell(kFacCalcPerAreaCol, row3), 0);
    // The open facilities' shares sum to 100; the closed one's cell is not written.
    EXPECT_DOUBLE_EQ(Cell(kFacPctFacVolCol, row1), 1100.0 / 2225 * 100);
    EXPECT_DOUBLE_EQ(Cell(kFacPctFacVolCol, row1) + Cell(kFacPctFacVolCol, row2), 100);
    EXPECT_EQ(Cell(kFacPctFacVolCol, row3), 42);
    for (int c = 4; c <= 16; ++c) EXPECT_DOUBLE_EQ(g.ColWidth(c), g.MaxTextColWidth(c) + 0.7) << c;
  }
}

TEST_F(FacCalcCols, RefreshWithoutFacilitiesOnlyResetsWidths) {
  Build("Tactics");
  s.model.Header.FacilityCount = 0;
  Sheet& g = grids.spfacil1;
  g.SetNumber(kFacCalcVolCol, 1, 5);
  g.SetNumber(kFacPctFacVolCol, 1, 5);
  RefreshFacCalcColsAfterRun(s, g, "Reg");
  EXPECT_EQ(Cell(kFacCalcVolCol, 1), 5);
  EXPECT_EQ(Cell(kFacPctFacVolCol, 1), 5);
  for (int c = 4; c <= 16; ++c) EXPECT_DOUBLE_EQ(g.ColWidth(c), g.MaxTextColWidth(c) + 0.7) << c;
}

// Nothing sold after a run: no share is written at all.
TEST_F(FacCalcCols, RefreshWithNothingSoldWritesNoShares) {
  Build("Tactics");
  Sheet& g = grids.spfacil1;
  for (size_t f = 1; f <= 3; ++f) s.calc.FacilityVolume[f] = 0;
  for (int r = 1; r <= 3; ++r) g.SetNumber(kFacPctFacVolCol, r, 7);
  // With a total of 0 the 7s stay, where FillFacCalcCols would put a 0 in each row.
  RefreshFacCalcColsAfterRun(s, g, "Reg");
  for (int r = 1; r <= 3; ++r) EXPECT_EQ(Cell(kFacPctFacVolCol, r), 7) << r;
}

}  // namespace
}  // namespace tavri
