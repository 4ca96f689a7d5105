// The barrier, override, sister-pair, survey and forecast grids on screen, as a person types into
// them, runs Edit Grid arithmetic over them and saves and opens the model again.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "base/settings_store.h"
#include "grids/barrier_grid.h"
#include "grids/forecast_grid.h"
#include "grids/input_grids.h"
#include "grids/main_grids.h"
#include "grids/override_grid.h"
#include "grids/sister_grid.h"
#include "grids/survey_grid.h"
#include "mainwindow/forms/form1.h"
#include "model/model_file.h"
#include "model/system_file.h"
#include "sample/sample_market.h"
#include "session/session.h"
#include "support/form_driver.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"
#include "ui/sheet_view.h"

namespace tavri {
namespace {

using Strings = std::vector<std::string>;

// The main window started on its system file with a small sample market opened from the File
// menu; a message box runs the window's events as a modal box does.
struct Form1SmallGrids : ::testing::Test {
  Form1SmallGrids() {
    s.env.programFolder = program.path();
    std::vector<uint8_t> bytes = EncodeSystemFile(DefaultSysHeader(), DefaultSysSettings());
    program.Write("Tavri.sys", std::string(bytes.begin(), bytes.end()));
    form = std::make_unique<Form1>(s, ui, store);
    EXPECT_TRUE(form->Load());
    form->show();
    QApplication::setActiveWindow(form.get());
    QApplication::processEvents();
    Session w;
    MakeSampleMarket({.facilities = 12, .sectors = 20}, w);
    ScriptedUi quiet;
    EXPECT_TRUE(WriteData(w, quiet, data.File("sample.bal")));
    Open(data.File("sample.bal"));
    ui.whileBoxShown = [] { QApplication::processEvents(); };
  }
  ~Form1SmallGrids() override {
    s.run.GetOut = true;
    form->close();
  }
  void Open(const std::string& path) {
    ui.File(path);
    FindChild<QAction>(form.get(), "mnuFOpenFile")->trigger();
    QApplication::processEvents();
  }
  // Shows the grid's tab and gives the grid the focus as a click into it does.
  SheetView* Enter(int tab, const char* grid) {
    form->ShowTab(tab);
    QApplication::processEvents();
    auto* view = FindChild<SheetView>(form.get(), grid);
    view->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    EXPECT_TRUE(view->sheet().HasFocus());
    return view;
  }
  void Type(const QString& text) {
    for (QChar ch : text) QTest::keyClicks(QApplication::focusWidget(), QString(ch));
  }
  void Key(Qt::Key key) {
    QTest::keyClick(QApplication::focusWidget(), key);
    QApplication::processEvents();
  }
  void ClickTab(int tab) {
    QTabBar* bar = form->Tabs()->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(tab).center());
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
  }
  void Trigger(const char* item) {
    QAction* action = FindChild<QAction>(form.get(), item);
    ASSERT_NE(action, nullptr);
    action->setEnabled(true);
    action->trigger();
    QApplication::processEvents();
  }
  Strings Column(const Sheet& g, int c) {
    Strings out;
    for (int r = 1; r <= g.RowCount(); ++r) out.push_back(g.DisplayText(c, r));
    return out;
  }

