// Fakes the grid tests share: the main window's tab control, and a scripted Ui that notes where a
// grid's active cell stood when each message box came up.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "base/sheet.h"
#include "grids/input_grids.h"
#include "session/session.h"
#include "support/model_builder.h"
#include "support/scripted_ui.h"

namespace tavri {

// Three surveys of two rows each over a small model (BuildSmallModel): the first of facility 3,
// the second and third of facility 2.
inline void AddThreeSurveys(Session& s) {
  s.model.Surveys = Vec1<SurveyRec>(3);
  s.model.Header.MaxSurveys = 3;
  s.model.Header.SurveyCount = 3;
  for (size_t k = 1; k <= 3; ++k) {
    SurveyRec& v = s.model.Surveys[k];
    v.FacilityKey = SmallFacilityKey(k == 1 ? 3 : 2);
    v.RowCount = 2;
    v.Rows[1] = {SmallSectorKey(1), 10, 5};
    v.Rows[2] = {SmallSectorKey(2), 20, 2.5f};
  }
}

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
