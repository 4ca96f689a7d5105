/*
 * Drives a Sheet through its public calls and checks which listener calls come out, in which order
 * and with which numbers. The Recorder turns each event into a line of text and tests compare the
 * whole list, so a surplus event fails as surely as a missing one. FakeView stands in for the
 * editor on the screen: the sheet asks it for the typed text when a move or a loss of focus ends
 * an edit, whereas CommitEdit is handed the text. The fixture tests share one prepared 5 by 5
 * layout; the copy and observer tests build their own sheets.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/sheet.h"

namespace tavri {
namespace {

// Every event as a line of text, in order; LeaveCell refuses while `refuse` says so.
class Recorder : public SheetEvents {
 public:
  void BlockSelected(int c1, int r1, int c2, int r2) override { Log("BlockSelected " + Nums({c1, r1, c2, r2})); }
  // The line is logged before the hook runs, so whatever the hook causes is listed after its own
  // event.
  void CellChanged(int c, int r) override {
    Log("CellChanged " + Nums({c, r}));
    if (onChange) onChange(c, r);
  }
  // `refuse` is read after the hook has run, so a hook that sets it decides the very call it was
  // run from.
  bool LeaveCell(int c, int r, int newC, int newR) override {
    Log("LeaveCell " + Nums({c, r, newC, newR}));
    if (onLeave) onLeave(c, r);
    return refuse;
  }
  void MouseUp(int button, int shift) override { Log("MouseUp " + Nums({button, shift})); }
  // Only column 33 of row 0 has a tip; anything else gets a default TextTip, whose `show` is
  // false.
  TextTip TextTipRequest(int c, int r) override {
    Log("TextTip " + Nums({c, r}));
    if (c == 33 && r == 0) return {true, "1-std 2-mkt 3-spcl", 1440};
    return {};
  }
  void GotFocus() override { Log("GotFocus"); }
  void LostFocus() override { Log("LostFocus"); }

  std::vector<std::string> log;
  bool refuse = false;
  std::function<void(int, int)> onChange;
  std::function<void(int, int)> onLeave;

 private:
  // {3, 2, -1, -1} becomes "3 2 -1 -1": a space goes before each number but the first, since `s`
  // is empty only then.
  static std::string Nums(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s += (s.empty() ? "" : " ") + std::to_string(v);
    return s;
  }
  void Log(std::string line) { log.push_back(std::move(line)); }
};

// The view's side: an editor holding `text`, and what the sheet asked of it.
class FakeView : public SheetObserver {
 public:
  // The count tells a test how often the sheet fetched the text itself.
  std::string EditorText() override {
    ++textRequests;
    return text;
  }
  void EditorClosed() override { ++closed; }
  void ScrollIntoView(int c, int r) override { scrolledTo = {c, r}; }
  void FocusRequested() override { ++focusRequests; }
  void SheetGone() override { ++gone; }

  std::string text;
  int gone = 0;
  int textRequests = 0;
  int closed = 0;
  int focusRequests = 0;
  std::pair<int, int> scrolledTo{0, 0};
};

class SheetEventsTest : public ::testing::Test {
 protected:
  // Column 1 stays plain, 2 takes numbers from 1 to 99 with two decimals, 3 takes text of up to
  // four characters, 4 holds check boxes and 5 is locked. FocusIn raises GotFocus, so the log is
  // cleared last and a test starts with the focus and an empty log.
  void SetUp() override {
    sheet.SetFormat(Block::Cols(2, 2), CellFormat::Number(2, false, 1, 99));
    sheet.SetFormat(Block::Cols(3, 3), CellFormat::Text(4));
    sheet.SetFormat(Block::Cols(4, 4), CellFormat::CheckBox());
    sheet.SetLocked(Block::Cols(5, 5), true);
    sheet.SetNumber(2, 1, 50);
    sheet.SetEvents(&events);
    sheet.SetObserver(&view);
    sheet.FocusIn();
    events.log.clear();
  }

  // A person puts the cursor on (c, r) and types `text` into it.
  void Type(int c, int r, const std::string& text) {
    // Getting to the cell can raise LeaveCell for the one left behind, hence the clearing at the
    // end. The text only waits in `view`; nothing reaches the cell until the edit is committed.
    ASSERT_TRUE(sheet.UserMoveTo(c, r));
    ASSERT_TRUE(sheet.BeginEdit());
    view.text = text;
    events.log.clear();
  }

  using Log = std::vector<std::string>;
  // The listeners before the sheet: they outlive it, which tells the view it goes.
  Recorder events;
  FakeView view;
  Sheet sheet{5, 5};
};

// Four writes but one event: the typed commit is reported, while SetText, SetNumber and PasteText
// change cells silently.
TEST_F(SheetEventsTest, TypingRaisesCellChangedOnceAndProgramWritesNone) {
  Type(1, 1, "new");
  EXPECT_EQ(sheet.CommitEdit("new"), EditOutcome::Accepted);
  EXPECT_EQ(sheet.DisplayText(1, 1), "new");
  EXPECT_FALSE(sheet.IsEditing());
  sheet.SetText(1, 2, "by code");
  sheet.SetNumber(2, 2, 7);
  sheet.PasteText("pasted");
  EXPECT_EQ(events.log, (Log{"CellChanged 1 1"}));
}

TEST_F(SheetEventsTest, AMoveCommitsThenLeavesThenMoves) {
  Type(1, 1, "x");
  // No CommitEdit here: the move itself fetches "x" from the view, stores it, reports the change
  // and only then asks to leave.
  ASSERT_TRUE(sheet.UserMoveTo(1, 2));
  EXPECT_EQ(events.log, (Log{"CellChanged 1 1", "LeaveCell 1 1 1 2"}));
  EXPECT_EQ(sheet.ActiveRow(), 2);
  EXPECT_EQ(view.closed, 1);
  EXPECT_EQ(view.scrolledTo, std::make_pair(1, 2));
}

TEST_F(SheetEventsTest, AnUnchangedEditRaisesNothing) {
  sheet.SetText(1, 1, "same");
  Type(1, 1, "same");
  EXPECT_EQ(sheet.CommitEdit("same"), EditOutcome::Accepted);
  // The cell holds 50 and shows "50.00", so typing the shown text back is no change.
  Type(2, 1, "50.00");
  EXPECT_EQ(sheet.CommitEdit("50.00"), EditOutcome::Accepted);
  EXPECT_TRUE(events.log.empty());
}

// A refusal is not remembered: the second try raises LeaveCell again, and this time the cursor
// moves.
TEST_F(SheetEventsTest, ARefusingLeaveCellHoldsTheCursorOnce) {
  events.refuse = true;
  EXPECT_FALSE(sheet.UserMoveTo(2, 1));
  EXPECT_EQ(sheet.ActiveCol(), 1);
  events.refuse = false;
  EXPECT_TRUE(sheet.UserMoveTo(2, 1));
  EXPECT_EQ(sheet.ActiveCol(), 2);
  EXPECT_EQ(events.log, (Log{"LeaveCell 1 1 2 1", "LeaveCell 1 1 2 1"}));
}

// The focus goes to no other cell, so LeaveCell gets -1 -1 as its target.
TEST_F(SheetEventsTest, FocusLossCommitsLeavesWithMinusOnesThenLosesFocus) {
  Type(3, 2, "abc");
  events.refuse = true;  // refusing cannot keep the focus
  sheet.FocusOut();
  EXPECT_EQ(events.log, (Log{"CellChanged 3 2", "LeaveCell 3 2 -1 -1", "LostFocus"}));
  EXPECT_FALSE(sheet.HasFocus());
  EXPECT_EQ(view.textRequests, 1);
  sheet.FocusOut();  // no second loss
  EXPECT_EQ(events.log.size(), 3u);
  // The first FocusIn adds the fourth line; the second finds the focus already there and adds
  // none.
  sheet.FocusIn();
  sheet.FocusIn();
  EXPECT_EQ(events.log.back(), "GotFocus");
  EXPECT_EQ(events.log.size(), 4u);
}

TEST_F(SheetEventsTest, ANumberOutsideTheBoundsKeepsTheEditorOpenForAPerson) {
  Type(2, 1, "150");
  EXPECT_EQ(sheet.CommitEdit("150"), EditOutcome::Refused);
  EXPECT_TRUE(sheet.IsEditing());
  // The view still holds "150", so the commit fails before LeaveCell is raised and the log stays
  // empty.
  EXPECT_FALSE(sheet.UserMoveTo(2, 2));  // the arrow key does not leave either
  EXPECT_EQ(sheet.ActiveRow(), 1);
  EXPECT_EQ(sheet.CommitEdit("not a number"), EditOutcome::Refused);
  EXPECT_TRUE(events.log.empty());
  EXPECT_EQ(sheet.Number(2, 1), 50);
  // 9.5 lies within 1 to 99 and differs from the stored 50, so it is taken and reported.
  EXPECT_EQ(sheet.CommitEdit("9.5"), EditOutcome::Accepted);
  EXPECT_EQ(events.log, (Log{"CellChanged 2 1"}));
}

// Neither a loss of focus nor a move by code can be held up by a bad number. 0 is below the lower
// bound and 100 above the upper one, so both are thrown away: the cell keeps 50, no CellChanged is
// raised, and the editor closes each time.
TEST_F(SheetEventsTest, ANumberOutsideTheBoundsIsDroppedOnFocusLossOrByCode) {
  Type(2, 1, "0");
  sheet.FocusOut();
  EXPECT_EQ(events.log, (Log{"LeaveCell 2 1 -1 -1", "LostFocus"}));
  EXPECT_EQ(sheet.Number(2, 1), 50);
  EXPECT_FALSE(sheet.IsEditing());

  sheet.FocusIn();
  Type(2, 1, "100");
  ASSERT_TRUE(sheet.SetActiveCell(2, 3));
  EXPECT_EQ(events.log, (Log{"LeaveCell 2 1 2 3"}));
  EXPECT_EQ(sheet.Number(2, 1), 50);
  EXPECT_EQ(view.closed, 2);
}

TEST_F(SheetEventsTest, AMoveByCodeCommitsTheViewsEditorSynchronously) {
  Type(1, 3, "typed");
  ASSERT_TRUE(sheet.SetActiveCell(4, 4));
  // The text was fetched before SetActiveCell returned, so the caller can read the new value
  // straight away.
  EXPECT_EQ(view.textRequests, 1);
  EXPECT_EQ(sheet.DisplayText(1, 3), "typed");
  EXPECT_EQ(events.log, (Log{"CellChanged 1 3", "LeaveCell 1 3 4 4"}));
  // Making the active cell active again still ends an edit, but leaves no cell.
  sheet.SetActiveCell(3, 3);
  ASSERT_TRUE(sheet.BeginEdit());
  view.text = "zz";
  events.log.clear();
  ASSERT_TRUE(sheet.SetActiveCell(3, 3));
  EXPECT_EQ(events.log, (Log{"CellChanged 3 3"}));
}

TEST_F(SheetEventsTest, AHandlerThatSendsTheCursorBack) {
  // The facility grid's way with a rejected cell: refuse the move, then make the cell active
  // again and take the focus; nothing may loop.
  Type(1, 2, "bad");
  bool errorPending = true;
  // The hook acts only once: the flag is cleared before SetActiveCell, so a nested call could not
  // start it over. Setting `refuse` here already refuses the move in progress.
  events.onLeave = [&](int c, int r) {
    if (!errorPending) return;
    errorPending = false;
    events.refuse = true;
    sheet.SetActiveCell(c, r);
    sheet.GiveFocus();
  };
  EXPECT_FALSE(sheet.UserMoveTo(1, 3));
  EXPECT_EQ(sheet.ActiveRow(), 2);
  EXPECT_EQ(view.focusRequests, 1);
  events.refuse = false;
  EXPECT_TRUE(sheet.UserMoveTo(1, 3));
  // "bad" was committed on the first try and no edit is open on the second, so CellChanged stands
  // only once.
  EXPECT_EQ(events.log, (Log{"CellChanged 1 2", "LeaveCell 1 2 1 3", "LeaveCell 1 2 1 3"}));
}

// The typed text must be stored before CellChanged is raised, or it would overwrite what the
// handler wrote. The handler's SetText raises no event of its own, so it does not call itself
// again.
TEST_F(SheetEventsTest, AChangeHandlerMayRewriteTheCell) {
  events.onChange = [&](int c, int r) { sheet.SetText(c, r, ""); };
  Type(1, 1, "rejected");
  ASSERT_TRUE(sheet.UserMoveTo(2, 1));
  EXPECT_TRUE(sheet.IsEmpty(1, 1));
  EXPECT_EQ(sheet.ActiveCol(), 2);
}

// The view still holds "typed" after the cancel, but with no edit open the move does not store it.
TEST_F(SheetEventsTest, EscapeRevertsWithoutEvents) {
  Type(1, 1, "typed");
  sheet.CancelEdit();
  EXPECT_FALSE(sheet.IsEditing());
  ASSERT_TRUE(sheet.UserMoveTo(1, 2));
  EXPECT_TRUE(sheet.IsEmpty(1, 1));
  EXPECT_EQ(events.log, (Log{"LeaveCell 1 1 1 2"}));
}

// The editor starts with the rounded 12.35, yet giving that back keeps the full 12.345678.
// Thousands separators are left out of the editor's text: 1234567, not 1,234,567.
TEST_F(SheetEventsTest, TheEditorStartsWithTheValueAndGivingItBackChangesNothing) {
  sheet.SetNumber(2, 2, 12.345678);
  sheet.SetFormat(Block::Cell(1, 1), CellFormat::Number(0, true));
  sheet.SetNumber(1, 1, 1234567);
  sheet.SetText(3, 3, "abc");
  EXPECT_EQ(sheet.EditText(2, 2), "12.35");
  EXPECT_EQ(sheet.EditText(1, 1), "1234567");
  EXPECT_EQ(sheet.EditText(3, 3), "abc");
  EXPECT_EQ(sheet.EditText(1, 4), "");
  Type(2, 2, "12.35");
  ASSERT_TRUE(sheet.UserMoveTo(2, 3));
  EXPECT_EQ(sheet.Number(2, 2), 12.345678);
  EXPECT_EQ(events.log, (Log{"LeaveCell 2 2 2 3"}));
}

// Text that is too long is cut, not refused: eight characters typed into column 3 leave four.
TEST_F(SheetEventsTest, TypedTextIsCutToTheMaximumLength) {
  Type(3, 1, "abcdefgh");
  sheet.CommitEdit("abcdefgh");
  EXPECT_EQ(sheet.DisplayText(3, 1), "abcd");
}

TEST_F(SheetEventsTest, NoEditorInLockedFormulaStaticOrCheckBoxCells) {
  sheet.SetFormula(Block::Cell(1, 5), "B#");
  sheet.SetFormat(Block::Cell(2, 5), CellFormat::Static());
  // In this order: the locked column, the formula cell, the static cell and the check box column.
  // The cursor may stand on each of them; only editing is refused.
  for (auto [c, r] : {std::pair{5, 1}, {1, 5}, {2, 5}, {4, 1}}) {
    ASSERT_TRUE(sheet.SetActiveCell(c, r));
    EXPECT_FALSE(sheet.BeginEdit()) << c << "," << r;
  }
  EXPECT_EQ(sheet.CommitEdit("x"), EditOutcome::NotEditing);
}

// An untouched box goes to 1 on the first click and to 0 on the next, and each click is reported.
// A cell of another kind answers false.
TEST_F(SheetEventsTest, CheckBoxesToggleByClick) {
  ASSERT_TRUE(sheet.UserMoveTo(4, 2));
  events.log.clear();
  EXPECT_TRUE(sheet.ToggleCheckBox());
  EXPECT_EQ(sheet.DisplayText(4, 2), "1");
  EXPECT_TRUE(sheet.ToggleCheckBox());
  EXPECT_EQ(sheet.DisplayText(4, 2), "0");
  EXPECT_EQ(events.log, (Log{"CellChanged 4 2", "CellChanged 4 2"}));
  ASSERT_TRUE(sheet.UserMoveTo(1, 2));
  EXPECT_FALSE(sheet.ToggleCheckBox());
}

// Corners are put in order, so 3 4 1 2 is reported as 1 2 3 4, and -1 stands for the open side of
// whole rows or columns. With `true` a block joins the selection; with `false` it replaces it,
// which takes the count from 3 to 1.
TEST_F(SheetEventsTest, BlocksAreSelectedInOrder) {
  sheet.UserSelectBlock(Block::Range(3, 4, 1, 2), false);
  sheet.UserSelectBlock(Block::Cols(2, 2), true);
  sheet.UserSelectBlock(Block::Rows(5, 5), true);
  EXPECT_EQ(events.log, (Log{"BlockSelected 1 2 3 4", "BlockSelected 2 -1 2 -1", "BlockSelected -1 5 -1 5"}));
  EXPECT_EQ(sheet.Selections().size(), 3u);
  sheet.UserSelectBlock(Block::Cell(1, 1), false);
  EXPECT_EQ(sheet.Selections().size(), 1u);
}

TEST_F(SheetEventsTest, MouseUpAndTextTips) {
  sheet.MouseUp(kMouseRight, kShiftKey);
  const TextTip none = sheet.RequestTextTip(2, 0);
  // Column 33 lies beyond the fixture's five columns, so the sheet is widened first.
  sheet.SetColCount(40);
  const TextTip tip = sheet.RequestTextTip(33, 0);
  EXPECT_EQ(events.log, (Log{"MouseUp 2 1", "TextTip 2 0", "TextTip 33 0"}));
  EXPECT_FALSE(none.show);
  EXPECT_TRUE(tip.show);
  EXPECT_EQ(tip.text, "1-std 2-mkt 3-spcl");
  EXPECT_EQ(tip.widthTwips, 1440);
}

TEST(SheetObserverTest, ASheetTellsItsObserverWhenItGoesAndAMovedFromSheetTellsNobody) {
  FakeView view;
  {
    auto sheet = std::make_unique<Sheet>(2, 2);
    sheet->SetObserver(&view);
    // The observer goes along with the move, so destroying the emptied source reports nothing and
    // only the end of `moved` counts.
    Sheet moved(std::move(*sheet));
    sheet.reset();
    EXPECT_EQ(view.gone, 0);
  }
  EXPECT_EQ(view.gone, 1);
  FakeView detached;
  {
    Sheet sheet(1, 1);
    sheet.SetObserver(&detached);
    sheet.SetObserver(nullptr);
  }
  EXPECT_EQ(detached.gone, 0);
}

TEST(SheetCopyTest, ACopyTakesTheOtherSheetAndKeepsItsOwnListeners) {
  Sheet from(3, 4);
  from.SetText(2, 3, "copied");
  from.SetBold(Block::Cell(1, 1), true);
  from.SetColWidth(2, 17);
  from.SetActiveCell(3, 4);
  from.Print().marginTop = 99;
  // The listeners before the sheet they listen to: they outlive it.
  FakeView view;
  std::vector<std::string> events;
  // Only CellChanged is overridden; the other events fall to the defaults of SheetEvents.
  struct Recorder : SheetEvents {
    std::vector<std::string>* log;
    void CellChanged(int c, int r) override {
      log->push_back("changed " + std::to_string(c) + " " + std::to_string(r));
    }
  } recorder;
  recorder.log = &events;
  Sheet to(1, 1);
  to.SetObserver(&view);
  to.SetEvents(&recorder);
  to.FocusIn();
  // The edit is left open on purpose: CopyFrom has to close it, as the cell under it is replaced.
  ASSERT_TRUE(to.BeginEdit());
  to.CopyFrom(from);
  EXPECT_FALSE(to.IsEditing());
  EXPECT_EQ(view.closed, 1);
  EXPECT_EQ(to.ColCount(), 3);
  EXPECT_EQ(to.RowCount(), 4);
  EXPECT_EQ(to.DisplayText(2, 3), "copied");
  EXPECT_TRUE(to.Style(1, 1).font.bold);
  EXPECT_EQ(to.ColWidth(2), from.ColWidth(2));
  EXPECT_EQ(to.ActiveCol(), 3);
  EXPECT_EQ(to.Print().marginTop, 99);
  // The copy raises its own events, to its own listeners; the other sheet is untouched.
  ASSERT_TRUE(to.UserMoveTo(1, 2));
  ASSERT_TRUE(to.BeginEdit());
  EXPECT_EQ(to.CommitEdit("x"), EditOutcome::Accepted);
  // One line in all, so the copy itself raised no CellChanged.
  EXPECT_EQ(events, std::vector<std::string>{"changed 1 2"});
  EXPECT_TRUE(from.IsEmpty(1, 2));
}

// With no observer there is nobody to ask for the typed text, so the edit ends without a write and
// the move goes on.
TEST_F(SheetEventsTest, WithoutAViewAnOpenEditEndsUnchanged) {
  sheet.SetObserver(nullptr);
  ASSERT_TRUE(sheet.BeginEdit());
  ASSERT_TRUE(sheet.SetActiveCell(1, 2));
  EXPECT_FALSE(sheet.IsEditing());
  EXPECT_TRUE(sheet.IsEmpty(1, 1));
  EXPECT_EQ(events.log, (Log{"LeaveCell 1 1 1 2"}));
}

// Data cells run from 1 to 5 both ways; column 0 and anything past 5 are turned down before
// LeaveCell is raised.
TEST_F(SheetEventsTest, MovesOutsideTheDataCellsAreRefusedSilently) {
  EXPECT_FALSE(sheet.UserMoveTo(0, 1));
  EXPECT_FALSE(sheet.SetActiveCell(6, 1));
  EXPECT_FALSE(sheet.SetActiveCell(1, 6));
  EXPECT_TRUE(events.log.empty());
}

}  // namespace
}  // namespace tavri
