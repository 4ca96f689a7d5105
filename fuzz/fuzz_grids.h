// The main window's grids for the targets that run a command or edit as a person would: as the
// start-up leaves them, or over a small sample market with the edit cycle listening.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "grids/edit_cycle.h"
#include "grids/main_grids.h"
#include "mainwindow/model_commands.h"
#include "session/session.h"
#include "support/model_builder.h"

namespace tavri {

// A window that shows nothing: the tab asked for becomes the one shown.
class QuietCycleWindow : public EditCycleWindow {
 public:
  void ShowTab(int tab) override { tab_ = tab; }
  int ShownTab() const override { return tab_; }
  void PopUpMenu(std::string_view) override {}
  void FocusControl(std::string_view) override {}
  SurveyTabInput SurveyTab() const override { return {}; }
  SiteTabInput SiteTab() const override { return {}; }

 private:
  int tab_ = 0;
};

// A session and grids as the start-up leaves them, no model open (arrays sized from the system
// defaults with the maxima of a small market: 50 facilities, 200 sectors, 20 barriers and of each
// override; a memory limit of 32 MB), and the context of the File menu's commands over them. `ui.file` is what the
// commands' file dialogs give.
struct CommandHarness {
  CommandHarness();
  // Writes the bytes as a file of that name in a scratch folder, which the file dialogs then give.
  void ChooseFile(const std::string& name, const uint8_t* data, size_t size);

  Session s;
  AnsweringUi ui;
  MainGrids grids;
  NullWindowPort port;
  ModelWindowView view;
  ModelCommandContext c{s, ui, port, grids, view, {}, {}};
};

// The start-up's grids over a small sample market in Balance mode, the edit cycle listening.
// Building it costs far more than an input: a target builds it once (RestoredGridHarness) and
// puts it back as built before each input.
struct GridHarness : CommandHarness {
  GridHarness();
  // The session, the grids, the window and the edit cycle as the constructor left them.
  void Restore();

  // The grid of the edit-cycle table's row k (taken modulo its size), shown and given the focus.
  Sheet& Focus(uint8_t k);
  // A cell of the focused grid from two choice bytes, within its columns and rows (row 1 of a
  // grid without rows).
  std::pair<int, int> Cell(const Sheet& g, uint8_t col, uint8_t row) const;

  QuietCycleWindow window;
  std::string_view focused;
  std::unique_ptr<EditCycle> cycle;

 private:
  Session built_;
  MainGrids builtGrids_;
};

// The run's one GridHarness, restored: what each input of a grid target starts from.
GridHarness& RestoredGridHarness();

}  // namespace tavri
