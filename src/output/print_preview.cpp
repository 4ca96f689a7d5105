/*
 * Turns the choices made in the page set-up, print and preview windows into sheet settings,
 * preview calls and a print. Margins travel as text in inches to the dialog and come back as
 * twips, while the zoom travels as an index into kPreviewZooms. PrinterSetup stores a printer in
 * OutputState, PrintTarget later works out from it where a print goes, and PrintSpread prints the
 * sheet there. An empty optional stands for a margin text that cannot be used or for a cancelled
 * dialog, and callers must test for it.
 */
#include "output/print_preview.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/numeric_text.h"
#include "base/sheet_pages.h"
#include "base/trapped_error.h"
#include "output/output_state.h"
#include "reports/report_context.h"

namespace tavri {

namespace {

// Needed ahead of each lookup in kPreviewZooms: a negative index cast to size_t would become a
// huge one.
bool ValidZoom(int index) { return index >= 0 && index < static_cast<int>(kPreviewZooms.size()); }

}  // namespace

void SetPreviewZoom(PreviewControl& preview, int index) {
  if (!ValidZoom(index)) return;
  const PreviewZoom& z = kPreviewZooms[static_cast<size_t>(index)];
  switch (z.view) {
    case PreviewView::Percentage:
      preview.SetViewKind(z.view);
      preview.SetZoomPercent(z.percent);
      break;
    case PreviewView::MultiplePages:
      preview.SetViewKind(z.view);
      preview.SetPagesAcross(z.across);
      preview.SetPagesDown(z.down);
      break;
    // These views fit themselves to the window, so the kind alone is enough.
    case PreviewView::WholePage:
    case PreviewView::PageWidth:
    case PreviewView::PageHeight: preview.SetViewKind(z.view); break;
  }
}

int PagesOnScreen(int index) {
  if (!ValidZoom(index)) return 1;
  const PreviewZoom& z = kPreviewZooms[static_cast<size_t>(index)];
  // Four Pages is 2 across and 2 down, giving 4; the other views have 0 in both fields and must
  // not be multiplied.
  return z.view == PreviewView::MultiplePages ? z.across * z.down : 1;
}

void PreviewPager::Open(int pages, int pagesOnScreen) {
  // An empty report is treated as one page, so page 1 exists whatever the pagination returned.
  pageCount = std::max(1, pages);
  onScreen = std::max(1, pagesOnScreen);
  page = 1;
  previousEnabled = false;
  nextEnabled = pageCount > 1;
}

void PreviewPager::Repaginate(int pages, int pagesOnScreen) {
  pageCount = std::max(1, pages);
  onScreen = std::max(1, pagesOnScreen);
  // Keeps the reader's place where it can: on page 8 of a report that shrinks to 5 pages, the
  // preview moves to 5. The clamp needs an upper bound of at least 1, which the line for pageCount
  // ensures.
  page = std::clamp(page, 1, pageCount);
  previousEnabled = page > 1;
  nextEnabled = page < pageCount;
}

void PreviewPager::Next() {
  if (page < pageCount) {
    // The preview shows no page past the last one.
    page = std::min(page + onScreen, pageCount);
    nextEnabled = true;
    previousEnabled = true;
  }
  if (onScreen == 1 ? page == pageCount : page >= pageCount - onScreen) nextEnabled = false;
}

void PreviewPager::Previous() {
  if (page > 1) {
    // A short step back stops at page 1: from page 2 with three on screen it would otherwise land
    // on -1.
    page = std::max(1, page - onScreen);
    previousEnabled = true;
    nextEnabled = true;
  }
  if (page == 1) previousEnabled = false;
}

std::string PreviewPager::PageText() const {
  return "Page " + std::to_string(page) + " of " + std::to_string(pageCount);
}

std::string MarginText(int twips) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", PrintSettings::Effective(twips) / 1440.0);
  return buf;
}

std::optional<int> MarginTwips(std::string_view text) {
  // The refusal covers text that is no number as well as one out of range, so callers cannot tell
  // the two apart.
  std::optional<double> inches = ParseNumber(text);
  if (!inches || *inches < 0 || *inches > 9.99) return std::nullopt;
  // 0.75 gives 1080 exactly, while 0.69 gives 993.6 and so 994.
  return static_cast<int>(RoundHalfEven(*inches * 1440));
}

