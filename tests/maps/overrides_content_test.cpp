// The Overrides window's content: the facility box, the overrides gathered by key and their
// drawing beside the sectors.
#include <gtest/gtest.h>

#include "base/number_format.h"
#include "map_test_model.h"
#include "maps/map_picture.h"
#include "maps/overrides_window.h"
#include "session/session.h"
#include "support/recording_canvas.h"
#include "support/scripted_ui.h"

namespace tavri {
namespace {

// The three override kinds have fixed colours on the map: curve values red, image values orange
// and radius values blue. The facility's own mark and key are red too.
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kOrange{255, 128, 0};
constexpr Rgb kBlue{0, 0, 255};

// Keys are a hundred times the number shown, so fac 200 is the facility listed as "2"; sec 1000 is
// the fixture's first sector.
struct Row {
  int32_t fac, sec;
  float value;
};

// Vec1 counts from 1 and the input from 0, hence the r - 1. The count is set to match the rows; a
// test that wants the two to disagree changes the header afterwards.
void SetRows(Vec1<OverrideRec>& rows, int16_t& count, const std::vector<Row>& in) {
  rows = Vec1<OverrideRec>(in.size());
  for (size_t r = 1; r <= in.size(); ++r) {
    rows[r].FacilityKey = in[r - 1].fac;
    rows[r].SectorKey = in[r - 1].sec;
    rows[r].Value = in[r - 1].value;
  }
  count = static_cast<int16_t>(in.size());
}

// drawing is built from w, so it must be declared after it. The link back from the window to the
// drawing is made in the constructor's body, once both exist.
struct OverridesContentTest : ::testing::Test {
  // Facilities keyed 1, 2, 3 and sectors keyed 10, 20, 30, 40 (x 100) on a 100-unit square.
  OverridesContentTest() {
    BuildMapModel(s, {{10, 10}, {50, 50}, {90, 20}}, {{20, 80}, {60, 30}, {80, 70}, {40, 40}});
    for (size_t i = 1; i <= 3; ++i) s.model.Facilities[i].MapKey = static_cast<int32_t>(i * 100);
    for (size_t k = 1; k <= 4; ++k) s.model.Sectors[k].MapKey = static_cast<int32_t>(k * 1000);
    maps.View = MapView{};
    // The view runs upwards, Top 100 over Bottom 0, and pic gets the same edges in the order left,
    // top, right, bottom. Drawing is therefore in map units, and the sector at (20, 80) can be
    // expected at 20 and 80.
    maps.View.Left = 0;
    maps.View.Top = 100;
    maps.View.Right = 100;
    maps.View.Bottom = 0;
    maps.MapWidth = 100;
    pic.Scale(0, 100, 100, 0);
    // Without this link a redraw would not reach drawOverInfo, and the tests that look for drawn
    // values after a click would find none.
    w.SetTails(&drawing);
    w.LoadIfUnloaded();
  }
  void Curve(const std::vector<Row>& rows) { SetRows(s.model.CurveOverrides, s.model.Header.CurveOverrideCount, rows); }
  void Image(const std::vector<Row>& rows) { SetRows(s.model.ImageOverrides, s.model.Header.ImageOverrideCount, rows); }
  void Radius(const std::vector<Row>& rows) {
    SetRows(s.model.RadiusOverrides, s.model.Header.RadiusOverrideCount, rows);
  }
  std::vector<float> Values(const Vec1<float>& v) const {
    std::vector<float> out;
    for (size_t i = 1; i <= v.size(); ++i) out.push_back(v[i]);
    return out;
  }
  std::vector<CanvasCall> Texts() const { return canvas.Calls(CanvasOp::Text); }

