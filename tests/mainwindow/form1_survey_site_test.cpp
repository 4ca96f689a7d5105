/*
 * Drives the survey and site evaluation tabs of the main window with mouse and key events, then
 * checks both the controls and the session behind them. The fixture starts the window on a system
 * file in a temporary folder, and most tests then open a small sample market through the File
 * menu. Answers to message boxes and file choices are queued in the scripted UI before the action
 * that asks for them, and the boxes shown pile up in its list. A dialog is made the active window
 * before its boxes are typed into, and events are processed after each step so that focus changes
 * and their handlers have run before anything is checked.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <memory>
#include <string>

#include "base/number_format.h"
#include "base/settings_store.h"
#include "grids/main_grids.h"
#include "mainwindow/forms/form1.h"
#include "mainwindow/forms/frm_new_corr.h"
#include "mainwindow/forms/frm_new_site.h"
#include "model/model_file.h"
#include "model/system_file.h"
#include "sample/sample_market.h"
#include "session/session.h"
#include "support/form_driver.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"
#include "ui/sheet_view.h"

namespace tavri {
namespace {

std::string S(const QString& q) { return q.toStdString(); }
using Strings = std::vector<std::string>;

// The main window started on its system file with the sample market (small) opened from the
// File menu.
struct SurveySiteForm : ::testing::Test {
  // The system file has to be in the program folder before the window loads. The checks here are
  // EXPECT because googletest's ASSERT macros cannot be used in a constructor, so a failed load is
  // reported but the test body still runs.
  SurveySiteForm() {
    s.env.programFolder = program.path();
    std::vector<uint8_t> bytes = EncodeSystemFile(DefaultSysHeader(), DefaultSysSettings());
    program.Write("Tavri.sys", std::string(bytes.begin(), bytes.end()));
    form = std::make_unique<Form1>(s, ui, store);
    EXPECT_TRUE(form->Load());
    form->show();
    QApplication::setActiveWindow(form.get());
    QApplication::processEvents();
  }
  // Runs before the members are destroyed, so the window closes while its session and UI still
  // exist.
  ~SurveySiteForm() override {
    s.run.GetOut = true;
    form->close();
  }
  // The market is built in a session of its own and reaches the window's session only through the
  // file, so opening is tested as well. The write has its own scripted UI, which keeps its boxes
  // out of the ones the tests count. A failed ASSERT here leaves only this helper; the calling
  // test goes on.
  void OpenSample() {
    Session w;
    MakeSampleMarket({.facilities = 12, .sectors = 20}, w);
    ScriptedUi quiet;
    ASSERT_TRUE(WriteData(w, quiet, data.File("sample.bal")));
    ui.File(data.File("sample.bal"));
    FindChild<QAction>(form.get(), "mnuFOpenFile")->trigger();
    QApplication::processEvents();
  }
  template <class T>
  T* Get(const char* name) {
    return FindChild<T>(form.get(), name);
  }
  void Click(const char* name) {
    QTest::mouseClick(Get<QPushButton>(name), Qt::LeftButton);
    QApplication::processEvents();
  }
  // Gives the texts as the list holds them, with trailing blanks kept.
  Strings Items(const char* list) {
    Strings out;
    auto* c = Get<QComboBox>(list);
    for (int k = 0; k < c->count(); ++k) out.push_back(S(c->itemText(k)));
    return out;
  }
  // Focus given with the mouse reason does not select a line edit's text, as Tab would, so the
  // keys add to what is there; callers that want to replace the text call selectAll first. Taking
  // the focus also makes the previous box lose it, which runs that box's check on leaving.
  void Type(QWidget* w, const QString& text) {
    w->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    QTest::keyClicks(w, text);
  }
  void ShowTab(int tab) {
    form->ShowTab(tab);
    QApplication::processEvents();
  }

  TempDir program;
  TempDir data;
  Session s;
  ScriptedUi ui;
  MemorySettings store;
  // Declared last so that it is destroyed first: the window is built on the session, the UI and
  // the settings store above.
  std::unique_ptr<Form1> form;
};

TEST_F(SurveySiteForm, TheTabsCarryTheirControlsWithTheirCaptions) {
  struct Caption {
    const char* name;
    const char* text;
  };
  for (Caption c : {Caption{"cmdNewCorr", "Add new survey"}, Caption{"cmdDelCorr", "Delete current survey"},
                    Caption{"cmdCalcDotValue", "Calculate avg  purchase/customer (dot value)"},
                    Caption{"cmdAdjustDotValue", "Adjust avg purchase/ customer (dot value)"},
                    Caption{"cmdAddSite", "Add New Site"}, Caption{"cmdDelSite", "Delete Current Site"},
                    Caption{"cmdPrintSE", "Print"}}) {
    EXPECT_EQ(S(Get<QPushButton>(c.name)->text()), c.text);
  }
  EXPECT_EQ(S(Get<QLabel>("lblcor_0")->text()), "Facility");
  EXPECT_TRUE(Get<QLabel>("lblcor_0")->font().bold());
  EXPECT_TRUE(Get<QLabel>("lblhead_29")->font().bold());
  EXPECT_TRUE(Get<QLabel>("lblhead_30")->font().bold());
  EXPECT_FALSE(Get<QComboBox>("cmbFac")->isEditable());
  EXPECT_FALSE(Get<QComboBox>("cmbSite")->isEditable());
  // No model is open in this test, so there is no site to delete, while printing stays available.
  EXPECT_FALSE(Get<QPushButton>("cmdDelSite")->isEnabled());
  EXPECT_TRUE(Get<QPushButton>("cmdPrintSE")->isEnabled());
  // isHidden tells whether the box itself was hidden; isVisible would also be false for a control
  // on a tab that is not showing.
  EXPECT_TRUE(Get<QLineEdit>("txtNotInc")->isHidden());
  // The first line: "Facility", the list and the two buttons, left to right.
  EXPECT_LT(Get<QLabel>("lblcor_0")->x(), Get<QComboBox>("cmbFac")->x());
  // QRect::right is the last column inside the control, so neighbours may touch: a list from 10 to
  // 109 passes with a button at 110. Positions are relative to the parent, so the comparison holds
  // for controls that share one.
  EXPECT_LT(Get<QComboBox>("cmbFac")->geometry().right(), Get<QPushButton>("cmdNewCorr")->x());
  EXPECT_LT(Get<QPushButton>("cmdNewCorr")->geometry().right(), Get<QPushButton>("cmdDelCorr")->x());
  EXPECT_LT(Get<QPushButton>("cmdAddSite")->geometry().right(), Get<QPushButton>("cmdDelSite")->x());
  EXPECT_LT(Get<QPushButton>("cmdDelSite")->geometry().right(), Get<QPushButton>("cmdPrintSE")->x());
  // Below the buttons, the note and then the grid, none covering the next.
  EXPECT_LT(Get<QPushButton>("cmdCalcDotValue")->geometry().bottom(), Get<QLabel>("lblcor_2")->y());
  EXPECT_LT(Get<QLabel>("lblcor_2")->geometry().bottom(), Get<QWidget>("spcorr")->y());
}

TEST_F(SurveySiteForm, TheSampleMarketListsItsSurveysAndSitesAndEnablesTheCorrelationReport) {
  OpenSample();
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_EQ(Items("cmbFac").size(), 2u);
  EXPECT_EQ(Get<QComboBox>("cmbFac")->currentIndex(), 0);
  // The blanks that fill up the site names stay in the list entries.
  EXPECT_EQ(Items("cmbSite"), (Strings{"A       ", "B       "}));
  EXPECT_EQ(S(Get<QLineEdit>("txtTrafYear")->text()),
            S(QString::fromStdString(s.model.SiteEvals[1].TrafficYear.str())));
  // The correlation report is offered in three places, the menu, the balance window's buttons and
  // label, and the session's own switch, and all of them must follow the presence of surveys.
  EXPECT_TRUE(Get<QAction>("mnuRptCorr")->isEnabled());
  QWidget* bal = form->Window("frmFIBal");
  for (const char* c : {"cmdAddRpt_7", "cmdInsertRpt_7", "Label8"})
    EXPECT_TRUE(FindChild<QWidget>(bal, c)->isEnabled()) << c;
  EXPECT_TRUE(s.corrReport.Enabled);

  // Choosing the second survey shows it.
  auto* cmbFac = Get<QComboBox>("cmbFac");
  cmbFac->setCurrentIndex(1);
  // Setting the index in code does not emit activated, so it is sent by hand to run the handler
  // for a person's choice.
  emit cmbFac->activated(1);
  // Surveys count from 1 and list entries from 0, so entry 1 is survey 2.
  EXPECT_EQ(s.survey.CurrentSurvey, 2);
  EXPECT_EQ(form->Grids().spcorr.RowCount(), s.model.Surveys[2].RowCount);
}

TEST_F(SurveySiteForm, AddNewSurveyThroughTheDialog) {
  OpenSample();
  ShowTab(kTabSurvey);
  Click("cmdNewCorr");
  FrmNewCorr* dialog = form->NewCorrDialog();
  ASSERT_TRUE(dialog->isVisible());
  EXPECT_EQ(S(dialog->windowTitle()), "Add New Survey Information");
  EXPECT_FALSE(dialog->windowFlags().testFlag(Qt::WindowCloseButtonHint));
  QApplication::setActiveWindow(dialog);
  QApplication::processEvents();
  auto* id = FindChild<QLineEdit>(dialog, "txtFacID");
  auto* sectors = FindChild<QLineEdit>(dialog, "txtNumSec");
  EXPECT_TRUE(id->hasFocus());
  EXPECT_TRUE(FindChild<QPushButton>(dialog, "cmdOK")->isDefault());

  // The key is typed in the form MapKeyText gives, which is also the form the list shows once the
  // survey is added.
  const std::string key = MapKeyText(s.model.Facilities[3].MapKey);
  Type(id, QString::fromStdString(key));
  Type(sectors, "12");  // the ID box loses the focus to the sectors box
  QTest::mouseClick(FindChild<QPushButton>(dialog, "cmdOK"), Qt::LeftButton);
  QApplication::processEvents();

  EXPECT_TRUE(ui.boxes.empty());
  // The sample has two surveys, so the new one is number 3 and sits at list index 2; its grid gets
  // the 12 rows typed as the number of sectors.
  EXPECT_EQ(s.model.Header.SurveyCount, 3);
  EXPECT_EQ(s.model.Surveys[3].FacilityKey, s.model.Facilities[3].MapKey);
  EXPECT_EQ(Items("cmbFac").back(), key);
  EXPECT_EQ(Get<QComboBox>("cmbFac")->currentIndex(), 2);
  EXPECT_EQ(form->Grids().spcorr.RowCount(), 12);
  EXPECT_FALSE(dialog->isVisible());  // closed, not left open behind the main window
  EXPECT_EQ(S(id->text()), "");
  // The accepted id must not linger in the dialog, which is kept and shown again for the next
  // survey.
  EXPECT_EQ(dialog->facid, 0);
  EXPECT_TRUE(form->Grids().spcorr.HasFocus());

  // Opened again it is empty, and Cancel hides it.
  Click("cmdNewCorr");
  ASSERT_TRUE(dialog->isVisible());
  EXPECT_EQ(S(id->text()), "");
  EXPECT_EQ(S(sectors->text()), "");
  QApplication::setActiveWindow(dialog);
  QApplication::processEvents();
  QTest::keyClick(dialog, Qt::Key_Escape);
  QApplication::processEvents();
  EXPECT_FALSE(dialog->isVisible());
}

TEST_F(SurveySiteForm, AnInvalidIdIsReportedWhenTheBoxLosesTheFocusAndDeleteAsksFirst) {
  OpenSample();
  ShowTab(kTabSurvey);
  Click("cmdNewCorr");
  FrmNewCorr* dialog = form->NewCorrDialog();
  QApplication::setActiveWindow(dialog);
  QApplication::processEvents();
  Type(FindChild<QLineEdit>(dialog, "txtFacID"), "abc");
  // Queued before the focus moves, because leaving the ID box is what brings up the message.
  ui.Answer(Answer::OK);
  FindChild<QLineEdit>(dialog, "txtNumSec")->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text, " Please enter a valid id");
  dialog->Cancel();

  QApplication::setActiveWindow(form.get());
  ShowTab(kTabSurvey);
  ui.Answer(Answer::Yes);
  Click("cmdDelCorr");
  // The list of boxes is never emptied here, so the first delete question is the second box, after
  // the one about the id.
  ASSERT_EQ(ui.boxes.size(), 2u);
  EXPECT_EQ(ui.boxes[1].text, "Are you sure you want to delete the current customer survey?");
  EXPECT_EQ(s.model.Header.SurveyCount, 1);
  EXPECT_EQ(Items("cmbFac").size(), 1u);
  // One survey is left, which is enough for the report; only deleting the last one switches it
  // off.
  EXPECT_TRUE(Get<QAction>("mnuRptCorr")->isEnabled());
  ui.Answer(Answer::Yes);
  Click("cmdDelCorr");
  EXPECT_EQ(s.model.Header.SurveyCount, 0);
  EXPECT_FALSE(Get<QAction>("mnuRptCorr")->isEnabled());
  EXPECT_FALSE(FindChild<QWidget>(form->Window("frmFIBal"), "Label8")->isEnabled());
}

TEST_F(SurveySiteForm, AddNewSiteThroughTheDialogAndKeepATypedYear) {
  OpenSample();
  ShowTab(kTabSiteEvaluation);
  Click("cmdAddSite");
  FrmNewSite* dialog = form->NewSiteDialog();
  ASSERT_TRUE(dialog->isVisible());
  EXPECT_EQ(S(dialog->windowTitle()), "Add New Site Evaluation Information");
  QApplication::setActiveWindow(dialog);
  QApplication::processEvents();
  Type(FindChild<QLineEdit>(dialog, "txtSite"), "Riverside1");
  Type(FindChild<QLineEdit>(dialog, "txtYear"), "2007");
  QTest::mouseClick(FindChild<QPushButton>(dialog, "cmdOK"), Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_TRUE(ui.boxes.empty());
  // The sample's two sites become three: the new one is SiteEvals[3] and list index 2.
  EXPECT_EQ(s.model.Header.SiteCount, 3);
  EXPECT_EQ(Items("cmbSite").back(), "Riverside1");
  EXPECT_EQ(Get<QComboBox>("cmbSite")->currentIndex(), 2);
  EXPECT_EQ(S(Get<QLineEdit>("txtTrafYear")->text()), "2007");
  // The arguments are column, then row.
  EXPECT_EQ(form->Grids().spSite.DisplayText(2, 4), "Site Riverside1");
  EXPECT_FALSE(dialog->isVisible());  // closed, not left open behind the main window

  // A year typed for the new site is kept when the box loses the focus to the list.
  QApplication::setActiveWindow(form.get());
  QApplication::processEvents();
  auto* year = Get<QLineEdit>("txtTrafYear");
  // The box already holds 2007; without the selection the new digits would be added to it instead
  // of replacing it.
  year->selectAll();
  Type(year, "2012");
  // The typed year goes into the record when the box loses the focus, so the focus is moved before
  // the record is checked.
  Get<QComboBox>("cmbSite")->setFocus(Qt::MouseFocusReason);
  QApplication::processEvents();
  EXPECT_EQ(s.model.SiteEvals[3].TrafficYear.str(), "2012");
}

// The record keeps four characters, so the box lets no fifth be typed.
TEST_F(SurveySiteForm, TheTrafficYearBoxTakesFourCharacters) {
  OpenSample();
  ShowTab(kTabSiteEvaluation);
  auto* year = Get<QLineEdit>("txtTrafYear");
  EXPECT_EQ(year->maxLength(), 4);
  year->selectAll();
  Type(year, "20105");
  // The limit stops the fifth key, so the 5 is dropped and the first four digits stay.
  EXPECT_EQ(S(year->text()), "2010");
  Get<QComboBox>("cmbSite")->setFocus(Qt::MouseFocusReason);
  QApplication::processEvents();
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_EQ(s.model.SiteEvals[1].TrafficYear.str(), "2010");
}

TEST_F(SurveySiteForm, AddNewSiteAtTheMaximumPointsAtTheSiteMaximum) {
  OpenSample();
  // Set to the number of sites the sample already has, so one more would pass the maximum.
  s.model.Header.MaxSites = 2;
  ShowTab(kTabSiteEvaluation);
  ui.Answer(Answer::OK);
  Click("cmdAddSite");
  ASSERT_EQ(ui.boxes.size(), 1u);
  // rfind with position 0 can match only at the start, so this checks how the message begins and
  // leaves the rest open.
  EXPECT_EQ(ui.boxes[0].text.rfind("You may not add a site evaluation when the number ", 0), 0u);
  // The refusal takes the user to the box where the maximum is changed, on another tab, and the
  // new site dialog stays closed.
  EXPECT_EQ(form->Tabs()->currentIndex(), kTabHeaderInfo);
  EXPECT_TRUE(Get<QLineEdit>("txtMaxSite")->hasFocus());
  EXPECT_EQ(form->NewSiteDialog()->isVisible(), false);
}

// The Survey and Site tabs open with the focus in their list, and Tab reaches every control of
// the tab, the grid last: in the grid Tab walks its cells and the tab keys change the tab, so the
// buttons after it, and on the Site tab everything above it, were never reached.
TEST_F(SurveySiteForm, TabReachesEveryControlOfTheSurveyAndSiteTabsBeforeTheGrid) {
  OpenSample();
  const std::pair<int, Strings> cases[] = {
      {kTabSurvey, {"cmbFac", "cmdNewCorr", "cmdDelCorr", "cmdCalcDotValue", "cmdAdjustDotValue", "spcorr"}},
      {kTabSiteEvaluation, {"cmbSite", "txtTrafYear", "cmdAddSite", "cmdPrintSE", "spSite"}},
  };
  for (const auto& [tab, walk] : cases) {
    SCOPED_TRACE(tab);
    ShowTab(tab);
    QWidget* page = form->Tabs()->widget(tab);
    // The first name is whatever has the focus once the tab is shown, before any key is pressed.
    Strings reached{S(QApplication::focusWidget()->objectName())};
    // Stops once as many names are gathered as expected, which takes at least five Tabs for the
    // survey tab's six controls. The limit of 20 ends the loop if the focus gets stuck.
    for (int i = 0; i < 20 && reached.size() < walk.size(); ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QApplication::processEvents();
      QWidget* now = QApplication::focusWidget();
      // Stops outside the page, such as the tab bar, are passed over and not counted as errors;
      // the comparison below still checks the names and their order.
      if (now && page->isAncestorOf(now)) reached.push_back(S(now->objectName()));
    }
    EXPECT_EQ(reached, walk);
  }
  EXPECT_TRUE(ui.boxes.empty());
}

}  // namespace
}  // namespace tavri
