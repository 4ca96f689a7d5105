// The main window's own controls by name. The windows it owns (the displays among them) are its
// children too and may use the same names, so a search of the main window skips their controls.
#pragma once

#include <QString>
#include <QWidget>

namespace tavri {

inline QWidget* OwnControl(const QWidget& window, const QString& name) {
  for (QWidget* w : window.findChildren<QWidget*>(name))
    if (w->window() == &window) return w;
  return nullptr;
}

}  // namespace tavri
