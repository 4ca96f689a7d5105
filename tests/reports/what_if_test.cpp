/*
 * Checks the logic of the What If form without a window: the checks take the text typed in a box
 * and return an outcome for the form to act on, while the state, the grid and the session carry
 * the choice forward. ActivateWhatIf comes first. The grid gets its rows once a tactic count and a
 * facility have both been accepted, and RunWhatIf then judges both boxes and the cells again
 * before it lets the form close. Each row is a tactic, with size, draw, image, curve and radius in
 * columns 1 to 5.
 */
#include "reports/what_if.h"

#include <gtest/gtest.h>

#include "base/numeric_text.h"
#include "report_fixture.h"

namespace tavri {
namespace {

class WhatIf : public ::testing::Test, public ReportFixture {
 protected:
  void SetUp() override { ActivateWhatIf(s, state, grid); }
  WhatIfState state;
  Sheet grid;
};

TEST_F(WhatIf, HeadingsInTheVocabulary) {
  EXPECT_EQ(grid.ColCount(), 6);
  EXPECT_EQ(grid.DisplayText(0, 0), "Tactic");
  EXPECT_EQ(grid.DisplayText(1, 0), "Size");
  EXPECT_EQ(grid.DisplayText(2, 0), "Draw ");
  EXPECT_EQ(grid.DisplayText(3, 0), "Image");
  EXPECT_EQ(grid.DisplayText(4, 0), "Curve");
  EXPECT_EQ(grid.DisplayText(5, 0), "Radius");
  EXPECT_EQ(grid.DisplayText(6, 0), "Footnotes");
  EXPECT_EQ(grid.Format(4, 1).decimals, 2);
}

TEST_F(WhatIf, TheGridFillsOnceBothBoxesAreAccepted) {
  // A count alone is not enough: the rows start from a facility's values, and none is chosen yet.
  EXPECT_EQ(CheckWhatIfTactics(s, ui, state, grid, "3").filled, false);
  EXPECT_EQ(grid.RowCount(), 0);
  const BoxOutcome fac = CheckWhatIfFacility(s, ui, state, grid, "2.004");  // to the nearest hundredth
  EXPECT_EQ(fac.check, BoxCheck::Accepted);
  EXPECT_TRUE(fac.filled);
  ASSERT_EQ(grid.RowCount(), 3);
  EXPECT_EQ(s.reports.WhatIfFacility, 2);
  // The last of the three rows is read to show that the facility's values go into every tactic,
  // not just the first.
  EXPECT_DOUBLE_EQ(*grid.Number(1, 3), 2000);
  EXPECT_DOUBLE_EQ(*grid.Number(2, 3), 75);
  EXPECT_DOUBLE_EQ(*grid.Number(3, 3), 50);
  EXPECT_DOUBLE_EQ(*grid.Number(5, 3), 2);
  // The footnote starts as a single blank, not as an empty text.
  EXPECT_EQ(grid.DisplayText(6, 3), " ");
}

TEST_F(WhatIf, BoxChecks) {
  ui.AnswerAllWith(Answer::OK);
  EXPECT_EQ(CheckWhatIfTactics(s, ui, state, grid, " ").check, BoxCheck::Refused);
  // The message quotes the text as typed, here a blank, which is why it begins with two blanks.
  EXPECT_EQ(ui.boxes.back().text, "  is not a valid number of tactics (1-99).");
  EXPECT_EQ(CheckWhatIfTactics(s, ui, state, grid, "0").check, BoxCheck::Refused);
  EXPECT_EQ(CheckWhatIfTactics(s, ui, state, grid, "100").check, BoxCheck::Refused);
  EXPECT_EQ(CheckWhatIfTactics(s, ui, state, grid, "99").check, BoxCheck::Accepted);
  // An empty text here means that the box can keep what was typed.
  EXPECT_EQ(CheckWhatIfTactics(s, ui, state, grid, "99").shown, "");
  // A count with a fraction is taken whole, and the box is to show the count taken.
  const BoxOutcome half = CheckWhatIfTactics(s, ui, state, grid, "2.5");
  EXPECT_EQ(half.check, BoxCheck::Accepted);
  EXPECT_EQ(half.shown, "2");
  EXPECT_EQ(state.NumTactics, 2);
  // The two boxes differ on blanks: the tactics box takes only a truly empty text as Empty and
  // refused " " above, while the facility box treats blanks as Empty too.
  EXPECT_EQ(CheckWhatIfTactics(s, ui, state, grid, "").check, BoxCheck::Empty);
  EXPECT_EQ(CheckWhatIfFacility(s, ui, state, grid, "  ").check, BoxCheck::Empty);
  EXPECT_EQ(CheckWhatIfFacility(s, ui, state, grid, "777").check, BoxCheck::Refused);
  EXPECT_EQ(ui.boxes.back().text, "777 is not a valid facillity map key");
  EXPECT_EQ(CheckWhatIfFacility(s, ui, state, grid, "abc").check, BoxCheck::Refused);
}

TEST_F(WhatIf, RunStaysOpenUntilAFacilityAndACountAreValid) {
  ui.AnswerAllWith(Answer::OK);
  // A facility is already stored, yet the run goes by the box, so 777 is still refused.
  s.reports.WhatIfFacility = 1;
  RunOutcome run = RunWhatIf(s, ui, state, grid, "777", "2");
  EXPECT_FALSE(run.close);
  EXPECT_TRUE(run.refuseFacility);
  EXPECT_EQ(s.reports.WhatIfResult, 0);
  run = RunWhatIf(s, ui, state, grid, "2", "0");
  EXPECT_FALSE(run.close);
  EXPECT_TRUE(run.refuseTactics);
  run = RunWhatIf(s, ui, state, grid, "2", "2");
  EXPECT_TRUE(run.close);
  // The result is 0 after a refused run and 1 once a run goes through; CancelWhatIf sets it back
  // to 0.
  EXPECT_EQ(s.reports.WhatIfResult, 1);
  EXPECT_EQ(s.reports.WhatIfFacility, 2);
  EXPECT_EQ(grid.RowCount(), 2);
}

TEST_F(WhatIf, RunKeepsTheEditedRows) {
  CheckWhatIfTactics(s, ui, state, grid, "2");
  CheckWhatIfFacility(s, ui, state, grid, "1");
  // Stands for a user's edit. RunWhatIf checks the same boxes again, and filling the grid a second
  // time would lose the 140.
  grid.SetNumber(3, 2, 140);
  EXPECT_TRUE(RunWhatIf(s, ui, state, grid, "1", "2").close);
  EXPECT_DOUBLE_EQ(*grid.Number(3, 2), 140);
  CancelWhatIf(s);
  EXPECT_EQ(s.reports.WhatIfResult, 0);
  // Shown again: the rows stay, the state starts afresh.
  ActivateWhatIf(s, state, grid);
  EXPECT_EQ(grid.RowCount(), 2);
  EXPECT_FALSE(state.FacilityValid);
}

TEST_F(WhatIf, DistinctChainsInFacilityOrderCaseSensitive) {
  s.model.FacilityTexts[3].Chain.set("alpha");
  EXPECT_EQ(DistinctChains(s), (std::vector<std::string>{"Alpha", "Beta", "alpha"}));
  s.model.FacilityTexts[2].Chain.set("Alpha");
  s.model.FacilityTexts[3].Chain.set("Alpha");
  EXPECT_EQ(DistinctChains(s), (std::vector<std::string>{"Alpha"}));
}

// A tactic's value is judged by the facility column it stands for, typed into the grid and met in
// a cell at Run Report alike: what the column takes is taken, and a refusal is the column's words
// after the value as typed.
TEST_F(WhatIf, EachTacticValueTakesWhatItsFacilityColumnTakes) {
  struct Case {
    int col;
    const char* text;
    const char* said;  // empty: taken
  };
  const Case cases[] = {
      {1, "2500", ""},
      {1, "999999", ""},
      {1, "1000000", "\"1000000\": sales_area is out of range (0 to 999,999)"},
      {1, "abc", "\"abc\": sales_area must be a number (0 to 999,999)"},
      {2, "1", ""},
      {2, "99", ""},
      {2, "0", "\"0\": draw is out of range (1 to 99)"},
      {2, "99.5", "\"99.5\": draw is out of range (1 to 99)"},
      {3, "1000", ""},
      {3, "1000.5", "\"1000.5\": image is out of range (0 to 1000)"},
      {4, "1", ""},
      {4, "0.99", "\"0.99\": curve is out of range (1 to 99.99)"},
      {4, "100", "\"100\": curve is out of range (1 to 99.99)"},
      {5, "0", ""},
      {5, "99.99", ""},
      {5, "-1", "\"-1\": radius is out of range (0 to 99.99)"},
      {5, "", "A blank: radius must be a number (0 to 99.99)"},
  };
  ui.AnswerAllWith(Answer::OK);
  ASSERT_EQ(CheckWhatIfTactics(s, ui, state, grid, "1").check, BoxCheck::Accepted);
  ASSERT_TRUE(CheckWhatIfFacility(s, ui, state, grid, "2").filled);
  WhatIfGridRules rules(s, ui, grid);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.col) + " \"" + c.text + "\"");
    // The table of value columns counts from 0 and the grid's columns from 1, because column 0
    // holds the tactic.
    const std::optional<std::string> no =
        TacticEntryRefusal(s, kWhatIfValueCols[static_cast<size_t>(c.col - 1)], c.text);
    EXPECT_EQ(no.value_or(""), c.said);
    // The grid's rule has to agree with the refusal: an entry is accepted exactly when there is no
    // message.
    EXPECT_EQ(rules.AcceptsEntry(c.col, 1, c.text), !no);
    ui.boxes.clear();
    if (no) rules.EntryRefused(c.col, 1, c.text);
    EXPECT_EQ(ui.Texts(), no ? std::vector<std::string>{c.said} : std::vector<std::string>{});
    // Only a refused text that parses as a number can be put into a cell with SetNumber, so the
    // rest of the loop is for out-of-range values.
    if (!no || !ParseNumber(c.text)) continue;
    // The same value met in a cell at Run Report stops the run there, in the same words.
    Sheet run;
    // The run gets its own grid and state, so the bad value does not stay behind in the grid the
    // rules work on.
    WhatIfState at;
    ActivateWhatIf(s, at, run);
    ASSERT_EQ(CheckWhatIfTactics(s, ui, at, run, "1").check, BoxCheck::Accepted);
    ASSERT_TRUE(CheckWhatIfFacility(s, ui, at, run, "2").filled);
    run.SetNumber(c.col, 1, *ParseNumber(c.text));
    // Clears what came before, so that the run's refusal is the only text compared.
    ui.boxes.clear();
    const RunOutcome out = RunWhatIf(s, ui, at, run, "2", "1");
    EXPECT_TRUE(out.refuseCell);
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{c.said});
    // The refused cell's column becomes the active one, which takes the user to the value to
    // correct.
    EXPECT_EQ(run.ActiveCol(), c.col);
  }
}

}  // namespace
}  // namespace tavri
