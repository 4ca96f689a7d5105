/*
 * Drives the Balance and Tactics FI windows through button clicks, menu actions, typed keys and
 * pastes, then checks the rows, the messages and the files that result. The rows live in the
 * fixture's FIEditor objects (fi.bal and fi.tac), and each window is built over one of them, so a
 * test can set or read rows without going through the window. Answers to prompts are queued in
 * ScriptedUi before the action that asks for them, and TakeTexts gives the messages shown since.
 * Setting the editor's shown flag and then calling Refresh is what brings a window up.
 */
#include "writer/forms/frm_fi.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

#include "base/worker_pool.h"
#include "output/forms/frm_format_report.h"
#include "reports/forms/frm_chn.h"
#include "reports/report_context.h"
#include "session/session.h"
#include "support/form_driver.h"
#include "support/pdf_text.h"
#include "support/scripted_ui.h"
#include "support/paste_cases.h"
#include "support/temp_dir.h"
#include "support/writer_market.h"
#include "ui/sheet_printer.h"
#include "ui/sheet_view.h"
#include "writer/editor/fi_editor.h"
#include "writer/editor/fi_file.h"
#include "writer/forms/frm_fi_bal.h"
#include "writer/forms/frm_fi_tac.h"

namespace tavri {
namespace {

std::string S(const QString& q) { return q.toStdString(); }

struct FrmFITest : ::testing::Test {
  // Returned by value so that a test can fill in further hooks, such as chooseChains, before it
  // builds its window. The counters are reached through the fixture, so a window must not outlive
  // it.
  FIWindowHost Host() {
    return FIWindowHost{s, ui, pool, nullptr, nullptr, [this] { ++events; }, [this] { ++mainShown; }};
  }
  // A missing widget is recorded as a failure and null is returned, because an ASSERT cannot be
  // used in a function that returns a value. The loops over caption tables therefore test the
  // pointer, so that one missing name does not stop the rest from being checked.
  template <class T>
  T* Get(QWidget* w, const char* name) {
    T* found = FindChild<T>(w, name);
    EXPECT_NE(found, nullptr) << name;
    return found;
  }

  // The Balance or Tactics window shown, active, with the focus in its grid.
  std::unique_ptr<FrmFI> Shown(bool balance) {
    std::unique_ptr<FrmFI> w;
    if (balance) {
      w = std::make_unique<FrmFIBal>(fi.bal, Host());
    } else {
      w = std::make_unique<FrmFITac>(fi.tac, Host());
    }
    // Refresh shows the window according to this flag, so the flag has to be set first.
    w->Editor().shown = true;
    w->Refresh();
    // Qt gives the keyboard focus only to a widget in the active window, so the window is
    // activated before the grid asks for it.
    QApplication::setActiveWindow(w.get());
    w->Grid()->setFocus(Qt::OtherFocusReason);
    return w;
  }

