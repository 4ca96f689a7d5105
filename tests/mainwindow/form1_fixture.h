// The main window over a session of its own, for the tests of its menus and grids; each test
// puts its model in and loads the grids it needs.
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <memory>
#include <string>
#include <vector>

#include "base/settings_store.h"
#include "grids/facility_grid.h"
#include "grids/sector_grid.h"
#include "mainwindow/forms/form1.h"
#include "mainwindow/forms/frm_xtra_sec_col.h"
#include "model/system_file.h"
#include "sample/sample_market.h"
#include "session/session.h"
#include "session/vocabulary.h"
#include "support/form_driver.h"
#include "support/model_builder.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"

namespace tavri {

// Set Extra Sector Columns as a person applies a count to the model alone: the dialog shown, the
// count typed, "Apply to current model only".
inline void ApplyExtraColumnCount(Form1& form, int count) {
  FrmXtraSecCol* columns = form.XtraSecColDialog();
  columns->show();
  QApplication::processEvents();
  FindChild<QLineEdit>(columns, "txtXColCnt")->setText(QString::number(count));
  FindChild<QPushButton>(columns, "cmdSaveCurrentOnly")->click();
  QApplication::processEvents();
}

struct Form1Fixture : ::testing::Test {
  Form1Fixture() {
    s.env.programFolder = program.path();
    form = std::make_unique<Form1>(s, ui, store);
  }

  // The facility and sector grids set up and loaded from the session's model, as opening it does.
  void LoadRecordGrids() {
    SetUpRecordGrids(s, form->Grids());
    LoadFacGrid(s, form->Grids().spfacil1, "Reg");
    LoadSecGrid(s, form->Grids().spsector1, "Reg");
  }

  // The sample market of 40 facilities and 250 sectors loaded, its grids shown and unchanged.
  void LoadSampleMarket() {
    MakeSampleMarket({.facilities = 40, .sectors = 250}, s);
    s.run.ModelLoaded = true;
    s.run.Vocabulary = MakeVocabularyWords(1);
    LoadRecordGrids();
    s.run.GridEventsOn = true;
    s.run.GridChanged = false;
  }

  // Enabled first, as opening a model leaves the menu.
  void Trigger(const char* item) {
    QAction* action = FindChild<QAction>(form.get(), item);
    ASSERT_NE(action, nullptr);
    action->setEnabled(true);
    action->trigger();
  }

  // A window opened from its menu item and brought to the front, as a click on the item leaves
  // it; null when the item opened no such window.
  QWidget* OpenInFront(const char* item, const char* window) {
    Trigger(item);
    QWidget* w = form->Window(window);
    if (!w || !w->isVisible()) return nullptr;
    w->activateWindow();
    QApplication::processEvents();
    return w;
  }

  TempDir program;
  Session s;
  ScriptedUi ui;
  MemorySettings store;
  std::unique_ptr<Form1> form;
};

// The main window started as the program starts it: a system file in the program folder, then
// Load. A window a test leaves open is closed without the quit questions.
struct StartedForm1Fixture : ::testing::Test {
  StartedForm1Fixture() { s.env.programFolder = program.path(); }
  ~StartedForm1Fixture() override {
    if (form && form->isVisible()) {
      s.run.GetOut = true;
      form->close();
    }
  }
  Form1& Started() {
    std::vector<uint8_t> bytes = EncodeSystemFile(DefaultSysHeader(), DefaultSysSettings());
    program.Write("Tavri.sys", std::string(bytes.begin(), bytes.end()));
    form = std::make_unique<Form1>(s, ui, store);
    EXPECT_TRUE(form->Load());
    form->activateWindow();
    QApplication::processEvents();
    return *form;
  }

  TempDir program;
  Session s;
  ScriptedUi ui;
  MemorySettings store;
  std::unique_ptr<Form1> form;
};

}  // namespace tavri
