/*
 * Tests the market share window's logic without a real window: layout and ring rules as plain
 * functions, the rest through a fixture that drives MktShrDisplay as a user would. A test builds a
 * model, fills share, sales and distance cells, sets a cutoff, and enters a facility or sector id.
 * The display then draws on recording canvases, fills its label texts and raises message boxes
 * through a scripted UI, and the tests read all three. Create District is checked as well, for the
 * groups and fields it writes and for leaving the model unchanged when it refuses.
 */
#include "maps/mktshare/mkt_share_display.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "base/sheet.h"
#include "grids/group_grids.h"
#include "grids/main_grids.h"
#include "map_test_model.h"
#include "maps/map_picture.h"
#include "session/session.h"
#include "session/vocabulary.h"
#include "support/model_builder.h"
#include "support/recording_canvas.h"
#include "support/scripted_ui.h"
#include "support/session_snapshot.h"

namespace tavri {
namespace {

// Records the District Summary's fields as Create District writes them.
class FieldPort : public NullWindowPort {
 public:
  // Fields are keyed as "window.object", and a later write to the same field replaces the earlier
  // one. An empty map therefore shows that a refused command wrote no field at all.
  void SetText(std::string_view window, std::string_view object, const std::string& text) override {
    fields[std::string(window) + "." + std::string(object)] = text;
  }
  std::map<std::string, std::string> fields;
};

struct MktShareTest : ::testing::Test {
  // Every box is answered OK unless a test queues another answer; the tests assert the texts.
  MktShareTest() {
    ui.AnswerAllWith(Answer::OK);
    Build({{0, 0}, {3, 4}}, {{10, 0}, {5, 5}, {2, 2}});
  }

  // Planar, miles, map scale 1; keys: facilities 101, 102, ...; sectors 201, 202, ...
  void Build(const std::vector<MapPoint>& facilities, const std::vector<MapPoint>& sectors) {
    // Replaces the model, then sizes the calculated tables to it, and activates the window last,
    // since activation and the whole-model view read the finished model. Anything a test sets on
    // the display, such as the cutoff, has to come after this call because activation resets it.
    BuildMapModel(s, facilities, sectors);
    Model& m = s.model;
    // Map keys hold the id times 100, so facility 1 has key 10100 and is entered and shown as 101.
    for (size_t f = 1; f <= facilities.size(); ++f) m.Facilities[f].MapKey = static_cast<int32_t>(10000 + 100 * f);
    for (size_t k = 1; k <= sectors.size(); ++k) {
      m.Sectors[k].MapKey = static_cast<int32_t>(20000 + 100 * k);
      // Each sector's potential is population times PCE, 100 x 10 = 1000. The expected percentages
      // in the tests below rest on this figure.
      m.Sectors[k].CurrentPop = 100;
      m.Sectors[k].Pce = 10;
    }
    m.Header.SurveyCount = 0;
    const size_t F = m.Facilities.size();
    const size_t S = m.Sectors.size();
    // Cleared tables mean that a facility and sector pair without a Cell call has no share, no
    // sales and distance 0.
    for (Matrix1<float>* x : {&s.calc.ShareMatrix, &s.calc.SalesMatrix, &s.calc.DistanceMatrix}) x->resizeClear(F, S);
    s.calc.FacilityVolume.resizeClear(F);
    m.SectorScratch.resizeClear(S);
    m.FacilityScratch.resizeClear(F);
    s.run.Vocabulary = MakeVocabularyWords(1);
    d.Activate();
    d.WholeModelView();
    // Drops messages raised while opening, such as the one for a flat model, so that a test sees
    // just those its own steps cause.
    ui.TakeTexts();
  }
  // Sets one facility and sector pair of the three calculated tables: the share in percent, the
  // sales amount, and the distance in map units. Both indexes are record numbers from 1, not map
  // keys.
  void Cell(size_t f, size_t sec, float share, float sales, float dist) {
    s.calc.ShareMatrix(f, sec) = share;
    s.calc.SalesMatrix(f, sec) = sales;
    s.calc.DistanceMatrix(f, sec) = dist;
  }
  // Types an id and leaves the box, which is what makes the display read the entry and draw the
  // view.
  void Enter(const std::string& text) {
    d.controls.txtFacSec = text;
    d.FacSecLostFocus();
  }
  // F1 and F2 of the chain "Harvest Table"; F1 shown, drawing 200 of the 2,000 of sectors 201 and
  // 202 (the cutoff 10 leaves 203 out); every group blank.
  void ShowHarvestDistrict() {
    // Facility 101 sells 100 to each of sectors 201 and 202, whose potential is 1000 each: 200 of
    // 2,000, or 10 percent. Sector 203 has no cell and so stays under the cutoff.
    Build({{0, 0}, {3, 4}}, {{1, 0}, {2, 0}, {8, 8}});
    Cell(1, 1, 50, 100, 1);
    Cell(1, 2, 50, 100, 2);
    s.model.FacilityTexts[1].Chain.set("Harvest Table");
    s.model.FacilityTexts[2].Chain.set("Harvest Table");
    for (size_t g = 1; g <= 75; ++g) {
      s.model.SectorGroupDefs[g].set("");
      s.model.FacilityGroupDefs[g].set("");
    }
    // Set after Build, whose activation puts the cutoff back to the system setting, and before
    // Enter, which draws with it.
    d.DisplayCutoff = 10;
    Enter("101");
  }

