#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "form1_fixture.h"
#include "reports/what_if.h"
#include "sample/sample_market.h"
#include "session/model_replaced.h"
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

// The window already open behind the main window comes to the front when Start New or Retrieve
// empties or fills it, so its rows never change out of sight; a Retrieve cancelled leaves it behind.
TEST_F(Form1ReportWriter, StartNewAndRetrieveBringTheWindowOpenBehindToTheFront) {
  s.run.ModelKind = "Balance";
  program.Write("a.FI", "$ first\r\nB1 \r\n");
  form->show();
  Trigger("mnuRWNewFI");
  QWidget* bal = form->Window("frmFIBal");
  ASSERT_TRUE(bal->isVisible());
  const std::pair<const char*, std::function<void()>> commands[] = {
      {"Start New FI File", [this] { Trigger("mnuRWNewFI"); }},
      {"Retrieve FI File",
       [this] {
         ui.File(program.File("a.FI"));
         Trigger("mnuRWOldFI");
       }},
  };
  for (const auto& [name, command] : commands) {
    SCOPED_TRACE(name);
    form->activateWindow();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), form.get());
    command();
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), bal);
  }
  form->activateWindow();
  QApplication::processEvents();
  ui.File(std::nullopt);
  Trigger("mnuRWOldFI");
  QApplication::processEvents();
  EXPECT_EQ(QApplication::activeWindow(), form.get());
  bal->hide();
}

// B6 through the main window's own chain dialog, kept between showings and unloaded by another
// model: each "Use the above chains" gives its row, a cancel before the dialog none, and the
// showing after the unload loads the dialog again.
TEST_F(Form1ReportWriter, B6RowsThroughTheMainWindowsChainDialogBeforeAndAfterAnotherModel) {
  s.run.ModelKind = "Balance";
  Trigger("mnuRWNewFI");
  QWidget* bal = form->Window("frmFIBal");
  ASSERT_TRUE(bal->isVisible());
  const std::vector<std::string> chains = DistinctChains(s);
  ASSERT_FALSE(chains.empty());
  int shown = 0;
  // The dialog's user: the first chain moved across, or nothing moved ("*" stays), then the button.
  auto answerDialog = [&](bool moveFirst) {
    QTimer::singleShot(0, [&, moveFirst] {
      auto* chn = form->findChild<QDialog*>("FrmChn");
      if (!chn) return;
      ++shown;
      EXPECT_TRUE(chn->isVisible());
      if (moveFirst) {
        FindChild<QListWidget>(chn, "lstChainIn")->item(0)->setSelected(true);
        FindChild<QPushButton>(chn, "cmdMove")->click();
      }
      FindChild<QPushButton>(chn, "cmdExit")->click();
    });
  };
  auto addB6 = [&] {
    FindChild<QPushButton>(bal, "cmdAddRpt_5")->click();
    QApplication::processEvents();
  };
  ui.Input("3");
  answerDialog(true);
  addB6();
  ui.Input(std::nullopt);
  addB6();
  s.modelReplaced.Run(ModelReplacedStep::ChainDialog, s, *form);
  EXPECT_EQ(form->findChild<QDialog*>("FrmChn"), nullptr);
  ui.Input("0");
  answerDialog(false);
  addB6();
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(FIRows(form->FI().bal.spFI), (std::vector<std::string>{"B6 3 " + chains[0], "B6 0 *"}));
  EXPECT_TRUE(ui.AllAnswersUsed());
  FindChild<QAction>(bal, "mnuExit")->trigger();
}

}  // namespace
}  // namespace tavri
