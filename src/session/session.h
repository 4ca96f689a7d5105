// The state of one program run. Each subsystem owns the member it writes; nothing is global.
// Readers fill a scratch Session and swap the parts they read in only when the whole read succeeded.
#pragma once

#include <cstdint>
#include <string>

#include "base/dates.h"
#include "base/paginator.h"
#include "calc/calc_state.h"
#include "graphs/dirt_value_chart.h"
#include "graphs/theme_facil_state.h"
#include "grids/corr_report_state.h"
#include "grids/grid_flags.h"
#include "grids/selected_block.h"
#include "grids/selection.h"
#include "grids/survey_state.h"
#include "maps/map_state.h"
#include "model/model.h"
#include "reports/multiloc/multi_loc_state.h"
#include "reports/report_state.h"
#include "session/main_edit_gate.h"
#include "session/model_replaced.h"
#include "session/run_flags.h"
#include "writer/writer_state.h"

namespace tavri {

// What the session learns from its surroundings, so that tests can fix it.
struct Environment {
  Clock today = SystemClock();
  std::string programFolder;  // with a trailing "/"; empty: the folder of the executable
  std::string programPath;    // the executable, for its date
  // Bytes the model arrays may take; 0: the machine's physical memory less a margin. Tests and
  // fuzzing lower it so that huge maxima fail fast instead of exhausting the machine.
  uint64_t memoryLimit = 0;
};

struct Session {
  Model model;
  SystemFile sys;
  CalcState calc;
  RunFlags run;
  Selection selection;
  GridFlags grid;                   // view state of the facility and sector grids (grids/)
  SurveyGridState survey;           // the survey shown in its grid and its total purchases (grids/)
  SelectedBlock block;              // the block last selected in a main-window grid (grids/)
  ReportState reports;              // redo counts and the shared report dialogs' answers (reports/)
  FileMenuState fileMenu;           // what the File-menu commands share (mainwindow/)
  ModelReplacedList modelReplaced;  // resetters run when another model replaces the open one
  MainEditGate mainEdit;            // the main window's pending edit, committed before another window acts
  CorrReportControls corrReport;    // the correlation report's menu item and B8 controls (grids/)
  MultiLocState multiLoc;           // the multi-location dialog's fields and the search's parameters (reports/)
  MapState maps;                    // the map windows' view, extent, flags, chain table and street layers (maps/)
  DirtValueChart dirtValue;         // the dirt-value chart, its labels and modes (graphs/)
  ThemeFacilState theme;            // the single-facility lifestyle graph's choices, kept for the run (graphs/)
  ReportWriterState writer;         // the FI file, the open report file, bold run, formatted report (writer/)
  // The paper every print is laid out on and sent to: the default printer's from the start, then
  // the one a printer dialog picked last (PrinterDialogOnPaperInForce).
  PaperSize paper;
  Environment env;
};

}  // namespace tavri
