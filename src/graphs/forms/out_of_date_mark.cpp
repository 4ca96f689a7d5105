#include "graphs/forms/out_of_date_mark.h"

#include <QWidget>

#include "calc/prepare_display.h"

namespace tavri {

void OutOfDateMark::Drawn() {
  drawn_.Drawn();
  drawnCurrent_ = ResultsCurrent(s_);
  SetShown(false);
}

// A typed value that leaves the records in place puts the calculation out of force all the same. A
// chart that left the results stale itself (the dirt value's own passes) is drawn from figures of
// its own.
void OutOfDateMark::Check() { SetShown(drawn_.Changed() || (drawnCurrent_ && !ResultsCurrent(s_))); }

void OutOfDateMark::SetShown(bool shown) {
  if (shown == shown_) return;
  shown_ = shown;
  const QString mark = QString::fromLatin1(kOutOfDateTitle);
  QString title = window_.windowTitle();
  if (shown) {
    title += mark;
  } else if (title.endsWith(mark)) {
    title.chop(mark.size());
  }
  window_.setWindowTitle(title);
}

}  // namespace tavri
