// The lifestyle weights editor behind the Lifestyle menu, the lifestyle reports from their menus
// and FS4 rebuilt by Calculate > Market, on a sample market (scheme 1); frmLSProfile on its own.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include "base/sheet.h"
#include "grids/main_grids.h"
#include "mainwindow/form1_fixture.h"
#include "model/lifestyle.h"
#include "model/model_file.h"
#include "reports/lifestyle/forms/frm_life_style.h"
#include "reports/lifestyle/forms/frm_ls_profile.h"
#include "sample/sample_market.h"
#include "support/paste_cases.h"
#include "ui/sheet_view.h"

namespace tavri {
namespace {

struct LifestyleForms : StartedForm1Fixture {
  LifestyleForms() {
    Started();
    form->show();
    Session w;
    MakeSampleMarket({.facilities = 12, .sectors = 40}, w);
    ScriptedUi quiet;
    EXPECT_TRUE(WriteData(w, quiet, data.File("sample.bal")));
    ui.File(data.File("sample.bal"));
    Trigger("mnuFOpenFile");
    EXPECT_TRUE(s.run.ModelLoaded);
    EXPECT_EQ(s.model.Header.LifestyleScheme, 1);
    ui.boxes.clear();
  }
  void Trigger(const char* item) {
    QAction* a = FindChild<QAction>(form.get(), item);
    ASSERT_NE(a, nullptr) << item;
    a->setEnabled(true);
    a->trigger();
    QApplication::processEvents();
  }
  Sheet& R() { return form->Grids().spReport; }
  FrmLifeStyle* Editor() { return form->findChild<FrmLifeStyle*>("frmLifeStyle"); }
  // Runs `inside` once the modal editor shows, then `close` on it.
  void WithEditor(const std::function<void(FrmLifeStyle&)>& inside) {
    QTimer::singleShot(0, form.get(), [this, inside] {
      FrmLifeStyle* d = Editor();
      ASSERT_NE(d, nullptr);
      ASSERT_TRUE(d->isVisible());
      inside(*d);
    });
  }
  // The editor's window active and its grid focused, as a person's click leaves them.
  static SheetView* FocusGrid(FrmLifeStyle& d) {
    QApplication::setActiveWindow(&d);
    SheetView* view = d.GridView();
    view->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    return view;
  }
  int16_t W(int i, int j, int f) {
    return s.model.LifestyleWeights(static_cast<size_t>(i), static_cast<size_t>(j), static_cast<size_t>(f));
  }

  TempDir data;
};

TEST_F(LifestyleForms, TheEditorShowsTheFirstFacilityAndApplyGivesItsGridToAll) {
  const int16_t first = W(1, 2, 2);
  bool checked = false;
  WithEditor([&](FrmLifeStyle& d) {
    EXPECT_TRUE(d.isModal());
    EXPECT_TRUE(d.windowState() & Qt::WindowMaximized);
    EXPECT_EQ(d.windowTitle().toStdString(), "Lifestyle Weights - 2-3");
    EXPECT_EQ(FindChild<QLabel>(&d, "Label1")->text().toStdString(), "Lifestyle weights for ");
    EXPECT_EQ(FindChild<QLabel>(&d, "lblLifeHead")->text().toStdString(), "2-3");
    std::vector<std::string> menu;
    for (QAction* a : FindChild<QMenuBar>(&d, "mnuLifeStyleBar")->actions())
      menu.push_back(a->objectName().toStdString());
    EXPECT_EQ(menu, (std::vector<std::string>{"mnuCopy", "mnuPaste", "mnuSet", "mnuAdd", "mnuMult", "mnuReadWeights",
                                              "mnuWriteWeights"}));
    EXPECT_EQ(FindChild<QPushButton>(&d, "cmdApply")->text().toStdString(), "&Apply changes and exit");
    Sheet& g = d.Grid();
    EXPECT_EQ(g.ColCount(), 15);
    EXPECT_EQ(g.RowCount(), 8);
    EXPECT_EQ(g.Number(1, 2), first);
    EXPECT_FALSE(s.calc.PullCalculated);
    // Group Set 123 on column B, with the grid's focus as a click would leave it.
    g.ClearSelection();
    g.AddSelection(Block::Cols(2, 2));
    d.GridView()->setFocus();
    ui.Input("123");
    FindChild<QAction>(&d, "mnuSet")->trigger();
    EXPECT_EQ(g.DisplayText(2, 8), "123");
    // Copy through the system clipboard, then paste at another cell.
    g.ClearSelection();
    g.AddSelection(Block::Cell(2, 1));
    FindChild<QAction>(&d, "mnuCopy")->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text().trimmed().toStdString(), "123");
    g.SetActiveCell(5, 5);
    FindChild<QAction>(&d, "mnuPaste")->trigger();
    EXPECT_EQ(g.DisplayText(5, 5), "123");
    checked = true;
    FindChild<QPushButton>(&d, "cmdApply")->click();
  });
  ui.Input("2-3");
  Trigger("mnuLifestyle");
  ASSERT_TRUE(checked);
  EXPECT_FALSE(Editor()->isVisible());
  for (int f : {2, 3}) {
    EXPECT_EQ(W(2, 5, f), 123) << f;
    EXPECT_EQ(W(5, 5, f), 123) << f;
    EXPECT_EQ(W(1, 2, f), first) << f;
  }
  const Sheet& fac = form->Grids().spfacil1;
  EXPECT_EQ(fac.Number(FacilityWeightColumn(s.model.Lifestyle, 2, 5), 3), 123);

