#include "reports/summary/chain_summary.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "reports/chain_groups.h"
#include "reports/report_fixture.h"
#include "reports/summary/hand_overs.h"
#include "reports/what_if.h"
#include "support/sheet_dump.h"

namespace tavri {
namespace {

// The hand market's facilities: Alpha open (observed 15,000, draw 80, size 1,000, image 100),
// Beta open (20,000, 75, 2,000, 50) and Alpha closed (5,000, 50, 1,500, 100). A low draw of 60
// marks Alpha through its closed store. The potential is set to 40,000 for round shares.
struct ChainMarket : ReportFixture {
  ChainMarket() : ReportFixture(2) {  // room for the five-facility cases
    s.sys.SysSettings.LowDraw = 60;
    s.sys.SysHeader.VocabularySet = 1;
    s.calc.MarketTotals.Potential = 40'000;
  }
  Sheet& R() { return grids.spReport; }
  ChainSummaryOutcome Build(int16_t mode) { return BuildChainSummary(s, mode, R(), ui); }
  void SetChains(std::initializer_list<const char*> chains) {
    size_t f = 1;
    for (const char* c : chains) s.model.FacilityTexts[f++].Chain.set(c);
  }
  std::vector<std::string> Row(int r) {
    std::vector<std::string> out;
    for (int c = 1; c <= R().ColCount(); ++c) out.push_back(R().DisplayText(c, r));
    return out;
  }
};
using Texts = std::vector<std::string>;

struct ChainSummary : ChainMarket, ::testing::Test {};

TEST_F(ChainSummary, BalanceFromTheMenuStoresTheChainsTrimmed) {
  SetChains({"  Alpha", "Beta  ", "Alpha"});
  s.run.ReportCode = "F3";
  ReportContext ctx = Context();
  window.reDoVisible = true;
  MnuRptChainSummary(ctx);
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_EQ(s.run.ReportCode, "C1");
  EXPECT_EQ(window.ShownTab(), kTabReport);
  EXPECT_FALSE(window.reDoVisible);
  EXPECT_EQ(s.model.FacilityTexts[1].Chain.str().substr(0, 6), "Alpha ");
  EXPECT_EQ(s.model.FacilityTexts[2].Chain.str().substr(0, 5), "Beta ");
  EXPECT_TRUE(MatchesGolden(DumpSheet(R()), "reports/golden/chain_summary.txt"));
}

// The chain total heading runs left over the volume, average and size columns: the room it lacks
// comes from the four alike, and no one of them (the volume column) grows alone to hold it.
TEST_F(ChainSummary, TheChainTotalHeadingWidensItsColumnsAlike) {
  SetChains({"Alpha", "Beta", "Alpha"});
  ReportContext ctx = Context();
  MnuRptChainSummary(ctx);
  const double set[] = {12, 10, 10, 9};  // the widths the report sets for columns 4 to 7
  const double more = R().ColWidthAsSet(4) - set[0];
  EXPECT_GT(more, 0);
  for (int c = 4; c <= 7; ++c) {
    SCOPED_TRACE(c);
    EXPECT_NEAR(R().ColWidthAsSet(c) - set[c - 4], more, 1e-9);
    EXPECT_EQ(R().ColWidth(c), R().ColWidthAsSet(c));
  }
}

TEST_F(ChainSummary, BalanceFiguresByHand) {
  Build(1);
  ASSERT_EQ(R().RowCount(), 13);
  ASSERT_EQ(R().ColCount(), 11);
  // Alpha: V 15,000 + 5,000 (the closed store counts), M 12,000 + 2,500, one open store.
  EXPECT_EQ(Row(6),
            (Texts{"*", "Alpha", "1", "20,000", "20,000", "1,000", "1,000", "20.00", "100.00", "36.25", "50.00"}));
  EXPECT_EQ(Row(7), (Texts{"", "Beta", "1", "20,000", "20,000", "2,000", "2,000", "10.00", "50.00", "37.50", "50.00"}));
  EXPECT_EQ(Row(9), (Texts{"", "Totals", "2", "40,000", "", "3,000", "", "", "", "73.75", "100.00"}));
  EXPECT_EQ(Row(10), (Texts{"", "Averages", "", "", "20,000", "", "1,500", "13.33", "75.00", "", ""}));
  EXPECT_EQ(R().DisplayText(1, 13), "* Chain includes facilities with draw less than 60.00");
  EXPECT_EQ(R().DisplayText(8, 4), "SqFt");
  EXPECT_EQ(R().DisplayText(9, 4), "Image");
}

TEST_F(ChainSummary, GroupingTrimsBlanksKeepsCaseAndFirstAppearance) {
  struct Case {
    const char* name;
    std::vector<const char*> chains;
    Texts names;
    std::vector<int> chainOf;
  } cases[] = {
      {"blanks around one name", {"Acme", " Acme", "Acme  "}, {"Acme"}, {-1, 0, 0, 0}},
      {"case makes another chain", {"Acme", "ACME", "acme"}, {"Acme", "ACME", "acme"}, {-1, 0, 1, 2}},
      {"order of first appearance", {"B", "A", "B", "C"}, {"B", "A", "C"}, {-1, 0, 1, 0, 2}},
      {"blank texts are one chain", {"", "   ", "A"}, {"", "A"}, {-1, 0, 0, 1}},
      {"a tab is part of the name", {"A\t", "A"}, {"A\t", "A"}, {-1, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    s.model.Header.FacilityCount = static_cast<int16_t>(c.chains.size());
    for (size_t f = 1; f <= c.chains.size(); ++f) s.model.FacilityTexts[f].Chain.set(c.chains[f - 1]);
    const ChainGroups g = GroupChains(s.model);
    EXPECT_EQ(g.names, c.names);
    EXPECT_EQ(g.chainOf, c.chainOf);
    EXPECT_EQ(DistinctChains(s), c.names);
    StoreTrimmedChains(s.model, g);
    for (size_t f = 1; f <= c.chains.size(); ++f) {
      // Stored left-justified: the trimmed name, then blanks only.
      const std::string& name = g.names[static_cast<size_t>(g.chainOf[f])];
      const std::string stored = s.model.FacilityTexts[f].Chain.str();
      EXPECT_EQ(stored.rfind(name, 0), 0u) << stored;
      EXPECT_EQ(stored.find_first_not_of(' ', name.size()), std::string::npos) << stored;
    }
  }
}

TEST_F(ChainSummary, RefusalsLeaveAnEmptyReportTab) {
  struct Case {
    const char* name;
    void (*setup)(Session&);
    const char* message;
  } cases[] = {
      {"no facilities", [](Session& x) { x.model.Header.FacilityCount = 0; }, kNoFacilitiesRefusal},
      {"no potential", [](Session& x) { x.calc.MarketTotals.Potential = 0.5; }, kNoPotentialRefusal},
      {"only closed stores without volume",
       [](Session& x) {
         for (size_t f = 1; f <= 3; ++f) {
           x.model.ClosedFlag[f] = true;
           x.model.Facilities[f].ObservedVolume = 0;
         }
       },
       kNoOpenStores},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ChainMarket fresh;
    c.setup(fresh.s);
    fresh.s.model.FacilityTexts[1].Chain.set(" Alpha");
    fresh.Build(1);  // leaves a sheet from an earlier report (an empty one when it refuses)
    fresh.R().SetColCount(std::max(fresh.R().ColCount(), 2));
    fresh.R().SetRowCount(20);
    fresh.R().SetText(2, 2, "old");
    fresh.ui.AnswerAllWith(Answer::OK);
    ReportContext ctx = fresh.Context();
    RptChainSummary(ctx, 1);
    EXPECT_EQ(fresh.ui.TakeTexts(), Texts{c.message});
    EXPECT_EQ(fresh.R().RowCount(), 0);
    EXPECT_EQ(fresh.window.ShownTab(), kTabReport);
    EXPECT_EQ(fresh.s.model.FacilityTexts[1].Chain.str().substr(0, 6), " Alpha");
  }
}

// Tactics: draw 80, calculated volume 800, observed 1,200 in each store; the store class and the
// guards decide the volume. P0 is the hand market's base potential.
TEST_F(ChainSummary, TacticsVolumesAndTheChangeColumns) {
  s.run.ModelKind = "Tactics";
  SetChains({"Mkt", "Std", "Spcl"});
  const int16_t classes[] = {2, 1, 3};
  for (size_t f = 1; f <= 3; ++f) {
    FacilityRec& r = s.model.Facilities[f];
    r.StoreClass = classes[f - 1];
    r.DrawPct = 80;
    r.ObservedVolume = 1'200;
    s.calc.FacilityVolume[f] = 800;
    s.model.ClosedFlag[f] = false;
  }
  double p0 = 0;
  for (size_t i = 1; i <= 4; ++i) p0 += static_cast<double>(s.model.Sectors[i].BasePop) * s.model.Sectors[i].BasePce;
  ASSERT_GT(p0, 0);
  Build(3);
  ASSERT_EQ(R().ColCount(), 12);
  EXPECT_TRUE(MatchesGolden(DumpSheet(R()), "reports/golden/chain_summary_change.txt"));
  EXPECT_EQ(R().DisplayText(11, 3), "   ---------Change--------");
  EXPECT_EQ(R().DisplayText(11, 4), "Volume");
  EXPECT_EQ(R().DisplayText(12, 4), "MktShr");
  EXPECT_EQ(R().DisplayText(4, 6), "1,040");
  EXPECT_EQ(R().DisplayText(4, 7), "1,000");
  EXPECT_EQ(R().DisplayText(4, 8), "1,000");
  // Trade-area volume 800 against the 960 drawn from the observed volume.
  EXPECT_EQ(R().DisplayText(11, 6), "-160");
  const float share = static_cast<float>(800.0 * 100 / 40'000);
  EXPECT_DOUBLE_EQ(R().Number(12, 6).value_or(-1), static_cast<float>(share - static_cast<float>(960.0 * 100 / p0)));
  EXPECT_EQ(Row(10).at(10), "");
  EXPECT_EQ(Row(11).at(11), "");

  // A draw or a calculated volume below 1 gives no volume; the open store still counts.
  s.model.Facilities[1].DrawPct = 0.5f;
  s.calc.FacilityVolume[2] = 0.5f;
  Build(1);
  EXPECT_EQ(Row(6).at(3), "0");
  EXPECT_EQ(Row(6).at(2), "1");
  EXPECT_EQ(Row(7).at(3), "0");
  EXPECT_EQ(R().DisplayText(1, 6), "*");
  EXPECT_EQ(DumpSheet(R()).find("nan"), std::string::npos);
}

TEST_F(ChainSummary, AChainOfClosedStoresShowsZerosAndNothingDividesByZero) {
  SetChains({"Alpha", "Beta", "Gone"});
  s.model.Header.AreaUnit = kAreaSquareMetres;
  s.sys.SysHeader.VocabularySet = 2;
  s.run.Vocabulary = MakeVocabularyWords(2);
  s.model.FacilitySize[2] = 0;
  Build(1);
  EXPECT_EQ(Row(8), (Texts{"*", "Gone", "0", "5,000", "0", "0", "0", "0.00", "0.00", "0.00", "12.50"}));
  EXPECT_EQ(Row(7).at(7), "0.00");  // Beta's size is 0
  EXPECT_EQ(R().DisplayText(8, 4), "SqMt");
  EXPECT_EQ(R().DisplayText(9, 4), "Flavor");
  EXPECT_EQ(R().DisplayText(1, 14), "");  // no footnote in the second vocabulary

  // Every store closed but with volume: the averages are 0.
  for (size_t f = 1; f <= 3; ++f) s.model.ClosedFlag[f] = true;
  s.sys.SysHeader.VocabularySet = 1;
  s.sys.SysSettings.LowDraw = 5;
  Build(1);
  EXPECT_EQ(Row(11), (Texts{"", "Averages", "", "", "0", "", "0", "0.00", "0.00", "", ""}));
  EXPECT_EQ(R().DisplayText(1, 14), "* Chain includes facilities with draw less than 05.00");
}

}  // namespace
}  // namespace tavri
