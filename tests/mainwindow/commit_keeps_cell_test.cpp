// The commit of the main window's last edit, on every way it is made (a menu item clicked, a menu
// opened by its key, a function key, another window coming to the front), stores what the user
// typed and leaves the user's cell where it was, in every grid of the main window: the next
// value typed, pasted or sorted goes where the user is.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <ostream>
#include <string>
#include <vector>

#include "base/codec.h"
#include "base/numeric_text.h"
#include "form1_fixture.h"
#include "grids/barrier_grid.h"
#include "grids/fac_columns.h"
#include "grids/forecast_grid.h"
#include "grids/group_grids.h"
#include "grids/history_grid.h"
#include "grids/input_grids.h"
#include "grids/main_grids.h"
#include "grids/override_grid.h"
#include "grids/sec_columns.h"
#include "grids/sister_grid.h"
#include "grids/site_grid.h"
#include "grids/survey_grid.h"
#include "model/model_file.h"
#include "ui/sheet_view.h"

namespace tavri {
namespace {

using Strings = std::vector<std::string>;

// The main window started on its system file, with a small sample market opened from the File
// menu, in front; a message box runs the window's events as a modal box does.
struct CommitKeepsCell : StartedForm1Fixture {
  CommitKeepsCell() {
    Started();
    form->show();
    QApplication::setActiveWindow(form.get());
    Session w;
    MakeSampleMarket({.facilities = 12, .sectors = 20}, w);
    ScriptedUi quiet;
    EXPECT_TRUE(WriteData(w, quiet, data.File("sample.bal")));
    ui.File(data.File("sample.bal"));
    FindChild<QAction>(form.get(), "mnuFOpenFile")->trigger();
    QApplication::processEvents();
    ui.whileBoxShown = [] { QApplication::processEvents(); };
    ui.AnswerAllWith(Answer::OK);
  }
  // The grid's tab shown and the grid given the focus as a click into it gives it, the cell
  // active.
  SheetView* Enter(int tab, const char* grid, int col, int row) {
    form->ShowTab(tab);
    QApplication::processEvents();
    auto* view = FindChild<SheetView>(form.get(), grid);
    if (!view) return nullptr;
    QApplication::setActiveWindow(form.get());
    view->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    EXPECT_TRUE(view->sheet().SetActiveCell(col, row));
    view->SyncNow();
    return view;
  }
  void Type(const std::string& text) {
    for (char ch : text) QTest::keyClicks(QApplication::focusWidget(), QString(QChar(ch)));
  }
  void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), key, mods);
    QApplication::processEvents();
  }
  // A menu of the menu bar opened by a click on its title, and an item of it clicked.
  void ClickMenuItem(const char* menu, const char* item) {
    auto* bar = form->menuBar();
    auto* m = FindChild<QMenu>(form.get(), menu);
    ASSERT_NE(m, nullptr);
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(m->menuAction()).center());
    QApplication::processEvents();
    ASSERT_TRUE(m->isVisible());
    auto* action = FindChild<QAction>(form.get(), item);
    ASSERT_NE(action, nullptr);
    QTest::mouseClick(m, Qt::LeftButton, Qt::NoModifier, m->actionGeometry(action).center());
    QApplication::processEvents();
  }
  // A menu opened by Alt and its letter, and an item chosen by its letter.
  void KeyMenuItem(Qt::Key menu, Qt::Key item) {
    Key(menu, Qt::AltModifier);
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr);
    QTest::keyClick(popup, item);
    QApplication::processEvents();
  }

  // The Path window opened with F3 (its commit on the way) and left by its Exit.
  void PathAndBack() {
    Key(Qt::Key_F3);
    QWidget* path = form->Window("FrmDP");
    ASSERT_TRUE(path && path->isVisible());
    auto* exit = FindChild<QPushButton>(path, "cmdExit");
    ASSERT_NE(exit, nullptr);
    exit->click();
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    QApplication::setActiveWindow(form.get());
    QApplication::processEvents();
  }

  TempDir data;
};

