/*
 * Checks the main window from construction to quitting: menu bar, tabs, controls, captions,
 * start-up from a system file, switching vocabularies, closing and layout. The fixture gives the
 * window a temporary program folder, a session, scripted answers and an in-memory settings store,
 * and tests inspect those same objects afterwards. Tests of what construction alone builds call
 * Make(); those that need loaded settings call Started(), which writes the system file, builds the
 * window and loads it. Changes to the header or the stored settings must therefore come before
 * Started().
 */
#include "mainwindow/forms/form1.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <map>

#include "base/settings_store.h"
#include "grids/main_grids.h"
#include "mainwindow/menu_table.h"
#include "mainwindow/setting_lists.h"
#include "mainwindow/sys_settings.h"
#include "model/system_file.h"
#include "session/recent_models.h"
#include "session/session.h"
#include "support/form_driver.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"

namespace tavri {
namespace {

std::string S(const QString& q) { return q.toStdString(); }

// The window is declared last so that it is destroyed first, while the session, the scripted
// answers and the store it was built with still exist.
struct Form1Fixture : ::testing::Test {
  TempDir program;
  Session s;
  ScriptedUi ui;
  MemorySettings store;
  // Tests edit this copy before Started(); it reaches the window only through the system file
  // written from it.
  ModelHeader header = DefaultSysHeader();
  std::unique_ptr<Form1> form;

