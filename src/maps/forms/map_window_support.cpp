#include "maps/forms/map_window_support.h"

#include <QApplication>
#include <QEvent>
#include <QInputDialog>
#include <QMessageBox>
#include <QPixmap>
#include <QWidget>

#include "base/paths.h"

namespace tavri {

QCursor LoadPanCursor(const std::string& sysFolder) {
  if (!sysFolder.empty()) {
    if (const std::optional<std::string> path = FindFileNoCase(sysFolder, "Hand.ico")) {
      const QPixmap icon(QString::fromStdString(*path));
      if (!icon.isNull()) return QCursor(icon, icon.width() / 2, icon.height() / 2);
    }
  }
  return QCursor(Qt::OpenHandCursor);
}

MapActivationFilter::MapActivationFilter(QWidget* window, std::function<void()> activated)
    : QObject(window), window_(window), activated_(std::move(activated)) {
  window->installEventFilter(this);
}

bool MapActivationFilter::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window_) {
    if (event->type() == QEvent::WindowDeactivate) {
      // A message or input box taking the front hands the activation back when it closes; a
      // dialog of the program does not count as such a box.
      QWidget* modal = QApplication::activeModalWidget();
      returnFromBox_ = qobject_cast<QMessageBox*>(modal) != nullptr || qobject_cast<QInputDialog*>(modal) != nullptr;
    } else if (event->type() == QEvent::WindowActivate) {
      if (returnFromBox_)
        returnFromBox_ = false;
      else if (activated_)
        activated_();
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace tavri
