/*
 * Checks the sizes that ResizeLayout derives from a window's width and height. The tab control
 * takes the window less fixed margins, and the grids are sized from the tab control. Find picks
 * one grid's entry out of the result by name.
 */
#include "mainwindow/main_layout.h"

#include <gtest/gtest.h>

namespace tavri {
namespace {

const ControlSize* Find(const MainLayout& l, std::string_view name) {
  for (const ControlSize& c : l.controls)
    if (c.name == name) return &c;
  return nullptr;
}

TEST(MainLayoutTest, TooSmallAWindowChangesNothing) {
  EXPECT_FALSE(ResizeLayout(10000, 2700));
  EXPECT_FALSE(ResizeLayout(550, 9000));
  // Both limits are exclusive: the width must exceed 550 and the height 2700, so this is the
  // smallest window that gets a layout.
  EXPECT_TRUE(ResizeLayout(551, 2701));
}

TEST(MainLayoutTest, GridsFollowTheTabControl) {
  auto l = ResizeLayout(15000, 10000);
  ASSERT_TRUE(l);
  EXPECT_EQ(l->tabHeight, 9200);
  EXPECT_EQ(l->tabWidth, 14750);
  EXPECT_EQ(*Find(*l, "spfacil1"), (ControlSize{"spfacil1", 8100, 14450, std::nullopt}));
  EXPECT_EQ(*Find(*l, "spSite"), (ControlSize{"spSite", 7200, 14450, std::nullopt}));
  EXPECT_EQ(*Find(*l, "spSister"), (ControlSize{"spSister", 8100, std::nullopt, std::nullopt}));
  EXPECT_EQ(*Find(*l, "spcorr"), (ControlSize{"spcorr", 6900, std::nullopt, std::nullopt}));
  EXPECT_EQ(*Find(*l, "spReport"), (ControlSize{"spReport", 7700, 14450, std::nullopt}));
  EXPECT_EQ(*Find(*l, "spForecast"), (ControlSize{"spForecast", std::nullopt, 14450, std::nullopt}));
  EXPECT_EQ(*Find(*l, "spHistory"), (ControlSize{"spHistory", 6980, 7110, 7440}));
  EXPECT_EQ(l->controls.size(), 14u);
}

TEST(MainLayoutTest, HistoryGridIsTenWideUpToATabWidthOf7650) {
  // The width is the tab width less 7640, with a floor of 10: 7650 gives 10, 7651 gives 11.
  EXPECT_EQ(Find(*ResizeLayout(7650 + 250, 5000), "spHistory")->width, 10);
  EXPECT_EQ(Find(*ResizeLayout(7651 + 250, 5000), "spHistory")->width, 11);
}

TEST(MainLayoutTest, SizesBelowZeroBecomeZero) {
  auto l = ResizeLayout(551, 2701);
  ASSERT_TRUE(l);
  EXPECT_EQ(l->tabHeight, 1901);
  EXPECT_EQ(l->tabWidth, 301);
  // The tab height 1901 less 2300 is -399, which is raised to 0.
  EXPECT_EQ(Find(*l, "spcorr")->height, 0);
  EXPECT_EQ(Find(*l, "spfacil1")->height, 801);
  EXPECT_EQ(Find(*l, "spfacil1")->width, 1);
  EXPECT_EQ(Find(*l, "spHistory")->width, 10);
}

}  // namespace
}  // namespace tavri
