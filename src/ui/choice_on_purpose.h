// Lists and options whose choice runs a step that may refuse it or open a dialog: the step runs on
// a choice made on purpose, never on each item the keys pass on their way to another.
#pragma once

#include <QObject>
#include <functional>
#include <vector>

class QAbstractButton;
class QComboBox;

namespace tavri {

// A closed list walked by the arrows, the wheel or a letter only moves its choice: the step runs
// when the list is left by hand or Enter is pressed on it. A choice picked in the open list (a
// click, Enter) runs it at once. `take` gets the index chosen; false when it refused the choice.
class ChoiceOnPurpose : public QObject {
 public:
  using Take = std::function<bool(int index)>;
  ChoiceOnPurpose(QComboBox* list, Take take);
  // A choice walked to and not yet judged (OK judges it first): false when refused.
  bool TakePending();
  bool Pending() const { return pending_; }
  // True while a choice is judged as the list is left: the focus is on its way elsewhere.
  bool Leaving() const { return leaving_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QComboBox* list_;
  Take take_;
  int walking_ = 0;  // a key or the wheel is being handled by the closed list
  bool pending_ = false;
  bool leaving_ = false;
};

// Options whose click opens a dialog: the arrows move the focus among them and choose none, Space,
// Enter and a click choose the focused option.
void ChooseOptionsOnPurpose(const std::vector<QAbstractButton*>& options);

}  // namespace tavri
