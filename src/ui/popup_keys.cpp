#include "ui/popup_keys.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QPoint>
#include <QVariant>
#include <QWidget>

namespace tavri {

namespace {

// The application carries the point while a key's request is handled.
constexpr const char* kKeyMenuAt = "tavriKeyMenuAt";

bool IsMenuKey(const QKeyEvent& key) {
  const Qt::KeyboardModifiers mods = key.modifiers() & ~Qt::KeypadModifier;
  return (key.key() == Qt::Key_Menu && mods == Qt::NoModifier) ||
         (key.key() == Qt::Key_F10 && mods == Qt::ShiftModifier);
}

// The current item of a list or grid, the text cursor of a box, or the middle of anything else,
// in the widget's own coordinates.
QPoint ItemPoint(QWidget& w, QWidget*& target) {
  target = &w;
  if (auto* view = qobject_cast<QAbstractItemView*>(&w)) {
    target = view->viewport();
    const QRect cell = view->visualRect(view->currentIndex());
    if (cell.isValid() && target->rect().intersects(cell)) return cell.bottomLeft();
    return target->rect().topLeft();
  }
  const QRect cursor = w.inputMethodQuery(Qt::ImCursorRectangle).toRect();
  if (cursor.isValid() && w.rect().contains(cursor.center())) return cursor.bottomLeft();
  return w.rect().center();
}

class MenuKeyOpensPopUp : public QObject {
 public:
  explicit MenuKeyOpensPopUp(QObject* parent) : QObject(parent) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    const auto* key = static_cast<const QKeyEvent*>(event);
    QWidget* focus = qobject_cast<QWidget*>(watched);
    // Taken where the key is first delivered, at the window's focused control, not again as it
    // goes on to the control's parents.
    if (!IsMenuKey(*key) || !focus || focus->window()->focusWidget() != focus)
      return QObject::eventFilter(watched, event);
    QWidget* target = nullptr;
    const QPoint local = ItemPoint(*focus, target);
    const QPoint global = target->mapToGlobal(local);
    QContextMenuEvent request(QContextMenuEvent::Keyboard, local, global, key->modifiers());
    qApp->setProperty(kKeyMenuAt, global);
    QApplication::sendEvent(target, &request);
    qApp->setProperty(kKeyMenuAt, QVariant());
    // A control without a menu leaves the key to whatever else takes it.
    return request.isAccepted();
  }
};

}  // namespace

void OpenPopUpsByKeys(QApplication& app) { app.installEventFilter(new MenuKeyOpensPopUp(&app)); }

QPoint PopUpPoint() {
  const QVariant at = qApp->property(kKeyMenuAt);
  return at.isValid() ? at.toPoint() : QCursor::pos();
}

}  // namespace tavri
