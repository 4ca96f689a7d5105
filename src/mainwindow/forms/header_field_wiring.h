// Connects the Header Info and Project Info fields of the main window to their core commits. The
// text boxes are read through the window's entry boxes (ui/entry_boxes.h), each by its rule
// (HeaderBoxRule) and then its commit, on Enter, Tab and a click elsewhere alike, txtLowVol at each
// edit by the user as well; a list commits when it loses the focus to another control of the
// program (not to a menu or a message box), cmbDist, cmbLatL and cmbLifestyles on each change of
// choice.
#pragma once

class QWidget;
class QTabWidget;

namespace tavri {

struct Session;
struct MainGrids;
class MainWindowPort;
class Ui;
class EntryBoxes;

// The entry boxes are the window's: a text the program puts in a box goes through them.
EntryBoxes& ConnectHeaderFields(QWidget* window, QTabWidget* tabs, Session& s, MainGrids& grids, MainWindowPort& port,
                                Ui& ui);

}  // namespace tavri
