/*
 * Operates the Groups window through its commands, mouse events, activation and exit, and checks
 * the state it leaves in the shared map settings, the group builder and the controls. Scripted
 * answers stand in for the user, a fake host records the map layers drawn, and a recording canvas
 * keeps the shapes. Tests put the window in a known state, run a command, then compare modes,
 * captions, view limits and messages. The table of map commands is the core: it fixes for each one
 * whether it asks to save, which modes survive, and in which order labels and group marks follow a
 * redraw. The layout and menu tables are checked without a window.
 */
#include "maps/groups_window.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "base/worker_pool.h"
#include "grids/group_grids.h"
#include "grids/main_grids.h"
#include "map_test_model.h"
#include "maps/display_openings.h"
#include "maps/map_picture.h"
#include "session/session.h"
#include "support/recording_canvas.h"
#include "support/scripted_ui.h"

namespace tavri {
namespace {

// The leading space belongs to the text, as messages are compared whole.
constexpr const char* kSaveQuestion = " Do you want to save the changes?";

// Records the value labels asked for after each redraw, and whether the group's marks were
// already drawn then.
class Labels : public GroupLabelTails {
 public:
  void DrawFacInfo(int code) override { Log("fac", code); }
  void DrawSecInfo(int code) override { Log("sec", code); }
  void Log(const char* kind, int code) {
    // The builder's group number is 0 until the marks are drawn, so a positive number during the
    // call means that they came first.
    log.push_back(kind + std::to_string(code) + (window && window->builder.CurrentGrpNo > 0 ? " after marks" : ""));
  }
  std::vector<std::string> log;
  // Set by the fixture; Log tests it for null before use.
  GroupsWindow* window = nullptr;
};

struct GroupsWindowTest : ::testing::Test {
  GroupsWindowTest() {
    BuildMapModel(s, {{0, 0}, {3, 4}}, {{10, 0}, {5, 5}});
    // Clears what the model builder may have put there, so group 3 is the only one with a
    // definition.
    for (size_t n = 1; n <= 75; ++n) {
      s.model.FacilityGroupDefs[n].set("");
      s.model.SectorGroupDefs[n].set("");
    }
    // Group 3: every facility.
    s.model.FacilityGroupDefs[3].set("*");
    s.model.Header.FacilityGroupCount = 1;
    SetUpGroupGrids(grids.spsecgrp, grids.spfacgrp);
    Notices notices;
    SetFullView(s.model, maps, notices);
    // Replaces the view SetFullView has just made by a square of 10 units, which the tests can
    // work out by hand.
    View(-5, 5, 5, -5, 10);
    labels.window = &w;
    w.SetLabelTails(&labels);
  }
  // Sets the view and the picture scale together, since mouse points and drawing must use the same
  // coordinates. The width is given on its own because on latitude and longitude it is not right
  // minus left.
  void View(float left, float top, float right, float bottom, float width) {
    maps.View = MapView{};
    maps.View.Left = left;
    maps.View.Top = top;
    maps.View.Right = right;
    maps.View.Bottom = bottom;
    maps.MapWidth = width;
    pic.Scale(left, top, right, bottom);
  }
  void ArmAll() {
    for (const auto& [mode, button] : kGroupModeButtons) w.SetArmed(mode, true);
  }
  // Lists the modes in the order of the button table, not in the order they were armed.
  std::vector<GroupMode> ArmedModes() const {
    std::vector<GroupMode> out;
    for (const auto& [mode, button] : kGroupModeButtons)
      if (w.Armed(mode)) out.push_back(mode);
    return out;
  }
  // Group 3 chosen but not marked yet.
  void ChooseUnmarked() {
    // Writes the controls directly instead of calling their click handlers, which would draw the
    // marks at once. The next redraw then has to do it.
    w.builder.controls.optFacil = true;
    w.builder.controls.CmbGrp = 3;
    w.builder.CurrentGrpNo = 0;
  }
  bool Marked() const {
    // The flags are indexed by facility number, so element 0 is unused. Both facilities belong to
    // the group, its definition being "*".
    return w.builder.CurrentGrpNo == 3 && w.builder.facMarked == std::vector<bool>{false, true, true};
  }

