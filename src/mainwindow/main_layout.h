// How the tab control and the grids of the main window follow the window's size, in twips.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace tavri {

struct ControlSize {
  std::string_view name;
  std::optional<int> height;  // nothing: unchanged
  std::optional<int> width;
  std::optional<int> left;
  friend bool operator==(const ControlSize&, const ControlSize&) = default;
};

struct MainLayout {
  int tabHeight = 0;
  int tabWidth = 0;
  std::vector<ControlSize> controls;
};

// Nothing when the window is too small to lay out (a minimised window keeps its layout):
// height 2700 or less, or width 550 or less. A computed size below 0 becomes 0.
std::optional<MainLayout> ResizeLayout(int windowWidth, int windowHeight);

inline constexpr int kTwipsPerInch = 1440;

}  // namespace tavri
