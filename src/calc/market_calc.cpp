#include "calc/market_calc.h"

#include <algorithm>
#include <bit>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "base/runtime_error.h"
#include "base/ui.h"
#include "base/worker_pool.h"
#include "calc/calc_state.h"
#include "calc/column_sums.h"
#include "calc/distance_matrix.h"
#include "calc/geometry.h"
#include "calc/market_chunks.h"
#include "calc/population.h"
#include "calc/pull_kernel.h"
#include "model/field_bounds.h"
#include "model/model.h"
#include "session/model_kind.h"
#include "session/run_flags.h"

namespace tavri {

namespace {

using market_chunks::kChunksPerWorker;
using market_chunks::OpenWeights;
using market_chunks::RunSectorChunks;

// Facilities per pull block: about this many pairs, so that handing out a block costs little
// against it while the status text still moves along the facilities.
constexpr size_t kPairsPerBlock = size_t{1} << 20;
// A block's part of a column is read and written in one run of at least this many floats.
constexpr size_t kMinBlockFacilities = 256;

bool Set(float v) { return v >= 0.001f; }

// The first entry of an override list for the pair: a value from 0.001, or nothing.
std::optional<float> FirstOverride(const Vec1<OverrideRec>& list, int16_t count, int32_t facilityKey,
                                   int32_t sectorKey) {
  const size_t n = count <= 0 ? 0 : std::min(static_cast<size_t>(count), list.size());
  for (size_t i = 1; i <= n; ++i) {
    const OverrideRec& o = list[i];
    if (o.FacilityKey == facilityKey && o.SectorKey == sectorKey) {
      if (Set(o.Value)) return o.Value;
      return std::nullopt;
    }
  }
  return std::nullopt;
}

struct OverrideValues {
  float radius = 0, curve = 0, image = 0;
  bool hasRadius = false, hasCurve = false, hasImage = false;
};

// The three override lists as one lookup built once per pass: for each (facility key, sector key)
// the first entry of each list decides, exactly as the search from the first entry does, whatever
// the order of the lists.
class OverrideTable {
 public:
  struct Entry {
    int32_t sectorKey;
    int32_t facilityKey;
    OverrideValues values;
  };

  OverrideTable(const Model& m, size_t facilities, size_t sectors) {
    struct Raw {
      int32_t sectorKey, facilityKey;
      int list;
      size_t pos;
      float value;
    };
    std::vector<Raw> raw;
    auto collect = [&](const Vec1<OverrideRec>& list, int16_t count, int which) {
      const size_t n = count <= 0 ? 0 : std::min(static_cast<size_t>(count), list.size());
      for (size_t i = 1; i <= n; ++i)
        raw.push_back(Raw{list[i].SectorKey, list[i].FacilityKey, which, i, list[i].Value});
    };
    const ModelHeader& h = m.Header;
    collect(m.RadiusOverrides, h.RadiusOverrideCount, 0);
    collect(m.CurveOverrides, h.CurveOverrideCount, 1);
    collect(m.ImageOverrides, h.ImageOverrideCount, 2);
    if (raw.empty()) return;
    std::sort(raw.begin(), raw.end(), [](const Raw& x, const Raw& y) {
      return std::tie(x.sectorKey, x.facilityKey, x.list, x.pos) < std::tie(y.sectorKey, y.facilityKey, y.list, y.pos);
    });
    for (size_t i = 0; i < raw.size();) {
      Entry e{raw[i].sectorKey, raw[i].facilityKey, {}};
      bool any = false;
      size_t j = i;
      for (; j < raw.size() && raw[j].sectorKey == e.sectorKey && raw[j].facilityKey == e.facilityKey; ++j) {
        const bool first = j == i || raw[j].list != raw[j - 1].list;
        if (!first || !Set(raw[j].value)) continue;
        any = true;
        if (raw[j].list == 0) {
          e.values.radius = raw[j].value;
          e.values.hasRadius = true;
        } else if (raw[j].list == 1) {
          e.values.curve = raw[j].value;
          e.values.hasCurve = true;
        } else {
          e.values.image = raw[j].value;
          e.values.hasImage = true;
        }
      }
      if (any) entries_.push_back(e);
      i = j;
    }
    if (entries_.empty()) return;

    sectorRange_.resize(sectors);
    for (size_t s = 0; s < sectors; ++s) {
      const int32_t key = m.Sectors[s + 1].MapKey;
      auto lo = std::lower_bound(entries_.begin(), entries_.end(), key,
                                 [](const Entry& e, int32_t k) { return e.sectorKey < k; });
      auto hi = std::upper_bound(lo, entries_.end(), key, [](int32_t k, const Entry& e) { return k < e.sectorKey; });
      sectorRange_[s] = {static_cast<uint32_t>(lo - entries_.begin()), static_cast<uint32_t>(hi - entries_.begin())};
    }
    facilityByKey_.reserve(facilities);
    for (size_t k = 0; k < facilities; ++k) facilityByKey_.push_back({m.Facilities[k + 1].MapKey, k});
    std::sort(facilityByKey_.begin(), facilityByKey_.end());
  }

