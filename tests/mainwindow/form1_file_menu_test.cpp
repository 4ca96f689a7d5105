/*
 * Runs the main window's File menu, mode button, closing and Reports menu from end to end, with
 * model files written to a temporary directory. A test starts the window, opens a file through the
 * menu, triggers commands and then compares titles, labels, menu states and grids with the session
 * they share. Answers, inputs and file names are queued before the trigger that uses them, in the
 * order the command asks. Switching to Tactics changes the menus and the title, so the tests of
 * Tactics items open a Balance model first and then click the mode button.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <sys/stat.h>

#include "base/settings_store.h"
#include "base/sheet.h"
#include "grids/edit_cycle.h"
#include "grids/main_grids.h"
#include "mainwindow/forms/form1.h"
#include "mainwindow/forms/frm_new_model.h"
#include "model/model_file.h"
#include "model/system_file.h"
#include "session/recent_models.h"
#include "session/session.h"
#include "support/form_driver.h"
#include "support/model_builder.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"

#include "form1_fixture.h"
#include "ui/sheet_view.h"
#include "writer/editor/fi_editor.h"
#include "writer/editor/fi_file.h"

namespace tavri {
namespace {

std::string S(const QString& q) { return q.toStdString(); }

// The tests call Started() before they look up actions or open a model, and keep their model files
// in data.
struct FileMenuForm : StartedForm1Fixture {
  TempDir data;

  // Builds and writes the model with a session and a scripted UI of its own, so the window's
  // session and its queued answers stay untouched. Returns the full path. The number of facilities
  // can be varied to tell two files apart after loading.
  std::string WriteModel(const std::string& name, int facilities = 3) {
    Session w;
    SmallModelSpec spec;
    spec.facilities = facilities;
    BuildSmallModel(w, spec);
    w.model.Header.LowImage = 1;
    w.model.Header.FitTolerance = 0.005f;
    ScriptedUi quiet;
    EXPECT_TRUE(WriteData(w, quiet, data.File(name)));
    return data.File(name);
  }
  template <class T>
  T* Get(const char* name) {
    return FindChild<T>(form.get(), name);
  }
  QAction* Action(const char* name) { return Get<QAction>(name); }
  std::string Label(const char* name) { return S(Get<QLabel>(name)->text()); }
  void Open(const std::string& path) {
    // With a model already loaded the command asks a question before it opens another, and No lets
    // it go on. The answer is queued only in that case, since an unused one would be left for a
    // later box.
    if (s.run.ModelLoaded) ui.Answer(Answer::No);
    ui.File(path);
    Action("mnuFOpenFile")->trigger();
  }
};

TEST_F(FileMenuForm, OpenShowsTheModelAndEnablesItsMenus) {
  Form1& f = Started();
  EXPECT_FALSE(Action("mnuFSavMod")->isEnabled());
  EXPECT_FALSE(Action("mnuFImpCor")->isEnabled());
  const std::string path = WriteModel("city.bal");
  Open(path);
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_EQ(S(f.windowTitle()), "Tavri Professional  " + path);
  // Only the start of the label is compared: rfind with position 0 returns 0 just when the text
  // begins with the path and the dash.
  EXPECT_EQ(Label("lblhead_37").rfind(path + "  -  ", 0), 0u);
  for (const char* item : {"mnuFSavMod", "mnuFsaveas", "mnuedit", "mnuCalc", "mnuDisplay", "mnuGraph", "mnuFImpCor"})
    EXPECT_TRUE(Action(item)->isEnabled()) << item;
  EXPECT_EQ(S(Action("mnuFModelFile_0")->text()), path);
  EXPECT_EQ(Get<QPushButton>("cmdMode")->text(), "Balance");
  // The Growth Pattern item is hidden in Balance mode; the mode button's test below sees it appear
  // in Tactics.
  EXPECT_FALSE(Action("mnuRptGrowthPattern")->isVisible());
  EXPECT_TRUE(Action("mnuRptStores")->isVisible());
}

TEST_F(FileMenuForm, RecentItemsAppearAsTheListGrowsAndOpenTheirFile) {
  Started();
  // The files differ in their number of facilities, 3 and 4, so the count checked at the end shows
  // which one was loaded.
  const std::string a = WriteModel("a.bal"), b = WriteModel("b.bal", 4);
  // The second item does not exist yet; it is created once the list holds two models.
  EXPECT_EQ(form->findChild<QAction*>("mnuFModelFile_1"), nullptr);
  Open(a);
  Open(b);
  ASSERT_NE(form->findChild<QAction*>("mnuFModelFile_1"), nullptr);
  EXPECT_EQ(S(Action("mnuFModelFile_1")->text()), a);
  ui.Answer(Answer::No);
  // After a and then b were opened, b is item 0 and a is item 1. Opening a from the list moves it
  // to the front and pushes b to item 1, without a duplicate.
  Action("mnuFModelFile_1")->trigger();
  EXPECT_EQ(s.run.ModelPath, a);
  EXPECT_EQ(S(Action("mnuFModelFile_0")->text()), a);
  EXPECT_EQ(S(Action("mnuFModelFile_1")->text()), b);
  EXPECT_EQ(s.model.Header.FacilityCount, 3);
}

// Save As has to do more than write the file: the title and the first recent item must follow to
// the new path.
TEST_F(FileMenuForm, SaveModelAndSaveAsFromTheMenu) {
  Started();
  const std::string path = WriteModel("m.bal");
  Open(path);
  EXPECT_EQ(S(Action("mnuFSavMod")->shortcut().toString()), "F9");
  ui.Answer(Answer::Yes);
  Action("mnuFSavMod")->trigger();
  EXPECT_EQ(ui.boxes.back().title, "Save Model");

  const std::string copy = data.File("copy.bal");
  ui.File(copy);
  Action("mnuFsaveas")->trigger();
  struct stat st {};
  // stat returns 0 only if the path can be found, so this checks that the file is really on disk.
  EXPECT_EQ(::stat(copy.c_str(), &st), 0);
  EXPECT_EQ(S(form->windowTitle()), "Tavri Professional  " + copy);
  EXPECT_EQ(S(Action("mnuFModelFile_0")->text()), copy);
}

TEST_F(FileMenuForm, TheModeButtonTurnsTheModelToTactics) {
  Form1& f = Started();
  Open(WriteModel("city.bal"));
  // The two answers are for the question asked before the switch and for the reminder about the
  // market month and year.
  ui.Answer(Answer::No).Answer(Answer::OK);
  Get<QPushButton>("cmdMode")->click();
  EXPECT_EQ(ui.boxes.back().text, " Please fill in market month and year");
  EXPECT_EQ(Get<QPushButton>("cmdMode")->text(), "Tactics");
  // The Path window's Re num goes with Balance mode.
  EXPECT_TRUE(f.Window("FrmDP")->findChild<QPushButton*>("cmdReNum")->isHidden());
  EXPECT_EQ(Get<QPushButton>("cmdMode")->palette().color(QPalette::Button), QColor(255, 128, 128));
  EXPECT_EQ(f.Tabs()->tabBar()->tabTextColor(3), QColor(255, 0, 0));
  EXPECT_EQ(f.Tabs()->currentIndex(), kTabProjectInfo);
  EXPECT_FALSE(Action("mnuFSavMod")->isEnabled());
  EXPECT_TRUE(Action("mnuRptGrowthPattern")->isVisible());
  EXPECT_EQ(Label("lblhead_37"), " Tactics model not saved");
  // The title already carries the Tactics name, city.bal becoming city.p1, although the label says
  // that the model is not saved and Save Model is disabled.
  EXPECT_EQ(S(f.windowTitle()), "Tavri Professional  " + data.File("city.p1"));
  EXPECT_FALSE(Get<QWidget>("CmbMktMonth")->isHidden());
  EXPECT_EQ(QApplication::focusWidget(), Get<QWidget>("CmbMktMonth"));

  // The switch goes one way: a second click only brings a message and leaves the mode as it is.
  ui.Answer(Answer::OK);
  Get<QPushButton>("cmdMode")->click();
  EXPECT_EQ(ui.boxes.back().text, "You cannot change the mode from Tactics to Balance");
}

// The Balance report writer left open does not stay to run its rows on the Tactics figures: the
// switch hides it with its rows kept; the Report Writer menu then shows the Tactics window.
TEST_F(FileMenuForm, TheSwitchToTacticsHidesTheBalanceReportWriter) {
  Form1& f = Started();
  Open(WriteModel("city.bal"));
  Action("mnuRWNewFI")->trigger();
  QWidget* bal = f.Window("frmFIBal");
  ASSERT_TRUE(bal->isVisible());
  // One row is put in so that the row count at the end can show that hiding the window did not
  // empty it.
  SetFIRows(f.FI().bal.spFI, {"B1 SG3"});
  ui.Answer(Answer::No).Answer(Answer::OK);
  Get<QPushButton>("cmdMode")->click();
  ASSERT_EQ(Get<QPushButton>("cmdMode")->text(), "Tactics");
  EXPECT_FALSE(bal->isVisible());
  // The shown flag is kept beside the widget's own visibility, and the two must agree after the
  // switch.
  EXPECT_FALSE(f.FI().bal.shown);
  EXPECT_EQ(f.FI().bal.spFI.RowCount(), 1);
}

// After the switch to Tactics the boxes show the model's market date, none, and not the date an
// earlier model was given: the next command commits what the boxes show.
TEST_F(FileMenuForm, TheModeButtonShowsNoEarlierModelsMarketDate) {
  Form1& f = Started();
  auto* month = Get<QComboBox>("CmbMktMonth");
  auto* year = Get<QLineEdit>("txtMktYear");
  Open(WriteModel("one.bal"));
  ui.Answer(Answer::No).Answer(Answer::OK);
  Get<QPushButton>("cmdMode")->click();
  // The list index is the month number, so index 6 gives month 6 and index 0 stands for no month.
  month->setCurrentIndex(6);
  // Setting a box from code stands for the user's entry; CheckLast is what commits it to the
  // session's market date.
  f.CheckLast(month);
  year->setText("2030");
  f.CheckLast(year);
  ASSERT_EQ(s.run.MarketDate, (MonthOfYear{6, 2030}));

  ui.AnswerAllWith(Answer::No);
  Open(WriteModel("two.bal"));
  EXPECT_EQ(month->currentIndex(), 0);
  EXPECT_EQ(S(year->text()), "");
  ui.Answer(Answer::No).Answer(Answer::OK);
  Get<QPushButton>("cmdMode")->click();
  EXPECT_EQ(ui.boxes.back().text, " Please fill in market month and year");
  EXPECT_EQ(month->currentIndex(), 0);
  EXPECT_EQ(S(year->text()), "");
  // Committing the month box again is the real test: had a box kept the first model's 6 or 2030,
  // it would now be written into the second model's date.
  f.CheckLast(month);
  EXPECT_EQ(s.run.MarketDate, MonthOfYear{});
}

TEST_F(FileMenuForm, NewModelAsksForTheMaximaAndBuildsTheModel) {
  Form1& f = Started();
  Get<QLineEdit>("txtMaxFac")->setText("40");
  // The trigger returns while the dialog is still open, so the test can fill in its boxes and
  // press its buttons from here.
  Action("mnuFNewModel")->trigger();
  FrmNewModel* dlg = f.NewModelDialog();
  ASSERT_TRUE(dlg->isVisible());
  EXPECT_EQ(S(dlg->windowTitle()), "New Model");
  EXPECT_FALSE(dlg->windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_EQ(FindChild<QLineEdit>(dlg, "txtFacMax")->text(), "40");

  // Zero is refused with a message and the dialog stays open, so the entry can be mended and OK
  // pressed again without starting over.
  FindChild<QLineEdit>(dlg, "txtSecMax")->setText("0");
  ui.Answer(Answer::OK);
  FindChild<QPushButton>(dlg, "CmdOK")->click();
  EXPECT_EQ(ui.boxes.back().text, " Maximum number of sectors must be > 0");
  EXPECT_TRUE(dlg->isVisible());

  FindChild<QLineEdit>(dlg, "txtSecMax")->setText("90");
  FindChild<QPushButton>(dlg, "CmdOK")->click();
  EXPECT_FALSE(dlg->isVisible());
  EXPECT_EQ(s.model.Header.MaxSectors, 90);
  EXPECT_EQ(Label("lblhead_37"), "none - the new model has not been saved");
  EXPECT_EQ(f.Tabs()->currentIndex(), kTabHeaderInfo);
  EXPECT_TRUE(Action("mnuFsaveas")->isEnabled());
  EXPECT_FALSE(Action("mnuFSavMod")->isEnabled());
  // The focus is in the first box of the tab shown, not in the field month on a page not shown.
  EXPECT_EQ(QApplication::focusWidget(), Get<QWidget>("cmbLatL"));

  // Every showing takes the Header Info tab's maxima again; Cancel changes nothing.
  ui.Answer(Answer::No);
  // The No queued above is for the question asked because the new model is now loaded. The box
  // then shows 90, the value accepted earlier, and not the refused 0.
  Action("mnuFNewModel")->trigger();
  EXPECT_EQ(FindChild<QLineEdit>(dlg, "txtSecMax")->text(), "90");
  FindChild<QPushButton>(dlg, "cmdCancel")->click();
  EXPECT_FALSE(dlg->isVisible());
  EXPECT_EQ(s.model.Header.MaxSectors, 90);
}

TEST_F(FileMenuForm, ClosingWithAModelOffersTheSaveAndStaysOpenOnCancel) {
  Form1& f = Started();
  Open(WriteModel("m.bal"));
  ui.Answer(Answer::Cancel);
  f.close();
  EXPECT_TRUE(f.isVisible());
  // Cancel ends the close before anything is written to the settings store.
  EXPECT_EQ(store.size(), 0u);

  // Yes saves through Save Model (the model has its file), then the exit question.
  ui.Answer(Answer::Yes).Answer(Answer::No).Answer(Answer::No);
  f.close();
  EXPECT_TRUE(f.isVisible());
  EXPECT_EQ(ui.boxes[ui.boxes.size() - 2].title, "Save Model");
  EXPECT_EQ(ui.boxes.back().text, "Do you wish to exit Tavri Professional?");
  // The recent list is stored during this second close even though the last No keeps the window
  // open; the store was still empty after the first one.
  EXPECT_EQ(store.GetSetting(kRecentApp, kRecentSection, "num"), "1");
}

TEST_F(FileMenuForm, SaveForecastInfoStoresTheEditedForecastGridFirstAndStopsWhenItIsRefused) {
  Form1& f = Started();
  std::vector<std::string> stored;
  bool refuse = true;
  // Replaces the grid's real store: it notes which grid was handed over and, while refuse is set,
  // raises AbortFlag, which is how a refusal reaches the command.
  f.EditCycleController().Context().store = [&](std::string_view grid) {
    stored.emplace_back(grid);
    if (refuse) s.run.AbortFlag = true;
  };
  f.ShowTab(kTabForecast);
  QApplication::processEvents();
  auto* view = Get<SheetView>("spForecast");
  view->setFocus(Qt::MouseFocusReason);
  QApplication::processEvents();
  // Set by hand in place of typing, so that the command finds an edit waiting in the focused grid.
  s.run.GridChanged = true;  // an edit of the grid

  Action("mnuFSavFcst")->trigger();
  EXPECT_EQ(stored, std::vector<std::string>{"spForecast"});
  EXPECT_TRUE(ui.boxes.empty());  // stopped without a word of its own

  // The test does not reset AbortFlag, so the second run also shows that a refusal left from the
  // first does not block the command. The grid is stored again before the question is asked, which
  // makes two entries.
  refuse = false;
  ui.Answer(Answer::No);
  Action("mnuFSavFcst")->trigger();
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text, "Are you sure?");
  EXPECT_EQ(ui.boxes[0].title, "Save forecast File");
  EXPECT_EQ(stored.size(), 2u);
}

// The three reports are written to the same grid one after another, so the report code and a
// heading together show that each run replaced the last. Cells are addressed by column, then row.
TEST_F(FileMenuForm, TheMarketplaceProfilesAndTheChainSummaryRunFromTheReportsMenu) {
  Form1& f = Started();
  Open(WriteModel("city.bal"));
  Sheet& report = f.Grids().spReport;
  Action("mnuRptMarketPro_1")->trigger();
  EXPECT_EQ(s.run.ReportCode, "MP1");
  EXPECT_EQ(f.Tabs()->currentIndex(), kTabReport);
  EXPECT_EQ(report.DisplayText(3, 1), "Population and Potential Profile");
  EXPECT_EQ(report.DisplayText(2, 50), "COMPETITION");
  // At least 110 rows are expected, three times 20 on top of 50.
  EXPECT_GE(report.RowCount(), 3 * 20 + 50);
  EXPECT_NE(s.model.Facilities[1].ImageRank, 0);
  Action("mnuRptMarketPro_2")->trigger();
  EXPECT_EQ(s.run.ReportCode, "MP2");
  // The same cell read COMPETITION after the first profile, so this heading tells the two apart.
  EXPECT_EQ(report.DisplayText(2, 50), "Chains");
  Action("mnuRptChainSummary")->trigger();
  EXPECT_EQ(s.run.ReportCode, "C1");
  EXPECT_EQ(report.DisplayText(5, 1), "CHAIN SUMMARY");
  EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(FileMenuForm, TheProjectedMarketplaceItemsRunInTactics) {
  Form1& f = Started();
  Open(WriteModel("city.bal"));
  EXPECT_FALSE(Action("mnuRptProjMktSelFacil")->isVisible());
  ui.Answer(Answer::No).Answer(Answer::OK);
  Get<QPushButton>("cmdMode")->click();
  ASSERT_EQ(s.run.ModelKind, "Tactics");
  EXPECT_TRUE(Action("mnuRptProjMktSelFacil")->isVisible());
  EXPECT_TRUE(Action("mnuRptProjMktMatrix")->isVisible());
  Sheet& report = f.Grids().spReport;
  // Drops the boxes recorded by the open and the mode switch; the answers below are queued for the
  // report alone.
  ui.boxes.clear();

  ui.Answer(Answer::Yes).Input("*").Answer(Answer::No);
  Action("mnuRptProjMktSelFacil")->trigger();
  EXPECT_EQ(s.run.ReportCode, "F1");
  EXPECT_EQ(f.Tabs()->currentIndex(), kTabReport);
  EXPECT_EQ(report.DisplayText(6, 1), "PROJECTED MARKETPLACE");
  int averages = 0;
  // Adds 1 for each row whose third column reads Averages, starting at row 8, so the check below
  // allows exactly one such line in the report.
  for (int r = 8; r <= report.RowCount(); ++r) averages += report.DisplayText(3, r) == "Averages";
  EXPECT_EQ(averages, 1);
  EXPECT_EQ(s.run.CommaFormat, 7);

  ui.Input("1-2").Answer(Answer::No);
  Action("mnuRptProjMktMatrix")->trigger();
  EXPECT_EQ(s.run.ReportCode, "F2");
  EXPECT_EQ(report.DisplayText(3, 1), "PROJECTED MARKETPLACE MATRIX");
  // A block per designated facility but a closed one without observed volume.
  int blocks = 0;
  for (size_t k = 1; k <= static_cast<size_t>(s.selection.Count); ++k) {
    // Inside the loop f is a facility number and hides the form reference of the same name. The
    // list is read from index 1.
    const size_t f = static_cast<size_t>(s.selection.FacilityList[k]);
    blocks += s.model.ClosedFlag[f] && s.model.Facilities[f].ObservedVolume <= 0 ? 0 : 1;
  }
  // Without at least one block the row count below would be met by the fixed lines alone.
  EXPECT_GE(blocks, 1);
  // Three rows per block between 7 rows above and 6 below: two blocks give 7 + 6 + 6 = 19 rows,
  // one block gives 16.
  EXPECT_EQ(report.RowCount(), 7 + blocks * 3 + 6);
  // An answer left over would mean that a question the test counted on was not asked.
  EXPECT_TRUE(ui.AllAnswersUsed());
}

}  // namespace
}  // namespace tavri
