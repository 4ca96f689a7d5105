/*
 * Runs the Path window's commands without a screen: mode buttons, entry boxes, the route between
 * sector and facility, zoom and pan, surveys, barriers, leaving the window and saving the picture.
 * A zoom or pan changes the edges in MapState, gives the picture the new scale and redraws through
 * the host; redraw tails and edit tools then add labels and renumbering marks. A route appears
 * once both boxes have been accepted, and a redraw wipes it. The tests play the user by filling
 * and leaving a box, or by Press, Move and Release in map units.
 */
#include "maps/path_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

#include "base/notice.h"
#include "base/paths.h"
#include "base/runtime_error.h"
#include "base/sheet.h"
#include "calc/geometry.h"
#include "grids/barrier_grid.h"
#include "grids/input_grids.h"
#include "map_test_model.h"
#include "base/number_format.h"
#include "maps/drawn_model.h"
#include "maps/map_picture.h"
#include "session/session.h"
#include "support/recording_canvas.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"

namespace tavri {
namespace {

class Tabs : public GridTabs {
 public:
  void ShowTab(int tab) override { shown.push_back(tab); }
  int ShownTab() const override { return shown.empty() ? 0 : shown.back(); }
  std::vector<int> shown;
};

// The redraw tails and the renumbering marks, recorded in one list.
class Tails : public PathRedrawTails, public PathEditTools {
 public:
  void ShowFacInfo(int option) override { calls.push_back("fac" + std::to_string(option)); }
  void ShowSecInfo(int option) override { calls.push_back("sec" + std::to_string(option)); }
  void RedrawRenumMarks() override { calls.push_back("marks"); }
  std::vector<std::string> calls;
};

struct PathWindowTest : ::testing::Test {
  // Planar, miles, map scale 1: a facility at (0, 0), sectors at (10, 0) and (5, 5).
  PathWindowTest() { Build({{0, 0}, {3, 4}}, {{10, 0}, {5, 5}}); }
  // May run again within a test to replace the model. The full view worked out for the model is
  // then passed on to the picture; the notices are not looked at.
  void Build(const std::vector<MapPoint>& facilities, const std::vector<MapPoint>& sectors) {
    BuildMapModel(s, facilities, sectors);
    Notices notices;
    SetFullView(s.model, maps, notices);
    View(maps.View.Left, maps.View.Top, maps.View.Right, maps.View.Bottom, maps.MapWidth);
  }
  // Sets the edges in MapState and the picture's scale together, so that the two agree when a
  // command starts. The width is given apart and need not match the edges.
  void View(float left, float top, float right, float bottom, float width) {
    maps.View.Left = left;
    maps.View.Top = top;
    maps.View.Right = right;
    maps.View.Bottom = bottom;
    maps.MapWidth = width;
    pic.Scale(left, top, right, bottom);
  }
  std::vector<CanvasCall> Lines(Rgb colour) const {
    std::vector<CanvasCall> out;
    for (const CanvasCall& c : canvas.Calls(CanvasOp::Line))
      if (c.colour == colour) out.push_back(c);
    return out;
  }
  // The facility goes first: leaving the sector box with both accepted draws the route, after
  // which the window empties the boxes again. The first facility's key reads 1.25 and the first
  // sector's 1.5.
  void Enter(const std::string& fac, const std::string& sec) {
    w.controls.txtFacil = fac;
    w.FacilLostFocus();
    w.controls.txtSector = sec;
    w.SectorLostFocus();
  }

