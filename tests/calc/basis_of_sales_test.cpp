/*
 * Tests the split of a study facility's forecast volume into its sources year by year, and the
 * pull scaling checked by the last test. A fixture builds a generated, calculated market with a
 * ready request, and a test edits one or two inputs before calling Run, which works on the
 * fixture's own session. The resulting tables are checked against an independent route: a copy of
 * the session is recalculated for each year, and the running total of the table must match its
 * volume. Snapshots taken before and after a run compare records, pulls and market results bit for
 * bit. Snapshots therefore have to be taken after a test's edits and before its run, with the same
 * study index on both sides.
 */
#include "calc/basis_of_sales.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/worker_pool.h"
#include "calc/geometry.h"
#include "calc/market_calc.h"
#include "calc/pce.h"
#include "calc/population.h"
#include "marketgen/market_generator.h"
#include "session/session.h"
#include "session/vocabulary.h"

namespace tavri {
namespace {

// A calculated Tactics market with growing populations, inflation, base float below the actual
// float, and three strategies: 3 years of growing images, 1 year, 5 years of End factors 1.
struct BasisFixture {
  Session s;
  BasisRequest request;

  // The seed fixes the generated market, so two fixtures built with the same arguments start
  // alike. Sister pairs are off unless a test asks for them.
  explicit BasisFixture(uint64_t seed = 3, int sisterPairs = 0) {
    GenerateMarket(
        MarketSpec{.seed = seed, .facilities = 30, .sectors = 250, .sisterPairs = sisterPairs, .closedShare = 0.15}, s);
    Model& m = s.model;
    s.run.ModelKind = "Tactics";
    s.run.Vocabulary = MakeVocabularyWords(1);
    s.run.Pop2Months = 12;
    s.run.Pop3Months = 36;
    m.Header.MonthsToMarket = 18;
    m.Header.InflationPct = 3;
    for (size_t i = 1; i <= SectorsInUse(m); ++i) m.Sectors[i].BaseFloatPct = m.Sectors[i].FloatPct * 0.7f;
    m.ForecastCount = 3;
    m.Forecasts[1].Years = 3;
    m.Forecasts[2].Years = 1;
    m.Forecasts[3].Years = 5;
    for (size_t k = 1; k <= 10; ++k) {
      // Strategy 1 has factors 1.15, 1.30 and 1.45 in its three years. Slots past a strategy's
      // Years are filled too, so that a test can raise or spoil one of them on its own.
      m.Forecasts[1].EndFactors[k] = 1.0f + 0.15f * static_cast<float>(k);
      m.Forecasts[2].EndFactors[k] = 1.2f;
      m.Forecasts[3].EndFactors[k] = 1.0f;
    }
    s.sys.SysSettings.MarketShareCutoff = 2;
    // One pass in index order: the first closed facility becomes the replaced one, the first open
    // one the study, and the next four open ones the related ones. The three roles therefore never
    // share a facility. With no closed facility, replaced stays 0, which means none.
    for (size_t f = 1; f <= FacilitiesInUse(m); ++f) {
      if (m.ClosedFlag[f] && request.replaced == 0) request.replaced = static_cast<int16_t>(f);
      if (!m.ClosedFlag[f] && request.study == 0)
        request.study = static_cast<int16_t>(f);
      else if (!m.ClosedFlag[f] && request.related.size() < 4)
        request.related.push_back(static_cast<int16_t>(f));
    }
    FacilityRec& study = m.Facilities[static_cast<size_t>(request.study)];
    // Class 1 with a draw of 80% gives the study outside sales: a calculated volume of 80 stands
    // for 100 in total.
    study.StoreClass = 1;
    study.DrawPct = 80;
    request.strategy = 1;
    WorkerPool pool(1);
    NullProgress progress;
    s.calc.CurPopCalculated = true;
    // The market has to be calculated once here, as the tests take their "before" snapshots from
    // these results.
    CalcMarket(m, s.calc, s.run, progress, pool);
  }

  BasisOfSalesRun Run(Progress& progress) {
    WorkerPool pool(2);
    return CalcBasisOfSales(s.model, s.calc, s.run, s.sys.SysSettings, request, progress, pool);
  }
  BasisOfSalesRun Run() {
    NullProgress progress;
    return Run(progress);
  }

