/*
 * Checks the two-step impact report, in which each step may open one store and close another.
 * ImpactOK turns four typed boxes into an ImpactTactic or refuses one of them, ImpactSteps works
 * out the volumes after each step, and MnuRptImpact joins the dialog, the steps and the sheet. The
 * tests queue the dialog's answer in impactAnswers and compare session snapshots before and after.
 * The parameterized tests also compare the volumes with literal steps on a copy, and cancel the
 * work at successive points.
 */
#include "reports/whatif/impact.h"

#include <gtest/gtest.h>

#include <cmath>

#include "reports/whatif/closed_store.h"
#include "reports/whatif/what_if_fixture.h"
#include "support/sheet_dump.h"

namespace tavri {
namespace {

class Impact : public ::testing::Test, public WhatIfFixture {
 protected:
  Sheet& R() { return grids.spReport; }
  void Run(ImpactTactic t) {
    impactAnswers.push_back(t);
    ReportContext ctx = Context();
    MnuRptImpact(ctx);
  }
};

TEST_F(Impact, EveryBoxIsCheckedInOrderAndRetryNamesTheBox) {
  struct Case {
    std::array<std::string, 4> boxes;
    std::string message;  // empty: accepted
    int box = 0;
  };
  // The boxes are the store to open and the store to close in step 1, then the same two for step
  // 2. F1 and F2 start open, F3 closed. Step 2 is judged on what step 1 leaves: closing F1 first
  // lets step 2 reopen it, while opening F1 in step 2 alone is refused at box 3. Within a step
  // nothing carries over: "3" in both boxes of step 1 is refused at box 2, because F3 still counts
  // as closed there.
  const Case cases[] = {
      {{"", "", "", ""}, "", 0},
      {{"  ", " ", "", ""}, "", 0},
      {{"abc", "", "", ""}, " The facility map key must be a number", 1},
      {{"", "1x", "", ""}, " The facility map key must be a number", 2},
      {{"7", "", "", ""}, "7 cannot be found", 1},
      {{"99999999999", "", "", ""}, "99999999999 cannot be found", 1},
      {{"1", "", "", ""}, std::string(kStep1MustBeClosed), 1},
      {{"", "3", "", ""}, std::string(kStep1MustBeOpen), 2},
      {{"3", "3", "", ""}, std::string(kStep1MustBeOpen), 2},
      {{"3", "", "3", ""}, std::string(kStep2AlreadyOpened), 3},
      {{"", "", "1", ""}, std::string(kStep2MustBeClosed), 3},
      {{"", "1", "", "1"}, std::string(kStep2AlreadyClosed), 4},
      {{"", "", "", "3"}, std::string(kStep2MustBeOpen), 4},
      {{"", "1", "1", ""}, "", 0},
      {{"3", "", "", "3"}, "", 0},
      {{" 3", "2", "2.0", "1"}, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.boxes[0] + "|" + c.boxes[1] + "|" + c.boxes[2] + "|" + c.boxes[3]);
    const SessionSnapshot before = SessionSnapshot::Take(s);
    // A refusal shows one box and needs an answer. An accepted case must show none, so nothing is
    // queued for it.
    if (!c.message.empty()) ui.Answer(Answer::Retry);
    ImpactTactic t;
    const ImpactOkOutcome out = ImpactOK(s, ui, c.boxes, t);
    EXPECT_EQ(out.kind, c.message.empty() ? ImpactOkOutcome::Accepted : ImpactOkOutcome::StayOpen);
    EXPECT_EQ(out.refusedBox, c.box);
    const std::vector<std::string> texts = ui.TakeTexts();
    if (c.message.empty()) {
      EXPECT_TRUE(texts.empty());
    } else {
      ASSERT_EQ(texts.size(), 1u);
      EXPECT_EQ(texts[0], c.message);
      EXPECT_EQ(ui.boxes.back().buttons, MsgButtons::RetryCancel);
      EXPECT_EQ(ui.boxes.back().title, "");
    }
    EXPECT_TRUE(SameState(before, SessionSnapshot::Take(s)));
  }
  ImpactTactic t;
  ASSERT_EQ(ImpactOK(s, ui, {" 3", "2", "2.0", "1"}, t).kind, ImpactOkOutcome::Accepted);
  EXPECT_EQ(t, (ImpactTactic{3, 2, 2, 1}));

  // Cancel on a refusal ends the dialog.
  ui.Answer(Answer::Cancel);
  EXPECT_EQ(ImpactOK(s, ui, {"1", "", "", ""}, t).kind, ImpactOkOutcome::Cancelled);
  // A typed key is taken to its hundredths, half to even, from its single-precision value.
  s.model.Facilities[3].MapKey = 1235;
  // In single precision 12.345 is about 12.34500027, so a hundred times that lies just above
  // 1234.5 and rounds to 1235. An exact 1234.5 would go to the even 1234, and F3 would not be
  // found.
  ASSERT_EQ(ImpactOK(s, ui, {"12.345", "", "", ""}, t).kind, ImpactOkOutcome::Accepted);
  EXPECT_EQ(t.Step1Open, 3);
}

TEST_F(Impact, OpeningTheClosedStoreInStepOne) {
  const SessionSnapshot before = SessionSnapshot::Take(s);
  Run({3, 0, 0, 0});
  EXPECT_EQ(s.run.ReportCode, "F11");
  EXPECT_TRUE(SameState(before, SessionSnapshot::Take(s)));
  ASSERT_EQ(R().RowCount(), 3 + 8);
  ASSERT_EQ(R().ColCount(), 9);
  // F3 starts from zero, so its gain is its whole volume, and the other two stores supply it:
  // 3948.63 + 3557.28 = 7505.91.
  const double step1[] = {8311.06, 11183.03, 7505.91};
  const double impact[] = {-3948.63, -3557.28, 7505.91};
  double sum = 0;
  for (int i = 1; i <= 3; ++i) {
    EXPECT_NEAR(*R().Number(5, i + 5), step1[i - 1], 0.01) << i;
    EXPECT_NEAR(*R().Number(6, i + 5), impact[i - 1], 0.01) << i;
    EXPECT_EQ(*R().Number(7, i + 5), *R().Number(5, i + 5));  // a blank second step
    // The second step's change is measured from the first step's volumes. Measured from the
    // starting volumes, F1 would show -3948.63 here.
    EXPECT_EQ(*R().Number(8, i + 5), 0);
    sum += *R().Number(6, i + 5);
  }
  EXPECT_NEAR(sum, 0, 0.01);
  EXPECT_EQ(R().DisplayText(2, 3 + 7), "Step 1:  Open Facility 3.");
  EXPECT_EQ(R().DisplayText(2, 3 + 8), "Step 2:");
}

TEST_F(Impact, BlankStepsChangeNothing) {
  Run({0, 0, 0, 0});
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(*R().Number(5, i + 5), *R().Number(4, i + 5));
    EXPECT_EQ(*R().Number(7, i + 5), *R().Number(4, i + 5));
    for (int c : {6, 8, 9}) EXPECT_EQ(*R().Number(c, i + 5), 0.0);
  }
  EXPECT_EQ(R().DisplayText(2, 3 + 7), "Step 1:");
  EXPECT_EQ(R().DisplayText(2, 3 + 8), "Step 2:");
}

TEST_F(Impact, CancelAndBalanceModeLeaveEverything) {
  const SessionSnapshot before = SessionSnapshot::Take(s);
  impactAnswers.push_back(std::nullopt);
  ReportContext ctx = Context();
  MnuRptImpact(ctx);
  // Cancelling the dialog still leaves the report code set. The refused Balance mode further down
  // does not set it, which is why the code is emptied before that run.
  EXPECT_EQ(s.run.ReportCode, "F11");
  EXPECT_TRUE(window.tabs.empty());
  s.run.ModelKind = "Balance";
  ui.Answer(Answer::OK);
  s.run.ReportCode = "";
  MnuRptImpact(ctx);
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{std::string(kTacticsOnly)});
  EXPECT_EQ(s.run.ReportCode, "");
  s.run.ModelKind = "Tactics";
  EXPECT_TRUE(SameState(before, SessionSnapshot::Take(s)));
}

