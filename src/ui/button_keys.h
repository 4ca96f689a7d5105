// Enter on a focused button presses it, in every window of the program: the keyboard user's way to
// finish a dialog whose buttons Qt would leave to Space (a button that is no dialog's default, a
// button of a window that is no dialog).
#pragma once

class QApplication;

namespace tavri {

// Installed once on the application by whatever makes it (the program, the form tests' main).
void PressFocusedButtonsOnEnter(QApplication& app);

}  // namespace tavri