  // Members are built in this order and d takes references to the others, so the canvases must
  // stand before their pictures and d must stay last.
  Session s;
  MapState maps;
  ScriptedUi ui;
  RecordingCanvas canvas{1000, 1000, 1};
  RecordingCanvas canvas2{500, 500, 1};
  MapPicture pic{canvas};
  MapPicture pic2{canvas2};
  FakeMapHost host;
  MktShrDisplay d{s, maps, ui, pic, pic2, host};
};

TEST(MktShareLayout, MapIsTwoThirdsOfTheWidthOrLoweredBelowTheControls) {
  const auto find = [](const auto& places, const std::string& name) {
    for (const auto& [n, r] : places)
      if (n == name) return r;
    // A name missing from the layout gives an empty place, so a lost control fails the comparison
    // instead of ending the test.
    return ControlPlace{};
  };
  // The map is 0.66 of the width, 13200 of 20000, and stands 400 above the bottom: its top is
  // 15000 - 13200 - 400 = 1400, which leaves room for the controls.
  auto wide = DMSLayout(20000, 15000);
  EXPECT_EQ(find(wide, "Picture1"), (ControlPlace{0, 15000 - 13200 - 400, 13200, 13200}));
  // Here the same square would start at 12000 - 13200 - 400 = -1600, above the window. The top is
  // held at 950 instead and the side shrinks to 12000 - 950 - 400 = 10650, so the second picture
  // is 5325 wide and starts at 10650.
  auto low = DMSLayout(20000, 12000);
  const ControlPlace p1 = find(low, "Picture1");
  EXPECT_EQ(p1.Top, 950);
  EXPECT_EQ(p1.Height, 12000 - 950 - 400);
  EXPECT_EQ(p1.Width, p1.Height);
  const ControlPlace p2 = find(low, "Picture2");
  EXPECT_EQ(p2.Width, p1.Width / 2);
  EXPECT_EQ(p2.Left, p1.Width);
  const ControlPlace l0 = find(low, "Label1_0");
  const ControlPlace l10 = find(low, "Label1_10");
  const ControlPlace l11 = find(low, "Label1_11");
  const ControlPlace l12 = find(low, "Label1_12");
  const ControlPlace l22 = find(low, "Label1_22");
  EXPECT_EQ(l0.Top, p1.Top + 30);
  EXPECT_EQ(l11.Top, l10.Top + l0.Height + 5 + 5);  // row 11 stands 5 twips lower
  // Labels 12 to 22 form the ring column beside rows 1 to 11. Label 22 keeps the regular row step
  // and so stands 5 twips above label 11.
  EXPECT_EQ(l12.Top, find(low, "Label1_1").Top);
  EXPECT_EQ(l22.Top, l10.Top + l0.Height + 5);
  EXPECT_EQ(find(low, "lblMileHead").Top, l0.Top);
}

// The distance is multiplied by the scale and rounded to the nearest 0.002 before its ring is
// taken, the ring being the whole part plus one. So 0.998 stays in ring 1, while 0.999 becomes
// 1.000 and falls in ring 2. There are eleven rings: 10.9995 rounds to 11 and gives 0, the value
// for a distance outside them all.
TEST(MktShareRules, RingsCountToTheNearestFiveHundredthOfAUnit) {
  const std::pair<float, int> cases[] = {{0.998f, 1},  {0.999f, 2},   {0.9995f, 2}, {2.5f, 3},
                                         {10.99f, 11}, {10.9995f, 0}, {11.5f, 0},   {0, 1}};
  for (const auto& [d, ring] : cases) EXPECT_EQ(DistanceRing(d, 1), ring) << d;
  // 1.0 at scale 1.6 is 1.6 units, hence ring 2; dividing by the scale would give 0.625 and ring
  // 1.
  EXPECT_EQ(DistanceRing(1.0f, 1.6f), 2);
}

// The colour depends on the share relative to the maximum, here 10. A high share is red, the
// middle a pale blue and a low one a strong blue, while a share of zero is black and so stands
// apart from the scale.
TEST(MktShareRules, ShareLabelColoursFollowTheMaximumShare) {
  EXPECT_EQ(ShareLabelColour(8, 10), (Rgb{255, 71, 71}));
  EXPECT_EQ(ShareLabelColour(5, 10), (Rgb{217, 217, 255}));
  EXPECT_EQ(ShareLabelColour(1, 10), (Rgb{43, 43, 255}));
  EXPECT_EQ(ShareLabelColour(0, 10), kRgbBlack);
}

TEST(MktShareRules, RingCountsOfBothViews) {
  EXPECT_EQ(FacilityRingCount(10, false), 9);
  EXPECT_EQ(FacilityRingCount(10, true), 14);
  // A count of 1 gives no rings, which shows that the count of 9 for 10 is one less than the
  // argument and does not go below zero at this end.
  EXPECT_EQ(FacilityRingCount(1, false), 0);
  EXPECT_EQ(SectorRingCount(10, false), 9);
  EXPECT_EQ(SectorRingCount(10, true), 14);
}

TEST(MktShareRules, RingRowsStopWhereTheFigureStopsChanging) {
  // Element 0 is unused: ring 1 is rings[1] and its text is rows[0]. The figure reaches 5 at ring
  // 5 and stays there, so the rows for rings 6 to 11 are blank.
  std::array<float, 12> rings{0, 1, 2, 3, 4, 5, 5, 5, 5, 5, 5, 5};
  const auto rows = RingRows(rings, "#0.00", true);
  EXPECT_EQ(rows[0], "1 mi - 1.00");
  EXPECT_EQ(rows[4], "5 mi - 5.00");
  for (size_t k = 5; k < 11; ++k) EXPECT_EQ(rows[k], "") << k;
  std::array<float, 12> none{};
  for (const std::string& r : RingRows(none, "#0.00", true)) EXPECT_EQ(r, "");
  // The cut is made from the far end, not at the first repeat. Rings 1 and 2 are both 0 and are
  // still listed, because the figure changes at ring 3; after that it stays 7 and the rows are
  // blank.
  std::array<float, 12> km{0, 0, 0, 7, 7, 7, 7, 7, 7, 7, 7, 7};
  const auto kmRows = RingRows(km, "###,##0", false);
  EXPECT_EQ(kmRows[0], "1 km - 0");
  EXPECT_EQ(kmRows[2], "3 km - 7");
  EXPECT_EQ(kmRows[3], "");
}

// The model is 10 wide and 4 high. The square takes the larger side plus 5 percent, 10.5, and is
// centred on the model: 0.25 is left over at each side, and around the middle height 2 it reaches
// from 2 - 5.25 = -3.25 to 2 + 5.25 = 7.25.
TEST_F(MktShareTest, WholeModelViewIsASquareAFifthWiderThanTheModel) {
  Build({{0, 0}, {10, 4}}, {{0, 4}, {10, 0}});
  ASSERT_TRUE(d.WholeModelView());
  EXPECT_FLOAT_EQ(maps.MapWidth, 10.5f);
  EXPECT_FLOAT_EQ(maps.View.Top, 4 + 3.25f);
  EXPECT_FLOAT_EQ(maps.View.Bottom, -3.25f);
  EXPECT_FLOAT_EQ(maps.View.Left, -0.25f);
  EXPECT_FLOAT_EQ(maps.View.Right, 10.25f);
  EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(MktShareTest, AFlatModelLeavesTheWindowBlankWithItsMessage) {
  // All three points have y = 0, so the model has no height. One span of zero is enough for the
  // views to be refused, although the width is 7.
  Build({{0, 0}}, {{5, 0}, {7, 0}});
  EXPECT_FALSE(d.OpenViews());
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{kNoLocationOpenMessage});
  EXPECT_EQ(d.controls.Label1[0], "");
}

TEST_F(MktShareTest, FacilityViewValuesRingsPanelAndTable) {
  // Sectors 1 and 2 pass the cutoff of 1 and sector 3, with 0.5, does not. Distance 0.5 lies in
  // ring 1 and 2.2 in ring 3, so ring 2 adds nothing and repeats the figure of ring 1.
  Cell(1, 1, 20, 200, 0.5f);
  Cell(1, 2, 10, 100, 2.2f);
  Cell(1, 3, 0.5f, 5, 11.5f);
  d.DisplayCutoff = 1;
  Enter("101");
  EXPECT_EQ(d.facsav, 1);
  EXPECT_TRUE(d.controls.createDistrictVisible);
  EXPECT_EQ(d.controls.lblMileHead, "Cum MS");
  EXPECT_EQ(d.controls.Label1[0], "Facility 101");
  EXPECT_EQ(d.controls.Label1[3].substr(0, 11), "Size       ");
  EXPECT_EQ(d.controls.Label1[7].substr(0, 12), "Curve       ");
  EXPECT_EQ(d.controls.Label1[9].substr(0, 14), "Image Rank    ");
  EXPECT_EQ(d.controls.Label1[10].substr(0, 16), "IPA Rank        ");
  // Cumulative share: 200 / 1000 in ring 1, 300 / 2000 from ring 3 on.
  EXPECT_EQ(d.controls.Label1[12], "1 mi - 20.00");
  EXPECT_EQ(d.controls.Label1[13], "2 mi - 20.00");
  EXPECT_EQ(d.controls.Label1[14], "3 mi - 15.00");
  EXPECT_EQ(d.controls.Label1[15], "");
  // Element 0 is unused, -1 marks a sector on show and 0 one left out. Create District later takes
  // its sectors from the facility view that these marks describe.
  EXPECT_EQ(d.ShownSectors, (std::vector<int16_t>{0, -1, -1, 0}));
  // The fit: the box of the facility and sectors 1 and 2 widened 1.15 times its larger side.
  EXPECT_FLOAT_EQ(maps.MapWidth, 11.5f);
  EXPECT_EQ(maps.DataBounds.MaxX, 10);
  EXPECT_FLOAT_EQ(d.OverviewFrame.Top, maps.View.Top);
  EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(MktShareTest, StreetLayersFromSevenDownAndAStopEmptiesTheLayer) {
  maps.Flags.WithMap = true;
  for (int l : {7, 5, 2}) {
    StreetLayer& L = maps.Layers[static_cast<size_t>(l)];
    L.Use = true;
    L.Present[0] = true;
    // The blanks around the name check that the path is trimmed before it reaches a reader.
    L.File[0] = " street" + std::to_string(l) + "b ";
  }
  std::vector<PenStyle> styles;
  // Runs inside each reader call, so the styles noted are those in force while that layer is
  // drawn. The stop is raised during layer 2, the last one, after layers 7 and 5 have been read
  // completely.
  host.streets.after = [&](MapState& ms, const StreetCall& c) {
    styles.push_back(pic.DrawStyle());
    if (c.layer == 2) ms.StopDrawing = true;
  };
  Cell(1, 1, 20, 200, 0.5f);
  Enter("101");
  // A reference to the recorder's own list: after the list is cleared below, it shows the calls of
  // the second drawing.
  const std::vector<StreetCall>& calls = host.streets.calls;
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].kind + std::to_string(calls[0].layer), "dxf7");  // the sector boundaries are always text
  EXPECT_EQ(calls[1].kind + std::to_string(calls[1].layer) + calls[1].path, "binary5street5b");
  EXPECT_EQ(calls[2].kind + std::to_string(calls[2].layer), "binary2");
  EXPECT_TRUE(calls[0].drawingStreets);
  EXPECT_EQ(styles[1], PenStyle::DashDot);
  EXPECT_EQ(styles[0], PenStyle::Solid);
  // A layer read to its end is kept and the stopped one is not, since a half-read layer would
  // otherwise be drawn as if it were whole. The second drawing shows the effect: layers 7 and 5
  // come from the saved copy and layer 2 is read from its file again.
  EXPECT_TRUE(maps.Layers[7].Cached[0]);
  EXPECT_FALSE(maps.Layers[2].Cached[0]);
  EXPECT_FALSE(maps.DrawingStreets || maps.StopDrawing);
  // Key preview is on while the streets are drawn and off afterwards, even though the drawing was
  // stopped.
  EXPECT_EQ(host.keyPreview, (std::vector<bool>{true, false}));
  host.streets.calls.clear();
  // Without this the second drawing would be stopped at layer 2 as well.
  host.streets.after = nullptr;
  Enter("101");
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].kind + std::to_string(calls[0].layer), "saved7");
  EXPECT_EQ(calls[1].kind + std::to_string(calls[1].layer), "saved5");
  EXPECT_EQ(calls[2].kind + std::to_string(calls[2].layer), "binary2");
}

