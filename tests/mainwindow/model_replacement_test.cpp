// Another model replaces the open one whole: after New Model, Open Model File and Open Prj File
// the main window, its grids and boxes, the windows on show, the dialogs and the saved file hold
// what the same model gives in a program that never saw the one before.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/codec.h"
#include "base/number_format.h"
#include "calc/float_release.h"
#include "calc/read_model.h"
#include "imports/forms/frm_db.h"
#include "imports/forms/frm_imp_cor.h"
#include "base/paths.h"
#include "base/settings_store.h"
#include "base/sheet.h"
#include "grids/main_grids.h"
#include "mainwindow/forms/form1.h"
#include "mainwindow/forms/frm_dg.h"
#include "mainwindow/forms/frm_new_corr.h"
#include "mainwindow/forms/frm_new_model.h"
#include "mainwindow/forms/frm_new_site.h"
#include "mainwindow/forms/frm_target_float.h"
#include "mainwindow/forms/frm_xtra_sec_col.h"
#include "maps/groups_window.h"
#include "maps/map_state.h"
#include "model/model_file.h"
#include "model/system_file.h"
#include "reports/lifestyle/forms/frm_radius_ls_wt_range.h"
#include "sample/sample_market.h"
#include "session/session.h"
#include "support/form_driver.h"
#include "support/model_builder.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"
#include "writer/editor/fi_editor.h"

namespace tavri {
namespace {

constexpr const char* kMapWindows[] = {"FrmDP", "FrmDMS", "FrmDG", "FrmDO", "FrmDCO"};

// One run of the program: its system file in its own folder, started as the program starts.
struct Program {
  explicit Program(const std::string& folder) {
    s.env.programFolder = folder;
    s.env.today = FixedClock(Date{2012, 3, 14});
    form = std::make_unique<Form1>(s, ui, store);
    EXPECT_TRUE(form->Load());
    form->activateWindow();
    QApplication::processEvents();
    ui.AnswerAllWith(Answer::OK);
  }
  ~Program() {
    s.run.GetOut = true;
    form->close();
  }
  void Trigger(const char* item) {
    QAction* action = FindChild<QAction>(form.get(), item);
    ASSERT_NE(action, nullptr) << item;
    action->setEnabled(true);
    action->trigger();
    QApplication::processEvents();
  }
  void Open(const std::string& path) {
    if (s.run.ModelLoaded) ui.Answer(Answer::No);
    ui.File(path);
    Trigger("mnuFOpenFile");
  }
  void NewModel() {
    if (s.run.ModelLoaded) ui.Answer(Answer::No);
    Trigger("mnuFNewModel");
    FrmNewModel* dialog = form->NewModelDialog();
    FindChild<QLineEdit>(dialog, "txtFacMax")->setText("10");
    FindChild<QLineEdit>(dialog, "txtSecMax")->setText("20");
    FindChild<QPushButton>(dialog, "CmdOK")->click();
    QApplication::processEvents();
  }
  void OpenPrj(const std::string& path) {
    if (s.run.ModelLoaded) ui.Answer(Answer::No);
    ui.File(path);
    Trigger("mnuFOpenPrjFile");
  }
  // The mode button: No to saving the Balance model first.
  void Switch() {
    if (s.run.ModelLoaded) ui.Answer(Answer::No);
    FindChild<QPushButton>(form.get(), "cmdMode")->click();
    QApplication::processEvents();
  }

