/*
 * Turns the events of the input grids into model updates. A table row per grid picks the behaviour
 * for each event, so one set of handlers serves them all. A typed entry is checked first, a change
 * then marks the grid as changed, and losing focus runs the grid's store, which is skipped when
 * nothing is pending. The run flags and the selected block live in the session and are shared by
 * all grids, so the order of leave, lost-focus and got-focus events matters.
 */
#include "grids/edit_cycle.h"

#include "base/clipboard_fields.h"
#include "base/ui.h"
#include "grids/cell_checks.h"
#include "grids/column_rules.h"
#include "grids/facility_grid.h"
#include "grids/grid_stores.h"
#include "grids/kept_cell_texts.h"
#include "grids/main_grids.h"
#include "grids/sector_grid.h"
#include "grids/sister_grid.h"
#include "session/main_window_port.h"
#include "session/session.h"

namespace tavri {

// Returns a pointer into the table itself, or null for a name without a row. The handlers below
// compare such row addresses to tell grids apart, so rows must not be copied.
const GridHandlers* FindGridHandlers(std::string_view grid) {
  for (const GridHandlers& h : kEditCycleTable) {
    if (h.grid == grid) return &h;
  }
  return nullptr;
}

// A store function set in the context replaces the built-in dispatch entirely; RunGridStore runs
// only when none is set.
void EditCycleContext::Store(std::string_view grid) {
  if (store) {
    store(grid);
  } else {
    RunGridStore(*this, grid);
  }
}

// A name that matches no branch stores nothing and reports nothing, so a new grid needs its own
// branch here as well as a table row. The three override grids share one store and differ only in
// sheet, tab and record count.
void RunGridStore(EditCycleContext& cx, std::string_view grid) {
  Session& s = cx.s;
  MainGrids& g = cx.grids;
  const ModelHeader& h = s.model.Header;
  if (grid == "spfacil1") {
    StoreFacGrid(s, g.spfacil1, g.spSister, cx.window, cx.ui);
  } else if (grid == "spsector1") {
    StoreSecGrid(s, g.spsector1, cx.window, cx.ui);
  } else if (grid == "spbarr") {
    StoreBarGrid(s, g.spbarr, cx.window, cx.ui);
  } else if (grid == "spCurOvr") {
    StoreOvrGrid(s, g.spCurOvr, kTabCurveOverrides, h.CurveOverrideCount, cx.window, cx.ui);
  } else if (grid == "spImgOvr") {
    StoreOvrGrid(s, g.spImgOvr, kTabImageOverrides, h.ImageOverrideCount, cx.window, cx.ui);
  } else if (grid == "spRadOvr") {
    StoreOvrGrid(s, g.spRadOvr, kTabRadiusOverrides, h.RadiusOverrideCount, cx.window, cx.ui);
  } else if (grid == "spSister") {
    StoreSisGrid(s, g.spSister, cx.window, cx.ui);
  } else if (grid == "spfacgrp") {
    StoreFacGrpGrid(s, g.spfacgrp, cx.window, cx.ui);
  } else if (grid == "spsecgrp") {
    StoreSecGrpGrid(s, g.spsecgrp, cx.window, cx.ui);
  } else if (grid == "spcorr") {
    StoreCorrGrid(s, g.spcorr, cx.window.SurveyTab());
  } else if (grid == "spSite") {
    StoreSiteGrid(s, g.spSite, cx.window.SiteTab());
  } else if (grid == "spForecast") {
    StoreFcstGrid(s, g.spForecast, cx.window, cx.ui);
  } else if (grid == "spHistory") {
    StoreHistGrid(s, g.spHistory);
  }
}

// Binds one sheet's events to its table row, since the sheet's calls carry no grid name. It holds
// references only, so the EditCycle must outlive it.
class EditCycle::Listener : public SheetEvents {
 public:
  Listener(EditCycle& owner, const GridHandlers& h) : owner_(owner), h_(h) {}
  void BlockSelected(int c1, int r1, int c2, int r2) override { owner_.BlockSelected(h_, c1, r1, c2, r2); }
  void SelectionEnded() override { owner_.SelectionEnded(h_); }
  void CellChanged(int c, int r) override { owner_.CellChanged(h_, c, r); }
  void EntryRefused(int c, int r, std::string_view entry) override { owner_.EntryRefused(h_, c, r, entry); }
  bool AcceptsEntry(int c, int r, std::string_view entry) override { return owner_.AcceptsEntry(h_, c, r, entry); }
  bool LeaveCell(int c, int r, int newC, int newR) override { return owner_.LeaveCell(h_, c, r, newC, newR); }
  void MouseUp(int button, int shift) override { owner_.MouseUp(h_, button, shift); }
  TextTip TextTipRequest(int c, int r) override { return owner_.TextTipRequest(h_, c, r); }
  void GotFocus() override { owner_.GotFocus(h_); }
  void LostFocus() override { owner_.LostFocus(h_); }

