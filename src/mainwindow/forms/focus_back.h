// A field that refuses its text takes the focus back, its text selected, once the focus change
// under way has finished. Until then the window keeps the field's name, so that a tab switch
// that took the focus from the field can tell the field refused and stay on its page.
#pragma once

#include <QLineEdit>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QVariant>
#include <QWidget>

#include "ui/own_child.h"

namespace tavri {

inline constexpr char kFocusSentBack[] = "focusSentBack";

// Gives the window's control `name` the focus after the current event; `context` ends the wait
// when it is destroyed first.
inline void SendFocusBack(QWidget& window, QObject* context, const QString& name) {
  QPointer<QWidget> target = OwnControl(window, name);
  if (!target) return;
  window.setProperty(kFocusSentBack, name);
  QPointer<QWidget> w = &window;
  QTimer::singleShot(0, context, [w, target] {
    if (w) w->setProperty(kFocusSentBack, QVariant());
    if (!target) return;
    target->setFocus(Qt::OtherFocusReason);
    // As a box refusing on the way out: what it shows now is typed over.
    if (auto* edit = qobject_cast<QLineEdit*>(target.data())) edit->selectAll();
  });
}

// A refused field has asked the focus back and has not had it yet.
inline bool FocusIsSentBack(const QWidget& window) { return !window.property(kFocusSentBack).toString().isEmpty(); }

// The control a refused field asked the focus back for since the window's last call, or nothing;
// the request is then forgotten (the focus still goes back after the event).
inline QWidget* TakeFocusSentBack(QWidget& window) {
  const QString name = window.property(kFocusSentBack).toString();
  window.setProperty(kFocusSentBack, QVariant());
  return name.isEmpty() ? nullptr : OwnControl(window, name);
}

}  // namespace tavri
