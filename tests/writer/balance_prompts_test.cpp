/*
 * Plays a user's answers to BalAddRptRow, which asks the questions of one report and writes the
 * finished row into the Balance window. A test queues the typed answers and message box buttons on
 * the scripted ui, presses Add through PromptFixture, and then compares the added row and the
 * messages shown. Answers must be queued before the command runs, because it asks its questions
 * within the call. Chain lists come from ScriptedDialogs, and ExpectCases runs tables of such
 * scripts with a new fixture for each case.
 */
#include "writer/balance/balance_prompts.h"

#include <gtest/gtest.h>

#include <deque>

#include "session/vocabulary.h"
#include "writer/editor/fi_command.h"
#include "writer/editor/fi_editor.h"
#include "writer/editor/fi_file.h"
#include "writer_fixture.h"

namespace tavri {
namespace {

using Texts = std::vector<std::string>;

// Stands in for the chain list dialog and hands out the queued lists from the front, one per call.
// With nothing queued it answers "*", so a test that does not care about chains need not set it
// up. A queued empty list is something else: it is a user who cleared the list.
class ScriptedDialogs : public FIDialogs {
 public:
  std::vector<std::string> ChooseChains() override {
    ++shown;
    if (choices.empty()) return {"*"};
    // Copied before the pop, which destroys the front element.
    std::vector<std::string> c = choices.front();
    choices.pop_front();
    return c;
  }
  std::deque<std::vector<std::string>> choices;
  // Counts the calls, so a test can tell a row dropped after the dialog from one dropped before it
  // was reached.
  int shown = 0;
};

// The writer market (groups 1 to 4 of each kind defined, facilities keyed 1 to 5, facility 3 keyed
// 12.5 and closed) and the Balance window holding two rows.
struct PromptFixture {
  explicit PromptFixture(int16_t vocabularySet = 1) : fx({.vocabularySet = vocabularySet, .closed = {3}}) {
    fx.s.sys.SysHeader.VocabularySet = vocabularySet;
    // The words must match the set, since the sort column prompt takes the name of code 8 from
    // them.
    fx.s.run.Vocabulary = MakeVocabularyWords(vocabularySet);
    // In hundredths: rows and answers call this facility 12.5.
    fx.s.model.Facilities[3].MapKey = 1250;
    SetUpFIGrid(ed);
    SetFIRows(ed.spFI, {"$ one", "$ two"});
  }

  // The rows the command left, and whether it added exactly the one expected after the two.
  Texts Rows() const { return FIRows(ed.spFI); }
  // Runs the Add button of report n; answers are queued on fx.ui beforehand.
  void Add(int n, std::string_view aOrI = "A") {
    // The dialogs go in by pointer to the fixture's own object, so choices queued before the call
    // are seen by it.
    FICommandContext c{fx.s, fx.ui, fx.pool, ed, {}, nullptr, nullptr, &dialogs};
    // Reports are counted from 1 in the tests and from 0 by the command: B7 is passed as 6.
    BalAddRptRow(c, n - 1, aOrI);
  }
  // The row added, or "" when none was.
  std::string Added() const {
    // Valid for rows added at the end; after an insert the third row is an old one. Two rows mean
    // that nothing was added, and other counts give "?", which matches no expected row.
    const Texts rows = Rows();
    return rows.size() == 3 ? rows[2] : (rows.size() == 2 ? "" : "?");
  }

