#include "ui/entry_boxes.h"

#include <algorithm>
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <QWidget>

#include "base/ui.h"
#include "ui/key_focus_reasons.h"

namespace tavri {

namespace {

constexpr char kRuleProperty[] = "entryRule";

// Eats the next mouse press of any widget but one, installed on the application: the click that
// took the focus from a box its refusal gives it back to opens no list and presses nothing there.
class PressSwallower : public QObject {
 public:
  PressSwallower(QObject* parent, const QObject* spared) : QObject(parent), spared_(spared) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const bool press = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
    if (press && watched != spared_ && watched->isWidgetType()) {
      qApp->removeEventFilter(this);
      deleteLater();
      return true;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  const QObject* spared_;
};

bool IsEnter(const QEvent* e) {
  if (e->type() != QEvent::KeyPress) return false;
  const int key = static_cast<const QKeyEvent*>(e)->key();
  return key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool IsTab(const QEvent* e) {
  if (e->type() != QEvent::KeyPress) return false;
  const auto* key = static_cast<const QKeyEvent*>(e);
  return (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) &&
         !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

bool IsEscape(const QEvent* e) {
  return e->type() == QEvent::KeyPress && static_cast<const QKeyEvent*>(e)->key() == Qt::Key_Escape;
}

// A masked box holds its separators when emptied ("." for "0.00"): that is a blank.
std::string EntryText(const QLineEdit& box) {
  const QString text = box.text();
  if (!box.inputMask().isEmpty() &&
      std::none_of(text.begin(), text.end(), [](QChar c) { return c.isLetterOrNumber(); }))
    return {};
  return text.toStdString();
}

}  // namespace

EntryBoxes::EntryBoxes(QWidget* window, Ui& ui) : QObject(window), window_(window), ui_(ui) {
  window->installEventFilter(this);
}

void EntryBoxes::AddJudged(QLineEdit* box, const EntryRule& rule, Judge judge) {
  Add(box, rule);
  boxes_.back().judge = std::move(judge);
}

void EntryBoxes::AddSubmitted(QLineEdit* box, const EntryRule& rule, Judge judge) {
  AddJudged(box, rule, std::move(judge));
  boxes_.back().submits = true;
}

void EntryBoxes::AddCorrected(QLineEdit* box, const EntryRule& rule, Correct correct) {
  AddPutRight(box, rule, std::move(correct), PutRightAt::KeyReleased);
}

void EntryBoxes::AddTyped(QLineEdit* box, const EntryRule& rule, Typed typed) {
  AddPutRight(box, rule, std::move(typed), PutRightAt::EachChange);
}

void EntryBoxes::AddPutRight(QLineEdit* box, const EntryRule& rule, PutRight putRight, PutRightAt at) {
  Add(box, rule);
  boxes_.back().putRight = std::move(putRight);
  boxes_.back().putRightAt = at;
  if (at != PutRightAt::EachChange) return;
  // Every change of the text counts, a key's or a clearing's; the texts the mechanism itself puts
  // there (Show, a text put back) are taken as they are.
  QPointer<QObject> key = box;
  connect(box, &QLineEdit::textChanged, this, [this, key] {
    if (Box* b = key && !showing_ ? Find(key) : nullptr) PutRightNow(*b);
  });
}

void EntryBoxes::PutRightNow(Box& b) {
  const QString typed = b.box->text();
  const QString shown = QString::fromStdString(b.putRight(typed.toStdString()));
  if (shown != typed) {
    showing_ = true;
    b.box->setText(shown);
    showing_ = false;
    // Selected, so that what is typed next replaces the text put back instead of running on.
    b.box->setFocus(Qt::OtherFocusReason);
    b.box->selectAll();
  }
  b.inForce = b.box->text();
}

void EntryBoxes::EnterMovesTo(QLineEdit* box, QWidget* next) {
  if (Box* b = Find(box)) b->next = next;
}

void EntryBoxes::Add(QLineEdit* box, const EntryRule& rule, Check check) {
  Box& added = boxes_.emplace_back();
  added.key = box;
  added.box = box;
  added.rule = &rule;
  added.check = std::move(check);
  added.inForce = box->text();
  box->setProperty(kRuleProperty, QVariant::fromValue(static_cast<void*>(const_cast<EntryRule*>(&rule))));
  box->installEventFilter(this);
  if (!first_) first_ = box;
  // Forgotten by its object alone: by the time this is sent the box is no line edit any more.
  connect(box, &QObject::destroyed, this, [this](QObject* gone) { Forget(gone); });
}

void EntryBoxes::AddList(QComboBox* list, const EntryRule& rule, Judge judge) {
  QLineEdit* box = list->lineEdit();
  AddJudged(box, rule, std::move(judge));
  // The list takes the focus and the keys for its text, and hands them on to it directly.
  box->removeEventFilter(this);
  boxes_.back().list = list;
  list->installEventFilter(this);
  connect(list, &QObject::destroyed, this, [this](QObject* gone) { Forget(gone); });
}

void EntryBoxes::Forget(const QObject* gone) {
  boxes_.erase(
      std::remove_if(boxes_.begin(), boxes_.end(), [gone](const Box& b) { return b.key == gone || b.list == gone; }),
      boxes_.end());
  if (first_ == gone) first_ = boxes_.empty() ? nullptr : boxes_.front().key;
}

void EntryBoxes::AddCancel(QAbstractButton* button) { cancels_.push_back(button); }

void EntryBoxes::EnterPresses(QAbstractButton* button) { enterPresses_ = button; }

void EntryBoxes::ReadEachEdit(QLineEdit* box) {
  connect(box, &QLineEdit::textEdited, this, [this, box] {
    if (!refusing_) Read(box);
  });
}

void EntryBoxes::OpenIn(QWidget* control) {
  first_ = control;
  firstControl_ = Find(control) ? nullptr : control;
  opensInABox_ = control != nullptr;
}

EntryBoxes::Box* EntryBoxes::Find(const QObject* box) {
  for (Box& b : boxes_)
    if (b.key == box || (b.list && b.list == box)) return &b;
  return nullptr;
}

void EntryBoxes::Show(QLineEdit* box, const QString& text) {
  showing_ = true;
  box->setText(text);
  showing_ = false;
  if (Box* b = Find(box)) b->inForce = box->text();
}

QString EntryBoxes::InForce(const QLineEdit* box) const {
  for (const Box& b : boxes_)
    if (b.key == box) return b.inForce;
  return {};
}

const EntryRule* EntryBoxes::RuleOf(const QLineEdit* box) {
  return static_cast<const EntryRule*>(box->property(kRuleProperty).value<void*>());
}

void EntryBoxes::Back(QLineEdit* box) { GiveBack(box, true); }

void EntryBoxes::GiveBack(QLineEdit* box, bool select) {
  if (select) box->selectAll();
  box->setFocus(Qt::OtherFocusReason);
  // A refusal met on the way out of the box gets the focus back once the move under way is done;
  // until then the press that moved the focus (a click on OK) runs no command.
  QPointer<QObject> swallower;
  if (leaving_) settling_ = true;
  if (leaving_ && leavingByClick_) {
    auto* s = new PressSwallower(this, box);
    qApp->installEventFilter(s);
    swallower = s;
  }
  QPointer<QObject> back = box;
  QTimer::singleShot(0, this, [this, back, select, swallower] {
    if (swallower) {
      qApp->removeEventFilter(swallower);
      swallower->deleteLater();
    }
    settling_ = false;
    Box* b = back ? Find(back) : nullptr;
    if (b && b->box->isVisible()) {
      b->box->setFocus(Qt::OtherFocusReason);
      if (select) b->box->selectAll();
    }
  });
}

void EntryBoxes::Refuse(QLineEdit* box, const std::string& message) {
  Box* b = Find(box);
  refusing_ = true;
  ui_.MsgBox(message);
  refusing_ = false;
  const bool putBack = b && !b->rule->keepsRefused;
  if (putBack) box->setText(b->inForce);
  GiveBack(box, putBack || !b);
}

bool EntryBoxes::Read(QLineEdit* box) {
  Box* b = Find(box);
  if (!b) return true;
  const std::string text = EntryText(*box);
  std::string refusal = EntryRefusal(*b->rule, text);
  if (refusal.empty() && b->check) refusal = b->check(text);
  if (!refusal.empty()) {
    Refuse(box, refusal);
    return false;
  }
  if (b->judge && !b->judge(text)) {
    Back(box);
    return false;
  }
  b->inForce = box->text();
  return true;
}

bool EntryBoxes::ReadAll() {
  if (settling_) return false;
  // The box with the focus first: Enter on the default button takes no focus away from it.
  for (Box& b : boxes_)
    if (b.box->hasFocus() && !Read(b.box)) return false;
  for (Box& b : boxes_)
    if (b.box->isEnabled() && !Read(b.box)) return false;
  return true;
}

bool EntryBoxes::LeavesForCancel() const {
  const QObject* to = QApplication::focusWidget();
  return std::find(cancels_.begin(), cancels_.end(), to) != cancels_.end();
}

void EntryBoxes::FocusFirst() {
  if (!opensInABox_) return;
  if (firstControl_ && firstControl_->isEnabled() && firstControl_->isVisibleTo(window_)) {
    firstControl_->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(firstControl_.data())) edit->selectAll();
    return;
  }
  // The box named first, else the first box the window shows and takes entries in now.
  auto takes = [this](const Box& b) { return b.box->isEnabled() && b.box->isVisibleTo(window_); };
  Box* b = Find(first_);
  if (!b || !takes(*b)) {
    const auto it = std::find_if(boxes_.begin(), boxes_.end(), takes);
    b = it == boxes_.end() ? nullptr : &*it;
  }
  if (!b) return;
  b->box->setFocus(Qt::OtherFocusReason);
  b->box->selectAll();
}

bool EntryBoxes::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window_) {
    // Shown by the program, not back from being minimised.
    if (event->type() == QEvent::Show && !event->spontaneous()) {
      FocusFirst();
      reselect_ = opensInABox_;
    }
    // The window's activation may fill its boxes again, which drops the selection: once it has,
    // the box the window opened in is selected again, unless the user has typed into it.
    if (event->type() == QEvent::WindowActivate && reselect_) {
      reselect_ = false;
      QTimer::singleShot(0, this, [this] {
        auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        if (box && box->window() == window_ && (Find(box) || box == firstControl_) && !box->isModified())
          box->selectAll();
      });
    }
    return QObject::eventFilter(watched, event);
  }
  if (refusing_) return QObject::eventFilter(watched, event);
  // Known by its place in the list, not by its type: see the note at the top of the header.
  Box* b = Find(watched);
  const QWidget* widget = nullptr;
  if (b && watched == b->list)
    widget = qobject_cast<const QComboBox*>(watched);
  else if (b)
    widget = qobject_cast<const QLineEdit*>(watched);
  if (!b || !widget) return QObject::eventFilter(watched, event);
  if (b->submits && (IsEnter(event) || IsTab(event))) {
    if (widget->isEnabled()) Read(b->box);
    return true;
  }
  if (b->putRight && b->putRightAt == PutRightAt::KeyReleased && event->type() == QEvent::KeyRelease) {
    PutRightNow(*b);
    return QObject::eventFilter(watched, event);
  }
  // A text the program put in the box and the user has not touched since is the value in force.
  if (event->type() == QEvent::FocusIn && !b->box->isModified()) b->inForce = b->box->text();
  // A window that stays open with a cancel button of its own (a map window's EXIT): Escape and
  // that button drop what was typed. The main window has no such button, and there Escape takes
  // nothing back.
  const bool dropsOnCancel = qobject_cast<const QDialog*>(window_) == nullptr && !cancels_.empty();
  if (LeftByHand(event) && LeavesForCancel() && dropsOnCancel) {
    // A window that stays open after its cancel button shows what is in force, not what it dropped.
    b->box->setText(b->inForce);
  } else if (LeftByHand(event) && !movingOn_ && !LeavesForCancel() && widget->isVisible() && widget->isEnabled()) {
    // A new move by hand: a refusal met on an earlier one has had its say.
    settling_ = false;
    leaving_ = true;
    leavingByClick_ = static_cast<const QFocusEvent*>(event)->reason() == Qt::MouseFocusReason;
    Read(b->box);
    leaving_ = leavingByClick_ = false;
  } else if (IsEnter(event) && widget->isEnabled()) {
    // A refused entry keeps the key from the default button.
    settling_ = false;
    QLineEdit* box = b->box;
    QWidget* next = b->next;
    if (!Read(box)) return true;
    if (next && box->hasFocus()) {
      // As Tab moves it, so that a button shows its focus frame (a key moved it); the box was read
      // just now.
      movingOn_ = true;
      next->window()->setAttribute(Qt::WA_KeyboardFocusChange);
      next->setFocus(Qt::TabFocusReason);
      movingOn_ = false;
      return true;
    }
    if (enterPresses_ && enterPresses_->isEnabled()) {
      enterPresses_->click();
      return true;
    }
  } else if (IsEscape(event) && dropsOnCancel) {
    b->box->setText(b->inForce);
    b->box->selectAll();
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace tavri
