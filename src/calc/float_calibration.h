// The float calibrations of Balance mode: the four rules that spread the market's float over the
// sectors, the capping rescale, Adjust Float, and the Calculate-menu commands that run them.
//
// The rules are pure: they change the model and CalcState and hand back the messages they would
// show as notices. The commands ask their questions through Ui, show the notices and tell the
// window layer which grid columns to write back; they write no grid themselves.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "base/notice.h"
#include "calc/market_totals.h"

namespace tavri {

struct Model;
struct CalcState;
struct RunFlags;
struct Session;
struct VocabularyWords;
class Progress;
class Ui;
class WorkerPool;

// "sector <key> has no demand allocated to area stores.  Check location, current population, <PCE>
// and <float>", the start of every no-demand message.
std::string NoDemandMessage(int32_t sectorKey, const VocabularyWords& words);
std::string NoSectorsMessage(const VocabularyWords& words);

struct FloatRun {
  Notices notices;  // in the order they arose, the totals' own failure message included
  TotalsFailure totals = TotalsFailure::None;
  bool changed = false;  // some float % was written
};

struct CapLeakageRun {
  Notices notices;
  int passes = 0;        // capping passes made, at most 10
  int aboveHundred = 0;  // sectors the reporting rescale left above 100
  TotalsFailure totals = TotalsFailure::None;
};

// Rescales the float % so that the sectors' float meets the market's (potential - volume),
// capping sectors just below 100; clears MarketCalculated and reruns the market totals.
CapLeakageRun CapLeakage(Model& m, CalcState& c, RunFlags& run, Progress& progress);

// A rule that refuses (no totals, a sector without pull, a neighbourhood without float or with
// less potential than volume) leaves every float % as it found it: changed is false then.
FloatRun CalcFltEven(Model& m, CalcState& c, RunFlags& run, Progress& progress);
FloatRun CalcFltMod(Model& m, CalcState& c, RunFlags& run, Progress& progress, WorkerPool& pool);
// Needs current pulls in TotalPull.
FloatRun CalcFltLog(Model& m, CalcState& c, RunFlags& run, Progress& progress);
// Over the given neighbourhood; TotalPull holds the neighbourhood's pulls. No totals, no capping.
FloatRun CalcFltNbhdLog(Model& m, const CalcState& c, const VocabularyWords& words, std::span<const int16_t> facilities,
                        std::span<const int16_t> sectors);

// Adjust Float's rescale after the checks: keeps the sectors whose fixed-float flag is exactly 1,
// rescales those whose flag is exactly 0. Each sector left above 100 gets a notice.
Notices AdjustFixedFloat(Model& m, const CalcState& c);

// What a command changed that the window must show.
struct CalibrationOutcome {
  bool sectorFloats = false;         // every sector's float % into column 10 of spsector1
  bool facilityImages = false;       // every facility's image into column 10 of spfacil1
  bool facilityCalcColumns = false;  // FillFacCalcCols
  bool ipaColumns = false;           // columns 11, 12 and 53 of spfacil1 from ImageRank and IpaRankText
  int16_t curveFacility = 0;         // not 0: that facility's curve into column 13 of the active row
  std::string rebuildReport;         // "FS1", "FS2" or "FS4": re-parse its groups and rewrite it
};

struct Neighborhood {
  std::vector<int16_t> facilities;
  std::vector<int16_t> sectors;
};

inline constexpr const char* kNbhdRadiusPrompt = "Enter the radius for the neighborhood float calculation";
inline constexpr const char* kNbhdRadiusTitle = " Radius for Neighborhood Float";

// The commands. checkLast commits the last edit (the window's CheckLast) and may be empty. Log
// and Neighborhood Log Float put back the images they reset when their rule refuses or the
// radius question is cancelled.
CalibrationOutcome EvenFloat(Session& s, Ui& ui, const std::function<void()>& checkLast);
CalibrationOutcome ModifiedFloat(Session& s, Ui& ui, WorkerPool& pool, const std::function<void()>& checkLast);
CalibrationOutcome LogFloat(Session& s, Ui& ui, WorkerPool& pool, const std::function<void()>& checkLast);
// chooseNeighborhood shows FrmNbhd after the radius prompt; an empty list ends the command.
CalibrationOutcome NeighborhoodLogFloat(Session& s, Ui& ui, WorkerPool& pool, const std::function<void()>& checkLast,
                                        const std::function<Neighborhood()>& chooseNeighborhood);
CalibrationOutcome AdjustFloat(Session& s, Ui& ui, const std::function<void()>& checkLast);

}  // namespace tavri