  WriterFixture fx;
  ReportWriterState writer;
  // Constructed from writer, which must therefore stay declared above it.
  FIEditor ed{FIKind::Balance, writer};
  ScriptedDialogs dialogs;
};

// In inputs, nullopt is a cancelled prompt and "" a prompt confirmed with nothing in it; the
// radius question treats both as a faulty answer. The answers are buttons pressed in message
// boxes.
struct Script {
  std::vector<std::optional<std::string>> inputs;
  std::vector<Answer> answers{};
};

// The inputs are queued before the answers although boxes come up between prompts, so the order
// inside each list counts but not the order between them. Leftover answers fail the test: they
// mean that the command asked less than the script expected.
PromptFixture& Play(PromptFixture& f, int n, const Script& script) {
  for (const auto& i : script.inputs) f.fx.ui.Input(i);
  for (Answer a : script.answers) f.fx.ui.Answer(a);
  f.Add(n);
  EXPECT_TRUE(f.fx.ui.AllAnswersUsed()) << "B" << n;
  return f;
}

// The messages include questions put in a message box, such as the sort question of B14.
struct Case {
  int n;
  Script script;
  std::string row;  // "" for no row
  Texts messages;
};

void ExpectCases(const std::vector<Case>& cases, int16_t vocabularySet = 1) {
  for (const Case& c : cases) {
    PromptFixture f(vocabularySet);
    Play(f, c.n, c.script);
    // Names the report and the first input, because many cases share a report number and a failure
    // would otherwise be hard to place.
    const std::string label =
        "B" + std::to_string(c.n) + " " + (c.script.inputs.empty() ? "" : c.script.inputs[0].value_or("<cancel>"));
    EXPECT_EQ(f.Added(), c.row) << label;
    EXPECT_EQ(f.fx.ui.Texts(), c.messages) << label;
  }
}

// Outer blanks are trimmed but the case is kept: " sg3 " is written as "sg3". A cancelled or empty
// prompt writes nothing and says nothing. A malformed group such as SGx brings a box that can ask
// again, while a fault found by the parser, such as SG99, is shown with OK and ends the command.
TEST(BalAddRptRow, DesignationQuestions) {
  ExpectCases({
      {1, {{"*"}}, "B1 *", {}},
      {3, {{" sg3 "}}, "B3 sg3", {}},
      {16, {{"1.5-3.5"}}, "B16 1.5-3.5", {}},
      {19, {{std::nullopt}}, "", {}},
      {19, {{""}}, "", {}},
      {3, {{"SGx", "SG1"}, {Answer::Retry}}, "B3 SG1", {"SGx is not a valid sector designation"}},
      {3, {{"SGx"}, {Answer::Cancel}}, "", {"SGx is not a valid sector designation"}},
      {3, {{"SG99"}, {Answer::OK}}, "", {" No such sector group number"}},
      {3, {{"SG100"}, {Answer::OK}}, "", {" Invalid sector group definition  - character 1"}},
      {2, {{"FG2"}}, "B2 FG2", {}},
      {12, {{"2-4,Gamma Grocers"}}, "B12 2-4,Gamma Grocers", {}},
      {8, {{"fgx"}, {Answer::Cancel}}, "", {"fgx is not a valid facility designation"}},
      {2, {{"Delta"}, {Answer::OK}}, "", {"Chain name DELTA not found"}},
  });
  PromptFixture f;
  Play(f, 1, {{"*"}});
  ASSERT_EQ(f.fx.ui.prompts.size(), 1u);
  EXPECT_EQ(f.fx.ui.prompts[0].prompt, kBalSectorPrompt);
  EXPECT_EQ(f.fx.ui.prompts[0].title, "");
  EXPECT_EQ(f.fx.ui.prompts[0].defaultText, "*");
  // The command leaves the designation in the session's selection, which is shared with the rest
  // of the writer.
  EXPECT_EQ(f.fx.s.selection.DesignationText, "*");
}

// Text that is no number and a number without a facility get different messages. The value
// 99999999999 does not fit 32 bits and must come out as not found, not as some wrapped key.
TEST(BalAddRptRow, FacilityKeys) {
  ExpectCases({
      {7, {{"12.5"}}, "B7 12.5", {}},  // a closed facility
      {7, {{"2"}}, "B7 2", {}},
      {7, {{"x", "2"}, {Answer::Retry}}, "B7 2", {" The facility map key must be a number"}},
      {7, {{"9"}, {Answer::Cancel}}, "", {"9 cannot be found"}},
      {7, {{"99999999999"}, {Answer::Cancel}}, "", {"99999999999 cannot be found"}},
      {7, {{""}}, "", {}},
  });
  PromptFixture f;
  Play(f, 7, {{"2"}});
  EXPECT_EQ(f.fx.ui.prompts[0].prompt, "For which facility?  (please put in the facility map key)");
  EXPECT_EQ(f.fx.ui.prompts[0].title, "Balance Report Writer");
  EXPECT_EQ(f.fx.ui.prompts[0].defaultText, "");
}

// The prompts ask for the key, the two columns and the sector group, in that order. "4,8" is
// written as "4 8", and an empty or cancelled column prompt becomes "0 0", but an empty group
// gives no row. The group is written as typed, so " 3 " leaves two blanks before the 3. In the
// long case x, 0, 76 and 9 each bring a box, and Retry repeats the group prompt alone: the key 2
// and the column 0 are not asked for again.
TEST(BalAddRptRow, StoreVolumeColumnsAndSectorGroup) {
  ExpectCases({
      {5, {{"12.5", "4,8", "*"}}, "B5 12.5 4 8 *", {}},
      {5, {{"2", "", "4"}}, "B5 2 0 0 4", {}},
      {5, {{"2", std::nullopt, " 3 "}}, "B5 2 0 0  3 ", {}},
      {5, {{"2", "0", ""}}, "", {}},
      {5,
       {{"2", "0", "x", "0", "76", "9", "1"}, {Answer::Retry, Answer::Retry, Answer::Retry, Answer::Retry}},
       "B5 2 0 0 1",
       {"x is not a valid response.", "Sector group 0 is not a valid sector group.",
        "Sector group 76 is not a valid sector group.", "Sector group 9 is not defined."}},
      {5, {{"2", "0", "99999"}, {Answer::Cancel}}, "", {"Sector group 99999 is not a valid sector group."}},
  });
  PromptFixture f;
  Play(f, 5, {{"2", "0", "*"}});
  // Asserted first because the lines below index the third prompt.
  ASSERT_EQ(f.fx.ui.prompts.size(), 3u);
  EXPECT_EQ(f.fx.ui.prompts[2].prompt, "Please enter the sector group number or * for all sectors. (ex. 4 )");
  EXPECT_EQ(f.fx.ui.prompts[2].title, "Enter the sector group for this report.");
  EXPECT_EQ(f.fx.ui.prompts[2].defaultText, "*");
  PromptFixture titled;
  Play(titled, 5, {{"2", "0", "x"}, {Answer::Cancel}});
  EXPECT_EQ(titled.fx.ui.boxes[0].title, "");
  EXPECT_EQ(titled.fx.ui.boxes[0].buttons, MsgButtons::RetryCancel);
}

// The code is rounded with halves going to the even number, so 2.5 becomes 2 and 3.5 becomes 4.
// The row then holds a single digit and a chain list, which is "*" here because no choice is
// queued. B9 asks no question before the dialog.
TEST(BalAddRptRow, SortColumnAndChains) {
  ExpectCases({
      {6, {{"0"}}, "B6 0 *", {}},
      {6, {{"9"}}, "B6 9 *", {}},
      {6, {{"2.5"}}, "B6 2 *", {}},  // the rounded code: "2.5" would read as the code 2 and a chain
      {6, {{"3.5"}}, "B6 4 *", {}},
      {6,
       {{"10", "-1", "x", "1"}, {Answer::Retry, Answer::Retry, Answer::Retry}},
       "B6 1 *",
       {"10 is not a valid sort column", "-1 is not a valid sort column", "x is not a valid sort column"}},
      {9, {}, "B9 *", {}},
      {18, {{"SG2"}}, "B18 SG2 *", {}},
  });
  PromptFixture f;
  // One visit to the dialog with two chains picked; they are joined by a comma without a blank,
  // and the blank inside a name stays.
  f.dialogs.choices = {{"Beta", "Gamma Grocers"}};
  Play(f, 6, {{"7"}});
  EXPECT_EQ(f.Added(), "B6 7 Beta,Gamma Grocers");
  EXPECT_EQ(f.fx.ui.prompts[0].title, "Choose a sort column");
  EXPECT_EQ(f.fx.ui.prompts[0].defaultText, "0");
  EXPECT_EQ(f.fx.ui.prompts[0].prompt,
            "Sort by \r\r0 - No Sort\r1 - Chain Name\r2 - # of Facils\r3 - Volume\r4 - Avg Volume\r5 - Size\r6 - Avg "
            "Size\r7 - Volume/Size\r8 - Image\r9 - MktShr");
  EXPECT_TRUE(SortColumnPrompt(MakeVocabularyWords(2)).ends_with("\r8 - Flavor\r9 - MktShr"));

  // An emptied chain list writes nothing, after the questions before it were answered.
  for (int n : {6, 9, 18}) {
    PromptFixture empty;
    // A queue holding one empty list, not an empty queue, which would answer "*".
    empty.dialogs.choices = {{}};
    // B9 goes straight to the dialog, B6 first needs a sort code and B18 a sector designation.
    Play(empty, n, n == 9 ? Script{} : Script{{n == 6 ? "1" : "SG1"}});
    EXPECT_EQ(empty.Added(), "") << n;
    EXPECT_EQ(empty.dialogs.shown, 1) << n;
  }
}

TEST(BalAddRptRow, GroupPairsOfVocabularySetOne) {
  // Builds a B4 case in which the answer is refused once and the box is cancelled, so no row is
  // left.
  const auto refused = [](const std::string& answer, const std::string& message) {
    return Case{4, {{answer}, {Answer::Cancel}}, "", {message}};
  };
  // An answer that is no pair is quoted whole, as in "x,3"; after that the faulty side is named,
  // sector before facility. Outer blanks are kept here, so " *,3 " gives two blanks after B17.
  ExpectCases({
      {4, {{"*,*"}}, "B4 *,*", {}},
      {4, {{"4,3"}}, "B4 4,3", {}},
      {15, {{"4,*"}}, "B15 4,*", {}},
      {17, {{" *,3 "}}, "B17  *,3 ", {}},
      refused("4,", "4, is not a valid response."),
      refused(",3", ",3 is not a valid response."),
      refused("x,3", "x,3 is not a valid response."),
      refused("99999", "99999 is not a valid response."),
      refused("0,1", "Sector group 0 is not a valid sector group."),
      refused("76,1", "Sector group 76 is not a valid sector group."),
      refused("99999,1", "Sector group 99999 is not a valid sector group."),
      refused("9,1", "Sector group 9 is not defined."),
      refused("4,0", "Facility group 0 is not a valid facility group."),
      refused("4,x", "Facility group x is not a valid facility group."),
      refused("4,9", "Facility group 9 is not defined."),
      {4, {{"4,", "4,3"}, {Answer::Retry}}, "B4 4,3", {"4, is not a valid response."}},
      {4, {{""}}, "", {}},
  });
  PromptFixture f;
  Play(f, 4, {{"0,1"}, {Answer::Cancel}});
  EXPECT_EQ(f.fx.ui.prompts[0].prompt,
            "Please enter the sector group number, a comma and the facility group number. (ex. 4,3)  Use *,* for all "
            "sectors and all facilities.");
  EXPECT_EQ(f.fx.ui.prompts[0].title, "Select the sector group AND facility group for this report.");
  EXPECT_EQ(f.fx.ui.boxes[0].title, "");
}

// Set 2 asks twice, for sectors and then for facilities, and joins the trimmed answers with one
// blank. A faulty sector answer ends the command before the second prompt, which is why the SG9
// case scripts one input. Cancelling the second prompt drops the first answer too.
TEST(BalAddRptRow, DesignationPairsOfVocabularySetTwo) {
  ExpectCases(
      {
          {15, {{"SG2", "FG1"}}, "B15 SG2 FG1", {}},
          {4, {{" 1.5-3.5 ", "2,Gamma Grocers"}}, "B4 1.5-3.5 2,Gamma Grocers", {}},
          {17, {{"SG9"}, {Answer::OK}}, "", {"Sector group not defined"}},
          {4, {{"*", std::nullopt}}, "", {}},
      },
      2);
  PromptFixture f(2);
  Play(f, 15, {{"*", "*"}});
  ASSERT_EQ(f.fx.ui.prompts.size(), 2u);
  EXPECT_EQ(f.fx.ui.prompts[0].title, "Enter Sectors");
  EXPECT_EQ(f.fx.ui.prompts[1].title, "Enter Facilities");
  EXPECT_EQ(f.fx.ui.prompts[1].prompt, kBalFacilityPrompt);
}

// The box comes first and its Yes or No becomes the Y or N in column 5; Cancel ends the command
// before a prompt is shown. An empty facility group leaves two blanks in its message. In the last
// case Retry repeats the prompt but not the box: the question appears once and the N is kept.
TEST(BalAddRptRow, NeighbourhoodSortAndGroups) {
  const auto refused = [](const std::string& answer, const std::string& message) {
    return Case{
        14, {{answer}, {Answer::Yes, Answer::Cancel}}, "", {"Sort by image?\r(No will sort by map key)", message}};
  };
  const std::string q = "Sort by image?\r(No will sort by map key)";
  ExpectCases({
      {14, {{"4,3"}, {Answer::Yes}}, "B14 Y 4,3", {q}},
      {14, {{"1,2"}, {Answer::No}}, "B14 N 1,2", {q}},
      {14, {{}, {Answer::Cancel}}, "", {q}},
      {14, {{"   "}, {Answer::Yes}}, "", {q}},
      refused("*,3", "Sector group * is not a valid sector group."),
      refused("4", "4 is not a valid response."),
      refused("4,", "Facility group  was not given."),
      refused("4,*", "Facility group * is not a valid facility group."),
      refused("9,1", "Sector group 9 is not defined."),
      refused("4,9", "Facility group 9 is not defined."),
      {14, {{"4,", "4,3"}, {Answer::No, Answer::Retry}}, "B14 N 4,3", {q, "Facility group  was not given."}},
  });
  PromptFixture f;
  Play(f, 14, {{"4,"}, {Answer::Yes, Answer::Cancel}});
  EXPECT_EQ(f.fx.ui.boxes[0].title, "Neighborhood Report");
  EXPECT_EQ(f.fx.ui.boxes[0].buttons, MsgButtons::YesNoCancel);
  EXPECT_EQ(f.fx.ui.boxes[1].title, "Neighborhood Report");
  EXPECT_EQ(f.fx.ui.prompts[0].title, "Neighborhood Volume and Market Share Report");
  EXPECT_EQ(f.fx.ui.prompts[0].defaultText, "");
}

// An empty or cancelled radius prompt counts as not numeric, so leaving without a row takes Cancel
// in the box as well. Zero and negative radii are accepted. B10, B11 and B13 write the bare report
// number.
TEST(BalAddRptRow, RadiusAndRowsWithoutQuestions) {
  ExpectCases({
      {20, {{"0"}}, "B20 0", {}},
      {20, {{"2.5"}}, "B20 2.5", {}},
      {20, {{"-1"}}, "B20 -1", {}},
      {20, {{"", "1"}, {Answer::Retry}}, "B20 1", {" is not a valid radius.  The radius must be numeric."}},
      {20, {{std::nullopt}, {Answer::Cancel}}, "", {" is not a valid radius.  The radius must be numeric."}},
      {20, {{"abc"}, {Answer::Cancel}}, "", {"abc is not a valid radius.  The radius must be numeric."}},
      {10, {}, "B10", {}},
      {11, {}, "B11", {}},
      {13, {}, "B13", {}},
  });
}

TEST(BalAddRptRow, InsertAndRowLimit) {
  PromptFixture f;
  // Insert places the new row before the active one, so with row 1 active it comes out on top.
  f.ed.spFI.SetActiveCell(1, 1);
  f.fx.ui.Input("*");
  f.Add(3, "I");
  EXPECT_EQ(f.Rows(), (Texts{"B3 *", "$ one", "$ two"}));

  PromptFixture longRow;
  // The list grows by four characters at a time from three, so it stops at 91 (3 + 22 * 4). With
  // "B16 " in front the row has 95 characters, over the limit of 90.
  std::string list = "1.5";
  while (list.size() < 90) list += ",1.5";
  longRow.fx.ui.Input(list).Answer(Answer::OK).Answer(Answer::OK);
  longRow.fx.ui.AnswerAllWith(Answer::OK);  // the parser's warnings about the repeated sector
  longRow.Add(16);
  EXPECT_EQ(longRow.Added(), "");
  // Just the last message is compared, as the parser's warnings come before it and their number
  // does not matter here.
  EXPECT_EQ(longRow.fx.ui.Texts().back(), "The resulting record is longer than the current 90 character maximum.");
}

}  // namespace
}  // namespace tavri
