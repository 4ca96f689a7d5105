#include "maps/crossover_window.h"

#include <gtest/gtest.h>

#include <cmath>

#include "map_test_model.h"
#include "maps/map_picture.h"
#include "session/session.h"
#include "support/recording_canvas.h"
#include "support/scripted_ui.h"

namespace tavri {
namespace {

// The filled boxes drawn (facility squares), in order.
std::vector<CanvasCall> FilledBoxes(const RecordingCanvas& c) {
  std::vector<CanvasCall> out;
  for (const CanvasCall& call : c.Calls(CanvasOp::Box))
    if (call.fillStyle == FillStyle::Solid) out.push_back(call);
  return out;
}

ControlPlace Find(const std::vector<std::pair<std::string, ControlPlace>>& places, const std::string& name) {
  for (const auto& [n, r] : places)
    if (n == name) return r;
  ADD_FAILURE() << name;
  return {};
}

TEST(CrossoverLayout, WideWindowMovesTheLabelColumnRightAndWidensIt) {
  // 24000 x 15000: the map is lowered to the top row (g = 835) and is as high as it may be.
  const auto wide = DCOLayout(24000, 15000);
  const ControlPlace p1 = Find(wide, "Picture1");
  EXPECT_EQ(p1, (ControlPlace{0, 835, 13765, 13765}));
  const ControlPlace p2 = Find(wide, "Picture2");
  EXPECT_EQ(p2, (ControlPlace{13765, 15000 - 6882 - 400, 6882, 6882}));
  EXPECT_EQ(p2.Top + p2.Height, p1.Top + p1.Height);
  // o = 10235 > 2295: u = 3970, the labels from 13765 + 3970, 1985 + 2295 wide.
  const ControlPlace l0 = Find(wide, "Label1_0");
  EXPECT_EQ(l0.Left, 13765 + 3970);
  EXPECT_EQ(l0.Width, 1985 + 2295);
  EXPECT_EQ(l0.Top, p1.Top);
  const double t = (p2.Top - p1.Top) / 14.0;
  EXPECT_EQ(l0.Height, static_cast<int>(std::lround(t)));
  EXPECT_NEAR(Find(wide, "Label1_13").Top, p1.Top + 13 * t, 0.5);
  // A tall window keeps the map at two thirds of the width, ending 400 above the bottom.
  const ControlPlace tall = Find(DCOLayout(9000, 15000), "Picture1");
  EXPECT_EQ(tall, (ControlPlace{0, 15000 - 5940 - 400, 5940, 5940}));
}

TEST(CrossoverLayout, NarrowWindowPutsTheLabelsJustRightOfTheMap) {
  // 14000 x 15000: the map is 9240 wide, o = 4760 > 2295 still; at 6000 x 15000, o = 2040.
  const auto narrow = DCOLayout(6000, 15000);
  const ControlPlace p1 = Find(narrow, "Picture1");
  EXPECT_EQ(p1.Width, 3960);
  const ControlPlace l5 = Find(narrow, "Label1_5");
  EXPECT_EQ(l5.Left, 3960 + 10);
  EXPECT_EQ(l5.Width, 6000 - 3960 - 15);
}

TEST(CrossoverRules, GridLinesEveryMileOrKilometreAndNoneBeyondSixteenBits) {
  EXPECT_EQ(CrossoverGridLines(10, false), 10);
  EXPECT_EQ(CrossoverGridLines(10, true), 16);
  EXPECT_EQ(CrossoverGridLines(2.5f, false), 2);  // half to even
  EXPECT_EQ(CrossoverGridLines(3.5f, false), 4);
  EXPECT_EQ(CrossoverGridLines(32767, false), 32767);
  EXPECT_EQ(CrossoverGridLines(32768, false), 0);
  EXPECT_EQ(CrossoverGridLines(20480, true), 0);
  EXPECT_EQ(CrossoverGridLines(0.2f, false), 0);
}

struct CrossoverTest : ::testing::Test {
  CrossoverTest() { Build({{0, 0}, {10, 10}, {4, 4}}, {{2, 2}, {8, 8}, {20, 0}, {5, 5}}); }

