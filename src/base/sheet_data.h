// The storage behind Sheet, shared by the sheet's own source files and by nothing else.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/figure_band.h"
#include "base/sheet.h"
#include "base/sheet_formula.h"
#include "base/text_pool.h"

namespace tavri {
namespace sheet_detail {

// The fields of a style layer, as bits of Attrs::set.
enum AttrField : uint32_t {
  kAttrFontName = 1u << 0,
  kAttrFontSize = 1u << 1,
  kAttrBold = 1u << 2,
  kAttrItalic = 1u << 3,
  kAttrUnderline = 1u << 4,
  kAttrStrikeout = 1u << 5,
  kAttrHAlign = 1u << 6,
  kAttrVAlign = 1u << 7,
  kAttrBackColor = 1u << 8,
  kAttrForeColor = 1u << 9,
  kAttrBorderLeft = 1u << 10,
  kAttrBorderTop = 1u << 11,
  kAttrBorderRight = 1u << 12,
  kAttrBorderBottom = 1u << 13,
  kAttrBorderColor = 1u << 14,
  kAttrMultiLine = 1u << 15,
  kAttrLocked = 1u << 16,
  kAttrFormat = 1u << 17,
  kAttrFormula = 1u << 18,
  kAttrPicture = 1u << 19,
  kAttrAllFields = (1u << 20) - 1,
  kAttrFontFields = kAttrFontName | kAttrFontSize | kAttrBold | kAttrItalic | kAttrUnderline | kAttrStrikeout,
};

// One style layer (a cell's, a row's, a column's or the sheet's). Fields not named in `set` keep
// their default values, so that equal layers compare equal and intern to one id.
struct Attrs {
  uint32_t set = 0;
  uint32_t fontName = 0;  // index into Sheet::Data::fontNames
  float fontSize = 0;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikeout = false;
  HAlign hAlign = HAlign::General;
  VAlign vAlign = VAlign::Center;
  Rgb backColor{};
  Rgb foreColor{};
  Rgb borderColor{};
  BorderLine borderLeft = BorderLine::None;
  BorderLine borderTop = BorderLine::None;
  BorderLine borderRight = BorderLine::None;
  BorderLine borderBottom = BorderLine::None;
  bool multiLine = false;
  bool locked = false;
  CellFormat format;
  uint32_t formula = 0;  // 1 + index into Sheet::Data::formulas; 0 for none
  uint32_t picture = 0;  // 1 + index into Sheet::Data::pictures; 0 for none

  friend bool operator==(const Attrs&, const Attrs&) = default;
};

// Copies the fields `layer` sets onto `into`.
void Overlay(Attrs& into, const Attrs& layer);
// The layer with `fields` returned to unset.
Attrs Without(const Attrs& a, uint32_t fields);

struct AttrsHash {
  size_t operator()(const Attrs& a) const;
};

// Distinct layers, each stored once; id 0 is the empty layer.
class AttrTable {
 public:
  AttrTable() { Clear(); }
  uint32_t Intern(const Attrs& a);
  const Attrs& Get(uint32_t id) const { return list_[id]; }
  void Clear();

 private:
  std::vector<Attrs> list_;
  std::unordered_map<Attrs, uint32_t, AttrsHash> ids_;
};

// 16 bytes: the value, the id of the cell's own style layer, and the marks a rewrite gives the
// value and the style it writes.
struct Cell {
  union {
    double number;
    uint32_t text;  // TextPool id
  };
  uint32_t attrs;
  ValueType type;
  uint8_t valueMark;
  uint8_t styleMark;
  uint8_t spare;

  Cell() : number(0), attrs(0), type(ValueType::Empty), valueMark(0), styleMark(0), spare(0) {}
};
static_assert(sizeof(Cell) == 16, "cells must stay compact");

struct ColInfo {
  uint32_t attrs = 0;
  double width = Sheet::kDefaultColWidth;
  bool hidden = false;
};

struct RowInfo {
  uint32_t attrs = 0;
  int32_t height = 0;  // twips; 0 for one line of the sheet's font
  bool hidden = false;
  bool pageBreak = false;
};

// A block as callers give it (corners in either order; -1 pairs for whole columns, rows or the
// sheet; other negative corners start at 1), clipped to the sheet. Empty when c1 > c2 or r1 > r2.
struct Span {
  bool wholeSheet = false;
  bool wholeCols = false;
  bool wholeRows = false;
  int c1 = 0;
  int r1 = 0;
  int c2 = -1;
  int r2 = -1;

  bool empty() const { return c1 > c2 || r1 > r2; }
};
Span Clip(const Block& b, int cols, int rows);

// Reads a number as a person or a file writes it: blanks around, a sign, digits with "," between
// groups of three, a point, an exponent.
std::optional<double> ReadNumberText(std::string_view text);
// Fixed decimals rounded half away from zero, "," thousands when asked, "-" for negatives that do
// not round to zero.
std::string FixedNumberText(double value, int decimals, bool separator);
// The text cut to at most `maxChars` UTF-8 characters.
std::string_view CutToChars(std::string_view text, int maxChars);
// Tabs and line breaks become blanks, so a cell stays one field of a tab-separated line.
std::string OneFieldText(std::string_view text);

// The lines of a text (CR LF, LF or CR); a final line end starts no further line.
std::vector<std::string_view> SplitLines(std::string_view text);
std::vector<std::string_view> SplitTabs(std::string_view line);

}  // namespace sheet_detail

struct Sheet::Data {
  using Cell = sheet_detail::Cell;
  using Attrs = sheet_detail::Attrs;

