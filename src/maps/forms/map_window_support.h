// What every map window shares in Qt: the pan pointer loaded from "Hand.ico" beside the system
// file, and the activation filter that runs a window's activation steps when it comes to the
// front, but not when one of the program's message or input boxes hands the activation back.
#pragma once

#include <QCursor>
#include <QObject>
#include <functional>
#include <string>

class QWidget;

namespace tavri {

// "Hand.ico" found case-insensitively in the system file's folder; an unreadable or missing file
// gives the open hand.
QCursor LoadPanCursor(const std::string& sysFolder);

class MapActivationFilter : public QObject {
  Q_OBJECT
 public:
  // Installs itself on the window; `activated` runs on each activation that counts.
  MapActivationFilter(QWidget* window, std::function<void()> activated);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* window_;
  std::function<void()> activated_;
  bool returnFromBox_ = false;
};

}  // namespace tavri
