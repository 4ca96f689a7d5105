#include "mainwindow/forms/header_field_wiring.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTabWidget>

#include "base/settings_store.h"
#include "mainwindow/forms/form1.h"
#include "session/session.h"
#include "support/scripted_ui.h"

namespace tavri {
namespace {

struct WiringFixture : ::testing::Test {
  Session s;
  ScriptedUi ui;
  MemorySettings store;
  Form1 form{s, ui, store};

  WiringFixture() { s.model.Header.DefaultRadius = 2; }

  QLineEdit* Edit(const char* name) { return form.findChild<QLineEdit*>(name); }
  void LoseFocus(QWidget* w, Qt::FocusReason why) {
    QFocusEvent out(QEvent::FocusOut, why);
    QCoreApplication::sendEvent(w, &out);
  }
};

TEST_F(WiringFixture, LeavingTheRadiusOutOfRangeTellsAndShowsTheRadiusAgain) {
  form.Tabs()->setCurrentIndex(kTabFacilities);
  QLineEdit* radius = Edit("txtRadius");
  radius->setText("0.09");
  ui.Answer(Answer::OK);
  LoseFocus(radius, Qt::TabFocusReason);
  EXPECT_EQ(ui.Texts(), std::vector<std::string>{"Default radius is out of range (.1 to 99.99)"});
  EXPECT_EQ(radius->text().toStdString(), "2");
  EXPECT_EQ(form.Tabs()->currentIndex(), kTabHeaderInfo);
  EXPECT_EQ(s.model.Header.DefaultRadius, 2);
}

TEST_F(WiringFixture, MenusAndMessageBoxesCommitNothing) {
  QLineEdit* radius = Edit("txtRadius");
  radius->setText("0.09");
  LoseFocus(radius, Qt::PopupFocusReason);
  LoseFocus(radius, Qt::ActiveWindowFocusReason);
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_EQ(radius->text().toStdString(), "0.09");
}

TEST_F(WiringFixture, LowVolumeCommitsOnTheUsersEditOnly) {
  QLineEdit* low = Edit("txtLowVol");
  low->setText("12");  // the program's own text
  EXPECT_TRUE(ui.boxes.empty());
  ui.Answer(Answer::OK);
  low->setText("12");
  emit low->textEdited("12");
  low->setText("12x");
  emit low->textEdited("12x");
  EXPECT_EQ(ui.Texts(), std::vector<std::string>{"Low Volume must be numeric"});
  EXPECT_EQ(low->text().toStdString(), "12");
  EXPECT_EQ(s.model.Header.LowVolume, 12);
}

}  // namespace
}  // namespace tavri