  Session s;
  MapState maps;
  ScriptedUi ui;
  RecordingCanvas canvas{1000, 1000, 1};
  MapPicture pic{canvas};
  FakeMapHost host;
  PathWindow w{s, maps, ui, pic, host};
};

TEST(PathModes, ArmingClearsAllOthersSaveTheConventionsExceptions) {
  auto set = [](std::vector<DPMode> v) { return std::set<DPMode>(v.begin(), v.end()); };
  using M = DPMode;
  // Zoom and Move Map spare ReNum, ChgFac and ChgSec, so that work can go on after the view has
  // changed. AddBar clears these too and spares AddWt alone.
  EXPECT_EQ(set(ArmClears(M::Zoom)),
            (std::set<M>{M::AddBar, M::AddXpt, M::DelXpt, M::MoveMap, M::MoveSec, M::MoveFac, M::NewFac}));
  EXPECT_EQ(set(ArmClears(M::MoveMap)),
            (std::set<M>{M::AddBar, M::Zoom, M::MoveSec, M::MoveFac, M::NewFac, M::AddXpt, M::DelXpt}));
  EXPECT_EQ(set(ArmClears(M::AddBar)), (std::set<M>{M::ReNum, M::Zoom, M::MoveMap, M::MoveSec, M::MoveFac, M::ChgFac,
                                                    M::ChgSec, M::NewFac, M::AddXpt, M::DelXpt}));
  for (const DPModeButton& b : kDPModeButtons) {
    const auto clears = ArmClears(b.mode);
    EXPECT_EQ(std::count(clears.begin(), clears.end(), M::AddWt), 0);
    EXPECT_EQ(std::count(clears.begin(), clears.end(), b.mode), 0);
    EXPECT_EQ(b.graphical, b.mode != M::ReNum);
  }
}

TEST_F(PathWindowTest, ModeButtonsFollowTheArmingConventionAndClearDPModesItsList) {
  w.ToggleMode(DPMode::AddWt);
  w.ToggleMode(DPMode::ChgFac);
  EXPECT_EQ(w.ButtonCaption(DPMode::ChgFac), "Stop Chg");
  w.cmdZoomClick();
  // Zoom leaves Chg Facil armed; Add bar wt is cleared by no other button.
  EXPECT_TRUE(w.Armed(DPMode::Zoom) && maps.ZoomMode);
  EXPECT_TRUE(w.Armed(DPMode::ChgFac) && w.Armed(DPMode::AddWt));
  EXPECT_EQ(w.ButtonFace(DPMode::Zoom), kArmedColour);
  w.ToggleMode(DPMode::AddBar);
  EXPECT_FALSE(w.Armed(DPMode::ChgFac) || w.Armed(DPMode::Zoom));
  EXPECT_EQ(w.ButtonCaption(DPMode::ChgFac), "Chg Facil");
  EXPECT_FALSE(w.ButtonFace(DPMode::ChgFac));
  w.cmdMoveMapClick();
  EXPECT_EQ(w.controls.pointer, PathPointer::Pan);
  EXPECT_FALSE(w.Armed(DPMode::AddBar));
  w.cmdMoveMapClick();
  EXPECT_FALSE(w.Armed(DPMode::MoveMap));
  EXPECT_EQ(w.controls.pointer, PathPointer::Arrow);

  // SetArmed skips the clearing that ToggleMode does, which lets the modes be on together here.
  for (const DPModeButton& b : kDPModeButtons) w.SetArmed(b.mode, true);
  w.controls.pointer = PathPointer::Pan;
  w.ClearDPModes();
  for (const DPModeButton& b : kDPModeButtons) {
    // MoveFac and NewFac survive ClearDPModes although arming Zoom or AddBar clears them, so the
    // two lists must not be taken for the same.
    const bool stays =
        b.mode == DPMode::AddWt || b.mode == DPMode::MoveFac || b.mode == DPMode::NewFac || b.mode == DPMode::ReNum;
    EXPECT_EQ(w.Armed(b.mode), stays) << b.button;
  }
  EXPECT_EQ(w.controls.pointer, PathPointer::Arrow);
}

TEST_F(PathWindowTest, ExtraSectorOptionsTakeEightUntrimmedCharacters) {
  // A caption is the first eight characters of the name field, blanks included: "Rent" keeps four
  // blanks and "Households" loses its last two letters.
  s.model.ExtraSecColNames[1].set("Rent");
  s.model.ExtraSecColNames[2].set("Households");
  s.model.ExtraSecColNames[3].set("Parking");
  for (int n : {0, 3, 10}) {
    s.model.Header.ExtraColumnCount = static_cast<int16_t>(n);
    const auto opts = SetDPXtraSecOpts(s.model);
    for (int k = 0; k < 10; ++k) EXPECT_EQ(opts[static_cast<size_t>(k)].visible, k < n) << n << " " << k;
    if (n == 0) {
      EXPECT_EQ(opts[0].caption, "");
    }
    if (n == 3) {
      EXPECT_EQ(opts[0].caption, "Rent    ");
      EXPECT_EQ(opts[1].caption, "Househol");
      EXPECT_EQ(opts[3].caption, "");
    }
  }
  w.SetExtraSecOptions();
  // The loop ended with ten extra columns in use. Extra column 1 is option 24, so column 2's
  // caption is at 25.
  EXPECT_TRUE(w.controls.OptSecVisible[24]);
  EXPECT_EQ(w.controls.OptSec[25], "Househol");
}

TEST(PathLayoutTest, PictureLimitedByHeightOrByTheRoomForThreeButtonColumns) {
  auto find = [](const auto& layout, const std::string& name) {
    for (const auto& [n, r] : layout)
      if (n == name) return r;
    return ControlPlace{};
  };
  // Tall enough: the height decides, the picture at the top.
  const auto wide = PathLayout(24000, 12000, 24000, 15000);
  EXPECT_EQ(find(wide, "Picture1"), (ControlPlace{800, 200, 11100, 11100}));
  EXPECT_EQ(find(wide, "lblfacil").Left, 800 + 11100 + 150);
  EXPECT_EQ(find(wide, "txtFacil"), (ControlPlace{12050 + 1000, 20, 750, 350}));
  EXPECT_EQ(find(wide, "cmdExit").Left, 13050 + 750 + 200);
  EXPECT_EQ(find(wide, "cmdFacMK").Top, 15000 - 3 * 275);
  EXPECT_EQ(find(wide, "cmdZoom").Top, 15000 - 3 * 275 - 300);
  // A narrow main window: W limits it and the picture sits 700 twips above the window's bottom.
  const auto narrow = PathLayout(9000, 12000, 0, 15000);
  // The room left beside three button columns and the margins: 9000 - (2745 + 800 + 350) = 5105.
  // The top is then 15000 - 5805 = 9195.
  const int W = 9000 - (3 * 915 + 800 + 350);
  EXPECT_EQ(find(narrow, "Picture1"), (ControlPlace{800, 15000 - (W + 700), W, W}));
  // A Path window about as wide as the main window's height: the picture leaves room for the
  // fourth column of buttons, and no control ends past the window's right edge.
  for (const int pathWidth : {19200, 18000, 16500}) {
    const auto square = PathLayout(19200, 15900, pathWidth, 15000);
    int rightmost = 0;
    for (const auto& [name, r] : square) rightmost = std::max(rightmost, r.Left + r.Width);
    EXPECT_LE(find(square, "cmdDelXpt").Left + find(square, "cmdDelXpt").Width, pathWidth) << pathWidth;
    EXPECT_LE(find(square, "cmdRedraw").Left + find(square, "cmdRedraw").Width, pathWidth) << pathWidth;
    EXPECT_LE(rightmost, pathWidth) << pathWidth;
    // A lower bound, so that the right edge is not kept by a tiny picture: at 16500 it must still
    // be 10500 wide or more.
    EXPECT_GE(find(square, "Picture1").Width, pathWidth - 6000) << pathWidth;
  }
}

TEST_F(PathWindowTest, SalesPerUnitOfSizeByModelKind) {
  struct Case {
    const char* kind;
    int16_t storeClass;
    float draw, volume, observed, size, expected;
  };
  // A volume of 1000 at a draw of 50 % makes 2000, and over a size of 100 that is 20. In Tactics,
  // class 2 instead adds the draw's part of the observed volume: 200 + 1000 = 1200, so 12. A draw
  // or size of 0 gives 0 and no division; in Tactics a draw or a volume of 0.5 gives 0 as well.
  const Case cases[] = {
      {"Balance", 1, 50, 1000, 0, 100, 20}, {"Balance", 1, 0, 1000, 0, 100, 0},
      {"Balance", 1, 50, 1000, 0, 0, 0},    {"Tactics", 2, 50, 1000, 400, 100, (50.0F / 100 * 400 + 1000) / 100},
      {"Tactics", 1, 50, 1000, 0, 100, 20}, {"Tactics", 1, 0.5F, 1000, 0, 100, 0},
      {"Tactics", 1, 50, 0.5F, 0, 100, 0},
  };
  s.calc.FacilityVolume.resize(s.model.Facilities.size());
  for (const Case& c : cases) {
    s.run.ModelKind = c.kind;
    FacilityRec& f = s.model.Facilities[1];
    f.StoreClass = c.storeClass;
    f.DrawPct = c.draw;
    f.ObservedVolume = c.observed;
    s.calc.FacilityVolume[1] = c.volume;
    s.model.FacilitySize[1] = c.size;
    // Activation works the figures out again from the session, so each case is picked up without
    // building a new window.
    w.Activate();
    EXPECT_FLOAT_EQ(w.SalesPerSqFt[1], c.expected) << c.kind << " " << c.draw;
    EXPECT_EQ(w.SalesPerSqFt.size(), static_cast<size_t>(s.model.Header.MaxFacilities));
  }
  // The area unit of the model in force names the option at each activation.
  s.model.Header.AreaUnit = kAreaSquareMetres;
  w.Activate();
  EXPECT_EQ(w.controls.OptFac[6], "$/SqMt");
}

TEST_F(PathWindowTest, EntryBoxesReadKeysAsHundredthsAndKeepAnEarlierChoice) {
  s.model.Facilities[1].MapKey = 1200;
  s.model.Facilities[2].MapKey = 1250;
  // 12.001 is rounded to the hundredth, so the four texts all mean key 1200. PathFac is reset
  // before each so that an earlier hit cannot stand in for a new one.
  for (const char* text : {"12", "12.0", "12.001", " 12 "}) {
    w.PathFac = 0;
    w.controls.txtFacil = text;
    w.FacilLostFocus();
    EXPECT_EQ(w.PathFac, 1) << text;
  }
  w.controls.txtFacil = "12.5";
  w.FacilLostFocus();
  EXPECT_EQ(w.PathFac, 2);
  EXPECT_TRUE(w.FacEntered);
  // Too large for a key, no number and an unknown key end alike: one message, an empty box, and
  // the earlier choice of facility 2 kept together with its FacEntered.
  for (const char* text : {"99999999999", "abc", "7"}) {
    ui.Answer(Answer::OK);
    w.controls.txtFacil = text;
    EXPECT_FALSE(w.FacilLostFocus());
    EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{std::string(text) + " is not a valid facility id"});
    EXPECT_EQ(w.controls.txtFacil, "");
    EXPECT_EQ(w.PathFac, 2);
    EXPECT_TRUE(w.FacEntered);
  }
  // An empty box says nothing; every key released clears the modes.
  w.controls.txtSector = "";
  EXPECT_TRUE(w.SectorLostFocus());
  EXPECT_TRUE(ui.TakeTexts().empty());
  w.cmdZoomClick();
  w.KeyUpInBox();
  EXPECT_FALSE(maps.ZoomMode);
  // A closed facility is accepted.
  s.model.ClosedFlag[2] = true;
  w.controls.txtFacil = "12.5";
  w.FacilLostFocus();
  EXPECT_EQ(w.PathFac, 2);
}

TEST_F(PathWindowTest, TheRouteRoundABarrierLegByLegWithTheTotal) {
  // The barrier stands at x = 5 between the facility at (0, 0) and the sector at (10, 0), and its
  // one crosspoint is (5, 3). Each leg is therefore sqrt(25 + 9) = 5.831 long, printed as 5.83,
  // and the total is 11.662.
  BarrierRec& b = AddBarrier(s, 100, 5, -5, 5, 5);
  b.CrossCount = 1;
  b.CrossX[1] = 5;
  b.CrossY[1] = 3;
  Tails tails;
  w.SetRedrawTails(&tails);
  w.SetEditTools(&tails);
  w.FacLabelOption = 5;
  Enter("1.25", "1.5");
  EXPECT_EQ(tails.calls, std::vector<std::string>{"fac5"});
  const auto legs = Lines(Rgb{255, 190, 0});
  ASSERT_EQ(legs.size(), 2u);
  EXPECT_EQ(legs[0].penWidth, 2);
  // The route is drawn from the sector at (10, 0) to the crosspoint first, so the last leg ends at
  // the facility's x of 0.
  EXPECT_EQ(legs[0].args, (std::vector<double>{10, 0, 5, 3}));
  const auto texts = canvas.Texts();
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "5.83"), 2);
  EXPECT_EQ(canvas.FindText("5.83")->colour, (Rgb{255, 0, 255}));
  EXPECT_EQ(w.controls.lblInfo, (std::array<std::string, 3>{"Facility 1.25", "Sector 1.5", " distance = 11.662"}));
  ASSERT_EQ(w.PathLegCount, 2);
  EXPECT_EQ(w.pathLegs[1].X2, 0);
  EXPECT_TRUE(w.controls.txtFacil.empty() && w.controls.txtSector.empty());
  EXPECT_FALSE(w.FacEntered || w.SecEntered);
  EXPECT_EQ(w.controls.focus, "txtFacil");
  EXPECT_EQ(pic.DrawWidth(), 1);

  // With a map scale of 0.5 the leg labels are scaled like the total, so they add up to it.
  s.model.Header.MapScale = 0.5F;
  canvas.calls.clear();
  Enter("1.25", "1.5");
  EXPECT_EQ(w.controls.lblInfo[2], " distance = 5.831");
  const auto half = canvas.Texts();
  // Half of 5.83095 is 2.91548, hence 2.92 on a leg and 5.831 for the two together.
  EXPECT_EQ(std::count(half.begin(), half.end(), "2.92"), 2);
}

