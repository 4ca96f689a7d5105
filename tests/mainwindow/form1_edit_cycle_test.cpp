#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "base/settings_store.h"
#include "form1_fixture.h"
#include "grids/edit_cycle.h"
#include "grids/facility_grid.h"
#include "grids/input_grids.h"
#include "grids/main_grids.h"
#include "grids/sector_grid.h"
#include "mainwindow/forms/form1.h"
#include "session/session.h"
#include "support/case_names.h"
#include "support/form_driver.h"
#include "support/model_builder.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"
#include "ui/sheet_view.h"

namespace tavri {
namespace {

using Strings = std::vector<std::string>;

// The main window on screen with a small model in its facility, sector and barrier grids; the
// stores only note what they stored.
struct Form1EditCycle : Form1Fixture {
  Form1EditCycle() {
    BuildSmallModel(s);
    LoadRecordGrids();
    MainGrids& g = form->Grids();
    g.spbarr.SetRowCount(2);
    s.model.Header.BarrierCount = 2;
    form->EditCycleController().Context().store = [this](std::string_view grid) { stored.emplace_back(grid); };
    form->show();
    QApplication::setActiveWindow(form.get());
    QApplication::processEvents();
  }
  ~Form1EditCycle() override {
    s.run.GetOut = true;
    form->close();
  }

  SheetView* View(const char* grid) { return FindChild<SheetView>(form.get(), grid); }
  // Shows the grid's tab and gives the grid the focus as a click on the tab does.
  SheetView* Enter(int tab, const char* grid) {
    form->ShowTab(tab);
    QApplication::processEvents();
    SheetView* view = View(grid);
    view->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    EXPECT_TRUE(view->sheet().HasFocus());
    return view;
  }
  void Type(const QString& text) {
    for (QChar ch : text) QTest::keyClicks(QApplication::focusWidget(), QString(ch));
  }
  void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), key, mods);
    QApplication::processEvents();
  }
  QPoint Centre(SheetView* view, int c, int r) { return view->visualRect(view->sheetModel().IndexOf(c, r)).center(); }

  Strings stored;
};

TEST_F(Form1EditCycle, ASalesAreaAboveTheTotalIsRefusedAndTheNextKeyGoesToItsCell) {
  SheetView* view = Enter(kTabFacilities, "spfacil1");
  Sheet& g = view->sheet();
  ASSERT_TRUE(g.SetActiveCell(kFacSalesAreaCol, 2));
  view->SyncNow();
  const double before = *g.Number(kFacSalesAreaCol, 2);
  const int total = static_cast<int>(*g.Number(kFacTotalAreaCol, 2));
  ui.Answer(Answer::OK);
  Type(QString::number(total + 1));
  Key(Qt::Key_Down);
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text, "Facility 2.25 has a sales area greater than the total area - error");
  EXPECT_EQ(g.ActiveRow(), 2);
  EXPECT_EQ(g.ActiveCol(), kFacSalesAreaCol);
  EXPECT_EQ(*g.Number(kFacSalesAreaCol, 2), before);
  EXPECT_FALSE(s.run.GridChanged);
}

TEST_F(Form1EditCycle, AnEditedBarrierCellIsStoredWhenAnotherTabIsClicked) {
  SheetView* view = Enter(kTabBarriers, "spbarr");
  ASSERT_TRUE(view->sheet().SetActiveCell(8, 1));
  view->SyncNow();
  Type("3");
  QTabBar* bar = form->Tabs()->tabBar();
  QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(5).center());
  QApplication::processEvents();
  EXPECT_EQ(form->Tabs()->currentIndex(), kTabImageOverrides);
  EXPECT_EQ(view->sheet().DisplayText(8, 1).substr(0, 1), "3");
  EXPECT_EQ(stored, Strings{"spbarr"});
  EXPECT_TRUE(View("spImgOvr")->sheet().HasFocus());
}

TEST_F(Form1EditCycle, ShiftRightClickOnTheFacilityGridOpensTheCalculateMenu) {
  SheetView* view = Enter(kTabFacilities, "spfacil1");
  auto* calc = FindChild<QMenu>(form.get(), "mnuCalc");
  auto* edit = FindChild<QMenu>(form.get(), "mnuedit");
  QTest::mouseClick(view->viewport(), Qt::RightButton, Qt::ShiftModifier, Centre(view, 2, 2));
  EXPECT_TRUE(calc->isVisible());
  EXPECT_FALSE(edit->isVisible());
  calc->close();
  QTest::mouseClick(view->viewport(), Qt::RightButton, Qt::NoModifier, Centre(view, 2, 2));
  EXPECT_TRUE(edit->isVisible());
  edit->close();
  QTest::mouseClick(view->viewport(), Qt::RightButton, Qt::ControlModifier, Centre(view, 2, 2));
  EXPECT_FALSE(calc->isVisible());
  EXPECT_FALSE(edit->isVisible());
}

