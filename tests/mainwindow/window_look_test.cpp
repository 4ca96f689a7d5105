// What a user's hands meet in the windows: the box that holds the focus after an opening or a
// refusal, the dialogs' titles and buttons shown whole, and Enter in a dialog with a natural
// default.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFontMetrics>
#include <QLineEdit>
#include <QList>
#include <QPushButton>
#include <QTest>
#include <string>
#include <vector>

#include "form1_fixture.h"
#include "graphs/forms/frm_graph.h"
#include "mainwindow/forms/frm_dms.h"
#include "maps/forms/frm_bar_id.h"
#include "maps/forms/frm_chg_fac_sec.h"
#include "reports/forms/frm_nbhd.h"
#include "sample/sample_market.h"
#include "session/session.h"
#include "ui/dialog_titles.h"

namespace tavri {
namespace {

struct WindowLook : Form1Fixture {
  WindowLook() {
    MakeSampleMarket({.facilities = 40, .sectors = 250}, s);
    s.run.ModelLoaded = true;
    LoadRecordGrids();
    s.run.GridEventsOn = true;
    s.run.GridChanged = false;
    form->resize(1280, 1000);
    form->show();
    QApplication::processEvents();
  }
  static std::string Focused() {
    QWidget* w = QApplication::focusWidget();
    return w ? w->objectName().toStdString() : std::string("(none)");
  }
  static void Enter(QLineEdit* box, const QString& text) {
    box->setFocus();
    box->setText(text);
    QTest::keyClick(box, Qt::Key_Return);
    QApplication::processEvents();
  }
};

// Each window that gives a box the focus when it opens, and again after refusing what was typed
// there, leaves the focus in that box.
TEST_F(WindowLook, TheBoxThatTakesTheFocusOnOpeningAndAfterARefusalHasIt) {
  struct Row {
    const char* item;
    const char* box;
    const char* refused;   // typed into the box and refused; nullptr: no refusal tried
    const char* message;
  };
  const Row rows[] = {
      {"mnuDisplayPath", "txtFacil", "999", "999 is not a valid facility id"},
      {"mnuGraphCurve", "txtFacil", "999", "999 is not a valid facility id"},
      {"mnuDisplayCross", "txtFac_0", nullptr, nullptr},
      {"mnuDisplayMktShr", "txtFacSec", nullptr, nullptr},
  };
  for (const Row& r : rows) {
    Trigger(r.item);
    QApplication::processEvents();
    ASSERT_TRUE(QApplication::focusWidget()) << r.item;
    QWidget* window = QApplication::focusWidget()->window();
    EXPECT_EQ(Focused(), r.box) << r.item;
    if (r.refused) {
      auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
      ASSERT_TRUE(box) << r.item;
      ui.AnswerAllWith(Answer::OK);
      ui.boxes.clear();
      Enter(box, r.refused);
      ASSERT_FALSE(ui.boxes.empty()) << r.item;
      EXPECT_EQ(ui.boxes.front().text, r.message) << r.item;
      EXPECT_EQ(Focused(), r.box) << r.item << " after the refusal";
      EXPECT_TRUE(box->text().isEmpty()) << r.item;
    }
    window->hide();
    form->activateWindow();
    QApplication::processEvents();
  }
}

// The title of every dialog shows whole: each is at least as wide as its title bar needs.
TEST_F(WindowLook, EveryDialogIsAsWideAsItsTitle) {
  QList<QDialog*> dialogs = form->findChildren<QDialog*>();
  auto* picker = new FrmBarID(s, ui, form.get());
  auto* change = new FrmChgFacSec(s, ui, form.get());
  dialogs.push_back(picker);
  dialogs.push_back(change);
  int checked = 0;
  for (QDialog* d : dialogs) {
    if (!d->isWindow() || d->windowTitle().isEmpty()) continue;
    d->setModal(false);
    d->show();
    QApplication::processEvents();
    EXPECT_GE(d->width(), TitleWidthNeeded(*d)) << d->objectName().toStdString() << ": "
                                                << d->windowTitle().toStdString();
    // Every button's caption shows whole in it.
    for (QPushButton* b : d->findChildren<QPushButton*>()) {
      if (!b->isVisible()) continue;
      const QFontMetrics fm(b->font());
      for (const QString& line : b->text().remove('&').split('\n'))
        EXPECT_LE(fm.horizontalAdvance(line), b->width() - 4)
            << d->objectName().toStdString() << " " << b->objectName().toStdString();
    }
    d->hide();
    ++checked;
  }
  EXPECT_GE(checked, 2);
  // The barrier picker has no control box: no close or minimise button asked for, and a fixed
  // size, so that the window manager shows no maximise button either.
  EXPECT_FALSE(picker->windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(picker->windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_EQ(picker->minimumSize(), picker->maximumSize());
}

// The market share display's buttons read whole, also those it shows only later.
TEST_F(WindowLook, EveryButtonOfTheMarketShareDisplayReadsWhole) {
  auto* dms = static_cast<FrmDMS*>(form->Window("FrmDMS"));
  for (const QSize size : {QSize(1280, 1024), QSize(1600, 1000)}) {
    dms->resize(size);
    for (QPushButton* b : dms->findChildren<QPushButton*>()) {
      const QFontMetrics fm(b->font());
      for (const QString& line : b->text().split('\n'))
        EXPECT_LE(fm.horizontalAdvance(line), b->width() - 6) << b->objectName().toStdString() << " at " << size.width();
    }
  }
  auto* create = dms->findChild<QPushButton*>("cmdCreateDistrict");
  ASSERT_TRUE(create);
  EXPECT_EQ(create->text().replace('\n', ' ').toStdString(), "Create District");
}

// "Choose the sectors and the facilities for the report": Enter after choosing from the lists
// produces the report.
TEST_F(WindowLook, EnterInTheSectorAndFacilityChoiceProducesTheReport) {
  FrmNbhd dialog(s, ui, form.get());
  dialog.show();
  QApplication::processEvents();
  auto* produce = dialog.findChild<QPushButton*>("CmdRpt");
  ASSERT_TRUE(produce);
  EXPECT_TRUE(produce->isDefault());
  auto* sectors = dialog.findChild<QComboBox*>("CmbSec");
  sectors->setFocus();
  QTest::keyClick(sectors, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_GT(s.reports.NbhdSectorCount, 0);
  EXPECT_GT(s.reports.NbhdFacilityCount, 0);
}

}  // namespace
}  // namespace tavri