// The weight 150 equals the second of the limits 200, 150, 100. A limit belongs to its own band,
// so 150 takes the second swatch and not the third.
TEST_F(MktShareTest, LifestyleColouringAtTheSecondLimitTakesTheSecondSwatch) {
  Model& m = s.model;
  m.LifestyleWeights = LifestyleWeightArray(1, 1, m.Facilities.size());
  m.LifestyleWeights(1, 1, 1) = 150;
  m.Lifestyle.SectorSegmentIndex.resizeClear(m.Sectors.size());
  // Every sector points at the same segment pair, so the single weight set above colours them all.
  for (size_t k = 1; k <= 3; ++k) m.Lifestyle.SectorSegmentIndex[k] = {1, 1};
  d.Profile.on = true;
  d.Profile.limits = {200, 150, 100};
  Cell(1, 1, 20, 200, 0.5f);
  Enter("101");
  int swatch = 0;
  for (const CanvasCall& c : canvas.Calls(CanvasOp::Circle))
    swatch += c.fillColour == Rgb{0, 255, 255} && c.fillStyle == FillStyle::Solid;
  // All three sectors count although sector 1 alone has a share: the colouring does not depend on
  // the cutoff.
  EXPECT_EQ(swatch, 3 + 1);  // every sector, and the legend's second row
  bool title = false;
  for (const CanvasCall& c : canvas.Calls(CanvasOp::Text)) title = title || c.text == "Lifestyle Weight";
  EXPECT_TRUE(title);
}

// The facility view's legend keeps clear of the trade area: the sectors in the view's north-west
// corner, with long keys, are moved out from under it, and the trade area stays on the picture.
TEST_F(MktShareTest, TheLegendLeavesTheTradeAreaClear) {
  struct Case {
    const char* colouring;
    std::function<void()> on;
  };
  const Case cases[] = {
      {"thematic",
       [&] {
         maps.Flags.ThematicMode = true;
         s.run.ThematicLegendOn = true;
         maps.Thematic.FieldCaption = "Census Population";
         maps.Thematic.Limits = {"80000", "60000", "40000", "20000"};
       }},
      {"lifestyle weights",
       [&] {
         Model& m = s.model;
         m.LifestyleWeights = LifestyleWeightArray(1, 1, m.Facilities.size());
         m.Lifestyle.SectorSegmentIndex.resizeClear(m.Sectors.size());
         for (size_t k = 1; k < m.Sectors.size(); ++k) m.Lifestyle.SectorSegmentIndex[k] = {1, 1};
         d.Profile.on = true;
         d.Profile.limits = {200, 150, 100};
       }},
  };
  for (const Case& c : cases) {
    // The first two sectors lie in the north-west corner, where they would meet the legend, and
    // the rest mark the other corners so that the trade area fills the view.
    Build({{0, 0}}, {{-10, 10}, {-9, 9.5f}, {10, -10}, {10, 10}, {-10, -10}});
    for (size_t k = 1; k <= 5; ++k) {
      Cell(1, k, 20, 200, 5);
      // Nine-digit keys make wide labels, which are harder to keep clear of the legend than the
      // usual three-digit ids.
      s.model.Sectors[k].MapKey = 123456700 + static_cast<int32_t>(k);
    }
    c.on();
    d.DisplayCutoff = 10;
    // Building the model has already drawn on the canvas; those calls must not be measured with
    // the view under test.
    canvas.calls.clear();
    Enter("101");
    ASSERT_TRUE(ui.TakeTexts().empty()) << c.colouring;
    // Inverted on purpose, so that the first Add sets all four edges.
    Px legend{1e9, 1e9, -1e9, -1e9};
    std::vector<size_t> legendCalls;
    for (size_t i = 0; i < canvas.calls.size(); ++i) {
      const CanvasCall& call = canvas.calls[i];
      if (call.op != CanvasOp::Text) continue;
      const std::string& t = call.text;
      // The legend is recognised by its texts: the two captions, and the rows that begin with a
      // greater-than or an at-most sign.
      if (t != "Census Population" && t != "Lifestyle Weight" && t.rfind("   >", 0) != 0 && t.rfind("  <=", 0) != 0)
        continue;
      legendCalls.push_back(i);
      // A legend row's swatch is the nearest circle recorded before its text, so the search runs
      // backwards from the text down to call 0. A caption has no swatch and adds just itself.
      for (size_t j = i; j-- > 0;)
        if (canvas.calls[j].op == CanvasOp::Circle) {
          if (t.rfind("   >", 0) == 0 || t.rfind("  <=", 0) == 0) legendCalls.push_back(j);
          break;
        }
    }
    // A caption and three rows of text and swatch make seven calls. Fewer would mean that the
    // legend was not found and that the checks below prove nothing.
    ASSERT_GE(legendCalls.size(), 7u) << c.colouring;
    // The optional can be read without a test because the list holds texts and circles alone, and
    // DeviceCover gives a rectangle for both.
    for (size_t i : legendCalls) legend.Add(*DeviceCover(canvas.calls[i]));
    int items = 0;
    for (size_t i = 0; i < canvas.calls.size(); ++i) {
      const CanvasCall& call = canvas.calls[i];
      if (std::find(legendCalls.begin(), legendCalls.end(), i) != legendCalls.end()) continue;
      if (call.op == CanvasOp::Circle && call.fillStyle != FillStyle::Solid) continue;  // the rings
      if (call.op == CanvasOp::FillBox && call.colour == kRgbWhite) continue;           // the clearing
      const std::optional<Px> px = DeviceCover(call);
      if (!px) continue;
      ++items;
      EXPECT_FALSE(px->Meets(legend)) << c.colouring << ": " << call.text << " at " << px->x0 << ", " << px->y0;
      // Texts may run over the picture's edge; the marks have to lie wholly inside its 1000 by
      // 1000 pixels.
      if (call.op != CanvasOp::Text) {
        EXPECT_GE(px->x0, 0) << c.colouring;
        EXPECT_GE(px->y0, 0) << c.colouring;
        EXPECT_LE(px->x1, 1000) << c.colouring;
        EXPECT_LE(px->y1, 1000) << c.colouring;
      }
    }
    // Guards against a pass on an empty drawing, where no item would have been compared with the
    // legend.
    EXPECT_GT(items, 10) << c.colouring;
    // The model is rebuilt for the next case but these switches live outside it, so both
    // colourings are turned off here.
    d.Profile.on = false;
    maps.Flags.ThematicMode = false;
  }
}