// The radius of facility 5 typed and entered, the Path window opened with F3 and left by its
// Exit: the next value typed goes into the radius again, and the curve beside it stays.
TEST_F(CommitKeepsCell, AfterThePathWindowTheNextValueGoesIntoTheSameCell) {
  SheetView* view = Enter(kTabFacilities, "spfacil1", kFacRadiusCol, 5);
  ASSERT_NE(view, nullptr);
  Sheet& g = view->sheet();
  const std::string curve = g.DisplayText(kFacCurveCol, 5);
  Type("1.5");
  Key(Qt::Key_Return);
  PathAndBack();
  EXPECT_FLOAT_EQ(s.model.Facilities[5].Radius, 1.5f);
  ASSERT_EQ(QApplication::focusWidget(), view);
  Type("9");
  Key(Qt::Key_Return);
  EXPECT_EQ(g.ActiveCol(), kFacRadiusCol);
  EXPECT_EQ(g.Number(kFacRadiusCol, 5), std::optional<double>(9));
  EXPECT_EQ(g.DisplayText(kFacCurveCol, 5), curve);
}

// After a command has committed on the way (Display > Path with F3), the Edit Grid commands chosen
// by their keys act on the cell the user is on: Paste writes row 6's latitude into row 7's
// latitude, Sort Descend sorts by draw, Copy copies the draw.
TEST_F(CommitKeepsCell, EditGridCommandsByKeyActOnTheUsersCellAfterACommand) {
  SheetView* view = Enter(kTabFacilities, "spfacil1", kFacLatitudeCol, 6);
  ASSERT_NE(view, nullptr);
  Sheet& g = view->sheet();
  const std::string latitude = g.DisplayText(kFacLatitudeCol, 6);
  const std::string longitude = g.DisplayText(kFacLongitudeCol, 7);
  Key(Qt::Key_C, Qt::ControlModifier);
  Key(Qt::Key_Down);
  PathAndBack();
  KeyMenuItem(Qt::Key_E, Qt::Key_P);
  EXPECT_EQ(g.DisplayText(kFacLatitudeCol, 7), latitude);
  EXPECT_EQ(g.DisplayText(kFacLongitudeCol, 7), longitude);
  EXPECT_EQ(g.ActiveCol(), kFacLatitudeCol);

  ASSERT_TRUE(g.SetActiveCell(kFacDrawCol, 3));
  view->SyncNow();
  PathAndBack();
  KeyMenuItem(Qt::Key_E, Qt::Key_S);
  for (int r = 2; r <= g.RowCount(); ++r) EXPECT_GE(*g.Number(kFacDrawCol, r - 1), *g.Number(kFacDrawCol, r)) << r;
  EXPECT_EQ(g.ActiveCol(), kFacDrawCol);

  PathAndBack();
  QGuiApplication::clipboard()->clear();
  KeyMenuItem(Qt::Key_E, Qt::Key_C);
  EXPECT_EQ(QGuiApplication::clipboard()->text().trimmed().toStdString(), Trim(g.DisplayText(kFacDrawCol, 3)));
}

// The frame on facility group 6 stays there as Alt+L commits on the way to the Lifestyle command.
TEST_F(CommitKeepsCell, AltLKeepsTheFrameOnTheGroupRow) {
  SheetView* view = Enter(kTabFacilityGroups, "spfacgrp", kGroupTextCol, 6);
  ASSERT_NE(view, nullptr);
  ui.Input(std::nullopt);
  Key(Qt::Key_L, Qt::AltModifier);
  EXPECT_EQ(view->sheet().ActiveRow(), 6);
  EXPECT_EQ(view->sheet().ActiveCol(), kGroupTextCol);
}

// A cell of each grid and a value it takes that differs from what it holds.
struct GridCell {
  int tab;
  const char* grid;
  int col;
  int row;
  const char* typed;
  // The grid's store clears GridChanged (the survey, site and forecast stores leave it set).
  bool storeClearsChanged = true;
};

const GridCell kGridCells[] = {
    {kTabFacilities, "spfacil1", kFacRadiusCol, 5, "1.5"},
    {kTabSectors, "spsector1", kSecRadiusCol, 3, "1.25"},
    {kTabBarriers, "spbarr", kBarCommentCol, 2, "North bank"},
    {kTabBarriers, "spbarr", kBarX1Col, 1, "-89.7"},
    {kTabCurveOverrides, "spCurOvr", kOvrValueCol, 1, "2.5"},
    {kTabImageOverrides, "spImgOvr", kOvrValueCol, 1, "150"},
    {kTabRadiusOverrides, "spRadOvr", kOvrValueCol, 1, "3.5"},
    {kTabSisterPairs, "spSister", kSisStrength1Col, 1, "0.5"},
    {kTabFacilityGroups, "spfacgrp", kGroupTextCol, 6, "1,2"},
    {kTabSectorGroups, "spsecgrp", kGroupTextCol, 2, "101"},
    {kTabSurvey, "spcorr", kCorrCustomersCol, 2, "12", false},
    {kTabSiteEvaluation, "spSite", kSiteValueCol, 3, "Corner lot", false},
    {kTabForecast, "spForecast", kFcstNameCol, 1, "Trend B", false},
    {kTabHeaderInfo, "spHistory", kHistoryTextCol, 2, "Checked by hand"},
};