  // The study facility's volume, outside sales included, at the end of year k as a full
  // recalculation finds it: image k, population and PCE of that month, actual float.
  double ForecastVolume(int k) const {
    // Works on a copy, so the check can be made between or after runs without disturbing the
    // fixture.
    Session x = s;
    Model& m = x.model;
    const size_t f = static_cast<size_t>(request.study);
    // Year 0 is the opening and keeps the image as it stands; End factors are indexed from 1.
    if (k > 0)
      m.Facilities[f].Image *= m.Forecasts[static_cast<size_t>(request.strategy)].EndFactors[static_cast<size_t>(k)];
    // Year 1 ends at the market date. With 18 months to market, years 0 to 3 fall at months 6, 18,
    // 30 and 42; with 6 months they fall at -6, 6, 18 and 30.
    const int month = m.Header.MonthsToMarket - 12 + 12 * k;
    SetCurPop(m, x.calc, x.run, month);
    SetCurPCE(m, x.calc, month);
    // The image was written straight into the record, so the pulls still reflect the old one.
    // Without clearing the flag the calculation could reuse them.
    x.calc.PullCalculated = false;
    WorkerPool pool(1);
    NullProgress progress;
    CalcMarket(m, x.calc, x.run, progress, pool);
    const double v = x.calc.FacilityVolume[f];
    const int16_t storeClass = m.Facilities[f].StoreClass;
    // Class 2 has no outside sales, and its draw may be 0, so it must leave before the division.
    // For the others a volume of 80 at a draw of 80% becomes 100.
    if (storeClass == 2) return v;
    return v / m.Facilities[f].DrawPct * 100.0;
  }
};

// What a run must put back, and the market results of the calculation before it.
struct Snapshot {
  std::vector<FacilityRec> facilities;
  std::vector<SectorRec> sectors;
  std::vector<bool> closed;
  std::vector<int16_t> sisterFlags;
  // Flat copies without the model's 1-based indexing. Only the study's row of the pull matrix is
  // kept, while sales and share hold every facility for sector 1, then for sector 2, and so on.
  std::vector<float> studyPulls, totalPull, volume, sales, share;

  Snapshot(const Session& s, int16_t study) {
    const Model& m = s.model;
    const CalcState& c = s.calc;
    for (size_t f = 1; f <= FacilitiesInUse(m); ++f) {
      facilities.push_back(m.Facilities[f]);
      closed.push_back(m.ClosedFlag[f]);
      volume.push_back(c.FacilityVolume[f]);
    }
    for (size_t i = 1; i <= SisterPairsInUse(m); ++i) sisterFlags.push_back(m.SisterBarriers[i].CrossCount);
    for (size_t i = 1; i <= SectorsInUse(m); ++i) {
      sectors.push_back(m.Sectors[i]);
      studyPulls.push_back(c.PullMatrix(static_cast<size_t>(study), i));
      totalPull.push_back(c.TotalPull[i]);
      for (size_t f = 1; f <= FacilitiesInUse(m); ++f) {
        sales.push_back(c.SalesMatrix(f, i));
        share.push_back(c.ShareMatrix(f, i));
      }
    }
  }

