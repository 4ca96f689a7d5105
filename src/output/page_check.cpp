#include "output/page_check.h"

#include "base/sheet.h"
#include "base/sheet_pages.h"
#include "base/ui.h"
#include "output/format_report.h"

namespace tavri {

PageCount CountReportPages(int maxFIPages, const std::function<int(int)>& nextPageTop) {
  PageCount count;
  int row = 1;
  for (int step = 1; step < maxFIPages; ++step) {
    const int next = nextPageTop(row);
    if (next < 0) {
      count.kind = count.pages * 1.3 > maxFIPages ? PageCheckKind::Warn : PageCheckKind::Fits;
      return count;
    }
    row = next;
    ++count.pages;
  }
  count.kind = PageCheckKind::Exceeds;
  return count;
}

std::string PageLimitText(int maxFIPages) {
  return "The report exceeds the current max of " + std::to_string(maxFIPages) +
         " pages.  This maximum can be chaged on the Header Info folder.";
}

std::string PageWarningText(int pages, int maxFIPages) {
  return "WARNING - There are already " + std::to_string(pages) +
         " pages.  The maximum (set 1n the Header Info folder) is " + std::to_string(maxFIPages) +
         ".  If you would like to raise the maximum press Cancel.  If the page max is OK press OK.";
}

PageCheckOutcome RunPageCheck(Ui& ui, Sheet& spFormat, int maxFIPages) {
  const SheetPages pages = FormatReportPages(spFormat);
  const PageCount count = CountReportPages(maxFIPages, [&pages](int row) { return pages.nextPageTop(row); });
  if (count.kind == PageCheckKind::Exceeds) {
    ui.MsgBox(PageLimitText(maxFIPages));
    return PageCheckOutcome::Exceeded;
  }
  if (count.kind == PageCheckKind::Warn &&
      ui.MsgBox(PageWarningText(count.pages, maxFIPages), MsgButtons::OKCancel, std::string(kPageWarningTitle)) ==
          Answer::Cancel)
    return PageCheckOutcome::Cancelled;
  ui.MsgBox(std::string(kPageBreakAdvice));
  return PageCheckOutcome::Go;
}

}  // namespace tavri
