/*
 * Checks MapPictureWidget by the pixels of the image it keeps, and by the mouse events and cursor
 * it passes on. The first tests draw figures through the widget's MapPicture and count or compare
 * colours in that image. The later ones run the same steps on two pictures, one that keeps drawn
 * pixels for reuse and one whose pixel store is taken away so that it draws everything each time.
 * The second serves as the reference: after each step the images must be equal, and in the layer
 * tests so must the drawing state checked there.
 */
#include "maps/forms/map_picture_widget.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <functional>
#include <optional>

#include "maps/chain_table.h"
#include "maps/mktshare/mkt_share_display.h"
#include "session/vocabulary.h"
#include "maps/display_model.h"
#include "maps/path_labels.h"
#include "maps/path_window.h"
#include "map_test_model.h"
#include "support/scripted_ui.h"
#include "maps/map_state.h"
#include "model/model_records.h"
#include "session/session.h"

namespace tavri {
namespace {

// A 400 x 400 widget showing 0 to 100 both ways with Y upward, so one user unit is four pixels:
// user (25, 75) lands on pixel (100, 100). The Cls gives each test a white start, which the
// counting helpers rely on.
struct MapPictureWidgetTest : ::testing::Test {
  MapPictureWidgetTest() {
    widget.resize(400, 400);
    widget.show();
    pic().Scale(0, 100, 100, 0);
    pic().Cls();
  }
  MapPicture& pic() { return widget.Picture(); }
  // Compares for exact white, so even a faint remainder of an erased figure makes it false.
  bool AllWhite() const {
    const QImage& img = widget.Image();
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x)
        if (img.pixel(x, y) != qRgb(255, 255, 255)) return false;
    return true;
  }
  int Count(QRgb colour) const {
    const QImage& img = widget.Image();
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) n += img.pixel(x, y) == colour;
    return n;
  }
  MapPictureWidget widget;
};

TEST_F(MapPictureWidgetTest, RubberRectanglesDrawnTwiceRestoreThePicture) {
  pic().SetFillStyle(FillStyle::Solid);
  pic().SetFillColor(Rgb{0, 128, 0});
  pic().Circle(50, 50, 20, Rgb{0, 128, 0});
  pic().Line(0, 0, 100, 100, Rgb{255, 0, 255});
  // Boxes take the fill in effect, so without this the rectangles below would be filled and not
  // just outlined.
  pic().SetFillStyle(FillStyle::Transparent);
  // A copy of its own, because Image() refers to the picture that the following boxes draw on.
  const QImage before = widget.Image().copy();
  // Each pair undoes itself when applied twice. Xor with red flips only the red bits: the disc's
  // 0, 128, 0 becomes 255, 128, 0 and the second box turns it back. Xor with white flips all the
  // colour bits.
  for (auto [mode, colour] : {std::pair{DrawMode::NotXor, Rgb{0, 0, 0}}, std::pair{DrawMode::Xor, Rgb{255, 255, 255}},
                              std::pair{DrawMode::Xor, Rgb{255, 0, 0}}}) {
    pic().SetDrawMode(mode);
    pic().Box(20, 80, 70, 30, colour);
    // Without this check a mode that draws nothing would pass the comparison after the second box.
    EXPECT_NE(widget.Image(), before);
    pic().Box(20, 80, 70, 30, colour);
    EXPECT_EQ(widget.Image(), before);
  }
}

