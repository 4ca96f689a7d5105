/*
 * Feeds rows to BalCheckFI through a window fixture and compares the result and the messages,
 * letter for letter and in order, with the expected ones. Tables of single rows go through
 * ExpectCases, which builds a new CheckFixture for each row; tests that change the model or check
 * several rows build the fixture themselves. Reports B4, B15 and B17 take their pair in a form
 * that depends on the vocabulary set, so there is one table for set 1 and another for set 2.
 * BalRowFacil and TacChkQuillonRow are also called directly.
 */
#include "writer/balance/balance_check.h"

#include <gtest/gtest.h>

#include "writer/balance/balance_rows.h"
#include "writer/editor/fi_editor.h"
#include "writer/editor/fi_file.h"
#include "writer_fixture.h"

namespace tavri {
namespace {

using Texts = std::vector<std::string>;

// The writer market (facilities 1-5 keyed 1 to 5, chains Alpha, alpha, Beta, none, Gamma Grocers;
// sectors keyed 1.5 to 4.5; groups 1-4 of each kind defined; a survey of facility 1) with every
// household size set, and a facility group whose chain no facility has.
struct CheckFixture : FIWindowFixture {
  explicit CheckFixture(int16_t vocabularySet = 1)
      : FIWindowFixture({.vocabularySet = vocabularySet}, FIKind::Balance) {
    // Written here as well as passed to the base, so the session under test carries the set that
    // decides how the pair rows are read.
    fx.s.sys.SysHeader.VocabularySet = vocabularySet;
    // Slots count from 1, so slot 0 is left alone. A single zero among the four sectors would make
    // the check refuse B10.
    for (int i = 1; i <= 4; ++i) fx.s.model.SectorDemos[static_cast<size_t>(i)].HouseholdSize = 250;
    // Group 5 counts as defined but its chain cannot be found, so a row with FG5 gets past the
    // group number and fails in the lookup of the chain.
    fx.s.model.FacilityGroupDefs[5].set("Delta");
  }
  // Fills the grid and checks it in one step. Row numbers in the messages count from 1 and include
  // comment rows.
  bool Check(const std::vector<std::string>& rows) { return BalCheckFI(fx.s, fx.ui, Rows(rows)); }
};

// A row is checked alone, as row 1 of the grid, which is why the messages in the tables speak of
// row 1.
struct Case {
  std::string row;
  Texts messages;  // empty: the row passes
};

// A new fixture per case keeps the messages of one row out of the next row's list.
void ExpectCases(const std::vector<Case>& cases, int16_t vocabularySet) {
  for (const Case& c : cases) {
    CheckFixture f(vocabularySet);
    // The expected result is derived from the messages, so a table cannot describe a row that is
    // refused silently or one that passes with a warning.
    EXPECT_EQ(f.Check({c.row}), c.messages.empty()) << c.row;
    EXPECT_EQ(f.fx.ui.Texts(), c.messages) << c.row;
  }
}

TEST(BalCheckFI, EmptyAndCommentGridsPass) {
  // The first element spells out its type because the element type of the braced list is deduced
  // from it; a bare pair of braces would give nothing to deduce.
  for (const std::vector<std::string>& rows : {std::vector<std::string>{}, {"$", "$ Title", "$$"}}) {
    CheckFixture f;
    EXPECT_TRUE(f.Check(rows));
    EXPECT_TRUE(f.fx.ui.Texts().empty());
  }
}

// The first character must be a dollar sign or a capital B, so a leading blank or a small b is
// refused before the number is looked at. A number that cannot be read and one outside 1 to 20
// have different messages. The second quotes the two characters after the B: "B0 *" gives "0" and
// a blank, hence the double space in its text.
TEST(BalCheckFI, FirstColumnAndReportNumber) {
  ExpectCases({{"", {"row 1 should have a $ or B in the first col"}},
               {" B1", {"row 1 should have a $ or B in the first col"}},
               {"b1", {"row 1 should have a $ or B in the first col"}},
               {"B", {" line 1has an invalid report number"}},
               {"Bx 1", {" line 1has an invalid report number"}},
               {"B21", {"Error in row 1 in the FI  - report 21 is an invalid rept number"}},
               {"B0", {"Error in row 1 in the FI  - report 0 is an invalid rept number"}},
               {"B0 *", {"Error in row 1 in the FI  - report 0  is an invalid rept number"}},
               {"B11", {}},
               {"B13", {}}},
              1);
}

// With an SG or FG prefix, in either case, the rest is a group number; without it the text is a
// list of keys, ranges or chain names. So "B3 7" looks for a sector keyed 7 and finds none among
// 1.5 to 4.5. A group number that is no number gives the row's message alone, while a fault found
// by the parser gives the parser's message first and the row's second.
TEST(BalCheckFI, SectorAndFacilityDesignations) {
  ExpectCases({{"B1", {}},
               {"B1 *", {}},
               {"B1 sg3", {}},
               {"B16 1.5-3.5", {}},
               {"B19 SG4", {}},
               {"B3 SGx", {"Row 1 in the FI file - has a faulty sector group number"}},
               {"B3 SG", {"Row 1 in the FI file - has a faulty sector group number"}},
               {"B3 SG0", {" No such sector group number", "Row 1 in the FI file - has a faulty sector group "}},
               {"B3 SG9", {"Sector group not defined", "Row 1 in the FI file - has a faulty sector group "}},
               {"B3 7", {" No sectors in sector group", "Row 1 in the FI file - has a faulty sector group "}},
               {"B2 FG1", {}},
               {"B12 fg2", {}},
               {"B2 2-4,Gamma Grocers", {}},
               {"B2 FGa", {"Row 1 in the FI file - has a faulty facility group number"}},
               {"B12 FG5", {"Chain name DELTA not found", "Row 1 in the FI file - has a faulty facility group "}}},
              1);
  // An empty B3 goes to the parser as an empty list.
  CheckFixture f;
  EXPECT_FALSE(f.Check({"B3"}));
  // Asserted, not expected, because the next line indexes the second message. The wording of the
  // parser's own message is left open here.
  ASSERT_EQ(f.fx.ui.Texts().size(), 2u);
  EXPECT_EQ(f.fx.ui.Texts()[1], "Row 1 in the FI file - has a faulty sector group ");
}

// The row is refused when none of the listed facilities has a survey, so "1,2" passes on the
// strength of facility 1. The message switches between singular and plural, and the trailing blank
// of "2,3 " does not reach it.
TEST(BalCheckFI, SurveysOfB8) {
  ExpectCases({{"B8 1", {}},
               {"B8 1,2", {}},  // one of the two has a survey
               {"B8 FG2", {}},  // a group is not tested for surveys
               {"B8 2", {"Error in row 1 in the FI file - facility 2 does not have customer survey data."}},
               {"B8 2,3 ", {"Error in row 1 in the FI file - facilities 2,3 do not have customer survey data."}}},
              1);
  CheckFixture f;
  // Map keys are kept in hundredths: 1250 is the facility that a row calls 12.5, and the message
  // must quote it in the row's form.
  f.fx.s.model.Facilities[2].MapKey = 1250;
  f.fx.s.model.Surveys[1].FacilityKey = 99;
  EXPECT_FALSE(f.Check({"B8 12.5"}));
  EXPECT_EQ(f.fx.ui.Texts(),
            Texts{"Error in row 1 in the FI file - facility 12.5 does not have customer survey data."});
}

// B7 reads a key and ignores what follows; B5 reads a key, two columns and a sector group, and may
// end after the key. Chain names are matched with their case here, so "ALPHA" fails although Alpha
// and alpha exist, and the first unknown name ends the search: "Beta,Zeta,Eta" complains of Zeta
// alone.
TEST(BalCheckFI, KeysColumnsSortCodesChainsAndRadius) {
  // B6 takes its code from column 4 and its chains from column 6, so "B6 2.5 *" is code 2 with the
  // chain name "5 *". In "Alpha,,Beta" the second comma becomes part of the next name. B18 needs a
  // designation, one blank and a chain: a second blank in front leaves the designation empty. The
  // radius 1e39 is a number but exceeds what a float can hold, about 3.4e38.
  ExpectCases(
      {{"B7 2", {}},
       {"B7 2 and more", {}},
       {"B7", {"Row 1 in the FI file does not have a valid facility id"}},
       {"B7 9", {"Row 1 in the FI file does not have a valid facility id"}},
       {"B7 99999999999", {"Row 1 in the FI file does not have a valid facility id"}},
       {"B5 1 4 8 *", {}},
       {"B5 1", {}},
       {"B5 9 0 0 *", {"Row 1 in the FI file does not have a valid facility id"}},
       {"B5 1 x 0 *",
        {"Non numeric first column number", "Row 1 in the FI file does not have a valid column choice (0-12)"}},
       {"B5 1 0 0 76", {"Invalid sector group", "Row 1 in the FI file does not have a valid column choice (0-12)"}},
       {"B6 3", {}},
       {"B6 3 *", {}},
       {"B6 0 Alpha,Beta", {}},
       {"B6 9 Gamma Grocers,alpha", {}},
       {"B6 x", {"Row 1 in the FI file requests an invalid sort code - x  (0-9 valid)"}},
       {"B6 2.5 *", {"Row 1 in the FI file - there are no facilities with chain name 5 *"}},
       {"B6 0 Delta", {"Row 1 in the FI file - there are no facilities with chain name Delta"}},
       {"B6 0 ALPHA", {"Row 1 in the FI file - there are no facilities with chain name ALPHA"}},
       {"B9 Beta,Zeta,Eta", {"Row 1 in the FI file - there are no facilities with chain name Zeta"}},
       {"B9 ABCDEFGHIJKLMNOPQ", {"Row 1 in the FI file has invalid chain names"}},
       {"B9 Alpha,,Beta", {"Row 1 in the FI file - there are no facilities with chain name ,Beta"}},
       {"B9 Alpha, ", {"Row 1 in the FI file has invalid chain names"}},      // a blank name
       {"B9 a,b,c,d,e,f", {"Row 1 in the FI file has invalid chain names"}},  // more names than facilities
       {"B9", {}},
       {"B9 *", {}},
       {"B18 SG2 Beta", {}},
       {"B18 1.5 *", {}},
       {"B18 SG2", {"Row 1 in the FI file - has a faulty sector or chain group "}},
       {"B18  SG2 Beta", {"Row 1 in the FI file - has a faulty sector or chain group "}},
       {"B18 SG2 ", {"Row 1 in the FI file - has a faulty sector or chain group "}},
       {"B18 SGx Beta", {"Row 1 in the FI file - has a faulty sector group number"}},
       {"B18 SG2 Delta", {"Row 1 in the FI file - there are no facilities with chain name Delta"}},
       {"B20 0", {}},
       {"B20 -1", {}},
       {"B20 2.5 ", {}},
       {"B20 abc", {"Row 1 in the FI file - has a faulty (non numeric) trade area radius"}},
       {"B20", {"Row 1 in the FI file - has a faulty (non numeric) trade area radius"}},
       {"B20 1e39", {"Row 1 in the FI file - has a faulty (non numeric) trade area radius"}}},
      1);
}

TEST(BalCheckFI, HouseholdSizesOfB10) {
  CheckFixture f;
  EXPECT_TRUE(f.Check({"B10"}));
  f.fx.s.model.SectorDemos[3].HouseholdSize = 0;
  // The text after the number is not complained about; the zero in sector 3 is the sole cause of
  // the refusal.
  EXPECT_FALSE(f.Check({"B10 whatever"}));
  EXPECT_EQ(f.fx.ui.Texts(),
            Texts{"Row 1 in the FI file - there are sectors with zero household size.  You cannot run report B10."});
}

// B14 is read by column: blanks in 4 and 6, the sort flag in 5, the pair from 7 on. Unlike B4, it
// takes no star on either side of the comma. A single blank after the comma changes the message:
// "4," fails on the form of the pair, "4, " on a facility group that was not given.
TEST(BalCheckFI, NeighbourhoodRows) {
  const std::string form = "Error in row 1 in the FI  - report 14";
  ExpectCases({{"B14 Y 4,3", {}},
               {"B14 N 1,2", {}},
               {"B14 6 4,3", {}},
               {"B14 7 4,3", {}},
               {"B14 1 4,3", {form + " must have a 0 or 1 in column 5"}},
               {"B14 Y 4,", {form + " must have a sector group number, a comma and a facility group number"}},
               {"B14xY 4,3", {form + " must have a blank in columns 4 and 6"}},
               {"B14 Y-4,3", {form + " must have a blank in columns 4 and 6"}},
               {"B14 Y    ", {form + " must have a sector group # and a facility group #"}},
               {"B14 Y *,3", {form + " must have a sector group number, a comma and a facility group number"}},
               {"B14 Y 4 3", {form + " must have a sector group number, a comma and a facility group number"}},
               {"B14 Y 9,3", {"Row 1 in the FI file - Sector group 9 is not a valid sector group."}},
               {"B14 Y 76,3", {"Row 1 in the FI file - Sector group 76 is not a valid sector group."}},
               {"B14 Y 4, ", {"Row 1 in the FI file - Facility group  was not given."}},
               {"B14 Y 4,*", {"Row 1 in the FI file - Facility group * is not a valid facility group."}},
               {"B14 Y 4,99999", {"Row 1 in the FI file - Facility group 99999 is not a valid facility group."}},
               {"B14 Y 4,9", {"Row 1 in the FI file - Facility group 9 is not defined."}}},
              1);
}

// A star may stand on either side and blanks around the comma are accepted. The sector side is
// tested first, for its range and then for being defined. The shortest full pair has three
// characters, and the two-character "4," gets the message about the form, while "12," and ",34"
// get the one about valid numbers.
TEST(BalCheckFI, GroupPairsOfVocabularySetOne) {
  // The message gives the report number two places, so B4 is passed as "4 " and its texts have two
  // blanks after the 4.
  const auto form = [](const char* r) { return std::string("Error in row 1 in the FI  - report ") + r; };
  ExpectCases({{"B4 *,*", {}},
               {"B4 4,3", {}},
               {"B4 4,*", {}},
               {"B15 *,3", {}},
               {"B17 1 , 2", {}},
               {"B4 0,1", {form("4 ") + " has an invalid sector group number"}},
               {"B4 76,1", {form("4 ") + " has an invalid sector group number"}},
               {"B4 99999,1", {form("4 ") + " has an invalid sector group number"}},
               {"B4 x,1", {form("4 ") + " has an invalid sector group number"}},
               {"B4 9,1", {form("4 ") + " requests an undefined sector group"}},
               {"B4 4,0", {form("4 ") + " has an invalid facility group number"}},
               {"B15 4,x", {form("15") + " has an invalid facility group number"}},
               {"B17 4,9", {form("17") + " requests an undefined facility group"}},
               {"B4 12,", {"Row 1 in the FI file does not have valid sector and facility group numbers"}},
               {"B4 ,34", {"Row 1 in the FI file does not have valid sector and facility group numbers"}},
               {"B4 SG2 FG1", {"Row 1 in the FI file does not have valid sector and facility group numbers"}},
               {"B4 4,", {form("4 ") + " must have a sector group number, a comma and a facility group number"}},
               {"B15 4,", {form("15") + " must have a sector group number, a comma and a facility group number"}},
               {"B17    ", {form("17") + " must have a sector group # and a facility group #"}}},
              1);
}

// In set 2 the pair is two designations parted by the first blank, so the blank inside "Gamma
// Grocers" stays with the facility side. The comma form of set 1 is refused here. The sector side
// is parsed first, as the two messages for SG9 show.
TEST(BalCheckFI, DesignationPairsOfVocabularySetTwo) {
  ExpectCases({{"B4 SG2 FG1", {}},
               {"B4 sg02 fg1", {}},
               {"B15 * *", {}},
               {"B17 1.5-3.5 2,Gamma Grocers", {}},
               {"B4 SG",
                {"Error in row 1 in the FI  - report 4  must have a sector designation, a blank and a facility "
                 "designation"}},
               {"B4 4,3", {"Row 1 in the FI file - B4 requires a sector group and a facility group "}},
               {"B15 SG2", {"Row 1 in the FI file - B4 requires a sector group and a facility group "}},
               {"B4 SGx FG1", {"Row 1 in the FI file - has a faulty sector group number"}},
               {"B4 SG2 FGx", {"Row 1 in the FI file - has a faulty facility group number"}},
               {"B4 SG9 FG1", {"Sector group not defined", "Row 1 in the FI file - has a faulty sector group "}},
               {"B4 * FG5", {"Chain name DELTA not found", "Row 1 in the FI file - has a faulty facility group "}}},
              2);
}

TEST(BalChkQuillonRow, TacticsRowsNameT4) {
  CheckFixture f(2);
  bool ok = true;
  TacChkQuillonRow(f.fx.s, f.fx.ui, "SG2", 7, ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(f.fx.ui.Texts(), Texts{"Row 7 in the FI file - T4 requires a sector group and a facility group "});
  // The flag is passed by reference and the first call left it false, so it is set again to show
  // that a good row leaves it true.
  ok = true;
  // FG013 is taken as 01, which is group 1; read whole it would be the undefined group 13. Blanks
  // around the pair do no harm.
  TacChkQuillonRow(f.fx.s, f.fx.ui, " SG2 FG013 ", 7, ok);  // the third digit is not read
  EXPECT_TRUE(ok);
}

// The check goes on after a faulty row, so one pass reports rows 2, 4 and 5.
TEST(BalCheckFI, EveryFaultyRowInOrder) {
  CheckFixture f;
  EXPECT_FALSE(f.Check({"$ ok", "B7 9", "B1", "x", "B6 x", "B11"}));
  EXPECT_EQ(f.fx.ui.Texts(), (Texts{"Row 2 in the FI file does not have a valid facility id",
                                    "row 4 should have a $ or B in the first col",
                                    "Row 5 in the FI file requests an invalid sort code - x  (0-9 valid)"}));
  // The grid is left on the last row checked, here a good one after three faulty ones.
  EXPECT_EQ(f.ed.spFI.CurrentRow(), 6);
}

// The result is the facility's index, not its key: 12.5 finds facility 3. The report number tells
// where the key starts, column 4 after one digit and column 5 after two, and -1 stands for no
// facility found.
TEST(BalRowFacil, KeysAfterTheReportNumber) {
  WriterFixture fx;
  fx.s.model.Facilities[3].MapKey = 1250;
  EXPECT_EQ(BalRowFacil(fx.s, "B7 12.5 more text", 7), 3);
  EXPECT_EQ(BalRowFacil(fx.s, "B7 12.5", 7), 3);
  EXPECT_EQ(BalRowFacil(fx.s, "B7", 7), -1);
  EXPECT_EQ(BalRowFacil(fx.s, "B7 ", 7), -1);
  EXPECT_EQ(BalRowFacil(fx.s, "B7 x", 7), -1);
  // In hundredths this is 2147483700, just above the 32-bit maximum of 2147483647, so it must be
  // refused before it can wrap into some other key.
  EXPECT_EQ(BalRowFacil(fx.s, "B7 21474837", 7), -1);  // beyond a map key
  EXPECT_EQ(BalRowFacil(fx.s, "B12 2", 12), 2);        // column 5
  EXPECT_EQ(BalRowFacil(fx.s, "B7  2", 7), 2);         // a blank in column 4 is part of the key's text
  EXPECT_EQ(BalRowFacil(fx.s, "B5 4 0 0 *", 5), 4);
}

}  // namespace
}  // namespace tavri
