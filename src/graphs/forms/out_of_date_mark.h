// A chart window's mark of a chart drawn from the model before it changed in place (rows deleted,
// appended or sorted, a calculation, a Tactics open or close). A chart holds the figures of the
// Graphics command that drew it, for the choices made in that command's dialogs, so it is not drawn
// again on its own: the window's title says it is out of date until a Graphics command draws anew.
// A value typed since that puts the calculation out of force (a size, a draw) marks it too.
#pragma once

#include <QString>

#include "maps/drawn_model.h"

class QWidget;

namespace tavri {

struct Session;

inline constexpr const char* kOutOfDateTitle =
    "  -  out of date: the model has changed since this was drawn (draw it again from the Graphics menu)";

class OutOfDateMark {
 public:
  OutOfDateMark(QWidget& window, Session& s) : window_(window), s_(s), drawn_(s) {}
  // A Graphics command draws the chart from the model as it is now.
  void Drawn();
  // The window comes to the front: the title says whether the model has changed since.
  void Check();
  bool Shown() const { return shown_; }

 private:
  void SetShown(bool shown);

  QWidget& window_;
  const Session& s_;
  DrawnModel drawn_;
  bool drawnCurrent_ = false;  // every result was current as the chart was drawn
  bool shown_ = false;
};

}  // namespace tavri
