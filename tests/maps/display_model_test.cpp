/*
 * Draws one small market, two sectors and three facilities, through DisplayModel onto a recording
 * canvas and a fake host, then checks the logged calls for order, colour, position and text. The
 * base fixture builds the model, chain table, view and picture scale; a test changes the session
 * or map state, redraws and reads the log. The street fixture adds the file and memory paths of
 * street layers, including a stop and an abandoned redraw. The last test compares a picture that
 * keeps its drawing with a fresh one that does not.
 */
#include "maps/display_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "map_test_model.h"
#include "base/number_format.h"
#include "maps/chain_table.h"
#include "maps/full_view.h"
#include "maps/map_picture.h"
#include "maps/map_state.h"
#include "session/session.h"
#include "support/recording_canvas.h"

namespace tavri {
namespace {

constexpr Rgb kGreen{0, 128, 0};
constexpr Rgb kMagenta{255, 0, 255};
constexpr Rgb kGrey{200, 200, 200};

// A 1000-pixel picture over the planar market of 0..100 x 0..50 at its full view.
struct DisplayModelTest : ::testing::Test {
  // The order matters: the chain table and the full view are both worked out from the model, and
  // the picture can take its scale only once SetFullView has filled maps.View.
  DisplayModelTest() {
    BuildMapModel(s, {{10, 10}, {20, 40}, {90, 5}}, {{30, 30}, {60, 20}});
    maps.Chains = BuildChainTable(s.model, kPathChainPalette);
    maps.LifestylePalette = kLifestylePalette;
    Notices notices;
    SetFullView(s.model, maps, notices);
    const MapView& v = maps.View;
    pic.Scale(v.Left, v.Top, v.Right, v.Bottom);
  }
  // Only the canvas log is emptied, so canvas assertions see a single redraw. What the host
  // records is left alone, and tests that draw repeatedly reset the host lists they compare.
  void Draw(MapWindow target = MapWindow::Path) {
    canvas.calls.clear();
    DisplayModel(s, maps, target, pic, host);
  }
  // Half the size of a symbol: facility boxes and crosspoint crosses reach this far on either side
  // of their centre, and it is the radius of a sector circle.
  double H() { return SymbolSize(pic); }
  double TH() { return pic.TextHeight("123"); }
  // Matches the outline or pen colour. A shape's fill is a separate field, fillColour, and plays
  // no part here.
  std::vector<CanvasCall> Of(CanvasOp op, Rgb colour) const {
    std::vector<CanvasCall> out;
    for (const CanvasCall& c : canvas.Calls(op))
      if (c.colour == colour) out.push_back(c);
    return out;
  }