  Session s;
  ScriptedUi ui;
  MemorySettings store;
  std::unique_ptr<Form1> form;
};

// Everything the program shows or keeps of the model, by name: each grid's cells and hidden
// columns, the main window's boxes, lists, labels, options and menu items (the recent-model items
// are the program's), the windows on show, the report dialogs' boxes and the saved file.
std::map<std::string, std::string> WhatIsShown(Program& p, const std::string& saveAs) {
  std::map<std::string, std::string> out;
  Form1& f = *p.form;
  for (const MainGridPlace& place : kMainGridPlaces) {
    const Sheet& g = *f.Grids().ByName(place.name);
    std::string cells = std::to_string(g.RowCount()) + "x" + std::to_string(g.ColCount());
    for (int c = 1; c <= g.ColCount(); ++c) {
      if (g.ColHidden(c)) cells += " h" + std::to_string(c);
      // A cell of blanks shows as an empty one.
      for (int r = 0; r <= g.RowCount(); ++r) cells += "|" + TrimRight(g.DisplayText(c, r));
    }
    out[std::string(place.name)] = cells;
  }
  auto own = [&](QWidget* w) { return w->window() == &f && !w->objectName().isEmpty(); };
  for (QLineEdit* box : f.findChildren<QLineEdit*>())
    if (own(box)) out[box->objectName().toStdString()] = box->text().toStdString() + (box->isEnabled() ? "" : " off");
  for (QComboBox* list : f.findChildren<QComboBox*>())
    if (own(list))
      out[list->objectName().toStdString()] =
          std::to_string(list->currentIndex()) + " " + list->currentText().toStdString();
  for (QLabel* label : f.findChildren<QLabel*>())
    if (own(label)) out[label->objectName().toStdString()] = label->text().toStdString();
  for (QAbstractButton* b : f.findChildren<QAbstractButton*>())
    if (own(b))
      out[b->objectName().toStdString()] =
          b->text().toStdString() + (b->isChecked() ? " on" : "") + (b->isVisibleTo(&f) ? "" : " hidden");
  for (QAction* a : f.findChildren<QAction*>()) {
    const std::string name = a->objectName().toStdString();
    if (name.empty() || name.rfind("mnuFModelFile", 0) == 0) continue;
    out["action " + name] =
        a->text().toStdString() + (a->isEnabled() ? "" : " off") + (a->isVisible() ? "" : " hidden");
  }
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && !w->objectName().isEmpty()) out["shown " + w->objectName().toStdString()] = "yes";
  for (const char* name : kMapWindows)
    if (QWidget* w = f.Window(name); w && w->isVisible()) out[std::string("shown ") + name] = "yes";
  for (QLineEdit* box : f.RadiusRangeDialog()->findChildren<QLineEdit*>())
    out["radius " + box->objectName().toStdString()] = box->text().toStdString();
  if (QWidget* district = f.findChild<QWidget*>("FrmDistrictSumRpt"))
    for (QLineEdit* box : district->findChildren<QLineEdit*>())
      out["district " + box->objectName().toStdString()] = box->text().toStdString();
  const MapState& maps = p.s.maps;
  out["thematic"] = (maps.Flags.ThematicMode ? "on " : "off ") + maps.Thematic.Limits[0] + maps.Thematic.FieldCaption;
  out["chains"] = std::to_string(maps.Chains.ChainCount);

