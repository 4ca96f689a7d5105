/*
 * Exercises the commands that ask for a scenario change and append it as one coded row to the
 * Tactics window. Each test queues the inputs and message answers first, then runs the command,
 * then compares the rows, the prompts and the messages. The commands share one session, user
 * interface and editor within a fixture, so queued inputs are taken in order across several runs.
 * Refused or cancelled entries must leave the rows as they were.
 */
#include "writer/tactics_rows/scenario_rows.h"

#include <gtest/gtest.h>

#include "session/vocabulary.h"
#include "writer/editor/fi_command.h"
#include "writer/editor/fi_editor.h"
#include "writer/editor/fi_file.h"
#include "writer_fixture.h"

namespace tavri {
namespace {

using Texts = std::vector<std::string>;
using Command = void (*)(FICommandContext&);

// The writer market in Tactics mode (field year 2003, a market float of 1,000) and the Tactics
// window holding five rows, the second active.
struct ScenarioFixture {
  // The vocabulary set goes to the fixture, the system header and the run's word list, which have
  // to agree. The field year of 2003 becomes the lowest year the year command accepts, and the
  // float of 1,000 the amount above which a release draws a warning.
  explicit ScenarioFixture(int16_t vocabularySet = 1)
      : fx({.modelKind = "Tactics", .vocabularySet = vocabularySet, .closed = {3}, .closedWithoutVolume = {}}) {
    fx.s.sys.SysHeader.VocabularySet = vocabularySet;
    fx.s.run.Vocabulary = MakeVocabularyWords(vocabularySet);
    fx.s.model.Header.FieldYear = 2003;
    fx.s.calc.MarketTotals.Float = 1000;
    SetUpFIGrid(ed);
    SetFIRows(ed.spFI, {"$ 1", "$ 2", "$ 3", "$ 4", "$ 5"});
    ed.spFI.SetActiveCell(1, 2);
  }

  void Run(Command command) {
    FICommandContext c{fx.s, fx.ui, fx.pool, ed, {}, nullptr, nullptr, nullptr};
    command(c);
  }
  // The row appended, "" when none was, "?" when the rows changed otherwise.
  std::string Added() const {
    const Texts rows = FIRows(ed.spFI);
    const Texts before = {"$ 1", "$ 2", "$ 3", "$ 4", "$ 5"};
    if (rows == before) return "";
    // A row inserted higher up also makes six rows but shifts the first five, so it falls through
    // to the "?".
    if (rows.size() == 6 && Texts(rows.begin(), rows.begin() + 5) == before) return rows[5];
    return "?";
  }

