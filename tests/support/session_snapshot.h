// A copy of what a command may change of a session: the whole model, the calculation state, the
// selection and the market date. Two snapshots are compared part by part, and the first
// difference is named ("model.Facilities[3]", "calc.PullMatrix(2,5)").
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "session/session.h"

namespace tavri {

enum SnapshotPart : unsigned {
  kSnapModel = 1,
  kSnapCalc = 2,
  kSnapSelection = 4,
  kSnapMarketDate = 8,
  kSnapAll = 15,
};

struct SessionSnapshot {
  Model model;
  // The staleness flags, FacilityVolume, SectorDemand, TotalPull, the four matrices, DataBounds
  // and MarketTotals are compared; the rest is kept but not compared.
  CalcState calc;
  Selection selection;
  MonthOfYear marketDate;

  static SessionSnapshot Take(const Session& s);
};

// "" when the chosen parts hold the same values (a float compares equal by value or bits, so a
// NaN left alone is no difference); else the first difference with both values where they print.
std::string FirstDifference(const SessionSnapshot& before, const SessionSnapshot& after, unsigned parts = kSnapAll);

::testing::AssertionResult SameState(const SessionSnapshot& before, const SessionSnapshot& after,
                                     unsigned parts = kSnapAll);

}  // namespace tavri
