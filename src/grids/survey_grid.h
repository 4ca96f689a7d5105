// The customer-survey grid spcorr on tab 11 with the survey list cmbFac and the hidden volume box
// txtNotInc: the grid's one-time set-up, the loading of every survey into the list and of one
// survey into the grid, and the store of the grid into the survey chosen in the list.
//
// The list and the survey array are in the same order: item k (from 0) is survey k + 1.
#pragma once

#include <string>
#include <string_view>

namespace tavri {

struct Session;
struct SurveyRec;
class Sheet;
class Ui;
class MainWindowPort;

inline constexpr int kCorrCols = 4;
inline constexpr int kCorrSectorCol = 1;
inline constexpr int kCorrCustomersCol = 2;
inline constexpr int kCorrAvgPurchaseCol = 3;
inline constexpr int kCorrTotalCol = 4;

// The note above the grid (lblcor(2)) and the hidden label of txtNotInc (lblcor(1)).
inline constexpr std::string_view kCorrTotalNote =
    "* The optional total  purchases column is temporary.  It is optional input to calculate the avg "
    "purchase/customer.  IT IS NOT SAVED.";
inline constexpr std::string_view kCorrNotIncLabel = "Volume not included";

// Column c's heading, empty outside 1 to kCorrCols.
std::string_view CorrHeading(int c);

// Headings, widths 7, 18, 25 and 22, and whole-column kinds; no rows.
void SetUpCorrGrid(Sheet& spcorr);

// Survey s into the grid: CurrentSurvey, one row per survey row (at most 500), txtNotInc, and
// column 4 and TotalPurchases back to 0. Widths stay. A survey outside the array raises the
// subscript error for the caller to trap.
void ShowSurvey(Session& s, Sheet& spcorr, MainWindowPort& port, int16_t survey);

// Every survey: survey 1 shown, the list filled with the facility keys ("205.5") and item 0
// chosen, columns 1 to 3 fitted to their widest text plus one. Without surveys the grid keeps
// only its headings and kinds and the list and txtNotInc are emptied. A run-time failure is shown
// as the routine's error. GridEventsOn is the caller's.
void LoadCorr(Session& s, Sheet& spcorr, MainWindowPort& port, Ui& ui);

// What the survey tab shows when its grid is stored: the chosen list position (-1: none), that
// item's text and the text of txtNotInc.
struct SurveyTabInput {
  int chosen = -1;
  std::string itemText;
  std::string notIncluded;
};

// The grid into the survey at the chosen position + 1: facility key from the item, marker 3, row
// count and rows from the grid (empty cells as 0, at most 500 rows), column 4 into
// TotalPurchases. Rows beyond the new count keep what the record held. Nothing chosen, or a
// position that names no survey record: nothing happens. No checks, no messages.
void StoreCorrGrid(Session& s, const Sheet& spcorr, const SurveyTabInput& tab);

// Rows 1 to `rows` of a sheet laid out as the survey grid into the survey's rows, as the grid's
// store reads them: the sector key, the count and the dot value, empty cells as 0.
void ReadCorrRows(const Sheet& spcorr, int rows, SurveyRec& rec);

// The survey part of clearing the previous model from the window: the list emptied, no rows.
void ClearCorrGrid(Sheet& spcorr, MainWindowPort& port);

}  // namespace tavri
