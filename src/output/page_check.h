// The page check the report writer runs before it shows a report in the Format Report window:
// the report's printed pages counted, up to the model's page limit, on the grid's own pages.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace tavri {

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

enum class PageCheckOutcome { Go, Exceeded, Cancelled };

// The check on the document's printed pages (FormatReportPages: its print settings, header and
// footer codes, row heights and paper) with its messages: the refusal, the OK/Cancel warning, then the advice on page breaks. The caller
// hides its windows on Exceeded and Cancelled.
PageCheckOutcome RunPageCheck(Ui& ui, Sheet& spFormat, int maxFIPages);

std::string PageLimitText(int maxFIPages);
std::string PageWarningText(int pages, int maxFIPages);
inline constexpr std::string_view kPageWarningTitle = "Press Cancel to reset maximum number of pages";
inline constexpr std::string_view kPageBreakAdvice =
    "Always set the margins, orientation, headers and footers before setting page breaks!";

}  // namespace tavri
