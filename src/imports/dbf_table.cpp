#include "imports/dbf_table.h"

#include <shapefil.h>
#include <sys/stat.h>

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "base/codec.h"
#include "base/file_values.h"
#include "base/number_format.h"
#include "base/numeric_text.h"
#include "base/paths.h"
#include "base/records.h"
#include "base/runtime_error.h"

namespace tavri {
namespace {

// ---- shapelib's file hooks over a buffer in memory. shapelib opens files by name only, so the
// buffer's address travels in the name: "tavri-mem:<address>.dbf". Any other name (the code-page
// side file it looks for) does not exist.
struct MemFile {
  const char* data = nullptr;  // reading
  size_t size = 0;
  std::string* out = nullptr;  // writing
  size_t pos = 0;

  size_t Size() const { return out ? out->size() : size; }
};

constexpr char kMemPrefix[] = "tavri-mem:";

std::string MemName(MemFile& f) {
  char name[64];
  std::snprintf(name, sizeof name, "%s%" PRIxPTR, kMemPrefix, reinterpret_cast<uintptr_t>(&f));
  return name;
}

SAFile MemOpen(const char* filename, const char* access) {
  const size_t prefix = sizeof kMemPrefix - 1;
  if (std::strncmp(filename, kMemPrefix, prefix) != 0) return nullptr;
  char* end = nullptr;
  const uintmax_t address = std::strtoumax(filename + prefix, &end, 16);
  if (end == filename + prefix || std::strcmp(end, ".dbf") != 0) return nullptr;
  auto* f = reinterpret_cast<MemFile*>(static_cast<uintptr_t>(address));
  if (access[0] == 'w') {
    if (!f->out) return nullptr;
    f->out->clear();
  }
  f->pos = 0;
  return reinterpret_cast<SAFile>(f);
}

SAOffset MemRead(void* p, SAOffset size, SAOffset nmemb, SAFile file) {
  auto* f = reinterpret_cast<MemFile*>(file);
  if (size == 0) return 0;
  const size_t total = f->Size();
  const size_t left = f->pos < total ? total - f->pos : 0;
  const size_t items = std::min<size_t>(nmemb, left / size);
  const char* from = f->out ? f->out->data() : f->data;
  if (items > 0) std::memcpy(p, from + f->pos, items * size);
  f->pos += items * size;
  return items;
}

SAOffset MemWrite(void* p, SAOffset size, SAOffset nmemb, SAFile file) {
  auto* f = reinterpret_cast<MemFile*>(file);
  if (!f->out) return 0;
  const size_t n = size * nmemb;
  if (f->out->size() < f->pos + n) f->out->resize(f->pos + n, '\0');
  if (n > 0) std::memcpy(f->out->data() + f->pos, p, n);
  f->pos += n;
  return nmemb;
}

SAOffset MemSeek(SAFile file, SAOffset offset, int whence) {
  auto* f = reinterpret_cast<MemFile*>(file);
  switch (whence) {
    case SEEK_SET: f->pos = offset; break;
    case SEEK_CUR: f->pos += offset; break;
    case SEEK_END: f->pos = f->Size() + offset; break;
    default: return static_cast<SAOffset>(-1);
  }
  return 0;
}

SAOffset MemTell(SAFile file) { return reinterpret_cast<MemFile*>(file)->pos; }
int MemFlush(SAFile) { return 0; }
int MemClose(SAFile) { return 0; }
int MemRemove(const char*) { return 0; }
void MemError(const char*) {}
double MemAtof(const char* text) { return std::strtod(text, nullptr); }

SAHooks MemHooks() {
  SAHooks h{};
  h.FOpen = MemOpen;
  h.FRead = MemRead;
  h.FWrite = MemWrite;
  h.FSeek = MemSeek;
  h.FTell = MemTell;
  h.FFlush = MemFlush;
  h.FClose = MemClose;
  h.Remove = MemRemove;
  h.Error = MemError;
  h.Atof = MemAtof;
  return h;
}

struct DbfCloser {
  DBFHandle h;
  ~DbfCloser() {
    if (h) DBFClose(h);
  }
};

uint32_t U32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}
uint16_t U16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// The header's counts and lengths against each other and against the file, as shapelib will
// use them: descriptors of 32 bytes after the first 32 up to the header length or a 0x0D, a
// number field's width in byte 16, any other field's in bytes 16 and 17.
void CheckHeader(std::string_view bytes) {
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  if (bytes.size() < 32) throw DbfError("The file is too short to be a dBase table.");
  const uint32_t records = U32(b + 4);
  const size_t headerLength = U16(b + 8);
  const size_t recordLength = U16(b + 10);
  if (headerLength > bytes.size()) throw DbfError("The table's header is longer than the file.");
  size_t fields = 0;
  size_t widths = 0;
  for (size_t at = 32; at + 32 <= headerLength && b[at] != 0x0D; at += 32) {
    const char type = static_cast<char>(b[at + 11]);
    const size_t width = (type == 'N' || type == 'F') ? b[at + 16] : static_cast<size_t>(b[at + 16] | b[at + 17] << 8);
    if (width == 0) throw DbfError("Field " + std::to_string(fields + 1) + " of the table has no width.");
    widths += width;
    ++fields;
  }
  if (fields == 0) throw DbfError("The table has no fields.");
  if (fields > static_cast<size_t>(kMaxDbfFields)) throw DbfError("The table has more than 32,767 fields.");
  if (recordLength < widths + 1) throw DbfError("The table's records are shorter than its fields.");
  if (records == 0) throw DbfError("The table has no records.");
  if (records > static_cast<uint32_t>(kMaxDbfRecords)) throw DbfError("The table has more than 32,767 records.");
  if (static_cast<uint64_t>(records) * recordLength + headerLength > bytes.size())
    throw DbfError("The file is shorter than the records its header announces.");
}

std::string TrimBlanks(std::string_view s) {
  size_t a = 0, e = s.size();
  while (a < e && (s[a] == ' ' || s[a] == '\t')) ++a;
  while (e > a && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
  return std::string(s.substr(a, e - a));
}

// A date's text; a field that holds no date keeps its bytes, to be decoded (`raw` true).
std::string DateText(const std::string& text, bool& raw) {
  const std::string t = TrimBlanks(text);
  if (t.size() != 8 || t.find_first_not_of("0123456789") != std::string::npos) {
    raw = true;
    return t;
  }
  const int year = std::stoi(t.substr(0, 4));
  const int month = std::stoi(t.substr(4, 2));
  const int day = std::stoi(t.substr(6, 2));
  return std::to_string(month) + "/" + std::to_string(day) + "/" + std::to_string(year);
}

// A value's text; `raw` is set when it is the field's bytes, still to be decoded.
std::string ValueText(DBFHandle h, int record, int field, char type, bool& raw) {
  raw = false;
  if (type == 'M') return {};
  if (DBFIsAttributeNULL(h, record, field)) return {};
  const char* text = DBFReadStringAttribute(h, record, field);
  if (!text) throw DbfError("Record " + std::to_string(record + 1) + " of the table could not be read.");
  switch (type) {
    case 'N':
    case 'F': return DbfNumberText(text);
    case 'L':
      switch (text[0]) {
        case 'T':
        case 't':
        case 'Y':
        case 'y': return "True";
        case 'F':
        case 'f':
        case 'N':
        case 'n': return "False";
        default: return {};
      }
    case 'D': return DateText(text, raw);
    default: raw = true; return text;
  }
}

// Each byte as the character of the same number.
std::string DecodeLatin1(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80) {
      out += c;
    } else {
      out += static_cast<char>(0xC0 | (b >> 6));
      out += static_cast<char>(0x80 | (b & 0x3F));
    }
  }
  return out;
}