  // Members are built in this order and destroyed in reverse: fi is made from s.writer, so s must
  // stay above it.
  Session s;
  ScriptedUi ui;
  WorkerPool pool{1};
  FIWindows fi{s.writer};
  int events = 0;
  int mainShown = 0;
};

TEST_F(FrmFITest, TheBalanceWindowHasEveryButtonLabelAndMenuItem) {
  // The window is neither shown nor refreshed here, so its captions and enabled states must be
  // right as soon as it is built.
  FrmFIBal w(fi.bal, Host());
  EXPECT_EQ(S(w.objectName()), "frmFIBal");
  EXPECT_EQ(S(w.windowTitle()), "Tavri Professional - FI form for balance reports");
  // The title bar has no close button; the user leaves by mnuExit, which also calls the host back
  // to show the main window.
  EXPECT_FALSE(w.windowFlags() & Qt::WindowCloseButtonHint);
  // Captions are compared exactly, blanks at the end included, so tidying one in the window fails
  // here.
  const std::pair<const char*, const char*> items[] = {
      {"mnuEdit", "&Edit"},
      {"mnuEditCopy", "&Copy"},
      {"mnuEditPaste", "&Paste"},
      {"mnusaveas", "&Save FI FIle As    "},
      {"mnuSave", "Save FI &File    "},
      {"mnuExNew", "Execute - &New Output     "},
      {"mnuExAppend", "Execute - &Append Output    "},
      {"mnuExBold", "Execute - &Bold"},
      {"mnuPrint", "&Print FI"},
      {"mnuFormatReport", "Format &Report"},
      {"mnuWord", "MS &Word"},
      {"mnuWordDoc", "Word Documemnt (.doc)"},
      {"mnuWordTxt", "Text File (.txt)"},
      {"mnuExit", "E&XIT"},
  };
  for (const auto& [name, caption] : items) {
    QAction* a = Get<QAction>(&w, name);
    if (a) {
      EXPECT_EQ(S(a->text()), caption) << name;
    }
  }
  EXPECT_FALSE(Get<QAction>(&w, "mnuSave")->isEnabled());
  // Button names count from 0 and reports from 1: cmdAddRpt_19 belongs to B20, and cmdAddRpt_20
  // must not exist. Labels count from 1, so Label8 goes with cmdAddRpt_7.
  EXPECT_EQ(S(Get<QPushButton>(&w, "cmdAddRpt_0")->text()), "Add B1");
  EXPECT_EQ(S(Get<QPushButton>(&w, "cmdAddRpt_1")->text()), " Add B2");
  EXPECT_EQ(S(Get<QPushButton>(&w, "cmdInsertRpt_19")->text()), "Insert B20");
  EXPECT_EQ(w.findChild<QPushButton*>("cmdAddRpt_20"), nullptr);
  EXPECT_EQ(S(Get<QLabel>(&w, "Label14")->text()), "B14 - Neighborhood Vol  & MS");
  EXPECT_EQ(S(Get<QLabel>(&w, "Label8")->text()), "B8 -  Correlation Report");
  EXPECT_EQ(S(Get<QPushButton>(&w, "cmdDelRow")->text()), "Delete Selected Row");
  EXPECT_EQ(S(Get<QPushButton>(&w, "cmdAddComment")->text()), "Add Comment");
  EXPECT_EQ(S(Get<QPushButton>(&w, "cmdInsertComment")->text()), "Insert Comment");
  EXPECT_EQ(S(Get<QLabel>(&w, "lblFIFile")->text()), "FI not saved");
  EXPECT_EQ(w.findChild<QPushButton*>("cmdOpenFacil"), nullptr);
  // Without a survey the correlation report's controls start disabled.
  for (const char* c : {"cmdAddRpt_7", "cmdInsertRpt_7", "Label8"}) EXPECT_FALSE(Get<QWidget>(&w, c)->isEnabled()) << c;
}

TEST_F(FrmFITest, TheTacticsWindowHasItsOwnCaptionsAndScenarioButtons) {
  // Set before the window is built, since nothing refreshes it afterwards; cmdAddRpt_7, disabled
  // in the Balance test without this flag, is then expected to be enabled.
  s.corrReport.Enabled = true;
  FrmFITac w(fi.tac, Host());
  EXPECT_EQ(S(w.windowTitle()), "Tavri Professional -  FI form for tactics reports");
  EXPECT_EQ(S(Get<QAction>(&w, "mnuEdit")->text()), "&Edit");
  EXPECT_EQ(S(Get<QAction>(&w, "mnuPrint")->text()), "&Print");
  EXPECT_EQ(S(Get<QAction>(&w, "mnuWordDoc")->text()), "Word Document (,doc)");
  EXPECT_EQ(w.findChild<QAction*>("mnuExBold"), nullptr);
  EXPECT_EQ(S(Get<QPushButton>(&w, "cmdAddRpt_1")->text()), " Add T2");
  EXPECT_EQ(S(Get<QPushButton>(&w, "cmdInsertRpt_23")->text()), "Insert T24");
  EXPECT_EQ(S(Get<QLabel>(&w, "Label24")->text()), "T24 - Growth - Avg & End");
  EXPECT_EQ(S(Get<QLabel>(&w, "Label9")->text()), "T9 - Chain Market Share by Sector ");
  EXPECT_EQ(S(Get<QPushButton>(&w, "cmdDelRow")->text()), "Delete Row");
  const std::pair<const char*, const char*> scenario[] = {
      {"cmdOpenFacil", "Open Facility"}, {"cmdCloseFacil", "Close Facility"}, {"cmdMonth", "Chg Mkt Month"},
      {"cmdYear", "Chg Mkt Year "},      {"cmdAdjustFloat", "Adjust Float"},  {"cmdReleaseFloat", "Release Float "}};
  for (const auto& [name, caption] : scenario) {
    QPushButton* b = Get<QPushButton>(&w, name);
    if (b) {
      EXPECT_EQ(S(b->text()), caption) << name;
    }
  }
  EXPECT_TRUE(Get<QPushButton>(&w, "cmdAddRpt_7")->isEnabled());
}

TEST_F(FrmFITest, TheGridFillsTheRightOfTheWindowAndTheButtonsTheLeft) {
  FrmFIBal w(fi.bal, Host());
  w.show();
  w.resize(1200, 800);
  QApplication::processEvents();
  SheetView* grid = w.Grid();
  // The layout is given in twips, 1440 to the inch. At 96 dpi a pixel is 15 twips, so the grid
  // starts 4800 / 15 = 320 pixels from the left and 840 / 15 = 56 from the top.
  const double px = w.logicalDpiX() / 1440.0;
  EXPECT_NEAR(grid->x(), 4800 * px, 1);
  EXPECT_NEAR(grid->y(), 840 * px, 1);
  // The right and bottom margins are taken from the outer frame, not the client area. Position and
  // size are each rounded to whole pixels, hence the wider tolerance.
  EXPECT_NEAR(grid->x() + grid->width(), w.frameGeometry().width() - 200 * px, 2);
  EXPECT_NEAR(grid->y() + grid->height(), w.frameGeometry().height() - 800 * px, 2);
  QWidget* add = Get<QWidget>(&w, "cmdAddRpt_19");
  // Both edges are mapped to window coordinates, because x() counts from a widget's own parent and
  // the two parents may differ.
  EXPECT_LT(add->mapTo(&w, QPoint(add->width(), 0)).x(), grid->mapTo(&w, QPoint(0, 0)).x());
  w.hide();
}

TEST_F(FrmFITest, CommentAndDeleteButtonsEditTheRows) {
  FrmFITac w(fi.tac, Host());
  fi.tac.shown = true;
  w.Refresh();
  ASSERT_TRUE(w.isVisible());
  SetFIRows(fi.tac.spFI, {"T1 ", "T5 3"});
  // The active cell decides where an insert goes: with row 1 active, the comment lands above "T1
  // ".
  fi.tac.spFI.SetActiveCell(1, 1);
  Get<QPushButton>(&w, "cmdInsertComment")->click();
  EXPECT_EQ(FIRows(fi.tac.spFI), (std::vector<std::string>{"$", "T1 ", "T5 3"}));
  // The new row is open for typing, its text kept.
  EXPECT_TRUE(fi.tac.spFI.IsEditing());
  EXPECT_NE(w.Grid()->Editor(), nullptr);

  // The inserted row is still active and open for typing, so the delete has to cope with an edit
  // in progress and remove that row, not "T1 ".
  Get<QPushButton>(&w, "cmdDelRow")->click();
  EXPECT_EQ(FIRows(fi.tac.spFI), (std::vector<std::string>{"T1 ", "T5 3"}));

  // A report button calls the window's prompt: T5 asks nothing and writes its row at once.
  Get<QPushButton>(&w, "cmdAddRpt_4")->click();
  EXPECT_EQ(FIRows(fi.tac.spFI), (std::vector<std::string>{"T1 ", "T5 3", "T5"}));
  EXPECT_TRUE(ui.TakeTexts().empty());
  Get<QPushButton>(&w, "cmdDelRow")->click();
  EXPECT_EQ(FIRows(fi.tac.spFI), (std::vector<std::string>{"T1 ", "T5 3"}));

  // Copy and Paste go through the clipboard.
  fi.tac.spFI.SetActiveCell(1, 2);
  Get<QAction>(&w, "mnuEditCopy")->trigger();
  EXPECT_EQ(S(QGuiApplication::clipboard()->text()), "T5 3\r\n");
  fi.tac.spFI.SetActiveCell(1, 1);
  // Paste overwrites the active row and inserts nothing. The line end in the copied "T5 3\r\n"
  // must not count as the start of a second, empty row, or row 2 would be blanked.
  Get<QAction>(&w, "mnuEditPaste")->trigger();
  EXPECT_EQ(FIRows(fi.tac.spFI), (std::vector<std::string>{"T5 3", "T5 3"}));

  Get<QAction>(&w, "mnuExit")->trigger();
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(mainShown, 1);
  // Leaving the window only hides it; the rows stay in the editor.
  EXPECT_EQ(FIRows(fi.tac.spFI).size(), 2u);
}

// A paste of rows is whole or not at all, from Edit > Paste and Ctrl+V alike: a row longer than the
// window's rows hold, or more rows than follow the active one, are said and change no row.
TEST_F(FrmFITest, APasteOfRowsTakesThemAllOrNone) {
  for (const bool balance : {true, false}) {
    SCOPED_TRACE(balance ? "Balance" : "Tactics");
    FIEditor& ed = balance ? fi.bal : fi.tac;
    std::unique_ptr<FrmFI> w = Shown(balance);
    QApplication::processEvents();
    const std::vector<std::string> rows{"$ one", "$ two", "$ three"};
    SetFIRows(ed.spFI, rows);
    w->Refresh();
    // The limit is asked of the editor, so the same cases fit both windows whatever length each
    // allows.
    const int limit = ed.RowChars();
    const std::string tooLong(static_cast<size_t>(limit + 1), 'x');
    auto ctrlV = [&] { QTest::keyClick(w->Grid(), Qt::Key_V, Qt::ControlModifier); };
    auto menu = [&] { Get<QAction>(w.get(), "mnuEditPaste")->trigger(); };
    // Each case gives the active column and row, the clipboard text, the way of pasting and the
    // expected message. The Windows-1252 messages count rows in the grid, not in the block: the
    // bad letter is in the second pasted line, but pasting starts at row 2, so the message says
    // row 3.
    ExpectPastesRefused(
        ui, ed.spFI, *w->Grid(), Block::Range(1, 1, 1, 3),
        {{1, 1, "$ a\r\n" + tooLong + "\r\n$ c\r\n", menu,
          "Nothing was pasted: the text for row 2, column 1 has " + std::to_string(limit + 1) +
              " characters, and the cell holds at most " + std::to_string(limit) + "."},
         {1, 2, "$ a\r\n$ b\r\n$ c\r\n", ctrlV,
          "Nothing was pasted: the block has 3 rows from row 2, and the grid ends at row 3."},
         {1, 1, "$ a\t$ b\r\n", ctrlV,
          "Nothing was pasted: the block has 2 columns from column 1, and the grid ends at column 1."},
         {1, 2, "$ b\r\n$ G\xc5\x91z\r\n", menu,
          "Row 3: The letter \"\xc5\x91\" cannot be kept: FI files hold only Windows-1252 letters."},
         {1, 1, "$ \xe4\xb8\xad\xc5\x82\r\n", ctrlV,
          "Row 1: The letters \"\xe4\xb8\xad\" and \"\xc5\x82\" cannot be kept: FI files hold only Windows-1252 "
          "letters."}});
    EXPECT_EQ(FIRows(ed.spFI), rows);
    ed.spFI.SetActiveCell(1, 2);
    // The largest paste that still fits: the second line has exactly the limit of characters, and
    // two lines from row 2 end on row 3, the last one.
    QGuiApplication::clipboard()->setText(QString::fromStdString("$ b\r\n" + std::string(limit, 'y') + "\r\n"));
    ctrlV();
    EXPECT_TRUE(ui.TakeTexts().empty());
    EXPECT_EQ(FIRows(ed.spFI), (std::vector<std::string>{"$ one", "$ b", std::string(limit, 'y')}));
    // The view is checked as well as the sheet, since a paste could change the rows and leave old
    // text on screen.
    EXPECT_EQ(ShownTexts(*w->Grid(), Block::Range(1, 1, 1, 3)), "$ one\n$ b\n" + std::string(limit, 'y') + "\n");
  }
}

// A row typed with a letter the FI file has no place for is refused as Enter or Tab ends it, naming
// the letter: the row keeps its text, the grid keeps the focus, and the next typing goes there.
TEST_F(FrmFITest, ALetterTheFileCannotHoldIsRefusedWhenTyped) {
  const std::string refusal = "The letter \"\xc5\x91\" cannot be kept: FI files hold only Windows-1252 letters.";
  for (const bool balance : {true, false}) {
    for (const Qt::Key off : {Qt::Key_Return, Qt::Key_Tab}) {
      SCOPED_TRACE(std::string(balance ? "Balance" : "Tactics") + (off == Qt::Key_Tab ? ", Tab" : ", Enter"));
      FIEditor& ed = balance ? fi.bal : fi.tac;
      std::unique_ptr<FrmFI> w = Shown(balance);
      SetFIRows(ed.spFI, {"$ one", "$ two", "$ three"});
      ed.spFI.SetActiveCell(1, 2);
      w->Refresh();
      // The rows and the active cell were changed behind the view's back; it must catch up before
      // keys arrive, or the typing could go to another row.
      w->Grid()->SyncNow();
      QApplication::processEvents();
      ui.AnswerAllWith(Answer::OK);
      // Each character to the widget with the focus at that moment; a letter beyond ASCII as the
      // key event a keyboard layout gives, which QTest cannot spell.
      auto type = [](const QString& text) {
        for (QChar ch : text) {
          // Looked up for each character, because the first one typed on the grid can open a cell
          // editor that takes the focus.
          QWidget* to = QApplication::focusWidget();
          if (ch.unicode() < 128) {
            QTest::keyClicks(to, QString(ch));
            continue;
          }
          // The key code is 0, so the letter travels only in the event's text.
          QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
          QApplication::sendEvent(to, &press);
          QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
          // The focus is looked up again, because the key press may have moved it.
          QApplication::sendEvent(QApplication::focusWidget(), &release);
        }
      };
      type(QString::fromUtf8("$ G\xc5\x91z"));
      QTest::keyClick(QApplication::focusWidget(), off);
      EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{refusal});
      EXPECT_EQ(FIRows(ed.spFI), (std::vector<std::string>{"$ one", "$ two", "$ three"}));
      EXPECT_EQ(w->Grid()->Editor(), nullptr);
      // The pair is column, then row. After a refusal neither Enter nor Tab may move on, so row 2
      // is still active.
      EXPECT_EQ(std::pair(ed.spFI.ActiveCol(), ed.spFI.ActiveRow()), std::pair(1, 2));
      // Typed without any click in between, which proves that the focus stayed. The accented
      // letter here is in Windows-1252, so this row is accepted and no message follows.
      type(QString::fromUtf8("$ Caf\xc3\xa9"));
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
      EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{});
      EXPECT_EQ(FIRows(ed.spFI), (std::vector<std::string>{"$ one", "$ Caf\xc3\xa9", "$ three"}));
    }
  }
}

