// Page set-up, the print dialog and the print preview of the formatted report (ModPrintPreview):
// the zoom choices and SetPreviewZoom, the preview's page stepping, the set-up dialog's load and
// OK, the print dialog's load and page boxes, and PrintSpread.
//
// Design note: every window prints the one grid spFormat on the document's paper through
// SheetPages, so Hilght Each Page Top, the page check, the preview and the printout agree on
// where pages begin. The forms only gather what the user chose and call these.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/entry_rule.h"
#include "base/paginator.h"
#include "base/sheet.h"
#include "base/ui.h"

namespace tavri {

class ReportPrinter;
struct OutputState;

// The preview control's views, numbered as the control numbers them.
enum class PreviewView : int16_t { WholePage = 0, Percentage = 2, PageWidth = 3, PageHeight = 4, MultiplePages = 5 };

struct PreviewZoom {
  std::string_view text;
  PreviewView view;
  int percent = 0;  // for Percentage
  int across = 0;   // for MultiplePages
  int down = 0;
};

// The zoom choices in list order; the index is PreviewZoomIndex.
inline constexpr std::array<PreviewZoom, 14> kPreviewZooms{{
    {"200%", PreviewView::Percentage, 200, 0, 0},
    {"150%", PreviewView::Percentage, 150, 0, 0},
    {"100%", PreviewView::Percentage, 100, 0, 0},
    {"75%", PreviewView::Percentage, 75, 0, 0},
    {"50%", PreviewView::Percentage, 50, 0, 0},
    {"25%", PreviewView::Percentage, 25, 0, 0},
    {"10%", PreviewView::Percentage, 10, 0, 0},
    {"Page Width", PreviewView::PageWidth, 0, 0, 0},
    {"Page Height", PreviewView::PageHeight, 0, 0, 0},
    {"Whole Page", PreviewView::WholePage, 0, 0, 0},
    {"Two Pages", PreviewView::MultiplePages, 0, 2, 1},
    {"Three Pages", PreviewView::MultiplePages, 0, 3, 1},
    {"Four Pages", PreviewView::MultiplePages, 0, 2, 2},
    {"Six Pages", PreviewView::MultiplePages, 0, 3, 2},
}};
inline constexpr int16_t kZoomThreePages = 11;

// What SetPreviewZoom sets on the preview, in the order it sets it.
class PreviewControl {
 public:
  virtual ~PreviewControl() = default;
  virtual void SetViewKind(PreviewView view) = 0;
  virtual void SetZoomPercent(int percent) = 0;
  virtual void SetPagesAcross(int across) = 0;
  virtual void SetPagesDown(int down) = 0;
};

// The view of a zoom choice: for a percentage the view kind then the percentage; for several
// pages the view kind, the pages across, the pages down. Any other index does nothing.
void SetPreviewZoom(PreviewControl& preview, int index);

// The pages on screen for a zoom choice (1 unless several pages are shown).
int PagesOnScreen(int index);

// The preview's page and its Next and Previous buttons.
struct PreviewPager {
  int page = 1;  // the first page on screen
  int pageCount = 1;
  int onScreen = 1;
  bool nextEnabled = true;
  bool previousEnabled = false;