TEST_F(PathWindowTest, ZoomOutKeepsTheCentreAndItsLimits) {
  View(0, 10, 10, 0, 10);
  w.controls.txtFacil = "1.25";
  w.FacilLostFocus();
  w.controls.txtSector = "1.5";
  // Set by hand, without drawing a route, to see that zooming out drops FacEntered and keeps
  // SecEntered.
  w.SecEntered = true;
  w.FacEntered = true;
  w.cmdZoomOutClick();
  // A quarter is added to the width of 10, half of it on either side, so the centre stays at (5,
  // 5).
  EXPECT_FLOAT_EQ(maps.View.Left, -1.25F);
  EXPECT_FLOAT_EQ(maps.View.Right, 11.25F);
  EXPECT_FLOAT_EQ(maps.View.Bottom, -1.25F);
  EXPECT_FLOAT_EQ(maps.View.Top, 11.25F);
  EXPECT_FLOAT_EQ(maps.MapWidth, 12.5F);
  EXPECT_FALSE(w.FacEntered);
  EXPECT_TRUE(w.SecEntered);
  EXPECT_EQ(pic.ScaleLeft(), -1.25);

  // 80 widens to 100 and is allowed; 81 would become 101.25, so it is refused with a message and
  // the width stays.
  for (float width : {80.0F, 81.0F}) {
    View(0, width, width, 0, width);
    if (width > 80) ui.Answer(Answer::OK);
    w.cmdZoomOutClick();
    EXPECT_FLOAT_EQ(maps.MapWidth, width > 80 ? width : 100) << width;
  }
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{kZoomOutRange});
  // A model without extent has width 0: refused, nothing divided by it.
  View(0, 0, 0, 0, 0);
  ui.Answer(Answer::OK);
  w.cmdZoomOutClick();
  EXPECT_EQ(maps.MapWidth, 0);
}

