// Finds a form's widgets and actions by objectName, failing the test when one is missing.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QObject>
#include <QString>
#include <QWidget>

namespace tavri {

// A widget of root's own window comes first: the windows a window owns may reuse its names.
template <class T>
T* FindChild(QObject* root, const QString& name) {
  T* w = root->findChild<T*>(name);
  if (auto* top = qobject_cast<QWidget*>(root)) {
    for (T* c : root->findChildren<T*>(name)) {
      auto* cw = qobject_cast<QWidget*>(c);
      if (cw && cw->window() == top->window()) {
        w = c;
        break;
      }
    }
  }
  EXPECT_NE(w, nullptr) << "no child named " << name.toStdString();
  return w;
}

// A key pressed and released in `box`, as a person types it (a map window's box counts a
// release only when the key went down in the window).
inline void PressKey(QWidget* box, Qt::Key key) {
  QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(box, &down);
  QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
  QApplication::sendEvent(box, &up);
}

}  // namespace tavri
