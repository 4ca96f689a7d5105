/*
 * Keeps scratch copies of each sector's total pull and of which facilities are open, so closings
 * and openings can be tried in memory. Each step adds or subtracts one facility's row of the pull
 * matrix, and Volumes hands the moved totals and open set to Reshare. The matrix is read in place,
 * so it must hold still from construction to the last step. A separate guard snapshots model and
 * calculation state and moves it back on destruction.
 */
#include "calc/what_if_market.h"

#include <algorithm>
#include <utility>

#include "base/runtime_error.h"
#include "calc/geometry.h"
#include "calc/open_close.h"
#include "model/model.h"

namespace tavri {

WhatIfMarket::WhatIfMarket(const Model& m, const CalcState& c)
    : m_(m), c_(c), facilities_(FacilitiesInUse(m)), sectors_(SectorsInUse(m)) {
  // Checked once here because Close and Open read the matrix unchecked.
  if (c.TotalPull.size() < sectors_ || m.ClosedFlag.size() < facilities_ || c.PullMatrix.rows() < facilities_ ||
      c.PullMatrix.cols() < sectors_)
    throw RuntimeError(kErrSubscript);
  baseTotal_.assign(c.TotalPull.raw(), c.TotalPull.raw() + sectors_);
  baseOpen_.resize(facilities_);
  for (size_t k = 0; k < facilities_; ++k) baseOpen_[k] = m.ClosedFlag[k + 1] ? 0.0f : 1.0f;
  Reset();
}

void WhatIfMarket::Reset() {
  total_ = baseTotal_;
  open_ = baseOpen_;
}

size_t WhatIfMarket::Index(int16_t fac) const {
  if (fac < 1 || static_cast<size_t>(fac) > facilities_) throw RuntimeError(kErrSubscript);
  return static_cast<size_t>(fac);
}

bool WhatIfMarket::IsOpen(int16_t fac) const { return open_[Index(fac) - 1] != 0.0f; }

bool WhatIfMarket::Close(int16_t fac) {
  const size_t f = Index(fac);
  if (open_[f - 1] == 0.0f) return false;
  open_[f - 1] = 0.0f;
  // Float sums round, so closing and reopening a facility may not give back the exact starting
  // total; Reset copies the saved one instead.
  for (size_t s = 0; s < sectors_; ++s) total_[s] = total_[s] - c_.PullMatrix.unchecked(f, s + 1);
  return true;
}

bool WhatIfMarket::Open(int16_t fac) {
  const size_t f = Index(fac);
  if (open_[f - 1] != 0.0f) return false;
  open_[f - 1] = 1.0f;
  for (size_t s = 0; s < sectors_; ++s) total_[s] = total_[s] + c_.PullMatrix.unchecked(f, s + 1);
  return true;
}

// Returns a reference to a member buffer, so the next call overwrites what an earlier caller still
// holds.
const std::vector<float>& WhatIfMarket::Volumes(CalcState& c, WorkerPool& pool) {
  volume_.resize(facilities_);
  Reshare(m_, c, ReshareInput{total_.data(), open_.data()}, volume_.data(), false, pool);
  return volume_;
}

bool NamesSisterPair(const Model& m, int16_t fac) {
  return fac >= 1 && static_cast<size_t>(fac) <= m.SisterMember.size() && m.SisterMember[static_cast<size_t>(fac)];
}

bool MarketCurrent(const CalcState& c) { return c.DistancesCalculated && c.PullCalculated && c.MarketCalculated; }

MarketRestoreGuard::MarketRestoreGuard(Model& m, CalcState& c)
    : m_(m), c_(c), closed_(m.ClosedFlag), bars_(m.SisterBarriers), sectors_(m.Sectors), calc_(c) {}

MarketRestoreGuard::~MarketRestoreGuard() {
  m_.ClosedFlag = std::move(closed_);
  m_.SisterBarriers = std::move(bars_);
  m_.Sectors = std::move(sectors_);
  c_ = std::move(calc_);
}

}  // namespace tavri
