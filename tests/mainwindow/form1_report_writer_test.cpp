#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>

#include "form1_fixture.h"
#include "sample/sample_market.h"
#include "writer/editor/fi_editor.h"
#include "writer/editor/fi_file.h"

namespace tavri {
namespace {

struct Form1ReportWriter : Form1Fixture {
  Form1ReportWriter() {
    MakeSampleMarket({.facilities = 12, .sectors = 30}, s);
    s.run.ModelLoaded = true;
    LoadRecordGrids();
    s.run.GridEventsOn = true;
    s.run.GridChanged = false;
  }
  std::string Label(const char* window) {
    return FindChild<QLabel>(form->Window(window), "lblFIFile")->text().toStdString();
  }
};

TEST_F(Form1ReportWriter, StartNewShowsTheWindowOfTheModelsModeEmpty) {
  s.run.ModelKind = "Tactics";
  SetFIRows(form->FI().tac.spFI, {"T1 ", "$ unsaved"});
  Trigger("mnuRWNewFI");
  QWidget* tac = form->Window("frmFITac");
  EXPECT_TRUE(tac->isVisible());
  EXPECT_FALSE(form->Window("frmFIBal")->isVisible());
  EXPECT_EQ(form->FI().tac.spFI.RowCount(), 0);
  EXPECT_EQ(Label("frmFITac"), "FI not saved");
  EXPECT_FALSE(FindChild<QAction>(tac, "mnuSave")->isEnabled());
  EXPECT_TRUE(s.calc.MarketCalculated);
  EXPECT_EQ(ui.BusyDepth(), 0);

  FindChild<QAction>(tac, "mnuExit")->trigger();
  EXPECT_FALSE(tac->isVisible());
  EXPECT_EQ(form->FI().tac.spFI.RowCount(), 0);
}

TEST_F(Form1ReportWriter, RetrieveLoadsTheChosenFile) {
  s.run.ModelKind = "Balance";
  program.Write("a.FI", "$ first\r\nB1 \r\n");
  ui.File(program.File("a.FI"));
  Trigger("mnuRWOldFI");
  QWidget* bal = form->Window("frmFIBal");
  EXPECT_TRUE(bal->isVisible());
  EXPECT_EQ(FIRows(form->FI().bal.spFI), (std::vector<std::string>{"$ first", "B1 "}));
  EXPECT_EQ(Label("frmFIBal"), program.File("a.FI"));
  EXPECT_TRUE(FindChild<QAction>(bal, "mnuSave")->isEnabled());
  bal->hide();
}

}  // namespace
}  // namespace tavri
