// What a user's hands meet in the windows: the box that holds the focus after an opening or a
// refusal, the dialogs' titles and buttons shown whole, and Enter in a dialog with a natural
// default.
#include <gtest/gtest.h>

#include <QApplication>
#include <QByteArray>
#include <QComboBox>
#include <QDialog>
#include <QFontMetrics>
#include <QInputDialog>
#include <QLineEdit>
#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <string>
#include <vector>

#include "form1_fixture.h"
#include "mainwindow/header_fields.h"
#include "graphs/forms/frm_graph.h"
#include "grids/fac_columns.h"
#include "grids/forms/frm_2col_sort.h"
#include "grids/sec_columns.h"
#include "imports/forms/frm_imp_cor.h"
#include "mainwindow/forms/frm_dms.h"
#include "mainwindow/forms/frm_new_corr.h"
#include "mainwindow/forms/frm_new_site.h"
#include "mainwindow/forms/frm_target_float.h"
#include "mainwindow/setting_lists.h"
#include "maps/forms/frm_bar_id.h"
#include "maps/forms/frm_chg_fac_sec.h"
#include "maps/forms/frm_ring_group.h"
#include "maps/forms/frm_show_sel_sec.h"
#include "maps/forms/frm_thematic.h"
#include "maps/forms/street_layer_dialogs.h"
#include "reports/forms/frm_multi_loc.h"
#include "maps/group_building.h"
#include "graphs/forms/frm_theme_facil.h"
#include "mainwindow/forms/frm_district_sum_rpt.h"
#include "reports/forms/frm_basis_of_sales.h"
#include "reports/forms/frm_impact.h"
#include "reports/forms/frm_what_if.h"
#include "reports/lifestyle/forms/frm_ls_profile.h"
#include "reports/lifestyle/forms/frm_radius_ls_wt_range.h"
#include "reports/lifestyle/lifestyle_profile.h"
#include "reports/sector/forms/frm_sec_rpt.h"
#include "reports/forms/frm_nbhd.h"
#include "sample/sample_market.h"
#include "model/model_header.h"
#include "session/session.h"
#include "session/vocabulary.h"
#include "ui/dialog_frames.h"

