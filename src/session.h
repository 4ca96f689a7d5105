// The state of one program run. Each subsystem owns the member it writes; nothing is global.
// Readers fill a scratch Session and swap the parts they read in only when the whole read succeeded.
#pragma once

#include <string>

#include "base/dates.h"
#include "calc/calc_state.h"
#include "grids/selection.h"
#include "mainwindow/run_flags.h"
#include "model/model.h"

namespace tavri {

// What the session learns from its surroundings, so that tests can fix it.
struct Environment {
  Clock today = SystemClock();
  std::string programFolder;  // with a trailing "/"; empty: the folder of the executable
  std::string programPath;    // the executable, for its date
};

struct Session {
  Model model;
  SystemFile sys;
  CalcState calc;
  RunFlags run;
  Selection selection;
  Environment env;
};

}  // namespace tavri
