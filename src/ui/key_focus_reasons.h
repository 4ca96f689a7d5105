// What the windows' key and focus filters ask of an event: the focus left by the user's hand, a
// key that walks a grid or a closed list.
#pragma once

#include <QFocusEvent>

namespace tavri {

// The focus leaves a control by the user's hand: Tab, Backtab, a click or a shortcut. The program's
// own moves, a menu and another window (a message box) are none.
inline bool LeftByHand(const QEvent* e) {
  if (e->type() != QEvent::FocusOut) return false;
  switch (static_cast<const QFocusEvent*>(e)->reason()) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::MouseFocusReason:
    case Qt::ShortcutFocusReason: return true;
    default: return false;
  }
}

// The arrows, the pages, Home and End.
inline bool IsNavigationKey(int key) {
  switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End: return true;
    default: return false;
  }
}

}  // namespace tavri