  // Planar, miles, map scale 1; facility keys 101, 102, ...; sector keys 201, 202, ...
  void Build(const std::vector<MapPoint>& facilities, const std::vector<MapPoint>& sectors) {
    BuildMapModel(s, facilities, sectors);
    Model& m = s.model;
    for (size_t f = 1; f <= facilities.size(); ++f) m.Facilities[f].MapKey = static_cast<int32_t>(10000 + 100 * f);
    for (size_t k = 1; k <= sectors.size(); ++k) m.Sectors[k].MapKey = static_cast<int32_t>(20000 + 100 * k);
    s.calc.ShareMatrix.resizeClear(m.Facilities.size(), m.Sectors.size());
    s.calc.FacilityVolume.resizeClear(m.Facilities.size());
    s.sys.SysSettings.MarketShareCutoff = 5;
    maps.Flags.SisBarsOn = true;
    w.Activate();
    ASSERT_TRUE(w.BeginShow());
    ASSERT_TRUE(w.OpenViews());
  }
  void Shares(size_t f, std::vector<float> shares) {
    for (size_t k = 1; k <= shares.size(); ++k) s.calc.ShareMatrix(f, k) = shares[k - 1];
  }
  bool Enter(int box, const std::string& text) {
    w.controls.txtFac[static_cast<size_t>(box)] = text;
    return w.FacLostFocus(box);
  }
  bool Cutoff(const std::string& text) {
    w.controls.txtMScut = text;
    return w.CutLostFocus();
  }
  std::vector<std::string> Texts() { return canvas.Texts(); }

  Session s;
  MapState maps;
  ScriptedUi ui;
  RecordingCanvas canvas{1000, 1000, 1};
  RecordingCanvas canvas2{500, 500, 1};
  MapPicture pic{canvas};
  MapPicture pic2{canvas2};
  CrossoverWindow w{s, maps, ui, pic, pic2};
};

TEST_F(CrossoverTest, OpeningFitsTheWholeModelIntoTheOverviewAndDrawsItOnce) {
  maps.ZoomMode = true;
  w.OverviewRect = {1, 2, 3, 4};
  int legsCleared = 0;
  w.SetPathLegsCleared([&] { ++legsCleared; });
  AddBarrier(s, 700, 1, 9, 9, 1);
  canvas2.calls.clear();
  ASSERT_TRUE(w.BeginShow());
  EXPECT_FALSE(maps.ZoomMode);
  EXPECT_EQ(w.OverviewRect.Top, w.OverviewRect.Bottom);
  ASSERT_TRUE(w.OpenViews());
  EXPECT_EQ(legsCleared, 1);
  // The model from (0, 0) to (20, 10) in a square 1.05 x 20 miles wide.
  EXPECT_FLOAT_EQ(maps.MapWidth, 21);
  EXPECT_FLOAT_EQ(maps.View.Left, -0.5f);
  EXPECT_FLOAT_EQ(maps.View.Top, 15.5f);
  EXPECT_EQ(maps.DataBounds.MaxX, 20);
  EXPECT_EQ(w.controls.focus, "txtFac_0");
  // Barriers black and without keys, sectors green, facilities blue; nothing on the map itself.
  const auto lines = canvas2.Calls(CanvasOp::Line);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0].colour, kRgbBlack);
  EXPECT_EQ(canvas2.Calls(CanvasOp::Circle).size(), 4u);
  EXPECT_EQ(FilledBoxes(canvas2).size(), 3u);
  EXPECT_TRUE(canvas2.Texts().empty());
  EXPECT_TRUE(Texts().empty());
}

TEST_F(CrossoverTest, RefusesAModelWithoutFacilitiesOrSectorsOrExtent) {
  s.model.Header.SectorCount = 0;
  ui.Answer(Answer::OK);
  maps.ZoomMode = true;
  EXPECT_FALSE(w.BeginShow());
  EXPECT_FALSE(maps.ZoomMode);
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{kNoCrossoverModelMessage});
  // All in one point: the window stays open with the message, nothing drawn, no focus.
  BuildMapModel(s, {{3, 3}}, {{3, 3}, {3, 3}});
  ASSERT_TRUE(w.BeginShow());
  canvas2.calls.clear();
  w.controls.focus.clear();
  ui.Answer(Answer::OK);
  EXPECT_FALSE(w.OpenViews());
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{kCrossoverNoLocationOpen});
  EXPECT_TRUE(canvas2.Calls(CanvasOp::Circle).empty());
  EXPECT_EQ(w.controls.focus, "");
}

