// The main window's own controls and menu items by name. The windows it owns (the displays among
// them) are its children too and may use the same names ("cmdPrint", "txtMScut"), so a search of
// the main window skips their controls.
#pragma once

#include <QString>
#include <QWidget>

namespace tavri {

// The first object of that name that no other window of the program holds: the way up from it
// to the window passes no window but the window's own menus.
template <class T>
T* OwnChild(const QWidget& window, const QString& name) {
  for (T* o : window.findChildren<T*>(name)) {
    bool own = true;
    for (QObject* p = o; p && p != &window; p = p->parent()) {
      if (!p->isWidgetType()) continue;
      const auto* w = static_cast<const QWidget*>(p);
      if (w->isWindow() && w->windowType() != Qt::Popup) {
        own = false;
        break;
      }
    }
    if (own) return o;
  }
  return nullptr;
}

inline QWidget* OwnControl(const QWidget& window, const QString& name) { return OwnChild<QWidget>(window, name); }

}  // namespace tavri
