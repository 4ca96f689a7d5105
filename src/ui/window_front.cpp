/*
 * Raises and activates a window, then runs a local event loop until it is active or a second has
 * passed.
 */
#include "ui/window_front.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace tavri {

void BringToFront(QWidget& window) {
  window.raise();
  window.activateWindow();
  if (window.isActiveWindow() || !window.isVisible()) return;
  QEventLoop wait;
  QTimer::singleShot(1000, &wait, &QEventLoop::quit);
  QObject::connect(qApp, &QGuiApplication::focusWindowChanged, &wait, [&] {
    if (window.isActiveWindow()) wait.quit();
  });
  // Clicks and keys stay queued while this loop runs.
  wait.exec(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace tavri
