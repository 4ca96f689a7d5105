// A small model whose every facility and sector field holds a value of its own, and the main
// grids set up as the start-up leaves them, for the tests of the grids and of what stores them.
//
// The values need no repair and read back exactly: keys ascend, texts start with no blank, draw,
// store class, interior condition and weights lie within their limits, the IPA texts are numbers,
// the census tracts have two decimals, and Balance-mode bases equal their current values. The
// fields no grid column shows (base draw, reserved bytes, calculated volume, display flags, extra
// values beyond the count) hold values of their own too, so a test sees whether they moved.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "grids/main_grids.h"
#include "session/main_window_port.h"
#include "session/session.h"

namespace tavri {

struct SmallModelSpec {
  int facilities = 3;
  int sectors = 3;
  int16_t lifestyleScheme = 1;
  int16_t extraColumns = 3;
  int16_t sisterPairs = 1;             // pair k joins facilities k and k + 1
  std::optional<int16_t> spareRows{};  // maxima above the counts: 4, none in a full-arrays run
  std::string modelKind = "Balance";
};

void BuildSmallModel(Session& s, const SmallModelSpec& spec = {});

// The value the builder gives a field, for tests that check one.
int32_t SmallFacilityKey(int f);  // f + 0.25
int32_t SmallSectorKey(int s);    // s + 0.5

// A window port that shows nothing.
class NullWindowPort : public MainWindowPort {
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

// The facility grid's weight columns for the session's scheme, then the facility and sector
// set-ups, as the start-up runs them.
void SetUpRecordGrids(Session& s, MainGrids& grids);

}  // namespace tavri