  bool empty() const { return entries_.empty(); }

  // The entries of sector s (0-based), in facility-key order.
  std::pair<const Entry*, const Entry*> ForSector(size_t s) const {
    if (entries_.empty()) return {nullptr, nullptr};
    const auto [lo, hi] = sectorRange_[s];
    return {entries_.data() + lo, entries_.data() + hi};
  }

  // Calls f(k) for each facility k (0-based) in [from, to) whose map key is key, in index order.
  template <class F>
  void ForFacilities(int32_t key, size_t from, size_t to, F&& f) const {
    auto it = std::lower_bound(facilityByKey_.begin(), facilityByKey_.end(), std::pair<int32_t, size_t>{key, from});
    for (; it != facilityByKey_.end() && it->first == key && it->second < to; ++it) f(it->second);
  }

  const OverrideValues* Find(int32_t facilityKey, size_t s) const {
    auto [lo, hi] = ForSector(s);
    auto it = std::lower_bound(lo, hi, facilityKey, [](const Entry& e, int32_t k) { return e.facilityKey < k; });
    return it != hi && it->facilityKey == facilityKey ? &it->values : nullptr;
  }

 private:
  std::vector<Entry> entries_;  // sorted by sector key, then facility key
  std::vector<std::pair<uint32_t, uint32_t>> sectorRange_;
  std::vector<std::pair<int32_t, size_t>> facilityByKey_;
};

float FacilityImage(const FacilityRec& f) { return Set(f.Image) ? f.Image : 1.0f; }

// The lifestyle factor of facility f (1-based) in sector s, 1 when the scheme uses no weights or
// the sector's segment lies outside the weights.
float LifestyleFactor(const Model& m, int f, int s) {
  if (!LifestyleSchemeOn(m.Header.LifestyleScheme)) return 1.0f;
  const LifestyleWeightArray& w = m.LifestyleWeights;
  const Vec1<SegmentPair>& index = m.Lifestyle.SectorSegmentIndex;
  if (s < 1 || static_cast<size_t>(s) > index.size() || f < 1 || static_cast<size_t>(f) > w.facilities()) return 1.0f;
  const SegmentPair seg = index[static_cast<size_t>(s)];
  if (seg.first < 1 || static_cast<size_t>(seg.first) > w.firstCount() || seg.second < 1 ||
      static_cast<size_t>(seg.second) > w.secondCount())
    return 1.0f;
  return pull::WeightFactor(w(static_cast<size_t>(seg.first), static_cast<size_t>(seg.second), static_cast<size_t>(f)));
}

void CheckSizes(const Model& m, const CalcState& c, size_t facilities, size_t sectors) {
  auto fits = [&](const Matrix1<float>& x) { return x.rows() >= facilities && x.cols() >= sectors; };
  if (!fits(c.DistanceMatrix) || !fits(c.PullMatrix) || !fits(c.ShareMatrix) || !fits(c.SalesMatrix) ||
      c.TotalPull.size() < sectors || c.SectorDemand.size() < sectors || c.FacilityVolume.size() < facilities ||
      m.FacilitySize.size() < facilities)
    throw RuntimeError(kErrSubscript);
}

// What a pull pass hoists out of its pairs: per facility, per sector and per lifestyle segment.
struct PullPass {
  const Model& m;
  size_t facilities = 0;
  size_t sectors = 0;
  float mapScale = 0, distanceFactor = 0, areaFactor = 0, maxDistance = 0;
  double distanceScale = 1;  // pull::DistanceScale; at exactly 1 the column loops leave distances as they are
  // The exponents' clamps, read from here by the column loops: a limit the compiler cannot see
  // as a constant becomes one min or max instruction, a constant one a compare and a blend.
  double exponentFloor = pull::kDecayExpFloor, exponentLimit = pull::kPullExponentLimit;
  bool useRadii = true;
  std::vector<float> attraction, curve, radiusArg, open, ones;
  std::vector<double> curveFactor;          // per facility: pull::CurveFactor of its curve
  std::vector<double> radiusFactor;         // per facility: pull::RadiusFactor of radiusArg, set by UseRadiusArgs
  std::vector<uint32_t> openMask;           // all bits for an open facility, none for a closed one
  std::vector<float> weights;               // segment-major: weights[seg * facilities + k]
  std::vector<const float*> sectorWeights;  // per sector: its segment's row, or ones
  // pull::WeightedAttraction of each facility, set by BuildWeighted: a row of attractions alone
  // (weight 1), then with lifestyle weights one row per segment, laid out as weights.
  std::vector<double> weighted;
  std::vector<const double*> sectorWeighted;  // per sector: the row of its weights
  std::vector<float> sectorRadius;            // per sector: its radius when it applies, else 0
  std::vector<double> sectorRadiusFactor;     // per sector: pull::RadiusFactor of sectorRadius
  OverrideTable overrides;

