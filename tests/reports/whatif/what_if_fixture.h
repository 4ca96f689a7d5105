// The what-if reports' surroundings: the hand market in Tactics mode, fully calculated with its
// totals, with or without the sister pairs (F1, F2) and (F1, F3); stand-ins for the two dialogs;
// and the literal close, open and recalculation steps on a copy of the session.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <optional>
#include <vector>

#include "calc/geometry.h"
#include "calc/market_calc.h"
#include "calc/market_totals.h"
#include "calc/open_close.h"
#include "calc/sister_pairs.h"
#include "reports/report_fixture.h"
#include "reports/report_work.h"
#include "support/session_snapshot.h"

namespace tavri {

inline void AddHandSisterPairs(Model& m, CalcState& c) {
  m.Header.MaxSisterPairs = 4;
  m.SisterPairs = Vec1<SisterPair>(4);
  m.SisterBarriers = Vec1<BarrierRec>(4);
  m.Header.SisterPairCount = 2;
  m.SisterPairs[1] = SisterPair{100, 100, 200, 1, 1};
  m.SisterPairs[2] = SisterPair{200, 100, 300, 1, 1};
  (void)BuildSisBarriers(m, c);
}

struct WhatIfFixture : ReportFixture {
  explicit WhatIfFixture(bool sisters = false) {
    s.run.ModelKind = "Tactics";
    s.run.MarketDate = {6, 2009};
    if (sisters) AddHandSisterPairs(s.model, s.calc);
    NullProgress quiet;
    CalcMarket(s.model, s.calc, s.run, quiet, pool);
    EXPECT_TRUE(RunMktTotals(s, ui));
    basisOfSalesDialog = [this](bool allowClosed) { return NextBasis(allowClosed); };
    impactDialog = [this] { return NextImpact(); };
  }

  // The dialogs' next answers: a choice, or nothing for Cancel. A show with no answer fails.
  std::optional<BasisChoice> NextBasis(bool allowClosed) {
    allowClosedSeen.push_back(allowClosed);
    if (basisAnswers.empty()) {
      ADD_FAILURE() << "FrmBasisOfSales shown with no answer queued";
      return std::nullopt;
    }
    std::optional<BasisChoice> a = basisAnswers.front();
    basisAnswers.pop_front();
    return a;
  }
  std::optional<ImpactTactic> NextImpact() {
    if (impactAnswers.empty()) {
      ADD_FAILURE() << "frmImpact shown with no answer queued";
      return std::nullopt;
    }
    std::optional<ImpactTactic> a = impactAnswers.front();
    impactAnswers.pop_front();
    return a;
  }

  // A what-if command run as the window runs it, one piece of long work, Cancel pressed at the
  // `at`-th look at it (0: never): false when it was cancelled. Its bar ends either way.
  bool RunAsWork(int at, void (*command)(ReportContext&)) {
    ui.progress.clear();
    ui.CancelAtCheck(at);
    ReportContext ctx = Context();
    const bool finished = BuildReport(ctx, [&] { command(ctx); });
    EXPECT_FALSE(ui.progress.empty());
    EXPECT_EQ(ui.progress.empty() ? 0 : ui.progress.back(), -1);
    return finished;
  }
  int MostProgress() const {
    return ui.progress.empty() ? -1 : *std::max_element(ui.progress.begin(), ui.progress.end());
  }

  // A copy of what the steps change and read.
  Session Copy() const {
    Session copy;
    copy.model = s.model;
    copy.calc = s.calc;
    copy.run = s.run;
    return copy;
  }
  // Closes (and opens) on the copy as the operations do and recalculates: FacilityVolume after.
  std::vector<float> Literal(Session& copy, int16_t close, int16_t open) {
    if (close > 0) RptCloseFacil(copy.model, copy.calc, pool, close);
    if (open > 0) RptOpenFacil(copy.model, copy.calc, pool, open);
    NullProgress quiet;
    CalcMarket(copy.model, copy.calc, copy.run, quiet, pool);
    const size_t n = FacilitiesInUse(copy.model);
    return std::vector<float>(copy.calc.FacilityVolume.raw(), copy.calc.FacilityVolume.raw() + n);
  }

  std::deque<std::optional<BasisChoice>> basisAnswers;
  std::vector<bool> allowClosedSeen;
  std::deque<std::optional<ImpactTactic>> impactAnswers;
};

// Bit-for-bit equality of two floats, naming where they differ.
inline ::testing::AssertionResult SameBits(float a, float b) {
  if (std::memcmp(&a, &b, sizeof a) == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << a << " differs from " << b;
}

}  // namespace tavri