 private:
  EditCycle& owner_;
  const GridHandlers& h_;
};

EditCycle::EditCycle(EditCycleContext cx) : cx_(std::move(cx)) {}

EditCycle::~EditCycle() { Detach(); }

// Detaching first makes a second call harmless: listeners are replaced, not doubled. A table row
// whose sheet does not exist is passed over and gets no listener.
void EditCycle::Attach() {
  Detach();
  for (const GridHandlers& h : kEditCycleTable) {
    Sheet* sheet = cx_.grids.ByName(h.grid);
    if (!sheet) continue;
    listeners_.push_back(std::make_unique<Listener>(*this, h));
    sheet->SetEvents(listeners_.back().get());
  }
}

void EditCycle::Detach() {
  if (listeners_.empty()) return;
  for (const GridHandlers& h : kEditCycleTable) {
    // Sheets hold plain pointers to the listeners, so each is unhooked before the list is cleared;
    // the other order would leave them pointing at destroyed objects.
    if (Sheet* sheet = cx_.grids.ByName(h.grid)) sheet->SetEvents(nullptr);
  }
  listeners_.clear();
}

// Dereferences without a null test. That holds for calls from listeners, which Attach makes only
// for sheets it found.
Sheet& EditCycle::Grid(const GridHandlers& h) { return *cx_.grids.ByName(h.grid); }

void EditCycle::BlockSelected(const GridHandlers& h, int c1, int r1, int c2, int r2) {
  // A new selection ends the wait for focus to return after a refused store, so the next GotFocus
  // does its normal reset. CellChanged and MouseUp do the same.
  sentBack_ = nullptr;
  if (h.block == OnBlock::Ignore) return;
  // Row 0 is the heading row: a block from row 0 to row 5 is recorded as rows 1 to 5 for grids
  // with this setting.
  if (h.block == OnBlock::RecordRow0As1 && r1 == 0) r1 = 1;
  SelectedBlock& b = cx_.s.block;
  b.BlockCol = static_cast<float>(c1);
  b.BlockRow = static_cast<float>(r1);
  b.BlockCol2 = static_cast<float>(c2);
  b.BlockRow2 = static_cast<float>(r2);
}

void EditCycle::SelectionEnded(const GridHandlers& h) {
  if (h.block != OnBlock::Ignore) cx_.s.block.Reset();
}

void EditCycle::GotFocus(const GridHandlers& h) {
  // Focus returning after a refused store, or arriving while this grid's own store still runs, is
  // no fresh visit. Going on would clear GridChanged and the block, and the refused edit would no
  // longer count as unsaved. The mark is used up by one return.
  if (sentBack_ == &h || losing_ == &h) {
    sentBack_ = nullptr;
    return;
  }
  sentBack_ = nullptr;
  if (h.focus == OnFocus::Ignore) return;
  if (h.focus == OnFocus::Reset) cx_.s.run.GridChanged = false;
  cx_.s.block.Reset();
}

void EditCycle::CellChanged(const GridHandlers& h, int c, int r) {
  sentBack_ = nullptr;
  Session& s = cx_.s;
  RunFlags& run = s.run;
  if (h.change != OnChange::Ignore) {
    // A typed letter the model cannot hold is told at once, and the cell shows what is kept.
    KeptTexts notes;
    // Runs before the grid's own change handler, so that handler reads the text as kept, not as
    // typed.
    KeepCellTexts(Grid(h), h.grid, c, r, c, r, notes);
    if (!notes.empty()) cx_.ui.MsgBox(notes.Message());
  }
  switch (h.change) {
    case OnChange::Ignore: return;
    case OnChange::Simple:
      // With grid events off, as when code fills the cells, a change does not count as an edit.
      if (run.GridEventsOn) run.GridChanged = true;
      return;
    case OnChange::SimpleClearsError:
      if (run.GridEventsOn) {
        run.GridChanged = true;
        run.CellErrorPending = false;
      }
      return;
    case OnChange::AlwaysChanged: run.GridChanged = true; return;
    case OnChange::Facility: FacilityCellChanged(s, Grid(h), cx_.grids.spcorr, cx_.ui, c, r); return;
    case OnChange::Sector: SectorCellChanged(s, Grid(h), cx_.ui, c, r); return;
    case OnChange::Override: OverrideCellChanged(s, Grid(h), cx_.ui, c, r); return;
    case OnChange::Sister: SisterCellChanged(s, Grid(h), cx_.ui, c, r); return;
    case OnChange::Survey: SurveyCellChanged(s, Grid(h), cx_.ui, c, r); return;
  }
}

namespace {

// The column rule's refusal of a typed entry, before the cell takes it. A typed lifestyle code
// the scheme refuses is the cell handler's: the cell takes the scheme's default code. The
// column's words come after the text as typed, as a dialog's do; a key's words name the entry
// themselves, and "PCE cannot be zero" holds as it stands.
std::optional<std::string> TypedEntryRefusal(const Session& s, const GridHandlers& h, const Sheet& g, int c, int r,
                                             std::string_view entry) {
  const std::optional<RecordGrid> grid = RuleGridOf(h.grid);
  // Returning nothing here means not refused, so a grid without column rules accepts every entry
  // at this stage.
  if (!grid || (*grid == RecordGrid::Sector && c == kSecLifestyleCol)) return std::nullopt;
  const std::optional<EditRefusal> no =
      CheckColumnEdits(s, *grid, g, {CellEdit{c, r, std::string(entry), std::nullopt}});
  if (!no) return std::nullopt;
  return no->columnWords ? TypedRefusal(entry, no->words) : no->words;
}

// Whether a number cell's format refuses the entry itself, before any rule is asked.
bool CellFormatRefuses(const CellFormat& f, std::string_view entry) {
  // A check box is left to the column rule, and an empty entry is refused only where the format
  // requires a value.
  if (!f.IsNumeric() || f.kind == CellKind::CheckBox) return false;
  if (entry.empty()) return f.required;
  const std::optional<double> n = CellNumberOf(entry);
  return !n || !f.Admits(*n);
}

}  // namespace

bool EditCycle::AcceptsEntry(const GridHandlers& h, int c, int r, std::string_view entry) {
  if (!cx_.s.run.GridEventsOn) return true;
  return !TypedEntryRefusal(cx_.s, h, Grid(h), c, r, entry);
}

void EditCycle::EntryRefused(const GridHandlers& h, int c, int r, std::string_view entry) {
  Sheet& g = Grid(h);
  // What the cell's own format refuses it names by its heading; what only the rule refuses (a key
  // naming nothing, a PCE of 0), the rule.
  const std::optional<RecordGrid> grid = RuleGridOf(h.grid);
  const GridColumnRule* rule = grid ? FindColumnRule(*grid, c) : nullptr;
  const bool keyColumn = rule && rule->key != KeyRule::None;
  const std::optional<std::string> refusal = TypedEntryRefusal(cx_.s, h, g, c, r, entry);
  const bool formatRefuses = CellFormatRefuses(g.Format(c, r), entry);
  // With bounds 0 to 100, a typed 150 fails the format, so the message is built from the heading.
  // A PCE of 0 that the format admits gets the rule's words, and so does a key column's refusal,
  // even where the format refuses too.
  const std::string message =
      refusal && (keyColumn || !formatRefuses) ? *refusal : TypedRefusal(entry, RefusedEntryMessage(g, c, r, entry));
  if (g.IsEditing()) g.CancelEdit();
  ++refusals_;
  cx_.ui.MsgBox(message);
}

// Returning true keeps the user in the cell. A new cell of -1, -1 means focus is leaving the grid,
// not moving within it.
bool EditCycle::LeaveCell(const GridHandlers& h, int c, int r, int newC, int newR) {
  RunFlags& run = cx_.s.run;
  const bool losingFocus = newC == -1 && newR == -1;
  bool cancel = false;
  switch (h.leave) {
    case OnLeave::Ignore: return false;
    case OnLeave::Override:
      // Leaving the grid is always cancelled here, while a move between cells is cancelled only by
      // a pending error. Clearing the flag makes one error block one move.
      cancel = losingFocus || run.CellErrorPending;
      run.CellErrorPending = false;
      return cancel;
    case OnLeave::Sector:
      cancel = run.CellErrorPending;
      run.CellErrorPending = false;
      return cancel;
    case OnLeave::Facility: {
      cancel = losingFocus;
      cx_.s.grid.StoreRefused = false;
      if (!run.CellErrorPending) return cancel;
      run.CellErrorPending = false;
      // Read by LostFocusOfRecordGrid, which then skips the store. It is cleared at the start of
      // every facility leave, so only the latest attempt counts.
      cx_.s.grid.StoreRefused = true;
      Sheet& g = Grid(h);
      g.SetCurrentCell(c, r);
      g.GiveFocus();
      g.MakeCurrentActive();
      return true;
    }
  }
  return false;
}

void EditCycle::MouseUp(const GridHandlers& h, int button, int shift) {
  sentBack_ = nullptr;
  if (button != kMouseRight) return;
  switch (h.mouse) {
    case OnMouse::Ignore: return;
    case OnMouse::EditMenu: cx_.window.PopUpMenu("mnuedit"); return;
    case OnMouse::EditOrCalcMenu:
      // The shift state is compared whole, so a right click with any other key combination opens
      // neither menu.
      if (shift == 0) cx_.window.PopUpMenu("mnuedit");
      if (shift == kShiftKey) cx_.window.PopUpMenu("mnuCalc");
      return;
  }
}

TextTip EditCycle::TextTipRequest(const GridHandlers& h, int c, int r) {
  if (h.grid != "spfacil1" || c != kStoreClassTipCol || r != 0) return {};
  return TextTip{true, std::string(kStoreClassTip), kStoreClassTipWidth};
}

void EditCycle::LostFocus(const GridHandlers& h) {
  // Saved and restored rather than set to null, because a store can move focus and nest another
  // LostFocus inside this one.
  const GridHandlers* before = losing_;
  losing_ = &h;
  RunFlags& run = cx_.s.run;
  switch (h.lost) {
    case OnLost::Ignore: break;
    case OnLost::Facility: LostFocusOfRecordGrid(h, true); break;
    case OnLost::Sector: LostFocusOfRecordGrid(h, false); break;
    case OnLost::Store:
      if (run.GridChanged) StoreOnLoss(h);
      break;
    case OnLost::StoreThenClear:
      if (run.GridChanged) {
        StoreOnLoss(h);
        // Cleared whatever the store did; the plain Store case leaves the flag as the store left
        // it.
        run.GridChanged = false;
      }
      break;
  }
  losing_ = before;
}

void EditCycle::StoreOnLoss(const GridHandlers& h) {
  const bool refusedBefore = cx_.s.grid.StoreRefused;
  const bool abortBefore = cx_.s.run.AbortFlag;
  cx_.Store(h.grid);
  // Only a flag that went from false to true during this store counts as its refusal. If AbortFlag
  // was already set, it does not mark the grid as sent back.
  if ((!refusedBefore && cx_.s.grid.StoreRefused) || (!abortBefore && cx_.s.run.AbortFlag)) sentBack_ = &h;
}

void EditCycle::LostFocusOfRecordGrid(const GridHandlers& h, bool facility) {
  Session& s = cx_.s;
  const ModelHeader& header = s.model.Header;
  // The refusal from LeaveCell is consumed here: this loss stores nothing, and the next one tries
  // again.
  if (facility && s.grid.StoreRefused) {
    s.grid.StoreRefused = false;
    sentBack_ = &h;
    return;
  }
  // The sheet has ended an open edit (and run its checks) before this handler: the user's cell
  // stays where it was, to come back to.
  if (s.run.GridChanged || (facility ? s.grid.FacStorePending : s.grid.SecStorePending)) StoreOnLoss(h);
  // The menus need at least one facility and one sector. This only enables them; nothing here
  // disables them when a count drops to zero.
  if (header.FacilityCount >= 1 && header.SectorCount >= 1) {
    for (std::string_view menu : kModelMenus) cx_.port.SetEnabled(kMainWindow, menu, true);
  }
}

}  // namespace tavri
