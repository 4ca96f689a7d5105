// The Calculate menu and the top-level Lifestyle item as the main window runs them: each command
// runs its engine command and then shows what changed in the grids, every record in the row that
// shows it, as no edit.
//
// Design note: the window hands over only what it knows (the grid with the focus, the facility
// grid's active cell, the neighbourhood and lifestyle dialogs, the report rewrite); every rule and
// message lives in the engine commands and here, so these functions run in tests without a window.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "session/main_edit_gate.h"

namespace tavri {

struct Session;
struct MainGrids;
struct CalibrationOutcome;
class GridTabs;
class ReportWindow;
class Ui;
class WorkerPool;

struct CalcCommandContext {
  Session& s;
  Ui& ui;
  WorkerPool& pool;
  MainGrids& grids;
  GridTabs& tabs;
  // Commits the last edit of the control with the focus (the window's CheckLast); may be empty.
  std::function<void()> checkLast;
  // The name of the control with the focus when it is a grid of the main window ("spfacil1", ...).
  std::function<std::string()> focusedGrid;
  // FrmNbhd shown modal: true when sectors and facilities were chosen.
  std::function<bool()> chooseNeighborhood;
  // The rewrite of the facility-by-sector table with this report code, or nothing while that
  // report has no rewrite.
  std::function<std::function<void()>(std::string_view code)> reportRewrite;
  // frmLifeStyle shown modal with its heading.
  std::function<void(const std::string& heading)> showLifestyle;
};

// The window's part of a calibration: float %, images, computed columns, ranks, the curve cell,
// and the facility-by-sector table rewritten.
void ShowCalibrationOutcome(CalcCommandContext& c, const CalibrationOutcome& outcome);
// "FS1", "FS2" or "FS4" on show: its designations parsed again and the table rewritten; nothing
// for a code without a rewrite. With another tab in front the rewrite is only made due
// (ReportState::DueRewrite), its designations not yet parsed: a large table costs many times the
// calculation, and nobody sees it.
void RewriteShownReport(CalcCommandContext& c, const std::string& code);
// The due rewrite, run when the Report tab is shown: its designations parsed again and the table
// rewritten as RewriteShownReport would have done it. Nothing when none is due or when the report
// it was due for is no longer the current one. When the model was changed since the calculation
// the table is taken off instead: it holds the figures of the calculation before the last one,
// and its rewrite's figures may no longer fit the records.
void RunDueReportRewrite(CalcCommandContext& c, ReportWindow& window);

// Calculate > Market (F2).
void CalcMarketCommand(CalcCommandContext& c);
// The gate of displays and graphs; the computed facility columns refilled when it recalculated.
// False when the caller must stop (AbortFlag is left set).
bool PrepareDisplayCommand(CalcCommandContext& c);
// The gate another window passes before it reads calculated figures (Session::mainEdit), the
// main window's pending edit already committed: FiguresForWindow, and the computed facility
// columns refilled after a calculation.
FiguresNow FiguresForWindowCommand(CalcCommandContext& c);

void CalcPceCommand(CalcCommandContext& c);
void CalcPopCommand(CalcCommandContext& c);
void CreateSisterPairsCommand(CalcCommandContext& c);
void EvenFloatCommand(CalcCommandContext& c);
void ModifiedFloatCommand(CalcCommandContext& c);  // Ctrl+M
void LogFloatCommand(CalcCommandContext& c);
void NeighborhoodLogFloatCommand(CalcCommandContext& c);
void AdjustFloatCommand(CalcCommandContext& c);
void ReleaseFloatCommand(CalcCommandContext& c);
void ImageCommand(CalcCommandContext& c);  // F1
void CalcSectorRadiusCommand(CalcCommandContext& c);
void UpdateSectorRadiusCommand(CalcCommandContext& c);
void LifestyleCommand(CalcCommandContext& c);
void CloseHighlightedFacilCommand(CalcCommandContext& c);
void OpenHighlightedFacilCommand(CalcCommandContext& c);

inline constexpr const char* kCurveTacticsOnly = "Adjust Curve is only available in the balance model";
inline constexpr const char* kCurveNeedsFacilityGrid =
    "You must click on a row in the facility table in order to adjust the curve.";
inline constexpr const char* kCurveNeedsCurveColumn = "Select a curve before selecting the Adjust Curve menu item";
inline constexpr const char* kCurveNeedsRow =
    "You must select a curve in the facility table in order to adjust the curve.";

// Adjust Curve / Calc Image (F8) on the facility grid's active cell.
void AdjustCurveCommand(CalcCommandContext& c);

}  // namespace tavri
