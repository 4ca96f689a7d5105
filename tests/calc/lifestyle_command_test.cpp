/*
 * Drives the Lifestyle command with queued answers and checks the choice it returns, the messages
 * it shows and the facility selection it leaves in the session.
 */
#include "calc/lifestyle_command.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/hand_market.h"
#include "support/scripted_ui.h"

namespace tavri {
namespace {

// FacilityList is read from 1 up to Count, so entries beyond Count play no part in a comparison.
std::vector<int16_t> Chosen(const Session& s) {
  std::vector<int16_t> out;
  for (size_t k = 1; k <= static_cast<size_t>(s.selection.Count); ++k) out.push_back(s.selection.FacilityList[k]);
  return out;
}

// Group 2 holds "1,3", so the lower-case, padded answer still resolves to facilities 1 and 3. Only
// the heading loses the blanks; DesignationText keeps them.
TEST(Lifestyle, AGroupAnswerKeepsItsTextAndTheHeadingIsTrimmed) {
  Session s = MakeHandMarket();
  s.model.FacilityGroupDefs[2].set("1,3");
  ScriptedUi ui;
  ui.Input(" fg2 ");
  const LifestyleChoice out = Lifestyle(s, ui, {});
  ASSERT_EQ(ui.prompts.size(), 1u);
  EXPECT_EQ(ui.prompts[0].prompt,
            "Please designate a facility, a facility group (ex. FG1) or a group of facilities (ex. 2,6-9,My Chain "
            "Name,20,22-45)\n\nIf you choose more than one facility, only the multipliers from the first facility "
            "will be on the startup grid but the multipliers on the grid will be applied to all the facilities "
            "chosen.");
  EXPECT_EQ(ui.prompts[0].title, "Select faciilty or facilities for lifestyle multipliers. ");
  EXPECT_EQ(ui.prompts[0].defaultText, "");
  EXPECT_TRUE(out.show);
  EXPECT_EQ(out.heading, "fg2");
  EXPECT_EQ(s.selection.DesignationText, " fg2 ");
  EXPECT_EQ(Chosen(s), (std::vector<int16_t>{1, 3}));
}

TEST(Lifestyle, AnInvalidGroupRetriesAndCancelOrAnEmptyAnswerEnds) {
  Session s = MakeHandMarket();
  ScriptedUi ui;
  // The refused "FGx" costs one message; Retry asks again and "2" is then taken.
  ui.Input("FGx").Answer(Answer::Retry).Input("2");
  const LifestyleChoice out = Lifestyle(s, ui, {});
  EXPECT_EQ(ui.Texts(), std::vector<std::string>{"FGx is not a valid facility designation"});
  EXPECT_TRUE(out.show);
  EXPECT_EQ(out.heading, "2");
  EXPECT_EQ(Chosen(s), std::vector<int16_t>{2});

  ScriptedUi cancel;
  cancel.Input("fgx").Answer(Answer::Cancel);
  EXPECT_FALSE(Lifestyle(s, cancel, {}).show);
  ScriptedUi empty;
  empty.Input("");
  EXPECT_FALSE(Lifestyle(s, empty, {}).show);
  ScriptedUi aborted;
  // The callback sets AbortFlag in the same session, and that alone must keep the result from
  // being shown.
  EXPECT_FALSE(Lifestyle(s, aborted, [&] { s.run.AbortFlag = true; }).show);
}

TEST(Lifestyle, ADesignationThatChoosesNoFacilityOpensNothing) {
  Session s = MakeHandMarket();
  // With no facilities even "*" selects nothing, which ends in a message instead of a grid.
  s.model.Header.FacilityCount = 0;
  ScriptedUi ui;
  ui.Input("*").Answer(Answer::OK);
  EXPECT_FALSE(Lifestyle(s, ui, {}).show);
  EXPECT_EQ(ui.Texts(), std::vector<std::string>{"No facility was chosen."});
}

}  // namespace
}  // namespace tavri
