/*
 * Opens the path display from the menu over a sample market and judges the map by its flags,
 * captions and the pixels of its picture. The helpers turn model coordinates into picture
 * positions or count pixels of one exact colour, so a test can tell that something was drawn
 * without comparing whole images. The map state in form->Maps() is shared by the commands and the
 * display window, and tests preset it to see what a command changes. Modal dialogs are played by
 * WhenShown, which must be armed before the click or trigger that opens them.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <functional>

#include "base/number_format.h"
#include "form1_fixture.h"
#include "maps/chain_table.h"
#include "maps/forms/street_layer_dialogs.h"
#include "maps/sample_streets.h"
#include "maps/street_layers.h"
#include "maps/forms/map_picture_widget.h"
#include "maps/map_state.h"
#include "maps/path_display.h"
#include "mainwindow/forms/frm_dp.h"
#include "sample/sample_market.h"
#include "session/session.h"
#include "support/temp_dir.h"

namespace tavri {
namespace {

struct Form1Display : Form1Fixture {
  Form1Display() {
    MakeSampleMarket({.facilities = 40, .sectors = 250}, s);
    s.run.ModelLoaded = true;
    LoadRecordGrids();
    s.run.GridEventsOn = true;
    s.run.GridChanged = false;
  }
  // The cast is unchecked, so the window registered under this name must be an FrmDP.
  FrmDP* Dp() { return static_cast<FrmDP*>(form->Window("FrmDP")); }
  // Converts model coordinates with the picture's own view and cuts them to whole pixels; the
  // point has to lie inside the picture.
  QRgb Pixel(double x, double y) {
    const MapView v = Dp()->Picture1()->View();
    return Dp()->Picture1()->Image().pixel(static_cast<int>(v.ToDeviceX(x)), static_cast<int>(v.ToDeviceY(y)));
  }
  // Counts exact matches only, so a pixel blended with its neighbour is left out; the tests
  // therefore compare with lower bounds, not exact counts.
  int Count(QRgb colour) {
    const QImage& img = Dp()->Picture1()->Image();
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) n += img.pixel(x, y) == colour;
    return n;
  }
};

TEST_F(Form1Display, PathShowsTheSampleMarketsMap) {
  // Both flags are set opposite to what the command should leave, so the checks below prove that
  // it sets them itself.
  form->Maps().Flags.WithMap = true;
  form->Maps().Flags.GridOn = false;
  Trigger("mnuDisplayPath");
  ASSERT_TRUE(Dp()->isVisible());
  EXPECT_TRUE(ui.Texts().empty());
  const MapFlags& f = form->Maps().Flags;
  EXPECT_TRUE(f.GridOn && f.SisBarsOn && f.BarriersOn && f.FacMKOn && f.SecMKOn);
  EXPECT_FALSE(f.WithMap);

  // The picture is square, scaled to the full view, with the grid's captions beside it.
  MapPictureWidget* pic = Dp()->Picture1();
  EXPECT_EQ(pic->width(), pic->height());
  const MapView& v = form->Maps().View;
  EXPECT_GT(v.Top, v.Bottom);
  EXPECT_EQ(pic->View().Left, v.Left);
  // Top is greater than Bottom, so h is negative and adding h / 6 moves down from the top. With
  // Top 6 and Bottom 0, h is -6 and the first caption is 5.
  const float h = v.Bottom - v.Top;
  EXPECT_EQ(FindChild<QLabel>(Dp(), "lblGrid_0")->text().toStdString(),
            GeneralNumber(static_cast<float>(v.Top + h / 6)));
  EXPECT_FALSE(FindChild<QLabel>(Dp(), "lblGrid_9")->text().isEmpty());
  EXPECT_LT(FindChild<QLabel>(Dp(), "lblGrid_9")->y(), pic->geometry().bottom() + 5);

  // Every open facility shows its chain colour at its centre, unless a later one covers it.
  int shown = 0;
  int coloured = 0;
  for (size_t i = 1; i <= static_cast<size_t>(s.model.Header.FacilityCount); ++i) {
    if (s.model.ClosedFlag[i]) continue;
    const Rgb c = FacilityChainColour(form->Maps().Chains, i);
    // Facilities whose chain colour is black are left out of both counts.
    if (c == kRgbBlack) continue;
    ++coloured;
    shown += Pixel(s.model.Facilities[i].X, s.model.Facilities[i].Y) == qRgb(c.r, c.g, c.b);
  }
  EXPECT_GT(coloured, 0);
  // More than half is enough, because a facility drawn later may cover an earlier one's centre.
  EXPECT_GT(shown, coloured / 2);
  EXPECT_GT(Count(qRgb(0, 128, 0)), 250);   // the sector discs
  EXPECT_GT(Count(qRgb(255, 0, 255)), 50);  // the barriers
}

TEST_F(Form1Display, ExitAndEscStopTheDrawing) {
  Trigger("mnuDisplayPath");
  ASSERT_TRUE(Dp()->isVisible());
  // Set by hand to imitate a drawing in progress; Esc must then raise the stop flag.
  form->Maps().DrawingStreets = true;
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(Dp(), &esc);
  EXPECT_TRUE(form->Maps().StopDrawing);
  // Both flags are cleared so that the Exit button has to raise the stop flag anew, this time with
  // no drawing under way.
  form->Maps().StopDrawing = false;
  form->Maps().DrawingStreets = false;
  FindChild<QPushButton>(Dp(), "cmdExit")->click();
  EXPECT_TRUE(form->Maps().StopDrawing);
  EXPECT_FALSE(Dp()->isVisible());
}

TEST_F(Form1Display, PathRefusesAModelWithoutSectors) {
  s.model.Header.SectorCount = 0;
  // Marks the calculations as done, so the command goes on to its own check of the sectors with
  // these results taken as current.
  s.calc.DistancesCalculated = s.calc.PullCalculated = s.calc.MarketCalculated = true;
  ui.AnswerAllWith(Answer::OK);
  Trigger("mnuDisplayPath");
  EXPECT_FALSE(Dp()->isVisible());
  EXPECT_EQ(ui.Texts().back(), kNoPathDisplayMessage);
}

// Plays a modal dialog: once a visible T appears, `act` runs on it (polled from the event loop).
template <class T>
void WhenShown(QWidget* owner, std::function<void(T*)> act) {
  // Polls every 5 ms and also fires inside a modal dialog's event loop, where the caller is
  // blocked. If no such dialog shows, it goes on until the owner is destroyed.
  auto* timer = new QTimer(owner);
  QObject::connect(timer, &QTimer::timeout, owner, [owner, timer, act] {
    for (T* d : owner->findChildren<T*>())
      if (d->isVisible()) {
        // Stopped before `act` runs, because `act` may open another dialog whose event loop would
        // otherwise fire this timer and play the same dialog twice. deleteLater is used because
        // the timer is still emitting its signal.
        timer->stop();
        timer->deleteLater();
        act(d);
        return;
      }
  });
  timer->start(5);
}

TEST_F(Form1Display, PathWithMapDrawsTheSampleMarketsStreetsUnderTheModelOnceFromTheirFiles) {
  TempDir dir;
  ASSERT_TRUE(WriteSampleStreetLayers(s.model, dir.path()));
  // The layers' colours and widths, as the start-up sets them.
  s.run.LayerTable = {{{{255, 96, 96}, 3},
                       {{48, 117, 255}, 2},
                       {{120, 120, 120}, 2},
                       {{144, 144, 144}, 1},
                       {{144, 144, 144}, 1},
                       {{96, 203, 255}, 1},
                       {{180, 180, 180}, 5}}};
  WhenShown<FrmMapMkt>(form.get(), [&](FrmMapMkt* d) {
    FindChild<QComboBox>(d, "cmbMkt_1")->setCurrentIndex(kSampleStreetMarket);
    FindChild<QLineEdit>(d, "txtMapPath_1")->setText(QString::fromStdString(dir.path()));
    // Armed before cmdContinueClick, since the layer dialog opens from within that call and has to
    // be answered there.
    WhenShown<FrmMap>(form.get(), [](FrmMap* m) {
      // Turns on six layers, buttons 0 to 5; they match Layers 1 to 6, which are checked for a
      // cached first entry below.
      for (int i = 0; i < 6; ++i) FindChild<QRadioButton>(m, QStringLiteral("optYes_%1").arg(i))->setChecked(true);
      FindChild<QPushButton>(m, "cmdSave")->click();
    });
    d->cmdContinueClick();
  });
  Trigger("mnuDisplayPathwMap");
  ASSERT_TRUE(Dp()->isVisible());
  EXPECT_TRUE(ui.Texts().empty());
  EXPECT_TRUE(FindChild<QPushButton>(Dp(), "cmdMap")->isVisible());
  EXPECT_TRUE(form->Maps().Flags.WithMap);
  EXPECT_EQ(s.model.Header.MarketNumbers[1], kSampleStreetMarket);
  for (int k = 1; k <= 6; ++k) EXPECT_TRUE(form->Maps().Layers[static_cast<size_t>(k)].Cached[0]) << k;
  EXPECT_GT(Count(qRgb(255, 96, 96)), 50);     // interstate
  EXPECT_GT(Count(qRgb(96, 203, 255)), 50);    // water
  EXPECT_GT(Count(qRgb(144, 144, 144)), 500);  // streets
  // A cast to a reference throws if the window uses another kind of reader, so the test fails at
  // once instead of counting nothing.
  const auto& readers = dynamic_cast<const FileStreetReaders&>(Dp()->Streets());
  const int opens = readers.Opens();
  EXPECT_EQ(opens, 6);
  // Draws again with the number of opened files unchanged at 6, yet the streets still appear: the
  // second drawing works from the cached layers.
  Dp()->DisplayModel();
  EXPECT_EQ(readers.Opens(), opens);
  EXPECT_GT(Count(qRgb(255, 96, 96)), 50);

  // Mod Map, cancelled, still redraws; Display > Path hides the button.
  WhenShown<FrmMap>(form.get(), [](FrmMap* m) { m->cmdCancelClick(); });
  FindChild<QPushButton>(Dp(), "cmdMap")->click();
  EXPECT_GT(Count(qRgb(255, 96, 96)), 50);
  Trigger("mnuDisplayPath");
  EXPECT_FALSE(FindChild<QPushButton>(Dp(), "cmdMap")->isVisible());
  EXPECT_FALSE(form->Maps().Flags.WithMap);
}

TEST_F(Form1Display, PathWithMapNeedsLatitudeAndLongitudeAndStopsWhenCancelled) {
  // First half: planar coordinates are refused with a message before any dialog. The second half
  // restores latitude and longitude and cancels the market dialog, which must leave the window
  // hidden and the cancel recorded.
  s.model.Header.Coordinates = kCoordinatesPlanar;
  s.calc.DistancesCalculated = s.calc.PullCalculated = s.calc.MarketCalculated = true;
  ui.AnswerAllWith(Answer::OK);
  Trigger("mnuDisplayPathwMap");
  EXPECT_FALSE(Dp()->isVisible());
  EXPECT_EQ(ui.Texts().back(), "You must have lat-long coordinate system (on header info) to utilize maps");
  s.model.Header.Coordinates = kCoordinatesLatLong;
  WhenShown<FrmMapMkt>(form.get(), [](FrmMapMkt* d) { d->cmdCancelClick(); });
  Trigger("mnuDisplayPathwMap");
  EXPECT_FALSE(Dp()->isVisible());
  EXPECT_TRUE(form->Maps().MapDialogCancelled);
}

}  // namespace
}  // namespace tavri
