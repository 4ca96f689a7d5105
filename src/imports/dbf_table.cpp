#include "imports/dbf_table.h"

#include <shapefil.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "base/code_page.h"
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

// A field as its descriptor gives it.
struct Descriptor {
  char type = 'C';
  size_t width = 0;
  unsigned char flags = 0;  // FoxPro's: 0x01 a system field, 0x02 one that may be NULL
};

// A character field's width is bytes 16 and 17 (wider than 255 in Clipper's tables); any other
// field's is byte 16, byte 17 being its decimals (4 for FoxPro's currency).
bool WideWidth(char type) { return type == 'C'; }

// The header's counts and lengths against each other and against the file: descriptors of 32
// bytes after the first 32 up to the header length or a 0x0D, fields inside the record.
std::vector<Descriptor> CheckHeader(std::string_view bytes) {
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  if (bytes.size() < 32) throw DbfError("The file is too short to be a dBase table.");
  // dBase 7 keeps 48-byte field descriptors after a longer header: read as dBase IV's, its first
  // field had no width.
  if ((b[0] & 0x07) == 0x04)
    throw DbfError("It is a dBase 7 table, a layout this program cannot read; saved as dBase IV (or III) it can.");
  const uint32_t records = U32(b + 4);
  const size_t headerLength = U16(b + 8);
  const size_t recordLength = U16(b + 10);
  if (headerLength > bytes.size()) throw DbfError("The table's header is longer than the file.");
  std::vector<Descriptor> fields;
  size_t widths = 0;
  for (size_t at = 32; at + 32 <= headerLength && b[at] != 0x0D; at += 32) {
    Descriptor d;
    d.type = static_cast<char>(b[at + 11]);
    d.width = WideWidth(d.type) ? static_cast<size_t>(b[at + 16] | b[at + 17] << 8) : b[at + 16];
    d.flags = b[at + 18];
    if (d.width == 0) throw DbfError("Field " + std::to_string(fields.size() + 1) + " of the table has no width.");
    widths += d.width;
    fields.push_back(d);
    if (fields.size() > static_cast<size_t>(kMaxDbfFields)) throw DbfError("The table has more than 32,767 fields.");
  }
  if (fields.empty()) throw DbfError("The table has no fields.");
  if (recordLength < widths + 1) throw DbfError("The table's records are shorter than its fields.");
  if (records == 0) throw DbfError("The table has no records.");
  if (records > static_cast<uint32_t>(kMaxDbfRecords)) throw DbfError("The table has more than 32,767 records.");
  if (static_cast<uint64_t>(records) * recordLength + headerLength > bytes.size())
    throw DbfError("The file is shorter than the records its header announces.");
  return fields;
}