TEST_F(MapPictureWidgetTest, FiguresDrawnAgainInWhiteLeaveOnlyWhite) {
  BarrierRec bar;
  bar.BarrierKey = 150;
  bar.X1 = 10;
  bar.Y1 = 10;
  bar.X2 = 80;
  bar.Y2 = 60;
  bar.SideX = 30;
  bar.SideY = 70;
  bar.Weight1 = 1.5f;
  bar.Weight2 = 0.5f;
  // Crossings are numbered from 1, so the single one sits at index 1 of CrossX and CrossY.
  bar.CrossCount = 1;
  bar.CrossX[1] = 40;
  bar.CrossY[1] = 30;
  // Measured once and used by both passes, so that the erasing figures have the same size as the
  // drawn ones.
  const double h = SymbolSize(pic());
  // Both passes go through the same code with the same places, sizes and pen widths, and only the
  // colours differ. Erasing depends on that: a white figure one pixel off or one pixel thinner
  // would leave coloured pixels behind.
  auto draw = [&](bool erase) {
    pic().SetDrawWidth(2);
    DrawBarrier(bar, h, pic(), erase ? kBarrierErase : BarrierColours{});
    pic().SetDrawWidth(1);
    pic().SetFillStyle(FillStyle::Solid);
    const Rgb disc = erase ? kRgbWhite : Rgb{0, 128, 0};
    pic().SetFillColor(disc);
    pic().Circle(70, 20, h, disc);
    pic().SetForeColor(erase ? kRgbWhite : kRgbBlack);
    // Set anew on each pass, because Print leaves the pen at the left edge on the next line and
    // the white text would miss the black one.
    pic().CurrentX = 5;
    pic().CurrentY = 95;
    pic().Print("Store 12.5");
  };
  draw(false);
  // Proves that barrier, disc and text were really there; otherwise AllWhite below would hold for
  // an empty picture too.
  EXPECT_GT(Count(qRgb(255, 0, 255)), 0);
  EXPECT_GT(Count(qRgb(0, 128, 0)), 0);
  EXPECT_GT(Count(qRgb(0, 0, 0)), 0);
  draw(true);
  EXPECT_TRUE(AllWhite());
}

TEST_F(MapPictureWidgetTest, DottedAtWidthOneSolidAtWidthTwo) {
  pic().SetDrawStyle(PenStyle::Dot);
  pic().Line(0, 50, 100, 50, kRgbBlack);
  // User Y 50 is halfway up the picture, so the line runs along one pixel row, which is then
  // scanned from end to end.
  const int row = static_cast<int>(widget.View().ToDeviceY(50));
  const QImage& img = widget.Image();
  int black = 0;
  for (int x = 0; x < img.width(); ++x) black += img.pixel(x, row) == qRgb(0, 0, 0);
  // On a row of 400 pixels the dotted line must blacken more than 100 and fewer than 300, which
  // rules out both a missing line and a solid one without fixing the exact pattern.
  EXPECT_GT(black, img.width() / 4);
  EXPECT_LT(black, img.width() * 3 / 4);

  pic().Cls();
  // The test changes only the width and sets no new style, so the solid line comes from the rule
  // that patterns exist at width 1 alone.
  pic().SetDrawWidth(2);
  pic().Line(0, 50, 100, 50, kRgbBlack);
  black = 0;
  for (int x = 0; x < img.width(); ++x) black += img.pixel(x, row) == qRgb(0, 0, 0);
  // Leaves room for one pixel at an end of the line that the pen may not reach.
  EXPECT_GE(black, img.width() - 1);
}

TEST_F(MapPictureWidgetTest, ThePaintHandlerShowsTheKeptPicture) {
  // Covers pixels 40 to 160 both ways, so (100, 100) is its middle and (300, 300) lies well
  // outside it.
  pic().FilledBox(10, 90, 40, 60, Rgb{255, 0, 0});
  // Grabbing runs the widget's paint handler, so this is what is shown and not the kept image
  // itself. The conversion makes the pixels opaque RGB values that compare directly with qRgb.
  const QImage shown = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(shown.pixel(100, 100), qRgb(255, 0, 0));
  EXPECT_EQ(shown.pixel(300, 300), qRgb(255, 255, 255));
}