  // Shown again for another facility: the same window, refilled; Cancel stores nothing.
  const int16_t other = W(2, 5, 1);
  WithEditor([&](FrmLifeStyle& d) {
    // The title follows the facilities of this showing.
    EXPECT_EQ(d.windowTitle().toStdString(), "Lifestyle Weights - 1");
    EXPECT_EQ(d.Grid().Number(2, 5), other);
    d.Grid().SetNumber(2, 5, 7);
    FindChild<QPushButton>(&d, "cmdCancel")->click();
  });
  ui.Input("1");
  Trigger("mnuLifestyle");
  EXPECT_EQ(W(2, 5, 1), other);
  EXPECT_EQ(form->findChildren<FrmLifeStyle*>().size(), 1);
}

// The editor by keys alone: a block selected with Shift+Right, then Alt, Right, Right, Enter runs
// Group Set on that grid (the menu bar holds the focus by then) and leaves the focus in the grid;
// an access key runs a command too; Ctrl+Tab leaves the grid for Apply, and Space applies.
TEST_F(LifestyleForms, TheEditorIsWorkedAndFinishedByKeys) {
  bool checked = false;
  WithEditor([&](FrmLifeStyle& d) {
    SheetView* view = FocusGrid(d);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
    Sheet& g = d.Grid();
    auto key = [](Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
      QTest::keyClick(QApplication::focusWidget(), k, mods);
      QApplication::processEvents();
    };
    auto inGrid = [view] {
      QWidget* w = QApplication::focusWidget();
      return w == view || view->isAncestorOf(w);
    };
    key(Qt::Key_Right, Qt::ShiftModifier);
    ui.Input("150");
    key(Qt::Key_Alt);
    EXPECT_EQ(QApplication::focusWidget(), FindChild<QMenuBar>(&d, "mnuLifeStyleBar"));
    key(Qt::Key_Right);
    key(Qt::Key_Right);
    key(Qt::Key_Return);
    EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{});
    EXPECT_EQ(g.DisplayText(1, 1), "150");
    EXPECT_EQ(g.DisplayText(2, 1), "150");
    EXPECT_TRUE(inGrid());
    // Alt+D is Group Add.
    ui.Input("10");
    key(Qt::Key_D, Qt::AltModifier);
    EXPECT_EQ(g.DisplayText(2, 1), "160");
    EXPECT_TRUE(inGrid());
    key(Qt::Key_Tab);
    EXPECT_TRUE(inGrid());
    key(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), "cmdApply");
    checked = true;
    key(Qt::Key_Space);
    if (d.isVisible()) d.reject();  // a failure above leaves no modal window behind
  });
  ui.Input("1");
  Trigger("mnuLifestyle");
  ASSERT_TRUE(checked);
  EXPECT_FALSE(Editor()->isVisible());
  EXPECT_EQ(W(1, 1, 1), 160);
  EXPECT_EQ(W(2, 1, 1), 160);
}