void PrintTo(const GridCell& c, std::ostream* os) { *os << c.grid << " (" << c.col << ", " << c.row << ")"; }

enum class WayIn { MenuByMouse, MenuByKey, FunctionKey, OtherWindow };

const char* NameOf(WayIn w) {
  switch (w) {
    case WayIn::MenuByMouse: return "MenuByMouse";
    case WayIn::MenuByKey: return "MenuByKey";
    case WayIn::FunctionKey: return "FunctionKey";
    case WayIn::OtherWindow: return "OtherWindow";
  }
  return "";
}

void PrintTo(WayIn w, std::ostream* os) { *os << NameOf(w); }

struct CommitWalk : CommitKeepsCell, ::testing::WithParamInterface<std::tuple<GridCell, WayIn>> {};

// Display > Path by each way in, or the Groups window coming to the front, with a value still
// in the cell's editor: the value is stored and the cell it was typed into is still the user's.
TEST_P(CommitWalk, TheCommitStoresTheEntryAndTheUserStaysOnItsCell) {
  const auto [cell, way] = GetParam();
  QWidget* groups = nullptr;
  if (way == WayIn::OtherWindow) {
    FindChild<QAction>(form.get(), "mnuDisplayGroups")->trigger();
    QApplication::processEvents();
    groups = form->Window("FrmDG");
    ASSERT_TRUE(groups && groups->isVisible());
  }
  SheetView* view = Enter(cell.tab, cell.grid, cell.col, cell.row);
  ASSERT_NE(view, nullptr);
  Sheet& g = view->sheet();
  ui.TakeTexts();
  Type(cell.typed);
  ASSERT_TRUE(g.IsEditing());

  switch (way) {
    case WayIn::MenuByMouse: ClickMenuItem("mnuDisplay", "mnuDisplayPath"); break;
    case WayIn::MenuByKey: KeyMenuItem(Qt::Key_D, Qt::Key_P); break;
    case WayIn::FunctionKey: Key(Qt::Key_F3); break;
    case WayIn::OtherWindow:
      QApplication::setActiveWindow(groups);
      QApplication::processEvents();
      break;
  }
  for (int i = 0; i < 3; ++i) QApplication::processEvents();

  EXPECT_FALSE(g.IsEditing());
  if (cell.storeClearsChanged) {
    EXPECT_FALSE(s.run.GridChanged);
  }
  const std::optional<double> number = ParseNumber(cell.typed);
  if (number && g.Number(cell.col, cell.row)) {
    EXPECT_DOUBLE_EQ(*g.Number(cell.col, cell.row), *number);
  } else {
    EXPECT_EQ(Trim(g.DisplayText(cell.col, cell.row)), cell.typed);
  }
  EXPECT_EQ(g.ActiveCol(), cell.col);
  EXPECT_EQ(g.ActiveRow(), cell.row);
  EXPECT_TRUE(g.Selections().empty());
  if (cell.tab == kTabFacilities) {
    EXPECT_FLOAT_EQ(s.model.Facilities[cell.row].Radius, 1.5f);
  }
  if (cell.tab == kTabSectors) {
    EXPECT_FLOAT_EQ(s.model.Sectors[cell.row].Radius, 1.25f);
  }
}

std::string WalkName(const ::testing::TestParamInfo<std::tuple<GridCell, WayIn>>& info) {
  const GridCell& c = std::get<0>(info.param);
  return std::string(c.grid) + "_col" + std::to_string(c.col) + "_" + NameOf(std::get<1>(info.param));
}

INSTANTIATE_TEST_SUITE_P(EveryGridEveryWayIn, CommitWalk,
                         ::testing::Combine(::testing::ValuesIn(kGridCells),
                                            ::testing::Values(WayIn::MenuByMouse, WayIn::MenuByKey, WayIn::FunctionKey,
                                                              WayIn::OtherWindow)),
                         WalkName);

}  // namespace
}  // namespace tavri
