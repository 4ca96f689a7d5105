/*
 * Saves a formatted report grid as versioned, tab-separated text and reads it back. Saving goes
 * from sheet to Ss7Document to bytes; loading turns bytes into a document inside a result, and
 * laying that document on a sheet is a separate call, so a refused file leaves the grid alone. The
 * encoder writes the current version only, while the decoder also takes version 1 and converts its
 * header and footer runs to code texts. Parsing is strict: one bad field refuses the whole file.
 * The small parsers may fill their outputs before they fail, so a caller uses a value only after
 * they return true.
 */
#include "output/ss7_file.h"

#include <algorithm>
#include <cmath>
#include <charconv>
#include <string>
#include <cstdio>

#include "base/paths.h"
#include "base/records.h"
#include "base/text_lines.h"
#include "output/format_report.h"
#include "output/header_footer_code.h"

namespace tavri {

namespace {

// Tabs and line ends separate fields and records, so none may appear raw in a text. The backslash
// is doubled so that Unescape can tell a typed backslash and t, written as \\t, from a real tab,
// written as \t.
std::string Escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    switch (ch) {
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      case '\n': out += "\\n"; break;
      default: out += ch;
    }
  }
  return out;
}

// Exact inverse of Escape. An escape letter Escape does not write, or a lone backslash at the end,
// gives nullopt, which the callers treat as damage rather than guessing at the text.
std::optional<std::string> Unescape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    // Steps onto the letter after the backslash; the loop's own increment then passes it, so in
    // \\n the second backslash is used up and the n stays a plain letter.
    if (++i == text.size()) return std::nullopt;
    switch (text[i]) {
      case '\\': out += '\\'; break;
      case 't': out += '\t'; break;
      case 'r': out += '\r'; break;
      case 'n': out += '\n'; break;
      default: return std::nullopt;
    }
  }
  return out;
}

std::string Flag(bool on) { return on ? "1" : "0"; }

// to_chars without a precision writes the shortest text that from_chars reads back as the same
// float, whatever the locale, so a font size survives a save and a load unchanged. The longest
// such text fits well inside 32 characters.
std::string FloatText(float v) {
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

// The encoder indexes kOrientations, kRanges and kAligns with enum values, and the decoder casts a
// found position back to the enum, so the names must stand in the order of the enumerators.
// ParseRun relies on the order of kParts and kFields in the same way.
constexpr std::string_view kOrientations[] = {"default", "portrait", "landscape"};
constexpr std::string_view kRanges[] = {"all", "block", "page", "pages"};
constexpr std::string_view kParts[] = {"left", "center", "right"};
constexpr std::string_view kFields[] = {"text", "page", "date"};
constexpr std::string_view kAligns[] = {"general", "left", "center", "right"};

// Paper sizes are doubles in memory but whole twips in the file: 11905.5 is written as 11906, and
// the fraction does not come back.
long Twips(double v) { return std::lround(v); }

// Two digits a channel, high half first, in the order red, green, blue: 255, 128, 0 becomes
// FF8000.
std::string HexColour(Rgb c) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out(6, '0');
  const uint8_t parts[] = {c.r, c.g, c.b};
  for (int i = 0; i < 3; ++i) {
    out[static_cast<size_t>(2 * i)] = kHex[parts[i] >> 4];
    out[static_cast<size_t>(2 * i + 1)] = kHex[parts[i] & 15];
  }
  return out;
}

constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string Base64(std::string_view bytes) {
  std::string out;
  // Rounds up to whole groups of three before multiplying: 4 bytes give (4 + 2) / 3 * 4 = 8
  // characters.
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    // Without the casts a byte of 0x80 or more could be negative where char is signed, and its
    // sign bits would overwrite the bytes above it.
    const unsigned v = static_cast<unsigned char>(bytes[i]) << 16 | static_cast<unsigned char>(bytes[i + 1]) << 8 |
                       static_cast<unsigned char>(bytes[i + 2]);
    for (int k = 18; k >= 0; k -= 6) out += kBase64[(v >> k) & 63];
  }
  // One or two bytes are left over. They are placed at the top of the 24 bits as a full group
  // would be, and = fills the places that carry no data: the single byte M gives TQ==, two bytes
  // give three characters and one =.
  if (i < bytes.size()) {
    unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    out += kBase64[(v >> 18) & 63];
    out += kBase64[(v >> 12) & 63];
    out += i + 1 < bytes.size() ? kBase64[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

// Takes only what Base64 writes in shape: whole groups of four, no spaces or line breaks, and =
// nowhere but in the last two places of the last group. Empty text gives empty bytes, not a
// failure.
std::optional<std::string> FromBase64(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::string out;
  out.reserve(text.size() / 4 * 3);
  for (size_t i = 0; i < text.size(); i += 4) {
    unsigned v = 0;
    int pad = 0;
    for (size_t k = 0; k < 4; ++k) {
      const char ch = text[i + k];
      int d = 0;
      // Padding counts as a zero digit, so the shifts below stay the same for a short group.
      if (ch == '=' && i + 4 == text.size() && k >= 2) {
        ++pad;
      } else {
        // A digit after a = is refused, as in TQ=A.
        if (pad > 0) return std::nullopt;
        const char* at = std::char_traits<char>::find(kBase64, 64, ch);
        if (at == nullptr || ch == '\0') return std::nullopt;
        d = static_cast<int>(at - kBase64);
      }
      v = v << 6 | static_cast<unsigned>(d);
    }
    // Each = drops one byte from the end of the group: TQ== has pad 2 and yields only the top
    // byte, 77, which is M.
    out += static_cast<char>((v >> 16) & 255);
    if (pad < 2) out += static_cast<char>((v >> 8) & 255);
    if (pad < 1) out += static_cast<char>(v & 255);
  }
  return out;
}

bool ParseColour(std::string_view text, Rgb& c) {
  if (text.size() != 6) return false;
  uint8_t parts[3];
  for (int i = 0; i < 3; ++i) {
    unsigned v = 0;
    const char* from = text.data() + 2 * i;
    const auto r = std::from_chars(from, from + 2, v, 16);
    // from_chars stops at the first character that is no hex digit and still reports success, so
    // 1G would pass as 1; comparing the end pointer catches that. Lower-case digits are accepted.
    if (r.ec != std::errc() || r.ptr != from + 2) return false;
    parts[i] = static_cast<uint8_t>(v);
  }
  c = {parts[0], parts[1], parts[2]};
  return true;
}

// Keeps empty fields, so the count is the number of tabs plus one, and the exact size checks in
// the callers notice a missing or extra tab. Even an empty line gives one field, which is why f[0]
// can be read without a check. The views point into the line's own storage and must not outlive
// it.
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  size_t at = 0;
  while (true) {
    const size_t tab = line.find('\t', at);
    if (tab == std::string_view::npos) {
      fields.push_back(line.substr(at));
      return fields;
    }
    fields.push_back(line.substr(at, tab - at));
    at = tab + 1;
  }
}

// The whole text must be a number: 12x is refused although value already holds 12 by then. A minus
// sign is allowed, a plus sign or leading space is not, and a number too big for int is refused.
// Range checks are left to the caller.
bool ParseInt(std::string_view text, int& value) {
  if (text.empty()) return false;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
  return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

bool ParseFloat(std::string_view text, float& value) {
  if (text.empty()) return false;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
  return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

bool ParseFlag(std::string_view text, bool& value) {
  if (text != "0" && text != "1") return false;
  value = text == "1";
  return true;
}

// Exact, case-sensitive match. The index is the position in the table, and it is left untouched
// when the name is not found.
template <size_t N>
bool ParseName(std::string_view text, const std::string_view (&names)[N], int& index) {
  const auto* it = std::find(std::begin(names), std::end(names), text);
  if (it == std::end(names)) return false;
  index = static_cast<int>(it - std::begin(names));
  return true;
}

// Header and footer lines a file may name: more would only be a damaged count.
constexpr int kMaxHeaderLines = 64;
// Sizes beyond any paper, column or row the document can have are damage.
constexpr int kMinPaperTwips = 1440;
// There are 1440 twips to an inch, so a paper side may be 1 to 200 inches, that is 1440 to 288000,
// both ends included.
constexpr int kMaxPaperTwips = 1440 * 200;
constexpr int kMaxColumnTwips = 1440 * 200;
constexpr int kMaxRowTwips = 1440 * 200;

// Reads one version 1 header or footer record: the record name and ten values. The run is built
// aside and hf changes only once every field has passed. Runs are appended, so those of one part
// keep their order in the file.
bool ParseRun(const std::vector<std::string_view>& f, HeaderFooter& hf) {
  if (f.size() != 11) return false;
  int line = 0;
  int part = 0;
  int field = 0;
  HeaderFooterRun run;
  if (!ParseInt(f[1], line) || line < 0 || line >= kMaxHeaderLines) return false;
  if (!ParseName(f[2], kParts, part) || !ParseName(f[3], kFields, field)) return false;
  run.field = static_cast<HeaderFooterRun::Field>(field);
  if (!ParseFlag(f[4], run.bold) || !ParseFlag(f[5], run.italic) || !ParseFlag(f[6], run.underline) ||
      !ParseFlag(f[7], run.strikeout) || !ParseFloat(f[8], run.fontSize) || run.fontSize < 0 ||
      run.fontSize > kMaxFontSize)
    return false;
  std::optional<std::string> font = Unescape(f[9]);
  std::optional<std::string> text = Unescape(f[10]);
  if (!font || !text) return false;
  run.fontName = std::move(*font);
  run.text = std::move(*text);
  if (hf.lines.size() <= static_cast<size_t>(line)) hf.lines.resize(static_cast<size_t>(line) + 1);
  HeaderFooterLine& l = hf.lines[static_cast<size_t>(line)];
  (part == 0 ? l.left : part == 1 ? l.center : l.right).push_back(std::move(run));
  return true;
}

// "row", the flag and the text: the text may be empty but its tab is there.
bool ParseRowV1(std::string_view line, Ss7Row& row) {
  // The text is everything from index 6 on, taken without splitting by tabs: row, tab, 1, tab,
  // Total gives a bold row reading Total. Six characters is the shortest valid line, with an empty
  // text. All else in the row keeps the defaults of Ss7Row.
  if (line.size() < 6 || line.substr(0, 4) != "row\t" || line[5] != '\t') return false;
  if (!ParseFlag(line.substr(4, 1), row.font.bold)) return false;
  std::optional<std::string> text = Unescape(line.substr(6));
  if (!text) return false;
  row.text = std::move(*text);
  return true;
}

// One digit a side in the order left, top, right, bottom, the same order EncodeSs7 writes: 1030 is
// a thin left and a thick right border. A digit past 3 has no BorderLine and is refused before the
// cast.
bool ParseBorders(std::string_view text, Ss7Row& row) {
  if (text.size() != 4) return false;
  BorderLine* sides[] = {&row.borderLeft, &row.borderTop, &row.borderRight, &row.borderBottom};
  for (size_t k = 0; k < 4; ++k) {
    if (text[k] < '0' || text[k] > '3') return false;
    *sides[k] = static_cast<BorderLine>(text[k] - '0');
  }
  return true;
}

// Reads the line that follows a row of kind picture. A size of zero is accepted, a negative one is
// not, and the decoded bytes are not examined as an image here.
bool ParsePicture(std::string_view line, Ss7Row& row) {
  const std::vector<std::string_view> f = Fields(line);
  if (f.size() != 4 || f[0] != "picture" || !ParseInt(f[1], row.pictureWidth) || !ParseInt(f[2], row.pictureHeight) ||
      row.pictureWidth < 0 || row.pictureHeight < 0)
    return false;
  std::optional<std::string> bytes = FromBase64(f[3]);
  if (!bytes) return false;
  row.pictureBytes = std::move(*bytes);
  return true;
}

// Sixteen fields with the text last. The row may be half filled when this returns false; DecodeSs7
// then drops it with the rest of the document.
bool ParseRowV2(std::string_view line, Ss7Row& row) {
  const std::vector<std::string_view> f = Fields(line);
  if (f.size() != 16 || f[0] != "row") return false;
  std::optional<std::string> font = Unescape(f[1]);
  std::optional<std::string> text = Unescape(f[15]);
  int align = 0;
  // The lower bound is written as a negated comparison because from_chars also reads nan, for
  // which every ordered comparison is false: size < kMinFontSize would let it through.
  if (!font || !text || !ParseFloat(f[2], row.font.size) || !(row.font.size >= kMinFontSize) ||
      row.font.size > kMaxFontSize || !ParseFlag(f[3], row.font.bold) || !ParseFlag(f[4], row.font.italic) ||
      !ParseFlag(f[5], row.font.underline) || !ParseFlag(f[6], row.font.strikeout) ||
      !ParseName(f[7], kAligns, align) || !ParseColour(f[8], row.back) || !ParseColour(f[9], row.fore) ||
      !ParseBorders(f[10], row) || !ParseColour(f[11], row.borderColor) || !ParseInt(f[12], row.height) ||
      row.height < 0 || row.height > kMaxRowTwips || !ParseFlag(f[13], row.pageBreak) ||
      (f[14] != "text" && f[14] != "picture"))
    return false;
  // Tells DecodeSs7 that the next line belongs to this row and must be a picture record.
  row.picture = f[14] == "picture";
  row.font.name = std::move(*font);
  row.align = static_cast<HAlign>(align);
  row.text = std::move(*text);
  return true;
}

}  // namespace

// Writes the records in a fixed order. The header and footer runs are not written, only their code
// texts, since the decoder rebuilds the runs from those. Enum values index the name tables
// directly, so they must be valid enumerators.
std::string EncodeSs7(const Ss7Document& doc) {
  const PrintSettings& p = doc.print;
  std::string out;
  // Only a guess at the size to save reallocations; long texts and pictures grow the string
  // further.
  out.reserve(128 + doc.rows.size() * 96);
  out += std::string(kSs7Magic) + "\n";
  out += "version\t" + std::to_string(kSs7Version) + "\n";
  out += "paper\t" + std::to_string(Twips(p.paper.width)) + "\t" + std::to_string(Twips(p.paper.height)) + "\n";
  out += "column\t" + std::to_string(doc.columnTwips) + "\n";
  out += "margins\t" + std::to_string(p.marginLeft) + "\t" + std::to_string(p.marginTop) + "\t" +
         std::to_string(p.marginRight) + "\t" + std::to_string(p.marginBottom) + "\n";
  out += "orientation\t" + std::string(kOrientations[static_cast<int>(p.orientation)]) + "\n";
  out += "options\t" + Flag(p.colHeaders) + "\t" + Flag(p.rowHeaders) + "\t" + Flag(p.border) + "\t" +
         Flag(p.gridLines) + "\t" + Flag(p.shadows) + "\t" + Flag(p.color) + "\t" + Flag(p.usedRangeOnly) + "\t" +
         Flag(p.smartFit) + "\n";
  out += "range\t" + std::string(kRanges[static_cast<int>(p.range)]) + "\t" + std::to_string(p.block.c1) + "\t" +
         std::to_string(p.block.r1) + "\t" + std::to_string(p.block.c2) + "\t" + std::to_string(p.block.r2) + "\t" +
         std::to_string(p.firstPage) + "\t" + std::to_string(p.lastPage) + "\t" + std::to_string(p.copies) + "\n";
  out += "headercode\t" + Escape(p.headerCode) + "\n";
  out += "footercode\t" + Escape(p.footerCode) + "\n";
  // The decoder leaves its settings loop at this record, so every setting has to be written above
  // it. The count is of rows, not lines: picture lines are not included.
  out += "rows\t" + std::to_string(doc.rows.size()) + "\n";
  for (const Ss7Row& row : doc.rows) {
    const FontSpec& f = row.font;
    out += "row\t";
    out += Escape(f.name);
    out += '\t';
    out += FloatText(f.size);
    out += '\t';
    // The order bold, italic, underline, strikeout is the order ParseRowV2 reads fields 3 to 6 in.
    for (bool on : {f.bold, f.italic, f.underline, f.strikeout}) {
      out += on ? '1' : '0';
      out += '\t';
    }
    out += kAligns[static_cast<int>(row.align)];
    out += '\t';
    out += HexColour(row.back);
    out += '\t';
    out += HexColour(row.fore);
    out += '\t';
    for (BorderLine line : {row.borderLeft, row.borderTop, row.borderRight, row.borderBottom})
      out += static_cast<char>('0' + static_cast<int>(line));
    out += '\t';
    out += HexColour(row.borderColor);
    out += '\t';
    out += std::to_string(row.height);
    out += '\t';
    out += row.pageBreak ? '1' : '0';
    out += row.picture ? "\tpicture\t" : "\ttext\t";
    out += Escape(row.text);
    out += '\n';
    // Must come directly after its row, because the decoder looks for it on the very next line.
    if (row.picture) {
      out += "picture\t" + std::to_string(row.pictureWidth) + "\t" + std::to_string(row.pictureHeight) + "\t";
      out += Base64(row.pictureBytes);
      out += '\n';
    }
  }
  out += "end\n";
  return out;
}

// Checks the first line, then the version, then takes settings until the rows record, the counted
// rows and the end mark. Settings may come in any order; one that is absent keeps its default, and
// only the rows record is required. The document is put in the result as the last step, so doc is
// empty whenever error is set.
Ss7ReadResult DecodeSs7(std::string_view bytes) {
  const std::vector<std::string_view> lines = TextFileLines(bytes);
  Ss7ReadResult result;
  if (lines.empty() || lines[0] != kSs7Magic) {
    result.error = Ss7Error::Foreign;
    return result;
  }
  // Takes a zero-based index and reports a line number counted from 1. It may point one past the
  // last line when the file stops too early.
  auto damaged = [&result](size_t index) {
    result.error = Ss7Error::Damaged;
    result.line = static_cast<int>(index) + 1;
    return result;
  };
  int version = 0;
  if (lines.size() < 2) return damaged(1);
  {
    const std::vector<std::string_view> f = Fields(lines[1]);
    if (f.size() != 2 || f[0] != "version" || !ParseInt(f[1], version) || version < 1) return damaged(1);
  }
  // Tested before any other record is read, so that a later version's unknown records are reported
  // as a newer file and not as damage.
  if (version > kSs7Version) {
    result.error = Ss7Error::NewerVersion;
    return result;
  }
  Ss7Document doc;
  PrintSettings& p = doc.print;
  size_t i = 2;
  long rowCount = -1;
  // A rowCount of -1 means the rows record has not been seen. The increment still runs after that
  // record, so i then stands on the first row line, or on the end mark when the count is 0.
  for (; i < lines.size() && rowCount < 0; ++i) {
    const std::vector<std::string_view> f = Fields(lines[i]);
    int n = 0;
    if (f[0] == "margins") {
      if (f.size() != 5 || !ParseInt(f[1], p.marginLeft) || !ParseInt(f[2], p.marginTop) ||
          !ParseInt(f[3], p.marginRight) || !ParseInt(f[4], p.marginBottom))
        return damaged(i);
    } else if (f[0] == "orientation") {
      if (f.size() != 2 || !ParseName(f[1], kOrientations, n)) return damaged(i);
      p.orientation = static_cast<PrintOrientation>(n);
    } else if (f[0] == "options") {
      if (f.size() != 9 || !ParseFlag(f[1], p.colHeaders) || !ParseFlag(f[2], p.rowHeaders) ||
          !ParseFlag(f[3], p.border) || !ParseFlag(f[4], p.gridLines) || !ParseFlag(f[5], p.shadows) ||
          !ParseFlag(f[6], p.color) || !ParseFlag(f[7], p.usedRangeOnly) || !ParseFlag(f[8], p.smartFit))
        return damaged(i);
    } else if (f[0] == "range") {
      if (f.size() != 9 || !ParseName(f[1], kRanges, n) || !ParseInt(f[2], p.block.c1) || !ParseInt(f[3], p.block.r1) ||
          !ParseInt(f[4], p.block.c2) || !ParseInt(f[5], p.block.r2) || !ParseInt(f[6], p.firstPage) ||
          !ParseInt(f[7], p.lastPage) || !ParseInt(f[8], p.copies) || p.copies < 1)
        return damaged(i);
      p.range = static_cast<PrintRange>(n);
    } else if (version == 1 && (f[0] == "header" || f[0] == "footer")) {
      // Each such line adds one run, and the code texts are made from all of them after the end
      // mark is checked.
      if (!ParseRun(f, f[0] == "header" ? p.header : p.footer)) return damaged(i);
    } else if (version >= 2 && f[0] == "paper") {
      int w = 0;
      int h = 0;
      // Values are checked as integers before they go into the double fields of the paper. The
      // version test above makes a paper, column or code record in a version 1 file count as
      // damage.
      if (f.size() != 3 || !ParseInt(f[1], w) || !ParseInt(f[2], h) || w < kMinPaperTwips || h < kMinPaperTwips ||
          w > kMaxPaperTwips || h > kMaxPaperTwips)
        return damaged(i);
      p.paper = {static_cast<double>(w), static_cast<double>(h)};
    } else if (version >= 2 && f[0] == "column") {
      if (f.size() != 2 || !ParseInt(f[1], doc.columnTwips) || doc.columnTwips < 0 || doc.columnTwips > kMaxColumnTwips)
        return damaged(i);
    } else if (version >= 2 && (f[0] == "headercode" || f[0] == "footercode")) {
      // An empty code text is valid, but its tab must be there, otherwise f has one field.
      std::optional<std::string> code = f.size() == 2 ? Unescape(f[1]) : std::nullopt;
      if (!code) return damaged(i);
      (f[0] == "headercode" ? p.headerCode : p.footerCode) = std::move(*code);
    } else if (f[0] == "rows") {
      if (f.size() != 2 || !ParseInt(f[1], n) || n < 0 || n > kSheetMaxRows) return damaged(i);
      rowCount = n;
    } else {
      return damaged(i);
    }
  }
  // The lines ran out without a rows record.
  if (rowCount < 0) return damaged(i);
  // Never trust the count for the allocation: the lines that are there bound it.
  doc.rows.reserve(static_cast<size_t>(std::min<long>(rowCount, static_cast<long>(lines.size() - i))));
  // k counts rows and i counts lines; they drift apart by one for each picture row.
  for (long k = 0; k < rowCount; ++k, ++i) {
    if (i >= lines.size()) return damaged(i);
    Ss7Row row;
    if (!(version == 1 ? ParseRowV1(lines[i], row) : ParseRowV2(lines[i], row))) return damaged(i);
    // The increment moves to the picture line and tests that it exists before it is parsed, so a
    // fault there is reported on the picture's own line, not the row's.
    if (row.picture && (++i >= lines.size() || !ParsePicture(lines[i], row))) return damaged(i);
    doc.rows.push_back(std::move(row));
  }
  // Also catches a count that is too small: with rows 2 and three row lines, the third stands
  // where end is expected.
  if (i >= lines.size() || lines[i] != "end") return damaged(i);
  // Empty lines after the end mark are tolerated, any other content is damage.
  for (size_t k = i + 1; k < lines.size(); ++k)
    if (!lines[k].empty()) return damaged(k);
  // The header and footer are code texts from the second version on; the first kept runs.
  if (version == 1) {
    p.headerCode = HeaderFooterCodeFromRuns(p.header);
    p.footerCode = HeaderFooterCodeFromRuns(p.footer);
  }
  // Runs for both versions, and after the conversion above, so the runs in memory are always those
  // of the code texts; the ones read from a version 1 file are replaced here.
  p.header = ParseHeaderFooterCode(p.headerCode);
  p.footer = ParseHeaderFooterCode(p.footerCode);
  result.doc = std::move(doc);
  return result;
}

// Takes the print settings and column 1 only; other columns are not part of the document. Sheet
// rows count from 1, so row r lands in rows[r - 1].
Ss7Document Ss7FromSheet(const Sheet& spFormat) {
  Ss7Document doc;
  doc.print = spFormat.Print();
  doc.columnTwips = spFormat.ColWidthTwips(1);
  const int rows = spFormat.RowCount();
  // What a row shows at when no height was set for it.
  const int ownHeight = static_cast<int>(std::lround(spFormat.Measure().LineHeight(spFormat.SheetFont())));
  doc.rows.reserve(static_cast<size_t>(rows));
  for (int r = 1; r <= rows; ++r) {
    const CellStyle style = spFormat.Style(1, r);
    Ss7Row row;
    // A picture row shows no text but keeps its own, and so does the file.
    row.text = spFormat.Picture(1, r) ? spFormat.EditText(1, r) : spFormat.DisplayText(1, r);
    row.font = style.font;
    row.align = style.hAlign;
    row.back = style.backColor;
    row.fore = style.foreColor;
    row.borderLeft = style.borderLeft;
    row.borderTop = style.borderTop;
    row.borderRight = style.borderRight;
    row.borderBottom = style.borderBottom;
    row.borderColor = style.borderColor;
    const int height = spFormat.RowHeight(r);
    // A height equal to the grid's own is stored as 0, so the row follows the grid that later
    // opens it. If the own height is 255, a row at 255 is saved as 0 and one at 300 as 300, even
    // if the 255 had been set by hand.
    row.height = height == ownHeight ? 0 : height;
    row.pageBreak = spFormat.PageBreakBefore(r);
    if (const SheetPicture* picture = spFormat.Picture(1, r)) {
      row.picture = true;
      row.pictureBytes = picture->bytes;
      row.pictureWidth = picture->width;
      row.pictureHeight = picture->height;
    }
    doc.rows.push_back(std::move(row));
  }
  return doc;
}

// Loads the texts first and then lays widths, styles, heights, breaks and pictures over what that
// step leaves. The order matters because the styles below are worked out as differences from the
// loaded state.
void ApplySs7(Sheet& spFormat, const Ss7Document& doc) {
  std::vector<std::string> lines;
  lines.reserve(doc.rows.size());
  for (const Ss7Row& row : doc.rows) lines.push_back(row.text);
  SetReportRows(spFormat, lines);
  // A width of 0 keeps the column as the load step made it.
  if (doc.columnTwips > 0) spFormat.SetColWidth(1, doc.columnTwips / spFormat.CharUnitTwips());
  // Every row starts as the load step left column 1; only what differs is set on its cell.
  const CellStyle plain = doc.rows.empty() ? CellStyle{} : spFormat.Style(1, 1);
  // plain was copied from row 1 before this loop restyles it, so the later rows are still compared
  // with the loaded style and not with row 1's new one.
  for (size_t i = 0; i < doc.rows.size(); ++i) {
    const Ss7Row& row = doc.rows[i];
    const int r = static_cast<int>(i) + 1;
    StylePatch patch;
    bool any = false;
    // Fills a patch field only when the row differs from the loaded style. A row that is merely
    // bold gives a patch with bold alone, and a row with no difference leaves any false and skips
    // ApplyStyle.
    auto set = [&any](auto& field, const auto& value, const auto& was) {
      if (value == was) return;
      field = value;
      any = true;
    };
    set(patch.fontName, row.font.name, plain.font.name);
    set(patch.fontSize, row.font.size, plain.font.size);
    set(patch.bold, row.font.bold, plain.font.bold);
    set(patch.italic, row.font.italic, plain.font.italic);
    set(patch.underline, row.font.underline, plain.font.underline);
    set(patch.strikeout, row.font.strikeout, plain.font.strikeout);
    set(patch.hAlign, row.align, plain.hAlign);
    set(patch.backColor, row.back, plain.backColor);
    set(patch.foreColor, row.fore, plain.foreColor);
    set(patch.borderLeft, row.borderLeft, plain.borderLeft);
    set(patch.borderTop, row.borderTop, plain.borderTop);
    set(patch.borderRight, row.borderRight, plain.borderRight);
    set(patch.borderBottom, row.borderBottom, plain.borderBottom);
    set(patch.borderColor, row.borderColor, plain.borderColor);
    if (any) spFormat.ApplyStyle(Block::Cell(1, r), patch);
    // Zero stands for the grid's own height, so nothing is set and the row is not pinned to a
    // size.
    if (row.height > 0) spFormat.SetRowHeight(r, row.height);
    if (row.pageBreak) spFormat.SetPageBreakBefore(r, true);
    if (row.picture)
      spFormat.SetPicture(Block::Cell(1, r), SheetPicture{row.pictureBytes, row.pictureWidth, row.pictureHeight});
  }
  spFormat.Print() = doc.print;
}

void WriteSs7File(const std::string& path, const Sheet& spFormat) {
  // The whole text is built in memory before the save begins, so the target file is not involved
  // while the sheet is being read.
  const std::string bytes = EncodeSs7(Ss7FromSheet(spFormat));
  SaveFileAtomic(path, [&](ByteSink& sink) { sink.Write(bytes.data(), bytes.size()); });
}

// The bytes read live until DecodeSs7 returns. The result owns its strings, so none of the views
// used in parsing outlive them.
Ss7ReadResult ReadSs7File(const std::string& path) { return DecodeSs7(ReadWholeFile(path)); }

// Only damage has a line number to show. A result without an error gives an empty string.
std::string Ss7ErrorText(const std::string& path, const Ss7ReadResult& result) {
  switch (result.error) {
    case Ss7Error::Foreign: return path + " is not a formatted report file.";
    case Ss7Error::NewerVersion: return path + " was saved by a later version of the program and cannot be read here.";
    case Ss7Error::Damaged: return path + " is damaged (line " + std::to_string(result.line) + ") and cannot be read.";
    case Ss7Error::None: break;
  }
  return {};
}

}  // namespace tavri
