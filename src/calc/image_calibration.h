// The image calibration: every facility's image fitted to its target volume (observed volume x
// draw %) by scaling the pulls in place, the what-if volume of one facility, and Calculate > Image.
//
// A refit never recomputes a pull: each pass multiplies every facility's pulls, and TotalPull with
// them, by the facility's ratio of target to volume, so TotalPull stays the sum of the open
// facilities' pulls. The image-override pairs the two cursor walks match are found once per refit.
// Passes run on the WorkerPool with every sum in a fixed order, so any number of workers gives
// the same bits.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "base/arrays.h"
#include "base/notice.h"
#include "calc/float_calibration.h"

namespace tavri {

struct Model;
struct CalcState;
struct RunFlags;
struct Session;
struct VocabularyWords;
class Progress;
class Ui;
class WorkerPool;

enum class RefitEnd {
  DemandStop,  // a sector without demand: no pass ran
  Failed,      // a run-time failure inside the passes; the notice carries its message
  Done,
};

// Why the passes ended.
enum class RefitStop {
  Fitted,       // the summed error fell below the tolerance
  Worsened,     // the summed error grew; this pass's images stay
  OutOfLimits,  // a facility's image left the scaled limits
  PassLimit,    // the last allowed pass ran
};

struct RefitSettings {
  int16_t maxPasses = 300;
  float salesFloor = 1e-6f;       // the demand check: a sector with no sales above this
  std::string demandMessageTail;  // appended to the no-demand message
  bool drawFirst = true;          // target = draw % / 100 x observed; else draw % x observed / 100
};

struct RefitResult {
  RefitEnd end = RefitEnd::Done;
  RefitStop stop = RefitStop::PassLimit;  // when end is Done
  int16_t pass = 0;                       // the pass the passes ended in
  float diff = 0;                         // summed |volume - target| after the last pass
  float tolerance = 0;                    // facility count x fit tolerance
  int16_t outCount = 0;                   // facilities outside the limits, counted over the passes
  int16_t lastOut = 0;                    // the last facility found outside the limits; 0 none
  float lower = 0, upper = 0;             // the image limits in the scale of the last pass
  float factor = 1;                       // the normalisation factor
  Notices notices;                        // the market's notices, then the no-demand message or the failure
};

// The passes shared by CalcImage and CalcImageQuiet: limit reset, market, demand check, passes,
// normalisation and the final CalcMarket on the kept pulls.
RefitResult RefitImages(Model& m, CalcState& c, const RunFlags& run, Progress& progress, WorkerPool& pool,
                        const RefitSettings& settings);

// Calculate Image's calibration; notices hold, in order, the market's notices and the
// no-demand, fit and limit messages or the run-time failure.
RefitResult CalcImage(Model& m, CalcState& c, const RunFlags& run, Progress& progress, WorkerPool& pool);

// The volume facility fac would have with its pull multiplied by factor, the demand taken from
// pop and pce (by sector) and the current float %. Mode 2 keeps the other facilities' pulls as
// the only change in the denominator and looks at no override.
float CalcFacVolImage(const Model& m, const CalcState& c, float factor, const Vec1<int16_t>& pop,
                      const Vec1<float>& pce, int fac, int mode);

inline constexpr const char* kImageNeedsModel = "You must have facilities and sectors in order to calculate image.";

// Calculate > Image (mnuCalcImage, F1).
CalibrationOutcome CalculateImage(Session& s, Ui& ui, WorkerPool& pool, const std::function<void()>& checkLast);

}  // namespace tavri
