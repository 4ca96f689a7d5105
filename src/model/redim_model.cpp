/*
 * Sizes the model's arrays: RedimModel builds them anew from the header's maxima, and the two
 * Resize functions change the facility or the sector count while carrying contents over. Each
 * follows the same order: refuse bad counts, compare the total bytes with the memory limit,
 * allocate into local holders, then move the holders into the session. The moves come last so that
 * a failed allocation leaves the old arrays in place.
 */
#include "model/redim_model.h"

#include <unistd.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "base/large_pages.h"
#include "base/runtime_error.h"
#include "model/row_arrays.h"

namespace tavri {

namespace {

// The sizes of every sized array of the model, in elements.
struct Extents {
  uint64_t facilities = 0;
  uint64_t sectors = 0;
  uint64_t firstCount = 0;  // lifestyle dimensions
  uint64_t secondCount = 0;
  uint64_t barriers = 0;
  uint64_t curveOverrides = 0;
  uint64_t imageOverrides = 0;
  uint64_t radiusOverrides = 0;
  uint64_t surveys = 0;
  uint64_t sisterPairs = 0;
  uint64_t sites = 0;
};

constexpr uint64_t kMatrices = 4;

// Each factor is at most 32,767, so no product here comes near overflowing.
uint64_t Bytes(const Extents& e) {
  // Uses sizeof rather than kSize because objects in memory may carry padding that file records
  // lack. The matrices soon dominate: 1000 facilities and 5000 sectors take 4 x 4 x 1000 x 5000 =
  // 80,000,000 bytes. Each sister pair is also charged its entry in SisterBarriers.
  return e.facilities * (kBytesPerFacility + sizeof(int16_t) * e.firstCount * e.secondCount) +
         e.sectors * kBytesPerSector + kMatrices * sizeof(float) * e.facilities * e.sectors +
         e.barriers * (sizeof(BarrierRec) + sizeof(int16_t)) +
         (e.curveOverrides + e.imageOverrides + e.radiusOverrides) * sizeof(OverrideRec) +
         e.surveys * sizeof(SurveyRec) + e.sisterPairs * (sizeof(SisterPair) + sizeof(BarrierRec)) +
         e.sites * sizeof(SiteEval);
}

Extents CurrentExtents(const Session& s) {
  const Model& m = s.model;
  Extents e;
  e.facilities = m.Facilities.size();
  e.sectors = m.Sectors.size();
  e.firstCount = m.LifestyleWeights.firstCount();
  e.secondCount = m.LifestyleWeights.secondCount();
  e.barriers = m.Barriers.size();
  e.curveOverrides = m.CurveOverrides.size();
  e.imageOverrides = m.ImageOverrides.size();
  e.radiusOverrides = m.RadiusOverrides.size();
  e.surveys = m.Surveys.size();
  e.sisterPairs = m.SisterPairs.size();
  e.sites = m.SiteEvals.size();
  return e;
}

// The maxima RedimModel works with: the header's, MaxSurveys raised to SurveyCount.
struct Maxima {
  int16_t facilities;
  int16_t sectors;
  SegmentPair dims;
  int16_t barriers;
  int16_t curveOverrides;
  int16_t imageOverrides;
  int16_t radiusOverrides;
  int16_t surveys;
  int16_t sisterPairs;
  int16_t sites;
};

Maxima MaximaOf(const Session& s) {
  const ModelHeader& h = s.model.Header;
  Maxima mx{h.MaxFacilities,
            h.MaxSectors,
            s.model.Lifestyle.LifestyleDims,
            h.MaxBarriers,
            h.MaxCurveOverrides,
            h.MaxImageOverrides,
            h.MaxRadiusOverrides,
            h.MaxSurveys,
            h.MaxSisterPairs,
            h.MaxSites};
  // Makes room for every counted survey: MaxSurveys 5 with SurveyCount 8 gives 8. RedimModel
  // writes the result back to the header.
  if (h.SurveyCount > mx.surveys) mx.surveys = h.SurveyCount;
  return mx;
}

// Must run before the maxima are cast to unsigned types, where -1 would become a huge size.
// Facilities and sectors need at least 1; elsewhere 0 is allowed.
void CheckMaxima(const Maxima& mx) {
  bool bad = mx.facilities < 1 || mx.sectors < 1 || mx.dims.first < 0 || mx.dims.second < 0 || mx.barriers < 0 ||
             mx.curveOverrides < 0 || mx.imageOverrides < 0 || mx.radiusOverrides < 0 || mx.surveys < 0 ||
             mx.sisterPairs < 0 || mx.sites < 0;
  if (bad) throw RuntimeError(kErrSubscript);
}

// Arrays whose maximum is 0 keep their present size.
Extents ExtentsAfterRedim(const Session& s, const Maxima& mx) {
  Extents e = CurrentExtents(s);
  // With 40 barriers present, a maximum of 0 leaves 40 in the sum and a maximum of 25 makes it 25.
  auto take = [](uint64_t& extent, int16_t max) {
    if (max > 0) extent = static_cast<uint64_t>(max);
  };
  e.facilities = static_cast<uint64_t>(mx.facilities);
  e.sectors = static_cast<uint64_t>(mx.sectors);
  // Unlike the maxima passed to take, a dimension of 0 is used as it is and leaves no weights to
  // count.
  e.firstCount = static_cast<uint64_t>(mx.dims.first);
  e.secondCount = static_cast<uint64_t>(mx.dims.second);
  take(e.barriers, mx.barriers);
  take(e.curveOverrides, mx.curveOverrides);
  take(e.imageOverrides, mx.imageOverrides);
  take(e.radiusOverrides, mx.radiusOverrides);
  take(e.surveys, mx.surveys);
  take(e.sisterPairs, mx.sisterPairs);
  take(e.sites, mx.sites);
  return e;
}

void CheckMemory(const Session& s, const Extents& e) {
  if (Bytes(e) > MemoryLimit(s.env)) throw RuntimeError(kErrOutOfMemory);
}

struct FreshMatrices {
  Matrix1<float> DistanceMatrix;
  Matrix1<float> PullMatrix;
  Matrix1<float> SalesMatrix;
  Matrix1<float> ShareMatrix;
};

// Moves only, so no allocation can fail between the first matrix and the last and leave them with
// different shapes.
void Commit(CalcState& c, FreshMatrices& f) noexcept {
  c.DistanceMatrix = std::move(f.DistanceMatrix);
  c.PullMatrix = std::move(f.PullMatrix);
  c.SalesMatrix = std::move(f.SalesMatrix);
  c.ShareMatrix = std::move(f.ShareMatrix);
}

// Copies the part both shapes share, column by column, because a new row count shifts where each
// column starts. From 3 x 5 to 4 x 2 it copies 3 values in each of 2 columns.
Matrix1<float> KeptCopy(const Matrix1<float>& a, size_t f, size_t s) {
  Matrix1<float> out(f, s);
  AdviseLargePages(out.raw(), out.size() * sizeof(float));
  size_t rows = std::min(f, a.rows());
  size_t cols = std::min(s, a.cols());
  for (size_t j = 1; j <= cols; ++j) std::copy_n(a.column(j), rows, out.column(j));
  return out;
}

FreshMatrices KeptMatrices(const CalcState& c, size_t f, size_t s) {
  return FreshMatrices{KeptCopy(c.DistanceMatrix, f, s), KeptCopy(c.PullMatrix, f, s), KeptCopy(c.SalesMatrix, f, s),
                       KeptCopy(c.ShareMatrix, f, s)};
}

}  // namespace

uint64_t DefaultMemoryLimit() {
  constexpr uint64_t kFallback = uint64_t{4} << 30;
  long pages = sysconf(_SC_PHYS_PAGES);
  long pageSize = sysconf(_SC_PAGE_SIZE);
  // sysconf gives -1 for a value it cannot supply; the limit is then 4 GiB.
  if (pages <= 0 || pageSize <= 0) return kFallback;
  uint64_t physical = static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageSize);
  // Leave a quarter of the memory, at most 1 GiB, to the system and the rest of the program.
  uint64_t margin = std::min(physical / 4, uint64_t{1} << 30);
  // 16 GiB gives a margin of 1 GiB and a limit of 15 GiB; 2 GiB gives 512 MiB and 1.5 GiB.
  return physical - margin;
}