  PullPass(const Model& model, size_t f, size_t s, bool radii)
      : m(model), facilities(f), sectors(s), useRadii(radii), overrides(model, f, s) {
    const ModelHeader& h = m.Header;
    mapScale = h.MapScale;
    distanceFactor = h.DistanceFactor;
    distanceScale = pull::DistanceScale(mapScale, distanceFactor);
    areaFactor = h.AreaFactor;
    maxDistance = PullCutoff(m);
    attraction.resize(f);
    curve.resize(f);
    curveFactor.resize(f);
    radiusArg.resize(f);
    radiusFactor.resize(f);
    open.resize(f);
    openMask.resize(f);
    ones.assign(f, 1.0f);
    for (size_t k = 0; k < f; ++k) {
      const FacilityRec& rec = m.Facilities[k + 1];
      attraction[k] = pull::Attraction(areaFactor, m.FacilitySize[k + 1], FacilityImage(rec));
      curve[k] = rec.Curve;
      curveFactor[k] = pull::CurveFactor(rec.Curve);
      open[k] = m.ClosedFlag[k + 1] ? 0.0f : 1.0f;
      openMask[k] = m.ClosedFlag[k + 1] ? 0u : ~0u;
    }
    sectorRadius.assign(s, 0.0f);
    sectorRadiusFactor.assign(s, 0.0);
    if (useRadii) {
      for (size_t i = 0; i < s; ++i) {
        const float r = m.Sectors[i + 1].Radius;
        if (Set(r)) {
          sectorRadius[i] = r;
          sectorRadiusFactor[i] = pull::RadiusFactor(r);
        }
      }
    }
    sectorWeights.assign(s, ones.data());
    if (LifestyleSchemeOn(h.LifestyleScheme)) BuildWeights();
  }

  // For the column loops: the weighted attractions of the rows sectorWeights points into, and each
  // sector's row of them.
  void BuildWeighted() {
    const size_t segments = weights.size() / std::max<size_t>(1, facilities);
    weighted.resize((1 + segments) * facilities);
    for (size_t k = 0; k < facilities; ++k) weighted[k] = pull::WeightedAttraction(1.0f, attraction[k]);
    for (size_t g = 0; g < segments; ++g)
      for (size_t k = 0; k < facilities; ++k)
        weighted[(1 + g) * facilities + k] = pull::WeightedAttraction(weights[g * facilities + k], attraction[k]);
    sectorWeighted.resize(sectors);
    for (size_t i = 0; i < sectors; ++i) {
      const size_t row =
          sectorWeights[i] == ones.data() ? 0 : 1 + static_cast<size_t>(sectorWeights[i] - weights.data()) / facilities;
      sectorWeighted[i] = weighted.data() + row * facilities;
    }
  }

