// The Path window's value labels and display modes on its picture: printing then erasing leaves
// the picture as it was, pixel for pixel, and the buttons reach their commands.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "form1_fixture.h"
#include "maps/display_model.h"
#include "maps/forms/map_picture_widget.h"
#include "maps/map_picture.h"
#include "maps/map_state.h"
#include "maps/path_labels.h"
#include "maps/path_window.h"
#include "mainwindow/forms/frm_dp.h"
#include "sample/sample_market.h"
#include "session/session.h"

namespace tavri {
namespace {

struct FrmDPLabelsTest : Form1Fixture {
  FrmDPLabelsTest() {
    MakeSampleMarket({.facilities = 40, .sectors = 250}, s);
    s.run.ModelLoaded = true;
    LoadRecordGrids();
    s.run.GridEventsOn = true;
    s.run.GridChanged = false;
    s.calc.DistancesCalculated = s.calc.PullCalculated = s.calc.MarketCalculated = true;
    s.model.ClosedFlag[2] = true;
    s.model.ClosedFlag[7] = true;
    Trigger("mnuDisplayPath");
  }
  FrmDP* Dp() { return static_cast<FrmDP*>(form->Window("FrmDP")); }
  QImage Image() { return Dp()->Picture1()->Image().copy(); }
  MapPicture& Pic() { return Dp()->Picture1()->Picture(); }
  QImage White() {
    Pic().Cls();
    return Image();
  }
  int Count(QRgb colour) {
    const QImage img = Image();
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) n += img.pixel(x, y) == colour;
    return n;
  }
  QImage Discs() {
    Pic().Cls();
    DrawPlainSectors(s.model, SymbolSize(Pic()), false, Pic());
    return Image();
  }
  // Every pixel white or as the plain discs have it.
  static bool NothingButDiscs(const QImage& img, const QImage& discs) {
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x)
        if (img.pixel(x, y) != qRgb(255, 255, 255) && img.pixel(x, y) != discs.pixel(x, y)) return false;
    return true;
  }
  static int Differing(const QImage& a, const QImage& b) {
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
      for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
    return n;
  }
  template <class W>
  W* Control(const QString& name) {
    return FindChild<W>(Dp(), name.toStdString().c_str());
  }
};

TEST_F(FrmDPLabelsTest, EveryOptionPrintedThenErasedLeavesTheWhitePicture) {
  ASSERT_TRUE(Dp()->isVisible());
  PathWindow& w = Dp()->Path();
  PathLabels& labels = Dp()->Labels();
  for (bool closedShown : {false, true}) {
    form->Maps().Flags.ShowClosedFacils = closedShown;
    for (int option = 1; option < kOptFacCount; ++option) {
      const QImage white = White();
      labels.OptFacClick(option);
      labels.OptFacClick(0);
      EXPECT_EQ(Image(), white) << "facility option " << option << " closed shown " << closedShown;
    }
  }
  form->Maps().Flags.ShowClosedFacils = false;
  const QImage discs = Discs();
  for (bool bars : {false, true}) {
    w.VarIconSize = bars;
    for (int option = 1; option < kOptSecCount; ++option) {
      const QImage white = White();
      w.SecLabelOption = static_cast<int16_t>(option);
      labels.ShowSecInfo(option);
      if (option <= 22) {
        EXPECT_NE(Image(), white) << option;
      }
      labels.EraseSecInfo();
      // The discs drawn where no value is above 0, and the lifestyle codes' discs, are the plain
      // sector symbols, which erasers leave alone (bars' erasers blank them with their squares).
      const bool discsStay = option == kLifestyleOption ? !(bars && w.maxSecInfo > 0) : bars && !(w.maxSecInfo > 0);
      if (discsStay) {
        EXPECT_TRUE(NothingButDiscs(Image(), discs)) << "sector option " << option << " bars " << bars;
      } else if (option == kLifestyleOption) {
        // The square covers the disc but for a stray pixel where the two shapes round apart.
        EXPECT_TRUE(NothingButDiscs(Image(), discs));
        EXPECT_LT(Differing(Image(), white), static_cast<int>(s.model.Header.SectorCount) / 20);
      } else {
        EXPECT_EQ(Image(), white) << "sector option " << option << " bars " << bars;
      }
    }
  }
}

TEST_F(FrmDPLabelsTest, OptionButtonsCheckBoxAndMapKeyButtonsReachTheirCommands) {
  PathWindow& w = Dp()->Path();
  const QImage white = White();
  Control<QRadioButton>("OptFac_5")->click();
  EXPECT_EQ(w.FacLabelOption, 5);
  EXPECT_NE(Image(), white);
  Control<QRadioButton>("OptFac_0")->click();
  EXPECT_EQ(w.FacLabelOption, 0);
  EXPECT_EQ(Image(), white);

  Control<QCheckBox>("CheckVarIcon")->click();
  EXPECT_TRUE(w.VarIconSize);
  Control<QRadioButton>("OptSec_2")->click();
  EXPECT_EQ(w.SecLabelOption, 2);
  EXPECT_GT(w.maxSecInfo, 0);
  EXPECT_NE(Image(), white);

  // The map keys: on at the opening, so the first press prints them out in white.
  Pic().Cls();
  Control<QPushButton>("cmdFacMK")->click();
  EXPECT_FALSE(form->Maps().Flags.FacMKOn);
  EXPECT_EQ(Image(), white);
  Control<QPushButton>("cmdFacMK")->click();
  EXPECT_NE(Image(), white);
  Control<QPushButton>("cmdFacMK")->click();
  EXPECT_EQ(Image(), white);
  Control<QPushButton>("cmdSecMK")->click();
  Control<QPushButton>("cmdSecMK")->click();
  EXPECT_TRUE(form->Maps().Flags.SecMKOn);
  EXPECT_NE(Image(), white);
  Control<QPushButton>("cmdSecMK")->click();
  EXPECT_EQ(Image(), white);

  // Show Closed paints the grey squares over the picture; Hide Closed redraws.
  QPushButton* closed = Control<QPushButton>("cmdShowClosedFacils");
  EXPECT_EQ(closed->text(), "Show Closed");
  closed->click();
  EXPECT_EQ(closed->text(), "Hide Closed");
  EXPECT_GT(Count(qRgb(150, 150, 150)), 20);
  closed->click();
  EXPECT_EQ(closed->text(), "Show Closed");
}

// Set Extra Sector Columns with the window open: a column taken away is neither offered nor
// shown, and the labels of a column still on show follow its values.
TEST_F(FrmDPLabelsTest, TheExtraColumnLabelsFollowSetExtraSectorColumns) {
  ASSERT_TRUE(Dp()->isVisible());
  PathWindow& w = Dp()->Path();
  auto* commute = Control<QRadioButton>(QString("OptSec_%1").arg(kFirstExtraOption + 1));
  ASSERT_TRUE(commute->isVisibleTo(Dp()));
  commute->click();
  QApplication::processEvents();
  ASSERT_EQ(w.SecLabelOption, kFirstExtraOption + 1);

  ui.AnswerAllWith(Answer::OK);
  ApplyExtraColumnCount(*form, 1);
  ASSERT_EQ(s.model.Header.ExtraColumnCount, 1);
  EXPECT_FALSE(commute->isVisibleTo(Dp()));
  EXPECT_FALSE(commute->isChecked());
  EXPECT_EQ(w.SecLabelOption, 0);
  EXPECT_TRUE(Control<QRadioButton>(QString("OptSec_%1").arg(kFirstExtraOption))->isVisibleTo(Dp()));
}

}  // namespace
}  // namespace tavri