TEST_F(MktShareTest, SecondVocabularyPanel) {
  // The set number and its words are switched together. The rows that read Curve, Image Rank and
  // IPA Rank in the first set then read Norm, Flavor Rank and FPA Rank.
  s.sys.SysHeader.VocabularySet = 2;
  s.run.Vocabulary = MakeVocabularyWords(2);
  Cell(1, 1, 20, 200, 0.5f);
  Enter("101");
  EXPECT_EQ(d.controls.Label1[5].substr(0, 11), "% Expl     ");
  EXPECT_EQ(d.controls.Label1[6].substr(0, 11), "Flavor     ");
  EXPECT_EQ(d.controls.Label1[7].substr(0, 11), "Norm       ");
  EXPECT_EQ(d.controls.Label1[9].substr(0, 15), "Flavor Rank    ");
  EXPECT_EQ(d.controls.Label1[10].substr(0, 16), "FPA Rank        ");
}

TEST_F(MktShareTest, BusinessModeUsesTheStoreClassRuleAndZeroBelowOne) {
  // For store class 1 the volume is what the facility draws from the modelled area: 1000 at 50
  // percent means a business of 2000. The 200 sold to sector 1 is therefore 10 percent of it.
  s.model.Facilities[1].DrawPct = 50;
  s.model.Facilities[1].StoreClass = 1;
  s.calc.FacilityVolume[1] = 1000;
  Cell(1, 1, 20, 200, 0.5f);
  d.ValueModeClick(2);
  d.DisplayCutoff = 0;
  Enter("101");
  EXPECT_EQ(d.controls.lblMileHead, "Cum %Bus");
  EXPECT_FLOAT_EQ(s.model.SectorScratch[1], 10.0f);  // 200 / 2000 x 100
  // Class 2 takes the observed volume into account, and the same facility comes to 1500.
  s.model.Facilities[1].StoreClass = 2;
  s.model.Facilities[1].ObservedVolume = 1000;
  EXPECT_FLOAT_EQ(FacilityBusiness(s, 1), 1500);
  // A draw of less than one percent counts as no business at all. The view then shows zeros and a
  // blank ring column rather than dividing by a tiny or zero base.
  s.model.Facilities[1].DrawPct = 0.5f;
  EXPECT_FLOAT_EQ(FacilityBusiness(s, 1), 0);
  d.controls.txtFacSec = "101";
  d.FacSecLostFocus();
  EXPECT_EQ(d.controls.Label1[12], "");
  EXPECT_FLOAT_EQ(s.model.SectorScratch[1], 0);
}

TEST_F(MktShareTest, NoSectorsAtTheCutoffEndsTheViewAndHidesCreateDistrict) {
  // Facility 101 is drawn first so that there is a panel and a Create District button to clear.
  // Facility 102 has no sales, so no sector reaches the cutoff of 50 for it.
  Cell(1, 1, 20, 200, 0.5f);
  d.DisplayCutoff = 10;
  Enter("101");
  ASSERT_EQ(d.ShownSectors[1], -1);
  d.DisplayCutoff = 50;
  Enter("102");
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{kNoSectorsForCutoff});
  EXPECT_FALSE(d.controls.createDistrictVisible);
  // The map is white: the panel shows nothing of facility 101 either.
  for (const std::string& label : d.controls.Label1) EXPECT_EQ(label, "");
  EXPECT_EQ(d.controls.lblMileHead, "");
  // The entry stays in the box; leaving the box (a click on EXIT) does not say it again, while a
  // view drawn after it takes the same entry afresh.
  EXPECT_EQ(d.controls.txtFacSec, "102");
  d.FacSecLostFocus();
  EXPECT_TRUE(ui.TakeTexts().empty());
  d.DisplayCutoff = 10;
  Enter("101");
  ASSERT_EQ(d.controls.Label1[0], "Facility 101");
  d.DisplayCutoff = 50;
  Enter("102");
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{kNoSectorsForCutoff});
}

TEST_F(MktShareTest, AOneSidedTradeAreaIsRaisedByTheOtherSpan) {
  // Facility and sector share y = 0, so the trade area has a width of 4 and no height. Its top is
  // raised by the width, from 0 to 4, which gives a usable box; the view is then 4 x 1.15 = 4.6
  // wide. A flat trade area is thus drawn, unlike a flat model in OpenViews.
  Build({{0, 0}}, {{4, 0}});
  Cell(1, 1, 20, 200, 4);
  Enter("101");
  EXPECT_EQ(maps.DataBounds.MaxY, 4);
  EXPECT_FLOAT_EQ(maps.MapWidth, 4 * 1.15f);
}

TEST_F(MktShareTest, SurveyCorrelationAndItsWarning) {
  Model& m = s.model;
  m.Header.SurveyCount = 1;
  m.Surveys.resize(1);
  SurveyRec& sv = m.Surveys[1];
  // The survey is tied to facility 101 by its map key, and its rows to the sectors in the same
  // way.
  sv.FacilityKey = 10100;
  sv.RowCount = 4;
  sv.Rows[1] = {20100, 10, 10};
  sv.Rows[2] = {20200, 30, 10};
  sv.Rows[3] = {20100, 99, 99};  // a second row of the same sector is not read
  sv.Rows[4] = {20300, 5, 10};
  // Without population, sector 203 has a potential of 0. As it has a survey row, the view warns
  // about it by name, but still draws and shows the correlations.
  m.Sectors[3].CurrentPop = 0;
  Cell(1, 1, 20, 200, 0.5f);
  Cell(1, 2, 10, 100, 2.2f);
  Cell(1, 3, 5, 50, 3);
  d.DisplayCutoff = 0;
  Enter("101");
  EXPECT_TRUE(d.FacHasSurvey);
  EXPECT_EQ(ui.TakeTexts(),
            std::vector<std::string>{" Warning:  Sector 203 ,which is in the survey data, has no demand.  "
                                     "Check current population and PCE."});
  EXPECT_EQ(d.controls.Label1[11].substr(0, 7), "MS Cor ");
  EXPECT_NE(d.controls.Label1[11].find("   Sales Cor "), std::string::npos);
}

TEST(MktShareRules, CorrelationIsBlankWithoutVariance) {
  // A single sample has no variance and a correlation would divide by zero, so the text is blank.
  // In the second case all four values double from one sample to the next, so both pairs lie on a
  // line and give 1.00.
  SurveySums one;
  one.Add(10, 20, 1, 2);
  EXPECT_EQ(CorrelationText(one), "");
  SurveySums two;
  two.Add(10, 20, 1, 2);
  two.Add(20, 40, 2, 4);
  EXPECT_EQ(CorrelationText(two), "MS Cor 1.00   Sales Cor 1.00");
}

