/*
 * Checks the report that shows where a store's sales go when it closes, on a hand market of three
 * facilities with F3 already closed. The command tests queue typed answers, run MnuRptClosedStore
 * and read the sheet, where DisplayText takes the column first and then the row. The column test
 * also calls CloseEachStore directly and compares its figures with a real close and recalculation
 * on a copy. Both kinds take session snapshots around the run, since the command works from the
 * live session and must leave its model and results as they were.
 */
#include "reports/whatif/closed_store.h"

#include <gtest/gtest.h>

#include "base/file_helpers.h"
#include "base/number_format.h"
#include "reports/whatif/what_if_fixture.h"
#include "support/sheet_dump.h"

namespace tavri {
namespace {

class ClosedStore : public ::testing::Test, public WhatIfFixture {
 protected:
  Sheet& R() { return grids.spReport; }
  // The command asks which store to close and then which stores to list, so both answers are
  // queued in that order before it starts.
  void Run(const std::string& close, const std::string& listed) {
    ui.Input(close).Input(listed);
    ReportContext ctx = Context();
    MnuRptClosedStore(ctx);
  }
};

TEST_F(ClosedStore, ClosingF1MovesAllItsVolumeToF2) {
  const SessionSnapshot before = SessionSnapshot::Take(s);
  Run("1", "*");
  // The command may change the selection, so only the model, the calculated figures and the market
  // date are compared.
  EXPECT_TRUE(SameState(before, SessionSnapshot::Take(s), kSnapModel | kSnapCalc | kSnapMarketDate));
  EXPECT_EQ(s.run.ReportCode, "F12");
  ASSERT_EQ(ui.prompts.size(), 2u);
  EXPECT_EQ(ui.prompts[0].title, kCloseTitle);
  EXPECT_EQ(ui.prompts[0].prompt, kClosePrompt);
  EXPECT_EQ(ui.prompts[0].defaultText, "*");
  EXPECT_EQ(ui.prompts[1].title, kListTitle);
  EXPECT_EQ(ui.prompts[1].prompt, kListPrompt);
  // The listed stores without the closed F3, left in the SelectionList.
  ASSERT_EQ(s.selection.Count, 2);
  EXPECT_EQ(s.selection.FacilityList[1], 1);
  EXPECT_EQ(s.selection.FacilityList[2], 2);
  ASSERT_EQ(R().RowCount(), 2 + 8);
  ASSERT_EQ(R().ColCount(), 1 + 4);
  EXPECT_EQ(R().DisplayText(4, 1), "CLOSED STORE SALES TRANSFER");
  EXPECT_EQ(R().DisplayText(4, 3), FmtMapKey(100));
  // Column 4 is the closing of F1, and rows 5 and 6 are F1 and F2. With F3 closed, F2 is the only
  // store left to take the 12,260.
  EXPECT_EQ(R().DisplayText(4, 5), "-12,260");
  EXPECT_EQ(R().DisplayText(4, 6), "12,260");
  EXPECT_EQ(R().DisplayText(1, 5), FmtMapKey(100));
  EXPECT_EQ(R().DisplayText(5, 3), "Cross Street");
}

TEST_F(ClosedStore, AllByAllHasAColumnPerFacilityAndARowPerOpenOne) {
  Run("*", "*");
  // F3 gets a column although it is closed, but no row.
  ASSERT_EQ(R().ColCount(), 3 + 4);
  ASSERT_EQ(R().RowCount(), 2 + 8);
  for (int k = 1; k <= 2; ++k) {
    // The diagonal: the store loses its whole volume.
    EXPECT_EQ(R().DisplayText(k + 3, k + 4), FormatPicture(-s.calc.FacilityVolume[static_cast<size_t>(k)], "#,##0"));
    EXPECT_EQ(R().DisplayText(6, k + 4), "0");  // F3 is closed already
  }
  EXPECT_EQ(R().DisplayText(6, 4), s.model.Facilities[3].Name.str());
}

TEST_F(ClosedStore, QuestionsEndTheCommandWithoutAChange) {
  const SessionSnapshot before = SessionSnapshot::Take(s);
  s.run.ReportCode = "X";
  ui.Input(std::nullopt);
  ReportContext ctx = Context();
  MnuRptClosedStore(ctx);
  ui.Input("1").Input("");
  MnuRptClosedStore(ctx);
  // A group reference with letters: Retry asks again, Cancel ends.
  ui.Input("FGab").Answer(Answer::Retry).Input("fg x").Answer(Answer::Cancel);
  MnuRptClosedStore(ctx);
  EXPECT_EQ(ui.TakeTexts(), (std::vector<std::string>{"FGab is not a valid facility designation",
                                                      "fg x is not a valid facility designation"}));
  EXPECT_EQ(s.run.ReportCode, "X");
  // The first answer's parse leaves its SelectionList; nothing else changes.
  EXPECT_TRUE(SameState(before, SessionSnapshot::Take(s), kSnapModel | kSnapCalc | kSnapMarketDate));
  EXPECT_TRUE(ui.AllAnswersUsed());

  // No input is queued here: outside Tactics mode the command shows one message and ends before
  // its questions.
  s.run.ModelKind = "Balance";
  ui.Answer(Answer::OK);
  MnuRptClosedStore(ctx);
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{std::string(kTacticsOnly)});
}

// Every column against the literal close and recalculation on a fresh copy, with and without
// sister pairs, and the session left bit for bit as it was.
class ClosedStoreColumns : public ::testing::TestWithParam<bool>, public WhatIfFixture {
 protected:
  ClosedStoreColumns() : WhatIfFixture(GetParam()) {}
};

TEST_P(ClosedStoreColumns, MatchTheLiteralStepsAndRestoreExactly) {
  const SessionSnapshot before = SessionSnapshot::Take(s);
  const std::vector<int16_t> all = {1, 2, 3};
  const ClosedStoreChanges got = CloseEachStore(s, pool, all, all, ui);
  EXPECT_TRUE(SameState(before, SessionSnapshot::Take(s)));
  for (size_t j = 0; j < all.size(); ++j) {
    // Each store closes on a fresh copy, so one closing does not carry into the next. The base
    // volumes must be taken before Literal recalculates the copy.
    Session copy = Copy();
    const std::vector<float> base(copy.calc.FacilityVolume.raw(), copy.calc.FacilityVolume.raw() + 3);
    const bool closed = copy.model.ClosedFlag[static_cast<size_t>(all[j])];
    const std::vector<float> after = Literal(copy, all[j], 0);
    for (size_t k = 0; k < 3; ++k) {
      // The changes lie store by store: closing F2 (j = 1) affects F3 (k = 2) at 1 * 3 + 2 = 5. A
      // store that is already closed must give exact zeros.
      const float expected = closed ? 0.0f : after[k] - base[k];
      EXPECT_TRUE(SameBits(got.changes[j * 3 + k], expected)) << j << "," << k;
    }
  }
  ui.Input("*").Input("*");
  ReportContext ctx = Context();
  MnuRptClosedStore(ctx);
  EXPECT_TRUE(SameState(before, SessionSnapshot::Take(s), kSnapModel | kSnapCalc | kSnapMarketDate));
}

INSTANTIATE_TEST_SUITE_P(SisterPairs, ClosedStoreColumns, ::testing::Bool());

}  // namespace
}  // namespace tavri
