/*
 * Computes forecast sales for facilities by one of two routes: scaling today's sales by a factor,
 * or projecting populations and PCE to a month and deriving a volume, then sales, from them. The
 * free CalcForecastSales holds that choice, and both ForecastRun and YearEndSales go through it.
 * ForecastRun serves one facility and keeps the last projected market between calls, while
 * YearEndSales projects each year's market once and spreads the facilities over a worker pool.
 * GrowthSums adds up finished figures and averages them.
 */
#include "reports/single/forecast_figures.h"

#include <algorithm>
#include <array>
#include <limits>

#include "calc/image_calibration.h"
#include "calc/pce.h"
#include "calc/population.h"
#include "base/number_format.h"
#include "base/worker_pool.h"
#include "reports/report_sheet.h"
#include "reports/single/forecast_rules.h"
#include "reports/single/report_arrays.h"
#include "session/session.h"

namespace tavri {

namespace {

// Both arrays must be filled up to kMaxForecastYears: if the limit is raised without adding
// entries, the code still compiles and the new years get empty texts.
constexpr std::array<std::string_view, kMaxForecastYears> kNumberWords = {"ONE", "TWO",   "THREE", "FOUR", "FIVE",
                                                                          "SIX", "SEVEN", "EIGHT", "NINE", "TEN"};
constexpr std::array<std::string_view, kMaxForecastYears> kYearLabels = {"1st Year", "2nd Year", "3rd Year", "4th Year",
                                                                         "5th Year", "6th Year", "7th Year", "8th Year",
                                                                         "9th Year", "10th Year"};

// Facilities per task of the projected volumes.
constexpr size_t kChunk = 8;

// Holds the month within 16 bits before narrowing: 40000 becomes 32767, where a plain cast would
// give -25536.
int16_t MonthsAhead(int months) {
  return static_cast<int16_t>(
      std::clamp<int>(months, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
}

// The facility's trade-area volume against projected populations and PCE with its pull or share
// times `factor` (CalcFacVolImage).
float ProjectedVolume(const Session& s, int facility, int mode, float factor, const Vec1<int16_t>& pop,
                      const Vec1<float>& pce) {
  const Model& m = s.model;
  const CalcState& c = s.calc;
  const size_t sectors = static_cast<size_t>(UsedCount(m.Header.SectorCount, m.Sectors.size()));
  const size_t f = static_cast<size_t>(facility);
  // A calculation that never ran leaves its arrays short of the model: no pull, no volume.
  if (c.TotalPull.size() < sectors || c.PullMatrix.rows() < f || c.PullMatrix.cols() < sectors ||
      m.ClosedFlag.size() < f || pop.size() < sectors || pce.size() < sectors) {
    return 0;
  }
  return CalcFacVolImage(m, c, factor, pop, pce, facility, mode);
}

}  // namespace

double CalcForecastSales(const Session& s, int facility, const ForecastStrategy& strategy, float factor,
                         const Vec1<int16_t>& pop, const Vec1<float>& pce) {
  const FacilityRec& rec = s.model.Facilities[static_cast<size_t>(facility)];
  // Here the factor multiplies the sales after the draw has been applied, and pop and pce may be
  // empty because they are not read. In the other branch the factor enters the volume, before the
  // draw.
  if (strategy.CalcMethod == 1) {
    return static_cast<double>(factor) * CalcSalesWithDraw(rec, ValueAt(s.calc.FacilityVolume, facility));
  }
  return CalcSalesWithDraw(rec, ProjectedVolume(s, facility, strategy.CalcMethod, factor, pop, pce));
}

int ForecastYears(const ForecastStrategy& strategy) { return std::clamp<int>(strategy.Years, 1, kMaxForecastYears); }

// A count outside the range takes the nearest word: 0 gives "ONE" and 12 gives "TEN".
std::string_view NumberWord(int years) {
  return kNumberWords[static_cast<size_t>(std::clamp(years, 1, kMaxForecastYears) - 1)];
}

std::string_view YearLabel(int year) {
  return kYearLabels[static_cast<size_t>(std::clamp(year, 1, kMaxForecastYears) - 1)];
}

void BeginForecastSheet(Sheet& sheet, ReportWindow& window, int rows, std::span<const double> widths) {
  ReportSheetSpec spec;
  spec.rows = rows;
  spec.cols = static_cast<int>(widths.size());
  spec.widths = widths;
  spec.overflow = true;
  BeginReportSheet(sheet, window, spec);
}

// The session and the strategy are held by reference, so both must outlive the run. The current
// volume, base sales and size divisor are read once here and do not follow later changes to the
// model.
ForecastRun::ForecastRun(const Session& s, int facility, const ForecastStrategy& strategy)
    : s_(s),
      facility_(facility),
      strategy_(strategy),
      mode_(strategy.CalcMethod),
      factorMethod_(strategy.CalcMethod == 1) {
  currentVolume_ = ValueAt(s.calc.FacilityVolume, facility);
  baseSales_ = Sales(currentVolume_);
  const float size = ValueAt(s.model.FacilitySize, facility);
  sizeDivisor_ = size == 0 ? 1.0 : size;
}

void ForecastRun::ProjectTo(int months) {
  // projected_ starts empty rather than at 0, so a first request for month 0 still projects. A
  // repeated month returns here and therefore adds no second set of notices.
  if (projected_ == months) return;
  projected_ = months;
  const Notices found = FindPop(s_.model, s_.run, months, pop_);
  notices.insert(notices.end(), found.begin(), found.end());
  ProjectPCE(s_.model, MonthsAhead(months), pce_);
}

// Uses whatever market was projected last, so ProjectTo has to come first; Spending depends on it
// in the same way.
float ForecastRun::Volume(float factor) const { return ProjectedVolume(s_, facility_, mode_, factor, pop_, pce_); }

double ForecastRun::CalcForecastSales(float factor, int months) {
  if (!factorMethod_) ProjectTo(months);
  // The qualification is needed: the member of the same name hides the free function.
  return tavri::CalcForecastSales(s_, facility_, strategy_, factor, pop_, pce_);
}

double ForecastRun::Sales(double volume) const {
  return CalcSalesWithDraw(s_.model.Facilities[static_cast<size_t>(facility_)], volume);
}

float ForecastRun::Spending() const {
  const int sectors = UsedCount(s_.model.Header.SectorCount, s_.model.Sectors.size());
  float total = 0;
  for (int j = 1; j <= sectors; ++j) total += static_cast<float>(ValueAt(pop_, j)) * ValueAt(pce_, j);
  return total;
}

double ForecastRun::QuarterSales(int q, int months, bool projectFourth) {
  const float factor = strategy_.QuarterFactors[static_cast<size_t>(q)];
  // With months = 18 the quarters end at months 9, 12, 15 and 18. A fourth quarter that is not
  // projected takes the current sales, without its quarter factor.
  if (q < 4 || projectFourth || factorMethod_) return CalcForecastSales(factor, months - 12 + 3 * q);
  return Sales(currentVolume_);
}

ForecastRun::YearFigures ForecastRun::YearAt(float factor, int months) {
  // Needed even under the factor method, because the spending reads the projected market. The
  // sales call below asks for the same month, so it does not project again.
  ProjectTo(months);
  YearFigures y;
  y.spending = Spending();
  y.sales = CalcForecastSales(factor, months);
  y.volume = factorMethod_ ? static_cast<double>(factor) * currentVolume_ : Volume(factor);
  return y;
}

std::vector<std::vector<double>> YearEndSales(const Session& s, const ForecastStrategy& strategy,
                                              std::span<const int16_t> facilities, int years, WorkerPool& pool,
                                              Notices& notices) {
  const Model& m = s.model;
  const size_t count = facilities.size();
  std::vector<std::vector<double>> sales(static_cast<size_t>(std::max(years, 0)));
  for (int y = 0; y < years; ++y) {
    // Factors are stored from index 1 while y counts from 0, so the caller must keep years within
    // the strategy's End factors.
    const float factor = strategy.EndFactors[static_cast<size_t>(y + 1)];
    std::vector<double>& v = sales[static_cast<size_t>(y)];
    v.resize(count);
    Vec1<int16_t> pop;
    Vec1<float> pce;
    if (strategy.CalcMethod == 1) {
      for (size_t k = 0; k < count; ++k) v[k] = CalcForecastSales(s, facilities[k], strategy, factor, pop, pce);
      continue;
    }
    pop = Vec1<int16_t>(static_cast<size_t>(std::max<int16_t>(m.Header.SectorCount, 0)));
    pce = Vec1<float>(pop.size());
    // With 6 months to market, years 1 to 3 are projected to months 6, 18 and 30.
    const int months = m.Header.MonthsToMarket + 12 * y;
    const Notices found = FindPop(m, s.run, months, pop);
    notices.insert(notices.end(), found.begin(), found.end());
    ProjectPCE(m, MonthsAhead(months), pce);
    // The division rounds up: 20 facilities make 3 tasks, covering 0 to 7, 8 to 15 and 16 to 19.
    // Each task writes its own elements of v and just reads the shared market, so no lock is
    // needed. The lambda refers to locals of this pass, so the tasks must be finished before it
    // ends.
    pool.Run((count + kChunk - 1) / kChunk, [&](size_t t) {
      const size_t end = std::min(count, (t + 1) * kChunk);
      for (size_t k = t * kChunk; k < end; ++k) v[k] = CalcForecastSales(s, facilities[k], strategy, factor, pop, pce);
    });
  }
  return sales;
}

void GrowthSums::Add(float image, float facilitySize, bool factorMethod, const std::array<double, kYears>& sales) {
  const float size = facilitySize == 0 ? 1.0f : facilitySize;
  // Rounding at each step makes the result depend on the order: two images of 2.5 give 2, then 4.5
  // rounded to 4, not 5.
  images_ = static_cast<int32_t>(RoundHalfEven(static_cast<double>(images_) + image));
  for (size_t y = 0; y < kYears; ++y) {
    sales_[y] = static_cast<float>(sales_[y] + sales[y]);
    // Outside the factor method a size of 0 adds nothing, so the sum can stay 0; AveragePerArea
    // guards against that.
    sizes_[y] += factorMethod ? size : facilitySize;
  }
  ++count_;
}

float GrowthSums::AverageSales(int y) const {
  return count_ > 0 ? sales_[static_cast<size_t>(y)] / static_cast<float>(count_) : 0.0f;
}

// Divides total sales by total size instead of averaging the ratios: sales of 100 and 300 on sizes
// of 10 and 90 give 400 / 100 = 4.
float GrowthSums::AveragePerArea(int y) const {
  const float sizes = sizes_[static_cast<size_t>(y)];
  return sizes > 0 ? sales_[static_cast<size_t>(y)] / sizes : sizes;
}

// Rounds a second time, halves to even, on a sum that is already whole: 5 over 2 facilities gives
// 2.
double GrowthSums::AverageImage() const {
  return count_ > 0 ? RoundHalfEven(static_cast<double>(images_) / count_) : 0.0;
}

}  // namespace tavri
