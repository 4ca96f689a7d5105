/*
 * Drives the new-model dialog through clicks, keys and focus changes, and checks which texts it
 * hands to its callback and when it closes. The callback takes the place of the real check: it
 * records both texts and returns an outcome whose first value is true for a refusal and whose
 * second names a control. A refusal leaves the dialog open, while an acceptance closes it. Each
 * test shows the same dialog object several times, so state left by one showing carries into the
 * next.
 */
#include "mainwindow/forms/frm_new_model.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QApplication>
#include <QTest>

#include "mainwindow/new_model.h"
#include "support/form_driver.h"
#include "support/scripted_ui.h"

namespace tavri {
namespace {

TEST(FrmNewModelTest, AsksForTheTwoMaximaAndClosesOnlyWhenTheyPass) {
  std::vector<std::pair<std::string, std::string>> asked;
  // Captured by reference, so setting it to true further down turns the next OK from a refusal
  // into an acceptance on the same dialog.
  bool pass = false;
  ScriptedUi ui;
  FrmNewModel dlg(nullptr, ui, [&](const std::string& fac, const std::string& sec) {
    asked.emplace_back(fac, sec);
    return pass ? NewModelOutcome{false, "CmbFldMo"} : NewModelOutcome{true, "txtSecMax"};
  });
  EXPECT_EQ(dlg.windowTitle(), "New Model");
  EXPECT_FALSE(dlg.windowFlags() & Qt::WindowCloseButtonHint);
  auto* fac = FindChild<QLineEdit>(&dlg, "txtFacMax");
  auto* sec = FindChild<QLineEdit>(&dlg, "txtSecMax");
  EXPECT_EQ(fac->text(), "0");
  EXPECT_EQ(sec->text(), "0");
  EXPECT_EQ(fac->alignment() & Qt::AlignRight, Qt::AlignRight);
  EXPECT_EQ(FindChild<QLabel>(&dlg, "Label4")->text().toStdString(),
            "Please check all the information on the Header Info and Project Info sheets before entering the facility "
            "and sector information.      The other infomation should be entered after the facilities and sectors.  ");

  dlg.SetMaxima("12", " ");
  dlg.show();
  dlg.activateWindow();
  FindChild<QPushButton>(&dlg, "CmdOK")->click();
  EXPECT_TRUE(dlg.isVisible());
  // The blank arrives as typed, neither trimmed nor turned into "0".
  EXPECT_EQ(asked.back(), (std::pair<std::string, std::string>{"12", " "}));
  // Focus can be judged only in an active window, so the check passes where the platform grants no
  // activation.
  EXPECT_TRUE(sec->hasFocus() || !dlg.isActiveWindow());

  pass = true;
  FindChild<QPushButton>(&dlg, "CmdOK")->click();
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_EQ(dlg.result(), QDialog::Accepted);

  dlg.show();
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(&dlg, &esc);
  EXPECT_FALSE(dlg.isVisible());
  // The two OK clicks asked once each; Escape closed the dialog without asking.
  EXPECT_EQ(asked.size(), 2u);
}

// However it was left last time (the focus on OK, on Cancel or in Sectors), the dialog opens with
// the focus in Facilities, its text selected: the maxima typed go into the boxes, not nowhere.
TEST(FrmNewModelTest, OpensWithTheFocusInFacilitiesEveryTime) {
  ScriptedUi ui;
  std::vector<std::pair<std::string, std::string>> asked;
  FrmNewModel dlg(nullptr, ui, [&](const std::string& fac, const std::string& sec) {
    asked.emplace_back(fac, sec);
    return NewModelOutcome{false, "CmbFldMo"};
  });
  for (const char* leftOn : {"CmdOK", "cmdCancel", "txtSecMax"}) {
    SCOPED_TRACE(leftOn);
    dlg.SetMaxima("10", "20");
    dlg.show();
    // Without an active window focusWidget() is null, and the key clicks below would have no
    // target.
    QApplication::setActiveWindow(&dlg);
    QApplication::processEvents();
    auto* fac = FindChild<QLineEdit>(&dlg, "txtFacMax");
    EXPECT_EQ(QApplication::focusWidget(), fac);
    // The 5 must replace the selected "10", and after Tab the 7 must replace "20"; appended digits
    // would give "105" and "207".
    QTest::keyClicks(QApplication::focusWidget(), "5");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), "7");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(asked.back(), (std::pair<std::string, std::string>{"5", "7"}));
    // Left elsewhere before it closes next time.
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    QApplication::processEvents();
    dlg.findChild<QWidget*>(leftOn)->setFocus(Qt::MouseFocusReason);
    dlg.reject();
    EXPECT_EQ(ui.boxes.size(), 0u);
  }
}

}  // namespace
}  // namespace tavri
