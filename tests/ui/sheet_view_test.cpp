/*
 * Drives a SheetView over a Sheet with synthetic Qt input, then checks three things together: the
 * values in the sheet, the current cell and selection Qt holds, and the order in which events
 * reached the handler. Keys go to whichever widget has the focus, so one typed string can open an
 * editor and then fill it. Most tests share a fixture that shows a small sheet beside a line edit,
 * while the later ones build frozen, very large, empty or already destroyed sheets. Sheet cells
 * count from 1 and Qt's rows and columns from 0, so many checks on the view use a number one
 * lower.
 */
#include "ui/sheet_view.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace tavri {
namespace {

// Logs the edit-cycle events a sheet raises, in the order raised.
struct EventLog : SheetEvents {
  // Each entry is the event's name and its arguments separated by spaces, so comparing the whole
  // vector checks order, arguments and the absence of extra events at once.
  std::vector<std::string> log;
  std::vector<std::string> refused;  // the entries the sheet refused, apart from the edit cycle
  // LeaveCell returns this as its answer; true holds the cursor on the cell it was about to leave.
  bool refuseLeave = false;
  std::function<void(int newC, int newR)> onLeave;
  // The one cell that gets a tip. Row 0 stands for the column's heading, and the -1 defaults match
  // none of the cells these tests point at.
  int tipCol = -1;
  int tipRow = -1;
  TextTip tip;

  // A coordinate of -1 means the block is unbounded that way: "block 3 -1 3 -1" is the whole of
  // column 3.
  void BlockSelected(int c1, int r1, int c2, int r2) override {
    log.push_back("block " + std::to_string(c1) + " " + std::to_string(r1) + " " + std::to_string(c2) + " " +
                  std::to_string(r2));
  }
  void CellChanged(int c, int r) override { log.push_back("changed " + std::to_string(c) + " " + std::to_string(r)); }
  bool LeaveCell(int c, int r, int newC, int newR) override {
    log.push_back("leave " + std::to_string(c) + " " + std::to_string(r) + " " + std::to_string(newC) + " " +
                  std::to_string(newR));
    // Runs after the entry is logged, so events the callback itself causes come later in the log
    // than the leave that set them off.
    if (onLeave) onLeave(newC, newR);
    return refuseLeave;
  }
  void MouseUp(int button, int shift) override {
    log.push_back("mouseup " + std::to_string(button) + " " + std::to_string(shift));
  }
  TextTip TextTipRequest(int c, int r) override {
    if (c == tipCol && r == tipRow) return tip;
    return {};
  }
  void EntryRefused(int c, int r, std::string_view text) override {
    refused.push_back(std::to_string(c) + " " + std::to_string(r) + " " + std::string(text));
  }
  void GotFocus() override { log.push_back("gotfocus"); }
  void LostFocus() override { log.push_back("lostfocus"); }
};

using Log = std::vector<std::string>;

// A window holding a sheet view and a line edit to move the focus to.
class SheetViewTest : public ::testing::Test {
 protected:
  SheetViewTest() : sheet(6, 30) {
    // Column 1 text (up to 5 characters), 2 numbers 0..100 with 2 decimals, 3 check boxes,
    // 4 locked, 5 a formula, 6 static text.
    sheet.SetFormat(Block::Cols(1, 1), CellFormat::Text(5));
    sheet.SetFormat(Block::Cols(2, 2), CellFormat::Number(2, false, 0, 100));
    sheet.SetFormat(Block::Cols(3, 3), CellFormat::CheckBox());
    sheet.SetLocked(Block::Cols(4, 4), true);
    sheet.SetFormula(Block::Cols(5, 5), "B#*2");
    sheet.SetFormat(Block::Cols(6, 6), CellFormat::Static());
    sheet.SetNumber(2, 1, 10);
    sheet.SetNumber(3, 1, 1);
    sheet.SetText(4, 1, "fixed");
    sheet.SetText(6, 1, "label");
    // From here on a handler is attached, so a test that moves the active cell by code finds a
    // leave in the log and has to clear it or expect it.
    sheet.SetEvents(&events);
  }

  void SetUp() override {
    // The window owns both widgets as their parent; the fixture's raw pointers only refer to them.
    view = new SheetView(sheet, &window);
    other = new QLineEdit(&window);
    auto* layout = new QHBoxLayout(&window);
    layout->addWidget(view);
    layout->addWidget(other);
    window.resize(700, 400);
    window.show();
    // Focus events reach a widget only while its window is active, so the window is activated and
    // the event queue run before the grid asks for the focus.
    QApplication::setActiveWindow(&window);
    QApplication::processEvents();
    view->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    ASSERT_TRUE(view->hasFocus());
    // Drops the events raised while the view was set up and focused, so each test starts from an
    // empty log.
    events.log.clear();
  }

  QModelIndex Index(int c, int r) { return view->sheetModel().IndexOf(c, r); }
  // In viewport coordinates, which suits mouse events sent to the viewport. The cell has to be
  // scrolled into view, or there is no real point to click.
  QPoint Centre(int c, int r) { return view->visualRect(Index(c, r)).center(); }
  void Click(int c, int r, Qt::KeyboardModifiers mods = Qt::NoModifier, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseClick(view->viewport(), button, mods, Centre(c, r));
  }
  // What a person's double click delivers: press, release, double click, release.
  void DoubleClick(int c, int r) {
    // Two releases are delivered in all, which is why a double click shows up as two mouseup
    // entries in the log.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, Centre(c, r));
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, Centre(c, r));
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, Centre(c, r));
  }
  void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    // While an editor is open it holds the focus, so keys such as Return or Tab reach the grid by
    // way of the editor. The view is the fallback when nothing has the focus.
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : view;
    QTest::keyClick(target, static_cast<Qt::Key>(key), mods);
  }
  // Each key goes where a person's key would: to the widget with the focus at that moment.
  void Type(const char* text) {
    for (QChar ch : QString::fromUtf8(text)) {
      // Looked up again for every character, because the first can move the focus: in "abc" the a
      // goes to the view and opens the editor, and b and c then go to that editor.
      QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : view;
      QTest::keyClicks(target, QString(ch));
    }
  }
  std::string EditorText() {
    // qobject_cast gives null for a null pointer as well as for another class, so a closed editor
    // falls through both casts to the last return.
    if (auto* le = qobject_cast<QLineEdit*>(view->Editor())) return le->text().toStdString();
    if (auto* te = qobject_cast<QPlainTextEdit*>(view->Editor())) return te->toPlainText().toStdString();
    return "(no editor)";
  }
  std::pair<int, int> Active() const { return {sheet.ActiveCol(), sheet.ActiveRow()}; }
  std::pair<int, int> QtCurrent() const {
    // Adds 1 to each of Qt's counts to compare with Active(). An invalid index holds -1 and -1 and
    // so comes out as (0, 0), which is no cell of the sheet.
    const QModelIndex i = view->currentIndex();
    return {i.column() + 1, i.row() + 1};
  }

  // Members are destroyed in reverse order, so the window and the view inside it go before the
  // events and the sheet they use. Moving the window above the sheet would turn that round.
  Sheet sheet;
  EventLog events;
  QWidget window;
  SheetView* view = nullptr;
  QLineEdit* other = nullptr;
};

