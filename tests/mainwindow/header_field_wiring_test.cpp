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

// A refused market date is judged again at every leave by hand, the box or list unchanged: the
// leave of its message box reads nothing, so a second Tab said nothing and left "abc" in force.
TEST_F(WiringFixture, ARefusedMarketDateLeftUnchangedIsJudgedAgain) {
  s.run.ModelKind = "Tactics";
  s.model.Header.FieldMonth = 5;  // June
  s.model.Header.FieldYear = 2007;
  s.run.GridEventsOn = true;
  ui.AnswerAllWith(Answer::OK);
  form.show();
  QApplication::setActiveWindow(&form);
  SetHeadTxt(s, form.Grids(), form, ui);
  ui.TakeTexts();
  form.Tabs()->setCurrentIndex(kTabProjectInfo);
  QLineEdit* year = Edit("txtMktYear");
  auto* month = form.findChild<QComboBox*>("CmbMktMonth");
  year->show();
  month->show();
  // The start-up fills the month lists; this fixture runs none.
  for (int position = month->count(); position <= 12; ++position) month->addItem(QString::number(position));
  QApplication::processEvents();

  // No market year in force, as in a model saved without one: "abc" refused stays in the box.
  s.run.MarketDate = MonthOfYear{8, 0};
  year->setText("");
  year->setFocus(Qt::TabFocusReason);
  QTest::keyClicks(year, "abc");
  const std::string abc = "Invalid Market Year abc - the year must be from 1950 to 2100";
  for (int leave = 1; leave <= 2; ++leave) {
    SCOPED_TRACE("Tab " + std::to_string(leave));
    QTest::keyClick(year, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{abc});
    EXPECT_EQ(QApplication::focusWidget(), year);
    EXPECT_EQ(s.run.MarketDate.Year, 0);
  }

  year->selectAll();
  QTest::keyClicks(year, "2007");
  month->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  ui.TakeTexts();
  month->setCurrentIndex(3);
  QTest::keyClick(month, Qt::Key_Tab);
  QApplication::processEvents();
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{"Error - market date precedes field date\rChange month"});
  EXPECT_EQ(month->currentIndex(), 6);
  EXPECT_EQ(QApplication::focusWidget(), month);
  // The list left as the refusal put it takes the field month.
  QTest::keyClick(month, Qt::Key_Tab);
  QApplication::processEvents();
  EXPECT_TRUE(ui.TakeTexts().empty());
  EXPECT_EQ(s.run.MarketDate, (MonthOfYear{6, 2007}));
  EXPECT_EQ(s.model.Header.MonthsToMarket, 0);
}

}  // namespace
}  // namespace tavri