TEST_F(CrossoverTest, AModelOnOneLineGetsASquareOverviewCentredOnIt) {
  BuildMapModel(s, {{0, 5}, {10, 5}}, {{4, 5}});
  ASSERT_TRUE(w.OpenViews());
  EXPECT_FLOAT_EQ(maps.MapWidth, 10.5f);
  EXPECT_FLOAT_EQ(maps.View.Top - maps.View.Bottom, 10.5f);
  EXPECT_FLOAT_EQ((maps.View.Top + maps.View.Bottom) / 2, 5);
  EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(CrossoverTest, ActivationForgetsThePairAndTakesTheCutoffFromTheSettings) {
  s.sys.SysSettings.MarketShareCutoff = 2.5f;
  w.crossFac1 = 1;
  w.crossFac2 = 2;
  w.controls.txtFac = {"101", "x"};
  w.Activate();
  EXPECT_EQ(w.crossFac1 + w.crossFac2, 0);
  EXPECT_EQ(w.controls.txtFac, (std::array<std::string, 2>{"", ""}));
  EXPECT_EQ(w.controls.txtMScut, "2.5");
  EXPECT_EQ(w.cutText, "2.5");
  EXPECT_FLOAT_EQ(w.ShareCutoff, 2.5f);
  s.sys.SysSettings.MarketShareCutoff = 5;
  w.Activate();
  EXPECT_EQ(w.controls.txtMScut, "5");
}

TEST_F(CrossoverTest, APairIsDrawnWhenBothBoxesAreAcceptedTheFirstBoxBlack) {
  Shares(1, {30, 10, 0, 6});
  Shares(2, {5, 40, 0, 4});
  // The second box first: nothing drawn until the first is accepted too.
  Enter(1, "102");
  EXPECT_TRUE(w.facValid[1]);
  EXPECT_TRUE(canvas.Calls(CanvasOp::Circle).empty());
  Enter(0, " 101 ");
  EXPECT_EQ(w.crossFac1, 1);
  EXPECT_EQ(w.crossFac2, 2);
  EXPECT_FALSE(w.facValid[0] || w.facValid[1]);
  EXPECT_EQ(w.controls.txtFac, (std::array<std::string, 2>{"", ""}));
  EXPECT_TRUE(ui.boxes.empty());
  // Sectors 1 and 2 reach 5 for both (a share equal to the cutoff passes); the box is both
  // facilities and those sectors, 1.15 times its larger side.
  EXPECT_EQ(maps.DataBounds, (ModelBounds{0, 10, 0, 10}));
  EXPECT_FLOAT_EQ(maps.MapWidth, 11.5f);
  EXPECT_FLOAT_EQ(w.OverviewRect.Top, maps.View.Top);
  const CanvasCall* key1 = canvas.FindText("201");
  ASSERT_NE(key1, nullptr);
  EXPECT_EQ(key1->colour, (Rgb{0, 128, 0}));
  const std::vector<std::string> texts = Texts();
  const auto at = [&](const std::string& t) { return std::find(texts.begin(), texts.end(), t) - texts.begin(); };
  // Sector 1: its key, then the first share over the second.
  EXPECT_EQ(at("30.0") - at("201"), 1);
  EXPECT_EQ(at("5.0") - at("201"), 2);
  // Sector 4: 6 and 4 at cutoff 5: grey, both shares grey.
  const CanvasCall* s4 = canvas.FindText("4.0");
  ASSERT_NE(s4, nullptr);
  EXPECT_EQ(s4->colour, (Rgb{150, 150, 150}));
  const CanvasCall* first = canvas.FindText("30.0");
  EXPECT_EQ(first->colour, kRgbBlack);
  EXPECT_EQ(canvas.FindText("5.0")->colour, (Rgb{0, 0, 255}));
  // Every facility grey first, then the pair on top: 101 black, 102 blue.
  const auto boxes = FilledBoxes(canvas);
  ASSERT_EQ(boxes.size(), 5u);
  EXPECT_EQ(boxes[0].colour, (Rgb{200, 200, 200}));
  EXPECT_EQ(boxes[3].colour, kRgbBlack);
  EXPECT_EQ(boxes[4].colour, (Rgb{0, 0, 255}));
  EXPECT_EQ(w.controls.Label1[0], "Facility 101");
  EXPECT_EQ(w.controls.Label1[7], "Facility 102");
}

TEST_F(CrossoverTest, TwelvePointThreeFourOverZeroIsGreyAtCutoffFive) {
  Shares(1, {12.34f, 20, 0, 0});
  Shares(2, {0, 20, 0, 0});
  Enter(0, "101");
  Enter(1, "102");
  const CanvasCall* a = canvas.FindText("12.3");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->colour, (Rgb{150, 150, 150}));
  EXPECT_EQ(canvas.FindText("0.0")->colour, (Rgb{150, 150, 150}));
  EXPECT_EQ(canvas.FindText("201")->colour, (Rgb{150, 150, 150}));
}