TEST_F(FrmFITest, TheBalanceQuestionsChooseChainsThroughTheMainWindowsDialog) {
  FIWindowHost host = Host();
  int dialogs = 0;
  host.chooseChains = [&dialogs](QWidget&) {
    ++dialogs;
    return std::vector<std::string>{"Beta", "Gamma Grocers"};
  };
  FrmFIBal w(fi.bal, host);
  fi.bal.shown = true;
  w.Refresh();
  SetFIRows(fi.bal.spFI, {"$ first"});
  // Index 8 is B9. The chosen names are joined by a comma alone, and the blank inside "Gamma
  // Grocers" is kept.
  Get<QPushButton>(&w, "cmdAddRpt_8")->click();
  EXPECT_EQ(dialogs, 1);
  EXPECT_EQ(FIRows(fi.bal.spFI), (std::vector<std::string>{"$ first", "B9 Beta,Gamma Grocers"}));
  EXPECT_NE(w.Grid()->Editor(), nullptr);  // the new row is open for typing
  Get<QAction>(&w, "mnuExit")->trigger();
}

// The B6 questions end to end with the chain dialog itself: every answer path, cancels included,
// each dialog closed by "Use the above chains" (the step after which a crash was once seen). The last paths
// give the six facilities chain names whose list fills a row to its 90 characters, then one more.
TEST_F(FrmFITest, EveryPathOfTheB6QuestionsThroughTheChainDialog) {
  BuildWriterMarket(s, {.facilities = 6, .sectors = 4});
  FrmChn chn(s);
  // What the dialog's user does before pressing "Use the above chains": the chains to move, or
  // nothing to keep "*"; an empty list moves nothing highlighted.
  std::vector<std::optional<std::vector<int>>> picks;
  int shown = 0;
  FIWindowHost host = Host();
  host.chooseChains = [&](QWidget&) {
    // exec() below blocks until the dialog closes, so the user's steps are queued first and run
    // inside the dialog's own event loop, when it is already visible.
    QTimer::singleShot(0, [&] {
      ++shown;
      // A copy, since the entry is erased on the next line. A queued nullopt means a dialog that
      // is left at "*"; an empty queue means that no dialog was expected.
      const std::optional<std::vector<int>> pick = picks.empty() ? std::nullopt : picks.front();
      if (!picks.empty()) picks.erase(picks.begin());
      EXPECT_TRUE(chn.isVisible());
      auto* in = FindChild<QListWidget>(&chn, "lstChainIn");
      if (pick) {
        for (int row : *pick) in->item(row)->setSelected(true);
        FindChild<QPushButton>(&chn, "cmdMove")->click();
      }
      FindChild<QPushButton>(&chn, "cmdExit")->click();
    });
    chn.exec();
    return chn.ChosenChains();
  };
  // Six chains "AAA..", "BBB..", ..: five of 13 letters and the last of `last`, so that "B6 5 "
  // and the list of all six take 75 + last characters.
  auto chainName = [](int i, int last) { return std::string(i < 5 ? 13u : static_cast<size_t>(last), char('A' + i)); };
  auto setChains = [&](int last) {
    // Facilities count from 1 but chain names from 0, hence f - 1.
    for (int f = 1; f <= 6; ++f) s.model.FacilityTexts[static_cast<size_t>(f)].Chain.set(chainName(f - 1, last));
  };
  auto chainList = [&](int last) {
    std::string list;
    for (int i = 0; i < 6; ++i) list += (i ? "," : "") + chainName(i, last);
    return list;
  };
  FrmFIBal w(fi.bal, host);
  fi.bal.shown = true;
  w.Refresh();
  w.show();
  SetFIRows(fi.bal.spFI, {"$ first"});
  // The standing answer to a message is Retry, so a wrong sort code is asked for again until a
  // path queues a good one or its own Cancel.
  ui.AnswerAllWith(Answer::Retry);
  struct Path {
    const char* what;
    std::function<void()> answers;
    const char* button;
    std::vector<std::string> rows;
  };
  // The paths share one grid and run in order, so each expected list includes the rows left by
  // earlier paths. Moving or removing a path changes the lists after it.
  const std::vector<Path> paths{
      {"sort code cancelled", [&] { ui.Input(std::nullopt); }, "cmdAddRpt_5", {"$ first"}},
      {"sort code empty", [&] { ui.Input(""); }, "cmdAddRpt_5", {"$ first"}},
      {"all chains",
       [&] {
         ui.Input("3");
         picks.push_back(std::nullopt);
       },
       "cmdAddRpt_5",
       {"$ first", "B6 3 *"}},
      {"a wrong code, then two chains",
       [&] {
         // Two refusals, one for a number out of range and one for text that is no number, before
         // "2" is taken. The dialog must open only once, after the valid code.
         ui.Input("12").Input("x").Input("2");
         picks.push_back(std::vector<int>{0, 2});
       },
       "cmdAddRpt_5",
       {"$ first", "B6 3 *", "B6 2 Alpha,Beta"}},
      {"no chain moved",
       [&] {
         ui.Input("1");
         // The move button is pressed with nothing selected; with no chain chosen, no row is
         // written.
         picks.push_back(std::vector<int>{});
       },
       "cmdAddRpt_5",
       {"$ first", "B6 3 *", "B6 2 Alpha,Beta"}},
      {"inserted before the first row",
       [&] {
         fi.bal.spFI.SetActiveCell(1, 1);
         ui.Input("0");
         // Entry 1 gives "alpha", while the earlier path got "Alpha" from entries 0 and 2: names
         // that differ only in case stay separate chains.
         picks.push_back(std::vector<int>{1});
       },
       "cmdInsertRpt_5",
       {"B6 0 alpha", "$ first", "B6 3 *", "B6 2 Alpha,Beta"}},
      {"a wrong code, then Cancel at its message",
       [&] { ui.Input("x").Answer(Answer::Cancel); },
       "cmdAddRpt_5",
       {"B6 0 alpha", "$ first", "B6 3 *", "B6 2 Alpha,Beta"}},
      {"codes past either end, then the last",
       [&] {
         // The codes -1 and 10 lie just outside the accepted range. 0 was taken in an earlier path
         // and 9 is taken here, so both ends are covered.
         ui.Input("-1").Input("10").Input("9");
         picks.push_back(std::nullopt);
       },
       "cmdAddRpt_5",
       {"B6 0 alpha", "$ first", "B6 3 *", "B6 2 Alpha,Beta", "B6 9 *"}},
      {"every chain, a row of exactly 90 characters",
       [&] {
         // "B6 5 " takes 5 characters, five names of 13 take 65, the last name 15 and the commas
         // 5: 90 in all, which still fits.
         setChains(15);
         ui.Input("5");
         picks.push_back(std::vector<int>{0, 1, 2, 3, 4, 5});
       },
       "cmdAddRpt_5",
       {"B6 0 alpha", "$ first", "B6 3 *", "B6 2 Alpha,Beta", "B6 9 *", "B6 5 " + chainList(15)}},
      {"every chain, one character too many",
       [&] {
         // One letter more makes 91, so the row is refused whole, not cut short, and the grid
         // keeps the rows of the path before.
         setChains(16);
         ui.Input("5");
         picks.push_back(std::vector<int>{0, 1, 2, 3, 4, 5});
       },
       "cmdAddRpt_5",
       {"B6 0 alpha", "$ first", "B6 3 *", "B6 2 Alpha,Beta", "B6 9 *", "B6 5 " + chainList(15)}},
  };
  int dialogs = 0;
  for (const Path& p : paths) {
    SCOPED_TRACE(p.what);
    p.answers();
    // Read before the click, because the dialog takes its entry off the queue.
    const bool asks = !picks.empty();
    Get<QPushButton>(&w, p.button)->click();
    // Anything the click left queued runs now, so a late second dialog would be counted against
    // this path.
    QApplication::processEvents();
    if (asks) ++dialogs;
    EXPECT_EQ(shown, dialogs);
    EXPECT_TRUE(chn.isHidden());
    EXPECT_EQ(FIRows(fi.bal.spFI), p.rows);
  }
  // The messages of all paths in order: 12 and x before the retried code, x at the cancelled one,
  // -1 and 10, then the length. A cancelled or empty sort code and an empty choice of chains end
  // without a message.
  EXPECT_EQ(ui.TakeTexts(),
            (std::vector<std::string>{"12 is not a valid sort column", "x is not a valid sort column",
                                      "x is not a valid sort column", "-1 is not a valid sort column",
                                      "10 is not a valid sort column",
                                      "The resulting record is longer than the current 90 character maximum."}));
  // An input left over would mean that a path asked fewer questions than it should, and would have
  // answered a later path's question.
  EXPECT_TRUE(ui.AllAnswersUsed());
  Get<QAction>(&w, "mnuExit")->trigger();
}

