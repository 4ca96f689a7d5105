/*
 * Pins down the exact characters reports are made of, from the line writer through the single
 * fields to the blocks of columns. ReportText is run against a sink in memory, so encoding, line
 * ends and zone blanks are compared byte by byte. The field helpers are plain calls checked
 * against tables of cases, and the period text needs a filled session because it depends on the
 * mode.
 */
#include "writer/text/report_text.h"

#include <gtest/gtest.h>

#include "base/runtime_error.h"
#include "support/failing_sink.h"
#include "support/writer_market.h"
#include "writer/text/column_blocks.h"

namespace tavri {
namespace {

std::string Bytes(const VectorSink& sink) { return std::string(sink.bytes().begin(), sink.bytes().end()); }

TEST(ReportText, ItemsBackToBackEndedByCrLfInWindows1252) {
  VectorSink sink;
  ReportText out(sink);
  // The literal is UTF-8, two bytes for the accented letter, and reaches the sink as the single
  // byte E9. The number item brings its own blank on both sides, so two blanks precede 2007 and
  // the column is 4 + 1 + 6 = 11.
  out << "Caf\xC3\xA9"
      << " " << NumberItem(2007);
  EXPECT_EQ(out.Column(), 11);  // the accented letter is one column
  out.EndLine();
  out.Empty();
  out.Line("x");
  EXPECT_EQ(Bytes(sink), "Caf\xE9  2007 \r\n\r\nx\r\n");
  EXPECT_EQ(out.LinesWritten(), 3);
}

TEST(ReportText, NextZoneMovesToTheNextFourteenColumnZone) {
  VectorSink sink;
  ReportText out(sink);
  // From column 0 this moves to 14 rather than staying on the zone it is at.
  out.NextZone();
  out << "ab";
  out.NextZone();
  out << "12345678901234";  // ends exactly on the start of the third zone
  // Column 42 is itself the start of a zone, yet the call moves on to 56, hence the full 14 blanks
  // before the z.
  out.NextZone();
  out << "z";
  out.EndLine();
  EXPECT_EQ(Bytes(sink),
            std::string(14, ' ') + "ab" + std::string(12, ' ') + "12345678901234" + std::string(14, ' ') + "z\r\n");
}

TEST(ReportText, AFailedWriteIsRaisedAndNotCounted) {
  VectorSink inner;
  // The first line with its CR LF is exactly five bytes and still fits; the second goes past the
  // limit.
  FailingSink failing(inner, 5);
  ReportText out(failing);
  out.Line("abc");
  EXPECT_THROW(out.Line("defgh"), RuntimeError);
  EXPECT_EQ(out.LinesWritten(), 1);
}

TEST(ReportTextFields, TextFieldsCutAndFillByCharacters) {
  EXPECT_EQ(TextField("Wholesale Outlet", 8), "Wholesal");
  EXPECT_EQ(TextField("Ab", 5), "Ab   ");
  // Widths count characters, not bytes: two characters here keep three bytes.
  EXPECT_EQ(TextField("\xC3\xA9t\xC3\xA9", 2), "\xC3\xA9t");
  EXPECT_EQ(TextField("x", 0), "");
  EXPECT_EQ(RightText("abc", 5), "  abc");
  // Too long a text loses its beginning here, where TextField cuts the end.
  EXPECT_EQ(RightText("abcdef", 4), "cdef");
  EXPECT_EQ(RightText("\xC3\xA9\xC3\xA9\xC3\xA9", 2), "\xC3\xA9\xC3\xA9");
}

TEST(ReportTextFields, NumbersRightAlignedWithTheOverflowRule) {
  const struct {
    double value;
    const char* picture;
    int width;
    const char* expected;
  } cases[] = {
      {1234567, "##,##0", 8, "********"},  // nine characters never lose their leading digit
      {1234567, "##,##0", 9, "1,234,567"},
      {1234567, "##,##0", 10, " 1,234,567"},
      {0, "##.00", 8, "     .00"},
      {0.005, "##.00", 8, "     .01"},
      {-0.5, "##.00", 6, "  -.50"},
      {123.456, "##.00", 9, "   123.46"},
      {99999.995, "##.00", 8, "********"},  // rounds up to nine characters
      {0, "#", 3, "   "},
  };
  // The picture given as text and the one parsed beforehand must agree. A result wider than the
  // field becomes stars over the whole width: 1,234,567 has nine characters, so width 8 gives
  // eight stars.
  for (const auto& c : cases) {
    EXPECT_EQ(NumField(c.value, c.picture, c.width), c.expected) << c.value << " " << c.picture << " in " << c.width;
    EXPECT_EQ(NumField(c.value, NumberPicture(c.picture), c.width), c.expected) << c.value << " parsed once";
  }
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // NaN bypasses the picture and is still right-aligned, three letters after five blanks; infinity
  // does not fit two columns and follows the star rule.
  EXPECT_EQ(NumField(nan, NumberPicture("##.00"), 8), "     NaN");
  EXPECT_EQ(NumField(std::numeric_limits<float>::infinity(), NumberPicture("##.00"), 2), "**");
}

// The patterns the tables quote, all through the one picture formatter.
TEST(ReportTextFields, PatternsOfTheTables) {
  const struct {
    double value;
    const char* picture;
    const char* expected;
  } cases[] = {
      {0.125, "##.00", ".13"},
      {-0.5, "###.00", "-.50"},
      {5, "00.00", "05.00"},
      {0, "##,##0", "0"},
      {2007, "0000", "2007"},
      {7, "0000", "0007"},
      {0, "#", ""},
      {12, "#", "12"},
      {1234.5, "#,###,###,##0", "1,235"},
      {0.5, "##0.00", "0.50"},
      {1000000, "##,##0", "1,000,000"},
  };
  // No width is involved, so nothing turns to stars. A # drops a leading zero and a 0 keeps it,
  // halves round away from zero (0.125 gives .13), and the grouping goes on past the length of the
  // pattern.
  for (const auto& c : cases) EXPECT_EQ(FormatPicture(c.value, c.picture), c.expected) << c.value << " " << c.picture;
}

TEST(ReportTextFields, NumberItemsAndGeneralText) {
  EXPECT_EQ(NumberItem(2007), " 2007 ");
  EXPECT_EQ(NumberItem(-5), "-5 ");
  EXPECT_EQ(NumberItem(0), " 0 ");
  // The single nearest 1.1, widened to a double, shows its true value to 15 significant digits.
  EXPECT_EQ(GeneralNumber(static_cast<double>(1.1f)), "1.10000002384186");
}

TEST(ReportTextFields, PeriodTextByMode) {
  Session s;
  BuildWriterMarket(s);
  EXPECT_EQ(PeriodText(s), "Jan 2007");  // field month 0 is January
  s.model.Header.FieldMonth = 11;
  s.model.Header.FieldYear = 987;
  EXPECT_EQ(PeriodText(s), "Dec 0987");
  // Tactics takes the period from the run's market date, so the header month and year set above no
  // longer show.
  s.run.ModelKind = "Tactics";
  EXPECT_EQ(PeriodText(s), "Mar 2009");
  s.run.MarketDate.Month = 0;  // the market month cleared
  EXPECT_EQ(PeriodText(s), "--- 2009");
}

TEST(ColumnBlocks, SevenToABlockAndAlwaysOne) {
  const struct {
    int columns;
    std::vector<int> counts;
  } cases[] = {
      {0, {0}}, {1, {1}}, {6, {6}}, {7, {7}}, {8, {7, 1}}, {13, {7, 6}}, {14, {7, 7}}, {15, {7, 7, 1}},
  };
  for (const auto& c : cases) {
    const std::vector<ColumnBlock> blocks = MakeColumnBlocks(c.columns);
    ASSERT_EQ(blocks.size(), c.counts.size()) << c.columns;
    for (size_t b = 0; b < blocks.size(); ++b) {
      EXPECT_EQ(blocks[b].count, c.counts[b]) << c.columns;
      // First columns count from 0: 15 columns give blocks starting at 0, 7 and 14. No columns
      // still give one block, with a count of 0 and marked last.
      EXPECT_EQ(blocks[b].first, static_cast<int>(b) * 7);
      EXPECT_EQ(blocks[b].last, b + 1 == blocks.size());
    }
  }
  const std::vector<std::string> two = {"a", "b"};
  // Missing cells are filled up to seven with blanks of the given width, while the cells present
  // are joined as they are.
  EXPECT_EQ(JoinCells(two, 2, "|"), "a|b|  |  |  |  |  ");
}

}  // namespace
}  // namespace tavri
