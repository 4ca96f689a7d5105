// Positions and sizes of the windows are given in twips: 1440 to the inch of the screen's
// logical resolution.
#pragma once

#include <QWidget>

namespace tavri {

inline int PxFromTwips(const QWidget* w, double twips) {
  return static_cast<int>(twips * w->logicalDpiX() / 1440.0 + 0.5);
}
inline int TwipsFromPx(const QWidget* w, int px) { return static_cast<int>(px * 1440.0 / w->logicalDpiX() + 0.5); }
inline QRect TwipsRect(const QWidget* w, int left, int top, int width, int height) {
  return QRect(PxFromTwips(w, left), PxFromTwips(w, top), PxFromTwips(w, width), PxFromTwips(w, height));
}

}  // namespace tavri