// The view commands' table: refused while streets are drawn, modes cleared, redraw, labels again
// and renumbering marks again.
TEST_F(PathWindowTest, ViewCommandsTable) {
  struct Row {
    const char* name;
    void (PathWindow::*command)();
    bool refusedWhileDrawing, clearsModes, redraws, labels, marks;
  };
  const Row rows[] = {
      {"Zoom Out", &PathWindow::cmdZoomOutClick, false, false, true, true, true},
      {"Full View", &PathWindow::cmdFullViewClick, true, true, true, true, true},
      {"Redraw", &PathWindow::cmdRedrawClick, false, true, true, true, false},
      {"Fac Zoom", &PathWindow::cmdFacZoomClick, true, false, true, true, false},
      {"Sec Zoom", &PathWindow::cmdSecZoomClick, true, false, true, true, false},
      {"grid", &PathWindow::cmdGridClick, false, true, false, false, false},
      {"Mod Map", &PathWindow::AfterModMap, false, false, true, true, false},
      {"next", &PathWindow::cmdNextClick, false, false, true, false, false},
  };
  s.model.Surveys.resize(1);
  s.model.Header.SurveyCount = 1;
  Tails tails;
  w.SetRedrawTails(&tails);
  w.SetEditTools(&tails);
  for (const Row& r : rows) {
    View(-5, 5, 5, -5, 10);
    w.FacLabelOption = 2;
    w.PathFac = w.PathSec = 1;
    w.FacEntered = w.SecEntered = true;
    // The command runs twice. While streets are drawn the marked rows refuse before they ask for
    // anything, so no width is queued yet; the second run, with the logs emptied, is the one whose
    // redraw and label calls are counted.
    maps.DrawingStreets = true;
    if (r.refusedWhileDrawing) ui.Answer(Answer::OK);
    (w.*r.command)();
    EXPECT_EQ(!ui.TakeTexts().empty(), r.refusedWhileDrawing) << r.name;
    maps.DrawingStreets = false;
    tails.calls.clear();
    host.layers.clear();
    w.SetArmed(DPMode::AddBar, true);
    w.SetArmed(DPMode::ReNum, true);
    // "c Zoom" occurs in Fac Zoom and Sec Zoom but not in Zoom Out, and those two ask for a width.
    if (std::string(r.name).find("c Zoom") != std::string::npos) ui.Input("5");
    (w.*r.command)();
    EXPECT_EQ(!w.Armed(DPMode::AddBar), r.clearsModes) << r.name;
    EXPECT_EQ(!host.layers.empty(), r.redraws) << r.name;
    EXPECT_EQ(std::count(tails.calls.begin(), tails.calls.end(), "fac2"), r.labels ? 1 : 0) << r.name;
    EXPECT_EQ(std::count(tails.calls.begin(), tails.calls.end(), "marks"), r.marks ? 1 : 0) << r.name;
    EXPECT_TRUE(w.Armed(DPMode::ReNum)) << r.name;
  }
  EXPECT_TRUE(ui.AllAnswersUsed());
}

