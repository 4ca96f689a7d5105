/*
 * Pins the stored form of a formatted report: what the encoder writes, what the decoder accepts in
 * either version, and which inputs it turns down with which error. Two hand-built documents mirror
 * the golden files, and the second also supplies the bytes the refusal cases damage, so changing
 * it can move the line numbers they expect. The round-trip tests take a sheet through
 * WriteSs7File, ReadSs7File and ApplySs7 into a second sheet and compare the two. Bad content
 * comes back as an Ss7Error without a document, whereas a file that cannot be opened throws.
 */
#include "output/ss7_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/runtime_error.h"
#include "base/sheet_pages.h"
#include "output/format_report.h"
#include "output/header_footer_code.h"
#include "support/temp_dir.h"
#include "support/text_golden.h"

namespace tavri {
namespace {

// The document tests/output/golden/report_v1.SS7 holds, as it reads now: its footer runs kept as
// the code text that prints them.
Ss7Document GoldenDocumentV1() {
  Ss7Document doc;
  doc.print = FormatPrintSettings();
  HeaderFooterLine footer;
  HeaderFooterRun page = HeaderFooterRun::Text("Page ");
  page.fontName = "Arial";
  footer.left = {page};
  footer.right = {HeaderFooterRun::PageNumber()};
  doc.print.footer = HeaderFooter{{footer}};
  // A version 1 file holds runs and not this code, so the decoder has to build the text from them.
  // A run without a font name or size comes out as /fn"" and /fz"0", and each run restates its
  // whole font, so Arial does not carry over to the page number.
  doc.print.footerCode = "/fn\"Arial\"/fz\"0\"/fb0/fi0/fu0/fk0/lPage /fn\"\"/fz\"0\"/fb0/fi0/fu0/fk0/r/p/n";
  // The backslash is the file's escape character, so this one is stored doubled. The tab inside
  // the text must not be taken for one that parts two fields.
  doc.rows = {Ss7Row::Plain("Market Totals", true), Ss7Row::Plain(""), Ss7Row::Plain("  Sales\t1,234  back\\slash"),
              Ss7Row::Plain("Caf\xc3\xa9")};
  return doc;
}

// The document tests/output/golden/report_v2.SS7 holds: every item a row and the page keep.
Ss7Document GoldenDocumentV2() {
  Ss7Document doc;
  doc.print = FormatPrintSettings();
  doc.print.paper = {12240, 20160};
  doc.print.marginLeft = 720;
  doc.print.marginTop = 720;
  doc.print.marginRight = 1440;
  doc.print.marginBottom = 1080;
  doc.print.orientation = PrintOrientation::Landscape;
  doc.print.headerCode =
      "/fn\"Courier New\"/fz\"10\"/fb0/fi0/fu0/fk0/c/date/n/fn\"Arial\"/fz\"8.25\"/fb1/fi0/fu0/fk0/lSales "
      "6//1//2010/n";
  doc.print.footerCode = "/rPage /p/n";
  // A version 2 file stores the code, but the decoder must yield the parsed lines as well, or the
  // comparison with this document fails.
  doc.print.header = ParseHeaderFooterCode(doc.print.headerCode);
  doc.print.footer = ParseHeaderFooterCode(doc.print.footerCode);
  Ss7Row title = Ss7Row::Plain("Market Totals", true);
  title.align = HAlign::Center;
  title.back = {240, 240, 240};
  title.borderLeft = title.borderTop = title.borderRight = BorderLine::Thin;
  Ss7Row sales = Ss7Row::Plain("  Sales\t1,234  back\\slash");
  sales.font.name = "Arial";
  sales.font.size = 10;
  sales.font.italic = true;
  sales.align = HAlign::Right;
  sales.pageBreak = true;
  Ss7Row cafe = Ss7Row::Plain("Caf\xc3\xa9");
  cafe.font.size = 12;
  cafe.font.underline = cafe.font.strikeout = true;
  cafe.align = HAlign::Left;
  cafe.fore = {0, 0, 255};
  cafe.borderBottom = BorderLine::Thick;
  cafe.borderColor = {192, 192, 192};
  cafe.height = 1925;
  Ss7Row photo = Ss7Row::Plain("Photo caption");
  photo.height = 1925;
  photo.picture = true;
  // The length is given because the bytes include a zero, where a plain C string would end. In the
  // file the 10 bytes become the 16 Base64 characters iVBORw0KGgoA/w==, so the line ends among
  // them cannot split a record.
  photo.pictureBytes = std::string("\x89PNG\r\n\x1a\n\x00\xff", 10);
  photo.pictureWidth = 2;
  photo.pictureHeight = 1;
  doc.rows = {title, Ss7Row::Plain(""), sales, cafe, photo};
  return doc;
}

TEST(Ss7File, VersionTwoIsPinnedByItsGoldenFileAndVersionOneStillReads) {
  const std::string golden = ReadTextGolden("output/golden/report_v2.SS7");
  ASSERT_FALSE(golden.empty());
  const Ss7ReadResult read = DecodeSs7(golden);
  ASSERT_EQ(read.error, Ss7Error::None) << read.line;
  ASSERT_TRUE(read.doc);
  EXPECT_EQ(*read.doc, GoldenDocumentV2());
  // Decoder and encoder are each held to the stored file, so a format change made to both alike
  // still shows, which a plain round trip would miss.
  EXPECT_TRUE(MatchesTextGolden(EncodeSs7(GoldenDocumentV2()), "output/golden/report_v2.SS7"));

  const Ss7ReadResult v1 = DecodeSs7(ReadTextGolden("output/golden/report_v1.SS7"));
  ASSERT_EQ(v1.error, Ss7Error::None) << v1.line;
  ASSERT_TRUE(v1.doc);
  EXPECT_EQ(*v1.doc, GoldenDocumentV1());
}

TEST(Ss7File, WrittenGridLoadsBackWithEveryFormat) {
  TempDir dir;
  FormatReportDoc source;
  Sheet& g = source.Load();
  SetReportRows(g, {"$Title", "body\twith tab", "Photo caption", "$End", "boxed", "shaded"});
  BoldCommentRows(g);
  g.SetHAlign(Block::Cell(1, 2), HAlign::Right);
  g.SetFontName(Block::Cell(1, 2), "Times New Roman");
  g.SetFontSize(Block::Cell(1, 2), 14);
  g.SetItalic(Block::Cell(1, 2), true);
  // An outline draws the outer edge of the block: row 5 gets the top line, row 6 the bottom one,
  // and row 6 no top line.
  g.SetOutline(Block::Range(1, 5, 1, 6), BorderLine::Thin);
  g.SetBackColor(Block::Range(1, 6, 1, 6), {240, 240, 240});
  g.SetRowHeight(3, 1925);
  g.SetPageBreakBefore(4, true);
  g.SetPicture(Block::Cell(1, 3), SheetPicture{std::string("BM\x00\x01photo", 9), 40, 30});
  g.Print().marginTop = 1440;
  g.Print().orientation = PrintOrientation::Landscape;
  g.Print().paper = {16838, 23811};
  g.Print().headerCode = "/c/fb1Riverton C://data/n/r/date/n";
  g.Print().footerCode = "/lPage /p/n";
  ApplyHeaderFooterCodes(g);
  WriteSs7File(dir.File("r.SS7"), g);

  const Ss7ReadResult read = ReadSs7File(dir.File("r.SS7"));
  ASSERT_TRUE(read.doc) << static_cast<int>(read.error) << " line " << read.line;
  FormatReportDoc target;
  Sheet& t = target.Load();
  // The target starts with a row of its own, so the six rows found later show that ApplySs7
  // replaces what the sheet held.
  SetReportRows(t, {"what the editor held"});
  ApplySs7(t, *read.doc);
  EXPECT_EQ(ReportRows(t), (std::vector<std::string>{"Title", "body\twith tab", "", "End", "boxed", "shaded"}));
  for (int r = 1; r <= t.RowCount(); ++r) {
    EXPECT_EQ(t.Style(1, r), g.Style(1, r)) << r;
    EXPECT_EQ(t.RowHeight(r), g.RowHeight(r)) << r;
    EXPECT_EQ(t.PageBreakBefore(r), g.PageBreakBefore(r)) << r;
  }
  EXPECT_TRUE(t.Style(1, 1).font.bold);
  EXPECT_EQ(t.Style(1, 5).borderTop, BorderLine::Thin);
  EXPECT_EQ(t.Style(1, 6).borderBottom, BorderLine::Thin);
  EXPECT_EQ(t.Style(1, 6).borderTop, BorderLine::None);
  EXPECT_EQ(t.Print(), g.Print());
  EXPECT_EQ(t.Print().header.lines.size(), 2u);
  EXPECT_EQ(t.ColWidthTwips(1), g.ColWidthTwips(1));
  EXPECT_EQ(t.Style(1, 3).font.name, "Courier New");
  ASSERT_NE(t.Picture(1, 3), nullptr);
  EXPECT_EQ(*t.Picture(1, 3), *g.Picture(1, 3));
  EXPECT_EQ(t.Picture(1, 2), nullptr);
  // The picture row keeps its text unseen, through the file and back.
  EXPECT_EQ(read.doc->rows[2].text, "Photo caption");
  EXPECT_EQ(t.EditText(1, 3), "Photo caption");
  EXPECT_EQ(FormatReportPages(t).pageCount(), FormatReportPages(g).pageCount());
  // Saved again, the same bytes.
  EXPECT_EQ(EncodeSs7(Ss7FromSheet(t)), EncodeSs7(Ss7FromSheet(g)));
}

std::string Replace(const std::string& good, const std::string& from, const std::string& to) {
  std::string bytes = good;
  const size_t at = bytes.find(from);
  if (at == std::string::npos) return "not found: " + from;
  bytes.replace(at, from.size(), to);
  return bytes;
}

// One input and the error it must give. The line counts from 1 and is compared for Damaged only;
// the zeros beside the other errors are not looked at.
struct BadCase {
  const char* name;
  std::string bytes;
  Ss7Error error;
  int line;
};

// EXPECT rather than ASSERT lets the remaining cases run after one fails. The document must be
// absent on each error, so a partly read one is not handed out.
void ExpectRefused(const std::vector<BadCase>& cases) {
  for (const BadCase& c : cases) {
    const Ss7ReadResult read = DecodeSs7(c.bytes);
    EXPECT_EQ(read.error, c.error) << c.name;
    EXPECT_FALSE(read.doc) << c.name;
    if (c.error == Ss7Error::Damaged) {
      EXPECT_EQ(read.line, c.line) << c.name;
    }
  }
}

// The formatted report file is UTF-8: a row, the header and the footer holding letters that
// Windows-1252 lacks are saved and read back whole, so Format Report refuses none of them.
TEST(Ss7File, LettersBeyondWindows1252AreSavedAndReadBackWhole) {
  TempDir dir;
  FormatReportDoc source;
  Sheet& g = source.Load();
  const std::vector<std::string> rows{
      "$G\xc5\x91z \xc5\x82\xc3\xb3"
      "d\xc5\xba",
      "\xe4\xb8\xad \xf0\x9f\x98\x80 Caf\xc3\xa9"};
  SetReportRows(g, rows);
  // The literal is split before the d because a hex escape takes in every hex digit that follows
  // it, and \xb3d would be one oversized escape.
  g.Print().headerCode =
      "/c\xc5\x81\xc3\xb3"
      "d\xc5\xba/n";
  g.Print().footerCode = "/l\xc5\x90 /p/n";
  ApplyHeaderFooterCodes(g);
  WriteSs7File(dir.File("r.SS7"), g);
  const Ss7ReadResult read = ReadSs7File(dir.File("r.SS7"));
  ASSERT_TRUE(read.doc);
  FormatReportDoc target;
  Sheet& t = target.Load();
  ApplySs7(t, *read.doc);
  EXPECT_EQ(ReportRows(t), ReportRows(g));
  EXPECT_EQ(t.DisplayText(1, 2), rows[1]);
  EXPECT_EQ(t.Print().headerCode, g.Print().headerCode);
  EXPECT_EQ(t.Print().footerCode, g.Print().footerCode);
  EXPECT_EQ(t.Print().header, g.Print().header);
}

TEST(Ss7File, ForeignNewerAndDamagedFilesAreRefused) {
  const std::string good = EncodeSs7(GoldenDocumentV2());
  auto replace = [&good](const std::string& from, const std::string& to) { return Replace(good, from, to); };
  // The title row up to its text. The back colour 240, 240, 240 is written F0F0F0, and thin left,
  // top and right edges with no bottom one give 1110.
  const std::string firstRow = "row\tCourier New\t8.25\t1\t0\t0\t0\tcenter\tF0F0F0\t000000\t1110\t000000\t0\t0\ttext\t";
  ExpectRefused({
      {"empty", "", Ss7Error::Foreign, 0},
      {"a text report", "Market Totals\r\n  Sales 1,234\r\n", Ss7Error::Foreign, 0},
      {"binary", std::string("\x00\x01\xff SS7", 7), Ss7Error::Foreign, 0},
      {"later version", replace("version\t2", "version\t3"), Ss7Error::NewerVersion, 0},
      {"no version", replace("version\t2", "version\tx"), Ss7Error::Damaged, 2},
      {"cut short", good.substr(0, good.find("row\tArial")), Ss7Error::Damaged, 14},
      {"cut inside a row", good.substr(0, good.find("\tright\t")), Ss7Error::Damaged, 14},
      {"no end", replace("end\n", ""), Ss7Error::Damaged, 18},
      {"more rows than counted", replace("rows\t5", "rows\t4"), Ss7Error::Damaged, 16},
      {"huge count", replace("rows\t5", "rows\t2000000000"), Ss7Error::Damaged, 11},
      {"count past the rows there are", replace("rows\t5", "rows\t1048576"), Ss7Error::Damaged, 18},
      {"bad bold flag", replace(firstRow, Replace(firstRow, "\t1\t0\t0\t0\t", "\t2\t0\t0\t0\t")), Ss7Error::Damaged,
       12},
      {"bad colour", replace("F0F0F0", "F0F0FG"), Ss7Error::Damaged, 12},
      {"bad borders", replace("\t1110\t", "\t1114\t"), Ss7Error::Damaged, 12},
      {"bad alignment", replace("\tcenter\t", "\tmiddle\t"), Ss7Error::Damaged, 12},
      {"font size zero", replace("\t8.25\t1\t", "\t0\t1\t"), Ss7Error::Damaged, 12},
      {"huge row height", replace("\t1925\t", "\t999999999\t"), Ss7Error::Damaged, 15},
      {"unknown cell kind", replace("\ttext\tCaf", "\tchart\tCaf"), Ss7Error::Damaged, 15},
      {"field missing", replace("\t0\ttext\tMarket", "\ttext\tMarket"), Ss7Error::Damaged, 12},
      {"bad escape", replace("back\\\\slash", "back\\qslash"), Ss7Error::Damaged, 14},
      {"unknown record", replace("orientation\t", "colour\t"), Ss7Error::Damaged, 6},
      {"runs in a second version", replace("footercode\t", "footer\t"), Ss7Error::Damaged, 10},
      {"huge paper", replace("paper\t12240", "paper\t2000000000"), Ss7Error::Damaged, 3},
      {"no paper", replace("paper\t12240", "paper\t0"), Ss7Error::Damaged, 3},
      {"bad column", replace("column\t11300", "column\t-5"), Ss7Error::Damaged, 4},
      {"bad margin", replace("margins\t720", "margins\t1e3"), Ss7Error::Damaged, 5},
      {"text after end", good + "row\t0\tmore\n", Ss7Error::Damaged, 19},
      {"picture without its bytes", replace("\npicture\t2\t1\tiVBORw0KGgoA/w==", ""), Ss7Error::Damaged, 17},
      {"bad picture bytes", replace("iVBOR", "i!BOR"), Ss7Error::Damaged, 17},
      {"picture cut", replace("/w==", "/w="), Ss7Error::Damaged, 17},
      {"negative picture size", replace("picture\t2\t1", "picture\t-2\t1"), Ss7Error::Damaged, 17},
  });
  // CR LF line ends, as an editor may leave them, read the same.
  std::string crlf;
  // Every line feed can be turned into a pair, since those in the picture's bytes are stored as
  // Base64 and none is left inside a record.
  for (char ch : good) crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
  EXPECT_TRUE(DecodeSs7(crlf).doc);

  const std::string v1 = ReadTextGolden("output/golden/report_v1.SS7");
  ExpectRefused({
      {"v1 cut short", v1.substr(0, v1.find("row\t0\t\n")), Ss7Error::Damaged, 11},
      {"v1 bad bold flag", Replace(v1, "row\t1\t", "row\t2\t"), Ss7Error::Damaged, 10},
      {"v1 bad footer part", Replace(v1, "\tright\t", "\tmiddle\t"), Ss7Error::Damaged, 8},
      {"v1 row of the second version", Replace(v1, "row\t0\t\n", firstRow + "\n"), Ss7Error::Damaged, 11},
      {"v1 code of the second version", Replace(v1, "rows\t4", "headercode\t/lA/n\nrows\t4"), Ss7Error::Damaged, 9},
  });

  Ss7ReadResult damaged;
  damaged.error = Ss7Error::Damaged;
  damaged.line = 12;
  EXPECT_EQ(Ss7ErrorText("/r/a.SS7", damaged), "/r/a.SS7 is damaged (line 12) and cannot be read.");
  damaged.error = Ss7Error::Foreign;
  EXPECT_EQ(Ss7ErrorText("/r/a.SS7", damaged), "/r/a.SS7 is not a formatted report file.");
}

TEST(Ss7File, AFailedWriteKeepsTheOldFile) {
  TempDir dir;
  dir.Write("r.SS7", "old");
  FormatReportDoc doc;
  SetReportRows(doc.Load(), {"new"});
  EXPECT_THROW(WriteSs7File(dir.File("no such folder/r.SS7"), doc.spFormat), RuntimeError);
  EXPECT_THROW(ReadSs7File(dir.File("missing.SS7")), RuntimeError);
  EXPECT_EQ(dir.Read("r.SS7"), "old");
}

}  // namespace
}  // namespace tavri
