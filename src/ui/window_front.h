// Bringing a window that a command opens to the front.
#pragma once

class QWidget;

namespace tavri {

// The window comes to the front with the focus. The window manager activates it in its own time,
// so this waits for that (a second at most): what the command asks next then stands on this
// window, and closing that box comes back to it.
void BringToFront(QWidget& window);

}  // namespace tavri
