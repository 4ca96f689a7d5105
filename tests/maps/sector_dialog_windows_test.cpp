/*
 * Drives the sector selection and thematic colouring dialogs through their real widgets and checks
 * what they leave in the shared session, map state and scripted message boxes. The fixture fills a
 * small sector model, and each test gets its dialogs from one SectorDialogWindows object that
 * holds that state. Tests that need a modal showing first queue a callback, then call the Show
 * method, which blocks until the callback has closed the dialog. Replies to message boxes are
 * queued before the action that raises them, and the texts are collected afterwards.
 */
#include "maps/forms/sector_dialog_windows.h"

#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "map_test_model.h"
#include "maps/forms/frm_show_sel_sec.h"
#include "maps/forms/frm_thematic.h"
#include "maps/sector_fields.h"
#include "session/session.h"
#include "support/form_driver.h"
#include "support/scripted_ui.h"

namespace tavri {
namespace {

// Three sectors with median incomes 65000, 25000 and 90000 and potentials 2500, 900 and 0.
struct SectorDialogWindowsTest : ::testing::Test {
  Session s;
  MapState maps;
  ScriptedUi ui;
  // Declared last because it is built from the three members above. It is constructed before the
  // constructor body runs, so the model is still unfilled at that moment.
  SectorDialogWindows dialogs{s, maps, ui, nullptr};
  SectorDialogWindowsTest() {
    BuildMapModel(s, {{0, 0}}, {{1, 1}, {2, 2}, {3, 3}});
    s.model.Header.FieldYear = 2007;
    s.model.Header.ThirdPopYears = 5;
    s.run.Vocabulary = MakeVocabularyWords(1);
    const int32_t income[] = {65000, 25000, 90000};
    const int16_t pop[] = {1000, 300, 0};
    // Sectors count from 1 while the two arrays count from 0, hence i - 1. Potential comes out as
    // CurrentPop times Pce: 1000 * 2.5 = 2500, 300 * 3 = 900 and 0 * 3 = 0.
    for (size_t i = 1; i <= 3; ++i) {
      s.model.SectorDemos[i] = SectorDemo{};
      s.model.SectorDemos[i].MedianIncome = income[i - 1];
      s.model.Sectors[i].CurrentPop = pop[i - 1];
      s.model.Sectors[i].Pce = i == 1 ? 2.5f : 3.f;
    }
  }
  FrmShowSelSec& Sel() { return dialogs.SelSec(); }
  FrmThematic& Thm() { return dialogs.Thematic(); }
  template <typename T>
  T* Child(QWidget& w, const char* name) {
    return FindChild<T>(&w, QString::fromLatin1(name));
  }
  // Runs `inside` once the modal dialog has started.
  void WhileShown(std::function<void()> inside) {
    // A zero timer fires only once an event loop runs, so this must be called before the Show
    // call, whose modal loop then runs it. The callback has to end by closing the dialog, or Show
    // does not return.
    QTimer::singleShot(0, [inside] { inside(); });
  }
};

TEST_F(SectorDialogWindowsTest, SelectionDialogAsLoaded) {
  FrmShowSelSec& d = Sel();
  EXPECT_EQ(d.windowTitle(), "Select Sectors to be Displayed");
  EXPECT_EQ(Child<QLabel>(d, "Label1")->text(), "Show all sectors where");
  EXPECT_EQ(d.txtValue()->text(), "0");
  ASSERT_EQ(d.cmbCompare()->count(), 4);
  EXPECT_EQ(d.cmbCompare()->itemText(0), " ");
  EXPECT_EQ(d.cmbCompare()->itemText(3), ">");
  EXPECT_EQ(d.cmbCompare()->currentIndex(), -1);
  EXPECT_EQ(d.cmbField()->count(), 0);  // filled by the windows that open it
  EXPECT_EQ(Child<QPushButton>(d, "CmdOK")->text(), "OK");
  EXPECT_EQ(Child<QPushButton>(d, "cmdCancel")->text(), "Cancel");

  dialogs.LoadSelSecFields();
  EXPECT_EQ(d.cmbField()->count(), 23);
  EXPECT_EQ(d.cmbField()->currentIndex(), -1);
  d.cmbField()->setCurrentIndex(1);
  s.run.Vocabulary = MakeVocabularyWords(2);
  dialogs.LoadSelSecFields();
  // Refilling the list with other vocabulary words keeps the chosen index, while the text shown at
  // that index comes from the new words.
  EXPECT_EQ(d.cmbField()->currentIndex(), 1);
  EXPECT_EQ(d.cmbField()->currentText(), "Noise $");
}

TEST_F(SectorDialogWindowsTest, ValueBoxIsCheckedAtEveryKeystroke) {
  FrmShowSelSec& d = Sel();
  d.show();
  QLineEdit* box = d.txtValue();
  // With the initial "0" selected, the first key typed replaces it instead of being added to it.
  box->selectAll();
  QTest::keyClicks(box, "12");
  EXPECT_EQ(box->text(), "12");
  EXPECT_EQ(maps.SelSec.Value, 12.f);
  // Deleting the digits empties the box at the second keystroke: refused, back to "0".
  ui.Answer(Answer::OK);
  box->end(false);
  QTest::keyClick(box, Qt::Key_Backspace);
  QTest::keyClick(box, Qt::Key_Backspace);
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{kOnlyNumeric});
  EXPECT_EQ(box->text(), "0");
  EXPECT_EQ(maps.SelSec.Value, 0.f);
  // A sign first is refused; put in front of digits it is taken.
  box->selectAll();
  ui.Answer(Answer::OK);
  QTest::keyClicks(box, "-");
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{kOnlyNumeric});
  box->selectAll();
  QTest::keyClicks(box, "5");
  // The cursor goes in front of the 5, so the one keystroke turns "5" into "-5", which is already
  // a number.
  box->home(false);
  QTest::keyClicks(box, "-");
  EXPECT_EQ(box->text(), "-5");
  EXPECT_EQ(maps.SelSec.Value, -5.f);
  d.hide();
}

