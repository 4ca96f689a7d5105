// A small model with its facility and sector grids loaded, the main window kept in memory, and a
// scripted Ui: what the import and export commands run against in the tests.
#pragma once

#include <string>

#include "grids/main_grids.h"
#include "grids/survey_site_window.h"
#include "imports/dbf_import.h"
#include "imports/import_context.h"
#include "session/session.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"

namespace tavri {

struct ImportFixture {
  explicit ImportFixture(int facilities = 3, int sectors = 3);

  ImportContext Ctx() {
    return ImportContext{s, ui, window, grids, window, [this] { ++commits; }, [this] { s.run.ModelKind = "Balance"; }};
  }
  SurveySiteContext SurveyCtx() { return SurveySiteContext{s, grids, window, window, ui}; }
  // Writes bytes into the temporary folder and returns the path.
  std::string File(const std::string& name, const std::string& bytes) const;
  // The table at path opened for the kind ("facility" or "sector") as the menu command opens it.
  void Open(std::string_view kind, const std::string& path);
  // Field row f paired with grid column m, as a click pair does.
  void Pair(int f, int m);

  Session s;
  MainGrids grids;
  ScriptedUi ui;
  FakeSurveySiteWindow window;
  DbImport db;
  TempDir dir;
  int commits = 0;
};

}  // namespace tavri