  Session s;
  MapState maps;
  MainGrids grids;
  WorkerPool pool{1};
  ScriptedUi ui;
  RecordingCanvas canvas{1000, 1000, 1};
  MapPicture pic{canvas};
  FakeMapHost host;
  GroupsWindow w{s, maps, ui, pic, host, grids, pool};
  Labels labels;
};

// Checks the positions against the formulas, with one window size for each of the two limits on
// the picture.
TEST(GroupsLayoutTest, PictureLimitedByHeightOrByTheRoomForThreeButtonWidths) {
  auto find = [](const auto& layout, const std::string& name) {
    for (const auto& [n, r] : layout)
      if (n == name) return r;
    // A missing control fails the test by name, and the empty place returned lets the remaining
    // checks run.
    ADD_FAILURE() << name;
    return ControlPlace{};
  };
  // Wide window: the height decides; the picture stands at the top.
  const auto wide = GroupsLayout(20000, 9000);
  // The places are left, top, width, height. The side is 9000 - 1010 = 7990.
  EXPECT_EQ(find(wide, "Picture1"), (ControlPlace{800, 10, 7990, 7990}));
  const ControlPlace f1 = find(wide, "Frame1");
  // The picture ends at 800 + 7990 = 8790, so the frame starts 200 to the right of it.
  EXPECT_EQ(f1.Left, 7990 + 1000);
  EXPECT_EQ(f1.Top, 10);
  const ControlPlace lbl = find(wide, "LblGrp");
  EXPECT_EQ(lbl.Top, f1.Top + f1.Height + 345);
  EXPECT_EQ(lbl.Left, f1.Left + 120);
  const ControlPlace cmb = find(wide, "CmbGrp");
  EXPECT_EQ(cmb.Top, f1.Top + f1.Height + 225);
  EXPECT_EQ(cmb.Left, lbl.Left + 1440);
  const ControlPlace fac = find(wide, "lblDisplayFac");
  const ControlPlace sec = find(wide, "lblDisplaySec");
  EXPECT_EQ(fac.Top, lbl.Top + lbl.Height + 50);
  EXPECT_EQ(sec.Top, fac.Top + fac.Height + 50);
  EXPECT_EQ(find(wide, "lblNote").Top, sec.Top + sec.Height + 50);
  const ControlPlace f3 = find(wide, "Frame3");
  // Frame3 is placed from the bottom of the window and Frame2 above it, so these two must be
  // worked out in that order.
  EXPECT_EQ(f3.Top, 9000 - (f3.Height + 1200));
  const ControlPlace f2 = find(wide, "Frame2");
  EXPECT_EQ(f2.Top, f3.Top - (f2.Height + 200));
  const ControlPlace print = find(wide, "cmdPrint");
  EXPECT_EQ(print.Left, f3.Left + f3.Width + 100);
  EXPECT_EQ(print.Top, f3.Top);
  EXPECT_EQ(find(wide, "cmdExit"), (ControlPlace{print.Left, f3.Top + print.Height + 100, print.Width, print.Height}));
  // Narrow window: the room for three button widths decides; the picture sits at the bottom.
  const GroupsDesignSizes d;
  // The room left for the picture once three buttons and the margins are taken off the width. It
  // is smaller than the height would allow, so it decides.
  const int n = 10000 - (3 * d.cmdZoomWidth + 800 + 350);
  EXPECT_EQ(find(GroupsLayout(10000, 9000), "Picture1"), (ControlPlace{800, 9000 - (n + 1000), n, n}));
}

// Parents must come before their items so that the menus can be built in one pass, and names must
// be unique because items are found by name.
TEST(GroupsMenus, EveryItemOnceWithItsParentBeforeIt) {
  std::vector<std::string_view> seen;
  for (const GroupsMenuItem& item : kGroupsMenuItems) {
    EXPECT_EQ(std::count(seen.begin(), seen.end(), item.name), 0) << item.name;
    if (!item.parent.empty()) {
      EXPECT_EQ(std::count(seen.begin(), seen.end(), item.parent), 1) << item.name;
    }
    seen.push_back(item.name);
  }
  // The three top menus, eight Set and Adjust items with their submenus, and 4 + 22 display items.
  EXPECT_EQ(seen.size(), 3u + 2 * (2 + 6) + 2 + 4 + 22);
  for (std::string_view sub : kGroupParamSubmenus) EXPECT_EQ(std::count(seen.begin(), seen.end(), sub), 1) << sub;
}

TEST_F(GroupsWindowTest, ActivationResetsTheWindowAndAsksBeforeDroppingChanges) {
  // From here to the armed modes, the test puts in place the things that the activation has to
  // reset.
  s.model.Header.DistanceUnit = kDistanceKilometres;
  s.sys.SysHeader.VocabularySet = 2;
  maps.Flags.SisBarsOn = maps.Flags.BarriersOn = false;
  w.controls.cmdShowSisBar = "Show Sis Bar";
  w.FacInfoCode = 2;
  w.SecInfoCode = 5;
  w.controls.lblDisplayFac = "Curve is displayed";
  w.builder.CurrentGrpNo = 7;
  ArmAll();
  w.builder.facGrpChanged = true;
  // Answering No drops the changes, and the activation goes on.
  ui.Answer(Answer::No);
  EXPECT_TRUE(w.Activate());
  // Unsaved changes are offered for saving first.
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{kSaveQuestion});
  EXPECT_FALSE(w.builder.facGrpChanged || w.builder.secGrpChanged);
  EXPECT_EQ(w.builder.CurrentGrpNo, 0);
  // The two trailing spaces are part of the caption.
  EXPECT_EQ(w.GridLabel, "KM Grid  ");
  EXPECT_TRUE(maps.Flags.SisBarsOn && maps.Flags.BarriersOn);
  EXPECT_EQ(w.controls.cmdShowSisBar, "Hide Sis Bar");
  EXPECT_EQ(w.controls.cmdHideBar, "Hide Barriers");
  EXPECT_TRUE(w.builder.controls.optFacil);
  // Entries 0 to 75, so the index of an entry is the group number; -1 means that nothing is
  // chosen.
  ASSERT_EQ(w.builder.controls.CmbGrpList.size(), 76u);
  EXPECT_EQ(w.builder.controls.CmbGrp, -1);
  EXPECT_TRUE(ArmedModes().empty());
  const GroupControls& g = w.builder.controls;
  EXPECT_FALSE(g.mnuSetParamFacil || g.mnuSetParamSector || g.mnuAdjParamFacil || g.mnuAdjParamSector);
  EXPECT_EQ(w.controls.cmdSetCurve, "Set Group Norm");
  const std::vector<std::pair<std::string, std::string>> set2{
      {"mnuSetPFcurve", "&Norm"}, {"mnuSetPFdraw", "% &Explained"}, {"mnuSetPSFloat", "&Noise"},
      {"mnuAdjPFCurve", "&Norm"}, {"mnuAdjPFDraw", "% &Explained"}, {"mnuAdjPSFloat", "&Noise"},
      {"mnuDisPFCurve", "&Norm"}, {"mnuDisPFDraw", "% &Explained"}, {"mnuDisPSfloat", "&Noise"}};
  // Lists just the items whose caption depends on the vocabulary, in menu order.
  EXPECT_EQ(w.controls.menuCaptions, set2);
  EXPECT_TRUE(w.controls.lblDisplayFac.empty());
  // Codes are not negative, so a sum of 0 means that both are 0.
  EXPECT_EQ(w.FacInfoCode + w.SecInfoCode, 0);

