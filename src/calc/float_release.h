// Tactics mode's float release: Release Float lowers every sector's float % by one factor;
// the targeted release lowers it around one open facility, fully within a distance and beyond it
// in proportion to the facility's pull. Neither recomputes the market; both mark it stale.
//
// The dialog FrmTargetFloat only gathers its three texts: TargetFloatOk runs the checks and the
// release and tells the dialog what to do next (which field to empty or focus, stay or hide).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "calc/float_calibration.h"

namespace tavri {

struct Model;
struct CalcState;
struct Session;
class Progress;
class Ui;
class WorkerPool;

inline constexpr const char* kReleaseTacticsOnly = "Float is only released in tactics mode";
inline constexpr const char* kTargetFieldsNeeded = "All fields are necessary to relase targeted float";
inline constexpr const char* kTargetKeyNotNumber = " The facility map key must be a number";
inline constexpr const char* kTargetMustBeOpen = " The facility must be open";
inline constexpr const char* kTargetReleaseNotNumber = " The percent released must be a number between 0 and 100";
inline constexpr const char* kTargetReleaseRange = "Percent released must be between 0 and 100";
inline constexpr const char* kTargetDistanceNotNumber = " The distance must be a number";
inline constexpr const char* kTargetDistanceRange = "Distance must be between 0 and 10";
inline constexpr const char* kTargetNoPull = " The chosen facility has no pulling power";

// Every sector's float % times factor (single precision); clears MarketCalculated.
void ScaleSectorFloat(Model& m, CalcState& c, float factor);

// The targeted release's pull of facility f at x miles, from its record alone: no override, no
// sector radius, no lifestyle weight, no cut-off distance; 0 where the exponent exceeds 38.
double TargetPull(const Model& m, int f, float x);

// The release around facility f: R percent within d miles, beyond that R times the share of the
// pull at d that is left; sectors where the facility has no pull keep their float %. Needs current
// distances and a pull at d above 0. Clears MarketCalculated.
void ReleaseTargetFloat(Model& m, CalcState& c, int f, float releasePct, float milesD);

// Calculate > Release Float. The outcome's sectorFloats asks for column 10 of spsector1.
CalibrationOutcome ReleaseFloat(Session& s, Ui& ui, const std::function<void()>& checkLast);

// Calculate > Release Targeted Float: false, after the refusal, outside Tactics mode; true when
// the window is to show FrmTargetFloat (modeless, its three fields emptied, focus on txtFacil).
bool ReleaseTargetedFloat(Session& s, Ui& ui);

enum class TargetField { None, Facil, Release, Distance };

struct TargetFloatInput {
  std::string facil;     // txtFacil
  std::string release;   // txtRelease
  std::string distance;  // txtDistance
};

struct TargetFloatOutcome {
  TargetField clear = TargetField::None;  // the field to empty
  TargetField focus = TargetField::None;  // the field to focus
  bool hide = false;                      // hide the dialog with dialogResult
  int16_t dialogResult = 0;               // DialogResult: 1 released, 0 cancelled
  int16_t facility = 0;                   // the facility the key found, 0 while none
  bool sectorFloats = false;              // every sector's float % into column 10 of spsector1
};

// CmdOK of FrmTargetFloat: the checks in order, each failure's message, then the release. Stale
// distances are computed first, with the pool and the Ui as progress. Outside Tactics mode it
// refuses as the menu item does and hides the dialog, changing nothing.
TargetFloatOutcome TargetFloatOk(Session& s, Ui& ui, WorkerPool& pool, const TargetFloatInput& input);

}  // namespace tavri