  // At load: page 1, Previous disabled, Next disabled for a one-page report.
  void Open(int pages, int pagesOnScreen);
  // After a new pagination or a change of the pages on screen: the page kept within the pages
  // there are, each button enabled while there is a page its way.
  void Repaginate(int pages, int pagesOnScreen);
  // The toolbar's Next and Previous.
  void Next();
  void Previous();
  // "Page " & page & " of " & the page count.
  std::string PageText() const;
};

// ---- Page set-up (frmPagesetup)

struct PageSetupValues {
  std::array<std::string, 4> margins;  // left, right, top, bottom, inches as shown
  bool landscape = false;
  int zoomIndex = kZoomThreePages;
};

// A margin in twips shown in inches, "0.00" (an unset margin as the one that prints).
std::string MarginText(int twips);
// A margin box's text in twips (inches x 1440, halves to even); nothing when the box holds no
// complete number or one outside the mask's 0.00 to 9.99.
std::optional<int> MarginTwips(std::string_view text);

// What each margin box takes: the inches its mask can show.
inline constexpr std::array<EntryRule, 4> kMarginRules{{
    {"Left margin", EntryKind::Number, 0, 9.99, 2},
    {"Right margin", EntryKind::Number, 0, 9.99, 2},
    {"Top margin", EntryKind::Number, 0, 9.99, 2},
    {"Bottom margin", EntryKind::Number, 0, 9.99, 2},
}};
// The least of the page the margins must leave each way, so that a page holds a line of the report.
inline constexpr int kLeastPageLeft = 1440;

// Margin box `box` (0 to 3) of `values` checked with the other of its pair on `paper` (turned for
// landscape): the refusal when the two leave less than kLeastPageLeft of the page, else empty.
std::string MarginPairRefusal(const PageSetupValues& values, int box, PaperSize paper);

// The dialog at load: the grid's margins and orientation; "Three Pages" whatever the preview
// last used.
PageSetupValues PageSetupOnLoad(const PrintSettings& settings);
// OK: the preview's zoom (when a preview is open), the margins top, bottom, left, right (a box
// without a complete number keeps its margin), the orientation, then PreviewZoomIndex.
void PageSetupOK(const PageSetupValues& values, PrintSettings& settings, OutputState& state, PreviewControl* preview);

// ---- Print dialog (frmPrintDlg)

struct PrintDlgValues {
  bool colHeaders = false;     // Check1(0) "Column Headers"
  bool rowHeaders = false;     // Check1(1) "Row Headers"
  bool gridLines = false;      // Check1(2) "Grid Lines"
  bool border = false;         // Check1(3) "Border"
  bool dataCellsOnly = false;  // Check1(4) "Data Cells Only"
  bool color = true;           // Check1(5) "Color"
  bool shadows = false;        // Check1(6) "Shadows"
  PrintRange range = PrintRange::All;
  std::string firstPage = "1";  // Text1(0)
  std::string lastPage = "1";   // Text1(1)
};

// The dialog at load: the checks from the grid's settings, "Color" always checked, "All".
PrintDlgValues PrintDlgOnLoad(const PrintSettings& settings);
// A page box after a key: a whole page number 1 to 32767 stays, anything else becomes "1".
std::string PageBoxText(std::string_view text);
// What each page box takes: the page numbers a print can name. A key released makes any other
// text "1" (PageBoxText), so the rule only meets a text the program put there.
inline constexpr std::array<EntryRule, 2> kPageBoxRules{{
    {"First page", EntryKind::Whole, 1, 32767},
    {"Last page", EntryKind::Whole, 1, 32767},
}};

// Printer Setup: the printer dialog, opened on the document's paper and orientation; its printer
// (or PDF file) is kept for the run, and a paper or orientation the user changed there becomes
// the document's. Cancel changes nothing and gives false.
bool PrinterSetup(Ui& ui, OutputState& state, PaperSize& paper, PrintOrientation& orientation);
// The printer a print goes to, on the document's paper: the one Printer Setup chose, else the
// default printer; with no printer installed and none chosen, the printer dialog is asked for
// this print only (it then offers a PDF file), opened on the document's paper, and a paper the
// user changed there is this print's. Nothing on Cancel.
std::optional<PrintChoice> PrintTarget(Ui& ui, const OutputState& state, PaperSize paper, bool printerInstalled);

// Print: the checks copied to the grid in the dialog's order, the range (the selected block, the
// current page or the pages of the boxes), the grid printed under the hourglass through the
// printer port, and the range back to all pages. A failed print shows run-time error 482 in the
// routine's trapped-error form; the print settings are then as the checks made them. True when
// printed.
bool PrintSpread(Sheet& spFormat, const PrintDlgValues& values, const PrintChoice& target, Ui& ui,
                 ReportPrinter& printer);

inline constexpr std::string_view kPrintSpreadErrorLabel = " frmPrintDlg PrintSpread - Error # ";

}  // namespace tavri
