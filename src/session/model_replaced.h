// What the File-menu commands keep between them, and the list of resetters that other
// subsystems register for what they hold about the open model and must forget when another
// model (opened, new or imported) replaces it.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "base/sheet_types.h"

namespace tavri {

struct Session;
class MainWindowPort;

// The points where a replacing model makes the others forget: the chain dialog is unloaded,
// the street layers are emptied (opening only), the previous model is cleared from the window,
// and a model read from a file is being set up (with the dialogs of one model reset to their
// defaults and the caches of the last one forgotten). The switch from Balance to Tactics keeps
// the model but not what the windows drew and chose of it in Balance: ModeSwitched, before the
// Tactics set-up.
enum class ModelReplacedStep { ChainDialog, Layers, PreviousCleared, Loaded, ModeSwitched };

class ModelReplacedList {
 public:
  using Resetter = std::function<void(Session&, MainWindowPort&)>;
  void Add(ModelReplacedStep step, Resetter reset) { entries_.emplace_back(step, std::move(reset)); }
  // The resetters of one step, in the order they were added.
  void Run(ModelReplacedStep step, Session& s, MainWindowPort& port) const {
    for (const auto& [at, reset] : entries_)
      if (at == step && reset) reset(s, port);
  }
  size_t size() const { return entries_.size(); }

 private:
  std::vector<std::pair<ModelReplacedStep, Resetter>> entries_;
};

inline constexpr Rgb kBalanceButtonColour{128, 128, 255};
inline constexpr Rgb kTacticsButtonColour{255, 128, 128};
inline constexpr Rgb kBalanceTabColour{0, 0, 255};
inline constexpr Rgb kTacticsTabColour{255, 0, 0};

struct FileMenuState {
  // "&Save Model" is enabled: the save offers run Save Model then, else Save Model As.
  bool SaveModelEnabled = false;
  // The mode button shows Tactics (its colour is not the Balance colour).
  bool TacticsButton = false;
  // The Path window's "Re num" button shows (Balance mode); the window reads it when made.
  bool ReNumVisible = true;
  // The caption of the main window and the model's windows; windows made later take it.
  std::string FormCaption = "Tavri Professional  ";
  // New Model clears the previous model's display once OK is accepted when one was loaded as
  // the command began.
  bool NewModelReplaces = false;
};

}  // namespace tavri