// Every tactic the dialog accepts on the hand market, with and without sister pairs: the
// figures equal the literal steps on a copy, and the session is left bit for bit as it was.
class ImpactCombinations : public ::testing::TestWithParam<bool>, public WhatIfFixture {
 protected:
  ImpactCombinations() : WhatIfFixture(GetParam()) {}
};

TEST_P(ImpactCombinations, MatchTheLiteralStepsAndRestoreExactly) {
  const SessionSnapshot before = SessionSnapshot::Take(s);
  int runs = 0;
  for (int16_t a = 0; a <= 3; ++a)
    for (int16_t b = 0; b <= 3; ++b)
      for (int16_t c = 0; c <= 3; ++c)
        for (int16_t d = 0; d <= 3; ++d) {
          // Zero becomes a blank box. F1, F2 and F3 have the map keys 1, 2 and 3, so the facility
          // number is also the text to type.
          auto text = [](int16_t f) { return f ? std::to_string(f) : std::string(); };
          ImpactTactic t;
          ui.AnswerAllWith(Answer::Retry);
          if (ImpactOK(s, ui, {text(a), text(b), text(c), text(d)}, t).kind != ImpactOkOutcome::Accepted) continue;
          // Drops the messages left by the refused combinations that were skipped before this one.
          ui.TakeTexts();
          SCOPED_TRACE(std::to_string(a) + std::to_string(b) + std::to_string(c) + std::to_string(d));
          ++runs;
          const ImpactVolumes v = ImpactSteps(s, pool, t, ui);
          ASSERT_TRUE(SameState(before, SessionSnapshot::Take(s)));
          Session copy = Copy();
          // Literal takes the store to close before the store to open, the reverse of the tactic's
          // field order. Both calls use one copy, so the second step starts from the market the
          // first one left.
          const std::vector<float> one = Literal(copy, t.Step1Close, t.Step1Open);
          const std::vector<float> two = Literal(copy, t.Step2Close, t.Step2Open);
          for (size_t k = 0; k < 3; ++k) {
            EXPECT_TRUE(SameBits(v.step1[k], one[k])) << k;
            EXPECT_TRUE(SameBits(v.step2[k], two[k])) << k;
          }
        }
  // Keeps the test from passing when ImpactOK refuses nearly everything and few comparisons are
  // made.
  EXPECT_GT(runs, 8);
  impactAnswers.push_back(ImpactTactic{3, 1, 1, 3});
  ReportContext ctx = Context();
  MnuRptImpact(ctx);
  EXPECT_TRUE(SameState(before, SessionSnapshot::Take(s)));
}