  Form1Fixture() { s.env.programFolder = program.path(); }
  ~Form1Fixture() override {
    // A test may end with its window open and no answer queued for the quit question. Setting
    // GetOut first lets close() go through without asking; a window that was not built or is
    // already hidden needs nothing.
    if (form && form->isVisible()) {
      s.run.GetOut = true;  // nothing left to ask
      form->close();
    }
  }
  void WriteSystemFile() {
    // The bytes are copied by range, not as a C string, so zero bytes inside the encoded file are
    // kept.
    std::vector<uint8_t> bytes = EncodeSystemFile(header, DefaultSysSettings());
    program.Write("Tavri.sys", std::string(bytes.begin(), bytes.end()));
  }
  Form1& Make() {
    form = std::make_unique<Form1>(s, ui, store);
    return *form;
  }
  Form1& Started() {
    // The file has to exist before Load(); without it the start-up asks for its place, as the
    // locate dialog test below relies on.
    WriteSystemFile();
    Make();
    // An EXPECT because ASSERT macros return without a value and cannot be used in a function that
    // returns one.
    EXPECT_TRUE(form->Load());
    return *form;
  }
  template <class T>
  T* Get(const char* name) {
    return FindChild<T>(form.get(), name);
  }
  std::string LabelText(const char* name) { return S(Get<QLabel>(name)->text()); }
};

// Every item of the built bar, in the table's form.
void Walk(const QList<QAction*>& actions, std::string_view parent, std::vector<std::string>& out) {
  // Goes depth first: an item is written before the items of its own menu, which carry its object
  // name as their parent. Top-level items have an empty parent, so their lines begin with "|". A
  // shown, enabled item without a shortcut ends in "||on|shown". The order of the lines is part of
  // the result.
  for (QAction* a : actions) {
    // A separator is written as "-" in place of its text, to match the caption used for it in the
    // table.
    std::string line = std::string(parent) + "|" + S(a->objectName()) + "|" +
                       (a->isSeparator() ? std::string("-") : S(a->text())) + "|" + S(a->shortcut().toString()) + "|" +
                       (a->isEnabled() ? "on" : "off") + "|" + (a->isVisible() ? "shown" : "hidden");
    out.push_back(line);
    if (QMenu* m = a->menu()) Walk(m->actions(), S(a->objectName()), out);
  }
}

TEST_F(Form1Fixture, CaptionsNameTheModelOnEveryModelWindow) {
  Form1& f = Make();
  EXPECT_EQ(f.objectName(), "Form1");
  // The caption is a fixed prefix ending in two spaces, to which the model path is added; with no
  // path the two spaces remain.
  EXPECT_EQ(S(f.windowTitle()), "Tavri Professional  ");
  s.run.ModelPath = "/data/market.bal";
  // The path is set directly in the session, so the captions have to be renewed by this call.
  f.SetFormCaptions();
  for (const char* w : {"Form1", "FrmDO", "FrmDCO", "FrmDG", "FrmDP", "FrmDMS", "frmFIBal", "frmFITac"})
    EXPECT_EQ(S(f.Window(w)->windowTitle()), "Tavri Professional  /data/market.bal") << w;
}

TEST_F(Form1Fixture, TheBuiltMenuBarIsTheTable) {
  Make();
  std::vector<std::string> built;
  Walk(form->menuBar()->actions(), "", built);
  std::vector<std::string> table;
  // Shortcuts from the table pass through QKeySequence so that both sides are spelled as Qt writes
  // them. The names and captions are compared as they stand, including "&" marks.
  for (const MenuEntry& e : MainMenuTable())
    table.push_back(std::string(e.parent) + "|" + std::string(e.name) + "|" + std::string(e.caption) + "|" +
                    S(QKeySequence(QString::fromUtf8(e.shortcut.data(), e.shortcut.size())).toString()) + "|" +
                    (e.enabled ? "on" : "off") + "|" + (e.visible ? "shown" : "hidden"));
  // Comparing the whole lists catches a missing, extra or misplaced item as well as a changed one.
  EXPECT_EQ(built, table);
}

TEST_F(Form1Fixture, StartsMaximisedOnTabZeroWithNoModel) {
  // The count says two files but only file1 is stored. The menu must then hold two entries, the
  // second with empty text, and no third.
  store.SaveSetting(kRecentApp, kRecentSection, "num", "2");
  store.SaveSetting(kRecentApp, kRecentSection, "file1", "/data/R&D.bal");
  Form1& f = Started();
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_TRUE(f.windowState() & Qt::WindowMaximized);
  EXPECT_EQ(S(f.windowTitle()), "Tavri Professional  ");
  EXPECT_EQ(LabelText("lblhead_37"), "none - data shown is from the tavri.sys file");
  EXPECT_EQ(f.Tabs()->currentIndex(), kTabHeaderInfo);
  EXPECT_TRUE(s.run.GridEventsOn);

  // The count is asserted before the loop that pairs each tab with a caption. The space before
  // "Survey Data" is part of the expected text.
  ASSERT_EQ(f.Tabs()->count(), 16);
  const char* captions[16] = {"Header Info",     "Facilities",      "Sectors",         "Barriers",
                              "Curve Override",  "Image Override",  "Radius Override", "Sister Pairs",
                              "Project Info",    "Facility Groups", "Sector Groups",   " Survey Data",
                              "Site Evaluation", "Market Totals",   "Report",          "Forecast"};
  for (int t = 0; t < 16; ++t) EXPECT_EQ(S(f.Tabs()->tabText(t)), captions[t]);

  // Qt takes a single "&" in menu text as a shortcut mark, so "R&D" has to be doubled to "R&&D"
  // for the path to show as it is.
  EXPECT_EQ(S(Get<QAction>("mnuFModelFile_0")->text()), "/data/R&&D.bal");
  EXPECT_EQ(S(Get<QAction>("mnuFModelFile_1")->text()), "");
  EXPECT_EQ(f.findChild<QAction*>("mnuFModelFile_2"), nullptr);
  EXPECT_FALSE(Get<QAction>("mnuRptLifestyle")->isVisible());
  EXPECT_TRUE(Get<QRadioButton>("OptRating_0")->isChecked());
  // The report page is not the current tab, so isVisible() would be false for any control on it.
  // isVisibleTo() asks whether the button would show once the page does.
  EXPECT_FALSE(Get<QPushButton>("cmdReDo")->isVisibleTo(f.Tabs()->widget(kTabReport)));

  for (const char* w :
       {"FrmDO", "FrmDCO", "FrmDG", "FrmDP", "FrmDMS", "frmFIBal", "frmFITac", "FrmDistrictSumRpt", "FrmStatus"}) {
    // The null check ends the test at once because the next line uses the pointer.
    ASSERT_NE(f.Window(w), nullptr) << w;
    EXPECT_FALSE(f.Window(w)->isVisible()) << w;
  }
  for (const char* w : {"FrmDO", "FrmDCO", "FrmDG", "FrmDP", "FrmDMS", "frmFIBal", "frmFITac"})
    EXPECT_EQ(S(f.Window(w)->windowTitle()), "Tavri Professional  ") << w;
  QWidget* bal = f.Window("frmFIBal");
  // These controls are there with their texts but disabled, so both the state and the wording are
  // checked.
  for (const char* c : {"cmdAddRpt_7", "cmdInsertRpt_7", "Label8"})
    EXPECT_FALSE(FindChild<QWidget>(bal, c)->isEnabled()) << c;
  EXPECT_EQ(S(FindChild<QPushButton>(bal, "cmdAddRpt_7")->text()), "Add B8");
  EXPECT_EQ(S(FindChild<QLabel>(bal, "Label8")->text()), "B8 -  Correlation Report");
  QWidget* district = f.Window("FrmDistrictSumRpt");
  EXPECT_EQ(S(FindChild<QLineEdit>(district, "txtYrDif")->text()), "2");
  EXPECT_EQ(S(FindChild<QLineEdit>(district, "txtFacNum")->text()), "");
}

TEST_F(Form1Fixture, SettingsShowOnTheHeaderAndProjectTabs) {
  header.ProjectNumber.set("P-17");
  // The box runs one above the stored value: a FieldMonth of 5 selects entry 6, whose text is "6".
  header.FieldMonth = 5;
  header.MaxFacilities = 321;
  Started();
  EXPECT_EQ(S(Get<QLineEdit>("txtProjBillNo")->text()), "P-17");
  EXPECT_EQ(Get<QComboBox>("CmbFldMo")->currentIndex(), 6);
  EXPECT_EQ(S(Get<QComboBox>("CmbFldMo")->currentText()), "6");
  EXPECT_EQ(S(Get<QLineEdit>("txtMaxFac")->text()), "321");
  EXPECT_EQ(LabelText("lblhead_33"), "9");
  EXPECT_EQ(LabelText("lblhead_38"), "Default Radius 1");
  EXPECT_EQ(S(Get<QLineEdit>("txtIPAwt_3")->text()), "20");
  EXPECT_EQ(S(Get<QComboBox>("cmbLatL")->currentText()), "1 - lat,long");
  EXPECT_FALSE(Get<QLineEdit>("txtScale")->isEnabled());
  // Every setting list in the table is compared with the box it names, entry by entry and in
  // order. The count is asserted first so that the inner loop cannot index past the end of the
  // entries.
  for (const SettingList& l : kSettingLists) {
    auto* c = Get<QComboBox>(std::string(l.control).c_str());
    ASSERT_EQ(c->count(), static_cast<int>(l.entries.size())) << l.control;
    for (int k = 0; k < c->count(); ++k) EXPECT_EQ(S(c->itemText(k)), l.entries[k]) << l.control;
  }
}

TEST_F(Form1Fixture, SurveyAndSiteTabsHoldTheControlsTheirGridsFill) {
  Make();
  // Searching from the page, not from the form, proves that a control sits on the right tab and
  // not merely somewhere in the window.
  QWidget* tab11 = form->Tabs()->widget(kTabSurvey);
  QWidget* tab12 = form->Tabs()->widget(kTabSiteEvaluation);
  for (const char* name : {"cmbFac", "txtNotInc", "lblcor_1", "lblcor_2", "spcorr"})
    EXPECT_NE(tab11->findChild<QWidget*>(name), nullptr) << name;
  for (const char* name : {"cmbSite", "txtTrafYear", "lblhead_29", "lblhead_30", "spSite"})
    EXPECT_NE(tab12->findChild<QWidget*>(name), nullptr) << name;
  EXPECT_EQ(LabelText("lblhead_30"), "Traffic Cnt Year");
  // The window has not been shown, so isVisible() would be false for everything. isHidden() is
  // true here only because these controls were themselves hidden.
  EXPECT_TRUE(Get<QWidget>("txtNotInc")->isHidden());
  EXPECT_TRUE(Get<QWidget>("lblcor_1")->isHidden());
}

TEST_F(Form1Fixture, TabsZeroAndEightHoldEveryNamedControl) {
  Make();
  // Only Make() is called, so the controls and captions checked here must come from construction,
  // before any settings are loaded.
  QWidget* tab0 = form->Tabs()->widget(kTabHeaderInfo);
  QWidget* tab8 = form->Tabs()->widget(kTabProjectInfo);
  for (const char* name : {"lblhead_37", "lblhead_33", "cmdMode",      "cmbLatL",       "cmbDist",       "cmbSizM",
                           "cmbSizK",    "txtMaxFac",  "txtMaxSec",    "txtMaxBar",     "txtMaxCOV",     "txtMaxIOV",
                           "txtMaxROV",  "txtMaxCor",  "txtMaxSis",    "txtMaxSite",    "txtMaxFIPages", "txtRgnPCE",
                           "txtRgnHHS",  "txtRgnHHI",  "txtLowImg",    "txtHiImg",      "txtScale",      "txtTolerance",
                           "txtRadius",  "txtMaxDist", "txtInflation", "cmbTimePeriod", "spHistory"})
    EXPECT_NE(tab0->findChild<QWidget*>(name), nullptr) << name;
  for (const char* name :
       {"txtProjBillNo",    "txtLocation", "txtAnalyst",  "txtClient",        "CmbFldMo",         "txtFldYr",
        "txtCensus",        "cmbPop2",     "cmbPop3",     "CmbMktMonth",      "txtMktYear",       "txtLowDraw",
        "txtMScut",         "cmbInclAddr", "txtLowVol",   "txtDefaultPath_0", "txtDefaultPath_1", "cmdSetFilePath_0",
        "cmdSetFilePath_1", "cmbFacilRat", "OptRating_0", "OptRating_1",      "txtPrcAdj",        "Frame_0",
        "txtIPAwt_1",       "txtIPAwt_5",  "CmdChkWts",   "cmbLifestyles"})
    EXPECT_NE(tab8->findChild<QWidget*>(name), nullptr) << name;

  // The texts are exact, double and trailing spaces included: "Max  pages in FI Report" and
  // "Volume is " would fail if tidied.
  std::map<std::string, std::string> labels = {
      {"lblhead_0", "Model File :"},
      {"lblhead_7", "Region PCE"},
      {"lblhead_10", "Region HH Siz"},
      {"lblhead_11", "Region HH Inc"},
      {"lblhead_19", "maximum number of curve overrides"},
      {"lblhead_13", "maximum number of customer surveys "},
      {"lblhead_17", "Max  pages in FI Report"},
      {"lblhead_21", "Volume is "},
      {"lblhead_25", "% Inflation"},
      {"lblhead_41", "Market Month"},
      {"lblhead_42", "Market Year"},
      {"lblproj_0", "Project  Number"},
      {"lblproj_4", "Field work  month"},
      {"lblproj_8", "Years from field work to 2nd population numbers"},
      {"lblproj_12", "Low Vol for Stores in Oper"},
      {"lblproj_13", "Default  File Path *"},
      {"lblproj_16", "Obs Vol"},
      {"lblproj_17", "Obs $/SF"},
      {"lblproj_20", "Ratings"},
      {"lblproj_23", "*  -  In .sys file - not in model file"},
  };
  for (const auto& [name, text] : labels) EXPECT_EQ(LabelText(name.c_str()), text) << name;
  EXPECT_EQ(S(Get<QRadioButton>("OptRating_1")->text()), "Ratings 1 - 10");
  EXPECT_EQ(S(Get<QPushButton>("cmdMode")->text()), "Balance");
  // Asked relative to the page, since the window is not shown; the market month and year stay
  // hidden even when their tab is in front.
  for (const char* hidden : {"lblhead_41", "lblhead_42", "CmbMktMonth", "txtMktYear"})
    EXPECT_FALSE(Get<QWidget>(hidden)->isVisibleTo(tab8)) << hidden;
}

TEST_F(Form1Fixture, GridsAndTotalsLabelsAreOnTheirTabs) {
  Make();
  // The table of grid places pairs each grid's name with its tab, and the grid must be found below
  // that tab's page.
  for (const MainGridPlace& g : kMainGridPlaces)
    EXPECT_NE(form->Tabs()->widget(g.tab)->findChild<QWidget*>(QString::fromUtf8(g.name.data(), g.name.size())),
              nullptr)
        << g.name;
  QWidget* totals = form->Tabs()->widget(kTabMarketTotals);
  for (const char* name :
       {"lblPop_0", "lblPop_5", "lbltot_24", "lbltot_30", "lblPercentFlt", "lblhead_34", "lblhead_36", "lblhead_39",
        "lblhead_40", "lblVolPSq_0", "lbltot_3", "lbltot_22", "lbltot_23"})
    EXPECT_NE(totals->findChild<QLabel*>(name), nullptr) << name;
  EXPECT_EQ(LabelText("lblVolPSq_1"), "Average Volume  Per Sq Foot");
  // Unlike the lblhead labels checked on the totals page above, lblhead_38 belongs to the
  // facilities page.
  EXPECT_NE(form->Tabs()->widget(kTabFacilities)->findChild<QLabel*>("lblhead_38"), nullptr);
}

// Every text a person can read on the main window and its hidden windows.
std::map<std::string, std::string> Texts(Form1& f) {
  // Each key starts with the kind of object, so an action and a label with the same name do not
  // overwrite each other. Objects without a name are left out.
  std::map<std::string, std::string> out;
  for (QObject* o : f.findChildren<QObject*>()) {
    std::string key = S(o->objectName());
    if (key.empty()) continue;
    if (auto* a = qobject_cast<QAction*>(o))
      out["action " + key] = S(a->text());
    else if (auto* l = qobject_cast<QLabel*>(o))
      out["label " + key] = S(l->text());
    else if (auto* b = qobject_cast<QAbstractButton*>(o))
      out["button " + key] = S(b->text());
    else if (auto* g = qobject_cast<QGroupBox*>(o))
      out["frame " + key] = S(g->title());
  }
  // Tab captions belong to the tab widget and have no named object of their own, so they are read
  // by index.
  for (int t = 0; t < f.Tabs()->count(); ++t) out["tab " + std::to_string(t)] = S(f.Tabs()->tabText(t));
  // Row 0 of a sheet holds its headings and columns count from 1, which gives keys such as
  // "spImgOvr 3".
  for (const char* grid : {"spfacil1", "spsector1", "spImgOvr", "spCurOvr"}) {
    Sheet* sheet = f.Grids().ByName(grid);
    for (int c = 1; c <= sheet->ColCount(); ++c)
      out[std::string(grid) + " " + std::to_string(c)] = sheet->DisplayText(c, 0);
  }
  return out;
}

TEST_F(Form1Fixture, SwitchingVocabulariesAndBackRestoresEveryText) {
  Form1& f = Started();
  // Taken after the start-up but before any switch; the round trip is measured against this copy.
  auto before = Texts(f);
  s.sys.SysHeader.VocabularySet = 2;
  // Changing the set number is followed by two steps: ApplySysSettings works on the session and
  // the grids, and ApplyToWindow takes its result on to the window. The way back runs the same
  // pair.
  ApplyToWindow(ApplySysSettings(s, f.Grids()), f.Grids(), f);
  auto second = Texts(f);
  // A sample from each kind of text: tabs, menu actions, buttons, a frame, a label and a grid
  // heading. It shows that the switch really took place; otherwise the comparison after switching
  // back would prove nothing.
  EXPECT_EQ(second["tab 4"], "Norm Override");
  EXPECT_EQ(second["tab 5"], "Flavor Override");
  EXPECT_EQ(second["action mnuSetPSpce"], "&P. C. W.");
  EXPECT_EQ(second["action mnuDisPSpce"], "&P. C. W.");
  EXPECT_EQ(second["button cmdReleaseFloat"], "Release Noise");
  EXPECT_EQ(second["button cmdAdjustFloat"], "Adjust Noise");
  EXPECT_EQ(second["frame Frame_0"], "FPA Weights - whole numbers - must add up to 100");
  EXPECT_EQ(second["label lblproj_7"], "Low % Expl (for reports)*");
  EXPECT_EQ(second["action mnuCalcImage"], "Flavor");
  EXPECT_EQ(second["spImgOvr 3"], "Flavor Override");
  s.sys.SysHeader.VocabularySet = 1;
  ApplyToWindow(ApplySysSettings(s, f.Grids()), f.Grids(), f);
  auto after = Texts(f);
  // The sector grid's set-up heads its float columns with capitals; every later application of
  // the settings writes the vocabulary table's lower-case words.
  EXPECT_EQ(before["spsector1 10"], "Float %");
  EXPECT_EQ(after["spsector1 10"], "float %");
  EXPECT_EQ(after["spsector1 12"], "float amt");
  // The two headings that differ are checked above and then set to their former values, so that
  // the comparison of the whole maps can be exact for every other text.
  for (const char* k : {"spsector1 10", "spsector1 12"}) after[k] = before[k];
  EXPECT_EQ(after, before);
  // Fixed wordings are checked too, because the round trip alone would also pass if a text were
  // wrong both before and after.
  EXPECT_EQ(before["action mnuRptImagePerform"], "Image Performance &Alignment");
  EXPECT_EQ(before["action mnuGraphImageBar"], "Chain &Image Average Bar Graph");
}

TEST_F(Form1Fixture, CancellingTheLocateDialogEndsWithoutQuit) {
  // This is the only setting in the store, so a size of 1 at the end shows that the abandoned
  // start added none.
  store.SaveSetting(kRecentApp, kRecentSection, "num", "1");
  // No system file is written here, which is what makes Load() ask for one.
  Make();
  // The replies follow the order of the questions: a message, the file dialog left without a
  // choice, then a second message.
  ui.Answer(Answer::OK).File(std::nullopt).Answer(Answer::OK);
  EXPECT_FALSE(form->Load());
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(ui.boxes.size(), 2u);  // no quit question
  EXPECT_EQ(store.size(), 1u);
}

TEST_F(Form1Fixture, ClosingAsksQuitAndStaysOpenWhenTold) {
  Form1& f = Started();
  // With No, close() leaves the window visible and sets DoNotCancel; the same call with Yes then
  // closes it.
  ui.Answer(Answer::No);
  f.close();
  EXPECT_TRUE(f.isVisible());
  EXPECT_TRUE(s.run.DoNotCancel);
  EXPECT_EQ(ui.boxes.back().text, "Do you wish to exit tavri?");
  ui.Answer(Answer::Yes);
  f.close();
  EXPECT_FALSE(f.isVisible());
}

TEST_F(Form1Fixture, QuitFromTheMenuWritesTheRecentList) {
  store.SaveSetting(kRecentApp, kRecentSection, "num", "1");
  store.SaveSetting(kRecentApp, kRecentSection, "file1", "/data/a.bal");
  Form1& f = Started();
  // Removed after the start-up has read it, so the entry found at the end must have been written
  // back on quitting from the list the program kept.
  store.DeleteSetting(kRecentApp, kRecentSection, "file1");
  ui.Answer(Answer::Yes);
  Get<QAction>("mnuFQuit")->trigger();
  EXPECT_FALSE(f.isVisible());
  // One box means that quitting from the menu asks its question once, not again when the window
  // closes.
  EXPECT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(store.GetSetting(kRecentApp, kRecentSection, "file1"), "/data/a.bal");
}

TEST_F(Form1Fixture, AboutShowsTheSystemFile) {
  Started();
  ui.Answer(Answer::OK);
  Get<QAction>("mnuabout")->trigger();
  ASSERT_EQ(ui.boxes.size(), 1u);
  // Only the part with the full path is looked for, so the rest of the text may change freely.
  EXPECT_NE(ui.boxes[0].text.find("The .sys file used is " + program.File("Tavri.sys")), std::string::npos);
}

TEST_F(Form1Fixture, GridsFollowTheWindowSize) {
  Make();
  // A window that is not maximised can take the size given next. LayOut() is then called directly,
  // so the checks do not depend on when a resize event arrives.
  form->setWindowState(Qt::WindowNoState);
  form->resize(1000, 700);
  form->show();
  form->LayOut();
  const int dpi = form->logicalDpiX();
  // Layout figures are in twips, 1440 to the inch, and are rounded to the nearest pixel. At 96 dpi
  // a pixel is 15 twips, so 7440 twips become 496 pixels.
  auto px = [dpi](double twips) { return static_cast<int>(twips * dpi / 1440.0 + 0.5); };
  auto tw = [dpi](int p) { return static_cast<int>(p * 1440.0 / dpi + 0.5); };
  // Worked from the size the window really has, which may differ from the one asked for. At 96
  // dpi, 1000 pixels are 15000 twips; less 250 that leaves 14750, or 983 pixels for the tabs, and
  // 14450, or 963 pixels, for the grid.
  const int tabW = tw(form->width()) - 250;
  const int tabH = tw(form->height()) - 800;
  EXPECT_EQ(form->Tabs()->width(), px(tabW));
  EXPECT_EQ(Get<QWidget>("spfacil1")->width(), px(tabW - 300));
  EXPECT_EQ(Get<QWidget>("spfacil1")->height(), px(tabH - 1100));
  // This position is fixed and does not depend on the window size.
  EXPECT_EQ(Get<QWidget>("spHistory")->x(), px(7440));

  const QSize tabs = form->Tabs()->size();
  // One pixel below the limit: 2700 twips are 180 pixels at 96 dpi, so the height becomes 179 and
  // LayOut() must leave the tabs at the size noted before.
  form->resize(form->width(), px(2700) - 1);  // too low: nothing moves
  form->LayOut();
  EXPECT_EQ(form->Tabs()->size(), tabs);
}

}  // namespace
}  // namespace tavri
