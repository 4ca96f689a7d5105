// The sheets behind the main window's grids, one per grid, named as the window names them.
// The window's grid views show them; the core writes their headings and kinds directly.
#pragma once

#include <array>
#include <string_view>

#include "base/sheet.h"

namespace tavri {

struct MainGrids {
  // Created with the sizes the grids have before any model is open: record grids without rows,
  // the group, site, forecast and history grids with their fixed rows.
  MainGrids();

  Sheet spfacil1, spsector1, spbarr, spCurOvr, spImgOvr, spRadOvr, spSister, spfacgrp, spsecgrp, spcorr, spSite,
      spReport, spForecast, spHistory;

  // Nothing for a name that is no grid of the main window.
  Sheet* ByName(std::string_view name);
};

struct MainGridPlace {
  std::string_view name;
  int tab;  // the tab of tabdata that holds it
};

inline constexpr std::array<MainGridPlace, 14> kMainGridPlaces{{
    {"spHistory", 0},
    {"spfacil1", 1},
    {"spsector1", 2},
    {"spbarr", 3},
    {"spCurOvr", 4},
    {"spImgOvr", 5},
    {"spRadOvr", 6},
    {"spSister", 7},
    {"spfacgrp", 9},
    {"spsecgrp", 10},
    {"spcorr", 11},
    {"spSite", 12},
    {"spReport", 14},
    {"spForecast", 15},
}};

// The facility grid's rating columns (operation, exterior and interior condition, the five
// ratings): whole numbers from 0 to the ratings scale.
void SetRatingsMaximum(Sheet& facilityGrid, int16_t scale);

}  // namespace tavri
