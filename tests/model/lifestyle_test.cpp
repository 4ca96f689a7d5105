/*
 * Exercises the lifestyle segment tables, the per-sector check of stored two-character codes and
 * the loading of segment names. A LifestyleState is first put into a scheme by SetLifestyleDims,
 * which fixes the dimensions, code characters and default that the later calls work from.
 * ChkSecLifestyle then either records a code's pair of indexes or replaces the code with the
 * default, reporting through a ScriptedUi whose answers are queued beforehand and whose boxes are
 * read afterwards. Its error counter is passed in by the caller, so the limit on messages spans a
 * run of sectors. The names tests write files into a temporary directory and read the table back
 * with 1-based indexes.
 */
#include "model/lifestyle.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "base/runtime_error.h"
#include "model/model_header.h"
#include "support/case_names.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"

namespace tavri {
namespace {

// Flattens a character table into one string, so a single comparison with a literal covers its
// length, order and content.
std::string Joined(const Vec1<std::string>& chars) {
  std::string s;
  for (const auto& c : chars) s += c;
  return s;
}

// Expected tables for one scheme. Schemes 0 and 1 share the letter tables, 2 and 3 the digit
// tables; within each pair only the on flag differs.
struct SchemeCase {
  int16_t scheme;
  SegmentPair dims;
  const char* defaultCode;
  SegmentPair defaultIndex;
  const char* firstChars;
  const char* secondChars;
  bool on;
};
TAVRI_CASE_WORDS(SchemeCase, "Scheme " + std::to_string(c.scheme))

class SetLifestyleDimsTest : public testing::TestWithParam<SchemeCase> {};

TEST_P(SetLifestyleDimsTest, TablesOfTheScheme) {
  const SchemeCase& c = GetParam();
  LifestyleState ls;
  // A recognisable pair is planted in the sector indexes so the last check can show that changing
  // scheme leaves them alone.
  ls.SectorSegmentIndex.assign(2, SegmentPair{3, 4});
  // Start from the other family, so every table has to change.
  SetLifestyleDims(ls, TwoDigitScheme(c.scheme) ? 0 : 2);
  // No dimension can be -1, so an output argument left unwritten would show up in the checks
  // below.
  int16_t dim1 = -1;
  int16_t dim2 = -1;
  SetLifestyleDims(ls, c.scheme, dim1, dim2);
  EXPECT_EQ(ls.LifestyleScheme, c.scheme);
  EXPECT_EQ(ls.LifestyleDims, c.dims);
  EXPECT_EQ(dim1, c.dims.first);
  EXPECT_EQ(dim2, c.dims.second);
  EXPECT_EQ(ls.DefaultSegmentCode, c.defaultCode);
  EXPECT_EQ(ls.DefaultSegmentIndex, c.defaultIndex);
  EXPECT_EQ(Joined(ls.SegmentFirstChars), c.firstChars);
  EXPECT_EQ(Joined(ls.SegmentSecondChars), c.secondChars);
  EXPECT_EQ(LifestyleSchemeOn(c.scheme), c.on);
  // Ties the default's two forms together: {15, 8} must spell O8 in the letter tables and {1, 1}
  // must spell 00 in the digit tables.
  EXPECT_EQ(MakeLifestyleCode(ls, c.defaultIndex.first, c.defaultIndex.second), c.defaultCode);
  // The weight columns start at 55 for the first segment, so the last one lies at 54 plus the
  // number of segments: 54 + 15 * 8 = 174 for letters, 54 + 9 * 10 = 144 for digits.
  EXPECT_EQ(FacilityWeightColumn(ls, 1, 1), 55);
  EXPECT_EQ(FacilityWeightColumn(ls, c.dims.first, c.dims.second), 54 + c.dims.first * c.dims.second);
  // Sector indexes are the checks' business, not the scheme's.
  EXPECT_EQ(ls.SectorSegmentIndex[2], (SegmentPair{3, 4}));
}

INSTANTIATE_TEST_SUITE_P(Schemes, SetLifestyleDimsTest,
                         testing::Values(SchemeCase{0, {15, 8}, "O8", {15, 8}, "ABCDEFGHIJKLMNO", "12345678", false},
                                         SchemeCase{1, {15, 8}, "O8", {15, 8}, "ABCDEFGHIJKLMNO", "12345678", true},
                                         SchemeCase{2, {9, 10}, "00", {1, 1}, "012345678", "0123456789", false},
                                         SchemeCase{3, {9, 10}, "00", {1, 1}, "012345678", "0123456789", true}),
                         NamedCase{});

TEST(LifestyleTest, SchemeOutsideTheListIsSchemeZero) {
  LifestyleState ls;
  // Starting from a digit scheme means the fallback has to rewrite the tables; a fresh state
  // already holds scheme 0 and would prove nothing.
  SetLifestyleDims(ls, 3);
  EXPECT_EQ(SetLifestyleDims(ls, 7), (SegmentPair{15, 8}));
  EXPECT_EQ(ls.LifestyleScheme, 0);
  EXPECT_EQ(ls.DefaultSegmentCode, "O8");
  EXPECT_EQ(LifestyleNamesFileName(-1), "LifestyleA1.txt");
}

TEST(LifestyleTest, HeaderSchemeGivesTheDimsItStores) {
  LifestyleState ls;
  ModelHeader header;
  header.LifestyleScheme = 3;
  // This overload takes the scheme from the header and writes the resulting dimensions back into
  // it.
  SetLifestyleDims(ls, header);
  EXPECT_EQ(ls.LifestyleScheme, 3);
  EXPECT_EQ(header.LifestyleDim1, 9);
  EXPECT_EQ(header.LifestyleDim2, 10);
}

TEST(LifestyleTest, FreshStateIsSchemeZeroWithCodesAsNames) {
  LifestyleState ls;
  EXPECT_EQ(ls.LifestyleDims, (SegmentPair{15, 8}));
  ASSERT_EQ(ls.SegmentNames.rows(), 15u);
  EXPECT_EQ(ls.SegmentNames(15, 8), "O8");
}

// Each index picks a character from its own 1-based table, so in the digit schemes the characters
// run one behind the indexes: (3, 4) gives 23 and (9, 10) gives 89.
TEST(LifestyleTest, MakeLifestyleCode) {
  LifestyleState ls;
  for (int16_t scheme : {0, 1}) {
    SetLifestyleDims(ls, scheme);
    EXPECT_EQ(MakeLifestyleCode(ls, 1, 1), "A1");
    EXPECT_EQ(MakeLifestyleCode(ls, 15, 8), "O8");
    EXPECT_EQ(MakeLifestyleCode(ls, 2, 3), "B3");
  }
  for (int16_t scheme : {2, 3}) {
    SetLifestyleDims(ls, scheme);
    EXPECT_EQ(MakeLifestyleCode(ls, 1, 1), "00");
    EXPECT_EQ(MakeLifestyleCode(ls, 9, 10), "89");
    EXPECT_EQ(MakeLifestyleCode(ls, 3, 4), "23");
  }
}

struct CodeCase {
  const char* name;
  int16_t scheme;
  // A std::string keeps its length even when both bytes are NUL, which a plain C string could not
  // express.
  std::string code;  // the two bytes as stored
  bool valid;
  SegmentPair index;  // when valid
  // GoogleTest finds this by argument lookup and prints the case name in failure output instead of
  // the raw bytes.
  friend void PrintTo(const CodeCase& c, std::ostream* os) { *os << c.name; }
};

class ChkSecLifestyleCodes : public testing::TestWithParam<CodeCase> {};

TEST_P(ChkSecLifestyleCodes, KeptOrReplaced) {
  const CodeCase& c = GetParam();
  LifestyleState ls;
  SetLifestyleDims(ls, c.scheme);
  ls.SectorSegmentIndex.resizeClear(3);
  FixedText<2> field;
  // Bytes are stored one at a time so that NUL and values above 127 reach the field exactly as
  // given.
  for (size_t k = 0; k < 2; ++k) field.bytes()[k] = static_cast<uint8_t>(c.code[k]);
  ScriptedUi ui;
  if (!c.valid) ui.Answer(Answer::OK);
  int16_t errors = 0;
  // The message quotes the code as it was, so its text has to be copied before the call overwrites
  // the field.
  std::string stored = field.str();

  // The sector number is passed in hundredths: 1250 appears as 12.5 in the message.
  ChkSecLifestyle(ls, 2, field, 1250, errors, ui);

  if (c.valid) {
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_EQ(errors, 0);
    EXPECT_EQ(field.str(), c.code);
    EXPECT_EQ(ls.SectorSegmentIndex[2], c.index);
  } else {
    // ASSERT rather than EXPECT, because the lines below index the first box and must not run if
    // there is none.
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "Invalid Lifestyle Segment ( " + stored + ") for sector 12.5 is being replaced by " +
                                    ls.DefaultSegmentCode);
    EXPECT_EQ(ui.boxes[0].buttons, MsgButtons::OK);
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(field.str(), ls.DefaultSegmentCode);
    EXPECT_EQ(ls.SectorSegmentIndex[2], ls.DefaultSegmentIndex);
  }
  // Only the checked sector's entry may change; its neighbour keeps the cleared value.
  EXPECT_EQ(ls.SectorSegmentIndex[1], (SegmentPair{}));
}

// The invalid codes sit just past the tables' edges: O9, P1 and A0 for letters, 90 and 8A for
// digits. The high byte C1 is A (41 hex) with its top bit set, and must not pass as A. Its literal
// is split in two because a hex escape would otherwise swallow the following 1. Schemes that are
// off still have their codes checked, as 45 giving {5, 6} shows.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChkSecLifestyleCodes,
    testing::Values(CodeCase{"LetterB3", 1, "B3", true, {2, 3}}, CodeCase{"LetterO8", 1, "O8", true, {15, 8}},
                    CodeCase{"LetterA1SchemeOff", 0, "A1", true, {1, 1}}, CodeCase{"LetterO9", 1, "O9", false, {}},
                    CodeCase{"LetterP1", 1, "P1", false, {}}, CodeCase{"LetterA0", 1, "A0", false, {}},
                    CodeCase{"LetterLowerB3", 1, "b3", false, {}}, CodeCase{"LetterDigits00", 1, "00", false, {}},
                    CodeCase{"LetterBlanks", 1, "  ", false, {}},
                    CodeCase{"LetterNeverSet", 1, std::string(2, '\0'), false, {}},
                    CodeCase{"LetterHighByte",
                             1,
                             "\xC1"
                             "1",
                             false,
                             {}},
                    CodeCase{"DigitsFirst00", 3, "00", true, {1, 1}}, CodeCase{"Digits89", 3, "89", true, {9, 10}},
                    CodeCase{"Digits45SchemeOff", 2, "45", true, {5, 6}}, CodeCase{"Digits90", 3, "90", false, {}},
                    CodeCase{"Digits8A", 3, "8A", false, {}}, CodeCase{"DigitsSevenBlank", 3, "7 ", false, {}},
                    CodeCase{"DigitsLetterCode", 3, "A1", false, {}}),
    [](const testing::TestParamInfo<CodeCase>& info) { return std::string(info.param.name); });

