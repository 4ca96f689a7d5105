/*
 * Carries out the customer-survey commands on three things that must stay in step: the survey
 * records with their count, the list cmbFac and the grid. Except on deletion, pending grid edits
 * go into their record first, because the store picks the record from the item chosen at that
 * moment. Adding and deleting then change records and list and redraw the grid through
 * CmbFacChosen, while the dot value commands work on the stored rows. The new-survey dialog's
 * fields pass the focus checks before NewCorrOK builds a record from them.
 */
#include "grids/survey_commands.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "base/number_format.h"
#include "base/numeric_text.h"
#include "base/sheet.h"
#include "base/ui.h"
#include "grids/adjust_dot_value.h"
#include "grids/grid_columns.h"
#include "grids/main_grids.h"
#include "session/main_window_port.h"
#include "session/session.h"

namespace tavri {

namespace {

constexpr std::string_view kNotIncBox = "txtNotInc";
constexpr int kAvgPurchaseCol = 3;
constexpr std::array<std::string_view, 3> kB8Controls{"cmdAddRpt_7", "cmdInsertRpt_7", "Label8"};

// The held count is clamped so that loops from 1 up to it stay within Rows and TotalPurchases; a
// negative count gives no rows.
int SurveyRows(const SurveyRec& rec) { return std::clamp<int>(rec.RowCount, 0, kMaxSurveyRows); }

// Positions count from 0 and records from 1: with 5 records, positions 0 to 4 pass and position p
// is read as Surveys[p + 1]. The test is against the array's size, not SurveyCount, which lets
// NewCorrOK show its new record before the count is raised.
bool IsSurveyRecord(const Model& m, int position) {
  return position >= 0 && static_cast<size_t>(position) < m.Surveys.size();
}

// Must run before the list's choice or the grid's rows change, since the store writes what the
// grid holds into the item chosen now. GridChanged stays set; the caller gives it its next value.
void StoreIfChanged(SurveySiteContext& c) {
  if (c.s.run.GridChanged) StoreCorrGrid(c.s, c.grids.spcorr, c.window.SurveyTab());
}

// Searches records 1 to FacilityCount, held within the array, and returns the first with this key,
// or null. The pointer leads into the model's own array.
const FacilityRec* FindFacility(const Model& m, int32_t key) {
  const size_t count = std::min(static_cast<size_t>(std::max<int16_t>(m.Header.FacilityCount, 0)), m.Facilities.size());
  for (size_t i = 1; i <= count; ++i) {
    if (m.Facilities[i].MapKey == key) return &m.Facilities[i];
  }
  return nullptr;
}

// The typed ID's map key; none when it does not fit 32 bits, so that it names no facility.
std::optional<int32_t> KeyOf(float facid) {
  // Keys are held in hundredths: a typed 205.5 becomes 20550.
  const double key = RoundHalfEven(static_cast<double>(facid) * 100.0);
  // The negated range test also turns away a NaN, which fails both comparisons, along with the
  // infinities TxtFacIDLostFocus may leave.
  if (!(key >= std::numeric_limits<int32_t>::min() && key <= std::numeric_limits<int32_t>::max())) return std::nullopt;
  return static_cast<int32_t>(key);
}

// Tells which limit replaces a number too large to hold. Blanks and tabs before the sign are
// skipped; blank text counts as not negative.
bool StartsNegative(std::string_view text) {
  const size_t at = text.find_first_not_of(" \t");
  return at != std::string_view::npos && text[at] == '-';
}

// The add command's refusals. OK asks again: the dialog is modeless, so the count may have
// reached the maximum (an import) while it was open.
bool SurveyRoomLeft(SurveySiteContext& c) {
  const ModelHeader& h = c.s.model.Header;
  if (h.MaxSurveys <= 0) {
    c.ui.MsgBox(std::string(kSurveyMaxIsZero));
    c.window.ShowTab(kTabHeaderInfo);
    return false;
  }
  // The array's size is a second limit beside MaxSurveys, because the new survey is written at
  // SurveyCount + 1.
  if (h.SurveyCount >= h.MaxSurveys ||
      static_cast<size_t>(std::max<int16_t>(h.SurveyCount, 0)) >= c.s.model.Surveys.size()) {
    c.ui.MsgBox(std::string(kSurveyAtMaximum));
    c.window.ShowTab(kTabHeaderInfo);
    return false;
  }
  return true;
}

void ShowList(MainWindowPort& port, const std::vector<std::string>& items, int chosen) {
  const std::vector<std::string_view> entries(items.begin(), items.end());
  port.SetListEntries(kSurveyList, entries);
  port.SetListIndex(kSurveyList, chosen);
}

}  // namespace

void EnableCorrReport(Session& s, MainWindowPort& port, bool on) {
  s.corrReport.Enabled = on;
  port.SetEnabled(kMainWindow, "mnuRptCorr", on);
  for (std::string_view control : kB8Controls) port.SetEnabled("frmFIBal", control, on);
}

void ShowCorrReportForModel(Session& s, MainWindowPort& port) {
  EnableCorrReport(s, port, s.model.Header.SurveyCount >= 1);
}

// Runs while the chosen position still names the survey whose rows the grid holds; after the
// choice has moved, the same store would overwrite another record.
void CmbFacGotFocus(SurveySiteContext& c) {
  const SurveyTabInput tab = c.window.SurveyTab();
  if (tab.chosen < 0) return;
  if (c.s.run.GridChanged) StoreCorrGrid(c.s, c.grids.spcorr, tab);
  c.s.run.GridChanged = false;
}

// Nothing is stored here, so edits must be saved before the choice: ShowSurvey replaces the grid's
// rows.
void CmbFacChosen(SurveySiteContext& c, int position) {
  if (!c.s.run.GridEventsOn || !IsSurveyRecord(c.s.model, position)) return;
  ShowSurvey(c.s, c.grids.spcorr, c.port, static_cast<int16_t>(position + 1));
}

AddCommand CmdNewCorr(SurveySiteContext& c) { return SurveyRoomLeft(c) ? AddCommand::ShowDialog : AddCommand::Refused; }

// Edits still in the grid are not stored first, as they belong to the survey being removed.
void CmdDelCorr(SurveySiteContext& c) {
  Session& s = c.s;
  ModelHeader& h = s.model.Header;
  const int n = h.SurveyCount;
  if (n <= 0) {
    c.ui.MsgBox(std::string(kNoSurveyToDelete));
    return;
  }
  const int p = c.window.SurveyTab().chosen;
  // Nothing chosen (or a list out of step with the records): there is no current survey.
  if (p < 0 || p >= n || !IsSurveyRecord(s.model, n - 1)) return;
  if (c.ui.MsgBox(std::string(kDeleteSurveyQuestion), MsgStyle(MsgButtons::YesNo)) != Answer::Yes) return;

  std::vector<std::string> items = c.window.ListItems(kSurveyList);
  if (static_cast<size_t>(p) < items.size()) items.erase(items.begin() + p);
  // The last survey leaves nothing to show, so list, volume box, grid and CurrentSurvey are reset
  // here instead of through CmbFacChosen.
  if (n == 1) {
    ShowList(c.port, items, -1);
    c.port.SetText(kMainWindow, kNotIncBox, "");
    c.grids.spcorr.SetRowCount(0);
    s.survey.CurrentSurvey = 0;
    h.SurveyCount = 0;
    EnableCorrReport(s, c.port, false);
    return;
  }
  // With 3 surveys, deleting position 1 copies record 3 over record 2 and stays at position 1, now
  // the former third. Deleting position 2 copies nothing and steps back to position 1. The
  // ascending loop reads each record before overwriting it.
  int shown = p;
  if (p + 1 == n) {
    shown = p - 1;
  } else {
    // Record n keeps its old content beyond the count.
    for (int i = p + 1; i <= n - 1; ++i)
      s.model.Surveys[static_cast<size_t>(i)] = s.model.Surveys[static_cast<size_t>(i) + 1];
  }
  ShowList(c.port, items, shown);
  // Has to follow the move of the records, or the deleted survey would be shown again.
  CmbFacChosen(c, shown);
  h.SurveyCount = static_cast<int16_t>(n - 1);
}

void CmdCalcDotValue(SurveySiteContext& c) {
  Session& s = c.s;
  Model& m = s.model;
  // The store also carries column 4 into TotalPurchases, which decides below how the averages are
  // made.
  StoreIfChanged(c);
  s.run.GridChanged = false;
  const int p = c.window.SurveyTab().chosen;
  if (!IsSurveyRecord(m, p) || SurveyRows(m.Surveys[static_cast<size_t>(p) + 1]) == 0) {
    c.ui.MsgBox(std::string(kNoSurveyToCompute));
    return;
  }
  const int survey = p + 1;
  SurveyRec& rec = m.Surveys[static_cast<size_t>(survey)];
  const int rows = SurveyRows(rec);

  float customers = 0;
  bool totals = false;
  for (int r = 1; r <= rows; ++r) {
    customers += rec.Rows[static_cast<size_t>(r)].Customers;
    // One total above 0.1 selects the method by totals for the whole survey.
    if (static_cast<double>(s.survey.TotalPurchases[static_cast<size_t>(r)]) > 0.1) totals = true;
  }
  // Guards the division by customers below; the command ends without a message.
  if (customers == 0) return;

  const FacilityRec* facility = FindFacility(m, rec.FacilityKey);
  if (!facility) {
    c.ui.MsgBox("facility " + MapKeyText(rec.FacilityKey) + " is not in the current model - operation aborted");
    return;
  }
  if (totals) {
    for (int r = 1; r <= rows; ++r) {
      SurveyRow& row = rec.Rows[static_cast<size_t>(r)];
      const float total = s.survey.TotalPurchases[static_cast<size_t>(r)];
      // A total of 600 from 40 customers gives 15; a row with 0.1 customers or fewer gets 0
      // instead of a division by next to nothing.
      row.AvgPurchase = static_cast<double>(row.Customers) > 0.1 ? total / row.Customers : 0.0f;
    }
    float draw = 0;
    AdjustDotValue(s, c.grids.spcorr, c.ui, survey, draw);
  } else {
    // With a draw of 75, a volume of 100000, 15000 not included and 500 customers, each row gets
    // (75000 - 15000) / 500 = 120.
    const float each = (facility->DrawPct / 100 * facility->ObservedVolume - rec.ExcludedVolume) / customers;
    for (int r = 1; r <= rows; ++r) rec.Rows[static_cast<size_t>(r)].AvgPurchase = each;
  }

  GridEventsOff quiet(s.run);
  Sheet& g = c.grids.spcorr;
  // The records already hold the averages; column 3 is brought up to them only as far as the sheet
  // has rows.
  const int shown = std::min(rows, g.RowCount());
  for (int r = 1; r <= shown; ++r) g.SetNumber(kAvgPurchaseCol, r, rec.Rows[static_cast<size_t>(r)].AvgPurchase);
}

void CmdAdjustDotValue(SurveySiteContext& c) {
  Session& s = c.s;
  StoreIfChanged(c);
  s.run.GridChanged = false;
  const int p = c.window.SurveyTab().chosen;
  if (!IsSurveyRecord(s.model, p)) {
    c.ui.MsgBox(std::string(kNoSurveyToCompute));
    return;
  }
  float draw = 0;
  AdjustDotValue(s, c.grids.spcorr, c.ui, p + 1, draw);
}

void NewCorrActivate(NewCorrFields& f) {
  f.facid = 0;
  f.numSec = 0;
  f.txtFacID.clear();
  f.txtNumSec.clear();
  f.txtNonCorrAmt = "0";
}

bool TxtFacIDLostFocus(NewCorrFields& f, Ui& ui) {
  if (f.txtFacID.empty()) return true;
  if (!IsNumber(f.txtFacID)) {
    ui.MsgBox(std::string(kInvalidFacId));
    return false;
  }
  const NumResult<float> id = ParseFloat32(f.txtFacID);
  // Beyond a single the ID can only be a key that fits no facility.
  const float huge = std::numeric_limits<float>::infinity();
  // An infinity fails the range test in KeyOf, so OK answers that the typed text is no facility; a
  // 0 would be taken for a missing ID.
  f.facid = id.ok() ? id.value : (StartsNegative(f.txtFacID) ? -huge : huge);
  return true;
}

bool TxtNumSecLostFocus(NewCorrFields& f, Ui& ui) {
  if (f.txtNumSec.empty()) return true;
  if (!IsNumber(f.txtNumSec)) {
    ui.MsgBox(std::string(kInvalidNumSec));
    return false;
  }
  // A typed 70000 becomes 32767 and meets the maximum check in OK; -70000 becomes -32768 and meets
  // the minimum check.
  const NumResult<int16_t> n = ParseWhole16(f.txtNumSec);
  // Beyond 16 bits the count is held at the limit of its sign, which OK then refuses.
  f.numSec = n.ok() ? n.value
                    : (StartsNegative(f.txtNumSec) ? std::numeric_limits<int16_t>::min()
                                                   : std::numeric_limits<int16_t>::max());
  return true;
}

void NewCorrCancel(SurveySiteContext& c, NewCorrFields& f) {
  f.facid = 0;
  f.numSec = 0;
  f.txtFacID.clear();
  f.txtNumSec.clear();
  c.window.BringToFront();
}

// Every check comes before the first change, so a refusal leaves model, list and grid as they
// were.
bool NewCorrOK(SurveySiteContext& c, NewCorrFields& f) {
  Session& s = c.s;
  Model& m = s.model;
  Ui& ui = c.ui;
  f.refused.clear();
  if (f.facid == 0) {
    ui.MsgBox(std::string(kMustProvideFacAndSectors));
    f.txtFacID.clear();
    f.refused = "txtFacID";
    return false;
  }
  // Every ID but 0 must name a facility; a negative one never does.
  const std::optional<int32_t> key = KeyOf(f.facid);
  if (!key || !FindFacility(m, *key)) {
    ui.MsgBox(f.txtFacID + " is not a facility in this model");
    f.facid = 0;
    f.txtFacID.clear();
    f.refused = "txtFacID";
    return false;
  }
  if (f.numSec < 1) {
    ui.MsgBox(std::string(kMustProvideFacAndSectors));
    f.numSec = 0;
    f.txtNumSec.clear();
    f.refused = "txtNumSec";
    return false;
  }
  if (f.numSec > kMaxSurveySectors) {
    ui.MsgBox(" The maximum number of sectors is " + std::to_string(kMaxSurveySectors));
    f.numSec = 0;
    f.txtNumSec.clear();
    f.refused = "txtNumSec";
    return false;
  }
  const NumResult<float> notIncluded = ParseFloat32(f.txtNonCorrAmt);
  if (!IsNumber(f.txtNonCorrAmt) || !notIncluded.ok()) {
    ui.MsgBox(std::string(kVolumeNotNumeric));
    f.txtNonCorrAmt = "0";
    f.refused = "txtNonCorrAmt";
    return false;
  }
  // A refusal here empties no box, so refused stays empty and the typed values remain.
  if (!SurveyRoomLeft(c)) return false;

  ModelHeader& h = m.Header;
  Sheet& g = c.grids.spcorr;
  const int n = h.SurveyCount;
  // Saves the previously shown survey while the list still points at it and before its rows are
  // cleared.
  StoreIfChanged(c);
  // Counts the new survey as edited, so the next store takes place even if nothing is typed.
  s.run.GridChanged = true;
  if (g.RowCount() > 0) g.ClearValues(Block::Rows(1, g.RowCount()));
  EnableCorrReport(s, c.port, true);
  g.SetRowCount(f.numSec);

  // Starts from an empty record, since a deletion can leave old content beyond the count.
  SurveyRec& rec = m.Surveys[static_cast<size_t>(n) + 1];
  rec = SurveyRec{};
  rec.FacilityKey = *key;
  rec.ColumnCount = 3;
  rec.RowCount = f.numSec;
  rec.ExcludedVolume = notIncluded.value;
  c.port.SetText(kMainWindow, kNotIncBox, f.txtNonCorrAmt);

  std::vector<std::string> items;
  if (n > 0) items = c.window.ListItems(kSurveyList);
  // In step with the records the item lands at position n, matching record n + 1; the minimum
  // keeps the insertion inside a shorter list.
  const int position = std::min(n, static_cast<int>(items.size()));
  items.insert(items.begin() + position, MapKeyText(*key));
  ShowList(c.port, items, position);
  CmbFacChosen(c, position);
  h.SurveyCount = static_cast<int16_t>(n + 1);

  f.facid = 0;
  f.numSec = 0;
  f.txtFacID.clear();
  f.txtNumSec.clear();
  c.window.BringToFront();
  g.SetActiveCell(kFirstCol, 1);
  g.GiveFocus();
  return true;
}

}  // namespace tavri
