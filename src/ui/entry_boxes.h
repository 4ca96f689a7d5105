// The entry boxes of one window, each read through the rule stated beside it (base/entry_rule.h):
// the one way a window reads what is typed into a box. Tab, a click elsewhere, Enter and a click
// on OK read a box alike; a refused entry says so through the Ui, the box shows the value in force
// again, selected, and keeps the focus, and the window's command does not run. The value in force
// is what the box showed when it was added or last took an entry, or what the program put in it
// since (a text the user has not touched when the box takes the focus). Cancel, Escape and the
// close box read nothing. Each time the window is shown the focus is in its first box.
//
// The mechanism knows a box as the object it is, never by its derived type once it is going: a
// box being destroyed still sends its last events, and by then is a plain widget.
//
// In a window that is no dialog (a map window), where Escape closes nothing and the window stays
// after its cancel button (EXIT), Escape in a box puts its value in force back, selected, and
// leaving a box for the cancel button puts it back.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "base/entry_rule.h"

class QAbstractButton;
class QComboBox;
class QLineEdit;
class QWidget;

namespace tavri {

class Ui;

class EntryBoxes : public QObject {
 public:
  // A further check of an entry the rule takes, such as a limit that depends on other boxes or a
  // key that must name a record: the refusal, or empty.
  using Check = std::function<std::string(const std::string& text)>;

  // The window's command reading a box whose entry it judges against the model as it is read,
  // saying its refusal itself and leaving the box as its refusal has it (the dialog's own words,
  // an emptied box): false when it refused. The mechanism still reads the box on every key alike
  // and gives the focus back.
  using Judge = std::function<bool(const std::string& text)>;

  // A box's own correction at each key released (a page number that holds no page becomes 1): the
  // text the box is to hold, the same text when it stands.
  using Correct = std::function<std::string(const std::string& text)>;
  // A box the window checks at each change of its text (each key typed, a clearing), in its own
  // words: what the box shows after `text` (the text itself when it is taken). Every text the box
  // shows has been taken; a text put there by `Show` is taken as it is.
  using Typed = std::function<std::string(const std::string& text)>;

  EntryBoxes(QWidget* window, Ui& ui);

  // `rule` is a constant of the core that outlives the window: the box is read by that very rule,
  // which the entry inventory checks.
  void Add(QLineEdit* box, const EntryRule& rule, Check check = {});
  void AddJudged(QLineEdit* box, const EntryRule& rule, Judge judge);
  // A box whose Enter and Tab hand its text to the window's command and keep the focus in it, for
  // the next entry (the graph window's one entry row, with nothing to move on to).
  void AddSubmitted(QLineEdit* box, const EntryRule& rule, Judge judge);
  // A box read at each key released as well: what `correct` makes of the text replaces it, selected
  // so that the next key replaces it, and becomes the value in force, without a word.
  void AddCorrected(QLineEdit* box, const EntryRule& rule, Correct correct);
  // An editable list read as a box: the text typed into it (a chain's name), which the window's
  // judge takes or refuses; the list is the widget that holds the focus and takes the keys.
  void AddList(QComboBox* list, const EntryRule& rule, Judge judge);
  void AddTyped(QLineEdit* box, const EntryRule& rule, Typed typed);
  // Enter in `box`, its entry taken, moves the focus on to `next`, as Tab would.
  void EnterMovesTo(QLineEdit* box, QWidget* next);
  // The buttons that leave without judging (Cancel): the focus going to one reads no box.
  void AddCancel(QAbstractButton* button);
  // The button Enter in a box presses once the box has taken its entry, in a window with no
  // default button (its grid takes Enter for its cells).
  void EnterPresses(QAbstractButton* button);
  // The box is read at each change the user makes to its text as well, so that a setting which
  // follows the box while it is typed into never holds what the box refuses.
  void ReadEachEdit(QLineEdit* box);
  // The box that takes the focus each time the window is shown; the first added unless named.
  // Null: the window opens with the focus where it puts it (a list before its boxes). A control
  // that is no box of the mechanism (a file name any text names) takes it as a box would.
  void OpenIn(QWidget* control);

  // A text the program puts in a box, which becomes its value in force.
  void Show(QLineEdit* box, const QString& text);
  // Reads one box; refused: the message, the value in force, the focus. True when taken.
  bool Read(QLineEdit* box);
  // What OK and Enter do first: reads every box in the order added and stops at the first refused.
  bool ReadAll();
  // Refuses a taken entry for a reason beyond the boxes' rules (a margin pair that leaves no
  // page): the message, `box` back to its value in force, the focus in it.
  void Refuse(QLineEdit* box, const std::string& message);
  // After the window's command refused what `box` holds and said so itself: the focus in the box,
  // its text selected, once the move under way is done, so that what is typed next goes there. (A
  // text a rule keeps in the box to be shortened is not selected: the next key edits it.)
  void Back(QLineEdit* box);

  QString InForce(const QLineEdit* box) const;
  // False while a refusal met on the way out of a box is giving the focus back: the press that
  // took the focus (a click on a button) runs no command.
  bool Settled() const { return !settling_; }
  // True while a box is read as the focus leaves it: a focus the window's command moves then waits
  // until that move is over, or the move would end elsewhere.
  bool Leaving() const { return leaving_; }
  // The rule a box is read by, or null when it has none: the entry inventory reads it.
  static const EntryRule* RuleOf(const QLineEdit* box);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  enum class PutRightAt { KeyReleased, EachChange };
  struct Box {
    const QObject* key = nullptr;  // the box as an object, to know it by in its last events
    QLineEdit* box = nullptr;
    const QObject* list = nullptr;  // the editable list the box is the text of, which takes its keys
    const EntryRule* rule = nullptr;
    Check check;
    Judge judge;
    bool submits = false;  // Enter and Tab hand the text on and keep the focus
    // A correction or a window's check as typed: what the box is to show after the text it holds.
    std::function<std::string(const std::string& text)> putRight;
    PutRightAt putRightAt = PutRightAt::KeyReleased;
    QWidget* next = nullptr;  // where Enter moves the focus once the entry is taken; null: it stays
    QString inForce;
  };
  Box* Find(const QObject* box);
  void Forget(const QObject* gone);
  // Back, the text selected or left as it stands with the cursor where it was.
  void GiveBack(QLineEdit* box, bool select);
  bool LeavesForCancel() const;
  void FocusFirst();
  using PutRight = std::function<std::string(const std::string& text)>;
  // A box whose text is put right as it is typed, with every key released or every change.
  void AddPutRight(QLineEdit* box, const EntryRule& rule, PutRight putRight, PutRightAt at);
  // What `putRight` makes of the text replaces it, selected, and is the value in force.
  void PutRightNow(Box& b);

  QWidget* window_;
  Ui& ui_;
  std::deque<Box> boxes_;
  std::vector<const QObject*> cancels_;
  QPointer<QAbstractButton> enterPresses_;
  const QObject* first_ = nullptr;
  QPointer<QWidget> firstControl_;  // OpenIn's control when it is no box
  bool opensInABox_ = true;
  bool refusing_ = false;        // a refusal's message is up: the focus it takes reads nothing
  bool leaving_ = false;         // a box is read as the focus leaves it
  bool leavingByClick_ = false;  // ... for a control clicked: its press is still to come
  bool settling_ = false;        // a refusal's focus is on its way back: OK waits
  bool showing_ = false;         // the mechanism itself puts a text in a box
  bool movingOn_ = false;        // Enter moves the focus on from a box it has read
  bool reselect_ = false;        // shown: the first activation selects the first box again
};

}  // namespace tavri