  // A ring group in the making leaves everything alone.
  w.builder.RingGrpBusy = true;
  // Changes are pending but no answer is queued: the activation must return before it asks.
  w.builder.facGrpChanged = true;
  w.builder.CurrentGrpNo = 3;
  w.FacInfoCode = 1;
  EXPECT_FALSE(w.Activate());
  EXPECT_EQ(w.builder.CurrentGrpNo, 3);
  EXPECT_EQ(w.FacInfoCode, 1);
  EXPECT_TRUE(ui.AllAnswersUsed());
  // Set 1 puts the design captions back.
  w.builder.RingGrpBusy = false;
  // Cleared so that this activation has nothing to ask about.
  w.builder.facGrpChanged = false;
  s.sys.SysHeader.VocabularySet = 1;
  w.Activate();
  EXPECT_EQ(w.controls.cmdSetCurve, "Set Group Curve");
  EXPECT_EQ(w.controls.menuCaptions[0], (std::pair<std::string, std::string>{"mnuSetPFcurve", "&Curve"}));
}

// The map commands: which ask to save, which modes they disarm, whether they redraw, and the
// tail that follows the redraw (labels, then the marks; Full View marks first).
TEST_F(GroupsWindowTest, MapCommandsTable) {
  using M = GroupMode;
  // One row for each command. The member function pointer lets a single loop run them all from the
  // same starting state.
  struct Row {
    const char* name;
    void (GroupsWindow::*command)();
    // Whether the command asks to save, which the row answers with No.
    bool prompts;
    std::vector<M> armedAfter;  // with every mode armed before
    bool redraws;
    // What follows the redraw, in order; "mark" means that the group was marked by the end.
    std::vector<std::string> tail;
  };
  const std::vector<std::string> labelsThenMarks{"fac1", "sec2", "mark"};
  const std::vector<Row> rows{
      // Zoom In disarms itself when armed (no prompt then).
      {"Zoom In", &GroupsWindow::cmdZoomClick, false, {M::MoveMap, M::Rect, M::AddItem, M::DelItem}, false, {}},
      {"Zoom Out",
       &GroupsWindow::cmdZoomOutClick,
       false,
       {M::MoveMap, M::Zoom, M::Rect, M::AddItem, M::DelItem},
       true,
       labelsThenMarks},
      {"Full View",
       &GroupsWindow::cmdFullViewClick,
       true,
       {M::AddItem, M::DelItem},
       true,
       {"fac1 after marks", "sec2 after marks", "mark"}},
      {"Move Map", &GroupsWindow::cmdMoveMapClick, true, {M::Zoom, M::Rect, M::AddItem, M::DelItem}, false, {}},
      {"grid", &GroupsWindow::cmdGridClick, true, {}, true, labelsThenMarks},
      {"Redraw",
       &GroupsWindow::cmdRedrawClick,
       false,
       {M::MoveMap, M::Zoom, M::Rect, M::AddItem, M::DelItem},
       true,
       labelsThenMarks},
      {"Sis Bar",
       &GroupsWindow::cmdShowSisBarClick,
       true,
       {M::MoveMap, M::Zoom, M::Rect, M::AddItem, M::DelItem},
       true,
       labelsThenMarks},
      {"Mod Map (before)", &GroupsWindow::BeforeModMap, false, {}, false, {}},
      {"Mod Map (after)",
       &GroupsWindow::AfterModMap,
       false,
       {M::MoveMap, M::Zoom, M::Rect, M::AddItem, M::DelItem},
       true,
       labelsThenMarks},
      {"Print (before)", &GroupsWindow::BeforePrint, false, {M::AddItem, M::DelItem}, false, {}},
      {"Print (redraw)",
       &GroupsWindow::RedrawForPrint,
       false,
       {M::MoveMap, M::Zoom, M::Rect, M::AddItem, M::DelItem},
       true,
       labelsThenMarks},
  };
  // The rows and the button table list the modes in different orders, so both sides are sorted
  // before they are compared.
  auto sorted = [](std::vector<M> v) {
    std::sort(v.begin(), v.end());
    return v;
  };
  w.Activate();
  for (const Row& r : rows) {
    // Zoom Out and Full View change the view, so it is set again for each row.
    View(-5, 5, 5, -5, 10);
    w.FacInfoCode = 1;
    w.SecInfoCode = 2;
    ChooseUnmarked();
    w.builder.facGrpChanged = true;
    ArmAll();
    labels.log.clear();
    host.layers.clear();
    // An answer is queued just for the commands that ask, so a missing question shows up in the
    // last check of the test.
    if (r.prompts) ui.Answer(Answer::No);
    (w.*r.command)();
    // Added after the command has ended, so it is last in any case. The true order is shown by the
    // "after marks" ending of the label entries.
    if (Marked()) labels.log.push_back("mark");
    EXPECT_EQ(ui.TakeTexts(), r.prompts ? std::vector<std::string>{kSaveQuestion} : std::vector<std::string>{})
        << r.name;
    // The No clears the changed flag, while a command that does not ask must leave it set.
    EXPECT_EQ(w.builder.facGrpChanged, !r.prompts) << r.name;
    EXPECT_EQ(sorted(ArmedModes()), sorted(r.armedAfter)) << r.name;
    EXPECT_EQ(!host.layers.empty(), r.redraws) << r.name;
    EXPECT_EQ(labels.log, r.tail) << r.name;
  }
  // Without a group number chosen the tail draws no marks.
  w.builder.controls.CmbGrp = 0;
  w.builder.CurrentGrpNo = 0;
  w.FacInfoCode = w.SecInfoCode = 0;
  labels.log.clear();
  w.cmdRedrawClick();
  EXPECT_TRUE(labels.log.empty());
  EXPECT_EQ(w.builder.CurrentGrpNo, 0);
  EXPECT_TRUE(ui.AllAnswersUsed());
}

TEST_F(GroupsWindowTest, ZoomInAsksToSaveArmsAndRefusesWhileStreetsAreDrawn) {
  w.SetArmed(GroupMode::AddItem, true);
  w.builder.secGrpChanged = true;
  ui.Answer(Answer::No);
  w.cmdZoomClick();
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{kSaveQuestion});
  EXPECT_FALSE(w.builder.secGrpChanged);
  // Arming the zoom also disarmed AddItem.
  EXPECT_EQ(ArmedModes(), std::vector<GroupMode>{GroupMode::Zoom});
  // The second click switches the mode off again, and no answer is needed for it.
  w.cmdZoomClick();
  EXPECT_TRUE(ArmedModes().empty());
  // While this is set both commands must refuse before they arm a mode or draw a layer.
  maps.DrawingStreets = true;
  for (auto command : {&GroupsWindow::cmdZoomClick, &GroupsWindow::cmdFullViewClick}) {
    ui.Answer(Answer::OK);
    host.layers.clear();
    (w.*command)();
    EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{kDrawingStreetsRefusal});
    EXPECT_FALSE(maps.ZoomMode);
    EXPECT_TRUE(host.layers.empty());
  }
}

