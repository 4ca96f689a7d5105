// The Groups window's value labels and map keys on its picture, and the Overrides window's
// facility box: printing then erasing leaves the picture as it was, pixel for pixel, and the
// menu items, buttons and the list reach their commands.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>

#include "base/number_format.h"
#include "form1_fixture.h"
#include "maps/forms/map_picture_widget.h"
#include "maps/group_labels.h"
#include "maps/groups_window.h"
#include "maps/map_picture.h"
#include "maps/map_state.h"
#include "maps/overrides_window.h"
#include "mainwindow/forms/frm_dg.h"
#include "mainwindow/forms/frm_do.h"
#include "sample/sample_market.h"
#include "session/session.h"

namespace tavri {
namespace {

// Same sample market and grid order as a loaded model, with facility 2 flagged as closed so that
// the labels are also printed with a closed facility present. The helpers take whole-picture
// snapshots, which the tests compare pixel by pixel.
struct FrmDGLabelsTest : Form1Fixture {
  FrmDGLabelsTest() {
    MakeSampleMarket({.facilities = 40, .sectors = 250}, s);
    s.run.ModelLoaded = true;
    LoadRecordGrids();
    s.run.GridEventsOn = true;
    s.run.GridChanged = false;
    s.model.ClosedFlag[2] = true;
  }
  FrmDG* Dg() { return static_cast<FrmDG*>(form->Window("FrmDG")); }
  FrmDO* Do() { return static_cast<FrmDO*>(form->Window("FrmDO")); }
  // A deep copy: the snapshot keeps its pixels while the window goes on painting its own image.
  QImage Image(MapWindowForm* w) { return w->Picture1()->Image().copy(); }
  // Clears the window's picture itself, not just a copy, and returns the blank state as the
  // baseline for what is printed next.
  QImage White(MapWindowForm* w) {
    w->Picture1()->Picture().Cls();
    return Image(w);
  }
  static int Count(const QImage& img, QRgb colour) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) n += img.pixel(x, y) == colour;
    return n;
  }
  // Walks the size of the first image, so the second must be at least as large.
  static int Differing(const QImage& a, const QImage& b) {
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
      for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
    return n;
  }
};

TEST_F(FrmDGLabelsTest, EveryDisplayParameterItemPrintedThenNoneLeavesTheWhitePicture) {
  Trigger("mnuDisplayGroups");
  ASSERT_TRUE(Dg()->isVisible());
  auto* facCaption = FindChild<QLabel>(Dg(), "lblDisplayFac");
  auto* secCaption = FindChild<QLabel>(Dg(), "lblDisplaySec");
  // The table index is the label code, and the loop starts at 1. Each round prints one code on a
  // blank picture and then erases it, so a label that leaves even one pixel behind fails under its
  // own code.
  for (int code = 1; code < kGroupFacCodeCount; ++code) {
    const QImage white = White(Dg());
    Dg()->MenuAction(std::string(kGroupFacLabels[static_cast<size_t>(code)].item))->trigger();
    EXPECT_NE(Image(Dg()), white) << code;
    EXPECT_FALSE(facCaption->text().isEmpty());
    Dg()->MenuAction("mnuDisPFNone")->trigger();
    EXPECT_EQ(Image(Dg()), white) << "facility code " << code;
    EXPECT_TRUE(facCaption->text().isEmpty());
  }
  for (int code = 1; code < kGroupSecCodeCount; ++code) {
    const QImage white = White(Dg());
    Dg()->MenuAction(std::string(kGroupSecLabels[static_cast<size_t>(code)].item))->trigger();
    EXPECT_NE(Image(Dg()), white) << code;
    EXPECT_EQ(secCaption->text().toStdString(), Dg()->Groups().controls.lblDisplaySec);
    Dg()->MenuAction("mnuDisPSNone")->trigger();
    EXPECT_EQ(Image(Dg()), white) << "sector code " << code;
  }
  // On the map: the labels painted out leave the map as it was drawn.
  Dg()->Button("cmdRedraw")->click();
  // The baseline is taken after a redraw, since the loops above left the picture blank.
  const QImage map = Image(Dg());
  Dg()->MenuAction("mnuDisPSpotential")->trigger();
  Dg()->MenuAction("mnuDisPFDraw")->trigger();
  EXPECT_EQ(FindChild<QLabel>(Dg(), "lblDisplayFac")->text(), "Draw  is displayed");
  // Redraws print the codes on show again.
  Dg()->Button("cmdRedraw")->click();
  const QImage labelled = Image(Dg());
  EXPECT_NE(labelled, map);
  // The view is already the full one, so the redraw must give the same picture, labels included,
  // down to the pixel.
  Dg()->Button("cmdFullView")->click();
  EXPECT_EQ(Image(Dg()), labelled);
  EXPECT_TRUE(ui.Texts().empty());
}

