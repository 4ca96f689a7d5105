// Sheet: geometry, columns and rows, measures, look and view state.
#include "base/sheet.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <string>
#include <unordered_map>

#include "base/sheet_data.h"

namespace tavri {

using sheet_detail::ColInfo;
using sheet_detail::RowInfo;

double FixedPitchMeasure::TextWidth(std::string_view line, const FontSpec& font) const {
  size_t chars = 0;
  for (unsigned char ch : line) {
    if ((ch & 0xC0) != 0x80) ++chars;
  }
  return static_cast<double>(chars) * font.size * 10.0;  // half an em; an em is size x 20 twips
}

double FixedPitchMeasure::LineHeight(const FontSpec& font) const { return font.size * 24.0; }

Sheet::Sheet() : d_(std::make_unique<Data>()) {
  d_->cells.resize(1);
  d_->colInfo.resize(1);
}

Sheet::Sheet(int cols, int rows) : Sheet() {
  SetColCount(std::clamp(cols, 0, kSheetMaxCols));
  SetRowCount(std::clamp(rows, 0, kSheetMaxRows));
}

Sheet::~Sheet() {
  if (d_ && d_->observer) d_->observer->SheetGone();
}
Sheet::Sheet(Sheet&&) noexcept = default;
Sheet& Sheet::operator=(Sheet&&) noexcept = default;

void Sheet::CopyFrom(const Sheet& other) {
  if (&other == this) return;
  d_->AbandonRewrite();
  SheetEvents* events = d_->events;
  SheetObserver* observer = d_->observer;
  const TextMeasure* measure = d_->measure;
  const bool wasEditing = d_->editing;
  *d_ = *other.d_;
  d_->events = events;
  d_->observer = observer;
  d_->measure = measure;
  d_->editing = false;
  if (wasEditing && observer) observer->EditorClosed();
  NotifyLayout();
}

void Sheet::NotifyCells(const Block& block) {
  ++d_->version;
  d_->MarkChanged(block);
  // A rewrite tells its view once, at its end.
  if (d_->rewriteMark != 0) {
    d_->rewriteCellsChanged = true;
    return;
  }
  if (d_->observer) d_->observer->CellsChanged(block);
}

void Sheet::Data::MarkChanged(const Block& block) {
  ++version;
  grownValid = false;
  // Until everything is measured once, nothing needs remembering.
  if (!needsValid || !colsGrow) return;
  if (block.c1 < 1 && block.r1 < 1 && rewriteMark == 0) {
    needsValid = false;
    return;
  }
  const sheet_detail::Span s = sheet_detail::Clip(block, cols, rows);
  if (s.empty()) return;
  const int last = std::min(s.c2, static_cast<int>(changedRows.size()) - 1);
  for (int c = std::max(s.c1, 1); c <= last; ++c) {
    ChangedRows& ch = changedRows[static_cast<size_t>(c)];
    if (ch.hi < ch.lo) {
      ch = {s.r1, s.r2};
    } else {
      ch.lo = std::min(ch.lo, s.r1);
      ch.hi = std::max(ch.hi, s.r2);
    }
  }
}

void Sheet::NotifyLayout() {
  ++d_->version;
  // A rewrite compares the layout at its end with the one it began with.
  if (d_->rewriteMark != 0) return;
  d_->grownValid = false;
  d_->needsValid = false;
  if (d_->observer) d_->observer->LayoutChanged();
}

// ---- Geometry

int Sheet::ColCount() const { return d_->cols; }
int Sheet::RowCount() const { return d_->rows; }

namespace {

int ClampIndex(int value, int count) { return std::clamp(value, 1, std::max(count, 1)); }

}  // namespace

bool Sheet::SetColCount(int cols) {
  if (cols < 0 || cols > kSheetMaxCols) return false;
  if (cols < d_->cols && d_->BandsMeet(Block::Range(cols + 1, 1, d_->cols, d_->rows))) d_->Materialize();
  // A rewrite that drops every column starts anew and keeps the old cells to compare with; any
  // other drop is followed no further.
  if (d_->rewriteMark != 0 && cols < d_->cols) {
    if (cols == 0) {
      d_->NewRewriteMark();
    } else {
      d_->AbandonRewrite();
    }
  }
  if (d_->rewriteMark == 0 || d_->cells.size() < static_cast<size_t>(cols) + 1)
    d_->cells.resize(static_cast<size_t>(cols) + 1);
  d_->colInfo.resize(static_cast<size_t>(cols) + 1);
  d_->cols = cols;
  d_->activeCol = ClampIndex(d_->activeCol, cols);
  d_->currentCol = std::min(d_->currentCol, cols);
  NotifyLayout();
  return true;
}

bool Sheet::SetRowCount(int rows) {
  if (rows < 0 || rows > kSheetMaxRows) return false;
  if (rows < d_->rows && d_->BandsMeet(Block::Range(1, rows + 1, d_->cols, d_->rows))) d_->Materialize();
  const size_t keep = static_cast<size_t>(rows) + 1;
  if (d_->rewriteMark != 0 && rows < d_->rows) {
    if (rows == 0) {
      d_->NewRewriteMark();
    } else {
      d_->AbandonRewrite();
    }
  }
  if (d_->rewriteMark != 0) {
    if (d_->rowInfo.size() > keep) d_->rowInfo.resize(keep);
  } else if (rows < d_->rows) {
    for (auto& column : d_->cells) {
      if (column.size() > keep) {
        column.resize(keep);
        if (column.capacity() > 2 * keep + 16) column.shrink_to_fit();
      }
    }
    if (d_->rowInfo.size() > keep) d_->rowInfo.resize(keep);
  }
  d_->rows = rows;
  d_->activeRow = ClampIndex(d_->activeRow, rows);
  d_->currentRow = std::min(d_->currentRow, rows);
  NotifyLayout();
  return true;
}

bool Sheet::InsertRows(int row, int count) {
  d_->AbandonRewrite();
  d_->Materialize();
  if (count < 1 || row < 1 || row > d_->rows + 1 || count > kSheetMaxRows - d_->rows) return false;
  const size_t at = static_cast<size_t>(row);
  for (auto& column : d_->cells) {
    if (column.size() > at)
      column.insert(column.begin() + static_cast<std::ptrdiff_t>(at), static_cast<size_t>(count), Data::Cell{});
  }
  if (d_->rowInfo.size() > at) {
    d_->rowInfo.insert(d_->rowInfo.begin() + static_cast<std::ptrdiff_t>(at), static_cast<size_t>(count), RowInfo{});
  }
  d_->rows += count;
  NotifyLayout();
  return true;
}

bool Sheet::DeleteRows(int row, int count) {
  d_->AbandonRewrite();
  d_->Materialize();
  if (count < 1 || row < 1 || row > d_->rows) return false;
  count = std::min(count, d_->rows - row + 1);
  const size_t from = static_cast<size_t>(row);
  const size_t to = from + static_cast<size_t>(count);
  for (auto& column : d_->cells) {
    if (column.size() > from)
      column.erase(column.begin() + static_cast<std::ptrdiff_t>(from),
                   column.begin() + static_cast<std::ptrdiff_t>(std::min(to, column.size())));
  }
  if (d_->rowInfo.size() > from) {
    d_->rowInfo.erase(d_->rowInfo.begin() + static_cast<std::ptrdiff_t>(from),
                      d_->rowInfo.begin() + static_cast<std::ptrdiff_t>(std::min(to, d_->rowInfo.size())));
  }
  d_->rows -= count;
  d_->activeRow = ClampIndex(d_->activeRow, d_->rows);
  d_->currentRow = std::min(d_->currentRow, d_->rows);
  NotifyLayout();
  return true;
}

bool Sheet::InsertCols(int col, int count) {
  d_->AbandonRewrite();
  d_->Materialize();
  if (count < 1 || col < 1 || col > d_->cols + 1 || count > kSheetMaxCols - d_->cols) return false;
  const auto at = static_cast<std::ptrdiff_t>(col);
  d_->cells.insert(d_->cells.begin() + at, static_cast<size_t>(count), std::vector<Data::Cell>{});
  d_->colInfo.insert(d_->colInfo.begin() + at, static_cast<size_t>(count), ColInfo{});
  d_->cols += count;
  NotifyLayout();
  return true;
}

bool Sheet::DeleteCols(int col, int count) {
  d_->AbandonRewrite();
  d_->Materialize();
  if (count < 1 || col < 1 || col > d_->cols) return false;
  count = std::min(count, d_->cols - col + 1);
  const auto from = static_cast<std::ptrdiff_t>(col);
  d_->cells.erase(d_->cells.begin() + from, d_->cells.begin() + from + count);
  d_->colInfo.erase(d_->colInfo.begin() + from, d_->colInfo.begin() + from + count);
  d_->cols -= count;
  d_->activeCol = ClampIndex(d_->activeCol, d_->cols);
  d_->currentCol = std::min(d_->currentCol, d_->cols);
  NotifyLayout();
  return true;
}

void Sheet::ClearAll() {
  d_->bands.clear();
  d_->bandNeedsValid = false;
  if (d_->rewriteMark != 0) {
    // The old cells, texts and layers stay to compare with; none of them counts any more.
    d_->NewRewriteMark();
    for (ColInfo& info : d_->colInfo) info.attrs = 0;
    for (RowInfo& info : d_->rowInfo) info.attrs = 0;
    const FontSpec font = SheetFont();
    Data fresh;
    d_->base = fresh.base;
    SetSheetFont(font);
    return;
  }
  for (auto& column : d_->cells) std::vector<Data::Cell>().swap(column);
  for (ColInfo& info : d_->colInfo) info.attrs = 0;
  for (RowInfo& info : d_->rowInfo) info.attrs = 0;
  d_->texts.Clear();
  d_->textCheckAt = 4096;
  d_->attrs.Clear();
  d_->formulas.clear();
  d_->pictures.clear();
  const FontSpec font = SheetFont();
  Data fresh;
  d_->base = fresh.base;
  SetSheetFont(font);
  NotifyCells(Block::All());
}

bool Sheet::Contains(int c, int r) const { return d_->InSheet(c, r); }

// ---- Headings

void Sheet::SetColHeadersVisible(bool visible) {
  d_->colHeaders = visible;
  NotifyLayout();
}
bool Sheet::ColHeadersVisible() const { return d_->colHeaders; }

void Sheet::SetRowHeadersVisible(bool visible) {
  d_->rowHeaders = visible;
  NotifyLayout();
}
bool Sheet::RowHeadersVisible() const { return d_->rowHeaders; }

void Sheet::SetAutoHeadings(bool colLetters, bool rowNumbers) {
  d_->autoColHeadings = colLetters;
  d_->autoRowHeadings = rowNumbers;
  NotifyLayout();
}

// ---- Columns and rows

double Sheet::ColWidth(int c) const {
  if (c < 0 || c > d_->cols) return 0;
  // While a rewrite runs, the widths stay those measured before it.
  if (d_->colsGrow && c > 0 && d_->rewriteMark != 0) {
    const size_t at = static_cast<size_t>(c);
    double need = d_->needsValid && at < d_->ownNeeds.size() ? d_->ownNeeds[at] : 0;
    if (at < d_->bandNeeds.size()) need = std::max(need, d_->bandNeeds[at]);
    return std::min(std::max(d_->colInfo[at].width, need), 255.0);
  }
  if (d_->colsGrow && c > 0) {
    if (!d_->grownValid) {
      d_->GrowWidths(Measure(), CharUnitTwips());
      d_->grownValid = true;
    }
    return d_->grownWidths[static_cast<size_t>(c)];
  }
  return d_->colInfo[static_cast<size_t>(c)].width;
}

double Sheet::ColWidthAsSet(int c) const {
  if (c < 0 || c > d_->cols) return 0;
  return d_->colInfo[static_cast<size_t>(c)].width;
}

namespace {

bool IsBlank(char ch) { return ch == ' '; }

// The shape a figure takes in a plain fixed format, known without writing it: its integer digits
// after the rounding and whether a minus shows, as 2 * digits + minus; -1 where the value lies
// too near a rounding boundary to tell (or the format is not plain), when it is written to see.
// Where the font measures figures alike, two figures of one shape and look need the same width.
int FigureShape(double value, const CellFormat& format) {
  if (format.kind != CellKind::Number && format.kind != CellKind::Currency) return -1;
  if (format.dollarSign || format.decimals < 0 || format.decimals > 10) return -1;
  const double a = std::fabs(value);
  if (!(a < 1e14)) return -1;  // also NaN; beyond, the 15 significant digits round the whole part
  constexpr double kNear = 1e-9;
  constexpr double kHalfUnit[] = {0.5, 0.05, 5e-3, 5e-4, 5e-5, 5e-6, 5e-7, 5e-8, 5e-9, 5e-10, 5e-11};
  const double half = kHalfUnit[format.decimals];
  int minus = 0;
  if (std::signbit(value) && a > 0) {
    if (a >= half * (1 + kNear)) {
      minus = 1;
    } else if (a > half * (1 - kNear)) {
      return -1;
    }
  }
  int digits = 1;
  for (double bound = 10; digits < 15; bound *= 10, ++digits) {
    const double edge = bound - half;
    if (a < edge * (1 - kNear)) break;
    if (a <= edge * (1 + kNear)) return -1;
  }
  return 2 * digits + minus;
}

}  // namespace

// The measure of cell texts for GrowWidths. Each distinct look is resolved once and each
// distinct text measured once; where a font's figures measure alike, a number's text is measured
// by its shape ("0,000.00"), so a column of a million figures takes a handful of measures.
class Sheet::Data::NeedMeasure {
 public:
  struct Look {
    bool measured = false;  // false: multi-line, check box or picture cells take no width here
    HAlign align = HAlign::General;
    CellFormat format;
    FontSpec font;
    size_t fontIndex = 0;
    bool figuresAlike = false;
  };

