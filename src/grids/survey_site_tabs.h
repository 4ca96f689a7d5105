// What the commands of the survey tab (11) and the site tab (12) work with: the session, the
// main grids, the window's port, and the few things they ask of the window beyond its port.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "grids/input_grids.h"
#include "grids/site_grid.h"
#include "grids/survey_grid.h"

namespace tavri {

struct Session;
struct MainGrids;
class MainWindowPort;
class Ui;

inline constexpr std::string_view kSurveyList = "cmbFac";
inline constexpr std::string_view kSiteList = "cmbSite";

class SurveySiteWindow : public GridTabs {
 public:
  // The items of a list of the main window, in order.
  virtual std::vector<std::string> ListItems(std::string_view list) const = 0;
  // What the tabs show, for their grids' stores.
  virtual SurveyTabInput SurveyTab() const = 0;
  virtual SiteTabInput SiteTab() const = 0;
  virtual void FocusControl(std::string_view control) = 0;
  // The main window in front of the dialogs, which stay open behind it.
  virtual void BringToFront() = 0;
};

struct SurveySiteContext {
  Session& s;
  MainGrids& grids;
  MainWindowPort& port;
  SurveySiteWindow& window;
  Ui& ui;
};

// What an add command leaves to the window: nothing, or its dialog to show.
enum class AddCommand { Refused, ShowDialog };

}  // namespace tavri