// Long work that writes the sheet while paint events run lays the view out once, at its end.
TEST_F(SheetViewTest, AHeldViewAppliesTheSheetsChangesOnceReleased) {
  // Qt's column 1 is the sheet's column 2, the one widened below.
  const int before = view->columnWidth(1);
  view->HoldSync(true);
  sheet.SetColWidth(2, 40);
  // Without the hold, running the event loop here would apply the new width; the unchanged width
  // afterwards shows that the hold delays it.
  QApplication::processEvents();
  EXPECT_EQ(view->columnWidth(1), before);
  view->HoldSync(false);
  QApplication::processEvents();
  EXPECT_GT(view->columnWidth(1), before);
}

TEST_F(SheetViewTest, TypingRaisesCellChangedOnceAndProgramWritesNone) {
  sheet.SetText(1, 2, "prog");
  sheet.SetNumber(2, 2, 50);
  view->SyncNow();
  EXPECT_TRUE(events.log.empty());

  Type("abc");
  ASSERT_NE(view->Editor(), nullptr);
  EXPECT_TRUE(events.log.empty());  // nothing until the edit ends
  Key(Qt::Key_Return);
  EXPECT_EQ(view->Editor(), nullptr);
  EXPECT_EQ(sheet.DisplayText(1, 1), "abc");
  EXPECT_EQ(events.log, (Log{"changed 1 1"}));
  // Return ends the edit but does not move the cursor.
  EXPECT_EQ(Active(), std::make_pair(1, 1));
}

TEST_F(SheetViewTest, AnEditThatChangesNothingRaisesNothing) {
  sheet.SetNumber(2, 2, 1.23456);
  sheet.SetActiveCell(2, 2);
  // Removes the leave that SetActiveCell just raised, so that the empty log at the end speaks for
  // the edit alone.
  events.log.clear();
  Key(Qt::Key_F2);
  // The column shows two decimals, but the editor has to open on every digit: committing "1.23"
  // would change the stored 1.23456 and raise an event for an edit in which nothing was typed.
  EXPECT_EQ(EditorText(), "1.23456");  // the full value, not "1.23"
  Key(Qt::Key_Return);
  EXPECT_EQ(sheet.Number(2, 2), 1.23456);
  EXPECT_TRUE(events.log.empty());
}

TEST_F(SheetViewTest, ArrowKeysMoveTheActiveCellAfterLeaveCell) {
  Key(Qt::Key_Down);
  Key(Qt::Key_Right);
  EXPECT_EQ(Active(), std::make_pair(2, 2));
  EXPECT_EQ(QtCurrent(), Active());
  // The second leave starts from 1 2, so the first move was complete before the next was asked
  // about.
  EXPECT_EQ(events.log, (Log{"leave 1 1 1 2", "leave 1 2 2 2"}));
}

TEST_F(SheetViewTest, ACancellingLeaveCellHoldsTheCursorAgainstKeysAndClicks) {
  events.refuseLeave = true;
  Key(Qt::Key_Down);
  EXPECT_EQ(Active(), std::make_pair(1, 1));
  EXPECT_EQ(QtCurrent(), std::make_pair(1, 1));
  Click(2, 3);
  EXPECT_EQ(Active(), std::make_pair(1, 1));
  EXPECT_EQ(QtCurrent(), std::make_pair(1, 1));
  EXPECT_TRUE(view->selectionModel()->selectedIndexes().isEmpty());
  // A refused click still raises its mouseup; only the move and the selection are held back.
  EXPECT_EQ(events.log, (Log{"leave 1 1 1 2", "leave 1 1 2 3", "mouseup 1 0"}));

  events.refuseLeave = false;
  Key(Qt::Key_Down);
  EXPECT_EQ(Active(), std::make_pair(1, 2));
}

TEST_F(SheetViewTest, TabCommitsAndMovesRightInTheEditOrder) {
  Type("xy");
  Key(Qt::Key_Tab);
  EXPECT_EQ(view->Editor(), nullptr);
  EXPECT_EQ(sheet.DisplayText(1, 1), "xy");
  EXPECT_EQ(Active(), std::make_pair(2, 1));
  // The change comes before the leave, so a handler asked about leaving the cell already finds the
  // new value in the sheet.
  EXPECT_EQ(events.log, (Log{"changed 1 1", "leave 1 1 2 1"}));
  EXPECT_TRUE(view->hasFocus());
}

// Tab walks the cells, so Ctrl+Tab and Ctrl+Shift+Tab leave the grid for the window's next and
// previous control, from its editor too, the open edit ending as at any focus loss.
TEST_F(SheetViewTest, CtrlTabAndCtrlShiftTabLeaveTheGridForTheNextAndPreviousControl) {
  auto* before = new QLineEdit(&window);
  window.layout()->addWidget(before);
  before->show();
  // Gives the focus chain before, view, other, so that the next and the previous control are
  // different widgets and the direction of each key can be told.
  QWidget::setTabOrder(before, view);
  QWidget::setTabOrder(view, other);
  Type("xy");
  ASSERT_NE(view->Editor(), nullptr);
  Key(Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(QApplication::focusWidget(), other);
  EXPECT_EQ(sheet.DisplayText(1, 1), "xy");
  EXPECT_EQ(events.log, (Log{"changed 1 1", "leave 1 1 -1 -1", "lostfocus"}));
  // Shift+Ctrl+Tab arrives as Backtab or as Tab with Shift, as the platform gives it.
  for (const Qt::Key key : {Qt::Key_Backtab, Qt::Key_Tab}) {
    // Each pass has to start on the grid, since the key of the pass before moved the focus to the
    // other control.
    view->setFocus(Qt::MouseFocusReason);
    Key(key, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), before) << key;
  }
  EXPECT_EQ(Active(), std::make_pair(1, 1));
  // Tab alone still moves among the cells.
  view->setFocus(Qt::MouseFocusReason);
  Key(Qt::Key_Tab);
  EXPECT_TRUE(view->hasFocus());
  EXPECT_EQ(Active(), std::make_pair(2, 1));
}

