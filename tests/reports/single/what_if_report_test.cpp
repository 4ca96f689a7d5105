#include "reports/single/what_if_report.h"

#include <gtest/gtest.h>

#include <bit>

#include "calc/market_calc.h"
#include "reports/prepare_report.h"
#include "support/session_snapshot.h"
#include "../report_fixture.h"

namespace tavri {
namespace {

// The calculated hand market in Tactics mode, so the preamble finds nothing to redo.
class WhatIfReport : public ::testing::Test, public ReportFixture {
 protected:
  WhatIfReport() {
    s.run.ModelKind = "Tactics";
    s.run.MarketDate = {3, 2009};
    s.run.Vocabulary.DrawWord = "Draw ";
    ReportContext ctx = Context();
    EXPECT_TRUE(PrepareReport(ctx));
    ui.TakeTexts();
  }
  Sheet& R() { return grids.spReport; }
  double N(int c, int r) { return R().Number(c, r).value_or(-12345); }

  void Run(int facility) {
    s.reports.WhatIfFacility = static_cast<int16_t>(facility);
    AnswerWhatIf(true);
    ReportContext ctx = Context();
    MnuRptTWhatIf(ctx);
  }

  // The facility's volume after the literal steps on a copy of the session as it stands: the five
  // values put into the model, its pulls taken out of and put back into the totals, the market run.
  float LiteralVolume(int facility, const Tactic& t) {
    Session copy;
    copy.model = s.model;
    copy.calc = s.calc;
    copy.run = s.run;
    Model& m = copy.model;
    CalcState& c = copy.calc;
    const size_t f = static_cast<size_t>(facility);
    c.FacilityVolume[f] = 0;
    m.FacilitySize[f] = t.size;
    m.Facilities[f].DrawPct = t.draw;
    m.Facilities[f].Image = t.image;
    m.Facilities[f].Curve = t.curve;
    m.Facilities[f].Radius = t.radius;
    for (size_t j = 1; j <= static_cast<size_t>(m.Header.SectorCount); ++j) {
      if (!m.ClosedFlag[f]) c.TotalPull[j] -= c.PullMatrix(f, j);
      c.PullMatrix(f, j) = 0;
      CalcPull(m, c, facility, static_cast<int>(j), FacilityRadiusArg(m, facility));
    }
    c.MarketCalculated = false;
    CalcMarket(m, c, copy.run, ui, pool);
    return c.FacilityVolume[f];
  }
};

TEST_F(WhatIfReport, TacticsAgreeWithTheLiteralStepsBitForBit) {
  const Tactic tactics[] = {
      {1000, 80, 100, 10, 0, ""},  // the facility's own values
      {2500, 80, 140, 8, 3, ""},
      {400, 60, 90, 12, 0.005f, ""},
  };
  for (const Tactic& t : tactics) {
    const WhatIfFigures f = WhatIfUnder(s, 1, t);
    EXPECT_EQ(std::bit_cast<uint32_t>(f.calculated), std::bit_cast<uint32_t>(LiteralVolume(1, t))) << t.size;
  }
  // Own values: the base figures, within the rounding of taking a pull out of a total and back.
  const WhatIfFigures base = WhatIfBase(s, 1), same = WhatIfUnder(s, 1, tactics[0]);
  EXPECT_NEAR(same.volume, base.volume, base.volume * 1e-6);
  EXPECT_NEAR(same.share, base.share, base.share * 1e-6);
  EXPECT_NEAR(base.calculated, kHandVolume[0], 0.02);
}

TEST_F(WhatIfReport, SheetOfBaseTacticsAndFootnotes) {
  s.model.Header.AreaUnit = kAreaSquareMetres;
  AddTactic(1000, 80, 100, 10, 0);
  AddTactic(1000, 40, 100, 10, 0, "  half the draw ");
  AddTactic(1, 80, 100, 10, 0.001, "tiny");
  const SessionSnapshot before = SessionSnapshot::Take(s);
  Run(1);
  EXPECT_TRUE(SameState(before, SessionSnapshot::Take(s)));
  EXPECT_EQ(s.run.ReportCode, "1F5");
  EXPECT_TRUE(ui.Texts().empty());

  ASSERT_EQ(R().RowCount(), 3 + 6 + 2 + 2);
  EXPECT_EQ(R().ColCount(), 9);
  EXPECT_EQ(R().DisplayText(1, 1), "Facility Map Key = 1");
  EXPECT_EQ(R().DisplayText(4, 1), "Alpha Foods     ");
  EXPECT_EQ(R().DisplayText(7, 1), "Mar  2009");
  EXPECT_EQ(R().DisplayText(3, 3), "/Sq.Mt.");
  EXPECT_EQ(R().DisplayText(6, 3), "Draw ");
  EXPECT_EQ(R().DisplayText(1, 5), "Base");

  const double potential = s.calc.MarketTotals.Potential;
  const double volume = s.calc.FacilityVolume[1];
  EXPECT_DOUBLE_EQ(N(2, 5), volume * 100 / 80);
  EXPECT_DOUBLE_EQ(N(3, 5), volume * 100 / 80 / 1000);
  EXPECT_DOUBLE_EQ(N(4, 5), volume * 100 / potential);
  EXPECT_EQ(N(9, 5), 1);  // radius 0: the default radius
  EXPECT_EQ(N(1, 7), 1);
  // Half the draw: twice the sales, the same share.
  EXPECT_NEAR(N(2, 8), 2 * N(2, 7), 1e-6);
  EXPECT_EQ(N(4, 8), N(4, 7));
  // Size 1: nothing per area; a radius below 0.01 shows and uses the default.
  EXPECT_EQ(N(3, 9), 0);
  EXPECT_EQ(N(9, 9), 1);
  const Tactic tiny{1, 80, 100, 10, 0.001f, ""}, one{1, 80, 100, 10, 1, ""};
  EXPECT_EQ(WhatIfUnder(s, 1, tiny).calculated, WhatIfUnder(s, 1, one).calculated);

  // Footnotes in the rows after "Footnotes", one after another.
  EXPECT_EQ(R().DisplayText(1, 11), "Footnotes");
  EXPECT_EQ(R().DisplayText(2, 12), "2 - half the draw");
  EXPECT_EQ(R().DisplayText(2, 13), "3 - tiny");
}

TEST_F(WhatIfReport, ClosedFacilityAndSmallDraw) {
  AddTactic(3000, 50, 200, 5, 2);
  Run(3);
  for (const int r : {5, 7}) {
    for (const int c : {2, 3, 4}) EXPECT_EQ(N(c, r), 0) << c << "," << r;
  }
  const WhatIfFigures low = WhatIfUnder(s, 1, Tactic{1000, 0.5f, 100, 10, 0, ""});
  EXPECT_EQ(low.volume, 0);
  EXPECT_EQ(low.perArea, 0);
  EXPECT_GT(low.share, 0);
}

TEST_F(WhatIfReport, CancelAndARefusedRowChangeNothing) {
  R().SetColCount(2);
  R().SetRowCount(3);
  R().SetText(1, 1, "previous");
  const SessionSnapshot before = SessionSnapshot::Take(s);
  ReportContext ctx = Context();
  AnswerWhatIf(false);
  MnuRptTWhatIf(ctx);
  EXPECT_EQ(s.run.ReportCode, "1F5");
  EXPECT_EQ(window.ShownTab(), kTabReport);

  AddTactic(1000, 80, 100, 10, 0);
  AddTactic(1000, 80, 100, 10, 0);
  whatIfTactics.ClearCell(4, 2);
  ui.Answer(Answer::OK);
  Run(1);
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{"Tactic 2 needs a number in every column from Size to Radius."});
  EXPECT_EQ(ui.boxes.back().title, "");
  whatIfTactics.SetNumber(4, 2, 1e39);
  ui.Answer(Answer::OK);
  Run(1);
  EXPECT_EQ(R().DisplayText(1, 1), "previous");
  EXPECT_EQ(R().RowCount(), 3);
  EXPECT_TRUE(SameState(before, SessionSnapshot::Take(s)));
  EXPECT_EQ(whatIfShown, 3);
  EXPECT_TRUE(ui.AllAnswersUsed());
}

}  // namespace
}  // namespace tavri
