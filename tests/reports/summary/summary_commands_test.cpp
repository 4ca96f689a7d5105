#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "reports/report_fixture.h"
#include "reports/summary/hand_overs.h"
#include "reports/summary/market_profile.h"
#include "reports/summary/totals.h"
#include "support/sheet_dump.h"

namespace tavri {
namespace {

// What a stand-in report saw when the command handed over to it.
struct HandOver {
  std::string report;
  // Read at the moment of the call, which proves the code was set before the hand-over.
  std::string code;
  // The chain mode or profile kind as text; empty for the neighbourhood report, which takes no
  // argument.
  std::string argument;
  friend bool operator==(const HandOver&, const HandOver&) = default;
};
std::vector<HandOver> handOvers;

void RecordChain(ReportContext& ctx, int16_t mode) {
  handOvers.push_back({"RptChainSummary", ctx.s.run.ReportCode, std::to_string(mode)});
}
void RecordNbhd(ReportContext& ctx) { handOvers.push_back({"ShowNbhdReport", ctx.s.run.ReportCode, ""}); }
void RecordProfile(ReportContext& ctx, std::string_view kind) {
  handOvers.push_back({"RptMktProfile", ctx.s.run.ReportCode, std::string(kind)});
}

struct SummaryCommands : ReportFixture, ::testing::Test {
  // Without this, records from an earlier test in the same process would show up in the next.
  SummaryCommands() { handOvers.clear(); }
};

// Every command of the Summary, Chain, Neighbourhood and Marketplace Profile menus.
const std::vector<std::pair<std::string, std::function<void(ReportContext&)>>>& Commands() {
  // Built once and reused; the entries get their context as an argument, so they hold no reference
  // to a fixture that has gone.
  static const std::vector<std::pair<std::string, std::function<void(ReportContext&)>>> commands = {
      {"G1", [](ReportContext& c) { MnuRptSum(c, 1); }},
      {"G2", [](ReportContext& c) { MnuRptSum(c, 2); }},
      {"C1", [](ReportContext& c) { MnuRptChainSummary(c, RecordChain); }},
      {"C2", [](ReportContext& c) { MnuRptChainSummaryP(c, RecordChain); }},
      {"N3", [](ReportContext& c) { MnuRptNeighborhood(c, RecordNbhd); }},
      {"MP1", [](ReportContext& c) { MnuRptMarketPro(c, 1, RecordProfile); }},
      {"MP2", [](ReportContext& c) { MnuRptMarketPro(c, 2, RecordProfile); }},
      {"MP3", [](ReportContext& c) { MnuRptMarketPro(c, 3, RecordProfile); }},
      {"MP4", [](ReportContext& c) { MnuRptMarketPro(c, 4, RecordProfile); }},
  };
  return commands;
}

// The first loop aborts at the commit, with no message at all; the second lets the commit pass and
// fails the totals, with one message. Neither may reach a report or change the code.
TEST_F(SummaryCommands, AFailedCommitOrFailedTotalsStopEveryCommandSilentlyKeepingTheOldCode) {
  for (const auto& [code, run] : Commands()) {
    SCOPED_TRACE(code);
    s.run.ReportCode = "F3";
    grids.spReport.SetRowCount(1);
    grids.spReport.SetColCount(1);
    grids.spReport.SetText(1, 1, "previous report");
    ReportContext ctx = Context();
    // Stands in for a commit that fails: the commands learn of it only through the abort flag.
    ctx.checkLast = [this] { s.run.AbortFlag = true; };
    run(ctx);
    EXPECT_EQ(s.run.ReportCode, "F3");
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_TRUE(ui.prompts.empty());
    EXPECT_EQ(grids.spReport.DisplayText(1, 1), "previous report");
    // Left raised, the flag would carry over into the totals loop.
    s.run.AbortFlag = false;
  }
  // With no volume in any of the three facilities, the market totals cannot be formed.
  for (int f = 1; f <= 3; ++f) s.model.Facilities[static_cast<size_t>(f)].ObservedVolume = 0;
  for (const auto& [code, run] : Commands()) {
    SCOPED_TRACE(code);
    s.run.ReportCode = "F3";
    ui.Answer(Answer::OK);  // the market totals' own message
    ReportContext ctx = Context();
    run(ctx);
    EXPECT_TRUE(s.run.TotalsFailed);
    EXPECT_EQ(s.run.ReportCode, "F3");
    EXPECT_EQ(ui.TakeTexts().size(), 1u);
    EXPECT_TRUE(ui.prompts.empty());
  }
  EXPECT_TRUE(handOvers.empty());
  EXPECT_TRUE(window.tabs.empty());
}

TEST_F(SummaryCommands, HandOversSeeTheirCodeAlreadySet) {
  for (const auto& [code, run] : Commands()) {
    if (code == "G1" || code == "G2" || code == "MP3" || code == "MP4") continue;
    ReportContext ctx = Context();
    run(ctx);
  }
  const std::vector<HandOver> expected = {
      {"RptChainSummary", "C1", "1"}, {"RptChainSummary", "C2", "3"}, {"ShowNbhdReport", "N3", ""},
      {"RptMktProfile", "MP1", "St"}, {"RptMktProfile", "MP2", "Ch"},
  };
  EXPECT_EQ(handOvers, expected);
  EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(SummaryCommands, TheMarketplaceProfilesWriteTheReportTab) {
  for (int index : {1, 2}) {
    ReportContext ctx = Context();
    grids.spReport.SetRowCount(1);
    // Without a third argument the command runs the real profile instead of a recorder.
    MnuRptMarketPro(ctx, index);
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_EQ(s.run.ReportCode, index == 1 ? "MP1" : "MP2");
    EXPECT_EQ(window.ShownTab(), kTabReport);
    EXPECT_EQ(grids.spReport.DisplayText(3, 1), "Population and Potential Profile");
    EXPECT_EQ(grids.spReport.DisplayText(2, 50), index == 1 ? "COMPETITION" : "Chains");
  }
}

TEST_F(SummaryCommands, TheMarketplaceProfileRefusesAModelWithoutFacilitiesBeforeItsPreamble) {
  s.model.Header.FacilityCount = 0;
  s.run.ReportCode = "F3";
  // Staying at 0 shows that the refusal comes before the commit.
  int commits = 0;
  for (int index = 1; index <= 4; ++index) {
    ReportContext ctx = Context();
    ctx.checkLast = [&] { ++commits; };
    ui.Answer(Answer::OK);
    MnuRptMarketPro(ctx, index, RecordProfile);
    EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{"You must have facilities for the Market Profile Report."});
  }
  EXPECT_EQ(commits, 0);
  EXPECT_EQ(s.run.ReportCode, "F3");
  EXPECT_TRUE(handOvers.empty());
}

// The commit count rises by two per command, 2 after MP3 and 4 after MP4, because the preamble
// runs a second time inside each.
TEST_F(SummaryCommands, StoreOnlyAndTheSummaryRunThePreambleAgain) {
  int commits = 0;
  ReportContext ctx = Context();
  ctx.checkLast = [&] { ++commits; };
  ui.Input("0");
  MnuRptMarketPro(ctx, 3);
  EXPECT_EQ(commits, 2);
  EXPECT_EQ(s.run.ReportCode, "MP3");
  MnuRptMarketPro(ctx, 4);
  EXPECT_EQ(commits, 4);
  // The code ends as MPS, not MP4, since the summary sets its own.
  EXPECT_EQ(s.run.ReportCode, "MPS");
  EXPECT_EQ(window.ShownTab(), kTabReport);
  EXPECT_FALSE(window.reDoVisible);
  // The queued input must have been consumed, so a prompt that no longer appears fails here.
  EXPECT_TRUE(ui.AllAnswersUsed());
}

}  // namespace
}  // namespace tavri