TEST_F(MapPictureWidgetTest, ADrawingFarOutsideThePictureIsCutNotWrapped) {
  pic().SetDrawWidth(1);
  // At four pixels to the unit the ends lie 4e12 pixels away, far more than a 32-bit integer
  // holds, so they must be clipped before they become pixel numbers.
  pic().Line(-1e12, 50, 1e12, 50, kRgbBlack);
  pic().Line(-1e12, -1e12, -1e12 + 1, 1e12, kRgbBlack);  // misses the picture
  const int row = static_cast<int>(widget.View().ToDeviceY(50));
  EXPECT_EQ(widget.Image().pixel(200, row), qRgb(0, 0, 0));
  // Exactly one full row is black: the long line reaches both edges, and neither line left a stray
  // pixel elsewhere.
  EXPECT_EQ(Count(qRgb(0, 0, 0)), widget.Image().width());
}

// Logs the calls in the order they arrive, each with its own copy of the mouse data, so that a
// test can check both order and content afterwards.
struct RecordingTool : MapTool {
  void Press(const MapMouse& m) override { log.push_back({"press", m}); }
  void Move(const MapMouse& m) override { log.push_back({"move", m}); }
  void Release(const MapMouse& m) override { log.push_back({"release", m}); }
  void Click(const MapMouse& m) override { log.push_back({"click", m}); }
  std::vector<std::pair<std::string, MapMouse>> log;
};

TEST_F(MapPictureWidgetTest, MouseEventsReachTheToolInUserCoordinates) {
  RecordingTool tool;
  widget.SetTool(&tool);
  const MapView v = widget.View();
  QTest::mousePress(&widget, Qt::LeftButton, Qt::ShiftModifier, QPoint(100, 50));
  // Qt gives a move event no button of its own and lists the held ones separately. The tool is
  // still expected to see the left button, so it has to come from the held ones.
  QMouseEvent move(QEvent::MouseMove, QPointF(120, 60), QPointF(120, 60), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&widget, &move);
  QTest::mouseRelease(&widget, Qt::LeftButton, Qt::NoModifier, QPoint(120, 60));
  // Three events make four calls, because a release is followed by a click.
  ASSERT_EQ(tool.log.size(), 4u);
  EXPECT_EQ(tool.log[0].first, "press");
  EXPECT_DOUBLE_EQ(tool.log[0].second.x, v.ToUserX(100));
  EXPECT_DOUBLE_EQ(tool.log[0].second.y, v.ToUserY(50));
  EXPECT_TRUE(tool.log[0].second.shift);
  EXPECT_EQ(tool.log[0].second.button, Qt::LeftButton);
  EXPECT_EQ(tool.log[1].first, "move");
  EXPECT_EQ(tool.log[1].second.button, Qt::LeftButton);
  EXPECT_DOUBLE_EQ(tool.log[1].second.y, v.ToUserY(60));
  EXPECT_EQ(tool.log[2].first, "release");
  EXPECT_EQ(tool.log[3].first, "click");
  // The click carries the place and modifiers of the release, not of the press: x is 120 and not
  // 100, and Shift, held only at the press, is off.
  EXPECT_DOUBLE_EQ(tool.log[3].second.x, v.ToUserX(120));
  EXPECT_FALSE(tool.log[3].second.shift);
}

TEST_F(MapPictureWidgetTest, PointerArrowHourglassOrPixmap) {
  widget.SetPointer(MapPictureWidget::Pointer::Hourglass);
  EXPECT_EQ(widget.cursor().shape(), Qt::WaitCursor);
  QPixmap hand(16, 16);
  hand.fill(Qt::black);
  widget.SetPointer(MapPictureWidget::Pointer::Custom, hand);
  EXPECT_EQ(widget.cursor().shape(), Qt::BitmapCursor);
  widget.SetPointer(MapPictureWidget::Pointer::Arrow);
  EXPECT_EQ(widget.cursor().shape(), Qt::ArrowCursor);
}

