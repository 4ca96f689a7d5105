// Dialog titles shown whole: every dialog of the program at least as wide as its title bar needs.
#pragma once

#include <QObject>

class QWidget;

namespace tavri {

// The width a window's title bar needs to show its title whole.
int TitleWidthNeeded(const QWidget& window);

// While it lives, every dialog of the program but the message and input boxes (which are widened
// where they are made) is made at least as wide as its title when shown.
class DialogTitlesWhole : public QObject {
 public:
  explicit DialogTitlesWhole(QObject* owner);
  ~DialogTitlesWhole() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace tavri