  NeedMeasure(const Data& d, const TextMeasure& measure, double unit)
      : d_(d), measure_(measure), unit_(unit), margin_(measure.CellMargin(false)) {}

  const Look& LookAt(int c, int r) {
    uint32_t ids[3];
    d_.LayerIds(c, r, ids);
    if (std::equal(ids, ids + 3, lastIds_)) return look_;
    std::copy(ids, ids + 3, lastIds_);
    const CellStyle style = d_.ToStyle(d_.Resolve(c, r));
    look_.measured =
        !style.multiLine && style.format.kind != CellKind::CheckBox && style.format.kind != CellKind::Picture;
    look_.align = style.hAlign;
    look_.format = style.format;
    look_.font = style.font;
    const auto known = std::find(fonts_.begin(), fonts_.end(), style.font);
    look_.fontIndex = static_cast<size_t>(known - fonts_.begin());
    if (known == fonts_.end()) fonts_.push_back(style.font);
    look_.figuresAlike = FiguresAlike(style.font);
    ++lookCount_;
    return look_;
  }
  // Goes up each time LookAt gives another look than the cell before.
  int LookCount() const { return lookCount_; }

  // In character units, with the cell's margin: the larger of the screen's and the paper's width.
  double Need(std::string_view text, const Look& look) {
    key_.assign(1, static_cast<char>(look.fontIndex & 0xFF));
    key_ += static_cast<char>(look.fontIndex >> 8);
    const size_t start = key_.size();
    key_ += text;
    if (look.figuresAlike && IsFigureText(text)) {
      for (size_t i = start; i < key_.size(); ++i) {
        if (key_[i] >= '1' && key_[i] <= '9') key_[i] = '0';
      }
    }
    const auto found = needs_.find(key_);
    if (found != needs_.end()) return found->second;
    const std::string_view shown(key_.data() + start, key_.size() - start);
    const double need =
        std::max(measure_.TextWidth(shown, look.font) + margin_, measure_.PrintWidth(shown, look.font)) / unit_;
    needs_.emplace(key_, need);
    return need;
  }

