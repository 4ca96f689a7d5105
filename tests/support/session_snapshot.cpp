/*
 * Compares two copies of a session's state and puts the first difference into words.
 * FirstDifference passes one Differ through the chosen parts in a fixed order, and the Differ
 * keeps the first name it is given and ignores later checks, so the order of the calls decides
 * which of several differences is reported. Fields are listed by hand: one added to the model or
 * the calculation state is compared only once it has a line here. Large blocks are compared as
 * bytes first, and walked element by element only when the bytes differ.
 */
#include "support/session_snapshot.h"

#include <cstring>
#include <sstream>
#include <type_traits>

namespace tavri {

namespace {

template <class T>
bool Same(const T& a, const T& b) {
  if constexpr (std::is_trivially_copyable_v<T>) {
    if (std::memcmp(&a, &b, sizeof(T)) == 0) return true;
  }
  return a == b;
}

// An empty result means the type has no printed form, and Value then gives the name alone.
template <class T>
std::string Shown(const T& v) {
  if constexpr (std::is_arithmetic_v<T>) {
    std::ostringstream out;
    // Nine significant digits tell any two floats apart; two doubles that differ further down can
    // print alike although they are reported as different.
    out.precision(9);
    // The plus promotes char-sized integers to int, so they print as numbers and not as
    // characters.
    out << +v;
    return out.str();
  } else if constexpr (std::is_same_v<T, std::string>) {
    // The quotes keep an empty string from looking like a type without a printed form.
    return "\"" + v + "\"";
  } else {
    return {};
  }
}

// Collects the first difference only; later checks do nothing once one is found.
class Differ {
 public:
  bool Found() const { return !first_.empty(); }
  const std::string& First() const { return first_; }

  // Takes a finished description for differences that Value, Vector and Matrix cannot express.
  void Note(const std::string& name) {
    if (!Found()) first_ = name;
  }

  // A count x that goes from 2 to 3 is recorded as "x: 2 before, 3 after".
  template <class T>
  void Value(const std::string& name, const T& a, const T& b) {
    if (Found() || Same(a, b)) return;
    first_ = name;
    const std::string va = Shown(a);
    if (!va.empty()) first_ += ": " + va + " before, " + Shown(b) + " after";
  }

  // A difference in size is reported by itself, since an inserted element would make the ones
  // after it differ as well.
  template <class V>
  void Vector(const std::string& name, const V& a, const V& b) {
    if (Found()) return;
    if (a.size() != b.size()) {
      first_ = name + " size: " + std::to_string(a.size()) + " before, " + std::to_string(b.size()) + " after";
      return;
    }
    // Names count from 1 while offsets from begin() count from 0: the element called [3] is
    // begin()[2]. Going through begin() makes this work whatever index base the container's own
    // operator uses.
    for (size_t i = 1; i <= a.size() && !Found(); ++i) {
      Value(name + "[" + std::to_string(i) + "]", a.begin()[i - 1], b.begin()[i - 1]);
    }
  }

  template <class M>
  void Matrix(const std::string& name, const M& a, const M& b) {
    if (Found()) return;
    // Both dimensions are checked, not just the element count: 2x4 and 4x2 hold eight elements
    // each but cannot be compared by position.
    if (a.rows() != b.rows() || a.cols() != b.cols()) {
      first_ = name + " size: " + std::to_string(a.rows()) + "x" + std::to_string(a.cols()) + " before, " +
               std::to_string(b.rows()) + "x" + std::to_string(b.cols()) + " after";
      return;
    }
    // Whole blocks first: an unchanged matrix costs one comparison.
    using T = std::remove_cvref_t<decltype(*a.raw())>;
    if constexpr (std::is_trivially_copyable_v<T>) {
      // Different bytes do not yet prove a difference, so the walk below has the last word; if it
      // finds the elements equal by value, nothing is recorded.
      if (a.size() == 0 || std::memcmp(a.raw(), b.raw(), a.size() * sizeof(T)) == 0) return;
    }
    // Goes down one column before the next, so with differences at (5,1) and (1,2) the one at
    // (5,1) is named.
    for (size_t j = 1; j <= a.cols() && !Found(); ++j) {
      for (size_t i = 1; i <= a.rows() && !Found(); ++i) {
        Value(name + "(" + std::to_string(i) + "," + std::to_string(j) + ")", a(i, j), b(i, j));
      }
    }
  }

