// Fakes the grid tests share: the main window's tab control, and a scripted Ui that notes where a
// grid's active cell stood when each message box came up.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "base/sheet.h"
#include "grids/input_grids.h"
#include "support/scripted_ui.h"

namespace tavri {

class RecordingTabs : public GridTabs {
 public:
  void ShowTab(int tab) override {
    shown.push_back(tab);
    current = tab;
  }
  int ShownTab() const override { return current; }

  std::vector<int> shown;
  int current = 0;
};

class ActiveCellUi : public ScriptedUi {
 public:
  explicit ActiveCellUi(const Sheet& watched) : watched_(watched) {}
  tavri::Answer MsgBox(const std::string& text, MsgStyle style = {}, const std::string& title = {}) override {
    activeAtBox.emplace_back(watched_.ActiveCol(), watched_.ActiveRow());
    return ScriptedUi::MsgBox(text, style, title);
  }

  std::vector<std::pair<int, int>> activeAtBox;

 private:
  const Sheet& watched_;
};

// Counts the grid's requests for the focus. It lets go of the grid it watches when either goes
// first, so that neither calls into the other after its end, whatever a fixture's order of members.
class FocusProbe : public SheetObserver {
 public:
  FocusProbe() = default;
  FocusProbe(const FocusProbe&) = delete;
  FocusProbe& operator=(const FocusProbe&) = delete;
  ~FocusProbe() override {
    if (sheet_) sheet_->SetObserver(nullptr);
  }
  void Watch(Sheet& sheet) {
    sheet_ = &sheet;
    sheet.SetObserver(this);
  }
  std::string EditorText() override { return {}; }
  void FocusRequested() override { ++requests; }
  void SheetGone() override { sheet_ = nullptr; }
  int requests = 0;

 private:
  Sheet* sheet_ = nullptr;
};

}  // namespace tavri
