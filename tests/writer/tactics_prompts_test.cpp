/*
 * Checks how adding a tactic report turns the user's answers into the text of one T row in the FI
 * grid. A case queues typed inputs, message box answers and dialog results on a fresh fixture,
 * adds a report by its number, then compares the row and the messages shown. Replies are used up
 * in order, so they must be queued before the add, and their order is itself tested: it fixes
 * which question comes first and where a retry resumes.
 */
#include "writer/tactics_rows/tactics_prompts.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>

#include "base/sheet.h"
#include "session/vocabulary.h"
#include "writer/editor/fi_command.h"
#include "writer/editor/fi_editor.h"
#include "writer/editor/fi_file.h"
#include "writer/editor/fi_questions.h"
#include "writer_fixture.h"

namespace tavri {
namespace {

using Texts = std::vector<std::string>;

// The window's dialogs as a user would leave them: chains chosen in turn ("*" when none queued), a
// Basis of Sales choice, What If grids.
class ScriptedDialogs : public FIDialogs {
 public:
  explicit ScriptedDialogs(Session& s) : s_(s) {}
  std::vector<std::string> ChooseChains() override {
    ++chainsShown;
    // An empty queue chooses every chain, while a queued empty list means that no chain was
    // chosen, so a test that wants no row must queue one.
    if (chains.empty()) return {"*"};
    std::vector<std::string> c = chains.front();
    chains.pop_front();
    return c;
  }
  std::optional<BasisChoice> BasisOfSales() override {
    ++basisShown;
    // The related facilities travel through the session's selection text, not in the returned
    // choice. A cancelled dialog leaves that text as it was.
    if (basis) s_.selection.DesignationText = related;
    return basis;
  }
  const Sheet* WhatIfTactics() override {
    ++whatIfShown;
    if (whatIf.empty()) return nullptr;
    s_.reports.WhatIfFacility = whatIf.front().first;
    // The caller gets a bare pointer, so this member keeps the sheet alive once its queue entry is
    // popped. A null entry makes get() return null, which is the Cancel case.
    grid = whatIf.front().second;
    whatIf.pop_front();
    return grid.get();
  }

  std::deque<std::vector<std::string>> chains;
  std::optional<BasisChoice> basis;
  std::string related;
  // (facility, grid or null for Cancel)
  std::deque<std::pair<int16_t, std::shared_ptr<Sheet>>> whatIf;
  std::shared_ptr<Sheet> grid;
  int chainsShown = 0, basisShown = 0, whatIfShown = 0;

 private:
  Session& s_;
};

// A What If grid of `rows` tactics, each cell holding `cell` and the footnotes given.
std::shared_ptr<Sheet> Tactics(int rows, const std::string& cell) {
  auto g = std::make_shared<Sheet>();
  // Column 6 holds the footnote and stays empty here; a test that wants one sets it afterwards.
  g->SetColCount(6);
  g->SetRowCount(rows);
  for (int r = 1; r <= rows; ++r)
    for (int c = 1; c <= 5; ++c) g->SetText(c, r, cell);
  return g;
}

// The writer market in Tactics mode (groups 1 to 4 defined, facilities keyed 1 to 5, facility 3
// keyed 12.5 and closed, two forecast strategies) and the Tactics window holding two rows.
struct TacFixture {
  explicit TacFixture(int16_t vocabularySet = 1)
      : fx({.modelKind = "Tactics", .vocabularySet = vocabularySet, .closed = {3}, .closedWithoutVolume = {}}) {
    // The set number and the word list are kept in separate places and have to agree.
    fx.s.sys.SysHeader.VocabularySet = vocabularySet;
    fx.s.run.Vocabulary = MakeVocabularyWords(vocabularySet);
    // Map keys are held in hundredths, so 1250 is typed and written as 12.5. That lets a test tell
    // the key from the facility's index, 3.
    fx.s.model.Facilities[3].MapKey = 1250;
    fx.s.model.ForecastCount = 2;
    fx.s.model.Forecasts[1].Name.set("Steady");
    fx.s.model.Forecasts[2].Name.set("Fast growth");
    SetUpFIGrid(ed);
    SetFIRows(ed.spFI, {"$ one", "$ two"});
  }
  // Takes the number shown in the T row and passes it on counted from 0. "A" appends the row, "I"
  // inserts it at the active cell.
  void Add(int n, std::string_view aOrI = "A") {
    FICommandContext c{fx.s, fx.ui, fx.pool, ed, {}, nullptr, nullptr, &dialogs};
    TacAddRptRow(c, n - 1, aOrI);
  }
  // Relies on the two starting rows: a third is the added one, two mean that nothing was added,
  // and another count gives "?", which no expected row equals. It suits appended rows only.
  std::string Added() const {
    const Texts rows = FIRows(ed.spFI);
    return rows.size() == 3 ? rows[2] : (rows.size() == 2 ? "" : "?");
  }