// The report as the window makes it, one piece of long work, Cancel pressed at each look at it in
// turn: a cancelled run leaves the session as it was and no report on show; the first that gets
// to its end shows its bar up to 100 and ends it.
TEST_P(ImpactCombinations, ACancelAtAnyLookPutsEverythingBackAndShowsNoReport) {
  const SessionSnapshot before = SessionSnapshot::Take(s);
  Sheet& report = grids.spReport;
  int cancels = 0;
  // Cancel comes one look later on each pass, until it would fall beyond the last look and the run
  // finishes. The 20 only bounds the loop.
  for (int at = 1; at < 20; ++at) {
    SCOPED_TRACE("cancelled at look " + std::to_string(at));
    impactAnswers.push_back(ImpactTactic{3, 1, 1, 3});
    const bool finished = RunAsWork(at, MnuRptImpact);
    EXPECT_TRUE(SameState(before, SessionSnapshot::Take(s)));
    if (finished) {
      EXPECT_EQ(MostProgress(), 100);
      EXPECT_EQ(report.DisplayText(4, 1), "Trade Area Volume Impact");
      break;
    }
    ++cancels;
    EXPECT_EQ(s.run.ReportCode, "");
    EXPECT_EQ(report.DisplayText(4, 1), "");
  }
  EXPECT_GE(cancels, 3);  // before the first step and after each
}

INSTANTIATE_TEST_SUITE_P(SisterPairs, ImpactCombinations, ::testing::Bool());

}  // namespace
}  // namespace tavri
