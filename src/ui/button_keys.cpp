#include "ui/button_keys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QKeyEvent>
#include <QRadioButton>

namespace tavri {

namespace {

class EnterPressesButton : public QObject {
 public:
  explicit EnterPressesButton(QObject* parent) : QObject(parent) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    const auto* key = static_cast<const QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // A key sent on to a parent is not the button's own; a check box or an option is ticked by Space.
    auto* button = qobject_cast<QAbstractButton*>(watched);
    if (!enter || !button || !button->hasFocus() || qobject_cast<QCheckBox*>(button) ||
        qobject_cast<QRadioButton*>(button) || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
      return QObject::eventFilter(watched, event);
    // Pressed once however long the key is held, and no default button takes the key after it.
    if (!key->isAutoRepeat() && button->isEnabled()) button->click();
    return true;
  }
};

}  // namespace

void PressFocusedButtonsOnEnter(QApplication& app) { app.installEventFilter(new EnterPressesButton(&app)); }

}  // namespace tavri
