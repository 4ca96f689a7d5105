// Finds a form's widgets and actions by objectName, failing the test when one is missing.
#pragma once

#include <gtest/gtest.h>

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

}  // namespace tavri
