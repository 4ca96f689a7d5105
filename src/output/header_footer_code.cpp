/*
 * Converts a header or footer between a code text, the runs that pages print, and the nine-line
 * editor table. For editing, InitSpread lays out the table, GetHeaderDetail fills it from a code,
 * and SaveConfiguration writes the cells back into the print settings as a new code. For printing,
 * ParseHeaderFooterCode turns a code into runs, and HeaderFooterCodeFromRuns goes the other way.
 * Both readers find the end of a text run with RunEnd, and both writers build on FontCodes and
 * EscapeCodeText, so a change to the code syntax must be made on both sides. No state is kept here
 * between calls: the reader's current font belongs to the caller.
 */
#include "output/header_footer_code.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

#include "base/numeric_text.h"
#include "base/sheet_paste.h"
#include "base/ui.h"

namespace tavri {

namespace {

// At most this many characters are looked at for the end of a text run, font name or size.
constexpr size_t kScanLimit = kHfRunLimit + 1;

// Where the first `chars` characters from p end: the byte after them, or the end of the text.
size_t AfterChars(std::string_view text, size_t p, size_t chars) {
  size_t seen = 0;
  for (size_t q = p; q < text.size(); ++q) {
    // Only the first byte of a UTF-8 character is counted, so the result never splits one. With p
    // 0 and chars 2, "aéb" counts bytes 0 and 1, passes over byte 2 and returns 3, where "b"
    // begins.
    if ((static_cast<unsigned char>(text[q]) & 0xC0) == 0x80) continue;  // inside a character
    if (seen == chars) return q;
    ++seen;
  }
  return text.size();
}

std::string SizeText(float points) {
  char buf[32];
  // Without a precision, to_chars writes the shortest digits that read back as the same float,
  // with a point in any locale: 10.5 gives "10.5" and 12 gives "12".
  const auto r = std::to_chars(buf, buf + sizeof buf, points);
  return std::string(buf, r.ptr);
}

// The text of a run from `p` up to the next code (a "/" not doubled) or the end; `end` is where
// the code begins, or npos.
size_t RunEnd(std::string_view code, size_t p, size_t limit) {
  // The limit is a byte position in the code, not a length counted from p. The look-ahead below
  // reads past it, so a doubled "/" that straddles the limit is still taken as text and not as a
  // code.
  const size_t stop = std::min(code.size(), limit);
  for (size_t q = p; q < stop; ++q) {
    if (code[q] != '/') continue;
    if (q + 1 < code.size() && code[q + 1] == '/') {
      ++q;  // one "/" of text
      continue;
    }
    return q;
  }
  return std::string_view::npos;
}

std::string UnescapeCodeText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    out += text[i];
    // Skipping the second "/" of a pair keeps the pairs apart: "////" gives "//", not "/".
    if (text[i] == '/' && i + 1 < text.size() && text[i + 1] == '/') ++i;
  }
  return out;
}

// Needs p + 1 within the code, or substr throws; both readers check that before they come here. A
// "/d" that does not go on as "/date" is skipped as two characters, so what follows it becomes
// text.
bool IsDateCode(std::string_view code, size_t p) { return code.substr(p + 1, 4) == "date"; }

std::string Flag(bool on) { return on ? "1" : "0"; }

std::string FontCodes(const std::string& name, float size, bool bold, bool italic, bool underline, bool strikeout) {
  // All six codes are written each time, so a run or cell never inherits a setting from the one
  // before it. A size of 0 is written too, and ParseHeaderFooterCode reads it back as 0.
  return "/fn\"" + name + "\"/fz\"" + SizeText(size) + "\"/fb" + Flag(bold) + "/fi" + Flag(italic) + "/fu" +
         Flag(underline) + "/fk" + Flag(strikeout);
}

}  // namespace

std::string EscapeCodeText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    out += ch;
    if (ch == '/') out += '/';
  }
  return out;
}

