#include "maps/map_legend.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "map_test_model.h"
#include "calc/geometry.h"
#include "maps/chain_table.h"
#include "maps/display_model.h"
#include "maps/full_view.h"
#include "maps/map_picture.h"
#include "maps/map_state.h"
#include "sample/sample_market.h"
#include "session/session.h"
#include "support/recording_canvas.h"

namespace tavri {
namespace {

// Notes where in the recording each layer of the redraw starts.
struct LayerMarks : FakeMapHost {
  explicit LayerMarks(RecordingCanvas& c) : canvas(c) {}
  void LayerStarted(MapLayer layer) override {
    FakeMapHost::LayerStarted(layer);
    at[layer] = canvas.calls.size();
  }
  RecordingCanvas& canvas;
  std::map<MapLayer, size_t> at;
};

// The sample market the program ships.
void SampleMarket(Session& s) { MakeSampleMarket(SampleMarketSpec{}, s); }

// West and south of the origin, about as wide as high so that the full view leaves little room
// round it, with keys as long as they come ("1234567.01") and sectors in the north-west corner.
void NegativeMarket(Session& s) {
  BuildMapModel(s, {{-52.5f, -20}, {-10, -44}, {-75, -30}},
                {{-100, -5}, {-98, -7}, {-60, -5}, {-100, -100}, {-5, -100}, {-5, -5}, {-50, -50}});
  for (size_t i = 1; i <= SectorsInUse(s.model); ++i) s.model.Sectors[i].MapKey = 123456700 + static_cast<int32_t>(i);
  for (size_t i = 1; i <= FacilitiesInUse(s.model); ++i)
    s.model.Facilities[i].MapKey = 987654300 + static_cast<int32_t>(i);
}

struct Drawn {
  Px legend{1e9, 1e9, -1e9, -1e9};
  bool hasLegend = false;
  std::vector<std::pair<std::string, Px>> items;  // the sectors' and facilities' symbols and keys
  std::vector<Px> symbols;
};

struct LegendDrawing {
  LegendDrawing(const std::function<void(Session&)>& market, double width, double height)
      : canvas(width, height, 1), pic(canvas), host(canvas) {
    market(s);
    maps.Chains = BuildChainTable(s.model, kPathChainPalette);
    maps.LifestylePalette = kLifestylePalette;
    maps.Thematic.FieldCaption = "  Census Population ";
    maps.Thematic.Limits = {"80000", "60000", "40000", "20000"};
    Notices notices;
    EXPECT_TRUE(SetFullView(s.model, maps, notices));
    fitted = maps.View;
    fittedWidth = maps.MapWidth;
    Scale();
  }
  void Scale() { pic.Scale(maps.View.Left, maps.View.Top, maps.View.Right, maps.View.Bottom); }
  Drawn Draw() {
    canvas.calls.clear();
    host.at.clear();
    DisplayModel(s, maps, MapWindow::Path, pic, host);
    Drawn d;
    const size_t legendAt = host.at.count(MapLayer::Legend) ? host.at[MapLayer::Legend] : host.at[MapLayer::Facilities];
    for (size_t i = host.at[MapLayer::Sectors]; i < canvas.calls.size(); ++i) {
      const CanvasCall& c = canvas.calls[i];
      const std::optional<Px> px = DeviceCover(c);
      if (!px) continue;
      if (i >= legendAt && i < host.at[MapLayer::Facilities]) {
        d.legend.Add(*px);
        d.hasLegend = true;
        continue;
      }
      d.items.emplace_back(c.op == CanvasOp::Text ? c.text : "a symbol", *px);
      if (c.op != CanvasOp::Text) d.symbols.push_back(*px);
    }
    return d;
  }
  bool SameEdges(const MapView& a, const MapView& b) const {
    return a.Top == b.Top && a.Bottom == b.Bottom && a.Left == b.Left && a.Right == b.Right;
  }