TEST_F(SheetViewTest, FocusToAnotherWidgetEndsTheEditThenLeavesThenLosesFocus) {
  Type("q");
  other->setFocus(Qt::MouseFocusReason);
  EXPECT_EQ(view->Editor(), nullptr);
  EXPECT_EQ(sheet.DisplayText(1, 1), "q");
  // A leave to -1 -1 means that the focus goes out of the grid, not to another cell. The edit is
  // stored first, then the leave is raised, and the loss of focus comes last.
  EXPECT_EQ(events.log, (Log{"changed 1 1", "leave 1 1 -1 -1", "lostfocus"}));

  events.log.clear();
  view->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(events.log, (Log{"gotfocus"}));
}

TEST_F(SheetViewTest, AClickFromAnotherWidgetTakesTheFocusBeforeTheMove) {
  other->setFocus(Qt::MouseFocusReason);
  events.log.clear();
  Click(2, 2);
  EXPECT_TRUE(view->hasFocus());
  EXPECT_EQ(Active(), std::make_pair(2, 2));
  // The focus arrives before the cell changes, so a handler sees gotfocus while 1 1 is still the
  // active cell.
  EXPECT_EQ(events.log, (Log{"gotfocus", "leave 1 1 2 2", "mouseup 1 0"}));
}

TEST_F(SheetViewTest, AMessageBoxOrAPopUpMenuBorrowsTheFocusWithoutEvents) {
  Type("ab");
  // Kept to compare with later, so that the test can tell the same editor staying open from one
  // that was closed and opened again.
  QWidget* editor = view->Editor();
  ASSERT_NE(editor, nullptr);

  // Another window taking the focus, as a message box does, and giving it back.
  QWidget box;
  box.show();
  QApplication::setActiveWindow(&box);
  QApplication::processEvents();
  QApplication::setActiveWindow(&window);
  QApplication::processEvents();
  EXPECT_EQ(events.log, Log{});
  EXPECT_EQ(view->Editor(), editor);
  EXPECT_TRUE(sheet.IsEditing());

  // The same through focus events with the borrowing reasons (pop-up, window change, menu bar).
  for (Qt::FocusReason reason : {Qt::PopupFocusReason, Qt::ActiveWindowFocusReason, Qt::MenuBarFocusReason}) {
    // The focus really does move to the line edit in the same window here. Only the reason differs
    // from an ordinary loss, so it is the reason that decides whether the edit ends.
    other->setFocus(reason);
    editor->setFocus(reason);
  }
  EXPECT_TRUE(events.log.empty());
  EXPECT_EQ(view->Editor(), editor);

  // A menu popping up over the grid.
  QMenu menu;
  menu.addAction(QStringLiteral("Sort"));
  // popup returns at once, where exec would run a loop of its own and block the test until the
  // menu closed.
  menu.popup(view->mapToGlobal(QPoint(10, 10)));
  QApplication::processEvents();
  menu.close();
  QApplication::processEvents();
  EXPECT_TRUE(events.log.empty());
  EXPECT_EQ(view->Editor(), editor);

  // The edit has come through all the borrowing intact: one Return stores it and raises a single
  // change.
  Key(Qt::Key_Return);
  EXPECT_EQ(events.log, (Log{"changed 1 1"}));
}

TEST_F(SheetViewTest, FocusBorrowedAndReturnedToAnotherControlIsLostAfterAll) {
  QWidget box;
  box.show();
  QApplication::setActiveWindow(&box);
  QApplication::processEvents();
  // While the box is up the program moves the focus elsewhere in the main window.
  other->setFocus(Qt::OtherFocusReason);
  QApplication::setActiveWindow(&window);
  QApplication::processEvents();
  EXPECT_EQ(events.log, (Log{"leave 1 1 -1 -1", "lostfocus"}));
}

TEST_F(SheetViewTest, AHandlerThatTakesTheFocusBackKeepsItForTheGrid) {
  // As the facility grid does with a refused cell: the focus goes back to the grid.
  events.onLeave = [this](int newC, int) {
    // Only a leave with no new cell means that the focus is going; without this test an ordinary
    // move between cells would call GiveFocus too.
    if (newC == -1) sheet.GiveFocus();
  };
  other->setFocus(Qt::MouseFocusReason);
  EXPECT_TRUE(view->hasFocus());
  EXPECT_TRUE(sheet.HasFocus());
  // The loss is still reported in full before the return, so lostfocus and gotfocus stay paired
  // for a handler that counts on both.
  EXPECT_EQ(events.log, (Log{"leave 1 1 -1 -1", "lostfocus", "gotfocus"}));

  // With the handler gone the same focus change goes through, so nothing of the earlier return
  // lingers in the view.
  events.onLeave = nullptr;
  events.log.clear();
  other->setFocus(Qt::MouseFocusReason);
  EXPECT_EQ(events.log, (Log{"leave 1 1 -1 -1", "lostfocus"}));
}

TEST_F(SheetViewTest, GiveFocusTakesTheFocusAndRaisesGotFocus) {
  other->setFocus(Qt::MouseFocusReason);
  events.log.clear();
  sheet.GiveFocus();
  EXPECT_TRUE(view->hasFocus());
  EXPECT_TRUE(sheet.HasFocus());
  EXPECT_EQ(events.log, (Log{"gotfocus"}));
}

