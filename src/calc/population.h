// Sector populations at a month counted from the field date: interpolated between the field-date,
// 2nd and 3rd populations and trended beyond the 3rd; and Calculate > Intermediate Population.
//
// Every population that comes out is held within 0-32,767, the 16-bit field's range: a trend above
// 32,766 is reported and stored as 32,767, a falling trend or a line carried back before the
// field date stops at 0.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "base/arrays.h"
#include "base/notice.h"

namespace tavri {

struct Model;
struct CalcState;
struct RunFlags;
struct SectorRec;
struct ModelHeader;
struct MonthOfYear;
class Ui;

// The three callers differ in how they carry the line back before the field date, in when the
// sector's limit caps the trend, and in their over-limit message.
enum class PopRule {
  Current,  // CalcCurPop
  Set,      // SetCurPop
  Find,     // FindPop
};

// The population of one sector at month m, J and K being the months of the 2nd and 3rd
// populations. Over-limit messages are added to notices.
int16_t PopulationAt(const SectorRec& sector, int m, int j, int k, PopRule rule, Notices& notices);

// The headings of the sector grid's population columns 4 to 7: field date, market date, 2nd and
// 3rd population dates, as "m/yy Pop" (the market date's " Cur Pop").
std::array<std::string, 4> PopulationHeadings(const ModelHeader& h, const MonthOfYear& marketDate);

// Current populations at the market date (the header's MonthsToMarket). Clears MarketCalculated,
// sets CurPopCalculated. The window writes the headings and column 5 afterwards.
Notices CalcCurPop(Model& m, CalcState& c, const RunFlags& run);
// Current populations at month m; clears MarketCalculated.
Notices SetCurPop(Model& m, CalcState& c, const RunFlags& run, int months);
// The populations at month m into pop (1..sector count, resized when smaller); the model is not
// changed. Each over-limit message is preceded by the box " in find pop".
Notices FindPop(const Model& m, const RunFlags& run, int months, Vec1<int16_t>& pop);

struct CurPopOutcome {
  std::array<std::string, 4> headings;  // columns 4 to 7 of spsector1
};

// CalcCurPop as the market-date, population-date and inflation fields run it: the hourglass for
// its duration (always restored), the over-limit messages shown.
CurPopOutcome RunCalcCurPop(Model& m, CalcState& c, const RunFlags& run, Ui& ui);

inline constexpr const char* kPopNoSectors = "You must have sectors in order to calculate population";
inline constexpr const char* kPopBadDates = "The 2nd population date must be >0 and < the 3rd population date";

// Calculate > Intermediate Population: every sector's 2nd population on the line from its
// field-date to its 3rd population. Returns true when the 2nd populations changed (the window
// rewrites column 6); no staleness flag changes.
bool CalculateIntermediatePopulation(Model& m, RunFlags& run, Ui& ui, const std::function<void()>& checkLast);

}  // namespace tavri