HeaderFooter ParseHeaderFooterCode(std::string_view code) {
  HeaderFooter hf;
  if (code.empty()) return hf;
  hf.lines.emplace_back();
  // Points into the last line, so it must be set again after each emplace_back on the lines, which
  // may move them all.
  std::vector<HeaderFooterRun>* part = &hf.lines.back().left;
  // Carried across parts and lines: only a font code changes it, not "/l", "/c", "/r" or "/n".
  HeaderFooterRun font;  // the font of the runs that follow
  bool lineEnded = false;
  auto add = [&](HeaderFooterRun run) {
    run.fontName = font.fontName;
    run.fontSize = font.fontSize;
    run.bold = font.bold;
    run.italic = font.italic;
    run.underline = font.underline;
    run.strikeout = font.strikeout;
    part->push_back(std::move(run));
  };
  // A quoted value from p + 4 on; an unclosed one runs to the end.
  auto quoted = [&code](size_t& p) {
    // The value starts after the three characters of the code and its opening quote. Clamping to
    // the size lets a code cut short, such as "/fn" at the end, give an empty value instead of
    // making substr throw.
    const size_t from = std::min(p + 4, code.size());
    size_t close = code.find('"', from);
    if (close == std::string_view::npos) close = code.size();
    p = std::min(close + 1, code.size());
    return code.substr(from, close - from);
  };
  size_t p = 0;
  while (p < code.size()) {
    const bool text = code[p] != '/' || (p + 1 < code.size() && code[p + 1] == '/');
    if (text) {
      size_t end = RunEnd(code, p, code.size());
      // No further code means the rest is text; here that is no error, unlike in GetHeaderDetail.
      if (end == std::string_view::npos) end = code.size();
      add(HeaderFooterRun::Text(UnescapeCodeText(code.substr(p, end - p))));
      lineEnded = false;
      p = end;
      continue;
    }
    if (p + 1 >= code.size()) break;  // a "/" that ends the text
    lineEnded = false;
    switch (code[p + 1]) {
      case 'n':
        // A new line is opened at once, even when nothing follows. "/lA/n/n" opens three lines;
        // the last is dropped after the loop, leaving "A" and one blank line.
        hf.lines.emplace_back();
        part = &hf.lines.back().left;
        lineEnded = true;
        p += 2;
        break;
      case 'l':
        part = &hf.lines.back().left;
        p += 2;
        break;
      case 'c':
        part = &hf.lines.back().center;
        p += 2;
        break;
      case 'r':
        part = &hf.lines.back().right;
        p += 2;
        break;
      case 'p':
        add(HeaderFooterRun::PageNumber());
        p += 2;
        break;
      case 'd':
        if (IsDateCode(code, p)) {
          add(HeaderFooterRun::Date());
          p += 5;
        } else {
          p += 2;
        }
        break;
      case 'f': {
        const char d = p + 2 < code.size() ? code[p + 2] : '\0';
        // A missing digit counts as on, as does anything but "0". The steps of 4 below may then
        // carry p past the end, which simply ends the loop.
        const bool on = !(p + 3 < code.size() && code[p + 3] == '0');
        switch (d) {
          case 'n': font.fontName = std::string(quoted(p)); break;
          case 'z': {
            const std::string_view value = quoted(p);
            float size = 0;
            const auto r = std::from_chars(value.data(), value.data() + value.size(), size);
            // The whole value must be a number: "10pt" stops at "p" and becomes 0, meaning no size
            // given. Writing the test as !(size > 0) also turns away NaN, which from_chars
            // accepts.
            if (r.ec != std::errc() || r.ptr != value.data() + value.size() || !(size > 0)) size = 0;
            font.fontSize = size > 0 ? std::clamp(size, kMinFontSize, kMaxFontSize) : 0;
            break;
          }
          case 'b':
            font.bold = on;
            p += 4;
            break;
          case 'i':
            font.italic = on;
            p += 4;
            break;
          case 'u':
            font.underline = on;
            p += 4;
            break;
          case 'k':
            font.strikeout = on;
            p += 4;
            break;
          default: p += 3;
        }
        break;
      }
      default: p += 2;
    }
  }
  // Every line ends with "/n": the one after the last is no line.
  if (lineEnded && hf.lines.back().empty()) hf.lines.pop_back();
  return hf;
}