  // Bit for bit: float % and populations are in the sector records.
  void ExpectModelAsIn(const Snapshot& now) const {
    // The sizes are checked first because the loops and the memcmp calls below take their lengths
    // from this snapshot. A failed ASSERT leaves this helper only; the calling test goes on.
    ASSERT_EQ(facilities.size(), now.facilities.size());
    for (size_t f = 0; f < facilities.size(); ++f)
      ASSERT_TRUE(facilities[f] == now.facilities[f]) << "facility " << f + 1;
    ASSERT_EQ(sectors.size(), now.sectors.size());
    for (size_t i = 0; i < sectors.size(); ++i) ASSERT_TRUE(sectors[i] == now.sectors[i]) << "sector " << i + 1;
    EXPECT_EQ(closed, now.closed);
    EXPECT_EQ(sisterFlags, now.sisterFlags);
    // Comparing bytes is stricter than comparing floats: 0.0 and -0.0 differ here, so a pull
    // scaled up and back with a rounding error in its last bit fails.
    EXPECT_EQ(0, std::memcmp(studyPulls.data(), now.studyPulls.data(), studyPulls.size() * sizeof(float)));
    EXPECT_EQ(0, std::memcmp(totalPull.data(), now.totalPull.data(), totalPull.size() * sizeof(float)));
  }
  // Kept apart from the model check because after an injected failure the market results are
  // compared only once the market has been recalculated.
  void ExpectMarketAsIn(const Snapshot& now) const {
    EXPECT_EQ(0, std::memcmp(volume.data(), now.volume.data(), volume.size() * sizeof(float)));
    EXPECT_EQ(0, std::memcmp(sales.data(), now.sales.data(), sales.size() * sizeof(float)));
    EXPECT_EQ(0, std::memcmp(share.data(), now.share.data(), share.size() * sizeof(float)));
  }
};

// The tolerance is relative to the expected value, but never less than that for 1. At the default,
// 1,000,000 may be off by 200 and 0.5 by 0.0002, so an expected 0 still allows rounding.
bool Near(double expected, double actual, double relative = 2e-4) {
  return std::fabs(expected - actual) <= relative * std::max(1.0, std::fabs(expected));
}

// Every total is the sum of its rows, and the totals of years 0 to k add up to the forecast volume.
void ExpectIdentities(const BasisFixture& fx, const BasisOfSalesTables& t) {
  double cumulative = 0;
  for (int y = 0; y <= t.Years; ++y) {
    const size_t i = static_cast<size_t>(y);
    double rows = t.BasisRelated[i] + t.BasisCompetition[i] + t.BasisFloat[i] + t.BasisOutsideTA[i];
    // Existing sales enter in year 0 alone, and population and inflation only from year 1, since
    // growth is measured from the opening.
    if (y == 0) rows += t.BasisExistingSales;
    if (y > 0) rows += t.BasisPopulation[i] + t.BasisInflation[i];
    EXPECT_TRUE(Near(rows, t.BasisTotalTransfer[i], 1e-5)) << "year " << y << ": " << rows;
    double related = 0;
    // Facility transfers are stored one column to the right of their year, so year 0 is in column
    // 1. They are losses of the other facility, hence the sign: transfers of -100 and -50 make a
    // related gain of 150.
    for (int16_t f : fx.request.related) related -= t.BasisFacTransfer[static_cast<size_t>(f)][i + 1];
    EXPECT_TRUE(Near(related, t.BasisRelated[i], 1e-5)) << "related, year " << y;
    // The table holds yearly changes on top of the opening, so they are summed before being set
    // against the volume of year y. An error in one year therefore also shows in the years after
    // it.
    cumulative += t.BasisTotalTransfer[i];
    const double forecast = fx.ForecastVolume(y);
    EXPECT_TRUE(Near(forecast, cumulative)) << "year " << y << ": " << forecast << " against " << cumulative;
  }
}

TEST(CalcBasisOfSales, ThreeYearsAddUpAndTheModelComesBackUnchanged) {
  BasisFixture fx;
  const Snapshot before(fx.s, fx.request.study);
  const BasisOfSalesRun run = fx.Run();
  ASSERT_EQ(run.refusal, BasisRefusal::None) << run.refusalText;
  const BasisOfSalesTables& t = run.tables;
  EXPECT_EQ(t.Years, 3);
  ExpectIdentities(fx, t);
  // Column 0 of the transfers is not a year: for the replaced facility it holds the sales the
  // study takes over.
  EXPECT_EQ(t.BasisExistingSales, t.BasisFacTransfer[static_cast<size_t>(fx.request.replaced)][0]);
  EXPECT_GT(t.BasisExistingSales, 0.0f);
  EXPECT_GT(t.BasisRelated[0], 0.0f);
  EXPECT_GT(t.BasisCompetition[1], 0.0f);  // the image grows
  EXPECT_GT(t.BasisInflation[1], 0.0f);
  for (size_t y = 1; y <= 3; ++y) EXPECT_GT(t.BasisTAPopulation[y], 0) << y;

  const Snapshot after(fx.s, fx.request.study);
  before.ExpectModelAsIn(after);
  before.ExpectMarketAsIn(after);
  EXPECT_TRUE(fx.s.calc.MarketCalculated && fx.s.calc.PullCalculated && fx.s.calc.CurPopCalculated);
}

TEST(CalcBasisOfSales, OneYearFiveYearsAndNone) {
  // Strategy 3 runs for five years but the tables stop at three, so its expected count is 3.
  for (const auto& [strategy, years] : {std::pair{2, 1}, std::pair{3, 3}}) {
    BasisFixture fx;
    fx.request.strategy = static_cast<int16_t>(strategy);
    const BasisOfSalesRun run = fx.Run();
    ASSERT_EQ(run.refusal, BasisRefusal::None);
    EXPECT_EQ(run.tables.Years, years);
    ExpectIdentities(fx, run.tables);
    // Rows past the last calculated year must be zero, not left over or undefined.
    if (years == 1) {
      EXPECT_EQ(run.tables.BasisPopulation[2], 0.0f);
      EXPECT_EQ(run.tables.BasisTotalTransfer[2], 0.0f);
      EXPECT_EQ(run.tables.BasisTAPopulation[2], 0);
    }
  }
  BasisFixture fx;
  // With no forecast years only the opening is left, and it must still add up to the volume of
  // year 0.
  fx.s.model.Forecasts[1].Years = 0;
  const BasisOfSalesRun run = fx.Run();
  EXPECT_EQ(run.tables.Years, 0);
  EXPECT_EQ(run.tables.BasisPopulation[1], 0.0f);
  ExpectIdentities(fx, run.tables);
}

TEST(CalcBasisOfSales, AMarketDateWithinAYearBringsNegativeMonths) {
  // 6 months to market: the base year at the field date, year 0 of the float pass 6 months
  // before it; the forecast volume takes that month unchanged too.
  BasisFixture fx;
  fx.s.model.Header.MonthsToMarket = 6;
  const BasisOfSalesRun run = fx.Run();
  ASSERT_EQ(run.refusal, BasisRefusal::None);
  ExpectIdentities(fx, run.tables);
}

TEST(CalcBasisOfSales, TheTradeAreaPopulationCountsSectorsAtTheCutoff) {
  // The two ends of the range: 0 lets every sector in, while no percentage share reaches 101, so
  // the population must be 0.
  for (const float cutoff : {0.0f, 101.0f}) {
    BasisFixture fx;
    fx.s.sys.SysSettings.MarketShareCutoff = cutoff;
    const BasisOfSalesRun run = fx.Run();
    for (int y = 1; y <= 3; ++y) {
      // At a cutoff of 0 every sector counts, with its population of the end of year y.
      Session x = fx.s;
      SetCurPop(x.model, x.calc, x.run, x.model.Header.MonthsToMarket - 12 + 12 * y);
      int32_t all = 0;
      for (size_t i = 1; i <= SectorsInUse(x.model); ++i) all += x.model.Sectors[i].CurrentPop;
      EXPECT_EQ(run.tables.BasisTAPopulation[static_cast<size_t>(y)], cutoff == 0 ? all : 0) << y;
    }
  }
}

TEST(CalcBasisOfSales, EndFactorsOfOneMoveNothingAfterTheOpening) {
  BasisFixture fx;
  // The image is the same in each year, so the study wins nothing more from other facilities after
  // year 0. Population and inflation may still move the totals and are not checked here.
  fx.request.strategy = 3;
  const BasisOfSalesRun run = fx.Run();
  for (size_t y = 1; y <= 3; ++y) {
    EXPECT_EQ(run.tables.BasisRelated[y], 0.0f) << y;
    EXPECT_EQ(run.tables.BasisCompetition[y], 0.0f) << y;
  }
}

TEST(CalcBasisOfSales, NoReplacedFacilityNoRelatedFacilitiesAndStoreClassTwo) {
  BasisFixture fx;
  // A replaced index of 0 is a valid request, unlike a study index of 0, which is refused.
  fx.request.replaced = 0;
  fx.request.related.clear();
  fx.s.model.Facilities[static_cast<size_t>(fx.request.study)].StoreClass = 2;
  fx.s.model.Facilities[static_cast<size_t>(fx.request.study)].DrawPct = 0;  // not needed by class 2
  const Snapshot before(fx.s, fx.request.study);
  const BasisOfSalesRun run = fx.Run();
  ASSERT_EQ(run.refusal, BasisRefusal::None) << run.refusalText;
  const BasisOfSalesTables& t = run.tables;
  EXPECT_EQ(t.BasisExistingSales, 0.0f);
  for (size_t y = 0; y <= 3; ++y) {
    EXPECT_EQ(t.BasisRelated[y], 0.0f);
    EXPECT_EQ(t.BasisOutsideTA[y], 0.0f);
  }
  // With existing, related and outside sales all at zero, two terms remain and the sum is compared
  // exactly, without a tolerance.
  EXPECT_EQ(t.BasisTotalTransfer[0], t.BasisCompetition[0] + t.BasisFloat[0]);
  ExpectIdentities(fx, t);
  before.ExpectModelAsIn(Snapshot(fx.s, fx.request.study));
}

TEST(CalcBasisOfSales, StoreClassZeroCountsAsOne) {
  BasisFixture fx;
  // The fixture's draw of 80% stays in place, so treating class 0 as class 1 shows up as outside
  // sales above zero.
  fx.s.model.Facilities[static_cast<size_t>(fx.request.study)].StoreClass = 0;
  const BasisOfSalesRun run = fx.Run();
  EXPECT_GT(run.tables.BasisOutsideTA[0], 0.0f);
  ExpectIdentities(fx, run.tables);
}

struct RefusalCase {
  const char* name;
  std::function<void(BasisFixture&)> change;
  BasisRefusal refusal;
};

TEST(CalcBasisOfSales, RefusedInputsChangeNothing) {
  // Looks the study up when called, so a case edits the record of its own fixture.
  auto study = [](BasisFixture& fx) -> FacilityRec& {
    return fx.s.model.Facilities[static_cast<size_t>(fx.request.study)];
  };
  // The valid indexes run from 1 to 30. Some cases break two rules and so fix the order of the
  // checks: the study used as the replaced facility is also open, yet StudyIsReplaced is reported,
  // and the swapped pair has both a closed study and an open replaced facility, yet StudyClosed
  // comes first.
  const RefusalCase cases[] = {
      {"strategy 0", [](BasisFixture& fx) { fx.request.strategy = 0; }, BasisRefusal::Strategy},
      {"strategy 4 of 3", [](BasisFixture& fx) { fx.request.strategy = 4; }, BasisRefusal::Strategy},
      {"study 0", [](BasisFixture& fx) { fx.request.study = 0; }, BasisRefusal::StudyIndex},
      {"study beyond", [](BasisFixture& fx) { fx.request.study = 31; }, BasisRefusal::StudyIndex},
      {"replaced beyond", [](BasisFixture& fx) { fx.request.replaced = 31; }, BasisRefusal::ReplacedIndex},
      {"replaced negative", [](BasisFixture& fx) { fx.request.replaced = -1; }, BasisRefusal::ReplacedIndex},
      {"related beyond", [](BasisFixture& fx) { fx.request.related.push_back(99); }, BasisRefusal::RelatedIndex},
      {"study as replaced", [](BasisFixture& fx) { fx.request.replaced = fx.request.study; },
       BasisRefusal::StudyIsReplaced},
      {"closed study", [](BasisFixture& fx) { std::swap(fx.request.study, fx.request.replaced); },
       BasisRefusal::StudyClosed},
      {"open replaced", [](BasisFixture& fx) { fx.request.replaced = fx.request.related[0]; },
       BasisRefusal::ReplacedOpen},
      {"image 0", [&](BasisFixture& fx) { study(fx).Image = 0; }, BasisRefusal::Image},
      {"End 3 of 0", [](BasisFixture& fx) { fx.s.model.Forecasts[1].EndFactors[3] = 0; }, BasisRefusal::EndFactor},
      {"draw 0, class 1", [&](BasisFixture& fx) { study(fx).DrawPct = 0; }, BasisRefusal::DrawPct},
      {"draw 0, class 0", [&](BasisFixture& fx) { study(fx).DrawPct = 0, study(fx).StoreClass = 0; },
       BasisRefusal::DrawPct},
      {"draw 0, class 3", [&](BasisFixture& fx) { study(fx).DrawPct = 0, study(fx).StoreClass = 3; },
       BasisRefusal::DrawPct},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh fixture for each case, so that one case's edit can't cause the next one's refusal.
    BasisFixture fx;
    c.change(fx);
    // The snapshot reads the study's row of the pull matrix, so for a study of 0 or 31 it takes
    // facility 1 instead of reading out of range.
    const int16_t snapshotStudy = fx.request.study >= 1 && fx.request.study <= 30 ? fx.request.study : int16_t{1};
    const Snapshot before(fx.s, snapshotStudy);
    const BasisOfSalesRun run = fx.Run();
    EXPECT_EQ(run.refusal, c.refusal);
    EXPECT_FALSE(run.refusalText.empty());
    const Snapshot after(fx.s, snapshotStudy);
    before.ExpectModelAsIn(after);
    before.ExpectMarketAsIn(after);
    EXPECT_TRUE(fx.s.calc.MarketCalculated && fx.s.calc.PullCalculated);
  }
  // An End factor beyond the years used is never read.
  BasisFixture fx;
  fx.request.strategy = 2;
  fx.s.model.Forecasts[2].EndFactors[2] = 0;
  EXPECT_EQ(fx.Run().refusal, BasisRefusal::None);
}

TEST(CalcBasisOfSales, RefusalsNameTheFacilityAndTheValue) {
  BasisFixture fx;
  FacilityRec& study = fx.s.model.Facilities[static_cast<size_t>(fx.request.study)];
  // Map keys are shown in hundredths without trailing zeros: 1250 reads as 12.5.
  study.MapKey = 1250;
  study.DrawPct = 0;
  EXPECT_EQ(fx.Run().refusalText, "The draw % of facility 12.5 (store class 1) is 0");
  // The draw is still 0 here and the image is still 0 in the next step, so each message also
  // proves its check comes before the earlier one: strategy, then image, then draw.
  study.Image = 0;
  EXPECT_EQ(fx.Run().refusalText, "The image of facility 12.5 is 0");
  fx.request.strategy = 9;
  EXPECT_EQ(fx.Run().refusalText, "9 is not a valid forecast number");
}

TEST(CalcBasisOfSales, ASisterMemberStudiedLeavesThePullsToBeRecomputed) {
  BasisFixture fx(3, 6);
  Model& m = fx.s.model;
  int16_t member = 0;
  // Stops at the first open sister member, as a closed facility would be refused as the study.
  for (size_t f = 1; f <= FacilitiesInUse(m) && member == 0; ++f)
    if (m.SisterMember[f] && !m.ClosedFlag[f]) member = static_cast<int16_t>(f);
  ASSERT_NE(member, 0);
  fx.request.study = member;
  // The new study may have been picked as a related facility, and it must not count as a source of
  // its own sales.
  std::erase(fx.request.related, member);
  m.Facilities[static_cast<size_t>(member)].StoreClass = 1;
  m.Facilities[static_cast<size_t>(member)].DrawPct = 80;
  WorkerPool pool(1);
  NullProgress progress;
  CalcMarket(m, fx.s.calc, fx.s.run, progress, pool);
  // A reference taken before the run, to be recalculated from the distances up.
  Session full = fx.s;
  const Snapshot before(fx.s, member);

  const BasisOfSalesRun run = fx.Run();
  ASSERT_EQ(run.refusal, BasisRefusal::None);
  ExpectIdentities(fx, run.tables);
  const Snapshot after(fx.s, member);
  // The pulls are left out of this comparison; what has to hold is that the flags come back and
  // that the market agrees with the reference below.
  EXPECT_EQ(before.sisterFlags, after.sisterFlags);
  EXPECT_EQ(before.closed, after.closed);
  full.calc.DistancesCalculated = false;
  CalcMarket(full.model, full.calc, full.run, progress, pool);
  // Bit for bit, so the run must leave the market a calculation from scratch would give.
  Snapshot(full, member).ExpectMarketAsIn(after);
}

// Throws at the chosen yield, counting from 1.
class FailingProgress : public Progress {
 public:
  // A value of 0 never throws, because the count is already 1 at the first yield; such an object
  // serves as a plain counter.
  explicit FailingProgress(int at) : at_(at) {}
  void Yield() override {
    if (++count_ == at_) throw std::runtime_error("injected");
  }
  int count() const { return count_; }

