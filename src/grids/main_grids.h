// The sheets behind the main window's grids, one per grid, named as the window names them.
// The window's grid views show them; the core writes their headings and kinds directly.
#pragma once

#include <array>
#include <string_view>

#include "base/sheet.h"
#include "grids/input_grids.h"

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
    {"spHistory", kTabHeaderInfo},
    {"spfacil1", kTabFacilities},
    {"spsector1", kTabSectors},
    {"spbarr", kTabBarriers},
    {"spCurOvr", kTabCurveOverrides},
    {"spImgOvr", kTabImageOverrides},
    {"spRadOvr", kTabRadiusOverrides},
    {"spSister", kTabSisterPairs},
    {"spfacgrp", kTabFacilityGroups},
    {"spsecgrp", kTabSectorGroups},
    {"spcorr", kTabSurvey},
    {"spSite", kTabSiteEvaluation},
    {"spReport", kTabReport},
    {"spForecast", kTabForecast},
}};

// The facility grid's rating columns (operation, exterior and interior condition, the five
// ratings): whole numbers from 0 to the ratings scale.
void SetRatingsMaximum(Sheet& facilityGrid, int16_t scale);

}  // namespace tavri