std::string HeaderFooterCodeFromRuns(const HeaderFooter& hf) {
  static constexpr std::string_view kAlign[] = {"/l", "/c", "/r"};
  std::string code;
  for (const HeaderFooterLine& line : hf.lines) {
    const std::vector<HeaderFooterRun>* parts[] = {&line.left, &line.center, &line.right};
    for (size_t k = 0; k < 3; ++k) {
      bool first = true;
      for (const HeaderFooterRun& run : *parts[k]) {
        // Skipped before the font codes are written and before `first` changes, so the alignment
        // code goes out with the first run that has content.
        if (run.field == HeaderFooterRun::Field::Text && run.text.empty()) continue;
        code += FontCodes(run.fontName, run.fontSize, run.bold, run.italic, run.underline, run.strikeout);
        if (first) code += kAlign[k];
        first = false;
        switch (run.field) {
          case HeaderFooterRun::Field::Text: code += EscapeCodeText(run.text); break;
          case HeaderFooterRun::Field::PageNumber: code += "/p"; break;
          case HeaderFooterRun::Field::Date: code += "/date"; break;
        }
      }
    }
    // Written for empty lines too, so blank lines keep their place when the code is parsed again.
    code += "/n";
  }
  return code;
}

// ---- The editor table

namespace {

void MakeSpecial(Sheet& table, int col, int row, std::string_view text, bool fixed, Rgb colour) {
  table.SetFormat(Block::Cell(col, row), fixed ? CellFormat::Static() : CellFormat::Text());
  table.SetForeColor(Block::Cell(col, row), colour);
  table.SetText(col, row, text);
}

// Leaves out the headings in row 0 and column 0 and the button columns. GetHeaderDetail counts
// lines on past the ninth, and this test keeps their content out of the table.
bool InTable(int col, int row) { return IsHfTextCol(col) && row >= 1 && row <= kHfLines; }

}  // namespace

void InitSpread(Sheet& table) {
  table.SetColCount(kHfCols);
  table.SetRowCount(kHfLines);
  // Row 0 and column 0 get texts of their own below; HfPaste reads them back to name the cell it
  // refuses.
  table.SetAutoHeadings(false, false);
  table.SetGridLines(false);
  table.SetColWidth(0, 5);
  static constexpr std::string_view kHeadings[] = {"Left Justify", "Center", "Right Justify"};
  for (int k = 0; k < 3; ++k) {
    // Each part takes a pair of columns, text then button: k = 0 gives 1 and 2, k = 1 gives 3 and
    // 4, k = 2 gives 5 and 6.
    const int text = 2 * k + 1;
    const int button = text + 1;
    table.SetColWidth(text, 20);
    table.SetColWidth(button, 3);
    table.SetText(text, 0, kHeadings[k]);
    const Block buttons = Block::Range(button, 1, button, kHfLines);
    table.SetFormat(buttons, CellFormat::Static());
    table.SetBold(buttons, true);
    table.SetHAlign(buttons, HAlign::Center);
    table.SetBorder(buttons, kBorderRight, BorderLine::Thin, kHfEdgeLine);
    for (int r = 1; r <= kHfLines; ++r) table.SetText(button, r, "...");
  }
  for (int r = 1; r <= kHfLines; ++r) table.SetText(0, r, "Line " + std::to_string(r));
}

void AddCellData(Sheet& table, const EditorFontState& font, int col, int row) {
  if (!InTable(col, row)) return;
  const Block cell = Block::Cell(col, row);
  if (!font.name.empty()) table.SetFontName(cell, font.name);
  if (font.size > 0) table.SetFontSize(cell, static_cast<float>(font.size));
  // The four switches have no "not read yet" value, so they are always set, and an off state
  // clears what the cell had.
  table.SetBold(cell, font.bold);
  table.SetUnderline(cell, font.underline);
  table.SetItalic(cell, font.italic);
  table.SetStrikeout(cell, font.strikeout);
}

std::string GetCellData(const Sheet& table, int col, int row) {
  const FontSpec font = table.Style(col, row).font;
  // The font codes must come before the alignment code, because GetHeaderDetail gives the cell its
  // font when it meets the alignment.
  std::string data = FontCodes(font.name, font.size, font.bold, font.italic, font.underline, font.strikeout);
  // Any column but 1 and 3 is written as the right part, so callers must pass a text column.
  data += col == 1 ? "/l" : col == 3 ? "/c" : "/r";
  // The displayed text alone decides: a cell where "<Date>" was typed by hand is written as a date
  // field too.
  const std::string text = table.DisplayText(col, row);
  if (text == kHfDate) {
    data += "/date";
  } else if (text == kHfPageNumber) {
    // Prints as the text "Page " followed by the number. When GetHeaderDetail reads it back, "Page
    // " goes into the cell first and "/p" then replaces it with the placeholder, so the cell comes
    // back unchanged.
    data += "Page /p";
  } else {
    data += EscapeCodeText(text);
  }
  return data;
}

