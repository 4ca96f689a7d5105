#include "output/ss7_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/runtime_error.h"
#include "base/sheet_pages.h"
#include "output/format_report.h"
#include "support/temp_dir.h"
#include "support/text_golden.h"

namespace tavri {
namespace {

// The document tests/output/golden/report_v1.SS7 holds.
Ss7Document GoldenDocument() {
  Ss7Document doc;
  doc.print = FormatPrintSettings();
  HeaderFooterLine footer;
  HeaderFooterRun page = HeaderFooterRun::Text("Page ");
  page.fontName = "Arial";
  footer.left = {page};
  footer.right = {HeaderFooterRun::PageNumber()};
  doc.print.footer = HeaderFooter{{footer}};
  doc.rows = {{"Market Totals", true}, {"", false}, {"  Sales\t1,234  back\\slash", false}, {"Caf\xc3\xa9", false}};
  return doc;
}

TEST(Ss7File, VersionOneIsPinnedByItsGoldenFile) {
  const std::string golden = ReadTextGolden("output/golden/report_v1.SS7");
  ASSERT_FALSE(golden.empty());
  const Ss7ReadResult read = DecodeSs7(golden);
  ASSERT_EQ(read.error, Ss7Error::None);
  ASSERT_TRUE(read.doc);
  EXPECT_EQ(*read.doc, GoldenDocument());
  EXPECT_TRUE(MatchesTextGolden(EncodeSs7(GoldenDocument()), "output/golden/report_v1.SS7"));
}

TEST(Ss7File, WrittenGridLoadsBackWithRowsBoldAndPrintSettings) {
  TempDir dir;
  FormatReportDoc source;
  Sheet& g = source.Load();
  SetReportRows(g, {"$Title", "body\twith tab", "", "$End"});
  BoldCommentRows(g);
  g.Print().marginTop = 1440;
  g.Print().orientation = PrintOrientation::Landscape;
  g.Print().header = ModelFooter("C:/models/a.bal");
  WriteSs7File(dir.File("r.SS7"), g);

  const Ss7ReadResult read = ReadSs7File(dir.File("r.SS7"));
  ASSERT_TRUE(read.doc) << static_cast<int>(read.error) << " line " << read.line;
  FormatReportDoc target;
  Sheet& t = target.Load();
  ApplySs7(t, *read.doc);
  EXPECT_EQ(ReportRows(t), (std::vector<std::string>{"Title", "body\twith tab", "", "End"}));
  for (int r = 1; r <= 4; ++r) EXPECT_EQ(t.Style(1, r).font.bold, r == 1 || r == 4) << r;
  EXPECT_EQ(t.Print(), g.Print());
  EXPECT_EQ(t.Style(1, 1).font.name, "Courier New");
}

TEST(Ss7File, ForeignNewerAndDamagedFilesAreRefused) {
  const std::string good = EncodeSs7(GoldenDocument());
  auto replace = [&good](const std::string& from, const std::string& to) {
    std::string bytes = good;
    bytes.replace(bytes.find(from), from.size(), to);
    return bytes;
  };
  struct Case {
    const char* name;
    std::string bytes;
    Ss7Error error;
    int line;
  };
  const std::vector<Case> cases = {
      {"empty", "", Ss7Error::Foreign, 0},
      {"a text report", "Market Totals\r\n  Sales 1,234\r\n", Ss7Error::Foreign, 0},
      {"binary", std::string("\x00\x01\xff SS7", 7), Ss7Error::Foreign, 0},
      {"later version", replace("version\t1", "version\t2"), Ss7Error::NewerVersion, 0},
      {"no version", replace("version\t1", "version\tx"), Ss7Error::Damaged, 2},
      {"cut short", good.substr(0, good.find("row\t0\t\n")), Ss7Error::Damaged, 11},
      {"no end", replace("end\n", ""), Ss7Error::Damaged, 14},
      {"more rows than counted", replace("rows\t4", "rows\t3"), Ss7Error::Damaged, 13},
      {"bad bold flag", replace("row\t1\t", "row\t2\t"), Ss7Error::Damaged, 10},
      {"bad escape", replace("back\\\\slash", "back\\qslash"), Ss7Error::Damaged, 12},
      {"unknown record", replace("orientation\t", "colour\t"), Ss7Error::Damaged, 4},
      {"huge count", replace("rows\t4", "rows\t2000000000"), Ss7Error::Damaged, 9},
      {"bad margin", replace("margins\t-1", "margins\t1e3"), Ss7Error::Damaged, 3},
      {"bad footer part", replace("\tright\t", "\tmiddle\t"), Ss7Error::Damaged, 8},
      {"text after end", good + "row\t0\tmore\n", Ss7Error::Damaged, 15},
  };
  for (const Case& c : cases) {
    const Ss7ReadResult read = DecodeSs7(c.bytes);
    EXPECT_EQ(read.error, c.error) << c.name;
    EXPECT_FALSE(read.doc) << c.name;
    if (c.error == Ss7Error::Damaged) {
      EXPECT_EQ(read.line, c.line) << c.name;
    }
  }
  // CR LF line ends, as an editor may leave them, read the same.
  std::string crlf;
  for (char ch : good) crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
  EXPECT_TRUE(DecodeSs7(crlf).doc);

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