  TempDir program;
  TempDir data;
  Session s;
  ScriptedUi ui;
  MemorySettings store;
  std::unique_ptr<Form1> form;
};

// Letters, fractions of a count, 0 for a sister id, an emptied survey key, Years or Qtr 1: Enter
// says what the cell takes and the cell keeps its value.
TEST_F(Form1SmallGrids, EnterOnAnEntryTheCellRefusesSaysWhyAndKeepsTheValue) {
  struct Case {
    int tab;
    const char* grid;
    int col;
    const char* typed;  // "" empties the cell
    const char* message;
  };
  const Case cases[] = {
      {kTabSurvey, "spcorr", kCorrSectorCol, "", "A blank is not a valid sector id"},
      {kTabSurvey, "spcorr", kCorrSectorCol, "999", "999 is not a valid sector id"},
      {kTabBarriers, "spbarr", kBarCrossCountCol, "a5b", "\"a5b\": # crosspts must be a number (0 to 10)"},
      {kTabBarriers, "spbarr", kBarCrossCountCol, "1.5", "\"1.5\": # crosspts must be a whole number (0 to 10)"},
      {kTabCurveOverrides, "spCurOvr", kOvrValueCol, "abc", "\"abc\": Curve Override must be a number (1 to 99.99)"},
      {kTabImageOverrides, "spImgOvr", kOvrValueCol, "9x5", "\"9x5\": Image Override must be a number (0 to 1000)"},
      {kTabSisterPairs, "spSister", kSisPairCol, "0", "\"0\": sister id is out of range (0.01 to 99999.99)"},
      {kTabForecast, "spForecast", kFcstYearsCol, "", "A blank: Years must be a number (0 to 10)"},
      {kTabForecast, "spForecast", FcstQuarterCol(1), "", "A blank: Qtr 1 must be a number (0 to 2)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.grid) + " '" + c.typed + "'");
    SheetView* view = Enter(c.tab, c.grid);
    Sheet& g = view->sheet();
    ASSERT_GE(g.RowCount(), 2);
    const std::string before = g.DisplayText(c.col, 2);
    ASSERT_TRUE(g.SetActiveCell(c.col, 2));
    view->SyncNow();
    if (*c.typed) {
      Type(c.typed);
    } else {
      Type("7");
      Key(Qt::Key_Backspace);
    }
    ui.Answer(Answer::OK);
    Key(Qt::Key_Return);
    EXPECT_EQ(ui.TakeTexts(), Strings{c.message});
    EXPECT_FALSE(g.IsEditing());
    EXPECT_EQ(g.DisplayText(c.col, 2), before);
    Key(Qt::Key_Down);
    EXPECT_EQ(g.ActiveRow(), 3);
  }
}

// Group Multiply over an override value left empty: the command says so and stops, every cell as
// it was, and the store then refuses the empty cell instead of storing 0.
TEST_F(Form1SmallGrids, GroupMultiplyOverAnEmptyOverrideValueChangesNothing) {
  struct Case {
    int tab;
    const char* grid;
    const char* heading;
  };
  for (const Case& c : {Case{kTabCurveOverrides, "spCurOvr", "Curve Override"},
                        Case{kTabImageOverrides, "spImgOvr", "Image Override"}}) {
    SCOPED_TRACE(c.grid);
    Sheet& g = Enter(c.tab, c.grid)->sheet();
    Trigger("mnuEGAppendRow");
    const int n = g.RowCount();
    g.SetText(kOvrFacilityCol, n, g.DisplayText(kOvrFacilityCol, 1));
    g.SetText(kOvrSectorCol, n, "99999");
    const Strings before = Column(g, kOvrValueCol);
    g.UserSelectBlock(Block::Range(kOvrValueCol, n - 1, kOvrValueCol, n), false);
    ui.Input("2");
    ui.Answer(Answer::OK);
    Trigger("mnuEGGrpMultiply");
    const std::string row = std::to_string(n);
    EXPECT_EQ(ui.TakeTexts(), Strings{"Row " + row + ", column 3 error.  The  data in " + c.heading +
                                      " is empty.  Operation Aborted row-" + row + " col-3"});
    EXPECT_EQ(Column(g, kOvrValueCol), before);
    ui.Answer(Answer::OK);
    ClickTab(kTabSisterPairs);
    EXPECT_EQ(ui.TakeTexts(), Strings{"Fill in required variable"});
    EXPECT_EQ(form->Tabs()->currentIndex(), c.tab);
    EXPECT_TRUE(g.IsEmpty(kOvrValueCol, n));
    g.SetNumber(kOvrValueCol, n, 1.5);  // mended, so the next tab's store goes through
  }
}

// A sister id of 0 comes in by no way a person has (typed, pasted, Group Multiply), so the model
// saved and opened again keeps every pair.
TEST_F(Form1SmallGrids, ASisterIdOf0IsRefusedAtEveryDoorAndThePairsSurviveASaveAndOpen) {
  const int pairs = s.model.Header.SisterPairCount;
  ASSERT_GE(pairs, 2);
  const auto before = s.model.SisterPairs;
  SheetView* view = Enter(kTabSisterPairs, "spSister");
  Sheet& g = view->sheet();
  const Strings ids = Column(g, kSisPairCol);

  ASSERT_TRUE(g.SetActiveCell(kSisPairCol, 1));
  view->SyncNow();
  Type("0");
  ui.Answer(Answer::OK);
  Key(Qt::Key_Return);
  EXPECT_EQ(ui.TakeTexts(), Strings{"\"0\": sister id is out of range (0.01 to 99999.99)"});

  QGuiApplication::clipboard()->setText("0\r\n");
  ui.Answer(Answer::OK);
  Trigger("mnuEGPaste");
  EXPECT_EQ(ui.TakeTexts(), Strings{"Nothing was pasted: 1 of 1 cell cannot be taken.  The first, \"0\" in row 1, "
                                    "column 1: sister id is out of range (0.01 to 99999.99)"});
  EXPECT_EQ(Column(g, kSisPairCol), ids);

  g.UserSelectBlock(Block::Range(kSisPairCol, 1, kSisPairCol, 1), false);
  ui.Input("0");
  ui.Answer(Answer::OK);
  Trigger("mnuEGGrpMultiply");
  EXPECT_EQ(ui.TakeTexts(), Strings{"Row 1, column 1 error.  The  data in sister id would be 0.  The range for sister "
                                    "id is 0.01 to 99999.99.  Operation Aborted row-1 col-1"});
  EXPECT_EQ(Column(g, kSisPairCol), ids);

  // The least id a pair may have, typed into the first row; the store then keeps every pair.
  view = Enter(kTabSisterPairs, "spSister");
  ASSERT_TRUE(g.SetActiveCell(kSisPairCol, 1));
  view->SyncNow();
  Type("0.01");
  Key(Qt::Key_Return);
  ClickTab(kTabBarriers);
  EXPECT_EQ(ui.TakeTexts(), Strings{});
  EXPECT_EQ(s.model.Header.SisterPairCount, pairs);
  EXPECT_EQ(s.model.SisterPairs[1].PairKey, 1);

  ScriptedUi quiet;
  ASSERT_TRUE(WriteData(s, quiet, data.File("saved.bal")));
  ui.Answer(Answer::No);  // "Do you wish to save data first?": it is saved
  Open(data.File("saved.bal"));
  EXPECT_EQ(s.model.Header.SisterPairCount, pairs);
  EXPECT_EQ(form->Grids().spSister.RowCount(), pairs);
  EXPECT_EQ(s.model.SisterPairs[1].PairKey, 1);
  for (int p = 2; p <= pairs; ++p) {
    EXPECT_EQ(s.model.SisterPairs[static_cast<size_t>(p)].PairKey, before[static_cast<size_t>(p)].PairKey);
  }
}

}  // namespace
}  // namespace tavri
