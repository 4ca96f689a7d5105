/*
 * Row checks for Tactics-mode FI files are tested here by feeding short lists of rows to the
 * checker and comparing its verdict and the exact texts of the message boxes it raised. Single
 * report rows come first, then rows of vocabulary set 2, then scenario rows whose verdict can
 * depend on the rows before them. The last tests call the two row parsers directly, TacRowFacil
 * and TacParseWhatIf, and show which fields survive a fault. Message texts are compared whole, so
 * spacing and spelling count.
 */
#include "writer/tactics/tactics_check.h"

#include <gtest/gtest.h>

#include "support/session_snapshot.h"
#include "writer/editor/fi_editor.h"
#include "writer/editor/fi_file.h"
#include "writer/tactics/tactics_rows.h"
#include "writer_fixture.h"

namespace tavri {
namespace {

using Texts = std::vector<std::string>;

// The writer market in Tactics mode (facilities 1-5 keyed 1 to 5, facility 5 closed; sectors
// keyed 1.5 to 4.5; groups 1-4 of each kind), field year 2007 and twelve forecast strategies.
struct TacCheckFixture : FIWindowFixture {
  explicit TacCheckFixture(int16_t vocabularySet = 1)
      : FIWindowFixture({.modelKind = "Tactics", .vocabularySet = vocabularySet, .closed = {5}}, FIKind::Tactics) {
    // Twelve strategies make two-digit forecast numbers reachable: "T8 2 12" passes and "T8 2 13"
    // is refused. Just the count is set here, not the strategies' contents.
    fx.s.model.ForecastCount = 12;
  }
  // Messages collect in fx.ui, so a test reads them from there after the call. The result is true
  // when the rows pass and no warning was cancelled.
  bool Check(const std::vector<std::string>& rows) { return TacCheckFI(fx.s, fx.ui, Rows(rows)); }
};

// The expected verdict is derived from the messages, so a case cannot describe rows that pass with
// a warning; the open and close test checks those by hand.
struct Case {
  std::vector<std::string> rows;
  Texts messages;  // empty: the rows pass
};

// A new fixture for each case keeps one case's messages out of the next. The first row labels a
// failure, so a case needs at least one row.
void ExpectCases(const std::vector<Case>& cases, int16_t vocabularySet = 1) {
  for (const Case& c : cases) {
    TacCheckFixture f(vocabularySet);
    EXPECT_EQ(f.Check(c.rows), c.messages.empty()) << c.rows.front();
    EXPECT_EQ(f.fx.ui.Texts(), c.messages) << c.rows.front();
  }
}

// Begins with a blank because it is appended directly to "row 1".
const std::string kFirstCol =
    " should have a $(comment), C(close), O(open), F(adjust float), Y(change year), M(change month), "
    "R(release float) or T(tactic report) in the first col";

// The letter must be a capital in column 1, so " T5" and "t5" fail like an empty row. A report
// number that is no number is quoted back as text ("X5"), while 0 and 25 are numbers outside the
// range and get another message. What follows "T5" is not examined.
TEST(TacCheckFI, FirstColumnAndReportNumbers) {
  ExpectCases({
      {{"$ comment", "$"}, {}},
      {{""}, {"row 1" + kFirstCol}},
      {{" T5"}, {"row 1" + kFirstCol}},
      {{"t5"}, {"row 1" + kFirstCol}},
      {{"TX5"}, {"Row 1 in the FI file requests an invalid report number - X5"}},
      {{"T25"}, {"Error in row 1 in the FI  - report 25 is an invalid rept number"}},
      {{"T0"}, {"Error in row 1 in the FI  - report 0 is an invalid rept number"}},
      {{"T5 anything at all"}, {}},
  });
}

// Each row stands alone, so its messages name row 1. Sort codes end at 9 for T3 but at 10 for T16.
// A faulty T17 row gives two messages, the What If parser's own and then the row's.
TEST(TacCheckFI, ReportRows) {
  // Serves both an unknown key ("T6 9") and "T7 2 x", where a distance that is no number costs the
  // row its facility as well.
  const std::string facilityId = "Row 1 in the FI file does not have a valid facility id";
  ExpectCases({
      {{"T1"}, {}},
      {{"T1 SG1"}, {}},
      {{"T1 SGx"}, {"Row 1 in the FI file - has a faulty sector group number"}},
      {{"T2 FG1 Y"}, {}},
      {{"T2 1,2 N"}, {}},
      {{"T2 Y"}, {"Row 1 in the FI file - has a faulty format "}},
      {{"T3 5"}, {}},
      {{"T3 5 *"}, {}},
      {{"T3 x"}, {"Row 1 in the FI file requests an invalid sort code - x  (0-9 valid)"}},
      {{"T3 5 Beta"}, {}},
      {{"T3 5 Nobody"}, {"Row 1 in the FI file - there are no facilities with chain name Nobody"}},
      {{"T4 1,2"}, {}},
      {{"T4 1"},
       {"Error in row 1 in the FI  - report 4  must have a sector group number, a comma and a facility group number"}},
      {{"T4 1 2"}, {"Row 1 in the FI file does not have valid sector and facility group numbers"}},
      {{"T4 9,2"}, {"Error in row 1 in the FI  - report 4  requests an undefined sector group"}},
      {{"T20 1,*"}, {}},
      {{"T6 3 1 2 *"}, {}},
      {{"T6 9"}, {facilityId}},
      {{"T7 2 1"}, {}},
      {{"T7 2 3.2"}, {}},
      {{"T7 2 0"}, {"Row 1 in the FI file does not have the required distance interval"}},
      {{"T7 2 -1"}, {"Row 1 in the FI file does not have the required distance interval"}},
      {{"T7 2 x"}, {facilityId}},
      {{"T8 2 3"}, {}},
      {{"T8 2 12"}, {}},
      {{"T8 2 0"}, {"Row 1 in the FI file does not have a valid forecast number"}},
      {{"T8 2 13"}, {"Row 1 in the FI file does not have a valid forecast number"}},
      {{"T24 2 1"}, {}},
      {{"T10 1 FG1"}, {}},
      {{"T10 12 1-3"}, {}},
      {{"T10 13 1"}, {"Row 1 in the FI file requests an invalid forecast number - 13"}},
      {{"T10 1 1;2 3"}, {}},
      {{"T11 SG2"}, {}},
      {{"T14 3"}, {}},
      {{"T15 FG2"}, {}},
      {{"T16 10 *"}, {}},
      {{"T16 11 *"}, {"Row 1 in the FI file requests an invalid sort code - 11  (0-10 valid)"}},
      {{"T17 2,1,1000,80,100,1,0,,"}, {}},
      {{"T17 2,1,1000,80,100,1,0,, Y"}, {}},
      {{"T17 9,1,1000,80,100,1,0,,"},
       {"Invalid facility number in What If request", "Row 1 in the FI file - has a faulty data "}},
      {{"T19 Y 1,2"}, {}},
      {{"T19 Y 1"},
       {"Error in row 1 in the FI  - report 19 must have a sector group number, a comma and a facility group number"}},
      {{"T19 Y 123"}, {"Row 1 in the FI file -  123 is not a valid response."}},
      {{"T19 N x,2"}, {"Row 1 in the FI file -  x,2 is not a valid response."}},
      {{"T19 Y 0,2"}, {"Row 1 in the FI file - Sector group 0 is not a valid sector group."}},
      {{"T19 Y 76,2"}, {"Row 1 in the FI file - Sector group 76 is not a valid sector group."}},
      {{"T19 Y 01,"}, {"Row 1 in the FI file - Facility group  was not given."}},
      {{"T19 Y 1,76"}, {"Row 1 in the FI file - Facility group 76 is not a valid facility group."}},
      {{"T22 SG1 Beta"}, {}},
      {{"T22 SG1"}, {"Row 1 in the FI file - has a faulty sector or chain group "}},
  });
}

// Set 2 takes a pair as two designations parted by a blank, where set 1 takes two numbers and a
// comma ("T4 1,2").
TEST(TacCheckFI, VocabularySetTwoPairs) {
  ExpectCases({{{"T4 SG1 FG2"}, {}},
               {{"T4 1"},
                {"Error in row 1 in the FI  - report 4  must have a sector designatio, a blank and a facility "
                 "designation"}},
               {{"T21 SG1"}, {"Row 1 in the FI file - T4 requires a sector group and a facility group "}}},
              2);
}

// The sector-and-facility rows of vocabulary set 2 (T4, T20, T21): group references in either
// case with one or two digits (a third is not read), "*" and ad-hoc lists pass; each faulty row
// gets one message, the parser's own first where it refuses a part, and the words "T4 requires"
// whatever the row's report.
TEST(TacCheckFI, SectorAndFacilityRowsOfVocabularySetTwo) {
  const std::string row1 = "Row 1 in the FI file";
  // "SG013" is read as 01, group 1; read as 13 it would be an undefined group and fail. In "SGxy
  // FGxy" and "SG9 FGxy" the sector part is refused first, so the facility part's fault is not
  // reported.
  ExpectCases({{{"T4 sg3 fg1"}, {}},
               {{"T20 SG03 FG01"}, {}},
               {{"T21 SG013 FG4"}, {}},
               {{"T4 * *"}, {}},
               {{"T20 1.5,2.5-4.5 1-2,Beta"}, {}},
               {{"T20 SG3"}, {row1 + " - T4 requires a sector group and a facility group "}},
               {{"T21 SGxy FGxy"}, {row1 + " - has a faulty sector group number"}},
               {{"T4 SG9 FGxy"}, {"Sector group not defined", row1 + " - has a faulty sector group "}},
               {{"T4 SG1 FGx1"}, {row1 + " - has a faulty facility group number"}},
               {{"T21 SG1 FG9"}, {"facility group not defined", row1 + " - has a faulty facility group "}}},
              2);
}

// The limits themselves are valid: -99 and 99, months 1 and 12, years 2007 (the field year) and
// 2100. In "F  10" the two blanks leave no designation between them.
TEST(TacCheckFI, ScenarioRows) {
  ExpectCases({
      {{"F * 10"}, {}},
      {{"F SG1 -99", "F SG1 99"}, {}},
      {{"F * 150"}, {"Row 1 in the FI file -Float adjustment must be between -99 and 99"}},
      {{"F *"}, {"Row 1 in the FI file - has a faulty format "}},
      {{"F  10"}, {"Row 1 in the FI file - has a faulty format "}},
      // A percentage that is no number would be passed over by the run without a word.
      {{"F * ten"}, {"Row 1 in the FI file - has a faulty format "}},
      {{"Y 2007", "Y 2100"}, {}},
      {{"Y 2006"}, {"Row 1 in the FI file - has a faulty year(2007-2100 valid)"}},
      {{"Y 2101"}, {"Row 1 in the FI file - has a faulty year(2007-2100 valid)"}},
      {{"Y 99999"}, {"Row 1 in the FI file - has a faulty year(2007-2100 valid)"}},
      {{"M 1", "M 12"}, {}},
      {{"M 0"}, {"Row 1 in the FI file - has a faulty month(1-12 valid)"}},
      {{"M 13"}, {"Row 1 in the FI file - has a faulty month(1-12 valid)"}},
      {{"RF 5000"}, {}},
      {{"RF lots"}, {"Row 1 in the FI file - has a non-numeric amount of float to be relased"}},
  });
}

// Row order matters, since each row is judged against the state left by the rows above it.
// Facility 5 starts closed, so "O 5" is valid once and a second "O 5" is not.
TEST(TacCheckFI, OpenAndCloseArePlayedOnACopy) {
  // Row 1 closes 2, and the list 1-3 in row 2 contains it again; the message names just that
  // facility.
  const std::string closedTwice = "Row 2 in the FI file - you are trying to close 2, a previously closed facility ";
  ExpectCases({
      {{"C 2", "O 2"}, {}},
      {{"O 5", "C 5"}, {}},
      {{"C 2", "C 1-3"}, {closedTwice}},
      {{"O 5", "O 5"}, {"Row 2 in the FI file - you are trying to open 5, a previously opened facility "}},
      {{"C FG9"}, {"facility group not defined", "Row 1 in the FI file - has a faulty facility group "}},
      // The study facility is closed by the row before it; a replacement must be closed.
      {{"C 2", "T12 1 2 0"}, {"Row 2 in the FI file requests a Basis of Sales report on a closed facility - 2"}},
      {{"T12 1 2 3"}, {"Row 1 in the FI file requests a Basis of Sales report with an open replacement facility - 3"}},
      {{"T12 1 2 9"}, {"Row 1 in the FI file requests an invalid replace facility number - 9"}},
      {{"T12 12 2 5 FGx"}, {"Row 1 in the FI file requests Related facilities with a faulty facility group number"}},
      {{"T12 12 2 5 FG1"}, {}},
  });
  // A row refused: no warning. Rows passed: one warning per facility the run leaves changed.
  TacCheckFixture f;
  const SessionSnapshot before = SessionSnapshot::Take(f.fx.s);
  // The warnings offer OK and Cancel, and the verdict follows the answers, so they must be set
  // before the check runs.
  f.fx.ui.AnswerAllWith(Answer::OK);
  EXPECT_TRUE(f.Check({"C 2", "O 5"}));
  EXPECT_EQ(f.fx.ui.Texts(), (Texts{"Warning: facility 2 is open but will be closed at the end of the fi run",
                                    "Warning: facility 5 is closed but will be open at the end of the fi run"}));
  EXPECT_EQ(f.fx.ui.boxes[0].title, "Warning");
  EXPECT_EQ(f.fx.ui.boxes[0].buttons, MsgButtons::OKCancel);
  // Both rows were played, yet the session's model and calculated data are unchanged.
  EXPECT_TRUE(SameState(before, SessionSnapshot::Take(f.fx.s), kSnapModel | kSnapCalc));

  // Cancel at the first warning ends the check with false, so the warning for facility 3 does not
  // appear and one text is left.
  TacCheckFixture cancel;
  cancel.fx.ui.AnswerAllWith(Answer::Cancel);
  EXPECT_FALSE(cancel.Check({"C 2", "C 3"}));
  EXPECT_EQ(cancel.fx.ui.Texts().size(), 1u);
}

// A value of -1 marks a field that is absent or invalid. The session is read through a const
// reference, so one fixture serves all rows.
TEST(TacRowFacil, KeyAndWhatFollows) {
  TacCheckFixture f;
  const Session& s = f.fx.s;
  struct Row {
    std::string text;
    // The report number the caller has already read, or 0 for a row that is no report, such as "O
    // 3".
    int n;
    int facility;
    int forecast;
    float interval;
  };
  // "T7 2 0" keeps facility 2 and loses the interval, while "T7 2 x" loses the facility too; this
  // is why ReportRows expects different messages for them. "2.00" finds key 2, so keys match by
  // value and not by spelling.
  for (const Row& r : std::vector<Row>{
           {"O 3", 0, 3, -1, -1},
           {"T6 4 1 2", 6, 4, -1, -1},
           {"T14 2", 14, 2, -1, -1},
           {"T7 2 3.2", 7, 2, -1, 3.2f},
           {"T7 2 0", 7, 2, -1, -1},
           {"T7 2 x", 7, -1, -1, -1},
           {"T8 2 3", 8, 2, 3, -1},
           {"T8 2 12", 8, 2, 12, -1},
           {"T8 2 13", 8, 2, -1, -1},
           {"T8 2", 8, -1, -1, -1},
           {"T8 9 1", 8, -1, -1, -1},
           {"T8", 8, -1, -1, -1},
           {"T13 2.00 1", 13, 2, 1, -1},
       }) {
    const TacRowFields got = TacRowFacil(s, r.text, r.n);
    EXPECT_EQ(got.facility, r.facility) << r.text;
    // Without a facility the other two fields are not compared.
    if (got.facility > 0) {
      EXPECT_EQ(got.forecast, r.forecast) << r.text;
      EXPECT_FLOAT_EQ(got.interval, r.interval) << r.text;
    }
  }
}

// After the facility key and the number of tactics, each tactic has five numeric fields and a
// footnote, which may be empty or stand in braces. Text after the last counted tactic is ignored.
// "T17 2" and "T17 2,1" fail without any message, so a caller must test the error field.
TEST(TacParseWhatIf, RequestsAndFaults) {
  struct Row {
    std::string text;
    int facility;
    int count;
    int error;
    Texts messages;
  };
  // The second tactic reads 1200, 80, x, so its third field is at fault.
  const std::string nonnumeric = "What If request tactic 2 field 3 is nonnumeric - error";
  for (const Row& r : std::vector<Row>{
           {"T17 2,1,1000,80,100,1,0,,", 2, 1, 0, {}},
           {"T17 2,2,1000,80,100,1,0,{new front},1200,80,110,1,0.5,,", 2, 2, 0, {}},
           {"T17 2,1,1000,80,100,1,0,,text after the last tactic,", 2, 1, 0, {}},
           {"T17 2,2,1000,80,100,1,0,,1200,80,x,1,0,,", 2, 2, -1, {nonnumeric}},
           {"T17 2,1,1000,,100,1,0,,", 2, 1, -1, {"All fields except footnotes must be filled in for What If request"}},
           {"T17 2,2,1000,80,100,1,0,,", 2, 2, -1, {" What If request is missing information"}},
           {"T17 9,1,1000,80,100,1,0,,", -1, -1, -1, {"Invalid facility number in What If request"}},
           {"T17 x,1,1000,80,100,1,0,,", -1, -1, -1, {"Invalid facility number in What If request"}},
           {"T17 2,x,1000,80,100,1,0,,", 2, -1, -1, {"Invalid number of tactics in What If request"}},
           {"T17 2,0,", 2, -1, -1, {"Invalid number of tactics in What If request"}},
           {"T17 2,1,1000,80,100,1,0,{open,", 2, 1, -1, {" What If request is missing information"}},
           {"T17 2", -1, -1, -1, {}},
           {"T17 2,1", 2, -1, -1, {}},
       }) {
    TacCheckFixture f;
    const WhatIfParse p = TacParseWhatIf(f.fx.s, f.fx.ui, r.text);
    EXPECT_EQ(p.error, r.error) << r.text;
    // After a fault just the error and the messages are compared, not the facility or the count.
    if (r.error == 0) {
      EXPECT_EQ(p.facility, r.facility) << r.text;
      EXPECT_EQ(p.count, r.count) << r.text;
    }
    EXPECT_EQ(f.fx.ui.Texts(), r.messages) << r.text;
  }
}

TEST(TacParseWhatIf, TheFirstFacilityOfARepeatedKey) {
  TacCheckFixture f;
  // Facilities 2 and 4 now share key 2. The parser must return index 2, the lower one.
  f.fx.s.model.Facilities[4].MapKey = f.fx.s.model.Facilities[2].MapKey;
  EXPECT_EQ(TacParseWhatIf(f.fx.s, f.fx.ui, "T17 2,1,1,1,1,1,1,,").facility, 2);
}

}  // namespace
}  // namespace tavri
