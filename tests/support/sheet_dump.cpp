/*
 * Describes a Sheet as text in two ways and checks such text against stored files. DumpSheet
 * writes a short form that leaves out what is at its default, which MatchesGolden can compare with
 * a golden file or store as a new one. SheetsAlike needs no file: it builds a full description of
 * each column, row and cell of both sheets and compares the strings. The small name helpers serve
 * both ways, so a changed word or a changed order in the dump makes the stored golden files
 * differ.
 */
#include "support/sheet_dump.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "base/number_format.h"
#include "base/sheet.h"

namespace tavri {

namespace {

std::string Num(double v) { return GeneralNumber(v); }

// These words end up in the golden files, as do those of the other name functions. A new
// enumerator needs its own case, or it appears as "?".
const char* AlignName(HAlign a) {
  switch (a) {
    case HAlign::General: return "general";
    case HAlign::Left: return "left";
    case HAlign::Center: return "center";
    case HAlign::Right: return "right";
  }
  return "?";
}

const char* KindName(CellKind k) {
  switch (k) {
    case CellKind::Text: return "text";
    case CellKind::StaticText: return "static";
    case CellKind::Number: return "number";
    case CellKind::Currency: return "currency";
    case CellKind::CheckBox: return "check";
    case CellKind::Picture: return "picture";
  }
  return "?";
}

const char* LineName(BorderLine l) {
  switch (l) {
    case BorderLine::None: return "none";
    case BorderLine::Thin: return "thin";
    case BorderLine::Medium: return "medium";
    case BorderLine::Thick: return "thick";
  }
  return "?";
}

std::string RgbText(Rgb c) { return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b); }

// Bold is left out on purpose of both callers: DumpSheet reports it as a separate word for a cell,
// and CellText adds it after this text.
std::string FontText(const FontSpec& f) {
  std::string out = f.name + " " + Num(f.size);
  if (f.italic) out += " italic";
  if (f.underline) out += " underline";
  if (f.strikeout) out += " strikeout";
  return out;
}

// One drawn side is enough. A border colour without a line does not count, since nothing of it
// would show.
bool HasBorder(const CellStyle& st) {
  return st.borderLeft != BorderLine::None || st.borderTop != BorderLine::None || st.borderRight != BorderLine::None ||
         st.borderBottom != BorderLine::None;
}

// Runs of equal values over 1..n, as "a-b=v".
template <typename F>
std::string Runs(int n, F value) {
  // For five columns of widths 8, 8, 8, 10, 8 the result is "1-3=8 4=10 5=8": at i = 3 the next
  // value differs, so the run 1-3 is closed and the next starts at 4. With n = 0 the text is
  // empty.
  std::string out;
  int start = 1;
  for (int i = 1; i <= n; ++i) {
    // Testing for the end first keeps value from being asked for n + 1, which is outside the
    // sheet.
    if (i == n || value(i + 1) != value(i)) {
      if (!out.empty()) out += ' ';
      out += (start == i ? std::to_string(i) : std::to_string(start) + "-" + std::to_string(i)) + "=" + value(i);
      start = i + 1;
    }
  }
  return out;
}

const char* OrientationName(PrintOrientation o) {
  switch (o) {
    case PrintOrientation::Default: return "default";
    case PrintOrientation::Portrait: return "portrait";
    case PrintOrientation::Landscape: return "landscape";
  }
  return "?";
}

}  // namespace

