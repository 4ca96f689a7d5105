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

#include "base/codec.h"
#include "base/paths.h"
#include "base/settings_store.h"
#include "base/sheet.h"
#include "grids/main_grids.h"
#include "mainwindow/forms/form1.h"
#include "mainwindow/forms/frm_dg.h"
#include "mainwindow/forms/frm_new_model.h"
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
    QApplication::processEvents();
  }

  void ExpectSameAsFresh(const std::function<void(Program&)>& bringIn) {
    std::map<std::string, std::string> replaced, fresh;
    {
      Program p(first.path());
      GatherState(p);
      bringIn(p);
      replaced = WhatIsShown(p, first.File("model.bal"));
    }
    {
      Program p(second.path());
      bringIn(p);
      fresh = WhatIsShown(p, second.File("model.bal"));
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

}  // namespace
}  // namespace tavri
