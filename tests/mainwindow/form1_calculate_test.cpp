/*
 * Triggers the Calculate commands on the main form over a small sample market and compares the
 * grids, labels and dialogs with the session's model. The fixture loads the record grids before it
 * turns grid events on, and the form, the session `s` and the scripted `ui` work on the same data
 * throughout a test. Answers have to be queued in `ui` before Trigger, because a command asks
 * while it is running. Modal dialogs are played by a timer set before Trigger for the same reason,
 * while the modeless targeted release dialog is driven after Trigger has returned.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <memory>

#include "base/number_format.h"
#include "base/settings_store.h"
#include "calc/float_release.h"
#include "form1_fixture.h"
#include "grids/fac_calc_cols.h"
#include "grids/facility_grid.h"
#include "grids/grid_write_back.h"
#include "grids/input_grids.h"
#include "grids/main_grids.h"
#include "grids/sector_grid.h"
#include "mainwindow/forms/form1.h"
#include "reports/lifestyle/forms/frm_life_style.h"
#include "mainwindow/forms/frm_target_float.h"
#include "sample/sample_market.h"
#include "session/session.h"
#include "session/vocabulary.h"
#include "support/form_driver.h"
#include "support/model_builder.h"
#include "support/scripted_ui.h"
#include "support/session_snapshot.h"
#include "support/temp_dir.h"

namespace tavri {
namespace {

struct Form1Calculate : Form1Fixture {
  // GridChanged is cleared last, so a test starts with no edit pending from the loading.
  Form1Calculate() {
    MakeSampleMarket({.facilities = 12, .sectors = 20}, s);
    s.run.ModelLoaded = true;
    LoadRecordGrids();
    s.run.GridEventsOn = true;
    s.run.GridChanged = false;
  }
  // Null until the command has created the dialog, so it doubles as a check that a refused command
  // made none. Field and Click need the dialog to exist.
  FrmTargetFloat* TargetFloat() { return form->findChild<FrmTargetFloat*>("FrmTargetFloat"); }
  QLineEdit* Field(const char* name) { return FindChild<QLineEdit>(TargetFloat(), name); }
  void Click(const char* name) { FindChild<QPushButton>(TargetFloat(), name)->click(); }
};

TEST_F(Form1Calculate, ShortcutsOfTheCalculateMenu) {
  struct Item {
    const char* name;
    const char* key;
  };
  for (const Item& i : {Item{"mnuCalcImage", "F1"}, Item{"mnuCalcMkt", "F2"}, Item{"mnuCalcCurve", "F8"},
                        Item{"mnuCalcFltMod", "Ctrl+M"}}) {
    QAction* action = FindChild<QAction>(form.get(), i.name);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->shortcut().toString().toStdString(), i.key) << i.name;
  }
}

TEST_F(Form1Calculate, MarketFillsTheCalculatedVolume) {
  Sheet& fac = form->Grids().spfacil1;
  // Emptying the column first means that a number found there afterwards was written by this
  // command.
  for (int r = 1; r <= fac.RowCount(); ++r) fac.ClearCell(kFacCalcVolCol, r);
  Trigger("mnuCalcMkt");
  EXPECT_TRUE(s.calc.MarketCalculated);
  for (int r = 1; r <= fac.RowCount(); ++r) EXPECT_TRUE(fac.Number(kFacCalcVolCol, r).has_value()) << r;
  EXPECT_GT(*fac.Number(kFacCalcVolCol, 1), 0.0);
  // The command also moves the active cell to the column it has just filled.
  EXPECT_EQ(fac.ActiveCol(), kFacCalcVolCol);
  EXPECT_TRUE(ui.boxes.empty());
}

// The totals tab in front shows what Calculate > Market's totals wrote at once, not when it is
// entered again: here the market potential after a sector's PCE was doubled.
TEST_F(Form1Calculate, MarketWithTheTotalsTabInFrontShowsItsTotalsAtOnce) {
  auto* tabs = FindChild<QTabWidget>(form.get(), "tabdata");
  ASSERT_NE(tabs, nullptr);
  // The tab is chosen before the calculation and not touched again, so entering it cannot be what
  // refreshes the labels.
  tabs->setCurrentIndex(13);
  QLabel* potential = FindChild<QLabel>(form.get(), "lbltot_29");
  ASSERT_NE(potential, nullptr);
  const QString before = potential->text();
  ASSERT_FALSE(before.isEmpty());
  // Changed straight in the model, past the grid; the potential on the label can only move if the
  // command recalculates and then updates the label.
  s.model.Sectors[1].Pce *= 2;
  Trigger("mnuCalcMkt");
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_NE(potential->text(), before);
  // Beyond the one label known to change, each label text stored by the calculation must match
  // what its widget shows.
  for (const auto& [label, text] : s.calc.TotalsLabels)
    EXPECT_EQ(FindChild<QLabel>(form.get(), label.c_str())->text().toStdString(), text) << label;
}

// A report written or rewritten with the Report tab in front takes the keys (Ctrl+End moves in it);
// choosing the tab by hand leaves them on its Print button, and a calculation behind another tab
// leaves the focus where it was.
TEST_F(Form1Calculate, AReportWrittenOrRewrittenInFrontTakesTheKeys) {
  auto* tabs = FindChild<QTabWidget>(form.get(), "tabdata");
  ASSERT_NE(tabs, nullptr);
  form->show();
  form->activateWindow();
  QApplication::processEvents();
  QWidget* report = FindChild<QWidget>(form.get(), "spReport");
  QWidget* print = FindChild<QPushButton>(tabs->widget(kTabReport), "cmdPrint");
  ASSERT_NE(report, nullptr);
  ASSERT_NE(print, nullptr);
  // The focus may sit on a child widget inside the report rather than on the report itself, so
  // both count.
  auto focusInReport = [&] {
    const QWidget* f = form->focusWidget();
    return f == report || report->isAncestorOf(f);
  };

  tabs->setCurrentIndex(kTabReport);
  QApplication::processEvents();
  EXPECT_EQ(form->focusWidget(), print);
  // Answers the input prompt of the report command triggered next.
  ui.Input("*");
  Trigger("mnuRptStores");
  QApplication::processEvents();
  // Makes sure a report was written before the focus is judged.
  ASSERT_GT(form->Grids().spReport.LastUsedRow(), 1);
  EXPECT_TRUE(focusInReport()) << (form->focusWidget() ? form->focusWidget()->objectName().toStdString() : "none");

  // Back on the Print button (a Tab, a click), then Calculate > Market rewrites nothing here but
  // gives the report on show the keys all the same.
  print->setFocus(Qt::TabFocusReason);
  Trigger("mnuCalcMkt");
  QApplication::processEvents();
  EXPECT_TRUE(focusInReport());

  tabs->setCurrentIndex(kTabFacilities);
  QApplication::processEvents();
  QWidget* facilities = form->focusWidget();
  ASSERT_NE(facilities, nullptr);
  // With the Facilities tab in front the same command must leave the focus on the widget that had
  // it.
  Trigger("mnuCalcMkt");
  QApplication::processEvents();
  EXPECT_EQ(form->focusWidget(), facilities);
}

TEST_F(Form1Calculate, ImageRecalibratesAndFillsImageRankAndIpa) {
  Sheet& fac = form->Grids().spfacil1;
  // Rank and IPA are blanked so that old values cannot pass for new ones.
  for (int r = 1; r <= fac.RowCount(); ++r) {
    fac.ClearCell(kFacRankCol, r);
    fac.ClearCell(kFacIpaCol, r);
  }
  // The command puts up message boxes whose number is not fixed here, so one standing answer
  // serves them; the first box must report the fit.
  ui.AnswerAllWith(Answer::OK);
  Trigger("mnuCalcImage");
  ASSERT_FALSE(ui.boxes.empty());
  EXPECT_NE(ui.boxes.front().text.find("Fit!"), std::string::npos) << ui.boxes.front().text;
  for (int r = 1; r <= fac.RowCount(); ++r) {
    const FacilityRec& f = s.model.Facilities[static_cast<size_t>(r)];
    // Row r is compared with facility r directly, which holds because this test leaves the
    // facilities in their loaded order.
    EXPECT_EQ(fac.Number(kFacImageCol, r), static_cast<double>(f.Image)) << r;
    EXPECT_EQ(fac.Number(kFacRankCol, r), static_cast<double>(f.ImageRank)) << r;
    EXPECT_TRUE(fac.Number(kFacIpaCol, r).has_value()) << r;
  }
}

TEST_F(Form1Calculate, EvenFloatFillsASortedSectorGridInTheRightRows) {
  const int n = s.model.Header.SectorCount;
  // Reverses the order, so grid row r shows sector n + 1 - r: with n = 20, row 1 shows sector 20
  // and row 20 shows sector 1. A command that wrote by sector number instead of by row would put
  // the values in the wrong rows.
  for (int r = 1; r <= n; ++r) s.model.SectorOrder[static_cast<size_t>(r)] = static_cast<int16_t>(n + 1 - r);
  s.run.SecColumnSorted = true;
  Sheet& sec = form->Grids().spsector1;
  // The "Srt" load comes after the order and the sorted flag are set, so that the rows follow
  // them.
  LoadSecGrid(s, sec, "Srt");
  for (int r = 1; r <= n; ++r) sec.ClearCell(kSecFloatCol, r);
  Trigger("mnuCalcFltEven");
  for (int r = 1; r <= n; ++r) {
    EXPECT_EQ(sec.Number(kSecFloatCol, r),
              static_cast<double>(s.model.Sectors[static_cast<size_t>(n + 1 - r)].FloatPct))
        << r;
  }
}

// The refusal comes before the dialog is created: the message is shown and no FrmTargetFloat
// exists afterwards.
TEST_F(Form1Calculate, TargetedReleaseIsForTacticsOnly) {
  ui.Answer(Answer::OK);
  Trigger("mnuCalcRelTarFlt");
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{kReleaseTacticsOnly});
  EXPECT_EQ(TargetFloat(), nullptr);
}

TEST_F(Form1Calculate, TargetedReleaseDialogIsModelessEmptiedAndHiddenByItsButtons) {
  // Must be set before the trigger, since the command refuses other kinds of model.
  s.run.ModelKind = "Tactics";
  Trigger("mnuCalcRelTarFlt");
  FrmTargetFloat* dialog = TargetFloat();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_FALSE(dialog->isModal());
  EXPECT_EQ(dialog->windowTitle().toStdString(), "Release Targeted Float");
  EXPECT_EQ(FindChild<QLabel>(dialog, "lblFacil")->font().pointSize(), 12);

  // A key that is not a number brings up the message; answered with Retry, it empties the box and
  // leaves the dialog open for another try.
  Field("txtFacil")->setText("x");
  ui.Answer(Answer::Retry);
  Click("CmdOK");
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{kTargetKeyNotNumber});
  EXPECT_TRUE(Field("txtFacil")->text().isEmpty());
  EXPECT_TRUE(dialog->isVisible());

  Field("txtRelease")->setText("20");
  Click("cmdCancel");
  EXPECT_FALSE(dialog->isVisible());
  // 0 marks a cancelled dialog; a release that goes through leaves 1.
  EXPECT_EQ(dialog->DialogResult, 0);

  // The pointer must be the same as before, so the dialog is hidden and reused, and the "20" typed
  // before Cancel must not come back.
  Trigger("mnuCalcRelTarFlt");  // shown again, the same dialog, emptied
  EXPECT_EQ(TargetFloat(), dialog);
  EXPECT_TRUE(Field("txtRelease")->text().isEmpty());
  EXPECT_TRUE(dialog->isVisible());
}

TEST_F(Form1Calculate, TargetedReleaseWritesTheFloatBack) {
  s.run.ModelKind = "Tactics";
  Trigger("mnuCalcRelTarFlt");
  // Finds the first facility that is not closed, counting from 1 as the model's records do; the
  // loop relies on the sample market having one.
  int open = 1;
  while (s.model.ClosedFlag[static_cast<size_t>(open)]) ++open;
  const float before = s.model.Sectors[1].FloatPct;
  // The key is typed just as the grid displays it; row `open` is facility `open` because the grid
  // is not sorted here.
  Field("txtFacil")->setText(QString::fromStdString(form->Grids().spfacil1.DisplayText(kFacKeyCol, open)));
  Field("txtRelease")->setText("20");
  Field("txtDistance")->setText("9.99");
  Click("CmdOK");
  EXPECT_TRUE(ui.boxes.empty()) << ui.boxes.front().text;
  EXPECT_EQ(TargetFloat()->DialogResult, 1);
  EXPECT_FALSE(TargetFloat()->isVisible());
  // The release must lower the sector's float in the model, and the next line checks that the grid
  // shows that same new value.
  EXPECT_LT(s.model.Sectors[1].FloatPct, before);
  EXPECT_EQ(form->Grids().spsector1.Number(kSecFloatCol, 1), static_cast<double>(s.model.Sectors[1].FloatPct));
}

// Two sectors against every facility's volume: the command refuses after its questions, and the
// model and the sector grid's float % are as they were, the images too.
TEST_F(Form1Calculate, NeighborhoodLogFloatThatRefusesChangesNothing) {
  s.run.Vocabulary = MakeVocabularyWords(1);
  const std::string sectors = MapKeyText(s.model.Sectors[1].MapKey) + "," + MapKeyText(s.model.Sectors[2].MapKey);
  // Runs once the dialog's own event loop turns, while Trigger is still waiting. `sectors` can be
  // captured by reference because it outlives that call.
  QTimer::singleShot(0, form.get(), [&sectors] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w->objectName() != "FrmNbhd" || !w->isVisible()) continue;
      FindChild<QComboBox>(w, "CmbSec")->setEditText(QString::fromStdString(sectors));
      FindChild<QComboBox>(w, "cmbFac")->setEditText("*");
      FindChild<QPushButton>(w, "CmdRpt")->click();
    }
  });
  Sheet& sec = form->Grids().spsector1;
  std::vector<std::optional<double>> floats;
  // Kept from index 0 while grid rows start at 1, hence the r - 1 in the comparison at the end.
  for (int r = 1; r <= sec.RowCount(); ++r) floats.push_back(sec.Number(kSecFloatCol, r));
  const SessionSnapshot before = SessionSnapshot::Take(s);
  // Yes to the reset matters: the command is allowed to change the images before it refuses, so
  // finding them unchanged shows that they were put back or not yet touched.
  ui.Input("3").Answer(Answer::Yes);  // the radius, then reset the images
  ui.AnswerAllWith(Answer::No);       // the radius overrides, where asked, and the message
  Trigger("mnuCalcFltNbhdLog");
  const std::vector<std::string> texts = ui.Texts();
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.front(), "Do you want to reset the images to 100?");
  EXPECT_EQ(texts.back(), "Neighborhood potential is less than or equal to neighborhood volume- Please check data");
  // Compares the model part of the two snapshots; the grids are not covered by it and are checked
  // cell by cell below.
  EXPECT_TRUE(SameState(before, SessionSnapshot::Take(s), kSnapModel));
  for (int r = 1; r <= sec.RowCount(); ++r)
    EXPECT_EQ(sec.Number(kSecFloatCol, r), floats[static_cast<size_t>(r - 1)]) << r;
  const Sheet& fac = form->Grids().spfacil1;
  for (int r = 1; r <= s.model.Header.FacilityCount; ++r)
    EXPECT_EQ(fac.Number(kFacImageCol, r), static_cast<double>(s.model.Facilities[static_cast<size_t>(r)].Image)) << r;
}

TEST_F(Form1Calculate, LifestyleShowsTheEditorModalWithTheHeading) {
  std::string heading;
  bool modal = false;
  // Reads the heading and the modal flag while the dialog is up, then accepts it so that Trigger
  // can return. If no dialog appeared, `heading` would stay empty and `modal` false, and the
  // checks would fail.
  QTimer::singleShot(0, form.get(), [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (auto* d = qobject_cast<FrmLifeStyle*>(w); d && d->isVisible()) {
        heading = FindChild<QLabel>(d, "lblLifeHead")->text().toStdString();
        modal = d->isModal();
        d->accept();
      }
    }
  });
  // The spaces around the entry test the trimming: the heading must read "1-3".
  ui.Input(" 1-3 ");
  Trigger("mnuLifestyle");
  EXPECT_EQ(heading, "1-3");
  EXPECT_TRUE(modal);
}

}  // namespace
}  // namespace tavri
