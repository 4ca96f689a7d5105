#include "reports/whatif/basis_of_sales_report.h"

#include <algorithm>

#include <gtest/gtest.h>

#include <cmath>

#include "base/file_helpers.h"
#include "base/number_format.h"
#include "base/runtime_error.h"
#include "reports/whatif/what_if_fixture.h"
#include "session/vocabulary.h"
#include "support/sheet_dump.h"

namespace tavri {
namespace {

void SetStrategy(Model& m, int number, int16_t years, float growth) {
  ForecastStrategy& f = m.Forecasts[static_cast<size_t>(number)];
  f.Name.set("Plan " + std::to_string(number));
  f.Years = years;
  for (size_t k = 1; k <= 10; ++k) f.EndFactors[k] = 1.0f + growth * static_cast<float>(k);
  m.ForecastCount = std::max<int16_t>(m.ForecastCount, static_cast<int16_t>(number));
}

class BasisOfSales : public ::testing::Test, public WhatIfFixture {
 protected:
  BasisOfSales() {
    Model& m = s.model;
    m.Header.InflationPct = 3;
    m.Header.MonthsToMarket = 12;
    s.sys.SysSettings.MarketShareCutoff = 2;
    for (size_t i = 1; i <= SectorsInUse(m); ++i) m.Sectors[i].BaseFloatPct = m.Sectors[i].FloatPct * 0.5f;
    m.ForecastCount = 0;
    SetStrategy(m, 1, 3, 0.1f);
    SetStrategy(m, 2, 1, 0.2f);
    SetStrategy(m, 3, 2, 0.1f);
    SetStrategy(m, 4, 5, 0.05f);
  }
  Sheet& R() { return grids.spReport; }
  // The strategy answer, then the dialog's choice with the related stores as given.
  void Run(const std::string& strategy, BasisChoice choice, std::vector<int16_t> related) {
    Queue(strategy, choice, std::move(related));
    ReportContext ctx = Context();
    MnuRptBasisOfSales(ctx);
  }
  void Queue(const std::string& strategy, BasisChoice choice, std::vector<int16_t> related) {
    ui.Input(strategy);
    basisAnswers.push_back(choice);
    relatedToSelect = std::move(related);
    basisOfSalesDialog = [this](bool allowClosed) {
      std::optional<BasisChoice> a = NextBasis(allowClosed);
      s.selection.Count = static_cast<int16_t>(relatedToSelect.size());
      for (size_t k = 0; k < relatedToSelect.size(); ++k) s.selection.FacilityList[k + 1] = relatedToSelect[k];
      return a;
    };
  }
  double Num(int c, int r) { return R().Number(c, r).value_or(0.0); }
  std::vector<int16_t> relatedToSelect;

  // A run on a port whose Yield fails with "Overflow" once, `failAt` yields after the dialog has
  // closed (never when the run yields fewer times): true when the failure came. The state before
  // and after, the Report tab and the boxes are the test's to check.
  bool RunFailingAt(int failAt, BasisChoice choice, std::vector<int16_t> related) {
    struct FailingYield : ScriptedUi {
      int left = -1;
      bool fired = false;
      void Yield() override {
        if (left < 0 || left-- > 0) return;
        fired = true;
        throw RuntimeError(kErrOverflow);
      }
    } port;
    port.Input("1");
    ReportContext ctx{s, port, pool, grids, window, printer};
    ctx.basisOfSalesDialog = [&](bool) -> std::optional<BasisChoice> {
      s.selection.Count = static_cast<int16_t>(related.size());
      for (size_t k = 0; k < related.size(); ++k) s.selection.FacilityList[k + 1] = related[k];
      port.left = failAt;
      return choice;
    };
    port.AnswerAllWith(Answer::OK);
    EXPECT_NO_THROW(MnuRptBasisOfSales(ctx)) << "failure at yield " << failAt;
    failedBoxes = port.boxes;
    return port.fired;
  }
  std::vector<LoggedBox> failedBoxes;

