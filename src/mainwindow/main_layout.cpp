/*
 * Works out the tab and grid sizes by taking fixed margins off, first from the window for the
 * tabs, then from the tabs for each grid.
 */
#include "mainwindow/main_layout.h"

#include <algorithm>

namespace tavri {

std::optional<MainLayout> ResizeLayout(int windowWidth, int windowHeight) {
  if (windowHeight <= 2700 || windowWidth <= 550) return std::nullopt;
  // Height 2701 gives tabs of 1901, so spcorr's 1901 - 2300 is raised to 0.
  auto size = [](int v) { return std::max(v, 0); };
  MainLayout l;
  l.tabHeight = size(windowHeight - 800);
  l.tabWidth = size(windowWidth - 250);
  const int h = l.tabHeight;
  const int w = l.tabWidth;
  for (std::string_view grid : {"spfacil1", "spsector1", "spbarr", "spfacgrp", "spsecgrp"})
    l.controls.push_back({grid, size(h - 1100), size(w - 300), std::nullopt});
  l.controls.push_back({"spSite", size(h - 2000), size(w - 300), std::nullopt});
  for (std::string_view grid : {"spRadOvr", "spImgOvr", "spCurOvr", "spSister"})
    l.controls.push_back({grid, size(h - 1100), std::nullopt, std::nullopt});
  l.controls.push_back({"spcorr", size(h - 2300), std::nullopt, std::nullopt});
  l.controls.push_back({"spReport", size(h - 1500), size(w - 300), std::nullopt});
  l.controls.push_back({"spForecast", std::nullopt, size(w - 300), std::nullopt});
  // Tabs 8000 wide give 8000 - 7640 = 360; at 7650 or less the width stays at 10.
  l.controls.push_back({"spHistory", size(h - 2220), w > 7650 ? w - 7640 : 10, 7440});
  return l;
}

}  // namespace tavri
