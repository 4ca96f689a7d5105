// Fakes for the edit-cycle tests: a main window that records tab switches, pop-up menus and focus
// requests, a port that records enabled menus, and stores that only note which grid they stored.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "grids/edit_cycle.h"
#include "mainwindow/check_last.h"
#include "support/model_builder.h"

namespace tavri {

class RecordingCycleWindow : public CheckLastWindow {
 public:
  void ShowTab(int tab) override {
    shown.push_back(tab);
    current = tab;
  }
  int ShownTab() const override { return current; }
  void PopUpMenu(std::string_view menu) override { menus.emplace_back(menu); }
  void FocusControl(std::string_view control) override { focused.emplace_back(control); }
  SurveyTabInput SurveyTab() const override { return survey; }
  SiteTabInput SiteTab() const override { return site; }
  std::string Text(std::string_view control) const override {
    auto it = texts.find(std::string(control));
    return it == texts.end() ? std::string() : it->second;
  }
  int Index(std::string_view control) const override {
    auto it = indexes.find(std::string(control));
    return it == indexes.end() ? -1 : it->second;
  }
  void ApplyField(std::string_view control, const FieldOutcome& outcome) override {
    applied.emplace_back(control);
    if (outcome.text) texts[std::string(control)] = *outcome.text;
  }

  int current = 0;
  std::vector<int> shown;
  std::vector<std::string> menus;
  std::vector<std::string> focused;
  std::vector<std::string> applied;
  SurveyTabInput survey;
  SiteTabInput site;
  std::map<std::string, std::string> texts;
  std::map<std::string, int> indexes;
};

class EnablingPort : public NullWindowPort {
 public:
  void SetEnabled(std::string_view, std::string_view object, bool enabled) override {
    if (enabled) this->enabled.emplace_back(object);
  }
  void SetText(std::string_view, std::string_view object, const std::string& text) override {
    texts[std::string(object)] = text;
  }
  std::vector<std::string> enabled;
  std::map<std::string, std::string> texts;
};

// Notes each store by grid name; `onStore` may act as a store that refuses.
struct StoreLog {
  std::vector<std::string> stored;
  std::function<void(std::string_view)> onStore;
  GridStoreRunner Runner() {
    return [this](std::string_view grid) {
      stored.emplace_back(grid);
      if (onStore) onStore(grid);
    };
  }
};

}  // namespace tavri
