#include "ui/entry_boxes.h"

#include <algorithm>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <QWidget>

#include "base/ui.h"

namespace tavri {

namespace {

constexpr char kRuleProperty[] = "entryRule";

// The focus leaves a box by the user's hand: Tab, Backtab, a click or a shortcut. The program's
// own moves, a menu and another window (a message box) read nothing.
bool LeftByHand(const QEvent* e) {
  if (e->type() != QEvent::FocusOut) return false;
  switch (static_cast<const QFocusEvent*>(e)->reason()) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::MouseFocusReason:
    case Qt::ShortcutFocusReason: return true;
    default: return false;
  }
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

EntryBoxes::EntryBoxes(QWidget* window, Ui& ui) : QObject(window), ui_(ui) {}

void EntryBoxes::Add(QLineEdit* box, const EntryRule& rule, Check check) {
  boxes_.push_back({box, rule, std::move(check), box->text()});
  // The rule lives as long as this object, which the window owns with the box; a deque keeps it
  // in place as boxes are added.
  box->setProperty(kRuleProperty, QVariant::fromValue(static_cast<void*>(&boxes_.back().rule)));
  box->installEventFilter(this);
}

EntryBoxes::Box* EntryBoxes::Find(const QObject* box) {
  for (Box& b : boxes_)
    if (b.box == box) return &b;
  return nullptr;
}

void EntryBoxes::Show(QLineEdit* box, const QString& text) {
  box->setText(text);
  if (Box* b = Find(box)) b->inForce = box->text();
}

QString EntryBoxes::InForce(const QLineEdit* box) const {
  for (const Box& b : boxes_)
    if (b.box == box) return b.inForce;
  return {};
}

const EntryRule* EntryBoxes::RuleOf(const QLineEdit* box) {
  return static_cast<const EntryRule*>(box->property(kRuleProperty).value<void*>());
}

void EntryBoxes::Refuse(QLineEdit* box, const std::string& message) {
  Box* b = Find(box);
  refusing_ = true;
  ui_.MsgBox(message);
  refusing_ = false;
  if (b) box->setText(b->inForce);
  box->selectAll();
  box->setFocus(Qt::OtherFocusReason);
  // A refusal met on the way out of the box gets the focus back once the move under way is done.
  QPointer<QLineEdit> back = box;
  QTimer::singleShot(0, this, [back] {
    if (back && back->isVisible()) {
      back->setFocus(Qt::OtherFocusReason);
      back->selectAll();
    }
  });
}

bool EntryBoxes::Read(QLineEdit* box) {
  Box* b = Find(box);
  if (!b) return true;
  const std::string text = EntryText(*box);
  std::string refusal = EntryRefusal(b->rule, text);
  if (refusal.empty() && b->check) refusal = b->check(text);
  if (!refusal.empty()) {
    Refuse(box, refusal);
    return false;
  }
  b->inForce = box->text();
  return true;
}

bool EntryBoxes::ReadAll() {
  // The box with the focus first: Enter on the default button takes no focus away from it.
  for (Box& b : boxes_)
    if (b.box->hasFocus() && !Read(b.box)) return false;
  for (Box& b : boxes_)
    if (b.box->isEnabled() && !Read(b.box)) return false;
  return true;
}

bool EntryBoxes::eventFilter(QObject* watched, QEvent* event) {
  if (!refusing_ && LeftByHand(event)) {
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (box && box->isVisible() && box->isEnabled()) Read(box);
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace tavri
