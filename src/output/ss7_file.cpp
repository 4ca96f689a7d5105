#include "output/ss7_file.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "base/paths.h"
#include "base/records.h"
#include "base/text_lines.h"
#include "output/format_report.h"

namespace tavri {

namespace {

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

std::optional<std::string> Unescape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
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

std::string FloatText(float v) {
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

constexpr std::string_view kOrientations[] = {"default", "portrait", "landscape"};
constexpr std::string_view kRanges[] = {"all", "block", "page", "pages"};
constexpr std::string_view kParts[] = {"left", "center", "right"};
constexpr std::string_view kFields[] = {"text", "page", "date"};

void WriteHeaderFooter(std::string& out, std::string_view record, const HeaderFooter& hf) {
  for (size_t line = 0; line < hf.lines.size(); ++line) {
    const HeaderFooterLine& l = hf.lines[line];
    const std::vector<HeaderFooterRun>* parts[] = {&l.left, &l.center, &l.right};
    for (size_t p = 0; p < 3; ++p) {
      for (const HeaderFooterRun& run : *parts[p]) {
        out += std::string(record) + "\t" + std::to_string(line) + "\t" + std::string(kParts[p]) + "\t" +
               std::string(kFields[static_cast<int>(run.field)]) + "\t" + Flag(run.bold) + "\t" + Flag(run.italic) +
               "\t" + Flag(run.underline) + "\t" + Flag(run.strikeout) + "\t" + FloatText(run.fontSize) + "\t" +
               Escape(run.fontName) + "\t" + Escape(run.text) + "\n";
      }
    }
  }
}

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

template <size_t N>
bool ParseName(std::string_view text, const std::string_view (&names)[N], int& index) {
  const auto* it = std::find(std::begin(names), std::end(names), text);
  if (it == std::end(names)) return false;
  index = static_cast<int>(it - std::begin(names));
  return true;
}

// Header and footer lines a file may name: more would only be a damaged count.
constexpr int kMaxHeaderLines = 64;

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

}  // namespace

std::string EncodeSs7(const Ss7Document& doc) {
  const PrintSettings& p = doc.print;
  std::string out;
  out += std::string(kSs7Magic) + "\n";
  out += "version\t" + std::to_string(kSs7Version) + "\n";
  out += "margins\t" + std::to_string(p.marginLeft) + "\t" + std::to_string(p.marginTop) + "\t" +
         std::to_string(p.marginRight) + "\t" + std::to_string(p.marginBottom) + "\n";
  out += "orientation\t" + std::string(kOrientations[static_cast<int>(p.orientation)]) + "\n";
  out += "options\t" + Flag(p.colHeaders) + "\t" + Flag(p.rowHeaders) + "\t" + Flag(p.border) + "\t" +
         Flag(p.gridLines) + "\t" + Flag(p.shadows) + "\t" + Flag(p.color) + "\t" + Flag(p.usedRangeOnly) + "\t" +
         Flag(p.smartFit) + "\n";
  out += "range\t" + std::string(kRanges[static_cast<int>(p.range)]) + "\t" + std::to_string(p.block.c1) + "\t" +
         std::to_string(p.block.r1) + "\t" + std::to_string(p.block.c2) + "\t" + std::to_string(p.block.r2) + "\t" +
         std::to_string(p.firstPage) + "\t" + std::to_string(p.lastPage) + "\t" + std::to_string(p.copies) + "\n";
  WriteHeaderFooter(out, "header", p.header);
  WriteHeaderFooter(out, "footer", p.footer);
  out += "rows\t" + std::to_string(doc.rows.size()) + "\n";
  for (const Ss7Row& row : doc.rows) out += "row\t" + Flag(row.bold) + "\t" + Escape(row.text) + "\n";
  out += "end\n";
  return out;
}

Ss7ReadResult DecodeSs7(std::string_view bytes) {
  const std::vector<std::string_view> lines = TextFileLines(bytes);
  Ss7ReadResult result;
  if (lines.empty() || lines[0] != kSs7Magic) {
    result.error = Ss7Error::Foreign;
    return result;
  }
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
  if (version > kSs7Version) {
    result.error = Ss7Error::NewerVersion;
    return result;
  }
  Ss7Document doc;
  PrintSettings& p = doc.print;
  size_t i = 2;
  long rowCount = -1;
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
      if (f.size() != 9 || !ParseName(f[1], kRanges, n) || !ParseInt(f[2], p.block.c1) ||
          !ParseInt(f[3], p.block.r1) || !ParseInt(f[4], p.block.c2) || !ParseInt(f[5], p.block.r2) ||
          !ParseInt(f[6], p.firstPage) || !ParseInt(f[7], p.lastPage) || !ParseInt(f[8], p.copies) || p.copies < 1)
        return damaged(i);
      p.range = static_cast<PrintRange>(n);
    } else if (f[0] == "header" || f[0] == "footer") {
      if (!ParseRun(f, f[0] == "header" ? p.header : p.footer)) return damaged(i);
    } else if (f[0] == "rows") {
      if (f.size() != 2 || !ParseInt(f[1], n) || n < 0 || n > kSheetMaxRows) return damaged(i);
      rowCount = n;
    } else {
      return damaged(i);
    }
  }
  if (rowCount < 0) return damaged(i);
  // Never trust the count for the allocation: the lines that are there bound it.
  doc.rows.reserve(static_cast<size_t>(std::min<long>(rowCount, static_cast<long>(lines.size() - i))));
  for (long k = 0; k < rowCount; ++k, ++i) {
    if (i >= lines.size()) return damaged(i);
    const std::string_view line = lines[i];
    // "row", the flag and the text: the text may be empty but its tab is there.
    if (line.size() < 6 || line.substr(0, 4) != "row\t" || line[5] != '\t') return damaged(i);
    Ss7Row row;
    if (!ParseFlag(line.substr(4, 1), row.bold)) return damaged(i);
    std::optional<std::string> text = Unescape(line.substr(6));
    if (!text) return damaged(i);
    row.text = std::move(*text);
    doc.rows.push_back(std::move(row));
  }
  if (i >= lines.size() || lines[i] != "end") return damaged(i);
  for (size_t k = i + 1; k < lines.size(); ++k)
    if (!lines[k].empty()) return damaged(k);
  result.doc = std::move(doc);
  return result;
}

