#include "ui/choice_on_purpose.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <algorithm>
#include <memory>

#include "ui/key_focus_reasons.h"

namespace tavri {

namespace {

bool IsEnterKey(const QKeyEvent* key) { return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter; }

// The keys with which a closed list walks its items: the arrows and the pages, or a letter that
// picks the next item it begins (Alt with an arrow opens the list instead).
bool Walks(const QKeyEvent* key) {
  if ((key->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier)) != 0) return false;
  if (IsNavigationKey(key->key())) return true;
  if (key->key() == Qt::Key_Space) return false;  // opens the list
  return !key->text().isEmpty() && key->text().at(0).isPrint();
}

class OptionKeys : public QObject {
 public:
  OptionKeys(QObject* parent, std::vector<QAbstractButton*> options) : QObject(parent), options_(std::move(options)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    const auto* key = static_cast<const QKeyEvent*>(event);
    const auto at = std::find(options_.begin(), options_.end(), watched);
    if (at == options_.end() || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
      return QObject::eventFilter(watched, event);
    if (IsEnterKey(key)) {
      if (!key->isAutoRepeat() && (*at)->isEnabled()) (*at)->click();
      return true;
    }
    int step = 0;
    if (key->key() == Qt::Key_Down || key->key() == Qt::Key_Right) step = 1;
    if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Left) step = -1;
    if (step == 0) return QObject::eventFilter(watched, event);
    // The focus moves on to the next option that takes it, round the group; the choice stays.
    const auto n = static_cast<int>(options_.size());
    int i = static_cast<int>(at - options_.begin());
    for (int k = 1; k < n; ++k) {
      i = (i + step + n) % n;
      QAbstractButton* next = options_[static_cast<size_t>(i)];
      if (next->isEnabled() && next->isVisible()) {
        next->setFocus(Qt::TabFocusReason);
        break;
      }
    }
    return true;
  }

 private:
  std::vector<QAbstractButton*> options_;
};

}  // namespace

ChoiceOnPurpose::ChoiceOnPurpose(QComboBox* list, Take take) : QObject(list), list_(list), take_(std::move(take)) {
  list->installEventFilter(this);
  connect(list, &QComboBox::activated, this, [this](int index) {
    if (walking_ > 0) {
      pending_ = true;
      return;
    }
    pending_ = false;
    take_(index);
  });
}

bool ChoiceOnPurpose::TakePending() {
  if (!pending_) return true;
  pending_ = false;
  return take_(list_->currentIndex());
}

bool ChoiceOnPurpose::eventFilter(QObject* watched, QEvent* event) {
  if (watched != list_) return QObject::eventFilter(watched, event);
  if (event->type() == QEvent::FocusOut && pending_ && LeftByHand(event)) {
    leaving_ = true;
    TakePending();
    leaving_ = false;
    return QObject::eventFilter(watched, event);
  }
  const bool key = event->type() == QEvent::KeyPress;
  const auto* press = key ? static_cast<const QKeyEvent*>(event) : nullptr;
  if (press && IsEnterKey(press) && pending_) {
    TakePending();
    return true;
  }
  // The list handles the walk itself, inside the count, so that the choice it makes waits.
  if ((press && Walks(press)) || event->type() == QEvent::Wheel) {
    ++walking_;
    static_cast<QObject*>(list_)->event(event);
    --walking_;
    return true;
  }
  return QObject::eventFilter(watched, event);
}

void ChooseOptionsOnPurpose(const std::vector<QAbstractButton*>& options) {
  if (options.empty()) return;
  auto* keys = new OptionKeys(options.front(), options);
  for (QAbstractButton* o : options) o->installEventFilter(keys);
}

}  // namespace tavri
