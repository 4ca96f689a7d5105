#include "imports/dbf_table.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/runtime_error.h"
#include "dbf_fixture.h"
#include "support/temp_dir.h"

namespace tavri {
namespace {

std::vector<std::string> Record(const DbfTable& t, int r) {
  std::vector<std::string> out;
  for (int f = 1; f <= static_cast<int>(t.fields.size()); ++f) out.push_back(t.Value(r, f));
  return out;
}

TEST(DbfReaderTest, ReadsEveryKindAsTextAndSkipsDeletedRecords) {
  const DbfTable t = DbfReader::ReadBytes(MixedKindsDbf());
  EXPECT_EQ(t.fields, (std::vector<std::string>{"KEY", "NAME", "OPEN", "SINCE", "NOTES"}));
  ASSERT_EQ(t.records, 3);
  EXPECT_EQ(Record(t, 1), (std::vector<std::string>{"101", "Caf\u00e9 One", "True", "3/15/2007", ""}));
  EXPECT_EQ(Record(t, 2), (std::vector<std::string>{"12.5", "Two", "False", "12/31/1999", ""}));
  // Blank numbers and dates, an unknown logical and a memo are NULL: empty texts.
  EXPECT_EQ(Record(t, 3), (std::vector<std::string>{"", "", "", "", ""}));
}

TEST(DbfReaderTest, NumbersInTheirShortestDecimalForm) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"101.00", "101"}, {"12.50", "12.5"}, {"-0.00", "0"},     {"007", "7"},   {".5", "0.5"},
      {"-3.10", "-3.1"}, {"  42 ", "42"},   {"1.5E+3", "1500"}, {"abc", "abc"}, {"48201311500", "48201311500"}};
  for (const auto& c : cases) EXPECT_EQ(DbfNumberText(c.in), c.out) << c.in;
}

std::string WithByte(std::string bytes, size_t at, unsigned char value) {
  bytes[at] = static_cast<char>(value);
  return bytes;
}

TEST(DbfReaderTest, RefusesInconsistentHeadersWithAReason) {
  const std::string good = RawDbf({{"KEY", 'N', 8, 2}, {"NAME", 'C', 12}}, {{{"1", "a"}}, {{"2", "b"}}});
  ASSERT_NO_THROW(DbfReader::ReadBytes(good));
  std::string noRecords = RawDbf({{"KEY", 'N', 8, 2}}, {});
  std::string tooMany = WithByte(WithByte(good, 4, 0x00), 5, 0x80);  // 32,768 records
  const struct {
    const char* name;
    std::string bytes;
    const char* reason;
  } cases[] = {
      {"short", good.substr(0, 20), "The file is too short to be a dBase table."},
      {"header past the end", WithByte(good, 9, 0x40), "The table's header is longer than the file."},
      {"no fields", WithByte(good, 32, 0x0D), "The table has no fields."},
      {"record shorter than its fields", WithByte(good, 10, 5), "The table's records are shorter than its fields."},
      {"records past the end", WithByte(good, 4, 9), "The file is shorter than the records its header announces."},
      {"more than 32,767 records", tooMany, "The table has more than 32,767 records."},
      {"no records", noRecords, "The table has no records."},
      {"a field without width", WithByte(good, 32 + 16, 0), "Field 1 of the table has no width."},
  };
  for (const auto& c : cases) {
    try {
      DbfReader::ReadBytes(c.bytes);
      ADD_FAILURE() << c.name << " was read";
    } catch (const DbfError& e) {
      EXPECT_EQ(std::string(e.what()), c.reason) << c.name;
    }
  }
}

TEST(DbfReaderTest, EveryRecordDeletedOrNoFileIsRefused) {
  EXPECT_THROW(DbfReader::ReadBytes(RawDbf({{"KEY", 'N', 4, 0}}, {{{"1"}, true}})), DbfError);
  TempDir dir;
  try {
    DbfReader::ReadFile(dir.File("none.dbf"));
    ADD_FAILURE();
  } catch (const DbfError& e) {
    EXPECT_EQ(std::string(e.what()), "File not found.");
  }
}

constexpr DbfFieldDef kFields[] = {{"Int", DbfType::Integer, 0},
                                   {"Big", DbfType::Long, 0},
                                   {"Single", DbfType::Single, 0},
                                   {"Double", DbfType::Double, 0},
                                   {"Text", DbfType::Text, 5}};

