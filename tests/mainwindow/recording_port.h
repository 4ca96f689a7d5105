// A main-window port for core tests: the last text, state and list of every control, and the
// order of the calls that matter to the start-up.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "session/main_window_port.h"
#include "session/recent_models.h"

namespace tavri {

class RecordingPort : public MainWindowPort {
 public:
  static std::string Key(std::string_view window, std::string_view object) {
    return std::string(window) + "." + std::string(object);
  }

  void ShowMaximized() override { calls.push_back("ShowMaximized"); }
  void ProcessPendingEvents() override {
    // Logs the label's text as it is at this moment, since later SetText calls overwrite it.
    // Indexing the map also adds an empty entry if the label was not set, after which Text returns
    // "" instead of "<unset>".
    calls.push_back("ProcessPendingEvents:" + texts[Key(kMainWindow, "lblhead_37")]);
  }
  void CloseWithoutQuit() override { calls.push_back("CloseWithoutQuit"); }
  void SetText(std::string_view window, std::string_view object, const std::string& text) override {
    texts[Key(window, object)] = text;
  }
  void SetTabCaption(int tab, const std::string& text) override { tabs[tab] = text; }
  void SetEnabled(std::string_view window, std::string_view object, bool enabled) override {
    // this-> is needed because the parameter hides the map of the same name.
    this->enabled[Key(window, object)] = enabled;
  }
  void SetVisible(std::string_view window, std::string_view object, bool visible) override {
    this->visible[Key(window, object)] = visible;
  }
  void SetChecked(std::string_view object, bool checked) override { this->checked[std::string(object)] = checked; }
  // Also logged in calls, so a test can check when a list was filled relative to the event
  // processing.
  void SetListEntries(std::string_view object, std::span<const std::string_view> entries) override {
    calls.push_back("SetListEntries:" + std::string(object));
    lists[std::string(object)].assign(entries.begin(), entries.end());
  }
  void SetListIndex(std::string_view object, int index) override { listIndex[std::string(object)] = index; }
  void ShowRecentItems(const RecentModels& r) override { recent = r; }

  // Returns "<unset>" for a control that never got a text, which keeps it apart from one set to an
  // empty string.
  std::string Text(std::string_view object, std::string_view window = kMainWindow) const {
    auto it = texts.find(Key(window, object));
    return it == texts.end() ? "<unset>" : it->second;
  }

  std::vector<std::string> calls;
  std::map<std::string, std::string> texts;
  std::map<int, std::string> tabs;
  std::map<std::string, bool> enabled, visible, checked;
  // Holds views, not copies: the characters passed to SetListEntries must outlive the reads of
  // this map, as string literals do.
  std::map<std::string, std::vector<std::string_view>> lists;
  std::map<std::string, int> listIndex;
  RecentModels recent;
};

}  // namespace tavri