  // The run as the window makes it, one piece of long work, Cancel pressed at each look at it in
  // turn: each cancelled run puts the model, the market and its flags back and leaves no report
  // on show; the first that gets to its end shows its bar up to 100 and ends it.
  void CancelAtEveryLook(BasisChoice choice, const std::vector<int16_t>& related) {
    int cancels = 0;
    for (int at = 1; at < 100; ++at) {
      SCOPED_TRACE("cancelled at look " + std::to_string(at));
      const SessionSnapshot before = SessionSnapshot::Take(s);
      Queue("1", choice, related);
      const bool finished = RunAsWork(at, MnuRptBasisOfSales);
      EXPECT_TRUE(ui.TakeTexts().empty());
      if (finished) {
        EXPECT_EQ(MostProgress(), 100);
        EXPECT_EQ(R().DisplayText(2, 6), "Existing Sales");
        break;
      }
      ++cancels;
      EXPECT_TRUE(SameState(before, SessionSnapshot::Take(s), kSnapModel | kSnapCalc | kSnapMarketDate));
      EXPECT_EQ(s.run.ReportCode, "");
      EXPECT_EQ(R().DisplayText(2, 6), "");
    }
    EXPECT_GT(cancels, 10);  // a look at each of the run's markets
    ui.CancelAtCheck(0);
  }