void FillRow(int r, std::vector<DbfValue>& v) {
  v[0].number = -32768 + r;
  v[1].number = 2.5 * r;  // half to even: 2, 5
  v[2].number = static_cast<float>(123.45f * r);
  v[3].number = -123.1234567891;
  v[4].text = r == 1 ? "Caf\u00e9 au lait" : "";
}

// A name table as a GIS writes it: one text field, whose names are the bytes given.
std::string NamesDbf(const std::vector<std::string>& names, unsigned char driver = 0, int width = 16) {
  std::vector<RawDbfRecord> records;
  for (const std::string& n : names) records.push_back({{"1", n}});
  std::string bytes = RawDbf({{"KEY", 'N', 4, 0}, {"NAME", 'C', width}}, records);
  bytes[29] = static_cast<char>(driver);
  return bytes;
}

const std::string kUtf8Names = "Caf\xC3\xA9 M\xC3\xBCller";  // Café Müller
const std::string kAnsiNames = "Caf\xE9 M\xFCller";

TEST(DbfReaderTest, TextsInTheCodePageTheTableNamesOrShows) {
  const std::string cafe = "Caf\u00e9 M\u00fcller";
  const std::string mojibake = "Caf\u00c3\u00a9 M\u00c3\u00bcller";
  const struct Case {
    const char* what;
    std::string bytes;
    DbfCodePage sideFile;
    DbfCodePage read;
    std::string name;
  } cases[] = {
      {"UTF-8, nothing said", NamesDbf({"Plain", kUtf8Names}), DbfCodePage::Unknown, DbfCodePage::Utf8, cafe},
      {"Windows-1252, nothing said", NamesDbf({"Plain", kAnsiNames}), DbfCodePage::Unknown, DbfCodePage::Windows1252,
       cafe},
      {"ASCII only", NamesDbf({"Plain", "Cafe"}), DbfCodePage::Unknown, DbfCodePage::Windows1252, "Cafe"},
      // One text that is no UTF-8 makes the whole table Windows-1252.
      {"mixed, nothing said", NamesDbf({kUtf8Names, kAnsiNames}), DbfCodePage::Unknown, DbfCodePage::Windows1252, cafe},
      {"the header's byte says ANSI", NamesDbf({"Plain", kUtf8Names}, 0x57), DbfCodePage::Unknown,
       DbfCodePage::Windows1252, mojibake},
      {"an unknown header byte", NamesDbf({"Plain", kUtf8Names}, 0x65), DbfCodePage::Unknown, DbfCodePage::Utf8, cafe},
      {"the side file before the header's byte", NamesDbf({"Plain", kUtf8Names}, 0x57), DbfCodePage::Utf8,
       DbfCodePage::Utf8, cafe},
      {"the side file says ANSI", NamesDbf({"Plain", kUtf8Names}), DbfCodePage::Windows1252, DbfCodePage::Windows1252,
       mojibake},
      {"Latin-1",
       NamesDbf({"Plain",
                 "\x80"
                 "uro " +
                     kAnsiNames.substr(0, 4)}),
       DbfCodePage::Latin1, DbfCodePage::Latin1, "\xC2\x80uro Caf\xC3\xA9"},
      // A UTF-8 table that says so keeps a stray byte visible.
      {"a stray byte in UTF-8", NamesDbf({"Plain", kAnsiNames}), DbfCodePage::Utf8, DbfCodePage::Utf8, cafe},
      // A writer that counted bytes cut the last character of a full field in two.
      {"a character cut at the field's end", NamesDbf({"Plain", "Caf\xC3\xA9 M\xC3\xBCll\xC3"}, 0, 12),
       DbfCodePage::Unknown, DbfCodePage::Utf8, "Caf\u00e9 M\u00fcll"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const DbfTable t = DbfReader::ReadBytes(c.bytes, c.sideFile);
    EXPECT_EQ(t.codePage, c.read);
    ASSERT_EQ(t.records, 2);
    EXPECT_EQ(t.Value(2, 2), c.name);
    EXPECT_EQ(t.Value(1, 2), c.what == std::string("mixed, nothing said") ? mojibake : "Plain");
  }
}

TEST(DbfReaderTest, ASideFileBesideTheTableNamesItsCodePage) {
  const struct {
    std::string text;
    DbfCodePage page;
  } names[] = {{"UTF-8\r\n", DbfCodePage::Utf8},   {" utf8 ", DbfCodePage::Utf8},
               {"65001", DbfCodePage::Utf8},       {"ANSI 1252", DbfCodePage::Windows1252},
               {"1252", DbfCodePage::Windows1252}, {"Windows-1252", DbfCodePage::Windows1252},
               {"88591", DbfCodePage::Latin1},     {"ISO-8859-1", DbfCodePage::Latin1},
               {"cp437", DbfCodePage::Unknown},    {"", DbfCodePage::Unknown}};
  for (const auto& n : names) EXPECT_EQ(CodePageOfCpg(n.text), n.page) << n.text;

  // The header says ANSI; the side file of the same name, in either case of its extension, wins.
  TempDir dir;
  dir.Write("shops.dbf", NamesDbf({"Plain", kUtf8Names}, 0x57));
  EXPECT_EQ(DbfReader::ReadFile(dir.File("shops.dbf")).codePage, DbfCodePage::Windows1252);
  dir.Write("shops.cpg", "UTF-8\n");
  const DbfTable t = DbfReader::ReadFile(dir.File("shops.dbf"));
  EXPECT_EQ(t.codePage, DbfCodePage::Utf8);
  EXPECT_EQ(t.Value(2, 2), "Caf\u00e9 M\u00fcller");
  dir.Write("STORES.DBF", NamesDbf({"Plain", kUtf8Names}, 0x57));
  dir.Write("STORES.CPG", "UTF-8");
  EXPECT_EQ(DbfReader::ReadFile(dir.File("STORES.DBF")).codePage, DbfCodePage::Utf8);
  // A side file naming a code page the reader does not know leaves the header's word.
  dir.Write("shops.cpg", "cp437");
  EXPECT_EQ(DbfReader::ReadFile(dir.File("shops.dbf")).codePage, DbfCodePage::Windows1252);
}

TEST(DbfWriterTest, WritesTheLayoutAndReadsBack) {
  const std::string bytes = BuildDbfTable(kFields, 2, FillRow);
  // A single is written from its own shortest text.
  EXPECT_NE(bytes.find("          123.450000"), std::string::npos);
  EXPECT_EQ(bytes.find("123.449997"), std::string::npos);
  const DbfTable t = DbfReader::ReadBytes(bytes);
  // The tables written declare their code page, Windows ANSI.
  EXPECT_EQ(static_cast<unsigned char>(bytes[29]), 0x57);
  EXPECT_EQ(t.codePage, DbfCodePage::Windows1252);
  EXPECT_EQ(t.fields, (std::vector<std::string>{"Int", "Big", "Single", "Double", "Text"}));
  ASSERT_EQ(t.records, 2);
  EXPECT_EQ(Record(t, 1), (std::vector<std::string>{"-32767", "2", "123.45", "-123.1234567891", "Caf\u00e9"}));
  EXPECT_EQ(Record(t, 2), (std::vector<std::string>{"-32766", "5", "246.9", "-123.1234567891", ""}));
}

TEST(DbfWriterTest, ATableWithoutRowsKeepsItsFields) {
  EXPECT_THROW(DbfReader::ReadBytes(BuildDbfTable(kFields, 0, FillRow)), DbfError);  // no records to import
  const std::string bytes = BuildDbfTable(kFields, 0, FillRow);
  EXPECT_EQ(static_cast<unsigned char>(bytes[8]) | static_cast<unsigned char>(bytes[9]) << 8, 32 + 5 * 32 + 1);
}

TEST(DbfWriterTest, ReplacesOnlyWhenAskedAndReportsTableLayerErrors) {
  TempDir dir;
  const std::string path = dir.File("t.dbf");
  dir.Write("t.dbf", "old");
  try {
    WriteDbfFile(path, false, kFields, 1, FillRow);
    ADD_FAILURE();
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.number(), kErrTableExists);
    EXPECT_EQ(e.description(), "Table already exists.");
  }
  EXPECT_EQ(dir.Read("t.dbf"), "old");
  WriteDbfFile(path, true, kFields, 1, FillRow);
  EXPECT_EQ(DbfReader::ReadFile(path).records, 1);

  try {
    WriteDbfFile(dir.File(std::string(300, 'n') + ".dbf"), false, kFields, 1, FillRow);
    ADD_FAILURE();
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.number(), kErrTableName);
  }
}

}  // namespace
}  // namespace tavri