// shapelib reads bytes 16 and 17 as the width of every field but a number: a table whose
// descriptors keep decimals there (FoxPro's currency) is given to it with those bytes cleared.
std::string_view ForShapelib(std::string_view bytes, const std::vector<Descriptor>& fields, std::string& copy) {
  bool needed = false;
  for (size_t i = 0; i < fields.size(); ++i) {
    const char type = fields[i].type;
    needed = needed || (!WideWidth(type) && type != 'N' && type != 'F' && bytes[32 + 32 * i + 17] != '\0');
  }
  if (!needed) return bytes;
  copy.assign(bytes);
  for (size_t i = 0; i < fields.size(); ++i) {
    const char type = fields[i].type;
    if (!WideWidth(type) && type != 'N' && type != 'F') copy[32 + 32 * i + 17] = '\0';
  }
  return copy;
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

std::string LogicalText(char c) {
  switch (c) {
    case 'T':
    case 't':
    case 'Y':
    case 'y': return "True";
    case 'F':
    case 'f':
    case 'N':
    case 'n': return "False";
    default: return {};  // "?" and a blank: not set
  }
}

// A value's text as shapelib reads it; `raw` is set when it is the field's bytes, still to be
// decoded.
std::string ValueText(DBFHandle h, int record, int field, char type, bool& raw) {
  raw = false;
  if (DBFIsAttributeNULL(h, record, field)) return {};
  const char* text = DBFReadStringAttribute(h, record, field);
  if (!text) throw DbfError("Record " + std::to_string(record + 1) + " of the table could not be read.");
  switch (type) {
    case 'N':
    case 'F': return DbfNumberText(text);
    case 'L': return LogicalText(text[0]);
    case 'D': return DateText(text, raw);
    default: raw = true; return text;
  }
}

int64_t I64(const unsigned char* p) {
  uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = v << 8 | p[i];
  return static_cast<int64_t>(v);
}

// FoxPro's currency: a 64-bit count of ten-thousandths.
std::string CurrencyText(const unsigned char* p) {
  const int64_t v = I64(p);
  const uint64_t magnitude = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
  std::string fraction = std::to_string(magnitude % 10000);
  fraction.insert(0, 4 - fraction.size(), '0');
  return DbfNumberText((v < 0 ? "-" : "") + std::to_string(magnitude / 10000) + "." + fraction);
}

std::string DoubleText(const unsigned char* p) {
  const uint64_t bits = static_cast<uint64_t>(I64(p));
  double v = 0;
  std::memcpy(&v, &bits, sizeof v);
  if (!std::isfinite(v)) return {};
  char buf[64];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? DbfNumberText(std::string_view(buf, static_cast<size_t>(end - buf))) : std::string();
}

// FoxPro's date-time: a Julian day number and the milliseconds since midnight, shown as a
// recordset shows a date with a time (the time left out at midnight); day 0 is no date.
std::string DateTimeText(const unsigned char* p) {
  const int64_t jd = U32(p);
  if (jd == 0) return {};
  // The Julian day's civil date (Fliegel and Van Flandern).
  int64_t l = jd + 68569;
  const int64_t n = 4 * l / 146097;
  l -= (146097 * n + 3) / 4;
  const int64_t i = 4000 * (l + 1) / 1461001;
  l = l - 1461 * i / 4 + 31;
  const int64_t j = 80 * l / 2447;
  const int64_t day = l - 2447 * j / 80;
  l = j / 11;
  const int64_t month = j + 2 - 12 * l;
  const int64_t year = 100 * (n - 49) + i + l;
  std::string text = std::to_string(month) + "/" + std::to_string(day) + "/" + std::to_string(year);
  const int64_t seconds = (U32(p + 4) + 500) / 1000;
  if (seconds == 0) return text;
  const int64_t hour = seconds / 3600 % 24;
  char clock[32];
  std::snprintf(clock, sizeof clock, " %d:%02d:%02d %s", static_cast<int>(hour % 12 == 0 ? 12 : hour % 12),
                static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60), hour < 12 ? "AM" : "PM");
  return text + clock;
}

bool IsVisualFoxPro(unsigned char version) { return version == 0x30 || version == 0x31 || version == 0x32; }
bool IsFoxPro(unsigned char version) { return IsVisualFoxPro(version) || version == 0xF5 || version == 0xFB; }

// How a field's values are read.
enum class FieldKind { Shapelib, Memo, Integer, Currency, Double, DateTime, Varchar, Unreadable };

// The kind of a field, or the words of a kind the reader cannot read.
FieldKind KindOf(const Descriptor& d, unsigned char version, std::string& why) {
  const bool vfp = IsVisualFoxPro(version);
  switch (d.type) {
    case 'C':
    case 'N':
    case 'F':
    case 'L':
    case 'D': return FieldKind::Shapelib;
    case 'M': return FieldKind::Memo;
    default: break;
  }
  if (vfp && d.type == 'I' && d.width == 4) return FieldKind::Integer;
  if (vfp && d.type == 'Y' && d.width == 8) return FieldKind::Currency;
  if (vfp && d.type == 'B' && d.width == 8) return FieldKind::Double;
  if (vfp && d.type == 'T' && d.width == 8) return FieldKind::DateTime;
  if (vfp && d.type == 'V') return FieldKind::Varchar;
  const char* name = nullptr;
  switch (d.type) {
    case 'G': name = "General (OLE object)"; break;
    case 'P': name = "Picture"; break;
    case 'B': name = vfp ? "Double" : "Binary"; break;
    case 'V': name = "Varchar"; break;
    case 'Q': name = "Varbinary"; break;
    case 'W': name = "Blob"; break;
    case 'I': name = "Integer"; break;
    case 'Y': name = "Currency"; break;
    case 'T': name = "DateTime"; break;
    case '@': name = "Timestamp"; break;
    case 'O': name = "Double"; break;
    case '+': name = "Autoincrement"; break;
    default: break;
  }
  const std::string kind = std::string(1, d.type);
  why = name ? "it is a field of kind " + kind + " (" + name + "), which this program cannot read"
             : "it is a field of kind " + kind + ", which this program cannot read";
  if (name && (d.type == 'I' || d.type == 'Y' || d.type == 'B' || d.type == 'T') && vfp)
    why += " at a width of " + std::to_string(d.width);
  return FieldKind::Unreadable;
}

