// The basis of sales: where a study facility's sales come from in its first years (the replaced
// facility, related facilities, the competition, population, inflation, float, outside the trade
// area), found by re-running the market while one factor after another changes in memory.
//
// Design note: every input is checked before anything changes, and one restore path serves
// success and failure alike. Float %, current populations, current PCE, the study facility's
// pulls and TotalPull are saved and put back bit for bit, the two facilities' states by the close
// and open operations; a run that recomputed every pull (a sister bar changed) leaves the pulls
// stale instead. On success the market is then recalculated; after a failure it is left stale.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/array1.h"
#include "base/arrays.h"
#include "base/notice.h"

namespace tavri {

struct Model;
struct CalcState;
struct RunFlags;
struct SysSettings;
class Progress;
class WorkerPool;

// Moves the study facility's pulls (and TotalPull) as if its image went from oldImage to
// newImage, except on the sectors where it has an image override; the image field is not written.
// The override search stops at the first override of a larger facility key, the list being kept
// sorted by facility key.
void ScaleFacPull(const Model& m, CalcState& c, int16_t study, float newImage, float oldImage);

struct BasisRequest {
  int16_t strategy = 0;          // 1-based number of the forecast strategy
  int16_t study = 0;             // the facility under study; open
  int16_t replaced = 0;          // the facility it replaces, 0 for none; closed
  std::vector<int16_t> related;  // the related facilities (the SelectionList the caller parsed)
};

// Years 0 (the opening, a year before the market date) to 3; only 0 (or 1) to Years belong to
// the result.
struct BasisOfSalesTables {
  int16_t Years = 0;  // the strategy's years held within 0-3
  float BasisExistingSales = 0;
  std::array<float, 4> BasisRelated{};
  std::array<float, 4> BasisCompetition{};
  std::array<float, 4> BasisFloat{};
  std::array<float, 4> BasisOutsideTA{};
  std::array<float, 4> BasisTotalTransfer{};
  Array1<float, 3> BasisPopulation{};
  Array1<float, 3> BasisInflation{};
  Array1<int32_t, 3> BasisTAPopulation{};
  // Per facility 1..count: [0] its working volume (for the study and the replaced facility their
  // base-year volume), [y + 1] the change of a related facility's volume in year y.
  Vec1<std::array<float, 5>> BasisFacTransfer;
};

enum class BasisRefusal {
  None,
  Strategy,    // no such forecast strategy
  StudyIndex,  // no such facility
  ReplacedIndex,
  RelatedIndex,
  StudyClosed,
  ReplacedOpen,
  StudyIsReplaced,
  Image,      // the study facility's image is 0
  EndFactor,  // an End factor makes the image 0
  DrawPct,    // store class 1 or 3 with a draw % of 0
};

struct BasisOfSalesRun {
  BasisRefusal refusal = BasisRefusal::None;
  std::string refusalText;  // the message the calling command shows (OK), naming what is at fault
  BasisOfSalesTables tables;
  Notices notices;  // of the market calculations and population steps, each once
};

// Needs a calculated market, as the report preamble leaves it. A refusal changes nothing. A
// failure during the run (an exception from the engine or the progress port) restores the model,
// leaves the market results stale and is rethrown.
BasisOfSalesRun CalcBasisOfSales(Model& m, CalcState& c, const RunFlags& run, const SysSettings& sys,
                                 const BasisRequest& request, Progress& progress, WorkerPool& pool);

}  // namespace tavri