  void BuildWeights() {
    const LifestyleWeightArray& w = m.LifestyleWeights;
    const size_t first = w.firstCount(), second = w.secondCount();
    const size_t segments = first * second;
    if (segments == 0) return;
    weights.assign(segments * facilities, 1.0f);
    const size_t withWeights = std::min(facilities, w.facilities());
    for (size_t k = 0; k < withWeights; ++k) {
      const int16_t* row = w.facility(k + 1);
      for (size_t g = 0; g < segments; ++g) weights[g * facilities + k] = pull::WeightFactor(row[g]);
    }
    const Vec1<SegmentPair>& index = m.Lifestyle.SectorSegmentIndex;
    for (size_t i = 0; i < sectors && i < index.size(); ++i) {
      const SegmentPair seg = index[i + 1];
      if (seg.first < 1 || static_cast<size_t>(seg.first) > first || seg.second < 1 ||
          static_cast<size_t>(seg.second) > second)
        continue;
      const size_t g = static_cast<size_t>(seg.first - 1) * second + static_cast<size_t>(seg.second - 1);
      sectorWeights[i] = weights.data() + g * facilities;
    }
  }

  // After radiusArg is set: the factors the column loops read.
  void UseRadiusArgs() {
    for (size_t k = 0; k < facilities; ++k) radiusFactor[k] = pull::RadiusFactor(radiusArg[k]);
  }