TEST_F(SheetViewTest, MouseUpCarriesTheButtonAndTheShiftState) {
  Click(2, 2, Qt::ShiftModifier, Qt::RightButton);
  Click(2, 2, Qt::ControlModifier, Qt::RightButton);
  Click(2, 2, Qt::NoModifier, Qt::MiddleButton);
  // Right and middle clicks leave the active cell alone.
  EXPECT_EQ(Active(), std::make_pair(1, 1));
  // The first number is the button, 1 left, 2 right and 4 middle; the second is the modifier, 1
  // for Shift and 2 for Ctrl.
  EXPECT_EQ(events.log, (Log{"mouseup 2 1", "mouseup 2 2", "mouseup 4 0"}));
}

TEST_F(SheetViewTest, ShiftClickSelectsABlockAndCtrlClickAddsOne) {
  Click(1, 2);
  Click(2, 4, Qt::ShiftModifier);
  Click(5, 6, Qt::ControlModifier);
  // The plain click sets the anchor at 1 2. Shift+click moves the active cell to 2 4 and spans the
  // block from the anchor, and Ctrl+click adds 5 6 as a block of one cell. In each step the leave
  // comes before the block and the mouseup last.
  EXPECT_EQ(events.log, (Log{"leave 1 1 1 2", "mouseup 1 0", "leave 1 2 2 4", "block 1 2 2 4", "mouseup 1 1",
                             "leave 2 4 5 6", "block 5 6 5 6", "mouseup 1 2"}));
  EXPECT_EQ(sheet.Selections(), (std::vector<Block>{Block::Range(1, 2, 2, 4), Block::Cell(5, 6)}));
  EXPECT_TRUE(view->selectionModel()->isSelected(Index(2, 3)));
  EXPECT_TRUE(view->selectionModel()->isSelected(Index(5, 6)));
  EXPECT_FALSE(view->selectionModel()->isSelected(Index(3, 3)));

  // A plain click forgets the blocks.
  events.log.clear();
  Click(3, 5);
  EXPECT_TRUE(sheet.Selections().empty());
  EXPECT_TRUE(view->selectionModel()->selectedIndexes().isEmpty());
}

TEST_F(SheetViewTest, DraggingSelectsABlockAndKeepsTheActiveCellWhereItBegan) {
  QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::NoModifier, Centre(1, 2));
  // Built by hand so that it reports the left button as held while no button changes, which is
  // what a drag looks like between press and release.
  QMouseEvent move(QEvent::MouseMove, Centre(3, 4), view->viewport()->mapToGlobal(Centre(3, 4)), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(view->viewport(), &move);
  QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, Centre(3, 4));
  EXPECT_EQ(Active(), std::make_pair(1, 2));
  // Only the press raises a leave; the drag extends the block without moving the active cell,
  // unlike a Shift+click.
  EXPECT_EQ(events.log, (Log{"leave 1 1 1 2", "block 1 2 3 4", "mouseup 1 0"}));
}

TEST_F(SheetViewTest, ShiftArrowsSelectFromTheAnchor) {
  Key(Qt::Key_Down, Qt::ShiftModifier);
  Key(Qt::Key_Right, Qt::ShiftModifier);
  // The anchor stays at 1 1 while the active cell moves. The second arrow stretches the same block
  // from 1 1 1 2 to 1 1 2 2, so a single selection is left instead of two.
  EXPECT_EQ(events.log, (Log{"leave 1 1 1 2", "block 1 1 1 2", "leave 1 2 2 2", "block 1 1 2 2"}));
  EXPECT_EQ(sheet.Selections(), (std::vector<Block>{Block::Range(1, 1, 2, 2)}));
}

TEST_F(SheetViewTest, AHeadingClickSelectsTheWholeColumnOrRow) {
  QHeaderView* cols = view->horizontalHeader();
  // Aims at the middle of section 2, the sheet's column 3, because a press near a section's edge
  // would take hold of the resize handle.
  const int x = cols->sectionViewportPosition(2) + cols->sectionSize(2) / 2;
  QTest::mouseClick(cols->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(x, cols->height() / 2));
  ASSERT_FALSE(events.log.empty());
  // Counted from the end, since a leave may come first. The block is raised just before the
  // mouseup.
  EXPECT_EQ(events.log[events.log.size() - 2], "block 3 -1 3 -1");
  EXPECT_EQ(events.log.back(), "mouseup 1 0");
  EXPECT_EQ(sheet.Selections(), (std::vector<Block>{Block::Cols(3, 3)}));
  EXPECT_EQ(sheet.ActiveCol(), 3);
  EXPECT_TRUE(view->selectionModel()->isSelected(Index(3, 30)));

  events.log.clear();
  QHeaderView* rows = view->verticalHeader();
  const int y = rows->sectionViewportPosition(4) + rows->sectionSize(4) / 2;
  // Section 4 is the sheet's row 5. Ctrl keeps the column chosen before and adds the row to it.
  QTest::mouseClick(rows->viewport(), Qt::LeftButton, Qt::ControlModifier, QPoint(rows->width() / 2, y));
  EXPECT_EQ(sheet.Selections(), (std::vector<Block>{Block::Cols(3, 3), Block::Rows(5, 5)}));
}

TEST_F(SheetViewTest, TheCornerSelectsTheWholeSheet) {
  // QTableView offers no accessor for its corner button, so it is searched for by type. Looking at
  // direct children only leaves out buttons nested in other widgets inside the view.
  auto* corner = view->findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);
  ASSERT_NE(corner, nullptr);
  corner->click();
  // No leave appears, as the active cell stays put, and no mouseup, as click() triggers the button
  // without a mouse event.
  EXPECT_EQ(events.log, (Log{"block -1 -1 -1 -1"}));
  EXPECT_EQ(sheet.Selections(), (std::vector<Block>{Block::All()}));
  EXPECT_TRUE(view->selectionModel()->isSelected(Index(6, 30)));
}

TEST_F(SheetViewTest, ARefusedMoveSelectsNoColumn) {
  events.refuseLeave = true;
  QHeaderView* cols = view->horizontalHeader();
  const int x = cols->sectionViewportPosition(2) + cols->sectionSize(2) / 2;
  QTest::mouseClick(cols->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(x, cols->height() / 2));
  // The leave is asked before the column is selected, so a refusal leaves neither the sheet nor Qt
  // with a selection.
  EXPECT_TRUE(sheet.Selections().empty());
  EXPECT_TRUE(view->selectionModel()->selectedIndexes().isEmpty());
  EXPECT_EQ(Active(), std::make_pair(1, 1));
}

