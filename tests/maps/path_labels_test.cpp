/*
 * Checks the wording, place and colour of the labels and map keys that PathLabels draws for
 * facilities and sectors. A fixture test writes model fields or window options, calls a label
 * method and reads the recorded Text, Box and Circle calls back in the order they were drawn.
 * Session, map state, window and labels work on the same objects, so a flag changed between two
 * clicks alters what the second one draws. A test that draws in several steps empties canvas.calls
 * in between, because the recording keeps the earlier calls.
 */
#include "maps/path_labels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "base/number_format.h"
#include "map_test_model.h"
#include "maps/chain_table.h"
#include "maps/map_picture.h"
#include "maps/path_window.h"
#include "session/session.h"
#include "support/recording_canvas.h"
#include "support/scripted_ui.h"

namespace tavri {
namespace {

constexpr Rgb kGreen{0, 128, 0};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kBlack{0, 0, 0};

struct PathLabelsTest : ::testing::Test {
  // Planar: three facilities and three sectors on a 100-unit square, upward scale.
  PathLabelsTest() {
    // The first list holds the facilities and the second the sectors. Records count from 1, so
    // facility 1 lies at (10, 10) and sector 1 at (20, 80), the points that the expected
    // coordinates below start from.
    BuildMapModel(s, {{10, 10}, {50, 50}, {90, 20}}, {{20, 80}, {60, 30}, {80, 70}});
    maps.View = MapView{};
    maps.View.Left = 0;
    maps.View.Top = 100;
    maps.View.Right = 100;
    maps.View.Bottom = 0;
    maps.MapWidth = 100;
    pic.Scale(0, 100, 100, 0);
    maps.Chains = BuildChainTable(s.model, kPathChainPalette);
    s.calc.FacilityVolume.resize(s.model.Facilities.size());
  }
  std::vector<CanvasCall> Texts() const { return canvas.Calls(CanvasOp::Text); }
  std::vector<CanvasCall> Boxes() const { return canvas.Calls(CanvasOp::Box); }
  std::vector<CanvasCall> Circles() const { return canvas.Calls(CanvasOp::Circle); }
  // The unit in which icon sizes and key offsets are expected: 0.4 of a digit's height, made
  // positive because heights are negative on an upward scale. The cast rounds to single precision,
  // and the map key test compares to 1e-9, finer than that rounding, so leaving the cast out can
  // make it fail.
  double D() { return std::fabs(static_cast<float>(0.4 * pic.TextHeight("8"))); }

