// The map windows with the program's own dialogs (QtUi), as on a desktop: a box belongs to the
// window whose command asked for it, and the redraw a command asks for after a box is drawn even
// when the main window held the activation meanwhile.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <memory>

#include "base/settings_store.h"
#include "maps/forms/map_picture_widget.h"
#include "maps/map_state.h"
#include "maps/path_window.h"
#include "desktop_form1.h"
#include "mainwindow/forms/form1.h"
#include "mainwindow/forms/frm_dp.h"
#include "sample/sample_market.h"
#include "session/session.h"
#include "support/form_driver.h"
#include "support/model_builder.h"
#include "support/temp_dir.h"
#include "grids/facility_grid.h"
#include "grids/sector_grid.h"
#include "ui/qt_ui.h"

namespace tavri {
namespace {

struct MapWindowDialogsTest : DesktopForm1 {
  MapWindowDialogsTest() { Start({.facilities = 40, .sectors = 250}); }
  FrmDP* Dp() { return static_cast<FrmDP*>(form->Window("FrmDP")); }
  void OpenPath() {
    QAction* path = FindChild<QAction>(form.get(), "mnuDisplayPath");
    path->setEnabled(true);
    path->trigger();
    QApplication::processEvents();
  }
  void Enter(const char* box, const QString& text) {
    auto* edit = FindChild<QLineEdit>(Dp(), box);
    edit->setFocus();
    edit->setText(text);
    PressKey(edit, Qt::Key_Return);
  }
  // Once the next box shows: what it stands on, then `act` answers it. The command may let events
  // run before it asks, so the box is waited for.
  void WhenBoxShows(std::function<void(QDialog&)> act, int tries = 200) {
    QTimer::singleShot(5, [this, act = std::move(act), tries] {
      auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!box && tries > 0) return WhenBoxShows(act, tries - 1);
      ASSERT_NE(box, nullptr);
      owners.push_back(box->parentWidget());
      act(*box);
    });
  }

  std::vector<QWidget*> owners;
};

TEST_F(MapWindowDialogsTest, BoxesOfAMapWindowStandOnItAndThoseOfTheMainWindowOnTheMainWindow) {
  OpenPath();
  ASSERT_TRUE(Dp()->isActiveWindow());
  // Fac Zoom without a facility: the message; a facility that does not exist: another.
  WhenBoxShows([](QDialog& box) { box.accept(); });
  FindChild<QPushButton>(Dp(), "cmdFacZoom")->click();
  WhenBoxShows([](QDialog& box) { box.accept(); });
  FindChild<QLineEdit>(Dp(), "txtFacil")->setText("999");
  Dp()->Run([this] { Dp()->Path().FacilLostFocus(); });
  ASSERT_EQ(owners.size(), 2u);
  EXPECT_EQ(owners[0], Dp());
  EXPECT_EQ(owners[1], Dp());
  EXPECT_TRUE(Dp()->isVisible());

  // The main window's own commands keep their boxes on the main window.
  form->activateWindow();
  QApplication::processEvents();
  WhenBoxShows([](QDialog& box) { box.accept(); });
  ui.MsgBox("From the main window");
  EXPECT_EQ(owners.back(), form.get());
}

TEST_F(MapWindowDialogsTest, FacZoomRedrawsTheZoomedViewEvenWhenTheMainWindowWasActivatedMeanwhile) {
  OpenPath();
  Enter("txtFacil", QString::number(s.model.Facilities[3].MapKey / 100.0));
  const QImage before = Dp()->Picture1()->Image().copy();
  const float widthBefore = s.maps.MapWidth;
  // The window manager hands the activation to the main window while the box shows.
  WhenBoxShows([this](QDialog& box) {
    form->activateWindow();
    QApplication::processEvents();
    ASSERT_TRUE(form->isActiveWindow());
    static_cast<QInputDialog&>(box).setTextValue("1");
    box.accept();
  });
  FindChild<QPushButton>(Dp(), "cmdFacZoom")->click();
  ASSERT_EQ(owners.size(), 1u);
  EXPECT_EQ(owners[0], Dp());
  EXPECT_LT(s.maps.MapWidth, widthBefore);
  const QImage zoomed = Dp()->Picture1()->Image().copy();
  EXPECT_NE(zoomed, before);
  // The zoomed picture is the one a redraw of the new view gives.
  FindChild<QPushButton>(Dp(), "cmdRedraw")->click();
  EXPECT_EQ(Dp()->Picture1()->Image(), zoomed);
}

}  // namespace
}  // namespace tavri