TEST_F(SheetViewTest, TextTipsShowForCellsAndHeadings) {
  // A cell its handler does not answer shows none.
  QHelpEvent none(QEvent::ToolTip, Centre(2, 2), view->viewport()->mapToGlobal(Centre(2, 2)));
  // Sending the help event directly spares the test the hover delay Qt waits before it asks for a
  // tip.
  QApplication::sendEvent(view->viewport(), &none);
  EXPECT_FALSE(QToolTip::isVisible());

  events.tipCol = 2;
  // Row 0 asks for the tip of the heading itself; section 1 below is the same column 2 in Qt's
  // count.
  events.tipRow = 0;
  events.tip = TextTip{true, "1-std 2-mkt 3-spcl", 1440};
  QHeaderView* cols = view->horizontalHeader();
  const QPoint at(cols->sectionViewportPosition(1) + 5, cols->height() / 2);
  QHelpEvent help(QEvent::ToolTip, at, cols->viewport()->mapToGlobal(at));
  QApplication::sendEvent(cols->viewport(), &help);
  EXPECT_TRUE(QToolTip::isVisible());
  EXPECT_EQ(QToolTip::text().toStdString(), "1-std 2-mkt 3-spcl");

  events.tipRow = 3;
  // The text changes along with the cell, so the heading's tip still being on show could not pass
  // for this one.
  events.tip.text = "cell tip";
  QHelpEvent cell(QEvent::ToolTip, Centre(2, 3), view->viewport()->mapToGlobal(Centre(2, 3)));
  QApplication::sendEvent(view->viewport(), &cell);
  EXPECT_EQ(QToolTip::text().toStdString(), "cell tip");
  QToolTip::hideText();
}

TEST_F(SheetViewTest, EditorsFollowTheKindOfTheCell) {
  // A number cell's editor shows whatever is typed; the sheet refuses what is no number, keeps
  // the editor open on it and the old value, so the letter is seen rather than dropped.
  sheet.SetActiveCell(2, 2);
  Type("1a2.5x");
  EXPECT_EQ(EditorText(), "1a2.5x");
  Key(Qt::Key_Return);
  // The cell had no number before, so keeping the old value means it still has none.
  EXPECT_EQ(sheet.Number(2, 2), std::nullopt);
  EXPECT_EQ(EditorText(), "1a2.5x");
  // Closes the refused editor without storing, so that the typing that follows opens a new one and
  // does not add to "1a2.5x".
  Key(Qt::Key_Escape);
  Type("12.5");
  Key(Qt::Key_Return);
  EXPECT_EQ(sheet.Number(2, 2), 12.5);

  // A text cell stops at its maximum length.
  sheet.SetActiveCell(1, 2);
  Type("abcdefgh");
  // Eight characters are typed and the column's format allows five, so the last three never get
  // into the editor.
  EXPECT_EQ(EditorText(), "abcde");
  Key(Qt::Key_Return);
  EXPECT_EQ(sheet.DisplayText(1, 2), "abcde");
  EXPECT_EQ(events.refused, Log{"2 2 1a2.5x"});
  // The refused entry leaves no trace here: between the two leaves there is one change, from the
  // 12.5 that was accepted.
  EXPECT_EQ(events.log, (Log{"leave 1 1 2 2", "changed 2 2", "leave 2 2 1 2", "changed 1 2"}));
}

TEST_F(SheetViewTest, DoubleClickAndF2OpenTheEditorOnTheCellsText) {
  sheet.SetText(1, 4, "abc");
  DoubleClick(1, 4);
  EXPECT_EQ(Active(), std::make_pair(1, 4));
  EXPECT_EQ(EditorText(), "abc");
  Key(Qt::Key_Escape);
  Key(Qt::Key_F2);
  EXPECT_EQ(EditorText(), "abc");
  Key(Qt::Key_Return);
  // Opening the editor twice adds nothing, since Escape drops the edit and Return finds the text
  // unchanged.
  EXPECT_EQ(events.log, (Log{"leave 1 1 1 4", "mouseup 1 0", "mouseup 1 0"}));
}

TEST_F(SheetViewTest, LockedFormulaAndStaticCellsOpenNoEditor) {
  for (int c : {4, 5, 6}) {
    sheet.SetActiveCell(c, 1);
    const std::string before = sheet.DisplayText(c, 1);
    Type("9");
    Key(Qt::Key_F2);
    DoubleClick(c, 1);
    EXPECT_EQ(view->Editor(), nullptr) << c;
    EXPECT_FALSE(sheet.IsEditing()) << c;
    EXPECT_EQ(sheet.DisplayText(c, 1), before) << c;
  }
  // rfind with position 0 tests only the start of the entry, so this looks for a prefix. The log
  // is not empty, as SetActiveCell raises leaves; only changes are ruled out.
  for (const std::string& e : events.log) EXPECT_EQ(e.rfind("changed", 0), std::string::npos) << e;
}

TEST_F(SheetViewTest, CheckBoxesToggleOnAClickOrSpaceAndOpenNoEditor) {
  Click(3, 1);
  // The box starts at 1, so the click that moves to it also clears it, and Space then sets it
  // again.
  EXPECT_EQ(sheet.Number(3, 1), 0);
  Key(Qt::Key_Space);
  EXPECT_EQ(sheet.Number(3, 1), 1);
  Type("5");
  EXPECT_EQ(view->Editor(), nullptr);
  // The click's toggle falls between its leave and its mouseup, so a MouseUp handler already reads
  // the new value.
  EXPECT_EQ(events.log, (Log{"leave 1 1 3 1", "changed 3 1", "mouseup 1 0", "changed 3 1"}));
  // A click that only selects a block toggles nothing.
  Click(3, 5, Qt::ShiftModifier);
  EXPECT_EQ(sheet.Number(3, 1), 1);
}

TEST_F(SheetViewTest, EscapeRevertsTheEdit) {
  sheet.SetActiveCell(2, 1);
  Type("77");
  Key(Qt::Key_Escape);
  EXPECT_EQ(view->Editor(), nullptr);
  EXPECT_FALSE(sheet.IsEditing());
  EXPECT_EQ(sheet.Number(2, 1), 10);
  Key(Qt::Key_Down);
  EXPECT_EQ(events.log, (Log{"leave 1 1 2 1", "leave 2 1 2 2"}));
}