 private:
  static constexpr std::string_view kFigureChars = "0123456789.,-+$%() ";
  static bool IsFigureText(std::string_view text) {
    return text.find_first_not_of(kFigureChars) == std::string_view::npos;
  }

  // Every figure character as wide as "0", and every pair of figure characters as wide as the
  // same pair with its digits made "0", on screen and on paper: then no kerning tells digits
  // apart and a figure text measures as its shape.
  bool FiguresAlike(const FontSpec& font) const {
    std::string fontKey = font.name + '\x1f' + std::to_string(font.size) + (font.bold ? "b" : "") +
                          (font.italic ? "i" : "") + (font.underline ? "u" : "") + (font.strikeout ? "s" : "");
    const auto key = std::make_pair(&measure_, std::move(fontKey));
    const auto known = d_.digitsAlike.find(key);
    if (known != d_.digitsAlike.end()) return known->second;
    auto zeroed = [](char ch) { return ch >= '1' && ch <= '9' ? '0' : ch; };
    auto same = [&](const std::string& a, const std::string& b) {
      return measure_.TextWidth(a, font) == measure_.TextWidth(b, font) &&
             measure_.PrintWidth(a, font) == measure_.PrintWidth(b, font);
    };
    bool alike = true;
    for (char x : kFigureChars) {
      if (x >= '1' && x <= '9' && !same(std::string(1, x), "0")) alike = false;
      for (char y : kFigureChars) {
        if (!alike) break;
        const std::string pair{x, y}, shape{zeroed(x), zeroed(y)};
        if (pair != shape && !same(pair, shape)) alike = false;
      }
      if (!alike) break;
    }
    d_.digitsAlike.emplace(key, alike);
    return alike;
  }