// The model's redraw on a picture that keeps it: after a route and labels drawn over it, the
// redraw puts the picture back pixel for pixel, and a route drawn then shows as on a picture
// redrawn whole; a new size or a new view draws whole again.
TEST_F(MapPictureWidgetTest, AKeptRedrawShowsWhatAWholeRedrawShows) {
  Session s;
  MapState maps;
  s.model.Header.FacilityCount = 2;
  s.model.Header.SectorCount = 3;
  s.model.Facilities.resize(2);
  s.model.FacilityTexts.resize(2);
  s.model.ClosedFlag.resize(2);
  s.model.SisterMember.resize(2);
  s.model.Sectors.resize(3);
  // The first two points are the facilities and the other three the sectors, so sector 1 takes
  // points[2], which is {40, 80}. Model records count from 1 and this array from 0.
  const float points[][2] = {{20, 30}, {70, 60}, {40, 80}, {55, 15}, {90, 90}};
  for (size_t f = 1; f <= 2; ++f) {
    s.model.Facilities[f].X = points[f - 1][0];
    s.model.Facilities[f].Y = points[f - 1][1];
    s.model.Facilities[f].MapKey = static_cast<int32_t>(100 * f);
  }
  for (size_t k = 1; k <= 3; ++k) {
    s.model.Sectors[k].X = points[k + 1][0];
    s.model.Sectors[k].Y = points[k + 1][1];
    s.model.Sectors[k].MapKey = static_cast<int32_t>(1000 + 100 * k);
  }
  // Has to agree with the Scale given to both pictures, 0 to 100 each way.
  maps.View = MapView{100, 0, 100, 0};
  maps.MapWidth = 10;
  MapPictureWidget whole;
  whole.resize(400, 400);
  whole.show();
  whole.Picture().Scale(0, 100, 100, 0);
  // Takes away the place to keep pixels, which makes this the reference picture that is drawn in
  // full each time.
  whole.Picture().SetPixelStore(nullptr);
  NoStreetReaders streets;
  class Host : public MapHost {
   public:
    explicit Host(StreetReaders& r) : r_(r) {}
    void Yield() override {}
    bool MainWindowActive() override { return false; }
    void SetPointer(MapPointer) override {}
    void SetKeyPreview(bool) override {}
    void SetGridCaption(int, const std::string&) override {}
    StreetReaders& Streets() override { return r_; }

   private:
    StreetReaders& r_;
  } host(streets);
  // Stands for what gets drawn over the redraw. It puts the width back to 1 so that the next
  // redraw starts from the same pen as the first.
  auto route = [](MapPicture& p, float x) {
    p.SetDrawWidth(2);
    p.Line(20, 30, x, 80, Rgb{255, 0, 255});
    p.CurrentX = 30;
    p.CurrentY = 50;
    p.Print("12.5");
    p.SetDrawWidth(1);
  };
  // The route's end moves on each pass, so a remnant shows up: if the redraw failed to cover the
  // line to x = 40, it would still be visible beside the one to 55.
  for (float x : {40.0f, 55.0f, 90.0f}) {
    for (MapPictureWidget* w : {&widget, &whole}) {
      DisplayModel(s, maps, MapWindow::Path, w->Picture(), host);
      route(w->Picture(), x);
    }
    EXPECT_EQ(widget.Image(), whole.Image()) << x;
  }
  // Pixels kept from before a flag change may be reused only if they match what a full drawing
  // with the new flag gives.
  maps.Flags.SecMKOn = false;
  for (MapPictureWidget* w : {&widget, &whole}) DisplayModel(s, maps, MapWindow::Path, w->Picture(), host);
  EXPECT_EQ(widget.Image(), whole.Image());
  widget.resize(300, 380);
  whole.resize(300, 380);
  // Lets pending size and paint events through, so that both pictures have their new size before
  // the redraw.
  QApplication::processEvents();
  for (MapPictureWidget* w : {&widget, &whole}) DisplayModel(s, maps, MapWindow::Path, w->Picture(), host);
  EXPECT_EQ(widget.Image(), whole.Image());
}