TEST_F(SheetViewTest, ANumberOutOfBoundsKeepsTheEditorOpenOnAUserCommit) {
  sheet.SetActiveCell(2, 1);
  events.log.clear();
  // Above the column's maximum of 100, so the commit is refused.
  Type("500");
  Key(Qt::Key_Return);
  EXPECT_NE(view->Editor(), nullptr);
  EXPECT_TRUE(sheet.IsEditing());
  Key(Qt::Key_Down);
  Key(Qt::Key_Tab);
  Click(1, 5);
  EXPECT_EQ(Active(), std::make_pair(2, 1));
  EXPECT_EQ(EditorText(), "500");
  EXPECT_EQ(sheet.Number(2, 1), 10);
  // Down, Tab and the click each try to commit first and fail, so no leave is even asked. Only the
  // click's mouseup gets through.
  EXPECT_EQ(events.log, (Log{"mouseup 1 0"}));

  // Put right, the value goes in and the move is made.
  QLineEdit* editor = qobject_cast<QLineEdit*>(view->Editor());
  ASSERT_NE(editor, nullptr);
  // Replaces the text in the open editor without typing, so the edit goes on as the same one with
  // a value in range.
  editor->setText("50");
  Key(Qt::Key_Down);
  EXPECT_EQ(sheet.Number(2, 1), 50);
  EXPECT_EQ(Active(), std::make_pair(2, 2));
}

TEST_F(SheetViewTest, ANumberOutOfBoundsKeepsTheOldValueOnFocusLoss) {
  sheet.SetActiveCell(2, 1);
  events.log.clear();
  // Below the column's minimum of 0. Unlike a key or a click inside the grid, a loss of focus is
  // not held up by a bad value: the editor closes, 10 stays and no change is raised.
  Type("-3");
  other->setFocus(Qt::MouseFocusReason);
  EXPECT_EQ(view->Editor(), nullptr);
  EXPECT_EQ(sheet.Number(2, 1), 10);
  EXPECT_EQ(events.log, (Log{"leave 2 1 -1 -1", "lostfocus"}));
}

TEST_F(SheetViewTest, AMoveByCodeCommitsTheOpenEditorAtOnce) {
  sheet.SetActiveCell(2, 1);
  events.log.clear();
  Type("42");
  ASSERT_TRUE(sheet.SetActiveCell(3, 7));
  // No event loop in between: the commit is synchronous.
  EXPECT_EQ(sheet.Number(2, 1), 42);
  EXPECT_EQ(view->Editor(), nullptr);
  EXPECT_EQ(QtCurrent(), std::make_pair(3, 7));
  // The same order as a move by the user: the edit is stored before the leave is raised.
  EXPECT_EQ(events.log, (Log{"changed 2 1", "leave 2 1 3 7"}));

  // Out of bounds, a move by code keeps the old value and raises no change.
  sheet.SetActiveCell(2, 1);
  events.log.clear();
  Type("1000");
  // A move by code is not stopped by a refused value, where a key or a click would be; the entry
  // of 1000 is dropped and 42 stays.
  ASSERT_TRUE(sheet.SetActiveCell(2, 2));
  EXPECT_EQ(sheet.Number(2, 1), 42);
  EXPECT_EQ(view->Editor(), nullptr);
  EXPECT_EQ(events.log, (Log{"leave 2 1 2 2"}));
}

TEST_F(SheetViewTest, MultiLineCellsEditOnSeveralLines) {
  sheet.SetMultiLine(Block::Cell(1, 3), true);
  // Replaces the column's limit of 5 for this cell, since "one", a line break and "two" make 7
  // characters.
  sheet.SetFormat(Block::Cell(1, 3), CellFormat::Text(1000));
  sheet.SetActiveCell(1, 3);
  events.log.clear();
  Type("one");
  ASSERT_NE(qobject_cast<QPlainTextEdit*>(view->Editor()), nullptr);
  // Shift+Return breaks the line inside the editor; Return alone commits, as in a cell of one
  // line.
  Key(Qt::Key_Return, Qt::ShiftModifier);
  Type("two");
  Key(Qt::Key_Return);
  EXPECT_EQ(sheet.DisplayText(1, 3), "one\ntwo");
  EXPECT_EQ(events.log, (Log{"changed 1 3"}));
}

TEST_F(SheetViewTest, ProgramChangesShowAfterTheEventLoopOrASync) {
  sheet.SetRowCount(40);
  sheet.SetColCount(8);
  sheet.SetColHidden(2, true);
  sheet.SetRowHidden(3, true);
  EXPECT_EQ(view->model()->rowCount(), 30);  // gathered, not yet applied
  QApplication::processEvents();
  EXPECT_EQ(view->model()->rowCount(), 40);
  EXPECT_EQ(view->model()->columnCount(), 8);
  EXPECT_TRUE(view->isColumnHidden(1));
  EXPECT_TRUE(view->isRowHidden(2));
  // Qt's row 3 is the sheet's row 4, next to the hidden one, so an index off by one would be
  // caught here.
  EXPECT_FALSE(view->isRowHidden(3));

  sheet.SetColWidth(4, 20);
  sheet.SetRowHeight(5, 600);
  sheet.SetColHeadersVisible(false);
  sheet.SetRowHeadersVisible(false);
  view->SyncNow();
  // The width is set in the sheet's own unit and read back in twips before it is turned into
  // pixels, while the row height below is given in twips from the start.
  EXPECT_EQ(view->columnWidth(3), view->PixelsFromTwips(sheet.ColWidthTwips(4)));
  EXPECT_EQ(view->rowHeight(4), view->PixelsFromTwips(600));
  EXPECT_FALSE(view->horizontalHeader()->isVisible());
  EXPECT_FALSE(view->verticalHeader()->isVisible());
  EXPECT_TRUE(events.log.empty());
}