TEST_F(SectorDialogWindowsTest, OkMarksTheSectorsAndHides) {
  dialogs.LoadSelSecFields();
  FrmShowSelSec& d = Sel();
  WhileShown([&] {
    ui.Answer(Answer::OK);
    Child<QPushButton>(d, "CmdOK")->click();  // no field yet: stays open
    EXPECT_TRUE(d.isVisible());
    // Index 3 of the comparison list is ">", so the rule is potential > 1000. Sector 1 with 2500
    // passes and is flagged -1; sector 2 with 900 fails and gets 0.
    d.cmbField()->setCurrentIndex(kFieldPotential);
    d.cmbCompare()->setCurrentIndex(3);
    d.txtValue()->setText("1000");
    Child<QPushButton>(d, "CmdOK")->click();
  });
  dialogs.ShowSelSec();
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{kChooseFieldFirstCombo});
  EXPECT_TRUE(maps.Flags.SectorSelectionMode);
  EXPECT_EQ(s.model.SectorShowFlags[1], -1);
  EXPECT_EQ(s.model.SectorShowFlags[2], 0);

  // The title bar's close is Cancel; the choices stay for the next showing.
  WhileShown([&] { d.close(); });
  dialogs.ShowSelSec();
  EXPECT_FALSE(maps.Flags.SectorSelectionMode);
  EXPECT_EQ(d.cmbField()->currentIndex(), kFieldPotential);
  EXPECT_EQ(d.cmbCompare()->currentIndex(), 3);
  EXPECT_EQ(d.txtValue()->text(), "1000");
}

