/*
 * Moves customer surveys between the model's records and the four-column sheet, whose row 0 holds
 * the headings and whose rows from 1 hold the sectors. LoadCorr fills the list and shows survey 1
 * through ShowSurvey; StoreCorrGrid goes the other way and reads the rows through ReadCorrRows.
 * The fourth column has no place in a record: a store copies it to TotalPurchases in the session,
 * and the next showing sets both back to 0.
 */
#include "grids/survey_grid.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "base/number_format.h"
#include "base/numeric_text.h"
#include "base/sheet.h"
#include "base/ui.h"
#include "grids/column_rules.h"
#include "grids/grid_cells.h"
#include "grids/grid_load.h"
#include "grids/input_grids.h"
#include "session/main_window_port.h"
#include "session/session.h"

namespace tavri {

namespace {

// The width is a least width; SetUpCorrGrid widens the column when its heading needs more.
struct CorrColumn {
  std::string_view heading;
  double width;
};

// In the order of the column constants: column c is entry c - 1.
constexpr std::array<CorrColumn, kCorrCols> kCorrColumns{{
    {"Sector", 7},
    {"Customer cnt (dot cnt)", 18},
    {"Avg purchase/customer (dot value)", 25},
    {"* Total purchases from sector", 22},
}};

constexpr std::string_view kFacList = "cmbFac";
constexpr std::string_view kNotIncBox = "txtNotInc";

void WriteHeadings(Sheet& spcorr) {
  for (int c = 1; c <= kCorrCols; ++c) spcorr.SetText(c, 0, kCorrColumns[static_cast<size_t>(c - 1)].heading);
}

// A record's row count as far as the survey's 500 rows reach.
int SurveyRows(int rowCount) { return std::clamp(rowCount, 0, static_cast<int>(kMaxSurveyRows)); }

// The shown key read as a single, as the survey's keys have always been, then hundredths rounded
// half to even.
int32_t SectorKeyOf(const Sheet& g, int r) {
  return grid_cells::Whole32Of(static_cast<double>(grid_cells::Float(g, kCorrSectorCol, r)) * 100.0);
}

}  // namespace

std::string_view CorrHeading(int c) {
  return c >= 1 && c <= kCorrCols ? kCorrColumns[static_cast<size_t>(c - 1)].heading : "";
}

// Font and headings must be in place before the widths are set, because the width of each heading
// is measured from row 0 of the sheet.
void SetUpCorrGrid(Sheet& spcorr) {
  spcorr.SetColCount(kCorrCols);
  spcorr.SetRowCount(0);
  spcorr.SetSheetFont(InputGridFont());
  WriteHeadings(spcorr);
  for (int c = 1; c <= kCorrCols; ++c) {
    const CorrColumn& col = kCorrColumns[static_cast<size_t>(c - 1)];
    // A heading wider than its column widens it: "Avg purchase/customer (dot value)" reads whole.
    spcorr.SetColWidth(c, std::max(col.width, spcorr.TextColWidth(c, 0)));
  }
  WriteColumnFormats(RecordGrid::Survey, spcorr, 0);
}

void ShowSurvey(Session& s, Sheet& spcorr, MainWindowPort& port, int16_t survey) {
  // Fetched first, so a survey outside the array raises its error before CurrentSurvey or the
  // sheet changes.
  const SurveyRec& rec = s.model.Surveys[static_cast<size_t>(survey)];
  s.survey.CurrentSurvey = survey;
  const int rows = SurveyRows(rec.RowCount);
  spcorr.SetRowCount(rows);
  port.SetText(kMainWindow, kNotIncBox, GeneralNumber(rec.ExcludedVolume));
  for (int r = 1; r <= rows; ++r) {
    const SurveyRow& row = rec.Rows[static_cast<size_t>(r)];
    grid_load::RequireCell(spcorr, kCorrCols, r);
    spcorr.SetText(kCorrSectorCol, r, MapKeyText(row.SectorKey));
    spcorr.SetNumber(kCorrCustomersCol, r, row.Customers);
    spcorr.SetNumber(kCorrAvgPurchaseCol, r, row.AvgPurchase);
    spcorr.SetNumber(kCorrTotalCol, r, 0);
    // Cleared together with column 4; otherwise totals typed for another survey could steer the
    // next dot value computation.
    s.survey.TotalPurchases[static_cast<size_t>(r)] = 0;
  }
}

void LoadCorr(Session& s, Sheet& spcorr, MainWindowPort& port, Ui& ui) {
  grid_load::Trapped(ui, " LoadCorr -Load customer survey grid ", " Error in Sub LoadCorr ", [&] {
    const int count = s.model.Header.SurveyCount;
    if (count <= 0) {
      // Clearing the whole sheet takes the headings with it, so they are written again.
      spcorr.ClearValues(Block::All());
      WriteHeadings(spcorr);
      port.SetListEntries(kFacList, {});
      port.SetText(kMainWindow, kNotIncBox, "");
      return;
    }
    ShowSurvey(s, spcorr, port, 1);
    // The list the previous model left was emptied before this model was opened.
    std::vector<std::string> keys;
    for (int k = 1; k <= count; ++k) keys.push_back(MapKeyText(s.model.Surveys[static_cast<size_t>(k)].FacilityKey));
    // The views point into keys, so they are taken only once that vector has stopped growing.
    const std::vector<std::string_view> items(keys.begin(), keys.end());
    port.SetListEntries(kFacList, items);
    port.SetListIndex(kFacList, 0);
    // Fitted after the rows are filled, as the texts decide the widths; column 4 keeps its set-up
    // width.
    for (int c = kCorrSectorCol; c <= kCorrAvgPurchaseCol; ++c) spcorr.FitColWidth(c, 1);
  });
}

void StoreCorrGrid(Session& s, const Sheet& spcorr, const SurveyTabInput& tab) {
  // Position p goes to record p + 1, so the last position allowed is one below the array's size.
  if (tab.chosen < 0 || static_cast<size_t>(tab.chosen) >= s.model.Surveys.size()) return;
  SurveyRec& rec = s.model.Surveys[static_cast<size_t>(tab.chosen) + 1];
  // The list holds the program's own key texts; one that reads as no key leaves the key alone.
  if (const NumResult<int32_t> key = ParseMapKey(tab.itemText); key.ok()) rec.FacilityKey = key.value;
  rec.ColumnCount = 3;
  const int rows = SurveyRows(spcorr.RowCount());
  rec.RowCount = static_cast<int16_t>(rows);
  const NumResult<float> notIncluded = ParseFloat32(tab.notIncluded);
  // Text that does not read as a number, or does not fit a single, is stored as 0.
  rec.ExcludedVolume = notIncluded.ok() ? notIncluded.value : 0;
  ReadCorrRows(spcorr, rows, rec);
  for (int r = 1; r <= rows; ++r)
    s.survey.TotalPurchases[static_cast<size_t>(r)] = grid_cells::Float(spcorr, kCorrTotalCol, r);
}

void ReadCorrRows(const Sheet& spcorr, int rows, SurveyRec& rec) {
  // Clamped here as well, because the caller's count may come from a sheet with more rows than a
  // record can hold.
  for (int r = 1; r <= SurveyRows(rows); ++r) {
    SurveyRow& row = rec.Rows[static_cast<size_t>(r)];
    row.SectorKey = SectorKeyOf(spcorr, r);
    row.Customers = grid_cells::Float(spcorr, kCorrCustomersCol, r);
    row.AvgPurchase = grid_cells::Float(spcorr, kCorrAvgPurchaseCol, r);
  }
}

void ClearCorrGrid(Sheet& spcorr, MainWindowPort& port) {
  port.SetListEntries(kFacList, {});
  // The headings sit in row 0, outside the row count; the volume box is not touched.
  spcorr.SetRowCount(0);
}

}  // namespace tavri
