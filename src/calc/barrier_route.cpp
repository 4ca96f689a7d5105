/*
 * Measures the length of a route from a sector to a facility past the barriers, in two ways that
 * share the same steps. Both convert the two ends to working units, add the sister penalties to
 * the running length, let Walk carry the route from the sector through the barriers, and close
 * with the last leg to the facility. CalcBarrierDistCached reads barriers already converted in
 * CalcState and records nothing, while BarrierRoutes converts them from the model on first need
 * and also fills a RoutePath. Both walk a BarrierSet, which points into the converted records and
 * so must not outlive them.
 */
#include "calc/barrier_route.h"

#include <algorithm>
#include <cmath>

#include "calc/barrier_miles.h"
#include "calc/calc_state.h"
#include "calc/geometry.h"
#include "calc/route_walk.h"
#include "model/model.h"

namespace tavri {

namespace route {

namespace {

// NaN must spoil the bounds (and so the single-precision differences), which plain min and max
// would drop.
void WidenMagnitudes(float v, float& smallest, float& largest) {
  float a = std::fabs(v);
  if (std::isnan(a)) {
    smallest = largest = NAN;
    return;
  }
  // Zero is left out of smallest, so a barrier end at 0 does not pull the lower bound down. Once
  // the bounds are NaN both comparisons are false, so later barriers cannot bring them back.
  if (a != 0 && a < smallest) smallest = a;
  if (a > largest) largest = a;
}

}  // namespace

BarrierSet MakeBarrierSet(std::span<const BarrierMilesRec> recs) {
  BarrierSet set;
  // The records themselves are not copied, so the caller must keep them in place for as long as
  // the set is used.
  set.recs = recs.data();
  set.n = recs.size();
  set.ax.resize(set.n);
  set.ay.resize(set.n);
  set.axf.resize(set.n);
  set.ayf.resize(set.n);
  set.dbx.resize(set.n);
  set.dby.resize(set.n);
  set.odd.resize(set.n);
  set.minAbsX = set.minAbsY = HUGE_VALF;
  for (size_t i = 0; i < set.n; ++i) {
    const BarrierMilesRec& b = recs[i];
    set.ax[i] = set.axf[i] = b.X1;
    set.ay[i] = set.ayf[i] = b.Y1;
    set.dbx[i] = Diff(b.X2, b.X1);
    set.dby[i] = Diff(b.Y2, b.Y1);
    // End 2 is covered through the differences: an infinite or NaN X2 makes dbx non-finite as
    // well.
    set.odd[i] = !(std::isfinite(set.axf[i]) && std::isfinite(set.ayf[i]) && std::isfinite(set.dbx[i]) &&
                   std::isfinite(set.dby[i]));
    WidenMagnitudes(b.X1, set.minAbsX, set.maxAbsX);
    WidenMagnitudes(b.Y1, set.minAbsY, set.maxAbsY);
  }
  return set;
}

std::vector<SisterBar> MakeSisterBars(const Model& m, const WorkFrame& frame, Notices& notices) {
  size_t n = SisterPairsInUse(m);
  std::vector<SisterBar> bars(n);
  for (size_t i = 1; i <= n; ++i) {
    // The model's two arrays count from 1 and run parallel, barrier i belonging to pair i; the
    // result counts from 0.
    const BarrierRec& rec = m.SisterBarriers[i];
    const SisterPair& pair = m.SisterPairs[i];
    SisterBar& bar = bars[i - 1];
    bar.ax = WorkX(frame, rec.X1, notices);
    bar.ay = WorkY(frame, rec.Y1, notices);
    bar.bx = WorkX(frame, rec.X2, notices);
    bar.by = WorkY(frame, rec.Y2, notices);
    bar.dbx = Diff(bar.bx, bar.ax);
    bar.dby = Diff(bar.by, bar.ay);
    bar.key1 = pair.Facility1Key;
    bar.key2 = pair.Facility2Key;
    bar.strength1 = pair.Strength1;
    bar.strength2 = pair.Strength2;
    // Any value but 0 counts as suspended: a file may hold anything in that field.
    bar.suspended = rec.CrossCount != 0;
  }
  return bars;
}

// Whether facility fac pays sister penalties at all: a member, open, in a model with pairs.
bool PaysPenalties(const Model& m, size_t pairCount, int fac) {
  // Index 0 has to be turned away here, since the size checks below test the upper bound only.
  if (fac < 1 || pairCount == 0) return false;
  auto f = static_cast<size_t>(fac);
  if (f > m.Facilities.size() || f > m.SisterMember.size() || f > m.ClosedFlag.size()) return false;
  return m.SisterMember[f] && !m.ClosedFlag[f];
}

}  // namespace route

using namespace route;

namespace {

// Records the route in model coordinates for the Path display.
class PathRecorder {
 public:
  PathRecorder(RoutePath& path, const Model& m, bool latLong, float secX, float secY, double facX, double facY)
      : path_(path), m_(m), latLong_(latLong), current_{secX, secY}, facX_(facX), facY_(facY) {
    path_.Clear();
    path_.Points.push_back(current_);
  }