TEST_F(GroupsWindowTest, TheZoomRectangleBecomesASquareOfItsLongerSide) {
  struct Case {
    float w, h;
    const char* message;
  };
  // The longer side decides: 0.09 is too small, yet 0.1 by 0.01 is accepted. A size of 0 by 0
  // counts as a click and gets its own message.
  const Case cases[] = {
      {2, 1, nullptr}, {0.09F, 0.05F, kZoomTooSmall}, {0.1F, 0.01F, nullptr}, {0, 0, kZoomNoLocation}};
  w.Activate();
  for (const Case& c : cases) {
    View(-50, 50, 50, -50, 100);
    ChooseUnmarked();
    w.cmdZoomClick();
    if (c.message) ui.Answer(Answer::OK);
    // Drags from the lower right to the upper left around (10, 20), so the corners arrive in
    // reverse order.
    w.Press(10 + c.w / 2, 20 - c.h / 2, true);
    w.Move(10, 20, true);
    w.Release(10 - c.w / 2, 20 + c.h / 2, true);
    // The zoom mode ends after one rectangle, whether it was accepted or refused.
    EXPECT_FALSE(maps.ZoomMode);
    if (c.message) {
      EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{c.message});
      EXPECT_EQ(maps.MapWidth, 100);
      EXPECT_FALSE(Marked());
      continue;
    }
    const float side = std::max(c.w, c.h);
    EXPECT_NEAR(maps.MapWidth, side, 1e-5);
    // A rectangle of 2 by 1 gives a view 2 wide, centred on the middle of the rectangle.
    EXPECT_NEAR(maps.View.Right - maps.View.Left, side, 1e-5);
    EXPECT_NEAR((maps.View.Top + maps.View.Bottom) / 2, 20, 1e-5);
    EXPECT_TRUE(Marked());
  }
  const auto boxes = canvas.Calls(CanvasOp::Box);
  ASSERT_FALSE(boxes.empty());
}