std::string MarginPairRefusal(const PageSetupValues& values, int box, PaperSize paper) {
  // The paper is a copy, so turning it does not reach the caller.
  if (values.landscape) std::swap(paper.width, paper.height);
  // Boxes 0 and 1 are left and right, 2 and 3 top and bottom; either box of a pair leads to the
  // same check.
  const bool across = box < 2;
  const size_t first = across ? 0 : 2;
  const double page = across ? paper.width : paper.height;
  const std::optional<int> a = MarginTwips(values.margins[first]);
  const std::optional<int> b = MarginTwips(values.margins[first + 1]);
  // A pair with an unusable text is not refused here, as there is nothing to add up. On paper
  // 12240 twips wide, two margins of 4.00 take 11520 and leave 720, less than 1440, so they are
  // refused; the sum allowed is 10800 twips, 7.50 inches.
  if (!a || !b || page - *a - *b >= kLeastPageLeft) return {};
  return std::string(across ? "Left " : "Top ") + MarginText(*a) + (across ? " and right " : " and bottom ") +
         MarginText(*b) + " leave less than an inch of the " + MarginText(static_cast<int>(page)) +
         " inch page: together the two margins must be " + MarginText(static_cast<int>(page) - kLeastPageLeft) +
         " or less";
}

PageSetupValues PageSetupOnLoad(const PrintSettings& settings) {
  PageSetupValues v;
  // This order of left, right, top, bottom is the one MarginPairRefusal and PageSetupOK index by.
  v.margins = {MarginText(settings.marginLeft), MarginText(settings.marginRight), MarginText(settings.marginTop),
               MarginText(settings.marginBottom)};
  v.landscape = settings.orientation == PrintOrientation::Landscape;
  v.zoomIndex = kZoomThreePages;
  return v;
}

void PageSetupOK(const PageSetupValues& values, PrintSettings& settings, OutputState& state, PreviewControl* preview) {
  if (preview) SetPreviewZoom(*preview, values.zoomIndex);
  auto set = [&](int& margin, const std::string& text) {
    if (std::optional<int> twips = MarginTwips(text)) margin = *twips;
  };
  set(settings.marginTop, values.margins[2]);
  set(settings.marginBottom, values.margins[3]);
  set(settings.marginLeft, values.margins[0]);
  set(settings.marginRight, values.margins[1]);
  settings.orientation = values.landscape ? PrintOrientation::Landscape : PrintOrientation::Portrait;
  // An index outside the list leaves the remembered zoom as it was, just as SetPreviewZoom leaves
  // the preview.
  if (ValidZoom(values.zoomIndex)) state.PreviewZoomIndex = static_cast<int16_t>(values.zoomIndex);
}

PrintDlgValues PrintDlgOnLoad(const PrintSettings& settings) {
  PrintDlgValues v;
  v.colHeaders = settings.colHeaders;
  v.rowHeaders = settings.rowHeaders;
  v.gridLines = settings.gridLines;
  v.border = settings.border;
  // The dialog and the sheet use different names for this one setting; PrintSpread copies it back
  // the same way.
  v.dataCellsOnly = settings.usedRangeOnly;
  v.color = true;
  v.shadows = settings.shadows;
  return v;
}

std::string PageBoxText(std::string_view text) {
  // The 16-bit parse sets the upper bound, so 40000 becomes 1. A good text is returned as typed,
  // not rewritten from its number.
  NumResult<int16_t> page = ParseWhole16(text);
  if (!page.ok() || page.value < 1) return "1";
  return std::string(text);
}

