/*
 * Checks the steps that the single-facility commands share before a report is built: the table of
 * commands, the gate that runs the preamble and sets the report code, and the question for the
 * facility key. The tests queue answers in a scripted user and then look at the outcome, the
 * messages, the report code and the old sheet, because a command that ends early must leave
 * different things untouched depending on where it stopped.
 */
#include "reports/single/single_facility_commands.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "reports/single/market_share_volume.h"
#include "../report_fixture.h"

namespace tavri {
namespace {

class SingleFacilityCommands : public ::testing::Test, public ReportFixture {
 protected:
  SingleFacilityCommands() {
    // Two facilities share the key 12.5; the first of them is reported.
    s.model.Facilities[2].MapKey = 1250;
    s.model.Facilities[3].MapKey = 1250;
  }

  // Counts the runs of checkLast, which shows how often the preamble has been gone through.
  ReportContext CountingContext() {
    ReportContext ctx = Context();
    ctx.checkLast = [this] { ++commits; };
    return ctx;
  }

  int commits = 0;
};

TEST(SingleFacilityCommandTable, FindsEachCodesRow) {
  // Compares addresses, so the lookup must return the table's own row and not just an equal one.
  for (const SingleFacilityCommand& c : kSingleFacilityCommands) EXPECT_EQ(&SingleFacilityCommandFor(c.code), &c);
  EXPECT_THROW(SingleFacilityCommandFor("1F5"), std::logic_error);
}

// Keys are held in hundredths, so 12.504 becomes 1250.4 and rounds to 1250, the key 12.5. With the
// upper limit on, 99999.99 is already refused as invalid, while 99999.98 is looked up and not
// found. Answers too large for a double must still end in one of the two messages.
TEST_F(SingleFacilityCommands, KeyAnswers) {
  struct Case {
    const char* answer;
    bool upperLimit;
    int facility;  // 0: refused with the message
    std::string message;
  };
  const Case cases[] = {
      {"12.5", false, 2, ""},
      {"12.50", false, 2, ""},
      {"12.504", false, 2, ""},
      {" 12.5 ", true, 2, ""},
      {"1", false, 1, ""},
      {"abc", false, 0, " The facility map key must be a number"},
      {"12.5.1", true, 0, " The facility map key must be a number"},
      {"777", false, 0, "777 cannot be found"},
      {"100000", true, 0, "100000 is not a valid facilty number."},
      {"100000", false, 0, "100000 cannot be found"},
      {"99999.99", true, 0, "99999.99 is not a valid facilty number."},
      {"99999.98", true, 0, "99999.98 cannot be found"},
      {"1e400", true, 0, "1e400 is not a valid facilty number."},
      {"-1e400", true, 0, "-1e400 cannot be found"},
      // 3E+9 hundredths lies beyond the 32-bit keys, so no facility can have it.
      {"30000000", false, 0, "30000000 cannot be found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    ui.Input(c.answer);
    // Cancel ends the question after a refusal; an accepted key opens no box, so nothing is queued
    // for it.
    if (c.facility == 0) ui.Answer(Answer::Cancel);
    const FacilityKeyAnswer got = AskFacilityKey(s, ui, "Growth Pattern Report", c.upperLimit);
    ASSERT_EQ(ui.prompts.size(), 1u);
    EXPECT_EQ(ui.prompts[0].prompt, "For which facility?  (please put in the facility map key)");
    EXPECT_EQ(ui.prompts[0].title, "Growth Pattern Report");
    EXPECT_EQ(ui.prompts[0].defaultText, "");
    if (c.facility > 0) {
      EXPECT_EQ(got.outcome, KeyOutcome::Found);
      EXPECT_EQ(got.facility, c.facility);
      EXPECT_TRUE(ui.boxes.empty());
    } else {
      EXPECT_EQ(got.outcome, KeyOutcome::End);
      ASSERT_EQ(ui.boxes.size(), 1u);
      EXPECT_EQ(ui.boxes[0].text, c.message);
      EXPECT_EQ(ui.boxes[0].title, "");
      EXPECT_EQ(ui.boxes[0].buttons, MsgButtons::RetryCancel);
      EXPECT_EQ(ui.boxes[0].icon, MsgIcon::None);
    }
    // Each case expects exactly one prompt and at most one box, so both logs are emptied here.
    ui.prompts.clear();
    ui.boxes.clear();
  }
}

TEST_F(SingleFacilityCommands, EmptyAnswerOrCancelEndsWithoutAMessage) {
  // The first is an empty text, the second a cancelled prompt with no text at all.
  for (std::optional<std::string> answer : {std::optional<std::string>(""), std::optional<std::string>()}) {
    ui.Input(answer);
    EXPECT_EQ(AskFacilityKey(s, ui, "t", false).outcome, KeyOutcome::End);
  }
  EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(SingleFacilityCommands, RetryRunsThePreambleAgainAndCancelKeepsTheOldSheet) {
  grids.spReport.SetRowCount(3);
  grids.spReport.SetColCount(3);
  grids.spReport.SetText(1, 1, "previous report");
  s.run.ReportCode = "F3";
  ui.Input("abc").Answer(Answer::Retry).Input("777").Answer(Answer::Retry).Input(std::nullopt);
  ReportContext ctx = CountingContext();
  MnuRptMSVolDist(ctx);
  // Each Retry starts the command over and not just the question, so three questions mean three
  // commits.
  EXPECT_EQ(commits, 3);
  EXPECT_EQ(ui.prompts.size(), 3u);
  EXPECT_EQ(ui.prompts[2].title, "Market Shares By Distance");
  EXPECT_EQ(ui.TakeTexts(),
            (std::vector<std::string>{" The facility map key must be a number", "777 cannot be found"}));
  // The code is set before the key is asked, so it has changed although the old sheet is still
  // there.
  EXPECT_EQ(s.run.ReportCode, "1F1b");
  EXPECT_EQ(grids.spReport.DisplayText(1, 1), "previous report");
  EXPECT_TRUE(window.tabs.empty());
  EXPECT_TRUE(ui.AllAnswersUsed());
}

TEST_F(SingleFacilityCommands, AFailedCommitEndsBeforeTheCode) {
  s.run.ReportCode = "F3";
  ReportContext ctx = Context();
  // Sets the abort flag as a failed commit would; the gate must then return false before it
  // touches the report code.
  ctx.checkLast = [this] { s.run.AbortFlag = true; };
  for (const SingleFacilityCommand& c : kSingleFacilityCommands) EXPECT_FALSE(ReportGate(ctx, c));
  EXPECT_EQ(s.run.ReportCode, "F3");
  EXPECT_TRUE(ui.prompts.empty());
  // The busy state must be closed again on this early way out too.
  EXPECT_EQ(ui.BusyDepth(), 0);
}

TEST_F(SingleFacilityCommands, FailedTotalsStopOnlyTheCommandsThatTestThem) {
  // Without any observed volume the totals fail.
  for (int f = 1; f <= 3; ++f) s.model.Facilities[static_cast<size_t>(f)].ObservedVolume = 0;
  for (const SingleFacilityCommand& c : kSingleFacilityCommands) {
    SCOPED_TRACE(std::string(c.code));
    // Emptied for each command, so that a code left by the one before cannot pass for this one's.
    s.run.ReportCode.clear();
    ui.Answer(Answer::OK);
    ReportContext ctx = Context();
    EXPECT_EQ(ReportGate(ctx, c), !c.stopsOnTotalsFailed);
    EXPECT_TRUE(s.run.TotalsFailed);
    EXPECT_EQ(s.run.ReportCode, c.stopsOnTotalsFailed ? "" : std::string(c.code));
  }
  // Written out apart from the table, so a changed flag in a row is noticed; the loop above takes
  // its expectation from the flag itself and would not see it.
  const std::vector<std::string> goOn = {"1F3", "1F4", "1F9", "1F10", "1F11"};
  for (const SingleFacilityCommand& c : kSingleFacilityCommands) {
    EXPECT_EQ(!c.stopsOnTotalsFailed, std::find(goOn.begin(), goOn.end(), c.code) != goOn.end()) << c.code;
  }
}

}  // namespace
}  // namespace tavri
