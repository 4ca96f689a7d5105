#include "grids/close_open_ident.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/sheet.h"
#include "grid_test_support.h"
#include "grids/facility_grid.h"
#include "grids/main_grids.h"
#include "grids/override_grid.h"
#include "grids/sister_grid.h"
#include "support/model_builder.h"

namespace tavri {
namespace {

struct CloseOpen : ::testing::Test {
  CloseOpen() {
    // Room for the open copy a closing adds.
    BuildSmallModel(s, {.facilities = 3, .sectors = 3, .sisterPairs = 1, .spareRows = 2, .modelKind = "Tactics"});
    Model& m = s.model;
    ModelHeader& h = m.Header;
    auto overrides = [&](Vec1<OverrideRec>& rows, int16_t& count, int16_t& max, int16_t size) {
      max = size;
      rows.resizeClear(static_cast<size_t>(size));
      rows[1] = {SmallFacilityKey(2), SmallSectorKey(1), 1.5f};
      rows[2] = {SmallFacilityKey(1), SmallSectorKey(2), 2.5f};
      count = 2;
    };
    overrides(m.ImageOverrides, h.ImageOverrideCount, h.MaxImageOverrides, 4);
    overrides(m.CurveOverrides, h.CurveOverrideCount, h.MaxCurveOverrides, 2);
    overrides(m.RadiusOverrides, h.RadiusOverrideCount, h.MaxRadiusOverrides, 3);
    SetUpRecordGrids(s, grids);
    SetUpOvrGrids(s, grids.spImgOvr, grids.spCurOvr, grids.spRadOvr);
    LoadFacGrid(s, grids.spfacil1, "Reg");
    SetUpSisGrid(grids.spSister);
    LoadSisGrid(s.model, grids.spSister, ui);
    s.run.GridChanged = false;
    s.calc.DistancesCalculated = s.calc.PullCalculated = s.calc.MarketCalculated = true;
    tabs.current = 1;
  }
  void CloseRow(int r) {
    grids.spfacil1.SetActiveCell(5, r);
    EGCloseOpen(s, grids, {&grids.spfacil1, "spfacil1"}, tabs, ui);
  }
  Session s;
  MainGrids grids;
  ScriptedUi ui;
  RecordingTabs tabs;
};

TEST_F(CloseOpen, ClosingTwoGivesAClosedTwoAndAnOpenCopyWithItsOverridesAndPairs) {
  ui.AnswerAllWith(Answer::OK);
  const FacilityRec before = s.model.Facilities[2];
  CloseRow(2);
  const Model& m = s.model;
  ASSERT_EQ(m.Header.FacilityCount, 4);
  EXPECT_EQ(m.Facilities[2].MapKey, SmallFacilityKey(2));
  EXPECT_TRUE(m.ClosedFlag[2]);
  const FacilityRec& copy = m.Facilities[3];
  EXPECT_EQ(copy.MapKey, SmallFacilityKey(2) + 10);
  EXPECT_FALSE(m.ClosedFlag[3]);
  EXPECT_EQ(copy.Name, before.Name);
  EXPECT_EQ(copy.Image, before.Image);
  EXPECT_EQ(copy.DrawPct, before.DrawPct);
  EXPECT_EQ(copy.ObservedVolume, 0);
  EXPECT_EQ(copy.ImageRank, 0);
  EXPECT_EQ(m.Facilities[4].MapKey, SmallFacilityKey(3));

  const Sheet& g = grids.spfacil1;
  EXPECT_EQ(g.Style(3, 2).backColor, (Rgb{230, 230, 230}));
  EXPECT_EQ(g.DisplayText(kFacClosedCol, 3), "0");
  EXPECT_FALSE(g.IsLocked(kFacImageCol, 3));
  EXPECT_FALSE(s.calc.MarketCalculated);

  EXPECT_EQ(m.Header.ImageOverrideCount, 3);
  EXPECT_EQ(m.ImageOverrides[3], (OverrideRec{SmallFacilityKey(2) + 10, SmallSectorKey(1), 1.5f}));
  EXPECT_EQ(m.Header.CurveOverrideCount, 2);
  EXPECT_EQ(m.Header.RadiusOverrideCount, 3);
  EXPECT_EQ(grids.spImgOvr.RowCount(), 3);
  ASSERT_EQ(m.Header.SisterPairCount, 2);
  EXPECT_EQ(m.SisterPairs[2], (SisterPair{200, SmallFacilityKey(1), SmallFacilityKey(2) + 10, 1, 2}));
  EXPECT_EQ(grids.spSister.RowCount(), 2);
  EXPECT_EQ(ui.Texts(), (std::vector<std::string>{
                            "Curve overrides were not created because the curve override max is too low",
                            "Overrides have been created",
                            "Sister pairs have been created",
                        }));
}

TEST_F(CloseOpen, TheVocabularyNamesTheRefusals) {
  s.run.Vocabulary = MakeVocabularyWords(2);
  s.model.Header.MaxImageOverrides = 2;
  s.model.Header.MaxSisterPairs = 1;
  ui.AnswerAllWith(Answer::OK);
  CloseRow(2);
  EXPECT_EQ(ui.Texts(), (std::vector<std::string>{
                            "Flavor overrides were not created because the flavor override max is too low",
                            "Norm overrides were not created because the norm override max is too low",
                            "Overrides have been created",
                            "Sister pairs were not created because the sister pair max is too low",
                        }));
}

TEST_F(CloseOpen, ARefusedStoreCopiesNothing) {
  grids.spfacil1.SetNumber(kFacKeyCol, 3, 2.35);  // the new key is taken
  ui.AnswerAllWith(Answer::OK);
  CloseRow(2);
  EXPECT_EQ(ui.Texts().size(), 1u);
  EXPECT_EQ(s.model.Header.ImageOverrideCount, 2);
  EXPECT_EQ(s.model.Header.SisterPairCount, 1);
  EXPECT_TRUE(s.run.GridChanged);
}

TEST_F(CloseOpen, RefusalsChangeNothing) {
  ui.AnswerAllWith(Answer::OK);
  EGCloseOpen(s, grids, {&grids.spsector1, "spsector1"}, tabs, ui);
  grids.spfacil1.SetText(kFacKeyCol, 1, "x");
  CloseRow(1);
  s.model.Header.MaxFacilities = 3;
  CloseRow(2);
  EXPECT_EQ(ui.Texts(), (std::vector<std::string>{
                            "click on a facility before requesting to close facility",
                            "click on a facility before requesting to close facility",
                            "You already have the maximum number of facilities.  Increase the maximum if you want "
                            "more facilities",
                        }));
  EXPECT_EQ(s.model.Header.FacilityCount, 3);
  EXPECT_EQ(grids.spfacil1.RowCount(), 3);
  EXPECT_TRUE(s.calc.MarketCalculated);
}

}  // namespace
}  // namespace tavri
