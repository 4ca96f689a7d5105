#include "grids/barrier_grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "base/sheet.h"
#include "grids/input_grids.h"
#include "session/session.h"
#include "support/scripted_ui.h"

namespace tavri {
namespace {

struct BarrierGrid : ::testing::Test {
  BarrierGrid() {
    s.run.CoordDecimals = 6;
    SetUpBarGrid(s, g);
  }

  BarrierRec& Add(int32_t key) {
    Model& m = s.model;
    const size_t n = static_cast<size_t>(m.Header.BarrierCount) + 1;
    Vec1<BarrierRec> grown(n);
    for (size_t k = 1; k < n; ++k) grown[k] = m.Barriers[k];
    m.Barriers = std::move(grown);
    m.Header.BarrierCount = static_cast<int16_t>(n);
    m.Barriers[n].BarrierKey = key;
    return m.Barriers[n];
  }

  static void Weighted(BarrierRec& b, float w1, float w2, float sx, float sy) {
    b.Weight1 = w1;
    b.Weight2 = w2;
    b.SideX = sx;
    b.SideY = sy;
  }

  Session s;
  Sheet g{31, 0};
  ScriptedUi ui;
};

TEST_F(BarrierGrid, SetUpHeadsAndKindsWholeColumns) {
  EXPECT_EQ(g.ColCount(), 31);
  EXPECT_EQ(g.RowCount(), 0);
  EXPECT_EQ(g.Value(1, 0).text, "map key");
  EXPECT_EQ(g.Value(7, 0).text, "side lat");
  EXPECT_EQ(g.Value(10, 0).text, "# crosspts");
  EXPECT_EQ(g.Value(29, 0).text, "Xpt10 long");
  EXPECT_EQ(g.Value(30, 0).text, "Xpt10 lat");
  EXPECT_EQ(g.Value(31, 0).text, "comment");
  EXPECT_EQ(g.SheetFont(), (FontSpec{.name = "MS Sans Serif", .size = 8.25f, .bold = true}));

  // Rows the Edit Grid menu adds later take the columns' kinds.
  g.SetRowCount(4);
  // No number the store reads can be emptied by a person; the crosspoint count is whole.
  EXPECT_EQ(g.Format(1, 4), RequiredNumber(CellFormat::Number(2, false, 0, 99999.99)));
  for (int c : {2, 4, 6, 11, 19, 29})
    EXPECT_EQ(g.Format(c, 4), RequiredNumber(CellFormat::Number(6, false, -360, 360))) << c;
  for (int c : {3, 5, 7, 12, 20, 30})
    EXPECT_EQ(g.Format(c, 4), RequiredNumber(CellFormat::Number(6, false, -90, 90))) << c;
  for (int c : {8, 9}) EXPECT_EQ(g.Format(c, 4), RequiredNumber(CellFormat::Number(2, false, 0, 10))) << c;
  EXPECT_EQ(g.Format(10, 4), WholeNumberFormat(0, 10));
  EXPECT_EQ(g.Format(31, 4), CellFormat::Text(32));
  for (int c = 0; c <= 31; ++c) {
    EXPECT_FALSE(g.ColHidden(c)) << c;
    EXPECT_FALSE(g.IsLocked(c, 4)) << c;
    EXPECT_EQ(g.ColWidth(c), Sheet::kDefaultColWidth) << c;
  }
}

TEST(BarrierWeights, IncompleteWeightData) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* what;
    float w1, w2, sx, sy;
    bool incomplete;
  };
  const Case cases[] = {
      {"no weight data", 0, 0, 0, 0, false},
      {"all four at their thresholds", 0.0001f, 0.0001f, 0.000001f, -0.000001f, false},
      {"all four, negative side point", 2, 3, -87.5f, -41.25f, false},
      {"side latitude 0", 1, 2, -87.5f, 0, true},
      {"weight 2 of 0", 1, 0, -87.5f, 41.25f, true},
      {"side longitude only", 0, 0, 0.000001f, 0, true},
      {"one weight only", 0.5f, 0, 0, 0, true},
      {"too small to count", 0.00005f, 0.00005f, 0.0000005f, 0.0000005f, false},
      // A weight at the threshold is not "some" data on its own, but counts towards "all".
      {"weight 1 at the threshold alone", 0.0001f, 0, 0, 0, false},
      {"weights at the threshold, side missing", 0.0001f, 0.0001f, 0.5f, 0, true},
      {"a NaN weight with the side point", nan, 1, 1, 1, true},
  };
  for (const Case& c : cases) {
    BarrierRec b;
    b.Weight1 = c.w1;
    b.Weight2 = c.w2;
    b.SideX = c.sx;
    b.SideY = c.sy;
    EXPECT_EQ(HasIncompleteWeights(b), c.incomplete) << c.what;
  }
}