// A weight the grid refuses is said with the entry and the range, and put back: the cell keeps
// its weight and the frame, no editor is left holding the entry, and what is typed next goes into
// the cell the frame is on, whether the entry was ended by Tab, Enter, a click or Apply.
TEST_F(LifestyleForms, ARefusedWeightIsSaidAndTheNextTypingGoesWhereTheFrameIs) {
  const int16_t a1 = W(1, 1, 1), e1 = W(5, 1, 1), g1 = W(7, 1, 1);
  bool checked = false;
  WithEditor([&](FrmLifeStyle& d) {
    SheetView* view = FocusGrid(d);
    Sheet& g = d.Grid();
    auto key = [](int k) { QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(k)); };
    auto type = [](const char* text) {
      for (QChar ch : QString::fromUtf8(text)) QTest::keyClicks(QApplication::focusWidget(), QString(ch));
    };
    auto click = [&](int c, int r) {
      QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                        view->visualRect(view->sheetModel().IndexOf(c, r)).center());
    };
    auto frame = [&] { return std::pair{g.ActiveCol(), g.ActiveRow()}; };
    ui.AnswerAllWith(Answer::OK);

    // Tab: refused, then Tab again moves on and 50 lands in B1.
    type("0");
    key(Qt::Key_Tab);
    EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{"\"0\": Lifestyle weight A1 is out of range (1 to 300)"});
    EXPECT_EQ(frame(), std::pair(1, 1));
    EXPECT_EQ(view->Editor(), nullptr);
    EXPECT_EQ(g.Number(1, 1), a1);
    key(Qt::Key_Tab);
    type("50");
    key(Qt::Key_Return);
    EXPECT_EQ(g.Number(2, 1), 50);
    EXPECT_EQ(g.Number(1, 1), a1);

    // A click elsewhere: refused, the frame stays on E1; the next click moves it to F1.
    click(5, 1);
    type("0");
    click(6, 1);
    EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{"\"0\": Lifestyle weight E1 is out of range (1 to 300)"});
    EXPECT_EQ(frame(), std::pair(5, 1));
    click(6, 1);
    EXPECT_EQ(frame(), std::pair(6, 1));
    type("50");
    key(Qt::Key_Return);
    EXPECT_EQ(g.Number(6, 1), 50);
    EXPECT_EQ(g.Number(5, 1), e1);

    // Enter, for each kind of entry the cell refuses; a click then still moves the frame.
    click(7, 1);
    const std::pair<const char*, const char*> refused[] = {
        {"301", "\"301\": Lifestyle weight G1 is out of range (1 to 300)"},
        {"abc", "\"abc\": Lifestyle weight G1 must be a number (1 to 300)"},
        {"150.5", "\"150.5\": Lifestyle weight G1 must be a whole number (1 to 300)"},
    };
    for (const auto& [entry, message] : refused) {
      type(entry);
      key(Qt::Key_Return);
      EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{message}) << entry;
      EXPECT_EQ(view->Editor(), nullptr) << entry;
      EXPECT_EQ(g.Number(7, 1), g1) << entry;
    }
    click(7, 2);
    EXPECT_EQ(frame(), std::pair(7, 2));

    // Escape drops an entry without a word.
    type("0");
    key(Qt::Key_Escape);
    EXPECT_TRUE(ui.TakeTexts().empty());
    EXPECT_TRUE(d.isVisible());

    // Apply reads the open entry: a refused one keeps the window open on its cell.
    click(7, 1);
    type("301");
    FindChild<QPushButton>(&d, "cmdApply")->click();
    EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{"\"301\": Lifestyle weight G1 is out of range (1 to 300)"});
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(frame(), std::pair(7, 1));
    type("120");
    checked = true;
    FindChild<QPushButton>(&d, "cmdApply")->click();
  });
  ui.Input("1");
  Trigger("mnuLifestyle");
  ASSERT_TRUE(checked);
  EXPECT_FALSE(Editor()->isVisible());
  EXPECT_EQ(W(1, 1, 1), a1);
  EXPECT_EQ(W(2, 1, 1), 50);
  EXPECT_EQ(W(5, 1, 1), e1);
  EXPECT_EQ(W(6, 1, 1), 50);
  EXPECT_EQ(W(7, 1, 1), 120);
}