bool PrinterSetup(Ui& ui, OutputState& state, PaperSize& paper, PrintOrientation& orientation) {
  // The dialog opens on the document's paper and orientation, so that OK alone leaves them.
  PrintDialogRequest rq;
  rq.landscape = orientation == PrintOrientation::Landscape;
  std::optional<PrintChoice> choice = PrinterDialogOnPaper(ui, rq, paper);
  if (!choice) return false;
  state.printer = *choice;
  // The choice is reused for later prints, so copies or a page range picked in the dialog must not
  // stay in it.
  state.printer.copies = 1;
  state.printer.range = PrintDialogRange::All;
  state.printerChosen = true;
  paper = {choice->paperWidth, choice->paperHeight};
  // Compared with what the dialog opened on, so that only a real change is written back.
  if (choice->landscape != rq.landscape)
    orientation = choice->landscape ? PrintOrientation::Landscape : PrintOrientation::Portrait;
  return true;
}

std::optional<PrintChoice> PrintTarget(Ui& ui, const OutputState& state, PaperSize paper, bool printerInstalled) {
  PrintChoice target;
  // When nothing was chosen, the target stays as constructed, which stands for the default
  // printer.
  if (state.printerChosen) target = state.printer;
  // The document's paper replaces the one stored with the printer, since the two may differ by the
  // time of the print.
  target.paperWidth = paper.width;
  target.paperHeight = paper.height;
  if (!state.printerChosen && !printerInstalled) {
    std::optional<PrintChoice> asked = PrinterDialogOnPaper(ui, PrintDialogRequest{}, paper);
    if (!asked) return std::nullopt;
    // The answer replaces the whole target, paper included. The state is not touched, so the next
    // print without a printer asks again.
    target = *asked;
  }
  target.copies = 1;
  target.range = PrintDialogRange::All;
  return target;
}

bool PrintSpread(Sheet& spFormat, const PrintDlgValues& values, const PrintChoice& target, Ui& ui,
                 ReportPrinter& printer) {
  // A reference into the sheet: what is set below stays in force after the print, apart from the
  // range, which is reset.
  PrintSettings& p = spFormat.Print();
  p.colHeaders = values.colHeaders;
  p.rowHeaders = values.rowHeaders;
  p.border = values.border;
  p.color = values.color;
  p.gridLines = values.gridLines;
  p.shadows = values.shadows;
  p.usedRangeOnly = values.dataCellsOnly;
  p.copies = 1;
  switch (values.range) {
    case PrintRange::Block: {
      std::optional<Block> sel = spFormat.SelectedBlock();
      // With no selection the active cell alone is printed.
      Block b = sel ? *sel : Block::Cell(spFormat.ActiveCol(), spFormat.ActiveRow());
      // A selection dragged up or to the left has its corners the wrong way round: columns 5 to 2
      // become 2 to 5, and rows likewise. Blocks of whole rows or whole columns keep their values
      // in that direction unsorted.
      if (!b.WholeRows()) b = Block{std::min(b.c1, b.c2), b.r1, std::max(b.c1, b.c2), b.r2};
      if (!b.WholeCols()) b = Block{b.c1, std::min(b.r1, b.r2), b.c2, std::max(b.r1, b.r2)};
      p.block = b;
      p.range = PrintRange::Block;
      break;
    }
    case PrintRange::Pages: {
      // Reads a box by the same rule as PageBoxText, so a text that never went through it still
      // gives a page number, 1 at the least.
      auto page = [](const std::string& text) {
        NumResult<int16_t> n = ParseWhole16(text);
        return n.ok() && n.value >= 1 ? static_cast<int>(n.value) : 1;
      };
      p.firstPage = page(values.firstPage);
      p.lastPage = page(values.lastPage);
      p.range = PrintRange::Pages;
      break;
    }
    case PrintRange::CurrentPage:
    case PrintRange::All: p.range = values.range; break;
  }
  bool ok = false;
  {
    // The inner scope ends the hourglass before the error box can open.
    BusyCursor busy(ui);
    ok = printer.PrintSheet(spFormat, target);
  }
  // Whatever came of it, the next print and every pagination see all pages again.
  spFormat.Print().range = PrintRange::All;
  if (!ok) {
    ui.MsgBox(TrappedErrorText(kPrintSpreadErrorLabel, kErrPrinter, kErrPrinterText), MsgButtons::OK, "Error");
  }
  return ok;
}

}  // namespace tavri
