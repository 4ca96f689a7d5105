// dBase tables: reading a table's fields and records as texts, and writing a new table, both
// through shapelib.
//
// Design note: shapelib works on bytes held in memory here (its file hooks run over a buffer),
// never on the file itself. A table is read whole into memory and its header checked before
// shapelib sees a byte, so a forged header cannot send it past the data; a new table is built in
// memory and saved through SaveFileAtomic, so a failed export leaves no half-written file.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tavri {

// A table that cannot be read: why, in a sentence a user can act on.
class DbfError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The counts of a table are 16-bit throughout the import.
inline constexpr int kMaxDbfRecords = 32767;
inline constexpr int kMaxDbfFields = 32767;

// The code page of a table's texts, as iconv names it ("UTF-8", "CP1252", "CP850"). A table says
// which through a .cpg file beside it or the language driver byte of its header; one that says
// neither is read as UTF-8 when every text is well-formed UTF-8 and one is not plain ASCII (what
// the GIS tools of today write), else as Windows-1252, where a byte Windows-1252 has no letter for
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) leaves its field unread, named by record. A code page said that
// the reader cannot read refuses the table, naming it, where a text needs it; texts that are no
// text of the code page said leave their field unread, named by record.
inline constexpr char kDbfUtf8[] = "UTF-8";
inline constexpr char kDbfWindows1252[] = "CP1252";
inline constexpr char kDbfLatin1[] = "ISO-8859-1";

// The code page a header's language driver byte names (0x57 Windows ANSI, 0x02 DOS 850, ...); ""
// for 0, which names none; nothing for a byte the reader does not know.
std::optional<std::string> CodePageOfDriver(unsigned char driver);

// What stands beside a table: the text of its .cpg file and the bytes of its memo file (.dbt of
// dBase, .fpt of FoxPro), each when there is one.
struct DbfSideFiles {
  std::optional<std::string> cpg;
  std::optional<std::string> memo;
  std::string memoName;  // the memo file's name, as a refusal names it (also when it is missing)
};

// A table as texts: field names in order, and the records not marked deleted, in order. A field
// whose values cannot be read (a kind the reader does not know, a memo without its memo file)
// keeps its place with blank values and says why in `unreadable`; the import refuses it when it
// is paired. FoxPro's own system fields (_NullFlags) are no field of the table.
struct DbfTable {
  std::string codePage = kDbfWindows1252;  // the one its texts were read in
  std::vector<std::string> fields;
  std::vector<std::string> unreadable;  // by field from 0: why its values cannot be read, "" when they can
  int records = 0;
  std::vector<std::string> values;  // record-major: record r (from 1), field f (from 1)
  std::vector<int> tableRecords;    // by record from 0: its number in the table, deleted ones counted

  const std::string& Value(int record, int field) const {
    return values[static_cast<size_t>(record - 1) * fields.size() + static_cast<size_t>(field - 1)];
  }
};

// Record `row` of the records read (from 1) as a refusal names it: "record 2", and where deleted
// records come before it also the table's own number, "record 2 (the table's record 3)".
std::string DbfRecordWords(int row, const std::vector<int>& tableRecords);

// Each value as text: numbers in their shortest decimal form ("101.00" -> "101", "12.50" ->
// "12.5"; FoxPro's binary integers, currency and doubles alike), logical fields "True" or "False"
// ("?" and blank empty), dates M/d/yyyy, FoxPro date-times M/d/yyyy h:mm:ss AM/PM, memo texts from
// the memo file, empty (NULL) values "", character fields, Visual FoxPro's varchar fields, memo
// texts and field names decoded from the table's code page.
class DbfReader {
 public:
  // Raises DbfError for a table that is short, inconsistent or too large, or whose code page
  // cannot be read.
  static DbfTable ReadBytes(std::string_view bytes, const DbfSideFiles& side = {});
  // The file at its full path, with the .cpg and memo files of the same name beside it when there
  // are; a file that cannot be read raises DbfError with the reason.
  static DbfTable ReadFile(const std::string& path);
};

// The shortest decimal form of a number field's text; a text that is no number stays as it is.
std::string DbfNumberText(std::string_view text);

// Field kinds of the exported tables and their definitions: Integer N(6,0), Long N(11,0),
// Single N(20,6) written from the value's shortest 7-digit decimal, Double N(20,10), Text C(size).
enum class DbfType { Integer, Long, Single, Double, Text };

struct DbfFieldDef {
  const char* name;
  DbfType type;
  int size;  // Text only
};

// One value of a row: a number (Integer and Long are rounded half to even) or a text.
struct DbfValue {
  double number = 0;
  std::string text;
};

// The bytes of a new dBase IV table with these fields and rows; fill(row, values) gives row r
// (from 1), one value per field.
std::string BuildDbfTable(std::span<const DbfFieldDef> fields, int rows,
                          const std::function<void(int row, std::vector<DbfValue>& values)>& fill);

// Errors of the table layer, with descriptions in the program's error table.
inline constexpr int kErrTableExists = 3010;  // a table of that name exists in the folder
inline constexpr int kErrTableName = 3030;    // a name the file system refuses

// Writes the table to path through a temporary file, and beside it its code page file (the
// table's name with .cpg, saying "1252"). An existing file is replaced only when replace is true,
// else kErrTableExists; a name the file system refuses raises kErrTableName, other failures their
// RuntimeError.
inline constexpr char kDbfCodePageFileText[] = "1252";
// The code page file of the table at path: its name with .cpg (.CPG beside a .DBF).
std::string DbfCodePageFileOf(const std::string& path);
void WriteDbfFile(const std::string& path, bool replace, std::span<const DbfFieldDef> fields, int rows,
                  const std::function<void(int row, std::vector<DbfValue>& values)>& fill);

}  // namespace tavri
