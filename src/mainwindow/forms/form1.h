// The main window: the menu bar, the 16 tabs of tabdata with the settings and the grids of the
// open model, and the hidden display and report-writer windows it owns.
//
// Every rule lives in the core: the window builds its menu bar from the menu table, applies the
// texts and choices the core decides (it is the core's MainWindowPort) and hands its events to
// core commands.
#pragma once

#include <optional>

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "globe/globe_command.h"
#include "grids/input_grids.h"
#include "session/main_edit_gate.h"
#include "session/main_window_port.h"

class QTabWidget;
class QAction;
class QMenu;

namespace tavri {

struct Session;
struct MainGrids;
struct FocusedGrid;
class Ui;
class SettingsStore;
class FrmStatus;
class EntryBoxes;
class FrmNewModel;
class FrmXtraSecCol;
class FrmSubModFac;
class ModelWindowView;
struct ModelCommandContext;
struct ModelSavers;
class WorkerPool;
class EditCycle;
class EditCycleHub;
class ReportPorts;
class FrmChn;
class FrmWhatIf;
class FrmRadiusLSWtRange;
class FrmMultiLoc;
struct ReportContext;
struct DistrictSumInput;
class Frm2ColSort;
struct CalcCommandContext;
class FrmTargetFloat;
struct MapState;
class SectorDialogWindows;
struct FIWindows;
struct FIWindowHost;
class FormatReportWindows;
class QtDocumentOutput;
struct ImportContext;
class FrmDB;
class FrmImpCor;

class Form1 : public QMainWindow, public MainWindowPort, public GridTabs {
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
  // False while a box's refusal is giving the focus back to it: the gesture that left the box (a
  // click on a tab) does nothing.
  bool EntriesSettled() const;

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
  // Stops the hub listening to the tab widget; the destructor calls it before any widget goes.
  void DisconnectEditCycle();

 public:
  // CheckLast with the control that has the focus named: its edit is committed as it would be
  // on losing the focus (a grid: its open edit ended where it stands, and its store; a field: its
  // validator).
  void CheckLast(QWidget* actCntl);
  // Before another window of the program acts on the model: this window's pending edit committed
  // as CheckLast commits it. A refusal brings this window to the front at the failing control,
  // its message said, and returns false. With no entry open, no field focused and no grid left to
  // store, nothing is done: the active cell stays where the user left it.
  bool CommitForOtherWindow();
  // GridTabs: tabdata's tab by number.
  void ShowTab(int tab) override;
  int ShownTab() const override;
  void ShowMaximum(bool facilities, int16_t maximum) override;
  // Rescales survey ic's average purchases to the facility's volume at draw (below 1: its own).
  void AdjustDotValue(int32_t ic, float& draw);
  // The grids' edit cycle: its context (the stores it runs) and its handlers.
  EditCycle& EditCycleController();

 private:
  EditCycleHub* cycleHub_ = nullptr;   // a child of the central widget, so it goes before the grids
  EntryBoxes* headerBoxes_ = nullptr;  // the Header Info and Project Info text boxes
  // --- File menu: open, save, new model, modes (form1_file_menu.cpp)
  void ConnectFileMenu();
  ModelCommandContext FileContext();

 public:
  void OpenModelFile();
  void OpenRecentModel(int index);
  void SaveModel();
  void SaveModelAs();
  void NewModel();
  void ModeButtonClick();
  // What Quit runs when the user wants the model saved.
  ModelSavers FileSavers();
  FrmNewModel* NewModelDialog() const { return frmNewModel_; }

 private:
  ModelWindowView* modelView_ = nullptr;  // a child of this window
  FrmNewModel* frmNewModel_ = nullptr;
  // --- Report tab and report commands (form1_reports.cpp)
  void ConnectReportCommands();

 public:
  // What a report command works with: this window's grids, tabs, printer and CheckLast.
  ReportContext ReportCtx();
  // The chain dialog, loaded on first use; unloaded whenever another model replaces the open one.
  FrmChn* ChainDialog();
  // The what-if dialog, loaded on first use and kept (its entries stay between uses).
  FrmWhatIf* WhatIfDialog();
  // FrmNbhd, loaded afresh and shown modal: true when sectors and facilities were chosen.
  bool ChooseNeighborhood();
  // The what-if dialog shown modal: its tactics grid after "Run Report", nothing after "Cancel".
  // The What If dialog shown modal with this run caption, which goes back to "Run Report" after,
  // over `asker` (this window when null).
  const Sheet* ChooseWhatIf(std::string_view runCaption, QWidget* asker = nullptr);
  // The radius and weight-range dialog, loaded on first use and kept (its boxes keep their texts).
  FrmRadiusLSWtRange* RadiusRangeDialog();
  void ShowMultiLoc();
  // FrmDistrictSumRpt shown modal: its fields after "Create Report", nothing after Cancel.
  std::optional<DistrictSumInput> AskDistrictSummary();

