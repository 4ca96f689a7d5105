/*
 * Drives the theme dialog through its widgets and checks the captions, the order of its input
 * checks, where the focus lands after a message, and what stays in the session. A test builds a
 * session, opens the dialog on it, types or clicks, and then reads the messages from the scripted
 * UI and the values from the session. Input is checked when a box is left and again on OK, so the
 * focus tests need a shown and active dialog. Taking the messages after a step empties the log,
 * which lets the next step expect just its own.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "graphs/forms/frm_theme_facil.h"
#include "graphs/theme_facil.h"
#include "session/session.h"
#include "support/form_driver.h"
#include "support/scripted_ui.h"
#include "support/writer_market.h"

namespace tavri {
namespace {

// Declared before the dialog in each test, so the session and the UI are still there when the
// dialog is destroyed.
struct ThemeDialog {
  Session s;
  ScriptedUi ui;

  ThemeDialog() {
    BuildWriterMarket(s);
    ui.AnswerAllWith(Answer::OK);
  }
};

// Looks for a label first and then for a push button. A control that is neither gives a marker
// such as "<missing CmdOK>", so a wrong name fails the comparison with readable text instead of a
// crash.
std::string Text(QWidget* root, const char* name) {
  if (auto* l = root->findChild<QLabel*>(name)) return l->text().toStdString();
  if (auto* b = root->findChild<QPushButton*>(name)) return b->text().toStdString();
  return "<missing " + std::string(name) + ">";
}

// Focus needs an active window; the events are processed so that the showing and activation have
// taken effect before a test moves the focus.
void Show(FrmThemeFacil& dialog) {
  dialog.show();
  dialog.activateWindow();
  QApplication::processEvents();
}

TEST(FrmThemeFacil, ControlsCaptionsAndList) {
  ThemeDialog fx;
  FrmThemeFacil dialog(fx.s, fx.ui);
  EXPECT_EQ(dialog.windowTitle().toStdString(), " ");
  const std::pair<const char*, const char*> captions[] = {{"Label7", "Facility"},
                                                          {"lblRadius", "Radius"},
                                                          {"Label1_0", ">"},
                                                          {"Label1_1", ">"},
                                                          {"Label1_4", ">"},
                                                          {"Label6", "<= to the above          amount"},
                                                          {"Label2", "For Example With"},
                                                          {"Label1_7", ">"},
                                                          {"Label1_6", ">"},
                                                          {"Label1_5", ">"},
                                                          {"Label4_0", "149"},
                                                          {"Label4_1", "99"},
                                                          {"Label4_2", "59"},
                                                          {"Label5", kThemeExample.data()},
                                                          {"CmdOK", "OK"},
                                                          {"cmdCancel", "Cancel"}};
  for (const auto& [name, caption] : captions) EXPECT_EQ(Text(&dialog, name), caption) << name;
  const std::pair<const char*, QColor> swatches[] = {{"Shape1_0", QColor(192, 0, 0)}, {"Shape1_1", QColor(255, 0, 0)},
                                                     {"Shape1_2", QColor(0, 0, 192)}, {"Shape1_4", QColor(0, 0, 128)},
                                                     {"Shape1_6", QColor(192, 0, 0)}, {"Shape1_7", QColor(255, 0, 0)},
                                                     {"Shape1_8", QColor(0, 0, 255)}, {"Shape1_10", QColor(0, 0, 128)}};
  for (const auto& [name, colour] : swatches) {
    EXPECT_EQ(FindChild<QFrame>(&dialog, name)->palette().color(QPalette::Window), colour) << name;
  }
  auto* frame = FindChild<QGroupBox>(&dialog, "Frame1");
  // isHidden tells whether the frame itself was hidden. isVisible would be false here for any
  // child, as the dialog has not been shown yet.
  EXPECT_TRUE(frame->isHidden());
  EXPECT_EQ(FindChild<QRadioButton>(&dialog, "LegOff")->text(), "Legend Off");
  EXPECT_EQ(FindChild<QRadioButton>(&dialog, "LegOn")->text(), "Legend On");
  auto* cmb = FindChild<QComboBox>(&dialog, "CmbTheFld");
  // One prompt line and the five facilities, so a facility's list index equals its number and
  // index 0 means no choice.
  ASSERT_EQ(cmb->count(), 6);
  EXPECT_EQ(cmb->currentIndex(), 0);
  EXPECT_EQ(cmb->currentText().toStdString(), "Choose facility from dropdown list");
  EXPECT_EQ(cmb->itemText(2).toStdString(), "2.  Wholesale Outlet");
  // The boxes start with one blank, not empty. That blank is not a number, which the later tests
  // rely on for their messages.
  for (const char* box : {"txtRadius", "txtGT_1", "txtGT_2", "txtGT_3"}) {
    EXPECT_EQ(FindChild<QLineEdit>(&dialog, box)->text(), " ") << box;
  }
  // Nothing overlaps once laid out.
  Show(dialog);
  // Direct children share one coordinate system; a nested widget's geometry is relative to its own
  // parent and could not be compared here.
  const QList<QWidget*> shown = dialog.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
  for (QWidget* a : shown) {
    for (QWidget* b : shown) {
      // Hidden widgets may share a place with others, so both have to be visible. Without a != b a
      // widget would be found to overlap itself.
      if (a != b && a->isVisible() && b->isVisible() && a->metaObject() != &QGroupBox::staticMetaObject) {
        EXPECT_FALSE(a->geometry().intersects(b->geometry()))
            << a->objectName().toStdString() << " and " << b->objectName().toStdString();
      }
    }
  }
  dialog.reject();
}

TEST(FrmThemeFacil, RadiusIsTypedFreelyAndCheckedOnLeaving) {
  ThemeDialog fx;
  FrmThemeFacil dialog(fx.s, fx.ui);
  Show(dialog);
  auto* radius = FindChild<QLineEdit>(&dialog, "txtRadius");
  auto* gt1 = FindChild<QLineEdit>(&dialog, "txtGT_1");
  radius->setFocus();
  // Removes the initial blank, so that the typed keys alone make up the text.
  radius->clear();
  QTest::keyClicks(radius, ".5");
  EXPECT_TRUE(fx.ui.Texts().empty());
  // The radius reaches the session while it is typed, before the box is left. The lone "." on the
  // way to ".5" raised no message.
  EXPECT_FLOAT_EQ(fx.s.theme.ThemeRadius, 0.5f);

  // A letter raises nothing while typed; leaving the box shows one message and empties it.
  QTest::keyClicks(radius, "x");
  EXPECT_TRUE(fx.ui.Texts().empty());
  gt1->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(fx.ui.TakeTexts(), std::vector<std::string>{"The radius must be a number"});
  EXPECT_EQ(radius->text(), "");
  // The focus comes back to the refused box, so the user cannot move on with a bad radius.
  EXPECT_EQ(QApplication::focusWidget(), radius);
  // Neither the text ".5x" nor the emptied box replaced the last good value.
  EXPECT_FLOAT_EQ(fx.s.theme.ThemeRadius, 0.5f);

  // A limit box left blank.
  gt1->setFocus(Qt::TabFocusReason);  // the empty radius box: its message again
  // Drops the repeated message so that the next check sees new ones only.
  fx.ui.TakeTexts();
  QTest::keyClicks(radius, "3");
  gt1->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(fx.ui.TakeTexts(), std::vector<std::string>{});
  // The first limit box still holds its initial blank, so leaving it brings the range message.
  FindChild<QLineEdit>(&dialog, "txtGT_2")->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(fx.ui.TakeTexts(), std::vector<std::string>{"The range must be a number"});
  EXPECT_EQ(QApplication::focusWidget(), gt1);

  // Cancel is always reachable: no check when the focus goes to it.
  QTest::mouseClick(FindChild<QPushButton>(&dialog, "cmdCancel"), Qt::LeftButton);
  EXPECT_EQ(fx.ui.TakeTexts(), std::vector<std::string>{});
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_FALSE(dialog.Accepted());
  // Cancel does not take the radius back: 3 went into the session as it was typed.
  EXPECT_FLOAT_EQ(fx.s.theme.ThemeRadius, 3);
}

TEST(FrmThemeFacil, OkChecksThenKeepsTheChoicesForTheNextOpening) {
  ThemeDialog fx;
  {
    // The inner block destroys this dialog before the second one is built, so the choices can only
    // come back through the session.
    FrmThemeFacil dialog(fx.s, fx.ui);
    Show(dialog);
    auto* cmb = FindChild<QComboBox>(&dialog, "CmbTheFld");
    auto* radius = FindChild<QLineEdit>(&dialog, "txtRadius");
    auto* ok = FindChild<QPushButton>(&dialog, "CmdOK");
    std::array<QLineEdit*, 3> gt{FindChild<QLineEdit>(&dialog, "txtGT_1"), FindChild<QLineEdit>(&dialog, "txtGT_2"),
                                 FindChild<QLineEdit>(&dialog, "txtGT_3")};
    ok->click();
    // The radius and the limits are still blank too, but the facility is checked first and the
    // check ends at the first message.
    EXPECT_EQ(fx.ui.TakeTexts(), std::vector<std::string>{"You must choose a facility from the drop down list box"});
    EXPECT_EQ(QApplication::focusWidget(), cmb);

    cmb->setCurrentIndex(5);
    ok->click();  // the initial blank radius: one message, the box emptied
    EXPECT_EQ(fx.ui.TakeTexts(), std::vector<std::string>{"The radius must be a number"});
    EXPECT_EQ(radius->text(), "");
    EXPECT_EQ(QApplication::focusWidget(), radius);

    QTest::keyClicks(radius, "0.5");
    // The limits have to fall from box to box. Here the second, 149, is above the first, 99, so
    // the message names these two and the focus goes to the second box.
    gt[0]->setText("99");
    gt[1]->setText("149");
    gt[2]->setText("59");
    ok->click();
    EXPECT_EQ(fx.ui.TakeTexts(),
              std::vector<std::string>{"149 is greater than 99  Each number must be less than the one above it."});
    EXPECT_EQ(QApplication::focusWidget(), gt[1]);

    // A limit box left for OK by the mouse is checked once, by OK.
    gt[0]->setText("149");
    gt[1]->setText("99");
    // 350 also breaks the falling order against 99, yet the range check comes first and its
    // message is the only one.
    gt[2]->setText("350");
    gt[2]->setFocus();
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(fx.ui.TakeTexts(), std::vector<std::string>{"The range must be a number less than 300"});
    EXPECT_EQ(gt[2]->text(), "");
    EXPECT_EQ(QApplication::focusWidget(), gt[2]);
    EXPECT_TRUE(dialog.isVisible());

    gt[2]->setText("59");
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(fx.ui.TakeTexts(), std::vector<std::string>{});
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(dialog.Accepted());
  }
  // Read after the dialog is gone. Limits are numbered from 1, like the boxes: txtGT_1 holding 149
  // becomes ThemeLimits[1].
  EXPECT_EQ(fx.s.theme.ThemeFacIndex, 5);
  EXPECT_FLOAT_EQ(fx.s.theme.ThemeRadius, 0.5f);
  EXPECT_FLOAT_EQ(fx.s.theme.ThemeLimits[1], 149);

  FrmThemeFacil again(fx.s, fx.ui);
  EXPECT_EQ(FindChild<QComboBox>(&again, "CmbTheFld")->currentIndex(), 5);
  // The stored numbers come back as plain text, 0.5 with its leading zero and 59 without decimals.
  EXPECT_EQ(FindChild<QLineEdit>(&again, "txtRadius")->text(), "0.5");
  EXPECT_EQ(FindChild<QLineEdit>(&again, "txtGT_3")->text(), "59");
  // The close box is Cancel.
  Show(again);
  // Closing by the window's close box runs no checks and leaves Accepted false.
  again.close();
  EXPECT_FALSE(again.Accepted());
  EXPECT_EQ(fx.ui.TakeTexts(), std::vector<std::string>{});
}

}  // namespace
}  // namespace tavri
