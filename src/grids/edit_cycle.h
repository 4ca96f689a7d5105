// The edit cycle of the main window's grids: what each grid does when it gets the focus, when a
// block is selected, a cell changes, the active cell is about to leave a cell, the right mouse
// button is released and the grid loses the focus.
//
// Design note: the handlers are one table of data (kEditCycleTable), one row per grid. EditCycle
// listens to the fourteen sheets of MainGrids and follows that table; it holds no flag of its own
// beyond the return of the focus after a refusal: a grid that a refused cell or row sends the focus
// back to is still in the same edit, so that GotFocus keeps GridChanged and the selected block
// (otherwise the refused edits would no longer be stored).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "base/sheet.h"
#include "grids/input_grids.h"
#include "grids/site_grid.h"
#include "grids/survey_grid.h"

namespace tavri {

struct Session;
struct MainGrids;
class MainWindowPort;
class Ui;

enum class OnBlock : uint8_t { Ignore, Record, RecordRow0As1 };
enum class OnFocus : uint8_t { Ignore, Reset, ResetBlockOnly };
enum class OnChange : uint8_t {
  Ignore,
  Simple,
  SimpleClearsError,
  AlwaysChanged,
  Facility,
  Sector,
  Override,
  Sister,
  Survey
};
enum class OnLeave : uint8_t { Ignore, Facility, Sector, Override };
// Store: the grid's store when GridChanged; StoreThenClear also clears GridChanged afterwards.
enum class OnLost : uint8_t { Ignore, Facility, Sector, Store, StoreThenClear };
enum class OnMouse : uint8_t { Ignore, EditMenu, EditOrCalcMenu };

struct GridHandlers {
  std::string_view grid;
  int tab;
  OnBlock block;
  OnFocus focus;
  OnChange change;
  OnLeave leave;
  OnLost lost;
  OnMouse mouse;
};

inline constexpr std::array<GridHandlers, 14> kEditCycleTable{{
    {"spfacil1", 1, OnBlock::Record, OnFocus::Reset, OnChange::Facility, OnLeave::Facility, OnLost::Facility,
     OnMouse::EditOrCalcMenu},
    {"spsector1", 2, OnBlock::RecordRow0As1, OnFocus::Reset, OnChange::Sector, OnLeave::Sector, OnLost::Sector,
     OnMouse::EditMenu},
    {"spbarr", 3, OnBlock::Record, OnFocus::Reset, OnChange::SimpleClearsError, OnLeave::Ignore, OnLost::Store,
     OnMouse::EditMenu},
    {"spCurOvr", 4, OnBlock::Record, OnFocus::Reset, OnChange::Override, OnLeave::Override, OnLost::Store,
     OnMouse::EditMenu},
    {"spImgOvr", 5, OnBlock::Record, OnFocus::Reset, OnChange::Override, OnLeave::Override, OnLost::Store,
     OnMouse::EditMenu},
    {"spRadOvr", 6, OnBlock::Record, OnFocus::Reset, OnChange::Override, OnLeave::Override, OnLost::Store,
     OnMouse::EditMenu},
    {"spSister", 7, OnBlock::Record, OnFocus::Reset, OnChange::Sister, OnLeave::Ignore, OnLost::Store,
     OnMouse::EditMenu},
    {"spHistory", 0, OnBlock::Ignore, OnFocus::Ignore, OnChange::AlwaysChanged, OnLeave::Ignore, OnLost::Store,
     OnMouse::Ignore},
    {"spfacgrp", 9, OnBlock::Record, OnFocus::Reset, OnChange::Simple, OnLeave::Ignore, OnLost::StoreThenClear,
     OnMouse::EditMenu},
    {"spsecgrp", 10, OnBlock::Record, OnFocus::Reset, OnChange::Simple, OnLeave::Ignore, OnLost::StoreThenClear,
     OnMouse::EditMenu},
    {"spcorr", 11, OnBlock::Record, OnFocus::Reset, OnChange::Survey, OnLeave::Ignore, OnLost::Store,
     OnMouse::EditMenu},
    {"spSite", 12, OnBlock::Record, OnFocus::Reset, OnChange::Simple, OnLeave::Ignore, OnLost::Store, OnMouse::Ignore},
    {"spReport", 14, OnBlock::Record, OnFocus::ResetBlockOnly, OnChange::Ignore, OnLeave::Ignore, OnLost::Ignore,
     OnMouse::EditMenu},
    {"spForecast", 15, OnBlock::Record, OnFocus::Reset, OnChange::Simple, OnLeave::Ignore, OnLost::Store,
     OnMouse::EditMenu},
}};

// The row of a grid; nothing for a name that is none of them.
const GridHandlers* FindGridHandlers(std::string_view grid);

// The heading tip of the facility grid, on the store-class column it describes.
inline constexpr int kStoreClassTipCol = 50;
inline constexpr std::string_view kStoreClassTip = "1-std 2-mkt 3-spcl";
inline constexpr int kStoreClassTipWidth = 1440;

// The menus the facility and sector grids enable on losing the focus once the model has
// facilities and sectors, in this order.
inline constexpr std::array<std::string_view, 8> kModelMenus{
    "mnuCalc", "mnuFexport", "mnuDisplay", "mnuReport", "mnuReptWriter", "mnuPrintNoSort", "mnuGraph", "mnuLifestyle"};

// What the edit cycle asks of the main window beyond its tab control.
class EditCycleWindow : public GridTabs {
 public:
  // Shows the menu (by objectName) as a pop-up menu at the mouse.
  virtual void PopUpMenu(std::string_view menu) = 0;
  // Gives a control of the window the focus; a grid takes it through its Sheet.
  virtual void FocusControl(std::string_view control) = 0;
  // What the survey and site tabs show, for their grids' stores.
  virtual SurveyTabInput SurveyTab() const = 0;
  virtual SiteTabInput SiteTab() const = 0;
};

// Runs the store of a grid, by name. Tests put a recorder in place of the program's stores.
using GridStoreRunner = std::function<void(std::string_view grid)>;

struct EditCycleContext {
  Session& s;
  MainGrids& grids;
  EditCycleWindow& window;
  MainWindowPort& port;
  Ui& ui;
  GridStoreRunner store;  // empty: the program's stores (RunGridStore)