// A memoryLimit of 0 means none was set; other values apply even when they exceed the physical
// memory.
uint64_t MemoryLimit(const Environment& env) { return env.memoryLimit != 0 ? env.memoryLimit : DefaultMemoryLimit(); }

// Gives the total RedimModel would weigh, with the same checks, and allocates nothing.
uint64_t RedimModelBytes(const Session& s) {
  Maxima mx = MaximaOf(s);
  CheckMaxima(mx);
  return Bytes(ExtentsAfterRedim(s, mx));
}

// Replaces the facility, sector and matrix arrays outright, without carrying values over; an
// optional array with a maximum of 0 keeps both its size and its contents.
void RedimModel(Session& s) {
  Model& m = s.model;
  const Maxima mx = MaximaOf(s);
  CheckMaxima(mx);
  CheckMemory(s, ExtentsAfterRedim(s, mx));

  const auto nf = static_cast<size_t>(mx.facilities);
  const auto ns = static_cast<size_t>(mx.sectors);

  HeldFacilityArrays fac = NewFacilityArrays(nf, mx.dims);
  HeldSectorArrays sec = NewSectorArrays(ns);
  // The four matrices, one block each.
  FreshMatrices mat{Matrix1<float>(nf, ns), Matrix1<float>(nf, ns), Matrix1<float>(nf, ns), Matrix1<float>(nf, ns)};
  // Large pages, and those pages brought in meanwhile, so that the first calculation runs about
  // as fast as the next.
  std::vector<PageBlock> blocks;
  for (Matrix1<float>* x : {&mat.DistanceMatrix, &mat.PullMatrix, &mat.SalesMatrix, &mat.ShareMatrix}) {
    AdviseLargePages(x->raw(), x->size() * sizeof(float));
    blocks.push_back({x->raw(), x->size() * sizeof(float)});
  }
  // The blocks point into matrices that Commit later moves, so moving a Matrix1 has to hand over
  // its storage, not copy it to a new address.
  PrefaultInBackground(std::move(blocks));
  // The rest, each only when its maximum is above 0.
  auto sized = [](auto& v, int16_t max) {
    // At 0 the local array stays empty, and the matching test below must skip the move or it would
    // wipe the model's array.
    if (max > 0) v.resizeClear(static_cast<size_t>(max));
  };
  Vec1<BarrierRec> barriers;
  sized(barriers, mx.barriers);
  Vec1<OverrideRec> curveOverrides, radiusOverrides, imageOverrides;
  sized(curveOverrides, mx.curveOverrides);
  sized(radiusOverrides, mx.radiusOverrides);
  sized(imageOverrides, mx.imageOverrides);
  Vec1<SurveyRec> surveys;
  sized(surveys, mx.surveys);
  Vec1<SisterPair> sisterPairs;
  Vec1<BarrierRec> sisterBarriers;
  sized(sisterPairs, mx.sisterPairs);
  sized(sisterBarriers, mx.sisterPairs);
  Vec1<SiteEval> siteEvals;
  sized(siteEvals, mx.sites);

  // Everything is allocated: from here on nothing can fail.
  TakeFacilityArrays(s, fac);
  // The arrays were just replaced, so an earlier sort no longer describes them.
  s.run.FacColumnSorted = false;
  TakeSectorArrays(s, sec);
  s.run.SecColumnSorted = false;
  Commit(s.calc, mat);
  if (mx.barriers > 0) {
    m.Barriers = std::move(barriers);
  }
  if (mx.curveOverrides > 0) m.CurveOverrides = std::move(curveOverrides);
  if (mx.radiusOverrides > 0) m.RadiusOverrides = std::move(radiusOverrides);
  if (mx.imageOverrides > 0) m.ImageOverrides = std::move(imageOverrides);
  m.Header.MaxSurveys = mx.surveys;
  if (mx.surveys > 0) m.Surveys = std::move(surveys);
  if (mx.sisterPairs > 0) {
    m.SisterPairs = std::move(sisterPairs);
    m.SisterBarriers = std::move(sisterBarriers);
  }
  if (mx.sites > 0) m.SiteEvals = std::move(siteEvals);
}

