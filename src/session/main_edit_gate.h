// What a window other than the main window does before it reads or writes the model: the main
// window's pending edit (a typed cell, a paste, a row command whose records wait for the grid's
// store) is committed first, as the main window's own commands commit it. The main window puts
// its commit in; a refused commit leaves the user at its failing cell, and the window does nothing.
#pragma once

#include <functional>
#include <utility>

namespace tavri {

class MainEditGate {
 public:
  using Commit = std::function<bool()>;
  void SetCommit(Commit commit) { commit_ = std::move(commit); }
  // True when nothing was pending or the edit was committed; false when its commit refused it.
  bool CommitPending() const { return !commit_ || commit_(); }

 private:
  Commit commit_;
};

}  // namespace tavri