// The lead byte of a UTF-8 sequence that the field's width cut short: the writer counted bytes.
bool CutSequence(std::string_view tail) {
  if (tail.empty()) return false;
  const auto lead = static_cast<unsigned char>(tail[0]);
  const size_t need = lead >= 0xC2 && lead <= 0xDF   ? 2
                      : lead >= 0xE0 && lead <= 0xEF ? 3
                      : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                     : 0;
  if (need == 0 || tail.size() >= need) return false;
  for (size_t i = 1; i < tail.size(); ++i)
    if ((static_cast<unsigned char>(tail[i]) & 0xC0) != 0x80) return false;
  return true;
}

bool ReadsAsUtf8(std::string_view text) {
  const size_t n = WellFormedUtf8Length(text);
  return n == text.size() || CutSequence(text.substr(n));
}

// UTF-8 with a sequence cut at the field's end dropped; a stray byte of a table that declared
// UTF-8 wrongly still shows, as Windows-1252.
std::string FromUtf8(std::string_view text) {
  std::string out;
  while (!text.empty()) {
    const size_t n = WellFormedUtf8Length(text);
    out.append(text.substr(0, n));
    text.remove_prefix(n);
    if (text.empty() || CutSequence(text)) break;
    out += DecodeCp1252(text.substr(0, 1));
    text.remove_prefix(1);
  }
  return out;
}

