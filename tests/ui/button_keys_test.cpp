#include "ui/button_keys.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace tavri {
namespace {

// The form tests' main installs the keys as the program's main does. In a dialog, Enter on a
// focused button that is not its default presses that button, not the default; in a window that
// is no dialog it presses the button, where Qt alone leaves it to Space; a check box is ticked by
// Space only.
TEST(ButtonKeys, EnterPressesTheFocusedButtonInEveryWindow) {
  QDialog dialog;
  auto* layout = new QVBoxLayout(&dialog);
  auto* ok = new QPushButton("OK", &dialog);
  ok->setDefault(true);
  auto* other = new QPushButton("Other", &dialog);
  other->setAutoDefault(false);
  auto* tick = new QCheckBox("Tick", &dialog);
  for (QWidget* w : {static_cast<QWidget*>(ok), static_cast<QWidget*>(other), static_cast<QWidget*>(tick)})
    layout->addWidget(w);
  int oks = 0, others = 0;
  QObject::connect(ok, &QPushButton::clicked, [&] { ++oks; });
  QObject::connect(other, &QPushButton::clicked, [&] { ++others; });
  dialog.show();
  QApplication::processEvents();
  other->setFocus(Qt::TabFocusReason);
  QTest::keyClick(other, Qt::Key_Return);
  EXPECT_EQ(others, 1);
  EXPECT_EQ(oks, 0);
  tick->setFocus(Qt::TabFocusReason);
  QTest::keyClick(tick, Qt::Key_Return);
  EXPECT_FALSE(tick->isChecked());

  QWidget window;
  auto* button = new QPushButton("Go", &window);
  int goes = 0;
  QObject::connect(button, &QPushButton::clicked, [&] { ++goes; });
  window.show();
  QApplication::processEvents();
  button->setFocus(Qt::TabFocusReason);
  QTest::keyClick(button, Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_EQ(goes, 1);
}

}  // namespace
}  // namespace tavri
