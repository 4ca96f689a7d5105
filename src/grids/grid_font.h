// Change Font of the Edit Grid menu: one font size for every cell of the focused grid, with the
// columns and rows fitted to it.
#pragma once

#include "grids/focused_grid.h"

namespace tavri {

class Ui;

// Sizes outside these points are taken as the nearer bound: smaller is unreadable, larger makes
// one cell wider than the window.
inline constexpr int kMinGridFontSize = 4;
inline constexpr int kMaxGridFontSize = 72;

// Asks for the size (the present one as the default); an empty answer or Cancel changes nothing,
// a text that is no number gets its message. No grid: nothing.
void EGChangeFont(const FocusedGrid& grid, Ui& ui);

}  // namespace tavri
