// Values of a Sheet: storing, reading, formulas, and the texts cells show.
#include <algorithm>
#include <cassert>
#include <cmath>
#include <bit>
#include <cstdint>
#include <string>

#include "base/grouped_number.h"
#include "base/number_format.h"
#include "base/numeric_text.h"
#include "base/sheet_data.h"

namespace tavri {
namespace sheet_detail {

namespace {

// Formula cells may refer to formula cells; chains longer than this are refused.
constexpr int kMaxFormulaDepth = 32;

}  // namespace

std::optional<double> ReadNumberText(std::string_view text) { return ParseGroupedNumber(text); }

// The value is taken to 15 significant digits and rounded there, in decimal. With two decimals and
// the separator 1234567.891 gives "1,234,567.89".
std::string FixedNumberText(double value, int decimals, bool separator) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Inf" : "Inf";
  DecimalDigits d = ToDecimalDigits(value, 15);
  RoundDecimals(d, decimals);
  std::string out;
  // The sign is decided after rounding, so -0.004 with two decimals shows "0.00" and not "-0.00".
  if (d.negative && !d.IsZero()) out += '-';
  const int integerDigits = d.point > 0 ? d.point : 0;
  if (integerDigits == 0) out += '0';
  for (int i = 0; i < integerDigits; ++i) {
    // A comma goes in where the digits still to come are a multiple of three: with seven integer
    // digits, before the digits at index 1 and 4.
    if (separator && i > 0 && (integerDigits - i) % 3 == 0) out += ',';
    out += d.At(i);
  }
  if (decimals > 0) {
    out += '.';
    // The index can lie before the first digit or past the last one (a `point` below zero, or few
    // digits), so this relies on At giving '0' there.
    for (int k = 0; k < decimals; ++k) out += d.At(d.point + k);
  }
  return out;
}

// Counts UTF-8 characters, not bytes, and cuts only where a new character starts, so a multi-byte
// character is never split. Cutting "éa" to one character keeps the two bytes of "é". A negative
// maximum counts as 0 and gives an empty text.
std::string_view CutToChars(std::string_view text, int maxChars) {
  if (maxChars < 0) maxChars = 0;
  int chars = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {  // a character starts here
      if (chars == maxChars) return text.substr(0, i);
      ++chars;
    }
  }
  return text;
}

// Each such byte becomes one blank, so the length stays the same and a CR LF pair turns into two
// blanks. Bytes of multi-byte UTF-8 characters are never these values, so other text is untouched.
std::string OneFieldText(std::string_view text) {
  std::string out(text);
  for (char& ch : out) {
    if (ch == '\t' || ch == '\r' || ch == '\n') ch = ' ';
  }
  return out;
}

}  // namespace sheet_detail

// A NaN fails the comparisons and is refused. Check boxes skip the bounds because any number is
// reduced to 0 or 1 when it is stored.
bool CellFormat::Admits(double number) const {
  if (kind == CellKind::CheckBox) return true;
  return number >= min && number <= max && (!whole || std::trunc(number) == number);
}

using namespace sheet_detail;

// Letters count from 1 with no zero digit, hence the col - 1 in both steps. Column 28: 27 % 26 = 1
// gives 'B', 27 / 26 = 1 goes round again and gives 'A', so "AB". Column 26 gives "Z" and stops.
// Zero or less gives an empty text.
std::string ColumnLetters(int col) {
  std::string letters;
  while (col > 0) {
    const int digit = (col - 1) % 26;
    letters.insert(letters.begin(), static_cast<char>('A' + digit));
    col = (col - 1) / 26;
  }
  return letters;
}

// ---- Data: cells

Sheet::Data::Cell& Sheet::Data::Touch(int c, int r) {
  // ValueAt reads bands before cells, so a value written under a band would stay hidden; the bands
  // are turned into cells first. The reference returned below holds only until the column grows
  // again.
  if (!bands.empty() && BandAt(c, r)) Materialize();
  std::vector<Cell>& column = cells[static_cast<size_t>(c)];
  const size_t need = static_cast<size_t>(r) + 1;
  if (need > column.size()) {
    if (need > column.capacity()) {
      // Doubling, but never beyond the sheet's rows while the cell lies above its last row: a
      // column filled to the end is allocated once more at most, and a filled sheet wastes no
      // capacity. A sheet grown a row at a time, each row written as it is added, keeps doubling
      // at its last row; held to the rows, every new row would copy the whole column.
      size_t capacity = std::max<size_t>({need, column.capacity() * 2, 16});
      if (r < rows) capacity = std::min(capacity, static_cast<size_t>(rows) + 1);
      column.reserve(capacity);
    }
    column.resize(need);
  }
  return column[static_cast<size_t>(r)];
}

