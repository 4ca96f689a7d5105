// Pages of a grid printout: which rows and columns each page holds, worked out from the paper,
// the margins, the orientation, the header and footer heights, the row heights and the widths.
//
// All lengths are twips (1440 to the inch). Rows never split: a row goes whole onto the next page
// when it does not fit, and a row taller than a page gets a page of its own (clipped there).
// Columns that do not fit across go to further pages, a band of columns at a time: every row
// page of the first band prints first, then every row page of the next band.
#pragma once

#include <cstddef>
#include <vector>

namespace tavri {

enum class PageOrientation { Portrait, Landscape };

// Margins in twips; a negative margin is unset and counts as 720 twips (half an inch).
struct PageMargins {
  int left = -1;
  int right = -1;
  int top = -1;
  int bottom = -1;
};

// The paper in portrait; US Letter unless the printer says otherwise (the program starts its one
// paper of every print from the default printer's).
struct PaperSize {
  double width = 12240;
  double height = 15840;

  friend bool operator==(const PaperSize&, const PaperSize&) = default;
};

struct PrintRow {
  int row = 0;  // the grid's row number
  double height = 0;
  bool breakBefore = false;  // this row starts a page
};

struct PrintColumn {
  int column = 0;  // the grid's column number
  double width = 0;
};

struct PaginatorInput {
  PaperSize paper;
  PageMargins margins;
  PageOrientation orientation = PageOrientation::Portrait;
  // The orientation and the scale (never above 1) at which all columns fit across one page,
  // portrait when both give the same scale; the orientation above is then ignored.
  bool smartFit = false;
  // Smart fit shrinks no further than this: a grid wider still prints at it across as many pages
  // as it needs, in landscape, rather than in type too small to read.
  double smallestFitScale = 0;
  double headerHeight = 0;  // the header's lines, below the top margin
  double footerHeight = 0;  // the footer's lines, above the bottom margin
  // Headings repeated on every page: the column headings row and the row headings column
  // (0 when they are not printed).
  double headingRowHeight = 0;
  double headingColumnWidth = 0;
  std::vector<PrintRow> rows;        // in print order, hidden rows left out
  std::vector<PrintColumn> columns;  // in print order, hidden columns left out
};

struct PageRect {
  double left = 0;
  double top = 0;
  double width = 0;
  double height = 0;
};

// One printed page: the rows [rowBegin, rowEnd) and columns [columnBegin, columnEnd) of the
// input (indices into PaginatorInput::rows and ::columns).
struct PrintedPage {
  int number = 0;  // from 1
  int rowBegin = 0;
  int rowEnd = 0;
  int columnBegin = 0;
  int columnEnd = 0;
};

class Paginator {
 public:
  explicit Paginator(PaginatorInput input);

  // An empty grid still prints one page, carrying the header and footer.
  int pageCount() const { return static_cast<int>(pages_.size()); }
  // The first row of the page below the one that holds `row` (a grid row number), or -1 when
  // that page is the last one down. A row left out of the printout counts with the next row
  // printed after it.
  int nextPageTop(int row) const;
  // The page (from 1) holding a grid cell, in the first column band when the column is not
  // printed; 0 when the row lies after every printed row.
  int pageOf(int row, int column) const;

  const PrintedPage& page(int number) const { return pages_.at(static_cast<std::size_t>(number - 1)); }
  const std::vector<PrintedPage>& pages() const { return pages_; }
  const PaginatorInput& input() const { return in_; }

  PageOrientation orientation() const { return orientation_; }
  double scale() const { return scale_; }
  // The paper as printed (landscape swaps the sides).
  double paperWidth() const;
  double paperHeight() const;
  // Where the header, the grid and the footer go on the paper, in twips of the paper. The grid's
  // own lengths are multiplied by scale() to land in body().
  PageRect header() const;
  PageRect body() const;
  PageRect footer() const;
  double marginLeft() const;
  double marginRight() const;
  double marginTop() const;
  double marginBottom() const;

 private:
  struct Band {
    int begin = 0;
    int end = 0;
  };
  void ChooseOrientation();
  void MakeRowBands();
  void MakeColumnBands();
  int RowBandOf(int row) const;

  PaginatorInput in_;
  PageOrientation orientation_ = PageOrientation::Portrait;
  double scale_ = 1;
  std::vector<Band> rowBands_;
  std::vector<Band> columnBands_;
  std::vector<PrintedPage> pages_;
};

}  // namespace tavri
