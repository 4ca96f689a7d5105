#include "grids/input_grids.h"

#include "base/sheet.h"
#include "grids/barrier_grid.h"
#include "grids/facility_grid.h"
#include "grids/group_grids.h"
#include "grids/history_grid.h"
#include "grids/main_grids.h"
#include "grids/override_grid.h"
#include "grids/sector_grid.h"
#include "grids/sister_grid.h"
#include "grids/site_grid.h"
#include "grids/survey_grid.h"
#include "mainwindow/header_fields.h"
#include "session/session.h"

namespace tavri {

GridEventsOff::GridEventsOff(RunFlags& run) : run_(run), was_(run.GridEventsOn) { run_.GridEventsOn = false; }

GridEventsOff::~GridEventsOff() { run_.GridEventsOn = was_; }

FontSpec InputGridFont() { return FontSpec{.name = "MS Sans Serif", .size = 8.25f, .bold = true}; }

CellFormat LongitudeFormat(int decimals) { return CellFormat::Number(decimals, false, -360, 360); }

CellFormat LatitudeFormat(int decimals) { return CellFormat::Number(decimals, false, -90, 90); }

void SetGridCellTypes(const Session& s, Sheet& spfacil1, Sheet& spsector1, Sheet& spbarr) {
  const int decimals = s.run.CoordDecimals;
  auto pair = [decimals](Sheet& g, int longitude) {
    if (g.ColCount() < longitude + 1) return;
    g.SetFormat(Block::Cols(longitude, longitude), LongitudeFormat(decimals));
    g.SetFormat(Block::Cols(longitude + 1, longitude + 1), LatitudeFormat(decimals));
  };
  pair(spsector1, kSecLongitudeCol);
  pair(spfacil1, kFacLongitudeCol);
  // Barrier end points and side point in 2 to 7, the ten crosspoints in 11 to 30, each a
  // longitude followed by its latitude.
  for (int c = 2; c <= 6; c += 2) pair(spbarr, c);
  for (int c = 11; c <= 29; c += 2) pair(spbarr, c);
}

void SetGridCellTypes(const Session& s, MainGrids& grids) {
  SetGridCellTypes(s, grids.spfacil1, grids.spsector1, grids.spbarr);
}

namespace {

void LoadFacGridReg(Session& s, MainGrids& g, MainWindowPort&, Ui&) { LoadFacGrid(s, g.spfacil1, "Reg"); }
void LoadSecGridReg(Session& s, MainGrids& g, MainWindowPort&, Ui&) { LoadSecGrid(s, g.spsector1, "Reg"); }
void LoadGroupGrids(Session& s, MainGrids& g, MainWindowPort&, Ui& ui) {
  LoadGroupGrid(s.model, g.spfacgrp, g.spsecgrp, ui);
}
void LoadBarGridStep(Session& s, MainGrids& g, MainWindowPort&, Ui& ui) { LoadBarGrid(s.model, g.spbarr, ui); }
void LoadOverGridStep(Session& s, MainGrids& g, MainWindowPort&, Ui& ui) {
  LoadOverGrid(s.model, g.spCurOvr, g.spImgOvr, g.spRadOvr, ui);
}
void LoadSisGridStep(Session& s, MainGrids& g, MainWindowPort&, Ui& ui) { LoadSisGrid(s.model, g.spSister, ui); }
void LoadCorrStep(Session& s, MainGrids& g, MainWindowPort& port, Ui& ui) { LoadCorr(s, g.spcorr, port, ui); }
void LoadHistoryGridStep(Session& s, MainGrids& g, MainWindowPort&, Ui& ui) {
  LoadHistoryGrid(s.model, g.spHistory, ui);
}
void LoadSiteStep(Session& s, MainGrids& g, MainWindowPort& port, Ui& ui) { LoadSite(s, g.spSite, port, ui); }

constexpr std::array<ReloadStep, 10> kReloadSteps{{
    {"SetHeadTxt", SetHeadTxt},
    {"LoadFacGrid", LoadFacGridReg},
    {"LoadSecGrid", LoadSecGridReg},
    {"LoadBarGrid", LoadBarGridStep},
    {"LoadOverGrid", LoadOverGridStep},
    {"LoadSisGrid", LoadSisGridStep},
    {"LoadGroupGrid", LoadGroupGrids},
    {"LoadCorr", LoadCorrStep},
    {"LoadHistoryGrid", LoadHistoryGridStep},
    {"LoadSite", LoadSiteStep},
}};

}  // namespace

std::span<const ReloadStep> ReloadModelGridSteps() { return kReloadSteps; }

void ReloadModelGrids(Session& s, MainGrids& grids, MainWindowPort& port, Ui& ui) {
  for (const ReloadStep& step : ReloadModelGridSteps()) step.run(s, grids, port, ui);
  s.run.FacColumnSorted = false;
  s.run.SecColumnSorted = false;
}

}  // namespace tavri
