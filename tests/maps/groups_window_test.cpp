#include "maps/groups_window.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "map_test_model.h"
#include "maps/display_openings.h"
#include "maps/map_picture.h"
#include "session/session.h"
#include "support/recording_canvas.h"
#include "support/scripted_ui.h"

namespace tavri {
namespace {

// Records what the group building and the labels are asked for after each redraw.
class Calls : public GroupTools, public GroupLabelTails {
 public:
  void MarkGrp() override { log.push_back("mark"); }
  void SaveGroupChanges() override {
    log.push_back("save");
    if (owner) owner->facGrpChanged = owner->secGrpChanged = false;
  }
  void Handle(GroupMode mode, MouseStage stage, double, double) override {
    log.push_back("tool" + std::to_string(static_cast<int>(mode)) + "/" + std::to_string(static_cast<int>(stage)));
  }
  void DrawFacInfo(int code) override { log.push_back("fac" + std::to_string(code)); }
  void DrawSecInfo(int code) override { log.push_back("sec" + std::to_string(code)); }
  std::vector<std::string> log;
  GroupsWindow* owner = nullptr;
};

struct GroupsWindowTest : ::testing::Test {
  GroupsWindowTest() {
    BuildMapModel(s, {{0, 0}, {3, 4}}, {{10, 0}, {5, 5}});
    Notices notices;
    SetFullView(s.model, maps, notices);
    View(-5, 5, 5, -5, 10);
    calls.owner = &w;
    w.SetGroupTools(&calls);
    w.SetLabelTails(&calls);
  }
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
  std::vector<GroupMode> ArmedModes() const {
    std::vector<GroupMode> out;
    for (const auto& [mode, button] : kGroupModeButtons)
      if (w.Armed(mode)) out.push_back(mode);
    return out;
  }