  p.ui.File(saveAs);
  p.Trigger("mnuFsaveas");
  out["saved file"] = ReadWholeFile(saveAs);
  return out;
}

// The differences, one a line, so that a failure names what was left behind.
std::string Differences(const std::map<std::string, std::string>& replaced,
                        const std::map<std::string, std::string>& fresh) {
  std::string out;
  for (const auto& [name, value] : replaced) {
    auto it = fresh.find(name);
    if (it == fresh.end())
      out += name + ": only after the replacement (" + value.substr(0, 80) + ")\n";
    else if (it->second != value) {
      size_t at = 0;
      while (at < value.size() && at < it->second.size() && value[at] == it->second[at]) ++at;
      const size_t from = at > 40 ? at - 40 : 0;
      out += name + ": " + value.substr(from, 100) + "\n   fresh: " + it->second.substr(from, 100) + "\n";
    }
  }
  for (const auto& [name, value] : fresh)
    if (!replaced.contains(name)) out += name + ": only in the fresh program (" + value.substr(0, 80) + ")\n";
  return out;
}

// The modeless dialogs that act on the open model, made as their commands make them.
std::vector<QWidget*> ModelessDialogs(Program& p) {
  Form1& f = *p.form;
  return {f.TargetFloatDialog(), f.ImpCorDialog(),     f.NewCorrDialog(),
          f.NewSiteDialog(),     f.XtraSecColDialog(), f.DBaseWindow()};
}

struct ModelReplacement : ::testing::Test {
  ModelReplacement() {
    const std::vector<uint8_t> sys = EncodeSystemFile(DefaultSysHeader(), DefaultSysSettings());
    for (TempDir* folder : {&first, &second}) folder->Write("Tavri.sys", std::string(sys.begin(), sys.end()));
    ScriptedUi quiet;
    Session a;
    a.env.today = FixedClock(Date{2007, 6, 1});
    MakeSampleMarket({.facilities = 40, .sectors = 250}, a);
    EXPECT_TRUE(WriteData(a, quiet, data.File("sample.bal")));
    Session b;
    BuildSmallModel(b, {.facilities = 3, .sectors = 4});
    b.model.Header.LowImage = 1;
    b.model.Header.FitTolerance = 0.005f;
    b.model.FacilityGroupDefs[1].set("2,3");
    b.model.Header.FacilityGroupCount = 1;
    EXPECT_TRUE(WriteData(b, quiet, data.File("modelB.bal")));
    data.Write("modelB.prj",
               "a,b,c,d,e,\"Springfield\"\r\ng,h,i\r\n1,2,3,4,1990,1992,1995,1,2,3,4,5,6,7,\"x\",3,2005\r\n"
               "[Model]\r\n\"BAL\",\"P-42\",\"ignored\"\r\n[Item Counts]\r\n2,2,0,0,0,0,0,0\r\n[Stores]\r\n"
               "12.5,0,0,40.1,-80.2,25000,0,100000,0,1.5,80,90,0,0,0,0,0,0,\"One\"\r\n"
               "13,0,0,40.3,-80.4,30000,0,150000,0,2,75,110,0,0,0,0,0,0,Two\r\n[Sectors]\r\n"
               "1,0,0,1200,9000.5,4.5,0,0,0,1300,1400,0,40.0,-80.0,0,0,0,0,0,0,0,0,0,\"a\"\r\n"
               "2.25,0,0,800,8000,0,0,0,0,900,950,0,40.5,-80.5,0,0,0,0,0,0,0,0,0,b\r\n[Barriers]\r\n");
  }

  // The sample market open with every kind of state a study gathers: its groups, overrides and
  // surveys, the map windows open with a thematic colouring and its chains, a report on show with
  // ReDo, and the report dialogs' boxes filled.
  void GatherState(Program& p) {
    p.Open(data.File("sample.bal"));
    ASSERT_EQ(p.s.model.Header.FacilityCount, 40);
    for (const char* item : {"mnuDisplayPath", "mnuDisplayOver", "mnuDisplayGroups", "mnuDisplayCross"})
      p.Trigger(item);
    for (const char* name : kMapWindows)
      if (!p.form->Window(name)->isVisible()) p.form->Window(name)->show();
    p.s.maps.Flags.ThematicMode = true;
    p.s.maps.Thematic.Limits[0] = "> 1400";
    p.s.maps.Thematic.FieldCaption = "Population";
    p.s.maps.Chains.ChainCount = 6;
    p.s.run.ReportCode = "S4";
    p.s.run.ReDoType = 1;
    FindChild<QPushButton>(p.form.get(), "cmdReDo")->setVisible(true);
    for (QLineEdit* box : p.form->RadiusRangeDialog()->findChildren<QLineEdit*>()) box->setText("FG2");
    for (QLineEdit* box : p.form->findChild<QWidget*>("FrmDistrictSumRpt")->findChildren<QLineEdit*>())
      box->setText("SG3");
    for (QWidget* dialog : ModelessDialogs(p)) dialog->show();
    QApplication::processEvents();
  }

  // freshFirst: what the fresh program does before the same way in (the switch needs a model);
  // savedName: a name the model's mode saves under.
  void ExpectSameAsFresh(const std::function<void(Program&)>& bringIn,
                         const std::function<void(Program&)>& freshFirst = {},
                         const std::string& savedName = "model.bal") {
    std::map<std::string, std::string> replaced, fresh;
    {
      Program p(first.path());
      GatherState(p);
      bringIn(p);
      replaced = WhatIsShown(p, first.File(savedName));
    }
    {
      Program p(second.path());
      if (freshFirst) freshFirst(p);
      bringIn(p);
      fresh = WhatIsShown(p, second.File(savedName));
    }
    EXPECT_EQ(Differences(replaced, fresh), "");
  }

