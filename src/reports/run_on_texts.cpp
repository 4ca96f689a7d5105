/*
 * Goes through the rows cell by cell and widens columns where a left-aligned text needs more than
 * its own column and the empty ones after it; a column widened for one row is room for the later
 * rows too.
 */
#include "reports/run_on_texts.h"

#include <string>

#include "base/sheet.h"

namespace tavri {

void FitRunOnTexts(Sheet& sheet, int r1, int r2) {
  constexpr double kPadChars = 0.5;
  const TextMeasure& measure = sheet.Measure();
  const double unit = sheet.CharUnitTwips();
  const int cols = sheet.ColCount();
  for (int r = r1; r <= r2; ++r) {
    for (int c = 1; c <= cols; ++c) {
      if (sheet.IsEmpty(c, r) || sheet.Number(c, r)) continue;
      std::string text = sheet.DisplayText(c, r);
      // A text of blanks only gives npos, which wraps to 0 here, so the whole text goes.
      text.erase(text.find_last_not_of(' ') + 1);
      if (text.empty()) continue;
      const CellStyle style = sheet.Style(c, r);
      if (style.hAlign == HAlign::Center || style.hAlign == HAlign::Right) continue;
      int end = c;  // the last column the text may run on into
      while (end < cols && sheet.IsEmpty(end + 1, r)) ++end;
      double room = 0;
      for (int k = c; k <= end; ++k) room += sheet.ColWidthAsSet(k);
      const double need = measure.TextWidth(text, style.font) / unit + kPadChars;
      // With columns of 8 and 2 and a need of 12.5, the second grows by 2.5 to 4.5.
      if (need > room) sheet.SetColWidth(end, sheet.ColWidthAsSet(end) + need - room);
    }
  }
}

}  // namespace tavri