TEST_F(MktShareTest, SectorViewAddsTheSharesOfTheFacilitiesByRing) {
  Build({{0, 0}, {3, 4}, {-2, 1}}, {{1, 1}});
  // Here the shares are added up by ring, not divided by a potential. Distance 0.4 gives ring 1
  // with 10, ring 2 is empty, and 2.5 and 2.9 both lie in ring 3: 10 + 20 + 5 = 35.
  Cell(1, 1, 10, 1, 0.4f);
  Cell(2, 1, 20, 1, 2.5f);
  Cell(3, 1, 5, 1, 2.9f);
  d.DisplayCutoff = 0;
  d.ModeClick(false);
  Enter("201");
  EXPECT_EQ(d.secsav, 1);
  EXPECT_FALSE(d.controls.createDistrictVisible);
  EXPECT_EQ(d.controls.Label1[12], "1 mi - 10.00");
  EXPECT_EQ(d.controls.Label1[13], "2 mi - 10.00");
  EXPECT_EQ(d.controls.Label1[14], "3 mi - 35.00");
  EXPECT_EQ(d.controls.Label1[15], "");
  EXPECT_EQ(d.controls.Label1[0], "Sector 201");
  EXPECT_EQ(d.controls.Label1[2].substr(0, 21), "Population...........");
  d.ValueModeClick(2);
  Enter("201");
  EXPECT_EQ(d.controls.lblMileHead, "Cum %Bus");
  EXPECT_EQ(d.controls.Label1[12], "");
}

TEST_F(MktShareTest, SectorViewFitMessages) {
  Build({{0, 0}}, {{1, 1}});
  Cell(1, 1, 10, 1, 0.4f);
  d.ModeClick(false);
  // The facility's share of 10 is under the cutoff, so there is nothing to fit the view to.
  d.DisplayCutoff = 50;
  Enter("201");
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{kNoFacilitiesForCutoff});
  // With the cutoff at 0 the facility passes, and the refusal now comes from the map scale of 0.
  // Its text differs by one trailing blank, which keeps the two causes apart. The new cutoff also
  // lets the same entry, 201, be judged again.
  s.model.Header.MapScale = 0;
  d.controls.txtMScut = "0.0";
  d.CutoffLostFocus();
  Enter("201");
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{std::string(kNoFacilitiesForCutoff) + " "});
}

TEST_F(MktShareTest, SecondVocabularySectorPanel) {
  s.sys.SysHeader.VocabularySet = 2;
  s.run.Vocabulary = MakeVocabularyWords(2);
  Cell(1, 1, 10, 1, 0.4f);
  d.DisplayCutoff = 0;
  d.ModeClick(false);
  Enter("201");
  EXPECT_EQ(d.controls.Label1[3].substr(0, 23), "P.C.W..................");
  EXPECT_EQ(d.controls.Label1[5].substr(0, 25), "Noise....................");
}

TEST_F(MktShareTest, EntryTurnsTheTextIntoAMapKeyOrRefusesIt) {
  // The entry is a number times 100: "12.3" is looked up as key 1230, so ids with decimals work.
  s.model.Facilities[2].MapKey = 1230;
  Cell(2, 1, 20, 200, 0.5f);
  Enter("12.3");
  EXPECT_EQ(d.facsav, 2);
  // Each refusal is said, empties the box and tells the window, which gives the box the focus.
  struct Refused {
    bool facilities;
    bool drawing;
    const char* text;
    const char* message;
  };
  const Refused refused[] = {
      {true, false, "word", "word is not a valid facility id"},
      {true, false, "999", "999 is not a valid facility id"},
      {false, false, "999", "999 is not a valid sector id"},
      {false, false, "word", "word is not a valid sector id"},
      {false, true, "201", kDrawingSpecRefusal},
  };
  for (const Refused& r : refused) {
    SCOPED_TRACE(r.text);
    if (d.controls.facilityMode != r.facilities) d.ModeClick(r.facilities);
    maps.DrawingStreets = r.drawing;
    d.controls.txtFacSec = r.text;
    EXPECT_FALSE(d.FacSecLostFocus());
    EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{r.message});
    // The refusal during a drawing says nothing against the entry, which therefore stays in the
    // box; a wrong id is removed.
    EXPECT_EQ(d.controls.txtFacSec, r.drawing ? r.text : "");
  }
  maps.DrawingStreets = false;
  // An empty box is accepted in silence, so the user can pass through it without being stopped.
  d.controls.txtFacSec = "";
  EXPECT_TRUE(d.FacSecLostFocus());
  EXPECT_TRUE(ui.TakeTexts().empty());
}

TEST_F(MktShareTest, CutoffChecksByMode) {
  struct Case {
    int mode;
    const char* text;
    bool accepted;
    const char* message;
  };
  // Mode 0 is a market share and has to lie from 0.0 to 99.9, so 100 and -1 are refused. Mode 1 is
  // a volume, where 500 and even -5 are accepted. Text and a blank are refused with messages of
  // their own.
  const Case cases[] = {
      {0, "99.9", true, nullptr},
      {0, "100", false, " is not a valid market share cutoff (0.0-99.9)"},
      {0, "-1", false, " is not a valid market share cutoff (0.0-99.9)"},
      {1, "500", true, nullptr},
      {1, "-5", true, nullptr},
      {0, "abc", false, " is not a valid cutoff"},
      {0, "", false, "A blank is not a valid cutoff"},
  };
  for (const Case& c : cases) {
    d.ValueModeClick(c.mode);
    // Read after the mode click, so that a refused entry is compared with the cutoff in force just
    // before it.
    const float before = d.DisplayCutoff;
    d.controls.txtMScut = c.text;
    EXPECT_EQ(d.CutoffLostFocus(), c.accepted) << c.text;
    if (c.accepted) {
      EXPECT_FLOAT_EQ(d.DisplayCutoff, std::stof(c.text)) << c.text;
      EXPECT_EQ(d.prevCutoff, c.text);
      EXPECT_TRUE(d.controls.mapCleared);
      EXPECT_TRUE(ui.TakeTexts().empty());
    } else {
      EXPECT_EQ(d.DisplayCutoff, before) << c.text;
      // The blank's message is complete in itself; the others begin with the entry the user typed.
      EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{*c.text ? std::string(c.text) + c.message : c.message});
      // The box shows the cutoff in force again.
      EXPECT_EQ(d.controls.txtMScut, d.prevCutoff) << c.text;
    }
  }
}

