// frmFormatReport, the Format Report window: the report in the grid spFormat with the editor's
// buttons beside it, the File menu and the grid's pop-up Edit menu. The commands are the core's
// (output/format_editor.h); the window gathers the selection and shows what they did.
//
// FormatReportWindows is the report writer's way to it: the window made on first use (its load
// step run on the grid once the grid's view measures it), shown maximised or hidden, and ended
// when the user closes it, so the next use makes it anew.
#pragma once

#include <functional>
#include <utility>

#include <QMainWindow>
#include <QObject>
#include <QPointer>

#include "base/sheet.h"
#include "output/format_editor.h"
#include "output/format_report.h"
#include "output/output_state.h"
#include "ui/qt_picture_decoder.h"

class QAction;
class QMenu;
class QPushButton;

namespace tavri {

class PrintWindows;
class ReportPrinter;
class SheetView;
class Ui;
struct Session;

// What the window works with: the session (the page limit, the formatted report's path), the
// program's Ui and the printer port the print dialog prints through.
struct FormatReportHost {
  Session& s;
  Ui& ui;
  std::function<ReportPrinter*()> printer;
};

class FrmFormatReport : public QMainWindow, private SheetEvents {
  Q_OBJECT
 public:
  FrmFormatReport(QWidget* parent, const FormatReportHost& host);
  ~FrmFormatReport() override;

  Sheet& Grid() { return spFormat_; }
  SheetView* View() const { return view_; }
  // Shows what the grid holds now.
  void Refresh();
  // The grid holds a report just loaded: closing asks nothing until it changes.
  void DocumentLoaded();

  // The page set-up, preview and print windows; empty until they are provided.
  std::function<void()> showPageSetup;
  std::function<void()> showPreview;
  std::function<void()> showPrintDialog;
  // Makes the page set-up, print dialog and print preview of this report and fills the three
  // above with them; `output` (the preview's zoom, the printer chosen) outlives the window.
  void SetUpPrinting(OutputState& output);
  // The print windows, once SetUpPrinting made them.
  PrintWindows& Printing() { return *printing_; }

  // The editor's commands, as its buttons and menus run them.
  void RunBlock(BlockCommand command);
  void Fonts();
  void Photo();
  void InsertRowCmd();
  void DeleteRowCmd();
  void CopyCmd();
  void PasteCmd();
  void RestoreCmd();
  void PageBreakCmd(bool insert);
  void HiliteCmd();
  void SetUpCmd();
  void SaveCmd();
  void PrintPreviewCmd();
  void PrintCmd();
  // The pop-up Edit menu's clipboard items.
  void ClipboardCopy();
  void ClipboardPaste();
  // The window became active after another window of the program.
  void Activated();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void MouseUp(int button, int shift) override;
  void LayOutGrid();
  void BuildControls();
  FormatEditor Editor();
  // After a command: the view shows the grid, Restore is enabled as the state says.
  void Done();

  FormatReportHost host_;
  Sheet spFormat_;
  FormatEditorState state_;
  QtPictureDecoder decoder_;
  SheetView* view_ = nullptr;
  QWidget* buttons_ = nullptr;
  QPushButton* cmdRestoreRow_ = nullptr;
  QMenu* mnuEdit_ = nullptr;
  bool returnFromBox_ = false;
  PrintWindows* printing_ = nullptr;  // a child of this window
};

class FormatReportWindows : public QObject, public FormatReportWindow {
 public:
  FormatReportWindows(QWidget* owner, FormatReportHost host) : QObject(owner), owner_(owner), host_(std::move(host)) {}

  Sheet& Load() override;
  void ShowMaximized() override;
  void Hide() override;
  // The window while it is loaded; null before the first use and after it was closed.
  FrmFormatReport* Window() const { return window_; }
  // The preview's zoom and the printer chosen, kept while the program runs.
  OutputState& Output() { return output_; }

 private:
  QWidget* owner_;
  FormatReportHost host_;
  OutputState output_;
  QPointer<FrmFormatReport> window_;
};

}  // namespace tavri
