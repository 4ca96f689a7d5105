// The curve calibration: one facility's curve stepped a unit at a time, the images refitted after
// each step, until the facility's image rank meets its IPA rank.
#pragma once

#include <cstdint>
#include <functional>

#include "calc/image_calibration.h"

namespace tavri {

// The quiet refit the curve steps run: 600 passes, no fit or limit messages. Its notices hold
// the market's notices and then the longer no-demand message or the run-time failure.
RefitResult CalcImageQuiet(Model& m, CalcState& c, const RunFlags& run, Progress& progress, WorkerPool& pool);

inline constexpr const char* kCurveNeedsImage = "Calculate Image (F1) before adjusting a curve.";
inline constexpr const char* kCurveRanksEqual =
    "The image rank and image performance analysis rank are already the same.";
inline constexpr const char* kCurveOutOfRange =
    " Curve goes out of range (1-99.99) before aligning image rank - adjust curve exited before image rank = IPA";

// Adjust Curve / Calc Image (mnuCalcCurve, F8) for facility index `facility`, from the check of
// the facility and sector counts on; the window has checked the mode, focus, column and row.
CalibrationOutcome AdjustCurve(Session& s, Ui& ui, WorkerPool& pool, const std::function<void()>& checkLast,
                               int16_t facility);

}  // namespace tavri
