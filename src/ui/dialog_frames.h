// How every dialog of the program is framed when shown: as wide as its title needs, and, while
// modal, without a minimise or maximise button.
#pragma once

#include <QObject>

class QWidget;

namespace tavri {

// The width a window's title bar needs to show its title whole.
int TitleWidthNeeded(const QWidget& window);

// While it lives (the main window installs it, an application event filter), every dialog of the
// program but the message and input boxes (which are widened where they are made) is made at least
// as wide as its title when shown; and every modal window, boxes included, shows neither a
// minimise nor a maximise button and keeps the close button it asks for (a dialog's close is its
// Cancel). A dialog shown with the focus on no box (a button it was left on) takes it in its first
// box. A modal window that the window manager minimises all the same (from its window menu) comes
// straight back with the windows it stands on: the program, held by it, would otherwise look frozen,
// with no way back but the window manager's. Minimising the whole program is left alone.
class DialogFrames : public QObject {
 public:
  explicit DialogFrames(QObject* owner);
  ~DialogFrames() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace tavri