  // The order of declaration is the order of construction: the picture takes the canvas, the
  // window takes the picture and the host, and the labels take the window, so a member must stay
  // below the ones it is built from.
  Session s;
  MapState maps;
  ScriptedUi ui;
  RecordingCanvas canvas{1000, 1000, 1};
  MapPicture pic{canvas};
  FakeMapHost host;
  PathWindow w{s, maps, ui, pic, host};
  PathLabels labels{s, maps, w, pic};
};

TEST(PathLabelPatterns, NumberPatternsOfTheLabels) {
  struct Case {
    double value;
    const char* pattern;
    const char* text;
  };
  // A # prints nothing for a leading or trailing zero while a 0 forces the digit, and the decimal
  // point stays even with no digit after it: 12 under #.## gives "12." and 0.5 under #.00 gives
  // ".50". Ties round away from zero, as -2.25 giving -2.3 and 1234.5 giving 1235 show.
  const Case cases[] = {
      {0, "#", ""},           {12, "#.##", "12."},         {2.5, "#.##", "2.5"},    {0.5, "#.00", ".50"},
      {0.5, "#0.00", "0.50"}, {1e6, "#,###", "1,000,000"}, {0, "#,###", ""},        {0.004, "#.0", ".0"},
      {5, "#0.##", "5."},     {0, "#0.0", "0.0"},          {-2.25, "#0.0", "-2.3"}, {35.5, "0", "36"},
      {0, "0", "0"},          {1234.5, "#", "1235"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatPicture(c.value, c.pattern), c.text) << c.value << " " << c.pattern;
  EXPECT_EQ(FormatPictureText("  7 ", "#"), "7");
  EXPECT_EQ(FormatPictureText("n/a", "#"), "n/a");
}

TEST_F(PathLabelsTest, FacilityOptionValuesOnASmallFixture) {
  FacilityRec& f = s.model.Facilities[1];
  // With a volume of 0, option 8 falls back on 80 % of the observed 1000, which is 800.
  s.calc.FacilityVolume[1] = 0;
  f.DrawPct = 80;
  f.ObservedVolume = 1000;
  f.Radius = 0;
  f.Image = 0;
  s.model.Header.DefaultRadius = 3;
  f.IpaRankText.set("12");
  f.ImageRank = 0;
  f.Name.set("Corner");
  s.calc.MarketTotals.Potential = 0;
  const Vec1<float> none(3);
  EXPECT_EQ(FacLabelText(s, none, 8, 1), "800");  // TA Vol from draw and observed volume
  EXPECT_EQ(FacLabelText(s, none, 10, 1), "3.");  // the default radius for 0
  EXPECT_EQ(FacLabelText(s, none, 1, 1), "");     // an image of 0
  EXPECT_EQ(FacLabelText(s, none, 12, 1), "");
  EXPECT_EQ(FacLabelText(s, none, 13, 1), "12");
  EXPECT_EQ(FacLabelText(s, none, 3, 1), "80");
  EXPECT_EQ(FacLabelText(s, none, 5, 1), "Corner          ");  // the field's blanks kept
  // No value at all, which is not the same as the empty text of option 1: there is nothing to
  // divide by, and the eraser test below expects no Text call for this option.
  EXPECT_FALSE(FacLabelText(s, none, 9, 1).has_value());       // no potential: no share
  // A rank that is no number keeps the field's blanks, six characters in all; "12" above went
  // through as a number and lost them.
  f.IpaRankText.set("-");
  EXPECT_EQ(FacLabelText(s, none, 13, 1), "-     ");
  f.Radius = 0.25F;
  EXPECT_EQ(FacLabelText(s, none, 10, 1), ".25");
  // A volume above 0 takes the place of the 800 worked out from the draw, and 2500 of a potential
  // of 10000 is 25.00 percent.
  s.calc.FacilityVolume[1] = 2500;
  s.calc.MarketTotals.Potential = 10000;
  EXPECT_EQ(FacLabelText(s, none, 8, 1), "2500");
  EXPECT_EQ(FacLabelText(s, none, 9, 1), "25.00");
  Vec1<float> perSqFt(3);
  perSqFt[1] = 0.5F;
  EXPECT_EQ(FacLabelText(s, perSqFt, 6, 1), ".50");
}

TEST_F(PathLabelsTest, SectorOptionValuesAndTheirGuards) {
  SectorDemo& d = s.model.SectorDemos[1];
  SectorRec& r = s.model.Sectors[1];
  // No census population to divide by: the growth counts as 0. Sector 2 goes from 200 to 150,
  // which is -25 %.
  d.CensusPop = 0;
  r.CurrentPop = 100;
  d.MedianIncome = 1000000;
  // Small but not 0, so it prints as .0 and does not take the default; sector 3's radius of 0
  // becomes the default 2.
  r.Radius = 0.004F;
  s.model.SectorDemos[2].CensusPop = 200;
  s.model.Sectors[2].CurrentPop = 150;
  s.model.Sectors[3].Radius = 0;
  s.model.Header.DefaultRadius = 2;
  s.model.ExtraSecCols[1].Values[1] = 5;
  const auto growth = SecLabelValues(s.model, 6);
  EXPECT_EQ(SecLabelText(s.model, 6, 1, growth[1]), "0.0");
  EXPECT_EQ(SecLabelText(s.model, 6, 2, growth[2]), "-25.0");
  const auto income = SecLabelValues(s.model, 9);
  EXPECT_EQ(SecLabelText(s.model, 9, 1, income[1]), "1,000,000");
  const auto radius = SecLabelValues(s.model, 10);
  EXPECT_EQ(SecLabelText(s.model, 10, 1, radius[1]), ".0");
  EXPECT_EQ(SecLabelText(s.model, 10, 3, radius[3]), "2.0");
  const auto extra = SecLabelValues(s.model, 24);
  EXPECT_EQ(SecLabelText(s.model, 24, 1, extra[1]), "5.");
  s.model.Sectors[1].LifestyleCode.set("B3");
  EXPECT_EQ(SecLabelText(s.model, 23, 1, 0), "B3");
  // Float $ of nothing prints nothing.
  r.FloatPct = 0;
  EXPECT_EQ(SecLabelText(s.model, 1, 1, SecLabelValues(s.model, 1)[1]), "");
}

TEST_F(PathLabelsTest, SectorLabelsSitHalfALineBelowTheCentreAndNegativeGrowthIsRed) {
  s.model.SectorDemos[1].CensusPop = 200;
  s.model.Sectors[1].CurrentPop = 150;  // -25 %
  // Growth without a census count is 0, and 0 is printed in green; red is for values below 0.
  s.model.SectorDemos[2].CensusPop = 0;
  s.model.SectorDemos[3].CensusPop = 100;
  s.model.Sectors[3].CurrentPop = 110;
  labels.ShowSecInfo(6);
  const auto t = Texts();
  ASSERT_EQ(t.size(), 3u);
  EXPECT_EQ(t[0].colour, kRed);
  EXPECT_EQ(t[1].colour, kGreen);
  EXPECT_EQ(t[2].colour, kGreen);
  EXPECT_EQ(t[1].text, "0.0");
  // Negative on this scale, so adding half of it to the centre's 80 moves the label down.
  const double h = pic.TextHeight("123");
  EXPECT_LT(h, 0);
  EXPECT_DOUBLE_EQ(t[0].args[0], 20);
  EXPECT_DOUBLE_EQ(t[0].args[1], 80 + h / 2);
  // No bars and no discs without Variable Icon Size.
  EXPECT_TRUE(Boxes().empty());
  EXPECT_TRUE(Circles().empty());
}

TEST_F(PathLabelsTest, BarsFollowTheirValueAgainstTheLargestAndNoPositiveValueGivesDiscs) {
  w.VarIconSize = true;
  s.model.SectorDemos[1].CensusPop = 100;
  s.model.Sectors[1].CurrentPop = 140;  // +40: the largest
  s.model.SectorDemos[2].CensusPop = 100;
  s.model.Sectors[2].CurrentPop = 80;  // -20: half the largest below 0
  s.model.SectorDemos[3].CensusPop = 100;
  s.model.Sectors[3].CurrentPop = 100;  // 0
  labels.ShowSecInfo(6);
  EXPECT_FLOAT_EQ(w.maxSecInfo, 40);
  const double d = D();
  const auto b = Boxes();
  ASSERT_EQ(b.size(), 3u);
  EXPECT_EQ(b[0].colour, kBlack);
  EXPECT_EQ(b[0].fillColour, kGreen);
  // The largest value: 12 d tall, its bottom edge d below the centre.
  EXPECT_NEAR(b[0].args[1], 80 - d, 1e-4);
  EXPECT_NEAR(b[0].args[3] - b[0].args[1], 12 * d, 1e-4);
  // Minus half the largest reaches 4 d below the centre.
  EXPECT_NEAR(b[1].args[3], 30 - 4 * d, 1e-4);
  // A value of 0: the 2 d square round the centre.
  EXPECT_NEAR(b[2].args[3] - b[2].args[1], 2 * d, 1e-4);
  EXPECT_TRUE(Circles().empty());

  // Nobody grows: plain discs instead of bars, the labels still printed.
  canvas.calls.clear();
  // 90 against a census count of 100 is -10 % in each sector, so there is no positive maximum to
  // measure bars against.
  for (size_t i = 1; i <= 3; ++i) s.model.Sectors[i].CurrentPop = 90;
  labels.ShowSecInfo(6);
  EXPECT_EQ(w.maxSecInfo, 0);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(Circles().size(), 3u);
  EXPECT_EQ(Texts().size(), 3u);
}

TEST_F(PathLabelsTest, LifestyleCodesDrawDiscsAlwaysAndKeepTheMaximum) {
  w.maxSecInfo = 7;
  for (bool bars : {false, true}) {
    canvas.calls.clear();
    w.VarIconSize = bars;
    labels.ShowSecInfo(23);
    EXPECT_EQ(Circles().size(), 3u) << bars;
    EXPECT_TRUE(Boxes().empty()) << bars;
    EXPECT_EQ(w.maxSecInfo, 7);
  }
  // Its eraser blanks the square round each disc while bars were on.
  canvas.calls.clear();
  // EraseSecInfo takes no option, and ShowSecInfo was called directly, so the one to wipe is set
  // by hand. The loop's last pass left VarIconSize on.
  w.SecLabelOption = 23;
  labels.EraseSecInfo();
  const auto b = Boxes();
  ASSERT_EQ(b.size(), 3u);
  EXPECT_EQ(b[0].colour, kWhite);
  EXPECT_NEAR(b[0].args[3] - b[0].args[1], 2 * D(), 1e-4);
  EXPECT_TRUE(Circles().empty());
}

TEST_F(PathLabelsTest, ErasersPrintTheSameTextsAtTheSamePlacesInWhite) {
  s.model.ClosedFlag[2] = true;
  maps.Flags.ShowClosedFacils = true;
  s.calc.MarketTotals.Potential = 0;
  for (int option = 1; option < kOptFacCount; ++option) {
    canvas.calls.clear();
    labels.OptFacClick(option);
    const auto shown = Texts();
    EXPECT_EQ(w.ClosedFacLabels, true);
    canvas.calls.clear();
    labels.OptFacClick(0);
    const auto erased = Texts();
    EXPECT_FALSE(w.ClosedFacLabels);
    ASSERT_EQ(shown.size(), erased.size()) << option;
    // Closed facility 2 only for the options that label closed ones; none for Mkt Shr without potential.
    const size_t expected = option == 9 ? 0 : kFacLabelOptions[static_cast<size_t>(option)].withClosed ? 3 : 2;
    EXPECT_EQ(shown.size(), expected) << option;
    const std::vector<size_t> facilities = expected == 3 ? std::vector<size_t>{1, 2, 3} : std::vector<size_t>{1, 3};
    for (size_t k = 0; k < shown.size(); ++k) {
      EXPECT_EQ(shown[k].text, erased[k].text);
      EXPECT_EQ(shown[k].args, erased[k].args);
      EXPECT_EQ(erased[k].colour, kWhite);
      EXPECT_EQ(shown[k].colour, FacilityChainColour(maps.Chains, facilities[k]));
    }
  }
  // Labels printed with closed facilities shown are erased with them, whatever the flag says now.
  labels.OptFacClick(5);
  maps.Flags.ShowClosedFacils = false;
  canvas.calls.clear();
  labels.OptFacClick(4);
  // Three white texts wipe option 5, closed facility 2 among them; option 4 then labels the two
  // open facilities.
  EXPECT_EQ(Texts().size(), 3u + 2u);

  w.VarIconSize = true;
  for (int option = 1; option < kOptSecCount; ++option) {
    // Its discs are wiped with boxes, so the comparison of boxes shown and erased does not fit it;
    // it has its own test above.
    if (option == kLifestyleOption) continue;
    canvas.calls.clear();
    labels.OptSecClick(option);
    const auto shownText = Texts();
    const auto shownBoxes = Boxes();
    const auto shownCircles = Circles();
    canvas.calls.clear();
    labels.OptSecClick(0);
    const auto erasedText = Texts();
    const auto erasedBoxes = Boxes();
    ASSERT_EQ(shownText.size(), erasedText.size()) << option;
    for (size_t k = 0; k < shownText.size(); ++k) {
      EXPECT_EQ(shownText[k].text, erasedText[k].text) << option;
      EXPECT_EQ(shownText[k].args, erasedText[k].args) << option;
      EXPECT_EQ(erasedText[k].colour, kWhite);
    }
    ASSERT_EQ(shownBoxes.size(), erasedBoxes.size()) << option;
    for (size_t k = 0; k < shownBoxes.size(); ++k) {
      EXPECT_EQ(shownBoxes[k].args, erasedBoxes[k].args) << option;
      EXPECT_EQ(erasedBoxes[k].colour, kWhite);
      EXPECT_EQ(erasedBoxes[k].fillColour, kWhite);
    }
    // "None" with bars on puts the plain discs back.
    EXPECT_EQ(Circles().size(), 3u);
    EXPECT_EQ(shownCircles.size(), shownBoxes.empty() ? 3u : 0u);
  }
}

TEST_F(PathLabelsTest, VariableIconSizeFollowsTheClicksAndTheRedrawPrintsLabelsAgain) {
  // The window's redraw calls back into the labels through this pointer; without it the labels
  // would not return after the map is repainted.
  w.SetRedrawTails(&labels);
  canvas.calls.clear();
  labels.CheckVarIconClick();
  EXPECT_TRUE(w.VarIconSize);
  EXPECT_TRUE(Texts().empty() && Boxes().empty() && Circles().empty());  // option 0: nothing drawn
  labels.OptSecClick(5);
  labels.OptFacClick(7);
  labels.CheckVarIconClick();  // off with an option on show: the Redraw, labels again without bars
  EXPECT_FALSE(w.VarIconSize);
  EXPECT_EQ(host.layers.front(), MapLayer::Background);
  std::vector<std::string> after;
  bool redrawn = false;
  // Only texts after the redraw's first white FillBox count, since the two option clicks have
  // already printed the same labels once.
  for (const CanvasCall& c : canvas.calls) {
    if (c.op == CanvasOp::FillBox && c.colour == kWhite) redrawn = true;
    if (redrawn && c.op == CanvasOp::Text) after.push_back(c.text);
  }
  EXPECT_TRUE(redrawn);
  const std::string fac2 = *FacLabelText(s, w.SalesPerSqFt, 7, 2);
  EXPECT_NE(std::find(after.begin(), after.end(), fac2), after.end());
  labels.CheckVarIconClick();
  EXPECT_TRUE(w.VarIconSize);
  // Activation turns it off.
  w.Activate();
  EXPECT_FALSE(w.VarIconSize);
}

TEST_F(PathLabelsTest, MapKeyButtonsInEachColourCase) {
  s.model.ClosedFlag[3] = true;
  w.SetArmed(DPMode::Zoom, true);
  w.SetArmed(DPMode::ChgFac, true);
  struct FacCase {
    bool keysBefore;
    bool thematic;
  };
  for (const FacCase c : {FacCase{true, false}, FacCase{false, false}, FacCase{false, true}}) {
    maps.Flags.FacMKOn = c.keysBefore;
    maps.Flags.ThematicMode = c.thematic;
    canvas.calls.clear();
    labels.cmdFacMKClick();
    EXPECT_EQ(maps.Flags.FacMKOn, !c.keysBefore);
    const auto t = Texts();
    ASSERT_EQ(t.size(), 2u);  // the closed facility is skipped
    // Hiding the keys wins over the other cases and paints them white; then thematic mode gives
    // black, and otherwise the chain's colour is used.
    const Rgb want = c.keysBefore ? kWhite : c.thematic ? kBlack : FacilityChainColour(maps.Chains, 1);
    EXPECT_EQ(t[0].colour, want);
    EXPECT_EQ(t[0].text, MapKeyText(s.model.Facilities[1].MapKey));
    EXPECT_NEAR(t[0].args[0], 10 + 2.2 * D(), 1e-9);
    EXPECT_NEAR(t[0].args[1], 10 + D(), 1e-9);
    EXPECT_FALSE(w.Armed(DPMode::Zoom) || w.Armed(DPMode::ChgFac));
  }
  maps.Flags.ThematicMode = false;

  // In selection mode both -1 and 3 count as selected and 0 does not; in thematic mode the flag
  // picks the class colour.
  s.model.SectorShowFlags[1] = -1;
  s.model.SectorShowFlags[2] = 0;
  s.model.SectorShowFlags[3] = 3;
  struct SecCase {
    bool keysBefore;
    bool selection;
    bool thematic;
    std::array<Rgb, 3> colours;
  };
  const Rgb class3 = maps.Thematic.ClassColours[3];
  const Rgb class0 = maps.Thematic.ClassColours[0];
  const SecCase cases[] = {
      {true, false, false, {kWhite, kWhite, kWhite}},
      {false, true, false, {kGreen, kWhite, kGreen}},
      {false, false, true, {class0, class0, class3}},
      {false, false, false, {kGreen, kGreen, kGreen}},
  };
  for (const SecCase& c : cases) {
    // The flag is an index into ClassColours here, so the -1 is replaced first. The selection case
    // needs the flags as set above and therefore comes before this one.
    if (c.thematic) s.model.SectorShowFlags[1] = s.model.SectorShowFlags[2] = 0;
    maps.Flags.SecMKOn = c.keysBefore;
    maps.Flags.SectorSelectionMode = c.selection;
    maps.Flags.ThematicMode = c.thematic;
    w.SetArmed(DPMode::DelXpt, true);
    canvas.calls.clear();
    labels.cmdSecMKClick();
    EXPECT_FALSE(w.Armed(DPMode::DelXpt));
    const auto t = Texts();
    ASSERT_EQ(t.size(), 3u);
    for (size_t k = 0; k < 3; ++k) EXPECT_EQ(t[k].colour, c.colours[k]) << k;
    EXPECT_NEAR(t[0].args[0], 20 + 1.1 * D(), 1e-9);
    // Taking away half of a negative height puts the key above the centre, while the label of the
    // same sector sits below it.
    EXPECT_NEAR(t[0].args[1], 80 - pic.TextHeight("123") / 2, 1e-9);
  }
}

}  // namespace
}  // namespace tavri