// The Path window's sector labels on a picture that keeps them as layers and on one that draws
// every time: each step of turning them on and off, changing the option and the icon switch
// leaves the same pixels, eraser holes included. The sectors stand close, so that labels, bars
// and discs overlap, and option 22 prints some of its values in red.
TEST(MapPictureLayers, PathLabelsOnAndOffLeaveWhatDrawingThemLeaves) {
  Session s;
  std::vector<MapPoint> sectors;
  // Eight columns and six rows: x runs from 8 to 92 in steps of 12, y from 10 to 85 in steps of
  // 15.
  for (int k = 0; k < 48; ++k)
    sectors.push_back({static_cast<float>(8 + (k % 8) * 12), static_cast<float>(10 + (k / 8) * 15)});
  BuildMapModel(s, {{5, 5}, {50, 50}, {95, 90}}, sectors);
  for (size_t k = 1; k <= sectors.size(); ++k) {
    SectorRec& r = s.model.Sectors[k];
    r.BasePop = static_cast<int16_t>(100 + 37 * k);
    r.CurrentPop = static_cast<int16_t>(120 + 29 * k);
    // Mixes falls and rises against CurrentPop: sector 3 gets 50 against 207, sector 1 gets 411
    // against 149.
    r.ThirdPop = static_cast<int16_t>(k % 3 == 0 ? 50 : 400 + 11 * k);
    r.Pce = 2.5f + static_cast<float>(k % 5);
    r.LifestyleCode.set(k % 2 ? "A1" : "C3");
  }
  // One complete Path window with its own picture, map state and labels over a shared session.
  // With layers false the store is removed before the first redraw, so nothing is ever kept for
  // that window.
  struct Window {
    explicit Window(Session& s, bool layers) : s(s) {
      widget.resize(300, 300);
      widget.show();
      if (!layers) widget.Picture().SetPixelStore(nullptr);
      maps.View = MapView{100, 0, 100, 0};
      maps.MapWidth = 100;
      maps.Chains = BuildChainTable(s.model, kPathChainPalette);
      widget.Picture().Scale(0, 100, 100, 0);
      w.SetRedrawTails(&labels);
      w.VarIconSize = true;
      DisplayModel(s, maps, MapWindow::Path, widget.Picture(), host);
    }
    Session& s;
    MapPictureWidget widget;
    MapState maps;
    ScriptedUi ui;
    FakeMapHost host;
    // The order of these members matters: the window refers to the state, ui, picture and host
    // above it, and the labels refer to the window.
    PathWindow w{s, maps, ui, widget.Picture(), host};
    PathLabels labels{s, maps, w, widget.Picture()};
  };
  Window kept(s, true);
  Window drawn(s, false);
  // If the two pictures differed before the first step, none of the later comparisons would mean
  // anything.
  ASSERT_EQ(kept.widget.Image(), drawn.widget.Image());
  // The steps build on each other, so their order is part of the test. Options come back after
  // others were shown, which is when a kept layer can be reused, and the icon switch and the
  // redraw come in between, when a layer made earlier may no longer fit.
  const std::vector<std::pair<const char*, std::function<void(Window&)>>> steps = {
      {"on 2", [](Window& x) { x.labels.OptSecClick(2); }},
      {"off", [](Window& x) { x.labels.OptSecClick(0); }},
      {"on 2 again", [](Window& x) { x.labels.OptSecClick(2); }},
      {"22, red below 0", [](Window& x) { x.labels.OptSecClick(22); }},
      {"back to 2", [](Window& x) { x.labels.OptSecClick(2); }},
      {"22 again", [](Window& x) { x.labels.OptSecClick(22); }},
      {"off again", [](Window& x) { x.labels.OptSecClick(0); }},
      {"lifestyle", [](Window& x) { x.labels.OptSecClick(23); }},
      {"2 after lifestyle", [](Window& x) { x.labels.OptSecClick(2); }},
      {"icons off", [](Window& x) { x.labels.CheckVarIconClick(); }},
      {"22 without icons", [](Window& x) { x.labels.OptSecClick(22); }},
      {"off without icons", [](Window& x) { x.labels.OptSecClick(0); }},
      {"icons on", [](Window& x) { x.labels.CheckVarIconClick(); }},
      {"2 with icons", [](Window& x) { x.labels.OptSecClick(2); }},
      {"redraw", [](Window& x) { x.w.cmdRedrawClick(); }},
      {"off after the redraw", [](Window& x) { x.labels.OptSecClick(0); }},
      {"2 after the redraw", [](Window& x) { x.labels.OptSecClick(2); }},
  };
  for (const auto& [name, step] : steps) {
    step(kept);
    step(drawn);
    EXPECT_EQ(kept.widget.Image(), drawn.widget.Image()) << name;
    // Putting a layer back must leave the pen and text colour where real drawing leaves them,
    // since whatever is drawn next starts from there.
    EXPECT_EQ(kept.widget.Picture().CurrentX, drawn.widget.Picture().CurrentX) << name;
    EXPECT_EQ(kept.widget.Picture().CurrentY, drawn.widget.Picture().CurrentY) << name;
    EXPECT_EQ(kept.widget.Picture().ForeColor(), drawn.widget.Picture().ForeColor()) << name;
  }
}

