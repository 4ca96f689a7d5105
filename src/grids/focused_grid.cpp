/*
 * Tries the main window's grids in table order and returns the first that exists and has focus.
 */
#include "grids/focused_grid.h"

#include "base/sheet.h"
#include "grids/main_grids.h"

namespace tavri {

FocusedGrid FindFocusedGrid(MainGrids& grids) {
  for (const MainGridPlace& place : kMainGridPlaces) {
    Sheet* sheet = grids.ByName(place.name);
    if (sheet && sheet->HasFocus()) return {sheet, place.name};
  }
  return {};
}

}  // namespace tavri