// The result tells the caller whether to report a change. Outside a rewrite it is true even for an
// equal text; during a rewrite (`rewriteMark` not 0) an equal text only gets the new mark and
// gives false.
bool Sheet::Data::StoreText(Cell& cell, std::string_view text) {
  if (rewriteMark != 0) {
    const bool same = cell.type == ValueType::Text && texts.Get(cell.text) == text;
    cell.valueMark = rewriteMark;
    if (same) return false;
  }
  cell.text = texts.Intern(text);
  cell.type = ValueType::Text;
  // The check comes after the cell has taken its new text index, so the collection sees that text
  // as in use and remaps it with the others.
  if (texts.size() >= textCheckAt) CollectTexts();
  return true;
}

// An empty text erases the cell. In a numeric cell a text that reads as a number is stored as one,
// and any other text is kept as text, not refused.
bool Sheet::Data::WriteText(int c, int r, std::string_view text) {
  if (text.empty()) return Erase(c, r);
  if (FormatAt(c, r).IsNumeric()) {
    if (std::optional<double> value = ReadNumberText(text)) return WriteNumber(c, r, *value);
  }
  return StoreText(Touch(c, r), text);
}

// Brings a number to the form its kind holds: Currency 1.23456 becomes 1.2346, and a check box
// turns 5 into 1. It is applied to written numbers and to band figures as they are read, so both
// give the same value.
double Sheet::Data::StoredNumber(CellKind kind, double value) {
  if (kind == CellKind::Currency) return RoundHalfAway(value, 4);
  if (kind == CellKind::CheckBox) return value != 0 ? 1 : 0;
  return value;
}

bool Sheet::Data::WriteNumber(int c, int r, double value) {
  value = StoredNumber(FormatAt(c, r).kind, value);
  Cell& cell = Touch(c, r);
  if (rewriteMark != 0) {
    // The same bits: a figure written as it stood (a NaN written again is no change either).
    const bool same =
        cell.type == ValueType::Number && std::bit_cast<uint64_t>(cell.number) == std::bit_cast<uint64_t>(value);
    cell.valueMark = rewriteMark;
    if (same) return false;
  }
  cell.number = value;
  cell.type = ValueType::Number;
  return true;
}

// During a rewrite the result is true only if the cell held a value; otherwise it is true even
// when there was nothing to erase. A row beyond the column's stored cells is already empty, so the
// column is not grown for it.
bool Sheet::Data::Erase(int c, int r) {
  if (!bands.empty() && BandAt(c, r)) Materialize();
  std::vector<Cell>& column = cells[static_cast<size_t>(c)];
  if (static_cast<size_t>(r) >= column.size()) return rewriteMark == 0;
  Cell& cell = column[static_cast<size_t>(r)];
  const bool was = cell.type != ValueType::Empty;
  // The old text index stays in the cell; it no longer counts, because the text collection looks
  // at the type first.
  cell.number = 0;
  cell.type = ValueType::Empty;
  cell.valueMark = rewriteMark;
  return rewriteMark == 0 || was;
}

// Drops texts that no cell uses, by marking the live ones and then renumbering the cells. Every
// text cell must be remapped after Compact, since its old index may now mean another text.
void Sheet::Data::CollectTexts() {
  std::vector<bool> live(texts.size(), false);
  size_t liveCount = 0;
  for (const auto& column : cells) {
    for (const Cell& cell : column) {
      if (cell.type == ValueType::Text && !live[cell.text]) {
        live[cell.text] = true;
        ++liveCount;
      }
    }
  }
  // Compacting waits until at least half of the texts are dead: with 10,000 texts it runs at 5,000
  // live ones or fewer. The next check comes at twice the remaining size, at least 4096, so the
  // cost is spread over many writes.
  if (liveCount * 2 <= texts.size()) {
    const std::vector<uint32_t> remap = texts.Compact(live);
    for (auto& column : cells) {
      for (Cell& cell : column) {
        if (cell.type == ValueType::Text) cell.text = remap[cell.text];
      }
    }
  }
  textCheckAt = std::max<size_t>(4096, texts.size() * 2);
}