// By keys the grids' pop-up opens as a plain right click opens it: Shift+F10 and the Menu key give
// the Edit Grid menu beside the active cell (Shift+F10 is no Shift right click), on the grids with
// a pop-up only.
TEST_F(Form1EditCycle, ShiftF10AndTheMenuKeyOpenTheEditMenuOfTheGrid) {
  auto* calc = FindChild<QMenu>(form.get(), "mnuCalc");
  auto* edit = FindChild<QMenu>(form.get(), "mnuedit");
  struct Press {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
  };
  for (const Press& p : {Press{"ShiftF10", Qt::Key_F10, Qt::ShiftModifier}, Press{"MenuKey", Qt::Key_Menu, {}}}) {
    SheetView* view = Enter(kTabFacilities, "spfacil1");
    ASSERT_TRUE(view->sheet().SetActiveCell(2, 3));
    view->SyncNow();
    QTest::keyClick(view, p.key, p.modifiers);
    EXPECT_TRUE(edit->isVisible()) << p.name;
    EXPECT_FALSE(calc->isVisible()) << p.name;
    const QRect cell = view->visualRect(view->sheetModel().IndexOf(2, 3));
    EXPECT_NEAR(view->viewport()->mapFromGlobal(edit->pos()).y(), cell.bottom(), 2) << p.name;
    edit->close();
  }
}

TEST_F(Form1EditCycle, CheckLastCommitsTheOpenEditOfTheFocusedGrid) {
  SheetView* view = Enter(kTabFacilities, "spfacil1");
  Sheet& g = view->sheet();
  ASSERT_TRUE(g.SetActiveCell(2, 3));
  view->SyncNow();
  Type("Renamed");
  form->CheckLast();
  EXPECT_EQ(g.DisplayText(2, 3).substr(0, 7), "Renamed");
  EXPECT_EQ(g.ActiveCol(), 2);  // the edit ended where it stands
  EXPECT_EQ(stored, Strings{"spfacil1"});
  EXPECT_FALSE(s.run.AbortFlag);
}

TEST_F(Form1EditCycle, TheFacilityGridLosesTheFocusToAFieldAndEnablesTheModelMenus) {
  for (const char* menu : {"mnuCalc", "mnuLifestyle"}) form->findChild<QAction*>(menu)->setEnabled(false);
  SheetView* view = Enter(kTabFacilities, "spfacil1");
  ASSERT_TRUE(view->sheet().SetActiveCell(3, 1));
  form->ShowTab(kTabProjectInfo);
  QApplication::processEvents();
  EXPECT_FALSE(view->sheet().HasFocus());
  EXPECT_EQ(view->sheet().ActiveCol(), 3);  // where the user comes back to
  EXPECT_TRUE(stored.empty());              // nothing was edited
  for (const char* menu : {"mnuCalc", "mnuLifestyle"}) EXPECT_TRUE(form->findChild<QAction*>(menu)->isEnabled());
  EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), "txtProjBillNo");
}

// The grids with the program's own stores; a message box runs the window's events as a modal box
// does.
struct Form1RefusedEntry : Form1EditCycle {
  Form1RefusedEntry() {
    form->EditCycleController().Context().store = {};
    ui.whileBoxShown = [] { QApplication::processEvents(); };
  }
  void ClickTab(int tab) {
    QTabBar* bar = form->Tabs()->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(tab).center());
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
  }
};