  Session s;
  MapState maps;
  RecordingCanvas canvas{1000, 1000, 1};
  // Built from canvas, so it has to be declared after it; members are constructed in the order of
  // their declaration.
  MapPicture pic{canvas};
  FakeMapHost host;
};

TEST_F(DisplayModelTest, LayersComeInTheirFixedOrder) {
  // Map, barrier, sister pair and thematic mode together give the optional layers a reason to
  // appear, so the whole sequence can be compared at once.
  maps.Flags.WithMap = true;
  AddBarrier(s, 100, 0, 0, 50, 50);
  s.model.Header.SisterPairCount = 1;
  maps.Flags.ThematicMode = true;
  Draw();
  EXPECT_EQ(host.layers,
            (std::vector<MapLayer>{MapLayer::Background, MapLayer::Streets, MapLayer::Barriers, MapLayer::SisterBars,
                                   MapLayer::Sectors, MapLayer::Legend, MapLayer::Facilities}));
  // The picture is cleared first and the hourglass shows until the end.
  EXPECT_EQ(canvas.calls.front().op, CanvasOp::Mode);
  EXPECT_EQ(canvas.Calls(CanvasOp::FillBox).size(), 1u);
  EXPECT_EQ(host.pointers, (std::vector<MapPointer>{MapPointer::Hourglass, MapPointer::Default}));
}

TEST_F(DisplayModelTest, ARedrawAskedForWhileTheMainWindowIsActiveDrawsTheWholeMap) {
  // A dialog that just closed, or a window just hidden, leaves the main window active for a moment;
  // the redraw the command asks for then must not be lost.
  host.mainActive = [] { return true; };
  // WithMap is not turned on by this test. With it on, the same answer from the host abandons the
  // redraw at the first street check point, as the street tests show.
  AddBarrier(s, 100, 0, 0, 50, 50);
  Draw();
  EXPECT_EQ(host.started, 1);
  EXPECT_EQ(canvas.Calls(CanvasOp::FillBox).size(), 1u);
  EXPECT_FALSE(Of(CanvasOp::Line, kMagenta).empty());
  EXPECT_FALSE(canvas.Calls(CanvasOp::Circle).empty());
  // Proves only that at least one of the ten captions was written; their values are checked in the
  // grid test.
  EXPECT_NE(host.captions, std::vector<std::string>(10, "unset"));
  EXPECT_EQ(host.pointers, (std::vector<MapPointer>{MapPointer::Hourglass, MapPointer::Default}));
}

TEST_F(DisplayModelTest, TheGridCaptionsItsLines) {
  Draw();
  const MapView& v = maps.View;
  const float h = v.Bottom - v.Top;
  const float w = v.Right - v.Left;
  for (int l = 1; l <= 5; ++l) {
    EXPECT_EQ(host.captions[l - 1], GeneralNumber(static_cast<float>(v.Top + l * h / 6))) << l;
    EXPECT_EQ(host.captions[l + 4], GeneralNumber(static_cast<float>(v.Left + l * w / 6))) << l;
  }
  const auto lines = Of(CanvasOp::Line, kRgbBlack);
  ASSERT_GE(lines.size(), 10u);
  EXPECT_EQ(lines[0].penStyle, PenStyle::Dot);
}

TEST_F(DisplayModelTest, DistanceLinesOnePerWholeMileHalvesToEven) {
  maps.Flags.GridOn = false;
  // The two halves tell the rounding rule apart: 2.5 gives 2 and 3.5 gives 4, where rounding
  // halves up would give 3 and 4, and cutting off would give 2 and 3.
  struct Case {
    float width;
    size_t lines;
  } cases[] = {{0.49f, 0}, {2.5f, 2}, {3.5f, 4}, {7.2f, 7}};
  for (const Case& c : cases) {
    maps.MapWidth = c.width;
    // Filled with a marker so that the empty strings expected below prove the redraw cleared the
    // captions rather than left them untouched.
    host.captions.assign(10, "unset");
    Draw();
    // Each whole mile has one horizontal and one vertical line, so a width of 7.2 gives 7 pairs,
    // or 14 black lines.
    EXPECT_EQ(Of(CanvasOp::Line, kRgbBlack).size(), 2 * c.lines) << c.width;
    EXPECT_EQ(host.captions, std::vector<std::string>(10, "")) << c.width;
  }
  // The last pair lies on the lower and right edges.
  const auto lines = Of(CanvasOp::Line, kRgbBlack);
  // These lines come from the last case, width 7.2. The seventh pair lands on the edges
  // themselves, not at 7/7.2 of the way across.
  EXPECT_NEAR(lines[lines.size() - 2].args[1], maps.View.Bottom, 1e-3);
  EXPECT_NEAR(lines.back().args[0], maps.View.Right, 1e-3);
}

TEST_F(DisplayModelTest, BarriersWithKeysSidePointsAndCrosspoints) {
  // Map keys are held in hundredths and printed without trailing zeros: 150 reads 1.5 and 200
  // reads 2.
  BarrierRec& weighted = AddBarrier(s, 150, 0, 0, 40, 20);
  weighted.SideX = 10;
  weighted.SideY = 30;
  weighted.Weight1 = 1.5f;
  weighted.Weight2 = 0.5f;
  weighted.CrossCount = 1;
  // Crosspoints are counted from slot 1, so a CrossCount of 1 means that slot 1 is the one in use.
  weighted.CrossX[1] = 20;
  weighted.CrossY[1] = 10;
  BarrierRec& half = AddBarrier(s, 200, 50, 0, 50, 40);
  half.SideX = 0;
  half.SideY = 30;  // a side point with a zero coordinate draws nothing of its weights
  half.Weight1 = 2;
  Draw();
  const auto magenta = Of(CanvasOp::Line, kMagenta);
  ASSERT_EQ(magenta.size(), 4u);  // two lines and one cross
  EXPECT_EQ(magenta[0].penWidth, 2);
  EXPECT_EQ(magenta[0].args, (std::vector<double>{0, 0, 40, 20}));
  const double h = H();
  // The cross is two diagonal strokes reaching h to each side of the crosspoint (20, 10). The
  // first ends at y = 10 + h and the second starts there.
  EXPECT_DOUBLE_EQ(magenta[1].args[0], 20 - h);
  EXPECT_DOUBLE_EQ(magenta[1].args[3], 10 + h);
  EXPECT_DOUBLE_EQ(magenta[2].args[1], 10 + h);
  const CanvasCall* key = canvas.FindText("1.5");
  ASSERT_NE(key, nullptr);
  // The key stands at the middle of the barrier: (0 + 40) / 2 = 20 and (0 + 20) / 2 = 10. Position
  // and colour also tell it from the key of sector 1, which reads 1.5 too and belongs to a later
  // layer.
  EXPECT_EQ(key->args, (std::vector<double>{20, 10}));
  EXPECT_EQ(key->colour, kRgbBlack);
  const auto side = Of(CanvasOp::Line, kGrey);
  // Both grey lines belong to the first barrier, one from each of its ends to the side point (10,
  // 30). The second barrier adds none because its SideX is 0.
  ASSERT_EQ(side.size(), 2u);
  EXPECT_EQ(side[0].args, (std::vector<double>{0, 0, 10, 30}));
  EXPECT_EQ(side[1].args, (std::vector<double>{40, 20, 10, 30}));
  const CanvasCall* weights = canvas.FindText("1.5 - 0.5");
  ASSERT_NE(weights, nullptr);
  EXPECT_EQ(weights->colour, kGrey);
  EXPECT_EQ(weights->args, (std::vector<double>{10, 30}));
  EXPECT_EQ(canvas.FindText("2 - 0"), nullptr);
  ASSERT_NE(canvas.FindText("2"), nullptr);

  maps.Flags.BarriersOn = false;
  Draw();
  EXPECT_TRUE(Of(CanvasOp::Line, kMagenta).empty());
}

TEST_F(DisplayModelTest, SisterBarsPrintTheirKeyAndBothMembersBelow) {
  s.model.Header.SisterPairCount = 1;
  // Pairs are counted from 1, and the bar and the pair in the same slot belong together: one holds
  // the line and its key, the other the two members.
  BarrierRec& bar = s.model.SisterBarriers[1];
  bar.BarrierKey = 300;
  bar.X1 = 10;
  bar.Y1 = 10;
  bar.X2 = 30;
  bar.Y2 = 30;
  SisterPair& pair = s.model.SisterPairs[1];
  pair.Facility1Key = 1021;
  pair.Strength1 = 2;
  pair.Facility2Key = 1050;
  pair.Strength2 = 0.75f;
  Draw();
  const auto blue = Of(CanvasOp::Line, (Rgb{0, 0, 220}));
  ASSERT_EQ(blue.size(), 1u);
  EXPECT_EQ(blue[0].penStyle, PenStyle::Dot);
  const CanvasCall* key = canvas.FindText("3");
  // A whole strength keeps its decimal point, so 2 prints as "2." while 0.75 prints in full.
  const CanvasCall* first = canvas.FindText("10.21 - 2.");
  const CanvasCall* second = canvas.FindText("10.5 - 0.75");
  ASSERT_TRUE(key && first && second);
  // The bar's key sits at its midpoint, (10 + 30) / 2 = 20 both ways, and the two members follow
  // one and two text heights further down.
  EXPECT_EQ(key->args, (std::vector<double>{20, 20}));
  EXPECT_DOUBLE_EQ(first->args[1], 20 + TH());
  EXPECT_DOUBLE_EQ(second->args[1], 20 + 2 * TH());
  EXPECT_EQ(first->colour, (Rgb{0, 0, 220}));
}

TEST_F(DisplayModelTest, SectorModesInTheirOrderOfPrecedence) {
  // The same flag is read in two ways: in selection mode the sector with 0 is left out and the one
  // with 3 is shown, while in thematic mode the number picks the class colour, counted from 0.
  s.model.SectorShowFlags[1] = 0;
  s.model.SectorShowFlags[2] = 3;
  maps.Thematic.Limits = {"10", "20", "30", "40"};
  maps.Thematic.FieldCaption = "  Pop ";

  // Selection before thematic: only the flagged sector, green, and no thematic legend.
  maps.Flags.SectorSelectionMode = maps.Flags.ThematicMode = true;
  // Both modes are on here, so this draw shows that selection wins. The one circle left, at x =
  // 60, is sector 2.
  Draw();
  auto circles = canvas.Calls(CanvasOp::Circle);
  ASSERT_EQ(circles.size(), 1u);
  EXPECT_EQ(circles[0].args[0], 60);
  EXPECT_EQ(circles[0].fillColour, kGreen);
  EXPECT_EQ(canvas.FindText("Pop"), nullptr);
  EXPECT_EQ(canvas.FindText("2.5")->colour, kGreen);

  // Thematic: class colours outlined black, black keys, the legend.
  maps.Flags.SectorSelectionMode = false;
  Draw();
  circles = canvas.Calls(CanvasOp::Circle);
  // Two sector circles come first, then five legend swatches, since four limits separate five
  // classes. The legend index 2 + 4 used below is therefore the last swatch.
  ASSERT_EQ(circles.size(), 2u + 5u);
  EXPECT_EQ(circles[0].fillColour, (Rgb{255, 0, 0}));
  EXPECT_EQ(circles[1].fillColour, (Rgb{0, 255, 255}));
  EXPECT_EQ(circles[1].colour, kRgbBlack);
  EXPECT_EQ(canvas.FindText("1.5")->colour, kRgbBlack);
  const MapView& v = maps.View;
  // The legend is laid out in units of 1/36 of the view height. Swatch i is centred at 1.5 + 0.6 *
  // i units from the top, which puts the last one, i = 4, at 3.9 units.
  const double u = (static_cast<double>(v.Bottom) - v.Top) / 36;
  const CanvasCall* title = canvas.FindText("Pop");
  ASSERT_NE(title, nullptr);
  EXPECT_DOUBLE_EQ(title->args[0], v.Left - u / 5);
  EXPECT_DOUBLE_EQ(title->args[1], v.Top + 0.2 * u);
  EXPECT_DOUBLE_EQ(circles[2 + 4].args[1], v.Top + u * (0.6 * 4 + 1.5));
  ASSERT_NE(canvas.FindText("   > 10"), nullptr);
  ASSERT_NE(canvas.FindText("  <= 40"), nullptr);
  // This switch is kept in the session's run settings, not among the map flags, and it removes the
  // legend while thematic mode stays on.
  s.run.ThematicLegendOn = false;
  Draw();
  EXPECT_EQ(canvas.FindText("Pop"), nullptr);

  // Lifestyle: the palette, and always its legend.
  maps.Flags.ThematicMode = false;
  maps.Flags.LifestyleMode = true;
  // Segment numbers count from 1 and the palette from 0, so segment 2 takes kLifestylePalette[1].
  s.model.Lifestyle.SectorSegmentIndex[1].first = 2;
  s.model.Lifestyle.SectorSegmentIndex[2].first = 99;  // outside the palette: plain green
  Draw();
  circles = canvas.Calls(CanvasOp::Circle);
  EXPECT_EQ(circles[0].fillColour, kLifestylePalette[1]);
  // Unlike thematic circles, which are outlined in black, lifestyle circles are outlined in their
  // own fill colour.
  EXPECT_EQ(circles[0].colour, kLifestylePalette[1]);
  EXPECT_EQ(circles[1].fillColour, kGreen);
  ASSERT_NE(canvas.FindText("Lifestyle"), nullptr);
  ASSERT_NE(canvas.FindText("   - A"), nullptr);
  EXPECT_EQ(circles.size(), 2u + static_cast<size_t>(s.model.Lifestyle.LifestyleDims.first));

  // Plain: every sector green with its key beside it, level with its centre.
  maps.Flags.LifestyleMode = false;
  Draw();
  circles = canvas.Calls(CanvasOp::Circle);
  ASSERT_EQ(circles.size(), 2u);
  const double h = H();
  EXPECT_DOUBLE_EQ(circles[0].args[2], h);
  const CanvasCall* key = canvas.FindText("1.5");
  // The key starts just clear of the circle, whose radius is h, and is raised by half a text
  // height so that its middle is level with the sector's centre.
  EXPECT_DOUBLE_EQ(key->args[0], 30 + 1.1 * h);
  EXPECT_DOUBLE_EQ(key->args[1], 30 - TH() / 2);
  maps.Flags.SecMKOn = false;
  Draw();
  EXPECT_EQ(canvas.FindText("1.5"), nullptr);
}

TEST_F(DisplayModelTest, ThematicClassOutsideItsRangeIsPlainGreen) {
  maps.Flags.ThematicMode = true;
  // One value lies beyond the last class and one below the first, so both ends of the range check
  // are exercised before the flag is used as an index.
  s.model.SectorShowFlags[1] = 7;
  s.model.SectorShowFlags[2] = -1;
  Draw();
  const auto circles = canvas.Calls(CanvasOp::Circle);
  EXPECT_EQ(circles[0].fillColour, kGreen);
  EXPECT_EQ(circles[1].fillColour, kGreen);
}

TEST_F(DisplayModelTest, TheDrawingEndsInItsRestingState) {
  // Barriers are drawn with a pen 2 wide, so there is a changed state to put back. Left as it was,
  // it would carry over into whatever is drawn on the picture next.
  AddBarrier(s, 100, 0, 0, 50, 50);
  maps.Flags.GridOn = false;
  maps.MapWidth = 3;
  Draw();
  EXPECT_EQ(pic.DrawWidth(), 1);
  EXPECT_EQ(pic.DrawStyle(), PenStyle::Solid);
  EXPECT_EQ(pic.Mode(), DrawMode::Copy);
  EXPECT_EQ(pic.FillStyleNow(), FillStyle::Solid);
}

TEST_F(DisplayModelTest, FacilitiesInTheirChainColoursWithTheirKeys) {
  s.model.Facilities[1].MapKey = 1200;
  s.model.Facilities[2].MapKey = 1050;
  for (size_t f = 1; f <= 3; ++f) s.model.FacilityTexts[f].Chain.set(f < 3 ? "Two" : "One");
  // The fixture built its table from the earlier chain names, so it must be built again after the
  // names change or the colours would not follow them.
  maps.Chains = BuildChainTable(s.model, kPathChainPalette);
  Draw();
  const double h = H();
  const auto boxes = canvas.Calls(CanvasOp::Box);
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[0].fillColour, (Rgb{0, 0, 255}));
  EXPECT_EQ(boxes[0].colour, kRgbBlack);
  EXPECT_EQ(boxes[2].fillColour, kRgbBlack);
  EXPECT_DOUBLE_EQ(boxes[0].args[0], 10 - h);
  EXPECT_DOUBLE_EQ(boxes[0].args[3], 10 + h);
  const CanvasCall* twelve = canvas.FindText("12");
  ASSERT_NE(twelve, nullptr);
  // The key is placed from the box centre, 2.2 h across and h down, in the colour of its chain.
  EXPECT_DOUBLE_EQ(twelve->args[0], 10 + 2.2 * h);
  EXPECT_DOUBLE_EQ(twelve->args[1], 10 + h);
  EXPECT_EQ(twelve->colour, (Rgb{0, 0, 255}));
  ASSERT_NE(canvas.FindText("10.5"), nullptr);
}

TEST_F(DisplayModelTest, BlackFacilitiesOnTheOverridesWindowAndInThematicMode) {
  for (auto [target, thematic] : {std::pair{MapWindow::Overrides, false}, std::pair{MapWindow::Path, true}}) {
    maps.Flags.ThematicMode = thematic;
    Draw(target);
    const auto boxes = canvas.Calls(CanvasOp::Box);
    ASSERT_GE(boxes.size(), 3u);
    // Facilities are the last layer, so the last three boxes are theirs even if another layer
    // draws boxes before them.
    for (size_t i = boxes.size() - 3; i < boxes.size(); ++i) {
      EXPECT_EQ(boxes[i].fillColour, kRgbBlack);
      EXPECT_EQ(boxes[i].colour, kRgbBlack);
    }
  }
}

TEST_F(DisplayModelTest, ClosedFacilitiesGreyAndKeyedOnThePathWindowOnly) {
  s.model.ClosedFlag[2] = true;
  s.model.Facilities[2].MapKey = 700;
  // With ordinary facility keys off, a "7" in the log can only come from the closed facility,
  // whose key 700 is shown regardless of this flag.
  maps.Flags.FacMKOn = false;
  maps.Flags.ShowClosedFacils = true;
  struct Case {
    MapWindow target;
    bool thematic;
    size_t boxes;
  } cases[] = {{MapWindow::Path, false, 3},
               {MapWindow::Path, true, 3},
               {MapWindow::Groups, false, 2},
               {MapWindow::Overrides, false, 2}};
  for (const Case& c : cases) {
    maps.Flags.ThematicMode = c.thematic;
    Draw(c.target);
    const auto boxes = canvas.Calls(CanvasOp::Box);
    ASSERT_EQ(boxes.size(), c.boxes);
    const CanvasCall* key = canvas.FindText("7");
    if (c.boxes == 3) {
      // The closed facility is number 2 of 3, yet its box comes last: the open ones are drawn
      // first.
      EXPECT_EQ(boxes.back().fillColour, (Rgb{150, 150, 150}));
      ASSERT_NE(key, nullptr);
      EXPECT_EQ(key->colour, (Rgb{150, 150, 150}));
    } else {
      EXPECT_EQ(key, nullptr);
    }
  }
}

// The street phase: layers 7 to 1, by what is kept and what is read.
struct StreetPhaseTest : DisplayModelTest {
  StreetPhaseTest() {
    maps.Flags.WithMap = true;
    s.model.Header.DistanceFactor = 1;
  }
  StreetLayer& Layer(int l) { return maps.Layers[static_cast<size_t>(l)]; }
  // Layers are indexed by their own number, while markets count from 1 and are stored from slot 0.
  // It also turns the layer on, so a test that wants the layer off must clear Use afterwards.
  void Present(int l, int market, const std::string& file, bool cached = false) {
    Layer(l).Use = true;
    Layer(l).Present[static_cast<size_t>(market - 1)] = true;
    Layer(l).File[static_cast<size_t>(market - 1)] = file;
    Layer(l).Cached[static_cast<size_t>(market - 1)] = cached;
  }
  // Flattens each call to "kind layer path". The path is left out when empty, as it is for layers
  // drawn from memory.
  std::vector<std::string> Calls() const {
    std::vector<std::string> out;
    for (const StreetCall& c : host.streets.calls)
      out.push_back(c.kind + " " + std::to_string(c.layer) + (c.path.empty() ? "" : " " + c.path));
    return out;
  }
};

TEST_F(StreetPhaseTest, ReadsWhatIsNotKeptAndDrawsWhatIs) {
  Present(7, 1, " bounds.b ");
  Present(6, 1, "water.b");
  Present(5, 1, "rail.B");
  // The capital letter matters: this name goes to the DXF reader, while a lower-case "a.b" in the
  // same layer is read as binary in the stop test below.
  Present(3, 1, "roads.b", true);
  // Layer 3 is only partly kept, with market 1 in memory and market 2 not, so its kept part is
  // drawn first and then the missing market is read.
  Present(3, 2, "roads2.b");
  Layer(3).Count = 10;
  Present(2, 1, "hwy.b", true);
  // A blank file name does not skip the market: it is still read, with the path trimmed to
  // nothing, and appears as "dxf 1".
  Present(1, 1, "  ", false);
  Layer(4).Use = false;
  Present(4, 1, "streets.b", true);
  // Present has just switched the layer on, so it is switched off again here. A layer not in use
  // is not drawn even though its market is kept.
  Layer(4).Use = false;
  Draw();
  EXPECT_EQ(Calls(), (std::vector<std::string>{"dxf 7 bounds.b", "binary 6 water.b", "dxf 5 rail.B", "saved 3",
                                               "binary 3 roads2.b", "saved 2", "dxf 1"}));
  for (const StreetCall& c : host.streets.calls) EXPECT_TRUE(c.drawingStreets);
  // Markets read from file are marked as kept, so a later redraw can draw them from memory.
  EXPECT_TRUE(Layer(7).Cached[0] && Layer(3).Cached[1] && Layer(5).Cached[0]);
  EXPECT_FALSE(maps.DrawingStreets);
  EXPECT_EQ(host.keyPreview, (std::vector<bool>{true, false}));
}

TEST_F(StreetPhaseTest, LayerFourIsNotDrawnFromMemoryOnViewsAsWideAsTheCutoff) {
  Present(4, 1, "streets.b", true);
  maps.StreetCutoff = 20;
  // The comparison is strict: 19.9 is under the cutoff of 20 and drawn, while exactly 20 is not.
  // Since the market is already kept, it is not read again either, which leaves no calls at all.
  for (auto [width, drawn] : {std::pair{19.9f, true}, std::pair{20.0f, false}, std::pair{25.0f, false}}) {
    host.streets.calls.clear();
    maps.MapWidth = width;
    Draw();
    EXPECT_EQ(Calls().size(), drawn ? 1u : 0u) << width;
  }
  // Partly kept: its kept part is drawn whatever the width, and the missing market is read.
  Present(4, 2, "more.b");
  // MapWidth is still 25 from the last case, wider than the cutoff, so the "saved 4" expected
  // below shows that the cutoff does not apply to a partly kept layer.
  Layer(4).Count = 5;
  host.streets.calls.clear();
  Draw();
  EXPECT_EQ(Calls(), (std::vector<std::string>{"saved 4", "binary 4 more.b"}));
}

TEST_F(StreetPhaseTest, AStopInTheSecondMarketOfLayerFiveDropsTheLayerAndSkipsTheRest) {
  Present(5, 1, "a.b");
  Present(5, 2, "b.b");
  Present(5, 3, "c.b");
  Present(4, 1, "d.b");
  Present(1, 1, "e.b");
  AddBarrier(s, 100, 0, 0, 50, 50);
  // The hook runs after each street call. It plays a stop that arrives while market 2 is being
  // read, with vertices already counted in the layer.
  host.streets.after = [](MapState& m, const StreetCall& c) {
    if (c.path == "b.b") {
      m.Layers[5].Count = 1234;
      m.StopDrawing = true;
    }
  };
  Draw();
  EXPECT_EQ(Calls(), (std::vector<std::string>{"binary 5 a.b", "binary 5 b.b"}));
  // Vertices and their count belong to the layer as a whole, not to each market, so a half-read
  // layer cannot be kept in part. Market 1 loses its mark too, although it was read completely.
  EXPECT_EQ(Layer(5).Count, 0);
  EXPECT_EQ(Layer(5).Cached, (std::array<bool, 4>{}));
  EXPECT_FALSE(Layer(4).Cached[0]);
  // The request is used up by this redraw; if it stayed set, the next one would be stopped as
  // well.
  EXPECT_FALSE(maps.StopDrawing);
  EXPECT_FALSE(maps.DrawingStreets);
  EXPECT_EQ(host.keyPreview, (std::vector<bool>{true, false}));
  EXPECT_FALSE(Of(CanvasOp::Line, kMagenta).empty());  // the rest of the map is drawn
  EXPECT_FALSE(canvas.Calls(CanvasOp::Circle).empty());

  // The next redraw reads layer 5 again from its first market.
  host.streets.after = nullptr;
  host.streets.calls.clear();
  Draw();
  EXPECT_EQ(Calls().front(), "binary 5 a.b");
}

TEST_F(StreetPhaseTest, SwitchingToTheMainWindowAbandonsTheRedrawAtEachCheckPoint) {
  Present(7, 1, "a.b");
  Present(6, 1, "b.b");
  AddBarrier(s, 100, 0, 0, 50, 50);
  // The check points: before layers 7 .. 1 and after the last layer; the start is none.
  for (int activeAt = 1; activeAt <= 8; ++activeAt) {
    // Counts how often the host is asked. From call number activeAt onwards the main window is
    // reported as active, which moves the switch one check point further on each round.
    int checks = 0;
    host.mainActive = [&] { return ++checks >= activeAt; };
    host.streets.calls.clear();
    host.keyPreview.clear();
    host.pointers.clear();
    // The rounds before may have marked these markets as kept, so the marks are cleared to make
    // every round read the files afresh.
    maps.Layers[7].Cached.fill(false);
    maps.Layers[6].Cached.fill(false);
    Draw();
    // Only layers 7 and 6 have a file. Active at check 1 reads nothing, at check 2 layer 7 has
    // been read, and from check 3 on both have, hence the limit of 2.
    EXPECT_EQ(Calls().size(), static_cast<size_t>(std::min(activeAt - 1, 2))) << activeAt;
    EXPECT_EQ(canvas.Calls(CanvasOp::FillBox).size(), 1u) << activeAt;  // the picture was cleared
    // This is where it differs from a stop: a stop ends only the street phase, while a switch to
    // the main window also drops barriers, sectors and everything after them.
    EXPECT_TRUE(Of(CanvasOp::Line, kMagenta).empty()) << activeAt;
    EXPECT_TRUE(canvas.Calls(CanvasOp::Circle).empty()) << activeAt;
    EXPECT_FALSE(maps.DrawingStreets) << activeAt;
    EXPECT_FALSE(maps.StopDrawing) << activeAt;
    EXPECT_EQ(host.keyPreview, (std::vector<bool>{true, false})) << activeAt;
    EXPECT_EQ(host.pointers.back(), MapPointer::Default) << activeAt;
  }
}

// ---- The kept drawing

// The redraw puts the kept drawing back when nothing it is drawn from changed, whatever was
// drawn over it since (a route, labels), with the captions and the drawing state a redraw leaves;
// after any change of the model, the view, the options or the picture it draws again, and shows
// exactly what a picture without a store shows.
TEST_F(DisplayModelTest, AKeptDrawingIsPutBackOnlyWhenNothingItIsDrawnFromChanged) {
  // Barriers, a sister pair and a kept street layer are set up together so that the changes below
  // have something to act on.
  BarrierRec& bar = AddBarrier(s, 150, 0, 0, 40, 20);
  bar.SideX = 10;
  bar.SideY = 30;
  bar.Weight1 = 1.5f;
  bar.CrossCount = 1;
  bar.CrossX[1] = 20;
  bar.CrossY[1] = 10;
  s.model.Header.SisterPairCount = 1;
  BarrierRec& sisterBar = s.model.SisterBarriers[1];
  sisterBar = BarrierRec{};
  sisterBar.BarrierKey = 300;
  sisterBar.X1 = 10;
  sisterBar.Y1 = 10;
  sisterBar.X2 = 30;
  sisterBar.Y2 = 30;
  s.model.SisterPairs[1].Strength1 = 2;
  maps.Flags.WithMap = true;
  s.model.Header.DistanceFactor = 1;
  StreetLayer& streets = maps.Layers[2];
  streets.Use = true;
  streets.Present[0] = streets.Cached[0] = true;
  streets.File[0] = "roads.b";
  // Vertices are counted from slot 1, so three of them need four entries and the zero in front is
  // not one of them.
  streets.X = {0, 5, 6, 7};
  streets.Y = {0, 5, 6, 8};
  streets.Count = 3;
  LogStore store(canvas);
  pic.SetPixelStore(&store);

  struct Change {
    const char* what;
    std::function<void()> apply;
  };
  Model& m = s.model;
  // Changes are never undone, so each entry builds on those before it and their order matters. The
  // map width counts only once distance lines are on, a chosen sector needs selection mode, and
  // thematic mode needs selection off again. New entries must fit the state reached at their
  // place.
  const Change changes[] = {
      {"nothing", [] {}},
      {"a sector moved", [&] { m.Sectors[2].X += 1; }},
      {"a sector's key", [&] { m.Sectors[1].MapKey = 7700; }},
      {"a facility moved", [&] { m.Facilities[3].Y -= 2; }},
      {"a facility's key", [&] { m.Facilities[1].MapKey = 9900; }},
      {"a facility closed", [&] { m.ClosedFlag[2] = true; }},
      {"closed ones shown", [&] { maps.Flags.ShowClosedFacils = true; }},
      {"a facility fewer", [&] { m.Header.FacilityCount = 2; }},
      {"a barrier's weight", [&] { m.Barriers[1].Weight1 = 2.5f; }},
      {"a crosspoint moved", [&] { m.Barriers[1].CrossY[1] = 12; }},
      {"barriers off", [&] { maps.Flags.BarriersOn = false; }},
      {"a sister pair's strength", [&] { m.SisterPairs[1].Strength2 = 1.25f; }},
      {"sister bars off", [&] { maps.Flags.SisBarsOn = false; }},
      {"sector keys off", [&] { maps.Flags.SecMKOn = false; }},
      {"facility keys off", [&] { maps.Flags.FacMKOn = false; }},
      {"distance lines", [&] { maps.Flags.GridOn = false; }},
      {"the map width", [&] { maps.MapWidth += 3; }},
      {"the distance unit", [&] { m.Header.DistanceFactor = 1.609f; }},
      {"a chain's colour",
       [&] {
         maps.Chains.ChainColor[1] = Rgb{1, 2, 3};
       }},
      {"sector selection", [&] { maps.Flags.SectorSelectionMode = true; }},
      {"a sector chosen", [&] { m.SectorShowFlags[1] = -1; }},
      {"thematic mode", [&] { maps.Flags.SectorSelectionMode = false, maps.Flags.ThematicMode = true; }},
      {"a class colour",
       [&] {
         maps.Thematic.ClassColours[0] = Rgb{9, 9, 9};
       }},
      {"a limit", [&] { maps.Thematic.Limits[2] = "12.5"; }},
      {"the legend off", [&] { s.run.ThematicLegendOn = false; }},
      {"lifestyle colours", [&] { maps.Flags.ThematicMode = false, maps.Flags.LifestyleMode = true; }},
      {"a palette colour",
       [&] {
         maps.LifestylePalette[0] = Rgb{4, 5, 6};
       }},
      {"a street vertex", [&] { streets.X[2] = 6.5f; }},
      {"a street layer's colour",
       [&] {
         s.run.LayerTable[1].Colour = Rgb{7, 7, 7};
       }},
      {"a street layer not kept", [&] { streets.Cached[0] = false; }},
      {"the view", [&] { pic.Scale(maps.View.Left + 1, maps.View.Top, maps.View.Right + 1, maps.View.Bottom); }},
      {"the font", [&] { pic.SetFont(FontSpec{.name = "Liberation Sans", .size = 10}); }},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    // Calls DisplayModel directly because Draw would empty the log, and with it the trace of what
    // is drawn over the map between the two redraws.
    DisplayModel(s, maps, MapWindow::Path, pic, host);
    const std::string drawn = Shown(canvas.calls, true);
    // Drawn over, as a route and labels are, and the redraw's own captions and pen disturbed.
    pic.Line(0, 0, 50, 50, Rgb{255, 190, 0});
    // Putting pixels back does not by itself restore pen or captions, so both are spoiled here and
    // compared with the plain picture at the end.
    pic.SetDrawWidth(2);
    pic.SetForeColor(Rgb{1, 1, 1});
    host.captions.assign(10, "disturbed");
    // Read after the first redraw, which may itself put back the drawing kept in the previous
    // round; only the redraw after the change is counted.
    const int puts = store.puts;
    c.apply();
    DisplayModel(s, maps, MapWindow::Path, pic, host);
    const bool same = std::string(c.what) == "nothing";
    EXPECT_EQ(store.puts, puts + (same ? 1 : 0));
    // The reference is a new picture with no store, so it has to draw everything. It takes font
    // and scale from pic because some changes alter those on the picture and not in the map state.
    RecordingCanvas fresh{1000, 1000, 1};
    MapPicture plain{fresh};
    plain.SetFont(pic.Font());
    plain.Scale(pic.ScaleLeft(), pic.ScaleTop(), pic.ScaleLeft() + pic.ScaleWidth(),
                pic.ScaleTop() + pic.ScaleHeight());
    // Has its own host, so its captions are the ones a full redraw writes and not those spoiled
    // above.
    FakeMapHost plainHost;
    DisplayModel(s, maps, MapWindow::Path, plain, plainHost);
    EXPECT_EQ(Shown(canvas.calls, true), Shown(fresh.calls, true));
    // With nothing changed, the result must also match the log from before the extra line, which
    // shows that the line is gone.
    if (same) {
      EXPECT_EQ(Shown(canvas.calls, true), drawn);
    }
    EXPECT_EQ(host.captions, plainHost.captions);
    EXPECT_EQ(pic.DrawWidth(), plain.DrawWidth());
    EXPECT_EQ(pic.ForeColor(), plain.ForeColor());
    EXPECT_EQ(pic.FillColor(), plain.FillColor());
    EXPECT_EQ(pic.CurrentX, plain.CurrentX);
    EXPECT_EQ(pic.CurrentY, plain.CurrentY);
  }
}

}  // namespace
}  // namespace tavri