TEST_F(MktShareTest, NextAndPreviousFollowTheGridAndPassOverClosedFacilities) {
  Build({{0, 0}, {1, 1}, {2, 2}, {3, 3}}, {{1, 0}});
  for (size_t f = 1; f <= 4; ++f) Cell(f, 1, 10, 1, 1);
  // With the column sorted, the walk follows FacilityOrder: 4, 3, 2, 1 and not the record numbers.
  s.run.FacColumnSorted = true;
  s.model.FacilityOrder[1] = 4;
  s.model.FacilityOrder[2] = 3;
  s.model.FacilityOrder[3] = 2;
  s.model.FacilityOrder[4] = 1;
  s.model.ClosedFlag[2] = true;
  d.DisplayCutoff = 0;
  // No facility is on show yet, so Next starts at the head of the order.
  d.cmdNextClick();
  EXPECT_EQ(d.facsav, 4);
  d.cmdNextClick();
  EXPECT_EQ(d.facsav, 3);
  d.cmdNextClick();  // 2 is closed
  EXPECT_EQ(d.facsav, 1);
  d.cmdNextClick();
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{"You are at the last facility"});
  d.facsav = 9;  // no longer in the grid: either way the end of the walk, and nothing is drawn
  d.cmdPrevClick();
  d.cmdNextClick();
  EXPECT_EQ(ui.TakeTexts(),
            (std::vector<std::string>{"You are at the first facility", "You are at the last facility"}));
  EXPECT_EQ(d.facsav, 9);
  // Backwards from 1 the walk passes over the closed facility 2 again and reaches 3.
  d.facsav = 1;
  d.cmdPrevClick();
  EXPECT_EQ(d.facsav, 3);
  // Now just 4 stands before 3 and it is closed. The search finds no open facility, says so, and
  // leaves 3 on show instead of stopping at the closed one.
  s.model.ClosedFlag[4] = true;
  d.cmdPrevClick();
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{"You are at the first facility"});
  EXPECT_EQ(d.facsav, 3);
  // In sector mode the same buttons walk the sectors. None is shown yet, so Previous lands on the
  // one sector there is, and Next then finds the end.
  d.ModeClick(false);
  d.cmdPrevClick();
  EXPECT_EQ(d.secsav, 1);
  d.cmdNextClick();
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{"You are at the last sector"});
}

TEST_F(MktShareTest, HighlightedGroupsKeepTheirOwnMembers) {
  s.model.SectorGroupDefs[3].set("201-202");
  d.Activate();
  // The list offers 0, for no highlighting, and the groups that have a definition.
  EXPECT_EQ(d.controls.cmbSecGrp, (std::vector<std::string>{"0", "3"}));
  // A click counts once the list was dropped down, and one drop serves one click; each choice
  // below therefore drops the list first.
  d.GroupClick(true, "3");  // not dropped: nothing
  EXPECT_EQ(d.hiSecGrp, 0);
  d.GroupDropDown(true);
  d.GroupClick(true, "3");
  EXPECT_EQ(d.hiSecGrp, 3);
  // The members are record numbers: ids 201 and 202 are sectors 1 and 2. The display keeps its own
  // copy, so emptying the shared selection below does not change them.
  EXPECT_EQ(d.HiSecMembers, (std::vector<int16_t>{1, 2}));
  s.selection.Count = 0;  // another command parses into the shared list
  EXPECT_EQ(d.HiSecMembers.size(), 2u);
  d.GroupDropDown(true);
  d.GroupClick(true, "0");
  EXPECT_EQ(d.hiSecGrp, 0);
  EXPECT_TRUE(d.HiSecMembers.empty());
  d.GroupDropDown(true);
  d.GroupClick(true, "9");  // undefined: the parser's message, the number kept
  EXPECT_EQ(d.hiSecGrp, 9);
  EXPECT_FALSE(ui.TakeTexts().empty());
}

TEST_F(MktShareTest, ZoomAndMoveStates) {
  struct Step {
    const char* button;
    bool drawing;
    bool zoom;
    bool move;
  };
  // The steps run in sequence on one display, each starting from the state the last one left. Zoom
  // and move are toggles, and arming one disarms the other; the full view disarms both. While
  // streets are being drawn a button is refused and the state stays, as in the two steps where
  // zoom remains on.
  const Step steps[] = {
      {"zoom", false, true, false},  {"zoom", false, false, false}, {"move", false, false, true},
      {"zoom", false, true, false},  {"move", false, false, true},  {"move", false, false, false},
      {"zoom", false, true, false},  {"full", true, true, false},   {"zoom", true, true, false},
      {"full", false, false, false},
  };
  for (const Step& st : steps) {
    maps.DrawingStreets = st.drawing;
    const std::string b = st.button;
    if (b == "zoom") d.cmdZoomClick();
    if (b == "move") d.cmdMoveMapClick();
    if (b == "full") d.cmdFullScrnClick();
    EXPECT_EQ(maps.ZoomMode, st.zoom) << b;
    EXPECT_EQ(d.MoveMapMode, st.move) << b;
    if (st.drawing) {
      EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{kDrawingStreetsRefusal});
    }
  }
}

TEST_F(MktShareTest, ZoomMakesASquareOfTheLargerSideAndStaysArmed) {
  d.cmdZoomClick();
  // The drag covers 2 by 1. The larger side makes the square, centred on the dragged box: the
  // middle height is 0.5, so it reaches from -0.5 to 1.5.
  d.Press(0, 0, true);
  d.Move(1, 0.5, true);
  d.Release(2, 1, true);
  EXPECT_FLOAT_EQ(maps.MapWidth, 2);
  EXPECT_FLOAT_EQ(maps.View.Top, 1.5f);
  EXPECT_FLOAT_EQ(maps.View.Bottom, -0.5f);
  EXPECT_TRUE(maps.ZoomMode);
  // Press and release at one point give no area and a message different from that of an area that
  // is merely too small.
  d.Press(0, 0, true);
  d.Release(0, 0, true);
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{kZoomNoLocation});
  d.Press(0, 0, true);
  d.Release(0.09f, 0.09f, true);
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{kZoomTooSmall});
  d.Press(0, 0, true);
  // The limit applies to the larger side, so 0.1 by 0.05 is accepted while 0.09 by 0.09 was not.
  d.Release(0.1f, 0.05f, true);
  EXPECT_TRUE(ui.TakeTexts().empty());
  EXPECT_FLOAT_EQ(maps.MapWidth, 0.1f);
}

TEST_F(MktShareTest, AZoomedViewIsKeptForTheNextFacility) {
  Cell(1, 1, 20, 200, 0.5f);
  Cell(2, 1, 20, 200, 0.5f);
  d.cmdZoomClick();
  d.Press(0, 0, true);
  d.Release(2, 2, true);
  Enter("101");
  // Without the zoom, entering 101 would fit the view to the trade area. The zoomed width of 2 is
  // kept until the full view asks for the fit again, which gives 10 x 1.15 = 11.5.
  EXPECT_FLOAT_EQ(maps.MapWidth, 2);
  d.cmdFullScrnClick();
  EXPECT_FLOAT_EQ(maps.MapWidth, 11.5f);
}