TEST_F(PathWindowTest, FacilityAndSectorZoomAskTheWidthAcross) {
  View(-5, 5, 5, -5, 10);
  ui.Answer(Answer::OK);
  w.cmdFacZoomClick();
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{kNoFacForZoom});
  EXPECT_EQ(w.controls.focus, "txtFacil");
  w.PathFac = 2;  // at (3, 4)
  w.FacEntered = true;
  w.SecEntered = true;
  // One entry per call below: 20.01 is over the limit and brings a message, abc and a cancelled
  // prompt leave the width at 10, and 20 is accepted. That puts the edges ten to either side of
  // (3, 4), so the left is -7 and the top 14.
  ui.Input("20.01").Answer(Answer::OK).Input("abc").Input(std::nullopt).Input("20");
  w.cmdFacZoomClick();
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{kFacZoomRange});
  w.cmdFacZoomClick();
  w.cmdFacZoomClick();
  EXPECT_FLOAT_EQ(maps.MapWidth, 10);
  w.cmdFacZoomClick();
  EXPECT_EQ(ui.prompts.back().prompt, kZoomAcrossPrompt);
  EXPECT_EQ(ui.prompts.back().title, kFacZoomTitle);
  EXPECT_EQ(ui.prompts.back().defaultText, "6");
  EXPECT_FLOAT_EQ(maps.MapWidth, 20);
  EXPECT_FLOAT_EQ(maps.View.Left, -7);
  EXPECT_FLOAT_EQ(maps.View.Top, 14);
  EXPECT_FALSE(w.FacEntered);
  EXPECT_TRUE(w.SecEntered);
  // Streets being drawn: the four commands refuse.
  maps.DrawingStreets = true;
  for (auto cmd : {&PathWindow::cmdZoomClick, &PathWindow::cmdFullViewClick, &PathWindow::cmdFacZoomClick,
                   &PathWindow::cmdSecZoomClick}) {
    ui.Answer(Answer::OK);
    (w.*cmd)();
    EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{kDrawingStreetsRefusal});
  }
  EXPECT_FALSE(maps.ZoomMode);
}

TEST_F(PathWindowTest, AClickWithoutADragSaysHowToZoomOnEitherKindOfCoordinates) {
  struct Case {
    int16_t coordinates;
    double x, y;  // a point that single precision cannot hold
  };
  const Case cases[] = {{kCoordinatesPlanar, 10.123456789, 20.987654321},
                        {kCoordinatesLatLong, -89.701234567, 38.654321987}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.coordinates);
    s.model.Header.Coordinates = c.coordinates;
    View(static_cast<float>(c.x - 0.5), static_cast<float>(c.y + 0.5), static_cast<float>(c.x + 0.5),
         static_cast<float>(c.y - 0.5), 30);
    const MapView before = maps.View;
    w.cmdZoomClick();
    ui.Answer(Answer::OK);
    // Press and release get the same double values. If one of them were rounded to single
    // precision before the two are compared, they would differ and the click would count as a
    // drag.
    w.Press(c.x, c.y, true);
    w.Release(c.x, c.y, true);
    EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{kZoomNoLocation});
    EXPECT_EQ(maps.View.Left, before.Left);
    EXPECT_EQ(maps.View.Top, before.Top);
    EXPECT_EQ(maps.MapWidth, 30);
  }
}

TEST_F(PathWindowTest, DraggedRectangleBecomesASquareOfItsLongerSide) {
  struct Case {
    float w, h;
    const char* message;
  };
  // The longer side decides: 0.09 by 0.05 is too small, while 0.1 by 0.01 passes. A rectangle
  // without extent gets the message of a plain click, not the one for a small area.
  const Case cases[] = {
      {2, 1, nullptr}, {0.09F, 0.05F, kZoomTooSmall}, {0.1F, 0.01F, nullptr}, {0, 0, kZoomNoLocation}};
  // Set to Solid so that the last check can tell that the transparent fill of the rubber band was
  // undone.
  pic.SetFillStyle(FillStyle::Solid);
  for (const Case& c : cases) {
    View(-50, 50, 50, -50, 100);
    w.cmdZoomClick();
    if (c.message) ui.Answer(Answer::OK);
    // From the lower right to the upper left, round (10, 20).
    w.Press(10 + c.w / 2, 20 - c.h / 2, true);
    w.Move(10, 20, true);
    w.Release(10 - c.w / 2, 20 + c.h / 2, true);
    EXPECT_FALSE(maps.ZoomMode);
    if (c.message) {
      EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{c.message});
      EXPECT_EQ(maps.MapWidth, 100);
      continue;
    }
    const float side = std::max(c.w, c.h);
    EXPECT_NEAR(maps.MapWidth, side, 1e-5);
    EXPECT_NEAR(maps.View.Right - maps.View.Left, side, 1e-5);
    EXPECT_NEAR(maps.View.Top - maps.View.Bottom, side, 1e-5);
    EXPECT_NEAR((maps.View.Top + maps.View.Bottom) / 2, 20, 1e-5);
    EXPECT_NEAR(pic.ScaleLeft(), maps.View.Left, 1e-6);
  }
  // The rubber band is drawn in not-XOR black, each box drawn twice.
  const auto boxes = canvas.Calls(CanvasOp::Box);
  ASSERT_GE(boxes.size(), 2u);
  EXPECT_EQ(boxes.back().mode, DrawMode::NotXor);
  EXPECT_EQ(boxes.back().fillStyle, FillStyle::Transparent);
  EXPECT_EQ(pic.FillStyleNow(), FillStyle::Solid);
}

// A zoom's redraw wipes the path on show like any other: no leg is drawn again, in XOR or
// otherwise, and none is counted.
TEST_F(PathWindowTest, AZoomWipesThePathAndSkipsTheRenumberingClick) {
  Enter("1.25", "1.5");
  ASSERT_EQ(w.PathLegCount, 1);
  Tails tails;
  // Connected after the route is drawn, so that the list holds nothing but the zoom's own calls.
  w.SetRedrawTails(&tails);
  w.SetEditTools(&tails);
  w.SetArmed(DPMode::ReNum, true);
  w.cmdZoomClick();
  canvas.calls.clear();
  w.Press(-1, -1, true);
  w.Release(11, 1, true);
  EXPECT_TRUE(Lines(Rgb{0, 128, 0}).empty());
  EXPECT_TRUE(Lines(Rgb{255, 190, 0}).empty());
  for (const auto& call : canvas.Calls(CanvasOp::Line)) EXPECT_NE(call.mode, DrawMode::Xor);
  EXPECT_EQ(w.PathLegCount, 0);
  EXPECT_TRUE(w.pathLegs.empty());
  EXPECT_EQ(w.controls.lblInfo, (std::array<std::string, 3>{}));
  // The release that ends the zoom is followed by a click event, which armed renumbering would
  // take as its own. The flag makes the window pass over that one click, and Click takes it down
  // again.
  EXPECT_TRUE(w.RenumClickSkip);
  EXPECT_EQ(tails.calls, std::vector<std::string>{"marks"});
  w.Click(0, 0);
  EXPECT_FALSE(w.RenumClickSkip);
}

