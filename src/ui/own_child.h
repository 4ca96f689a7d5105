// A window's own controls and menu items, found by name. The program's windows are children of the
// window that opened them and share names ("txtRadius", "txtMScut", "cmdPrint"), so a plain
// recursive search of one window can land on another window's box; every lookup by name goes
// through these, which skip the controls of any other window.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QWidget>

namespace tavri {

// The way up from `o` to `window` passes no window but the window's own popup menus; `o` may be a
// window itself (a dialog the window keeps, found by its name).
inline bool OwnedBy(const QObject* o, const QObject& window) {
  for (const QObject* p = o->parent(); p && p != &window; p = p->parent()) {
    if (!p->isWidgetType()) continue;
    const auto* w = static_cast<const QWidget*>(p);
    if (w->isWindow() && w->windowType() != Qt::Popup) return false;
  }
  return true;
}

// Every object of that type (and name, when one is given) of the window's own, in Qt's order.
template <class T>
QList<T*> OwnChildren(const QObject& window, const QString& name = QString()) {
  QList<T*> own;
  // The one search that may see other windows: what it finds is filtered at once.
  for (T* o : window.findChildren<T*>(name)) {
    if (OwnedBy(o, window)) own.push_back(o);
  }
  return own;
}

// The first object of that type and name that is the window's own.
template <class T>
T* OwnChild(const QObject& window, const QString& name) {
  for (T* o : window.findChildren<T*>(name)) {
    if (OwnedBy(o, window)) return o;
  }
  return nullptr;
}

inline QWidget* OwnControl(const QObject& window, const QString& name) { return OwnChild<QWidget>(window, name); }

}  // namespace tavri