TEST_F(BarrierGrid, LoadShowsEveryFieldAndFitsTheWidths) {
  BarrierRec& b = Add(1250);
  b.X1 = -87.625f;
  b.Y1 = 41.5f;
  b.X2 = -87.5f;
  b.Y2 = 41.75f;
  Weighted(b, 1.5f, 2.25f, -87.25f, 41.125f);
  b.CrossCount = 2;
  for (size_t k = 1; k <= 10; ++k) {
    b.CrossX[k] = -80.0f - static_cast<float>(k);
    b.CrossY[k] = 40.0f + static_cast<float>(k);
  }
  b.Description.set("River");
  BarrierRec& c = Add(300);
  c.CrossCount = 12;  // beyond the ten a store allows: shown as stored

  LoadBarGrid(s.model, g, ui);
  EXPECT_TRUE(ui.boxes.empty());
  ASSERT_EQ(g.RowCount(), 2);
  EXPECT_EQ(g.Value(1, 1).type, ValueType::Number);
  EXPECT_EQ(g.Value(1, 1).number, 12.5);
  EXPECT_EQ(g.DisplayText(1, 1), "12.50");
  EXPECT_EQ(g.DisplayText(1, 2), "3.00");
  EXPECT_EQ(g.DisplayText(2, 1), "-87.625000");
  EXPECT_EQ(g.DisplayText(5, 1), "41.750000");
  EXPECT_EQ(g.DisplayText(6, 1), "-87.250000");
  EXPECT_EQ(g.DisplayText(8, 1), "1.50");
  EXPECT_EQ(g.DisplayText(9, 1), "2.25");
  EXPECT_EQ(g.DisplayText(10, 1), "2");
  EXPECT_EQ(g.DisplayText(10, 2), "12");
  // All ten crosspoints, whatever the count says.
  EXPECT_EQ(g.Number(11, 1), -81.0);
  EXPECT_EQ(g.Number(12, 1), 41.0);
  EXPECT_EQ(g.Number(29, 1), -90.0);
  EXPECT_EQ(g.Number(30, 1), 50.0);
  EXPECT_EQ(g.Value(31, 1).text, "River" + std::string(27, ' '));
  EXPECT_EQ(s.model.Barriers[1].Weight2, 2.25f);  // complete weight data stay

  // Exactly as wide as the widest text, heading included (one unit per character here).
  EXPECT_EQ(g.ColWidth(1), 7);    // "map key"
  EXPECT_EQ(g.ColWidth(2), 10);   // "-87.625000"
  EXPECT_EQ(g.ColWidth(29), 10);  // "Xpt10 long" and "-90.000000"
  EXPECT_EQ(g.ColWidth(31), 32);  // the description with its blanks
}