  Session s;
  MapState maps;
  ScriptedUi ui;
  RecordingCanvas canvas{1000, 1000, 1};
  MapPicture pic{canvas};
  FakeMapHost host;
  GroupsWindow w{s, maps, ui, pic, host};
  Calls calls;
};

TEST(GroupsLayoutTest, PictureLimitedByHeightOrByTheRoomForThreeButtonWidths) {
  auto find = [](const auto& layout, const std::string& name) {
    for (const auto& [n, r] : layout)
      if (n == name) return r;
    ADD_FAILURE() << name;
    return TwipRect{};
  };
  // Wide window: the height decides; the picture stands at the top.
  const auto wide = GroupsLayout(20000, 9000);
  EXPECT_EQ(find(wide, "Picture1"), (TwipRect{800, 10, 7990, 7990}));
  const TwipRect f1 = find(wide, "Frame1");
  EXPECT_EQ(f1.Left, 7990 + 1000);
  EXPECT_EQ(f1.Top, 10);
  const TwipRect lbl = find(wide, "LblGrp");
  EXPECT_EQ(lbl.Top, f1.Top + f1.Height + 345);
  EXPECT_EQ(lbl.Left, f1.Left + 120);
  const TwipRect cmb = find(wide, "CmbGrp");
  EXPECT_EQ(cmb.Top, f1.Top + f1.Height + 225);
  EXPECT_EQ(cmb.Left, lbl.Left + 1440);
  const TwipRect fac = find(wide, "lblDisplayFac");
  const TwipRect sec = find(wide, "lblDisplaySec");
  EXPECT_EQ(fac.Top, lbl.Top + lbl.Height + 50);
  EXPECT_EQ(sec.Top, fac.Top + fac.Height + 50);
  EXPECT_EQ(find(wide, "lblNote").Top, sec.Top + sec.Height + 50);
  const TwipRect f3 = find(wide, "Frame3");
  EXPECT_EQ(f3.Top, 9000 - (f3.Height + 1200));
  const TwipRect f2 = find(wide, "Frame2");
  EXPECT_EQ(f2.Top, f3.Top - (f2.Height + 200));
  const TwipRect print = find(wide, "cmdPrint");
  EXPECT_EQ(print.Left, f3.Left + f3.Width + 100);
  EXPECT_EQ(print.Top, f3.Top);
  EXPECT_EQ(find(wide, "cmdExit"), (TwipRect{print.Left, f3.Top + print.Height + 100, print.Width, print.Height}));
  // Narrow window: the room for three button widths decides; the picture sits at the bottom.
  const GroupsDesignSizes d;
  const int n = 10000 - (3 * d.cmdZoomWidth + 800 + 350);
  EXPECT_EQ(find(GroupsLayout(10000, 9000), "Picture1"), (TwipRect{800, 9000 - (n + 1000), n, n}));
}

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
  s.model.Header.DistanceUnit = kDistanceKilometres;
  s.sys.SysHeader.VocabularySet = 2;
  maps.Flags.SisBarsOn = maps.Flags.BarriersOn = false;
  w.controls.cmdShowSisBar = "Show Sis Bar";
  w.FacInfoCode = 2;
  w.SecInfoCode = 5;
  w.controls.lblDisplayFac = "Curve is displayed";
  w.CurrentGrpNo = 7;
  w.controls.optFacil = false;
  ArmAll();
  w.facGrpChanged = true;
  ui.Answer(Answer::Yes);
  w.Activate();
  // Unsaved changes are offered for saving first.
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{kSaveChangesQuestion});
  EXPECT_EQ(calls.log, std::vector<std::string>{"save"});
  EXPECT_FALSE(w.facGrpChanged || w.secGrpChanged);
  EXPECT_EQ(w.CurrentGrpNo, 0);
  EXPECT_EQ(w.GridLabel, "KM Grid  ");
  EXPECT_TRUE(maps.Flags.SisBarsOn && maps.Flags.BarriersOn);
  EXPECT_EQ(w.controls.cmdShowSisBar, "Hide Sis Bar");
  EXPECT_EQ(w.controls.cmdHideBar, "Hide Barriers");
  EXPECT_EQ(w.facMarked.size(), 2u);
  EXPECT_EQ(w.secMarked.size(), 2u);
  EXPECT_TRUE(w.controls.optFacil);
  ASSERT_EQ(w.controls.CmbGrp.size(), 76u);
  EXPECT_EQ(w.controls.CmbGrp[0], " ");
  EXPECT_EQ(w.controls.CmbGrp[75], "75");
  EXPECT_EQ(w.controls.CmbGrpIndex, -1);
  EXPECT_TRUE(ArmedModes().empty());
  EXPECT_EQ(w.controls.submenuEnabled, (std::array<bool, 4>{}));
  EXPECT_EQ(w.controls.cmdSetCurve, "Set Group Norm");
  const std::vector<std::pair<std::string, std::string>> set2{
      {"mnuSetPFcurve", "&Norm"}, {"mnuSetPFdraw", "% &Explained"}, {"mnuSetPSFloat", "&Noise"},
      {"mnuAdjPFCurve", "&Norm"}, {"mnuAdjPFDraw", "% &Explained"}, {"mnuAdjPSFloat", "&Noise"},
      {"mnuDisPFCurve", "&Norm"}, {"mnuDisPFDraw", "% &Explained"}, {"mnuDisPSfloat", "&Noise"}};
  EXPECT_EQ(w.controls.menuCaptions, set2);
  EXPECT_TRUE(w.controls.lblDisplayFac.empty());
  EXPECT_EQ(w.FacInfoCode + w.SecInfoCode, 0);

  // No forgets the changes; a ring group in the making leaves everything alone.
  w.secGrpChanged = true;
  ui.Answer(Answer::No);
  w.Activate();
  EXPECT_FALSE(w.secGrpChanged);
  calls.log.clear();
  w.RingGrpBusy = true;
  w.facGrpChanged = true;
  w.CurrentGrpNo = 3;
  w.Activate();
  EXPECT_EQ(w.CurrentGrpNo, 3);
  EXPECT_TRUE(w.facGrpChanged);
  EXPECT_TRUE(ui.AllAnswersUsed());
  // Set 1 puts the design captions back.
  w.RingGrpBusy = false;
  w.facGrpChanged = false;
  s.sys.SysHeader.VocabularySet = 1;
  w.Activate();
  EXPECT_EQ(w.controls.cmdSetCurve, "Set Group Curve");
  EXPECT_EQ(w.controls.menuCaptions[0], (std::pair<std::string, std::string>{"mnuSetPFcurve", "&Curve"}));
}