std::string Decode(std::string_view text, DbfCodePage page) {
  switch (page) {
    case DbfCodePage::Utf8: return FromUtf8(text);
    case DbfCodePage::Latin1: return DecodeLatin1(text);
    case DbfCodePage::Windows1252:
    case DbfCodePage::Unknown: break;
  }
  return DecodeCp1252(text);
}

// A table that names no code page: UTF-8 when its texts show it, else Windows-1252. Pure ASCII
// reads alike in both.
DbfCodePage GuessCodePage(const DbfTable& t, const std::vector<size_t>& raw) {
  bool beyondAscii = false;
  auto look = [&](const std::string& text) {
    beyondAscii = beyondAscii ||
                  std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    return ReadsAsUtf8(text);
  };
  for (const std::string& name : t.fields)
    if (!look(name)) return DbfCodePage::Windows1252;
  for (const size_t i : raw)
    if (!look(t.values[i])) return DbfCodePage::Windows1252;
  return beyondAscii ? DbfCodePage::Utf8 : DbfCodePage::Windows1252;
}

// The .cpg file beside a table: the table's name with .cpg (or .CPG) in place of .dbf.
DbfCodePage SideFileCodePage(const std::string& path) {
  std::string base = path;
  if (base.size() > 4 && EqualsIgnoreCaseAscii(std::string_view(base).substr(base.size() - 4), ".dbf"))
    base.resize(base.size() - 4);
  for (const char* ext : {".cpg", ".CPG"}) {
    const std::string cpg = base + ext;
    std::error_code ec;
    // Only a small regular file can name a code page; anything else is no side file.
    if (!std::filesystem::is_regular_file(cpg, ec) || std::filesystem::file_size(cpg, ec) > 256 || ec) continue;
    try {
      return CodePageOfCpg(ReadWholeFile(cpg));
    } catch (const RuntimeError&) {
      return DbfCodePage::Unknown;
    }
  }
  return DbfCodePage::Unknown;
}

std::string Padded(std::string text, size_t width, bool right) {
  if (text.size() > width) return std::string(width, '*');
  return right ? std::string(width - text.size(), ' ') + text : text + std::string(width - text.size(), ' ');
}

std::string NumberField(double v, DbfType type) {
  char buf[400];
  switch (type) {
    case DbfType::Integer:
    case DbfType::Long: {
      const size_t width = type == DbfType::Integer ? 6 : 11;
      if (!std::isfinite(v)) return std::string(width, ' ');
      const double r = RoundHalfEven(v);
      if (std::fabs(r) >= 1e15) return std::string(width, '*');
      std::snprintf(buf, sizeof buf, "%.0f", r);
      return Padded(buf, width, true);
    }
    case DbfType::Single: {
      const auto f = static_cast<float>(v);
      if (!std::isfinite(f)) return std::string(20, ' ');
      // The single's own shortest decimal, so 123.45 is written 123.450000, not 123.449997.
      std::snprintf(buf, sizeof buf, "%.6f", SingleAsDecimal(f));
      return Padded(buf, 20, true);
    }
    case DbfType::Double:
      if (!std::isfinite(v) || std::fabs(v) >= 1e300) return std::string(20, ' ');
      std::snprintf(buf, sizeof buf, "%.10f", v);
      return Padded(buf, 20, true);
    case DbfType::Text: break;
  }
  return {};
}

