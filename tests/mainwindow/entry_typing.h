// Typing into an entry box as a hurried user does, for the entry inventory's tables: the box
// emptied, the text typed, then sent off by Enter, Tab or a click on the window's OK.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <string>

#include "support/scripted_ui.h"

namespace tavri {

enum class Off { Enter, Tab, Ok };

inline const char* OffName(Off off) { return off == Off::Enter ? "Enter" : off == Off::Tab ? "Tab" : "OK"; }

// Types each letter as a key of its own; a letter no key of the keyboard names comes as the text
// of an unnamed key, as an input method sends it.
inline void TypeLetters(QWidget* box, const std::string& typed) {
  for (const QChar ch : QString::fromStdString(typed)) {
    if (ch.unicode() < 0x80)
      QTest::keyClicks(box, QString(ch));
    else
      QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(ch), Qt::NoModifier);
  }
}

// Types over the whole text of `box` (emptied first) and sends it off: Enter, Tab, or a click on
// the button `ok` of the dialog `d`. The words said while typing are dropped.
inline void TypeAndSendOff(ScriptedUi& ui, QDialog* d, QLineEdit* box, const std::string& typed, Off off,
                           const char* ok) {
  box->setFocus(Qt::TabFocusReason);
  box->selectAll();
  QTest::keyClick(box, Qt::Key_Delete);
  TypeLetters(box, typed);
  ui.TakeTexts();
  if (off == Off::Enter)
    QTest::keyClick(box, Qt::Key_Return);
  else if (off == Off::Tab)
    QTest::keyClick(box, Qt::Key_Tab);
  else
    QTest::mouseClick(d->findChild<QPushButton*>(ok), Qt::LeftButton);
  QApplication::processEvents();
}

}  // namespace tavri