TEST(ChkSecLifestyleTest, ExactMessageForLowerCaseCode) {
  LifestyleState ls;
  SetLifestyleDims(ls, 1);
  ls.SectorSegmentIndex.resizeClear(1);
  FixedText<2> code("b3");
  ScriptedUi ui;
  ui.Answer(Answer::OK);
  int16_t errors = 0;
  ChkSecLifestyle(ls, 1, code, 1250, errors, ui);
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text, "Invalid Lifestyle Segment ( b3) for sector 12.5 is being replaced by O8");
  EXPECT_EQ(ui.boxes[0].title, "");
}

// Runs one batch the way the sector store and the model reader do: one counter for all sectors.
struct Batch {
  LifestyleState ls;
  std::vector<FixedText<2>> codes;
  int16_t errors = 0;
  std::vector<size_t> boxesAfter;  // boxes shown so far, after each sector

  // The scheme comes first, then one cleared index entry per stored code, since the check rejects
  // a sector beyond that array.
  Batch(int16_t scheme, const std::vector<std::string>& stored) {
    SetLifestyleDims(ls, scheme);
    ls.SectorSegmentIndex.resizeClear(stored.size());
    for (const auto& s : stored) codes.emplace_back(s);
  }
  void Run(ScriptedUi& ui) {
    for (size_t k = 0; k < codes.size(); ++k) {
      // Sectors count from 1 while the vector counts from 0. Multiples of 100 make the displayed
      // sector numbers whole: 1, 2, 3.
      ChkSecLifestyle(ls, static_cast<int>(k + 1), codes[k], 100 * static_cast<int32_t>(k + 1), errors, ui);
      boxesAfter.push_back(ui.boxes.size());
    }
  }
};

