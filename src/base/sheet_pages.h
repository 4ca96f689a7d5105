// Printing a Sheet: the pages its print settings give, and each page drawn on a Canvas with
// cells, headings, grid lines, borders, colours, header and footer.
//
// Pagination uses the sheet's own measures (widths in twips through its TextMeasure, row
// heights), so the page count a command shows before printing is the one that prints. On a
// page the canvas is scaled to the paper in twips; the grid part is drawn in the grid's twips,
// shrunk by the smart-fit scale.
#pragma once

#include <optional>
#include <vector>

#include "base/dates.h"
#include "base/paginator.h"
#include "base/sheet.h"
#include "base/ui.h"

namespace tavri {

class Canvas;

// Smart fit shrinks a grid's text to no less than this (points): a wider grid prints across pages.
inline constexpr double kSmallestFitPoints = 6;

// The cells a printout covers, from 1; empty (c2 < c1 or r2 < r1) when nothing is to print.
struct PrintArea {
  int c1 = 1;
  int r1 = 1;
  int c2 = 0;
  int r2 = 0;
  bool empty() const { return c2 < c1 || r2 < r1; }
};

// The used part or the whole sheet, cut to the settings' block when the range is a block.
PrintArea SheetPrintArea(const Sheet& sheet);

// The footer the grids print: the model's path, five blanks and the date on the left, the page
// number on the right. Built from parts, so the "/" of paths and dates prints as written.
HeaderFooter ModelFooter(const std::string& modelPath);

// The printer dialog's answers put into the print settings: copies, all or selection (the
// selected block must already be in settings.block), the page range and the orientation.
// Smart fit is the caller's to decide.
void ApplyPrintChoice(PrintSettings& settings, const PrintChoice& choice);

// The printer dialog opened on the document's paper. The answer carries the paper the user chose
// there, or the document's when the dialog was left on it or does not say which paper it is on,
// so that a print keeps the pages its preview and page check counted. Nothing on Cancel.
std::optional<PrintChoice> PrinterDialogOnPaper(Ui& ui, PrintDialogRequest request, PaperSize paper);

// How every print of the program asks its printer dialog, so that all print on one paper: the
// dialog opens on the paper in force (the session's), and a paper picked there is the one in force
// from then on, for this print and every later one, whichever window prints.
std::optional<PrintChoice> PrinterDialogOnPaperInForce(Ui& ui, PrintDialogRequest request, PaperSize& inForce);

class SheetPages {
 public:
  // The sheet must outlive this object; it reads the sheet's print settings once. The pages are
  // laid out on the settings' paper, or on the paper given.
  explicit SheetPages(const Sheet& sheet);
  SheetPages(const Sheet& sheet, PaperSize paper);

  const Paginator& paginator() const { return paginator_; }
  int pageCount() const { return paginator_.pageCount(); }
  int nextPageTop(int row) const { return paginator_.nextPageTop(row); }
  const PrintArea& area() const { return area_; }

  // The pages the settings' range asks for, in order: every page, the page of the active cell,
  // or the page range cut to the pages there are (a range beyond them prints nothing).
  std::vector<int> PagesToPrint() const;

  void DrawPage(Canvas& canvas, int page, const Date& today) const;
  // The pages to print, the settings' copies times, a new page before all but the first.
  // Returns the number of pages drawn.
  int Print(Canvas& canvas, const Date& today) const;

 private:
  void DrawHeaderFooter(Canvas& canvas, const HeaderFooter& hf, const PageRect& rect, int page,
                        const Date& today) const;
  void DrawGrid(Canvas& canvas, const PrintedPage& page) const;
  void DrawCellText(Canvas& canvas, int c, int r, double x, double y, double w, double h, double clipLeft,
                    double clipRight, const CellStyle& style) const;
  // Whether the cell's text runs on to the right (or to the left) of it.
  bool RunsOnToward(int c, int r, const CellStyle& style, bool right) const;

  const Sheet& sheet_;
  PrintSettings settings_;
  PrintArea area_;
  Paginator paginator_;
};

}  // namespace tavri