TEST_F(FrmFITest, ATacticsRunLetsEventsRunOnlyAfterItsLastRowUnderTheHourglass) {
  FIWindowHost host = Host();
  // The hook must be in the host before the window is built, yet it needs the window, so it goes
  // through this pointer, set right after construction.
  FrmFITac* window = nullptr;
  TempDir dir;
  // What is seen at each moment the run lets events through. The defaults are values that the
  // checks below reject.
  struct AtYield {
    std::string report;
    bool menus = true;
    bool buttons = true;
    int busy = 0;
  };
  std::vector<AtYield> yields;
  host.processPendingEvents = [&] {
    // The report is read from disk in the middle of the run, so the rows must already have reached
    // the file, not just a buffer.
    yields.push_back({dir.Read("run.txt"), window->menuBar()->isEnabled(),
                      FindChild<QPushButton>(window, "cmdAddRpt_0")->isEnabled(), ui.BusyDepth()});
  };
  FrmFITac w(fi.tac, host);
  window = &w;
  fi.tac.shown = true;
  w.Refresh();
  // A "$" row is written without its "$", so these two rows give the lines "first" and "last".
  SetFIRows(fi.tac.spFI, {"$first", "$last"});
  // Queued in the order they are asked for: the output file first, then OK for "FI file complete".
  ui.File(dir.File("run.txt")).Answer(Answer::OK);
  Get<QAction>(&w, "mnuExNew")->trigger();
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{"FI file complete"});
  // Every row was written before events ran; meanwhile the window took no command and the
  // pointer stayed the hourglass.
  ASSERT_FALSE(yields.empty());
  for (const AtYield& y : yields) {
    EXPECT_EQ(y.report, "first\r\nlast\r\n");
    EXPECT_FALSE(y.menus);
    EXPECT_FALSE(y.buttons);
    EXPECT_GT(y.busy, 0);
  }
  // The hourglass depth must be back at 0, or the pointer would stay busy after the run.
  EXPECT_EQ(ui.BusyDepth(), 0);
  EXPECT_TRUE(w.menuBar()->isEnabled());
  EXPECT_TRUE(Get<QPushButton>(&w, "cmdAddRpt_0")->isEnabled());
  Get<QAction>(&w, "mnuExit")->trigger();
}