 private:
  ReportPorts* reportPorts_ = nullptr;  // a child of this window
  FrmChn* frmChn_ = nullptr;
  FrmWhatIf* frmWhatIf_ = nullptr;
  FrmRadiusLSWtRange* frmRadiusLSWtRange_ = nullptr;
  FrmMultiLoc* frmMultiLoc_ = nullptr;
  // --- Edit Grid menu: clipboard, fonts, highlight, rows (form1_edit_grid.cpp)
  void ConnectEditGridCommands();
  // --- Edit Grid menu: sorts, group arithmetic, groups, renumbering (form1_grid_order.cpp)
  void ConnectGridOrderCommands();
  void TwoColumnSort();

 public:
  // frm2ColSort, loaded on first use and only hidden afterwards.
  Frm2ColSort* TwoColSortDialog();

 private:
  Frm2ColSort* frm2ColSort_ = nullptr;
  // --- System file, extra sector columns, sub-model, project import (form1_sys_file.cpp)
  void ConnectSystemFileCommands();
  // --- Calculate menu and Lifestyle (form1_calculate.cpp)
  void ConnectCalculateCommands();

 public:
  // What a Calculate command works with: this window's grids, focus, dialogs and CheckLast.
  CalcCommandContext CalcCtx();
  // The gate of displays and graphs: false when the display must not draw (AbortFlag is set).
  bool PrepareDisplay();
  // The gate of another window's figures (Session::mainEdit): the commit, then the calculation
  // when a result is stale, the computed facility columns refilled.
  FiguresNow FiguresForOtherWindow();
  // FrmTargetFloat, loaded on first use and only hidden afterwards.
  FrmTargetFloat* TargetFloatDialog();

 private:
  FrmTargetFloat* frmTargetFloat_ = nullptr;
  // --- Survey and site tabs (form1_survey_site.cpp)
  void ConnectSurveySiteTabs();

 public:
  // What the survey and site tabs' commands work with: this window's grids, lists and dialogs.
  struct SurveySiteContext SurveySiteCtx();
  // FrmNewCorr and FrmNewSite, loaded on first use and only hidden afterwards.
  class FrmNewCorr* NewCorrDialog();
  class FrmNewSite* NewSiteDialog();
  // What the survey and site tabs show: the chosen list item and the box beside it.
  struct SurveyTabInput ReadSurveyTab() const;
  struct SiteTabInput ReadSiteTab() const;

 private:
  class SurveySiteHub* surveySiteHub_ = nullptr;  // a child of this window
  FrmNewCorr* frmNewCorr_ = nullptr;
  FrmNewSite* frmNewSite_ = nullptr;

 public:
  // --- Display menu (form1_display.cpp)
  // Display > Path: the gate, the flags, the chain table, then the Path window's full view.
  void DisplayPath();
  // Display > Path with Map: the gate, latitude and longitude, the flags, the market and
  // street-layer dialogs, then the Path window with Mod Map.
  void DisplayPathWithMap();
  // The market and street-layer dialogs the "with Map" displays share.
  class QtStreetLayerDialogs& StreetDialogs();
  // The map windows' shared view, flags, chain table and street layers.
  MapState& Maps();
  // The sector selection and thematic dialogs every map window opens.
  SectorDialogWindows& SectorDialogs() { return *sectorDialogs_; }

 private:
  void ConnectDisplayCommands();
  // Another model replaced the open one, or the mode switched: the map and graph windows close,
  // the report dialogs that keep facilities, groups or a radius are unloaded, and the modeless
  // dialogs close (ForgetModelDialogs).
  void ForgetModelWindows(bool modeSwitch);
  // The modeless dialogs of the model close as their Cancel closes them: their boxes name the last
  // model's records, and their commands would act on the next one. A model coming in ends the
  // dBase import quietly (the load turns the grids' events back on itself); the switch ends it
  // as its Exit does.
  void ForgetModelDialogs(bool modeSwitch);
  // After a model came in or the mode switched: the FI window of the other mode hidden, and the
  // user defined sector report's lists read again from the sector grid.
  void ModelCameIn();
  // Set Extra Sector Columns changed the sector grid's columns: the windows that list them follow.
  void ExtraSectorColumnsChanged();
  // The user defined sector report, while open, lists the sector grid's columns as they are now.
  void ReloadSecRptColumns();
  void ConnectMarketShareDisplay();
  // Display > Crossover, Groups, Groups with Map and Overrides.
  void ConnectGroupAndOverrideDisplays();
  std::unique_ptr<SectorDialogWindows> sectorDialogs_;
  std::shared_ptr<QtStreetLayerDialogs> streetDialogs_;
  void OpenPathDisplay();

