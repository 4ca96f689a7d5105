// The sector prompt of the four reports that ask for their sectors themselves: what goes on to the
// report and what ends the command with the Report tab untouched.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "reports/report_fixture.h"
#include "reports/sector/district_stores.h"
#include "reports/sector/nbhd_reports.h"
#include "reports/sector/sector_reports.h"

namespace tavri {
namespace {

// What one menu command should show: the report code it sets and the exact prompt and default text
// it passes on. The function pointer lets one loop drive all four commands.
struct Command {
  const char* code;
  void (*run)(ReportContext&);
  const char* prompt;
  const char* defaultText;
};

// N1 differs from the other three: its prompt does not mention the asterisk and its default is
// empty. An asterisk typed by the user is accepted there all the same.
const Command kCommands[] = {
    {"N2", MnuRptNbhdChainVolBal,
     "Please designate all sectors (with an asterisk - *), a sector group (ex. SG1) or a group of sectors (ex. "
     "1-4,7,9,12-14)",
     "*"},
    {"N1", MnuRptDistrictStoresInOper, "Please  a sector group (ex. SG1) or a group of sectors (ex. 1-4,7,9,12-14)",
     ""},
    {"S1", MnuRptSectorSummary,
     "Please designate all sectors with an asterisk (*), a sector group (ex. SG1) or a group of sectors (ex. "
     "1-4,7,9,12-14)",
     "*"},
    {"S2", MnuRptSectorParam,
     "Please designate all sectors with an asterisk (*), a sector group (ex. SG1) or a group of sectors (ex. "
     "1-4,7,9,12-14)",
     "*"},
};

// One answer to the prompt and its expected outcome. An empty optional is Cancel, which is kept
// apart from an empty text, although both end the command without a box.
struct AnswerCase {
  const char* name;
  std::optional<std::string> answer;
  std::vector<Answer> boxAnswers;  // to the boxes the answer brings up, in order
  bool reportWritten;
  size_t boxes;
};

// Group 3 is defined by the test below. Case and surrounding blanks do not matter in a group name,
// and a refused answer brings up one box.
const AnswerCase kAnswers[] = {
    {"a sector group", std::string("SG3"), {}, true, 0},
    {"a group in lower case with blanks", std::string(" sg3 "), {}, true, 0},
    {"every sector", std::string("*"), {}, true, 0},
    {"a group without a number, then Cancel", std::string("SGAB"), {Answer::Cancel}, false, 1},
    {"five characters go to the parser", std::string("SG123"), {Answer::OK}, false, 1},
    {"an empty answer", std::string(""), {}, false, 0},
    {"Cancel", std::nullopt, {}, false, 0},
};

TEST(SectorPrompts, EachCommandOnEachAnswer) {
  for (const Command& command : kCommands) {
    for (const AnswerCase& a : kAnswers) {
      // A fresh fixture for each pair, so that the prompts, boxes, tabs and grid rows counted
      // below belong to this command and this answer alone.
      ReportFixture f;
      f.s.model.SectorGroupDefs[3].set("1-2");
      f.ui.Input(a.answer);
      for (Answer b : a.boxAnswers) f.ui.Answer(b);
      ReportContext ctx = f.Context();
      command.run(ctx);
      const std::string what = std::string(command.code) + ", " + a.name;
      ASSERT_EQ(f.ui.prompts.size(), 1u) << what;
      EXPECT_EQ(f.ui.prompts[0].prompt, command.prompt) << what;
      EXPECT_EQ(f.ui.prompts[0].defaultText, command.defaultText) << what;
      EXPECT_EQ(f.ui.prompts[0].title, "") << what;
      EXPECT_EQ(f.s.run.ReportCode, command.code) << what;
      EXPECT_EQ(f.ui.boxes.size(), a.boxes) << what;
      // Queued answers left over would mean that an expected box never came up.
      EXPECT_TRUE(f.ui.AllAnswersUsed()) << what;
      if (a.reportWritten) {
        EXPECT_EQ(f.window.tabs, std::vector<int>{kTabReport}) << what;
        EXPECT_GT(f.grids.spReport.RowCount(), 0) << what;
      } else {
        EXPECT_TRUE(f.window.tabs.empty()) << what;
        EXPECT_EQ(f.grids.spReport.RowCount(), 0) << what;
      }
    }
  }
}

TEST(SectorPrompts, RetryAsksAgainWithTheDefault) {
  ReportFixture f;
  // The script plays in order: a bad answer, Retry in the box it causes, then a valid sector
  // number.
  f.ui.Input("SGx1").Answer(Answer::Retry).Input("1");
  ReportContext ctx = f.Context();
  MnuRptSectorSummary(ctx);
  ASSERT_EQ(f.ui.boxes.size(), 1u);
  EXPECT_EQ(f.ui.boxes[0].text, "SGx1 is not a valid sector designation");
  EXPECT_EQ(f.ui.boxes[0].buttons, MsgButtons::RetryCancel);
  ASSERT_EQ(f.ui.prompts.size(), 2u);
  // The second prompt offers the command's default again, not the text that was refused.
  EXPECT_EQ(f.ui.prompts[1].defaultText, "*");
  EXPECT_EQ(f.grids.spReport.RowCount(), 9);
}

// A failed preamble (here a Balance model without an open facility has no volume) ends each
// command before its prompt.
TEST(SectorPrompts, PreambleStopEndsBeforeThePrompt) {
  for (const Command& command : kCommands) {
    ReportFixture f;
    for (size_t i = 1; i <= 3; ++i) f.s.model.ClosedFlag[i] = true;
    // Answers whatever boxes the preamble brings up, since their number is not what is tested
    // here.
    f.ui.AnswerAllWith(Answer::OK);
    ReportContext ctx = f.Context();
    command.run(ctx);
    EXPECT_TRUE(f.ui.prompts.empty()) << command.code;
    EXPECT_TRUE(f.window.tabs.empty()) << command.code;
    // The busy pointer must be released on this early way out as well, so its depth is back at 0.
    EXPECT_EQ(f.ui.BusyDepth(), 0) << command.code;
  }
}

}  // namespace
}  // namespace tavri
