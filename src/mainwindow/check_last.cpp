#include "mainwindow/check_last.h"

#include "grids/site_commands.h"

#include <algorithm>
#include <new>
#include <tuple>

#include "base/codec.h"
#include "base/numeric_text.h"
#include "base/runtime_error.h"
#include "base/sheet.h"
#include "base/ui.h"
#include "grids/input_grids.h"
#include "grids/main_grids.h"
#include "session/session.h"

namespace tavri {

namespace {

// This window shows the field month and year on the Project Info tab, so their commits run there.
// The project texts are read too: a text typed and then saved from the menu, which takes no focus
// from the box, was lost otherwise, and one longer than its field is refused there.
constexpr std::array<std::string_view, 6> kProjectInfoAlsoShows{"CmbFldMo",    "txtFldYr",   "txtProjBillNo",
                                                                "txtLocation", "txtAnalyst", "txtClient"};

bool Contains(std::span<const std::string_view> names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

void CommitField(EditCycleContext& cx, CheckLastWindow& w, std::string_view name) {
  FieldContext fc{cx.s, cx.grids, cx.port, cx.ui};
  if (const std::optional<FieldOutcome> out = CommitHeaderField(fc, name, w)) w.ApplyField(name, *out);
}

void MarketYearStep(EditCycleContext& cx, CheckLastWindow& w) {
  MonthOfYear& date = cx.s.run.MarketDate;
  if (w.Text("txtMktYear") != std::to_string(date.Year)) CommitField(cx, w, "txtMktYear");
  date.Year = ValueOrThrow(ParseWhole16(w.Text("txtMktYear")));
}

void CommitTab(EditCycleContext& cx, CheckLastWindow& w, const ActiveControl& act, int tab) {
  Session& s = cx.s;
  MainGrids& g = cx.grids;
  const bool changed = s.run.GridChanged;
  // Rows an import left in a record grid whose store refused them go in first, or stop the
  // command, whichever tab is in front.
  for (const auto& [pending, name, own] : {std::tuple{s.grid.FacStorePending, "spfacil1", kTabFacilities},
                                           std::tuple{s.grid.SecStorePending, "spsector1", kTabSectors}}) {
    if (!pending || tab == own) continue;
    cx.Store(name);
    if (s.run.AbortFlag) return;
  }
  // A grid's open edit ends where it stands, so that its change and leave-cell events check the
  // cell before the store reads the grid; the user's cell, frame and selection stay, and the
  // command acts on the cell the user is on.
  switch (tab) {
    case kTabHeaderInfo:
      if (act.kind == ControlKind::ComboBox && Contains(kHeaderInfoLists, act.name)) {
        CommitField(cx, w, act.name);
      } else if (act.kind == ControlKind::TextBox && Contains(kHeaderInfoTexts, act.name)) {
        CommitField(cx, w, act.name);
      } else if (act.kind == ControlKind::Grid) {
        g.spHistory.CommitInPlace();
        if (changed || s.run.GridChanged) cx.Store("spHistory");
      }
      return;
    case kTabProjectInfo:
      if (act.name == "txtMktYear") {
        MarketYearStep(cx, w);
      } else if (act.name.starts_with("txtDefaultPath_") || act.name.starts_with("cmdSetFilePath_")) {
        if (Contains(kProjectInfoFields, act.name)) DefaultPathStep(s, cx.ui, w);
      } else if (Contains(kProjectInfoFields, act.name) || Contains(kProjectInfoAlsoShows, act.name)) {
        CommitField(cx, w, act.name);
      }
      return;
    case kTabFacilities:
      g.spfacil1.CommitInPlace();
      if (s.run.GridChanged || s.grid.FacStorePending) cx.Store("spfacil1");
      return;
    case kTabSectors:
      g.spsector1.CommitInPlace();
      if (s.run.GridChanged || s.grid.SecStorePending) cx.Store("spsector1");
      return;
    case kTabBarriers:
      g.spbarr.CommitInPlace();
      if (s.run.GridChanged || s.run.BarriersMapEdited) cx.Store("spbarr");
      return;
    case kTabCurveOverrides:
    case kTabImageOverrides:
    case kTabRadiusOverrides: {
      const char* name = tab == kTabCurveOverrides ? "spCurOvr" : tab == kTabImageOverrides ? "spImgOvr" : "spRadOvr";
      g.ByName(name)->CommitInPlace();
      if (s.run.GridChanged) cx.Store(name);
      return;
    }
    case kTabSisterPairs:
      g.spSister.CommitInPlace();
      if (s.run.GridChanged) cx.Store("spSister");
      return;
    case kTabFacilityGroups:
    case kTabSectorGroups: {
      const char* name = tab == kTabFacilityGroups ? "spfacgrp" : "spsecgrp";
      g.ByName(name)->CommitInPlace();
      if (s.run.GridChanged) cx.Store(name);
      return;
    }
    case kTabSurvey:
      // A value still in a cell's editor is stored with the others, as on every grid tab.
      g.spcorr.CommitInPlace();
      if (s.run.GridChanged) cx.Store("spcorr");
      return;
    case kTabSiteEvaluation:
      // A traffic-count year typed while the sheet is unchanged would be lost otherwise.
      if (act.name == "txtTrafYear") CommitTrafficYear(s, cx.port, cx.ui, cx.window.SiteTab());
      g.spSite.CommitInPlace();
      if (s.run.GridChanged) cx.Store("spSite");
      return;
    case kTabForecast:
      g.spForecast.CommitInPlace();
      if (s.run.GridChanged) cx.Store("spForecast");
      return;
    default: return;  // Market Totals and Report commit nothing
  }
}

}  // namespace

void DefaultPathStep(Session& s, Ui& ui, const FieldValues& values) {
  const std::string data = values.Text("txtDefaultPath_0");
  const std::string map = values.Text("txtDefaultPath_1");
  for (const std::string* path : {&data, &map}) {
    if (const std::string refusal = DefaultPathRefusal(*path); !refusal.empty()) {
      ui.MsgBox(refusal);
      s.run.AbortFlag = true;
      return;
    }
  }
  s.sys.SysSettings.DefaultFilePath.set(StoredDefaultPath(data));
  s.model.Header.MapFolder.set(StoredDefaultPath(map));
}

void CheckLast(EditCycleContext& cx, CheckLastWindow& window, const ActiveControl& actCntl) {
  int row = 0;
  int col = 0;
  if (actCntl.kind == ControlKind::Grid) {
    if (const Sheet* g = cx.grids.ByName(actCntl.name)) {
      row = g->ActiveRow();
      col = g->ActiveCol();
    }
  }
  cx.s.run.AbortFlag = false;
  const int tab = window.ShownTab();
  try {
    try {
      CommitTab(cx, window, actCntl, tab);
    } catch (const std::bad_alloc&) {
      throw RuntimeError(kErrOutOfMemory);
    }
  } catch (const RuntimeError& e) {
    const std::string label = " Sub Checklast  -  Tab " + std::to_string(tab) + "  row " + std::to_string(row) +
                              "   col " + std::to_string(col);
    cx.ui.MsgBox(ErrorMessage(label, e), MsgButtons::OK, std::string(kCheckLastErrorTitle));
  }
}

}  // namespace tavri