TEST_F(GroupsWindowTest, AClickWithoutADragOnLatitudeAndLongitudeSaysHowToZoom) {
  s.model.Header.Coordinates = kCoordinatesLatLong;
  // More digits than single precision can hold. Should one of the two points be rounded and the
  // other not, the click would look like a tiny drag.
  const double x = -89.701234567;
  const double y = 38.654321987;
  // One degree wide while the map width is 50, so the two numbers cannot be taken for each other.
  View(-90.2F, 39.1F, -89.2F, 38.1F, 50);
  w.Activate();
  ChooseUnmarked();
  w.cmdZoomClick();
  ui.Answer(Answer::OK);
  w.Press(x, y, true);
  w.Release(x, y, true);
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{kZoomNoLocation});
  EXPECT_EQ(maps.MapWidth, 50);
  EXPECT_EQ(maps.View.Left, -90.2F);
}

TEST_F(GroupsWindowTest, ZoomOutGrowsBy125PercentWithinItsLimits) {
  // 80 * 1.25 = 100 is still allowed; 81 * 1.25 = 101.25 is not, and the width stays at 81.
  for (float width : {80.0F, 81.0F}) {
    View(0, width, width, 0, width);
    if (width > 80) ui.Answer(Answer::OK);
    w.cmdZoomOutClick();
    EXPECT_FLOAT_EQ(maps.MapWidth, width > 80 ? width : 100) << width;
  }
  // One message from two passes, the one for 81.
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{kZoomOutRange});
}