// An entry refused at the cell when the user clicks another tab or presses Ctrl+Tab: the user is
// told, the old value stays, and the page stays shown with the cell active and the grid focused,
// as a field's refusal keeps it.
TEST_F(Form1RefusedEntry, AnEntryRefusedAsTheUserLeavesForAnotherTabKeepsTheTab) {
  struct Case {
    int col;
    const char* typed;
    bool byKey;
    const char* message;
  };
  const Case cases[] = {
      {kFacCurveCol, "", false, "A blank: curve must be a number (1 to 99.99)"},
      {kFacObsVolCol, "abc", true, "\"abc\": obs vol must be a number (0 to 999,999,999)"},
  };
  SheetView* view = Enter(kTabFacilities, "spfacil1");
  Sheet& g = view->sheet();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.col);
    const std::string before = g.DisplayText(c.col, 1);
    ASSERT_TRUE(g.SetActiveCell(c.col, 1));
    view->SyncNow();
    Type("7");
    Key(Qt::Key_Backspace);
    Type(c.typed);
    ui.Answer(Answer::OK);
    if (c.byKey) {
      Key(Qt::Key_Tab, Qt::ControlModifier);
      for (int i = 0; i < 3; ++i) QApplication::processEvents();
    } else {
      ClickTab(kTabSectors);
    }
    EXPECT_EQ(ui.TakeTexts(), Strings{c.message});
    EXPECT_EQ(g.DisplayText(c.col, 1), before);
    EXPECT_EQ(form->Tabs()->currentIndex(), kTabFacilities);
    EXPECT_EQ(g.ActiveCol(), c.col);
    EXPECT_EQ(g.ActiveRow(), 1);
    QWidget* focused = QApplication::focusWidget();
    EXPECT_TRUE(focused == view || view->isAncestorOf(focused));
  }
  // Nothing refused, the click goes through.
  ClickTab(kTabSectors);
  EXPECT_TRUE(ui.TakeTexts().empty());
  EXPECT_EQ(form->Tabs()->currentIndex(), kTabSectors);
}

// Enter on an out-of-range number says the range and puts the old value back, so the keys work on.
TEST_F(Form1RefusedEntry, EnterOnAnOutOfRangeDrawSaysTheRangeAndTheKeysWorkOn) {
  SheetView* view = Enter(kTabFacilities, "spfacil1");
  Sheet& g = view->sheet();
  const std::string before = g.DisplayText(kFacDrawCol, 2);
  ASSERT_TRUE(g.SetActiveCell(kFacDrawCol, 2));
  view->SyncNow();
  Type("-5");
  ui.Answer(Answer::OK);
  Key(Qt::Key_Return);
  EXPECT_EQ(ui.TakeTexts(), Strings{"\"-5\": draw is out of range (1 to 99)"});
  EXPECT_FALSE(g.IsEditing());
  EXPECT_EQ(g.DisplayText(kFacDrawCol, 2), before);
  Key(Qt::Key_Down);
  EXPECT_EQ(g.ActiveRow(), 3);
}

// A store refused on a tab click: one message, then the refusing grid's tab both highlighted and
// shown, the failing cell active and the grid with the focus; the next click on that tab keeps it,
// and once the cell is mended by typing, the grid is stored and the click goes through.
struct RefusedStoreCase {
  int tab;
  const char* grid;
  int badCol;
  int clickTab;
  const char* message;
  float (*stored)(const Session&);  // the model's value of the failing cell
  int editCol = kFacNameCol;        // the cell typed in before the click
  const char* typed = "Q";
};
TAVRI_CASE_WORDS(RefusedStoreCase, std::string(c.grid) + " click on tab " + std::to_string(c.clickTab))

float Curve2(const Session& x) { return x.model.Facilities[2].Curve; }
float Latitude2(const Session& x) { return x.model.Sectors[2].Y; }

struct Form1RefusedStore : Form1RefusedEntry, ::testing::WithParamInterface<RefusedStoreCase> {};

TEST_P(Form1RefusedStore, LandsOnTheFailingCellOfTheTabShown) {
  const RefusedStoreCase& c = GetParam();
  SheetView* view = Enter(c.tab, c.grid);
  Sheet& g = view->sheet();
  const std::string good = g.DisplayText(c.badCol, 2);
  {
    GridEventsOff off(s.run);
    g.SetText(c.badCol, 2, "0");
  }
  ASSERT_TRUE(g.SetActiveCell(c.editCol, 1));
  view->SyncNow();
  Type(c.typed);
  Key(Qt::Key_Return);
  ui.Answer(Answer::OK);
  ClickTab(c.clickTab);
  EXPECT_EQ(ui.TakeTexts(), Strings{c.message});
  QTabWidget* tabs = form->Tabs();
  EXPECT_EQ(tabs->currentIndex(), c.tab);
  EXPECT_TRUE(tabs->currentWidget()->isAncestorOf(view));
  EXPECT_TRUE(view->isVisible());
  EXPECT_EQ(g.ActiveCol(), c.badCol);
  EXPECT_EQ(g.ActiveRow(), 2);
  QWidget* focused = QApplication::focusWidget();
  EXPECT_TRUE(focused == view || view->isAncestorOf(focused));

  ClickTab(c.tab);
  EXPECT_TRUE(ui.TakeTexts().empty());
  EXPECT_EQ(tabs->currentIndex(), c.tab);
  EXPECT_TRUE(tabs->currentWidget()->isAncestorOf(view));

  Type(QString::fromStdString(good));
  ClickTab(c.clickTab);
  EXPECT_TRUE(ui.TakeTexts().empty());
  EXPECT_EQ(tabs->currentIndex(), c.clickTab);
  EXPECT_NEAR(c.stored(s), std::stod(good), 0.01);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Form1RefusedStore,
    ::testing::Values(
        RefusedStoreCase{1, "spfacil1", kFacCurveCol, 2, "Zero curve is not allowed - please change", Curve2},
        RefusedStoreCase{1, "spfacil1", kFacCurveCol, 0, "Zero curve is not allowed - please change", Curve2},
        RefusedStoreCase{1, "spfacil1", kFacCurveCol, 8, "Zero curve is not allowed - please change", Curve2},
        RefusedStoreCase{2, "spsector1", kSecLatitudeCol, 1, "zero latitude is not allowed - please change", Latitude2,
                         kSecTractCol, "5"},
        RefusedStoreCase{2, "spsector1", kSecLatitudeCol, 0, "zero latitude is not allowed - please change", Latitude2,
                         kSecTractCol, "5"}),
    NamedCase{});

