// The figures the forecast reports (Growth Pattern, Growth Pattern - Total and Sales, Quarters,
// Growth Pattern - multiple facilities, and the report writer's growth tables) share: the year
// count, the number words and year labels, the base sales, the size divisor and the projection of
// a facility's volume at a month after the field date.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/arrays.h"
#include "base/notice.h"

namespace tavri {

struct Session;
struct ForecastStrategy;
class Sheet;
class ReportWindow;
class WorkerPool;

inline constexpr int kMaxForecastYears = 10;

// The strategy's Years held within 1 to 10; the strategy is not changed.
int ForecastYears(const ForecastStrategy& strategy);
// "ONE" to "TEN" and "1st Year" to "10th Year".
std::string_view NumberWord(int years);
std::string_view YearLabel(int year);

// The forecast reports' sheet: rows, a column per width, no frozen rows, the report font and
// long headings running on into empty cells.
void BeginForecastSheet(Sheet& sheet, ReportWindow& window, int rows, std::span<const double> widths);

// A facility's forecast sales for one factor of the strategy in a market projected to one month
// (`pop`, `pce`): Calc Meth 1 scales the sales of the facility's current volume and reads no
// projection; Calc Meth 2 scales the facility's share of every sector and any other method its
// pull (CalcFacVolImage), the sales following from the volume by the facility's draw. A market
// whose calculation never sized its arrays, or a projection short of the sectors, sells nothing.
double CalcForecastSales(const Session& s, int facility, const ForecastStrategy& strategy, float factor,
                         const Vec1<int16_t>& pop, const Vec1<float>& pce);

// One facility under one strategy for one run of a report. The populations and PCE are those of
// the last month projected; FindPop's notices gather in `notices` for the command to show.
class ForecastRun {
 public:
  ForecastRun(const Session& s, int facility, const ForecastStrategy& strategy);

  // Calc Meth 1: every figure is a factor times the base sales, nothing is projected.
  bool FactorMethod() const { return factorMethod_; }
  double BaseSales() const { return baseSales_; }
  // FacilitySize, with 1 for a size of 0.
  double SizeDivisor() const { return sizeDivisor_; }
  // The facility's current calculated volume (0 where the calculation never sized its arrays).
  float CurrentVolume() const { return currentVolume_; }

  // Populations and PCE of `months` after the field date; the month projected last is kept, so
  // asking for it again projects nothing.
  void ProjectTo(int months);
  // CalcForecastSales at `months` after the field date, projecting the market there unless the
  // strategy is the factor method.
  double CalcForecastSales(float factor, int months);
  // The facility's volume against the projected populations and PCE with its pull times factor.
  float Volume(float factor) const;
  // Sales from a volume of the trade area, by the facility's draw.
  double Sales(double volume) const;
  // The market's spending at the projected month: population x PCE summed over the sectors.
  float Spending() const;

  // Quarter q (1 to 4) of the year that ends `months` after the field date (the market date):
  // quarter q ends 12 - 3q months before it. Outside the factor method the fourth quarter is the
  // facility's sales as they stand, unless projectFourth asks for its factor at that month too.
  double QuarterSales(int q, int months, bool projectFourth);

  // A year's figures at `months` after the field date for one factor: the sales, the trade-area
  // volume they come from and the market's spending there (projected for every method).
  struct YearFigures {
    double sales = 0;
    double volume = 0;
    float spending = 0;
  };
  YearFigures YearAt(float factor, int months);

  Notices notices;

 private:
  const Session& s_;
  int facility_;
  const ForecastStrategy& strategy_;
  int mode_;
  bool factorMethod_;
  double baseSales_ = 0;
  double sizeDivisor_ = 1;
  float currentVolume_ = 0;
  std::optional<int> projected_;
  Vec1<int16_t> pop_;
  Vec1<float> pce_;
};

// Year-end sales of years 1 to `years` (End factors) of each listed facility, [year - 1][k]: year y
// ends 12 (y - 1) months after the market date. Outside the factor method each year's market is
// projected once for all facilities (FindPop's notices into `notices`, once per year).
std::vector<std::vector<double>> YearEndSales(const Session& s, const ForecastStrategy& strategy,
                                              std::span<const int16_t> facilities, int years, WorkerPool& pool,
                                              Notices& notices);

// The running sums of the three-year growth of several facilities: sales and sizes per year in
// single precision, the sizes 1 for a size of 0 under the factor method; the image sum is rounded
// to a whole number (halves to even) after every facility.
class GrowthSums {
 public:
  static constexpr int kYears = 3;
  void Add(float image, float facilitySize, bool factorMethod, const std::array<double, kYears>& sales);
  int count() const { return count_; }
  float Sales(int y) const { return sales_[static_cast<size_t>(y)]; }
  float AverageSales(int y) const;
  // Sales per unit of size; the size sum itself when it is not above 0.
  float AveragePerArea(int y) const;
  double AverageImage() const;

 private:
  std::array<float, kYears> sales_{};
  std::array<float, kYears> sizes_{};
  int32_t images_ = 0;  // 32 bits, so that thousands of facilities cannot overflow it
  int count_ = 0;
};

}  // namespace tavri