size_t HfRunLength(std::string_view text) {
  // Measured on the escaped text and in characters, as the reader's scan counts them: "1/2"
  // becomes "1//2" and takes 4.
  const std::string run = EscapeCodeText(text);
  return static_cast<size_t>(
      std::count_if(run.begin(), run.end(), [](char ch) { return (static_cast<unsigned char>(ch) & 0xC0) != 0x80; }));
}

std::string HfTextRefusal(std::string_view text) {
  const size_t length = HfRunLength(text);
  // GetHeaderDetail searches 100 characters for the "/" of the next code, so 99 of text is the
  // most that still leaves room for it.
  if (length <= kHfRunLimit) return {};
  const bool slash = text.find('/') != std::string_view::npos;
  return "The text has " + std::to_string(length) + " characters" + (slash ? " (each / counts as two)" : "") +
         ". A header or footer text can hold at most " + std::to_string(kHfRunLimit) + " characters.";
}

void HfPaste(Ui& ui, Sheet& table, std::string_view clipboard) {
  PasteIntoGrid(table, ui, clipboard, [&table](int c, int r, std::string_view entry) {
    const std::string refusal = HfTextRefusal(entry);
    if (refusal.empty()) return refusal;
    return table.DisplayText(0, r) + ", " + table.DisplayText(c, 0) + ": " + refusal;
  });
}

std::string TableHeaderFooterCode(const Sheet& table) {
  int last = 0;
  for (int r = 1; r <= kHfLines; ++r)
    for (int c : {1, 3, 5})
      if (!table.DisplayText(c, r).empty()) last = r;
  std::string code;
  for (int r = 1; r <= last; ++r) {
    for (int c : {1, 3, 5})
      if (!table.DisplayText(c, r).empty()) code += GetCellData(table, c, r);
    code += "/n";
  }
  return code;
}

// A table without text stores an empty code, which ParseHeaderFooterCode reads as no lines at all.
void SaveConfiguration(const Sheet& table, PrintSettings& print, bool header) {
  (header ? print.headerCode : print.footerCode) = TableHeaderFooterCode(table);
}

