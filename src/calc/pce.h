// Per-capita expenditure at a date: the base PCE (field date) grown by the model's annual
// inflation, and Calculate > PCE, which derives each sector's PCE from its households.
#pragma once

#include <cstdint>
#include <functional>

#include "base/arrays.h"

namespace tavri {

struct Model;
struct CalcState;
struct SectorRec;
struct Session;
class Ui;

// F(m): every full 12 months compound the annual rate, the months left add their share of it
// without compounding; 0 months or fewer give 1.
float InflationFactor(float inflationPct, int months);

// The current PCE ApplyInflation gives a sector at `months` from the field date, factor being
// InflationFactor(inflationPct, months): the base PCE without inflation or at month 0, the
// inflated base after it, and the sector's PCE as it stands before the field date.
float InflatedPce(const SectorRec& r, float inflationPct, int months, double factor);
// Current PCE at the market date from the base PCE. Returns true when the sectors' current PCE
// was rewritten (the window then rewrites column 8); a negative months-to-market changes nothing.
// Clears MarketCalculated unless the model has no sectors.
bool ApplyInflation(Model& m, CalcState& c);
// Base PCE of sector s (1-based) from its current PCE, after a PCE was typed.
void DeflateSecPCE(Model& m, int s);
// The PCE of every sector at month m into pce (1..sector count, resized when smaller).
void ProjectPCE(const Model& m, int16_t months, Vec1<float>& pce);
// Current PCE of every sector at month m; clears MarketCalculated.
void SetCurPCE(Model& m, CalcState& c, int months);

inline constexpr const char* kPceNoHouseholds =
    "All sectors must have a positive household size and income before calculating PCE. ";

// Calculate > PCE: each sector's current PCE from its household size and median income against
// the region's. Returns true when the PCE changed (the window rewrites column 8 and widens it).
bool CalculatePce(Session& s, Ui& ui, const std::function<void()>& checkLast);

}  // namespace tavri
