/*
 * Turns a field number into one column of numbers over the sectors, then turns that column into
 * marks or classes. SectorFieldValues is the common source: MarkSectors takes its Selection form
 * and tests each entry with Satisfies, while ClassifySectors takes its Thematic form and grades
 * each entry with ThematicClass. Both write their result to SectorShowFlags, so whichever ran last
 * decides what the flags mean. Slot 0 of a column is a placeholder, which lets sector numbers
 * serve directly as indexes. FutureGrowth supplies the one caption that depends on the model's
 * years and the run's mode.
 */
#include "maps/sector_fields.h"

#include <algorithm>

#include <cmath>

#include "base/file_helpers.h"
#include "base/number_format.h"
#include "calc/geometry.h"
#include "model/model.h"
#include "session/model_kind.h"
#include "session/run_flags.h"

namespace tavri {

namespace {

// The four limits and the comparison value are singles; the values they are held against are
// compared unrounded unless the field's use rounds them.
double Single(double v) { return static_cast<double>(static_cast<float>(v)); }

// The percentages read through this are stored as whole tenths: 125 becomes 12.5. The divisor is a
// double so that the fraction survives.
double Tenths(int16_t v) { return v / 10.0; }

}  // namespace

FutureGrowthInfo FutureGrowth(const Model& m, const RunFlags& run) {
  const ModelHeader& h = m.Header;
  const int endYear = h.FieldYear + h.ThirdPopYears;
  const bool balance = IsBalance(run);
  // A balance run counts from the field year, so its lead is ThirdPopYears itself; otherwise the
  // lead runs from the market year. With FieldYear 2000 and ThirdPopYears 5, a market year of 2003
  // gives 2 and the field is available, while 2005 gives 0 and it is not.
  const int ahead = balance ? h.ThirdPopYears : endYear - run.MarketDate.Year;
  FutureGrowthInfo info;
  info.available = ahead >= 1;
  if (!info.available) {
    info.caption = kFutureGrowthNotAvailable;
    return info;
  }
  // The start year follows the same choice as the lead above, so the years in the caption span
  // exactly that lead.
  const int startYear = balance ? h.FieldYear : run.MarketDate.Year;
  info.caption = "Future Growth (" + FmtYear2(static_cast<int16_t>(startYear)) + "-" +
                 FmtYear2(static_cast<int16_t>(endYear)) + ")";
  return info;
}

std::vector<std::string> SectorFieldCaptions(const Model& m, const RunFlags& run, int count) {
  const VocabularyWords& w = run.Vocabulary;
  // The position in this list is the field number, so the order must match SectorFieldNo. An entry
  // added or moved here without the enum would put a caption over another field's values.
  std::vector<std::string> c = {" ",
                                w.FloatWord + " $",
                                "Potential $",
                                "Available $",
                                "Census Population",
                                "Current Population",
                                "% Growth ",
                                FutureGrowth(m, run).caption,
                                w.PceWord,
                                "Average Household Size",
                                "Median Household Income",
                                "Census Tract",
                                "Radius",
                                "% White",
                                "% Black",
                                "% Hispanic",
                                "% Asian",
                                "% Other",
                                "% Military",
                                "% College",
                                "% Under 18",
                                "% Over 65",
                                " % " + w.FloatWord,
                                "Natural Food Propensity"};
  // Only the tail can be cut: 23 drops "Natural Food Propensity" and leaves the other numbers
  // unchanged. A negative or larger count gives the whole list.
  if (count >= 0 && count < static_cast<int>(c.size())) c.resize(static_cast<size_t>(count));
  return c;
}

std::vector<double> SectorFieldValues(const Model& m, int field, FieldUse use) {
  // The loop below reads both tables without bounds checks, so it stops at the shorter one. The
  // result can therefore cover fewer sectors than are in use, and callers must handle the rest.
  const size_t n = std::min({SectorsInUse(m), m.SectorDemos.size()});
  std::vector<double> v(n + 1, 0.0);
  const bool thematic = use == FieldUse::Thematic;
  const double defaultRadius = m.Header.DefaultRadius;
  for (size_t i = 1; i <= n; ++i) {
    const SectorRec& r = m.Sectors.unchecked(i);
    const SectorDemo& d = m.SectorDemos.unchecked(i);
    // Both factors are widened first, so the product is formed in double. A CurrentPop of 1000 and
    // a Pce of 40 give 40000; with FloatPct 25 the float dollars are 10000 and the available
    // dollars 30000.
    const double potential = static_cast<double>(r.CurrentPop) * static_cast<double>(r.Pce);
    double x = 0;
    switch (field) {
      case kFieldFloatDollars: x = potential * r.FloatPct / 100.0; break;
      case kFieldPotential: x = potential; break;
      case kFieldAvailable: x = potential * (1.0 - r.FloatPct / 100.0); break;
      case kFieldCensusPop: x = d.CensusPop; break;
      case kFieldCurrentPop: x = r.CurrentPop; break;
      case kFieldGrowth:
        // A base population below 1 gives 0 instead of a division by zero. From 1000 to 1250 the
        // growth is 25.
        x = d.CensusPop < 1 ? 0.0 : Single((static_cast<double>(r.CurrentPop) - d.CensusPop) / d.CensusPop * 100.0);
        break;
      case kFieldFutureGrowth:
        x = r.CurrentPop < 1 ? 0.0 : Single((static_cast<double>(r.ThirdPop) - r.CurrentPop) / r.CurrentPop * 100.0);
        break;
      case kFieldPce: x = r.Pce; break;
      case kFieldHouseholdSize: x = d.HouseholdSize / 100.0; break;
      case kFieldMedianIncome: x = d.MedianIncome; break;
      case kFieldCensusTract: x = r.CensusTract; break;
      case kFieldRadius: x = (r.Radius == 0 && !thematic) ? defaultRadius : r.Radius; break;
      case kFieldWhite: x = Tenths(d.WhitePct); break;
      case kFieldBlack: x = Tenths(d.BlackPct); break;
      case kFieldHispanic: x = Tenths(d.HispanicPct); break;
      case kFieldAsian: x = Tenths(d.AsianPct); break;
      case kFieldOther: x = Tenths(r.OtherPct); break;
      case kFieldMilitary: x = Tenths(r.MilitaryPct); break;
      case kFieldCollege: x = Tenths(r.CollegePct); break;
      case kFieldUnder18: x = Tenths(d.Under18Pct); break;
      case kFieldOver65: x = Tenths(d.Over65Pct); break;
      case kFieldFloatPct: x = r.FloatPct; break;
      case kFieldNatProp: x = r.NatProp; break;
      default: x = 0; break;
    }
    // Thematic limits are singles, so the value is rounded the same way before it is compared with
    // them.
    v[i] = thematic ? Single(x) : x;
  }
  return v;
}

bool Satisfies(double value, Comparison compare, float limit) {
  // Without this test an infinity would pass as greater than any finite limit.
  if (!std::isfinite(value)) return false;
  // The limit is widened rather than the value narrowed, so the value keeps its full precision in
  // the comparison.
  const double l = limit;
  switch (compare) {
    case Comparison::Less: return value < l;
    case Comparison::Equal: return value == l;
    case Comparison::Greater: return value > l;
    default: return false;
  }
}

void MarkSectors(Model& m, int field, Comparison compare, float value) {
  const std::vector<double> v = SectorFieldValues(m, field, FieldUse::Selection);
  // The column has at least slot 0, so the subtraction cannot wrap below zero even when the model
  // has no sectors.
  const size_t n = std::min(v.size() - 1, m.SectorShowFlags.size());
  for (size_t i = 1; i <= n; ++i) m.SectorShowFlags.unchecked(i) = Satisfies(v[i], compare, value) ? -1 : 0;
  // Sectors in use without a demographic record have no value to satisfy a condition.
  const size_t all = std::min(SectorsInUse(m), m.SectorShowFlags.size());
  for (size_t i = n + 1; i <= all; ++i) m.SectorShowFlags.unchecked(i) = 0;
}

// Starts at index 1, because the placeholder 0 in slot 0 would otherwise pull the minimum down to
// 0. The first finite value seeds both ends, so a column of only negative values does not report a
// maximum of 0. Values 5, -3, 8 give -3 to 8.
FieldRange ThematicRange(const std::vector<double>& values) {
  FieldRange r;
  for (size_t i = 1; i < values.size(); ++i) {
    const float x = static_cast<float>(values[i]);
    if (!std::isfinite(x)) continue;
    if (!r.any) {
      r.any = true;
      r.min = r.max = x;
    } else if (x > r.max) {
      r.max = x;
    } else if (x < r.min) {
      r.min = x;
    }
  }
  return r;
}

std::string RangeText(const std::string& caption, const FieldRange& range) {
  if (!range.any) return caption;
  return caption + "  Range " + FormatPicture(range.min, "#,##0.##") + " - " + FormatPicture(range.max, "#,##0.##");
}

// The limits must descend, since the first one exceeded decides. With 40, 30, 20, 10 a value of 35
// is class 1; 30 is class 2 because the test is strict; 10 exceeds none and is class 4.
int16_t ThematicClass(float value, const std::array<float, 4>& limits) {
  // A NaN would fall through to 4 anyway, but a positive infinity would otherwise land in class 0.
  if (!std::isfinite(value)) return 4;
  for (int16_t k = 0; k < 4; ++k)
    if (value > limits[static_cast<size_t>(k)]) return k;
  return 4;
}

void ClassifySectors(Model& m, int field, const std::array<float, 4>& limits) {
  const std::vector<double> v = SectorFieldValues(m, field, FieldUse::Thematic);
  const size_t n = std::min(v.size() - 1, m.SectorShowFlags.size());
  for (size_t i = 1; i <= n; ++i) m.SectorShowFlags.unchecked(i) = ThematicClass(static_cast<float>(v[i]), limits);
  const size_t all = std::min(SectorsInUse(m), m.SectorShowFlags.size());
  // Sectors in use without a demographic record join the lowest class, which also overwrites any
  // mark an earlier pass left there.
  for (size_t i = n + 1; i <= all; ++i) m.SectorShowFlags.unchecked(i) = 4;
}

}  // namespace tavri
