// The entry boxes of one window, each read through the rule stated beside it (base/entry_rule.h).
// Tab, a click elsewhere, Enter on the default button and a click on OK read a box alike; a
// refused entry says so through the Ui, the box shows the value in force again, selected, and
// keeps the focus, and the window's command does not run. The value in force is what the box
// showed when it was added or last took an entry.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <string>
#include <deque>

#include "base/entry_rule.h"

class QLineEdit;
class QWidget;

namespace tavri {

class Ui;

class EntryBoxes : public QObject {
 public:
  // A further check of an entry the rule takes, such as a limit that depends on other boxes:
  // the refusal, or empty.
  using Check = std::function<std::string(const std::string& text)>;

  EntryBoxes(QWidget* window, Ui& ui);

  void Add(QLineEdit* box, const EntryRule& rule, Check check = {});
  // A text the program puts in a box, which becomes its value in force.
  void Show(QLineEdit* box, const QString& text);
  // Reads one box; refused: the message, the value in force, the focus. True when taken.
  bool Read(QLineEdit* box);
  // What OK and Enter do first: reads every box in the order added and stops at the first refused.
  bool ReadAll();
  // Refuses a taken entry for a reason beyond the boxes' rules (a margin pair that leaves no
  // page): the message, `box` back to its value in force, the focus in it.
  void Refuse(QLineEdit* box, const std::string& message);

  QString InForce(const QLineEdit* box) const;
  // The rule of a box of the window, or null when it has none: the entry inventory reads it.
  static const EntryRule* RuleOf(const QLineEdit* box);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Box {
    QLineEdit* box;
    EntryRule rule;
    Check check;
    QString inForce;
  };
  Box* Find(const QObject* box);

  Ui& ui_;
  std::deque<Box> boxes_;
  bool refusing_ = false;  // a refusal's message is up: the focus it takes reads nothing
};

}  // namespace tavri