std::string DumpSheet(const Sheet& sheet) {
  std::ostringstream out;
  const int rows = sheet.RowCount();
  const int cols = sheet.ColCount();
  const FontSpec sheetFont = sheet.SheetFont();
  out << "size " << rows << " rows x " << cols << " cols\n";
  out << "frozen " << sheet.FrozenRows() << " rows, " << sheet.FrozenCols() << " cols\n";
  out << "grid lines " << (sheet.GridLines() ? "on" : "off") << ", overflow " << (sheet.Overflow() ? "on" : "off")
      << ", print " << OrientationName(sheet.Print().orientation) << "\n";
  out << "font " << FontText(sheetFont) << (sheetFont.bold ? " bold" : "") << "\n";
  // The widths the layout set: what the texts widen them to depends on the measure (see the
  // report widths tests).
  out << "widths " << Runs(cols, [&](int c) { return Num(sheet.ColWidthAsSet(c)); }) << "\n";
  std::string hidden;
  for (int c = 1; c <= cols; ++c)
    if (sheet.ColHidden(c)) hidden += " " + std::to_string(c);
  out << "hidden cols" << (hidden.empty() ? " none" : hidden) << "\n";
  out << "heights " << Runs(rows, [&](int r) { return std::to_string(sheet.RowHeight(r)); }) << "\n";
  // A default-made style is the yardstick for colours below; the font is measured against the
  // sheet's own font instead.
  const CellStyle plain;
  // Counts from 1, so row 0 and column 0, the headings, are not in the dump; SheetsAlike does
  // include them.
  for (int r = 1; r <= rows; ++r) {
    for (int c = 1; c <= cols; ++c) {
      const CellStyle st = sheet.Style(c, r);
      const bool value = !sheet.IsEmpty(c, r);
      // An empty cell whose only peculiarity is its font, alignment or text colour is skipped too,
      // as there is no text for these to act on.
      if (!value && !HasBorder(st) && st.backColor == plain.backColor) continue;
      out << "R" << r << "C" << c << " \"" << sheet.DisplayText(c, r) << "\" " << KindName(st.format.kind);
      if (st.format.kind == CellKind::Number || st.format.kind == CellKind::Currency) {
        out << " dec " << st.format.decimals << (st.format.separator ? " sep" : "")
            << (st.format.dollarSign ? " $" : "");
      }
      out << " " << AlignName(st.hAlign);
      if (st.font.bold) out << " bold";
      FontSpec font = st.font;
      // Bold has been written already, so it is evened out before the comparison. A cell that
      // differs from the sheet's font by bold alone then gets "bold" and no font clause.
      font.bold = sheetFont.bold;
      if (!(font == sheetFont)) out << " font " << FontText(st.font);
      if (!(st.foreColor == plain.foreColor)) out << " fore " << RgbText(st.foreColor);
      if (!(st.backColor == plain.backColor)) out << " back " << RgbText(st.backColor);
      if (HasBorder(st)) {
        out << " border";
        if (st.borderLeft != BorderLine::None) out << " left " << LineName(st.borderLeft);
        if (st.borderTop != BorderLine::None) out << " top " << LineName(st.borderTop);
        if (st.borderRight != BorderLine::None) out << " right " << LineName(st.borderRight);
        if (st.borderBottom != BorderLine::None) out << " bottom " << LineName(st.borderBottom);
        if (!(st.borderColor == plain.borderColor)) out << " " << RgbText(st.borderColor);
      }
      out << "\n";
    }
  }
  return out.str();
}

namespace {

// Every digit: widths and values compared must be the same to the last bit.
std::string Exact(double v) {
  // Seventeen significant digits are enough to give each finite double a text of its own. The
  // longest result, with sign, point and exponent, is about 24 characters and fits the buffer.
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}

// Two cells count as alike when these strings are equal, so a style property matters to
// SheetsAlike only if it is written here. The type is written with the value, which keeps the
// number 5 apart from the text "5" even when both show the same.
std::string CellText(const Sheet& sheet, int c, int r) {
  const CellValue v = sheet.Value(c, r);
  const CellStyle st = sheet.Style(c, r);
  std::ostringstream out;
  out << (v.type == ValueType::Empty    ? "empty"
          : v.type == ValueType::Number ? "number " + Exact(v.number)
                                        : "text \"" + std::string(v.text) + "\"")
      << " shows \"" << sheet.DisplayText(c, r) << "\" " << KindName(st.format.kind) << " dec " << st.format.decimals
      << " bounds " << Exact(st.format.min) << ".." << Exact(st.format.max) << " length " << st.format.maxLength
      << (st.locked ? " locked" : "") << (st.formula.empty() ? "" : " formula " + st.formula) << " "
      << AlignName(st.hAlign) << " font " << FontText(st.font) << (st.font.bold ? " bold" : "") << " fore "
      << RgbText(st.foreColor) << " back " << RgbText(st.backColor) << " borders " << LineName(st.borderLeft) << "/"
      << LineName(st.borderTop) << "/" << LineName(st.borderRight) << "/" << LineName(st.borderBottom) << " "
      << RgbText(st.borderColor) << (st.multiLine ? " multiline" : "");
  return out.str();
}

}  // namespace