// The Format Report window, the printer and the word processor as the main window lends them.
struct FrmFIOutputTest : FrmFITest {
  // Stands in for the real printer by sending the sheet to a PDF file. Set file before printing.
  struct PdfPrinter : ReportPrinter {
    bool PrintSheet(const Sheet& sheet, const PrintChoice& target) override {
      PrintChoice pdf = target;
      // The caller's choice is const, so a copy is redirected to the file; the page range and
      // other settings stay as chosen.
      pdf.outputFile = file;
      // The prefix is needed because the member function hides the free function of the same name.
      // The fixed date keeps the output the same on each run.
      return tavri::PrintSheet(sheet, pdf, Date{2026, 12, 17});
    }
    bool PrintWindowPicture(const PrintChoice&) override { return false; }
    std::string file;
  };
  // The host points at members of this fixture, so windows built from it must go before the
  // fixture does.
  FIWindowHost OutputHost() {
    FIWindowHost host = Host();
    host.formatReport = &formatWindows;
    host.printer = [this]() -> ReportPrinter* { return &printer; };
    host.showPageLimit = [this] { ++pageLimitShown; };
    return host;
  }
  // Declared before formatWindows, which takes its address and so must be built after it and
  // destroyed before it.
  QMainWindow owner;
  FormatReportWindows formatWindows{&owner, FormatReportHost{s, ui, [this]() -> ReportPrinter* { return &printer; }}};
  PdfPrinter printer;
  TempDir dir;
  int pageLimitShown = 0;
};