TEST_F(BarrierGrid, IncompleteWeightsAreReportedInOrderAndZeroed) {
  BarrierRec& a = Add(1250);
  Weighted(a, 1, 2, -87.5f, 0);
  a.X1 = 5;
  Add(1300);  // crosspoints only: nothing to report
  BarrierRec& c = Add(1401);
  Weighted(c, 1, 0, 3, 4);
  ui.Answer(Answer::OK).Answer(Answer::OK);

  LoadBarGrid(s.model, g, ui);
  ASSERT_EQ(ui.boxes.size(), 2u);
  const std::string tail =
      " has some but not all of the necessary data for a weighted barrier."
      "  You must have side long, side lat, wt1 and wt2.  The weight information will be set to zero.";
  EXPECT_EQ(ui.boxes[0].text, "Barrier    12.5 " + tail);
  EXPECT_EQ(ui.boxes[1].text, "Barrier    14.01" + tail);
  EXPECT_EQ(ui.boxes[0].title, "");
  EXPECT_EQ(ui.boxes[0].buttons, MsgButtons::OK);
  for (size_t k : {1u, 3u}) {
    const BarrierRec& b = s.model.Barriers[k];
    EXPECT_EQ(b.Weight1, 0) << k;
    EXPECT_EQ(b.Weight2, 0) << k;
    EXPECT_EQ(b.SideX, 0) << k;
    EXPECT_EQ(b.SideY, 0) << k;
    for (int col = 6; col <= 9; ++col) EXPECT_EQ(g.Number(col, static_cast<int>(k)), 0.0) << k << "," << col;
  }
  EXPECT_EQ(s.model.Barriers[1].X1, 5);  // nothing else of the barrier changes
}

TEST_F(BarrierGrid, NoBarriersLeaveNoRowsAndTheWidths) {
  Add(100);
  LoadBarGrid(s.model, g, ui);
  g.SetColWidth(1, 3);
  s.model.Header.BarrierCount = 0;
  LoadBarGrid(s.model, g, ui);
  EXPECT_EQ(g.RowCount(), 0);
  EXPECT_EQ(g.ColWidth(1), 3);
  s.model.Header.BarrierCount = -4;  // a forged count is no count
  LoadBarGrid(s.model, g, ui);
  EXPECT_EQ(g.RowCount(), 0);
  EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(BarrierGrid, NonFiniteValuesAreShownWithoutAFault) {
  BarrierRec& b = Add(100);
  b.X1 = std::numeric_limits<float>::quiet_NaN();
  b.Y1 = std::numeric_limits<float>::infinity();
  LoadBarGrid(s.model, g, ui);
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_EQ(g.DisplayText(2, 1), "NaN");
  EXPECT_EQ(g.DisplayText(3, 1), "Inf");
}

TEST_F(BarrierGrid, ARunTimeFailureIsShownAndKeepsTheRowsWritten) {
  BarrierRec& a = Add(1250);
  Weighted(a, 1, 0, 0, 0);
  Add(1300);
  s.model.Header.BarrierCount = 3;  // one more than the array holds
  g.SetColWidth(1, 3);
  ui.Answer(Answer::OK).Answer(Answer::OK);

  LoadBarGrid(s.model, g, ui);
  ASSERT_EQ(ui.boxes.size(), 2u);
  EXPECT_EQ(ui.boxes[1].text, " Load barrier grid  - Error # 9 was generated by Tavri\rSubscript out of range");
  EXPECT_EQ(ui.boxes[1].title, " Error in Sub LoadBarGrid ");
  EXPECT_EQ(g.RowCount(), 3);
  EXPECT_EQ(g.Number(1, 1), 12.5);
  EXPECT_EQ(g.Number(1, 2), 13.0);
  EXPECT_EQ(s.model.Barriers[1].Weight1, 0);
  EXPECT_EQ(g.ColWidth(1), 3);  // the load ended before the widths
}

TEST_F(BarrierGrid, NewRowShowsZerosAndABlankComment) {
  g.SetRowCount(2);
  InitBarRow(g, 2);
  for (int c = 1; c <= 30; ++c) EXPECT_EQ(g.Number(c, 2), 0.0) << c;
  EXPECT_EQ(g.DisplayText(1, 2), "0.00");
  EXPECT_EQ(g.DisplayText(2, 2), "0.000000");
  EXPECT_EQ(g.DisplayText(10, 2), "0");
  EXPECT_EQ(g.Value(31, 2).text, " ");
  EXPECT_TRUE(g.IsEmpty(1, 1));
}

}  // namespace
}  // namespace tavri