  // Geometry and content. cells[c] holds rows 0.. of column c (column 0: row headings), only as
  // long as its last written row; rowInfo likewise only as long as its last set row.
  int cols = 0;
  int rows = 0;
  std::vector<std::vector<Cell>> cells;
  std::vector<sheet_detail::ColInfo> colInfo;
  std::vector<sheet_detail::RowInfo> rowInfo;
  TextPool texts;
  size_t textCheckAt = 4096;  // pool size at which dead texts are next looked for

  // Styles: interned layers, the sheet's layer (every field set), and the tables the layers
  // index into.
  sheet_detail::AttrTable attrs;
  Attrs base;
  std::vector<std::string> fontNames;
  std::vector<Formula> formulas;
  std::vector<SheetPicture> pictures;

  // Figure bands (figure_band.h): their cells hold no Cell, and read from the band. The widths
  // their figures need are kept per column beside ownNeeds.
  std::vector<std::shared_ptr<const FigureBand>> bands;
  mutable std::vector<double> bandNeeds;
  mutable bool bandNeedsValid = false;
  bool BandFigure(int c, int r, double& out) const {
    for (const auto& band : bands) {
      if (r < band->FirstRow() || r > band->LastRow()) continue;
      const int k = band->IndexOf(c);
      if (k < 0) continue;
      out = band->Figure(static_cast<size_t>(k), static_cast<size_t>(r - band->FirstRow()));
      return true;
    }
    return false;
  }
  bool BandAt(int c, int r) const {
    for (const auto& band : bands) {
      if (band->Covers(c, r)) return true;
    }
    return false;
  }
  bool BandsMeet(const Block& block) const;
  // Every band written into its cells and dropped, before a change the bands do not follow.
  void Materialize();
  // The number a cell of kind `kind` keeps of `value` (Currency to four decimals, check boxes 0/1).
  static double StoredNumber(CellKind kind, double value);

  // The height of a row of one line of the sheet's font, by the measure that gave it.
  mutable const TextMeasure* lineHeightOf = nullptr;
  mutable FontSpec lineHeightFont;
  mutable int lineHeight = 0;

  // Look and view state.
  bool colHeaders = true;
  bool rowHeaders = true;
  bool autoColHeadings = true;
  bool autoRowHeadings = true;
  bool gridLines = true;
  bool overflow = false;
  bool colsGrow = false;
  // A sheet whose columns grow keeps what its texts need: per column the widest text that stays
  // in its cell (and the row holding it), and each text that runs on with its alignment and
  // width. Each column also keeps the rows written since: they are measured when a width is next
  // read (a layout change measures everything again), and a column whose widest text was
  // overwritten is measured again whole, so a width never stays wider than its texts need.
  struct RunOnNeed {
    HAlign align;
    double need;
  };
  struct ChangedRows {
    int lo = 1;
    int hi = 0;  // none while hi < lo
  };
  mutable std::vector<double> ownNeeds;
  mutable std::vector<int> ownNeedRows;
  mutable std::map<std::pair<int, int>, RunOnNeed> runOnNeeds;  // by column, then row
  mutable std::vector<ChangedRows> changedRows;                 // by column
  mutable bool needsValid = false;
  mutable std::vector<double> grownWidths;
  mutable bool grownValid = false;
  // Per font (by measure), whether every figure character measures alike in every pair, so that
  // a number's text measures as its shape with each digit a "0".
  mutable std::map<std::pair<const TextMeasure*, std::string>, bool> digitsAlike;
  // A rewrite (sheet_rewrite.cpp): while `rewriteMark` is not 0, a cell's value and style count
  // only when they bear it; the state before the rewrite is kept to tell what changed.
  struct RewriteStart {
    int cols = 0;
    int rows = 0;
    std::vector<sheet_detail::ColInfo> colInfo;
    std::vector<sheet_detail::RowInfo> rowInfo;
    Attrs base;
    const TextMeasure* measure = nullptr;
    bool looks[8] = {};
    int frozenRows = 0;
    int frozenCols = 0;
  };
  uint8_t rewriteMark = 0;
  uint8_t lastRewriteMark = 0;
  int rewriteDepth = 0;
  bool rewriteCellsChanged = false;
  std::optional<RewriteStart> rewriteStart;
  std::vector<std::shared_ptr<const FigureBand>> rewriteBands;  // the bands the rewrite began with
  // Counts every change of the sheet, for a frame kept since it was written (Sheet::KeepFrame).
  uint64_t version = 0;
  uint64_t rewriteStartVersion = 0;
  std::string frameKey;
  uint64_t frameVersion = 0;
  bool hasFrame = false;
  std::optional<std::string> rewriteFrameKey;  // named within the rewrite, counting from its end
  bool frameKept = false;                      // the rewrite keeps every cell as it found it
  bool ValueLive(const Cell& cell) const { return rewriteMark == 0 || cell.valueMark == rewriteMark; }
  bool StyleLive(const Cell& cell) const { return rewriteMark == 0 || cell.styleMark == rewriteMark; }
  void SaveLooks(bool (&looks)[8]) const;
  // Everything written so far in the rewrite counts as unwritten.
  void NewRewriteMark();
  // Ends a rewrite at once, the sheet then as written so far: what the rewrite left unwritten is
  // cleared. Whether cells changed, and whether the layout did.
  struct RewriteEnd {
    bool cells = false;
    bool layout = false;
  };
  RewriteEnd FinishRewrite();
  // Ends a running rewrite as a change of everything, for the changes a rewrite does not follow.
  void AbandonRewrite();
  int frozenRows = 0;
  int frozenCols = 0;
  int activeCol = 1;
  int activeRow = 1;
  int currentCol = 1;
  int currentRow = 1;
  std::vector<Block> selections;
  bool hasFocus = false;
  bool editing = false;