// Ctrl+V and Edit > Paste take a block of weights as typing takes each, or none: the first refused
// is said in the typed entry's words, and the grid, what it shows and Apply's weights are as before.
TEST_F(LifestyleForms, APasteTakesTheWeightsTypingTakesOrNone) {
  const int16_t c3 = W(3, 3, 1);
  bool checked = false;
  WithEditor([&](FrmLifeStyle& d) {
    SheetView* view = FocusGrid(d);
    Sheet& g = d.Grid();
    const Block whole = Block::Range(1, 1, g.ColCount(), g.RowCount());
    const std::string last = std::to_string(g.ColCount());
    auto ctrlV = [&] { QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier); };
    auto menu = [&] { FindChild<QAction>(&d, "mnuPaste")->trigger(); };
    const std::string shown = ShownTexts(*view, whole);
    ExpectPastesRefused(
        ui, g, *view, whole,
        {{1, 1, "5\t6\r\n7\t301\r\n8\t9\r\n", ctrlV,
          "Nothing was pasted: 1 of 6 cells cannot be taken.  The first, \"301\" in row 2, column 2: Lifestyle weight "
          "B2 is out of range (1 to 300)"},
         {2, 1, "40\r\nabc\r\n", menu,
          "Nothing was pasted: 1 of 2 cells cannot be taken.  The first, \"abc\" in row 2, column 2: Lifestyle weight "
          "B2 must be a number (1 to 300)"},
         {3, 3, "150.5", ctrlV,
          "Nothing was pasted: 1 of 1 cell cannot be taken.  The first, \"150.5\" in row 3, column 3: Lifestyle "
          "weight C3 must be a whole number (1 to 300)"},
         {g.ColCount(), 1, "5\t6", menu,
          "Nothing was pasted: the block has 2 columns from column " + last + ", and the grid ends at column " + last +
              "."}});

    // An entry still open is ended first, as Enter ends it; refused, nothing is pasted.
    g.SetActiveCell(1, 1);
    QTest::keyClicks(view, "0");
    QGuiApplication::clipboard()->setText("5");
    menu();
    EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{"\"0\": Lifestyle weight A1 is out of range (1 to 300)"});
    EXPECT_EQ(ShownTexts(*view, whole), shown);

    // A block of good weights goes in whole, and Apply takes it.
    g.SetActiveCell(1, 1);
    QGuiApplication::clipboard()->setText("5\t6\r\n7\t8\r\n");
    ctrlV();
    EXPECT_TRUE(ui.TakeTexts().empty());
    EXPECT_EQ(ShownTexts(*view, Block::Range(1, 1, 2, 2)), "5\t6\n7\t8\n");
    checked = true;
    FindChild<QPushButton>(&d, "cmdApply")->click();
  });
  ui.Input("1");
  Trigger("mnuLifestyle");
  ASSERT_TRUE(checked);
  EXPECT_EQ(W(1, 1, 1), 5);
  EXPECT_EQ(W(2, 1, 1), 6);
  EXPECT_EQ(W(1, 2, 1), 7);
  EXPECT_EQ(W(2, 2, 1), 8);
  EXPECT_EQ(W(3, 3, 1), c3);
}

TEST_F(LifestyleForms, MenusWithoutTheGridsFocus) {
  bool checked = false;
  WithEditor([&](FrmLifeStyle& d) {
    FindChild<QPushButton>(&d, "cmdApply")->setFocus();
    ui.Answer(Answer::OK).Answer(Answer::OK);
    FindChild<QAction>(&d, "mnuCopy")->trigger();
    FindChild<QAction>(&d, "mnuMult")->trigger();
    EXPECT_EQ(ui.TakeTexts(), (std::vector<std::string>{"Select the cells to be copied",
                                                        "Click on a grid before requesting group multiply."}));
    checked = true;
    d.reject();  // the close box
  });
  ui.Input("1");
  Trigger("mnuLifestyle");
  EXPECT_TRUE(checked);
}