  TempDir first, second, data;
};

TEST_F(ModelReplacement, OpenModelFileLeavesNothingOfTheLastModel) {
  ExpectSameAsFresh([this](Program& p) { p.Open(data.File("modelB.bal")); });
}

TEST_F(ModelReplacement, NewModelLeavesNothingOfTheLastModel) {
  ExpectSameAsFresh([](Program& p) { p.NewModel(); });
}

TEST_F(ModelReplacement, OpenPrjFileLeavesNothingOfTheLastModel) {
  ExpectSameAsFresh([this](Program& p) { p.OpenPrj(data.File("modelB.prj")); });
}

// The switch keeps the model and its calculation, and nothing that the windows and dialogs drew
// or chose of it in Balance: the same as a program that opened the model, calculated the market
// as the windows did and switched.
TEST_F(ModelReplacement, TheModeSwitchLeavesNothingOfBalance) {
  ExpectSameAsFresh([](Program& p) { p.Switch(); },
                    [this](Program& p) {
                      p.Open(data.File("sample.bal"));
                      p.Trigger("mnuCalcMkt");
                    },
                    "model.p1");
}

// Release Targeted Float left open over a Tactics model: another model closes it, and its OK on a
// Balance model releases nothing, whatever brought the dialog back.
TEST_F(ModelReplacement, ReleaseTargetedFloatLeftOpenNeverRunsOnABalanceModel) {
  Program p(first.path());
  p.Open(data.File("sample.bal"));
  p.Switch();
  p.Trigger("mnuCalcRelTarFlt");
  FrmTargetFloat* dialog = p.form->TargetFloatDialog();
  ASSERT_TRUE(dialog->isVisible());
  p.Open(data.File("sample.bal"));
  ASSERT_EQ(p.s.run.ModelKind, "Balance");
  EXPECT_FALSE(dialog->isVisible());

  std::vector<float> before;
  for (int j = 1; j <= p.s.model.Header.SectorCount; ++j) before.push_back(p.s.model.Sectors[j].FloatPct);
  dialog->show();
  QApplication::processEvents();
  FindChild<QLineEdit>(dialog, "txtFacil")->setText(QString::fromStdString(MapKeyText(p.s.model.Facilities[9].MapKey)));
  FindChild<QLineEdit>(dialog, "txtRelease")->setText("50");
  FindChild<QLineEdit>(dialog, "txtDistance")->setText("2");
  p.ui.boxes.clear();
  FindChild<QPushButton>(dialog, "CmdOK")->click();
  QApplication::processEvents();
  EXPECT_EQ(p.ui.Texts(), std::vector<std::string>{kReleaseTacticsOnly});
  EXPECT_FALSE(dialog->isVisible());
  std::vector<float> after;
  for (int j = 1; j <= p.s.model.Header.SectorCount; ++j) after.push_back(p.s.model.Sectors[j].FloatPct);
  EXPECT_EQ(after, before);
}

// Every modeless dialog on the model closes when another model comes in or the mode switches.
TEST_F(ModelReplacement, EveryModelessDialogClosesForAnotherModelAndTheSwitch) {
  const std::pair<const char*, std::function<void(ModelReplacement&, Program&)>> ways[] = {
      {"Open Model File", [](ModelReplacement& t, Program& p) { p.Open(t.data.File("modelB.bal")); }},
      {"New Model", [](ModelReplacement&, Program& p) { p.NewModel(); }},
      {"Open Prj File", [](ModelReplacement& t, Program& p) { p.OpenPrj(t.data.File("modelB.prj")); }},
      {"the mode switch", [](ModelReplacement&, Program& p) { p.Switch(); }},
  };
  for (const auto& [name, bringIn] : ways) {
    SCOPED_TRACE(name);
    Program p(first.path());
    p.Open(data.File("sample.bal"));
    for (QWidget* dialog : ModelessDialogs(p)) dialog->show();
    QApplication::processEvents();
    bringIn(*this, p);
    for (QWidget* dialog : ModelessDialogs(p)) EXPECT_FALSE(dialog->isVisible()) << dialog->objectName().toStdString();
    // The dBase import's end gives the grids their events back.
    EXPECT_TRUE(p.s.run.GridEventsOn);
  }
}

// A group half built on the Groups window is the window's to ask about, in its own words and over
// it, before the model that goes is offered for saving: its Yes is in the file that offer saves.
TEST_F(ModelReplacement, AGroupHalfBuiltIsAskedAboutBeforeTheModelGoes) {
  struct Way {
    const char* name;
    const char* offer;
    std::function<void(ModelReplacement&, Program&)> go;
  };
  const Way ways[] = {
      {"Open Model File", "Do you wish to save data first?",
       [](ModelReplacement& t, Program& p) {
         p.ui.File(t.data.File("modelB.bal"));
         p.Trigger("mnuFOpenFile");
       }},
      {"New Model", "Do you wish to save data first?",
       [](ModelReplacement&, Program& p) {
         p.Trigger("mnuFNewModel");
         FrmNewModel* dialog = p.form->NewModelDialog();
         FindChild<QLineEdit>(dialog, "txtFacMax")->setText("10");
         FindChild<QLineEdit>(dialog, "txtSecMax")->setText("20");
         FindChild<QPushButton>(dialog, "CmdOK")->click();
       }},
      {"Open Prj File", "Do you wish to save data first?",
       [](ModelReplacement& t, Program& p) {
         p.ui.File(t.data.File("modelB.prj"));
         p.Trigger("mnuFOpenPrjFile");
       }},
      {"the mode switch", "Do you wish to save the balance model first?",
       [](ModelReplacement&, Program& p) { FindChild<QPushButton>(p.form.get(), "cmdMode")->click(); }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    const std::string copy = first.File("copy.bal");
    first.Write("copy.bal", ReadWholeFile(data.File("sample.bal")));
    Program p(first.path());
    p.Open(copy);
    p.Trigger("mnuDisplayGroups");
    auto* dg = static_cast<FrmDG*>(p.form->Window("FrmDG"));
    ASSERT_TRUE(dg->isVisible());
    auto* cmb = FindChild<QComboBox>(dg, "CmbGrp");
    cmb->setCurrentIndex(8);
    emit cmb->activated(8);
    dg->Button("cmdAddItem")->click();
    std::vector<std::string> keys;
    for (int f : {9, 17}) {
      const FacilityRec& r = p.s.model.Facilities[static_cast<size_t>(f)];
      dg->Groups().Press(r.X, r.Y, true);
      dg->Groups().Release(r.X, r.Y, true);
      keys.push_back(MapKeyText(r.MapKey));
    }
    ASSERT_TRUE(dg->Groups().builder.facGrpChanged);

    p.ui.boxes.clear();
    QWidget* inFront = nullptr;
    p.ui.whileBoxShown = [&] {
      if (p.ui.boxes.back().text == " Do you want to save the changes?") inFront = QApplication::activeWindow();
    };
    // Yes to the group, to saving the model, and to replacing its file.
    p.ui.Answer(Answer::Yes).Answer(Answer::Yes).Answer(Answer::Yes);
    way.go(*this, p);
    QApplication::processEvents();
    p.ui.whileBoxShown = nullptr;
    const std::vector<std::string> texts = p.ui.Texts();
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[0], " Do you want to save the changes?");
    EXPECT_EQ(texts[1], way.offer);
    EXPECT_EQ(inFront, dg);
    EXPECT_FALSE(dg->isVisible());

    Session saved;
    ScriptedUi quiet;
    quiet.AnswerAllWith(Answer::OK);
    ASSERT_TRUE(ReadDataVesk(saved, quiet, copy));
    EXPECT_EQ(saved.model.FacilityGroupDefs[8].trimmed(), keys[0] + "," + keys[1]);
  }
}

}  // namespace
}  // namespace tavri
