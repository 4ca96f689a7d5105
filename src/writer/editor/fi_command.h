// What the commands of a report-writer window work with, and the entry points that its buttons
// and menu items call. The runs, the request prompts and the output items are filled in by their
// own units; until then each says the command is not available.
#pragma once

#include <ctime>
#include <functional>
#include <string>
#include <string_view>
#include <optional>
#include <vector>

#include "reports/whatif/what_if_dialogs.h"

namespace tavri {

struct Session;
struct FIEditor;
struct MainGrids;
class DocumentOutput;
class FormatReportWindow;
class MainWindowPort;
class ReportPrinter;
class Sheet;
class Ui;
class WorkerPool;

// The dialogs that a window's questions open, which the window provides and tests script.
class FIDialogs {
 public:
  virtual ~FIDialogs() = default;
  // The chain dialog, shown modal: the chosen entries in order, "*" alone for every chain, none
  // when the chosen list was emptied.
  virtual std::vector<std::string> ChooseChains() = 0;
  // The Basis of Sales dialog, its boxes empty and a closed study facility allowed, shown modal:
  // the choice when OK accepted it (DesignationText then holds the related facilities as typed),
  // nothing after Cancel.
  virtual std::optional<BasisChoice> BasisOfSales() { return std::nullopt; }
  // The What If dialog, its run button reading "Add to FI" while it is shown: its tactics grid when
  // that button closed it (WhatIfFacility holds the facility), nothing after Cancel.
  virtual const Sheet* WhatIfTactics() { return nullptr; }
};

struct FICommandContext {
  Session& s;
  Ui& ui;
  WorkerPool& pool;
  FIEditor& ed;  // the window the command was given in; ed.writer is the report writer's state
  // Lets pending window events run, as the main window's DoEvents does; may be empty.
  std::function<void()> processPendingEvents{};
  // The main window's grids and controls, which a Tactics run rewrites as it changes the model;
  // null where a command needs no main window (core tests).
  MainGrids* grids = nullptr;
  MainWindowPort* port = nullptr;
  // The window's dialogs; null where a command opens none (core tests of other commands).
  FIDialogs* dialogs = nullptr;
  // The output items' windows and devices; null where a command uses none.
  FormatReportWindow* formatReport = nullptr;
  ReportPrinter* printer = nullptr;
  DocumentOutput* documents = nullptr;
  // Shows the main window again; with true also its Header Info tab with the focus in
  // txtMaxFIPages. May be empty.
  std::function<void(bool toPageLimit)> showMainWindow{};
  // The local date and time the printed FI list's footer shows; empty: the clock's.
  std::function<std::tm()> now{};
};

inline constexpr std::string_view kNotAvailable = "This command is not available in this version";

// The runs of the two windows: check every row, then write each request's table into the open
// report file (ReportOut(c.ed.writer)), which they close after the last row.
void BalRunFI(FICommandContext& c);
void TacRunFI(FICommandContext& c);

// The request prompts behind "Add Bn" / "Insert Bn" and "Add Tn" / "Insert Tn": index 0 is report
// 1; aOrI "A" adds after the last row, "I" inserts at the active row (PlaceFIRow).
void BalAddRptRow(FICommandContext& c, int index, std::string_view aOrI);
void TacAddRptRow(FICommandContext& c, int index, std::string_view aOrI);

// The Tactics window's scenario buttons, each appending one scenario row.
void CmdOpenFacil(FICommandContext& c);
void CmdCloseFacil(FICommandContext& c);
void CmdMonth(FICommandContext& c);
void CmdYear(FICommandContext& c);
void CmdAdjustFloat(FICommandContext& c);
void CmdReleaseFloat(FICommandContext& c);

// The output items: Execute - Bold (Balance only), Format Report, Print FI, and MS Word's
// document and text-file items (writer/editor/output_items.h).
void ExecuteBold(FICommandContext& c);
void FormatReport(FICommandContext& c);
void PrintFI(FICommandContext& c);
void WordDocument(FICommandContext& c);
void WordTextFile(FICommandContext& c);

}  // namespace tavri
