/*
 * Takes the main window from first showing to ready with no model open. Startup resets the run
 * state, finds the system file, applies its settings and copies its header into the empty model,
 * then sizes the model arrays from that state and fills the lists and grids. Failures go through
 * EndProgram, which sets GetOut, closes the window and gives the false that Startup returns.
 * GridEventsOn is off while the grids are set up and goes on just before the history grid step.
 */
#include "mainwindow/startup.h"

#include <array>
#include <new>
#include <string_view>

#include "base/file_values.h"
#include "base/codec.h"
#include "base/runtime_error.h"
#include "base/ui.h"
#include "grids/column_rules.h"
#include "grids/forecast_grid.h"
#include "grids/main_grids.h"
#include "mainwindow/captions.h"
#include "mainwindow/grid_setups.h"
#include "mainwindow/locate_system_file.h"
#include "mainwindow/setting_lists.h"
#include "mainwindow/sys_settings.h"
#include "model/forecast_file.h"
#include "model/redim_model.h"
#include "session/main_window_port.h"
#include "session/session.h"

namespace tavri {

namespace {

constexpr std::array<std::string_view, 8> kCaptionedWindows{"Form1", "FrmDO",  "FrmDCO",   "FrmDG",
                                                            "FrmDP", "FrmDMS", "frmFIBal", "frmFITac"};

constexpr std::array<StreetLayerStyle, 7> kStreetLayers{{
    {{255, 96, 96}, 3},
    {{48, 117, 255}, 2},
    {{120, 120, 120}, 2},
    {{144, 144, 144}, 1},
    {{144, 144, 144}, 1},
    {{96, 203, 255}, 1},
    {{180, 180, 180}, 5},
}};

// GetOut is set before the window closes, so that code run by the closing can already see it. The
// result is constant so that a caller can return it directly.
bool EndProgram(Session& s, MainWindowPort& port) {
  s.run.GetOut = true;
  port.CloseWithoutQuit();
  return false;
}

bool LoadFormError(Session& s, Ui& ui, MainWindowPort& port, const RuntimeError& e) {
  ui.MsgBox(ErrorMessage(" load form error", e), MsgButtons::OK, "Error");
  s.run.GridEventsOn = true;
  return EndProgram(s, port);
}

// Populations from a system file that no field would accept count as the lists show them.
void SetPopulationMonths(Session& s) {
  const ModelHeader& h = s.sys.SysHeader;
  // Years 5 and 10 give 60 and 120 months. Years 5 and 5 each lie in range but fail the strict
  // order, and then both values are replaced, by 12 and 36, so a good one is not paired with a bad
  // one.
  bool usable = h.SecondPopYears >= 1 && h.SecondPopYears <= 10 && h.ThirdPopYears >= 2 && h.ThirdPopYears <= 11 &&
                h.SecondPopYears < h.ThirdPopYears;
  s.run.Pop2Months = static_cast<int16_t>(usable ? h.SecondPopYears * 12 : 12);
  s.run.Pop3Months = static_cast<int16_t>(usable ? h.ThirdPopYears * 12 : 36);
}

}  // namespace

// GetOut and the recent list are not reset here; Startup sets them itself around this call.
void InitRunState(Session& s) {
  RunFlags& r = s.run;
  r.ModelKind = "Balance";
  r.GridEventsOn = false;
  r.ModelLoaded = false;
  s.calc.PullCalculated = false;
  s.calc.DistancesCalculated = false;
  s.calc.MarketCalculated = false;
  r.ModelBasePath.clear();
  r.ModelPath.clear();
  r.ReportCode.clear();
  r.CellErrorPending = false;
  r.BarriersMapEdited = false;
  r.MaxDistance = 100;
  r.DBaseFolder.clear();
  r.ReDoActive = false;
  r.ReDoType = 0;
  r.ThematicLegendOn = true;
}

void SetFormCaptions(const Session& s, MainWindowPort& port) {
  const std::string caption = FormCaption(s.run.ModelPath);
  for (std::string_view w : kCaptionedWindows) port.SetText(w, {}, caption);
}

void ShowLifestyleDims(const LifestyleState& ls, MainGrids& grids, MainWindowPort& port) {
  const bool on = LifestyleSchemeOn(ls.LifestyleScheme);
  port.SetVisible(kMainWindow, "mnuRptLifestyle", on);
  port.SetVisible(kMainWindow, "mnuGraphLifestyle_1", on);
  port.SetVisible(kMainWindow, "mnuGraphLifestyle_2", on);

  Sheet& fac = grids.spfacil1;
  const int first = ls.LifestyleDims.first;
  const int second = ls.LifestyleDims.second;
  // The columns must exist before their headings and format are set. Dimensions 2 and 3 give six
  // weight columns after the fixed ones, one for each pair (i, j).
  fac.SetColCount(kFacilityFixedColumns + first * second);
  for (int i = 1; i <= first; ++i)
    for (int j = 1; j <= second; ++j) fac.SetText(FacilityWeightColumn(ls, i, j), 0, MakeLifestyleCode(ls, i, j));
  fac.SetFormat(Block::Cols(kFacilityFixedColumns + 1, kFacilityFixedColumns + first * second), WeightCellFormat());
}

bool Startup(Session& s, Ui& ui, SettingsStore& store, MainWindowPort& port, MainGrids& grids) {
  RunFlags& r = s.run;
  try {
    r.GetOut = false;
    port.ShowMaximized();
    InitMonthNames(r.MonthNames);
    InitRunState(s);
    port.SetVisible(kMainWindow, "cmdReDo", false);
    port.SetChecked("OptRating_0", true);
    OptRatingClick(s, grids, 0);
    r.Recent = ReadRecentModels(store);
    port.ShowRecentItems(r.Recent);
  } catch (const RuntimeError& e) {
    return LoadFormError(s, ui, port, e);
  }

  // This stands outside the try block, so a system file that is not found ends the program without
  // the load form error message.
  if (!FindSystemFile(s, ui)) return EndProgram(s, port);

  port.SetText(kMainWindow, "lblhead_37", "none - info shown is from the Tavri.sys file");
  port.ProcessPendingEvents();

  FixedText<66>& dataFolder = s.sys.SysSettings.DefaultFilePath;
  std::string folder = FieldText(dataFolder);
  // The folder is kept with a closing slash: "/maps" becomes "/maps/". An empty folder stays
  // empty, as a slash alone would turn it into the root.
  if (!folder.empty() && folder.back() != '/') dataFolder.set(folder + "/");

  ApplyToWindow(ApplySysSettings(s, grids), grids, port);
  // Set before the header is copied into the model below, so both headers carry the program's
  // version.
  s.sys.SysHeader.FormatVersion = ProgramVersion;
  port.SetText(kMainWindow, "lblhead_37", "none - data shown is from the tavri.sys file");
  SetFormCaptions(s, port);
  s.model.Header = s.sys.SysHeader;

  ModelHeader& mh = s.model.Header;
  // The dimensions must be set before ShowLifestyleDims, which reads them to lay out the weight
  // columns.
  SetLifestyleDims(s.model.Lifestyle, mh.LifestyleScheme, mh.LifestyleDim1, mh.LifestyleDim2);
  ShowLifestyleDims(s.model.Lifestyle, grids, port);
  LoadLifestyleNames(s.model.Lifestyle, s.sys.SysFolder);
  try {
    RedimModel(s);
  } catch (const RuntimeError& e) {
    return LoadFormError(s, ui, port, e);
  } catch (const std::bad_alloc&) {
    // Running out of memory is turned into a RuntimeError so that it takes the same message and
    // ending as the other start-up errors.
    return LoadFormError(s, ui, port, RuntimeError(kErrOutOfMemory));
  }

  SetPopulationMonths(s);
  // Two scales exist, 5 and 10; any other stored value, such as 0 or 7, becomes 5.
  if (s.sys.SysHeader.RatingsScale != 10) s.sys.SysHeader.RatingsScale = 5;
  r.LayerTable = kStreetLayers;
  // The lists are filled before the header info goes to the window, since an entry can be selected
  // only once it is in its list.
  for (const SettingList& list : kSettingLists) port.SetListEntries(list.control, list.entries);

  for (std::string_view field : {"txtFacNum", "txtSecGrp", "txtFacGrp"}) port.SetText("FrmDistrictSumRpt", field, "");
  port.SetText("FrmDistrictSumRpt", "txtYrDif", "2");
  r.DistrictChainName.clear();
  r.CommaFormat = 6;

  ApplyToWindow(ShowHeaderInfo(s), port);

  // These steps run with GridEventsOn still off from InitRunState, so the flag tells grid handlers
  // that the cells are being filled by the program.
  for (const GridStep& step : StartupGridSetUps()) step.run(s, grids, ui);
  // Reads fcst.txt (the built-in strategies when it is missing or malformed) and loads the grid.
  ReadForecastFile(s, grids.spForecast, ui);
  r.GridEventsOn = true;
  SetUpHistoryGridStep().run(s, grids, ui);
  return true;
}

}  // namespace tavri