TEST_F(SheetViewTest, AViewGoneLeavesTheSheetToItself) {
  Type("ab");
  // A deleted child takes itself off its parent's list, so the window will not delete the view a
  // second time.
  delete view;
  view = nullptr;
  // With no view to measure the font, the sheet goes back to the fixed-pitch measure for the width
  // of a character.
  EXPECT_DOUBLE_EQ(sheet.CharUnitTwips(), FixedPitchMeasure().TextWidth("0", sheet.SheetFont()));
  sheet.SetText(2, 2, "still there");
  EXPECT_TRUE(sheet.SetActiveCell(3, 3));  // ends the edit without an editor to ask
  EXPECT_FALSE(sheet.IsEditing());
  EXPECT_EQ(sheet.DisplayText(2, 2), "still there");
}

TEST(SheetViewEmptyTest, AnEmptySheetShowsAndGrows) {
  Sheet sheet(0, 0);
  EventLog events;
  sheet.SetEvents(&events);
  SheetView view(sheet);
  view.resize(300, 200);
  view.show();
  QApplication::processEvents();
  view.setFocus();
  // There is no cell to edit or move to, so the typing, the arrow and the click must all come to
  // nothing.
  QTest::keyClick(&view, Qt::Key_A);
  QTest::keyClick(&view, Qt::Key_Down);
  QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
  EXPECT_EQ(view.Editor(), nullptr);
  sheet.SetColCount(3);
  sheet.SetRowCount(3);
  sheet.SetFrozen(1, 1);
  view.SyncNow();
  EXPECT_EQ(view.model()->rowCount(), 3);
  // Once there are cells, the sync gives Qt a current index on the first one.
  EXPECT_EQ(view.currentIndex(), view.sheetModel().IndexOf(1, 1));
  // Going from no cell to the first cell leaves nothing behind, so no leave may be raised.
  for (const std::string& e : events.log) EXPECT_EQ(e.rfind("leave", 0), std::string::npos) << e;
}

TEST_F(SheetViewTest, AWiderColumnDraggedByAPersonIsWiderInTheSheet) {
  const double before = sheet.ColWidth(2);
  // resizeSection raises the same sectionResized signal as a drag of the section's edge, so the
  // view takes it for the user's doing.
  view->horizontalHeader()->resizeSection(1, view->columnWidth(1) * 2);
  // The width passes through whole pixels on its way to the sheet, hence a tolerance here and one
  // of a pixel on the way back.
  EXPECT_NEAR(sheet.ColWidth(2), before * 2, 0.2);
  view->SyncNow();
  EXPECT_NEAR(view->columnWidth(1), view->PixelsFromTwips(sheet.ColWidthTwips(2)), 1);
}

TEST_F(SheetViewTest, ACodeMoveScrollsTheCellIntoView) {
  sheet.SetRowCount(2000);
  sheet.SetColCount(60);
  view->SyncNow();
  ASSERT_TRUE(sheet.SetActiveCell(50, 1500));
  const QRect cell = view->visualRect(Index(50, 1500));
  // contains asks for the whole cell, so one cut off at the edge of the viewport would fail.
  EXPECT_TRUE(view->viewport()->rect().contains(cell)) << cell.x() << "," << cell.y();
  EXPECT_EQ(QtCurrent(), std::make_pair(50, 1500));
}

// ---- Frozen rows and columns

class FrozenSheetViewTest : public SheetViewTest {
 protected:
  void SetUp() override {
    // The sheet gets its size and frozen cells before the base class builds the view, so the panes
    // are there from the first layout. SetFrozen takes rows first: 2 rows and 1 column.
    sheet.SetRowCount(500);
    sheet.SetColCount(40);
    sheet.SetFrozen(2, 1);
    SheetViewTest::SetUp();
  }
};

TEST_F(FrozenSheetViewTest, FrozenRowsAndColumnsStayInViewAnywhere) {
  QTableView* rows = view->FrozenRowsPane();
  QTableView* cols = view->FrozenColsPane();
  QTableView* corner = view->FrozenCornerPane();
  ASSERT_TRUE(rows->isVisible() && cols->isVisible() && corner->isVisible());
  view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
  view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->maximum() / 2);
  QApplication::processEvents();
  // Makes sure the main view really has scrolled away from the top; otherwise the pane checks
  // below would hold without any frozen rows at work.
  ASSERT_GT(view->rowAt(0), 100);

  const QRect vp = view->viewport()->geometry();
  // The rows pane lies over the top of the cells and shows rows 1 and 2, scrolled sideways with
  // the cells; the columns pane lies over the left and shows column 1 at every row.
  EXPECT_EQ(rows->geometry().top(), vp.top());
  EXPECT_EQ(rows->geometry().height(), view->rowHeight(0) + view->rowHeight(1));
  EXPECT_EQ(rows->rowAt(0), 0);
  EXPECT_EQ(rows->columnAt(0), view->columnAt(0));
  EXPECT_EQ(cols->geometry().left(), vp.left());
  EXPECT_EQ(cols->columnAt(0), 0);
  // Compared at mid-height, well clear of the frozen rows at the top, to show that the pane
  // scrolls down in step with the cells.
  EXPECT_EQ(cols->rowAt(cols->viewport()->height() / 2), view->rowAt(view->viewport()->height() / 2));
  EXPECT_EQ(corner->rowAt(0), 0);
  EXPECT_EQ(corner->columnAt(0), 0);

  // Wheel turns over a pane scroll the main view; the pane stays put.
  QWheelEvent wheel(QPointF(20, 5), rows->viewport()->mapToGlobal(QPoint(20, 5)), QPoint(), QPoint(0, 120),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(rows->viewport(), &wheel);
  EXPECT_EQ(rows->rowAt(0), 0);
  EXPECT_LT(view->verticalScrollBar()->value(), view->verticalScrollBar()->maximum());
}

TEST_F(FrozenSheetViewTest, CellsComeOutFromUnderTheFrozenPanes) {
  // Scrolled down, the row just below the frozen ones is the one asked for, not under them.
  ASSERT_TRUE(sheet.SetActiveCell(10, 300));
  ASSERT_TRUE(sheet.SetActiveCell(10, 299));
  const QRect cell = view->visualRect(Index(10, 299));
  // The panes cover the top of the viewport for the height of the first two rows, so a cell is
  // seen only if it starts at or below that line. The check on the left edge does the same for
  // column 1.
  EXPECT_GE(cell.top(), view->rowHeight(0) + view->rowHeight(1));
  ASSERT_TRUE(sheet.SetActiveCell(3, 299));
  EXPECT_GE(view->visualRect(Index(3, 299)).left(), view->columnWidth(0));
}