// The market share display's sector views on pictures that keep the underlay and the overview's
// dots as layers and on pictures that draw everything: each sector shown, a facility view between,
// a highlighted group, the sister bars switched on and the barrier's keys leave the same pixels
// on both pictures. The sectors stand close, so that keys, dots and rings overlap.
TEST(MapPictureLayers, SectorViewsShowWhatDrawingThemWholeShows) {
  Session s;
  std::vector<MapPoint> sectors;
  for (int k = 0; k < 40; ++k)
    sectors.push_back({static_cast<float>(-5 + (k % 8) * 2.5), static_cast<float>(3 + (k / 8) * 2.2)});
  BuildMapModel(s, {{-4, 2}, {6, 12}, {14, 4}, {2, 9}}, sectors);
  Model& m = s.model;
  // Facility keys run from 10100 and sector keys from 20100 in hundreds, so sector 17 has the key
  // 21700.
  for (size_t f = 1; f <= 4; ++f) m.Facilities[f].MapKey = static_cast<int32_t>(10000 + 100 * f);
  for (size_t k = 1; k <= sectors.size(); ++k) {
    m.Sectors[k].MapKey = static_cast<int32_t>(20000 + 100 * k);
    m.Sectors[k].CurrentPop = 100;
    m.Sectors[k].Pce = 10;
  }
  AddBarrier(s, 7, -6, 6, 16, 7);
  m.Header.SurveyCount = 0;
  // Taken after the model is built, so that the matrices and vectors sized from them have a row
  // for each facility and a column for each sector.
  const size_t F = m.Facilities.size();
  const size_t S = m.Sectors.size();
  for (Matrix1<float>* x : {&s.calc.ShareMatrix, &s.calc.SalesMatrix, &s.calc.DistanceMatrix}) x->resizeClear(F, S);
  for (size_t f = 1; f <= F; ++f)
    for (size_t k = 1; k <= S; ++k) {
      // Made-up but repeatable values. Facility 2 with sector 5 gets a share of 29, sales of 205
      // and a distance of 7; some shares are 0, as for facility 1 with sector 11, where 7 + 33 =
      // 40.
      s.calc.ShareMatrix(f, k) = static_cast<float>((f * 7 + k * 3) % 40);
      s.calc.SalesMatrix(f, k) = static_cast<float>(100 * f + k);
      s.calc.DistanceMatrix(f, k) = static_cast<float>((f + k) % 9);
    }
  s.calc.FacilityVolume.resizeClear(F);
  m.SectorScratch.resizeClear(S);
  m.FacilityScratch.resizeClear(F);
  s.run.Vocabulary = MakeVocabularyWords(1);
  // A display with a large main picture and an overview of half its size. Both pictures get the
  // same choice of keeping pixels or not, made before the display is built on them.
  struct Display {
    Display(Session& s, bool layers) {
      for (MapPictureWidget* w : {&main, &overview}) {
        w->resize(w == &main ? 320 : 160, w == &main ? 320 : 160);
        w->show();
        if (!layers) w->Picture().SetPixelStore(nullptr);
      }
      d.emplace(s, maps, ui, main.Picture(), overview.Picture(), host);
      d->Activate();
      d->OpenViews();
    }
    MapPictureWidget main;
    MapPictureWidget overview;
    MapState maps;
    ScriptedUi ui;
    FakeMapHost host;
    // Optional because it is built in the constructor's body, once the widgets have their size and
    // store. Being declared last, it is also destroyed first, before the pictures, state and host
    // it was given.
    std::optional<MktShrDisplay> d;
  };
  // Both displays work on one session and take turns at each step, so whatever a step leaves in
  // the session is there for the other display as well.
  Display kept(s, true);
  Display drawn(s, false);
  const std::vector<std::pair<const char*, std::function<void(Display&)>>> steps = {
      {"sector 1", [](Display& x) { x.d->DrawSecMktShr(1, 0, 0); }},
      {"sector 5", [](Display& x) { x.d->DrawSecMktShr(5, 0, 0); }},
      {"sector 1 again", [](Display& x) { x.d->DrawSecMktShr(1, 0, 0); }},
      {"facility 2", [](Display& x) { x.d->DrawFacMktShr(2, 0, 0); }},
      {"sector 17 after it", [](Display& x) { x.d->DrawSecMktShr(17, 0, 0); }},
      {"a group shown",
       [](Display& x) {
         // The group numbers are set here and passed again as arguments, and the two must agree: 3
         // for sectors, 1 for facilities. The sector shown, 9, is itself a member of its group.
         x.d->hiSecGrp = 3;
         x.d->HiSecMembers = {2, 9, 17};
         x.d->hiFacGrp = 1;
         x.d->HiFacMembers = {3};
         x.d->DrawSecMktShr(9, 3, 1);
       }},
      {"sister bars on",
       [](Display& x) {
         // Each display has its own MapState, so the flag is set inside the step, which runs once
         // for each of them.
         x.maps.Flags.SisBarsOn = true;
         x.d->DrawSecMktShr(9, 3, 1);
       }},
      {"the group gone",
       [](Display& x) {
         // Only the group numbers go back to 0; the member lists stay filled, so the highlighting
         // has to follow the numbers. Sector 40 is the last one in the model.
         x.d->hiSecGrp = 0;
         x.d->hiFacGrp = 0;
         x.d->DrawSecMktShr(40, 0, 0);
       }},
      {"sector 5 last", [](Display& x) { x.d->DrawSecMktShr(5, 0, 0); }},
  };
  for (const auto& [name, step] : steps) {
    step(kept);
    step(drawn);
    // A sector view can touch both pictures, so each is compared with its own counterpart of the
    // same size.
    EXPECT_EQ(kept.main.Image(), drawn.main.Image()) << name;
    EXPECT_EQ(kept.overview.Image(), drawn.overview.Image()) << name;
    // The colours left behind count as well, since later figures and text use them.
    EXPECT_EQ(kept.main.Picture().ForeColor(), drawn.main.Picture().ForeColor()) << name;
    EXPECT_EQ(kept.main.Picture().FillColor(), drawn.main.Picture().FillColor()) << name;
  }
}

}  // namespace
}  // namespace tavri
