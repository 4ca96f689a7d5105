/*
 * Binds the platform's copy and paste keys to two callbacks, through shortcuts the view owns.
 */
#include "ui/clipboard_keys.h"

#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

namespace tavri {

void ConnectClipboardKeys(QWidget* view, const std::function<void()>& copy, const std::function<void()>& paste) {
  for (const auto& [keys, run] : {std::pair{QKeySequence::Copy, copy}, std::pair{QKeySequence::Paste, paste}}) {
    // An empty function gets no shortcut, leaving its keys to other handlers.
    if (!run) continue;
    auto* shortcut = new QShortcut(keys, view, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    QObject::connect(shortcut, &QShortcut::activated, view, run);
  }
}

}  // namespace tavri