  void Store(std::string_view grid);
};

// The store that writes the grid back: StoreFacGrid, StoreSecGrid, StoreBarGrid, StoreOvrGrid
// (with the grid's tab and that override kind's count), StoreSisGrid, the group, survey, site,
// forecast and history stores. Nothing for spReport.
void RunGridStore(EditCycleContext& cx, std::string_view grid);

class EditCycle {
 public:
  explicit EditCycle(EditCycleContext cx);
  ~EditCycle();
  EditCycle(const EditCycle&) = delete;
  EditCycle& operator=(const EditCycle&) = delete;

  // Listens to the fourteen grids; Detach (also on destruction) stops.
  void Attach();
  void Detach();
  EditCycleContext& Context() { return cx_; }
  // A grid's focus-loss handler is running (its store may be refusing it).
  bool InLostFocus() const { return losing_ != nullptr; }
  // How many typed entries the grids have refused: a tab change during which one was refused
  // stays on its page.
  int EntriesRefused() const { return refusals_; }

  // The handlers, by grid, as the sheets raise them.
  void BlockSelected(const GridHandlers& h, int c1, int r1, int c2, int r2);
  // The block the grid showed selected is gone: the Edit Grid commands no longer act on it.
  void SelectionEnded(const GridHandlers& h);
  void GotFocus(const GridHandlers& h);
  void CellChanged(const GridHandlers& h, int c, int r);
  // A number cell refused an entry: the old value stays and the user is told the column's range,
  // or, in a key cell of the survey or sister grid, that the entry names no sector or facility.
  void EntryRefused(const GridHandlers& h, int c, int r, std::string_view entry);
  // The survey and sister grids refuse a key naming no record before it is written, so the cell
  // keeps its key instead of being blanked into a key of 0.
  bool AcceptsEntry(const GridHandlers& h, int c, int r, std::string_view entry);
  bool LeaveCell(const GridHandlers& h, int c, int r, int newC, int newR);
  void MouseUp(const GridHandlers& h, int button, int shift);
  TextTip TextTipRequest(const GridHandlers& h, int c, int r);
  void LostFocus(const GridHandlers& h);

 private:
  class Listener;
  Sheet& Grid(const GridHandlers& h);
  void LostFocusOfRecordGrid(const GridHandlers& h, bool facility);
  // The store of a grid losing the focus; a refusal sends the focus back into the same edit.
  void StoreOnLoss(const GridHandlers& h);

  EditCycleContext cx_;
  std::vector<std::unique_ptr<Listener>> listeners_;
  // The grid whose focus a refusal is sending back (set while its LostFocus runs, and after the
  // facility grid skipped its store); its next GotFocus continues the edit.
  const GridHandlers* sentBack_ = nullptr;
  const GridHandlers* losing_ = nullptr;
  int refusals_ = 0;
};

}  // namespace tavri
