#include "mainwindow/forms/header_field_wiring.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <functional>

#include "base/settings_store.h"
#include "mainwindow/forms/form1.h"
#include "mainwindow/header_fields.h"
#include "session/session.h"
#include "support/scripted_ui.h"
#include "support/session_snapshot.h"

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

// A box refused as the user leaves its tab keeps the user on the tab: a click on another tab and
// Ctrl+Tab read the box first, and after the refusal the focus is in the box, which shows the
// value in force again, selected, so that the next key types over it (or the text to be shortened,
// the cursor at its end).
TEST_F(WiringFixture, LeavingTheRadiusOutOfRangeTellsAndShowsTheRadiusAgain) {
  struct Row {
    const char* box;
    int tab;
    std::string typed;
    std::string message;
    std::string shows;  // empty: what was typed, kept to be shortened, the cursor at its end
  };
  const std::string tooLong(33, 'L');
  const std::vector<Row> rows{
      {"txtRadius", kTabHeaderInfo, "0.09", "Default radius is out of range (.1 to 99.99)", "2"},
      {"txtInflation", kTabHeaderInfo, "ab", "The inflation % must be a number", "3"},
      {"txtLocation", kTabProjectInfo, tooLong,
       "\"" + tooLong + "\": Study Location is too long (at most 32 characters)", ""},
      {"txtIPAwt_2", kTabProjectInfo, "101", "Each weight must be a number between 0 and 100", "1"},
  };
  s.model.Header.InflationPct = 3;
  ui.AnswerAllWith(Answer::OK);
  form.show();
  form.activateWindow();
  QApplication::processEvents();
  // On a desktop the message box takes the window's activation and hands it back once it goes: the
  // box's focus comes back only then, after the gesture has been judged.
  QDialog message;
  auto takesTheFocus = [&message] {
    message.show();
    QApplication::setActiveWindow(&message);
    QApplication::processEvents();
    message.hide();
  };
  for (const bool modal : {false, true}) {
    for (const bool click : {true, false}) {
      for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.box) + (click ? " left by a click on a tab" : " left by Ctrl+Tab") +
                     (modal ? ", the message taking the focus" : ""));
        QApplication::setActiveWindow(&form);
        QApplication::processEvents();
        SetHeadTxt(s, form.Grids(), form, ui);
        form.Tabs()->setCurrentIndex(r.tab);
        QApplication::processEvents();
        QLineEdit* box = Edit(r.box);
        box->setFocus(Qt::TabFocusReason);
        box->selectAll();
        ui.TakeTexts();
        const SessionSnapshot before = SessionSnapshot::Take(s);
        QTest::keyClicks(box, QString::fromStdString(r.typed));
        ui.whileBoxShown = modal ? std::function<void()>(takesTheFocus) : nullptr;
        if (click) {
          QTabBar* bar = form.Tabs()->tabBar();
          QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(kTabFacilities).center());
        } else {
          QTest::keyClick(box, Qt::Key_Tab, Qt::ControlModifier);
        }
        QApplication::processEvents();
        ui.whileBoxShown = nullptr;
        QApplication::setActiveWindow(&form);
        QApplication::processEvents();
        QApplication::processEvents();
        const std::string shows = r.shows.empty() ? r.typed : r.shows;
        EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{r.message});
        EXPECT_EQ(form.Tabs()->currentIndex(), r.tab);
        EXPECT_EQ(QApplication::focusWidget(), box);
        EXPECT_EQ(box->text().toStdString(), shows);
        EXPECT_EQ(box->selectedText().toStdString(), r.shows.empty() ? "" : shows);
        if (r.shows.empty()) {
          EXPECT_EQ(box->cursorPosition(), box->text().size());
        }
        if (r.box != std::string("txtIPAwt_2")) {
          EXPECT_TRUE(SameState(before, SessionSnapshot::Take(s)));
        }
      }
    }
  }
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