// A refusal empties the box and says so to the window, which gives the box the focus back.
TEST_F(CrossoverTest, FacilityBoxesRefuseWithTheirMessages) {
  struct Row {
    const char* text;
    std::string message;
  };
  const std::vector<Row> rows{
      {"abc", "abc is not a valid facility id"},
      {"999", "999 is not a valid facility id"},
      {"1e30", "1e30 is not a valid facility id"},
  };
  for (const Row& r : rows) {
    ui.Answer(Answer::OK);
    EXPECT_FALSE(Enter(0, r.text)) << r.text;
    EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{r.message}) << r.text;
    EXPECT_EQ(w.controls.txtFac[0], "") << r.text;
    EXPECT_FALSE(w.facValid[0]) << r.text;
  }
  // An empty box does nothing.
  EXPECT_TRUE(Enter(0, ""));
  EXPECT_TRUE(ui.TakeTexts().empty());
}

TEST_F(CrossoverTest, KeysRoundToTheHundredthAndTheFirstHolderWins) {
  s.model.Facilities[1].MapKey = 1250;
  s.model.Facilities[3].MapKey = 1250;
  for (const char* typed : {"12.5", "12.499"}) {
    w.facValid = {};
    w.facPending = {};
    Enter(0, typed);
    EXPECT_TRUE(w.facValid[0]) << typed;
    EXPECT_EQ(w.facPending[0], 1) << typed;
  }
}

// A facility taken while the other box is empty waits for it; the same text again is taken again
// without a step, and nothing is drawn until the pair is whole.
TEST_F(CrossoverTest, OneFacilityWaitsForTheOtherAndIsTakenAgainAsItStands) {
  Shares(1, {30, 30, 0, 0});
  EXPECT_TRUE(Enter(0, "101"));
  EXPECT_TRUE(w.facValid[0]);
  EXPECT_TRUE(Enter(0, "101"));
  EXPECT_TRUE(w.facValid[0]);
  EXPECT_TRUE(ui.TakeTexts().empty());
  EXPECT_TRUE(canvas.Calls(CanvasOp::Circle).empty());
}

TEST_F(CrossoverTest, TheSameFacilityTwiceDrawsItBlueWithEqualLabels) {
  Shares(1, {30, 2, 0, 8});
  Enter(0, "101");
  Enter(1, "101");
  EXPECT_EQ(w.crossFac1, 1);
  EXPECT_EQ(w.crossFac2, 1);
  EXPECT_EQ(FilledBoxes(canvas).back().colour, (Rgb{0, 0, 255}));
  for (size_t i = 0; i < 7; ++i) EXPECT_EQ(w.controls.Label1[i], w.controls.Label1[i + 7]) << i;
  EXPECT_EQ(canvas.FindText("30.0")->colour, kRgbBlack);
}