// Starts from the present sizes, not the header's maxima, and changes the facility count alone.
// The header gets the new maximum last, after everything that can throw.
void ResizeFacilityArrays(Session& s, int16_t maxFacilities) {
  if (maxFacilities < 1) throw RuntimeError(kErrSubscript);
  Model& m = s.model;
  const CalcState& c = s.calc;
  Extents e = CurrentExtents(s);
  e.facilities = static_cast<uint64_t>(maxFacilities);
  CheckMemory(s, e);

  const auto n = static_cast<size_t>(maxFacilities);
  HeldFacilityArrays fac = KeptFacilityArrays(s, n);
  FreshMatrices mat = KeptMatrices(c, n, c.DistanceMatrix.cols());

  TakeFacilityArrays(s, fac);
  Commit(s.calc, mat);
  m.Header.MaxFacilities = maxFacilities;
}

// The sector counterpart of ResizeFacilityArrays: the row count stays, so growing from 300 to 400
// sectors keeps 300 whole columns of each matrix.
void ResizeSectorArrays(Session& s, int16_t maxSectors) {
  if (maxSectors < 1) throw RuntimeError(kErrSubscript);
  Model& m = s.model;
  const CalcState& c = s.calc;
  Extents e = CurrentExtents(s);
  e.sectors = static_cast<uint64_t>(maxSectors);
  CheckMemory(s, e);

  const auto n = static_cast<size_t>(maxSectors);
  HeldSectorArrays sec = KeptSectorArrays(s, n);
  FreshMatrices mat = KeptMatrices(c, c.DistanceMatrix.rows(), n);

  TakeSectorArrays(s, sec);
  Commit(s.calc, mat);
  m.Header.MaxSectors = maxSectors;
}

}  // namespace tavri