TEST_F(GroupsWindowTest, PanRedrawsAtEachMoveOnlyBelowFiftySectors) {
  // The last count that redraws during the drag and the first that waits for the release.
  for (int sectors : {49, 50}) {
    std::vector<MapPoint> points(static_cast<size_t>(sectors), MapPoint{5, 5});
    BuildMapModel(s, {{0, 0}}, points);
    View(0, 10, 10, 0, 10);
    w.cmdMoveMapClick();
    ASSERT_TRUE(w.Armed(GroupMode::MoveMap));
    EXPECT_EQ(w.controls.pointer, PathPointer::Pan);
    w.Press(5, 5, true);
    host.layers.clear();
    w.Move(6, 7, true);
    EXPECT_EQ(host.layers.empty(), sectors >= 50) << sectors;
    // The map follows the pointer, so moving right by 1 shifts the left edge from 0 to -1.
    EXPECT_FLOAT_EQ(maps.View.Left, sectors < 50 ? -1 : 0) << sectors;
    host.layers.clear();
    // Below fifty the view has already shifted by (-1, -2), so the same spot on the screen now
    // reads (5, 5). With fifty it has not moved yet, and the spot still reads (6, 7).
    w.Release(sectors < 50 ? 5 : 6, sectors < 50 ? 5 : 7, true);
    EXPECT_FALSE(host.layers.empty());
    EXPECT_FLOAT_EQ(maps.View.Left, -1) << sectors;
    EXPECT_FLOAT_EQ(maps.View.Bottom, -2) << sectors;
    // Unlike the zoom, panning stays armed after the release, until its button is clicked again.
    EXPECT_TRUE(w.Armed(GroupMode::MoveMap));
    w.cmdMoveMapClick();
    EXPECT_EQ(w.controls.pointer, PathPointer::Arrow);
  }
}

TEST_F(GroupsWindowTest, TheGridCaptionNamesWhatTheMapShows) {
  maps.Flags.GridOn = true;
  // The caption for the grid comes from this label, which the activation sets according to the
  // distance unit.
  w.GridLabel = "Mile Grid";
  EXPECT_EQ(w.controls.cmdGrid, "grid");
  w.cmdGridClick();
  EXPECT_EQ(w.controls.cmdGrid, "Ruler");
  EXPECT_FALSE(maps.Flags.GridOn);
  w.cmdGridClick();
  EXPECT_EQ(w.controls.cmdGrid, "Mile Grid");
  EXPECT_TRUE(maps.Flags.GridOn);
}

