/*
 * Clicks the display items and map key buttons of a GroupsWindow and compares the texts, colours
 * and positions that reach a recording canvas. The fixture builds a small model, gives the picture
 * the same scale as the view and hands a GroupLabels to the window, which draws through it. The
 * tests write model fields directly, click, and read back the recorded text calls. Recorded calls
 * pile up, so a test clears them before the step it wants to look at. The window remembers one
 * facility code and one sector code between clicks, and the expected number of texts depends on
 * what was on show before.
 */
#include "maps/group_labels.h"

#include <gtest/gtest.h>

#include <cmath>

#include "base/number_format.h"
#include "base/worker_pool.h"
#include "grids/main_grids.h"
#include "map_test_model.h"
#include "maps/chain_table.h"
#include "maps/display_openings.h"
#include "maps/groups_window.h"
#include "maps/map_picture.h"
#include "session/session.h"
#include "session/vocabulary.h"
#include "support/recording_canvas.h"
#include "support/scripted_ui.h"

namespace tavri {
namespace {

// Facility values are expected in blue, sector values in green and negative growth in red. White
// is the erasing colour, and black is used for facility map keys in thematic mode.
constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kGreen{0, 128, 0};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kBlack{0, 0, 0};

struct GroupLabelsTest : ::testing::Test {
  // Planar: two facilities and three sectors on a 100-unit square, upward scale.
  GroupLabelsTest() {
    // Records are numbered from 1, so facility 1 stands at (10, 10) and sector 1 at (20, 80). The
    // position checks below rely on these two points.
    BuildMapModel(s, {{10, 10}, {50, 50}}, {{20, 80}, {60, 30}, {80, 70}});
    maps.View = MapView{};
    maps.View.Left = 0;
    maps.View.Top = 100;
    maps.View.Right = 100;
    maps.View.Bottom = 0;
    maps.MapWidth = 100;
    // Same left, top, right and bottom as the view above, so label positions come out in model
    // units with y growing upward.
    pic.Scale(0, 100, 100, 0);
    // Built after the model, because the table is made from its records.
    maps.Chains = BuildChainTable(s.model, kGroupsChainPalette);
    w.SetLabelTails(&labels);
  }
  // Returns a copy, so a result taken before canvas.calls is cleared stays usable.
  std::vector<CanvasCall> Texts() const { return canvas.Calls(CanvasOp::Text); }
  void Set(int16_t vocabulary) { s.sys.SysHeader.VocabularySet = vocabulary; }

