// The main window on a sample market with the program's own dialogs (QtUi), shown and active, for
// the tests of which window a box stands on and which one is active after it.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <functional>
#include <memory>

#include "base/settings_store.h"
#include "grids/facility_grid.h"
#include "grids/sector_grid.h"
#include "mainwindow/forms/form1.h"
#include "sample/sample_market.h"
#include "session/session.h"
#include "support/model_builder.h"
#include "support/temp_dir.h"
#include "ui/qt_ui.h"

namespace tavri {

struct DesktopForm1 : ::testing::Test {
  // The market made, `prepare` given its turn, then the window loaded and shown.
  void Start(const SampleMarketSpec& spec, const std::function<void(Session&)>& prepare = {}) {
    s.env.programFolder = program.path();
    MakeSampleMarket(spec, s);
    if (prepare) prepare(s);
    s.run.ModelLoaded = true;
    form = std::make_unique<Form1>(s, ui, store);
    ui.SetParent(form.get());
    SetUpRecordGrids(s, form->Grids());
    LoadFacGrid(s, form->Grids().spfacil1, "Reg");
    LoadSecGrid(s, form->Grids().spsector1, "Reg");
    s.run.GridEventsOn = true;
    s.run.GridChanged = false;
    form->show();
    form->activateWindow();
    QApplication::processEvents();
  }
  ~DesktopForm1() override {
    s.run.GetOut = true;
    if (form) form->close();
  }

  TempDir program;
  Session s;
  QtUi ui;
  MemorySettings store;
  std::unique_ptr<Form1> form;
};

}  // namespace tavri
