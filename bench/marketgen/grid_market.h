// A generated market made ready for the main grids, as the grid benchmarks start from it: latitude
// and longitude (planar coordinates show as 0.00, which the stores refuse), lifestyle scheme 1,
// the first vocabulary and six coordinate decimals.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "grids/main_grids.h"
#include "session/main_window_port.h"

namespace tavri {

struct Session;

// A window port that shows nothing.
class QuietWindowPort : public MainWindowPort {
 public:
  void ShowMaximized() override {}
  void ProcessPendingEvents() override {}
  void CloseWithoutQuit() override {}
  void SetText(std::string_view, std::string_view, const std::string&) override {}
  void SetTabCaption(int, const std::string&) override {}
  void SetEnabled(std::string_view, std::string_view, bool) override {}
  void SetVisible(std::string_view, std::string_view, bool) override {}
  void SetChecked(std::string_view, bool) override {}
  void SetListEntries(std::string_view, std::span<const std::string_view>) override {}
  void SetListIndex(std::string_view, int) override {}
  void ShowRecentItems(const RecentModels&) override {}
};

void GenerateGridMarket(int facilities, int sectors, Session& s);

// The lifestyle columns shown and the facility grid set up (not loaded) for the session's model.
void SetUpFacilitySheet(Session& s, MainGrids& grids);

}  // namespace tavri