// A formula wins over a band, and a band over the stored cell. Formula results are not kept here
// but computed at each read, following references by recursion. `computing` links the formula
// cells under way; the frames live on the stack and are valid only during the nested calls.
CellValue Sheet::Data::ValueAt(int c, int r, int depth, const EvalFrame* computing) const {
  if (!InSheet(c, r)) return {};
  if (const Formula* formula = FormulaAt(c, r)) {
    const EvalFrame frame{c, r, computing};
    const std::optional<double> v =
        formula->Evaluate(r, [this, depth, &frame](int col, int row) -> std::optional<double> {
          const bool computed = FormulaAt(col, row) != nullptr;
          if (computed) {
            if (depth >= kMaxFormulaDepth) return std::nullopt;
            // The walk starts with the current cell, so a formula that refers to itself is caught
            // as well as a longer loop. If A1 reads B1 and B1 reads A1, the lookup from B1 finds
            // A1 one frame up and gives no value.
            for (const EvalFrame* f = &frame; f; f = f->up) {
              if (f->c == col && f->r == row) return std::nullopt;
            }
          }
          const CellValue ref = ValueAt(col, row, depth + 1, &frame);
          if (ref.type == ValueType::Number) return ref.number;
          if (ref.type == ValueType::Text) return ReadNumberText(ref.text);
          // An empty computed cell is one whose formula failed: so does this one.
          return computed ? std::nullopt : std::optional<double>(0.0);
        });
    // A failed formula reads as empty; the value stored beneath it does not show through.
    if (!v) return {};
    return {ValueType::Number, *v, {}};
  }
  if (!bands.empty()) {
    double figure = 0;
    if (BandFigure(c, r, figure)) return {ValueType::Number, StoredNumber(FormatAt(c, r).kind, figure), {}};
  }
  const Cell* cell = Find(c, r);
  return cell ? CellValueOf(*cell) : CellValue{};
}

bool Sheet::Data::BandsMeet(const Block& block) const {
  const Span s = Clip(block, cols, rows);
  if (s.empty()) return false;
  for (const auto& band : bands) {
    if (s.r2 < band->FirstRow() || s.r1 > band->LastRow()) continue;
    const std::vector<int>& bc = band->Cols();
    // This needs the band's columns in ascending order. A band on columns 2, 5 and 9 does not meet
    // a block of columns 3 to 4: the first column not below 3 is 5, which is past 4.
    const auto at = std::lower_bound(bc.begin(), bc.end(), s.c1);
    if (at != bc.end() && *at <= s.c2) return true;
  }
  return false;
}

// Writes every band into the cells, not just the one that was touched. Bands are written in the
// order they were added, so where two overlap the later figure stays.
void Sheet::Data::Materialize() {
  if (bands.empty()) return;
  ++version;
  // The list must be empty before the first write: WriteNumber goes through Touch, which would
  // otherwise find the band and come back here.
  const std::vector<std::shared_ptr<const FigureBand>> was = std::move(bands);
  bands.clear();
  bandNeedsValid = false;
  for (const auto& band : was) {
    const std::vector<int>& bc = band->Cols();
    for (size_t k = 0; k < bc.size(); ++k) {
      std::vector<Cell>& column = cells[static_cast<size_t>(bc[k])];
      if (column.size() < static_cast<size_t>(band->LastRow()) + 1)
        column.resize(static_cast<size_t>(band->LastRow()) + 1);
      for (int i = 0; i < band->RowCount(); ++i)
        WriteNumber(bc[k], band->FirstRow() + i, band->Figure(k, static_cast<size_t>(i)));
    }
  }
  // The cells now hold what the bands showed; their widths are measured as cells from now on.
  needsValid = false;
  grownValid = false;
}

// Unlike a reference inside a formula, where an empty plain cell counts as 0, an empty cell gives
// no number here.
std::optional<double> Sheet::Data::NumberAt(int c, int r, int depth) const {
  const CellValue v = ValueAt(c, r, depth);
  if (v.type == ValueType::Number) return v.number;
  if (v.type == ValueType::Text) return ReadNumberText(v.text);
  return std::nullopt;
}