// A memo file is read whole; one larger than this is no memo file of a table the import can take.
constexpr size_t kMaxMemoFile = size_t{1} << 30;

bool EndsWithFpt(const std::string& name) {
  return name.size() >= 4 && EqualsIgnoreCaseAscii(std::string_view(name).substr(name.size() - 4), ".fpt");
}

// The memo file beside a table, read by the block numbers its records hold.
class MemoFile {
 public:
  MemoFile(std::string_view bytes, bool fox, unsigned char version) : bytes_(bytes), fox_(fox) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    if (fox && bytes.size() >= 8) {
      blockSize_ = static_cast<size_t>(b[6] << 8 | b[7]);
    } else if (!fox && version != 0x83 && bytes.size() >= 22) {
      blockSize_ = U16(b + 20);
    }
    if (blockSize_ == 0) blockSize_ = 512;
  }

  // Block `block`'s text, still to be decoded; nothing and the reason when it cannot be read.
  std::optional<std::string> Text(uint64_t block, std::string& why) const {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes_.data());
    const uint64_t at = block * blockSize_;
    const auto outside = [&] {
      why = "its memo block " + std::to_string(block) + " lies outside the memo file";
      return std::nullopt;
    };
    if (at >= bytes_.size() || block > bytes_.size()) return outside();
    const size_t left = bytes_.size() - static_cast<size_t>(at);
    const unsigned char* p = b + at;
    if (fox_) {
      if (left < 8) return outside();
      const uint32_t type = static_cast<uint32_t>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
      const uint32_t length = static_cast<uint32_t>(p[4]) << 24 | p[5] << 16 | p[6] << 8 | p[7];
      if (type != 1) {
        why = "its memo block " + std::to_string(block) + " holds a picture or an object, not a text";
        return std::nullopt;
      }
      if (length > left - 8) return outside();
      return std::string(reinterpret_cast<const char*>(p + 8), length);
    }
    // dBase IV marks a memo's block and gives its length, its own 8 bytes counted; dBase III
    // ends the text with 0x1A.
    if (left >= 8 && p[0] == 0xFF && p[1] == 0xFF && p[2] == 0x08 && p[3] == 0x00) {
      const uint32_t length = U32(p + 4);
      if (length > left) return outside();
      std::string text(reinterpret_cast<const char*>(p + 8), length < 8 ? 0 : length - 8);
      while (!text.empty() && text.back() == '\x1A') text.pop_back();
      return text;
    }
    const std::string_view rest(reinterpret_cast<const char*>(p), left);
    return std::string(rest.substr(0, rest.find('\x1A')));
  }

 private:
  std::string_view bytes_;
  bool fox_;
  size_t blockSize_ = 0;
};

// A memo field's block number: ten digits, or in Visual FoxPro four bytes; 0 for none.
std::optional<uint64_t> MemoBlock(std::string_view field) {
  if (field.size() == 4) return U32(reinterpret_cast<const unsigned char*>(field.data()));
  uint64_t block = 0;
  for (const char c : field) {
    if (c == ' ' || c == '\0') continue;
    if (c < '0' || c > '9' || block > 0xFFFFFFFFu) return std::nullopt;
    block = block * 10 + static_cast<uint64_t>(c - '0');
  }
  return block;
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

// UTF-8 with a sequence cut at the field's end dropped; nothing for bytes that are no UTF-8 (a
// table that says UTF-8 wrongly), which read as another code page would be other letters.
std::optional<std::string> FromUtf8(std::string_view text) {
  const size_t n = WellFormedUtf8Length(text);
  if (n != text.size() && !CutSequence(text.substr(n))) return std::nullopt;
  return std::string(text.substr(0, n));
}

// The bytes Windows-1252 has no letter for.
bool NoWindows1252Letter(unsigned char b) { return b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D; }

// A table that names no code page: UTF-8 when its texts show it, else Windows-1252. Pure ASCII
// reads alike in both.
std::string GuessCodePage(const DbfTable& t, const std::vector<size_t>& raw) {
  bool beyondAscii = false;
  auto look = [&](const std::string& text) {
    beyondAscii = beyondAscii ||
                  std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    return ReadsAsUtf8(text);
  };
  for (const std::string& name : t.fields)
    if (!look(name)) return kDbfWindows1252;
  for (const size_t i : raw)
    if (!look(t.values[i])) return kDbfWindows1252;
  return beyondAscii ? kDbfUtf8 : kDbfWindows1252;
}

bool AllAscii(const DbfTable& t, const std::vector<size_t>& raw) {
  const auto ascii = [](const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  };
  return std::all_of(t.fields.begin(), t.fields.end(), ascii) &&
         std::all_of(raw.begin(), raw.end(), [&](size_t i) { return ascii(t.values[i]); });
}

std::string HexByte(unsigned char b) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", b);
  return text;
}

