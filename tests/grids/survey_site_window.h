// The main window as the survey and site commands see it, kept in memory: its port writes the
// lists and boxes the window then reads back, and it notes the tabs, focus moves and raises.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "grids/survey_site_tabs.h"
#include "session/main_window_port.h"

namespace tavri {

// One object plays both interfaces, so what a command writes through SetText, SetListEntries and
// SetListIndex comes back through ListItems, SurveyTab and SiteTab. Tab changes, focus moves and
// raises share one events list, which lets a test check their order against each other. Overrides
// with empty bodies leave no trace.
class FakeSurveySiteWindow : public SurveySiteWindow, public MainWindowPort {
 public:
  // SurveySiteWindow
  void ShowTab(int tab) override {
    tabs.push_back(tab);
    current = tab;
    events.push_back("tab " + std::to_string(tab));
  }
  int ShownTab() const override { return current; }
  void ShowMaximum(bool facilities, int16_t maximum) override {
    // Goes through SetText so that it is also logged: a facility maximum of 40 adds "txtMaxFac=40"
    // to textsSet.
    SetText(kMainWindow, facilities ? "txtMaxFac" : "txtMaxSec", std::to_string(maximum));
  }
  std::vector<std::string> ListItems(std::string_view list) const override {
    auto it = lists.find(std::string(list));
    return it == lists.end() ? std::vector<std::string>{} : it->second;
  }
  // Put together afresh at each call from the current lists and texts. With nothing set it gives
  // position -1 and two empty strings.
  SurveyTabInput SurveyTab() const override {
    SurveyTabInput in;
    in.chosen = Chosen("cmbFac");
    in.itemText = ChosenText("cmbFac");
    in.notIncluded = Text("txtNotInc");
    return in;
  }
  SiteTabInput SiteTab() const override {
    SiteTabInput in;
    in.chosen = Chosen("cmbSite");
    in.itemText = ChosenText("cmbSite");
    in.trafficYear = Text("txtTrafYear");
    return in;
  }
  void FocusControl(std::string_view control) override {
    focus = std::string(control);
    events.push_back("focus " + focus);
  }
  void BringToFront() override {
    ++fronts;
    events.push_back("front");
  }

  // MainWindowPort
  void ShowMaximized() override {}
  void ProcessPendingEvents() override {}
  void CloseWithoutQuit() override {}
  // The window name is dropped, so objects of the same name in two windows would share one text.
  void SetText(std::string_view, std::string_view object, const std::string& text) override {
    texts[std::string(object)] = text;
    textsSet.push_back(std::string(object) + "=" + text);
  }
  void SetTabCaption(int, const std::string&) override {}
  void SetEnabled(std::string_view window, std::string_view object, bool on) override {
    // Unlike texts, enabled states are keyed by window and object together, as in
    // "frmFIBal.Label8".
    enabled[std::string(window) + "." + std::string(object)] = on;
  }
  void SetVisible(std::string_view, std::string_view, bool) override {}
  void SetChecked(std::string_view, bool) override {}
  void SetListEntries(std::string_view object, std::span<const std::string_view> entries) override {
    // The entries are copied into strings, because the views may not outlive the call.
    lists[std::string(object)].assign(entries.begin(), entries.end());
    // Filling a list drops its selection, so SetListIndex has to come after SetListEntries for an
    // item to be chosen.
    chosen[std::string(object)] = -1;
  }
  void SetListIndex(std::string_view object, int index) override { chosen[std::string(object)] = index; }
  void ShowRecentItems(const RecentModels&) override {}

  int Chosen(const std::string& list) const {
    auto it = chosen.find(list);
    return it == chosen.end() ? -1 : it->second;
  }
  // Gives an empty string when nothing is chosen or the position lies past the end: index 3 in a
  // list of three items is out of range. SetListIndex stores any index unchecked, so the bounds
  // are tested here.
  std::string ChosenText(const std::string& list) const {
    const int k = Chosen(list);
    auto it = lists.find(list);
    if (k < 0 || it == lists.end() || static_cast<size_t>(k) >= it->second.size()) return {};
    return it->second[static_cast<size_t>(k)];
  }
  // An object never set and one set to an empty text read the same here; textsSet tells them
  // apart.
  std::string Text(const std::string& object) const {
    auto it = texts.find(object);
    return it == texts.end() ? std::string() : it->second;
  }
  // The four correlation-report controls agree, and this is their state (false when never set).
  bool CorrReportEnabled() const {
    const char* names[] = {"Form1.mnuRptCorr", "frmFIBal.cmdAddRpt_7", "frmFIBal.cmdInsertRpt_7", "frmFIBal.Label8"};
    auto state = [&](const char* n) {
      auto it = enabled.find(n);
      return it != enabled.end() && it->second;
    };
    for (const char* n : names) {
      if (state(n) != state(names[0])) return false;
    }
    return state(names[0]);
  }

  std::map<std::string, std::string> texts;
  std::vector<std::string> textsSet;  // "object=text", every SetText in order
  std::map<std::string, std::vector<std::string>> lists;
  std::map<std::string, int> chosen;
  std::map<std::string, bool> enabled;
  std::vector<int> tabs;
  // Entries read "tab 3", "focus cmbFac" or "front", in the order of the calls.
  std::vector<std::string> events;
  std::string focus;
  // The tab reported until the first ShowTab call.
  int current = 11;
  int fronts = 0;
};

}  // namespace tavri
