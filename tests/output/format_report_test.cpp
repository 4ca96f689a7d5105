/*
 * Follows a report from file to grid and back. ReadReportText turns the bytes of a file into UTF-8
 * lines, SetReportRows puts them into the sheet that FormatReportDoc::Load hands out, and
 * BoldCommentRows then restyles the rows that start with a dollar. Load comes first, since it
 * gives the column the font, width and typing limit that later rows take. ReportRows reads the
 * grid back, so text put in can be compared with text that comes out.
 */
#include "output/format_report.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/runtime_error.h"
#include "base/sheet.h"
#include "base/sheet_tabfile.h"
#include "support/temp_dir.h"

namespace tavri {
namespace {

TEST(FormatReportDoc, LoadStepSetsTheGridUp) {
  FormatReportDoc doc;
  Sheet& g = doc.Load();
  EXPECT_TRUE(doc.loaded);
  EXPECT_FALSE(doc.shown);
  EXPECT_EQ(g.ColCount(), 1);
  EXPECT_NEAR(g.ColWidthTwips(1), kFormatColTwips, 1);
  // Built from the width read back, not from kFormatColTwips, because the stored width may be a
  // twip off.
  EXPECT_EQ(FormatGridWidthTwips(g), g.ColWidthTwips(1) + 720);
  // Rows the report brings take the column's font and typing limit.
  g.SetRowCount(10);
  EXPECT_EQ(g.Style(1, 5).font.name, "Courier New");
  EXPECT_EQ(g.Style(1, 5).font.size, g.SheetFont().size);
  EXPECT_EQ(g.Format(1, 5).maxLength, 154);
  const PrintSettings& ps = g.Print();
  EXPECT_FALSE(ps.colHeaders);
  EXPECT_FALSE(ps.rowHeaders);
  EXPECT_FALSE(ps.border);
  EXPECT_FALSE(ps.gridLines);
  EXPECT_FALSE(ps.shadows);
  EXPECT_TRUE(ps.color);
  EXPECT_FALSE(ps.usedRangeOnly);
  EXPECT_EQ(ps.orientation, PrintOrientation::Portrait);
  EXPECT_EQ(ps.marginLeft, PrintSettings::kUnsetMargin);
  EXPECT_EQ(ps.marginTop, PrintSettings::kUnsetMargin);
  // A second load keeps the window and its report.
  g.SetText(1, 2, "kept");
  EXPECT_EQ(&doc.Load(), &g);
  EXPECT_EQ(g.DisplayText(1, 2), "kept");
}

TEST(FormatReportDoc, ReportTextIsOneLineARow) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> rows;
  };
  // Bytes that do not form UTF-8 are taken as Windows-1252: \xe9 before a blank is no UTF-8
  // sequence, so it becomes an e acute, \x96 an en dash and \x80 the euro sign. A blank line stays
  // a row, but a closing line end adds none.
  const std::vector<Case> cases = {
      {"CR LF", "Title\r\n\r\n  1,234\r\n", {"Title", "", "  1,234"}},
      {"LF and no end", "a\nb", {"a", "b"}},
      {"Windows-1252", "Caf\xe9 \x96 \x80\r\n", {"Caf\xc3\xa9 \xe2\x80\x93 \xe2\x82\xac"}},
      {"UTF-8", "Caf\xc3\xa9 M\xc3\xbcller\r\n", {"Caf\xc3\xa9 M\xc3\xbcller"}},
      {"UTF-8 after a byte order mark", "\xef\xbb\xbf\xe2\x82\xac 5\r\n", {"\xe2\x82\xac 5"}},
      {"tab and lone CR kept", "a\tb\rc\r\n", {"a\tb\rc"}},
      {"empty file", "", {}},
  };
  TempDir dir;
  for (const Case& c : cases) {
    dir.Write("r.txt", c.bytes);
    const std::vector<std::string> lines = ReadReportText(dir.File("r.txt"));
    EXPECT_EQ(lines, c.rows) << c.name;
    FormatReportDoc doc;
    Sheet& g = doc.Load();
    SetReportRows(g, lines);
    EXPECT_EQ(ReportRows(g), c.rows) << c.name;
  }
  // A missing file throws, while an empty one gives no rows.
  EXPECT_THROW(ReadReportText(dir.File("missing.txt")), RuntimeError);
}

// A report written to a tab file comes back into Format Report with its letters as they were.
TEST(FormatReportDoc, AReportsTabFileIsReadAsItWasWritten) {
  Sheet report(2, 2);
  report.SetText(1, 1, "Caf\xc3\xa9 M\xc3\xbcller");
  report.SetText(2, 1, "\xe2\x82\xac 12");
  // Split after \xbc because a hex escape swallows every hex digit that follows, and "d" is one.
  report.SetText(1, 2,
                 "Riverton S\xc3\xbc"
                 "d");
  TempDir dir;
  ASSERT_TRUE(SaveTabFile(report, dir.File("x.txt")).ok);
  const std::vector<std::string> lines = ReadReportText(dir.File("x.txt"));
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], "Caf\xc3\xa9 M\xc3\xbcller\t\xe2\x82\xac 12");
  // 13 counts bytes: "Riverton S" is 10, the u umlaut 2 and "d" 1.
  EXPECT_EQ(lines[1].substr(0, 13),
            "Riverton S\xc3\xbc"
            "d");
}

TEST(FormatReportDoc, AnotherReportReplacesTheRowsAndTheirBold) {
  FormatReportDoc doc;
  Sheet& g = doc.Load();
  SetReportRows(g, {"$Title", "line", "$Second"});
  BoldCommentRows(g);
  // Set between the two reports to show that new rows leave the print settings alone.
  g.Print().marginLeft = 1000;
  SetReportRows(g, {"plain 1", "plain 2"});
  EXPECT_EQ(ReportRows(g), (std::vector<std::string>{"plain 1", "plain 2"}));
  EXPECT_FALSE(g.Style(1, 1).font.bold);
  EXPECT_EQ(g.Style(1, 1).font.name, "Courier New");
  EXPECT_EQ(g.Format(1, 1).maxLength, 154);
  EXPECT_NEAR(g.ColWidthTwips(1), kFormatColTwips, 1);
  EXPECT_EQ(g.Print().marginLeft, 1000);
}

TEST(FormatReportDoc, CommentRowsTurnBoldWithoutTheirDollar) {
  FormatReportDoc doc;
  Sheet& g = doc.Load();
  // Only a dollar in the first place marks a comment, and only one is removed: "$$twice" becomes
  // "$twice", "$" becomes an empty bold row, and the indented "$12" stays plain.
  SetReportRows(g, {"$Market Totals", "  $12 is no comment", "$", "", "$$twice"});
  BoldCommentRows(g);
  EXPECT_EQ(ReportRows(g), (std::vector<std::string>{"Market Totals", "  $12 is no comment", "", "", "$twice"}));
  const std::vector<bool> bold = {true, false, true, false, true};
  for (int r = 1; r <= 5; ++r) EXPECT_EQ(g.Style(1, r).font.bold, bold[static_cast<size_t>(r - 1)]) << r;
}

}  // namespace
}  // namespace tavri
