/*
 * Checks EGHiLite, which reads the keys in the selected rows and flips the HiLite mark of the
 * facilities or sectors that have them. The mark lives in the model; the command also shows it on
 * the grid, in the colour of the name cell and in the flag column, so the tests compare both
 * places.
 */
#include "grids/hilite.h"

#include <gtest/gtest.h>

#include <string>

#include "base/sheet.h"
#include "grids/facility_grid.h"
#include "grids/main_grids.h"
#include "grids/sector_grid.h"
#include "support/model_builder.h"
#include "support/scripted_ui.h"

namespace tavri {
namespace {

constexpr Rgb kYellow{255, 255, 0};

struct HiLite : ::testing::Test {
  HiLite() {
    BuildSmallModel(s, {.facilities = 4, .sectors = 4});
    SetUpRecordGrids(s, grids);
    LoadFacGrid(s, grids.spfacil1, "Reg");
    LoadSecGrid(s, grids.spsector1, "Reg");
    s.run.GridChanged = false;
  }
  FocusedGrid Fac() { return {&grids.spfacil1, "spfacil1"}; }
  FocusedGrid Sec() { return {&grids.spsector1, "spsector1"}; }
  int16_t FacMark(int f) const { return s.model.Facilities[static_cast<size_t>(f)].HiLite; }
  int16_t SecMark(int k) const { return s.model.Sectors[static_cast<size_t>(k)].HiLite; }

  Session s;
  MainGrids grids;
  ScriptedUi ui;
};

TEST_F(HiLite, TogglesTheRecordsOfEachSelectedRowWithNameColourAndFlagColumn) {
  Sheet& g = grids.spfacil1;
  ASSERT_EQ(FacMark(1), 0);
  ASSERT_EQ(FacMark(2), 1);
  // Columns 3 to 5 leave out the key and the name: touching any cells of rows 1 and 2 is enough to
  // select them.
  g.UserSelectBlock(Block::Range(3, 1, 5, 2), false);
  EGHiLite(s, Fac(), ui);
  EXPECT_EQ(FacMark(1), 1);
  EXPECT_EQ(FacMark(2), 0);
  EXPECT_EQ(g.Style(2, 1).backColor, kYellow);
  EXPECT_EQ(g.Style(2, 2).backColor, kRgbWhite);
  EXPECT_EQ(g.DisplayText(kFacHiLiteCol, 1), "1");
  EXPECT_EQ(g.DisplayText(kFacHiLiteCol, 2), "0");
  EXPECT_EQ(FacMark(3), 0);
  EXPECT_FALSE(s.run.GridChanged);
  EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(HiLite, OverlappingBlocksToggleTheSharedRowsTwice) {
  Sheet& g = grids.spsector1;
  g.UserSelectBlock(Block::Range(1, 1, 1, 3), false);
  // Rows 1 to 3 and then 2 to 4: sector 2 goes from 1 to 0 and back, sector 3 from 0 to 1 and
  // back, while 1 and 4 turn once.
  g.UserSelectBlock(Block::Rows(2, 4), true);
  ASSERT_EQ(SecMark(2), 1);
  EGHiLite(s, Sec(), ui);
  EXPECT_EQ(SecMark(1), 1);
  EXPECT_EQ(SecMark(2), 1);
  EXPECT_EQ(SecMark(3), 0);
  EXPECT_EQ(SecMark(4), 1);
  EXPECT_EQ(g.DisplayText(kSecHiLiteCol, 2), "1");
  EXPECT_EQ(g.DisplayText(kSecHiLiteCol, 4), "1");
}

TEST_F(HiLite, FindsRecordsByKeyInASortedGridAndPassesOverUnknownKeys) {
  Sheet& g = grids.spsector1;
  g.SortRows(1, 4, SortKey{1, false});  // row 1 now shows sector 4
  g.SetText(1, 2, "");                  // sector 3's row lost its key
  g.SetText(1, 3, "77");                // no sector has this key
  // The rows now stand for sectors 4, 3, 2 and 1, and the two in the middle cannot be looked up.
  // They are skipped and the other two still turn.
  g.UserSelectBlock(Block::Cols(1, 1), false);
  EGHiLite(s, Sec(), ui);
  EXPECT_EQ(SecMark(4), 1);
  EXPECT_EQ(SecMark(3), 0);
  EXPECT_EQ(SecMark(2), 1) << "its row shows a key no sector has";
  EXPECT_EQ(SecMark(1), 1);
  EXPECT_EQ(g.Style(2, 1).backColor, kYellow);
  EXPECT_EQ(g.DisplayText(kSecHiLiteCol, 3), "1") << "untouched";
}

TEST_F(HiLite, OtherGridsAndEmptySelectionsAreRefused) {
  ui.AnswerAllWith(Answer::OK);
  grids.spbarr.UserSelectBlock(Block::Rows(1, 1), false);
  EGHiLite(s, {&grids.spbarr, "spbarr"}, ui);
  EGHiLite(s, Fac(), ui);
  EXPECT_EQ(ui.Texts(), (std::vector<std::string>{"Hi-Lite is only available to facilities and sectors",
                                                  "No rows were selected - no rows were hi-lited"}));
  EXPECT_EQ(FacMark(2), 1);
  // With no grid in focus the command returns in silence, so the count of boxes stays at two.
  EGHiLite(s, FocusedGrid{}, ui);
  EXPECT_EQ(ui.boxes.size(), 2u);
}

}  // namespace
}  // namespace tavri