// Only numbers follow the format; a text is shown as stored even in a Number cell. A number in a
// Text, StaticText or Picture format gets the general form, without fixed decimals.
std::string Sheet::Data::FormatValue(const CellValue& v, const CellFormat& format) const {
  switch (v.type) {
    case ValueType::Empty: return {};
    case ValueType::Text: return std::string(v.text);
    case ValueType::Number: break;
  }
  switch (format.kind) {
    case CellKind::Number:
    case CellKind::Currency:
      if (format.dollarSign) return FormatPicture(v.number, CurrencyPicture(format.decimals, format.separator));
      return FixedNumberText(v.number, format.decimals, format.separator);
    case CellKind::CheckBox: return v.number != 0 ? "1" : "0";
    case CellKind::Text:
    case CellKind::StaticText:
    case CellKind::Picture: break;
  }
  return GeneralNumber(v.number);
}

std::string Sheet::Data::Display(int c, int r) const {
  if (!InSheet(c, r)) return {};
  if (c == 0 || r == 0) {
    const Cell* cell = Find(c, r);
    // A heading's own value goes before the automatic letters or numbers, and is shown with the
    // default format, whatever format is set on it. The corner cell has no automatic text.
    if (cell && ValueLive(*cell) && cell->type != ValueType::Empty) return FormatValue(ValueAt(c, r, 0), CellFormat{});
    if (r == 0 && c >= 1 && autoColHeadings) return ColumnLetters(c);
    if (c == 0 && r >= 1 && autoRowHeadings) return std::to_string(r);
    return {};
  }
  const CellFormat& format = FormatAt(c, r);
  // A picture cell keeps its text but shows only its picture.
  if (format.kind == CellKind::Picture) return {};
  return FormatValue(ValueAt(c, r, 0), format);
}

// ---- Sheet: values

void Sheet::SetText(int c, int r, std::string_view text) {
  assert(d_->InSheet(c, r) && "write outside the sheet");
  if (!d_->InSheet(c, r)) return;
  // Observers hear of the write only when it reports a change, which spares them equal texts
  // during a rewrite.
  if (d_->WriteText(c, r, text)) NotifyCells(Block::Cell(c, r));
}

void Sheet::SetNumber(int c, int r, double value) {
  assert(d_->InSheet(c, r) && "write outside the sheet");
  if (!d_->InSheet(c, r)) return;
  if (d_->WriteNumber(c, r, value)) NotifyCells(Block::Cell(c, r));
}

void Sheet::ClearCell(int c, int r) {
  assert(d_->InSheet(c, r) && "write outside the sheet");
  if (!d_->InSheet(c, r)) return;
  if (d_->Erase(c, r)) NotifyCells(Block::Cell(c, r));
}

// Grows the columns ahead of many writes so that they need not be enlarged piece by piece. It
// never shrinks one, and the extra place is for row 0, the heading.
void Sheet::SizeColumns(int c1, int c2, int rows) {
  const auto size = static_cast<size_t>(std::clamp(rows, 0, d_->rows)) + 1;
  for (int c = std::max(c1, 0); c <= std::min(c2, d_->cols); ++c) {
    std::vector<Cell>& column = d_->cells[static_cast<size_t>(c)];
    if (column.size() < size) column.resize(size);
  }
}

void Sheet::SetFigureBand(std::shared_ptr<const FigureBand> band) {
  if (!band || band->Cols().empty() || band->RowCount() == 0) return;
  assert(band->FirstRow() >= 1 && band->LastRow() <= d_->rows && band->Cols().front() >= 1 &&
         band->Cols().back() <= d_->cols && "a band lies within the sheet");
  if (band->FirstRow() < 1 || band->LastRow() > d_->rows || band->Cols().front() < 1 || band->Cols().back() > d_->cols)
    return;
  // The bounds are taken before the band is moved into the list; `band` is empty after that.
  const Block bounds = Block::Range(band->Cols().front(), band->FirstRow(), band->Cols().back(), band->LastRow());
  ++d_->version;
  d_->bands.push_back(std::move(band));
  d_->bandNeedsValid = false;
  // Formulas may read the band's cells or lie over them: cells keep every rule of theirs.
  if (!d_->formulas.empty()) {
    d_->Materialize();
    NotifyCells(bounds);
    return;
  }
  // The band's widths are its own (MeasureBands): no cell of the block is to be measured again.
  d_->grownValid = false;
  // During a rewrite the change is only noted in a flag, and the observer is not called from here.
  if (d_->rewriteMark != 0) {
    d_->rewriteCellsChanged = true;
  } else if (d_->observer) {
    d_->observer->CellsChanged(bounds);
  }
}