TEST_F(CrossoverTest, CutoffBoxAcceptsZeroToNinetyNinePointNine) {
  Shares(1, {30, 30, 0, 0});
  Shares(2, {30, 30, 0, 0});
  Enter(0, "101");
  Enter(1, "102");
  ASSERT_EQ(w.crossFac1, 1);
  // The same text: nothing, not even the map cleared.
  canvas.calls.clear();
  Cutoff("5");
  EXPECT_TRUE(canvas.calls.empty());
  EXPECT_EQ(w.crossFac1, 1);
  struct Row {
    const char* text;
    std::string message;
    std::string boxAfter;
  };
  const std::vector<Row> refused{
      {"99.95", "99.95 is not a valid market share cutoff (0.0-99.9)", "5"},
      {"-0.1", "-0.1 is not a valid market share cutoff (0.0-99.9)", "5"},
      {"abc", "abc is not a valid market share cutoff", "5"},
  };
  for (const Row& r : refused) {
    ui.Answer(Answer::OK);
    EXPECT_FALSE(Cutoff(r.text)) << r.text;
    EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{r.message}) << r.text;
    EXPECT_EQ(w.controls.txtMScut, r.boxAfter) << r.text;
    EXPECT_FLOAT_EQ(w.ShareCutoff, 5) << r.text;
    EXPECT_EQ(w.cutText, "5") << r.text;
    EXPECT_EQ(w.crossFac1, 1) << r.text;
  }
  // A new cutoff forgets the pair and clears the map; the overview keeps its outline.
  const OverviewOutline outline = w.OverviewRect;
  w.controls.txtFac[1] = "102";
  canvas.calls.clear();
  Cutoff("99.9");
  EXPECT_FLOAT_EQ(w.ShareCutoff, 99.9f);
  EXPECT_EQ(w.cutText, "99.9");
  EXPECT_EQ(w.crossFac1 + w.crossFac2, 0);
  EXPECT_EQ(w.controls.txtFac[1], "");
  EXPECT_EQ(w.controls.focus, "txtFac_0");
  EXPECT_TRUE(canvas.Calls(CanvasOp::Circle).empty());
  EXPECT_FALSE(canvas.calls.empty());  // cleared
  EXPECT_FLOAT_EQ(w.OverviewRect.Top, outline.Top);
  Cutoff("0");
  EXPECT_FLOAT_EQ(w.ShareCutoff, 0);
}

// An emptied cutoff names the range and puts the cutoff in force back, after which reading the box
// again asks nothing.
TEST_F(CrossoverTest, AnEmptiedCutoffNamesTheRangeAndPutsTheCutoffBack) {
  for (const char* blank : {"", "   "}) {
    SCOPED_TRACE(std::string("<") + blank + ">");
    ui.Answer(Answer::OK);
    EXPECT_FALSE(Cutoff(blank));
    EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{"A blank is not a valid market share cutoff (0.0-99.9)"});
    EXPECT_EQ(w.controls.txtMScut, "5");
    EXPECT_FLOAT_EQ(w.ShareCutoff, 5);
    EXPECT_TRUE(w.CutLostFocus());
    EXPECT_TRUE(ui.TakeTexts().empty());
  }
}

TEST_F(CrossoverTest, APairOnOneLineWithoutCommonSectorsStopsWithItsMessage) {
  Build({{0, 0}, {0, 10}}, {{5, 5}, {6, 6}});
  Shares(1, {30, 0});
  Shares(2, {0, 30});
  ui.Answer(Answer::OK);
  Enter(0, "101");
  Enter(1, "102");
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{kNoSectorsForShare});
  // The boxes keep their texts, the flags are cleared and the pair is remembered.
  EXPECT_EQ(w.controls.txtFac, (std::array<std::string, 2>{"101", "102"}));
  EXPECT_FALSE(w.facValid[0] || w.facValid[1]);
  EXPECT_EQ(w.crossFac1, 1);
  EXPECT_TRUE(canvas.Calls(CanvasOp::Circle).empty());
  EXPECT_EQ(maps.DataBounds, (ModelBounds{0, 0, 0, 10}));
  // Two facilities apart with no common sector: fitted to the two alone, every sector grey.
  Build({{0, 0}, {10, 10}}, {{5, 5}, {20, 20}});
  Shares(1, {30, 0});
  Shares(2, {0, 30});
  Enter(0, "101");
  Enter(1, "102");
  EXPECT_TRUE(ui.TakeTexts().empty());
  EXPECT_EQ(maps.DataBounds, (ModelBounds{0, 10, 0, 10}));
  EXPECT_EQ(canvas.FindText("201")->colour, (Rgb{150, 150, 150}));
}