// Every redraw that wipes the route takes the lines describing it along; a caption that a
// command writes over them (a survey's) stays.
TEST_F(PathWindowTest, TheRouteLinesGoWithTheRoute) {
  struct Row {
    const char* name;
    std::function<void()> command;
    std::array<std::string, 3> after;
  };
  s.model.Surveys.resize(1);
  s.model.Surveys[1].FacilityKey = 250;
  s.model.Header.SurveyCount = 1;
  const Row rows[] = {
      {"zoom drag",
       [&] {
         w.cmdZoomClick();
         w.Press(-1, -1, true);
         w.Release(11, 1, true);
       },
       {}},
      {"pan",
       [&] {
         w.cmdMoveMapClick();
         w.Press(0, 0, true);
         w.Release(1, 1, true);
         // A second click disarms Move Map, which a finished pan leaves armed.
         w.cmdMoveMapClick();
       },
       {}},
      {"Zoom Out", [&] { w.cmdZoomOutClick(); }, {}},
      {"Full View", [&] { w.cmdFullViewClick(); }, {}},
      {"Redraw", [&] { w.cmdRedrawClick(); }, {}},
      {"next", [&] { w.cmdNextClick(); }, {"", "", "Customer survey for facility    2.5 "}},
  };
  for (const Row& r : rows) {
    View(-5, 5, 5, -5, 10);
    Enter("1.25", "1.5");
    // Makes sure a route was on show, as empty lines afterwards would otherwise prove nothing.
    ASSERT_EQ(w.controls.lblInfo[0], "Facility 1.25") << r.name;
    r.command();
    EXPECT_EQ(w.controls.lblInfo, r.after) << r.name;
    EXPECT_TRUE(w.pathLegs.empty()) << r.name;
  }
  // Without a route on show a redraw leaves the lines as they are.
  w.controls.lblInfo[2] = "kept";
  w.cmdRedrawClick();
  EXPECT_EQ(w.controls.lblInfo[2], "kept");
}

TEST_F(PathWindowTest, PanFollowsThePointerOnlyBelowFiftySectorsAndEndsAtTheSameView) {
  for (int sectors : {49, 50}) {
    std::vector<MapPoint> points(static_cast<size_t>(sectors), MapPoint{5, 5});
    points[0] = {10, 10};
    Build({{0, 0}}, points);
    View(0, 10, 10, 0, 10);
    w.cmdMoveMapClick();
    w.Press(5, 5, true);
    // The pointer goes from (5, 5) to (6, 7), so the view has to shift by (-1, -2) to keep the
    // pressed point under it. With 49 sectors that happens during the drag, with 50 at the
    // release.
    w.Move(6, 7, true);
    // The live view moved the pressed point under the pointer; a large model's did not move.
    EXPECT_FLOAT_EQ(maps.View.Left, sectors < 50 ? -1 : 0) << sectors;
    // In the new scale the pointer reads the pressed point again.
    const double rx = sectors < 50 ? 5 : 6;
    const double ry = sectors < 50 ? 5 : 7;
    w.Release(rx, ry, true);
    EXPECT_FLOAT_EQ(maps.View.Left, -1) << sectors;
    EXPECT_FLOAT_EQ(maps.View.Bottom, -2) << sectors;
    EXPECT_TRUE(w.Armed(DPMode::MoveMap));
    w.cmdMoveMapClick();
  }
}

TEST_F(PathWindowTest, NextAndPrevStepThroughTheSurveysAndWrap) {
  ui.Answer(Answer::OK);
  w.cmdNextClick();
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{kNoSurveyData});
  EXPECT_FALSE(maps.Flags.SectorSelectionMode);
  s.model.Surveys.resize(3);
  s.model.Header.SurveyCount = 3;
  for (int16_t k = 1; k <= 3; ++k) {
    s.model.Surveys[static_cast<size_t>(k)].FacilityKey = 125 * k;
    s.model.Surveys[static_cast<size_t>(k)].RowCount = 1;
    // Survey 2 names sector 2 by its key and the other two name sector 1, so stepping from 1 to 2
    // has to clear the old flag as well as set the new one.
    s.model.Surveys[static_cast<size_t>(k)].Rows[1].SectorKey = k == 2 ? 250 : 150;
  }
  maps.Flags.ThematicMode = true;
  // No survey is current yet, so going back wraps to the last, 3; going on from there wraps to 1.
  w.cmdPrevClick();
  EXPECT_EQ(w.CurSurvey, 3);
  EXPECT_TRUE(maps.Flags.SectorSelectionMode);
  EXPECT_FALSE(maps.Flags.ThematicMode);
  w.cmdNextClick();
  EXPECT_EQ(w.CurSurvey, 1);
  w.cmdNextClick();
  EXPECT_EQ(w.CurSurvey, 2);
  EXPECT_EQ(s.model.SectorShowFlags[1], 0);
  EXPECT_EQ(s.model.SectorShowFlags[2], -1);
  EXPECT_EQ(w.controls.lblInfo[2], "Customer survey for facility    2.5 ");
  // Surveys deleted under it: prev goes to the last one there is.
  w.CurSurvey = 7;
  w.cmdPrevClick();
  EXPECT_EQ(w.CurSurvey, 3);
  EXPECT_EQ(NextSurvey(3, 3), 1);
  EXPECT_EQ(PrevSurvey(0, 3), 3);
}