namespace tavri {
namespace {

struct WindowLook : Form1Fixture {
  WindowLook() {
    LoadSampleMarket();
    // The system file's cutoff, which Project Info shows and the map windows start from; with no
    // system file read the session would hold none while the box shows 5.
    s.sys.SysSettings.MarketShareCutoff = 5;
    // The Header Info and Project Info fields show the model, as opening it leaves them.
    SetHeadTxt(s, form->Grids(), *form, ui);
    form->resize(1280, 1000);
    form->show();
    QApplication::processEvents();
  }
  // Dialogs of the program with the one button a user would take, each made anew.
  std::vector<std::pair<QDialog*, const char*>> DialogsWithTheirAction() {
    return {
        {form->NewCorrDialog(), "cmdOK"},
        {form->NewSiteDialog(), "cmdOK"},
        {form->TargetFloatDialog(), "CmdOK"},
        {form->TwoColSortDialog(), "cmdSort"},
        {form->ImpCorDialog(), "cmdImpCor"},
        {new FrmDistrictSumRpt(s, ui, form.get()), "cmdCreateReport"},
        {new FrmThemeFacil(s, ui, form.get()), "CmdOK"},
        {new FrmThematic(s, s.maps, ui, form.get()), "CmdOK"},
        {new FrmShowSelSec(s, s.maps, ui, form.get()), "CmdOK"},
        {new FrmRingGroup(s, form->Grids(), ui, form.get()), "CmdOK"},
        {new FrmBarID(s, ui, form.get()), "CmdOK"},
        {new FrmChgFacSec(s, ui, form.get()), "cmdChange"},
        {new FrmMapMkt(s, s.maps, ui, *form, form.get()), "cmdContinue"},
        {new FrmMap(s, s.maps, ui, form.get()), "cmdSave"},
        {new FrmMultiMap(s, s.maps, ui, form.get()), "cmdSave"},
        {new FrmSecRpt(s, form->Grids().spsector1, ui, {}, form.get()), "cmdCreateReport"},
        {new FrmImpact(s, ui, form.get()), "cmdOK"},
        {new FrmBasisOfSales(s, ui, false, form.get()), "CmdOK"},
        {new FrmMultiLoc(s, s.multiLoc, ui, form.get()), "CmdOK"},
        {new FrmNbhd(s, ui, form.get()), "CmdRpt"},
        {new FrmRadiusLSWtRange(s, ui, form.get()), "cmdProduceReport"},
        {new FrmLSProfile(profile, thematic, ui, {}, form.get()), "cmdApply"},
    };
  }
  LifestyleProfile profile;
  bool thematic = false;
  static std::string Focused() {
    QWidget* w = QApplication::focusWidget();
    return w ? w->objectName().toStdString() : std::string("(none)");
  }
};

// How a row opens its window: runs `check` while the window is up.
using WhileOpen = std::function<void()>;

struct FocusRow {
  const char* what;
  std::function<void(WindowLook&, const WhileOpen&)> open;
  const char* box;  // holds the focus once the window is up; nullptr: not told
  // What the user does that is refused: a text typed and sent off, a choice or a command;
  // nullptr: none tried.
  std::function<void(WindowLook&)> refuse = nullptr;
  const char* message = nullptr;     // the first box the refusal shows
  const char* refusedBox = nullptr;  // holds the focus after it; nullptr: `box`
  const char* accepted = nullptr;    // then typed there, so that leaving the box is not refused again
  Answer answer = Answer::OK;        // to the refusal's box
  const char* shows = nullptr;       // the refused box's text after the refusal; nullptr: not checked
};

// The dialog opened by `run` (modal: its exec() returns when the check has closed it).
void WhileModal(const std::function<void()>& run, const WhileOpen& check) {
  QTimer::singleShot(0, [check] {
    QApplication::processEvents();
    check();
    if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->done(QDialog::Rejected);
  });
  run();
}

// A window the main window opens, then hides again.
std::function<void(WindowLook&, const WhileOpen&)> Menu(const char* item) {
  return [item](WindowLook& t, const WhileOpen& check) {
    t.Trigger(item);
    QApplication::processEvents();
    QWidget* window = QApplication::activeWindow();
    check();
    if (window && window != t.form.get()) window->hide();
  };
}

// A dialog of a report or a map, shown over the main window.
template <typename D, typename... Args>
std::function<void(WindowLook&, const WhileOpen&)> Modal(Args... args) {
  return [args...](WindowLook& t, const WhileOpen& check) {
    D d(t.s, t.ui, args..., t.form.get());
    WhileModal([&] { d.exec(); }, check);
  };
}

std::function<void(WindowLook&, const WhileOpen&)> ThemeFacil() {
  return [](WindowLook& t, const WhileOpen& check) {
    FrmThemeFacil d(t.s, t.ui, t.form.get());
    WhileModal([&] { d.Choose(); }, check);
  };
}

std::function<void(WindowLook&, const WhileOpen&)> Tab(int tab) {
  return [tab](WindowLook& t, const WhileOpen& check) {
    t.form->Tabs()->setCurrentIndex(tab == 0 ? 1 : 0);
    QApplication::processEvents();
    t.form->Tabs()->setCurrentIndex(tab);
    QApplication::processEvents();
    check();
  };
}

std::function<void(WindowLook&, const WhileOpen&)> Click(int tab, const char* button) {
  return [tab, button](WindowLook& t, const WhileOpen& check) {
    t.form->Tabs()->setCurrentIndex(tab);
    QApplication::processEvents();
    t.form->findChild<QPushButton*>(button)->click();
    QApplication::processEvents();
    QWidget* window = QApplication::activeWindow();
    check();
    if (window && window != t.form.get()) window->hide();
  };
}

// The control of the active window itself, not one of the windows it owns.
template <typename T>
T* Own(const char* name) {
  QWidget* window = QApplication::activeWindow();
  if (!window) return nullptr;
  for (T* w : window->findChildren<T*>(name))
    if (w->window() == window) return w;
  return nullptr;
}

// Types into a box of the active window and sends it off: Enter, or leaving it for `next`.
std::function<void(WindowLook&)> Type(const char* box, const char* text, const char* next = nullptr) {
  return [box, text, next](WindowLook&) {
    auto* edit = box ? Own<QLineEdit>(box) : qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_TRUE(edit) << (box ? box : "(focused)");
    edit->setFocus(Qt::TabFocusReason);
    edit->setText(text);
    if (!next)
      QTest::keyClick(edit, Qt::Key_Return);
    else if (auto* button = Own<QPushButton>(next))
      button->click();
    else
      Own<QWidget>(next)->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    QApplication::processEvents();
  };
}

std::function<void(WindowLook&)> Press(const char* button) {
  return [button](WindowLook&) {
    Own<QPushButton>(button)->click();
    QApplication::processEvents();
    QApplication::processEvents();
  };
}

// Chooses an entry of a setting list of the main window, which shows nothing chosen before.
std::function<void(WindowLook&)> Choose(const char* list, int index) {
  return [list, index](WindowLook&) {
    auto* combo = Own<QComboBox>(list);
    ASSERT_TRUE(combo) << list;
    {
      const QSignalBlocker quiet(combo);
      combo->clear();
      for (const SettingList& l : kSettingLists) {
        if (l.control != list) continue;
        for (std::string_view e : l.entries)
          combo->addItem(QString::fromUtf8(e.data(), static_cast<qsizetype>(e.size())));
      }
      combo->setCurrentIndex(-1);
    }
    combo->setCurrentIndex(index);
    QApplication::processEvents();
    QApplication::processEvents();
  };
}

// Types into an editable list and presses a button.
std::function<void(WindowLook&)> ChooseText(const char* list, const char* text, const char* button) {
  return [list, text, button](WindowLook&) {
    auto* combo = Own<QComboBox>(list);
    ASSERT_TRUE(combo) << list;
    combo->setFocus(Qt::TabFocusReason);
    combo->setEditText(text);
    Own<QPushButton>(button)->click();
    QApplication::processEvents();
    QApplication::processEvents();
  };
}

// A model in x,y coordinates, whose scale the user sets.
std::function<void(WindowLook&)> Planar(std::function<void(WindowLook&)> then) {
  return [then](WindowLook& t) {
    t.s.model.Header.Coordinates = kCoordinatesPlanar;
    Own<QLineEdit>("txtScale")->setEnabled(true);
    then(t);
  };
}

// As many site evaluations as the model may hold.
std::function<void(WindowLook&)> SitesAtMaximum(std::function<void(WindowLook&)> then) {
  return [then](WindowLook& t) {
    const int16_t maximum = t.s.model.Header.MaxSites;
    t.s.model.Header.MaxSites = t.s.model.Header.SiteCount;
    then(t);
    t.s.model.Header.MaxSites = maximum;
  };
}

// The facility and sector grids loaded from the model again afterwards, without the edit refused.
std::function<void(WindowLook&, const WhileOpen&)> Reloaded(std::function<void(WindowLook&, const WhileOpen&)> open) {
  return [open](WindowLook& t, const WhileOpen& check) {
    open(t, check);
    t.LoadRecordGrids();
    t.s.run.GridChanged = false;
  };
}

// Opened on a Tactics model; the model is Balance again afterwards.
std::function<void(WindowLook&, const WhileOpen&)> Tactics(std::function<void(WindowLook&, const WhileOpen&)> open) {
  return [open](WindowLook& t, const WhileOpen& check) {
    t.s.run.ModelKind = "Tactics";
    open(t, check);
    t.s.run.ModelKind = "Balance";
  };
}

// The key of the closed store typed into the facility box, then `button` pressed.
std::function<void(WindowLook&)> ClosedFacility(const char* button) {
  return [button](WindowLook& t) {
    const Model& m = t.s.model;
    for (int16_t f = 1; f <= m.Header.FacilityCount; ++f) {
      if (!m.ClosedFlag[static_cast<size_t>(f)]) continue;
      const QByteArray key = QString::number(m.Facilities[static_cast<size_t>(f)].MapKey / 100.0).toUtf8();
      Type("txtFacil", key.constData(), button)(t);
      return;
    }
    FAIL() << "no closed facility";
  };
}

// The main window: the box each tab gives the focus to, and the Header Info and Project Info
// fields that take it back after refusing what was typed in them.
std::vector<FocusRow> MainWindowRows() {
  return {
      // The field year stands on Project Info in this window.
      {"tab 8, field year", Tab(8), "txtProjBillNo", Type("txtFldYr", "abc", "txtProjBillNo"),
       "The field year must be numeric. ", "txtFldYr", "2006"},
      {"tab 0, x,y coordinates", Tab(0), "cmbLatL", Choose("cmbLatL", kCoordinatesPlanar),
       "The user must set the map scale when the x y coordinate system is chosen", "txtScale"},
      {"tab 0, scale", Tab(0), "cmbLatL", Planar(Type("txtScale", "abc", "txtRgnPCE")),
       " the scale must be a positive number", "txtScale"},
      {"tab 0, maximum distance", Tab(0), "cmbLatL", Type("txtMaxDist", "abc", "txtRgnPCE"),
       "The maximum distance demand would travel must be between 5 and 1000.  A zero indicates a maximum distance of "
       "100.",
       "txtMaxDist"},
      {"tab 1", Tab(1), "spfacil1"},
      {"tab 1, a duplicate facility", Reloaded(Tab(1)), "spfacil1",
       [](WindowLook& t) {
         Sheet& g = t.form->Grids().spfacil1;
         g.SetText(kFacKeyCol, 2, g.EditText(kFacKeyCol, 1));
         t.s.run.GridChanged = true;
         t.form->Tabs()->setCurrentIndex(kTabHeaderInfo);
         QApplication::processEvents();
         QApplication::processEvents();
       },
       "duplicate facility number - please change"},
      {"tab 2", Tab(2), "spsector1"},
      {"tab 2, a sector at latitude 0", Reloaded(Tab(2)), "spsector1",
       [](WindowLook& t) {
         t.form->Grids().spsector1.SetText(kSecLatitudeCol, 3, "0");
         t.s.run.GridChanged = true;
         t.form->Tabs()->setCurrentIndex(kTabHeaderInfo);
         QApplication::processEvents();
         QApplication::processEvents();
       },
       "zero latitude is not allowed - please change"},
      {"tab 3", Tab(3), "spbarr"},
      {"tab 4", Tab(4), "spCurOvr"},
      {"tab 5", Tab(5), "spImgOvr"},
      {"tab 6", Tab(6), "spRadOvr"},
      {"tab 7", Tab(7), "spSister"},
      {"tab 8, market share cutoff", Tab(8), "txtProjBillNo", Type("txtMScut", "abc", "txtProjBillNo"),
       "Market Share Cutoff must be numeric", "txtMScut", "5"},
      {"tab 8, low draw", Tab(8), "txtProjBillNo", Type("txtLowDraw", "abc", "txtProjBillNo"),
       "Low Draw  must be numeric", "txtLowDraw", "5"},
      {"tab 9", Tab(9), "spfacgrp"},
      {"tab 10", Tab(10), "spsecgrp"},
      {"tab 11", Tab(11), "cmbFac"},
      {"tab 12, sites at the maximum", Tab(12), "cmbSite", SitesAtMaximum(Press("cmdAddSite")),
       "You may not add a site evaluation when the number of site evaluations is already at the maximum - Change "
       "this on the Header Info tab.",
       "txtMaxSite"},
      {"tab 14", Tab(14), "cmdPrint"},
      {"tab 15", Tab(15), "spForecast"},
      {"new survey", Click(11, "cmdNewCorr"), "txtFacID"},
      // The corrected key typed next goes into the key box, not over the number of sectors.
      {"new survey, no such facility, Enter", Click(11, "cmdNewCorr"), "txtFacID",
       [](WindowLook& t) {
         Own<QLineEdit>("txtFacID")->setText("999");
         Type("txtNumSec", "10")(t);
       },
       "999 is not a facility in this model", "txtFacID"},
      {"new survey, no such facility, OK clicked", Click(11, "cmdNewCorr"), "txtFacID",
       [](WindowLook&) {
         Own<QLineEdit>("txtFacID")->setText("999");
         Own<QLineEdit>("txtNumSec")->setText("10");
         QTest::mouseClick(Own<QPushButton>("cmdOK"), Qt::LeftButton);
         QApplication::processEvents();
         QApplication::processEvents();
       },
       "999 is not a facility in this model", "txtFacID"},
      {"new site", Click(12, "cmdAddSite"), "txtSite"},
      {"new model, facilities", Menu("mnuFNewModel"), "txtFacMax", Type("txtFacMax", "0", "CmdOK"),
       " Maximum number of facilities must be > 0", "txtFacMax", nullptr, Answer::No},
      {"new model, sectors", Menu("mnuFNewModel"), "txtFacMax",
       [](WindowLook& t) {
         Own<QLineEdit>("txtFacMax")->setText("50");
         Type("txtSecMax", "0", "CmdOK")(t);
       },
       " Maximum number of sectors must be > 0", "txtSecMax", nullptr, Answer::No},
      {"targeted float", Tactics(Menu("mnuCalcRelTarFlt")), "txtFacil", ClosedFacility("CmdOK"),
       " The facility must be open", nullptr, nullptr, Answer::Retry},
  };
}

// The display and graph windows.
std::vector<FocusRow> DisplayRows() {
  return {
      {"path", Menu("mnuDisplayPath"), "txtFacil", Type(nullptr, "999"), "999 is not a valid facility id", nullptr,
       nullptr, Answer::OK, ""},
      {"path, facility zoom", Menu("mnuDisplayPath"), "txtFacil", Press("cmdFacZoom"),
       "You must enter a facility number before clicking on facility zoom."},
      {"path, sector zoom", Menu("mnuDisplayPath"), "txtFacil", Press("cmdSecZoom"),
       "You must enter a sector number before clicking on sector zoom.", "txtSector"},
      {"overrides", Menu("mnuDisplayOver"), "cmbFac"},
      {"decay curve", Menu("mnuGraphCurve"), "txtFacil", Type(nullptr, "999"), "999 is not a valid facility id",
       nullptr, nullptr, Answer::OK, ""},
      {"crossover", Menu("mnuDisplayCross"), "txtFac_0", Type("txtMScut", "abc"),
       "abc is not a valid market share cutoff", "txtMScut"},
      {"crossover, cutoff range", Menu("mnuDisplayCross"), "txtFac_0", Type("txtMScut", "120"),
       "120 is not a valid market share cutoff (0.0-99.9)", "txtMScut", "5", Answer::OK, "5"},
      {"market share", Menu("mnuDisplayMktShr"), "txtFacSec", Type("txtMScut", "abc"), "abc is not a valid cutoff",
       "txtMScut"},
  };
}

// The dialogs of the reports, graphs and maps.
std::vector<FocusRow> DialogRows() {
  return {
      {"impact", Modal<FrmImpact>(), "txtFacil_1", Type(nullptr, "abc", "cmdOK"),
       " The facility map key must be a number", nullptr, nullptr, Answer::Retry, ""},
      {"basis of sales", Modal<FrmBasisOfSales>(false), "txtFacil",
       [](WindowLook& t) {
         const int32_t key = t.s.model.Facilities[t.s.model.ClosedFlag[1] ? 2 : 1].MapKey;
         Own<QLineEdit>("txtFacil")->setText(QString::number(key / 100.0));
         Type("txtReplace", "abc", "CmdOK")(t);
       },
       " The replacement facility map key must be a number", "txtReplace", nullptr, Answer::Retry, ""},
      {"ring groups",
       [](WindowLook& t, const WhileOpen& check) {
         FrmRingGroup d(t.s, t.form->Grids(), t.ui, t.form.get());
         RingGroupSpec spec;
         WhileModal([&] { d.ShowModal(true, 1, spec); }, check);
       },
       "txtFacil", Press("CmdOK"), "The number of rings must be a number between 1 and 75", "txtRingCnt"},
      {"district summary",
       [](WindowLook& t, const WhileOpen& check) {
         FrmDistrictSumRpt d(t.s, t.ui, t.form.get());
         WhileModal([&] { d.Ask(); }, check);
       },
       nullptr, Type("txtFacNum", "abc", "cmdCreateReport"), " The facility map key must be a number", "txtFacNum"},
      {"facility theme", ThemeFacil(), nullptr, Press("CmdOK"),
       "You must choose a facility from the drop down list box", "CmbTheFld"},
      {"facility theme, radius", ThemeFacil(), nullptr, Type("txtRadius", "abc", "txtGT_1"),
       "The radius must be a number", "txtRadius", "2"},
      {"facility theme, range", ThemeFacil(), nullptr, Type("txtGT_2", "abc", "txtGT_1"), "The range must be a number",
       "txtGT_2", "50"},
      {"weight range",
       [](WindowLook& t, const WhileOpen& check) {
         FrmRadiusLSWtRange d(t.s, t.ui, t.form.get());
         WhileModal([&] { d.Choose(true); }, check);
       },
       nullptr, Type("txtFac", "FGx", "cmdProduceReport"), "FGx is not a valid factor designation", "txtFac"},
      {"sector theme",
       [](WindowLook& t, const WhileOpen& check) {
         FrmThematic d(t.s, t.s.maps, t.ui, t.form.get());
         d.LoadThematicFields();
         WhileModal([&] { d.ShowModal(); }, check);
       },
       nullptr,
       [](WindowLook& t) {
         auto* field = Own<QComboBox>("CmbTheFld");
         field->setCurrentIndex(1);
         emit field->activated(1);
         Type("txtGT_0", "abc", "CmdOK")(t);
       },
       "All rangess must be numeric - abc is not numeric", "txtGT_0"},
      {"multiple locations",
       [](WindowLook& t, const WhileOpen& check) {
         FrmMultiLoc d(t.s, t.s.multiLoc, t.ui, t.form.get());
         WhileModal([&] { d.exec(); }, check);
       },
       nullptr, Type("txtLSfacil", "abc", "CmdOK"),
       "When lifestyle mode is on you must have lifestyle numbers for the new facilities", "txtLSfacil"},
      {"street market",
       [](WindowLook& t, const WhileOpen& check) {
         FrmMapMkt d(t.s, t.s.maps, t.ui, *t.form, t.form.get());
         WhileModal([&] { d.ShowModal(); }, check);
       },
       nullptr,
       [](WindowLook& t) {
         Own<QComboBox>("cmbMkt_1")->setCurrentIndex(0);
         Press("cmdContinue")(t);
       },
       "The market number for the first market must be between  1 and 168", "cmbMkt_1"},
      {"street layers, cutoff",
       [](WindowLook& t, const WhileOpen& check) {
         FrmMap d(t.s, t.s.maps, t.ui, t.form.get());
         WhileModal([&] { d.ShowModal(); }, check);
       },
       nullptr,
       [](WindowLook&) {
         // Every change of the text is checked.
         Own<QLineEdit>("txtPrintMin")->setText("x");
         QApplication::processEvents();
       },
       "x is not a number the minimum distance must be a number", "txtPrintMin"},
      {"what if, facility", Modal<FrmWhatIf>(), nullptr, Type("txtFacility", "999", "txtNumOfTac"),
       "999 is not a valid facillity map key", "txtFacility"},
      {"what if, tactics", Modal<FrmWhatIf>(), nullptr, Type("txtNumOfTac", "abc", "txtFacility"),
       "abc is not a valid number of tactics (1-99).", "txtNumOfTac"},
      {"lifestyle sector report",
       [](WindowLook& t, const WhileOpen& check) {
         t.s.run.ReportCode = "LS5";
         FrmSecRpt d(t.s, t.form->Grids().spsector1, t.ui, {}, t.form.get());
         d.Open(SecRptMode::Lifestyle);
         QApplication::processEvents();
         check();
       },
       nullptr,
       [](WindowLook&) {
         auto* column = Own<QComboBox>("cmbCol_2");
         ASSERT_TRUE(column);
         const int comment = column->findText("comment");
         column->setCurrentIndex(comment);
         emit column->activated(comment);
         QApplication::processEvents();
       },
       "You have chosen a non-numeric item - lifestyle values cannot be calculated", "cmbCol_2"},
      {"sectors and facilities", Modal<FrmNbhd>(), nullptr, ChooseText("CmbSec", "zz", "CmdRpt"),
       " Invalid sector group definition  - character 1", "CmbSec"},
  };
}

// Each window that gives a box the focus when it opens, and again after refusing what was typed
// there, leaves the focus in that box.
TEST_F(WindowLook, TheBoxThatTakesTheFocusOnOpeningAndAfterARefusalHasIt) {
  std::vector<FocusRow> rows = MainWindowRows();
  for (std::vector<FocusRow> more : {DisplayRows(), DialogRows()}) rows.insert(rows.end(), more.begin(), more.end());
  for (const FocusRow& r : rows) {
    SCOPED_TRACE(r.what);
    ui.AnswerAllWith(r.answer);
    int checks = 0;
    r.open(*this, [&] {
      ++checks;
      if (r.box) {
        EXPECT_EQ(Focused(), r.box);
      }
      if (!r.refuse) return;
      ui.boxes.clear();
      r.refuse(*this);
      ASSERT_FALSE(ui.boxes.empty());
      EXPECT_EQ(ui.boxes.front().text, r.message);
      EXPECT_EQ(Focused(), r.refusedBox ? r.refusedBox : r.box) << "after the refusal";
      auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
      if (r.shows) {
        ASSERT_TRUE(box);
        EXPECT_EQ(box->text().toStdString(), r.shows);
      }
      if (box && r.accepted) box->setText(r.accepted);
    });
    EXPECT_EQ(checks, 1) << "the window did not open";
    form->activateWindow();
    QApplication::processEvents();
  }
}

// The title of every dialog shows whole: each is at least as wide as its title bar needs.
TEST_F(WindowLook, EveryDialogIsAsWideAsItsTitle) {
  QList<QDialog*> dialogs = form->findChildren<QDialog*>();
  auto* picker = new FrmBarID(s, ui, form.get());
  auto* change = new FrmChgFacSec(s, ui, form.get());
  dialogs.push_back(picker);
  dialogs.push_back(change);
  int checked = 0;
  for (QDialog* d : dialogs) {
    if (!d->isWindow() || d->windowTitle().isEmpty()) continue;
    d->setModal(false);
    d->show();
    QApplication::processEvents();
    EXPECT_GE(d->width(), TitleWidthNeeded(*d))
        << d->objectName().toStdString() << ": " << d->windowTitle().toStdString();
    // Every button's caption shows whole in it.
    for (QPushButton* b : d->findChildren<QPushButton*>()) {
      if (!b->isVisible()) continue;
      const QFontMetrics fm(b->font());
      for (const QString& line : b->text().remove('&').split('\n'))
        EXPECT_LE(fm.horizontalAdvance(line), b->width() - 4)
            << d->objectName().toStdString() << " " << b->objectName().toStdString();
    }
    d->hide();
    ++checked;
  }
  EXPECT_GE(checked, 2);
  // The barrier picker has no control box: no close or minimise button asked for, and a fixed
  // size, so that the window manager shows no maximise button either.
  EXPECT_FALSE(picker->windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(picker->windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_EQ(picker->minimumSize(), picker->maximumSize());
}

// Every modal window of the program, its message and input boxes included, shows no minimise or
// maximise button (a window manager that draws them anyway is not asked for them), and one
// minimised all the same comes straight back: the program it holds would otherwise look frozen.
TEST_F(WindowLook, AModalWindowHasNoMinimiseButtonAndComesBackWhenMinimised) {
  std::vector<QDialog*> dialogs;
  for (const auto& [dialog, name] : DialogsWithTheirAction()) dialogs.push_back(dialog);
  auto* picker = new FrmBarID(s, ui, form.get());
  dialogs.push_back(picker);
  dialogs.push_back(new QMessageBox(QMessageBox::NoIcon, "Tavri Professional", "999 is not a valid facility id",
                                    QMessageBox::Ok, form.get()));
  dialogs.push_back(new QInputDialog(form.get()));
  int checked = 0;
  for (QDialog* d : dialogs) {
    if (!d->isWindow()) continue;
    const std::string what = d->objectName().toStdString() + " \"" + d->windowTitle().toStdString() + "\"";
    WhileModal([d] { d->exec(); },
               [&] {
                 ASSERT_EQ(QApplication::activeModalWidget(), d) << what;
                 const Qt::WindowFlags asked = d->windowHandle()->flags();
                 EXPECT_EQ(d->windowFlags(), asked) << what;
                 EXPECT_FALSE(asked & Qt::WindowMinimizeButtonHint) << what;
                 if (asked & Qt::WindowCloseButtonHint) {
                   EXPECT_FALSE(asked & Qt::WindowMaximizeButtonHint) << what;
                 }
                 d->showMinimized();
                 QApplication::processEvents();
                 EXPECT_FALSE(d->isMinimized()) << what;
                 EXPECT_TRUE(d->isVisible()) << what;
                 ++checked;
               });
  }
  EXPECT_EQ(checked, static_cast<int>(dialogs.size()));
  // The picker has no control box (its buttons are the only way out).
  EXPECT_FALSE(picker->windowFlags() & Qt::WindowCloseButtonHint);
}

// The market share display's buttons read whole, also those it shows only later.
TEST_F(WindowLook, EveryButtonOfTheMarketShareDisplayReadsWhole) {
  auto* dms = static_cast<FrmDMS*>(form->Window("FrmDMS"));
  for (const QSize size : {QSize(1280, 1024), QSize(1600, 1000)}) {
    dms->resize(size);
    for (QPushButton* b : dms->findChildren<QPushButton*>()) {
      const QFontMetrics fm(b->font());
      for (const QString& line : b->text().split('\n'))
        EXPECT_LE(fm.horizontalAdvance(line), b->width() - 6)
            << b->objectName().toStdString() << " at " << size.width();
    }
  }
  auto* create = dms->findChild<QPushButton*>("cmdCreateDistrict");
  ASSERT_TRUE(create);
  EXPECT_EQ(create->text().replace('\n', ' ').toStdString(), "Create District");
}

// Every dialog with one action a user would take has that button as its default, so that Enter
// in its boxes takes it; no other button is the default. The Basis of Sales has none: Enter walks
// its boxes in order and then to OK.
TEST_F(WindowLook, EveryDialogWithOneActionMakesItTheDefaultButton) {
  const std::vector<std::pair<QDialog*, const char*>> rows = DialogsWithTheirAction();
  for (const auto& [dialog, name] : rows) {
    ASSERT_TRUE(dialog) << name;
    const std::string what = dialog->objectName().toStdString();
    auto* button = dialog->findChild<QPushButton*>(name);
    ASSERT_TRUE(button) << what << " " << name;
    const bool walksToIt = what == "FrmBasisOfSales";
    for (QPushButton* b : dialog->findChildren<QPushButton*>())
      EXPECT_EQ(b->isDefault(), !walksToIt && b == button) << what << " " << b->objectName().toStdString();
  }
}

// Every dialog with a box opens with the focus in a box, every time it opens: also when it was
// last left with the focus on a button.
TEST_F(WindowLook, EveryDialogOpensWithTheFocusInABoxEveryTime) {
  for (const auto& [dialog, name] : DialogsWithTheirAction()) {
    const std::string what = dialog->objectName().toStdString();
    dialog->setModal(false);
    for (int opening = 0; opening < 2; ++opening) {
      dialog->show();
      QApplication::setActiveWindow(dialog);
      QApplication::processEvents();
      QApplication::processEvents();
      QWidget* focused = QApplication::focusWidget();
      const bool inBox =
          focused && (qobject_cast<QLineEdit*>(focused) || qobject_cast<QComboBox*>(focused) ||
                      qobject_cast<QComboBox*>(focused->parentWidget()) || focused->inherits("SheetView"));
      EXPECT_TRUE(inBox) << what << " opening " << opening << ": "
                         << (focused ? focused->objectName().toStdString() : "none");
      if (auto* button = dialog->findChild<QPushButton*>(name)) button->setFocus(Qt::MouseFocusReason);
      dialog->hide();
      QApplication::processEvents();
    }
  }
}

// Escape and the close box leave every dialog as its Cancel does: nothing judged, nothing said.
TEST_F(WindowLook, EscapeAndTheCloseBoxLeaveEveryDialogWithoutAWord) {
  ui.AnswerAllWith(Answer::OK);
  for (const auto& [made, name] : DialogsWithTheirAction()) {
    QPointer<QDialog> dialog = made;
    const std::string what = dialog->objectName().toStdString();
    dialog->setModal(false);
    for (const bool escape : {true, false}) {
      SCOPED_TRACE(what + (escape ? " Escape" : " close box"));
      if (!dialog) break;  // deleted as it closed
      dialog->show();
      QApplication::setActiveWindow(dialog);
      QApplication::processEvents();
      ui.boxes.clear();
      if (escape)
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : dialog.data(), Qt::Key_Escape);
      else
        dialog->close();
      QApplication::processEvents();
      EXPECT_TRUE(!dialog || !dialog->isVisible());
      EXPECT_TRUE(ui.boxes.empty());
      if (dialog) dialog->hide();
    }
  }
}

// "Choose the sectors and the facilities for the report": Enter after choosing from the lists
// produces the report.
TEST_F(WindowLook, EnterInTheSectorAndFacilityChoiceProducesTheReport) {
  FrmNbhd dialog(s, ui, form.get());
  dialog.show();
  QApplication::processEvents();
  auto* produce = dialog.findChild<QPushButton*>("CmdRpt");
  ASSERT_TRUE(produce);
  EXPECT_TRUE(produce->isDefault());
  auto* sectors = dialog.findChild<QComboBox*>("CmbSec");
  sectors->setFocus();
  QTest::keyClick(sectors, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_GT(s.reports.NbhdSectorCount, 0);
  EXPECT_GT(s.reports.NbhdFacilityCount, 0);
}

}  // namespace
}  // namespace tavri