TEST_F(FrozenSheetViewTest, FrozenCellsAreClickedAndEditedInTheirPane) {
  view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
  QApplication::processEvents();
  QTableView* rows = view->FrozenRowsPane();
  // The main view is scrolled to the end, so this cell can only be clicked in the pane. The same
  // index serves there because the pane shows the same model.
  const QPoint at = rows->visualRect(Index(2, 1)).center();
  QTest::mouseClick(rows->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  EXPECT_EQ(Active(), std::make_pair(2, 1));
  Type("33");
  ASSERT_NE(view->Editor(), nullptr);
  // Placed in the main viewport, the editor would sit at the cell's scrolled-off position; as a
  // child of the pane's viewport it lies over the cell that was clicked.
  EXPECT_EQ(view->Editor()->parentWidget(), rows->viewport());
  EXPECT_TRUE(view->Editor()->isVisible());
  Key(Qt::Key_Return);
  EXPECT_EQ(sheet.Number(2, 1), 33);
  EXPECT_EQ(events.log, (Log{"leave 1 1 2 1", "mouseup 1 0", "changed 2 1"}));
}

// ---- Reading cells

// A facility-shaped sheet: 32,767 rows, 174 columns, numbers and texts in the first ten.
class BigSheetViewTest : public ::testing::Test {
 protected:
  BigSheetViewTest() : sheet(174, 32767) {
    sheet.SetFormat(Block::Cols(2, 6), CellFormat::Number(2, true));
    sheet.SetOverflow(true);
    sheet.SetFrozen(2, 1);
    // Fills columns 1 to 7 in every row and leaves 8 to 174 empty. Numbers differ from cell to
    // cell: row 10 in column 2 holds 10 * 1.5 + 2 = 17.
    for (int r = 1; r <= 32767; ++r) {
      sheet.SetText(1, r, "Store " + std::to_string(r));
      for (int c = 2; c <= 6; ++c) sheet.SetNumber(c, r, r * 1.5 + c);
      sheet.SetText(7, r, "A long description that runs on");
      if (r % 10 == 0) sheet.SetBackColor(Block::Rows(r, r), Rgb{230, 230, 230});
    }
  }

  // The cells a paint may read: those in view, one more row and column, and the frozen ones.
  long long Allowed(const SheetView& v) const {
    // With 20 rows and 8 columns in view, 2 frozen rows and 1 frozen column, the limit is 21 * 9 +
    // 2 * 9 + 1 * 21 + 2 = 230 reads. The cells have to fill the viewport, since rowAt and
    // columnAt give -1 beyond the last one.
    const QRect area = v.viewport()->rect();
    const int rows = v.rowAt(area.bottom()) - v.rowAt(0) + 1;
    const int cols = v.columnAt(area.right()) - v.columnAt(0) + 1;
    const int fr = sheet.FrozenRows();
    const int fc = sheet.FrozenCols();
    return static_cast<long long>(rows + 1) * (cols + 1) + fr * (cols + 1) + fc * (rows + 1) + fr * fc;
  }

  Sheet sheet;
};

TEST_F(BigSheetViewTest, APaintReadsOnlyTheCellsInView) {
  QWidget window;
  auto* view = new SheetView(sheet, &window);
  auto* layout = new QHBoxLayout(&window);
  layout->addWidget(view);
  window.resize(900, 600);
  window.show();
  QApplication::processEvents();
  window.grab();
  // Showing the sheet fits nothing to its contents.
  EXPECT_LE(view->sheetModel().CellReads(), 3 * Allowed(*view));

  QScrollBar* down = view->verticalScrollBar();
  QScrollBar* across = view->horizontalScrollBar();
  // Each pair is the vertical position and then the horizontal one; together they cover the start,
  // the middle and the far ends of the sheet.
  const std::pair<int, int> places[] = {{0, 0},
                                        {down->maximum() / 2, 0},
                                        {down->maximum(), 0},
                                        {down->maximum() / 3, across->maximum() / 2},
                                        {down->maximum(), across->maximum()}};
  for (const auto& [v, h] : places) {
    down->setValue(v);
    across->setValue(h);
    QApplication::processEvents();
    // Reset only after the scrolling has been worked off, so the count covers the one paint that
    // grab makes.
    view->sheetModel().ResetCellReads();
    window.grab();  // paints the main view and its frozen panes
    const long long reads = view->sheetModel().CellReads();
    // A paint that read nothing would pass the upper limit for the wrong reason.
    EXPECT_GT(reads, 0) << v << "," << h;
    EXPECT_LE(reads, Allowed(*view)) << v << "," << h;
  }
}

// A window's member sheet dies before the child view Qt deletes after it: the view lets go of
// the sheet while it is still whole and never reaches it again, a pending sync included.
TEST(SheetViewLifetime, AViewOutlivingItsSheetNeverReachesIt) {
  // Storage of the test's own lets it end the sheet's life while the bytes stay in reach.
  // Placement new needs memory aligned for a Sheet, hence alignas.
  alignas(Sheet) unsigned char storage[sizeof(Sheet)];
  Sheet* sheet = new (storage) Sheet(3, 4);
  QWidget window;
  auto* view = new SheetView(*sheet, &window);
  window.show();
  QApplication::processEvents();
  sheet->SetText(1, 1, "pending");  // a sync queued for the event loop
  // Called by hand because an object made by placement new is not deleted; its storage is a local
  // array.
  sheet->~Sheet();
  // Overwrites every byte, so a later read through the view would meet a filler pattern and not
  // old values that still look right.
  std::memset(storage, 0xA5, sizeof storage);  // what a freed sheet may hold
  EXPECT_EQ(view->sheetModel().rowCount(), 0);
  EXPECT_EQ(view->sheetModel().columnCount(), 0);
  EXPECT_FALSE(view->isVisible());
  // Runs the event loop with the sync from SetText still queued, which must now find no sheet to
  // read.
  QApplication::processEvents();
  window.grab();
  // The view's own destruction is part of the test: it too happens after the sheet's memory was
  // overwritten.
  delete view;
}

}  // namespace
}  // namespace tavri