 public:
  // --- Display > Google Earth (form1_globe.cpp)
  // Makes the globe window, a QWidget that is a GlobeWindow. It needs the web engine, which only
  // the program links, so the program hands it in; without one the command shows no window.
  using GlobeWindowMaker = std::function<QWidget*(QWidget* parent)>;
  void SetGlobeWindowMaker(GlobeWindowMaker make) { makeGlobeWindow_ = std::move(make); }
  void DisplayGE();

 private:
  void ConnectGlobeCommand();
  GlobeWindowMaker makeGlobeWindow_;
  QPointer<QWidget> frmGE_;  // frmGE while it is loaded
  GlobeState globe_;
  // --- Graphics menu: the chain graphs, the decay curve, the lifestyle pies (form1_graphs.cpp)
  void ConnectGraphCommands();

 public:
  // FrmGraph, made on first use; closing it unloads it, and the next graph makes a fresh one.
  class FrmGraph* GraphWindow();

 private:
  FrmGraph* frmGraph_ = nullptr;
  // Deletes the graph and dirt value windows (the destructor's first steps).
  void DeleteGraphWindows();

 public:
  // FrmDirtValue, loaded on first use by a dirt-value command; Exit hides it, its close box
  // unloads it.
  class FrmDirtValue* DirtValueWindow();

 private:
  FrmDirtValue* frmDirtValue_ = nullptr;

 public:
  // --- Report Writer menu (form1_report_writer.cpp)
  // The editors of the two FI windows; they live as long as this window.
  FIWindows& FI() { return *fi_; }
  void StartNewFIFile();
  void RetrieveFIFile();

 private:
  void ConnectReportWriterCommands();
  FIWindowHost FIHost();
  // Shows each FI window as its editor says (shown maximised, or hidden).
  void RefreshFIWindows();
  // The FI window of the model's mode, when shown, comes to the front.
  void BringFIWindowToFront();
  // The FI window of the mode the model is not in is hidden, its rows kept.
  void CloseFIWindowOfOtherMode();
  std::unique_ptr<FIWindows> fi_;
  // The Format Report window's keeper and the word processor, shared by both FI windows.
  FormatReportWindows* formatReport_ = nullptr;  // a child of this window
  QtDocumentOutput* documents_ = nullptr;        // a child of this window
 public:
  // --- Import and export: dBase tables and customer surveys (form1_imports.cpp)
  // What the import and export commands work with: this window's grids, tabs and CheckLast.
  ImportContext ImportCtx();
  // frmDB and frmImpCor, loaded on first use and only hidden afterwards.
  FrmDB* DBaseWindow();
  FrmImpCor* ImpCorDialog();
  // True while frmDB is open and `grid` is the facility or sector grid: it takes no edits then.
  bool ImportHoldsGrid(const FocusedGrid& grid) const;

 private:
  void ConnectImportCommands();
  FrmDB* frmDB_ = nullptr;
  FrmImpCor* frmImpCor_ = nullptr;

 public:
  void SaveHeaderInfo();
  void ReadAltSysFile();
  void CreateSubModel();
  void OpenPrjFile();
  // The modeless Extra Sector Columns dialog, made on first use and kept; and the sub-model's
  // facility dialog, which keeps its cutoffs between uses.
  FrmXtraSecCol* XtraSecColDialog();
  FrmSubModFac* SubModFacDialog();

 private:
  FrmXtraSecCol* frmXtraSecCol_ = nullptr;
  FrmSubModFac* frmSubModFac_ = nullptr;

 public:
  // err is set, after its message, when a sister pair (typed or stored) uses the facility of
  // facility grid row Row; left as it was otherwise.
  void checkForSis(int16_t Row, bool& err);
  // Fresh, empty per-facility (per-sector) arrays before an import reads a file; rdErr when
  // neither the model nor the system file has a maximum.
  void RedimFacil(bool& rdErr);
  void RedimSector(bool& rdErr);

 private:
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