TEST_F(GroupsWindowTest, SisterBarsAndBarriersToggleWithTheirCaptions) {
  maps.Flags.SisBarsOn = true;
  w.cmdShowSisBarClick();
  EXPECT_EQ(w.controls.cmdShowSisBar, "Show Sis Bar");
  EXPECT_FALSE(maps.Flags.SisBarsOn);
  w.cmdShowSisBarClick();
  EXPECT_EQ(w.controls.cmdShowSisBar, "Hide Sis Bar");

  // Two barriers of one segment each, so two lines are expected per click.
  AddBarrier(s, 100, 0, 0, 1, 1);
  AddBarrier(s, 200, 2, 2, 3, 3);
  maps.Flags.BarriersOn = true;
  canvas.calls.clear();
  w.cmdHideBarClick();
  EXPECT_EQ(w.controls.cmdHideBar, "Show Barriers");
  EXPECT_FALSE(maps.Flags.BarriersOn);
  const auto hidden = canvas.Calls(CanvasOp::Line);
  ASSERT_EQ(hidden.size(), 2u);
  // Hiding paints the lines over in white.
  for (const CanvasCall& c : hidden) EXPECT_EQ(c.colour, kRgbWhite);
  canvas.calls.clear();
  w.cmdHideBarClick();
  EXPECT_EQ(w.controls.cmdHideBar, "Hide Barriers");
  EXPECT_TRUE(maps.Flags.BarriersOn);
  const auto shown = canvas.Calls(CanvasOp::Line);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].colour, (Rgb{255, 0, 255}));
}

// The window and the builder keep separate drag positions. The armed mode decides which of them
// receives the mouse, and the other must not move.
TEST_F(GroupsWindowTest, TheRectangleModeIsTheGroupInHandsTheViewModesTheWindows) {
  w.SetArmed(GroupMode::Rect, true);
  w.Press(0, 0, true);
  w.Move(1, 1, true);
  EXPECT_EQ(w.builder.dragLastX, 1);
  EXPECT_EQ(w.dragLastX, 0);
  w.Release(2, 2, true);
  // The rectangle mode outlasts the release, so it is switched off by hand before the zoom is
  // tried.
  EXPECT_TRUE(w.Armed(GroupMode::Rect));
  w.SetArmed(GroupMode::Rect, false);
  w.cmdZoomClick();
  w.Press(3, 3, true);
  w.Move(4, 4, true);
  EXPECT_EQ(w.dragLastX, 4);
  // Still the 1 from the first drag.
  EXPECT_EQ(w.builder.dragLastX, 1);
}

TEST_F(GroupsWindowTest, ExitStopsTheStreetsAsksToSaveAndTheCloseBoxUnloads) {
  w.Activate();
  // A caption other than the design one, to tell leaving the window from unloading it.
  w.controls.cmdGrid = "Ruler";
  w.builder.controls.cmdSetCurveVisible = true;
  w.builder.controls.mnuSetParamFacil = true;
  w.SetArmed(GroupMode::AddItem, true);
  w.builder.facGrpChanged = true;
  ui.Answer(Answer::No);
  // False leaves the window loaded: modes and parameter controls are reset, but captions stay.
  w.Exit(false);
  EXPECT_TRUE(maps.StopDrawing);
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{kSaveQuestion});
  EXPECT_TRUE(ArmedModes().empty());
  EXPECT_FALSE(w.builder.controls.cmdSetCurveVisible);
  EXPECT_FALSE(w.builder.controls.mnuSetParamFacil);
  EXPECT_EQ(w.controls.cmdGrid, "Ruler");
  w.FacInfoCode = 3;
  // True is the close box. The window is unloaded, so the caption and the display code go back to
  // their starting values. The changes were dropped above, so nothing is asked.
  w.Exit(true);
  EXPECT_EQ(w.controls.cmdGrid, "grid");
  EXPECT_EQ(w.FacInfoCode, 0);
}

}  // namespace
}  // namespace tavri
