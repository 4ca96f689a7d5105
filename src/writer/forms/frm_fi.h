// The report writer's editor window, the same for both modes: the report buttons at the left,
// the one-column FI grid at the right, the file and output commands on the menu bar. frmFIBal and
// frmFITac are this window in Balance and Tactics form.
//
// The window holds no rule: every command runs its core operation on the window's FIEditor and
// then shows what the editor holds (Refresh).
#pragma once

#include <QMainWindow>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/sheet.h"
#include "writer/editor/fi_command.h"

class QLabel;
class QMenu;
class QScrollArea;

namespace tavri {

struct Session;
struct FIEditor;
class DocumentOutput;
class FormatReportWindow;
class ReportPrinter;
struct MainGrids;
class MainWindowPort;
class SheetView;
class Ui;
class WorkerPool;

// What the main window lends the report-writer windows.
struct FIWindowHost {
  Session& s;
  Ui& ui;
  WorkerPool& pool;
  MainGrids* grids = nullptr;
  MainWindowPort* port = nullptr;
  std::function<void()> processPendingEvents;  // the main window's DoEvents
  std::function<void()> showMainWindow;        // E&XIT shows the main window again
  // The main window's chain dialog, shown modal over the window that asks: its chosen entries.
  std::function<std::vector<std::string>(QWidget& asker)> chooseChains{};
  // The Basis of Sales dialog (a closed study facility allowed) and the What If dialog with its run
  // button reading "Add to FI", both the main window's, shown modal over the window that asks.
  std::function<std::optional<BasisChoice>(QWidget& asker)> basisOfSales{};
  std::function<const Sheet*(QWidget& asker)> whatIfTactics{};
  // The output items' Format Report window, printer and word processor (the printer asked for
  // at each use: the main window makes its ports after its windows).
  FormatReportWindow* formatReport = nullptr;
  std::function<ReportPrinter*()> printer{};
  DocumentOutput* documents = nullptr;
  // The main window shown at its page limit: the Header Info tab, the focus in txtMaxFIPages.
  std::function<void()> showPageLimit{};
};

class FrmFI : public QMainWindow, private SheetEvents, private FIDialogs {
  Q_OBJECT
 public:
  FrmFI(FIEditor& ed, FIWindowHost host, QWidget* parent);
  ~FrmFI() override;

  FIEditor& Editor() { return ed_; }
  SheetView* Grid() const { return view_; }
  // Shows the editor's label, Save item and whether the window is shown (maximised) or hidden.
  void Refresh();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildMenus();
  void BuildButtons(QWidget* panel);
  void LayOutGrid();
  FICommandContext Ctx();
  // Whether a command reads the calculation's figures (a report run: the market calculated first
  // when a result is stale), reads or writes the model (a question about its records) or only the
  // FI rows and files.
  enum class ModelUse { Figures, Reads, None };
  // A command of the window: its controls disabled while it runs, then the window refreshed.
  void Command(const std::function<void(FICommandContext&)>& command, ModelUse use = ModelUse::Reads);
  // Typing opened in the row the core just placed.
  void OpenRowEditor();
  void Copy();
  void Paste();
  // SheetEvents: the right button pops up the Edit menu; a typed row the FI file could not hold
  // whole is refused in FIRowRefusal's words, the row keeping its text and the focus.
  void MouseUp(int button, int shift) override;
  bool AcceptsEntry(int c, int r, std::string_view text) override;
  void EntryRefused(int c, int r, std::string_view text) override;
  // FIDialogs: the questions' dialogs are the main window's, lent to this window while they show;
  // however they close, this window is in front and active again afterwards.
  std::vector<std::string> ChooseChains() override;
  std::optional<BasisChoice> BasisOfSales() override;
  const Sheet* WhatIfTactics() override;

  FIEditor& ed_;
  FIWindowHost host_;
  SheetView* view_ = nullptr;
  QLabel* lblFIFile_ = nullptr;
  QScrollArea* buttons_ = nullptr;
  QMenu* editMenu_ = nullptr;
  bool running_ = false;
};

}  // namespace tavri