  SheetEvents* events = nullptr;
  SheetObserver* observer = nullptr;
  const TextMeasure* measure = nullptr;
  FixedPitchMeasure fixedMeasure;
  PrintSettings print;

  Data();

  // ---- cells (sheet_values.cpp)
  bool InSheet(int c, int r) const { return c >= 0 && r >= 0 && c <= cols && r <= rows; }
  const Cell* Find(int c, int r) const {
    const std::vector<Cell>& column = cells[static_cast<size_t>(c)];
    return static_cast<size_t>(r) < column.size() ? &column[static_cast<size_t>(r)] : nullptr;
  }
  CellValue CellValueOf(const Cell& cell) const {
    if (!ValueLive(cell)) return {};
    switch (cell.type) {
      case ValueType::Number: return {ValueType::Number, cell.number, {}};
      case ValueType::Text: return {ValueType::Text, 0, texts.Get(cell.text)};
      case ValueType::Empty: break;
    }
    return {};
  }
  Cell& Touch(int c, int r);
  // The writes tell whether the cell changed (in a rewrite: from what it showed before).
  bool StoreText(Cell& cell, std::string_view text);
  bool WriteText(int c, int r, std::string_view text);
  bool WriteNumber(int c, int r, double value);
  bool Erase(int c, int r);
  // The formula cells being computed, innermost first, so that a cycle is seen at once.
  struct EvalFrame {
    int c;
    int r;
    const EvalFrame* up;
  };
  CellValue ValueAt(int c, int r, int depth, const EvalFrame* computing = nullptr) const;
  std::optional<double> NumberAt(int c, int r, int depth) const;
  std::string Display(int c, int r) const;
  std::string FormatValue(const CellValue& v, const CellFormat& format) const;
  // Drops texts no cell names any more, once the pool has doubled since the last look.
  void CollectTexts();

  // The widths every column needs so that no one-line text of it shows cut (sheet.cpp).
  class NeedMeasure;
  void MeasureRows(int c, int r1, int r2, NeedMeasure& m) const;
  // The widths the bands' figures need, into bandNeeds.
  void MeasureBands(NeedMeasure& m) const;
  void GrowWidths(const TextMeasure& measure, double unit) const;
  // Cells whose values or styles changed: measured again when a width is next read.
  void MarkChanged(const Block& block);

  // ---- styles (sheet_style.cpp)
  const sheet_detail::RowInfo* FindRow(int r) const {
    return r >= 0 && static_cast<size_t>(r) < rowInfo.size() ? &rowInfo[static_cast<size_t>(r)] : nullptr;
  }
  sheet_detail::RowInfo& TouchRow(int r);
  // The layer ids that apply to a cell, innermost first; headings take only their own. Inline:
  // every write, measure and draw of a cell asks it.
  void LayerIds(int c, int r, uint32_t ids[3]) const {
    const Cell* cell = Find(c, r);
    ids[0] = cell && StyleLive(*cell) ? cell->attrs : 0;
    if (c >= 1 && r >= 1) {
      const sheet_detail::RowInfo* row = FindRow(r);
      ids[1] = row ? row->attrs : 0;
      ids[2] = colInfo[static_cast<size_t>(c)].attrs;
    } else {
      ids[1] = ids[2] = 0;
    }
  }
  Attrs Resolve(int c, int r) const;
  const CellFormat& FormatAt(int c, int r) const;
  const Formula* FormulaAt(int c, int r) const;
  const SheetPicture* PictureAt(int c, int r) const;
  bool LockedAt(int c, int r) const;
  FontSpec FontOf(const Attrs& resolved) const;
  // The fonts of the cells a measure walks through (sheet.cpp).
  class FontCursor;
  uint32_t FontNameId(const std::string& name);
  Attrs ToAttrs(const StylePatch& patch, bool* formulaOk);
  void Apply(const Block& block, const Attrs& patch);
  CellStyle ToStyle(const Attrs& resolved) const;
};

}  // namespace tavri
