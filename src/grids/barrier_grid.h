// The barrier grid spbarr on tab 3: its one-time set-up, the loading of the barrier records with
// the check of their weight data, and the values of a new row. Row r shows barrier r; the store
// that reads the grid back is the grid editing's.
#pragma once

#include <string>
#include <string_view>

#include "model/model_records.h"

namespace tavri {

struct Session;
struct Model;
class Sheet;
class Ui;

inline constexpr int kBarCols = 31;
inline constexpr int kBarKeyCol = 1;
inline constexpr int kBarX1Col = 2;  // the two ends, the side point and the weights in 2 to 9
inline constexpr int kBarY1Col = 3;
inline constexpr int kBarX2Col = 4;
inline constexpr int kBarY2Col = 5;
inline constexpr int kBarSideXCol = 6;
inline constexpr int kBarSideYCol = 7;
inline constexpr int kBarWeight1Col = 8;
inline constexpr int kBarWeight2Col = 9;
inline constexpr int kBarCrossCountCol = 10;
inline constexpr int kBarCommentCol = 31;
// Crosspoint k's X is in column 9 + 2k, its Y in column 10 + 2k.
constexpr int BarCrossXCol(int k) { return 9 + 2 * k; }

// Column c's heading, empty outside 1 to kBarCols.
std::string_view BarHeading(int c);

// Headings and whole-column kinds; the coordinate columns take CoordDecimals decimals.
void SetUpBarGrid(const Session& s, Sheet& spbarr);

// Some of the side point and the two weights are given, but not all four: a weighted barrier the
// distance search cannot use. Thresholds are single-precision, as the records hold the values.
bool HasIncompleteWeights(const BarrierRec& b);
std::string IncompleteWeightMessage(int32_t barrierKey);

// Barriers 1..BarrierCount into rows 1..BarrierCount; each barrier with incomplete weight data is
// reported, in barrier order, and its weights and side point set to 0 in the model before its row
// is written. After at least one barrier every column is fitted to its widest text, heading
// included. A run-time failure is shown as the routine's error; the rows written stay.
// GridEventsOn is the caller's.
void LoadBarGrid(Model& m, Sheet& spbarr, Ui& ui);

// "0" in columns 1 to 30 and a blank comment; the kinds are the columns'.
void InitBarRow(Sheet& spbarr, int row);

}  // namespace tavri
