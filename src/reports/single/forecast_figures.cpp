#include "reports/single/forecast_figures.h"

#include <algorithm>
#include <array>
#include <limits>

#include "calc/image_calibration.h"
#include "calc/pce.h"
#include "calc/population.h"
#include "reports/report_sheet.h"
#include "reports/single/forecast_rules.h"
#include "reports/single/report_arrays.h"
#include "session/session.h"

namespace tavri {

namespace {

constexpr std::array<std::string_view, kMaxForecastYears> kNumberWords = {
    "ONE", "TWO", "THREE", "FOUR", "FIVE", "SIX", "SEVEN", "EIGHT", "NINE", "TEN"};
constexpr std::array<std::string_view, kMaxForecastYears> kYearLabels = {
    "1st Year", "2nd Year", "3rd Year", "4th Year", "5th Year",
    "6th Year", "7th Year", "8th Year", "9th Year", "10th Year"};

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
  if (strategy.CalcMethod == 1) {
    return static_cast<double>(factor) * CalcSalesWithDraw(rec, ValueAt(s.calc.FacilityVolume, facility));
  }
  return CalcSalesWithDraw(rec, ProjectedVolume(s, facility, strategy.CalcMethod, factor, pop, pce));
}

int ForecastYears(const ForecastStrategy& strategy) {
  return std::clamp<int>(strategy.Years, 1, kMaxForecastYears);
}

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

ForecastRun::ForecastRun(const Session& s, int facility, const ForecastStrategy& strategy)
    : s_(s), facility_(facility), strategy_(strategy), mode_(strategy.CalcMethod), factorMethod_(strategy.CalcMethod == 1) {
  currentVolume_ = ValueAt(s.calc.FacilityVolume, facility);
  baseSales_ = Sales(currentVolume_);
  const float size = ValueAt(s.model.FacilitySize, facility);
  sizeDivisor_ = size == 0 ? 1.0 : size;
}

void ForecastRun::ProjectTo(int months) {
  if (projected_ == months) return;
  projected_ = months;
  const Notices found = FindPop(s_.model, s_.run, months, pop_);
  notices.insert(notices.end(), found.begin(), found.end());
  const int16_t pceMonths = static_cast<int16_t>(
      std::clamp<int>(months, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
  ProjectPCE(s_.model, pceMonths, pce_);
}

float ForecastRun::Volume(float factor) const { return ProjectedVolume(s_, facility_, mode_, factor, pop_, pce_); }

double ForecastRun::CalcForecastSales(float factor, int months) {
  if (!factorMethod_) ProjectTo(months);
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

}  // namespace tavri