  Session s;
  MapState maps;
  MainGrids grids;
  WorkerPool pool{1};
  ScriptedUi ui;
  RecordingCanvas canvas{1000, 1000, 1};
  MapPicture pic{canvas};
  FakeMapHost host;
  // Members are built in the order they are declared. The window takes references to the ones
  // above it, so it has to stay below them.
  GroupsWindow w{s, maps, ui, pic, host, grids, pool};
  GroupLabels labels{s, pic};
};

// Clicks each code under vocabulary 1 and then vocabulary 2 without choosing None in between, so
// the second click also shows the erasing of the first.
TEST_F(GroupLabelsTest, EveryItemsValuePatternAndCaptionInBothVocabularies) {
  FacilityRec& f = s.model.Facilities[1];
  f.Curve = 1.5F;
  f.DrawPct = 35.5F;
  f.Radius = 0;
  // A radius of 0 stands for this default: code 3 prints 2.5 for the facility and the sector
  // alike.
  s.model.Header.DefaultRadius = 2.5F;
  SectorRec& r = s.model.Sectors[1];
  SectorDemo& d = s.model.SectorDemos[1];
  // Codes 4 to 6 are worked out from this, the P.C.E. and the population: potential 1000 * 10.5 =
  // 10500, float 12.5 % of it = 1312.5, available 10500 - 1312.5 = 9187.5.
  r.FloatPct = 12.5F;
  r.Pce = 10.5F;
  r.Radius = 0;
  r.CurrentPop = 1000;
  r.CensusTract = 12.34F;
  r.OtherPct = 12;
  r.MilitaryPct = 7;
  r.CollegePct = 300;
  // Growth is measured against the census: (1000 - 800) / 800 = 25.0 %.
  d.CensusPop = 800;
  // Held in hundredths: 250 prints as 2.5.
  d.HouseholdSize = 250;
  d.MedianIncome = 45000;
  // The percentages from here on are held in tenths, as are the other, military and college ones
  // above: 625 prints as 62.5 and 7 as 0.7.
  d.WhitePct = 625;
  d.BlackPct = 101;
  d.HispanicPct = 55;
  d.AsianPct = 0;
  d.Under18Pct = 245;
  d.Over65Pct = 133;
  struct Case {
    bool facility;
    int code;
    const char* text;  // at facility or sector 1
    const char* caption1;
    const char* caption2;
  };
  // Halves round up in the whole-number patterns: 1.5 prints as 2, and 1312.5 as 1313, which
  // rounding to the even neighbour would not give.
  const Case cases[] = {
      {true, 1, "2", "Curve is displayed", "Norm is displayed"},
      {true, 2, "36", "Draw  is displayed", "% Expl is displayed"},
      {true, 3, "2.5", "Radius is displayed", "Radius is displayed"},
      {false, 1, "12.5", "Float % is displayed", "Noise % is displayed"},
      {false, 2, "10.50", "P.C.E. is displayed", "P.C.W. is displayed"},
      {false, 3, "2.5", "Radius is displayed", "Radius is displayed"},
      {false, 4, "1313", "Float $ are displayed", "Noise $ are displayed"},  // 1,312.5
      {false, 5, "10500", "Potential is displayed", "Potential is displayed"},
      {false, 6, "9188", "Available $ are displayed", "Available $ are displayed"},  // 9,187.5
      {false, 7, "800", "Census population is displayed", "Census population is displayed"},
      {false, 8, "1000", "Current population is displayed", "Current population is displayed"},
      {false, 9, "25.0", "Growth is displayed", "Growth is displayed"},
      {false, 10, "2.5", "Household size is displayed", "Household size is displayed"},
      {false, 11, "45,000", "Household income is displayed", "Household income is displayed"},
      {false, 12, "12.34", "Tract is displayed", "Tract is displayed"},
      {false, 13, "62.5", "% White is displayed", "% White is displayed"},
      {false, 14, "10.1", "%Black is displayed", "%Black is displayed"},
      {false, 15, "5.5", "% Hispanic is displayed", "% Hispanic is displayed"},
      {false, 16, "0.0", "% Asian is displayed", "% Asian is displayed"},
      {false, 17, "1.2", "% Other is displayed", "% Other is displayed"},
      {false, 18, "0.7", "% Military is displayed", "% Military is displayed"},
      {false, 19, "30.0", "% College is displayed", "% College is displayed"},
      {false, 20, "24.5", "% < 18 is displayed", "% < 18 is displayed"},
      {false, 21, "13.3", "% > 65 is displayed", "% > 65 is displayed"},
  };
  const double h = pic.TextHeight("123");
  for (const Case& c : cases) {
    // The order matters: set 1 starts with no code on show, set 2 with the same code still on
    // show.
    for (int16_t set : {1, 2}) {
      Set(set);
      canvas.calls.clear();
      c.facility ? w.mnuDisPFClick(c.code) : w.mnuDisPSClick(c.code);
      const std::string& caption = c.facility ? w.controls.lblDisplayFac : w.controls.lblDisplaySec;
      EXPECT_EQ(caption, set == 1 ? c.caption1 : c.caption2) << c.facility << " " << c.code;
      // The labels of the code chosen before (the same one) are painted out first.
      const auto t = Texts();
      const size_t items = c.facility ? 2 : 3;
      // Sectors give 3 texts under set 1 and 6 under set 2, three in white and then three new
      // ones.
      ASSERT_EQ(t.size(), set == 1 ? items : 2 * items) << c.code;
      // Skips the erased batch: with 6 texts and 3 items the first new one is at index 3.
      const CanvasCall& first = t[t.size() - items];
      EXPECT_EQ(first.text, c.text) << c.facility << " " << c.code;
      EXPECT_EQ(first.colour, c.facility ? kBlue : kGreen);
      EXPECT_DOUBLE_EQ(first.args[0], c.facility ? 10 : 20);
      // The text is placed half a text height above the point's y.
      EXPECT_DOUBLE_EQ(first.args[1], (c.facility ? 10 : 80) + h / 2);
      if (set == 2) {
        for (size_t i = 0; i < items; ++i) EXPECT_EQ(t[i].colour, kWhite);
        // Painting out works by printing the same text again in white, so the old text must match
        // exactly.
        EXPECT_EQ(t[0].text, first.text);
      }
    }
    // Back to None, or the next code's first pass would find labels to erase and the count would
    // be off.
    c.facility ? w.mnuDisPFClick(0) : w.mnuDisPSClick(0);
  }
}

// An item's position under its parent is its code, with None first as code 0. Moving a menu item
// therefore changes what it displays.
TEST_F(GroupLabelsTest, TheMenuItemsNameTheCodesInOrder) {
  std::vector<std::string> fac, sec;
  for (const GroupsMenuItem& item : kGroupsMenuItems) {
    if (item.parent == "mnuDisParamFacil") fac.emplace_back(item.name);
    if (item.parent == "mnuDisParamSector") sec.emplace_back(item.name);
  }
  ASSERT_EQ(fac.size(), 4u);
  ASSERT_EQ(sec.size(), 22u);
  for (size_t c = 0; c < fac.size(); ++c) {
    const DisplayParamItem item = FindDisplayParamItem(fac[c]);
    EXPECT_TRUE(item.facility);
    EXPECT_EQ(item.code, static_cast<int>(c));
  }
  for (size_t c = 0; c < sec.size(); ++c) {
    const DisplayParamItem item = FindDisplayParamItem(sec[c]);
    EXPECT_FALSE(item.facility);
    EXPECT_EQ(item.code, static_cast<int>(c));
  }
  // Names that are not display items give -1, which keeps them apart from None with its code 0.
  EXPECT_EQ(FindDisplayParamItem("mnuSetPFcurve").code, -1);
}

TEST_F(GroupLabelsTest, PatternEdgesOpenFacilitiesOnlyAndRedNegativeGrowth) {
  // Closes facility 2, which leaves a single label to be printed.
  s.model.ClosedFlag[2] = true;
  s.model.Facilities[1].Radius = 0.5F;
  w.mnuDisPFClick(3);
  auto t = Texts();
  ASSERT_EQ(t.size(), 1u);
  // The radius pattern drops a leading zero but keeps one decimal: .5 and 5.0.
  EXPECT_EQ(t[0].text, ".5");
  s.model.Facilities[1].Radius = 5;
  EXPECT_EQ(FacInfoText(s.model, 3, 1), "5.0");

  canvas.calls.clear();
  s.model.SectorDemos[1].CensusPop = 1000;
  s.model.Sectors[1].CurrentPop = 876;  // -12.4 %
  // Growth would divide by this 0, so the label falls back to 0.0 and stays green.
  s.model.SectorDemos[2].CensusPop = 0;
  s.model.Sectors[2].CurrentPop = 50;
  w.mnuDisPSClick(9);
  t = Texts();
  ASSERT_EQ(t.size(), 3u);
  EXPECT_EQ(t[0].text, "-12.4");
  EXPECT_EQ(t[0].colour, kRed);
  EXPECT_EQ(t[1].text, "0.0");  // no census population: no growth
  EXPECT_EQ(t[1].colour, kGreen);
  EXPECT_EQ(t[2].colour, kGreen);
  // The eraser prints the red value in white too.
  canvas.calls.clear();
  w.EraseSecInfo();
  for (const CanvasCall& c : Texts()) EXPECT_EQ(c.colour, kWhite);
  EXPECT_EQ(Texts()[0].text, "-12.4");
  // A potential and an income of 0 print nothing.
  s.model.Sectors[3].CurrentPop = 0;
  s.model.SectorDemos[3].MedianIncome = 0;
  // The texts are indexed by sector number, so [3] is sector 3.
  EXPECT_EQ(SecInfoTexts(s.model, 5)[3].text, "");
  EXPECT_EQ(SecInfoTexts(s.model, 11)[3].text, "");
}

TEST_F(GroupLabelsTest, FacilityAndSectorCodesAreIndependentAndNoneErasesOnce) {
  w.mnuDisPFClick(1);
  w.mnuDisPSClick(8);
  EXPECT_EQ(w.FacInfoCode, 1);
  EXPECT_EQ(w.SecInfoCode, 8);
  // A sector item leaves the facility values alone.
  canvas.calls.clear();
  // Replaces code 8 by 7, so both the erasing and the printing happen here, and neither may touch
  // a facility label.
  w.mnuDisPSClick(7);
  for (const CanvasCall& c : Texts()) EXPECT_NE(c.colour, kBlue);
  EXPECT_EQ(w.FacInfoCode, 1);
  EXPECT_EQ(w.controls.lblDisplayFac, "Curve is displayed");
  // None: painted out, caption emptied; a second None finds nothing to erase.
  canvas.calls.clear();
  w.mnuDisPFClick(0);
  EXPECT_EQ(Texts().size(), 2u);
  for (const CanvasCall& c : Texts()) EXPECT_EQ(c.colour, kWhite);
  EXPECT_EQ(w.FacInfoCode, 0);
  EXPECT_EQ(w.controls.lblDisplayFac, "");
  canvas.calls.clear();
  w.mnuDisPFClick(0);
  EXPECT_TRUE(Texts().empty());
  // The codes survive a redraw, which prints them again.
  canvas.calls.clear();
  w.cmdRedrawClick();
  // The redraw has no click to tell it what to print; it goes by the remembered code 7.
  EXPECT_NE(canvas.FindText(SecInfoTexts(s.model, 7)[1].text), nullptr);
  EXPECT_EQ(w.SecInfoCode, 7);
  // The activation forgets the codes without erasing.
  canvas.calls.clear();
  w.Activate();
  EXPECT_EQ(w.SecInfoCode, 0);
  EXPECT_EQ(w.controls.lblDisplaySec, "");
  EXPECT_TRUE(Texts().empty());
}

// Both buttons are toggles, so the cases below alternate between painting out and printing, and
// their order cannot be changed.
TEST_F(GroupLabelsTest, MapKeyButtonsInEachColourCaseWithoutARedraw) {
  s.model.ClosedFlag[2] = true;
  // Starts with the keys on show, which is why the first click of each button paints in white.
  maps.Flags.FacMKOn = maps.Flags.SecMKOn = true;
  const double d = SymbolSize(pic);
  const double h = pic.TextHeight("123");
  const Rgb chain = FacilityChainColour(maps.Chains, 1);

  struct FacCase {
    bool thematic;
    Rgb colour;
  };
  // First click: the keys on show are painted out; the next prints them again.
  for (const FacCase& c :
       {FacCase{false, kWhite}, FacCase{false, chain}, FacCase{true, kWhite}, FacCase{true, kBlack}}) {
    maps.Flags.ThematicMode = c.thematic;
    canvas.calls.clear();
    w.cmdFacMKClick();
    const auto t = Texts();
    ASSERT_EQ(t.size(), 1u);  // the closed facility has none
    EXPECT_EQ(t[0].colour, c.colour);
    EXPECT_EQ(t[0].text, MapKeyText(s.model.Facilities[1].MapKey));
    // Facility keys stand 2.2 symbol sizes to the right of the point and one above it.
    EXPECT_NEAR(t[0].args[0], 10 + 2.2 * d, 1e-6);
    EXPECT_NEAR(t[0].args[1], 10 + d, 1e-6);
    // No symbol shape was drawn, so the button changed the keys without redrawing the map.
    EXPECT_EQ(canvas.Calls(CanvasOp::Box).size() + canvas.Calls(CanvasOp::FillBox).size() +
                  canvas.Calls(CanvasOp::Circle).size(),
              0u);
  }

  maps.Flags.ThematicMode = false;
  // One flag for each of the three sectors, counted from 1; sector 2 alone is chosen.
  s.model.SectorShowFlags = Vec1<int16_t>(3);
  s.model.SectorShowFlags[2] = 1;
  struct SecCase {
    bool filter;
    bool thematic;
    std::vector<Rgb> colours;
  };
  maps.Thematic.ClassColours[0] = Rgb{1, 2, 3};
  maps.Thematic.ClassColours[1] = Rgb{4, 5, 6};
  const SecCase cases[] = {
      {false, false, {kWhite, kWhite, kWhite}},  // on at the opening: painted out
      {false, false, {kGreen, kGreen, kGreen}},
      {true, false, {kWhite, kWhite, kWhite}},
      {true, false, {kWhite, kGreen, kWhite}},  // only the chosen sectors' keys
      {false, true, {kWhite, kWhite, kWhite}},
      {false, true, {Rgb{1, 2, 3}, Rgb{4, 5, 6}, Rgb{1, 2, 3}}},  // the class colours
  };
  for (const SecCase& c : cases) {
    maps.Flags.SectorSelectionMode = c.filter;
    maps.Flags.ThematicMode = c.thematic;
    canvas.calls.clear();
    w.cmdSecMKClick();
    const auto t = Texts();
    // With the filter on, the keys of sectors not chosen are still printed, but in white, so the
    // count stays at 3.
    ASSERT_EQ(t.size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(t[i].colour, c.colours[i]) << i;
    EXPECT_EQ(t[0].text, MapKeyText(s.model.Sectors[1].MapKey));
    // Sector keys stand 1.1 symbol sizes to the right and half a text height below the point.
    EXPECT_NEAR(t[0].args[0], 20 + 1.1 * d, 1e-6);
    EXPECT_NEAR(t[0].args[1], 80 - h / 2, 1e-6);
    EXPECT_TRUE(canvas.Calls(CanvasOp::Circle).empty());
  }
}

}  // namespace
}  // namespace tavri