TEST_F(FrmFIOutputTest, FormatReportShowsTheReportInItsWindow) {
  // The page limit is set high enough for this short report to open its window.
  s.model.Header.MaxFIPages = 200;
  dir.Write("r.txt", "$Title\r\nbody\r\n");
  FrmFIBal w(fi.bal, OutputHost());
  fi.bal.shown = true;
  w.Refresh();
  ui.File(dir.File("r.txt")).Answer(Answer::OK);
  Get<QAction>(&w, "mnuFormatReport")->trigger();
  EXPECT_EQ(
      ui.TakeTexts(),
      std::vector<std::string>{"Always set the margins, orientation, headers and footers before setting page breaks!"});
  ASSERT_NE(formatWindows.Window(), nullptr);
  EXPECT_TRUE(formatWindows.Window()->isVisible());
  // The title keeps its "$" here, unlike in the output of a run, where it is dropped.
  EXPECT_EQ(formatWindows.Window()->Grid().DisplayText(1, 1), "$Title");
  EXPECT_TRUE(w.isVisible());

  // Over the limit both windows go and the main window shows.
  s.model.Header.MaxFIPages = 1;
  ui.File(dir.File("r.txt")).Answer(Answer::OK);
  Get<QAction>(&w, "mnuFormatReport")->trigger();
  EXPECT_FALSE(formatWindows.Window()->isVisible());
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(mainShown, 1);
  // Going over the limit from here shows the main window through its own callback and leaves
  // showPageLimit uncalled.
  EXPECT_EQ(pageLimitShown, 0);
}

