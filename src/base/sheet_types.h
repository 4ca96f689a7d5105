// The plain values a Sheet is described with: blocks of cells, colours, fonts, cell kinds and the
// style of a cell, both as a patch (what a call changes) and resolved (what a cell shows).
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace tavri {

// The workbook's limits; a sheet never grows beyond them.
inline constexpr int kSheetMaxRows = 1'048'576;
inline constexpr int kSheetMaxCols = 16'384;
// The longest text a person may type where a cell sets no maximum (a workbook cell's limit).
inline constexpr int kSheetTextLimit = 32'767;

// A rectangle of cells, columns and rows counted from 1 (0 is the heading row or column).
// A -1 in both rows means whole columns, a -1 in both columns whole rows, all four -1 the sheet.
struct Block {
  int c1 = -1;
  int r1 = -1;
  int c2 = -1;
  int r2 = -1;

  static constexpr Block Cell(int c, int r) { return {c, r, c, r}; }
  static constexpr Block Range(int c1, int r1, int c2, int r2) { return {c1, r1, c2, r2}; }
  static constexpr Block Cols(int c1, int c2) { return {c1, -1, c2, -1}; }
  static constexpr Block Rows(int r1, int r2) { return {-1, r1, -1, r2}; }
  static constexpr Block All() { return {}; }

  constexpr bool WholeCols() const { return r1 == -1 && r2 == -1; }
  constexpr bool WholeRows() const { return c1 == -1 && c2 == -1; }

  friend constexpr bool operator==(const Block&, const Block&) = default;
};

struct Rgb {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;

  friend constexpr bool operator==(const Rgb&, const Rgb&) = default;
};

inline constexpr Rgb kRgbWhite{255, 255, 255};
inline constexpr Rgb kRgbBlack{0, 0, 0};

// General puts texts on the left and numbers on the right, as a workbook does.
enum class HAlign : uint8_t { General, Left, Center, Right };
enum class VAlign : uint8_t { Center, Top, Bottom };
enum class BorderLine : uint8_t { None, Thin, Medium, Thick };

// Sides of a cell, combined as bits.
enum BorderSide : unsigned {
  kBorderLeft = 1,
  kBorderTop = 2,
  kBorderRight = 4,
  kBorderBottom = 8,
  kBorderAll = 15,
};

// Fonts keep the names the program gives them; the view maps them onto installed fonts.
struct FontSpec {
  std::string name = "MS Sans Serif";
  float size = 8.25f;  // points, held to 1..409
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikeout = false;

  friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

inline constexpr float kMinFontSize = 1.0f;
inline constexpr float kMaxFontSize = 409.0f;

// What a cell holds and how a person may change it.
//   Text       any text up to maxLength characters typed
//   StaticText shown as written, never edited by a person
//   Number     shown with `decimals` decimals (and "," thousands when `separator`); typed values
//              must lie within min..max
//   Currency   as Number, but the value is held in fixed point to four decimals; no symbol
//   CheckBox   1 ticked, 0 clear
//   Picture    shows its picture (Sheet::SetPicture) instead of its text, which it keeps; never
//              edited by a person
// A Number or Currency cell with `dollarSign` shows its value in the picture CurrencyPicture
// gives ("$#,##0.00"): a fixed "$", never the locale's symbol. A `required` Number or Currency
// cell cannot be emptied by a person: an empty entry is refused like a value out of bounds. A
// `whole` one takes whole numbers only, for the fields that hold counts and codes.
enum class CellKind : uint8_t { Text, StaticText, Number, Currency, CheckBox, Picture };

struct CellFormat {
  CellKind kind = CellKind::Text;
  int decimals = 2;
  bool separator = false;
  double min = -std::numeric_limits<double>::max();
  double max = std::numeric_limits<double>::max();
  int maxLength = kSheetTextLimit;
  bool dollarSign = false;
  bool required = false;
  bool whole = false;

  static CellFormat Text(int maxLength = kSheetTextLimit) {
    CellFormat f;
    f.maxLength = maxLength;
    return f;
  }
  static CellFormat Static() {
    CellFormat f;
    f.kind = CellKind::StaticText;
    return f;
  }
  static CellFormat Number(int decimals, bool separator = false, double min = -std::numeric_limits<double>::max(),
                           double max = std::numeric_limits<double>::max()) {
    CellFormat f;
    f.kind = CellKind::Number;
    f.decimals = decimals;
    f.separator = separator;
    f.min = min;
    f.max = max;
    return f;
  }
  static CellFormat Currency(int decimals = 2, bool separator = false, double min = -std::numeric_limits<double>::max(),
                             double max = std::numeric_limits<double>::max()) {
    CellFormat f = Number(decimals, separator, min, max);
    f.kind = CellKind::Currency;
    return f;
  }
  // A report's money column: a Number cell shown with a "$".
  static CellFormat Dollars(int decimals, bool separator = false) {
    CellFormat f = Number(decimals, separator);
    f.dollarSign = true;
    return f;
  }
  static CellFormat CheckBox() {
    CellFormat f;
    f.kind = CellKind::CheckBox;
    return f;
  }
  static CellFormat Picture() {
    CellFormat f;
    f.kind = CellKind::Picture;
    return f;
  }

  // Number, Currency and CheckBox cells store texts that read as numbers as numbers.
  bool IsNumeric() const {
    return kind == CellKind::Number || kind == CellKind::Currency || kind == CellKind::CheckBox;
  }

  // Whether a person's number goes into the cell: within the bounds, and whole where it must be.
  bool Admits(double number) const;

  friend bool operator==(const CellFormat&, const CellFormat&) = default;
};

// The picture of a picture cell: the file's bytes as read, and its size in pixels as the
// program's picture decoder found it (base/picture_decoder.h), so that the core can place it
// without decoding it. A picture cell shows it centred, stretched to the cell and keeping its
// proportions.
struct SheetPicture {
  std::string bytes;
  int width = 0;
  int height = 0;

  friend bool operator==(const SheetPicture&, const SheetPicture&) = default;
};

// What a style call changes: every field that holds a value is set on the block, the others are
// left as they are.
struct StylePatch {
  std::optional<std::string> fontName;
  std::optional<float> fontSize;
  std::optional<bool> bold;
  std::optional<bool> italic;
  std::optional<bool> underline;
  std::optional<bool> strikeout;
  std::optional<HAlign> hAlign;
  std::optional<VAlign> vAlign;
  std::optional<Rgb> backColor;
  std::optional<Rgb> foreColor;
  std::optional<BorderLine> borderLeft;
  std::optional<BorderLine> borderTop;
  std::optional<BorderLine> borderRight;
  std::optional<BorderLine> borderBottom;
  std::optional<Rgb> borderColor;
  std::optional<bool> multiLine;
  std::optional<bool> locked;
  std::optional<CellFormat> format;
  // A formula such as "IF(H#,C#/H#,0)"; an empty text removes the formula.
  std::optional<std::string> formula;
};

// Everything that decides how one cell looks and behaves, after the cell, row, column and sheet
// settings have been combined.
struct CellStyle {
  FontSpec font;
  HAlign hAlign = HAlign::General;
  VAlign vAlign = VAlign::Center;
  Rgb backColor = kRgbWhite;
  Rgb foreColor = kRgbBlack;
  BorderLine borderLeft = BorderLine::None;
  BorderLine borderTop = BorderLine::None;
  BorderLine borderRight = BorderLine::None;
  BorderLine borderBottom = BorderLine::None;
  Rgb borderColor = kRgbBlack;
  bool multiLine = false;
  bool locked = false;
  CellFormat format;
  std::string formula;  // empty: none

  friend bool operator==(const CellStyle&, const CellStyle&) = default;
};

enum class ValueType : uint8_t { Empty, Number, Text };

// A cell's stored value (a formula cell's result). `text` points into the sheet and stays valid
// until the sheet is next changed.
struct CellValue {
  ValueType type = ValueType::Empty;
  double number = 0;
  std::string_view text;

  bool IsEmpty() const { return type == ValueType::Empty; }
};

}  // namespace tavri
