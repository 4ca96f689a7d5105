/*
 * Cuts a grid into printed pages once, in the constructor: first the orientation and scale, then
 * the row and column bands that fit the resulting body, then one page for each pairing of a row
 * band with a column band. The band makers read body() and scale_, so ChooseOrientation must run
 * before them. The later lookups only search the finished bands.
 */
#include "base/paginator.h"

#include "base/sheet_print.h"

#include <algorithm>
#include <utility>

namespace tavri {

namespace {

double MarginOf(int m) { return PrintSettings::Effective(m); }

// Lengths summed in twips pick up rounding noise; a band that fits to within this still fits.
constexpr double kSlack = 1e-6;

}  // namespace

Paginator::Paginator(PaginatorInput input) : in_(std::move(input)) {
  ChooseOrientation();
  MakeRowBands();
  MakeColumnBands();
  int n = 0;
  // Column bands are the outer loop, so numbers run down the rows before moving across. pageOf
  // computes page numbers from this order, so the two must change together.
  for (const Band& cb : columnBands_)
    for (const Band& rb : rowBands_) pages_.push_back({++n, rb.begin, rb.end, cb.begin, cb.end});
}

double Paginator::marginLeft() const { return MarginOf(in_.margins.left); }
double Paginator::marginRight() const { return MarginOf(in_.margins.right); }
double Paginator::marginTop() const { return MarginOf(in_.margins.top); }
double Paginator::marginBottom() const { return MarginOf(in_.margins.bottom); }

double Paginator::paperWidth() const {
  return orientation_ == PageOrientation::Portrait ? in_.paper.width : in_.paper.height;
}
double Paginator::paperHeight() const {
  return orientation_ == PageOrientation::Portrait ? in_.paper.height : in_.paper.width;
}

PageRect Paginator::header() const {
  return {marginLeft(), marginTop(), paperWidth() - marginLeft() - marginRight(), in_.headerHeight};
}

PageRect Paginator::footer() const {
  return {marginLeft(), paperHeight() - marginBottom() - in_.footerHeight, paperWidth() - marginLeft() - marginRight(),
          in_.footerHeight};
}

PageRect Paginator::body() const {
  double top = marginTop() + in_.headerHeight;
  double bottom = paperHeight() - marginBottom() - in_.footerHeight;
  // Clamped at zero, so margins larger than the paper give an empty body instead of negative
  // lengths; rows or columns that have any size then go one to a band.
  return {marginLeft(), top, std::max(0.0, paperWidth() - marginLeft() - marginRight()), std::max(0.0, bottom - top)};
}

// Smart fit compares the scale each paper side allows. With 720 twip margins on 12240 by 15840
// paper, columns needing 12000 get 10800 / 12000 = 0.9 in portrait and a capped 1 in landscape, so
// landscape wins.
void Paginator::ChooseOrientation() {
  orientation_ = in_.orientation;
  scale_ = 1;
  if (!in_.smartFit) return;
  double needed = in_.headingColumnWidth;
  for (const PrintColumn& c : in_.columns) needed += std::max(0.0, c.width);
  auto scaleFor = [&](double paperSide) {
    double avail = paperSide - marginLeft() - marginRight();
    if (needed <= 0) return 1.0;
    if (avail <= 0) return 0.0;
    return std::min(1.0, avail / needed);
  };
  double portrait = scaleFor(in_.paper.width);
  double landscape = scaleFor(in_.paper.height);
  // Portrait wins a tie: a grid that fits both ways prints as people expect a page.
  if (landscape > portrait) {
    orientation_ = PageOrientation::Landscape;
    scale_ = landscape;
  } else {
    orientation_ = PageOrientation::Portrait;
    scale_ = portrait;
  }
  if (scale_ <= 0) scale_ = 1;  // margins wider than the paper: nothing can fit, print unscaled
  // The floor overrides the fit: columns needing 28800 would get 0.5 in landscape, but with a
  // floor of 0.6 they print at 0.6 and MakeColumnBands spreads them over several pages.
  if (scale_ < in_.smallestFitScale) {
    orientation_ = PageOrientation::Landscape;
    scale_ = std::min(1.0, in_.smallestFitScale);
  }
}

void Paginator::MakeRowBands() {
  // Row heights are unscaled while body() is in paper twips, hence the division: a body of 12960
  // at scale 0.5 holds 25920 of rows. The repeated heading shrinks with the grid, so it comes off
  // after dividing.
  double capacity = body().height / scale_ - in_.headingRowHeight;
  int n = static_cast<int>(in_.rows.size());
  int i = 0;
  while (i < n) {
    // The first row is taken without a test, so every turn advances and a row taller than the page
    // cannot stall the loop.
    Band b{i, i + 1};
    double used = std::max(0.0, in_.rows[static_cast<size_t>(i)].height);
    while (b.end < n) {
      const PrintRow& r = in_.rows[static_cast<size_t>(b.end)];
      if (r.breakBefore) break;
      double h = std::max(0.0, r.height);
      if (used + h > capacity + kSlack) break;
      used += h;
      ++b.end;
    }
    rowBands_.push_back(b);
    i = b.end;
  }
  // One empty band keeps the constructor's nested loops from producing no page at all.
  if (rowBands_.empty()) rowBands_.push_back({0, 0});
}

void Paginator::MakeColumnBands() {
  // Under smart fit this can equal the columns' total width except for rounding, and kSlack then
  // keeps the last column from spilling onto another page.
  double capacity = body().width / scale_ - in_.headingColumnWidth;
  int n = static_cast<int>(in_.columns.size());
  int i = 0;
  while (i < n) {
    Band b{i, i + 1};
    double used = std::max(0.0, in_.columns[static_cast<size_t>(i)].width);
    while (b.end < n) {
      double w = std::max(0.0, in_.columns[static_cast<size_t>(b.end)].width);
      if (used + w > capacity + kSlack) break;
      used += w;
      ++b.end;
    }
    columnBands_.push_back(b);
    i = b.end;
  }
  if (columnBands_.empty()) columnBands_.push_back({0, 0});
}

// The index in in_.rows of the first printed row at or after this one decides the band: with rows
// 1, 2 and 5 printed, row 3 gives the band of row 5.
int Paginator::RowBandOf(int row) const {
  // Rows are in print order, which is ascending grid order.
  auto it = std::lower_bound(in_.rows.begin(), in_.rows.end(), row,
                             [](const PrintRow& r, int value) { return r.row < value; });
  if (it == in_.rows.end()) return -1;
  int index = static_cast<int>(it - in_.rows.begin());
  for (size_t b = 0; b < rowBands_.size(); ++b)
    if (index < rowBands_[b].end) return static_cast<int>(b);
  return -1;
}

int Paginator::nextPageTop(int row) const {
  int band = RowBandOf(row);
  if (band < 0 || band + 1 >= static_cast<int>(rowBands_.size())) return -1;
  return in_.rows[static_cast<size_t>(rowBands_[static_cast<size_t>(band) + 1].begin)].row;
}

int Paginator::pageOf(int row, int column) const {
  int band = RowBandOf(row);
  if (band < 0) return 0;
  int columnBand = 0;
  for (size_t i = 0; i < in_.columns.size(); ++i) {
    if (in_.columns[i].column != column) continue;
    for (size_t b = 0; b < columnBands_.size(); ++b)
      if (static_cast<int>(i) < columnBands_[b].end) {
        columnBand = static_cast<int>(b);
        break;
      }
    break;
  }
  // With 3 row bands, the top band of the second column band is page 1 * 3 + 0 + 1 = 4.
  return columnBand * static_cast<int>(rowBands_.size()) + band + 1;
}

}  // namespace tavri
