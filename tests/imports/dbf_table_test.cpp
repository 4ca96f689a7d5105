#include "imports/dbf_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/paths.h"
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
      // dBase 7's longer header and 48-byte descriptors, without and with a memo file.
      {"dBase 7", WithByte(good, 0, 0x04),
       "It is a dBase 7 table, a layout this program cannot read; saved as dBase IV (or III) it can."},
      {"dBase 7 with a memo file", WithByte(good, 0, 0x8C),
       "It is a dBase 7 table, a layout this program cannot read; saved as dBase IV (or III) it can."},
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

DbfSideFiles Cpg(const char* text) {
  DbfSideFiles side;
  if (text) side.cpg = text;
  return side;
}

// "Café Müller" in the DOS code pages 437 and 850, where é is 0x82 and ü 0x81.
const std::string kDosNames = "Caf\x82 M\x81ller";

TEST(DbfReaderTest, TextsInTheCodePageTheTableNamesOrShows) {
  const std::string cafe = "Caf\u00e9 M\u00fcller";
  const std::string mojibake = "Caf\u00c3\u00a9 M\u00c3\u00bcller";
  const struct Case {
    const char* what;
    std::string bytes;
    const char* cpg;
    const char* read;
    std::string name;
  } cases[] = {
      {"UTF-8, nothing said", NamesDbf({"Plain", kUtf8Names}), nullptr, "UTF-8", cafe},
      {"Windows-1252, nothing said", NamesDbf({"Plain", kAnsiNames}), nullptr, "CP1252", cafe},
      {"ASCII only", NamesDbf({"Plain", "Cafe"}), nullptr, "CP1252", "Cafe"},
      // One text that is no UTF-8 makes the whole table Windows-1252.
      {"mixed, nothing said", NamesDbf({kUtf8Names, kAnsiNames}), nullptr, "CP1252", cafe},
      {"the header's byte says ANSI", NamesDbf({"Plain", kUtf8Names}, 0x57), nullptr, "CP1252", mojibake},
      // The DOS drivers of dBase III and IV (and of ogr2ogr's CP437 and CP850 layers).
      {"the header's byte says DOS 437", NamesDbf({"Plain", kDosNames}, 0x01), nullptr, "CP437", cafe},
      {"the header's byte says DOS 850", NamesDbf({"Plain", kDosNames}, 0x02), nullptr, "CP850", cafe},
      {"the header's byte says Russian DOS", NamesDbf({"Plain", "\x8C\xAE\xE1\xAA\xA2\xA0"}, 0x65), nullptr, "CP866",
       "\u041c\u043e\u0441\u043a\u0432\u0430"},
      {"the header's byte says Eastern European Windows", NamesDbf({"Plain", "\x8A\x9D"}, 0xC8), nullptr, "CP1250",
       "\u0160\u0165"},
      {"the side file before the header's byte", NamesDbf({"Plain", kUtf8Names}, 0x57), "UTF-8", "UTF-8", cafe},
      {"the side file says ANSI", NamesDbf({"Plain", kUtf8Names}), "1252", "CP1252", mojibake},
      {"the side file says CP850, as ogr2ogr writes it", NamesDbf({"Plain", kDosNames}, 0x02), "CP850", "CP850", cafe},
      {"the side file says 850", NamesDbf({"Plain", kDosNames}), "850", "CP850", cafe},
      {"the side file says OEM 437", NamesDbf({"Plain", kDosNames}, 0x57), "OEM 437", "CP437", cafe},
      {"Latin-1",
       NamesDbf({"Plain",
                 "\x80"
                 "uro " +
                     kAnsiNames.substr(0, 4)}),
       "88591", "ISO-8859-1", "\xC2\x80uro Caf\xC3\xA9"},
      // A writer that counted bytes cut the last character of a full field in two.
      {"a character cut at the field's end", NamesDbf({"Plain", "Caf\xC3\xA9 M\xC3\xBCll\xC3"}, 0, 12), nullptr,
       "UTF-8", "Caf\u00e9 M\u00fcll"},
      {"Shift-JIS cut at the field's end", NamesDbf({"Plain", "\x93\x8C\x8B\x9E\x93"}, 0x13, 5), nullptr, "CP932",
       "\u6771\u4eac"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const DbfTable t = DbfReader::ReadBytes(c.bytes, Cpg(c.cpg));
    EXPECT_EQ(t.codePage, c.read);
    ASSERT_EQ(t.records, 2);
    EXPECT_EQ(t.Value(2, 2), c.name);
    EXPECT_EQ(t.Value(1, 2), c.what == std::string("mixed, nothing said") ? mojibake : "Plain");
    EXPECT_EQ(t.unreadable, (std::vector<std::string>{"", ""}));
  }
}

// A code page said that the program cannot read is named, never guessed; a table of ASCII texts
// reads alike in every code page and is taken.
TEST(DbfReaderTest, ACodePageThisProgramCannotReadIsNamed) {
  const struct {
    const char* what;
    unsigned char driver;
    const char* cpg;
    const char* refusal;
  } cases[] = {
      {"a side file's name", 0, "KLINGON 9",
       "Its code page file names \"KLINGON 9\", a code page this program cannot read."},
      {"a driver byte", 0x68, nullptr, "Its language driver byte 0x68 names a code page this program cannot read."},
      // Mac Greek: a code page of the drivers' list that the machine's converters do not have.
      {"a driver byte of a code page no converter reads", 0x98, nullptr,
       "Its language driver byte 0x98 names a code page this program cannot read."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      DbfReader::ReadBytes(NamesDbf({"Plain", kDosNames}, c.driver), Cpg(c.cpg));
      ADD_FAILURE() << "read";
    } catch (const DbfError& e) {
      EXPECT_EQ(std::string(e.what()), c.refusal);
    }
    EXPECT_EQ(DbfReader::ReadBytes(NamesDbf({"Plain", "Cafe"}, c.driver), Cpg(c.cpg)).Value(2, 2), "Cafe");
  }
  // Bytes that are no character of the code page leave the field's values unread, and say so.
  const DbfTable t = DbfReader::ReadBytes(NamesDbf({"Plain", "\x81\x20X"}, 0x13));
  EXPECT_EQ(t.unreadable[1], "record 2 holds bytes that are no CP932 text");
  EXPECT_EQ(t.Value(1, 2), "");
}

// Texts that are no text of the code page the table is read in leave their field unread, named
// by record, as a CP932 table's do: a .cpg saying UTF-8 over DOS bytes, and a table that names no
// code page whose bytes Windows-1252 has no letter for (what pyshp writes in cp850 without a .cpg).
// Read as Windows-1252 they were boxes and other letters, without a word.
TEST(DbfReaderTest, TextsThatAreNoTextOfTheirCodePageLeaveTheFieldUnread) {
  const std::string noPage =
      ", which is no Windows-1252 text, and the table names no code page (a .cpg file beside "
      "it naming one would)";
  const struct Case {
    const char* what;
    std::string bytes;
    const char* cpg;
    std::string refusal;
  } cases[] = {
      {"DOS 850 bytes beside a .cpg saying UTF-8", NamesDbf({"Plain", kDosNames}), "UTF-8",
       "record 2 holds bytes that are no UTF-8 text"},
      {"Windows-1252 bytes beside a .cpg saying UTF-8", NamesDbf({"Plain", kAnsiNames}), "UTF-8",
       "record 2 holds bytes that are no UTF-8 text"},
      {"DOS 850 bytes, no code page named", NamesDbf({"Plain", kDosNames}), nullptr,
       "record 2 holds the byte 0x81" + noPage},
      {"0x8D", NamesDbf({"Plain", "a\x8D"}), nullptr, "record 2 holds the byte 0x8D" + noPage},
      {"0x8F", NamesDbf({"Plain", "a\x8F"}), nullptr, "record 2 holds the byte 0x8F" + noPage},
      {"0x90", NamesDbf({"\x90", "a"}), nullptr, "record 1 holds the byte 0x90" + noPage},
      {"0x9D", NamesDbf({"Plain", "a\x9D"}), nullptr, "record 2 holds the byte 0x9D" + noPage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const DbfTable t = DbfReader::ReadBytes(c.bytes, Cpg(c.cpg));
    EXPECT_EQ(t.unreadable, (std::vector<std::string>{"", c.refusal}));
    EXPECT_EQ(t.Value(1, 2), "");
    EXPECT_EQ(t.Value(2, 2), "");
    EXPECT_EQ(t.Value(2, 1), "1");
  }
  // A code page named by the header keeps its letters; Windows-1252's own letters 0x80-0x9F read.
  EXPECT_EQ(DbfReader::ReadBytes(NamesDbf({"Plain", kDosNames}, 0x02)).Value(2, 2), "Caf\u00e9 M\u00fcller");
  EXPECT_EQ(DbfReader::ReadBytes(NamesDbf({"Plain", "\x80\x8A\x8C\x93\x94\x96\x9F"})).Value(2, 2),
            "\u20ac\u0160\u0152\u201c\u201d\u2013\u0178");
}

// A record after a deleted one is named as the import's window shows it and as the table numbers it.
TEST(DbfReaderTest, ARefusalAfterADeletedRecordNamesBothItsNumbers) {
  const std::string table =
      RawDbf({{"KEY", 'N', 4, 0}, {"NAME", 'C', 8}}, {{{"1", "a"}}, {{"2", "b"}, true}, {{"3", "Caf\x82"}}}, {0x03, 0});
  const DbfTable t = DbfReader::ReadBytes(table, Cpg("UTF-8"));
  ASSERT_EQ(t.records, 2);
  EXPECT_EQ(t.tableRecords, (std::vector<int>{1, 3}));
  EXPECT_EQ(t.unreadable[1], "record 2 (the table's record 3) holds bytes that are no UTF-8 text");
  EXPECT_EQ(DbfRecordWords(1, t.tableRecords), "record 1");
  EXPECT_EQ(DbfRecordWords(2, t.tableRecords), "record 2 (the table's record 3)");
}

TEST(DbfReaderTest, ASideFileBesideTheTableNamesItsCodePage) {
  // The header says ANSI; the side file of the same name, in either case of its extension, wins.
  TempDir dir;
  dir.Write("shops.dbf", NamesDbf({"Plain", kUtf8Names}, 0x57));
  EXPECT_EQ(DbfReader::ReadFile(dir.File("shops.dbf")).codePage, "CP1252");
  dir.Write("shops.cpg", "UTF-8\n");
  const DbfTable t = DbfReader::ReadFile(dir.File("shops.dbf"));
  EXPECT_EQ(t.codePage, "UTF-8");
  EXPECT_EQ(t.Value(2, 2), "Caf\u00e9 M\u00fcller");
  dir.Write("STORES.DBF", NamesDbf({"Plain", kUtf8Names}, 0x57));
  dir.Write("STORES.CPG", "UTF-8");
  EXPECT_EQ(DbfReader::ReadFile(dir.File("STORES.DBF")).codePage, "UTF-8");
  // ogr2ogr -lco ENCODING=CP850: the DOS driver byte and a side file naming the code page.
  dir.Write("dos.dbf", NamesDbf({"Plain", kDosNames}, 0x02));
  dir.Write("dos.cpg", "CP850");
  EXPECT_EQ(DbfReader::ReadFile(dir.File("dos.dbf")).Value(2, 2), "Caf\u00e9 M\u00fcller");
  // A side file naming a code page the reader does not know refuses the table.
  dir.Write("shops.cpg", "cp99999");
  EXPECT_THROW(DbfReader::ReadFile(dir.File("shops.dbf")), DbfError);
}

// A table with memo fields and its memo file, as dBase III, dBase IV and FoxPro write them.
TEST(DbfReaderTest, MemoTextsComeFromTheMemoFile) {
  const std::vector<std::string> texts{"South Park", std::string(700, 'x') + " end", "Caf\x82"};
  const struct {
    const char* what;
    RawDbfLayout layout;
    RawMemo memo;
    const char* name;
    int width;
    unsigned blockSize;
  } cases[] = {
      {"dBase III", {0x83, 0x01}, Dbase3Memo(texts), "t.dbt", 10, 512},
      {"dBase IV", {0x8B, 0x01}, Dbase4Memo(texts, 1024), "t.dbt", 10, 1024},
      {"FoxPro 2", {0xF5, 0x01}, FoxProMemo(texts), "t.fpt", 10, 64},
      {"Visual FoxPro", {0x30, 0x01}, FoxProMemo(texts, 32), "t.fpt", 4, 32},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<RawDbfRecord> records;
    for (size_t i = 0; i < texts.size(); ++i) {
      const uint32_t block = c.memo.blocks[i];
      records.push_back({{std::to_string(i + 1), c.width == 4 ? LittleEndian(block, 4) : MemoBlockDigits(block)}});
    }
    records.push_back({{"9", c.width == 4 ? LittleEndian(0, 4) : std::string(10, ' ')}});
    const std::string table = RawDbf({{"KEY", 'N', 4, 0}, {"NOTE", 'M', c.width}}, records, c.layout);
    DbfSideFiles side;
    side.memo = c.memo.bytes;
    side.memoName = c.name;
    const DbfTable t = DbfReader::ReadBytes(table, side);
    ASSERT_EQ(t.records, 4);
    EXPECT_EQ(t.unreadable, (std::vector<std::string>{"", ""}));
    EXPECT_EQ(t.Value(1, 2), "South Park");
    EXPECT_EQ(t.Value(2, 2), texts[1]);
    EXPECT_EQ(t.Value(3, 2), "Caf\u00e9");  // in the table's code page
    EXPECT_EQ(t.Value(4, 2), "");
    // Without its memo file the field is refused by name, the others read.
    side.memo.reset();
    const DbfTable alone = DbfReader::ReadBytes(table, side);
    EXPECT_EQ(alone.unreadable[1], std::string("its memo file ") + c.name + " is missing");
    EXPECT_EQ(alone.Value(1, 1), "1");
    EXPECT_EQ(alone.Value(1, 2), "");
    // A block past the memo file's end names the record.
    side.memo = c.memo.bytes.substr(0, static_cast<size_t>(c.memo.blocks[1]) * c.blockSize);
    EXPECT_EQ(DbfReader::ReadBytes(table, side).unreadable[1],
              "record 2: its memo block " + std::to_string(c.memo.blocks[1]) + " lies outside the memo file");
  }
  // A FoxPro memo that holds a picture is no text.
  const RawMemo picture = FoxProMemo({"GIF89a"}, 64, 0);
  DbfSideFiles side;
  side.memo = picture.bytes;
  const DbfTable t = DbfReader::ReadBytes(
      RawDbf({{"KEY", 'N', 4, 0}, {"PIC", 'M', 10}}, {{{"1", MemoBlockDigits(picture.blocks[0])}}}, {0xF5, 0}), side);
  EXPECT_EQ(t.unreadable[1], "record 1: its memo block 8 holds a picture or an object, not a text");
}

TEST(DbfReaderTest, TheMemoFileBesideTheTable) {
  TempDir dir;
  const RawMemo memo = Dbase3Memo({"South Park"});
  dir.Write("parks.dbf",
            RawDbf({{"KEY", 'N', 4, 0}, {"NOTE", 'M', 10}}, {{{"1", MemoBlockDigits(memo.blocks[0])}}}, {0x83, 0}));
  EXPECT_EQ(DbfReader::ReadFile(dir.File("parks.dbf")).unreadable[1], "its memo file parks.dbt is missing");
  dir.Write("parks.DBT", memo.bytes);
  EXPECT_EQ(DbfReader::ReadFile(dir.File("parks.dbf")).Value(1, 2), "South Park");
  const RawMemo fox = FoxProMemo({"North Park"}, 32);
  dir.Write("fox.dbf",
            RawDbf({{"KEY", 'N', 4, 0}, {"NOTE", 'M', 4}}, {{{"1", LittleEndian(fox.blocks[0], 4)}}}, {0x30, 0}));
  dir.Write("fox.fpt", fox.bytes);
  EXPECT_EQ(DbfReader::ReadFile(dir.File("fox.dbf")).Value(1, 2), "North Park");
}

// Visual FoxPro's binary kinds, as it writes them: I a 32-bit integer, Y a 64-bit count of
// ten-thousandths (its decimals byte 4), B a double, T a Julian day and milliseconds; the hidden
// _NullFlags field marks the NULLs of the fields that may be NULL.
TEST(DbfReaderTest, VisualFoxProKindsAreReadAsTheValuesTheyAre) {
  auto dbl = [](double v) {
    uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof v);
    return LittleEndian(bits, 8);
  };
  // 2451545 is 1 January 2000; 52,205,000 ms is 2:30:05 PM.
  const std::string noon = LittleEndian(2451545, 4) + LittleEndian(52205000, 4);
  const std::string midnight = LittleEndian(2460310, 4) + LittleEndian(0, 4);  // 31 December 2023
  const std::vector<RawDbfField> fields{{"KEY", 'I', 4},     {"PRICE", 'Y', 8, 4},
                                        {"AREA", 'B', 8, 2}, {"OPENED", 'T', 8, 0, 0x02},
                                        {"NAME", 'C', 6},    {"_NullFlags", '0', 1, 0, 0x05}};
  const std::string table = RawDbf(
      fields,
      {{{LittleEndian(101, 4), LittleEndian(123456, 8), dbl(1234.5), noon, "Caf\x82", std::string(1, '\0')}},
       {{LittleEndian(12849, 4), LittleEndian(uint64_t(-25000), 8), dbl(-0.1), midnight, "B", std::string(1, '\0')}},
       {{LittleEndian(uint64_t(-7), 4), LittleEndian(0, 8), dbl(0), noon, "", std::string(1, '\1')}}},
      {0x30, 0x02});
  const DbfTable t = DbfReader::ReadBytes(table);
  EXPECT_EQ(t.fields, (std::vector<std::string>{"KEY", "PRICE", "AREA", "OPENED", "NAME"}));
  EXPECT_EQ(t.unreadable, (std::vector<std::string>(5, "")));
  ASSERT_EQ(t.records, 3);
  EXPECT_EQ(Record(t, 1), (std::vector<std::string>{"101", "12.3456", "1234.5", "1/1/2000 2:30:05 PM", "Caf\u00e9"}));
  EXPECT_EQ(Record(t, 2), (std::vector<std::string>{"12849", "-2.5", "-0.1", "12/31/2023", "B"}));
  // OPENED is NULL in record 3 (its bit in _NullFlags).
  EXPECT_EQ(Record(t, 3), (std::vector<std::string>{"-7", "0", "0", "", ""}));
}

// Visual FoxPro's varchar: a value shorter than its field has its length in the field's last byte
// and its bit set in _NullFlags (before the NULL bit of a field that may be NULL); a full one has
// no length byte.
TEST(DbfReaderTest, VisualFoxProVarcharsAreReadAsText) {
  auto padded = [](const std::string& text, size_t width) {
    std::string field = text + std::string(width - 1 - text.size(), '\0');
    return field + static_cast<char>(text.size());
  };
  const std::vector<RawDbfField> fields{
      {"KEY", 'I', 4}, {"NAME", 'V', 10}, {"NOTE", 'V', 6, 0, 0x02}, {"_NullFlags", '0', 1, 0, 0x05}};
  // Bits: NAME's length 0, NOTE's length 1, NOTE's NULL 2.
  const std::string table = RawDbf(fields,
                                   {{{LittleEndian(1, 4), padded("Caf\x82", 10), padded("ab", 6), "\x03"}},
                                    {{LittleEndian(2, 4), "0123456789", "full!!", std::string(1, '\0')}},
                                    {{LittleEndian(3, 4), padded("", 10), std::string(6, '\0'), "\x05"}},
                                    {{LittleEndian(4, 4), "Two words ", std::string("x\0\0\0\0\x01", 6), "\x02"}}},
                                   {0x30, 0x01});
  const DbfTable t = DbfReader::ReadBytes(table);
  EXPECT_EQ(t.fields, (std::vector<std::string>{"KEY", "NAME", "NOTE"}));
  EXPECT_EQ(t.unreadable, (std::vector<std::string>(3, "")));
  ASSERT_EQ(t.records, 4);
  EXPECT_EQ(Record(t, 1), (std::vector<std::string>{"1", "Caf\u00e9", "ab"}));
  EXPECT_EQ(Record(t, 2), (std::vector<std::string>{"2", "0123456789", "full!!"}));
  EXPECT_EQ(Record(t, 3), (std::vector<std::string>{"3", "", ""}));  // NOTE is NULL
  EXPECT_EQ(Record(t, 4), (std::vector<std::string>{"4", "Two words", "x"}));
}

TEST(DbfReaderTest, AKindThisProgramCannotReadIsRefusedByNameAndKind) {
  const std::string table = RawDbf({{"KEY", 'N', 4, 0}, {"LOGO", 'G', 4}, {"WIDE", 'Q', 10}, {"BLOB", 'B', 10}},
                                   {{{"1", LittleEndian(0, 4), "abc", std::string(10, ' ')}}}, {0x30, 0});
  const DbfTable t = DbfReader::ReadBytes(table);
  EXPECT_EQ(t.Value(1, 1), "1");
  EXPECT_EQ(t.unreadable, (std::vector<std::string>{
                              "", "it is a field of kind G (General (OLE object)), which this program cannot read",
                              "it is a field of kind Q (Varbinary), which this program cannot read",
                              "it is a field of kind B (Double), which this program cannot read at a width of 10"}));
  // A varchar outside Visual FoxPro is no field kind of dBase.
  EXPECT_EQ(
      DbfReader::ReadBytes(RawDbf({{"KEY", 'N', 4, 0}, {"WIDE", 'V', 10}}, {{{"1", "abc"}}}, {0x03, 0})).unreadable[1],
      "it is a field of kind V (Varchar), which this program cannot read");
  EXPECT_EQ(DbfReader::ReadBytes(RawDbf({{"KEY", 'N', 4, 0}, {"BIN", 'B', 10}}, {{{"1", "0000000001"}}}, {0x8B, 0}))
                .unreadable[1],
            "it is a field of kind B (Binary), which this program cannot read");
}

TEST(DbfWriterTest, WritesTheLayoutAndReadsBack) {
  const std::string bytes = BuildDbfTable(kFields, 2, FillRow);
  // A single is written from its own shortest text.
  EXPECT_NE(bytes.find("          123.450000"), std::string::npos);
  EXPECT_EQ(bytes.find("123.449997"), std::string::npos);
  const DbfTable t = DbfReader::ReadBytes(bytes);
  // The tables written declare their code page, Windows ANSI.
  EXPECT_EQ(static_cast<unsigned char>(bytes[29]), 0x57);
  EXPECT_EQ(t.codePage, kDbfWindows1252);
  EXPECT_EQ(t.fields, (std::vector<std::string>{"Int", "Big", "Single", "Double", "Text"}));
  ASSERT_EQ(t.records, 2);
  EXPECT_EQ(Record(t, 1), (std::vector<std::string>{"-32767", "2", "123.45", "-123.1234567891", "Caf\u00e9"}));
  EXPECT_EQ(Record(t, 2), (std::vector<std::string>{"-32766", "5", "246.9", "-123.1234567891", ""}));
}

// GIS programs read the driver byte 0x57 as ISO-8859-1: the table names Windows-1252 in a code page
// file beside it too, so that the euro sign and every other letter of 0x80-0x9F arrive whole.
TEST(DbfWriterTest, ACodePageFileBesideTheTableNamesWindows1252) {
  constexpr DbfFieldDef kText[] = {{"NAME", DbfType::Text, 40}};
  const std::string letters =
      "\u20ac\u201a\u0192\u201e\u2026\u2020\u2021\u02c6\u2030\u0160\u2039\u0152\u017d"
      "\u2018\u2019\u201c\u201d\u2022\u2013\u2014\u02dc\u2122\u0161\u203a\u0153\u017e"
      "\u0178";
  const std::vector<std::string> names{"\u00d1and\u00fa \u20ac5", letters};
  auto fill = [&](int r, std::vector<DbfValue>& v) { v[0].text = names[static_cast<size_t>(r - 1)]; };
  TempDir dir;
  for (const char* name : {"shops.dbf", "SHOPS2.DBF"}) {
    SCOPED_TRACE(name);
    const std::string path = dir.File(name);
    WriteDbfFile(path, true, kText, 2, fill);
    const std::string cpg = DbfCodePageFileOf(path);
    EXPECT_EQ(FileNameOf(cpg), name == std::string("shops.dbf") ? "shops.cpg" : "SHOPS2.CPG");
    EXPECT_EQ(dir.Read(FileNameOf(cpg)), "1252");
    const DbfTable t = DbfReader::ReadFile(path);
    EXPECT_EQ(t.codePage, kDbfWindows1252);
    EXPECT_EQ(t.Value(1, 1), names[0]);
    EXPECT_EQ(t.Value(2, 1), letters);
  }
  EXPECT_EQ(DbfCodePageFileOf("/a.b/table"), "/a.b/table.cpg");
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