std::string TextField(const std::string& utf8, int size) {
  std::string bytes = EncodeCp1252(utf8);
  for (char& c : bytes)
    if (c == '\0') c = ' ';
  if (bytes.size() > static_cast<size_t>(size)) bytes.resize(static_cast<size_t>(size));
  return Padded(std::move(bytes), static_cast<size_t>(size), false);
}

}  // namespace

std::string DbfNumberText(std::string_view text) {
  const std::string t = TrimBlanks(text);
  if (!IsNumber(t)) return t;
  if (t.find_first_of("eE") != std::string::npos) {
    const auto d = ParseNumber(t);
    return d ? GeneralNumber(*d) : t;
  }
  size_t i = 0;
  bool negative = false;
  if (t[i] == '+' || t[i] == '-') negative = t[i++] == '-';
  const size_t point = t.find('.', i);
  std::string whole = t.substr(i, point == std::string::npos ? std::string::npos : point - i);
  std::string fraction = point == std::string::npos ? std::string() : t.substr(point + 1);
  whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size()));
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  if (whole.empty()) whole = "0";
  if (whole == "0" && fraction.empty()) return "0";
  return (negative ? "-" : "") + whole + (fraction.empty() ? "" : "." + fraction);
}

DbfCodePage CodePageOfCpg(std::string_view text) {
  std::string name;
  for (const char c : text)
    if (c != ' ' && c != '-' && c != '_' && c != '\t' && c != '\r' && c != '\n') name += c;
  name = ToLowerAscii(name);
  for (const char* utf8 : {"utf8", "65001"})
    if (name == utf8) return DbfCodePage::Utf8;
  for (const char* ansi : {"1252", "cp1252", "ansi1252", "windows1252"})
    if (name == ansi) return DbfCodePage::Windows1252;
  for (const char* latin1 : {"88591", "iso88591", "latin1", "28591", "cp28591"})
    if (name == latin1) return DbfCodePage::Latin1;
  return DbfCodePage::Unknown;
}

DbfCodePage CodePageOfDriver(unsigned char driver) {
  switch (driver) {
    case 0x03:  // Windows ANSI
    case 0x57:  // ANSI
    case 0x58:  // Western European ANSI
    case 0x59:  // Spanish ANSI
      return DbfCodePage::Windows1252;
    default: return DbfCodePage::Unknown;
  }
}

DbfTable DbfReader::ReadBytes(std::string_view bytes, DbfCodePage declared) {
  CheckHeader(bytes);
  MemFile file;
  file.data = bytes.data();
  file.size = bytes.size();
  SAHooks hooks = MemHooks();
  DbfCloser dbf{DBFOpenLL(MemName(file).c_str(), "rb", &hooks)};
  if (!dbf.h) throw DbfError("The file is not a dBase table.");
  const int fields = DBFGetFieldCount(dbf.h);
  const int records = DBFGetRecordCount(dbf.h);
  if (fields < 1 || records < 1) throw DbfError("The table has no fields or no records.");

  DbfTable t;
  std::vector<char> types(static_cast<size_t>(fields));
  for (int f = 0; f < fields; ++f) {
    char name[XBASE_FLDNAME_LEN_READ + 1] = {};
    int width = 0, decimals = 0;
    DBFGetFieldInfo(dbf.h, f, name, &width, &decimals);
    t.fields.push_back(TrimBlanks(name));
    types[static_cast<size_t>(f)] = DBFGetNativeFieldType(dbf.h, f);
  }
  // The texts are kept as bytes until every one has been seen: a table that names no code page
  // is told by all of them together.
  std::vector<size_t> raw;
  t.values.reserve(static_cast<size_t>(records) * static_cast<size_t>(fields));
  for (int r = 0; r < records; ++r) {
    if (DBFIsRecordDeleted(dbf.h, r)) continue;
    for (int f = 0; f < fields; ++f) {
      bool isRaw = false;
      t.values.push_back(ValueText(dbf.h, r, f, types[static_cast<size_t>(f)], isRaw));
      if (isRaw) raw.push_back(t.values.size() - 1);
    }
    ++t.records;
  }
  if (t.records == 0) throw DbfError("Every record of the table is marked deleted.");

  DbfCodePage page = declared;
  if (page == DbfCodePage::Unknown) page = CodePageOfDriver(static_cast<unsigned char>(bytes[29]));
  if (page == DbfCodePage::Unknown) page = GuessCodePage(t, raw);
  t.codePage = page;
  for (std::string& name : t.fields) name = Decode(name, page);
  for (const size_t i : raw) t.values[i] = Decode(t.values[i], page);
  return t;
}

