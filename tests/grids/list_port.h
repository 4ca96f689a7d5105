// A main-window port for the grid tests: the last text of each control and the entries and choice
// of each list, copied so that they outlive the caller's texts.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "session/main_window_port.h"

namespace tavri {

class ListPort : public MainWindowPort {
 public:
  void ShowMaximized() override {}
  void ProcessPendingEvents() override {}
  void CloseWithoutQuit() override {}
  void SetText(std::string_view window, std::string_view object, const std::string& text) override {
    texts[std::string(object)] = text;
  }
  void SetTabCaption(int, const std::string&) override {}
  void SetEnabled(std::string_view, std::string_view, bool) override {}
  void SetVisible(std::string_view, std::string_view, bool) override {}
  void SetChecked(std::string_view, bool) override {}
  void SetListEntries(std::string_view object, std::span<const std::string_view> entries) override {
    lists[std::string(object)].assign(entries.begin(), entries.end());
    chosen[std::string(object)] = -1;
  }
  void SetListIndex(std::string_view object, int index) override { chosen[std::string(object)] = index; }
  void ShowRecentItems(const RecentModels&) override {}

  std::string Text(const std::string& object) const {
    auto it = texts.find(object);
    return it == texts.end() ? "<unset>" : it->second;
  }

  std::map<std::string, std::string> texts;
  std::map<std::string, std::vector<std::string>> lists;
  std::map<std::string, int> chosen;
};

}  // namespace tavri