// The code page the table is read in: the .cpg file's, else the driver byte's, else the one its
// texts show. A code page said that this program cannot read is named, where any text needs it.
std::string TableCodePage(const DbfTable& t, const std::vector<size_t>& raw, const DbfSideFiles& side,
                          unsigned char driver, bool& guessed) {
  guessed = false;
  if (side.cpg && !TrimBlanks(*side.cpg).empty()) {
    std::string said = *side.cpg;
    while (!said.empty() && (said.back() == '\r' || said.back() == '\n')) said.pop_back();
    if (const std::optional<std::string> page = CodePageNamed(said)) return *page;
    if (!AllAscii(t, raw))
      throw DbfError("Its code page file names \"" + DecodeCp1252(TrimBlanks(said)) +
                     "\", a code page this program cannot read.");
    return kDbfWindows1252;
  }
  const std::optional<std::string> page = CodePageOfDriver(driver);
  if (page && !page->empty()) return *page;
  if (!page && !AllAscii(t, raw))
    throw DbfError("Its language driver byte " + HexByte(driver) + " names a code page this program cannot read.");
  guessed = true;
  return GuessCodePage(t, raw);
}

// Decodes the table's texts from one code page.
class TextDecoder {
 public:
  // guessed: no file or byte named the code page, so a byte Windows-1252 has no letter for says
  // the guess is wrong rather than a letter.
  TextDecoder(const std::string& page, bool guessed) : page_(page), guessed_(guessed) {
    if (page_ == kDbfUtf8 || page_ == kDbfWindows1252 || page_ == kDbfLatin1) return;
    try {
      iconv_.emplace(page_);
    } catch (const std::invalid_argument&) {
      // A code page named by the table that this machine's converters lack is named, never guessed.
      throw DbfError("Its texts are in code page " + page_ + ", a code page this program cannot read.");
    }
  }
  std::optional<std::string> Decode(std::string_view text) {
    if (page_ == kDbfUtf8) return FromUtf8(text);
    if (page_ == kDbfLatin1) return DecodeLatin1(text);
    if (page_ == kDbfWindows1252) {
      if (guessed_ && std::any_of(text.begin(), text.end(),
                                  [](char c) { return NoWindows1252Letter(static_cast<unsigned char>(c)); }))
        return std::nullopt;
      return DecodeCp1252(text);
    }
    return iconv_->Decode(text);
  }

 private:
  std::string page_;
  bool guessed_ = false;
  std::optional<CodePageDecoder> iconv_;
};

// The file beside a table: the table's name with `ext` (or its capitals) in place of .dbf.
std::optional<std::string> SideFile(const std::string& path, const char* ext, const char* upper, size_t limit,
                                    std::string* name = nullptr) {
  std::string base = path;
  if (base.size() > 4 && EqualsIgnoreCaseAscii(std::string_view(base).substr(base.size() - 4), ".dbf"))
    base.resize(base.size() - 4);
  if (name) *name = FileNameOf(base + ext);
  for (const char* e : {ext, upper}) {
    const std::string file = base + e;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec) || std::filesystem::file_size(file, ec) > limit || ec) continue;
    try {
      if (name) *name = FileNameOf(file);
      return ReadWholeFile(file);
    } catch (const RuntimeError&) {
      return std::nullopt;
    }
  }
  return std::nullopt;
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