TEST_F(CrossoverTest, LatitudesBeyondNinetyGiveTheRunTogetherLocationMessage) {
  Build({{-100, 95}, {-99, 96}}, {{-99.5f, 95.5f}});
  s.model.Header.Coordinates = kCoordinatesLatLong;
  Shares(1, {30});
  Shares(2, {30});
  ui.AnswerAllWith(Answer::OK);
  Enter(0, "101");
  Enter(1, "102");
  const std::vector<std::string> texts = ui.TakeTexts();
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.back(), kCrossoverNoLocation);
  EXPECT_NE(std::string(kCrossoverNoLocation).find("forfacilities"), std::string::npos);
  EXPECT_TRUE(canvas.Calls(CanvasOp::Circle).empty());
}

TEST_F(CrossoverTest, SideLabelsInBothVocabularies) {
  Model& m = s.model;
  m.Facilities[1].Name.set("Corner Market");
  m.CrossStreet[1].set("Main St & 5th Ave");
  m.Facilities[1].Curve = 1.25f;
  m.Facilities[1].Image = 100;
  s.calc.FacilityVolume[1] = 1234567.8f;
  m.FacilitySize[1] = 2500;
  s.sys.SysHeader.VocabularySet = 1;
  auto one = CrossoverLabels(s, 1);
  EXPECT_EQ(one[0], "Facility 101");
  EXPECT_EQ(one[1].substr(0, 13), "Corner Market");
  EXPECT_EQ(one[2].substr(0, 17), "Main St & 5th Ave");
  EXPECT_EQ(one[3], "Curve      1.3");
  EXPECT_EQ(one[4], "Image      100.0");
  EXPECT_EQ(one[5], "T A Vol    1,234,568");
  EXPECT_EQ(one[6], "Size       2,500");
  s.sys.SysHeader.VocabularySet = 2;
  auto two = CrossoverLabels(s, 1);
  EXPECT_EQ(two[3].substr(0, 11), "Norm       ");
  EXPECT_EQ(two[4].substr(0, 11), "Flavor     ");
}

TEST_F(CrossoverTest, GridBarriersAndSisterBarsFollowTheirFlags) {
  Shares(1, {30, 30, 0, 0});
  Shares(2, {30, 30, 0, 0});
  AddBarrier(s, 750, 1, 9, 9, 1).CrossCount = 1;
  s.model.Barriers[1].CrossX[1] = 5;
  s.model.Barriers[1].CrossY[1] = 5;
  s.model.Header.SisterPairCount = 1;
  if (s.model.SisterBarriers.size() < 1) s.model.SisterBarriers.resize(1);
  s.model.SisterBarriers[1] = BarrierRec{};
  s.model.SisterBarriers[1].BarrierKey = 880;
  s.model.SisterBarriers[1].X1 = 2;
  s.model.SisterBarriers[1].Y1 = 8;
  s.model.SisterBarriers[1].X2 = 3;
  s.model.SisterBarriers[1].Y2 = 9;
  auto run = [&](bool bars, bool keys, bool km) {
    maps.Flags.SisBarsOn = bars;
    maps.Flags.ShowSisterBarKeys = keys;
    s.model.Header.DistanceUnit = km ? kDistanceKilometres : kDistanceMiles;
    canvas.calls.clear();
    w.DrawMktShare(1, 2);
  };
  auto count = [&](Rgb colour, PenStyle style) {
    int n = 0;
    for (const CanvasCall& c : canvas.Calls(CanvasOp::Line))
      if (c.colour == colour && c.penStyle == style) ++n;
    return n;
  };
  run(true, false, false);
  // MapWidth 11.5 miles: 12 lines each way (half to even), dotted black.
  EXPECT_EQ(count(kRgbBlack, PenStyle::Dot), 24);
  EXPECT_EQ(count(kRgbBlack, PenStyle::Solid), 1);  // the barrier
  EXPECT_EQ(count(Rgb{255, 0, 255}, PenStyle::Solid), 2);
  EXPECT_NE(canvas.FindText("7.5"), nullptr);
  EXPECT_EQ(count(Rgb{0, 0, 220}, PenStyle::Dot), 1);
  EXPECT_EQ(canvas.FindText("8.8"), nullptr);
  run(true, true, false);
  EXPECT_EQ(canvas.FindText("8.8")->colour, (Rgb{0, 0, 220}));
  run(false, true, true);
  EXPECT_EQ(count(Rgb{0, 0, 220}, PenStyle::Dot), 0);
  EXPECT_EQ(count(kRgbBlack, PenStyle::Dot), 2 * 18);  // 1.6 x 11.5 = 18.4 kilometres
}