bool GetHeaderDetail(Ui& ui, Sheet& table, EditorFontState& font, std::string_view detailtext) {
  for (int r = 1; r <= kHfLines; ++r)
    for (int c : {1, 3, 5}) table.ClearCell(c, r);
  // The cells are already cleared by now, so an empty code leaves an empty table and the caller's
  // font state as it was.
  if (detailtext.empty()) return true;
  auto fail = [&ui](const char* text) {
    ui.MsgBox(text, MsgButtons::OK, std::string(kHfReaderTitle));
    return false;
  };
  // A quoted value from p + 4 on, closed within the scan limit.
  auto quoted = [&detailtext](size_t& p, std::string_view& value) {
    const size_t from = p + 4;
    if (from > detailtext.size()) return false;
    // Cutting the end off rather than the start keeps `close` a position in the whole text. The
    // limit here counts bytes, so a value can have at most 99 of them.
    const size_t close = detailtext.substr(0, std::min(detailtext.size(), from + kScanLimit)).find('"', from);
    if (close == std::string_view::npos) return false;
    value = detailtext.substr(from, close - from);
    p = close + 1;
    return true;
  };
  const std::string_view& code = detailtext;
  int line = 1;
  int col = 1;
  size_t p = 0;
  // As the table reads it: a character left alone at the end is not looked at.
  while (p + 1 < code.size()) {
    if (code[p] != '/' || code[p + 1] == '/') {
      const size_t end = RunEnd(code, p, AfterChars(code, p, kScanLimit));
      // A run must be followed by a code within the limit. "/lAB" fails because the text ends
      // first, while "/lAB/n" reads; TableHeaderFooterCode ends each line with "/n" and so meets
      // this.
      if (end == std::string_view::npos) return fail("Error parsing TEXT");
      // Sets the whole cell, so a second run in the same part replaces the first. The run is
      // stepped over even when the cell lies outside the table.
      if (InTable(col, line)) table.SetText(col, line, UnescapeCodeText(code.substr(p, end - p)));
      p = end;
      continue;
    }
    switch (code[p + 1]) {
      case 'n':
        // The column stays where it was until the next alignment code, whereas
        // ParseHeaderFooterCode goes back to the left part. Codes built by GetCellData carry an
        // alignment for each cell, so both readers agree on them.
        ++line;
        p += 2;
        break;
      case 'l':
      case 'c':
      case 'r':
        col = code[p + 1] == 'l' ? 1 : code[p + 1] == 'c' ? 3 : 5;
        // The font is applied only here: a font code that comes after the alignment affects the
        // next aligned cell, not this one.
        AddCellData(table, font, col, line);
        p += 2;
        break;
      case 'p':
        if (InTable(col, line)) MakeSpecial(table, col, line, kHfPageNumber, true, kHfGrey);
        p += 2;
        break;
      case 'd':
        if (IsDateCode(code, p)) {
          if (InTable(col, line)) MakeSpecial(table, col, line, kHfDate, false, kHfGrey);
          p += 5;
        } else {
          p += 2;
        }
        break;
      case 'f': {
        const char d = p + 2 < code.size() ? code[p + 2] : '\0';
        std::string_view value;
        switch (d) {
          case 'n':
            if (!quoted(p, value)) return fail("Error parsing FONT NAME");
            font.name = std::string(value);
            break;
          case 'z': {
            double size = 0;
            if (!quoted(p, value)) return fail("Error parsing FONT SIZE");
            const auto parsed = std::from_chars(value.data(), value.data() + value.size(), size);
            // The range is checked before the cast below, so the value fits an int. A size of 0
            // passes and leaves the cell's own size in AddCellData.
            if (parsed.ec != std::errc() || parsed.ptr != value.data() + value.size() || size < 0 || size > 32767)
              return fail("Error parsing FONT SIZE");
            // The editor's state holds whole points, so decimals that the printing parser keeps
            // are lost here.
            font.size = static_cast<int>(RoundHalfEven(size));
            break;
          }
          case 'b':
          case 'i':
          case 'u':
          case 'k': {
            const bool on = !(p + 3 < code.size() && code[p + 3] == '0');
            (d == 'b' ? font.bold : d == 'i' ? font.italic : d == 'u' ? font.underline : font.strikeout) = on;
            p += 4;
            break;
          }
          default: p += 3;
        }
        break;
      }
      default: p += 2;
    }
  }
  return true;
}

void CycleSpecialCell(Ui& ui, Sheet& table, int col, int row) {
  if (!InTable(col, row)) return;
  const std::string text = table.DisplayText(col, row);
  if (text.empty()) {
    MakeSpecial(table, col, row, kHfPageNumber, true, kHfGrey);
  } else if (text == kHfPageNumber) {
    MakeSpecial(table, col, row, kHfDate, false, kHfGrey);
  } else if (text == kHfDate) {
    // Black has to be set again, since the placeholders turned the cell grey and text typed later
    // would show in that colour.
    MakeSpecial(table, col, row, {}, false, kRgbBlack);
  } else if (ui.MsgBox(std::string(kHfReplaceQuestion), MsgStyle(MsgButtons::YesNo, MsgIcon::Question),
                       std::string(kHfReplaceTitle)) == Answer::Yes) {
    MakeSpecial(table, col, row, kHfPageNumber, true, kHfGrey);
  }
}

void ApplyCellFont(Sheet& table, int col, int row, const FontSpec& font) {
  if (!InTable(col, row)) return;
  const Block cell = Block::Cell(col, row);
  // Unlike AddCellData, the name and size are set without a test, so the caller must pass a
  // complete font.
  table.SetFontName(cell, font.name);
  table.SetFontSize(cell, font.size);
  table.SetBold(cell, font.bold);
  table.SetItalic(cell, font.italic);
  table.SetUnderline(cell, font.underline);
  table.SetStrikeout(cell, font.strikeout);
}

}  // namespace tavri
