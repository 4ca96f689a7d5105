// Closing and opening facilities for a what-if report without changing the model: the steps move
// scratch copies of TotalPull and of the open set with the arithmetic of RptCloseFacil and
// RptOpenFacil, and the volumes come from the engine's own re-share, so they are the bits that
// the operations and a CalcMarket on the model would leave.
//
// Design note: the scratch form holds only while the distances stay as they are. A step on a
// sister-pair member may move a sister bar, after which distances and pulls are recomputed; such
// a step runs the operations on the model itself under a MarketRestoreGuard, which copies back
// everything they and the recalculation overwrite.
#pragma once

#include <cstdint>
#include <vector>

#include "base/arrays.h"
#include "calc/calc_state.h"
#include "model/model_records.h"

namespace tavri {

struct Model;
class WorkerPool;

class WhatIfMarket {
 public:
  // The market as it stands: TotalPull and the open set of the model.
  WhatIfMarket(const Model& m, const CalcState& c);

  // Back to the market as it stood when made.
  void Reset();
  // As RptCloseFacil / RptOpenFacil on the scratch state: false, changing nothing, when the
  // facility was closed (open) already.
  bool Close(int16_t fac);
  bool Open(int16_t fac);
  bool IsOpen(int16_t fac) const;

  // Every facility's volume (0-based) as the re-share of the steps taken leaves it.
  const std::vector<float>& Volumes(CalcState& c, WorkerPool& pool);

 private:
  size_t Index(int16_t fac) const;

  const Model& m_;
  const CalcState& c_;
  size_t facilities_;
  size_t sectors_;
  std::vector<float> baseTotal_, total_;
  std::vector<float> baseOpen_, open_;
  std::vector<float> volume_;
};

// True when opening or closing the facility can move a sister bar.
bool NamesSisterPair(const Model& m, int16_t fac);
// True when a CalcMarket would do nothing: every staleness flag is set.
bool MarketCurrent(const CalcState& c);

// Copies the open set, the sister bars, the sectors and the whole calculation state when made,
// and puts them back when it goes, also when an exception passes.
class MarketRestoreGuard {
 public:
  MarketRestoreGuard(Model& m, CalcState& c);
  ~MarketRestoreGuard();
  MarketRestoreGuard(const MarketRestoreGuard&) = delete;
  MarketRestoreGuard& operator=(const MarketRestoreGuard&) = delete;

 private:
  Model& m_;
  CalcState& c_;
  Vec1<bool> closed_;
  Vec1<BarrierRec> bars_;
  Vec1<SectorRec> sectors_;
  CalcState calc_;
};

}  // namespace tavri