TEST_F(LifestyleForms, ReportsRunFromTheirMenus) {
  // The model's scheme 1 shows the submenu.
  QAction* submenu = FindChild<QAction>(form.get(), "mnuRptLifestyle");
  if (!submenu) {
    if (auto* menu = FindChild<QMenu>(form.get(), "mnuRptLifestyle")) submenu = menu->menuAction();
  }
  ASSERT_NE(submenu, nullptr);
  EXPECT_TRUE(submenu->isVisible());
  ui.Input(std::to_string(s.model.Facilities[1].MapKey / 100));
  Trigger("mnuRptByLifestyle_1");
  EXPECT_EQ(s.run.ReportCode, "LS2");
  EXPECT_EQ(form->Tabs()->currentIndex(), kTabReport);
  EXPECT_EQ(R().ColCount(), 12);
  EXPECT_EQ(R().DisplayText(2, 1), "FACILITY SALES AND MARKET SHARE BY LIFESTYLE SEGMENT");

  ui.Input("*");
  Trigger("mnuRptByLifestyle_2");
  EXPECT_EQ(s.run.ReportCode, "LS1");
  EXPECT_EQ(R().ColCount(), 2 * s.model.Header.FacilityCount + 2);

  form->Tabs()->setCurrentIndex(kTabFacilities);
  // FrmNbhd is modal, "*" chosen in both boxes: answered below.
  QTimer::singleShot(0, form.get(), [] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w->objectName() == "FrmNbhd" && w->isVisible()) {
        if (auto* b = w->findChild<QPushButton*>("CmdRpt")) b->click();
      }
    }
  });
  Trigger("mnuRptFacVolMSbySector");
  EXPECT_EQ(s.run.ReportCode, "FS4");
  EXPECT_EQ(form->Tabs()->currentIndex(), kTabReport);
  const int S = s.model.Header.SectorCount, F = s.model.Header.FacilityCount;
  ASSERT_EQ(R().RowCount(), S + 9);
  ASSERT_EQ(R().ColCount(), 2 * F + 3);
  EXPECT_EQ(R().DisplayText(4, 1), "FACILITY SALES AND MARKET SHARE BY SECTOR");

  // Calculate > Market behind another tab leaves the table alone; showing the Report tab
  // rebuilds it in place with the facility closed since.
  int open = 1;
  while (s.model.ClosedFlag[static_cast<size_t>(open)]) ++open;
  s.model.ClosedFlag[static_cast<size_t>(open)] = -1;
  s.calc.MarketCalculated = false;
  R().SetText(4, 1, "stale");
  form->Tabs()->setCurrentIndex(kTabFacilities);
  Trigger("mnuCalcMkt");
  EXPECT_EQ(R().DisplayText(4, 1), "stale");
  EXPECT_EQ(form->Tabs()->currentIndex(), kTabFacilities);
  form->Tabs()->setCurrentIndex(kTabReport);
  EXPECT_EQ(R().DisplayText(4, 1), "FACILITY SALES AND MARKET SHARE BY SECTOR");
  EXPECT_EQ(R().DisplayText(2 * open, 7), "----");

  // With the Report tab in front the calculation rebuilds it at once.
  s.model.ClosedFlag[static_cast<size_t>(open)] = 0;
  s.calc.MarketCalculated = false;
  Trigger("mnuCalcMkt");
  EXPECT_NE(R().DisplayText(2 * open, 7), "----");
}

TEST_F(LifestyleForms, SurveyAndDemographicReportsFillTheReportTab) {
  ASSERT_GE(s.model.Header.SurveyCount, 1);
  form->Tabs()->setCurrentIndex(kTabFacilities);
  ui.Input("*").Answer(Answer::No);
  ui.AnswerAllWith(Answer::OK);  // a survey naming a sector twice shows the missing-sectors message
  Trigger("mnuRptCorr");
  EXPECT_EQ(s.run.ReportCode, "1F8");
  EXPECT_EQ(form->Tabs()->currentIndex(), kTabReport);
  EXPECT_EQ(R().ColCount(), 9);
  EXPECT_EQ(R().DisplayText(4, 1), "CORRELATION REPORT");
  EXPECT_FALSE(R().IsEmpty(1, 8));

  ui.Input("*");
  Trigger("mnuRptByLifestyle_3");
  EXPECT_EQ(s.run.ReportCode, "LS3");
  EXPECT_EQ(R().ColCount(), 8);
  EXPECT_EQ(R().DisplayText(4, 1), "SURVEY REPORT BY LIFESTYLE");
  EXPECT_FALSE(R().IsEmpty(1, 9));

  Trigger("mnuRptByLifestyle_4");
  EXPECT_EQ(s.run.ReportCode, "LS4");
  EXPECT_EQ(R().DisplayText(2, 1), "DEMOGRAPHICS BY LIFESTYLE SEGMENT");
  EXPECT_FALSE(R().IsEmpty(1, 7));

  Trigger("mnuRptByLifestyle_5");
  EXPECT_EQ(s.run.ReportCode, "LS5");
  auto* dialog = form->findChild<QWidget*>("frmSecRpt");
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(FindChild<QLabel>(dialog, "Label2")->text().toStdString(), "Column1 contains the Lifestyle Segment");
  dialog->close();
}

