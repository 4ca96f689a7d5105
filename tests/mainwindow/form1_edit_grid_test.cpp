/*
 * Drives the Edit Grid menu of the main window against small loaded grids and checks what reaches
 * the clipboard, the grids, the model and the message boxes. The fixture fills the grids once per
 * test, and a test then gives one grid the focus, marks a block or a cell, triggers a menu item
 * and reads the result. The commands take their target from that focus, so the order is focus,
 * then selection, then trigger. Message boxes are answered from a script that has to be filled
 * before the trigger, because the command runs to its end inside it.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QTabWidget>
#include <QTest>
#include <memory>

#include "base/settings_store.h"
#include "form1_fixture.h"
#include "grids/facility_grid.h"
#include "grids/main_grids.h"
#include "grids/sector_grid.h"
#include "grids/sister_grid.h"
#include "mainwindow/forms/form1.h"
#include "session/session.h"
#include "support/form_driver.h"
#include "support/model_builder.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"

namespace tavri {
namespace {

// GridChanged is cleared last, after the loads, so a true value seen later comes from the command
// under test and not from filling the grids.
struct Form1EditGrid : Form1Fixture {
  Form1EditGrid() {
    BuildSmallModel(s, {.facilities = 3, .sectors = 4});
    LoadRecordGrids();
    SetUpSisGrid(form->Grids().spSister);
    LoadSisGrid(s.model, form->Grids().spSister, ui);
    s.run.GridChanged = false;
  }
  // The item must already be enabled: these tests check that the menu offers it.
  void TriggerEnabled(const char* item) {
    // A failed ASSERT leaves only this helper; the calling test goes on to its next line.
    QAction* action = FindChild<QAction>(form.get(), item);
    ASSERT_NE(action, nullptr);
    ASSERT_TRUE(action->isEnabled()) << item;
    action->trigger();
  }
  // Tells the sheet directly that it has the focus, so a test needs no visible window, and hands
  // the same sheet back for use in one expression.
  Sheet& Focus(Sheet& g) {
    g.FocusIn();
    return g;
  }
};

TEST_F(Form1EditGrid, CopyAndPasteGoThroughTheSystemClipboard) {
  Sheet& g = Focus(form->Grids().spsector1);
  // The block is column 1, rows 1 to 2, so the copy gives two lines, each ended by CR LF, with the
  // values as displayed.
  g.UserSelectBlock(Block::Range(1, 1, 1, 2), false);
  TriggerEnabled("mnuEGCopy");
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "1.50\r\n2.50\r\n");
  EXPECT_FALSE(s.run.GridChanged);

  QGuiApplication::clipboard()->setText("9.5\r\n");
  g.SetActiveCell(1, 4);
  // Set to true first so the check below proves that the paste marks the distances as out of date.
  // The pasted 9.5 also takes the column's format and shows as 9.50.
  s.calc.DistancesCalculated = true;
  TriggerEnabled("mnuEGPaste");
  EXPECT_EQ(g.DisplayText(1, 4), "9.50");
  EXPECT_TRUE(s.run.GridChanged);
  EXPECT_TRUE(s.grid.SecRowsChanged);
  EXPECT_FALSE(s.calc.DistancesCalculated);
}

// Ctrl+C and Ctrl+V in a grid do what Edit Grid's Copy and Paste do, through the same rule: a
// value the column refuses is refused from the keys as from the menu, and the grid keeps its value.
TEST_F(Form1EditGrid, CtrlCAndCtrlVInAGridAreEditGridsCopyAndPaste) {
  // Real key presses need real focus: the window is shown and activated and the grid's tab is
  // selected before setFocus, since Qt gives the keyboard focus only to a visible widget of the
  // active window.
  form->show();
  form->activateWindow();
  form->Tabs()->setCurrentIndex(2);
  QApplication::processEvents();
  QWidget* view = form->findChild<QWidget*>("spsector1");
  ASSERT_NE(view, nullptr);
  view->setFocus(Qt::OtherFocusReason);
  QApplication::processEvents();
  Sheet& g = form->Grids().spsector1;
  ASSERT_TRUE(g.HasFocus());
  g.UserSelectBlock(Block::Range(1, 1, 1, 2), false);
  // The clipboard outlives a single test and may already hold these same two values, so it is
  // overwritten to prove that Ctrl+C wrote them.
  QGuiApplication::clipboard()->setText("unchanged");
  QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "1.50\r\n2.50\r\n");
  EXPECT_FALSE(s.run.GridChanged);

  QGuiApplication::clipboard()->setText("9.5\r\n");
  g.SetActiveCell(1, 4);
  QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(g.DisplayText(1, 4), "9.50");
  EXPECT_TRUE(s.run.GridChanged);

  // What the menu's paste refuses, the keys refuse in the same words.
  const std::string kept = g.DisplayText(1, 3);
  QGuiApplication::clipboard()->setText("abc\r\n");
  g.SetActiveCell(1, 3);
  ui.AnswerAllWith(Answer::OK);
  QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
  const std::vector<std::string> fromKeys = ui.TakeTexts();
  EXPECT_EQ(g.DisplayText(1, 3), kept);
  // The cell is chosen again so that the menu's paste starts from the same place as the paste by
  // key.
  g.SetActiveCell(1, 3);
  TriggerEnabled("mnuEGPaste");
  EXPECT_EQ(ui.TakeTexts(), fromKeys);
  // Two empty lists would also compare equal above, so this makes sure something was really said.
  EXPECT_FALSE(fromKeys.empty());
  EXPECT_EQ(g.DisplayText(1, 3), kept);
}

// The items stay enabled without a focused grid, so each command itself has to end quietly, with
// no box and no prompt.
TEST_F(Form1EditGrid, WithoutAFocusedGridTheClipboardFontAndHiLiteDoNothing) {
  QGuiApplication::clipboard()->setText("unchanged");
  for (const char* item : {"mnuEGCopy", "mnuEGPaste", "mnuEGChangeFont", "mnuEGHiLiteFacility"}) TriggerEnabled(item);
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "unchanged");
  EXPECT_FALSE(s.run.GridChanged);
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_TRUE(ui.prompts.empty());
}

TEST_F(Form1EditGrid, FontAndHiLiteActOnTheFocusedGrid) {
  Sheet& g = Focus(form->Grids().spfacil1);
  ui.Input("12");
  TriggerEnabled("mnuEGChangeFont");
  EXPECT_EQ(g.SheetFont().size, 12);
  // The sector grid keeps its size, so the new font went to the focused grid alone.
  EXPECT_EQ(form->Grids().spsector1.SheetFont().size, 8.25f);

  g.UserSelectBlock(Block::Rows(1, 1), false);
  TriggerEnabled("mnuEGHiLiteFacility");
  EXPECT_EQ(s.model.Facilities[1].HiLite, 1);
  EXPECT_EQ(g.DisplayText(kFacHiLiteCol, 1), "1");
}

TEST_F(Form1EditGrid, RowCommandsNameThemselvesWhenNoGridHasTheFocus) {
  // Six answers serve five items: Delete Row asks for confirmation before it looks for a grid, so
  // its Yes is followed by the refusal.
  for (Answer a : {Answer::OK, Answer::OK, Answer::OK, Answer::Yes, Answer::OK, Answer::OK}) ui.Answer(a);
  for (const char* item : {"mnuEGInsertRow", "mnuEGAppendRow", "mnuEGaddx", "mnuEGDeleteRow", "mnuEGDelx"}) {
    TriggerEnabled(item);
  }
  EXPECT_EQ(ui.Texts(), (std::vector<std::string>{
                            "click on a grid before requesting insert row",
                            "click on a grid before requesting append row",
                            "click on a grid before requesting add x rows",
                            "Are you sure you wish to delete?",
                            "click on a grid before requesting delete row",
                            "click on a grid before requesting delete row",
                        }));
}

// Row count and header count must move together: 4 sectors become 5 by the append, and deleting
// the block of rows 4 to 5 leaves 3.
TEST_F(Form1EditGrid, RowCommandsUseTheTabOnShow) {
  Sheet& g = Focus(form->Grids().spsector1);
  form->Tabs()->setCurrentIndex(kTabSectors);
  s.calc.DistancesCalculated = true;
  TriggerEnabled("mnuEGAppendRow");
  EXPECT_EQ(g.RowCount(), 5);
  EXPECT_EQ(s.model.Header.SectorCount, 5);
  EXPECT_FALSE(s.calc.DistancesCalculated);

  g.UserSelectBlock(Block::Rows(4, 5), false);
  ui.Answer(Answer::Yes);
  TriggerEnabled("mnuEGDelx");
  EXPECT_EQ(g.RowCount(), 3);
  EXPECT_EQ(s.model.Header.SectorCount, 3);
}

TEST_F(Form1EditGrid, ThePopUpMenuCarriesTheSameActions) {
  auto* menu = FindChild<QMenu>(form.get(), "mnuedit");
  ASSERT_NE(menu, nullptr);
  QAction* hiLite = nullptr;
  // The item is looked up among the pop-up's own actions, because a search by name through the
  // window would not prove that the pop-up carries it.
  for (QAction* a : menu->actions()) {
    if (a->objectName() == "mnuEGHiLiteFacility") hiLite = a;
  }
  ASSERT_NE(hiLite, nullptr);
  Focus(form->Grids().spbarr);
  ui.Answer(Answer::OK);
  hiLite->trigger();
  EXPECT_EQ(ui.Texts(), std::vector<std::string>{"Hi-Lite is only available to facilities and sectors"});
}

TEST_F(Form1EditGrid, CheckForSisIsTheWindowsToo) {
  ui.Answer(Answer::OK);
  // Starts false so that the true below can only have been set by the call.
  bool err = false;
  form->checkForSis(1, err);  // the builder's pair joins facilities 1 and 2
  EXPECT_TRUE(err);
  EXPECT_EQ(ui.Texts(), std::vector<std::string>{
                            "You must delete all sister pairs with facility ID 1.25 before deleting this row."});
}

}  // namespace
}  // namespace tavri