TEST_F(MktShareTest, CreateDistrictWritesTheGroupsAndTheSummaryFields) {
  Build({{0, 0}, {1, 1}, {2, 2}}, {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}});
  // The sectors get ids 101 to 105, and the last one is then changed to 106. That leaves a gap, so
  // the group text has to show a range and a single id.
  for (size_t k = 1; k <= 5; ++k) s.model.Sectors[k].MapKey = static_cast<int32_t>(10000 + 100 * k);
  s.model.Sectors[5].MapKey = 10600;
  // Sector 104 has no share and stays out. The district is 101-103 and 106, with a potential of 4
  // x 1000 = 4000, and a facility needs sales of at least 10 there, which is 0.25 percent.
  for (size_t k = 1; k <= 5; ++k) Cell(1, k, k == 4 ? 0 : 20, 10, 1);
  Cell(2, 1, 1, 9.99f, 1);  // just under 0.25 % of the district's 4,000
  Cell(3, 1, 1, 10, 1);     // exactly 0.25 %
  s.model.FacilityTexts[1].Chain.set("Acme");
  // Chain names are compared without regard to case or outer blanks, so facility 102 matches the
  // chain and is left out for its sales of 9.99 alone.
  s.model.FacilityTexts[2].Chain.set(" acme ");
  // Facilities of the chain Site are taken in whatever chain is asked for, provided they draw
  // enough.
  s.model.FacilityTexts[3].Chain.set("site");
  for (size_t g = 1; g <= 75; ++g) {
    s.model.SectorGroupDefs[g].set("");
    s.model.FacilityGroupDefs[g].set("");
  }
  // Group 1 is in use, so the district goes to the first blank one, group 2. The facility groups
  // are all blank and begin with 1.
  s.model.SectorGroupDefs[1].set("201");
  d.DisplayCutoff = 10;
  Enter("101");
  MainGrids grids;
  SetUpGroupGrids(grids.spsecgrp, grids.spfacgrp);
  FieldPort port;
  ui.Input(std::string("  acme "));
  d.cmdCreateDistrictClick(grids, port);
  ASSERT_EQ(ui.prompts.size(), 1u);
  EXPECT_EQ(ui.prompts[0].title, kDistrictChainTitle);
  EXPECT_EQ(ui.prompts[0].prompt, kDistrictChainPrompt);
  EXPECT_EQ(s.run.DistrictChainName, "  acme ");
  EXPECT_EQ(s.model.SectorGroupDefs[2].trimmed(), "101-103,106");
  EXPECT_EQ(grids.spsecgrp.DisplayText(1, 2), "101-103,106");
  EXPECT_EQ(s.model.FacilityGroupDefs[1].trimmed(), "101,103");
  EXPECT_EQ(port.fields["FrmDistrictSumRpt.txtSecGrp"], "2");
  EXPECT_EQ(port.fields["FrmDistrictSumRpt.txtFacGrp"], "1");
  EXPECT_EQ(port.fields["FrmDistrictSumRpt.txtFacNum"], "101.");  // the picture keeps its point
  EXPECT_EQ(ui.TakeTexts(), (std::vector<std::string>{"Sector group 2 = 101-103,106", "Facility group 1 = 101,103"}));
  // A cancelled prompt counts as an empty chain name. The district is still made, with facility
  // 103 of the chain Site alone, and goes to the next free groups.
  ui.Input(std::nullopt);
  d.cmdCreateDistrictClick(grids, port);
  EXPECT_EQ(s.run.DistrictChainName, "");
  EXPECT_EQ(s.model.SectorGroupDefs[3].trimmed(), "101-103,106");
  EXPECT_EQ(s.model.FacilityGroupDefs[2].trimmed(), "103");
}

TEST_F(MktShareTest, CreateDistrictMessages) {
  MainGrids grids;
  SetUpGroupGrids(grids.spsecgrp, grids.spfacgrp);
  FieldPort port;
  // No facility is on show, so the command ends before it asks for a chain.
  d.cmdCreateDistrictClick(grids, port);
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{"unknown facility"});
  Cell(1, 1, 20, 200, 0.5f);
  s.model.Sectors[1].CurrentPop = 0;
  d.DisplayCutoff = 10;
  Enter("101");
  for (size_t g = 1; g <= 74; ++g) s.model.SectorGroupDefs[g].set("201");
  // Group 75 is blank and the command still finds no empty group: the search covers groups 1 to
  // 74.
  s.model.SectorGroupDefs[75].set("");
  ui.Input(std::string("x"));
  d.cmdCreateDistrictClick(grids, port);
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{"There are no empty sector groups - create district aborted."});
  // A definition of blanks counts as empty, so group 5 is free and the command gets as far as the
  // potential, which is 0 for sector 201. The earlier message, with the same potential, shows that
  // the free group is looked for first.
  s.model.SectorGroupDefs[5].set("   ");
  ui.Input(std::string("x"));
  d.cmdCreateDistrictClick(grids, port);
  // Aborted before anything is saved: group 5 stays blank.
  EXPECT_EQ(ui.TakeTexts(),
            (std::vector<std::string>{"There is no sector potential for these sectors - check population and PCE - "
                                      "create district aborted"}));
  EXPECT_EQ(s.model.SectorGroupDefs[5].trimmed(), "");
  EXPECT_TRUE(port.fields.empty());
}

// Create District after the market was calculated again under the view: the district is made of
// the view as the new figures draw it, not of the sectors the old figures had marked.
TEST_F(MktShareTest, CreateDistrictIsMadeOfTheFiguresAsTheyNowAre) {
  ShowHarvestDistrict();
  ASSERT_TRUE(d.controls.createDistrictVisible);
  // The calculation since: sector 202 below the cutoff, 203 above it.
  Cell(1, 2, 5, 10, 2);
  Cell(1, 3, 50, 100, 3);
  bool calculated = false;
  // Stands for the check that brings the figures up to date. The first request reports a new
  // calculation and later ones report that the figures are current, so the redraw this causes does
  // not call for another.
  s.mainEdit.SetFigures([&] {
    const bool first = !calculated;
    calculated = true;
    return first ? FiguresNow::Recalculated : FiguresNow::Current;
  });
  MainGrids grids;
  SetUpGroupGrids(grids.spsecgrp, grids.spfacgrp);
  FieldPort port;
  ui.TakeTexts();
  ui.Input(std::string("Harvest Table"));
  d.cmdCreateDistrictClick(grids, port);
  EXPECT_EQ(ui.TakeTexts(), (std::vector<std::string>{"Sector group 1 = 201,203", "Facility group 1 = 101"}));

  // Figures that cannot be brought up to date make no district, and no view stays to make one of.
  for (size_t g = 1; g <= 75; ++g) s.model.SectorGroupDefs[g].set("");
  ShowHarvestDistrict();
  // Set after the view was drawn, which would otherwise have been refused itself.
  s.mainEdit.SetFigures([] { return FiguresNow::Stopped; });
  const SessionSnapshot before = SessionSnapshot::Take(s);
  d.cmdCreateDistrictClick(grids, port);
  // Still the one prompt of the first district: the command gives up before asking for a chain.
  EXPECT_EQ(ui.prompts.size(), 1u);
  EXPECT_TRUE(SameState(before, SessionSnapshot::Take(s), kSnapModel));
  EXPECT_FALSE(d.controls.createDistrictVisible);
}

// A district of F1 (chain "Harvest Table") over sectors 201-202, refused in each way before either
// group is written: the groups, their grids and the summary's fields stay as they were.
TEST_F(MktShareTest, CreateDistrictThatRefusesSavesNothing) {
  struct Case {
    const char* name;
    const char* chain;
    std::function<void(Session&)> spoil;
    // The whole text is compared, so each case proves that its own check refused and not an
    // earlier one.
    std::string message;
  } cases[] = {
      {"part of a chain name", "harvest", [](Session&) {},
       "No facility has the chain name \"harvest\" - create district aborted."},
      {"a chain that draws too little", "harvest table",
       [](Session& s) { s.calc.SalesMatrix(1, 1) = s.calc.SalesMatrix(1, 2) = 0.01f; },
       "No facility of the chain \"harvest table\" or of the chain Site draws .25% or more of the district "
       "potential - create district aborted."},
      {"no facility without a chain", "", [](Session&) {},
       "No facility of the chain \"\" or of the chain Site draws .25% or more of the district potential - create "
       "district aborted."},
      {"no blank facility group", "Harvest Table",
       [](Session& s) {
         // As with the sector groups, the search ends at 74, so the blank group 75 does not help.
         for (size_t g = 1; g <= 74; ++g) s.model.FacilityGroupDefs[g].set("102");
       },
       "There are no empty (blank) facility groups."},
  };
  for (const Case& c : cases) {
    // Builds the model again for each case, which clears the tables and blanks the groups the case
    // before it may have filled.
    ShowHarvestDistrict();
    ASSERT_TRUE(d.controls.createDistrictVisible) << c.name;
    c.spoil(s);
    MainGrids grids;
    SetUpGroupGrids(grids.spsecgrp, grids.spfacgrp);
    FieldPort port;
    // Taken after the case has changed the session, so the comparison shows what the command did
    // and nothing else.
    const SessionSnapshot before = SessionSnapshot::Take(s);
    ui.TakeTexts();
    ui.Input(std::string(c.chain));
    d.cmdCreateDistrictClick(grids, port);
    EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{c.message}) << c.name;
    EXPECT_TRUE(SameState(before, SessionSnapshot::Take(s), kSnapModel)) << c.name;
    EXPECT_EQ(grids.spsecgrp.DisplayText(1, 1), "") << c.name;
    EXPECT_TRUE(port.fields.empty()) << c.name;
  }
}

