// The sister bars that a Tactics run's close and open rows suspend and restore, and the facility
// grid's calculated columns after a run of table rows.
#include <gtest/gtest.h>

#include "calc/market_calc.h"
#include "calc/market_totals.h"
#include "calc/sister_pairs.h"
#include "grids/fac_calc_cols.h"
#include "grids/main_grids.h"
#include "model/redim_model.h"
#include "reports/projected_volume.h"
#include "session/vocabulary.h"
#include "support/hand_market.h"
#include "support/model_builder.h"
#include "writer/editor/fi_editor.h"
#include "writer/editor/fi_file.h"
#include "writer/tactics/tactics_rows.h"
#include "writer/tactics/tactics_run.h"
#include "writer_fixture.h"

namespace tavri {
namespace {

// The hand market in Tactics mode, calculated, with the given sister pairs (key 1, key 2) built;
// F4, when asked for, is a copy of F3 (key 3, closed) that is open.
struct SisterRun {
  explicit SisterRun(std::vector<std::pair<int32_t, int32_t>> pairs, bool openTwinOfF3 = false) {
    Session& s = fx.s;
    BuildHandMarket(s);
    Model& m = s.model;
    if (openTwinOfF3) {
      if (m.Header.MaxFacilities < 4) ResizeFacilityArrays(s, 4);
      m.Facilities[4] = m.Facilities[3];
      m.FacilitySize[4] = m.FacilitySize[3];
      m.ClosedFlag[4] = false;
      m.Header.FacilityCount = 4;
    }
    m.Header.MaxSisterPairs = 4;
    m.SisterPairs = Vec1<SisterPair>(4);
    m.SisterBarriers = Vec1<BarrierRec>(4);
    m.Header.SisterPairCount = static_cast<int16_t>(pairs.size());
    for (size_t i = 0; i < pairs.size(); ++i)
      m.SisterPairs[i + 1] = SisterPair{static_cast<int32_t>(i + 1), pairs[i].first, pairs[i].second, 1, 1};
    if (!pairs.empty()) BuildSisBarriers(m, s.calc);
    s.run.ModelKind = "Tactics";
    s.run.Vocabulary = MakeVocabularyWords(1);
    InitMonthNames(s.run.MonthNames);
    s.run.MarketDate = {3, 2009};
    CalcMarket(m, s.calc, s.run, fx.ui, fx.pool);
    CalcMktTotals(m, s.calc, s.run, fx.ui);
  }
  int16_t Bar(size_t i) const { return fx.s.model.SisterBarriers[i].CrossCount; }
  WriterFixture fx;
};

TEST(TacticsSisterBars, ClosingSuspendsEveryPairOfTheFacilityOnce) {
  // F1 in two pairs; the pair with the closed F3 is suspended already.
  SisterRun r({{100, 200}, {100, 300}});
  Session& s = r.fx.s;
  ASSERT_EQ(r.Bar(1), 0);
  ASSERT_EQ(r.Bar(2), 1);
  ASSERT_TRUE(s.calc.DistancesCalculated);
  EXPECT_FALSE(TacCloseFacil(s, r.fx.pool, 1));
  EXPECT_EQ(r.Bar(1), 1);
  EXPECT_EQ(r.Bar(2), 1);
  EXPECT_FALSE(s.calc.DistancesCalculated);

  // Closing F2, whose partner is closed now: nothing changes, the distances stay as they are.
  CalcMarket(s.model, s.calc, s.run, r.fx.ui, r.fx.pool);
  ASSERT_TRUE(s.calc.DistancesCalculated);
  EXPECT_FALSE(TacCloseFacil(s, r.fx.pool, 2));
  EXPECT_EQ(r.Bar(1), 1);
  EXPECT_TRUE(s.calc.DistancesCalculated);

  // Reopening F1 while F2 is still closed leaves (F1, F2) suspended, and (F1, F3) too.
  EXPECT_FALSE(TacOpenFacil(s, r.fx.pool, 1));
  EXPECT_EQ(r.Bar(1), 1);
  EXPECT_EQ(r.Bar(2), 1);
  EXPECT_TRUE(s.calc.DistancesCalculated);
  // Reopening F2 with F1 open puts its bar back in force and makes the distances stale.
  EXPECT_FALSE(TacOpenFacil(s, r.fx.pool, 2));
  EXPECT_EQ(r.Bar(1), 0);
  EXPECT_FALSE(s.calc.DistancesCalculated);
}

TEST(TacticsSisterBars, AnOpenFacilityWithThePartnersKeyCountsAsThePartner) {
  // F3 (key 3) is closed, F4 with the same key open: reopening F1 restores (F1, key 3).
  SisterRun r({{100, 300}}, true);
  Session& s = r.fx.s;
  EXPECT_FALSE(TacCloseFacil(s, r.fx.pool, 1));
  EXPECT_EQ(r.Bar(1), 1);
  CalcMarket(s.model, s.calc, s.run, r.fx.ui, r.fx.pool);
  EXPECT_FALSE(TacOpenFacil(s, r.fx.pool, 1));
  EXPECT_EQ(r.Bar(1), 0);
  EXPECT_FALSE(s.calc.DistancesCalculated);
}

TEST(TacticsSisterBars, FacilitiesOutsideEveryPairAndModelsWithoutPairs) {
  SisterRun r({{100, 300}});
  Session& s = r.fx.s;
  const BarrierRec bar = s.model.SisterBarriers[1];
  EXPECT_FALSE(TacCloseFacil(s, r.fx.pool, 2));
  EXPECT_FALSE(TacOpenFacil(s, r.fx.pool, 2));
  EXPECT_EQ(s.model.SisterBarriers[1].CrossCount, bar.CrossCount);
  EXPECT_TRUE(s.calc.DistancesCalculated);

  SisterRun none({});
  EXPECT_FALSE(TacCloseFacil(none.fx.s, none.fx.pool, 1));
  EXPECT_FALSE(TacOpenFacil(none.fx.s, none.fx.pool, 1));
  EXPECT_TRUE(none.fx.s.calc.DistancesCalculated);
}

// A run of table rows around a close and an open of F1 (the hand market with F3 closed and F2 of
// store class 2, grid in record order and sorted): the refreshed columns follow the Part's table, facility by facility.
TEST(TacRefreshFacGrid, AfterARunOfTableRowsTheColumnsFollowTheVolumes) {
  for (const bool sorted : {false, true}) {
    SCOPED_TRACE(sorted);
    SisterRun r({{100, 200}});
    Session& s = r.fx.s;
    Model& m = s.model;
    m.Facilities[2].StoreClass = 2;
    s.run.FacColumnSorted = sorted;
    m.FacilityOrder[1] = 3;
    m.FacilityOrder[2] = 1;
    m.FacilityOrder[3] = 2;
    MainGrids grids;
    SetUpRecordGrids(s, grids);
    ReportWriterState writer;
    FIEditor ed{FIKind::Tactics, writer};
    SetUpFIGrid(ed);
    SetFIRows(ed.spFI, {"C 1", "T2 * Y", "O 1", "T17 1,1,1500,80,120,10,0,", "T14 2", "T15 *"});
    r.fx.ui.AnswerAllWith(Answer::OK);
    WriterRun run = r.fx.Run();
    run.grids = &grids;
    TacticsTables tables;
    TacticsRun t{run, nullptr, tables};
    ASSERT_EQ(RunTacticsRows(t, ed.spFI), TacRunEnd::Completed) << testing::PrintToString(r.fx.ui.Texts());
    ASSERT_TRUE(s.calc.MarketCalculated);
    EXPECT_EQ(r.Bar(1), 0);

    const Sheet& g = grids.spfacil1;
    const double potential = s.calc.MarketTotals.Potential;
    double sum = 0;
    for (size_t f = 1; f <= 3; ++f)
      sum += static_cast<float>(ProjectedVolume(m.Facilities[f], s.calc.FacilityVolume[f]));
    ASSERT_GT(sum, 0);
    double shares = 0;
    for (int row = 1; row <= 3; ++row) {
      const size_t f =
          sorted ? static_cast<size_t>(m.FacilityOrder[static_cast<size_t>(row)]) : static_cast<size_t>(row);
      SCOPED_TRACE(f);
      const FacilityRec& rec = m.Facilities[f];
      const float v = s.calc.FacilityVolume[f];
      const double h = static_cast<float>(ProjectedVolume(rec, v));
      EXPECT_NEAR(*g.Number(kFacCalcVolCol, row), h, 1e-6 * h + 1e-9);
      EXPECT_NEAR(*g.Number(kFacCalcPerAreaCol, row), h / m.FacilitySize[f], 1e-6 * h);
      EXPECT_NEAR(*g.Number(kFacTaDifCol, row), v - rec.DrawPct / 100.0 * rec.ObservedVolume, 1e-3);
      EXPECT_NEAR(*g.Number(kFacMktShrCol, row), v / potential * 100, 1e-6);
      if (m.ClosedFlag[f]) continue;  // a closed facility's share is not written
      EXPECT_NEAR(*g.Number(kFacPctFacVolCol, row), h / sum * 100, 1e-6);
      shares += *g.Number(kFacPctFacVolCol, row);
    }
    // F3 stays closed and sells nothing, so the open facilities' shares make 100.
    EXPECT_EQ(*g.Number(kFacCalcVolCol, sorted ? 1 : 3), 0);
    EXPECT_NEAR(shares, 100, 1e-9);
    for (int c = 4; c <= 16; ++c) EXPECT_DOUBLE_EQ(g.ColWidth(c), g.MaxTextColWidth(c) + 0.7) << c;
  }
}

}  // namespace
}  // namespace tavri