 private:
  std::string first_;
};

void CompareModel(Differ& d, const Model& a, const Model& b) {
  d.Value("model.Header", a.Header, b.Header);
  d.Vector("model.Facilities", a.Facilities, b.Facilities);
  d.Vector("model.FacilityTexts", a.FacilityTexts, b.FacilityTexts);
  d.Vector("model.FacilityOrder", a.FacilityOrder, b.FacilityOrder);
  d.Vector("model.FacilitySize", a.FacilitySize, b.FacilitySize);
  d.Vector("model.CrossStreet", a.CrossStreet, b.CrossStreet);
  d.Vector("model.SisterMember", a.SisterMember, b.SisterMember);
  d.Vector("model.ClosedFlag", a.ClosedFlag, b.ClosedFlag);
  d.Vector("model.FacilityScratch", a.FacilityScratch, b.FacilityScratch);
  // Must come before the loop below, which uses the dimensions of a to read from b; a recorded
  // mismatch keeps that loop from starting.
  if (!d.Found() && (a.LifestyleWeights.firstCount() != b.LifestyleWeights.firstCount() ||
                     a.LifestyleWeights.secondCount() != b.LifestyleWeights.secondCount() ||
                     a.LifestyleWeights.facilities() != b.LifestyleWeights.facilities())) {
    d.Note("model.LifestyleWeights dimensions");
  }
  for (size_t f = 1; f <= a.LifestyleWeights.facilities() && !d.Found(); ++f) {
    // Weights of one facility are contiguous; an unchanged facility costs one comparison.
    const size_t n = a.LifestyleWeights.firstCount() * a.LifestyleWeights.secondCount();
    if (std::memcmp(a.LifestyleWeights.facility(f), b.LifestyleWeights.facility(f), n * sizeof(int16_t)) == 0) continue;
    // The segment number runs through both dimensions as one count from 1: with 3 by 4 segments it
    // goes from 1 to 12.
    for (size_t k = 0; k < n && !d.Found(); ++k) {
      d.Value("model.LifestyleWeights facility " + std::to_string(f) + " segment " + std::to_string(k + 1),
              a.LifestyleWeights.facility(f)[k], b.LifestyleWeights.facility(f)[k]);
    }
  }
  d.Vector("model.Sectors", a.Sectors, b.Sectors);
  d.Vector("model.SectorDemos", a.SectorDemos, b.SectorDemos);
  d.Vector("model.ExtraSecCols", a.ExtraSecCols, b.ExtraSecCols);
  d.Vector("model.SectorOrder", a.SectorOrder, b.SectorOrder);
  d.Vector("model.SectorScratch", a.SectorScratch, b.SectorScratch);
  d.Vector("model.SectorShowFlags", a.SectorShowFlags, b.SectorShowFlags);
  d.Vector("model.Barriers", a.Barriers, b.Barriers);
  d.Vector("model.CurveOverrides", a.CurveOverrides, b.CurveOverrides);
  d.Vector("model.ImageOverrides", a.ImageOverrides, b.ImageOverrides);
  d.Vector("model.RadiusOverrides", a.RadiusOverrides, b.RadiusOverrides);
  d.Vector("model.Surveys", a.Surveys, b.Surveys);
  d.Vector("model.SisterPairs", a.SisterPairs, b.SisterPairs);
  d.Vector("model.SisterBarriers", a.SisterBarriers, b.SisterBarriers);
  d.Vector("model.SiteEvals", a.SiteEvals, b.SiteEvals);
  d.Vector("model.FacilityGroupDefs", a.FacilityGroupDefs, b.FacilityGroupDefs);
  d.Vector("model.SectorGroupDefs", a.SectorGroupDefs, b.SectorGroupDefs);
  d.Vector("model.ModelHistory", a.ModelHistory, b.ModelHistory);
  d.Vector("model.Forecasts", a.Forecasts, b.Forecasts);
  d.Value("model.ForecastCount", a.ForecastCount, b.ForecastCount);
  d.Vector("model.ExtraSecColNames", a.ExtraSecColNames, b.ExtraSecColNames);
  const LifestyleState& la = a.Lifestyle;
  const LifestyleState& lb = b.Lifestyle;
  d.Value("model.Lifestyle.LifestyleScheme", la.LifestyleScheme, lb.LifestyleScheme);
  d.Value("model.Lifestyle.LifestyleDims", la.LifestyleDims, lb.LifestyleDims);
  d.Value("model.Lifestyle.DefaultSegmentCode", la.DefaultSegmentCode, lb.DefaultSegmentCode);
  d.Value("model.Lifestyle.DefaultSegmentIndex", la.DefaultSegmentIndex, lb.DefaultSegmentIndex);
  d.Vector("model.Lifestyle.SegmentFirstChars", la.SegmentFirstChars, lb.SegmentFirstChars);
  d.Vector("model.Lifestyle.SegmentSecondChars", la.SegmentSecondChars, lb.SegmentSecondChars);
  d.Matrix("model.Lifestyle.SegmentNames", la.SegmentNames, lb.SegmentNames);
  d.Vector("model.Lifestyle.SectorSegmentIndex", la.SectorSegmentIndex, lb.SectorSegmentIndex);
}

// The flags come first, so a calculation that was marked stale is reported as that flag and not as
// some cell of a matrix.
void CompareCalc(Differ& d, const CalcState& a, const CalcState& b) {
  d.Value("calc.DistancesCalculated", a.DistancesCalculated, b.DistancesCalculated);
  d.Value("calc.PullCalculated", a.PullCalculated, b.PullCalculated);
  d.Value("calc.MarketCalculated", a.MarketCalculated, b.MarketCalculated);
  d.Value("calc.CurPopCalculated", a.CurPopCalculated, b.CurPopCalculated);
  d.Vector("calc.FacilityVolume", a.FacilityVolume, b.FacilityVolume);
  d.Vector("calc.SectorDemand", a.SectorDemand, b.SectorDemand);
  d.Vector("calc.TotalPull", a.TotalPull, b.TotalPull);
  d.Matrix("calc.DistanceMatrix", a.DistanceMatrix, b.DistanceMatrix);
  d.Matrix("calc.PullMatrix", a.PullMatrix, b.PullMatrix);
  d.Matrix("calc.SalesMatrix", a.SalesMatrix, b.SalesMatrix);
  d.Matrix("calc.ShareMatrix", a.ShareMatrix, b.ShareMatrix);
  d.Value("calc.DataBounds", a.DataBounds, b.DataBounds);
  d.Value("calc.MarketTotals", a.MarketTotals, b.MarketTotals);
}

}  // namespace

// The list fills the members by position, so it must keep the order in which SessionSnapshot
// declares them.
SessionSnapshot SessionSnapshot::Take(const Session& s) {
  return SessionSnapshot{s.model, s.calc, s.selection, s.run.MarketDate};
}

// The parts are bits: kSnapModel | kSnapSelection is 5 and leaves the calculation state and the
// date unread. A difference in a part left out is not mentioned, and with 0 the result is always
// empty.
std::string FirstDifference(const SessionSnapshot& before, const SessionSnapshot& after, unsigned parts) {
  Differ d;
  if (parts & kSnapModel) CompareModel(d, before.model, after.model);
  if (parts & kSnapCalc) CompareCalc(d, before.calc, after.calc);
  if (parts & kSnapSelection) {
    d.Value("selection.Count", before.selection.Count, after.selection.Count);
    d.Vector("selection.FacilityList", before.selection.FacilityList, after.selection.FacilityList);
    d.Vector("selection.SectorList", before.selection.SectorList, after.selection.SectorList);
    d.Value("selection.DesignationText", before.selection.DesignationText, after.selection.DesignationText);
  }
  if (parts & kSnapMarketDate) d.Value("run.MarketDate", before.marketDate, after.marketDate);
  return d.First();
}

::testing::AssertionResult SameState(const SessionSnapshot& before, const SessionSnapshot& after, unsigned parts) {
  const std::string diff = FirstDifference(before, after, parts);
  if (diff.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "first difference: " << diff;
}

}  // namespace tavri
