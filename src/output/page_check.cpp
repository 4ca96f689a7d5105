/*
 * Checks a formatted report for lines too wide for the page and for too many pages, and puts the
 * findings to the user. RunPageCheck drives it: CheckPageWidth measures the lines and proposes a
 * set-up, which is applied to the sheet on Yes, and only then are the pages counted, because
 * orientation and font size move the page breaks. The counting and the message texts work on plain
 * values and need no sheet.
 */
#include "output/page_check.h"

#include <algorithm>
#include <cmath>

#include "base/sheet.h"
#include "base/progress_steps.h"
#include "base/sheet_pages.h"
#include "base/ui.h"
#include "output/format_report.h"

namespace tavri {

PageCount CountReportPages(int maxFIPages, const std::function<int(int)>& nextPageTop) {
  PageCount count;
  int row = 1;
  // The count starts at 1 and grows with each page top found. With a limit of 10 the loop looks
  // for nine further tops; finding all nine means page 10 exists and the report is refused. A
  // limit of 1 or less refuses at once.
  for (int step = 1; step < maxFIPages; ++step) {
    const int next = nextPageTop(row);
    if (next < 0) {
      // With a limit of 10, 7 pages give 9.1 and fit, while 8 give 10.4 and warn.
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

namespace {

// The printable width of the document's page with the orientation given, in the sheet's twips.
double PrintableTwips(Sheet& spFormat, PrintOrientation orientation) {
  // The pagination reads the orientation from the sheet's own settings, so it is set there for the
  // moment and put back once the pages are built.
  const PrintOrientation kept = spFormat.Print().orientation;
  spFormat.Print().orientation = orientation;
  const SheetPages pages = FormatReportPages(spFormat);
  spFormat.Print().orientation = kept;
  // Dividing by the scale turns paper width into sheet width: at a scale of 0.5 the page holds
  // lines twice as wide. A scale of 0 or less counts as 1.
  const double scale = pages.paginator().scale();
  return pages.paginator().body().width / (scale > 0 ? scale : 1);
}

}  // namespace

PageWidthCheck CheckPageWidth(Sheet& spFormat, ProgressSteps* steps) {
  PageWidthCheck check;
  const TextMeasure& measure = spFormat.Measure();
  // The width in the document's present orientation, which may already be landscape in spite of
  // the variable's name.
  const double portrait = PrintableTwips(spFormat, spFormat.Print().orientation);
  double widest = 0;
  float size = 0;
  for (int r = 1; r <= spFormat.RowCount(); ++r) {
    // Stepped before blank rows are skipped, so the steps add up to the row count RunPageCheck
    // gives the bar.
    if (steps) steps->Advance();
    std::string text = spFormat.DisplayText(1, r);
    // Trailing blanks leave no ink and must not make a line count as wide. A row of blanks alone
    // becomes empty and is left out of the line count.
    text.erase(text.find_last_not_of(' ') + 1);
    if (text.empty()) continue;
    ++check.lines;
    const FontSpec font = spFormat.Style(1, r).font;
    const double width = measure.TextWidth(text, font);
    if (width > portrait) ++check.wideLines;
    if (width > widest) {
      widest = width;
      // The size of the widest line, not the largest size met; the reduction below is reckoned
      // from this pair.
      size = font.size;
    }
  }
  // Here holds stays false although nothing is wrong, so callers must look at wideLines first.
  if (check.wideLines == 0) return check;
  const double landscape = PrintableTwips(spFormat, PrintOrientation::Landscape);
  if (spFormat.Print().orientation != PrintOrientation::Landscape) {
    // Stays set when turning the page is not enough, so that a smaller font is then proposed
    // together with landscape.
    check.landscape = true;
    if (widest <= landscape) {
      check.holds = true;
      return check;
    }
  }
  // Text widths grow with the font size; the size is taken down in half points until the widest
  // line fits.
  float fit = std::floor(static_cast<float>(size * landscape / widest) * 2) / 2;
  if (fit >= kLeastFitPoints) {
    check.fontSize = fit;
    check.holds = true;
  }
  return check;
}

std::string PageWidthText(const PageWidthCheck& check) {
  std::string text = std::to_string(check.wideLines) + " of " + std::to_string(check.lines) +
                     " lines are wider than the printable width of the page and would be cut at its right edge.";
  // Tested first, because landscape may be set even when no set-up was found.
  if (!check.holds) {
    return text + "\r\rNo page set-up holds them in a font of " + std::to_string(static_cast<int>(kLeastFitPoints)) +
           " points or more.\r\rPress OK to print as it stands, Cancel to stop.";
  }
  std::string setUp;
  if (check.landscape) setUp = "Landscape";
  if (check.fontSize > 0) {
    // The conversion gives six decimals, so 7.5 arrives as 7.500000 and 8 as 8.000000; they are
    // cut to 7.5 and 8.
    std::string points = std::to_string(check.fontSize);
    points.erase(points.find_last_not_of('0') + 1);
    if (points.back() == '.') points.pop_back();
    setUp += (setUp.empty() ? "A font size of " : " with a font size of ") + points;
  }
  return text + "\r\r" + setUp +
         " would hold them.\r\rPress Yes to print that way, No to print as it stands, Cancel to stop.";
}

PageCheckOutcome RunPageCheck(Ui& ui, Sheet& spFormat, int maxFIPages) {
  // The bar ends before the first box: a question never stands under it.
  const PageWidthCheck width = [&] {
    // Declared ahead of the steps, so it is destroyed after them, also when the measuring is left
    // by an exception.
    const ProgressEnd end(ui);
    ProgressSteps steps(ui, spFormat.RowCount());
    return CheckPageWidth(spFormat, &steps);
  }();
  if (width.wideLines > 0) {
    if (!width.holds) {
      if (ui.MsgBox(PageWidthText(width), MsgButtons::OKCancel, std::string(kPageWidthTitle)) == Answer::Cancel)
        return PageCheckOutcome::Stopped;
    } else {
      const Answer a = ui.MsgBox(PageWidthText(width), MsgButtons::YesNoCancel, std::string(kPageWidthTitle));
      if (a == Answer::Cancel) return PageCheckOutcome::Stopped;
      if (a == Answer::Yes) {
        // Both changes are made on the sheet itself and stay there after the check; No leaves it
        // untouched and goes on to the page count.
        if (width.landscape) spFormat.Print().orientation = PrintOrientation::Landscape;
        if (width.fontSize > 0) spFormat.SetFontSize(Block::Cols(1, 1), width.fontSize);
      }
    }
  }
  // Built only now, so that the count sees the set-up just accepted.
  const SheetPages pages = FormatReportPages(spFormat);
  const PageCount count = CountReportPages(maxFIPages, [&pages](int row) { return pages.nextPageTop(row); });
  if (count.kind == PageCheckKind::Exceeds) {
    ui.MsgBox(PageLimitText(maxFIPages));
    return PageCheckOutcome::Exceeded;
  }
  if (count.kind == PageCheckKind::Warn && ui.MsgBox(PageWarningText(count.pages, maxFIPages), MsgButtons::OKCancel,
                                                     std::string(kPageWarningTitle)) == Answer::Cancel)
    return PageCheckOutcome::Cancelled;
  ui.MsgBox(std::string(kPageBreakAdvice));
  return PageCheckOutcome::Go;
}

}  // namespace tavri