::testing::AssertionResult SheetsAlike(const Sheet& got, const Sheet& want) {
  auto differ = [](const std::string& what, const std::string& a, const std::string& b) {
    return ::testing::AssertionFailure() << what << ":\n  got:  " << a << "\n  want: " << b;
  };
  // Comes first because the loops below take their limits from got and use the same indices on
  // want.
  if (got.ColCount() != want.ColCount() || got.RowCount() != want.RowCount()) {
    return differ("size", std::to_string(got.RowCount()) + " x " + std::to_string(got.ColCount()),
                  std::to_string(want.RowCount()) + " x " + std::to_string(want.ColCount()));
  }
  if (!(got.SheetFont() == want.SheetFont()))
    return differ("sheet font", FontText(got.SheetFont()), FontText(want.SheetFont()));
  // Columns are checked before rows, and each row's height before its cells. A wrong width is
  // therefore reported ahead of a wrong value, and of two differing cells the one in the upper row
  // is named.
  for (int c = 0; c <= got.ColCount(); ++c) {
    auto column = [&](const Sheet& s) {
      return "width " + Exact(s.ColWidthAsSet(c)) + " shows " + Exact(s.ColWidth(c)) +
             (s.ColHidden(c) ? " hidden" : "");
    };
    if (column(got) != column(want)) return differ("column " + std::to_string(c), column(got), column(want));
  }
  for (int r = 0; r <= got.RowCount(); ++r) {
    auto row = [&](const Sheet& s) {
      return "height " + std::to_string(s.RowHeight(r)) + (s.RowHidden(r) ? " hidden" : "");
    };
    if (row(got) != row(want)) return differ("row " + std::to_string(r), row(got), row(want));
    for (int c = 0; c <= got.ColCount(); ++c) {
      const std::string a = CellText(got, c, r);
      const std::string b = CellText(want, c, r);
      if (a != b) return differ("column " + std::to_string(c) + ", row " + std::to_string(r), a, b);
    }
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult MatchesGolden(const std::string& text, const std::string& relativePath) {
  const std::string path = std::string(TAVRI_TESTS_DIR) + "/" + relativePath;
  const char* update = std::getenv("TAVRI_UPDATE_GOLDEN");
  // Only the exact value 1 switches to writing; an unset variable or any other text leaves the
  // comparison on.
  if (update && std::string(update) == "1") {
    // Binary here and in the read below, so no platform translates line ends and the comparison is
    // byte for byte. An existing file is replaced; the folder must already exist, as a file stream
    // does not create one.
    std::ofstream file(path, std::ios::binary);
    file << text;
    // Also catches a failed open, since the stream stays in its failed state through the write.
    if (!file) return ::testing::AssertionFailure() << "cannot write " << path;
    return ::testing::AssertionSuccess();
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) return ::testing::AssertionFailure() << "no golden file " << path << " (TAVRI_UPDATE_GOLDEN=1 writes it)";
  std::stringstream golden;
  golden << file.rdbuf();
  // Equality is decided on the whole text; the line-by-line pass below only looks for the place to
  // report.
  if (golden.str() == text) return ::testing::AssertionSuccess();
  std::istringstream want(golden.str());
  std::istringstream got(text);
  std::string a;
  std::string b;
  for (int line = 1;; ++line) {
    const bool moreA = static_cast<bool>(std::getline(want, a));
    const bool moreB = static_cast<bool>(std::getline(got, b));
    // Reaching the end of both without an unequal line leaves one possibility: a final newline
    // that only one side has, because getline drops it. A carriage return stays part of its line
    // and is caught as a difference above.
    if (!moreA && !moreB) break;
    if (!moreA || !moreB || a != b) {
      return ::testing::AssertionFailure()
             << relativePath << " line " << line << ":\n  golden: " << (moreA ? a : "<end>")
             << "\n  got:    " << (moreB ? b : "<end>");
    }
  }
  return ::testing::AssertionFailure() << relativePath << ": differs only in line ends";
}

}  // namespace tavri
