// What the File-menu commands that open, save, create and switch models work with: the session,
// the ports, the main window's grids and the few window effects the port does not carry.
//
// Design note: these commands run on the one user-interface thread. Where they let pending window
// events run they go through MainWindowPort::ProcessPendingEvents, which takes no user input, so
// no second model command can start while a model is read or written.
#pragma once

#include <functional>
#include <string_view>

#include "base/sheet_types.h"

namespace tavri {

struct Session;
struct MainGrids;
class MainWindowPort;
class Ui;

// The main window's tab control, focus and mode colours. The defaults do nothing, for runs
// without a window.
class ModelWindowView {
 public:
  virtual ~ModelWindowView() = default;
  virtual void ShowTab(int tab) { (void)tab; }
  virtual void FocusControl(std::string_view name) { (void)name; }
  // The mode button's back colour and the fore colour of tabdata's captions.
  virtual void SetModeColours(Rgb button, Rgb tabCaptions) {
    (void)button;
    (void)tabCaptions;
  }
};

struct ModelCommandContext {
  Session& s;
  Ui& ui;
  MainWindowPort& port;
  MainGrids& grids;
  ModelWindowView& view;
  // Commits the last edit (the window's CheckLast); empty: nothing to commit.
  std::function<void()> checkLast;
  // The windows holding work on the model not yet stored in it ask their own questions (the
  // Groups window's group half built), before the model is offered for saving and goes.
  std::function<void()> settleWindows;
};

// Runs checkLast (or, without one, clears AbortFlag as it would) and tells whether the command
// may go on.
bool CommitLastEdit(ModelCommandContext& c);

// Before another model replaces the open one, or the mode switch: settleWindows, where given.
void SettleOpenWindows(ModelCommandContext& c);

}  // namespace tavri