  WriterFixture fx;
  // Must stay declared before the editor, which is constructed with it; members are initialised in
  // the order of their declaration.
  ReportWriterState writer;
  FIEditor ed{FIKind::Tactics, writer};
};

struct Case {
  Command command;
  // Answers to the prompts in order. An empty optional cancels the prompt, which differs from
  // confirming an empty text.
  std::vector<std::optional<std::string>> inputs;
  std::vector<Answer> answers;
  std::string row;  // "" for no row
  Texts messages;
};

// Every case gets a fixture of its own, so no row, selection or queued answer carries over to the
// next.
void ExpectCases(const std::vector<Case>& cases, int16_t vocabularySet = 1) {
  for (const Case& c : cases) {
    ScenarioFixture f(vocabularySet);
    for (const auto& i : c.inputs) f.fx.ui.Input(i);
    for (Answer a : c.answers) f.fx.ui.Answer(a);
    f.Run(c.command);
    const std::string label = c.inputs.empty() ? "<none>" : c.inputs[0].value_or("<cancel>");
    // An answer left over would mean that the command stopped earlier than the case expects.
    EXPECT_TRUE(f.fx.ui.AllAnswersUsed()) << label;
    EXPECT_EQ(f.Added(), c.row) << label;
    EXPECT_EQ(f.fx.ui.Texts(), c.messages) << label;
  }
}

TEST(ScenarioRows, OpenAndCloseFacilities) {
  // The designation is trimmed but otherwise copied as typed, so fg2 keeps its small letters. A
  // malformed group brings a message whose Retry asks again and whose Cancel ends the command; a
  // cancelled prompt or an empty entry ends it silently.
  ExpectCases({
      {CmdOpenFacil, {" 2 "}, {}, "O 2", {}},
      {CmdCloseFacil, {"*"}, {}, "C *", {}},
      {CmdCloseFacil, {"fg2"}, {}, "C fg2", {}},
      {CmdOpenFacil, {"2-4,Gamma Grocers"}, {}, "O 2-4,Gamma Grocers", {}},
      {CmdOpenFacil, {std::nullopt}, {}, "", {}},
      {CmdOpenFacil, {""}, {}, "", {}},
      {CmdOpenFacil, {"FGx", "FG1"}, {Answer::Retry}, "O FG1", {"FGx is not a valid facility designation"}},
      {CmdCloseFacil, {"FGx"}, {Answer::Cancel}, "", {"FGx is not a valid facility designation"}},
      // The parser's own refusal ends the command without Retry.
      {CmdOpenFacil, {"Delta"}, {Answer::OK}, "", {"Chain name DELTA not found"}},
  });
  // Both commands share the prompt and differ in its title.
  for (const auto& [command, title] :
       {std::pair<Command, std::string_view>{CmdOpenFacil, kOpenFacilityTitle}, {CmdCloseFacil, kCloseFacilityTitle}}) {
    ScenarioFixture f;
    f.fx.ui.Input(" 2 ");
    f.Run(command);
    ASSERT_EQ(f.fx.ui.prompts.size(), 1u);
    EXPECT_EQ(f.fx.ui.prompts[0].prompt, kScenarioFacilityPrompt);
    EXPECT_EQ(f.fx.ui.prompts[0].title, title);
    EXPECT_EQ(f.fx.ui.prompts[0].defaultText, "");
    // The session keeps the entry with its blanks, though the row is trimmed.
    EXPECT_EQ(f.fx.s.selection.DesignationText, " 2 ");
  }
}

TEST(ScenarioRows, AppendAfterTheLastRowAndOpenItForTyping) {
  ScenarioFixture f;
  f.fx.ui.Input("5");
  f.Run(CmdMonth);
  EXPECT_EQ(f.Added(), "M 5");
  // The second row was active, so landing on row 6 shows that the new row goes to the end and not
  // beside the active one.
  EXPECT_EQ(f.ed.spFI.ActiveRow(), 6);
  EXPECT_TRUE(f.ed.spFI.IsEditing());
}

TEST(ScenarioRows, MarketMonthAndYear) {
  const Answer retry = Answer::Retry;
  // Both limits are accepted and the first values beyond them refused. The row carries the trimmed
  // text and not a number formatted anew, so 1.4 stays 1.4. An entry of 40000, too large for a
  // 16-bit integer, gets the same message as any other bad entry.
  ExpectCases({
      {CmdMonth, {"12"}, {}, "M 12", {}},
      {CmdMonth, {" 1.4 "}, {}, "M 1.4", {}},
      {CmdMonth,
       {"13", "0", "1"},
       {retry, retry},
       "M 1",
       {"13 is not a valid month number (1-12)", "0 is not a valid month number (1-12)"}},
      {CmdMonth,
       {"-1", "40000", "x"},
       {retry, retry, Answer::Cancel},
       "",
       {"-1 is not a valid month number (1-12)", "40000 is not a valid month number (1-12)",
        "x is not a valid month number (1-12)"}},
      {CmdMonth, {std::nullopt}, {}, "", {}},
      {CmdYear, {"2003"}, {}, "Y 2003", {}},
      {CmdYear, {"2100"}, {}, "Y 2100", {}},
      {CmdYear,
       {"2002", "2101", "abc"},
       {retry, retry, Answer::Cancel},
       "",
       {"2002 is not a valid year (2003-2100)", "2101 is not a valid year (2003-2100)",
        "abc is not a valid year (2003-2100)"}},
      {CmdYear, {"40000"}, {Answer::Cancel}, "", {"40000 is not a valid year (2003-2100)"}},
  });
  ScenarioFixture f;
  f.fx.ui.Input("4").Input("2010");
  f.Run(CmdMonth);
  f.Run(CmdYear);
  EXPECT_EQ(f.fx.ui.prompts[0].prompt, kMarketMonthPrompt);
  EXPECT_EQ(f.fx.ui.prompts[0].title, "New Market Month");
  EXPECT_EQ(f.fx.ui.prompts[1].prompt, kMarketYearPrompt);
  EXPECT_EQ(f.fx.ui.prompts[1].title, "New Market Year");
  // Two rows have been added by now, for which Added would return "?", so the last row is read
  // directly.
  EXPECT_EQ(FIRows(f.ed.spFI).back(), "Y 2010");
}

TEST(ScenarioRows, AdjustFloat) {
  const Answer retry = Answer::Retry;
  // Sectors are asked for first, then the percentage, and Retry repeats just the question that
  // failed: after -99.5 and x the sector entry still stands. The percentage is written anew as a
  // number, 7.50 becoming 7.5. A value beyond the range of a single, such as 1e40, is reported as
  // not a number. SG99 has a valid form but no such group exists, so the command ends without
  // Retry.
  ExpectCases({
      {CmdAdjustFloat, {"*", "7.50"}, {}, "F * 7.5", {}},
      {CmdAdjustFloat, {" SG2 ", "-99"}, {}, "F SG2 -99", {}},
      {CmdAdjustFloat, {"1-3", "99"}, {}, "F 1-3 99", {}},
      {CmdAdjustFloat, {"*", "0.25"}, {}, "F * 0.25", {}},
      {CmdAdjustFloat,
       {"*", "-99.5", "x", "5"},
       {retry, retry},
       "F * 5",
       {"Float adjustment must be between -99 and 99", "Float adjustment must be a number. x is not a valid number"}},
      {CmdAdjustFloat,
       {"*", "1e40"},
       {Answer::Cancel},
       "",
       {"Float adjustment must be a number. 1e40 is not a valid number"}},
      {CmdAdjustFloat, {"sgx", "*", "5"}, {retry}, "F * 5", {"sgx is not a valid sector designation"}},
      {CmdAdjustFloat, {"SG99"}, {Answer::OK}, "", {" No such sector group number"}},
      {CmdAdjustFloat, {"*", std::nullopt}, {}, "", {}},
  });
  ScenarioFixture f;
  f.fx.ui.Input("*").Input("5");
  f.Run(CmdAdjustFloat);
  ASSERT_EQ(f.fx.ui.prompts.size(), 2u);
  EXPECT_EQ(f.fx.ui.prompts[0].prompt, kFloatSectorPrompt);
  EXPECT_EQ(f.fx.ui.prompts[0].title, "");
  // All sectors are offered as the default.
  EXPECT_EQ(f.fx.ui.prompts[0].defaultText, "*");
  EXPECT_EQ(f.fx.ui.prompts[1].prompt, "Adjust float by what percent?  A negative number reduces (releases) float.");
  EXPECT_EQ(f.fx.ui.prompts[1].title, "");
}

TEST(ScenarioRows, ReleaseFloat) {
  const std::string warning =
      "WARNING - The float amount to be released is currently greater then the total float in the market (1,000).";
  // More than the market's float is warned about but still added, and a negative amount passes
  // without a message. Text that is no number ends the command with no second prompt.
  ExpectCases({
      {CmdReleaseFloat, {" 250 "}, {}, "RF 250", {}},
      {CmdReleaseFloat, {"-5"}, {}, "RF -5", {}},
      {CmdReleaseFloat, {"1500"}, {Answer::OK}, "RF 1500", {warning}},
      {CmdReleaseFloat, {"lots"}, {Answer::OK}, "", {"The float amount must be numeric"}},
      {CmdReleaseFloat, {std::nullopt}, {}, "", {}},
  });
  ScenarioFixture f;
  f.fx.ui.Input("1500").Answer(Answer::OK);
  f.Run(CmdReleaseFloat);
  ASSERT_EQ(f.fx.ui.prompts.size(), 1u);
  EXPECT_EQ(f.fx.ui.prompts[0].prompt, "Please enter the amount of float you want released.");
  EXPECT_EQ(f.fx.ui.prompts[0].title, "Release Float");
  EXPECT_EQ(f.Added(), "RF 1500");  // the warning comes after the row

  ScenarioFixture little;
  // Half a unit counts as no float at all. No input is queued, since the command refuses before
  // asking for an amount.
  little.fx.s.calc.MarketTotals.Float = 0.5;
  little.fx.ui.Answer(Answer::OK);
  little.Run(CmdReleaseFloat);
  EXPECT_EQ(little.Added(), "");
  EXPECT_EQ(little.fx.ui.Texts(), Texts{"There is no float to release."});

  ScenarioFixture noSectors;
  // The float is still 1,000 here, so the refusal comes from the missing sectors alone.
  noSectors.fx.s.model.Header.SectorCount = 0;
  noSectors.fx.ui.Answer(Answer::OK);
  noSectors.Run(CmdReleaseFloat);
  EXPECT_EQ(noSectors.Added(), "");
  EXPECT_EQ(noSectors.fx.ui.Texts(), Texts{"You must have sectors in order to release float"});
}

TEST(ScenarioRows, NoiseWordsOfVocabularySetTwo) {
  // Set 2 changes the word in prompts, titles and messages, while the row codes such as RF stay
  // the same.
  ExpectCases(
      {
          {CmdAdjustFloat,
           {"*", "x"},
           {Answer::Cancel},
           "",
           {"Noise adjustment must be a number. x is not a valid number"}},
          {CmdReleaseFloat,
           {"1500"},
           {Answer::OK},
           "RF 1500",
           {"WARNING - The noise amount to be released is currently greater then the total noise in the market "
            "(1,000)."}},
      },
      2);
  ScenarioFixture f(2);
  // The first two inputs go to the adjustment and the third to the release, which makes the
  // release prompt number 2 counted from 0.
  f.fx.ui.Input("*").Input("5").Input("5");
  f.Run(CmdAdjustFloat);
  f.Run(CmdReleaseFloat);
  EXPECT_EQ(f.fx.ui.prompts[1].prompt, "Adjust noise by what percent?  A negative number reduces (releases) noise.");
  EXPECT_EQ(f.fx.ui.prompts[2].prompt, "Please enter the amount of noise you want released.");
  EXPECT_EQ(f.fx.ui.prompts[2].title, "Release Noise");
}

TEST(ScenarioRows, RowLongerThanTheWindowHoldsIsRefused) {
  ScenarioFixture f;
  // Grows by two characters from 1 and so stops at 201; with the code and blank in front the row
  // would have 203. Repeating a facility that exists keeps the designation valid, so that the
  // length is what fails.
  std::string list = "1";
  while (list.size() < 200) list += ",1";
  f.fx.ui.AnswerAllWith(Answer::OK);  // the parser's warnings about the repeated facility
  f.fx.ui.Input(list);
  f.Run(CmdOpenFacil);
  EXPECT_EQ(f.Added(), "");
  // The parser's warnings come first, so the refusal is looked for at the end.
  EXPECT_EQ(f.fx.ui.Texts().back(), "The resulting record is longer than the current 200 character maximum.");
}

}  // namespace
}  // namespace tavri