  Session s;
  MapState maps;
  ScriptedUi ui;
  RecordingCanvas canvas{1000, 1000, 1};
  MapPicture pic{canvas};
  FakeMapHost host;
  OverridesWindow w{s, maps, ui, pic, host};
  OverrideInfoDrawing drawing{s, w, pic};
};

TEST_F(OverridesContentTest, OverridesAreFoundByKeyInAnyOrderTheFirstRowWinning) {
  struct Case {
    const char* name;
    std::vector<Row> rows;
    std::vector<float> expected;  // facility 2's curve values at sectors 1..4
  };
  // In the first case facility 200 has rows for sectors 1000 and 3000, so 1 and 3 land at places 1
  // and 3 and the others stay 0. Rows of facilities 100 and 300 must not leak in.
  const Case cases[] = {
      {"sorted", {{100, 1000, 9}, {200, 1000, 1}, {200, 3000, 3}, {300, 2000, 7}}, {1, 0, 3, 0}},
      {"sectors out of order", {{200, 3000, 3}, {200, 1000, 1}, {100, 1000, 9}}, {1, 0, 3, 0}},
      {"facilities out of order", {{300, 2000, 7}, {200, 4000, 4}, {100, 1000, 9}, {200, 2000, 2}}, {0, 2, 0, 4}},
      {"no such sector", {{200, 5000, 5}, {200, 2000, 2}}, {0, 2, 0, 0}},
      {"a second row for a sector", {{200, 2000, 2}, {200, 2000, 8}}, {0, 2, 0, 0}},
      {"a first row of 0 still wins", {{200, 2000, 0}, {200, 2000, 8}}, {0, 0, 0, 0}},
      {"none", {{100, 1000, 9}}, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    Curve(c.rows);
    Image(c.rows);
    Radius({});
    Vec1<float> curve, image, radius;
    FindFacilityOverrides(s.model, 200, curve, image, radius);
    EXPECT_EQ(Values(curve), c.expected) << c.name;
    EXPECT_EQ(Values(image), c.expected) << c.name;
    EXPECT_EQ(Values(radius), (std::vector<float>{0, 0, 0, 0})) << c.name;
  }
  // A count above the rows held reads no further than the rows.
  Curve({{200, 1000, 1}});
  // The header claims 500 rows over a table of one, so the search has to stop at the smaller of
  // the two.
  s.model.Header.CurveOverrideCount = 500;
  Vec1<float> curve, image, radius;
  FindFacilityOverrides(s.model, 200, curve, image, radius);
  EXPECT_EQ(Values(curve), (std::vector<float>{1, 0, 0, 0}));
}

TEST_F(OverridesContentTest, TheFacilityBoxChoosesRedrawsGathersAndDraws) {
  Curve({{300, 2000, 7}, {200, 1000, 1}});
  Image({});
  Radius({{100, 3000, 2}});
  // Activation builds the list from the override rows, so they are set first. Facilities 2 and 3
  // come from the curve rows and facility 1 from the radius row.
  w.Activate();
  ASSERT_EQ(w.controls.cmbFac, (std::vector<std::string>{"1", "2", "3"}));
  // No position chosen: nothing happens.
  w.cmbFacClick(-1);
  EXPECT_EQ(w.ovrFac, 0);
  EXPECT_TRUE(host.layers.empty());
  EXPECT_TRUE(Texts().empty());
  // List positions count from 0 and facility indexes from 1: position 2 is facility 3, whose key
  // 300 has the 7 at sector 2000, the second place.
  w.cmbFacClick(2);
  EXPECT_EQ(w.ovrFac, 3);
  EXPECT_FALSE(host.layers.empty());
  EXPECT_EQ(Values(w.curveOvr), (std::vector<float>{0, 7, 0, 0}));
  EXPECT_NE(canvas.FindText("7."), nullptr);
  // Another facility: the arrays hold only its overrides.
  w.cmbFacClick(0);
  EXPECT_EQ(w.ovrFac, 1);
  EXPECT_EQ(Values(w.curveOvr), (std::vector<float>{0, 0, 0, 0}));
  EXPECT_EQ(Values(w.radiusOvr), (std::vector<float>{0, 0, 2, 0}));
  // A position past the list is ignored.
  w.cmbFacClick(5);
  EXPECT_EQ(w.ovrFac, 1);
}

TEST_F(OverridesContentTest, TheMarkLegendAndStackedValues) {
  FacilityRec& f = s.model.Facilities[2];
  f.Curve = 1.25F;
  f.Image = 100;
  f.Radius = 0;
  s.model.Header.DefaultRadius = 3;
  s.model.ClosedFlag[2] = true;  // marked all the same
  w.Activate();
  // Set directly instead of through cmbFacClick, which would gather the arrays again from the
  // tables and wipe the values put in below.
  w.ovrFac = 2;
  w.curveOvr[1] = 65;
  w.imageOvr[1] = 0.5F;
  w.radiusOvr[1] = 12.34F;
  w.imageOvr[2] = 0.04F;  // "0." at the place of a curve value
  w.curveOvr[3] = -1;     // 0 or less: nothing
  w.imageOvr[3] = 0;
  drawing.drawOverInfo();
  const double d = SymbolSize(pic);
  const double h = pic.TextHeight("123");
  const auto boxes = canvas.Calls(CanvasOp::Box);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].fillColour, kRed);
  EXPECT_EQ(boxes[0].fillStyle, FillStyle::Solid);
  EXPECT_NEAR(boxes[0].args[0], 50 - d, 1e-6);
  EXPECT_NEAR(boxes[0].args[3], 50 + d, 1e-6);
  const auto t = Texts();
  // One text for the facility's key, three for sector 1 and one for sector 2. Sectors 3 and 4 add
  // none, as their values are 0 or less.
  ASSERT_EQ(t.size(), 5u);
  EXPECT_EQ(t[0].text, "2");
  EXPECT_EQ(t[0].colour, kRed);
  EXPECT_NEAR(t[0].args[0], 50 + 2.2 * d, 1e-6);
  EXPECT_NEAR(t[0].args[1], 50 + d, 1e-6);
  // Sector 1: curve, image, radius, top to bottom, a line and a quarter apart.
  const std::vector<std::string> texts{t[1].text, t[2].text, t[3].text};
  EXPECT_EQ(texts, (std::vector<std::string>{"65.", "0.5", "12.3"}));
  EXPECT_EQ(t[1].colour, kRed);
  EXPECT_EQ(t[2].colour, kOrange);
  EXPECT_EQ(t[3].colour, kBlue);
  for (size_t i = 1; i <= 3; ++i) EXPECT_DOUBLE_EQ(t[i].args[0], 20);
  // The three lines start 0.5, 1.75 and 3 text heights off the sector's y of 80: half a height
  // first, then steps of 1.25.
  EXPECT_NEAR(t[1].args[1], 80 + h / 2, 1e-9);
  EXPECT_NEAR(t[2].args[1], 80 + h / 2 + h + h / 4, 1e-9);
  EXPECT_NEAR(t[3].args[1], 80 + h / 2 + 2 * (h + h / 4), 1e-9);
  // Sector 2: an image alone stands where a curve value would.
  EXPECT_EQ(t[4].text, "0.");
  EXPECT_EQ(t[4].colour, kOrange);
  EXPECT_NEAR(t[4].args[1], 30 + h / 2, 1e-9);
  // The legend: curve and radius as plain numbers (the default for 0), the image "0.#".
  EXPECT_EQ(w.controls.Label1[3], "1.25");
  EXPECT_EQ(w.controls.Label1[4], "100.");
  EXPECT_EQ(w.controls.Label1[5], "3");
}

TEST_F(OverridesContentTest, TheValuesSurviveEveryRedrawUntilAnotherFacilityIsChosen) {
  Curve({{100, 4000, 12.34F}});
  w.Activate();
  w.cmbFacClick(0);
  for (void (OverridesWindow::*command)() :
       {&OverridesWindow::cmdFullViewClick, &OverridesWindow::cmdShowSisBarClick, &OverridesWindow::RedrawForPrint}) {
    // Cleared before each command, so the 12.3 found afterwards was drawn by that command and not
    // left from the facility click.
    canvas.calls.clear();
    (w.*command)();
    EXPECT_NE(canvas.FindText("12.3"), nullptr);
  }
}

}  // namespace
}  // namespace tavri
