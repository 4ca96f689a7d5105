// A Sheet written afresh over what it shows, paying only for what differs.
//
// Design note: a rewrite gives each value and style it writes the rewrite's mark, and a cell
// counts (to every read) only with the mark, so the sheet reads as written from nothing while
// the old cells stay in place to compare each write with. A write that leaves a cell as it was
// marks it and nothing more; the rest are measured again when a width is next read. At the end,
// the cells left unmarked are cleared and the layout is compared with the one the rewrite began
// with. After every rewrite each cell that holds a value or a style bears the last mark, and a
// new rewrite takes the next one, so an old mark never passes for a new one.
#include <algorithm>

#include "base/sheet_data.h"

namespace tavri {

using sheet_detail::ColInfo;
using sheet_detail::RowInfo;

void Sheet::Data::SaveLooks(bool (&looks)[8]) const {
  const bool now[8] = {colHeaders, rowHeaders, autoColHeadings, autoRowHeadings, gridLines, overflow, colsGrow, false};
  std::copy(std::begin(now), std::end(now), std::begin(looks));
}

void Sheet::Data::NewRewriteMark() {
  rewriteMark = rewriteMark == 255 ? 1 : static_cast<uint8_t>(rewriteMark + 1);
  // What the rewrite kept counts as unwritten too: the cells left so are cleared at the end.
  frameKept = false;
}

Sheet::Data::RewriteEnd Sheet::Data::FinishRewrite() {
  RewriteEnd end;
  if (rewriteMark == 0 || !rewriteStart) return end;
  const uint8_t mark = rewriteMark;
  const RewriteStart& start = *rewriteStart;

  // The cells the rewrite left unwritten are gone; so is what lies beyond its counts. A kept
  // frame left none unwritten: every cell bore the mark the rewrite took on.
  const size_t keepCols = static_cast<size_t>(cols) + 1;
  const size_t keepRows = static_cast<size_t>(rows) + 1;
  if (cells.size() > keepCols) cells.resize(keepCols);
  for (size_t c = 0; c < cells.size() && !frameKept; ++c) {
    std::vector<Cell>& column = cells[c];
    if (column.size() > keepRows) {
      column.resize(keepRows);
      if (column.capacity() > 2 * keepRows + 16) column.shrink_to_fit();
    }
    for (size_t r = 0; r < column.size(); ++r) {
      Cell& cell = column[r];
      bool changed = false;
      if (cell.valueMark != mark && cell.type != ValueType::Empty) {
        cell.number = 0;
        cell.type = ValueType::Empty;
        changed = true;
      }
      if (cell.styleMark != mark && cell.attrs != 0) {
        cell.attrs = 0;
        changed = true;
      }
      if (changed) {
        MarkChanged(Block::Cell(static_cast<int>(c), static_cast<int>(r)));
        end.cells = true;
      }
    }
  }

  bool looks[8];
  SaveLooks(looks);
  const bool everything = start.cols != cols || start.rows != rows || start.measure != measure ||
                          !(start.base == base) || start.looks[5] != overflow || start.looks[6] != colsGrow;
  end.layout = everything || !std::equal(std::begin(looks), std::end(looks), std::begin(start.looks)) ||
               start.frozenRows != frozenRows || start.frozenCols != frozenCols;
  if (everything) {
    needsValid = false;
  } else {
    for (int c = 0; c <= cols; ++c) {
      const ColInfo& was = start.colInfo[static_cast<size_t>(c)];
      const ColInfo& now = colInfo[static_cast<size_t>(c)];
      if (was.attrs != now.attrs && c >= 1) {
        MarkChanged(Block::Cols(c, c));
        end.cells = true;
      }
      if (was.width != now.width || was.hidden != now.hidden) end.layout = true;
      // The run-on texts a column held as set were not kept (sheet.cpp, MeasureRows).
      if (now.width < was.width) needsValid = false;
    }
    for (int r = 0; r <= rows; ++r) {
      const auto at = static_cast<size_t>(r);
      const RowInfo was = at < start.rowInfo.size() ? start.rowInfo[at] : RowInfo{};
      const RowInfo now = at < rowInfo.size() ? rowInfo[at] : RowInfo{};
      if ((was.attrs != now.attrs || was.hidden != now.hidden) && r >= 1) {
        MarkChanged(Block::Rows(r, r));
        end.cells = true;
      }
      if (was.height != now.height || was.hidden != now.hidden || was.pageBreak != now.pageBreak) end.layout = true;
    }
  }
  // A band is not compared figure by figure: one there before or now shows anew.
  if (!rewriteBands.empty() || !bands.empty()) {
    end.cells = true;
    bandNeedsValid = false;
  }
  rewriteBands.clear();
  end.cells = end.cells || rewriteCellsChanged;
  if (end.cells || end.layout) grownValid = false;
  lastRewriteMark = mark;
  rewriteMark = 0;
  rewriteCellsChanged = false;
  rewriteStart.reset();
  frameKept = false;
  ++version;
  hasFrame = rewriteFrameKey.has_value();
  if (hasFrame) {
    frameKey = std::move(*rewriteFrameKey);
    frameVersion = version;
  }
  rewriteFrameKey.reset();
  return end;
}

void Sheet::Data::AbandonRewrite() {
  if (rewriteMark == 0) return;
  FinishRewrite();
  hasFrame = false;
  rewriteDepth = 0;
  needsValid = false;
  grownValid = false;
  if (observer) observer->LayoutChanged();
}

void Sheet::BeginRewrite() {
  Data& d = *d_;
  if (d.rewriteDepth++ > 0) return;
  // Formulas and pictures live in tables that a fresh sheet starts without.
  if (!d.formulas.empty() || !d.pictures.empty()) return;
  Data::RewriteStart start;
  start.cols = d.cols;
  start.rows = d.rows;
  start.colInfo = d.colInfo;
  start.rowInfo = d.rowInfo;
  start.base = d.base;
  start.measure = d.measure;
  d.SaveLooks(start.looks);
  start.frozenRows = d.frozenRows;
  start.frozenCols = d.frozenCols;
  d.rewriteStart = std::move(start);
  d.rewriteBands = std::move(d.bands);
  d.bands.clear();
  d.rewriteMark = d.lastRewriteMark == 255 ? 1 : static_cast<uint8_t>(d.lastRewriteMark + 1);
  d.rewriteCellsChanged = false;
  d.rewriteStartVersion = d.version;
  d.rewriteFrameKey.reset();
  d.frameKept = false;
}

void Sheet::SetFrameKey(std::string key) {
  Data& d = *d_;
  if (d.rewriteMark != 0) {
    d.rewriteFrameKey = std::move(key);
    return;
  }
  // Written outside a rewrite, the cells bear no mark yet: they take the one a rewrite would
  // have left them, so that a rewrite keeping the frame finds each of them written.
  const uint8_t mark = d.lastRewriteMark == 255 ? 1 : static_cast<uint8_t>(d.lastRewriteMark + 1);
  for (std::vector<sheet_detail::Cell>& column : d.cells) {
    for (sheet_detail::Cell& cell : column) {
      cell.valueMark = mark;
      cell.styleMark = mark;
    }
  }
  d.lastRewriteMark = mark;
  d.frameKey = std::move(key);
  d.frameVersion = d.version;
  d.hasFrame = true;
}

bool Sheet::KeepFrame(const std::string& key) {
  Data& d = *d_;
  if (d.rewriteMark == 0 || d.rewriteDepth != 1 || !d.rewriteStart || !d.hasFrame ||
      d.frameVersion != d.rewriteStartVersion || d.frameKey != key || d.version != d.rewriteStartVersion)
    return false;
  // The rewrite takes on the mark every cell bears since the frame was written; the bands it
  // found are gone as in any rewrite, and the writer sets its figures anew.
  d.rewriteMark = d.lastRewriteMark;
  d.frameKept = true;
  return true;
}

void Sheet::EndRewrite() {
  Data& d = *d_;
  if (d.rewriteDepth == 0) return;  // ended already as a change of everything
  if (--d.rewriteDepth > 0) return;
  const Data::RewriteEnd end = d.FinishRewrite();
  if (!d.observer) return;
  if (end.layout) {
    d.observer->LayoutChanged();
  } else if (end.cells) {
    d.observer->CellsChanged(Block::All());
  }
}

}  // namespace tavri
