// Connects the Header Info and Project Info fields of the main window to their core commits: a
// field commits when it loses the focus to another control of the program (not to a menu or a
// message box); cmbDist, cmbLatL and cmbLifestyles on each change of choice; txtLowVol on each
// edit by the user.
#pragma once

class QWidget;
class QTabWidget;

namespace tavri {

struct Session;
struct MainGrids;
class MainWindowPort;
class Ui;

void ConnectHeaderFields(QWidget* window, QTabWidget* tabs, Session& s, MainGrids& grids, MainWindowPort& port, Ui& ui);

}  // namespace tavri