  const Data& d_;
  const TextMeasure& measure_;
  double unit_;
  double margin_;
  uint32_t lastIds_[3] = {UINT32_MAX, UINT32_MAX, UINT32_MAX};
  Look look_;
  int lookCount_ = 0;
  std::vector<FontSpec> fonts_;
  std::string key_;
  std::unordered_map<std::string, double> needs_;
};

// Texts are measured as the view and the printout draw them: on one line, the blanks on the side
// the text runs towards unseen; numbers stay in their cell, other texts run on by their alignment
// when the sheet lets them.
void Sheet::Data::MeasureRows(int c, int r1, int r2, NeedMeasure& m) const {
  const std::vector<Cell>& column = cells[static_cast<size_t>(c)];
  r1 = std::max(r1, 1);
  r2 = std::min({r2, rows, static_cast<int>(column.size()) - 1});
  if (r1 > r2) return;
  if (!runOnNeeds.empty()) runOnNeeds.erase(runOnNeeds.lower_bound({c, r1}), runOnNeeds.upper_bound({c, r2}));
  const bool computed = !formulas.empty();
  double& own = ownNeeds[static_cast<size_t>(c)];
  int& ownRow = ownNeedRows[static_cast<size_t>(c)];
  std::string text;
  // The figure shapes met since the look last changed: a figure of one of them needs no more than
  // the first did, which has been weighed already, so a column of figures is written and measured
  // a handful of times, not once a row.
  uint32_t shapesMet = 0;
  int shapesLook = -1;
  // A band's rows of this column are weighed by MeasureBands.
  std::vector<std::pair<int, int>> banded;
  for (const auto& band : bands) {
    if (band->IndexOf(c) >= 0) banded.emplace_back(band->FirstRow(), band->LastRow());
  }
  for (int r = r1; r <= r2; ++r) {
    if (!banded.empty()) {
      const auto in =
          std::find_if(banded.begin(), banded.end(), [r](const auto& b) { return r >= b.first && r <= b.second; });
      if (in != banded.end()) {
        r = in->second;
        continue;
      }
    }
    const CellValue v = computed ? ValueAt(c, r, 0) : CellValueOf(column[static_cast<size_t>(r)]);
    if (v.IsEmpty()) continue;
    if (static_cast<size_t>(r) < rowInfo.size() && rowInfo[static_cast<size_t>(r)].hidden) continue;
    const NeedMeasure::Look& look = m.LookAt(c, r);
    if (!look.measured) continue;
    if (look.figuresAlike && v.type == ValueType::Number) {
      const int shape = FigureShape(v.number, look.format);
      if (shape >= 0) {
        if (m.LookCount() != shapesLook) {
          shapesLook = m.LookCount();
          shapesMet = 0;
        }
        const uint32_t bit = uint32_t{1} << shape;
        if (shapesMet & bit) continue;
        shapesMet |= bit;
      }
    }
    text = FormatValue(v, look.format);
    if (text.empty()) continue;
    const bool number = v.type == ValueType::Number;
    HAlign align = look.align;
    if (align == HAlign::General) align = number ? HAlign::Right : HAlign::Left;
    std::replace_if(
        text.begin(), text.end(), [](char ch) { return ch == '\r' || ch == '\n'; }, ' ');
    std::string_view shown = text;
    if (align == HAlign::Left) {
      while (!shown.empty() && IsBlank(shown.back())) shown.remove_suffix(1);
    } else if (align == HAlign::Right) {
      shown.remove_prefix(std::min(shown.find_first_not_of(' '), shown.size()));
    }
    if (shown.empty()) continue;
    // On paper a text gives up its pads before any letter, but the printer's font keeps its design
    // widths: the column holds the text both ways.
    const double need = m.Need(shown, look);
    if (overflow && !number) {
      // A text its own column holds as set widens nothing, however it runs on; the width as set
      // only narrows by a change that measures everything again. A column of a closed
      // facility's "----" so costs nothing at each layout.
      if (need > colInfo[static_cast<size_t>(c)].width)
        runOnNeeds.emplace_hint(runOnNeeds.end(), std::make_pair(c, r), RunOnNeed{align, need});
    } else if (need > own) {
      own = need;
      ownRow = r;
    }
  }
}

// A band's column whose cells all look alike, in a font whose figures measure alike, needs the
// width of the widest of its extremes' texts: a plain fixed figure's text grows with its size on
// either side of zero. Any other column of a band is measured a figure at a time.
void Sheet::Data::MeasureBands(NeedMeasure& m) const {
  bandNeeds.assign(static_cast<size_t>(cols) + 1, 0.0);
  std::string text;
  auto weigh = [&](int c, double value, const NeedMeasure::Look& look) {
    text = FormatValue(CellValue{ValueType::Number, value, {}}, look.format);
    if (text.empty()) return;
    double& need = bandNeeds[static_cast<size_t>(c)];
    need = std::max(need, m.Need(text, look));
  };
  for (const auto& band : bands) {
    const int r1 = band->FirstRow(), r2 = band->LastRow();
    // One row layer over the band's rows, none of them hidden.
    bool rowsAlike = true;
    const RowInfo* first = FindRow(r1);
    const uint32_t rowAttrs = first ? first->attrs : 0;
    for (int r = r1; r <= r2 && rowsAlike; ++r) {
      const RowInfo* info = FindRow(r);
      rowsAlike = !(info && (info->hidden || info->attrs != rowAttrs)) && !(!info && rowAttrs != 0);
    }
    const std::vector<int>& bc = band->Cols();
    for (size_t k = 0; k < bc.size(); ++k) {
      const int c = bc[k];
      bool alike = rowsAlike;
      const std::vector<Cell>& column = cells[static_cast<size_t>(c)];
      auto ownLayer = [&](int r) {
        const Cell* cell = static_cast<size_t>(r) < column.size() ? &column[static_cast<size_t>(r)] : nullptr;
        return cell && StyleLive(*cell) ? cell->attrs : 0;
      };
      const uint32_t firstLayer = ownLayer(r1);
      for (int r = r1 + 1; alike && r <= std::min(r2, static_cast<int>(column.size()) - 1); ++r)
        alike = ownLayer(r) == firstLayer;
      if (alike && r2 >= static_cast<int>(column.size()) && firstLayer != 0) alike = false;
      if (alike) {
        const NeedMeasure::Look& look = m.LookAt(c, r1);
        if (!look.measured) continue;
        if (look.figuresAlike && look.format.kind == CellKind::Number && !look.format.dollarSign) {
          const FigureRange range = band->Range(k);
          if (range.finite && range.hi >= 0) weigh(c, range.hi, look);
          if (range.finite && range.lo < 0) weigh(c, range.lo, look);
          if (range.nan) weigh(c, std::nan(""), look);
          if (range.posInf) weigh(c, HUGE_VAL, look);
          if (range.negInf) weigh(c, -HUGE_VAL, look);
          continue;
        }
      }
      for (int r = r1; r <= r2; ++r) {
        if (static_cast<size_t>(r) < rowInfo.size() && rowInfo[static_cast<size_t>(r)].hidden) continue;
        const NeedMeasure::Look& look = m.LookAt(c, r);
        if (!look.measured) continue;
        const double figure = band->Figure(k, static_cast<size_t>(r - r1));
        weigh(c, StoredNumber(look.format.kind, figure), look);
      }
    }
  }
}

void Sheet::Data::GrowWidths(const TextMeasure& measure, double unit) const {
  auto shownCol = [&](int c) { return !colInfo[static_cast<size_t>(c)].hidden; };
  NeedMeasure m(*this, measure, unit);
  if (!needsValid) bandNeedsValid = false;
  if (!needsValid) {
    ownNeeds.assign(static_cast<size_t>(cols) + 1, 0.0);
    ownNeedRows.assign(static_cast<size_t>(cols) + 1, 0);
    changedRows.assign(static_cast<size_t>(cols) + 1, ChangedRows{});
    runOnNeeds.clear();
    for (int c = 1; c <= cols; ++c) MeasureRows(c, 1, rows, m);
    needsValid = true;
  } else {
    for (int c = 1; c <= cols; ++c) {
      ChangedRows& ch = changedRows[static_cast<size_t>(c)];
      if (ch.hi < ch.lo) continue;
      const int widest = ownNeedRows[static_cast<size_t>(c)];
      if (widest >= ch.lo && widest <= ch.hi) {
        ownNeeds[static_cast<size_t>(c)] = 0;
        ownNeedRows[static_cast<size_t>(c)] = 0;
        MeasureRows(c, 1, rows, m);
      } else {
        MeasureRows(c, ch.lo, ch.hi, m);
      }
      ch = ChangedRows{};
    }
  }

  if (!bandNeedsValid) {
    MeasureBands(m);
    bandNeedsValid = true;
  }

  grownWidths.assign(static_cast<size_t>(cols) + 1, 0.0);
  auto width = [&](int c) -> double& { return grownWidths[static_cast<size_t>(c)]; };
  for (int c = 0; c <= cols; ++c) {
    width(c) = colInfo[static_cast<size_t>(c)].width;
    if (c > 0 && shownCol(c)) width(c) = std::max(width(c), ownNeeds[static_cast<size_t>(c)]);
    if (c > 0 && shownCol(c) && static_cast<size_t>(c) < bandNeeds.size())
      width(c) = std::max(width(c), bandNeeds[static_cast<size_t>(c)]);
  }
  auto emptyAt = [&](int c, int r) { return ValueAt(c, r, 0).IsEmpty(); };
  for (const auto& [at, t] : runOnNeeds) {
    const auto [c, r] = at;
    if (!shownCol(c)) continue;
    int first = c;  // the shown columns the text may take, its own and the empty ones beside it
    for (int k = c - 1; k >= 1 && t.align != HAlign::Left; --k) {
      if (!shownCol(k)) continue;
      if (!emptyAt(k, r)) break;
      first = k;
    }
    int last = c;
    for (int k = c + 1; k <= cols && t.align != HAlign::Right; ++k) {
      if (!shownCol(k)) continue;
      if (!emptyAt(k, r)) break;
      last = k;
    }
    double before = 0;  // the room left of the text's own column, and right of it
    double after = 0;
    for (int k = first; k < c; ++k) before += shownCol(k) ? width(k) : 0;
    for (int k = c + 1; k <= last; ++k) after += shownCol(k) ? width(k) : 0;
    switch (t.align) {
      case HAlign::Right:
        if (t.need > before + width(c)) width(first) += t.need - before - width(c);
        break;
      case HAlign::Center: {
        const double half = (t.need - width(c)) / 2;
        if (half > before) width(first) += half - before;
        if (half > after) width(last) += half - after;
        break;
      }
      case HAlign::General:
      case HAlign::Left:
        if (t.need > width(c) + after) width(last) += t.need - width(c) - after;
        break;
    }
  }
  for (double& w : grownWidths) w = std::min(w, 255.0);
}

void Sheet::SetColWidth(int c, double chars) {
  assert(c >= 0 && c <= d_->cols && "column outside the sheet");
  if (c < 0 || c > d_->cols) return;
  d_->colInfo[static_cast<size_t>(c)].width = std::isnan(chars) ? 0 : std::clamp(chars, 0.0, 255.0);
  NotifyLayout();
}

bool Sheet::ColHidden(int c) const { return c >= 0 && c <= d_->cols && d_->colInfo[static_cast<size_t>(c)].hidden; }

void Sheet::SetColHidden(int c, bool hidden) {
  assert(c >= 0 && c <= d_->cols && "column outside the sheet");
  if (c < 0 || c > d_->cols) return;
  d_->colInfo[static_cast<size_t>(c)].hidden = hidden;
  NotifyLayout();
}

int Sheet::RowHeight(int r) const {
  const RowInfo* info = d_->FindRow(r);
  if (info && info->height > 0) return info->height;
  // A view asks every row's height at each layout: the measure's line height is asked once per
  // font and measure.
  const FontSpec font = SheetFont();
  const TextMeasure* measure = &Measure();
  if (d_->lineHeightOf != measure || !(d_->lineHeightFont == font)) {
    d_->lineHeight = static_cast<int>(std::lround(measure->LineHeight(font)));
    d_->lineHeightOf = measure;
    d_->lineHeightFont = font;
  }
  return d_->lineHeight;
}

void Sheet::SetRowHeight(int r, int twips) {
  assert(d_->InSheet(0, r) && "row outside the sheet");
  if (!d_->InSheet(0, r)) return;
  d_->TouchRow(r).height = std::max(twips, 0);
  NotifyLayout();
}

bool Sheet::RowHidden(int r) const {
  const RowInfo* info = d_->FindRow(r);
  return info && info->hidden;
}

void Sheet::SetRowHidden(int r, bool hidden) {
  assert(d_->InSheet(0, r) && "row outside the sheet");
  if (!d_->InSheet(0, r)) return;
  if (hidden && d_->BandsMeet(Block::Range(1, r, d_->cols, r))) d_->Materialize();
  d_->TouchRow(r).hidden = hidden;
  NotifyLayout();
}

bool Sheet::PageBreakBefore(int r) const {
  const RowInfo* info = d_->FindRow(r);
  return info && info->pageBreak;
}

void Sheet::SetPageBreakBefore(int r, bool on) {
  assert(d_->InSheet(0, r) && "row outside the sheet");
  if (!d_->InSheet(0, r)) return;
  d_->TouchRow(r).pageBreak = on;
}

namespace {

// Calls f on each line of a cell's text.
template <class F>
void ForEachLine(std::string_view text, F f) {
  size_t start = 0;
  for (;;) {
    const size_t end = text.find('\n', start);
    std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    f(line);
    if (end == std::string_view::npos) return;
    start = end + 1;
  }
}

}  // namespace

// The font of cell after cell down a column. The three layer ids decide a cell's font; cells
// mostly share them, so the font is looked up again only when they change.
class Sheet::Data::FontCursor {
 public:
  explicit FontCursor(const Data& d) : d_(d) {}
  // True when the cell's font differs from the last cell's.
  bool MoveTo(int c, int r) {
    uint32_t ids[3];
    d_.LayerIds(c, r, ids);
    if (std::equal(ids, ids + 3, lastIds_)) return false;
    font_ = d_.FontOf(d_.Resolve(c, r));
    std::copy(ids, ids + 3, lastIds_);
    return true;
  }
  const FontSpec& Font() const { return font_; }

