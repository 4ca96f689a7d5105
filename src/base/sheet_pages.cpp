/*
 * Turns a sheet and its print settings into drawn pages. Building the object cuts the sheet to the
 * cells to print and measures its visible rows, columns, headings, header and footer for a
 * Paginator; the page ranges, rectangles and scale it gives back then steer the drawing. Printing
 * goes through the chosen pages once for each copy, and a page is drawn from the outside in:
 * header and footer on the paper's scale, then the grid on its own scale, then the cells. Scale,
 * clip, font and pen are state of the shared canvas, so the order of the calls matters.
 */
#include "base/sheet_pages.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "base/canvas.h"
#include "base/number_fit.h"

namespace tavri {

namespace {

constexpr Rgb kGridLineColour{192, 192, 192};
constexpr Rgb kHeadingShade{224, 224, 224};
// Space between a header or footer and the grid, and inside a cell beside its text.
constexpr double kHeaderGap = 120;
constexpr double kCellPad = 30;
constexpr double kCheckBoxSide = 180;

double RowHeightOf(const Sheet& sheet, int r) {
  int h = sheet.RowHeight(r);
  return h > 0 ? h : sheet.Measure().LineHeight(sheet.SheetFont());
}

// Only the name and the size fall back to the sheet's font. Bold, italic and the rest come from
// the run alone, so a plain run prints plain even where the sheet's font is bold.
FontSpec RunFontOf(const Sheet& sheet, const HeaderFooterRun& run) {
  FontSpec sheetFont = sheet.SheetFont();
  FontSpec f;
  f.name = run.fontName.empty() ? sheetFont.name : run.fontName;
  f.size = run.fontSize > 0 ? run.fontSize : sheetFont.size;
  f.bold = run.bold;
  f.italic = run.italic;
  f.underline = run.underline;
  f.strikeout = run.strikeout;
  return f;
}

double LineHeightOf(const Sheet& sheet, const HeaderFooterLine& line) {
  double h = 0;
  for (const auto* part : {&line.left, &line.center, &line.right})
    for (const HeaderFooterRun& run : *part) h = std::max(h, sheet.Measure().LineHeight(RunFontOf(sheet, run)));
  // An empty line keeps its place, one line of the sheet's font.
  return h > 0 ? h : sheet.Measure().LineHeight(sheet.SheetFont());
}

// The gap counts once for the whole block, not for each line, and an empty header or footer takes
// no room at all.
double HeightOf(const Sheet& sheet, const HeaderFooter& hf) {
  if (hf.empty()) return 0;
  double h = kHeaderGap;
  for (const HeaderFooterLine& line : hf.lines) h += LineHeightOf(sheet, line);
  return h;
}

PaginatorInput MakeInput(const Sheet& sheet, const PrintSettings& s, const PrintArea& area, PaperSize paper) {
  PaginatorInput in;
  in.paper = paper;
  in.margins = {s.marginLeft, s.marginRight, s.marginTop, s.marginBottom};
  in.orientation =
      s.orientation == PrintOrientation::Landscape ? PageOrientation::Landscape : PageOrientation::Portrait;
  in.smartFit = s.smartFit;
  // A grid shrunk to fit one page across keeps its text at a size people can read.
  const double points = sheet.SheetFont().size;
  // A 12-point sheet font gives 6 / 12 = 0.5 as the smallest scale. With a size of zero the field
  // keeps its default, and nothing is divided by zero.
  if (points > 0) in.smallestFitScale = kSmallestFitPoints / points;
  in.headerHeight = HeightOf(sheet, s.header);
  in.footerHeight = HeightOf(sheet, s.footer);
  // Row 0 and column 0 hold the headings and are measured apart from the area, which starts at 1.
  // DrawGrid takes a size above zero as the sign that headings are drawn.
  if (s.colHeaders) in.headingRowHeight = RowHeightOf(sheet, 0);
  if (s.rowHeaders) in.headingColumnWidth = sheet.ColWidthTwips(0);
  // Hidden rows and columns are left out, so a page's row and column ranges are indexes into these
  // lists, not sheet numbers: with column 2 hidden, index 1 holds column 3. Go through the entry's
  // own row or column to reach a cell.
  if (!area.empty()) {
    for (int r = area.r1; r <= area.r2; ++r)
      if (!sheet.RowHidden(r)) in.rows.push_back({r, RowHeightOf(sheet, r), sheet.PageBreakBefore(r)});
    for (int c = area.c1; c <= area.c2; ++c)
      if (!sheet.ColHidden(c)) in.columns.push_back({c, static_cast<double>(sheet.ColWidthTwips(c))});
  }
  return in;
}

std::string RunText(const HeaderFooterRun& run, int page, const Date& today) {
  switch (run.field) {
    case HeaderFooterRun::Field::PageNumber: return std::to_string(page);
    case HeaderFooterRun::Field::Date: return ShortDate(today);
    case HeaderFooterRun::Field::Text: break;
  }
  return run.text;
}

double PenFor(BorderLine line) {
  switch (line) {
    case BorderLine::Thin: return 1;
    case BorderLine::Medium: return 2;
    case BorderLine::Thick: return 3;
    case BorderLine::None: break;
  }
  return 0;
}

// Lines of a multi-line cell: its own line ends, and words wrapped to the width.
std::vector<std::string> WrapLines(Canvas& canvas, const std::string& text, double width) {
  std::vector<std::string> out;
  size_t start = 0;
  // The test is <= so that a text ending in a line break gives a last empty line: "a\n" yields "a"
  // and "". An empty text yields one empty line.
  while (start <= text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    std::string para = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    std::string line;
    size_t p = 0;
    while (p < para.size()) {
      size_t q = para.find(' ', p);
      // The word keeps the space after it, so "ab cd" splits into "ab " and "cd" and the pieces
      // join up again unchanged. That space counts in the measured width too.
      std::string word = para.substr(p, q == std::string::npos ? std::string::npos : q - p + 1);
      std::string trial = line + word;
      // A word wider than the cell gets a line of its own and is not broken. Without the test for
      // an empty line, a blank line would come before it.
      if (!line.empty() && canvas.TextWidth(trial) > width) {
        out.push_back(line);
        line = word;
      } else {
        line = std::move(trial);
      }
      p = q == std::string::npos ? para.size() : q + 1;
    }
    out.push_back(line);
    if (end == std::string::npos) break;
    // "\r\n" is one line end, skipped as two characters; a lone "\r" or "\n" is one as well.
    start = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
  }
  return out;
}

// The end of the printed pages' band of columns that holds column index q.
int ColumnBandEnd(const Paginator& paginator, int q) {
  // The ranges are half open: with bands 0 to 4 and 4 to 7, index 3 gives 4 and index 4 gives 7.
  // An index on no page gives -1.
  for (const PrintedPage& p : paginator.pages())
    if (p.columnBegin <= q && q < p.columnEnd) return p.columnEnd;
  return -1;
}

// Whether a left-aligned text that runs on (its cell and the empty cells after it end the page's
// columns at `room` from its left edge) runs past that edge and fits whole into the empty cells
// that begin the next page's columns: it is then printed whole there, not in two pieces.
bool GoesWholeToNextPage(const Sheet& sheet, const Paginator& paginator, Canvas& canvas, int columnEnd, int c, int r,
                         const CellStyle& style, double room) {
  const std::vector<PrintColumn>& columns = paginator.input().columns;
  // General counts as left here because the callers ask RunsOnToward first, which has already
  // turned numbers away.
  if (style.hAlign != HAlign::Left && style.hAlign != HAlign::General) return false;
  if (columnEnd < 0 || static_cast<size_t>(columnEnd) >= columns.size()) return false;
  double nextRoom = 0;
  const int nextEnd = ColumnBandEnd(paginator, columnEnd);
  // The sum stops at the end of the next band, so a text that would need a third page is not
  // moved. A next page that begins with a filled cell leaves no room, and the text stays where it
  // is.
  for (int q = columnEnd; q < nextEnd && sheet.IsEmpty(columns[static_cast<size_t>(q)].column, r); ++q)
    nextRoom += columns[static_cast<size_t>(q)].width;
  if (nextRoom <= 0) return false;
  FontSpec font = style.font;
  // The font is shrunk just as in DrawCellText, so the width decided on is the width drawn. It
  // stays set on the canvas afterwards.
  font.size = static_cast<float>(font.size * paginator.scale());
  canvas.SetFont(font);
  const double width = canvas.TextWidth(sheet.DisplayText(c, r));
  // With room 1000 here and 1500 on the next page, a text of 1200 moves over whole, one of 900
  // stays, and one of 1600 prints in two pieces.
  return width > room && width <= nextRoom;
}

}  // namespace

PrintArea SheetPrintArea(const Sheet& sheet) {
  const PrintSettings& s = sheet.Print();
  PrintArea a;
  a.c2 = s.usedRangeOnly ? sheet.LastUsedCol() : sheet.ColCount();
  a.r2 = s.usedRangeOnly ? sheet.LastUsedRow() : sheet.RowCount();
  if (s.range == PrintRange::Block) {
    const Block& b = s.block;
    // A block of whole rows keeps the column span found above, and one of whole columns keeps the
    // row span.
    if (!b.WholeRows()) {
      // The block's corners may come in either order. Columns 5 to 2, with 4 columns in the span,
      // give 2 to 4; a block wholly beyond the span ends with c2 below c1, which is an empty area.
      a.c1 = std::max(a.c1, std::min(b.c1, b.c2));
      a.c2 = std::min(a.c2, std::max(b.c1, b.c2));
    }
    if (!b.WholeCols()) {
      a.r1 = std::max(a.r1, std::min(b.r1, b.r2));
      a.r2 = std::min(a.r2, std::max(b.r1, b.r2));
    }
  }
  return a;
}

HeaderFooter ModelFooter(const std::string& modelPath) {
  HeaderFooterLine line;
  line.left = {HeaderFooterRun::Text(modelPath + "     "), HeaderFooterRun::Date()};
  line.right = {HeaderFooterRun::PageNumber()};
  return HeaderFooter{{line}};
}

void ApplyPrintChoice(PrintSettings& settings, const PrintChoice& choice) {
  settings.copies = std::max(1, choice.copies);
  switch (choice.range) {
    case PrintDialogRange::All: settings.range = PrintRange::All; break;
    case PrintDialogRange::Selection: settings.range = PrintRange::Block; break;
    case PrintDialogRange::Pages:
      settings.range = PrintRange::Pages;
      // The page numbers are stored as given; PagesToPrint cuts them to the pages there are.
      settings.firstPage = choice.fromPage;
      settings.lastPage = choice.toPage;
      break;
  }
  settings.orientation = choice.landscape ? PrintOrientation::Landscape : PrintOrientation::Portrait;
}

std::optional<PrintChoice> PrinterDialogOnPaper(Ui& ui, PrintDialogRequest request, PaperSize paper) {
  request.paperWidth = paper.width;
  request.paperHeight = paper.height;
  std::optional<PrintChoice> choice = ui.PrinterDialog(request);
  if (!choice) return std::nullopt;
  // A dialog may give the paper it opened on back in whole points.
  constexpr double kSamePaper = 20;
  const bool known = choice->paperWidth > 0 && choice->paperHeight > 0;
  // A paper of 11906 by 16838 twips may come back as 11900 by 16840. It is off by 6 and 2, less
  // than one point of 20 twips, and so counts as the same.
  const bool same = std::abs(choice->paperWidth - paper.width) <= kSamePaper &&
                    std::abs(choice->paperHeight - paper.height) <= kSamePaper;
  // The exact size goes back into the answer, since even a few twips of rounding could move a row
  // to another page. A really different paper keeps the dialog's numbers.
  if (!known || same) {
    choice->paperWidth = paper.width;
    choice->paperHeight = paper.height;
  }
  return choice;
}

std::optional<PrintChoice> PrinterDialogOnPaperInForce(Ui& ui, PrintDialogRequest request, PaperSize& inForce) {
  std::optional<PrintChoice> choice = PrinterDialogOnPaper(ui, request, inForce);
  // On Cancel the paper in force stays as it was.
  if (choice) inForce = {choice->paperWidth, choice->paperHeight};
  return choice;
}

SheetPages::SheetPages(const Sheet& sheet) : SheetPages(sheet, sheet.Print().paper) {}

// Members are initialised in the order the class declares them, and MakeInput reads settings_ and
// area_, so paginator_ must stay declared after both. The settings are a copy, while cell texts
// and styles are read from the sheet when a page is drawn; a sheet changed in between no longer
// matches its layout.
SheetPages::SheetPages(const Sheet& sheet, PaperSize paper)
    : sheet_(sheet),
      settings_(sheet.Print()),
      area_(SheetPrintArea(sheet)),
      paginator_(MakeInput(sheet, settings_, area_, paper)) {}

std::vector<int> SheetPages::PagesToPrint() const {
  std::vector<int> pages;
  int n = pageCount();
  switch (settings_.range) {
    case PrintRange::CurrentPage: {
      int p = paginator_.pageOf(sheet_.ActiveRow(), sheet_.ActiveCol());
      // An active cell for which the paginator gives no page from 1 up prints page 1.
      pages.push_back(p >= 1 ? p : 1);
      break;
    }
    case PrintRange::Pages:
      // Pages 3 to 9 of 5 give 3, 4 and 5; pages 6 to 9 give an empty list, as does a last page
      // below the first.
      for (int p = std::max(1, settings_.firstPage); p <= std::min(n, settings_.lastPage); ++p) pages.push_back(p);
      break;
    case PrintRange::All:
    case PrintRange::Block:
      for (int p = 1; p <= n; ++p) pages.push_back(p);
      break;
  }
  return pages;
}

int SheetPages::Print(Canvas& canvas, const Date& today) const {
  std::vector<int> pages = PagesToPrint();
  int drawn = 0;
  for (int copy = 0; copy < std::max(1, settings_.copies); ++copy) {
    for (int p : pages) {
      // The count runs on across copies, so a new page also parts one copy from the next. Two
      // copies of three pages come out as 1, 2, 3, 1, 2, 3 with five new pages, and 6 is returned.
      if (drawn > 0) canvas.NewPage();
      DrawPage(canvas, p, today);
      ++drawn;
    }
  }
  return drawn;
}

void SheetPages::DrawPage(Canvas& canvas, int page, const Date& today) const {
  // The page before leaves the canvas on the grid's scale, so mode, clip and scale are set afresh
  // before the header is placed in paper twips.
  canvas.SetDrawMode(DrawMode::Copy);
  canvas.ClearClip();
  canvas.SetScale(0, 0, paginator_.paperWidth(), paginator_.paperHeight());
  DrawHeaderFooter(canvas, settings_.header, paginator_.header(), page, today);
  PageRect footer = paginator_.footer();
  // HeightOf reserved the gap for header and footer alike. Below a header it is left over after
  // the last line; above a footer the text must be moved down by it.
  footer.top += kHeaderGap;
  DrawHeaderFooter(canvas, settings_.footer, footer, page, today);
  DrawGrid(canvas, paginator_.page(page));
  canvas.ClearClip();
}

void SheetPages::DrawHeaderFooter(Canvas& canvas, const HeaderFooter& hf, const PageRect& rect, int page,
                                  const Date& today) const {
  if (hf.empty()) return;
  canvas.SetTextColour(kRgbBlack);
  double y = rect.top;
  for (const HeaderFooterLine& line : hf.lines) {
    // The same height was used for the pagination, so the lines drawn fill just the room reserved
    // for them.
    double h = LineHeightOf(sheet_, line);
    auto width = [&](const std::vector<HeaderFooterRun>& runs) {
      double w = 0;
      for (const HeaderFooterRun& run : runs) {
        canvas.SetFont(RunFontOf(sheet_, run));
        w += canvas.TextWidth(RunText(run, page, today));
      }
      return w;
    };
    auto draw = [&](const std::vector<HeaderFooterRun>& runs, double x) {
      for (const HeaderFooterRun& run : runs) {
        std::string text = RunText(run, page, today);
        // The font must be set before the height and width are asked for, as the canvas measures
        // with its current font.
        canvas.SetFont(RunFontOf(sheet_, run));
        // Runs of a line share its baseline region: each sits at the bottom of the line.
        canvas.Text(x, y + h - canvas.TextHeight(), text);
        x += canvas.TextWidth(text);
      }
    };
    draw(line.left, rect.left);
    // In a rectangle 9000 wide, a centred text of 1000 starts 4000 from the left and a right-hand
    // one 8000 from it.
    draw(line.center, rect.left + (rect.width - width(line.center)) / 2);
    draw(line.right, rect.left + rect.width - width(line.right));
    y += h;
  }
}

void SheetPages::DrawGrid(Canvas& canvas, const PrintedPage& page) const {
  const PaginatorInput& in = paginator_.input();
  double s = paginator_.scale();
  PageRect body = paginator_.body();
  // Puts the origin at the body's top left corner and makes one unit s twips of paper. With s =
  // 0.5 and a body 1440 from the left, the paper's edge lies at -2880, and paper 12000 wide spans
  // 24000 units. Lengths taken from the paginator's rectangles must therefore be divided by s from
  // here on.
  canvas.SetScale(-body.left / s, -body.top / s, paginator_.paperWidth() / s, paginator_.paperHeight() / s);
  canvas.SetClip(0, 0, body.width / s, body.height / s);

  double hx = in.headingColumnWidth;
  double hy = in.headingRowHeight;
  std::vector<double> xs{hx};  // left edges of the page's columns, then the right edge
  for (int j = page.columnBegin; j < page.columnEnd; ++j)
    xs.push_back(xs.back() + in.columns[static_cast<size_t>(j)].width);
  // Both lists hold one edge more than there are cells, so index i + 1 is valid for the last cell
  // too. A heading of 250 and two rows of 300 give 250, 550, 850.
  std::vector<double> ys{hy};
  for (int i = page.rowBegin; i < page.rowEnd; ++i) ys.push_back(ys.back() + in.rows[static_cast<size_t>(i)].height);
  double right = xs.back();
  double bottom = ys.back();
  int nc = page.columnEnd - page.columnBegin;
  int nr = page.rowEnd - page.rowBegin;
  // j and i count from 0 on this page and index xs and ys; calls to the sheet need the numbers
  // these two return.
  auto col = [&](int j) { return in.columns[static_cast<size_t>(page.columnBegin + j)].column; };
  auto row = [&](int i) { return in.rows[static_cast<size_t>(page.rowBegin + i)].row; };
  canvas.SetFill(FillStyle::Transparent);

  // Backgrounds come first, because a fill drawn later would cover grid lines, borders and texts.
  if (settings_.color) {
    for (int i = 0; i < nr; ++i)
      for (int j = 0; j < nc; ++j) {
        Rgb back = sheet_.Style(col(j), row(i)).backColor;
        if (back != kRgbWhite) canvas.FillBox(xs[j], ys[i], xs[j + 1], ys[i + 1], back);
      }
  }

  if (settings_.gridLines && nr > 0 && nc > 0) {
    canvas.SetPen(kGridLineColour);
    for (int j = 0; j <= nc; ++j) canvas.Line(xs[j], hy, xs[j], bottom);
    for (int i = 0; i <= nr; ++i) canvas.Line(hx, ys[i], right, ys[i]);
  }

  // Headings: shaded when shadows are on, framed always.
  auto heading = [&](int c, int r, double x1, double y1, double x2, double y2) {
    if (settings_.shadows) canvas.FillBox(x1, y1, x2, y2, kHeadingShade);
    canvas.SetPen(kRgbBlack);
    canvas.Box(x1, y1, x2, y2);
    // A negative column marks the corner box, which has no cell behind it and gets no text.
    if (c < 0) return;
    CellStyle st = sheet_.Style(c, r);
    st.hAlign = HAlign::Center;
    st.foreColor = kRgbBlack;
    DrawCellText(canvas, c, r, x1, y1, x2 - x1, y2 - y1, x1, x2, st);
  };
  if (hy > 0) {
    if (hx > 0) heading(-1, -1, 0, 0, hx, hy);
    for (int j = 0; j < nc; ++j) heading(col(j), 0, xs[j], 0, xs[j + 1], hy);
  }
  if (hx > 0)
    for (int i = 0; i < nr; ++i) heading(0, row(i), 0, ys[i], hx, ys[i + 1]);

  // Borders before the texts, so that a text running on over one shows whole.
  for (int i = 0; i < nr; ++i) {
    for (int j = 0; j < nc; ++j) {
      CellStyle st = sheet_.Style(col(j), row(i));
      Rgb colour = settings_.color ? st.borderColor : kRgbBlack;
      auto side = [&](BorderLine line, double x1, double y1, double x2, double y2) {
        if (line == BorderLine::None) return;
        canvas.SetPen(colour, PenFor(line));
        canvas.Line(x1, y1, x2, y2);
      };
      // Neighbours share an edge: one cell's right side lies on the next one's left side. Where
      // both have a border, the cell further right or further down is drawn later and so lies on
      // top.
      side(st.borderLeft, xs[j], ys[i], xs[j], ys[i + 1]);
      side(st.borderTop, xs[j], ys[i], xs[j + 1], ys[i]);
      side(st.borderRight, xs[j + 1], ys[i], xs[j + 1], ys[i + 1]);
      side(st.borderBottom, xs[j], ys[i + 1], xs[j + 1], ys[i + 1]);
    }
  }

  for (int i = 0; i < nr; ++i) {
    for (int j = 0; j < nc; ++j) {
      int c = col(j);
      int r = row(i);
      CellStyle st = sheet_.Style(c, r);
      if (!settings_.color) st.foreColor = kRgbBlack;
      double clipLeft = xs[j];
      double clipRight = xs[j + 1];
      // A text runs on into the empty cells beside it, on this page.
      if (sheet_.Overflow() && !st.multiLine) {
        // Stops at the first filled cell or at the page's end. With a text at position 2, empty
        // cells at 3 and 4 and a filled one at 5, the text may run to xs[5].
        int k = j + 1;
        while (k < nc && sheet_.IsEmpty(col(k), r)) ++k;
        clipRight = xs[k];
        // Only a text whose empty cells reach the page's end can be left to the next page. That
        // page makes the same test further down with the same room, so one page skips the text and
        // the other draws it; a change to one test needs the same change in the other, or the text
        // prints twice or not at all.
        if (k == nc && RunsOnToward(c, r, st, true) &&
            GoesWholeToNextPage(sheet_, paginator_, canvas, page.columnEnd, c, r, st, right - xs[j]))
          continue;
        k = j;
        while (k > 0 && sheet_.IsEmpty(col(k - 1), r)) --k;
        clipLeft = xs[k];
      }
      DrawCellText(canvas, c, r, xs[j], ys[i], xs[j + 1] - xs[j], ys[i + 1] - ys[i], clipLeft, clipRight, st);
    }
    // A text of a column on an earlier (or later) page that runs on into this page's empty
    // cells goes on here, as the grid shows it when scrolled.
    if (sheet_.Overflow() && nc > 0) {
      const int r = row(i);
      int k = 0;
      while (k < nc && sheet_.IsEmpty(col(k), r)) ++k;
      double offset = 0;
      // Walks back over earlier columns to the nearest filled cell, the only one whose text can
      // reach this page, and stops there whether it runs on or not. The width is added first, so
      // offset is the distance from that cell's left edge to the page's: columns of 1000 and 800
      // give 1800.
      for (int q = page.columnBegin - 1; k > 0 && q >= 0; --q) {
        const auto& from = in.columns[static_cast<size_t>(q)];
        offset += from.width;
        if (sheet_.IsEmpty(from.column, r)) continue;
        CellStyle st = sheet_.Style(from.column, r);
        if (!settings_.color) st.foreColor = kRgbBlack;
        // The first condition holds only when the cell's band ends where this page begins, that
        // is, on the page directly before. A text from further back goes on in pieces.
        if (ColumnBandEnd(paginator_, q) == page.columnBegin && RunsOnToward(from.column, r, st, true) &&
            GoesWholeToNextPage(sheet_, paginator_, canvas, page.columnBegin, from.column, r, st, offset)) {
          // Moved over whole, the text starts at this page's first column as if its cell stood
          // there. The other branch draws it from its true place left of the page, and the clip
          // shows the part that falls here.
          DrawCellText(canvas, from.column, r, xs[0], ys[i], from.width, ys[i + 1] - ys[i], xs[0], xs[k], st);
        } else if (RunsOnToward(from.column, r, st, true)) {
          DrawCellText(canvas, from.column, r, xs[0] - offset, ys[i], from.width, ys[i + 1] - ys[i], xs[0], xs[k], st);
        }
        break;
      }
      int e = nc;
      while (e > 0 && sheet_.IsEmpty(col(e - 1), r)) --e;
      // The mirror case, for right-aligned and centred texts of later columns. Here offset runs
      // from the page's right edge to the cell's left edge, so a width is added only after an
      // empty cell has been passed.
      offset = 0;
      for (size_t q = static_cast<size_t>(page.columnEnd); e < nc && q < in.columns.size(); ++q) {
        const auto& from = in.columns[q];
        if (!sheet_.IsEmpty(from.column, r)) {
          CellStyle st = sheet_.Style(from.column, r);
          if (!settings_.color) st.foreColor = kRgbBlack;
          if (RunsOnToward(from.column, r, st, false)) {
            DrawCellText(canvas, from.column, r, right + offset, ys[i], from.width, ys[i + 1] - ys[i], xs[e], right,
                         st);
          }
          break;
        }
        offset += from.width;
      }
    }
  }
  canvas.SetClip(0, 0, body.width / s, body.height / s);

  if (settings_.border) {
    canvas.SetPen(kRgbBlack);
    canvas.SetFill(FillStyle::Transparent);
    canvas.Box(0, 0, right, bottom);
  }
}

bool SheetPages::RunsOnToward(int c, int r, const CellStyle& style, bool right) const {
  if (style.multiLine || sheet_.Value(c, r).type == ValueType::Number) return false;
  if (style.format.kind == CellKind::CheckBox || style.format.kind == CellKind::Picture) return false;
  // General can be read as left because numbers have already returned. A centred text passes both
  // tests of the next line and runs on either way.
  const HAlign align = style.hAlign == HAlign::General ? HAlign::Left : style.hAlign;
  return right ? align != HAlign::Right : align != HAlign::Left;
}

void SheetPages::DrawCellText(Canvas& canvas, int c, int r, double x, double y, double w, double h, double clipLeft,
                              double clipRight, const CellStyle& style) const {
  double s = paginator_.scale();
  // The tests for r and c keep headings, which lie in row 0 or column 0, drawn as text whatever
  // their column's kind; the picture branch does the same.
  if (style.format.kind == CellKind::CheckBox && r > 0 && c > 0) {
    // A cell of 300 by 220 gives min(180, 240, 160) = 160. A cell with no room inside its padding
    // gets no box.
    double side = std::min({kCheckBoxSide, w - 2 * kCellPad, h - 2 * kCellPad});
    if (side <= 0) return;
    double bx = x + (w - side) / 2;
    double by = y + (h - side) / 2;
    canvas.SetPen(style.foreColor);
    canvas.SetFill(FillStyle::Transparent);
    canvas.Box(bx, by, bx + side, by + side);
    // A cell without a number counts as 0 and its box stays empty; any other number is marked with
    // a cross.
    if (sheet_.Number(c, r).value_or(0) != 0) {
      canvas.Line(bx, by, bx + side, by + side);
      canvas.Line(bx, by + side, bx + side, by);
    }
    return;
  }
  if (style.format.kind == CellKind::Picture && r > 0 && c > 0) {
    if (const SheetPicture* picture = sheet_.Picture(c, r)) {
      const PictureRect fit = FitPicture(*picture, x, y, w, h);
      if (fit.x2 > fit.x1) {
        canvas.SetClip(x, y, x + w, y + h);
        canvas.Picture(fit.x1, fit.y1, fit.x2, fit.y2, *picture);
        PageRect body = paginator_.body();
        canvas.SetClip(0, 0, body.width / s, body.height / s);
      }
    }
    return;
  }
  std::string text = sheet_.DisplayText(c, r);
  if (text.empty()) return;
  FontSpec font = style.font;
  // The canvas scale shrinks the coordinates, and the font size is shrunk here to match: 10 points
  // at scale 0.8 print as 8.
  font.size = static_cast<float>(font.size * s);
  canvas.SetFont(font);
  canvas.SetTextColour(style.foreColor);

  HAlign align = style.hAlign;
  if (align == HAlign::General) align = sheet_.Value(c, r).type == ValueType::Number ? HAlign::Right : HAlign::Left;
  std::vector<std::string> lines;
  if (style.multiLine) {
    // Wrapping measures with the canvas's current font, so it has to come after SetFont.
    lines = WrapLines(canvas, text, w - 2 * kCellPad);
  } else if (r > 0 && c > 0 && sheet_.Value(c, r).type == ValueType::Number) {
    lines.push_back(
        FittedNumberText(text, w, [&canvas](std::string_view t) { return canvas.TextWidth(std::string(t)); }));
  } else {
    lines.push_back(text);
  }
  double lineH = canvas.TextHeight();
  double total = lineH * static_cast<double>(lines.size());
  // Neither top nor bottom means centred. Lines of 500 in a cell 300 high start 100 above it, and
  // the clip then hides as much at the top as at the bottom.
  double ty = y + (h - total) / 2;
  if (style.vAlign == VAlign::Top) ty = y;
  if (style.vAlign == VAlign::Bottom) ty = y + h - total;

  // A left-aligned text runs on to the right, a right-aligned one to the left, a centred one both
  // ways; numbers stay in their cell.
  const bool runsOn = sheet_.Value(c, r).type != ValueType::Number;
  // A cell drawn from beside the page stays within the room it runs into on the page.
  double left = std::max(runsOn && align != HAlign::Left ? clipLeft : x, clipLeft);
  // For a cell on the page the outer limits change nothing, as its edges lie between clipLeft and
  // clipRight. For a cell beside the page they cut the strip to the empty cells it runs into.
  double right = std::min(runsOn && align != HAlign::Right ? clipRight : x + w, clipRight);
  canvas.SetClip(left, y, right, y + h);
  for (const std::string& line : lines) {
    double tw = canvas.TextWidth(line);
    // A text that the printer's font makes a little wider than the screen's, in a column fitted
    // on screen, gives up its margin before any of its letters.
    const double pad = std::clamp((w - tw) / 2, 0.0, kCellPad);
    // In a width of 1000, a text of 500 gets the full margin of 30, one of 960 gets 20 and one of
    // 1100 none.
    double tx = x + pad;
    // With no margin left, a text of 1100 in 1000 starts 100 before the cell, so a right-aligned
    // text sticks out on the left and a centred one by 50 on each side.
    if (align == HAlign::Right) tx = x + w - pad - tw;
    if (align == HAlign::Center) tx = x + (w - tw) / 2;
    canvas.Text(tx, ty, line);
    ty += lineH;
  }
  // Back to the whole body, or whatever is drawn next would be cut to this cell.
  PageRect body = paginator_.body();
  canvas.SetClip(0, 0, body.width / s, body.height / s);
}

}  // namespace tavri