DbfTable DbfReader::ReadFile(const std::string& path) {
  std::string bytes;
  try {
    bytes = ReadWholeFile(path);
  } catch (const RuntimeError& e) {
    throw DbfError(e.description() + ".");
  }
  return ReadBytes(bytes, SideFileCodePage(path));
}

std::string BuildDbfTable(std::span<const DbfFieldDef> fields, int rows,
                          const std::function<void(int row, std::vector<DbfValue>& values)>& fill) {
  std::string out;
  MemFile file;
  file.out = &out;
  SAHooks hooks = MemHooks();
  DBFHandle h = DBFCreateLL(MemName(file).c_str(), "LDID/87", &hooks);
  if (!h) throw RuntimeError(kErrPathAccess);
  DbfCloser dbf{h};
  for (const DbfFieldDef& d : fields) {
    int ok = -1;
    switch (d.type) {
      case DbfType::Integer: ok = DBFAddNativeFieldType(h, d.name, 'N', 6, 0); break;
      case DbfType::Long: ok = DBFAddNativeFieldType(h, d.name, 'N', 11, 0); break;
      case DbfType::Single: ok = DBFAddNativeFieldType(h, d.name, 'N', 20, 6); break;
      case DbfType::Double: ok = DBFAddNativeFieldType(h, d.name, 'N', 20, 10); break;
      case DbfType::Text: ok = DBFAddNativeFieldType(h, d.name, 'C', d.size, 0); break;
    }
    if (ok < 0) throw RuntimeError(kErrInvalidCall);
  }
  std::vector<DbfValue> values(fields.size());
  std::string cell;
  for (int r = 1; r <= rows; ++r) {
    for (DbfValue& v : values) v = DbfValue{};
    fill(r, values);
    for (size_t f = 0; f < fields.size(); ++f) {
      const DbfFieldDef& d = fields[f];
      cell = d.type == DbfType::Text ? TextField(values[f].text, d.size) : NumberField(values[f].number, d.type);
      if (!DBFWriteAttributeDirectly(h, r - 1, static_cast<int>(f), cell.data())) throw RuntimeError(kErrPathAccess);
    }
  }
  dbf.h = nullptr;
  DBFClose(h);
  return out;
}

void WriteDbfFile(const std::string& path, bool replace, std::span<const DbfFieldDef> fields, int rows,
                  const std::function<void(int row, std::vector<DbfValue>& values)>& fill) {
  struct stat st {};
  if (!replace && ::lstat(path.c_str(), &st) == 0) throw RuntimeError(kErrTableExists);
  const std::string bytes = BuildDbfTable(fields, rows, fill);
  try {
    SaveFileAtomic(path, [&](ByteSink& sink) { sink.Write(bytes.data(), bytes.size()); });
  } catch (const RuntimeError& e) {
    if (e.number() == kErrBadFileName) throw RuntimeError(kErrTableName);
    throw;
  }
}

}  // namespace tavri
