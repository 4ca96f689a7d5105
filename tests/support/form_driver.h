// Finds a form's widgets and actions by objectName, failing the test when one is missing.
#pragma once

#include <gtest/gtest.h>

#include <QObject>
#include <QString>

namespace tavri {

template <class T>
T* FindChild(QObject* root, const QString& name) {
  T* w = root->findChild<T*>(name);
  EXPECT_NE(w, nullptr) << "no child named " << name.toStdString();
  return w;
}

}  // namespace tavri
