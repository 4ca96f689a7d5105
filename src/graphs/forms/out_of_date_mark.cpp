#include "graphs/forms/out_of_date_mark.h"

#include <QWidget>

namespace tavri {

void OutOfDateMark::Drawn() {
  drawn_.Drawn();
  SetShown(false);
}

void OutOfDateMark::Check() { SetShown(drawn_.Changed()); }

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
