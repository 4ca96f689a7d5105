/*
 * Works the Path window as a user would and checks its labels, layout, picture pixels, model
 * records and files. Tests open the window by a menu command, then use its buttons and boxes, or
 * set state through Path() where a mode has only to be in place. Mouse positions are given in map
 * units and turned into pixels with the view in force. A modal dialog holds the click that opens
 * it, so the steps to take in it are queued beforehand and run from the dialog's own event loop.
 * Replies to message boxes, file and printer dialogs are likewise queued in ui first.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QComboBox>
#include <array>
#include <cmath>
#include <functional>
#include <QTest>
#include <QTimer>
#include <QScreen>
#include <map>
#include <vector>

#include "base/paths.h"
#include "calc/geometry.h"
#include "form1_fixture.h"
#include "grids/barrier_grid.h"
#include "maps/forms/map_picture_widget.h"
#include "maps/map_picture.h"
#include "maps/map_state.h"
#include "maps/path_edits.h"
#include "maps/path_window.h"
#include "mainwindow/forms/frm_dp.h"
#include "base/number_format.h"
#include "sample/sample_market.h"
#include "session/session.h"
#include "session/vocabulary.h"
#include "support/temp_dir.h"

namespace tavri {
namespace {

// The market is built before LoadRecordGrids, which fills the grids from it, and events are
// switched on after that load. A test that changes keys in the model afterwards has to load the
// grids again.
struct FrmDPTest : Form1Fixture {
  FrmDPTest() {
    MakeSampleMarket({.facilities = 40, .sectors = 250}, s);
    s.run.ModelLoaded = true;
    LoadRecordGrids();
    s.run.GridEventsOn = true;
    s.run.GridChanged = false;
  }
  FrmDP* Dp() { return static_cast<FrmDP*>(form->Window("FrmDP")); }
  // A deep copy, so it keeps the picture as it was while later drawing changes the window's own
  // image. Before-and-after comparisons depend on that; a plain reference would follow the
  // drawing.
  QImage Image() { return Dp()->Picture1()->Image().copy(); }
  int Count(QRgb colour) {
    const QImage& img = Dp()->Picture1()->Image();
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) n += img.pixel(x, y) == colour;
    return n;
  }
  // The Return goes to the box itself. In the facility box it also moves the focus on, so a caller
  // must not expect the focus to stay after a valid key.
  void Type(QLineEdit* box, const QString& text) {
    box->setFocus();
    box->setText(text);
    PressKey(box, Qt::Key_Return);
  }
  // A user point of the picture as the pixel the mouse presses.
  QPoint Pixel(double x, double y) {
    // The view is read at each call, so a point stays right after a zoom or move. Rounding to the
    // nearest pixel keeps the error within half a pixel: 99.7 becomes 100, where a bare cast would
    // give 99.
    const MapView v = Dp()->Picture1()->View();
    return {static_cast<int>(std::lround(v.ToDeviceX(x))), static_cast<int>(std::lround(v.ToDeviceY(y)))};
  }
  // Runs `act` on the modal dialog of that name once it shows.
  void OnDialog(const char* name, std::function<void(QWidget*)> act) {
    // A zero timer fires when an event loop next runs, which is the dialog's own loop; the call
    // must therefore come before the click that opens the dialog. act is moved into the lambda
    // because this function returns before it runs. The ASSERT leaves only the lambda: with
    // another dialog in front it records a failure and act is not run.
    QTimer::singleShot(0, [name, act = std::move(act)] {
      QWidget* d = QApplication::activeModalWidget();
      ASSERT_TRUE(d && d->objectName() == name) << name;
      act(d);
    });
  }
  std::string Info(int i) {
    return FindChild<QLabel>(Dp(), QString("lblInfo_%1").arg(i).toStdString().c_str())->text().toStdString();
  }
};

TEST_F(FrmDPTest, EveryControlWithItsCaption) {
  Trigger("mnuDisplayPath");
  ASSERT_TRUE(Dp()->isVisible());
  const std::pair<const char*, const char*> captions[] = {{"cmdExit", "Exit"},
                                                          {"cmdPrint", "Print"},
                                                          {"cmdSave", "Save Map"},
                                                          {"cmdZoom", "Zoom"},
                                                          {"cmdZoomOut", "Zoom Out"},
                                                          {"cmdFullView", "Full View"},
                                                          {"cmdMoveMap", "Move Map"},
                                                          {"cmdRedraw", "Redraw"},
                                                          {"cmdFacZoom", "Fac Zoom"},
                                                          {"cmdSecZoom", "Sec Zoom"},
                                                          {"cmdGrid", "Mile Grid"},
                                                          {"cmdMap", "Mod Map"},
                                                          {"cmdNext", "next"},
                                                          {"cmdPrev", "prev"},
                                                          {"cmdFacMK", "Fac MK"},
                                                          {"cmdSecMK", "Sec MK"},
                                                          {"cmdAddBar", "Add Barr"},
                                                          {"cmdAddXpt", "Add  X pt"},
                                                          {"cmdDelXpt", "Del  X pt"},
                                                          {"cmdAddWt", "Add bar wt"},
                                                          {"cmdDelBar", "Del Barr"},
                                                          {"cmdHideBar", "Hide Barriers"},
                                                          {"cmdShowSisBar", "Show Sis Bar"},
                                                          {"cmdMoveFac", "Move Fac"},
                                                          {"cmdUnmoveFac", "Undo f mv"},
                                                          {"cmdMoveSec", "Move Sec"},
                                                          {"cmdUnmoveSec", "Undo s mv"},
                                                          {"cmdChgFac", "Chg Facil"},
                                                          {"cmdNewFac", "New Facil"},
                                                          {"cmdReNum", "Re num"},
                                                          {"cmdChgSec", "Chg Sec"},
                                                          {"cmdShowClosedFacils", "Show Closed"},
                                                          {"cmdCorrSec", "Shw Custmr Spotting  Sec"},
                                                          {"cmdShowAllSec", "Show All Sectors"},
                                                          {"cmdShowSelSec", "Show Selected Sectors"},
                                                          {"CmdThematicOn", "Thematic Sector Nodes"},
                                                          {"cmdThematicOff", "Thematic Off"},
                                                          {"cmdLife", "Life style Color"},
                                                          {"cmdLifeOff", "Life  style  Off"}};
  for (auto [name, caption] : captions) {
    QPushButton* b = FindChild<QPushButton>(Dp(), name);
    ASSERT_NE(b, nullptr) << name;
    // A caption too long for its button at the least size stands on two lines.
    EXPECT_EQ(b->text().replace('\n', ' ').toStdString(), caption) << name;
  }
  for (int i = 0; i < 16; ++i)
    EXPECT_NE(FindChild<QRadioButton>(Dp(), QString("OptFac_%1").arg(i).toStdString().c_str()), nullptr);
  for (int i = 0; i < 34; ++i)
    EXPECT_NE(FindChild<QRadioButton>(Dp(), QString("OptSec_%1").arg(i).toStdString().c_str()), nullptr);
  EXPECT_EQ(FindChild<QGroupBox>(Dp(), "Frame1")->title(), "Facility Information");
  EXPECT_EQ(FindChild<QCheckBox>(Dp(), "CheckVarIcon")->text(), "Variable Icon Size");
  EXPECT_EQ(FindChild<QLabel>(Dp(), "lblfacil")->text(), "Facility");
  EXPECT_EQ(FindChild<QRadioButton>(Dp(), "OptFac_6")->text(), "$/SqFt");
  EXPECT_TRUE(FindChild<QRadioButton>(Dp(), "OptSec_0")->isChecked());
  EXPECT_FALSE(FindChild<QRadioButton>(Dp(), "OptSec_33")->isVisible());
  EXPECT_TRUE(FindChild<QLineEdit>(Dp(), "txtFacil")->hasFocus());

  // A mode button armed shows the pink face; Re num follows the model's mode.
  QPushButton* zoom = FindChild<QPushButton>(Dp(), "cmdZoom");
  const QColor normal = zoom->palette().color(QPalette::Button);
  zoom->click();
  EXPECT_EQ(zoom->palette().color(QPalette::Button), QColor(255, 210, 210));
  zoom->click();
  EXPECT_EQ(zoom->palette().color(QPalette::Button), normal);
}

// The information lines show the whole keys of the largest market: the layout's widths hold
// three digits, and "Sector 32767" read "Sector 327", another sector's key.
TEST_F(FrmDPTest, TheInformationLinesShowWholeKeys) {
  // A facility of no sister pair takes the widest key.
  size_t wideFacility = 1;
  // Sister pairs refer to facilities by key, so a new key given to a paired facility would leave
  // its pair naming none. The search starts at facility 1 and counts on the sample having an
  // unpaired facility, with one more after it for the short keys.
  auto paired = [&](int32_t key) {
    for (const SisterPair& p : s.model.SisterPairs)
      if (p.Facility1Key == key || p.Facility2Key == key) return true;
    return false;
  };
  while (paired(s.model.Facilities[wideFacility].MapKey)) ++wideFacility;
  // Keys are whole numbers of hundredths: 3276699 is shown as 32766.99, and 3276700 as 32767
  // because a zero fraction is left out.
  s.model.Facilities[wideFacility].MapKey = 3276699;  // 32766.99
  s.model.Sectors[200].MapKey = 3276700;              // 32767
  LoadRecordGrids();
  Trigger("mnuDisplayPath");
  ASSERT_TRUE(Dp()->isVisible());
  // The wide keys come first, so the second round also checks that the lines are right again for
  // short keys in the same window.
  for (const bool wide : {true, false}) {
    SCOPED_TRACE(wide ? "five-digit keys" : "short keys");
    const std::string facKey = wide ? "32766.99" : MapKeyText(s.model.Facilities[wideFacility + 1].MapKey);
    const std::string secKey = wide ? "32767" : MapKeyText(s.model.Sectors[1].MapKey);
    auto* fac = FindChild<QLineEdit>(Dp(), "txtFacil");
    Type(fac, QString::fromStdString(facKey));
    // Validates the facility box directly, so the facility is in place before the sector's key
    // arrives.
    Dp()->Path().FacilLostFocus();
    Type(FindChild<QLineEdit>(Dp(), "txtSector"), QString::fromStdString(secKey));
    ASSERT_EQ(Info(0), "Facility " + facKey);
    ASSERT_EQ(Info(1), "Sector " + secKey);
    std::array<QLabel*, 3> lines{};
    for (int i = 0; i < 3; ++i)
      lines[static_cast<size_t>(i)] = FindChild<QLabel>(Dp(), QString("lblInfo_%1").arg(i).toStdString().c_str());
    for (QLabel* l : lines) {
      SCOPED_TRACE(l->objectName().toStdString());
      EXPECT_GE(l->contentsRect().width(), l->fontMetrics().horizontalAdvance(l->text()));
      // QRect::right() is left + width - 1, the last column covered. So a facility line ending at
      // column 199 lets the sector line start at 200, touching it but not overlapping.
      EXPECT_LE(l->geometry().right(), Dp()->centralWidget()->width());
    }
    // The sector's line stands beside the facility's, never over it.
    EXPECT_GT(lines[1]->geometry().left(), lines[0]->geometry().right());
  }
}

TEST_F(FrmDPTest, TypedKeysDrawTheRouteInOrangeWithTheTotal) {
  Trigger("mnuDisplayPath");
  ASSERT_TRUE(Dp()->isVisible());
  // Counted beforehand because other parts of the picture may already use this orange; only the
  // growth is put down to the route.
  const int orangeBefore = Count(qRgb(255, 190, 0));
  auto* fac = FindChild<QLineEdit>(Dp(), "txtFacil");
  auto* sec = FindChild<QLineEdit>(Dp(), "txtSector");
  const FacilityRec& f = s.model.Facilities[3];
  const SectorRec& k = s.model.Sectors[200];
  Type(fac, QString::fromStdString(MapKeyText(f.MapKey)));
  // Enter moved the focus on, which validated the facility box.
  Dp()->Path().FacilLostFocus();
  Type(sec, QString::fromStdString(MapKeyText(k.MapKey)));
  EXPECT_EQ(Info(0), "Facility " + MapKeyText(f.MapKey));
  EXPECT_EQ(Info(1), "Sector " + MapKeyText(k.MapKey));
  EXPECT_EQ(Info(2).rfind(" distance = ", 0), 0u);
  EXPECT_GT(Count(qRgb(255, 190, 0)), orangeBefore + 20);
  EXPECT_TRUE(fac->text().isEmpty() && sec->text().isEmpty());

  // A key no facility has: the message, the box emptied.
  ui.Answer(Answer::OK);
  fac->setText("99999");
  Dp()->Run([&] { Dp()->Path().FacilLostFocus(); });
  EXPECT_EQ(ui.TakeTexts().back(), "99999 is not a valid facility id");
  EXPECT_TRUE(fac->text().isEmpty());
}

// Enter in the facility box moves on to the sector box, which validates the facility box; a key
// that names no facility takes the focus back there, and keeps it there when the Enter that closed
// the message comes up in the box, so the next key typed is a facility's again.
TEST_F(FrmDPTest, AnInvalidFacilityKeyTakesTheFocusBackToItsBox) {
  Trigger("mnuDisplayPath");
  ASSERT_TRUE(Dp()->isVisible());
  auto* fac = FindChild<QLineEdit>(Dp(), "txtFacil");
  auto* sec = FindChild<QLineEdit>(Dp(), "txtSector");
  ui.Answer(Answer::OK);
  Type(fac, "999");
  // Lets a focus change that was posted for later take place before the focus is checked.
  QApplication::processEvents();
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{"999 is not a valid facility id"});
  EXPECT_TRUE(fac->text().isEmpty());
  EXPECT_TRUE(fac->hasFocus());
  EXPECT_FALSE(sec->hasFocus());

  // The Enter that closed the box went down in the box and comes up in the facility box once the
  // window is back in front: no KeyUp there, the focus stays. A key typed next counts again.
  QEvent back(QEvent::WindowActivate);
  QApplication::sendEvent(Dp(), &back);
  QKeyEvent up(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(fac, &up);
  QApplication::processEvents();
  EXPECT_TRUE(ui.TakeTexts().empty());
  EXPECT_TRUE(fac->hasFocus());
  EXPECT_FALSE(sec->hasFocus());

  // A key that names a facility moves on to the sector box.
  Type(fac, QString::fromStdString(MapKeyText(s.model.Facilities[3].MapKey)));
  QApplication::processEvents();
  EXPECT_TRUE(ui.TakeTexts().empty());
  EXPECT_TRUE(sec->hasFocus());
  EXPECT_EQ(Dp()->Path().PathFac, 3);
}

// Every control of the window by name with its place.
std::map<QString, QRect> Places(QWidget* window) {
  // Geometry is relative to the parent, so a control inside a group box is placed within that box.
  // Child windows are left out because their geometry is in screen coordinates, and unnamed
  // widgets because the map needs a name to compare by.
  std::map<QString, QRect> out;
  for (QWidget* w : window->findChildren<QWidget*>())
    if (!w->objectName().isEmpty() && !w->isWindow()) out[w->objectName()] = w->geometry();
  return out;
}

// Opening the window while it is open lays it out as the first opening did; un-maximised it stands
// inside the screen; made small, its panel lays itself out again and every button stays in reach,
// none under another.
TEST_F(FrmDPTest, TheSameLayoutOnEveryOpeningAndEveryButtonInReachWhenResized) {
  Trigger("mnuDisplayPath");
  ASSERT_TRUE(Dp()->isVisible());
  const std::map<QString, QRect> first = Places(Dp());
  Trigger("mnuDisplayPath");
  EXPECT_EQ(Places(Dp()), first);

  Dp()->showNormal();
  QApplication::processEvents();
  const QRect free = Dp()->screen()->availableGeometry();
  EXPECT_TRUE(free.contains(Dp()->geometry())) << Dp()->geometry().width() << "x" << Dp()->geometry().height();
  EXPECT_LT(Dp()->geometry().width(), free.width());

  // The sizes go up and then down to the smallest, so the panel has to shrink again after it has
  // been spread out.
  for (const QSize size : {QSize(1000, 700), QSize(1280, 1024), QSize(1600, 1000), QSize(900, 640)}) {
    Dp()->resize(size);
    QApplication::processEvents();
    QWidget* client = Dp()->centralWidget();
    std::vector<QWidget*> controls;
    for (QWidget* w : client->findChildren<QWidget*>()) {
      // qobject_cast gives null for another type, so this picks push buttons, group boxes and edit
      // boxes. Only direct children of the client area are kept, so their geometries share one
      // coordinate system; what stands inside a frame is covered by the frame's rectangle.
      const bool placed = qobject_cast<QPushButton*>(w) || qobject_cast<QGroupBox*>(w) || qobject_cast<QLineEdit*>(w);
      if (!placed || !w->isVisibleTo(client) || w->parentWidget() != client || w->objectName() == "cmdMap") continue;
      controls.push_back(w);
      EXPECT_TRUE(client->rect().contains(w->geometry())) << w->objectName().toStdString() << " at " << size.width();
      EXPECT_FALSE(w->geometry().intersects(Dp()->Picture1()->geometry())) << w->objectName().toStdString();
    }
    for (size_t i = 0; i < controls.size(); ++i)
      for (size_t j = i + 1; j < controls.size(); ++j)
        EXPECT_FALSE(controls[i]->geometry().intersects(controls[j]->geometry()))
            << controls[i]->objectName().toStdString() << " over " << controls[j]->objectName().toStdString() << " at "
            << size.width() << "x" << size.height();
    EXPECT_TRUE(client->rect().contains(Dp()->Picture1()->geometry())) << size.width();
  }
}

TEST_F(FrmDPTest, RubberBandTwiceAndBarriersShownThenHiddenRestoreThePicture) {
  Trigger("mnuDisplayPath");
  ASSERT_TRUE(Dp()->isVisible());
  MapPicture& pic = Dp()->Picture1()->Picture();
  const QImage before = Image();
  const MapView v = form->Maps().View;
  // NotXor with a black pen inverts what lies under it: white 255 becomes 0, and the second pass
  // turns 0 back into 255. Drawing the same box twice thus removes it without redrawing the map.
  pic.SetDrawMode(DrawMode::NotXor);
  for (int k = 0; k < 2; ++k)
    pic.Box(v.Left + 0.1 * v.ScaleWidth(), v.Top, v.Left + 0.6 * v.ScaleWidth(), v.Bottom - 0.4 * v.ScaleHeight(),
            kRgbBlack);
  pic.SetDrawMode(DrawMode::Copy);
  EXPECT_EQ(Image(), before);

  // On an empty picture, hiding the barriers one by one has to leave nothing behind, and any stray
  // pixel shows in the comparison.
  pic.Cls();
  const QImage white = Image();
  Dp()->Path().ShowBar();
  EXPECT_NE(Image(), white);
  for (int b = 1; b <= s.model.Header.BarrierCount; ++b) Dp()->Path().HideBarrier(b);
  EXPECT_EQ(Image(), white);
}

TEST_F(FrmDPTest, PrintOneJobPerCopyAndSaveMapWritesThePictureAsABitmap) {
  Trigger("mnuDisplayPath");
  ASSERT_TRUE(Dp()->isVisible());
  TempDir dir;
  PrintChoice choice;
  choice.copies = 2;
  choice.outputFile = dir.path() + "/path.pdf";
  Dp()->Path().SetArmed(DPMode::Zoom, true);
  ui.Printer(choice);
  Dp()->Button("cmdPrint")->click();
  EXPECT_FALSE(form->Maps().ZoomMode);
  EXPECT_TRUE(ui.Texts().empty());
  EXPECT_GT(ReadWholeFile(choice.outputFile).size(), 1000u);

  // The file dialog is answered with a name that has no extension, and the picture is expected
  // under that name with .bmp added: map becomes map.bmp.
  const std::string bmp = dir.path() + "/map.bmp";
  ui.File(dir.path() + "/map");
  Dp()->Button("cmdSave")->click();
  QImage saved;
  ASSERT_TRUE(saved.load(QString::fromStdString(bmp), "BMP"));
  EXPECT_EQ(saved.size(), Dp()->Picture1()->Image().size());
  EXPECT_EQ(ReadWholeFile(bmp).substr(0, 2), "BM");
}

TEST_F(FrmDPTest, APrinterFailureIsShownAndClosingDuringRenumberingAsksFirst) {
  s.model.Header.ExtraColumnCount = 2;
  s.model.ExtraSecColNames[1].set("Rent");
  s.model.ExtraSecColNames[2].set("Households");
  Trigger("mnuDisplayPath");
  ASSERT_TRUE(Dp()->isVisible());
  // Captions are eight characters wide: Rent is filled up with four blanks and Households is cut
  // to Househol. Column 1 belongs to option 24 and column 2 to option 25, so with two columns
  // option 26 stays hidden.
  EXPECT_EQ(FindChild<QRadioButton>(Dp(), "OptSec_24")->text(), "Rent    ");
  EXPECT_EQ(FindChild<QRadioButton>(Dp(), "OptSec_25")->text(), "Househol");
  EXPECT_TRUE(FindChild<QRadioButton>(Dp(), "OptSec_25")->isVisible());
  EXPECT_FALSE(FindChild<QRadioButton>(Dp(), "OptSec_26")->isVisible());

  TempDir dir;
  PrintChoice choice;
  choice.outputFile = dir.path() + "/no such folder/path.pdf";
  ui.Printer(choice).Answer(Answer::OK);
  Dp()->Button("cmdPrint")->click();
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text.rfind(" FrmDP CmdPrint - Error # 482", 0), 0u);
  EXPECT_EQ(ui.boxes[0].title, "Error");

  // With renumbering armed, close() asks first: No leaves both the window and the mode as they
  // were, Yes lets the window go.
  Dp()->Path().SetArmed(DPMode::ReNum, true);
  ui.Answer(Answer::No);
  Dp()->close();
  EXPECT_TRUE(Dp()->isVisible());
  EXPECT_TRUE(Dp()->Path().Armed(DPMode::ReNum));
  ui.Answer(Answer::Yes);
  Dp()->close();
  EXPECT_FALSE(Dp()->isVisible());
}

TEST_F(FrmDPTest, ExitBringsTheBarrierGridUpToDateAndAReplacedModelForgetsTheChoices) {
  Trigger("mnuDisplayPath");
  ASSERT_TRUE(Dp()->isVisible());
  // Set directly rather than by drawing, so that Exit has edits to carry over to the grid and an
  // entry to clear.
  Dp()->Path().BarriersEdited = true;
  Dp()->Path().PathFac = 3;
  Dp()->Path().FacEntered = true;
  ui.AnswerAllWith(Answer::OK);
  FindChild<QPushButton>(Dp(), "cmdExit")->click();
  EXPECT_FALSE(Dp()->isVisible());
  EXPECT_EQ(form->ShownTab(), kTabBarriers);
  EXPECT_FALSE(Dp()->Path().BarriersEdited);
  EXPECT_FALSE(Dp()->Path().FacEntered);

  Dp()->Path().PathFac = 3;
  Dp()->Path().SetArmed(DPMode::AddWt, true);
  NullWindowPort port;
  // The window is told through the session's own modelReplaced steps, not by a direct call, so
  // this also checks that it is registered there.
  s.modelReplaced.Run(ModelReplacedStep::PreviousCleared, s, port);
  EXPECT_EQ(Dp()->Path().PathFac, 0);
  EXPECT_FALSE(Dp()->Path().Armed(DPMode::AddWt));
}

TEST_F(FrmDPTest, ABarrierDrawnOnThePictureAndOneDeletedThroughThePicker) {
  Trigger("mnuDisplayPath");
  ASSERT_TRUE(Dp()->isVisible());
  const MapView v = form->Maps().View;
  const size_t had = BarriersInUse(s.model);
  // With one barrier before and one drawn, at least two are there for the deletion, which is when
  // the picker is needed.
  ASSERT_GE(had, 1u);
  FindChild<QPushButton>(Dp(), "cmdAddBar")->click();
  QWidget* pic = Dp()->Picture1();
  const double x1 = v.Left + 0.2 * v.ScaleWidth(), x2 = v.Left + 0.7 * v.ScaleWidth();
  const double y = v.Top + 0.5 * v.ScaleHeight();
  QTest::mousePress(pic, Qt::LeftButton, Qt::NoModifier, Pixel(x1, y));
  // The move goes a tenth of the height below the end point and the release comes back to y, so it
  // is the release that must set the barrier's end.
  QTest::mouseMove(pic, Pixel(x2, y + 0.1 * v.ScaleHeight()));
  QTest::mouseRelease(pic, Qt::LeftButton, Qt::NoModifier, Pixel(x2, y));
  ASSERT_EQ(BarriersInUse(s.model), had + 1);
  // The new barrier stands last, at had + 1, as records count from 1: with 3 before, it is the
  // fourth. Pixel rounding shifts the end a little, so 1% of the width is allowed, and fabs keeps
  // that positive should the view's width be negative.
  EXPECT_NEAR(s.model.Barriers[had + 1].X2, x2, std::fabs(v.ScaleWidth()) / 100);
  EXPECT_EQ(form->Grids().spbarr.RowCount(), static_cast<int>(had + 1));
  EXPECT_TRUE(Dp()->Path().Armed(DPMode::AddXpt));
  // The barrier's black line runs along the drag.
  const QImage img = Image();
  const QPoint mid = Pixel((x1 + x2) / 2, y);
  bool black = false;
  for (int dy = -1; dy <= 1; ++dy) black = black || img.pixel(mid.x() - 20, mid.y() + dy) == qRgb(0, 0, 0);
  EXPECT_TRUE(black);

  // Del Barr with several barriers: the picker lists the keys; the second goes. The main window is
  // up, as in the program.
  form->show();
  // Kept by key, because an index may name another barrier once this one is deleted.
  const int32_t second = s.model.Barriers[2].BarrierKey;
  OnDialog("FrmBarID", [&](QWidget* d) {
    EXPECT_EQ(d->windowTitle(), kPickerCaption);
    EXPECT_FALSE(d->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(d->windowFlags() & Qt::WindowMinimizeButtonHint);
    // Minimised all the same, as a window manager does it (the Path window it stands on with it),
    // both come back at once and the picker still takes the choice.
    Dp()->showMinimized();
    d->showMinimized();
    QApplication::processEvents();
    EXPECT_FALSE(d->isMinimized());
    EXPECT_FALSE(Dp()->isMinimized());
    EXPECT_EQ(QApplication::activeModalWidget(), d);
    auto* list = FindChild<QComboBox>(d, "cmbBarID");
    EXPECT_EQ(list->count(), static_cast<int>(had + 1));
    // The list counts from 0 and the barriers from 1, so list entry 1 is barrier 2.
    EXPECT_EQ(list->itemText(1).toStdString(), MapKeyText(second));
    list->setCurrentIndex(1);
    FindChild<QPushButton>(d, "CmdOK")->click();
  });
  // The click returns only when the picker has closed, so the queued steps have run by the next
  // line, while the locals they refer to still exist.
  FindChild<QPushButton>(Dp(), "cmdDelBar")->click();
  EXPECT_EQ(BarriersInUse(s.model), had);
  for (size_t b = 1; b <= had; ++b) EXPECT_NE(s.model.Barriers[b].BarrierKey, second);
  EXPECT_EQ(form->Grids().spbarr.RowCount(), static_cast<int>(had));
}

TEST_F(FrmDPTest, ChgFacilOpensTheChangeDialogWhichRefusesANonNumber) {
  s.run.Vocabulary = MakeVocabularyWords(1);
  Trigger("mnuDisplayPath");
  ASSERT_TRUE(Dp()->isVisible());
  const FacilityRec& f = s.model.Facilities[3];
  ASSERT_FALSE(s.model.ClosedFlag[3]);
  ui.Answer(Answer::OK);
  FindChild<QPushButton>(Dp(), "cmdChgFac")->click();
  EXPECT_EQ(FindChild<QPushButton>(Dp(), "cmdChgFac")->text(), "Stop Chg");
  OnDialog("frmChgFacSec", [&](QWidget* d) {
    EXPECT_EQ(d->windowTitle(), kChgFacSecCaption);
    EXPECT_EQ(FindChild<QLabel>(d, "lblID")->text().toStdString(),
              "Facility " + FormatPicture(f.MapKey / 100.0, "#.##"));
    auto* curve = FindChild<QLineEdit>(d, "txtCurve");
    // f refers to the live record, so the old value is copied to be compared after the refusal.
    const float before = f.Curve;
    // A curve the grid refuses is refused here too, the box keeping the text and the focus.
    curve->setText("0");
    ui.Answer(Answer::OK);
    FindChild<QPushButton>(d, "cmdChange")->click();
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(ui.TakeTexts().back(), "\"0\": curve is out of range (1 to 99.99)");
    EXPECT_EQ(curve->text(), "0");
    // Asks the dialog for its focus widget, which holds even when the dialog is not the active
    // window.
    EXPECT_EQ(d->focusWidget(), curve);
    EXPECT_FLOAT_EQ(s.model.Facilities[3].Curve, before);
    // This text fails as not being a number, where 0 failed on the range of 1 to 99.99. Its
    // message is read only after the dialog has closed.
    curve->setText("abc");
    ui.Answer(Answer::OK);
    FindChild<QPushButton>(d, "cmdChange")->click();
    EXPECT_TRUE(d->isVisible());
    curve->setText("71");
    // 71 is within the range, so this click closes the dialog without a message and stores the
    // curve.
    FindChild<QPushButton>(d, "cmdChange")->click();
  });
  QTest::mousePress(Dp()->Picture1(), Qt::LeftButton, Qt::NoModifier, Pixel(f.X, f.Y));
  QTest::mouseRelease(Dp()->Picture1(), Qt::LeftButton, Qt::NoModifier, Pixel(f.X, f.Y));
  EXPECT_EQ(ui.TakeTexts().back(), "\"abc\": curve must be a number (1 to 99.99)");
  EXPECT_FLOAT_EQ(s.model.Facilities[3].Curve, 71);
  // Column 13 of row 3 holds the curve in the grid, which must follow the model. An empty cell
  // counts as 0 and fails.
  EXPECT_EQ(form->Grids().spfacil1.Number(13, 3).value_or(0), 71);
}

}  // namespace
}  // namespace tavri