// The texts kept as bytes decoded in the table's code page; a field with bytes that are no text of
// it is left unread, named by the first record that holds them.
void DecodeTexts(DbfTable& t, const std::vector<size_t>& raw, const DbfSideFiles& side, unsigned char driver) {
  const size_t n = t.fields.size();
  bool guessed = false;
  t.codePage = TableCodePage(t, raw, side, driver, guessed);
  TextDecoder decoder(t.codePage, guessed);
  for (std::string& name : t.fields) name = decoder.Decode(name).value_or(DecodeCp1252(name));
  for (const size_t i : raw) {
    const std::string bytesHeld = t.values[i];
    if (std::optional<std::string> text = decoder.Decode(bytesHeld)) {
      t.values[i] = std::move(*text);
      continue;
    }
    const size_t k = i % n;
    t.values[i].clear();
    if (!t.unreadable[k].empty()) continue;
    const std::string record = DbfRecordWords(static_cast<int>(i / n) + 1, t.tableRecords);
    if (!guessed) {
      t.unreadable[k] = record + " holds bytes that are no " + t.codePage + " text";
      continue;
    }
    const auto stray = std::find_if(bytesHeld.begin(), bytesHeld.end(),
                                    [](char c) { return NoWindows1252Letter(static_cast<unsigned char>(c)); });
    t.unreadable[k] = record + " holds the byte " + HexByte(static_cast<unsigned char>(*stray)) +
                      ", which is no Windows-1252 text, and the table names no code page (a .cpg file beside it "
                      "naming one would)";
  }
  for (size_t k = 0; k < n; ++k) {
    if (t.unreadable[k].empty()) continue;
    for (int r = 1; r <= t.records; ++r) t.values[static_cast<size_t>(r - 1) * n + k].clear();
  }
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

std::optional<std::string> CodePageOfDriver(unsigned char driver) {
  // clang-format off
  static constexpr std::array<std::pair<unsigned char, const char*>, 63> kDrivers{{
      {0x00, ""},      {0x01, "CP437"}, {0x02, "CP850"}, {0x03, "CP1252"}, {0x04, "MACINTOSH"}, {0x08, "CP865"},
      {0x09, "CP437"}, {0x0A, "CP850"}, {0x0B, "CP437"}, {0x0D, "CP437"}, {0x0E, "CP850"}, {0x0F, "CP437"},
      {0x10, "CP850"}, {0x11, "CP437"}, {0x12, "CP850"}, {0x13, "CP932"}, {0x14, "CP850"}, {0x15, "CP437"},
      {0x16, "CP850"}, {0x17, "CP865"}, {0x18, "CP437"}, {0x19, "CP437"}, {0x1A, "CP850"}, {0x1B, "CP437"},
      {0x1C, "CP863"}, {0x1D, "CP850"}, {0x1F, "CP852"}, {0x22, "CP852"}, {0x23, "CP852"}, {0x24, "CP860"},
      {0x25, "CP850"}, {0x26, "CP866"}, {0x37, "CP850"}, {0x40, "CP852"}, {0x4D, "CP936"}, {0x4E, "CP949"},
      {0x4F, "CP950"}, {0x50, "CP874"}, {0x57, "CP1252"}, {0x58, "CP1252"}, {0x59, "CP1252"}, {0x64, "CP852"},
      {0x65, "CP866"}, {0x66, "CP865"}, {0x67, "CP861"}, {0x6A, "CP737"}, {0x6B, "CP857"}, {0x6C, "CP863"},
      {0x78, "CP950"}, {0x79, "CP949"}, {0x7A, "CP936"}, {0x7B, "CP932"}, {0x7C, "CP874"}, {0x7D, "CP1255"},
      {0x7E, "CP1256"}, {0x96, "MAC-CYRILLIC"}, {0x97, "MAC-CENTRALEUROPE"}, {0xC8, "CP1250"},
      {0xC9, "CP1251"}, {0xCA, "CP1254"}, {0xCB, "CP1253"}, {0xCC, "CP1257"},
  }};
  // clang-format on
  for (const auto& [byte, page] : kDrivers)
    if (byte == driver) return std::string(page);
  return std::nullopt;
}

std::string DbfRecordWords(int row, const std::vector<int>& tableRecords) {
  const std::string shown = "record " + std::to_string(row);
  if (row < 1 || static_cast<size_t>(row) > tableRecords.size()) return shown;
  const int own = tableRecords[static_cast<size_t>(row - 1)];
  // A deleted record before it: the row the window shows and the table's own number differ.
  return own == row ? shown : shown + " (the table's record " + std::to_string(own) + ")";
}

DbfTable DbfReader::ReadBytes(std::string_view bytes, const DbfSideFiles& side) {
  const std::vector<Descriptor> descriptors = CheckHeader(bytes);
  const auto version = static_cast<unsigned char>(bytes[0]);
  std::string copy;
  const std::string_view given = ForShapelib(bytes, descriptors, copy);
  MemFile file;
  file.data = given.data();
  file.size = given.size();
  SAHooks hooks = MemHooks();
  DbfCloser dbf{DBFOpenLL(MemName(file).c_str(), "rb", &hooks)};
  if (!dbf.h) throw DbfError("The file is not a dBase table.");
  const int fields = DBFGetFieldCount(dbf.h);
  const int records = DBFGetRecordCount(dbf.h);
  if (fields < 1 || records < 1 || static_cast<size_t>(fields) != descriptors.size())
    throw DbfError("The table has no fields or no records.");

  DbfTable t;
  // The fields the table shows, by their place in the record, and where each starts in it.
  struct Shown {
    int field;
    size_t offset;
    FieldKind kind;
    int nullBit;    // the field's bit in FoxPro's _NullFlags, -1 for none
    int lengthBit;  // a varchar's bit there: its length is in its last byte
  };
  std::vector<Shown> shown;
  int nullFlags = -1;
  size_t nullFlagsOffset = 0;
  int nullBits = 0;
  size_t offset = 1;
  const bool vfp = IsVisualFoxPro(version);
  for (int f = 0; f < fields; ++f) {
    const Descriptor& d = descriptors[static_cast<size_t>(f)];
    char name[XBASE_FLDNAME_LEN_READ + 1] = {};
    int width = 0, decimals = 0;
    DBFGetFieldInfo(dbf.h, f, name, &width, &decimals);
    const size_t at = offset;
    offset += d.width;
    if (vfp && (d.flags & 0x01) != 0) {
      if (d.type == '0') {
        nullFlags = f;
        nullFlagsOffset = at;
      }
      continue;
    }
    // A varchar's bit (set when the value is shorter than the field) comes before its NULL bit.
    int bit = -1;
    int lengthBit = -1;
    if (vfp && (d.type == 'V' || d.type == 'Q')) lengthBit = nullBits++;
    if (vfp && (d.flags & 0x02) != 0) bit = nullBits++;
    std::string why;
    const FieldKind kind = KindOf(d, version, why);
    t.fields.push_back(TrimBlanks(name));
    t.unreadable.push_back(why);
    shown.push_back({f, at, kind, bit, lengthBit});
  }
  if (shown.empty()) throw DbfError("The table has no fields.");
  const size_t nullFlagsWidth = nullFlags >= 0 ? descriptors[static_cast<size_t>(nullFlags)].width : 0;
  const bool hasMemo =
      std::any_of(shown.begin(), shown.end(), [](const Shown& s) { return s.kind == FieldKind::Memo; });
  std::optional<MemoFile> memo;
  if (hasMemo && side.memo) memo.emplace(*side.memo, IsFoxPro(version) || EndsWithFpt(side.memoName), version);

  // The texts are kept as bytes until every one has been seen: a table that names no code page
  // is told by all of them together.
  std::vector<size_t> raw;
  t.values.reserve(static_cast<size_t>(records) * shown.size());
  const size_t recordLength = U16(reinterpret_cast<const unsigned char*>(bytes.data()) + 10);
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data()) +
                     U16(reinterpret_cast<const unsigned char*>(bytes.data()) + 8);
  for (int r = 0; r < records; ++r) {
    if (DBFIsRecordDeleted(dbf.h, r)) continue;
    const unsigned char* rec = data + static_cast<size_t>(r) * recordLength;
    ++t.records;
    t.tableRecords.push_back(r + 1);
    const std::string record = DbfRecordWords(t.records, t.tableRecords);
    const auto flag = [&](int bit) {
      return bit >= 0 && static_cast<size_t>(bit / 8) < nullFlagsWidth &&
             (rec[nullFlagsOffset + static_cast<size_t>(bit / 8)] >> (bit % 8) & 1) != 0;
    };
    for (size_t k = 0; k < shown.size(); ++k) {
      const Shown& sh = shown[k];
      const unsigned char* p = rec + sh.offset;
      const char type = descriptors[static_cast<size_t>(sh.field)].type;
      const size_t width = descriptors[static_cast<size_t>(sh.field)].width;
      const bool isNull = flag(sh.nullBit);
      std::string value;
      bool isRaw = false;
      if (!isNull) {
        switch (sh.kind) {
          case FieldKind::Shapelib: value = ValueText(dbf.h, r, sh.field, type, isRaw); break;
          case FieldKind::Integer: value = std::to_string(static_cast<int32_t>(U32(p))); break;
          case FieldKind::Currency: value = CurrencyText(p); break;
          case FieldKind::Double: value = DoubleText(p); break;
          case FieldKind::DateTime: value = DateTimeText(p); break;
          case FieldKind::Varchar: {
            // Shorter than the field, its length is the field's last byte; the rest is padding.
            size_t length = width;
            if (flag(sh.lengthBit)) length = std::min<size_t>(p[width - 1], width - 1);
            std::string_view text(reinterpret_cast<const char*>(p), length);
            while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.remove_suffix(1);
            value = std::string(text);
            isRaw = true;
            break;
          }
          case FieldKind::Memo: {
            const std::optional<uint64_t> block = MemoBlock(std::string_view(reinterpret_cast<const char*>(p), width));
            std::string& why = t.unreadable[k];
            if (!block) {
              if (why.empty()) why = record + " holds no memo block number";
            } else if (*block > 0 && !memo) {
              if (why.empty())
                why = side.memoName.empty() ? std::string("its memo file is missing")
                                            : "its memo file " + side.memoName + " is missing";
            } else if (*block > 0 && why.empty()) {
              std::string no;
              if (std::optional<std::string> text = memo->Text(*block, no)) {
                value = std::move(*text);
                isRaw = true;
              } else {
                why = record + ": " + no;
              }
            }
            break;
          }
          case FieldKind::Unreadable: break;
        }
      }
      t.values.push_back(std::move(value));
      if (isRaw) raw.push_back(t.values.size() - 1);
    }
  }
  if (t.records == 0) throw DbfError("Every record of the table is marked deleted.");

  DecodeTexts(t, raw, side, static_cast<unsigned char>(bytes[29]));
  return t;
}

