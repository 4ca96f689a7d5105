/*
 * Runs the district stores report on the hand market through a scripted answer for the sectors,
 * then reads the result back from the Report grid as shown text. The fixture's helpers feed the
 * command and fetch cells, while the tests change the shared session before a run: low volume
 * setting, override lists, address setting, dates. The per-sector rounding of volumes is checked
 * on its own, without the grid.
 */
#include "reports/sector/district_stores.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reports/neighbourhood.h"
#include "reports/prepare_report.h"
#include "reports/report_fixture.h"
#include "support/sheet_dump.h"

namespace tavri {
namespace {

class DistrictStores : public ::testing::Test, public ReportFixture {
 protected:
  // The answer is queued before the command, which asks for its sectors while it runs. "*" takes
  // them all, "1,2" just those two.
  void Run(const std::string& sectors) {
    ui.Input(sectors);
    ReportContext ctx = Context();
    MnuRptDistrictStoresInOper(ctx);
  }
  Sheet& R() { return grids.spReport; }
  std::string At(int c, int r) { return R().DisplayText(c, r); }
  std::vector<std::string> Row(int r) {
    std::vector<std::string> row;
    for (int c = 1; c <= 13; ++c) row.push_back(At(c, r));
    return row;
  }
};

TEST_F(DistrictStores, HandMarketFigures) {
  // ReDo starts visible so that the check below proves the report hides it.
  window.SetReDoVisible(true);
  Run("*");
  EXPECT_EQ(s.run.ReportCode, "N1");
  EXPECT_FALSE(window.reDoVisible);
  EXPECT_EQ(window.ShownTab(), kTabReport);
  ASSERT_EQ(R().RowCount(), 13);
  ASSERT_EQ(R().ColCount(), 13);
  EXPECT_EQ(R().FrozenRows(), 6);
  EXPECT_EQ(At(4, 4), "---Jan");
  EXPECT_EQ(At(5, 4), "2007---");
  // Each sum taken to a whole number after every sector: 6,630 + 5,000 + 630; 2,370 + 5,000 + 7,370.
  EXPECT_EQ(Row(7), (std::vector<std::string>{"1", "", "Alpha Foods     ", "12,260", "12.26", "1,000", "80", "100", "",
                                              "10", "", "1.00", ""}));
  EXPECT_EQ(Row(8), (std::vector<std::string>{"2", "", "Beta Market     ", "14,740", "7.37", "2,000", "75", "50", "",
                                              "20", "", "2.00", ""}));
  EXPECT_EQ(At(4, 9), "0");
  // Averages run over the three listed facilities, the one with no volume included: (12,260 +
  // 14,740 + 0) / 3 = 9,000. The fifth column divides the averages, 9,000 / 1,500 = 6.00; it is
  // not the mean of 12.26, 7.37 and 0.
  EXPECT_EQ(Row(12),
            (std::vector<std::string>{"", "Average", "", "9,000", "6.00", "1,500", "", "83", "", "", "", "", ""}));
  EXPECT_EQ(At(1, 13), " * - Override");
  EXPECT_TRUE(MatchesGolden(DumpSheet(R()), "reports/golden/district_stores.txt"));
}

TEST_F(DistrictStores, LowVolumeSettingLeavesFacilitiesOutWithTheirRows) {
  struct Case {
    float lowVolume;
    std::vector<std::string> keys;
  };
  // The limit is inclusive: 12,260 keeps key 1, whose volume is exactly that, and 12,261 drops it.
  // At 0 or below even the facility without volume stays.
  const Case cases[] = {{0, {"1", "2", "3"}}, {-1, {"1", "2", "3"}}, {12260, {"1", "2"}}, {12261, {"2"}}, {14741, {}}};
  for (const Case& c : cases) {
    s.model.Header.LowVolume = c.lowVolume;
    Run("*");
    const int n = static_cast<int>(c.keys.size());
    // Ten rows are fixed: six above the facilities, and after them two rows, the average and the
    // override note. With nobody listed the average therefore stands in row 9.
    ASSERT_EQ(R().RowCount(), 10 + n) << c.lowVolume;
    std::vector<std::string> keys;
    for (int r = 7; r < 7 + n; ++r) keys.push_back(At(1, r));
    EXPECT_EQ(keys, c.keys) << c.lowVolume;
    EXPECT_EQ(At(2, 9 + n), "Average") << c.lowVolume;
    EXPECT_EQ(At(1, 10 + n), " * - Override") << c.lowVolume;
  }
  // Nobody listed: an average row of zeros.
  EXPECT_EQ(At(4, 9), "0");
  EXPECT_EQ(At(5, 9), "0.00");
}

TEST(DistrictVolumes, RoundedAfterEverySectorHalvesToEven) {
  ReportFixture f;
  f.s.calc.SalesMatrix(1, 1) = 0.5f;
  f.s.calc.SalesMatrix(1, 2) = 0.5f;
  f.s.calc.SalesMatrix(2, 1) = 0.6f;
  f.s.calc.SalesMatrix(2, 2) = 0.6f;
  f.s.calc.SalesMatrix(3, 1) = 1.5f;
  f.s.calc.SalesMatrix(3, 2) = 1.0f;
  const std::vector<int32_t> v = DistrictVolumes(f.s.model, f.s.calc, {1, 2});
  // Element 0 is unused, as facilities count from 1. Facility 1: 0.5 goes to 0, twice, where the
  // plain sum would give 1. Facility 2: 0.6 goes to 1, then 1.6 to 2, not 1.2 to 1. Facility 3:
  // 1.5 goes to 2, then 3, while 2.5 would go to 2.
  EXPECT_EQ(v, (std::vector<int32_t>{0, 0, 2, 3}));
}

TEST_F(DistrictStores, OverrideMarksByKeyWhateverTheOrder) {
  // Facilities out of key order (the reader only warns) and override rows out of order.
  s.model.Facilities[1].MapKey = 300;
  s.model.Facilities[3].MapKey = 100;
  Model& m = s.model;
  for (Vec1<OverrideRec>* list : {&m.ImageOverrides, &m.CurveOverrides, &m.RadiusOverrides}) {
    // Grows a short list so that the one-based rows up to 3 can be written.
    if (list->size() < 3) list->resize(3);
  }
  m.ImageOverrides[1] = OverrideRec{300, 100, 50};
  m.ImageOverrides[2] = OverrideRec{200, 100, 50};
  m.ImageOverrides[3] = OverrideRec{300, 200, 60};
  m.Header.ImageOverrideCount = 3;
  m.CurveOverrides[1] = OverrideRec{100, 100, 5};
  m.Header.CurveOverrideCount = 1;
  m.RadiusOverrides[1] = OverrideRec{200, 400, 3};
  m.Header.RadiusOverrideCount = 1;
  // The pulls must be worked out again with the overrides just set.
  s.calc.PullCalculated = false;
  Run("*");
  auto marks = [&](int r) { return At(9, r) + At(11, r) + At(13, r); };
  EXPECT_EQ(At(1, 7), "3");
  // Two image overrides share key 300, yet they give a single star.
  EXPECT_EQ(marks(7), "*");
  EXPECT_EQ(marks(8), "**");  // key 2: image and radius
  EXPECT_EQ(At(1, 9), "1");
  EXPECT_EQ(marks(9), "*");
  EXPECT_EQ(At(11, 9), "*");
}

TEST_F(DistrictStores, AddressesTakeARowEach) {
  s.sys.SysSettings.IncludeAddresses = 1;
  // Leaves out the facility with no volume, so two remain with two rows each.
  s.model.Header.LowVolume = 1;
  Run("*");
  ASSERT_EQ(R().RowCount(), 10 + 2 * 2);
  EXPECT_EQ(At(3, 7), "Alpha Foods     ");  // the 16 characters as stored
  EXPECT_EQ(At(3, 8).substr(0, 10), "Main and 1");
  EXPECT_EQ(At(3, 9), "Beta Market     ");
  EXPECT_EQ(At(3, 10).substr(0, 10), "Main and 2");
  EXPECT_EQ(At(2, 13), "Average");
}

TEST_F(DistrictStores, RecalculatesAlwaysAndShowsFieldDate) {
  // Stale sales that the staleness flags do not know of are recalculated all the same.
  ReportContext ctx = Context();
  // Brings the calculation up to date first, so the false sales figure set next has no flag raised
  // against it.
  ASSERT_TRUE(PrepareReport(ctx));
  s.calc.SalesMatrix(1, 1) = 1e6f;
  s.run.ModelKind = "Tactics";
  s.run.MarketDate = {7, 2011};
  s.run.Vocabulary = MakeVocabularyWords(2);
  Run("1,2");
  // 6,630 + 5,000 from the two sectors; the planted 1,000,000 is gone.
  EXPECT_EQ(At(4, 7), "11,630");
  // The field month stays even in Tactics mode with a market date of July 2011.
  EXPECT_EQ(At(4, 4), "---Jan");
  EXPECT_EQ(At(7, 5), "% Expl");
  EXPECT_EQ(At(8, 5), "Flavor");
  EXPECT_EQ(At(10, 5), "Norm");
}

TEST_F(DistrictStores, NoFacilities) {
  s.model.Header.FacilityCount = 0;
  ui.Answer(Answer::OK);
  // Called directly because Run would queue a sector answer, and the refusal comes before that
  // question.
  ReportContext ctx = Context();
  MnuRptDistrictStoresInOper(ctx);
  EXPECT_EQ(ui.TakeTexts(),
            std::vector<std::string>{"You must have facilities for the District Stores In Operation Report."});
  EXPECT_TRUE(ui.prompts.empty());
  EXPECT_TRUE(window.tabs.empty());
}

}  // namespace
}  // namespace tavri