TEST(ChkSecLifestyleTest, SevenInvalidCodesFiveMessagesThenSummaryThenSilence) {
  Batch b(1, {"O9", "B3", "P1", "A0", "b3", "A1", "Z9", "O8", "a1", "Q1"});
  ScriptedUi ui;
  // Six answers cover the five single messages and the summary; the last two invalid codes show no
  // box and need none.
  for (int k = 0; k < 6; ++k) ui.Answer(Answer::OK);
  b.Run(ui);

  EXPECT_EQ(ui.Texts(), (std::vector<std::string>{
                            "Invalid Lifestyle Segment ( O9) for sector 1 is being replaced by O8",
                            "Invalid Lifestyle Segment ( P1) for sector 3 is being replaced by O8",
                            "Invalid Lifestyle Segment ( A0) for sector 4 is being replaced by O8",
                            "Invalid Lifestyle Segment ( b3) for sector 5 is being replaced by O8",
                            "Invalid Lifestyle Segment ( Z9) for sector 7 is being replaced by O8",
                            "There have been 5 sector Lifestyle Segment errors reported - all other erroneous "
                            "Lifestyle Segmentes  will changed to O8 but not reported",
                        }));
  // The summary comes right after the fifth invalid code, before the next sector.
  EXPECT_EQ(b.boxesAfter, (std::vector<size_t>{1, 1, 2, 3, 4, 4, 6, 6, 6, 6}));
  EXPECT_EQ(b.errors, 8);  // 6 after the summary, then the two silent replacements
  // Positions of the seven invalid codes, counted from 0; the index table is read one higher. The
  // valid O8 at position 7 is left out because it was never replaced.
  for (size_t k : {0, 2, 3, 4, 6, 8, 9}) {
    EXPECT_EQ(b.codes[k].str(), "O8") << k;
    EXPECT_EQ(b.ls.SectorSegmentIndex[k + 1], (SegmentPair{15, 8})) << k;
  }
  EXPECT_EQ(b.ls.SectorSegmentIndex[2], (SegmentPair{2, 3}));
  EXPECT_EQ(b.ls.SectorSegmentIndex[6], (SegmentPair{1, 1}));
}