  // The pull of facility k on sector s (both 0-based) from the hoisted values, overrides applied.
  float Pair(size_t k, size_t s, float d, const OverrideValues* ov) const {
    float r = sectorRadius[s] > 0 ? sectorRadius[s] : radiusArg[k];
    if (ov && ov->hasRadius && useRadii) r = ov->radius;
    const float cv = ov && ov->hasCurve ? ov->curve : curve[k];
    const float a = ov && ov->hasImage ? pull::Attraction(areaFactor, m.FacilitySize[k + 1], ov->image) : attraction[k];
    return pull::PairPull(sectorWeights[s][k], a, pull::CurveFactor(cv), d, pull::RadiusFactor(r), maxDistance);
  }
};

// The pulls of one column of facilities [from, to): wa the weighted attractions of the sector's
// row, the radius factor the sector's for all (kSectorRadius) or each facility's, the distances
// scaled (kScaled) or, at a scale of exactly 1, as they stand: the same floats either way.
//
// The loop runs in blocks of kPullBlock facilities, in three passes over small buffers: the
// exponents (clamped) and which pulls vanish, then the divisors, then the quotients. Done in one
// loop each pair is a chain of some sixty dependent operations, longer than the processor can
// look ahead over, so it waited on latency; each pass alone keeps many pairs in flight. The clamps
// compare with limits passed in rather than written in the loop, which the compiler makes single
// min and max instructions. Every pair goes through the operations of pull::WeightedPull in their
// order, so the bits are those of one pair at a time.
constexpr size_t kPullBlock = 64;

template <bool kScaled, bool kSectorRadius>
__attribute__((always_inline)) inline void ColumnPullsOf(const float* __restrict dm, const double* __restrict wa,
                                                         const double* __restrict c4, const double* __restrict rfArg,
                                                         double rfs, double scale, float maxd, double floor,
                                                         double limit, size_t from, size_t to, float* __restrict out) {
  alignas(64) double xs[kPullBlock];
  alignas(64) float qs[kPullBlock];
  alignas(64) uint32_t keep[kPullBlock];  // all bits where the pull stands, none where it vanishes
  for (size_t k0 = from; k0 < to; k0 += kPullBlock) {
    const size_t n = std::min(kPullBlock, to - k0);
    for (size_t i = 0; i < n; ++i) {
      const size_t k = k0 + i;
      const float d = kScaled ? pull::ScaledDistance(dm[k], scale) : dm[k];
      const double x = pull::PullExponent(c4[k], d, kSectorRadius ? rfs : rfArg[k]);
      keep[i] = pull::PullVanishes(d, x, maxd) ? 0u : ~0u;
      const double clamped = x > limit ? limit : x;
      xs[i] = clamped < floor ? floor : clamped;
    }
    for (size_t i = 0; i < n; ++i) qs[i] = pull::PullDivisor(xs[i]);
    for (size_t i = 0; i < n; ++i) {
      const float p = pull::PullOver(wa[k0 + i], qs[i]);
      out[k0 + i] = std::bit_cast<float>(std::bit_cast<uint32_t>(p) & keep[i]);
    }
  }
}

// One column's pulls through the loop built for its case.
void ColumnPulls(VectorPath path, const PullPass& p, size_t s, const float* dm, size_t from, size_t to, float* out) {
  const bool scaled = p.distanceScale != 1.0, sectorRadius = p.sectorRadius[s] > 0;
  const double* wa = p.sectorWeighted[s];
  const double* c4 = p.curveFactor.data();
  const double* rf = p.radiusFactor.data();
  const double rfs = p.sectorRadiusFactor[s], scale = p.distanceScale, lo = p.exponentFloor, hi = p.exponentLimit;
  const float maxd = p.maxDistance;
  if (scaled && sectorRadius)
    OnPath<ColumnPullsOf<true, true>>(path, dm, wa, c4, rf, rfs, scale, maxd, lo, hi, from, to, out);
  else if (scaled)
    OnPath<ColumnPullsOf<true, false>>(path, dm, wa, c4, rf, rfs, scale, maxd, lo, hi, from, to, out);
  else if (sectorRadius)
    OnPath<ColumnPullsOf<false, true>>(path, dm, wa, c4, rf, rfs, scale, maxd, lo, hi, from, to, out);
  else
    OnPath<ColumnPullsOf<false, false>>(path, dm, wa, c4, rf, rfs, scale, maxd, lo, hi, from, to, out);
}

// Pulls of facilities [from, to) on sectors [s0, s1) (0-based), each sector's TotalPull adding
// the open ones in facility order.
void PullBlock(const PullPass& p, CalcState& c, VectorPath path, size_t from, size_t to, size_t s0, size_t s1) {
  constexpr size_t kGroup = kOrderedSumColumns;
  const size_t dmStride = c.DistanceMatrix.rows();
  const size_t pullStride = c.PullMatrix.rows();
  for (size_t g = s0; g < s1; g += kGroup) {
    const size_t n = std::min(kGroup, s1 - g);
    float* outs[kGroup];
    float totals[kGroup];
    for (size_t j = 0; j < n; ++j) {
      const size_t s = g + j;
      const float* dm = c.DistanceMatrix.raw() + s * dmStride;
      float* out = outs[j] = c.PullMatrix.raw() + s * pullStride;
      totals[j] = c.TotalPull.unchecked(s + 1);
      // The distances and pulls two columns on asked for while this one is computed: each column
      // is a short run of its own, which the processor's own prefetch finds only once begun.
      for (size_t k = from; s + 2 < s1 && k < to; k += 64 / sizeof(float)) {
        __builtin_prefetch(dm + 2 * dmStride + k);
        __builtin_prefetch(out + 2 * pullStride + k, 1);
      }
      ColumnPulls(path, p, s, dm, from, to, out);
      auto [e, end] = p.overrides.ForSector(s);
      for (; e != end; ++e) {
        const auto* entry = e;  // a structured binding cannot be captured by every compiler
        p.overrides.ForFacilities(entry->facilityKey, from, to, [&](size_t k) {
          out[k] = p.Pair(k, s, pull::PullDistance(p.mapScale, dm[k], p.distanceFactor), &entry->values);
        });
      }
    }
    // A closed facility's pull is masked to +0, which leaves a sum that started at +0 as it was.
    AddColumnsInOrder(path, outs, n, p.openMask.data(), from, to, totals);
    for (size_t j = 0; j < n; ++j) c.TotalPull.unchecked(g + j + 1) = totals[j];
  }
}

// Every pull, facilities in blocks, each block spread over the workers by sectors. With status the
// text names the first facility of each block before the block is computed.
void FullPullPass(const Model& m, CalcState& c, Progress& progress, WorkerPool& pool, bool status) {
  const size_t facilities = FacilitiesInUse(m);
  const size_t sectors = SectorsInUse(m);
  CheckSizes(m, c, facilities, sectors);
  if (facilities == 0 || sectors == 0) return;
  PullPass p(m, facilities, sectors, true);
  for (size_t k = 0; k < facilities; ++k) p.radiusArg[k] = FacilityRadiusArg(m, static_cast<int>(k + 1));
  p.UseRadiusArgs();
  p.BuildWeighted();

  const size_t blockSize = std::min(facilities, std::max(kMinBlockFacilities, kPairsPerBlock / sectors));
  const size_t chunks = std::min(sectors, static_cast<size_t>(pool.Workers()) * kChunksPerWorker);
  const size_t chunkSize = (sectors + chunks - 1) / chunks;
  for (size_t from = 0; from < facilities; from += blockSize) {
    const size_t to = std::min(facilities, from + blockSize);
    if (status) {
      progress.SetStatus(std::string(kCalculatingPull) + "  " + std::to_string(from + 1) + "/" +
                         std::to_string(facilities));
      progress.Yield();
    }
    std::fill(c.FacilityVolume.raw() + from, c.FacilityVolume.raw() + to, 0.0f);
    pool.Run(chunks, [&](size_t chunk) {
      const size_t s0 = chunk * chunkSize;
      PullBlock(p, c, pool.Path(), from, to, s0, std::min(sectors, s0 + chunkSize));
    });
  }
}

void ClearTotalPull(CalcState& c, size_t sectors) {
  if (c.TotalPull.size() < sectors) throw RuntimeError(kErrSubscript);
  std::fill(c.TotalPull.raw(), c.TotalPull.raw() + sectors, 0.0f);
}

__attribute__((always_inline)) inline void ShareColumnOf(const float* __restrict pull, const float* __restrict open,
                                                         double partFactor, size_t from, size_t to,
                                                         float* __restrict share) {
  for (size_t k = from; k < to; ++k) {
    const float v = pull::PartOf(pull[k], partFactor);
    share[k] = open[k] != 0.0f ? v : 0.0f;
  }
}

// The shares of every facility in sectors [s0, s1) (0-based).
void MarketColumns(const Model& m, CalcState& c, VectorPath path, const std::vector<float>& open, size_t facilities,
                   size_t s0, size_t s1) {
  const size_t pullStride = c.PullMatrix.rows(), shareStride = c.ShareMatrix.rows();
  for (size_t s = s0; s < s1; ++s) {
    const float total = c.TotalPull.unchecked(s + 1);
    const float* pull = c.PullMatrix.raw() + s * pullStride;
    float* share = c.ShareMatrix.raw() + s * shareStride;
    if (total > 1e-9f) {
      OnPath<ShareColumnOf>(
          path, pull, open.data(),
          pull::PartFactor(static_cast<double>(total), 100.0 - static_cast<double>(m.Sectors[s + 1].FloatPct)),
          size_t{0}, facilities, share);
    } else {
      std::fill(share, share + facilities, 0.0f);
    }
  }
}

// Shares (and with kSales demand, sales and each facility's volume). Shares alone are spread over
// the workers by sectors; with sales, each sector's factors come first, then one walk by
// facilities writes shares and sales and adds the volumes in sector order.
template <bool kSales>
void MarketPass(const Model& m, CalcState& c, WorkerPool& pool) {
  const size_t facilities = FacilitiesInUse(m);
  const size_t sectors = SectorsInUse(m);
  CheckSizes(m, c, facilities, sectors);
  if constexpr (kSales) {
    std::fill(c.FacilityVolume.raw(), c.FacilityVolume.raw() + facilities, 0.0f);
    for (size_t s = 1; s <= sectors; ++s) {
      const SectorRec& r = m.Sectors[s];
      c.SectorDemand.unchecked(s) = pull::SectorDemand(r.CurrentPop, r.Pce, r.FloatPct);
    }
  }
  if (facilities == 0 || sectors == 0) return;
  const std::vector<float> open = OpenWeights(m, facilities);
  const size_t workers = std::max<size_t>(1, pool.Workers());
  if constexpr (kSales) {
    std::vector<market_chunks::SectorParts> parts(sectors);
    RunSectorChunks(pool, workers, sectors, [&](size_t s0, size_t s1) {
      for (size_t s = s0; s < s1; ++s) {
        const float total = c.TotalPull.unchecked(s + 1);
        const float demand = c.SectorDemand.unchecked(s + 1);
        market_chunks::SectorParts& part = parts[s];
        part.share = total > 1e-9f;
        if (part.share)
          part.shareFactor =
              pull::PartFactor(static_cast<double>(total), 100.0 - static_cast<double>(m.Sectors[s + 1].FloatPct));
        part.sells = pull::SectorSells(total, demand);
        if (part.sells) part.salesFactor = pull::PartFactor(static_cast<double>(total), static_cast<double>(demand));
      }
    });
    market_chunks::SharesSalesAndVolumes(c, pool, workers, open.data(), parts, facilities, c.FacilityVolume.raw());
  } else {
    c.ShareMatrix.TakeForOverwrite(facilities, sectors);
    RunSectorChunks(pool, workers, sectors,
                    [&](size_t s0, size_t s1) { MarketColumns(m, c, pool.Path(), open, facilities, s0, s1); });
  }
}

float SinglePull(const Model& m, const CalcState& c, int f, int s, float radius, bool useRadii, const FacilityRec& fac,
                 float size) {
  const ModelHeader& h = m.Header;
  const SectorRec& sec = m.Sectors[static_cast<size_t>(s)];
  const float d = pull::PullDistance(h.MapScale, c.DistanceMatrix(static_cast<size_t>(f), static_cast<size_t>(s)),
                                     h.DistanceFactor);
  float r = radius;
  if (useRadii) {
    if (auto o = FirstOverride(m.RadiusOverrides, h.RadiusOverrideCount, fac.MapKey, sec.MapKey)) {
      r = *o;
    } else if (Set(sec.Radius)) {
      r = sec.Radius;
    }
  }
  const float cv = FirstOverride(m.CurveOverrides, h.CurveOverrideCount, fac.MapKey, sec.MapKey).value_or(fac.Curve);
  const float image =
      FirstOverride(m.ImageOverrides, h.ImageOverrideCount, fac.MapKey, sec.MapKey).value_or(FacilityImage(fac));
  const float a = pull::Attraction(h.AreaFactor, size, image);
  return pull::PairPull(LifestyleFactor(m, f, s), a, pull::CurveFactor(cv), d, pull::RadiusFactor(r), PullCutoff(m));
}

void StorePull(const Model& m, CalcState& c, int f, int s, float value) {
  c.PullMatrix(static_cast<size_t>(f), static_cast<size_t>(s)) = value;
  if (!m.ClosedFlag[static_cast<size_t>(f)]) c.TotalPull[static_cast<size_t>(s)] += value;
}

}  // namespace

int16_t PullCutoff(const Model& m) { return m.Header.MaxPullDistance == 0 ? int16_t{100} : m.Header.MaxPullDistance; }

float FacilityRadiusArg(const Model& m, int f) { return RadiusArgOf(m, m.Facilities[static_cast<size_t>(f)]); }

float RadiusArgOf(const Model& m, const FacilityRec& f) {
  const float own = f.Radius;
  if (own >= 0.01f) return own;
  const float r = m.Header.DefaultRadius;
  constexpr float kLeast = static_cast<float>(kDefaultRadiusBounds.min);
  constexpr float kMost = static_cast<float>(kDefaultRadiusBounds.max);
  if (!(r >= kLeast)) return kLeast;
  return r > kMost ? kMost : r;
}

void CalcPull(const Model& m, CalcState& c, int f, int s, float radius) {
  StorePull(m, c, f, s,
            PullWith(m, c, f, s, radius, m.Facilities[static_cast<size_t>(f)], m.FacilitySize[static_cast<size_t>(f)]));
}

float PullWith(const Model& m, const CalcState& c, int f, int s, float radius, const FacilityRec& fac, float size) {
  return SinglePull(m, c, f, s, radius, true, fac, size);
}

void CalcPullNbhd(const Model& m, CalcState& c, int f, int s, float radius, bool useRadii) {
  StorePull(m, c, f, s,
            SinglePull(m, c, f, s, radius, useRadii, m.Facilities[static_cast<size_t>(f)],
                       m.FacilitySize[static_cast<size_t>(f)]));
}

Notices CalcAllPull(Model& m, CalcState& c, Progress& progress, WorkerPool& pool) {
  Notices notices;
  if (!c.DistancesCalculated) {
    notices = CalcDistances(m, c, progress, pool);
    c.PullCalculated = false;
  }
  progress.Yield();
  if (!c.PullCalculated) {
    progress.Yield();
    c.MarketCalculated = false;
    progress.Yield();
    progress.SetStatus(kCalculatingPull);
    progress.Yield();
    ClearTotalPull(c, SectorsInUse(m));
    progress.Yield();
    progress.Yield();
    FullPullPass(m, c, progress, pool, true);
    c.PullCalculated = true;
    c.MarketCalculated = false;
  }
  progress.SetStatus("");
  progress.Yield();
  return notices;
}

void CalcAllPullQuiet(const Model& m, CalcState& c, Progress& progress, WorkerPool& pool) {
  ClearTotalPull(c, SectorsInUse(m));
  progress.Yield();
  FullPullPass(m, c, progress, pool, false);
  c.PullCalculated = true;
  c.MarketCalculated = false;
}

Notices CalcAllPullNbhd(Model& m, CalcState& c, Progress& progress, WorkerPool& pool, float radius, bool useRadii,
                        std::span<const int16_t> facilities, std::span<const int16_t> sectors) {
  Notices notices;
  if (!c.DistancesCalculated) notices = CalcDistances(m, c, progress, pool);
  const size_t facilityCount = FacilitiesInUse(m);
  const size_t sectorCount = SectorsInUse(m);
  CheckSizes(m, c, facilityCount, sectorCount);
  ClearTotalPull(c, sectorCount);
  progress.Yield();
  PullPass p(m, facilityCount, sectorCount, useRadii);
  for (int16_t f : facilities) {
    if (f < 1 || static_cast<size_t>(f) > facilityCount) continue;
    const size_t k = static_cast<size_t>(f) - 1;
    c.FacilityVolume[static_cast<size_t>(f)] = 0;
    const float own = m.Facilities[static_cast<size_t>(f)].Radius;
    p.radiusArg[k] = own >= 0.01f ? own : radius;
    const int32_t key = m.Facilities[static_cast<size_t>(f)].MapKey;
    for (int16_t s : sectors) {
      if (s < 1 || static_cast<size_t>(s) > sectorCount) continue;
      const size_t i = static_cast<size_t>(s) - 1;
      const float d = pull::PullDistance(p.mapScale, c.DistanceMatrix.unchecked(k + 1, i + 1), p.distanceFactor);
      // Without useRadii the pass holds no sector radius and passes radius overrides over.
      const float v = p.Pair(k, i, d, p.overrides.Find(key, i));
      c.PullMatrix.unchecked(k + 1, i + 1) = v;
      if (p.open[k] != 0.0f) c.TotalPull.unchecked(i + 1) += v;
    }
  }
  c.PullCalculated = false;
  c.MarketCalculated = false;
  return notices;
}

void CalcMktShare(const Model& m, CalcState& c, WorkerPool& pool) { MarketPass<false>(m, c, pool); }

MarketRun CalcMarket(Model& m, CalcState& c, const RunFlags& run, Progress& progress, WorkerPool& pool) {
  MarketRun out;
  if (!c.PullCalculated || !c.DistancesCalculated) out.notices = CalcAllPull(m, c, progress, pool);
  if (IsTactics(run) && !c.CurPopCalculated) {
    Notices pop = CalcCurPop(m, c, run);
    out.notices.insert(out.notices.end(), pop.begin(), pop.end());
    out.curPopComputed = true;
  }
  if (c.MarketCalculated) return out;
  MarketPass<true>(m, c, pool);
  c.MarketCalculated = true;
  progress.Yield();
  return out;
}

}  // namespace tavri
