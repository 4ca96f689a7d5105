#include "ui/popup_keys.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>
#include <vector>

namespace tavri {
namespace {

// A box that counts the pop-up requests it gets and the keys that reach it.
class Box : public QWidget {
 public:
  explicit Box(QWidget* parent) : QWidget(parent) { setFocusPolicy(Qt::StrongFocus); }
  int byKeys = 0;
  int byMouse = 0;
  std::vector<int> keys;  // the keys that reached the box, Shift and Ctrl among them
  QPoint opensAt;

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override {
    (event->reason() == QContextMenuEvent::Keyboard ? byKeys : byMouse) += 1;
    opensAt = PopUpPoint();
    event->accept();
  }
  void keyPressEvent(QKeyEvent* event) override { keys.push_back(event->key()); }
};

// The form tests' main installs the keys as the program's main does: Shift+F10 and the Menu key
// ask the focused control for its pop-up, on the control (not at the pointer), and go no further;
// the same keys with other modifiers stay keys.
TEST(PopUpKeys, ShiftF10AndTheMenuKeyAskTheFocusedControlForItsPopUp) {
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* box = new Box(&window);
  auto* other = new Box(&window);
  layout->addWidget(box);
  layout->addWidget(other);
  window.resize(300, 200);
  window.show();
  QApplication::processEvents();
  box->setFocus(Qt::OtherFocusReason);
  struct Press {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int popUps;
  };
  const Press presses[] = {
      {"ShiftF10", Qt::Key_F10, Qt::ShiftModifier, 1},
      {"MenuKey", Qt::Key_Menu, Qt::NoModifier, 1},
      {"F10Alone", Qt::Key_F10, Qt::NoModifier, 0},
      {"CtrlShiftF10", Qt::Key_F10, Qt::ControlModifier | Qt::ShiftModifier, 0},
      {"CtrlMenuKey", Qt::Key_Menu, Qt::ControlModifier, 0},
  };
  for (const Press& p : presses) {
    const int before = box->byKeys;
    box->keys.clear();
    QTest::keyClick(box, p.key, p.modifiers);
    EXPECT_EQ(box->byKeys - before, p.popUps) << p.name;
    EXPECT_EQ(std::count(box->keys.begin(), box->keys.end(), p.key), 1 - p.popUps)
        << p.name << ": a key that asked for a pop-up goes no further";
    if (p.popUps) {
      EXPECT_TRUE(box->rect().adjusted(0, 0, 1, 1).contains(box->mapFromGlobal(box->opensAt))) << p.name;
    }
  }
  EXPECT_EQ(other->byKeys, 0);
  EXPECT_EQ(box->byMouse, 0);
  // Outside a key's request a pop-up opens at the pointer.
  EXPECT_EQ(PopUpPoint(), QCursor::pos());
}

}  // namespace
}  // namespace tavri