// The summary itself adds one to the counter, so five bad codes leave 6. That step past five keeps
// the summary from appearing again.
TEST(ChkSecLifestyleTest, ExactlyFiveInvalidCodesEndWithTheSummaryAndCounterSix) {
  Batch b(3, {"90", "8A", "7 ", "A1", "99"});
  ScriptedUi ui;
  for (int k = 0; k < 6; ++k) ui.Answer(Answer::OK);
  b.Run(ui);
  ASSERT_EQ(ui.boxes.size(), 6u);
  EXPECT_EQ(ui.boxes[2].text, "Invalid Lifestyle Segment ( 7 ) for sector 3 is being replaced by 00");
  EXPECT_EQ(ui.boxes[5].text,
            "There have been 5 sector Lifestyle Segment errors reported - all other erroneous Lifestyle Segmentes  "
            "will changed to 00 but not reported");
  EXPECT_EQ(b.errors, 6);
}

// One below the limit: the counter equals the number of bad codes and no summary is due.
TEST(ChkSecLifestyleTest, FourInvalidCodesGiveNoSummary) {
  Batch b(1, {"O9", "P1", "A0", "b3"});
  ScriptedUi ui;
  for (int k = 0; k < 4; ++k) ui.Answer(Answer::OK);
  b.Run(ui);
  EXPECT_EQ(ui.boxes.size(), 4u);
  EXPECT_EQ(b.errors, 4);
}

