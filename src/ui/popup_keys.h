// Shift+F10 and the Menu key open a control's pop-up menu in every window, as a right click does:
// the control gets a context-menu event from the keyboard, at its current item.
#pragma once

class QApplication;
class QPoint;

namespace tavri {

// Installed once on the application by whatever makes it (the program, the form tests' main).
void OpenPopUpsByKeys(QApplication& app);

// Where a pop-up opens: beside the control's current item while a key asks for it, otherwise at
// the pointer.
QPoint PopUpPoint();

}  // namespace tavri
