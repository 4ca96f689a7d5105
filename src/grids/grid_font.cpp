#include "grids/grid_font.h"

#include <algorithm>
#include <optional>
#include <string>

#include "base/numeric_text.h"
#include "base/sheet.h"
#include "base/ui.h"

namespace tavri {

namespace {

// The typed size as whole points, a half going to the even neighbour; a number too large for a
// double is taken as the bound on its side.
int WholePoints(const std::string& text) {
  const NumResult<double> v = ParseDouble(text);
  if (v.error == NumError::Overflow) {
    return text.find('-') < text.find_first_of("0123456789") ? kMinGridFontSize : kMaxGridFontSize;
  }
  const double whole = RoundHalfEven(v.value);
  return static_cast<int>(std::clamp(whole, double{kMinGridFontSize}, double{kMaxGridFontSize}));
}

}  // namespace

void EGChangeFont(const FocusedGrid& grid, Ui& ui) {
  if (!grid) return;
  Sheet& g = *grid.sheet;
  FontSpec font = g.SheetFont();
  const std::string present = std::to_string(static_cast<int>(RoundHalfEven(font.size)));
  const std::optional<std::string> answer =
      ui.InputBox("Please input the font size desired for the current grid", "Grid Font", present);
  if (!answer || answer->empty()) return;
  if (!IsNumber(*answer)) {
    ui.MsgBox("Only numeric font sizes are allowed");
    return;
  }
  const auto points = static_cast<float>(WholePoints(*answer));

  BusyCursor busy(ui);  // fitting a full facility grid reads every cell
  const int headingHeight = g.RowHeight(0);
  font.size = points;
  g.SetSheetFont(font);
  g.SetFontSize(Block::All(), points);
  g.SetRowHeight(0, headingHeight);
  g.FitColsAndRows();
}

}  // namespace tavri