struct ProfileForm : ::testing::Test {
  ProfileForm() : dialog(profile, thematic, ui, [this] { ++regular; }) {}
  QLineEdit* Box(int k) { return FindChild<QLineEdit>(&dialog, QString("txtGT_%1").arg(k)); }

  LifestyleProfile profile;
  bool thematic = true;
  int regular = 0;
  ScriptedUi ui;
  FrmLSProfile dialog;
};

TEST_F(ProfileForm, LabelsLimitsApplyAndCancel) {
  EXPECT_EQ(dialog.windowTitle().toStdString(), "LIfestyle Profile");
  EXPECT_EQ(FindChild<QLabel>(&dialog, "Label2_1")->text().toStdString(),
            "Group 2 -                    The weights are < group 1 weights and >=");
  EXPECT_EQ(FindChild<QLabel>(&dialog, "Label3")->text().toStdString(),
            "Note:  Sectors with lower weights will be green.");
  EXPECT_TRUE(FindChild<QFrame>(&dialog, "WtColor_2")->styleSheet().contains("rgb(0, 0, 255)"));
  for (int k = 0; k < 3; ++k) EXPECT_TRUE(Box(k)->text().isEmpty());
  dialog.show();
  Box(0)->setText("150");
  Box(1)->setText("100");
  ui.Answer(Answer::OK);
  Box(2)->setText("5x");
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{"The lower limit for group 3 weight must be numeric"});
  EXPECT_EQ(Box(2)->text(), "0");
  ui.Answer(Answer::OK);
  FindChild<QPushButton>(&dialog, "cmdApply")->click();
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{"All 3 lower limits must be filled."});
  EXPECT_TRUE(dialog.isVisible());
  Box(2)->setText("50");
  FindChild<QPushButton>(&dialog, "cmdApply")->click();
  EXPECT_TRUE(profile.on);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(profile.limits, (std::array<int16_t, 3>{150, 100, 50}));

  dialog.show();
  FindChild<QPushButton>(&dialog, "cmdCancel")->click();
  EXPECT_FALSE(profile.on);
  EXPECT_FALSE(thematic);
  EXPECT_EQ(regular, 1);
  EXPECT_EQ(Box(0)->text(), "150");  // kept for the next showing
}

// Typed key by key as a person types: the digit that takes a limit past the greatest weight names
// the range at once and the box goes back to the limit in force, with the focus; nothing becomes 0.
TEST_F(ProfileForm, ALimitTypedPastTheGreatestWeightNamesTheRangeAndKeepsTheLimit) {
  dialog.show();
  dialog.activateWindow();
  QApplication::processEvents();
  Box(0)->setFocus();
  ui.Answer(Answer::OK);
  QTest::keyClicks(Box(0), "999");
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{"The greatest lifestyle weight is 300"});
  EXPECT_EQ(Box(0)->text(), "99");
  EXPECT_EQ(profile.limits[0], 99);
  // Five digits pasted at once, past 16 bits: the same words.
  ui.Answer(Answer::OK);
  Box(0)->selectAll();
  Box(0)->insert("99999");
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{"The greatest lifestyle weight is 300"});
  EXPECT_EQ(Box(0)->text(), "99");
  // Typing goes on from the end of the box.
  QTest::keyClicks(Box(0), "\b1");
  EXPECT_EQ(Box(0)->text(), "91");
  EXPECT_EQ(profile.limits[0], 91);
  // An emptied box is still no number.
  ui.Answer(Answer::OK);
  Box(0)->clear();
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{"The lower limit for group 1 weight must be numeric"});
  EXPECT_EQ(Box(0)->text(), "0");
  QTest::keyClicks(Box(0), "300");
  EXPECT_EQ(profile.limits[0], 300);
  ui.Answer(Answer::OK);
  QTest::keyClicks(Box(1), "301");
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{"The greatest lifestyle weight is 300"});
  EXPECT_EQ(Box(1)->text(), "30");
  EXPECT_TRUE(Box(1)->hasFocus());
}

}  // namespace
}  // namespace tavri