TEST_F(PathWindowTest, GridButtonPaintsTheOldBackgroundOutInWhite) {
  w.GridLabel = "Mile Grid";
  maps.Flags.GridOn = true;
  w.cmdGridClick();
  // The caption names the background now on show, so it reads Ruler once the grid is off.
  EXPECT_EQ(w.controls.cmdGrid, "Ruler");
  EXPECT_FALSE(maps.Flags.GridOn);
  const auto white = Lines(kRgbWhite);
  ASSERT_EQ(white.size(), 10u);  // the grid's five lines each way
  EXPECT_EQ(white[0].penStyle, PenStyle::Dot);
  w.cmdGridClick();
  EXPECT_EQ(w.controls.cmdGrid, "Mile Grid");
  EXPECT_EQ(host.captions[0].empty(), false);
  EXPECT_EQ(pic.DrawStyle(), PenStyle::Solid);
}

TEST_F(PathWindowTest, ShowBarAndHideBarrierDrawTheSameFigure) {
  BarrierRec& a = AddBarrier(s, 100, 1, 1, 4, 4);
  a.SideX = 2;
  a.SideY = 3;
  a.Weight1 = 0.5F;
  a.Weight2 = 2;
  BarrierRec& b = AddBarrier(s, 25, 1, 4, 4, 1);
  b.SideX = 0;
  b.SideY = 3;
  b.Weight1 = 2;
  w.ShowBar();
  // Keys 100 and 25 print as 1 and 0.25, and "0.5 - 2" joins the first barrier's weights. The
  // second barrier has a Weight1 but prints its key alone.
  EXPECT_EQ(canvas.Texts(), (std::vector<std::string>{"1", "0.5 - 2", "0.25"}));
  EXPECT_EQ(Lines(Rgb{200, 200, 200}).size(), 2u);  // the second barrier's one zero: no side lines
  const size_t drawn = canvas.Calls(CanvasOp::Line).size();
  canvas.calls.clear();
  w.HideBarrier(1);
  w.HideBarrier(2);
  // Hiding means drawing the same lines and texts over in white; a line missed here would stay on
  // the map.
  EXPECT_EQ(canvas.Calls(CanvasOp::Line).size(), drawn);
  EXPECT_EQ(Lines(kRgbWhite).size(), drawn);
  for (const CanvasCall& t : canvas.Calls(CanvasOp::Text)) EXPECT_EQ(t.colour, kRgbWhite);
  maps.Flags.BarriersOn = false;
  canvas.calls.clear();
  w.ShowBar();
  EXPECT_TRUE(canvas.calls.empty());
}

// Many barriers without crosspoints: the first reminders one by one, then one box for the rest.
TEST_F(PathWindowTest, ManyBarriersWithoutCrosspointsAreTenRemindersAndOneWithTheRest) {
  // Keys 100 to 1300 read as 1 to 13. Ten reminders come one by one and the last box speaks for
  // the other 3.
  for (int k = 1; k <= 13; ++k) AddBarrier(s, 100 * k, 1, 1, 4, 4);
  Sheet spbarr;
  SetUpBarGrid(s, spbarr);
  Tabs tabs;
  w.BarriersEdited = true;
  ui.AnswerAllWith(Answer::OK);
  EXPECT_TRUE(w.Exit(&spbarr, &tabs).closed);
  const std::vector<std::string> texts = ui.TakeTexts();
  ASSERT_EQ(texts.size(), kNoticesShownOneByOne + 1);
  EXPECT_EQ(texts[0], std::string(kBarrierReminder) + "1");
  EXPECT_EQ(texts[9], std::string(kBarrierReminder) + "10");
  EXPECT_EQ(texts[10], MoreNoticesText(3));
}

TEST_F(PathWindowTest, ExitRefillsTheBarrierGridAndRemindsOfBarriersWithoutCrosspoints) {
  // Without a crosspoint, so it is the one reminded of, under its key 7; barrier 8 has one and is
  // passed over.
  AddBarrier(s, 700, 1, 1, 4, 4);
  BarrierRec& b = AddBarrier(s, 800, 1, 4, 4, 1);
  b.CrossCount = 1;
  Sheet spbarr;
  SetUpBarGrid(s, spbarr);
  Tabs tabs;
  w.BarriersEdited = true;
  w.SetArmed(DPMode::NewFac, true);
  w.SetArmed(DPMode::MoveFac, true);
  w.controls.txtFacil = "3";
  ui.Answer(Answer::OK);
  const PathExit r = w.Exit(&spbarr, &tabs);
  EXPECT_TRUE(r.closed && r.focusBarGrid);
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{std::string(kBarrierReminder) + "7"});
  EXPECT_EQ(tabs.shown, std::vector<int>{kTabBarriers});
  EXPECT_EQ(spbarr.RowCount() >= 2, true);
  EXPECT_FALSE(w.BarriersEdited);
  EXPECT_TRUE(maps.StopDrawing);
  // Leaving the window keeps NewFac armed and drops MoveFac, where ClearDPModes would have kept
  // both.
  EXPECT_TRUE(w.Armed(DPMode::NewFac));
  EXPECT_FALSE(w.Armed(DPMode::MoveFac));
  EXPECT_TRUE(w.controls.txtFacil.empty());

  // Renumbering: No keeps the window open and renumbering armed.
  w.SetArmed(DPMode::ReNum, true);
  ui.Answer(Answer::No);
  EXPECT_FALSE(w.Exit(&spbarr, &tabs).closed);
  EXPECT_EQ(ui.boxes.back().title, kExitRenumberTitle);
  EXPECT_TRUE(w.Armed(DPMode::ReNum));
  ui.Answer(Answer::Yes);
  EXPECT_TRUE(w.Exit(&spbarr, &tabs).closed);
  EXPECT_FALSE(w.Armed(DPMode::ReNum));
}