  // i counts from 0, the model's barriers from 1. The point is only held in next_ at this stage:
  // Point writes it to the path and Move makes it the new start, so until Move a further candidate
  // is still measured from the last start.
  void Candidate(size_t i, const Crossing& at) {
    const BarrierRec& b = m_.Barriers[i + 1];
    if (!latLong_ || CrosspointsInUse(b.CrossCount) > 0) {
      next_ = PathPoint{at.x, at.y};
      return;
    }
    // The crossing in degrees, of the stored ends with the line from the last point shown.
    Crossing shown;
    if (Crosses(current_.X, current_.Y, Diff(facX_, current_.X), Diff(facY_, current_.Y), b.X1, b.Y1, Diff(b.X2, b.X1),
                Diff(b.Y2, b.Y1), route::kDisplayTolerance, shown)) {
      next_ = PathPoint{shown.x, shown.y};
    }
  }
  void Crosspoint(size_t i, int16_t j) {
    const BarrierRec& b = m_.Barriers[i + 1];
    next_ = PathPoint{b.CrossX[j], b.CrossY[j]};
  }
  void Point() { path_.Points.push_back(next_); }
  void Leg(double weighted) { path_.Legs.push_back(static_cast<float>(weighted)); }
  void Move() { current_ = next_; }
  void Finish(double weighted) {
    path_.Points.push_back(PathPoint{static_cast<float>(facX_), static_cast<float>(facY_)});
    path_.Legs.push_back(static_cast<float>(weighted));
  }

 private:
  RoutePath& path_;
  const Model& m_;
  bool latLong_;
  PathPoint current_;
  PathPoint next_;
  double facX_, facY_;
};

}  // namespace

double CalcBarrierDistCached(const Model& m, const CalcState& c, double facX, double facY, double secX, double secY,
                             int fac, Notices& notices) {
  const WorkFrame frame = WorkFrameOf(m.Header, c.DataBounds);
  const Pt facW{WorkX(frame, facX, notices), WorkY(frame, facY, notices)};
  const Pt secW{WorkX(frame, secX, notices), WorkY(frame, secY, notices)};

  WalkState st;
  st.p = secW;
  size_t pairCount = SisterPairsInUse(m);
  if (PaysPenalties(m, pairCount, fac)) {
    const int32_t key = m.Facilities[static_cast<size_t>(fac)].MapKey;
    const std::vector<SisterBar> bars = MakeSisterBars(m, frame, notices);
    // The penalties are judged on the straight line from sector to facility, before the walk, so
    // detours round barriers do not alter them.
    const float dqx = Diff(facW.x, secW.x);
    const float dqy = Diff(facW.y, secW.y);
    for (const SisterBar& bar : bars) {
      if (Concerns(bar, key)) st.r = AddPenalty(st.r, bar, secW, facW, dqx, dqy, key);
    }
  }
  // Taking the smaller count keeps the span inside the cache when it holds fewer barriers than the
  // model.
  size_t n = std::min(BarriersInUse(m), c.BarrierMiles.size());
  BarrierSet set = MakeBarrierSet(std::span<const BarrierMilesRec>(c.BarrierMiles.raw(), n));
  PlainScan scan(set.n);
  NoRecorder none;
  Walk(set, facW, st, scan, none);
  // The leg from where the walk stopped counts with the multiplier the walk left: a leg of 10 at
  // multiplier 2 on top of 35 gives 55. The sum is returned unrounded, whereas Measure rounds it
  // to single precision.
  return Dist(st.p.x, st.p.y, facW.x, facW.y) * st.c + st.r;
}

float CalcBarrierDist(const Model& m, const ModelBounds& bounds, double facX, double facY, double secX, double secY,
                      int fac, RoutePath& path, Notices& notices) {
  const BarrierRoutes routes(m, bounds);
  return routes.Measure(facX, facY, secX, secY, fac, path, notices);
}

BarrierRoutes::BarrierRoutes(const Model& m, const ModelBounds& bounds)
    : m_(m), frame_(WorkFrameOf(m.Header, bounds)), pairCount_(SisterPairsInUse(m)) {}

// Defined here because the header only declares SisterBar and BarrierSet, and the unique_ptr
// members need the complete types to delete them.
BarrierRoutes::~BarrierRoutes() = default;

float BarrierRoutes::Measure(double facX, double facY, double secX, double secY, int fac, RoutePath& path,
                             Notices& notices) const {
  const Pt facW{WorkX(frame_, facX, notices), WorkY(frame_, facY, notices)};
  const Pt secW{WorkX(frame_, secX, notices), WorkY(frame_, secY, notices)};
  PathRecorder rec(path, m_, frame_.LatLong, static_cast<float>(secX), static_cast<float>(secY), facX, facY);

  WalkState st;
  st.p = secW;
  // With fac = 0 the position stays at the sector, so the last leg below is the whole straight
  // line.
  if (fac != 0) {
    if (fac > 0 && PaysPenalties(m_, pairCount_, fac)) {
      // Notices raised by this conversion reach only the caller whose route first needs the bars;
      // the same holds for the barriers below.
      if (!bars_) bars_ = std::make_unique<std::vector<SisterBar>>(MakeSisterBars(m_, frame_, notices));
      const int32_t key = m_.Facilities[static_cast<size_t>(fac)].MapKey;
      const float dqx = Diff(facW.x, secW.x);
      const float dqy = Diff(facW.y, secW.y);
      for (const SisterBar& bar : *bars_) {
        if (Concerns(bar, key)) st.r = AddPenalty(st.r, bar, secW, facW, dqx, dqy, key);
      }
    }
    if (!miles_) {
      // set_ points into the storage of miles_, so the two are built together and miles_ is not
      // replaced afterwards.
      miles_ = std::make_unique<Vec1<BarrierMilesRec>>(ConvertBarriers(m_, frame_, notices));
      set_ =
          std::make_unique<BarrierSet>(MakeBarrierSet(std::span<const BarrierMilesRec>(miles_->raw(), miles_->size())));
    }
    PlainScan scan(set_->n);
    Walk(*set_, facW, st, scan, rec);
  }
  double last = Dist(st.p.x, st.p.y, facW.x, facW.y) * st.c;
  rec.Finish(last);
  st.r = static_cast<float>(st.r + last);
  return st.r;
}

}  // namespace tavri
