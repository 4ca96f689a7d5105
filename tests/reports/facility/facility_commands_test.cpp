// What the six facility commands share: the preamble, the ReportCode set before the prompt, the
// facility prompt (text, title, default, placement), Cancel and a refused designation leaving the
// Report tab as it was, and the model and calculation left unchanged.
#include <gtest/gtest.h>

#include <functional>

#include "reports/facility/comp_info.h"
#include "reports/facility/growth_multi.h"
#include "reports/facility/projected_marketplace_commands.h"
#include "reports/facility/store_concentration.h"
#include "reports/prepare_report.h"
#include "reports/stores_in_operation.h"
#include "reports/report_fixture.h"
#include "support/case_names.h"
#include "support/session_snapshot.h"

namespace tavri {
namespace {

// One row per command, holding what differs between them; the parameterized tests below run once
// for each row.
struct CommandCase {
  const char* name;
  void (*run)(ReportContext&);
  const char* code;
  // Makes the fixture prepare a Tactics session with a forecast.
  bool tactics;
  const char* prompt;
  const char* title;
  InputPlacement placement;
  // Answers the command asks for before the facility prompt.
  void (*before)(ScriptedUi&);
  // Boxes a report that ran shows (the writers to come say so).
  int reportBoxes;
};
TAVRI_CASE_PRINTS_ITS_NAME(CommandCase)

void Nothing(ScriptedUi&) {}
// Answers a message box, so it adds nothing to ui.prompts; Forecast1 answers an input prompt and
// does.
void TotalsNo(ScriptedUi& ui) { ui.Answer(Answer::No); }
void Forecast1(ScriptedUi& ui) { ui.Input("1"); }

// The prompt is kept as a bare pointer without a length, so the text behind data() must end in a
// null character for the comparisons to work. A new command needs its row here, with "before"
// answering whatever it asks ahead of the facilities.
const CommandCase kCommands[] = {
    {"StoreConcentration", MnuRptStoreConcentration, "F8", false, kFacilityDesignationPrompt.data(), "",
     InputPlacement::System, Nothing, 0},
    {"CompInfoMapKey", MnuRptCompInfoMK, "F6", false, kFacilityDesignationPrompt.data(), kCompInfoPromptTitle,
     InputPlacement::System, Nothing, 0},
    {"CompInfoName", MnuRptCompInfoName, "F7", false, kFacilityDesignationPrompt.data(), kCompInfoPromptTitle,
     InputPlacement::System, Nothing, 0},
    {"ProjectedMarketplace", MnuRptProjMktSelFacil, "F1", true, kFacilityDesignationPrompt.data(), "",
     InputPlacement::HalfWindowDown, TotalsNo, 1},
    {"ProjectedMatrix", MnuRptProjMktMatrix, "F2", true, kFacilityDesignationPrompt.data(), "", InputPlacement::System,
     Nothing, 1},
    {"GrowthMulti", MnuRptGrowthMulti, "F10", true, kGrowthFacilityPrompt, "", InputPlacement::System, Forecast1, 0},
};

// Five tests on six commands make 30 runs, each with a session of its own.
class FacilityCommand : public ::testing::TestWithParam<CommandCase>, public ReportFixture {
 protected:
  FacilityCommand() {
    if (GetParam().tactics) {
      s.run.ModelKind = "Tactics";
      s.run.MarketDate = {3, 2009};
      ForecastStrategy& f = s.model.Forecasts[1];
      f.Name.set("Steady");
      // Forecast1 picks this strategy, and the growth report refuses one that does not cover three
      // years.
      f.Years = 3;
      f.CalcMethod = 1;
      for (size_t y = 1; y <= 3; ++y) f.EndFactors[y] = 1;
      s.model.ForecastCount = 1;
    }
    // Leaves a small earlier report on the sheet. Tests look for "previous" in cell (1, 1) to show
    // that a command which stopped early wrote nothing there.
    R().SetRowCount(2);
    R().SetColCount(2);
    R().SetText(1, 1, "previous");
  }
  Sheet& R() { return grids.spReport; }
  void Run() {
    ReportContext ctx = Context();
    GetParam().run(ctx);
  }
};

TEST_P(FacilityCommand, CancelAtThePromptEndsSilentlyWithItsCodeSet) {
  const CommandCase& c = GetParam();
  c.before(ui);
  // An empty optional plays the Cancel button, as opposed to an empty answer.
  ui.Input(std::nullopt);
  Run();
  EXPECT_EQ(s.run.ReportCode, c.code);
  // F10 asks for its forecast through an input prompt first, hence two. The code is wrapped in
  // std::string because comparing two char pointers would compare addresses.
  ASSERT_EQ(ui.prompts.size(), std::string(c.code) == "F10" ? 2u : 1u);
  const LoggedPrompt& p = ui.prompts.back();
  EXPECT_EQ(p.prompt, c.prompt);
  EXPECT_EQ(p.title, c.title);
  EXPECT_EQ(p.defaultText, "*");
  EXPECT_EQ(p.placement, c.placement);
  EXPECT_EQ(R().DisplayText(1, 1), "previous");
  // No tab was brought up, so the user stays where the command was called.
  EXPECT_TRUE(window.tabs.empty());
  // Fails if the command skipped a question that was scripted for it.
  EXPECT_TRUE(ui.AllAnswersUsed());
}

TEST_P(FacilityCommand, AFiveCharacterFgAnswerGoesToTheParser) {
  const CommandCase& c = GetParam();
  c.before(ui);
  // Although it starts with FG, this answer is not turned down by the prompt's own check: the
  // parser gets it, reads it as a chain name and reports that none matches.
  ui.Input("FG123");
  ui.Answer(Answer::OK);  // the parser's message
  Run();
  // The refused text is still stored as the designation.
  EXPECT_EQ(s.selection.DesignationText, "FG123");
  ASSERT_FALSE(ui.boxes.empty());
  EXPECT_EQ(ui.boxes.back().text, "Chain name FG123 not found");
  EXPECT_EQ(R().DisplayText(1, 1), "previous");
  EXPECT_TRUE(ui.AllAnswersUsed());
}

TEST_P(FacilityCommand, AnFgAnswerWithoutANumberAsksAgainWithTheSamePrompt) {
  const CommandCase& c = GetParam();
  c.before(ui);
  // The leading blank and the small letters do not hide the FG, and the message quotes the answer
  // as typed. Retry brings the prompt back, and the final Cancel ends the loop.
  ui.Input(" fgX").Answer(Answer::Retry).Input(std::nullopt);
  Run();
  ASSERT_GE(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes.back().text, " fgX is not a valid facility designation");
  EXPECT_EQ(ui.boxes.back().buttons, MsgButtons::RetryCancel);
  // Counted from the end, because F10 has its forecast prompt in front of the two facility
  // prompts.
  const size_t n = ui.prompts.size();
  ASSERT_GE(n, 2u);
  EXPECT_EQ(ui.prompts[n - 1].prompt, ui.prompts[n - 2].prompt);
  EXPECT_EQ(ui.prompts[n - 1].defaultText, "*");
  EXPECT_EQ(ui.prompts[n - 1].placement, c.placement);
  EXPECT_TRUE(ui.AllAnswersUsed());
}

TEST_P(FacilityCommand, APreambleStopAsksNothing) {
  s.run.ReportCode = "X1";
  // Run() is not used here, since the context needs its own checkLast before the command starts.
  ReportContext ctx = Context();
  ctx.checkLast = [this] { s.run.AbortFlag = true; };  // the last edit was refused
  GetParam().run(ctx);
  EXPECT_TRUE(ui.prompts.empty());
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_EQ(s.run.ReportCode, "X1");
}

TEST_P(FacilityCommand, TheReportLeavesModelAndCalculationAsThePreambleLeftThem) {
  const CommandCase& c = GetParam();
  {
    ReportContext ctx = Context();
    // The preamble may calculate and so change the session. Running it before the snapshot leaves
    // only the report's own changes to be found.
    ASSERT_TRUE(PrepareReport(ctx));
  }
  const SessionSnapshot before = SessionSnapshot::Take(s);
  c.before(ui);
  ui.Input("*");
  // Only the two projected marketplace commands show a box of their own once the report has run.
  for (int k = 0; k < c.reportBoxes; ++k) ui.Answer(Answer::OK);
  Run();
  EXPECT_TRUE(ui.AllAnswersUsed());
  // Only model, calculation and market date are compared; the selection and the report code are
  // meant to change.
  EXPECT_TRUE(SameState(before, SessionSnapshot::Take(s), kSnapModel | kSnapCalc | kSnapMarketDate));
  EXPECT_EQ(s.selection.DesignationText, "*");
  EXPECT_EQ(s.selection.Count, 3);
}

// Test names must be unique and made of letters, digits and underscores, so a row's name has to
// keep to that.
INSTANTIATE_TEST_SUITE_P(Commands, FacilityCommand, ::testing::ValuesIn(kCommands),
                         [](const ::testing::TestParamInfo<CommandCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(ProjectedMarketplace, TotalsAskedFirstAndKeptThroughARetry) {
  ReportFixture f;
  f.s.run.ModelKind = "Tactics";
  // The answers are used in this order: Yes to the totals, a bad designation, Retry, then a good
  // one.
  f.ui.Answer(Answer::Yes).Input("FGx").Answer(Answer::Retry).Input("3,1");
  ReportContext ctx = f.Context();
  const std::optional<ProjMktHandOver> handOver = AskProjMktSelFacil(ctx);
  ASSERT_TRUE(handOver);
  EXPECT_FALSE(handOver->matrix);
  EXPECT_TRUE(handOver->totals);
  // The totals question and the retry box. A third box would mean that Retry had asked for the
  // totals again.
  ASSERT_EQ(f.ui.boxes.size(), 2u);
  EXPECT_EQ(f.ui.boxes[0].text, kReportTotalsQuestion);
  EXPECT_EQ(f.ui.boxes[0].buttons, MsgButtons::YesNo);
  EXPECT_EQ(f.ui.boxes[0].title, "");
  EXPECT_EQ(f.ui.prompts.size(), 2u);
  EXPECT_EQ(f.s.run.ReportCode, "F1");
  EXPECT_EQ(f.s.selection.Count, 2);
  // The list keeps the order typed, 3 before 1, and starts at index 1.
  EXPECT_EQ(f.s.selection.FacilityList[1], 3);
  EXPECT_EQ(f.s.selection.FacilityList[2], 1);
}

TEST(ProjectedMarketplace, NoTotalsAndStarHandsEveryFacilityOver) {
  ReportFixture f;
  f.ui.Answer(Answer::No).Input("*");
  ReportContext ctx = f.Context();
  const std::optional<ProjMktHandOver> handOver = AskProjMktSelFacil(ctx);
  ASSERT_TRUE(handOver);
  EXPECT_FALSE(handOver->totals);
  EXPECT_EQ(f.s.selection.Count, 3);
}

TEST(ProjectedMarketplaceMatrix, AsksOnlyForTheFacilitiesAndHandsOverToTheMatrix) {
  ReportFixture f;
  f.ui.Input("2");
  ReportContext ctx = f.Context();
  const std::optional<ProjMktHandOver> handOver = AskProjMktMatrix(ctx);
  ASSERT_TRUE(handOver);
  EXPECT_TRUE(handOver->matrix);
  // Unlike F1, this command puts no totals question.
  EXPECT_TRUE(f.ui.boxes.empty());
  EXPECT_EQ(f.s.run.ReportCode, "F2");
  EXPECT_EQ(f.s.selection.Count, 1);
}

}  // namespace
}  // namespace tavri