TEST(ChkSecLifestyleTest, CounterStopsAtItsLargestValue) {
  LifestyleState ls;
  ls.SectorSegmentIndex.resizeClear(1);
  FixedText<2> code("zz");
  ScriptedUi ui;
  // 32767 is the largest int16_t. One more would not fit, and a counter wrapped to a negative
  // value would fall back below the message limit. The code must still be replaced.
  int16_t errors = 32767;
  ChkSecLifestyle(ls, 1, code, 100, errors, ui);
  EXPECT_EQ(errors, 32767);
  EXPECT_EQ(code.str(), "O8");
}

TEST(ChkSecLifestyleTest, SectorOutsideTheArraysChangesNothing) {
  LifestyleState ls;
  ls.SectorSegmentIndex.resizeClear(2);
  FixedText<2> code("zz");
  ScriptedUi ui;
  int16_t errors = 0;
  // With two entries, 0 and 3 are the nearest sectors outside on either side. The subscript error
  // has to come before the code, the counter or the screen is touched, which the checks after the
  // loop confirm for both calls.
  for (int sector : {0, 3}) {
    try {
      ChkSecLifestyle(ls, sector, code, 100, errors, ui);
      ADD_FAILURE() << sector;
    } catch (const RuntimeError& e) {
      EXPECT_EQ(e.number(), kErrSubscript);
    }
  }
  EXPECT_EQ(code.str(), "zz");
  EXPECT_EQ(errors, 0);
  EXPECT_TRUE(ui.boxes.empty());
}

// A names file of n names in code order for a scheme, written as the files usually are.
std::string NamesFile(LifestyleState& ls, int n) {
  std::string text;
  int k = 0;
  for (int i = 1; i <= ls.LifestyleDims.first; ++i) {
    for (int j = 1; j <= ls.LifestyleDims.second; ++j) {
      // Stops before adding name n + 1; if n exceeds the table, the loops end and the full table
      // is returned. With 8 columns, n = 10 gives A1 to A8, then B1 and B2.
      if (k++ == n) return text;
      text += "Name " + MakeLifestyleCode(ls, i, j) + "\r\n";
    }
  }
  return text;
}