TEST_F(PathWindowTest, AReplacedModelTakesNoModeChoiceOrSurveyAlong) {
  // AddWt and NewFac are among the modes that ClearDPModes leaves armed, so this shows that a
  // replaced model drops more than that call does.
  w.SetArmed(DPMode::AddWt, true);
  w.SetArmed(DPMode::NewFac, true);
  w.PathFac = 2;
  w.FacEntered = true;
  w.CurSurvey = 4;
  w.LastFacMove = {2, 1, 1};
  w.ModelReplaced();
  for (const DPModeButton& b : kDPModeButtons) EXPECT_FALSE(w.Armed(b.mode));
  EXPECT_EQ(w.PathFac, 0);
  EXPECT_FALSE(w.FacEntered);
  EXPECT_EQ(w.CurSurvey, 0);
  EXPECT_EQ(w.LastFacMove.index, 0);
}

TEST_F(PathWindowTest, OpeningCaptionsByVocabularyAndMode) {
  s.sys.SysHeader.VocabularySet = 2;
  s.run.Vocabulary.PceWord = "PCW";
  s.run.ModelKind = "Tactics";
  s.model.Header.DistanceUnit = kDistanceKilometres;
  w.Activate();
  EXPECT_EQ(w.controls.OptFac[3], "% Expl");
  // The vocabulary's captions arrive with Open and not with Activate: the same option reads % Expl
  // before this call and % Exp after it.
  w.Open();
  EXPECT_EQ(w.controls.OptFac[3], "% Exp");
  EXPECT_EQ(w.controls.OptFac[12], "Flv rnk");
  EXPECT_EQ(w.controls.OptSec[7], "PCW");
  EXPECT_EQ(w.controls.cmdGrid, "KM Grid  ");
  EXPECT_FALSE(w.controls.moveSecEnabled);
  maps.Flags.GridOn = false;
  w.Open();
  EXPECT_EQ(w.controls.cmdGrid, "Ruler");
}

TEST(SaveMap, AsksBeforeReplacingAndLeavesAnExistingFileWholeOnFailure) {
  TempDir dir;
  ScriptedUi ui;
  // A name typed without ".bmp" gets it, so that a BMP filter lists the picture.
  const std::string target = dir.path() + "/map.bmp";
  ui.File(dir.path() + "/map");
  SaveMapPicture(ui, dir.path() + "/riverton", [] { return std::vector<uint8_t>{'B', 'M', 1, 2}; });
  ASSERT_EQ(ui.fileDialogs.size(), 1u);
  EXPECT_TRUE(ui.fileDialogs[0].overwritePrompt);
  EXPECT_EQ(ui.fileDialogs[0].filter, kSaveMapFilter);
  EXPECT_EQ(ui.fileDialogs[0].kind, FileDialogKind::Save);
  EXPECT_EQ(ReadWholeFile(target), std::string("BM\x01\x02", 4));
  ui.File(target).Answer(Answer::OK);
  // The failure comes while the picture's bytes are being made, after the target has been chosen;
  // the four bytes saved before must still be there.
  SaveMapPicture(ui, "", []() -> std::vector<uint8_t> { throw RuntimeError(kErrDiskFull); });
  EXPECT_EQ(ReadWholeFile(target), std::string("BM\x01\x02", 4));
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].title, "Error");
  EXPECT_EQ(ui.boxes[0].text.rfind(kSaveMapErrorLabel, 0), 0u);
  // A cancelled file dialog ends quietly: the error box from the step before is still the one box
  // logged.
  ui.File(std::nullopt);
  SaveMapPicture(ui, "", [] { return std::vector<uint8_t>{}; });
  EXPECT_EQ(ui.boxes.size(), 1u);
}

// After rows are deleted the window's choice follows its record by key, or goes with it: Chg Facil
// and the route never act on the store that took the deleted one's place.
TEST_F(PathWindowTest, AfterADeleteTheChosenFacilityFollowsItsKeyOrIsForgotten) {
  Build({{0, 0}, {3, 4}, {6, 1}}, {{10, 0}, {5, 5}});
  w.controls.txtFacil = MapKeyText(s.model.Facilities[3].MapKey);
  ASSERT_TRUE(w.FacilLostFocus());
  ASSERT_EQ(w.PathFac, 3);
  auto deleteFacility = [this](size_t f) {
    Model& m = s.model;
    // The records above f move down by one and the count drops, so an index held from before now
    // points at the next store. The vector keeps its size, and the old last record stays behind,
    // past the count.
    for (size_t i = f; i < static_cast<size_t>(m.Header.FacilityCount); ++i) m.Facilities[i] = m.Facilities[i + 1];
    --m.Header.FacilityCount;
  };
  DrawnModel drawn(s);
  // Notes the records as they stand. It has to run before the delete, because FacilitiesNow tells
  // where the noted records are afterwards, and once more before the second delete.
  drawn.Drawn();
  w.LastFacMove = {.index = 3, .x = 1, .y = 1};
  deleteFacility(1);
  // Facility 3 has moved down to 2, and the choice and the text in the box go with it. The last
  // move is forgotten, though its facility still exists.
  w.ModelChangedInPlace(drawn.FacilitiesNow(), drawn.SectorsNow());
  EXPECT_EQ(w.PathFac, 2);
  EXPECT_TRUE(w.FacEntered);
  EXPECT_EQ(w.controls.txtFacil, MapKeyText(s.model.Facilities[2].MapKey));
  EXPECT_EQ(w.LastFacMove.index, 0);

  drawn.Drawn();
  deleteFacility(2);
  w.ModelChangedInPlace(drawn.FacilitiesNow(), drawn.SectorsNow());
  EXPECT_EQ(w.PathFac, 0);
  EXPECT_FALSE(w.FacEntered);
  EXPECT_EQ(w.controls.txtFacil, "");
}

}  // namespace
}  // namespace tavri
