/*
 * Drives the Overrides window through its public calls and reads back its control state, with a
 * scripted user, a recording canvas and a fake host around it. The override tables are filled
 * before activation, because activation builds the facility list from them. Mouse gestures go
 * through Press, Move and Release after a command has armed zoom or pan. A redraw shows up as
 * layers recorded by the host and, when a facility is chosen, as a higher count in the tails
 * object that the window calls.
 */
#include "maps/overrides_window.h"

#include <gtest/gtest.h>

#include "base/number_format.h"
#include "map_test_model.h"
#include "maps/map_picture.h"
#include "session/session.h"
#include "support/recording_canvas.h"
#include "support/scripted_ui.h"

namespace tavri {
namespace {

class Tails : public OverridesTails {
 public:
  void drawOverInfo() override { ++drawn; }
  int drawn = 0;
};

// Just the facility keys are set, which is what the facility list is built from; sector keys and
// values keep what OverrideRec starts with.
void SetOverrides(Model& m, Vec1<OverrideRec>& rows, int16_t& count, const std::vector<int32_t>& keys) {
  rows = Vec1<OverrideRec>(keys.size());
  for (size_t r = 1; r <= keys.size(); ++r) rows[r].FacilityKey = keys[r - 1];
  count = static_cast<int16_t>(keys.size());
  (void)m;
}

struct OverridesWindowTest : ::testing::Test {
  OverridesWindowTest() {
    BuildMapModel(s, {{0, 0}, {3, 4}, {1, 1}, {2, 2}}, {{10, 0}, {5, 5}});
    Notices notices;
    SetFullView(s.model, maps, notices);
    w.SetTails(&tails);
  }
  // Replaces the keys in place without sorting the records, so a case can put the facilities out
  // of key order.
  void Keys(const std::vector<int32_t>& keys) {
    for (size_t i = 1; i <= keys.size(); ++i) s.model.Facilities[i].MapKey = keys[i - 1];
  }
  void Curve(const std::vector<int32_t>& keys) {
    SetOverrides(s.model, s.model.CurveOverrides, s.model.Header.CurveOverrideCount, keys);
  }
  void Image(const std::vector<int32_t>& keys) {
    SetOverrides(s.model, s.model.ImageOverrides, s.model.Header.ImageOverrideCount, keys);
  }
  void Radius(const std::vector<int32_t>& keys) {
    SetOverrides(s.model, s.model.RadiusOverrides, s.model.Header.RadiusOverrideCount, keys);
  }

