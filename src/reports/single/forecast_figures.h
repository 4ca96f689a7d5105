// The figures the three forecast reports (Growth Pattern, Growth Pattern - Total and Sales,
// Quarters) share: the year count, the number words and year labels, the base sales, the size
// divisor and the projection of the facility's volume at a month after the field date.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "base/arrays.h"
#include "base/notice.h"

namespace tavri {

struct Session;
struct ForecastStrategy;
class Sheet;
class ReportWindow;

inline constexpr int kMaxForecastYears = 10;

// The strategy's Years held within 1 to 10; the strategy is not changed.
int ForecastYears(const ForecastStrategy& strategy);
// "ONE" to "TEN" and "1st Year" to "10th Year".
std::string_view NumberWord(int years);
std::string_view YearLabel(int year);

// The forecast reports' sheet: rows, a column per width, no frozen rows, the report font and
// long headings running on into empty cells.
void BeginForecastSheet(Sheet& sheet, ReportWindow& window, int rows, std::span<const double> widths);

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

  // Populations and PCE of `months` after the field date.
  void ProjectTo(int months);
  // The facility's volume against the projected populations and PCE with its pull times factor.
  float Volume(float factor) const;
  // Sales from a volume of the trade area, by the facility's draw.
  double Sales(double volume) const;
  // The market's spending at the projected month: population x PCE summed over the sectors.
  float Spending() const;

  Notices notices;

 private:
  const Session& s_;
  int facility_;
  int mode_;
  bool factorMethod_;
  double baseSales_ = 0;
  double sizeDivisor_ = 1;
  float currentVolume_ = 0;
  Vec1<int16_t> pop_;
  Vec1<float> pce_;
};

}  // namespace tavri
