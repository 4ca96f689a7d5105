// The frame the main window's input grids share: the tabs that hold them, their sizes and font,
// the kinds of the coordinate columns and the GridEventsOn discipline.
//
// Design note: the grid routines write cells as the program, and a Sheet raises no event for a
// program's write; they still never touch GridEventsOn. A command that writes grids outside their
// edit cycle holds a GridEventsOff for the span, so the grids' change handlers, which the window
// may run while a message box is up, do not take the program's writes for a person's edits.
#pragma once

#include <array>
#include <string_view>

#include "base/sheet_types.h"

namespace tavri {

struct Session;
struct RunFlags;
struct MainGrids;
class Sheet;
class Ui;

// The tabs of tabdata, by number.
inline constexpr int kTabHeaderInfo = 0;
inline constexpr int kTabFacilities = 1;
inline constexpr int kTabSectors = 2;
inline constexpr int kTabBarriers = 3;
inline constexpr int kTabCurveOverrides = 4;
inline constexpr int kTabImageOverrides = 5;
inline constexpr int kTabRadiusOverrides = 6;
inline constexpr int kTabSisterPairs = 7;
inline constexpr int kTabProjectInfo = 8;
inline constexpr int kTabFacilityGroups = 9;
inline constexpr int kTabSectorGroups = 10;
inline constexpr int kTabSurvey = 11;
inline constexpr int kTabSiteEvaluation = 12;
inline constexpr int kTabMarketTotals = 13;
inline constexpr int kTabReport = 14;
inline constexpr int kTabForecast = 15;

// Each input grid as the main window creates it; the record grids get their rows from their
// loaders. The facility grid's 174 columns become 54 + one per lifestyle segment of the scheme.
struct InputGridSize {
  std::string_view name;
  int cols;
  int rows;
};
inline constexpr std::array<InputGridSize, 13> kInputGridSizes{{
    {"spfacil1", 174, 0},
    {"spsector1", 44, 0},
    {"spbarr", 31, 0},
    {"spCurOvr", 3, 0},
    {"spImgOvr", 3, 0},
    {"spRadOvr", 3, 0},
    {"spSister", 5, 0},
    {"spfacgrp", 1, 75},
    {"spsecgrp", 1, 75},
    {"spcorr", 4, 0},
    {"spSite", 2, 23},
    {"spForecast", 29, 20},
    {"spHistory", 1, 32},
}};

// What the grid stores ask of the main window's tab control.
class GridTabs {
 public:
  virtual ~GridTabs() = default;
  virtual void ShowTab(int tab) = 0;
  virtual int ShownTab() const = 0;
  // A store raised the model's maximum number of facilities (sectors): the Header Info field
  // that shows it must not go on showing the old one.
  virtual void ShowMaximum(bool facilities, int16_t maximum) {
    (void)facilities;
    (void)maximum;
  }
};

// Clears GridEventsOn for its lifetime and then puts back what it was, so nested writers leave
// it as their caller had it.
class GridEventsOff {
 public:
  explicit GridEventsOff(RunFlags& run);
  ~GridEventsOff();
  GridEventsOff(const GridEventsOff&) = delete;
  GridEventsOff& operator=(const GridEventsOff&) = delete;

 private:
  RunFlags& run_;
  bool was_;
};

// "MS Sans Serif" 8.25 point bold: the font of every input grid but the history and site grids.
FontSpec InputGridFont();

// A number column that a person cannot empty: every number column of the facility and sector
// grids (the lifestyle weights excepted, where an empty cell means 100), every coordinate, and the
// numbers the barrier, override, sister-pair and forecast stores read.
CellFormat RequiredNumber(CellFormat format);
// A required number cell of no decimals for a field that holds a count or a code: 1.5 is refused,
// not rounded.
CellFormat WholeNumberFormat(double min, double max);
// The coordinate columns: longitudes -360 to 360, latitudes -90 to 90, in both coordinate
// systems; only the decimals follow CoordDecimals.
CellFormat LongitudeFormat(int decimals);
CellFormat LatitudeFormat(int decimals);

// CoordDecimals decimals for the coordinate columns of the facility (17, 18), sector (31, 32)
// and barrier grids (2 to 7, 11 to 30), whole columns, so rows added later follow.
void SetGridCellTypes(const Session& s, Sheet& spfacil1, Sheet& spsector1, Sheet& spbarr);
void SetGridCellTypes(const Session& s, MainGrids& grids);

}  // namespace tavri