TEST_F(SectorDialogWindowsTest, ThematicDialogAsLoaded) {
  FrmThematic& d = Thm();
  EXPECT_EQ(d.windowTitle(), " Thematic Sector Nodes");
  // The dialog has not been shown here, so isVisible() would be false for every child.
  // isVisibleTo() tells whether the label itself is hidden.
  EXPECT_FALSE(d.lblRange()->isVisibleTo(&d));
  EXPECT_EQ(d.lblRange()->text(), " ");
  for (int k = 0; k < 4; ++k) EXPECT_EQ(d.txtGT(k)->text(), " ");
  for (int k : {0, 1, 2, 3, 4, 6, 7, 8, 9, 10})
    EXPECT_NE(FindChild<QWidget>(&d, QStringLiteral("Shape1_%1").arg(k)), nullptr) << k;
  EXPECT_NE(Child<QWidget>(d, "Shape1_0")->styleSheet().indexOf("rgb(255, 0, 0)"), -1);
  EXPECT_NE(Child<QWidget>(d, "Shape1_1")->styleSheet().indexOf("rgb(255, 128, 255)"), -1);
  EXPECT_NE(Child<QWidget>(d, "Shape1_10")->styleSheet().indexOf("rgb(0, 0, 255)"), -1);
  EXPECT_EQ(Child<QRadioButton>(d, "LegOff")->text(), "Legend Off");
  EXPECT_EQ(Child<QRadioButton>(d, "LegOn")->text(), "Legend On");

  dialogs.LoadThematicFields();
  ASSERT_EQ(d.CmbTheFld()->count(), 24);
  EXPECT_EQ(d.CmbTheFld()->itemText(23), "Natural Food Propensity");
  EXPECT_EQ(d.CmbTheFld()->currentIndex(), -1);
}

TEST_F(SectorDialogWindowsTest, ChoosingAFieldShowsItsRange) {
  FrmThematic& d = Thm();
  dialogs.LoadThematicFields();
  d.CmbTheFld()->setCurrentIndex(kFieldMedianIncome);
  // Qt sends activated only when a user picks an item, not on setCurrentIndex, so the test emits
  // it by hand.
  emit d.CmbTheFld()->activated(kFieldMedianIncome);
  EXPECT_EQ(d.lblRange()->text(), "Median Household Income  Range 25,000. - 90,000.");
  EXPECT_TRUE(d.lblRange()->isVisibleTo(&d));

  // Reloading chooses it again: the range follows the model.
  s.model.SectorDemos[2].MedianIncome = 1000;
  dialogs.LoadThematicFields();
  EXPECT_EQ(d.lblRange()->text(), "Median Household Income  Range 1,000. - 90,000.");

  d.CmbTheFld()->setCurrentIndex(0);
  emit d.CmbTheFld()->activated(0);
  EXPECT_FALSE(d.lblRange()->isVisibleTo(&d));

  // A remembered Future Growth that is gone: the message once per reload, colouring off.
  d.CmbTheFld()->setCurrentIndex(kFieldFutureGrowth);
  emit d.CmbTheFld()->activated(kFieldFutureGrowth);
  s.run.ModelKind = "Tactics";
  s.run.MarketDate.Year = 2013;
  // Switched on beforehand so that the false expected below can only come from the reload.
  maps.Flags.ThematicMode = true;
  ui.Answer(Answer::OK);
  dialogs.LoadThematicFields();
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{kFutureGrowthRefused});
  EXPECT_FALSE(maps.Flags.ThematicMode);
  EXPECT_EQ(d.CmbTheFld()->currentText().toStdString(), kFutureGrowthNotAvailable);
}