 private:
  const Data& d_;
  uint32_t lastIds_[3] = {UINT32_MAX, 0, 0};
  FontSpec font_;
};

double Sheet::MaxTextColWidth(int c, bool withHeading) const {
  if (c < 0 || c > d_->cols) return 0;
  const TextMeasure& measure = Measure();
  double widest = 0;
  Data::FontCursor font(*d_);
  for (int r = withHeading ? 0 : 1; r <= d_->rows; ++r) {
    const std::string text = d_->Display(c, r);
    if (text.empty()) continue;
    font.MoveTo(c, r);
    double cell = 0;
    ForEachLine(text, [&](std::string_view line) { cell = std::max(cell, measure.TextWidth(line, font.Font())); });
    widest = std::max(widest, cell + measure.CellMargin(r == 0 || c == 0));
  }
  return widest / CharUnitTwips();
}

double Sheet::TextColWidth(int c, int r) const {
  if (!d_->InSheet(c, r)) return 0;
  const std::string text = d_->Display(c, r);
  if (text.empty()) return 0;
  const TextMeasure& measure = Measure();
  const FontSpec font = d_->FontOf(d_->Resolve(c, r));
  double cell = 0;
  ForEachLine(text, [&](std::string_view line) { cell = std::max(cell, measure.TextWidth(line, font)); });
  return (cell + measure.CellMargin(r == 0 || c == 0)) / CharUnitTwips();
}

void Sheet::FitColWidth(int c, double extra, bool withHeading) {
  SetColWidth(c, MaxTextColWidth(c, withHeading) + extra);
}

int Sheet::MaxTextRowHeight(int r) const {
  if (r < 0 || r > d_->rows) return 0;
  const TextMeasure& measure = Measure();
  double tallest = measure.LineHeight(SheetFont());
  for (int c = 0; c <= d_->cols; ++c) {
    const std::string text = d_->Display(c, r);
    if (text.empty()) continue;
    int lines = 0;
    ForEachLine(text, [&lines](std::string_view) { ++lines; });
    tallest = std::max(tallest, lines * measure.LineHeight(d_->FontOf(d_->Resolve(c, r))));
  }
  return static_cast<int>(std::ceil(tallest));
}

void Sheet::FitColsAndRows() {
  const TextMeasure& measure = Measure();
  const auto cols = static_cast<size_t>(d_->cols), rows = static_cast<size_t>(d_->rows);
  std::vector<double> widest(cols + 1, 0.0);
  std::vector<double> tallest(rows + 1, measure.LineHeight(SheetFont()));
  for (int c = 0; c <= d_->cols; ++c) {
    Data::FontCursor font(*d_);
    double lineHeight = 0;
    for (int r = 0; r <= d_->rows; ++r) {
      const std::string text = d_->Display(c, r);
      if (text.empty()) continue;
      if (font.MoveTo(c, r)) lineHeight = measure.LineHeight(font.Font());
      double cell = 0;
      int lines = 0;
      ForEachLine(text, [&](std::string_view line) {
        cell = std::max(cell, measure.TextWidth(line, font.Font()));
        ++lines;
      });
      double& w = widest[static_cast<size_t>(c)];
      w = std::max(w, cell + measure.CellMargin(r == 0 || c == 0));
      double& h = tallest[static_cast<size_t>(r)];
      h = std::max(h, lines * lineHeight);
    }
  }
  const double unit = CharUnitTwips();
  for (int c = 0; c <= d_->cols; ++c) SetColWidth(c, widest[static_cast<size_t>(c)] / unit);
  for (int r = 1; r <= d_->rows; ++r) SetRowHeight(r, static_cast<int>(std::ceil(tallest[static_cast<size_t>(r)])));
}

int Sheet::ColWidthTwips(int c) const { return static_cast<int>(std::lround(ColWidth(c) * CharUnitTwips())); }

double Sheet::CharUnitTwips() const {
  const double unit = Measure().TextWidth("0", SheetFont());
  return unit > 0 ? unit : 1.0;
}

void Sheet::SetTextMeasure(const TextMeasure* measure) {
  d_->measure = measure;
  d_->lineHeightOf = nullptr;
  NotifyLayout();
}

const TextMeasure& Sheet::Measure() const {
  return d_->measure ? *d_->measure : static_cast<const TextMeasure&>(d_->fixedMeasure);
}

// ---- Look

void Sheet::SetGridLines(bool on) {
  d_->gridLines = on;
  NotifyLayout();
}
bool Sheet::GridLines() const { return d_->gridLines; }

void Sheet::SetOverflow(bool on) {
  d_->overflow = on;
  NotifyLayout();
}
bool Sheet::Overflow() const { return d_->overflow; }

void Sheet::SetColsGrow(bool on) {
  d_->colsGrow = on;
  NotifyLayout();
}
bool Sheet::ColsGrow() const { return d_->colsGrow; }

void Sheet::SetFrozen(int rows, int cols) {
  d_->frozenRows = std::clamp(rows, 0, kSheetMaxRows);
  d_->frozenCols = std::clamp(cols, 0, kSheetMaxCols);
  NotifyLayout();
}
int Sheet::FrozenRows() const { return d_->frozenRows; }
int Sheet::FrozenCols() const { return d_->frozenCols; }

// ---- Active and current cell, selection, focus requests

int Sheet::ActiveCol() const { return d_->activeCol; }
int Sheet::ActiveRow() const { return d_->activeRow; }
int Sheet::CurrentCol() const { return d_->currentCol; }
int Sheet::CurrentRow() const { return d_->currentRow; }

void Sheet::SetCurrentCell(int c, int r) {
  if (!d_->InSheet(c, r)) return;
  d_->currentCol = c;
  d_->currentRow = r;
}

bool Sheet::MakeCurrentActive() { return SetActiveCell(d_->currentCol, d_->currentRow); }

const std::vector<Block>& Sheet::Selections() const { return d_->selections; }

std::optional<Block> Sheet::SelectedBlock() const {
  if (d_->selections.empty()) return std::nullopt;
  return d_->selections.back();
}

void Sheet::AddSelection(const Block& block) { d_->selections.push_back(block); }

void Sheet::ClearSelection() { d_->selections.clear(); }

void Sheet::ScrollIntoView(int c, int r) {
  if (d_->observer) d_->observer->ScrollIntoView(c, r);
}

void Sheet::GiveFocus() {
  if (d_->observer) d_->observer->FocusRequested();
}

bool Sheet::HasFocus() const { return d_->hasFocus; }

void Sheet::SetEvents(SheetEvents* events) { d_->events = events; }
void Sheet::SetObserver(SheetObserver* observer) { d_->observer = observer; }

PrintSettings& Sheet::Print() { return d_->print; }
const PrintSettings& Sheet::Print() const { return d_->print; }

PictureRect FitPicture(const SheetPicture& picture, double x, double y, double w, double h) {
  if (picture.width <= 0 || picture.height <= 0 || w <= 0 || h <= 0) return {x, y, x, y};
  const double scale = std::min(w / picture.width, h / picture.height);
  const double pw = picture.width * scale;
  const double ph = picture.height * scale;
  const double left = x + (w - pw) / 2;
  const double top = y + (h - ph) / 2;
  return {left, top, left + pw, top + ph};
}

}  // namespace tavri
