/*
 * Checks the totals reports two ways: through the menu handler MnuRptSum, and by calling
 * RptCurMktSim or RptTotalsTactics directly on a session filled in by the test. The session s
 * supplies the model and the market totals, the report writers fill grids.spReport, and the tests
 * read that sheet back as display text, addressed column first and row second. Whole layouts are
 * compared with golden dumps, single figures with numbers worked out by hand.
 */
#include "reports/summary/totals.h"

#include <gtest/gtest.h>

#include "reports/prepare_report.h"
#include "reports/report_fixture.h"
#include "support/sheet_dump.h"

namespace tavri {
namespace {

struct Totals : ReportFixture, ::testing::Test {
  Sheet& R() { return grids.spReport; }
  void Run() {
    ReportContext ctx = Context();
    MnuRptSum(ctx, 1);
  }
};

TEST_F(Totals, BalanceSheetFromTheMarketTotals) {
  // A code left by some other report; the menu has to replace it with G1.
  s.run.ReportCode = "F3";
  Run();
  EXPECT_EQ(s.run.ReportCode, "G1");
  EXPECT_EQ(window.ShownTab(), kTabReport);
  EXPECT_FALSE(window.reDoVisible);
  EXPECT_TRUE(MatchesGolden(DumpSheet(R()), "reports/golden/totals_balance.txt"));
  // Population 4,300; potential 38,000; the open facilities draw 12,000 + 15,000; float 3,000.
  EXPECT_EQ(R().DisplayText(4, 8), "4,300");
  EXPECT_EQ(R().DisplayText(4, 9), "38,000");
  EXPECT_EQ(R().DisplayText(4, 10), "27,000");
  EXPECT_EQ(R().DisplayText(4, 11), "3,000");
  // The float percent is 3,000 / 38,000 = 7.89, and the row below it is the potential per head,
  // 38,000 / 4,300 = 8.84.
  EXPECT_EQ(R().DisplayText(4, 12), "7.89");
  EXPECT_EQ(R().DisplayText(4, 13), "8.84");
  EXPECT_EQ(R().DisplayText(3, 2), "JANUARY 2007");
  EXPECT_EQ(R().DisplayText(4, 6), "Jan 2007");
}

TEST_F(Totals, BalanceCases) {
  struct Case {
    const char* name;
    // 2 brings in the words Noise and P.C.W., 1 keeps Float and P.C.E.
    int16_t vocabulary;
    // Counted from 0, so 5 is June and 11 is December.
    int16_t month0;
    int16_t year;
    double potential, flt;
    int32_t population;
    const char* date;
    const char* heading;
    // Float over potential, 50 / 500 = 10.00. A potential of just 1 gives 0.00, although 1 / 1
    // would be 100.
    const char* percent;
    // Potential over population, 1 / 10 = 0.10. A population of 0 leaves the cell empty instead of
    // dividing.
    const char* pce;
  } cases[] = {
      {"a quarter float", 1, 5, 2007, 1'000'000, 250'000, 10'000, "JUNE 2007", "Jun 2007", "25.00", "100.00"},
      {"December, noise words", 2, 11, 2006, 1'000'000, 250'000, 10'000, "DECEMBER 2006", "Dec 2006", "25.00",
       "100.00"},
      {"no potential to speak of", 1, 0, 2007, 1, 1, 10, "JANUARY 2007", "Jan 2007", "0.00", "0.10"},
      {"no population", 1, 0, 2007, 500, 50, 0, "JANUARY 2007", "Jan 2007", "10.00", ""},
  };
  // The cases share one session and one sheet with no reset in between, so each has to set every
  // input it depends on.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    s.run.Vocabulary = MakeVocabularyWords(c.vocabulary);
    s.model.Header.FieldMonth = c.month0;
    s.model.Header.FieldYear = c.year;
    s.calc.MarketTotals.Potential = c.potential;
    s.calc.MarketTotals.Float = c.flt;
    s.calc.MarketTotals.Population = c.population;
    RptCurMktSim(s, R());
    EXPECT_EQ(R().DisplayText(3, 2), c.date);
    EXPECT_EQ(R().DisplayText(4, 6), c.heading);
    EXPECT_EQ(R().DisplayText(4, 12), c.percent);
    EXPECT_EQ(R().DisplayText(4, 13), c.pce);
    const bool noise = c.vocabulary == 2;
    EXPECT_EQ(R().DisplayText(2, 11), noise ? "Noise Amount" : "Float Amount");
    EXPECT_EQ(R().DisplayText(2, 12), noise ? "Noise Percent" : "Float Percent");
    EXPECT_EQ(R().DisplayText(2, 13), noise ? "P.C.W." : "P.C.E.");
  }
}

// A Tactics market: December 2006 to December 2007; one open facility drawing 60 % of 100,000
// and a closed one with 10,000 observed; the populations grow by half, the float is released.
struct TotalsTactics : Totals {
  TotalsTactics() {
    Model& m = s.model;
    s.run.ModelKind = "Tactics";
    m.Header.FieldMonth = 11;
    m.Header.FieldYear = 2006;
    m.Header.MonthsToMarket = 12;
    // This month counts from 1, unlike FieldMonth: 12 here and 11 there both mean December.
    s.run.MarketDate = {12, 2007};
    m.Header.FacilityCount = 2;
    m.Facilities[1].DrawPct = 60;
    m.Facilities[1].ObservedVolume = 100'000;
    m.Facilities[2].DrawPct = 50;
    m.Facilities[2].ObservedVolume = 10'000;
    m.ClosedFlag[2] = true;
    s.calc.FacilityVolume[1] = 70'000;
    s.calc.FacilityVolume[2] = 0;
    m.Header.SectorCount = 2;
    for (size_t i = 1; i <= 2; ++i) {
      // Two equal sectors: the field potential is 2 x 1,000 x 50 = 100,000, the market potential 2
      // x 1,500 x 60 = 180,000, and the float 10 % of that, 18,000.
      SectorRec& r = m.Sectors[i];
      r.BasePop = 1000;
      r.CurrentPop = 1500;
      r.BasePce = 50;
      r.Pce = 60;
      r.BaseFloatPct = 0;
      r.FloatPct = 10;
    }
  }
};

TEST_F(TotalsTactics, FieldDateAgainstMarketDate) {
  RptTotalsTactics(s, R());
  EXPECT_TRUE(MatchesGolden(DumpSheet(R()), "reports/golden/totals_tactics.txt"));
  EXPECT_EQ(R().DisplayText(3, 1), "Dec 2006");
  EXPECT_EQ(R().DisplayText(4, 1), "Dec 2007");
  EXPECT_EQ(R().DisplayText(5, 1), "% Change");
  const struct {
    int row;
    const char* label;
    const char* field;
    const char* market;
    // The growth from field to market as a percent of field: (70,000 - 65,000) / 65,000 = 7.69.
    const char* change;
  } rows[] = {
      {3, "   Population", "2,000", "3,000", "50.00"},
      {4, "   Potential", "100,000", "180,000", "80.00"},
      // 60 % of 100,000 plus the closed facility's 5,000.
      {5, "   Facility Volume", "65,000", "70,000", "7.69"},
      {6, "   Float Amount", "0", "18,000", "0.00"},  // no base: no change
      {7, "   Float Percent", "0.00", "10.00", ""},
      {8, "   P.C.E.", "50.00", "60.00", "20.00"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.label);
    EXPECT_EQ(R().DisplayText(2, r.row), r.label);
    EXPECT_EQ(R().DisplayText(3, r.row), r.field);
    EXPECT_EQ(R().DisplayText(4, r.row), r.market);
    EXPECT_EQ(R().DisplayText(5, r.row), r.change);
  }
}

TEST_F(TotalsTactics, NoObservedVolumeAndNoiseWords) {
  // The field volume falls to 0 while the market volume stays at 70,000, so there is no base to
  // divide by and the change reads 0.00.
  s.model.Facilities[1].ObservedVolume = 0;
  s.model.Facilities[2].ObservedVolume = 0;
  s.run.Vocabulary = MakeVocabularyWords(2);
  RptTotalsTactics(s, R());
  EXPECT_EQ(R().DisplayText(3, 5), "0");
  EXPECT_EQ(R().DisplayText(4, 5), "70,000");
  EXPECT_EQ(R().DisplayText(5, 5), "0.00");
  EXPECT_EQ(R().DisplayText(2, 6), "   Noise Amount");
  EXPECT_EQ(R().DisplayText(2, 7), "   Noise Percent");
  EXPECT_EQ(R().DisplayText(2, 8), "   P.C.W.");
}

TEST_F(TotalsTactics, TheMenuWritesTheTacticsSheetInTacticsMode) {
  s.calc.MarketCalculated = false;
  ReportContext ctx = Context();
  MnuRptSum(ctx, 1);
  EXPECT_EQ(s.run.ReportCode, "G1");
  EXPECT_EQ(R().DisplayText(2, 1), "Trade Area");
  // Row 8 is the P.C.E. row, the last of the Tactics sheet. The balance sheet has labels down to
  // row 13, so the count tells the two apart.
  EXPECT_EQ(R().RowCount(), 8);
}

}  // namespace
}  // namespace tavri