TEST(LoadLifestyleNamesTest, NamesInCodeOrderFromAFileInAnyLetterCase) {
  TempDir dir;
  LifestyleState ls;
  SetLifestyleDims(ls, 1);
  // Five names in varied forms: plain, quoted with a comma that stays in the name, padded with
  // blanks that are trimmed, and two on one comma-separated line. The empty line takes no
  // position, so A4 is still the fourth name.
  std::string text = "Upper Crust\r\n\"Rich, Urban\"\r\n   Young Families  \r\n\r\nA4,A5\r\n";
  // Cuts the first five generated names, which the handwritten ones replace, so that Name A6 lands
  // in the sixth position.
  text += NamesFile(ls, 120).substr(std::string("Name A1\r\nName A2\r\nName A3\r\nName A4\r\nName A5\r\n").size());
  // The table is full after 120 names, so these extra lines must be ignored.
  text += "Beyond the last\r\nand more\r\n";
  dir.Write("LIFESTYLEa1.TXT", text);

  LoadLifestyleNames(ls, dir.path());

  ASSERT_EQ(ls.SegmentNames.rows(), 15u);
  ASSERT_EQ(ls.SegmentNames.cols(), 8u);
  EXPECT_EQ(ls.SegmentNames(1, 1), "Upper Crust");
  EXPECT_EQ(ls.SegmentNames(1, 2), "Rich, Urban");
  EXPECT_EQ(ls.SegmentNames(1, 3), "Young Families");
  EXPECT_EQ(ls.SegmentNames(1, 4), "A4");
  EXPECT_EQ(ls.SegmentNames(1, 5), "A5");
  EXPECT_EQ(ls.SegmentNames(1, 6), "Name A6");
  EXPECT_EQ(ls.SegmentNames(2, 1), "Name B1");
  EXPECT_EQ(ls.SegmentNames(15, 8), "Name O8");
}

TEST(LoadLifestyleNamesTest, TwoDigitSchemesReadTheirOwnFile) {
  TempDir dir;
  LifestyleState ls;
  SetLifestyleDims(ls, 3);
  dir.Write("lifestyle00.txt", NamesFile(ls, 90));
  // A letter-scheme file lies beside the right one, so reading the wrong file would be seen in the
  // first name.
  dir.Write("LifestyleA1.txt", "Letter name\r\n");
  LoadLifestyleNames(ls, dir.path());
  ASSERT_EQ(ls.SegmentNames.rows(), 9u);
  ASSERT_EQ(ls.SegmentNames.cols(), 10u);
  EXPECT_EQ(ls.SegmentNames(1, 1), "Name 00");
  // Names fill the table row by row: with 10 columns, the eleventh name starts row 2.
  EXPECT_EQ(ls.SegmentNames(2, 1), "Name 10");
  EXPECT_EQ(ls.SegmentNames(9, 10), "Name 89");
}

TEST(LoadLifestyleNamesTest, WithoutAFileTheCodesAreTheNames) {
  TempDir dir;
  LifestyleState ls;
  for (int16_t scheme : {0, 1, 2, 3}) {
    SetLifestyleDims(ls, scheme);
    LoadLifestyleNames(ls, dir.path());
    EXPECT_EQ(ls.SegmentNames(3, 4), TwoDigitScheme(scheme) ? "23" : "C4") << scheme;
  }
}

TEST(LoadLifestyleNamesTest, ShortFileLeavesTheCodesForTheMissingNames) {
  TempDir dir;
  LifestyleState ls;
  SetLifestyleDims(ls, 1);
  dir.Write("LifestyleA1.txt", NamesFile(ls, 10));
  LoadLifestyleNames(ls, dir.path());
  EXPECT_EQ(ls.SegmentNames(2, 2), "Name B2");
  // Ten names fill row 1 and two places of row 2, so (2, 3) is the first to keep its code.
  EXPECT_EQ(ls.SegmentNames(2, 3), "B3");
  EXPECT_EQ(ls.SegmentNames(15, 8), "O8");
}

TEST(LoadLifestyleNamesTest, NamesFromTheLastLoadAreReplacedWhole) {
  TempDir dir;
  LifestyleState ls;
  SetLifestyleDims(ls, 1);
  // The file holds é as the single byte E9, and loading converts it to the program's own text
  // encoding.
  dir.Write("LifestyleA1.txt", "\"Caf\xE9 Society\"\r\n");
  LoadLifestyleNames(ls, dir.path());
  EXPECT_EQ(ls.SegmentNames(1, 1), "Caf\u00E9 Society");
  TempDir empty;
  // Loading from an empty directory must put the codes back rather than keep names from the
  // earlier load.
  LoadLifestyleNames(ls, empty.path());
  EXPECT_EQ(ls.SegmentNames(1, 1), "A1");
}

}  // namespace
}  // namespace tavri