// Ctrl+Tab from a field that refuses its text: one message, the field keeps the focus on its tab.
TEST_F(Form1RefusedEntry, CtrlTabFromARefusedFieldStaysOnItsTab) {
  form->ShowTab(kTabProjectInfo);
  QApplication::processEvents();
  auto* cut = form->Tabs()->widget(kTabProjectInfo)->findChild<QLineEdit*>("txtMScut");
  ASSERT_NE(cut, nullptr);
  cut->setFocus(Qt::MouseFocusReason);
  QApplication::processEvents();
  cut->selectAll();
  Type("x");
  ui.Answer(Answer::OK);
  QTest::keyClick(cut, Qt::Key_Tab, Qt::ControlModifier);
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
  EXPECT_EQ(ui.TakeTexts(), Strings{"Market Share Cutoff must be numeric"});
  EXPECT_EQ(form->Tabs()->currentIndex(), kTabProjectInfo);
  EXPECT_EQ(QApplication::focusWidget(), cut);
}

// The tab keys change the tab from anywhere in the window, from a grid that holds the focus too:
// the grid would take them as its own and the keyboard would never leave Facilities. The grid
// arrived at takes the focus, so the next key goes on from there.
TEST_F(Form1EditCycle, TheTabKeysChangeTheTabFromAGrid) {
  Enter(kTabFacilities, "spfacil1");
  struct Step {
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    int tab;
  };
  const Step steps[] = {
      {Qt::Key_Tab, Qt::ControlModifier, kTabSectors},
      {Qt::Key_PageDown, Qt::ControlModifier, kTabBarriers},
      {Qt::Key_PageUp, Qt::ControlModifier, kTabSectors},
      {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, kTabFacilities},
      {Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier, kTabFacilities - 1},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.tab);
    Key(step.key, step.mods);
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    EXPECT_EQ(form->Tabs()->currentIndex(), step.tab);
    QWidget* focused = QApplication::focusWidget();
    EXPECT_TRUE(focused && form->Tabs()->currentWidget()->isAncestorOf(focused));
  }
  // Tab alone still walks the grid's cells.
  SheetView* view = Enter(kTabFacilities, "spfacil1");
  const int col = view->sheet().ActiveCol();
  Key(Qt::Key_Tab);
  EXPECT_EQ(form->Tabs()->currentIndex(), kTabFacilities);
  EXPECT_NE(view->sheet().ActiveCol(), col);
}

// A click on one cell ends the block: Sort Ascend then sorts the whole grid, not the rows once
// selected.
TEST_F(Form1EditCycle, AClickOnOneCellEndsTheBlockTheSortWouldUse) {
  SheetView* view = Enter(kTabFacilities, "spfacil1");
  Sheet& g = view->sheet();
  {
    GridEventsOff off(s.run);
    g.SetText(2, 1, "Cedar");
    g.SetText(2, 2, "Birch");
    g.SetText(2, 3, "Alder");
  }
  QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::NoModifier, Centre(view, 2, 1));
  QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, Centre(view, 2, 2));
  ASSERT_EQ(s.block.BlockRow, 1);
  ASSERT_EQ(s.block.BlockRow2, 2);
  QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, Centre(view, 5, 3));
  QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, Centre(view, 2, 1));
  EXPECT_TRUE(s.block.Empty());
  Trigger("mnuEGSortA");
  EXPECT_EQ(g.DisplayText(2, 1).substr(0, 5), "Alder");
  EXPECT_EQ(g.DisplayText(2, 2).substr(0, 5), "Birch");
  EXPECT_EQ(g.DisplayText(2, 3).substr(0, 5), "Cedar");
}

}  // namespace
}  // namespace tavri
