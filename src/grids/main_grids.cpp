/*
 * Gives the main window's sheets their starting sizes and finds a sheet by its name. ByName walks
 * a fixed table that pairs names with pointers to members, so the sheet it returns belongs to the
 * object it was called on and lives as long as that object. SetRatingsMaximum stands apart and
 * only sets a column format.
 */
#include "grids/main_grids.h"

#include "grids/column_rules.h"
#include "grids/fac_columns.h"

namespace tavri {

MainGrids::MainGrids()
    : spfacil1(174, 0),
      spsector1(44, 0),
      spbarr(31, 0),
      spCurOvr(3, 0),
      spImgOvr(3, 0),
      spRadOvr(3, 0),
      spSister(5, 0),
      spfacgrp(1, 75),
      spsecgrp(1, 75),
      spcorr(4, 0),
      spSite(2, 23),
      spReport(),
      spForecast(29, 20),
      spHistory(1, 32) {}

namespace {

struct GridMember {
  std::string_view name;
  Sheet MainGrids::*sheet;
};

// A sheet added to MainGrids needs an entry here too, or ByName returns null for it.
constexpr GridMember kGridMembers[] = {
    {"spfacil1", &MainGrids::spfacil1},     {"spsector1", &MainGrids::spsector1}, {"spbarr", &MainGrids::spbarr},
    {"spCurOvr", &MainGrids::spCurOvr},     {"spImgOvr", &MainGrids::spImgOvr},   {"spRadOvr", &MainGrids::spRadOvr},
    {"spSister", &MainGrids::spSister},     {"spfacgrp", &MainGrids::spfacgrp},   {"spsecgrp", &MainGrids::spsecgrp},
    {"spcorr", &MainGrids::spcorr},         {"spSite", &MainGrids::spSite},       {"spReport", &MainGrids::spReport},
    {"spForecast", &MainGrids::spForecast}, {"spHistory", &MainGrids::spHistory},
};

}  // namespace

Sheet* MainGrids::ByName(std::string_view name) {
  for (const GridMember& m : kGridMembers)
    if (m.name == name) return &(this->*m.sheet);
  return nullptr;
}

void SetRatingsMaximum(Sheet& facilityGrid, int16_t scale) {
  facilityGrid.SetFormat(Block::Cols(kFacOperationCol, kFacRating5Col), RatingCellFormat(scale));
}

}  // namespace tavri
