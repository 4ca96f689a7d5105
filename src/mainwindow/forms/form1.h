// The main window: the menu bar, the 16 tabs of tabdata with the settings and the grids of the
// open model, and the hidden display and report-writer windows it owns.
//
// Every rule lives in the core: the window builds its menu bar from the menu table, applies the
// texts and choices the core decides (it is the core's MainWindowPort) and hands its events to
// core commands.
#pragma once

#include <QMainWindow>
#include <map>
#include <memory>
#include <string>

#include "mainwindow/main_window_port.h"

class QTabWidget;
class QAction;
class QMenu;

namespace tavri {

struct Session;
struct MainGrids;
class Ui;
class SettingsStore;
class FrmStatus;
class WorkerPool;

class Form1 : public QMainWindow, public MainWindowPort {
  Q_OBJECT
 public:
  Form1(Session& session, Ui& ui, SettingsStore& settings, QWidget* parent = nullptr);
  ~Form1() override;

  // The main window's load: the whole start-up. False when the program ends instead.
  bool Load();

  // Names the open model in the caption of this window and the model's other windows.
  void SetFormCaptions();

  MainGrids& Grids() { return *grids_; }
  FrmStatus* StatusWindow() const;
  // This window ("Form1") or one of the windows it owns, by objectName.
  QWidget* Window(std::string_view name) const;
  QTabWidget* Tabs() const { return tabdata_; }

  // MainWindowPort
  void ShowMaximized() override;
  void ProcessPendingEvents() override;
  void CloseWithoutQuit() override;
  void SetText(std::string_view window, std::string_view object, const std::string& text) override;
  void SetTabCaption(int tab, const std::string& text) override;
  void SetEnabled(std::string_view window, std::string_view object, bool enabled) override;
  void SetVisible(std::string_view window, std::string_view object, bool visible) override;
  void SetChecked(std::string_view object, bool checked) override;
  void SetListEntries(std::string_view object, std::span<const std::string_view> entries) override;
  void SetListIndex(std::string_view object, int index) override;
  void ShowRecentItems(const RecentModels& recent) override;

  // The layout of the tab control and grids for the window's present size.
  void LayOut();

  // Commits the last edit of the control that has the focus before a command runs; the command
  // stops when it leaves AbortFlag set.
  void CheckLast();
  // The threads of this run's parallel calculations.
  WorkerPool& Pool() { return *pool_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void BuildMenus();
  void BuildTabs();
  void BuildHeaderInfo(QWidget* page);
  void BuildProjectInfo(QWidget* page);
  void BuildMarketTotals(QWidget* page);
  void BuildReport(QWidget* page);
  QWidget* AddGrid(QWidget* page, const char* name, int left, int top, int width, int height);
  QObject* Find(std::string_view window, std::string_view object) const;
  void Quit();
  void OptRatingClicked(int index);

  // Each group of commands connects its menu items and controls in its own file.
  // --- grid edit cycle, tab changes, CheckLast (form1_edit_cycle.cpp)
  void ConnectEditCycle();
  // --- File menu: open, save, new model, modes (form1_file_menu.cpp)
  void ConnectFileMenu();
  // --- Report tab and report commands (form1_reports.cpp)
  void ConnectReportCommands();
  // --- Edit Grid menu: clipboard, fonts, highlight, rows (form1_edit_grid.cpp)
  void ConnectEditGridCommands();

  Session& session_;
  Ui& ui_;
  SettingsStore& settings_;
  std::unique_ptr<MainGrids> grids_;
  std::unique_ptr<WorkerPool> pool_;
  QTabWidget* tabdata_ = nullptr;
  QMenu* fileMenu_ = nullptr;
  std::map<std::string, QWidget*, std::less<>> windows_;
  std::map<std::string, QWidget*, std::less<>> gridViews_;
  bool ending_ = false;
};

}  // namespace tavri
