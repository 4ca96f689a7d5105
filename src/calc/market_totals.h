// The market totals: population, potential, float and volume of the whole market, the labels of
// the totals tab, and the three ways the market can be unfit to report on.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace tavri {

struct Model;
struct CalcState;
struct RunFlags;
struct Session;
struct VocabularyWords;
class Progress;
class Ui;

enum class TotalsFailure {
  None,
  NoVolume,              // Balance mode: the facilities' volume is below 1
  NoPotential,           // the sectors' potential is below 1
  PotentialBelowVolume,  // less potential than volume
};

// The objectNames of the totals tab's result labels, in the order the totals write them.
inline constexpr std::array<std::string_view, 20> kTotalsLabels = {
    "lblPop_1",   "lbltot_27",  "lbltot_28", "lbltot_29",  "lbltot_30",   "lblPercentFlt", "lblhead_36",
    "lblhead_39", "lblhead_40", "lblPop_0",  "lblPop_4",   "lblPop_5",    "lblPop_2",      "lblPop_3",
    "lbltot_24",  "lbltot_25",  "lbltot_26", "lblhead_35", "lblVolPSq_0", "lblhead_34"};

// Recomputes MarketTotals from zero and sets TotalsFailed. Balance mode stores the volume in the
// header's MarketVolume. The labels (CalcState::TotalsLabels) stay as they were after a failure for
// want of volume or potential and show the new values after the third failure. A Tactics market
// date whose month is not chosen becomes January.
TotalsFailure CalcMktTotals(Model& m, CalcState& c, RunFlags& run, Progress& progress);

// The message of a failure, in the words of the vocabulary in force; empty for None.
std::string TotalsFailureMessage(TotalsFailure failure, const VocabularyWords& words);

// The market totals as a command runs them: the failure's message shown. True when they
// succeeded (TotalsFailed clear).
bool RunMktTotals(Session& s, Ui& ui);

}  // namespace tavri