TEST_F(GroupsWindowTest, TheFacilityOptionDoesNothingWhileARingGroupIsMadeTheSectorOneRuns) {
  w.Activate();
  w.controls.CmbGrpIndex = 4;
  w.CurrentGrpNo = 4;
  w.controls.cmdSetCurveVisible = true;
  w.RingGrpBusy = true;
  w.OptFacilClick();
  EXPECT_EQ(w.CurrentGrpNo, 4);
  w.OptSectorClick();
  EXPECT_EQ(w.CurrentGrpNo, 0);
  EXPECT_EQ(w.controls.CmbGrpIndex, -1);
  EXPECT_FALSE(w.controls.cmdSetCurveVisible);
}

// The map commands: which ask to save, which modes they disarm, whether they redraw, and the
// tail that follows the redraw (labels, then the marks; Full View marks first).
TEST_F(GroupsWindowTest, MapCommandsTable) {
  using M = GroupMode;
  struct Row {
    const char* name;
    void (GroupsWindow::*command)();
    bool prompts;
    std::vector<M> armedAfter;  // with every mode armed before
    bool redraws;
    std::vector<std::string> tail;
  };
  const std::vector<std::string> labelsThenMarks{"fac1", "sec2", "mark"};
  const std::vector<Row> rows{
      // Zoom In disarms itself when armed (no prompt then).
      {"Zoom In", &GroupsWindow::cmdZoomClick, false, {M::MoveMap, M::Rect, M::AddItem, M::DelItem}, false, {}},
      {"Zoom Out", &GroupsWindow::cmdZoomOutClick, false, {M::MoveMap, M::Zoom, M::Rect, M::AddItem, M::DelItem}, true,
       labelsThenMarks},
      {"Full View", &GroupsWindow::cmdFullViewClick, true, {M::AddItem, M::DelItem}, true, {"mark", "fac1", "sec2"}},
      {"Move Map", &GroupsWindow::cmdMoveMapClick, true, {M::Zoom, M::Rect, M::AddItem, M::DelItem}, false, {}},
      {"grid", &GroupsWindow::cmdGridClick, true, {}, true, labelsThenMarks},
      {"Redraw", &GroupsWindow::cmdRedrawClick, false, {M::MoveMap, M::Zoom, M::Rect, M::AddItem, M::DelItem}, true,
       labelsThenMarks},
      {"Sis Bar", &GroupsWindow::cmdShowSisBarClick, true, {M::MoveMap, M::Zoom, M::Rect, M::AddItem, M::DelItem}, true,
       labelsThenMarks},
      {"Mod Map (before)", &GroupsWindow::BeforeModMap, false, {}, false, {}},
      {"Mod Map (after)", &GroupsWindow::AfterModMap, false, {M::MoveMap, M::Zoom, M::Rect, M::AddItem, M::DelItem},
       true, labelsThenMarks},
      {"Print (before)", &GroupsWindow::BeforePrint, false, {M::AddItem, M::DelItem}, false, {}},
      {"Print (redraw)", &GroupsWindow::RedrawForPrint, false, {M::MoveMap, M::Zoom, M::Rect, M::AddItem, M::DelItem},
       true, labelsThenMarks},
  };
  auto sorted = [](std::vector<M> v) {
    std::sort(v.begin(), v.end());
    return v;
  };
  for (const Row& r : rows) {
    View(-5, 5, 5, -5, 10);
    w.FacInfoCode = 1;
    w.SecInfoCode = 2;
    w.controls.CmbGrpIndex = 3;
    w.facGrpChanged = true;
    ArmAll();
    calls.log.clear();
    host.layers.clear();
    if (r.prompts) ui.Answer(Answer::No);
    (w.*r.command)();
    EXPECT_EQ(ui.TakeTexts(), r.prompts ? std::vector<std::string>{kSaveChangesQuestion} : std::vector<std::string>{})
        << r.name;
    EXPECT_EQ(w.facGrpChanged, !r.prompts) << r.name;
    EXPECT_EQ(sorted(ArmedModes()), sorted(r.armedAfter)) << r.name;
    EXPECT_EQ(!host.layers.empty(), r.redraws) << r.name;
    EXPECT_EQ(calls.log, r.tail) << r.name;
  }
  // Without a group number chosen the tail draws no marks.
  w.controls.CmbGrpIndex = 0;
  w.FacInfoCode = w.SecInfoCode = 0;
  calls.log.clear();
  w.cmdRedrawClick();
  EXPECT_TRUE(calls.log.empty());
  EXPECT_TRUE(ui.AllAnswersUsed());
}