TEST_F(CrossoverTest, ZoomKeepsItsViewForLaterRedrawsUntilFullScreen) {
  Shares(1, {30, 30, 0, 0});
  Shares(2, {30, 30, 0, 0});
  // Zoom armed before the first pair: the pair is fitted as if it were not.
  w.cmdZoomClick();
  ASSERT_TRUE(maps.ZoomMode);
  Enter(0, "101");
  Enter(1, "102");
  EXPECT_FLOAT_EQ(maps.MapWidth, 11.5f);
  // A 2 x 1 mile rectangle: a 2-mile view about its centre; the zoom stays armed.
  w.Press(4, 4, true);
  w.Move(5, 5, true);
  w.Release(6, 5, true);
  EXPECT_TRUE(maps.ZoomMode);
  EXPECT_FLOAT_EQ(maps.MapWidth, 2);
  EXPECT_FLOAT_EQ(maps.View.Left, 4);
  EXPECT_FLOAT_EQ(maps.View.Top, 5.5f);
  EXPECT_FLOAT_EQ(w.OverviewRect.Left, 4);
  // Show Sis Bar and the print's redraw keep it.
  w.cmdShowSisBarClick();
  w.RedrawForPrint();
  EXPECT_FLOAT_EQ(maps.MapWidth, 2);
  // A rectangle too small is refused, the view unchanged and the zoom still armed.
  ui.Answer(Answer::OK);
  w.Press(4.5, 4.5, true);
  w.Release(4.52, 4.51, true);
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{kZoomTooSmall});
  EXPECT_FLOAT_EQ(maps.MapWidth, 2);
  EXPECT_TRUE(maps.ZoomMode);
  w.cmdFullScrnClick();
  EXPECT_FALSE(maps.ZoomMode);
  EXPECT_FLOAT_EQ(maps.MapWidth, 11.5f);
}

TEST_F(CrossoverTest, WithoutAPairTheCommandsClearTheMapAndAReleaseIsIgnored) {
  w.cmdZoomClick();
  canvas.calls.clear();
  const MapView before = maps.View;
  w.Press(1, 1, true);
  w.Move(3, 3, true);
  w.Release(3, 3, true);
  EXPECT_EQ(maps.View.Left, before.Left);
  EXPECT_TRUE(canvas.Calls(CanvasOp::Circle).empty());
  EXPECT_TRUE(ui.boxes.empty());
  const bool bars = maps.Flags.SisBarsOn;
  w.cmdShowSisBarClick();
  EXPECT_NE(maps.Flags.SisBarsOn, bars);
  // Full screen without a pair only clears the picture; the zoom stays as it was.
  w.cmdFullScrnClick();
  EXPECT_TRUE(maps.ZoomMode);
  EXPECT_TRUE(canvas.Calls(CanvasOp::Circle).empty());
  // The print's redraw leaves the window as it is.
  canvas.calls.clear();
  w.RedrawForPrint();
  EXPECT_TRUE(canvas.calls.empty());
}

TEST_F(CrossoverTest, UnloadForgetsTheWindowsState) {
  Shares(1, {30, 30, 0, 0});
  Shares(2, {30, 30, 0, 0});
  Enter(0, "101");
  Enter(1, "102");
  w.Unload();
  EXPECT_FALSE(w.HasPair());
  EXPECT_EQ(w.controls.txtMScut, " 0.0");
  EXPECT_EQ(w.controls.Label1[0], "");
  EXPECT_EQ(w.OverviewRect.Top, w.OverviewRect.Bottom);
}

}  // namespace
}  // namespace tavri