TEST_F(FrmDGLabelsTest, MapKeyButtonsPaintTheKeysOutAndBack) {
  Trigger("mnuDisplayGroups");
  ASSERT_TRUE(Dg()->isVisible());
  const QImage withKeys = Image(Dg());
  // The two buttons are toggles: this first pair of clicks clears the flags and paints the keys
  // out, the second pair further down brings them back.
  Dg()->Button("cmdFacMK")->click();
  Dg()->Button("cmdSecMK")->click();
  EXPECT_FALSE(form->Maps().Flags.FacMKOn);
  EXPECT_FALSE(form->Maps().Flags.SecMKOn);
  const QImage without = Image(Dg());
  // Painting keys out can only be seen as a gain in white pixels.
  EXPECT_GT(Count(without, qRgb(255, 255, 255)), Count(withKeys, qRgb(255, 255, 255)));
  Dg()->Button("cmdRedraw")->click();
  const QImage redrawn = Image(Dg());
  Dg()->Button("cmdFacMK")->click();
  Dg()->Button("cmdSecMK")->click();
  // Printed again over a map drawn without keys: the map with keys, but where a key printed
  // now lies over a facility square that the drawing put over it.
  const int inked = Count(withKeys, qRgb(255, 255, 255));
  EXPECT_GT(Differing(redrawn, withKeys), 100);
  EXPECT_LT(Differing(Image(Dg()), withKeys), (withKeys.width() * withKeys.height() - inked) / 20);
}

TEST_F(FrmDGLabelsTest, ChoosingAFacilityInTheOverridesWindowDrawsItsOverrides) {
  Model& m = s.model;
  const size_t n = static_cast<size_t>(m.Header.SectorCount);
  m.CurveOverrides = Vec1<OverrideRec>(n);
  for (size_t k = 1; k <= n; ++k) {
    m.CurveOverrides[k].FacilityKey = m.Facilities[3].MapKey;
    // The sectors run backwards: with 250 of them, override 1 gets sector 250 and override 250
    // gets sector 1, so the window has to match by key and not by position.
    m.CurveOverrides[k].SectorKey = m.Sectors[n + 1 - k].MapKey;  // out of key order
    m.CurveOverrides[k].Value = 12;
  }
  m.Header.CurveOverrideCount = static_cast<int16_t>(n);
  m.Header.ImageOverrideCount = m.Header.RadiusOverrideCount = 0;
  Trigger("mnuDisplayOver");
  ASSERT_TRUE(Do()->isVisible());
  auto* list = FindChild<QComboBox>(Do(), "cmbFac");
  // All the overrides belong to facility 3, so they make a single row.
  ASSERT_EQ(list->count(), 1);
  const int redBefore = Count(Image(Do()), qRgb(255, 0, 0));
  list->setCurrentIndex(0);
  // Only a user's choice emits activated, so the test sends it after setting the index.
  emit list->activated(0);
  // Row 0 of the list has to lead back to facility record 3, not to record 1.
  EXPECT_EQ(Do()->Overrides().ovrFac, 3);
  for (size_t k = 1; k <= n; ++k) ASSERT_EQ(Do()->Overrides().curveOvr[k], 12) << k;
  // Red was already on the map before the choice, so only the increase is tested.
  EXPECT_GT(Count(Image(Do()), qRgb(255, 0, 0)), redBefore + 1000);
  EXPECT_EQ(FindChild<QLabel>(Do(), "Label1_3")->text().toStdString(), GeneralNumber(m.Facilities[3].Curve));
  // Full View draws them again.
  const QImage drawn = Image(Do());
  Do()->Button("cmdFullView")->click();
  EXPECT_EQ(Image(Do()), drawn);
}

}  // namespace
}  // namespace tavri