TEST_F(GroupsWindowTest, ZoomInAsksToSaveArmsAndRefusesWhileStreetsAreDrawn) {
  w.SetArmed(GroupMode::AddItem, true);
  w.secGrpChanged = true;
  ui.Answer(Answer::Yes);
  w.cmdZoomClick();
  EXPECT_EQ(calls.log, std::vector<std::string>{"save"});
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{kSaveChangesQuestion});
  EXPECT_EQ(ArmedModes(), std::vector<GroupMode>{GroupMode::Zoom});
  w.cmdZoomClick();
  EXPECT_TRUE(ArmedModes().empty());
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
  const Case cases[] = {{2, 1, nullptr}, {0.09F, 0.05F, kZoomTooSmall}, {0.1F, 0.01F, nullptr}, {0, 0, kZoomNoLocation}};
  w.controls.CmbGrpIndex = 2;
  for (const Case& c : cases) {
    View(-50, 50, 50, -50, 100);
    w.cmdZoomClick();
    if (c.message) ui.Answer(Answer::OK);
    calls.log.clear();
    w.Press(10 + c.w / 2, 20 - c.h / 2, true);
    w.Move(10, 20, true);
    w.Release(10 - c.w / 2, 20 + c.h / 2, true);
    EXPECT_FALSE(maps.ZoomMode);
    if (c.message) {
      EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{c.message});
      EXPECT_EQ(maps.MapWidth, 100);
      EXPECT_TRUE(calls.log.empty());
      continue;
    }
    const float side = std::max(c.w, c.h);
    EXPECT_NEAR(maps.MapWidth, side, 1e-5);
    EXPECT_NEAR(maps.View.Right - maps.View.Left, side, 1e-5);
    EXPECT_NEAR((maps.View.Top + maps.View.Bottom) / 2, 20, 1e-5);
    EXPECT_EQ(calls.log, std::vector<std::string>{"mark"});
  }
  EXPECT_EQ(canvas.Calls(CanvasOp::Box).back().mode, DrawMode::NotXor);
}

TEST_F(GroupsWindowTest, ZoomOutGrowsBy125PercentWithinItsLimits) {
  for (float width : {80.0F, 81.0F}) {
    View(0, width, width, 0, width);
    if (width > 80) ui.Answer(Answer::OK);
    w.cmdZoomOutClick();
    EXPECT_FLOAT_EQ(maps.MapWidth, width > 80 ? width : 100) << width;
  }
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{kZoomOutRange});
}

