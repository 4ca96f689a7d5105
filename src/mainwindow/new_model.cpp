#include "mainwindow/new_model.h"

#include <cmath>
#include <new>

#include "base/numeric_text.h"
#include "base/runtime_error.h"
#include "base/sheet.h"
#include "base/ui.h"
#include "grids/forecast_grid.h"
#include "grids/group_grids.h"
#include "grids/history_grid.h"
#include "grids/input_grids.h"
#include "grids/main_grids.h"
#include "grids/sector_grid.h"
#include "mainwindow/captions.h"
#include "mainwindow/header_fields.h"
#include "mainwindow/model_mode.h"
#include "mainwindow/model_reset.h"
#include "mainwindow/save_model.h"
#include "mainwindow/startup.h"
#include "model/lifestyle.h"
#include "model/redim_model.h"
#include "session/main_window_port.h"
#include "session/session.h"

namespace tavri {

namespace {

constexpr const char* kNotSaved = "none - the new model has not been saved";
constexpr int kForecastRowsKept = 4;

// A maximum as typed, or the message that refuses it. Below 1 keeps the dialog's own words; text
// the header cannot hold says what was typed and why, so "3.9" is never shown where 4 is in force.
struct MaximumEntry {
  int16_t value = 0;
  std::string refusal;
};

MaximumEntry Maximum(const std::string& text, const std::string& what) {
  const std::string range = " - the maximum number of " + what + " must be a whole number from 1 to 32767";
  const std::string below = " Maximum number of " + what + " must be > 0";
  if (text.find_first_not_of(' ') == std::string::npos) return {0, below};
  const std::optional<double> n = ParseNumber(text);
  if (!n) return {0, text + " is not a number" + range};
  if (*n != std::floor(*n)) return {0, text + " is not a whole number" + range};
  if (*n < 1) return {0, below};
  if (*n > 32767) return {0, text + " is too large" + range};
  return {static_cast<int16_t>(*n), {}};
}

NewModelOutcome Refuse(ModelCommandContext& c, const std::string& message, const char* field) {
  c.ui.MsgBox(message);
  return {true, field};
}

void ClearModelGrids(ModelCommandContext& c) {
  MainGrids& g = c.grids;
  for (Sheet* grid : {&g.spbarr, &g.spCurOvr, &g.spfacil1, &g.spImgOvr, &g.spRadOvr, &g.spsector1, &g.spSister})
    grid->SetRowCount(0);
  LoadGroupGrid(c.s.model, g.spfacgrp, g.spsecgrp, c.ui);
  g.spForecast.SetRowCount(kForecastRowsKept);
  LoadForecastGrid(c.s.model, g.spForecast, c.ui);
}

void ShowExtraColumns(ModelCommandContext& c) {
  Session& s = c.s;
  s.model.ExtraSecColNames = s.sys.SysSettings.DefaultExtraColumnNames;
  SetExtraSecCols(s, c.grids.spsector1);
}

void Enable(MainWindowPort& port, std::initializer_list<const char*> items, bool on = true) {
  for (const char* item : items) port.SetEnabled(kMainWindow, item, on);
}

}  // namespace

ModelHeader NewModelHeader(const ModelHeader& sys, int16_t maxFacilities, int16_t maxSectors) {
  ModelHeader h = sys;
  h.MaxFacilities = maxFacilities;
  h.MaxSectors = maxSectors;
  h.FacilityCount = h.SectorCount = h.BarrierCount = h.SurveyCount = 0;
  h.CurveOverrideCount = h.ImageOverrideCount = h.RadiusOverrideCount = 0;
  h.FacilityGroupCount = h.SectorGroupCount = h.SisterPairCount = h.SiteCount = 0;
  // Project Info shows 1 and 3 for a system file without usable population dates; the new model
  // holds what it shows, so a save and an open give the same dates and ask nothing.
  if (h.SecondPopYears == 0 || h.ThirdPopYears == 0 || h.SecondPopYears >= h.ThirdPopYears) {
    h.SecondPopYears = 1;
    h.ThirdPopYears = 3;
  }
  return h;
}

bool BeginNewModel(ModelCommandContext& c) {
  Session& s = c.s;
  s.fileMenu.NewModelReplaces = s.run.ModelLoaded;
  if (!s.run.ModelLoaded) return true;
  if (!CommitLastEdit(c)) return false;
  SettleOpenWindows(c);
  return OfferToSave(c, kSaveDataFirst);
}

NewModelOutcome AcceptNewModel(ModelCommandContext& c, std::string facilities, std::string sectors) {
  Session& s = c.s;
  s.run.ModelLoaded = true;
  if (facilities == " ") facilities = "0";
  if (sectors == " ") sectors = "0";
  const MaximumEntry maxFac = Maximum(facilities, "facilities");
  if (!maxFac.refusal.empty()) return Refuse(c, maxFac.refusal, "txtFacMax");
  const MaximumEntry maxSec = Maximum(sectors, "sectors");
  if (!maxSec.refusal.empty()) return Refuse(c, maxSec.refusal, "txtSecMax");

  // The new model is built whole beside the old one: nothing of the model it replaces (groups,
  // records, texts) comes with it, only what the program keeps (the forecast strategies and the
  // lifestyle tables, whose names are read again below). The one step that can fail is the arrays
  // of the new size; the old model then stays as it was and the dialog stays open.
  Model next;
  next.Header = NewModelHeader(s.sys.SysHeader, maxFac.value, maxSec.value);
  next.Lifestyle = s.model.Lifestyle;
  next.Forecasts = s.model.Forecasts;
  next.ForecastCount = s.model.ForecastCount;
  // The weights are sized by the scheme's dimensions, which must be the new model's.
  SetLifestyleDims(next.Lifestyle, next.Header);
  std::swap(s.model, next);
  try {
    try {
      RedimModel(s);
    } catch (const std::bad_alloc&) {
      throw RuntimeError(kErrOutOfMemory);
    }
  } catch (const RuntimeError&) {
    std::swap(s.model, next);
    return Refuse(c,
                  "There is not enough memory for a model of " + facilities + " facilities and " + sectors +
                      " sectors.  Please enter smaller maximum numbers.",
                  "txtFacMax");
  }
  next = Model{};

  GridEventsOff quiet(s.run);
  if (s.fileMenu.NewModelReplaces) {
    s.modelReplaced.Run(ModelReplacedStep::ChainDialog, s, c.port);
    ClearPreviousModel(s, c.grids, c.port, true);
    ClearModelGrids(c);
  }
  c.port.SetText(kMainWindow, "txtMaxFac", std::to_string(maxFac.value));
  c.port.SetText(kMainWindow, "txtMaxSec", std::to_string(maxSec.value));
  ShowExtraColumns(c);
  // The history and the groups are the model's own: the grids show the new model's, empty.
  LoadHistoryGrid(s.model, c.grids.spHistory, c.ui);
  s.calc.DistancesCalculated = false;
  StampModelHeader(c, kBalanceTag);

  s.run.ModelPath.clear();
  s.run.ModelBasePath.clear();
  c.port.SetText(kMainWindow, "lblhead_37", kNotSaved);
  ShowFormCaptions(s, c.port);
  s.run.ReportCode.clear();
  Enable(c.port, {"mnuFsaveas", "mnuFPrintAllInput", "mnuFSaveGridXLS"});
  EnableSaveModel(c, false);
  Enable(c.port, {"mnuedit", "mnuCalc", "mnuCalcPCE", "mnuCalcAdjFlt", "mnuDisplay"});
  SetBalanceMode(c);
  // Every Header Info and Project Info field shows the new header, or the next save would store
  // what the fields kept of the model this one replaces.
  SetHeadTxt(s, c.grids, c.port, c.ui);
  s.calc.DistancesCalculated = s.calc.PullCalculated = s.calc.MarketCalculated = false;
  Enable(c.port, {"mnuReptWriter", "mnuPrintNoSort", "mnuGraph"});
  ShowLifestyleDims(s.model.Lifestyle, c.grids, c.port);
  LoadLifestyleNames(s.model.Lifestyle, s.sys.SysFolder);

  s.run.SurveyMenuEnabled = false;
  c.port.SetEnabled(kMainWindow, "mnuFImpCor", false);
  // Nothing to export and no sectors to weigh until the new model has records.
  Enable(c.port, {"mnuFexport", "mnuLifestyle"}, false);
  SetUpModelComingIn(s, c.port);
  SetPopHeaders(s, c.grids.spsector1);
  s.run.FacColumnSorted = false;
  s.run.SecColumnSorted = false;
  c.view.ShowTab(kTabHeaderInfo);
  return {false, "CmbFldMo"};
}

}  // namespace tavri
