// What a window other than the main window does before it reads or writes the model: the main
// window's pending edit (a typed cell, a paste, a row command whose records wait for the grid's
// store) is committed first, as the main window's own commands commit it. The main window puts
// its commit in; a refused commit leaves the user at its failing cell, and the window does nothing.
//
// Before such a window shows, prints, writes or acts on calculated figures (shares, volumes,
// distances, pulls, totals) it asks for them as the model now is: the main window puts in the
// same gate its own displays pass, which calculates the market again when a result is stale.
#pragma once

#include <functional>
#include <utility>

namespace tavri {

enum class FiguresNow {
  Stopped,       // nothing may be read: a refused commit, or a calculation that failed or was cancelled
  Current,       // every result was current: nothing was calculated
  Recalculated,  // the market was calculated again: whatever was drawn from it is to be drawn again
};

class MainEditGate {
 public:
  using Commit = std::function<bool()>;
  using Figures = std::function<FiguresNow()>;
  void SetCommit(Commit commit) { commit_ = std::move(commit); }
  void SetFigures(Figures figures) { figures_ = std::move(figures); }
  // True when nothing was pending or the edit was committed; false when its commit refused it.
  bool CommitPending() const { return !commit_ || commit_(); }
  // The pending edit committed and the calculated results brought up to date for the model as it
  // now is. Without a gate put in (a test of one window alone) only the commit.
  FiguresNow CurrentFigures() const {
    if (figures_) return figures_();
    return CommitPending() ? FiguresNow::Current : FiguresNow::Stopped;
  }

 private:
  Commit commit_;
  Figures figures_;
};

}  // namespace tavri
