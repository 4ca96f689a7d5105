/*
 * Checks header and footer codes, strings in which a slash starts a code for font, part, field or
 * line end, in both directions. The printing parser turns a code into lines of runs, while
 * GetHeaderDetail reads the same code into an editing table and TableHeaderFooterCode writes it
 * back from there. The table tests share a fixture whose sheet is laid out by InitSpread before
 * anything is typed or read. The last test follows the codes on into the paginator, where the
 * header's lines take room from the report's rows.
 */
#include "output/header_footer_code.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/sheet_pages.h"
#include "output/format_report.h"
#include "support/scripted_ui.h"

namespace tavri {
namespace {

// The example of a header: a centred date on line 1, a right-justified page number on line 2,
// both in 10-point Courier New.
const std::string kExample =
    "/fn\"Courier New\"/fz\"10\"/fb0/fi0/fu0/fk0/c/date/n"
    "/fn\"Courier New\"/fz\"10\"/fb0/fi0/fu0/fk0/rPage /p/n";

// Works on its own copy of the run and hands that back, so calls can be nested inside an expected
// line. An empty name and size 0 stand for a font the code never set: "/fb1B" is expected as
// Font(Text("B"), "", 0, true).
HeaderFooterRun Font(HeaderFooterRun run, const std::string& name, float size, bool bold = false) {
  run.fontName = name;
  run.fontSize = size;
  run.bold = bold;
  return run;
}

// Text that comes before any part code belongs to the left part, so most of the short codes below
// expect a line built here.
HeaderFooterLine Left(std::vector<HeaderFooterRun> runs) {
  HeaderFooterLine line;
  line.left = std::move(runs);
  return line;
}

TEST(HeaderFooterCode, PrintingParserGivesRunsLinesAndFields) {
  HeaderFooterLine dateLine;
  dateLine.center = {Font(HeaderFooterRun::Date(), "Courier New", 10)};
  HeaderFooterLine pageLine;
  pageLine.right = {Font(HeaderFooterRun::Text("Page "), "Courier New", 10),
                    Font(HeaderFooterRun::PageNumber(), "Courier New", 10)};
  HeaderFooterLine thirdLine;
  thirdLine.center = {HeaderFooterRun::Text("X")};
  struct Case {
    const char* name;
    std::string code;
    std::vector<HeaderFooterLine> lines;
  };
  // A code ends the current run even when it is skipped or changes nothing. In "/fb1B/fbxC/fb0D"
  // the value x is neither 0 nor 1, so bold stays on and C is bold like B, yet the two remain
  // separate runs. A skipped code loses only its own letters: "/dayB" drops "/d" and prints "ayB".
  // An unclosed font name swallows the rest of the text. A closing "/n" ends a line without
  // opening another, so "/cX" and "/cX/n" both end with X's line.
  const std::vector<Case> cases = {
      {"empty", "", {}},
      {"the example", kExample, {dateLine, pageLine}},
      {"two empty lines first", "/n/n/cX/n", {{}, {}, thirdLine}},
      {"no end of line", "/cX", {thirdLine}},
      {"doubled slash is text", "6//1//2010 C://r", {Left({HeaderFooterRun::Text("6/1/2010 C:/r")})}},
      // A code written before the doubling: "/1" and "/2" are codes the printing skips.
      {"single slash is a code", "6/1/2010", {Left({HeaderFooterRun::Text("6"), HeaderFooterRun::Text("010")})}},
      {"decimal size kept", "/fz\"8.25\"A", {Left({Font(HeaderFooterRun::Text("A"), "", 8.25f)})}},
      {"bold on and off",
       "/fb1B/fbxC/fb0D",
       {Left({Font(HeaderFooterRun::Text("B"), "", 0, true), Font(HeaderFooterRun::Text("C"), "", 0, true),
              HeaderFooterRun::Text("D")})}},
      {"unknown codes skipped", "/x/fqA/dayB", {Left({HeaderFooterRun::Text("A"), HeaderFooterRun::Text("ayB")})}},
      {"unclosed font name", "A/fn\"Arial", {Left({HeaderFooterRun::Text("A")})}},
      {"bad size", "/fz\"big\"A", {Left({HeaderFooterRun::Text("A")})}},
      {"slash at the end", "A/", {Left({HeaderFooterRun::Text("A")})}},
      {"code cut short", "A/f", {Left({HeaderFooterRun::Text("A")})}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseHeaderFooterCode(c.code).lines, c.lines) << c.name;
}

// The plain run after the bold Arial one shows that a run's font does not leak into the next, and
// the slashes in the path and date must be doubled on writing or they would be read back as codes.
// The empty middle line has to keep its place between the two filled ones.
TEST(HeaderFooterCode, RunsWrittenAsCodesParseBack) {
  HeaderFooterLine one;
  one.left = {Font(HeaderFooterRun::Text("C:/models/a.bal 6/1/2010"), "Arial", 9.5f, true),
              HeaderFooterRun::Text(" plain")};
  one.right = {HeaderFooterRun::Text("Page "), HeaderFooterRun::PageNumber()};
  HeaderFooterLine two;
  two.center = {HeaderFooterRun::Date()};
  const HeaderFooter hf{{one, {}, two}};
  EXPECT_EQ(ParseHeaderFooterCode(HeaderFooterCodeFromRuns(hf)), hf);
  EXPECT_EQ(HeaderFooterCodeFromRuns({}), "");
}

// Each test gets a fresh sheet, font state and scripted message boxes, so nothing typed in one
// test reaches another.
class HeaderFooterTable : public ::testing::Test {
 protected:
  HeaderFooterTable() { InitSpread(table); }
  Sheet table;
  EditorFontState font;
  ScriptedUi ui;

  // Sets the text and then the cell's font, because the writer puts the font in front of every
  // filled cell. The default font is the one in kExample, and the style flags left alone come out
  // as "/fb0/fi0/fu0/fk0".
  void Type(int col, int row, const std::string& text, const std::string& fontName = "Courier New", float size = 10) {
    table.SetText(col, row, text);
    FontSpec f;
    f.name = fontName;
    f.size = size;
    ApplyCellFont(table, col, row, f);
  }
  // Reads line by line, left, center and right; the even columns hold the "..." buttons and are
  // left out. Nine lines of three parts give 27 texts.
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (int r = 1; r <= kHfLines; ++r)
      for (int c : {1, 3, 5}) texts.push_back(table.DisplayText(c, r));
    return texts;
  }
};

// Row 0 and column 0 are the headings, so text cells and lines both count from 1.
TEST_F(HeaderFooterTable, LaidOutAsNineLinesOfThreePartsWithButtons) {
  EXPECT_EQ(table.ColCount(), 6);
  EXPECT_EQ(table.RowCount(), 9);
  EXPECT_FALSE(table.GridLines());
  EXPECT_EQ(table.DisplayText(1, 0), "Left Justify");
  EXPECT_EQ(table.DisplayText(3, 0), "Center");
  EXPECT_EQ(table.DisplayText(5, 0), "Right Justify");
  EXPECT_EQ(table.DisplayText(2, 0), "");
  EXPECT_EQ(table.DisplayText(0, 1), "Line 1");
  EXPECT_EQ(table.DisplayText(0, 9), "Line 9");
  EXPECT_DOUBLE_EQ(table.ColWidth(0), 5);
  EXPECT_DOUBLE_EQ(table.ColWidth(1), 20);
  EXPECT_DOUBLE_EQ(table.ColWidth(4), 3);
  // The buttons are locked so that typing cannot replace their "...", while the text cell beside
  // them stays open.
  for (int c : {2, 4, 6}) {
    EXPECT_EQ(table.DisplayText(c, 5), "...");
    EXPECT_TRUE(table.Style(c, 5).font.bold);
    EXPECT_FALSE(table.CanEdit(c, 5));
    EXPECT_EQ(table.Style(c, 5).borderRight, BorderLine::Thin);
    EXPECT_EQ(table.Style(c, 5).borderColor, kHfEdgeLine);
  }
  EXPECT_TRUE(table.CanEdit(3, 5));
}

TEST_F(HeaderFooterTable, WritesTheExampleAndReadsItBack) {
  table.SetText(3, 1, "<Date>");
  table.SetText(5, 2, "<Page Number>");
  // Typing each text again over itself only adds the font. The empty cells (3, 2) and (5, 1) get
  // the font too, but add nothing to the code.
  for (int r : {1, 2})
    for (int c : {3, 5}) Type(c, r, table.DisplayText(c, r));
  EXPECT_EQ(TableHeaderFooterCode(table), kExample);

  Sheet again;
  InitSpread(again);
  again.SetText(1, 4, "old");
  EditorFontState state;
  EXPECT_TRUE(GetHeaderDetail(ui, again, state, kExample));
  EXPECT_EQ(again.DisplayText(3, 1), "<Date>");
  // Both fields are grey, but only the page number is locked; the date cell can still be edited.
  EXPECT_TRUE(again.CanEdit(3, 1));
  EXPECT_EQ(again.Style(3, 1).foreColor, kHfGrey);
  EXPECT_EQ(again.DisplayText(5, 2), "<Page Number>");
  EXPECT_FALSE(again.CanEdit(5, 2));
  EXPECT_EQ(again.Style(5, 2).foreColor, kHfGrey);
  EXPECT_EQ(again.Style(5, 2).font.name, "Courier New");
  EXPECT_EQ(again.Style(5, 2).font.size, 10);
  EXPECT_EQ(again.DisplayText(1, 4), "");
  EXPECT_EQ(TableHeaderFooterCode(again), kExample);
  EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(HeaderFooterTable, EmptyLinesBeforeTheLastAreWritten) {
  Type(1, 3, "Riverton");
  const std::string cell = "/fn\"Courier New\"/fz\"10\"/fb0/fi0/fu0/fk0/lRiverton";
  EXPECT_EQ(TableHeaderFooterCode(table), "/n/n" + cell + "/n");
  EXPECT_EQ(GetCellData(table, 1, 3), cell);
  // The cell keeps its font after its text is gone, and a font alone does not make a line count as
  // filled.
  table.SetText(1, 3, "");
  EXPECT_EQ(TableHeaderFooterCode(table), "");
}

TEST_F(HeaderFooterTable, FontSizesAreWrittenAsDecimalsAndReadAsWholeNumbers) {
  struct Case {
    float size;
    const char* written;
    int read;
  };
  // Halves go to the even neighbour when read, so 8.5 becomes 8 while 9.5 becomes 10. The written
  // code keeps the fraction, which means that reading a code into the table and writing it again
  // can change the size.
  for (const Case& c : std::vector<Case>{{8.25f, "8.25", 8}, {8.5f, "8.5", 8}, {9.5f, "9.5", 10}, {10, "10", 10}}) {
    Sheet t;
    InitSpread(t);
    FontSpec f;
    f.name = "Arial";
    f.size = c.size;
    f.bold = true;
    f.underline = true;
    t.SetText(1, 1, "A");
    ApplyCellFont(t, 1, 1, f);
    const std::string code = TableHeaderFooterCode(t);
    EXPECT_EQ(code, "/fn\"Arial\"/fz\"" + std::string(c.written) + "\"/fb1/fi0/fu1/fk0/lA/n") << c.size;
    EditorFontState state;
    ASSERT_TRUE(GetHeaderDetail(ui, t, state, code));
    // The editor's font state follows the size that was read, so it must agree with the cell's own
    // style.
    EXPECT_EQ(state.size, c.read) << c.size;
    EXPECT_EQ(t.Style(1, 1).font.size, c.read) << c.size;
    EXPECT_TRUE(t.Style(1, 1).font.bold);
    EXPECT_TRUE(t.Style(1, 1).font.underline);
    EXPECT_FALSE(t.Style(1, 1).font.italic);
  }
}

TEST_F(HeaderFooterTable, TypedSlashesComeBackWhole) {
  Type(1, 1, "6/1/2010 C:/data/");
  const std::string code = TableHeaderFooterCode(table);
  // The path's last slash is doubled and the line end follows at once, giving three slashes in a
  // row. Taken in pairs from the left, the first two are text and the third starts "/n".
  EXPECT_NE(code.find("/l6//1//2010 C://data///n"), std::string::npos) << code;
  Sheet again;
  InitSpread(again);
  EXPECT_TRUE(GetHeaderDetail(ui, again, font, code));
  EXPECT_EQ(again.DisplayText(1, 1), "6/1/2010 C:/data/");
  // Both readers must agree on the doubling, and a doubled slash must not split the text into two
  // runs.
  const HeaderFooter printed = ParseHeaderFooterCode(code);
  ASSERT_EQ(printed.lines.size(), 1u);
  ASSERT_EQ(printed.lines[0].left.size(), 1u);
  EXPECT_EQ(printed.lines[0].left[0].text, "6/1/2010 C:/data/");
}

TEST_F(HeaderFooterTable, ReaderStopsWithItsMessagesKeepingWhatItRead) {
  const std::string hundred(100, 'x');
  struct Case {
    const char* name;
    std::string code;
    const char* message;  // null: read to the end
    std::vector<std::string> firstLine;
  };
  // A run must be closed by a following code and hold at most 99 characters; otherwise the reader
  // stops and the cells filled so far remain. This is stricter than the printing parser, which
  // accepts a last run with nothing after it and skips an unclosed font name without a message.
  const std::vector<Case> cases = {
      {"run of 99", "/l" + hundred.substr(1) + "/n", nullptr, {hundred.substr(1), "", ""}},
      {"run of 100", "/lA/c" + hundred + "/n", "Error parsing TEXT", {"A", "", ""}},
      {"last run without a code", "/lA/cBC", "Error parsing TEXT", {"A", "", ""}},
      {"font name unclosed", "/lA/fn\"Arial/cB/n", "Error parsing FONT NAME", {"A", "", ""}},
      {"font name too long", "/lA/fn\"" + hundred + "\"/cB/n", "Error parsing FONT NAME", {"A", "", ""}},
      {"font size unclosed", "/lA/fz\"10/cB/n", "Error parsing FONT SIZE", {"A", "", ""}},
      {"unknown codes skipped", "/x/fq/lA/cB/n", nullptr, {"A", "B", ""}},
      // The one character after the last code is not looked at.
      {"one character left", "/lA/n/cB", nullptr, {"A", "", ""}},
  };
  for (const Case& c : cases) {
    ScriptedUi box;
    if (c.message) box.Answer(Answer::OK);
    Sheet t;
    InitSpread(t);
    // No case writes to the right part, so this text has to vanish even when the reader stops
    // early: the table is cleared before any error can end the reading.
    t.SetText(5, 1, "old");
    EditorFontState state;
    EXPECT_EQ(GetHeaderDetail(box, t, state, c.code), c.message == nullptr) << c.name;
    if (c.message) {
      ASSERT_EQ(box.boxes.size(), 1u) << c.name;
      EXPECT_EQ(box.boxes[0].text, c.message) << c.name;
      EXPECT_EQ(box.boxes[0].title, "GetHeaderDetail") << c.name;
    } else {
      EXPECT_TRUE(box.boxes.empty()) << c.name;
    }
    EXPECT_EQ((std::vector<std::string>{t.DisplayText(1, 1), t.DisplayText(3, 1), t.DisplayText(5, 1)}), c.firstLine)
        << c.name;
  }
}

// What a text cell takes is what the reader reads back: a run of at most 99 characters of the code
// text, where a "/" is written twice and a character outside ASCII counts once.
TEST_F(HeaderFooterTable, TheTextCellsLimitIsTheReadersRun) {
  std::string accents;
  for (int k = 0; k < 99; ++k) accents += "\xC3\xA9";  // 99 times "é", 198 bytes
  struct Case {
    const char* name;
    std::string text;
    // Empty when the cell takes the text.
    std::string refusal;
  };
  // The limit applies to the text as written in the code: 49 slashes and an x make 49 * 2 + 1 = 99
  // and fit, while 50 slashes make 100 and do not.
  const std::vector<Case> cases = {
      {"99 characters", std::string(99, 'x'), ""},
      {"100 characters", std::string(100, 'x'),
       "The text has 100 characters. A header or footer text can hold at most 99 characters."},
      {"115 characters", std::string(115, 'x'),
       "The text has 115 characters. A header or footer text can hold at most 99 characters."},
      {"49 slashes and one more", std::string(49, '/') + "x", ""},
      {"50 slashes", std::string(50, '/'),
       "The text has 100 characters (each / counts as two). A header or footer text can hold at most 99 "
       "characters."},
      {"99 accented letters", accents, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HfTextRefusal(c.text), c.refusal) << c.name;
    if (!c.refusal.empty()) continue;
    // Every text the cell takes comes back whole, beside a page number on the right.
    Sheet t;
    InitSpread(t);
    t.SetText(3, 1, c.text);
    // No answer is queued, since putting a page number into an empty cell asks nothing.
    ScriptedUi box;
    CycleSpecialCell(box, t, 5, 1);  // an empty cell becomes the page number
    const std::string code = TableHeaderFooterCode(t);
    Sheet again;
    InitSpread(again);
    EditorFontState state;
    EXPECT_TRUE(GetHeaderDetail(box, again, state, code)) << c.name;
    EXPECT_TRUE(box.boxes.empty()) << c.name;
    EXPECT_EQ(again.DisplayText(3, 1), c.text) << c.name;
    EXPECT_EQ(again.DisplayText(5, 1), kHfPageNumber) << c.name;
  }
}

TEST_F(HeaderFooterTable, EmptyCodeLeavesEveryLineEmpty) {
  Type(3, 9, "was here");
  EXPECT_TRUE(GetHeaderDetail(ui, table, font, ""));
  EXPECT_EQ(Texts(), std::vector<std::string>(27));
  // Lines past the ninth are not shown.
  std::string code;
  for (int i = 1; i <= 11; ++i) code += "/l" + std::to_string(i) + "/n";
  EXPECT_TRUE(GetHeaderDetail(ui, table, font, code));
  EXPECT_EQ(table.DisplayText(1, 9), "9");
}

// The cycle runs from empty to page number to date and back to empty. Moving between these asks
// nothing; only typed text brings up the question, and a Yes then starts the cycle at the page
// number.
TEST_F(HeaderFooterTable, RightClickCyclesPageNumberDateAndEmpty) {
  CycleSpecialCell(ui, table, 3, 2);
  EXPECT_EQ(table.DisplayText(3, 2), "<Page Number>");
  EXPECT_FALSE(table.CanEdit(3, 2));
  EXPECT_EQ(table.Style(3, 2).foreColor, kHfGrey);
  CycleSpecialCell(ui, table, 3, 2);
  EXPECT_EQ(table.DisplayText(3, 2), "<Date>");
  EXPECT_TRUE(table.CanEdit(3, 2));
  EXPECT_EQ(table.Style(3, 2).foreColor, kHfGrey);
  CycleSpecialCell(ui, table, 3, 2);
  EXPECT_EQ(table.DisplayText(3, 2), "");
  EXPECT_TRUE(table.CanEdit(3, 2));
  EXPECT_EQ(table.Style(3, 2).foreColor, kRgbBlack);
  EXPECT_TRUE(ui.boxes.empty());

  table.SetText(1, 1, "Riverton");
  // The answers are used in order: the first call is refused and leaves the text, the second
  // replaces it.
  ui.Answer(Answer::No).Answer(Answer::Yes);
  CycleSpecialCell(ui, table, 1, 1);
  EXPECT_EQ(table.DisplayText(1, 1), "Riverton");
  CycleSpecialCell(ui, table, 1, 1);
  EXPECT_EQ(table.DisplayText(1, 1), "<Page Number>");
  ASSERT_EQ(ui.boxes.size(), 2u);
  EXPECT_EQ(ui.boxes[0].text,
            "Inserting page numbering or date in this cell will overwrite your exiting text.  Do you want to replace "
            "the existing text?");
  EXPECT_EQ(ui.boxes[0].title, "Replace Existing Text");
  // Button columns take no page number.
  CycleSpecialCell(ui, table, 2, 1);
  EXPECT_EQ(table.DisplayText(2, 1), "...");
}

TEST_F(HeaderFooterTable, SaveConfigurationStoresTheChosenCodeOnly) {
  PrintSettings print;
  print.footerCode = "/lfooter/n";
  Type(3, 1, "Title");
  // The flag picks the header when true and the footer when false; the other code must stay as it
  // was.
  SaveConfiguration(table, print, true);
  EXPECT_EQ(print.headerCode, GetCellData(table, 3, 1) + "/n");
  EXPECT_EQ(print.footerCode, "/lfooter/n");
  SaveConfiguration(table, print, false);
  EXPECT_EQ(print.footerCode, print.headerCode);
}

TEST(FormatReportPages, HeaderAndFooterCodesReachThePaginator) {
  FormatReportDoc doc;
  Sheet& g = doc.Load();
  // 72 rows a Letter page without a header, 67 with the one below.
  std::vector<std::string> lines(144, "line");
  // At 72 rows a page this fills exactly two pages, so any row lost to a header pushes lines onto
  // a third: 67 + 67 leaves 10 over.
  SetReportRows(g, lines);
  const int plain = FormatReportPages(g).pageCount();
  // Stale runs never print: the codes decide.
  g.Print().header = ParseHeaderFooterCode("/lstale/n/lstale/n/lstale/n/lstale/n/lstale/n/lstale/n");
  EXPECT_EQ(FormatReportPages(g).pageCount(), plain);
  EXPECT_TRUE(g.Print().header.empty());

  g.Print().headerCode = "/fz\"20\"/lTitle/n/c/date/n";
  g.Print().footerCode = "/rPage /p/n";
  const SheetPages withHeader = FormatReportPages(g);
  // The runs were never set by hand for these codes; they are here because paginating stored them.
  ASSERT_EQ(g.Print().header.lines.size(), 2u);
  EXPECT_EQ(g.Print().footer.lines.size(), 1u);
  EXPECT_GT(withHeader.pageCount(), plain);

  // The document's paper: Legal holds more rows a page than Letter.
  g.Print().paper = {12240, 20160};
  EXPECT_LT(FormatReportPages(g).pageCount(), withHeader.pageCount());
}

}  // namespace
}  // namespace tavri