  // Every yield of the run, one after another, fails: the model and the market results come back
  // bit for bit, the error is shown in the trapped-error form, and no report is written.
  void FailEveryYield(BasisChoice choice, const std::vector<int16_t>& related) {
    int failures = 0;
    for (int k = 0; k < 200; ++k) {
      SCOPED_TRACE("failure at yield " + std::to_string(k));
      const SessionSnapshot before = SessionSnapshot::Take(s);
      window.tabs.clear();
      if (!RunFailingAt(k, choice, related)) break;
      ++failures;
      EXPECT_TRUE(SameState(before, SessionSnapshot::Take(s), kSnapModel | kSnapCalc | kSnapMarketDate));
      ASSERT_FALSE(failedBoxes.empty());
      EXPECT_EQ(failedBoxes.back().text, ErrorMessage(" Sub mnuRptBasisOfSales_Click", RuntimeError(kErrOverflow)));
      EXPECT_EQ(failedBoxes.back().title, "Error");
      // The preparation clears the Report tab; nothing of the failed run is written to it.
      for (int r = 1; r <= std::min(R().RowCount(), 40); ++r) {
        for (int c = 1; c <= 8; ++c) EXPECT_EQ(R().DisplayText(c, r), "") << "row " << r << " column " << c;
      }
      EXPECT_TRUE(window.tabs.empty());
    }
    EXPECT_GT(failures, 2);
  }
};

TEST_F(BasisOfSales, DialogChecksEachBoxInOrder) {
  struct Case {
    bool allowClosed;
    std::string facil, replace, relate;
    std::string message;  // empty: accepted, or (with box None) nothing happens
    BasisBox box;
  };
  const Case cases[] = {
      {false, "", "", "", "", BasisBox::None},
      {false, " ", "", "", std::string(kMustBeNumber), BasisBox::Facil},
      {false, "7", "", "", "7 cannot be found", BasisBox::Facil},
      {false, "99999999999", "", "", "99999999999 cannot be found", BasisBox::Facil},
      {false, "3", "", "", std::string(kMustBeOpen), BasisBox::Facil},
      {false, "1", "abc", "", std::string(kReplaceMustBeNumber), BasisBox::Replace},
      {false, "1", "9", "", "9 cannot be found", BasisBox::Replace},
      {false, "1", "2", "", std::string(kReplaceMustBeClosed), BasisBox::Replace},
      {false, "1", "3", "FGx", std::string(kFaultyGroupNumber), BasisBox::Relate},
      {false, "1", "3", "fg99999", std::string(kFaultyGroupNumber), BasisBox::Relate},
      {false, "1", "  ", "2", "", BasisBox::None},
      {true, "3", "2", "", "", BasisBox::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.facil + "|" + c.replace + "|" + c.relate);
    if (!c.message.empty()) ui.Answer(Answer::Retry);
    BasisChoice choice;
    const BasisOkOutcome out = BasisOfSalesOK(s, ui, c.allowClosed, c.facil, c.replace, c.relate, choice);
    const bool accepted = c.message.empty() && !c.facil.empty();
    EXPECT_EQ(out.kind, accepted ? BasisOkOutcome::Accepted : BasisOkOutcome::StayOpen);
    EXPECT_EQ(out.clear, c.box);
    const std::vector<std::string> texts = ui.TakeTexts();
    EXPECT_EQ(texts, c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message});
    if (!c.message.empty()) {
      EXPECT_EQ(ui.boxes.back().buttons, MsgButtons::RetryCancel);
    }
  }
  BasisChoice choice;
  ASSERT_EQ(BasisOfSalesOK(s, ui, false, "1", "3", " 2, 1", choice).kind, BasisOkOutcome::Accepted);
  EXPECT_EQ(choice.StudyFacility, 1);
  EXPECT_EQ(choice.ReplaceFacility, 3);
  EXPECT_EQ(s.selection.DesignationText, " 2, 1");
  ASSERT_EQ(s.selection.Count, 2);
  EXPECT_EQ(s.selection.FacilityList[1], 2);
  ASSERT_EQ(BasisOfSalesOK(s, ui, true, "3", "1", " ", choice).kind, BasisOkOutcome::Accepted);
  EXPECT_EQ(s.selection.Count, 0);
  ui.Answer(Answer::Cancel);
  const BasisOkOutcome cancelled = BasisOfSalesOK(s, ui, false, "abc", "", "", choice);
  EXPECT_EQ(cancelled.kind, BasisOkOutcome::Cancelled);
  EXPECT_EQ(cancelled.clear, BasisBox::Facil);
}

TEST_F(BasisOfSales, ThreeYearsWithAReplacementAndARelatedStore) {
  const SessionSnapshot before = SessionSnapshot::Take(s);
  Run("1", BasisChoice{1, 3}, {2, 1});
  ASSERT_TRUE(ui.TakeTexts().empty());
  EXPECT_EQ(allowClosedSeen, std::vector<bool>{false});
  EXPECT_EQ(s.run.ReportCode, "1F6");
  EXPECT_FALSE(window.reDoVisible);
  EXPECT_TRUE(SameState(before, SessionSnapshot::Take(s), kSnapModel | kSnapCalc | kSnapMarketDate));
  // A replacement and related stores: the body runs from row 6 to 12, the population in row 17.
  ASSERT_EQ(R().RowCount(), 15 + 1 + 2 + 10);
  EXPECT_EQ(R().DisplayText(2, 6), "Existing Sales");
  EXPECT_EQ(R().DisplayText(2, 7), "Related Stores");
  EXPECT_EQ(R().DisplayText(2, 14), "Total");
  EXPECT_EQ(R().DisplayText(2, 15), "Cumulative");
  EXPECT_EQ(R().DisplayText(2, 17), "Trade Area Population");
  EXPECT_EQ(R().DisplayText(1, 20), "  Related Stores");
  EXPECT_EQ(R().DisplayText(3, 4), "Jun 2009");
  EXPECT_EQ(R().DisplayText(6, 4), "Jun 2011");
  EXPECT_EQ(R().DisplayText(2, 4), "Map Key   1");
  // The percents add up to 100, the cumulative row ends at the grand total.
  if (Num(3, 14) > 0) {
    EXPECT_NEAR(Num(4, 14), 100, 0.005);
  }
  if (Num(7, 14) > 0) {
    EXPECT_NEAR(Num(8, 14), 100, 0.005);
  }
  EXPECT_EQ(Num(6, 15), Num(7, 14));
  // Only F2 is listed (the study is left out); its Total row, as shown, is the negative of the
  // first table's Related Stores row.
  EXPECT_EQ(R().DisplayText(1, 22), "   2");
  EXPECT_EQ(R().DisplayText(1, 23), "");
  for (int c : {3, 5, 6, 7}) EXPECT_EQ(FormatPicture(-Num(c, 24), "#,##0"), FormatPicture(Num(c, 7), "#,##0")) << c;
}

TEST_F(BasisOfSales, YearsShownAndTheNoteForLongerStrategies) {
  Run("2", BasisChoice{1, 0}, {});
  ASSERT_EQ(R().RowCount(), 15);
  EXPECT_EQ(R().DisplayText(2, 6), "Competition");
  EXPECT_EQ(R().DisplayText(2, 9), "Float");
  EXPECT_EQ(R().DisplayText(2, 12), "Total");
  EXPECT_EQ(R().DisplayText(2, 15), "Trade Area Population");
  for (int r = 6; r <= 15; ++r)
    for (int c = 5; c <= 8; ++c) EXPECT_EQ(R().DisplayText(c, r), "") << c << "," << r;
  EXPECT_EQ(R().DisplayText(8, 3), "  --------Total Transfer------");

  Run("3", BasisChoice{1, 0}, {});
  EXPECT_EQ(R().ColWidth(6), 1);
  EXPECT_EQ(R().DisplayText(6, 12), "");
  EXPECT_NE(R().DisplayText(7, 12), "");
  EXPECT_EQ(R().DisplayText(7, 4), "Sales");

  s.run.Vocabulary = MakeVocabularyWords(2);
  ui.Answer(Answer::OK);
  Run("4", BasisChoice{1, 0}, {});
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{std::string(kOnlyThreeYears)});
  EXPECT_EQ(R().DisplayText(2, 9), "Noise");
  EXPECT_NE(R().DisplayText(6, 12), "");
}