// A district is made only of the facility view on screen: once a new cutoff or value mode has
// cleared the map, or the mode was switched, the button is gone and the command refuses.
TEST_F(MktShareTest, CreateDistrictOnlyFromTheViewOnScreen) {
  struct Case {
    const char* name;
    std::function<void(MktShareTest&)> leave;
  } cases[] = {
      {"new cutoff",
       [](MktShareTest& t) {
         t.d.controls.txtMScut = "2";
         t.d.CutoffLostFocus();
       }},
      {"value mode", [](MktShareTest& t) { t.d.ValueModeClick(1); }},
      {"facility mode again", [](MktShareTest& t) { t.d.ModeClick(true); }},
  };
  for (const Case& c : cases) {
    // Rebuilding activates the window, which puts the value mode back, so a case does not inherit
    // the changes of the one before.
    ShowHarvestDistrict();
    ASSERT_TRUE(d.controls.createDistrictVisible) << c.name;
    c.leave(*this);
    EXPECT_FALSE(d.controls.createDistrictVisible) << c.name;
    MainGrids grids;
    SetUpGroupGrids(grids.spsecgrp, grids.spfacgrp);
    FieldPort port;
    const SessionSnapshot before = SessionSnapshot::Take(s);
    ui.TakeTexts();
    d.cmdCreateDistrictClick(grids, port);
    EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{"unknown facility"}) << c.name;
    // No prompt means that the command refused before asking for a chain name.
    EXPECT_TRUE(ui.prompts.empty()) << c.name;
    EXPECT_TRUE(SameState(before, SessionSnapshot::Take(s), kSnapModel)) << c.name;
  }
  // The next facility drawn brings it back, built from what that view shows.
  d.controls.txtFacSec = "101";
  d.FacSecLostFocus();
  EXPECT_TRUE(d.controls.createDistrictVisible);
}

TEST_F(MktShareTest, PrintQuestionBlanksTheFourLabels) {
  Cell(1, 1, 20, 200, 0.5f);
  Enter("101");
  // Cancel stops the print and leaves the labels as they are. Yes lets it go on with labels 7 to
  // 10 blank, and also ends the move mode armed before.
  ui.Answer(Answer::Cancel);
  EXPECT_FALSE(d.BeforePrint().go);
  EXPECT_EQ(ui.boxes.back().title, "Some users do not want the curve, etc. to print out");
  EXPECT_EQ(ui.boxes.back().text, "Do you want to blank out curve through IPA rank?");
  EXPECT_NE(d.controls.Label1[7], "");
  ui.Answer(Answer::Yes);
  d.cmdMoveMapClick();
  const DMSPrintStart start = d.BeforePrint();
  EXPECT_TRUE(start.go && start.blanked);
  EXPECT_FALSE(d.MoveMapMode);
  for (size_t i = 7; i <= 10; ++i) EXPECT_EQ(d.controls.Label1[i], "");
  // The redraw after printing fills the blanked labels again from the facility still on show.
  d.RedrawForPrint();
  EXPECT_NE(d.controls.Label1[8], "");
  d.ModeClick(false);
  // The sector panel has no curve or ranks to hide, so printing goes ahead without a question. The
  // count of boxes proves that none was shown.
  const size_t asked = ui.boxes.size();
  EXPECT_TRUE(d.BeforePrint().go);
  EXPECT_EQ(ui.boxes.size(), asked);
}

// A model changed in place under the window: what the user chose stays, the sector on show
// follows its key to its new record, and one gone empties the view and lets its entry act again.
TEST_F(MktShareTest, AChangeInPlaceKeepsTheWindowsChoices) {
  Build({{0, 0}, {3, 4}}, {{10, 0}, {5, 5}, {2, 2}});
  Cell(1, 2, 30, 300, 1);
  Cell(2, 2, 20, 200, 2);
  d.ModeClick(false);
  d.controls.txtMScut = "5";
  ASSERT_TRUE(d.CutoffLostFocus());
  d.ValueModeClick(1);
  Enter("202");
  ASSERT_EQ(d.secsav, 2);
  ASSERT_EQ(d.controls.Label1[0], "Sector 202");
  d.controls.txtFacSec = "203";  // typed, not yet read

  // The two facilities swapped places (a sort), the sectors kept theirs.
  d.ModelChangedInPlace({0, 2, 1}, {0, 1, 2, 3});
  EXPECT_FALSE(d.controls.facilityMode);
  EXPECT_EQ(d.controls.txtMScut, "5");
  EXPECT_FLOAT_EQ(d.DisplayCutoff, 5);
  EXPECT_EQ(d.ValueMode, "VOL");
  EXPECT_EQ(d.controls.valueOption, 1);
  EXPECT_EQ(d.controls.txtFacSec, "203");
  EXPECT_EQ(d.secsav, 2);
  EXPECT_EQ(d.controls.Label1[0], "Sector 202");

  // The sector shown is gone: nothing is shown, and its key typed again is judged again.
  d.controls.txtFacSec.clear();
  // Sector 2 is gone and the old 3 becomes 2. The view must not slip to the record that now has
  // number 2, so it is emptied.
  d.ModelChangedInPlace({0, 1, 2}, {0, 1, 0, 2});
  EXPECT_EQ(d.secsav, 0);
  EXPECT_EQ(d.controls.Label1[0], "");
  // The remembered entry is dropped too; otherwise the same id typed again could be taken for one
  // already dealt with.
  EXPECT_TRUE(d.prevFacSec.empty());
  EXPECT_FALSE(d.controls.facilityMode);
}

// A view whose figures the gate cannot bring up to date draws none of them.
TEST_F(MktShareTest, ViewsDrawNothingWhenTheFiguresCannotBeBroughtUpToDate) {
  Cell(1, 1, 20, 200, 0.5f);
  int asked = 0;
  s.mainEdit.SetFigures([&] {
    ++asked;
    return FiguresNow::Stopped;
  });
  Enter("101");
  // Each view asks once for up-to-date figures, before it sets facsav or fills a label.
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(d.facsav, 0);
  EXPECT_EQ(d.controls.Label1[0], "");
  EXPECT_FALSE(d.controls.createDistrictVisible);
  d.ModeClick(false);
  Enter("201");
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(d.secsav, 0);
  EXPECT_EQ(d.controls.Label1[0], "");

  // Brought up to date, the same entry draws.
  s.mainEdit.SetFigures([] { return FiguresNow::Current; });
  d.ModeClick(true);
  Enter("101");
  EXPECT_EQ(d.facsav, 1);
  EXPECT_EQ(d.controls.Label1[0], "Facility 101");
}

TEST_F(MktShareTest, ActivationResetsTheWindowState) {
  Cell(1, 1, 20, 200, 0.5f);
  // The setting is changed after the fixture's own activation, so the 2.5 checked below can come
  // only from the second one.
  s.sys.SysSettings.MarketShareCutoff = 2.5f;
  d.ValueModeClick(1);
  Enter("101");
  d.Activate();
  EXPECT_EQ(d.facsav, 0);
  EXPECT_EQ(d.ValueMode, "MS");
  EXPECT_EQ(d.controls.txtMScut, "2.5");
  EXPECT_FLOAT_EQ(d.DisplayCutoff, 2.5f);
  EXPECT_TRUE(d.controls.facilityMode);
  // Three sectors and the unused element 0.
  EXPECT_EQ(d.ShownSectors.size(), 4u);
}

}  // namespace
}  // namespace tavri