TEST_F(FrmFIOutputTest, PrintFIPrintsThreeSelectedRowsUnderItsHeader) {
  FrmFITac w(fi.tac, OutputHost());
  SetFIRows(fi.tac.spFI, {"$ Tactics", "T1", "O 101", "T5", "M 6"});
  // Column 1, rows 2 to 4: "T1", "O 101" and "T5". The rows on either side must be missing from
  // the printout.
  fi.tac.spFI.AddSelection(Block::Range(1, 2, 1, 4));
  printer.file = dir.File("fi.pdf");
  PrintChoice choice;
  choice.range = PrintDialogRange::Selection;
  ui.Printer(choice);
  Get<QAction>(&w, "mnuPrint")->trigger();
  EXPECT_TRUE(ui.boxes.empty());
  const std::string text = PdfText(printer.file);
  ASSERT_FALSE(text.empty()) << "pdftotext is missing: run scripts/install-deps.sh";
  const size_t header = text.find("FI File");
  ASSERT_NE(header, std::string::npos) << text;
  // Each search starts where the last one matched, beginning at the header, so this checks the
  // order on the page as well as the presence of the rows.
  size_t at = header;
  for (const char* row : {"T1", "O 101", "T5"}) {
    const size_t found = text.find(row, at);
    EXPECT_NE(found, std::string::npos) << row << "\n" << text;
    at = found;
  }
  EXPECT_EQ(text.find("$ Tactics"), std::string::npos);
  EXPECT_EQ(text.find("M 6"), std::string::npos);
  EXPECT_NE(text.find("FI not saved "), std::string::npos) << text;
}

}  // namespace
}  // namespace tavri