Ss7Document Ss7FromSheet(const Sheet& spFormat) {
  Ss7Document doc;
  doc.print = spFormat.Print();
  const int rows = spFormat.RowCount();
  doc.rows.reserve(static_cast<size_t>(rows));
  for (int r = 1; r <= rows; ++r) doc.rows.push_back({spFormat.DisplayText(1, r), spFormat.Style(1, r).font.bold});
  return doc;
}

void ApplySs7(Sheet& spFormat, const Ss7Document& doc) {
  std::vector<std::string> lines;
  lines.reserve(doc.rows.size());
  for (const Ss7Row& row : doc.rows) lines.push_back(row.text);
  SetReportRows(spFormat, lines);
  for (size_t i = 0; i < doc.rows.size(); ++i)
    if (doc.rows[i].bold) spFormat.SetBold(Block::Cell(1, static_cast<int>(i) + 1), true);
  spFormat.Print() = doc.print;
}

void WriteSs7File(const std::string& path, const Sheet& spFormat) {
  const std::string bytes = EncodeSs7(Ss7FromSheet(spFormat));
  SaveFileAtomic(path, [&](ByteSink& sink) { sink.Write(bytes.data(), bytes.size()); });
}

Ss7ReadResult ReadSs7File(const std::string& path) { return DecodeSs7(ReadWholeFile(path)); }

std::string Ss7ErrorText(const std::string& path, const Ss7ReadResult& result) {
  switch (result.error) {
    case Ss7Error::Foreign: return path + " is not a formatted report file.";
    case Ss7Error::NewerVersion:
      return path + " was saved by a later version of the program and cannot be read here.";
    case Ss7Error::Damaged:
      return path + " is damaged (line " + std::to_string(result.line) + ") and cannot be read.";
    case Ss7Error::None: break;
  }
  return {};
}

}  // namespace tavri