  Session s;
  MapState maps;
  ScriptedUi ui;
  RecordingCanvas canvas{1000, 1000, 1};
  MapPicture pic{canvas};
  FakeMapHost host;
  OverridesWindow w{s, maps, ui, pic, host};
  Tails tails;
};

TEST_F(OverridesWindowTest, ActivationListsTheFacilitiesWithOverridesByKey) {
  struct Case {
    const char* name;
    std::vector<int32_t> facilityKeys, curve, image, radius;
    std::vector<int16_t> kinds;
    std::vector<std::string> listed;
  };
  // A kind adds 1 for a curve row, 2 for an image row and 4 for a radius row. In the first case
  // facility 100 has curve and radius, 1 + 4 = 5, and facility 300 has curve and image, 1 + 2 = 3.
  const std::vector<Case> cases{
      {"sorted", {100, 200, 300, 400}, {100, 300}, {300}, {100}, {5, 0, 3, 0}, {"1", "3"}},
      {"radius only", {100, 250, 300, 400}, {}, {}, {250, 400}, {0, 4, 0, 4}, {"2.5", "4"}},
      // Rows out of order, a key listed again after another, and a key no facility has.
      {"rows unsorted", {100, 200, 300, 400}, {300, 500, 100, 300}, {}, {}, {1, 0, 1, 0}, {"1", "3"}},
      // Facilities out of key order are found all the same.
      {"facilities unsorted", {400, 100, 300, 200}, {100, 200, 400}, {}, {}, {1, 1, 0, 1}, {"4", "1", "2"}},
  };
  for (const Case& c : cases) {
    Keys(c.facilityKeys);
    Curve(c.curve);
    Image(c.image);
    Radius(c.radius);
    w.ovrFac = 2;
    w.Activate();
    ASSERT_EQ(w.ovrKinds.size(), 4u) << c.name;
    for (size_t i = 1; i <= 4; ++i) EXPECT_EQ(w.ovrKinds[i], c.kinds[i - 1]) << c.name << " " << i;
    EXPECT_EQ(w.controls.cmbFac, c.listed) << c.name;
    // The list leaves out facilities without overrides, so its positions differ from facility
    // indexes and cmbFacIdx translates: in the first case position 1 leads to facility 3.
    for (size_t p = 0; p < c.listed.size(); ++p)
      EXPECT_EQ(MapKeyText(s.model.Facilities[static_cast<size_t>(w.cmbFacIdx[p])].MapKey), c.listed[p]) << c.name;
    EXPECT_EQ(w.controls.cmbFacIndex, -1);
    EXPECT_EQ(w.controls.focus, "cmbFac");
    EXPECT_EQ(w.ovrFac, 2) << "kept";
    EXPECT_EQ(w.curveOvr.size(), 2u);
  }
}

TEST_F(OverridesWindowTest, TheLegendFollowsTheVocabulary) {
  Curve({100});
  w.Activate();
  EXPECT_EQ(w.controls.Label1,
            (std::array<std::string, 6>{"curve override", "image override", "radius override", "", "", ""}));
  // The window is activated again so that the captions are set from the new vocabulary; the radius
  // word is the same in both.
  s.sys.SysHeader.VocabularySet = 2;
  w.Activate();
  EXPECT_EQ(w.controls.Label1,
            (std::array<std::string, 6>{"norm override", "flavor override", "radius override", "", "", ""}));
}

TEST(OverridesLayoutTest, ButtonsInRowsAtTheBottomAndTheLegendUnderTheFacilityList) {
  const OverridesDesignSizes d;
  const auto layout = OverridesLayout(20000, 9000);
  // An unknown name records a failure and gives an empty place, so the remaining checks still run.
  auto find = [&](const std::string& name) {
    for (const auto& [n, r] : layout)
      if (n == name) return r;
    ADD_FAILURE() << name;
    return ControlPlace{};
  };
  EXPECT_EQ(find("Picture1"), (ControlPlace{800, 200, 8100, 8100}));
  const ControlPlace f = find("lblfacil");
  EXPECT_EQ(f, (ControlPlace{8100 + 1000, 200, 800, 350}));
  EXPECT_EQ(find("cmbFac").Left, f.Left + 800 + 200);
  const ControlPlace move = find("cmdMoveMap");
  const ControlPlace sis = find("cmdShowSisBar");
  EXPECT_EQ(move.Top, 9000 - 1000);
  EXPECT_EQ(sis.Left, f.Left + move.Width + 100);
  EXPECT_EQ(find("cmdExit").Left, sis.Left + sis.Width + 100);
  const ControlPlace zoom = find("cmdZoom");
  EXPECT_EQ(zoom.Top, sis.Top - (move.Height + 25));
  EXPECT_EQ(find("cmdFullView").Left, sis.Left);
  EXPECT_EQ(find("cmdPrint").Left, sis.Left + d.cmdZoomWidth + 100);
  const ControlPlace l0 = find("Label1_0");
  EXPECT_EQ(l0.Top, f.Top + f.Height + 200);
  EXPECT_EQ(l0.Left, f.Left + 200);
  EXPECT_EQ(find("Label1_2").Top, l0.Top + 2 * (l0.Height + 200));
  EXPECT_EQ(find("Label1_4").Top, find("Label1_1").Top);
  EXPECT_EQ(find("Label1_4").Left, l0.Left + l0.Width + 200);
  // In a narrow window the width decides the picture's side: what is left after three button
  // widths and 800 + 350. The picture stays square and ends 700 above the bottom, just as the wide
  // one does with 200 + 8100 = 9000 - 700.
  const int n = 10000 - (3 * d.cmdZoomWidth + 800 + 350);
  const auto narrow = OverridesLayout(10000, 9000);
  EXPECT_EQ(narrow.front().second, (ControlPlace{800, 9000 - (n + 700), n, n}));
}

// The commands: which modes they leave, whether they redraw, and the overrides drawn again.
TEST_F(OverridesWindowTest, CommandsTable) {
  struct Row {
    const char* name;
    void (OverridesWindow::*command)();
    bool zoomAfter, panAfter, redraws;
  };
  const Row rows[] = {
      {"Zoom (armed)", &OverridesWindow::cmdZoomClick, false, true, false},
      {"Full View", &OverridesWindow::cmdFullViewClick, false, false, true},
      {"Move Map (armed)", &OverridesWindow::cmdMoveMapClick, true, false, false},
      {"Show Sis Bar", &OverridesWindow::cmdShowSisBarClick, true, true, true},
      {"Print (before)", &OverridesWindow::BeforePrint, false, false, false},
      {"Print (redraw)", &OverridesWindow::RedrawForPrint, true, true, true},
  };
  for (const Row& r : rows) {
    // Facility 0 means none chosen: the map may be redrawn, but the overrides are not drawn over
    // it.
    for (int16_t fac : {0, 1}) {
      w.LoadIfUnloaded();
      // Arming the pan disarms the zoom, so the flag is set again by hand afterwards. Both modes
      // are then on, and each command shows which of the two it ends.
      maps.ZoomMode = true;
      if (!w.PanArmed()) w.cmdMoveMapClick();
      maps.ZoomMode = true;
      ASSERT_TRUE(w.PanArmed());
      w.ovrFac = fac;
      tails.drawn = 0;
      host.layers.clear();
      (w.*r.command)();
      EXPECT_EQ(maps.ZoomMode, r.zoomAfter) << r.name;
      EXPECT_EQ(w.PanArmed(), r.panAfter) << r.name;
      EXPECT_EQ(!host.layers.empty(), r.redraws) << r.name;
      EXPECT_EQ(tails.drawn, r.redraws && fac > 0 ? 1 : 0) << r.name;
      if (w.PanArmed()) w.cmdMoveMapClick();
    }
  }
  // Arming one disarms the other.
  maps.ZoomMode = false;
  w.cmdZoomClick();
  EXPECT_TRUE(maps.ZoomMode);
  w.cmdMoveMapClick();
  EXPECT_FALSE(maps.ZoomMode);
  EXPECT_EQ(w.controls.pointer, PathPointer::Pan);
  w.cmdZoomClick();
  EXPECT_FALSE(w.PanArmed());
  EXPECT_EQ(w.controls.pointer, PathPointer::Arrow);
}

TEST_F(OverridesWindowTest, ZoomAndPanEndWithTheOverridesDrawnAgain) {
  w.ovrFac = 1;
  maps.View.Left = -50;
  maps.View.Right = 50;
  maps.View.Top = 50;
  maps.View.Bottom = -50;
  maps.MapWidth = 100;
  w.cmdZoomClick();
  w.Press(9, 19.5, true);
  w.Move(10, 20, true);
  w.Release(11, 20.5, true);
  EXPECT_FALSE(maps.ZoomMode);
  // The box runs from 9 to 11 across and from 19.5 to 20.5 up, so the new map is 2 wide.
  EXPECT_FLOAT_EQ(maps.MapWidth, 2);
  EXPECT_EQ(tails.drawn, 1);
  // A click: the location message, the zoom disarmed, nothing drawn.
  w.cmdZoomClick();
  ui.Answer(Answer::OK);
  w.Press(1, 1, true);
  w.Release(1, 1, true);
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{kZoomNoLocation});
  EXPECT_FALSE(maps.ZoomMode);
  EXPECT_EQ(tails.drawn, 1);
  // Two sectors: the pan follows the pointer.
  w.cmdMoveMapClick();
  w.Press(0, 0, true);
  w.Move(1, 0, true);
  EXPECT_EQ(tails.drawn, 2);
  w.Press(5, 5, false);
  EXPECT_GT(w.dpsize, 0);
}

TEST_F(OverridesWindowTest, ExitStopsTheStreetsAndTheCloseBoxLoadsAgainNextTime) {
  // Gives the list an entry, so that finding it empty after the second exit proves something.
  Curve({s.model.Facilities[1].MapKey});
  w.LoadIfUnloaded();
  w.Activate();
  w.ovrFac = 1;
  w.cmdMoveMapClick();
  w.Exit(false);
  EXPECT_TRUE(maps.StopDrawing);
  EXPECT_FALSE(w.PanArmed());
  EXPECT_EQ(w.ovrFac, 1);
  maps.ZoomMode = true;
  // Exit(true) is the close box and unloads the window: facility and list are gone, while the
  // plain exit above kept the facility. The next LoadIfUnloaded therefore does its set-up again,
  // which turns zoom off.
  w.Exit(true);
  EXPECT_EQ(w.ovrFac, 0);
  EXPECT_TRUE(w.controls.cmbFac.empty());
  maps.ZoomMode = true;
  w.LoadIfUnloaded();
  EXPECT_FALSE(maps.ZoomMode);
}

}  // namespace
}  // namespace tavri