// OK stays under the pointer whatever range a field shows, and the limits take the keys typed next.
TEST_F(SectorDialogWindowsTest, ChoosingAFieldKeepsTheSizeAndMovesToTheFirstLimit) {
  FrmThematic& d = Thm();
  dialogs.LoadThematicFields();
  // Very long numbers make the range label as wide as it is likely to get, which puts the fixed
  // size to the test. Both still fit in 32 bits.
  s.model.SectorDemos[1].MedianIncome = -2000000000;
  s.model.SectorDemos[3].MedianIncome = 2000000000;
  WhileShown([&] {
    const QSize before = d.size();
    // Goes from the long range to field 0, which hides the label, and back again, so the size is
    // checked with the label appearing and disappearing.
    const int fields[] = {kFieldMedianIncome, 0, kFieldFutureGrowth - 1, kFieldMedianIncome};
    for (int field : fields) {
      d.CmbTheFld()->setFocus();
      d.CmbTheFld()->setCurrentIndex(field);
      emit d.CmbTheFld()->activated(field);
      // Lets pending layout work finish first; otherwise a resize still waiting in the queue would
      // be missed.
      QApplication::processEvents();
      EXPECT_EQ(d.size(), before) << field;
      EXPECT_EQ(d.focusWidget(), field > 0 ? static_cast<QWidget*>(d.txtGT(0)) : d.CmbTheFld()) << field;
    }
    EXPECT_EQ(d.lblRange()->text(), "Median Household Income  Range -2,000,000,000. - 2,000,000,000.");
    // The blank is selected, so typing replaces it and gives "85000" without a leading space.
    EXPECT_EQ(d.txtGT(0)->selectedText(), " ");
    QTest::keyClicks(d.txtGT(0), "85000");
    EXPECT_EQ(d.txtGT(0)->text(), "85000");
    EXPECT_EQ(d.CmbTheFld()->currentIndex(), kFieldMedianIncome);
    d.close();
  });
  dialogs.ShowThematic();
}

TEST_F(SectorDialogWindowsTest, ThematicOkClassesCancelAndLegend) {
  FrmThematic& d = Thm();
  dialogs.LoadThematicFields();
  WhileShown([&] {
    d.CmbTheFld()->setCurrentIndex(kFieldMedianIncome);
    emit d.CmbTheFld()->activated(kFieldMedianIncome);
    ui.Answer(Answer::OK);
    Child<QPushButton>(d, "CmdOK")->click();  // blank limits
    EXPECT_TRUE(d.isVisible());
    const char* limits[] = {"85000", "65000", "45000", "25000"};
    for (int k = 0; k < 4; ++k) d.txtGT(k)->setText(limits[k]);
    Child<QRadioButton>(d, "LegOff")->click();
    Child<QPushButton>(d, "CmdOK")->click();
  });
  dialogs.ShowThematic();
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{"All rangess must be numeric - a blank is not numeric"});
  EXPECT_TRUE(maps.Flags.ThematicMode);
  EXPECT_FALSE(s.run.ThematicLegendOn);
  // The flag is the index of the first limit the income exceeds, or 4 if there is none. 65000 is
  // not above 85000 or 65000 but is above 45000, giving 2; 25000 is above none, giving 4; 90000 is
  // above the first, giving 0.
  EXPECT_EQ(s.model.SectorShowFlags[1], 2);
  EXPECT_EQ(s.model.SectorShowFlags[2], 4);
  EXPECT_EQ(s.model.SectorShowFlags[3], 0);
  EXPECT_EQ(maps.Thematic.Limits[3], "25000");

  // Legend Off stays chosen at the next showing; the title bar's close is Cancel.
  WhileShown([&] {
    EXPECT_TRUE(Child<QRadioButton>(d, "LegOff")->isChecked());
    d.close();
  });
  dialogs.ShowThematic();
  EXPECT_FALSE(maps.Flags.ThematicMode);
  EXPECT_TRUE(maps.ThematicDialog.BackToRegular);
  // Cancel turns the mode off but leaves the classes from the earlier OK in the sector flags.
  EXPECT_EQ(s.model.SectorShowFlags[1], 2);

  dialogs.SelectLegendOn();
  EXPECT_TRUE(Child<QRadioButton>(d, "LegOn")->isChecked());
  EXPECT_TRUE(s.run.ThematicLegendOn);
}

}  // namespace
}  // namespace tavri