DbfTable DbfReader::ReadFile(const std::string& path) {
  std::string bytes;
  try {
    bytes = ReadWholeFile(path);
  } catch (const RuntimeError& e) {
    throw DbfError(e.description() + ".");
  }
  DbfSideFiles side;
  // Only a small file can name a code page; anything else is no side file.
  side.cpg = SideFile(path, ".cpg", ".CPG", 256);
  const bool fox = bytes.size() > 0 && IsFoxPro(static_cast<unsigned char>(bytes[0]));
  side.memo = fox ? SideFile(path, ".fpt", ".FPT", kMaxMemoFile, &side.memoName)
                  : SideFile(path, ".dbt", ".DBT", kMaxMemoFile, &side.memoName);
  return ReadBytes(bytes, side);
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
    // GDAL and QGIS read the driver byte 0x57 as ISO-8859-1, which has no euro sign or curly
    // quotes; a code page file beside the table names Windows-1252 as GIS programs write it.
    const std::string cpg = DbfCodePageFileOf(path);
    SaveFileAtomic(cpg, [&](ByteSink& sink) { sink.Write(kDbfCodePageFileText, sizeof kDbfCodePageFileText - 1); });
  } catch (const RuntimeError& e) {
    if (e.number() == kErrBadFileName) throw RuntimeError(kErrTableName);
    throw;
  }
}

std::string DbfCodePageFileOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  const size_t dot = path.find_last_of('.');
  const bool hasExt = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  const std::string base = hasExt ? path.substr(0, dot) : path;
  const bool capitals = hasExt && path.substr(dot) == ".DBF";
  return base + (capitals ? ".CPG" : ".cpg");
}

}  // namespace tavri