void Sheet::MaterializeBands() { d_->Materialize(); }

int Sheet::FigureBandCount() const { return static_cast<int>(d_->bands.size()); }

size_t Sheet::FigureBandBytes() const {
  size_t bytes = 0;
  for (const auto& band : d_->bands) bytes += band->Bytes();
  return bytes;
}

CellValue Sheet::Value(int c, int r) const { return d_->ValueAt(c, r, 0); }

std::string Sheet::DisplayText(int c, int r) const { return d_->Display(c, r); }

std::optional<double> Sheet::Number(int c, int r) const { return d_->NumberAt(c, r, 0); }

bool Sheet::IsEmpty(int c, int r) const { return d_->ValueAt(c, r, 0).IsEmpty(); }

int Sheet::LastUsedRow() const {
  size_t last = 0;
  for (const auto& band : d_->bands) last = std::max(last, static_cast<size_t>(band->LastRow()));
  for (size_t c = 1; c < d_->cells.size(); ++c) {
    const std::vector<Cell>& column = d_->cells[c];
    // Each column is searched from its end down to the row after the best one so far, so later
    // columns cost less. With 10 stored cells and `last` at 4, rows 9 to 5 are looked at. Row 0,
    // the heading, is never reached. Cells that have only a formula do not count.
    for (size_t r = column.size(); r-- > last + 1;) {
      if (column[r].type != ValueType::Empty && d_->ValueLive(column[r])) {
        last = r;
        break;
      }
    }
  }
  return static_cast<int>(last);
}

int Sheet::LastUsedCol() const {
  const int lastRow = LastUsedRow();
  if (lastRow == 0) return 0;
  int bandCol = 0;
  for (const auto& band : d_->bands) bandCol = std::max(bandCol, band->Cols().back());
  for (int c = d_->cols; c >= 1; --c) {
    // The search runs from right to left, so once it reaches the rightmost band column that column
    // is the answer and no cells need reading.
    if (c <= bandCol) return c;
    const std::vector<Cell>& column = d_->cells[static_cast<size_t>(c)];
    const size_t end = std::min(column.size(), static_cast<size_t>(lastRow) + 1);
    for (size_t r = 1; r < end; ++r) {
      if (column[r].type != ValueType::Empty && d_->ValueLive(column[r])) return c;
    }
    // A computed column counts when its formula reaches the used rows.
    if (!d_->formulas.empty()) {
      for (int r = 1; r <= lastRow; ++r) {
        if (d_->FormulaAt(c, r)) return c;
      }
    }
  }
  return 0;
}

// Clears values only; formulas stay, and the columns keep their length. Any rewrite under way is
// given up first.
void Sheet::ClearValues(const Block& block) {
  d_->AbandonRewrite();
  // A band cleared whole goes at once; one cleared in part becomes cells first.
  const Span s = Clip(block, d_->cols, d_->rows);
  // These bands are dropped before the test below, so that clearing the whole sheet does not first
  // turn them into cells.
  std::erase_if(d_->bands, [&](const auto& band) {
    return !s.empty() && s.r1 <= band->FirstRow() && s.r2 >= band->LastRow() && s.c1 <= band->Cols().front() &&
           s.c2 >= band->Cols().back();
  });
  d_->bandNeedsValid = false;
  if (d_->BandsMeet(block)) d_->Materialize();
  for (int c = s.c1; c <= s.c2; ++c) {
    std::vector<Cell>& column = d_->cells[static_cast<size_t>(c)];
    const size_t end = std::min(column.size(), static_cast<size_t>(s.r2) + 1);
    for (size_t r = static_cast<size_t>(s.r1); r < end; ++r) {
      column[r].number = 0;
      column[r].type = ValueType::Empty;
    }
  }
  NotifyCells(block);
}

}  // namespace tavri