  // The editor is built from writer and the dialogs from the session inside fx, so each must be
  // declared after what it uses.
  WriterFixture fx;
  ReportWriterState writer;
  FIEditor ed{FIKind::Tactics, writer};
  ScriptedDialogs dialogs{fx.s};
};

struct Case {
  int n;
  // An absent value cancels the prompt, which is not the same as an empty string: that is a reply
  // of its own.
  std::vector<std::optional<std::string>> inputs;
  std::vector<Answer> answers;
  std::string row;  // "" for no row
  Texts messages;
};

void ExpectCases(const std::vector<Case>& cases, int16_t vocabularySet = 1) {
  for (const Case& c : cases) {
    TacFixture f(vocabularySet);
    for (const auto& i : c.inputs) f.fx.ui.Input(i);
    for (Answer a : c.answers) f.fx.ui.Answer(a);
    f.Add(c.n);
    const std::string label =
        "T" + std::to_string(c.n) + " " + (c.inputs.empty() ? "" : c.inputs[0].value_or("<cancel>"));
    // Catches a report that asks fewer questions than expected, which the row text alone might not
    // show.
    EXPECT_TRUE(f.fx.ui.AllAnswersUsed()) << label;
    EXPECT_EQ(f.Added(), c.row) << label;
    EXPECT_EQ(f.fx.ui.Texts(), c.messages) << label;
  }
}

const Answer kRetry = Answer::Retry;
const Answer kCancel = Answer::Cancel;

TEST(TacAddRptRow, DesignationsAndRowsWithoutQuestions) {
  // After Retry the next input replaces the refused one: T23 refuses SGx, then takes 1-3. Blanks
  // round a designation are dropped but its letter case stays. The * of T9 and T22 comes from the
  // chain dialog's default.
  ExpectCases({
      {1, {"*"}, {}, "T1 *", {}},
      {11, {" sg3 "}, {}, "T11 sg3", {}},
      {23, {"SGx", "1-3"}, {kRetry}, "T23 1-3", {"SGx is not a valid sector designation"}},
      {1, {"SG100"}, {Answer::OK}, "", {" Invalid sector group definition  - character 1"}},
      {15, {"FG2"}, {}, "T15 FG2", {}},
      {15, {std::nullopt}, {}, "", {}},
      {5, {}, {}, "T5", {}},
      {9, {}, {}, "T9 *", {}},
      {22, {"SG2"}, {}, "T22 SG2 *", {}},
  });
  TacFixture f;
  f.fx.ui.Input("SG2");
  f.Add(22);
  EXPECT_EQ(f.fx.ui.prompts[0].prompt, kSectorDesignationPrompt);
  EXPECT_EQ(f.fx.ui.prompts[0].title, "Enter sectors");
  // No chain chosen: no row, the sector parser already run.
  TacFixture none;
  none.dialogs.chains = {{}};
  none.fx.ui.Input("SG2");
  none.Add(22);
  EXPECT_EQ(none.Added(), "");
  EXPECT_EQ(none.fx.s.selection.DesignationText, "SG2");
}

TEST(TacAddRptRow, ProjectedMarketplacePlacesItsRowBeforeTheTotalsQuestion) {
  TacFixture f;
  // With "I" the active cell decides the place, so the new row lands above "$ one".
  f.ed.spFI.SetActiveCell(1, 1);
  f.fx.ui.Input("FG2").Answer(Answer::Yes);
  f.Add(2, "I");
  EXPECT_EQ(FIRows(f.ed.spFI), (Texts{"T2 FG2 Y", "$ one", "$ two"}));
  EXPECT_EQ(f.fx.ui.boxes[0].text, "Do you want report totals?");
  EXPECT_EQ(f.fx.ui.boxes[0].buttons, MsgButtons::YesNo);
  EXPECT_TRUE(f.ed.spFI.IsEditing());
  // Cancelling the designation ends the report before the totals question, so no box is expected.
  ExpectCases({{2, {"*"}, {Answer::No}, "T2 * N", {"Do you want report totals?"}}, {2, {std::nullopt}, {}, "", {}}});
}

TEST(TacAddRptRow, FacilityForecastAndDistance) {
  // T8 keeps the forecast as typed (2.0), while T10 writes its own as 2. Only two forecasts exist,
  // so 0 and 3 are refused. In T6 the pair 4,8 becomes two separate numbers and a blank answer
  // becomes 0 0. A blank forecast for T24 ends the report without a message.
  ExpectCases({
      {14, {"12.5"}, {}, "T14 12.5", {}},  // a closed facility
      {14, {"x", "9"}, {kRetry, kCancel}, "", {" The facility map key must be a number", "9 cannot be found"}},
      {8, {"2", "2.0"}, {}, "T8 2 2.0", {}},
      {13,
       {"2", "0", "3", "abc", "1"},
       {kRetry, kRetry, kRetry},
       "T13 2 1",
       {"0 is not a valid forecast number", "3 is not a valid forecast number", "abc is not a valid forecast number"}},
      {24, {"2", ""}, {}, "", {}},
      {10, {"2.0", "FG1"}, {}, "T10 2 FG1", {}},
      {7, {"2", "-0.5"}, {}, "T7 2 -0.5", {}},
      {7,
       {"2", "0", "x"},
       {kRetry, kCancel},
       "",
       {"Distance interval must be a nonzero number.", "Distance interval must be a nonzero number."}},
      {6, {"12.5", "4,8", "*"}, {}, "T6 12.5 4 8 *", {}},
      {6,
       {"2", "", "x", "9", "1"},
       {kRetry, kRetry},
       "T6 2 0 0 1",
       {"x is not a valid response.", "Sector group 9 is not defined."}},
  });
  TacFixture f;
  f.fx.ui.Input("2").Input("1");
  f.Add(18);
  EXPECT_EQ(f.Added(), "T18 2 1");
  EXPECT_EQ(f.fx.ui.prompts[0].prompt, "For which facility? ");
  EXPECT_EQ(f.fx.ui.prompts[0].title, "");
  // The names are padded to a common width, and those blanks are part of the expected text.
  EXPECT_EQ(f.fx.ui.prompts[1].prompt, "For which forecast?\r1 - Steady            \r2 - Fast growth       ");
  TacFixture six;
  six.fx.ui.Input("2").Input("").Input("*");
  six.Add(6);
  EXPECT_EQ(six.fx.ui.prompts[2].prompt,
            "Please enter the sector group number or * for all sectors. (ex. 4 )  Use an * for all sectors.");
  // With no strategy every forecast is refused.
  TacFixture noForecast;
  noForecast.fx.s.model.ForecastCount = 0;
  noForecast.fx.ui.Input("2").Input("1").Answer(kCancel);
  noForecast.Add(8);
  EXPECT_EQ(noForecast.Added(), "");
}

TEST(TacAddRptRow, SortCodesAndTheRowLimit) {
  // The highest sort code depends on the report: T3 stops at 9, T16 at 10.
  ExpectCases({
      {3, {"9"}, {}, "T3 9 *", {}},
      {3, {"10"}, {kCancel}, "", {"10 is not a valid sort column"}},
      {16, {"10"}, {}, "T16 10 *", {}},
      {16, {"11"}, {kCancel}, "", {"11 is not a valid sort column"}},
  });
  TacFixture f;
  f.fx.ui.Input("0");
  f.Add(16);
  EXPECT_EQ(f.fx.ui.prompts[0].prompt,
            "Sort by \r\r0 - No Sort\r1 - Chain Name\r2 - # of Facils\r3 - Volume\r4 - Avg Volume\r5 - Size\r6 - "
            "Volume/Size\r7 - Image\r8 - MktShr\r9 - Vol Chg\r10 - MktShr Chg");

  // "T3 7 " and a chain list: exactly 200 characters pass; one more offers the dialog again.
  const std::string fits(195, 'c');
  TacFixture exact;
  exact.dialogs.chains = {{fits}};
  exact.fx.ui.Input("7");
  exact.Add(3);
  EXPECT_EQ(exact.Added(), "T3 7 " + fits);
  TacFixture over;
  over.dialogs.chains = {{fits + "c"}, {"Beta"}};
  // Retry reopens only the chain dialog: the sort code is queued once, and its 7 is still in the
  // final row.
  over.fx.ui.Input("7").Answer(kRetry);
  over.Add(3);
  EXPECT_EQ(over.Added(), "T3 7 Beta");
  EXPECT_EQ(over.dialogs.chainsShown, 2);
  EXPECT_EQ(over.fx.ui.Texts(), Texts{"The resulting record is longer than the current 200 character maximum."});
}

TEST(TacAddRptRow, GroupPairs) {
  const auto refused = [](int n, const std::string& answer, const std::string& message) {
    return Case{n, {answer}, {kCancel}, "", {message}};
  };
  // The sector group comes first, the facility group second. 0 and 76 are refused as numbers,
  // while 9 is a possible number with no group behind it. T19 asks about sorting first and words
  // some refusals differently. It keeps the blanks of an accepted pair, hence the double blank in
  // its row, and a blank pair ends it without a further message.
  ExpectCases({
      {4, {"*,*"}, {}, "T4 *,*", {}},
      {20, {"4,3"}, {}, "T20 4,3", {}},
      refused(4, "4,", "4, is not a valid response."),
      refused(4, ",3", ",3 is not a valid response."),
      refused(21, "76,1", "Sector group 76 is not a valid sector group."),
      refused(21, "0,1", "Sector group 0 is not a valid sector group."),
      refused(4, "x,1", "x is not a valid sector group number."),
      refused(4, "1,x", "Facility group x is not a valid facility group."),
      refused(4, "9,1", "Sector group 9 is not defined."),
      {19, {"4,3"}, {Answer::No}, "T19 N 4,3", {"Sort by image?\r(No will sort by map key)"}},
      {19, {}, {kCancel}, "", {"Sort by image?\r(No will sort by map key)"}},
      {19,
       {"4,", "*,3", "9,1", "4,9", "4,x", " 4,3 "},
       {Answer::Yes, kRetry, kRetry, kRetry, kRetry, kRetry},
       "T19 Y  4,3 ",
       {"Sort by image?\r(No will sort by map key)", "Facility group  was not given.", "*,3 is not a valid response.",
        "Sector group 9 is not a valid sector group.", "Facility group 9 is not defined.",
        "Facility group x is not a valid facility group."}},
      {19, {"   "}, {Answer::No}, "", {"Sort by image?\r(No will sort by map key)"}},
  });
  TacFixture f;
  f.fx.ui.Input("4,3");
  f.Add(4);
  EXPECT_EQ(f.fx.ui.prompts[0].title, kTacGroupPairTitle);
  EXPECT_EQ(f.fx.ui.prompts[0].prompt,
            "Please enter the sector group number, a comma and the facility group number. (ex. 4,3)  Use *,* for all "
            "sectors and all facilities.");
  TacFixture nbhd;
  nbhd.fx.ui.Answer(Answer::Yes).Input("4,").Answer(kCancel);
  nbhd.Add(19);
  // The first box is the sort question, so the refusal of "4," is at index 1.
  EXPECT_EQ(nbhd.fx.ui.boxes[1].title, "Neighborhood Report");
  // Under vocabulary set 2 these reports ask for two designations in turn instead of one comma
  // pair, and cancelling the second adds no row.
  ExpectCases({{4, {"SG4", "FG3"}, {}, "T4 SG4 FG3", {}}, {21, {"*", std::nullopt}, {}, "", {}}}, 2);
}

TEST(TacAddRptRow, BasisOfSalesThroughItsDialog) {
  TacFixture f;
  // The choice holds facility indexes but the row holds map keys: index 3 becomes 12.5, and 0, for
  // no replaced facility, stays 0.
  f.dialogs.basis = BasisChoice{3, 0};
  f.dialogs.related = "  ";
  f.fx.ui.Input("2.0");
  f.Add(12);
  EXPECT_EQ(f.Added(), "T12 2 12.5 0 ");  // the trailing blank when nothing is related
  TacFixture g;
  g.dialogs.basis = BasisChoice{1, 3};
  g.dialogs.related = " FG4 ";
  g.fx.ui.Input("1");
  g.Add(12);
  EXPECT_EQ(g.Added(), "T12 1 1 12.5 FG4");
  TacFixture cancelled;
  cancelled.fx.ui.Input("1");
  cancelled.Add(12);
  EXPECT_EQ(cancelled.Added(), "");
  EXPECT_EQ(cancelled.dialogs.basisShown, 1);
}

TEST(TacAddRptRow, WhatIfText) {
  const std::shared_ptr<Sheet> two = Tactics(2, "1");
  two->SetText(1, 1, "400");
  two->SetText(6, 2, " remodel ");
  TacFixture f;
  // The text is the map key and the number of tactics, then five cells and a footnote for each
  // tactic. The first footnote is empty and leaves two commas together; the second is trimmed and
  // put in braces.
  EXPECT_EQ(TacWhatIfText(f.fx.s.model, 3, *two), "12.5,2,400,1,1,1,1,,1,1,1,1,1,{remodel}");

  f.dialogs.whatIf.push_back({3, two});
  f.Add(17);
  EXPECT_EQ(f.Added(), "T17 12.5,2,400,1,1,1,1,,1,1,1,1,1,{remodel}");

  // Nothing filled in: Retry shows the dialog again; Cancel in it ends.
  TacFixture empty;
  // Facility 0 is what makes the first showing incomplete, since all five cells of its grid are
  // filled.
  empty.dialogs.whatIf = {{0, Tactics(1, "1")}, {0, nullptr}};
  empty.fx.ui.Answer(kRetry);
  empty.Add(17);
  EXPECT_EQ(empty.Added(), "");
  EXPECT_EQ(empty.fx.ui.Texts(), Texts{std::string(kWhatIfIncomplete)});
  EXPECT_EQ(empty.dialogs.whatIfShown, 2);

  // "12.5,1", four cells of 30 characters and a fifth of 64, no footnote: 196 characters pass;
  // a fifth cell of 65 does not.
  const auto oneTactic = [](size_t last) {
    // The sum is 6 for "12.5,1", 4 x 31 for the first cells with their commas, 65 for the last
    // cell with its comma and 1 for the comma before the empty footnote: 196. "T17 " brings the
    // row to 200.
    std::shared_ptr<Sheet> g = Tactics(1, std::string(30, '9'));
    g->SetText(5, 1, std::string(last, '8'));
    return g;
  };
  TacFixture exact;
  exact.dialogs.whatIf = {{3, oneTactic(64)}};
  exact.Add(17);
  EXPECT_EQ(exact.Added().size(), 200u);
  TacFixture over;
  over.dialogs.whatIf = {{3, oneTactic(65)}};
  over.fx.ui.Answer(kCancel);
  over.Add(17);
  EXPECT_EQ(over.Added(), "");
  EXPECT_EQ(over.fx.ui.Texts(), Texts{std::string(kWhatIfTooLong)});

  // A footnote with a letter the FI file cannot hold: Retry shows the dialog again to mend it.
  const std::shared_ptr<Sheet> foreign = Tactics(1, "1");
  // The two escaped bytes are one letter in UTF-8, and the message must quote it whole.
  foreign->SetText(6, 1, "G\xc5\x91z");
  TacFixture letter;
  letter.dialogs.whatIf = {{3, foreign}, {3, Tactics(1, "1")}};
  letter.fx.ui.Answer(kRetry);
  letter.Add(17);
  EXPECT_EQ(letter.fx.ui.Texts(),
            Texts{"The letter \"\xc5\x91\" cannot be kept: FI files hold only Windows-1252 letters."});
  EXPECT_EQ(letter.dialogs.whatIfShown, 2);
  EXPECT_EQ(letter.Added(), "T17 12.5,1,1,1,1,1,1,");

  // Vocabulary set 2 asks for the norm and radius columns.
  TacFixture two2(2);
  two2.dialogs.whatIf = {{1, Tactics(1, "5")}};
  // The Yes becomes the closing Y, set off by a blank from the comma before the empty footnote.
  two2.fx.ui.Answer(Answer::Yes);
  two2.Add(17);
  EXPECT_EQ(two2.Added(), "T17 1,1,5,5,5,5,5, Y");
}

}  // namespace
}  // namespace tavri