 private:
  int at_;
  int count_ = 0;
};

TEST(CalcBasisOfSales, AFailureAtAnyPointRestoresTheModel) {
  int yields = 0;
  {
    BasisFixture fx;
    // A first run to the end finds how many yields there are, and so how many failure points to
    // try.
    FailingProgress counter(0);
    fx.Run(counter);
    yields = counter.count();
  }
  // Guards the loop below, which would pass without testing much if the run hardly yielded.
  ASSERT_GT(yields, 10);
  const BasisFixture start;
  const Snapshot before(start.s, start.request.study);
  // Relies on runs from the same start yielding equally often; otherwise the last points would not
  // throw and EXPECT_THROW would fail.
  for (int at = 1; at <= yields; ++at) {
    SCOPED_TRACE("failure at yield " + std::to_string(at));
    BasisFixture fx = start;
    FailingProgress failing(at);
    EXPECT_THROW(fx.Run(failing), std::runtime_error);
    // The records and pulls must be back as soon as the exception arrives, before anything is
    // recalculated.
    before.ExpectModelAsIn(Snapshot(fx.s, fx.request.study));
    WorkerPool pool(1);
    NullProgress progress;
    // Market results may be stale after a failure, so they are compared after a new calculation,
    // which also shows that the restored state can still be calculated from.
    CalcMarket(fx.s.model, fx.s.calc, fx.s.run, progress, pool);
    before.ExpectMarketAsIn(Snapshot(fx.s, fx.request.study));
  }
}

TEST(ScaleFacPull, SkipsOverriddenSectorsUpToTheFirstLargerKeyAndNeverWritesTheImage) {
  BasisFixture fx;
  Model& m = fx.s.model;
  CalcState& c = fx.s.calc;
  const size_t f = static_cast<size_t>(fx.request.study);
  const int32_t key = m.Facilities[f].MapKey;
  m.Header.MaxImageOverrides = 4;
  m.ImageOverrides = Vec1<OverrideRec>(4);
  // Three of the four slots are in use; the scan depends on the overrides being ordered by
  // facility key, an order the third entry breaks on purpose.
  m.Header.ImageOverrideCount = 3;
  m.ImageOverrides[1] = OverrideRec{key, m.Sectors[1].MapKey, 150};
  m.ImageOverrides[2] = OverrideRec{key + 1, m.Sectors[2].MapKey, 150};
  m.ImageOverrides[3] = OverrideRec{key, m.Sectors[3].MapKey, 150};  // after a larger key: not seen
  // A copy of the whole calculation state, since the scaling changes pulls and totals in place.
  const CalcState before = c;
  const float image = m.Facilities[f].Image;
  // Scales by 150 / 100 = 1.5. The images come in as arguments, and the facility's own record must
  // stay as it was.
  ScaleFacPull(m, c, fx.request.study, 150, 100);
  EXPECT_EQ(m.Facilities[f].Image, image);
  // Shares and volumes still rest on the old pulls, so the market must be marked for
  // recalculation.
  EXPECT_FALSE(c.MarketCalculated);
  // Sector 1 has an override for this facility, which fixes its image there, so neither the pull
  // nor the total may move.
  EXPECT_EQ(c.PullMatrix(f, 1), before.PullMatrix(f, 1));
  EXPECT_EQ(c.TotalPull[1], before.TotalPull[1]);
  // Sector 2's override belongs to another facility, sector 3's lies behind the larger key, and
  // sector 4 has none, so all three are scaled.
  for (size_t i : {size_t{2}, size_t{3}, size_t{4}}) {
    EXPECT_EQ(c.PullMatrix(f, i), 1.5f * before.PullMatrix(f, i)) << i;
    // The total gains only the added part of the pull: a pull of 10 in a total of 100 becomes 15
    // in 105. The expected value is worked out in this form because the comparison is exact, and
    // another order of the arithmetic could round differently.
    EXPECT_EQ(c.TotalPull[i], before.TotalPull[i] + before.PullMatrix(f, i) * (1.5f - 1.0f)) << i;
  }
}

}  // namespace
}  // namespace tavri
