// Ctrl+C and Ctrl+V on a window's grid: the window's own Copy and Paste, so the keys follow the
// same rules as its menu. An open cell editor keeps the keys for its own text.
#pragma once

#include <functional>

class QWidget;

namespace tavri {

void ConnectClipboardKeys(QWidget* view, const std::function<void()>& copy, const std::function<void()>& paste);

}  // namespace tavri