TEST_F(GroupsWindowTest, PanRedrawsAtEachMoveOnlyBelowFiftySectors) {
  for (int sectors : {49, 50}) {
    std::vector<MapPoint> points(static_cast<size_t>(sectors), MapPoint{5, 5});
    BuildMapModel(s, {{0, 0}}, points);
    View(0, 10, 10, 0, 10);
    w.controls.CmbGrpIndex = 1;
    w.cmdMoveMapClick();
    ASSERT_TRUE(w.Armed(GroupMode::MoveMap));
    EXPECT_EQ(w.controls.pointer, PathPointer::Pan);
    calls.log.clear();
    w.Press(5, 5, true);
    w.Move(6, 7, true);
    EXPECT_EQ(calls.log.size(), sectors < 50 ? 1u : 0u) << sectors;
    EXPECT_FLOAT_EQ(maps.View.Left, sectors < 50 ? -1 : 0) << sectors;
    w.Release(sectors < 50 ? 5 : 6, sectors < 50 ? 5 : 7, true);
    EXPECT_FLOAT_EQ(maps.View.Left, -1) << sectors;
    EXPECT_FLOAT_EQ(maps.View.Bottom, -2) << sectors;
    EXPECT_EQ(calls.log.back(), "mark");
    EXPECT_TRUE(w.Armed(GroupMode::MoveMap));
    w.cmdMoveMapClick();
    EXPECT_EQ(w.controls.pointer, PathPointer::Arrow);
  }
}

TEST_F(GroupsWindowTest, TheGridCaptionNamesWhatTheMapShows) {
  maps.Flags.GridOn = true;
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

  AddBarrier(s, 100, 0, 0, 1, 1);
  AddBarrier(s, 200, 2, 2, 3, 3);
  maps.Flags.BarriersOn = true;
  canvas.calls.clear();
  w.cmdHideBarClick();
  EXPECT_EQ(w.controls.cmdHideBar, "Show Barriers");
  EXPECT_FALSE(maps.Flags.BarriersOn);
  const auto hidden = canvas.Calls(CanvasOp::Line);
  ASSERT_EQ(hidden.size(), 2u);
  for (const CanvasCall& c : hidden) EXPECT_EQ(c.colour, kRgbWhite);
  canvas.calls.clear();
  w.cmdHideBarClick();
  EXPECT_EQ(w.controls.cmdHideBar, "Hide Barriers");
  EXPECT_TRUE(maps.Flags.BarriersOn);
  const auto shown = canvas.Calls(CanvasOp::Line);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].colour, (Rgb{255, 0, 255}));
}

TEST_F(GroupsWindowTest, TheGroupModesPressAndReleaseGoToTheGroupTools) {
  w.SetArmed(GroupMode::AddItem, true);
  w.Press(1, 1, true);
  w.SetArmed(GroupMode::AddItem, false);
  w.SetArmed(GroupMode::Rect, true);
  w.Press(0, 0, true);
  w.Move(1, 1, true);
  w.Release(2, 2, true);
  w.Press(0, 0, false);
  EXPECT_EQ(calls.log, (std::vector<std::string>{"tool3/0", "tool2/2"}));
  EXPECT_EQ(w.dragStartX, 0);
  EXPECT_EQ(w.dragLastX, 1);
  EXPECT_TRUE(w.Armed(GroupMode::Rect));
  EXPECT_EQ(pic.Mode(), DrawMode::Copy);
}

TEST_F(GroupsWindowTest, ExitStopsTheStreetsAsksToSaveAndTheCloseBoxUnloads) {
  w.Activate();
  w.controls.cmdGrid = "Ruler";
  w.controls.cmdSetCurveVisible = true;
  w.controls.submenuEnabled.fill(true);
  w.SetArmed(GroupMode::AddItem, true);
  w.facGrpChanged = true;
  ui.Answer(Answer::No);
  w.Exit(false);
  EXPECT_TRUE(maps.StopDrawing);
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{kSaveChangesQuestion});
  EXPECT_TRUE(ArmedModes().empty());
  EXPECT_FALSE(w.controls.cmdSetCurveVisible);
  EXPECT_EQ(w.controls.submenuEnabled, (std::array<bool, 4>{}));
  EXPECT_EQ(w.controls.cmdGrid, "Ruler");
  w.FacInfoCode = 3;
  w.Exit(true);
  EXPECT_EQ(w.controls.cmdGrid, "grid");
  EXPECT_EQ(w.FacInfoCode, 0);
  EXPECT_TRUE(w.facMarked.empty());
}

}  // namespace
}  // namespace tavri
