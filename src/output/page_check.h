// The page check the report writer runs before it shows a report in the Format Report window:
// the report's printed pages counted, up to the model's page limit, on the grid's own pages.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace tavri {

class ProgressSteps;
class Sheet;
class Ui;

enum class PageCheckKind { Fits, Warn, Exceeds };

struct PageCount {
  PageCheckKind kind = PageCheckKind::Fits;
  int pages = 1;  // the pages counted; on Exceeds the limit reached
};

// Counts pages from row 1 by the first row of each next page (-1 on the last page), taking at
// most maxFIPages - 1 steps, so a report of exactly maxFIPages pages exceeds the limit. One that
// fits warns when its pages times 1.3 pass the limit.
PageCount CountReportPages(int maxFIPages, const std::function<int(int)>& nextPageTop);

// Stopped: the user stopped at the wide lines.
enum class PageCheckOutcome { Go, Exceeded, Cancelled, Stopped };

// The lines of the document wider than the printable width of its page, and the set-up that
// would hold them all: landscape in the present font, or else the largest font size (in half
// points, not below kLeastFitPoints) that holds them in landscape; none when nothing would.
inline constexpr float kLeastFitPoints = 6;
struct PageWidthCheck {
  int wideLines = 0;
  int lines = 0;
  bool landscape = false;  // the set-up proposed turns the page
  float fontSize = 0;      // the font size proposed; 0 keeps the present one
  bool holds = false;      // a set-up was found
};
// With steps, a row a step.
PageWidthCheck CheckPageWidth(Sheet& spFormat, ProgressSteps* steps = nullptr);
// The message that tells of the wide lines and the set-up that would hold them.
std::string PageWidthText(const PageWidthCheck& check);
inline constexpr std::string_view kPageWidthTitle = "Lines wider than the page";

// The check on the document's printed pages (FormatReportPages: its print settings, header and
// footer codes, row heights and paper) with its messages: lines wider than the page first (Yes
// takes the set-up proposed, No prints as it stands, Cancel stops), then the refusal, the
// OK/Cancel warning, then the advice on page breaks. The caller hides its windows on every outcome
// but Go. The measuring before the boxes shows its progress and stops at its Cancel
// (WorkCancelled): the caller is the boundary that puts the document back.
PageCheckOutcome RunPageCheck(Ui& ui, Sheet& spFormat, int maxFIPages);

std::string PageLimitText(int maxFIPages);
std::string PageWarningText(int pages, int maxFIPages);
inline constexpr std::string_view kPageWarningTitle = "Press Cancel to reset maximum number of pages";
inline constexpr std::string_view kPageBreakAdvice =
    "Always set the margins, orientation, headers and footers before setting page breaks!";

}  // namespace tavri