TEST_F(BasisOfSales, CancelsAndRefusalsChangeNothing) {
  const SessionSnapshot before = SessionSnapshot::Take(s);
  ReportContext ctx = Context();
  ui.Input(std::nullopt);
  MnuRptBasisOfSales(ctx);
  EXPECT_EQ(s.run.ReportCode, "1F6");
  ui.Input("abc").Answer(Answer::Retry).Input("2.5").Answer(Answer::Cancel);
  basisAnswers.push_back(std::nullopt);
  MnuRptBasisOfSales(ctx);  // 2.5 is strategy 2; then the dialog is cancelled
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{"abc is not a valid forecast number"});
  EXPECT_TRUE(SameState(before, SessionSnapshot::Take(s), kSnapModel | kSnapCalc | kSnapMarketDate));

  s.model.Facilities[1].DrawPct = 0;
  s.model.Facilities[1].StoreClass = 1;
  const SessionSnapshot drawless = SessionSnapshot::Take(s);
  ui.Answer(Answer::OK);
  Run("1", BasisChoice{1, 0}, {});
  const std::vector<std::string> texts = ui.TakeTexts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_NE(texts[0].find("is 0"), std::string::npos) << texts[0];
  EXPECT_TRUE(window.tabs.empty());
  EXPECT_TRUE(SameState(drawless, SessionSnapshot::Take(s), kSnapModel | kSnapCalc | kSnapMarketDate));
}

TEST_F(BasisOfSales, AFailureAnywhereInTheRunPutsEverythingBack) { FailEveryYield(BasisChoice{1, 3}, {2, 1}); }

TEST_F(BasisOfSales, ACancelAtAnyLookPutsEverythingBack) { CancelAtEveryLook(BasisChoice{1, 3}, {2, 1}); }

// The hand market with its sister pairs, calculated with them.
class BasisOfSalesSisters : public BasisOfSales {
 protected:
  void SetUp() override {
    AddHandSisterPairs(s.model, s.calc);
    NullProgress quiet;
    s.calc.DistancesCalculated = false;
    CalcMarket(s.model, s.calc, s.run, quiet, pool);
    ASSERT_TRUE(RunMktTotals(s, ui));
  }
};

TEST_F(BasisOfSalesSisters, ACancelAtAnyLookInARunThatMovesASisterBarPutsEverythingBack) {
  CancelAtEveryLook(BasisChoice{1, 3}, {2});
}

TEST_F(BasisOfSalesSisters, ARunThatMovesASisterBarRestoresExactly) {
  const SessionSnapshot before = SessionSnapshot::Take(s);
  Run("1", BasisChoice{1, 3}, {2});
  EXPECT_EQ(s.run.ReportCode, "1F6");
  EXPECT_TRUE(SameState(before, SessionSnapshot::Take(s), kSnapModel | kSnapCalc | kSnapMarketDate));
}

TEST_F(BasisOfSalesSisters, AFailureAnywhereInARunThatMovesASisterBarPutsEverythingBack) {
  FailEveryYield(BasisChoice{1, 3}, {2});
}

}  // namespace
}  // namespace tavri
