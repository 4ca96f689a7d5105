// Boxes asked on behalf of another window's command, standing on the window that asks them.
#pragma once

#include <QPointer>
#include <QWidget>

namespace tavri {

class Ui;
class QtUi;

// While it lives, the boxes and dialogs of `ui` stand on `window`, whichever window is in front: a
// window asking its own question for a command another window runs. Nothing for another Ui.
class BoxesStandOn {
 public:
  BoxesStandOn(Ui& ui, QWidget& window);
  ~BoxesStandOn();
  BoxesStandOn(const BoxesStandOn&) = delete;
  BoxesStandOn& operator=(const BoxesStandOn&) = delete;

 private:
  QtUi* ui_;
  QPointer<QWidget> before_;
};

}  // namespace tavri