  Session s;
  MapState maps;
  RecordingCanvas canvas;
  MapPicture pic;
  LayerMarks host;
  MapView fitted;
  float fittedWidth = 0;
};

// At every picture size the whole market stays on the picture and nothing of it, symbol or key,
// lies under the legend, whichever legend and however long the keys.
TEST(MapLegend, NoSectorOrFacilityNorItsKeyLiesUnderTheLegend) {
  struct Case {
    const char* market;
    std::function<void(Session&)> build;
    bool lifestyle;
    double width, height;
  };
  const Case cases[] = {
      {"sample, thematic", SampleMarket, false, 875, 875},
      {"sample, thematic, small", SampleMarket, false, 330, 330},
      {"sample, thematic, tall and narrow", SampleMarket, false, 420, 900},
      {"sample, thematic, wide", SampleMarket, false, 900, 500},
      {"sample, lifestyle", SampleMarket, true, 875, 875},
      {"sample, lifestyle, small", SampleMarket, true, 330, 330},
      {"negative, thematic", NegativeMarket, false, 875, 875},
      {"negative, thematic, small", NegativeMarket, false, 300, 300},
      {"negative, lifestyle, tall and narrow", NegativeMarket, true, 400, 1000},
  };
  for (const Case& c : cases) {
    LegendDrawing t(c.build, c.width, c.height);
    t.maps.Flags.ThematicMode = !c.lifestyle;
    t.maps.Flags.LifestyleMode = c.lifestyle;
    const Drawn d = t.Draw();
    ASSERT_TRUE(d.hasLegend) << c.market;
    ASSERT_FALSE(d.items.empty()) << c.market;
    // The legend is where it always was, in the picture's upper-left corner.
    EXPECT_LT(d.legend.x0, 0.05 * c.width) << c.market;
    EXPECT_LT(d.legend.y0, 0.05 * c.height) << c.market;
    for (const auto& [what, px] : d.items)
      EXPECT_FALSE(px.Meets(d.legend)) << c.market << ": " << what << " at " << px.x0 << ", " << px.y0;
    for (const Px& px : d.symbols) {
      EXPECT_GE(px.x0, 0) << c.market;
      EXPECT_GE(px.y0, 0) << c.market;
      EXPECT_LE(px.x1, c.width) << c.market;
      EXPECT_LE(px.y1, c.height) << c.market;
    }
    // The map is made room for, not thrown away: it still spans most of the picture.
    Px extent = d.symbols.front();
    for (const Px& px : d.symbols) extent.Add(px);
    EXPECT_GT(std::max((extent.x1 - extent.x0) / c.width, (extent.y1 - extent.y0) / c.height), 0.6) << c.market;
  }
}

// Without the legend the view is the one fitted to the market; the legend's view is made from it
// again at each drawing, so it does not creep, follows the picture's size, and goes when the legend
// goes. A view zoomed into part of the market is left as the person made it.
TEST(MapLegend, TheViewIsTheFittedOneWithoutTheLegendAndComesBackToIt) {
  LegendDrawing t(SampleMarket, 875, 875);
  t.maps.Flags.ThematicMode = true;
  t.s.run.ThematicLegendOn = false;
  t.Draw();
  EXPECT_TRUE(t.SameEdges(t.maps.View, t.fitted));
  EXPECT_EQ(t.maps.MapWidth, t.fittedWidth);
  EXPECT_EQ(t.pic.ScaleLeft(), t.fitted.Left);

  t.s.run.ThematicLegendOn = true;
  t.Draw();
  const MapView beside = t.maps.View;
  ASSERT_FALSE(t.SameEdges(beside, t.fitted));  // the sample's corner sectors stand where the legend goes
  EXPECT_EQ(t.pic.ScaleLeft(), beside.Left);
  EXPECT_EQ(t.pic.ScaleTop(), beside.Top);
  // The miles across follow the view's width.
  EXPECT_NEAR(t.maps.MapWidth / t.fittedWidth, beside.ScaleWidth() / t.fitted.ScaleWidth(), 1e-5);
  t.Draw();
  EXPECT_TRUE(t.SameEdges(t.maps.View, beside));

  t.s.run.ThematicLegendOn = false;
  t.Draw();
  EXPECT_TRUE(t.SameEdges(t.maps.View, t.fitted));
  EXPECT_EQ(t.maps.MapWidth, t.fittedWidth);

  // Zoomed to the middle quarter: nothing moves.
  MapView zoomed = t.fitted;
  const float w = zoomed.Right - zoomed.Left, h = zoomed.Top - zoomed.Bottom;
  zoomed.Left += w / 4, zoomed.Right -= w / 4, zoomed.Top -= h / 4, zoomed.Bottom += h / 4;
  t.maps.View = zoomed;
  t.Scale();
  t.s.run.ThematicLegendOn = true;
  t.Draw();
  EXPECT_TRUE(t.SameEdges(t.maps.View, zoomed));
}

// A smaller picture after a legend's view: the view is made again from the fitted one, as a first
// drawing at that size makes it.
TEST(MapLegend, AnotherPictureSizeStartsFromTheFittedView) {
  LegendDrawing big(SampleMarket, 875, 875);
  big.maps.Flags.ThematicMode = true;
  big.Draw();
  RecordingCanvas small(330, 330, 1);
  MapPicture pic(small);
  pic.Scale(big.maps.View.Left, big.maps.View.Top, big.maps.View.Right, big.maps.View.Bottom);
  LayerMarks host(small);
  DisplayModel(big.s, big.maps, MapWindow::Path, pic, host);

  LegendDrawing fresh(SampleMarket, 330, 330);
  fresh.maps.Flags.ThematicMode = true;
  fresh.Draw();
  EXPECT_TRUE(fresh.SameEdges(big.maps.View, fresh.maps.View));
}

TEST(MapLegend, ALegendThatLeavesNoRoomChangesNothing) {
  MapView v;
  v.Left = 0, v.Right = 100, v.Top = 100, v.Bottom = 0;
  MapContent content;
  content.points = ModelBounds{10, 90, 10, 90};
  // Clear of the legend, covering the whole picture, or only partly shown: the view stays.
  EXPECT_FALSE(ViewBesideLegend(v, MapRect{0, 5, 95, 100}, content));
  EXPECT_FALSE(ViewBesideLegend(v, MapRect{0, 100, 0, 100}, content));
  content.points = ModelBounds{-10, 90, 10, 90};
  EXPECT_FALSE(ViewBesideLegend(v, MapRect{0, 20, 80, 100}, content));
  // In the way: moved beside or below it, the points kept whole.
  content.points = ModelBounds{10, 90, 10, 90};
  const std::optional<MapView> moved = ViewBesideLegend(v, MapRect{0, 20, 80, 100}, content);
  ASSERT_TRUE(moved);
  // The legend covers the same share of the picture in any view: the upper-left fifth each way.
  const double x0 = moved->ToDeviceX(10), x1 = moved->ToDeviceX(90);
  const double y0 = moved->ToDeviceY(90), y1 = moved->ToDeviceY(10);
  EXPECT_TRUE(x0 >= 0.2 - 1e-6 || y0 >= 0.2 - 1e-6) << x0 << " " << y0;
  for (double f : {x0, x1, y0, y1}) {
    EXPECT_GE(f, -1e-6);
    EXPECT_LE(f, 1 + 1e-6);
  }
}

}  // namespace
}  // namespace tavri
