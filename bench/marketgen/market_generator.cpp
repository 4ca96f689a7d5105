/*
 * Builds a whole synthetic market from a MarketSpec. GenerateMarket sets the header, sizes the
 * model and then fills sectors, facilities, volumes, barriers and sister pairs from one random
 * stream, each step using what the earlier ones wrote; surveys have a separate stream. Sister
 * pairs come from a grid search that widens its radius until it has enough pairs, and
 * PickSisterPairsByListing reaches the same picks by listing every pair. MarketChecksum condenses
 * the main records into one number for comparing two markets. Records count from 1 throughout.
 */
#include "marketgen/market_generator.h"

#include <algorithm>
#include <cstring>
#include <cmath>
#include <map>
#include <random>
#include <unordered_map>
#include <string>
#include <vector>

#include "calc/sister_pairs.h"
#include "model/lifestyle.h"
#include "model/redim_model.h"
#include "session/session.h"

namespace tavri {

namespace {

// Uniform numbers from the engine's raw 64-bit output only.
class Draw {
 public:
  explicit Draw(uint64_t seed) : engine_(seed) {}
  // The shift leaves 53 bits, which a double holds exactly, and the factor is 2 to the power -53,
  // so the largest result is just below 1.
  double Unit() { return static_cast<double>(engine_() >> 11) * 0x1.0p-53; }  // [0, 1)
  double Range(double lo, double hi) { return lo + (hi - lo) * Unit(); }
  // For n = 10 a Unit() of 0.37 gives 3. n must be at least 1: with 0 the result would be -1.
  int Int(int n) { return std::min(n - 1, static_cast<int>(Unit() * n)); }  // 0 .. n - 1
  bool Chance(double p) { return Unit() < p; }

 private:
  std::mt19937_64 engine_;
};

struct Extent {
  double x0, y0, width, height;
};

// Planar markets are in miles; latitude/longitude ones lie round 40 N, 75 W, about 42 by 41 miles.
Extent ExtentOf(bool latLong) { return latLong ? Extent{-75.6, 39.7, 0.8, 0.6} : Extent{0, 0, 60, 45}; }

// Counts are stored as int16_t, so the spec's numbers must not exceed 32767. The maxima of
// facilities and sectors are at least 1 even for an empty market. SisterPairCount is not set here,
// because MakeSisterPairs knows only later how many pairs it found.
void SetHeader(ModelHeader& h, const MarketSpec& spec) {
  h.Tag.set("QXM VMZ LB : TAVRI 2007** ");
  h.FormatVersion = ProgramVersion;
  h.Release = ProgramRelease;
  h.MaxFacilities = static_cast<int16_t>(std::max(spec.facilities, 1));
  h.FacilityCount = static_cast<int16_t>(spec.facilities);
  h.MaxSectors = static_cast<int16_t>(std::max(spec.sectors, 1));
  h.SectorCount = static_cast<int16_t>(spec.sectors);
  h.MaxBarriers = static_cast<int16_t>(spec.barriers);
  h.BarrierCount = static_cast<int16_t>(spec.barriers);
  h.MaxSisterPairs = static_cast<int16_t>(spec.sisterPairs);
  h.MaxSurveys = static_cast<int16_t>(std::max(spec.surveys, 0));
  h.SurveyCount = h.MaxSurveys;
  h.ProjectNumber.set("GEN");
  h.Location.set(spec.latLong ? "Generated lat/long market" : "Generated planar market");
  h.FieldMonth = 0;
  h.FieldYear = 2007;
  h.CensusYear = 2000;
  h.SecondPopYears = 1;
  h.ThirdPopYears = 3;
  h.DistanceUnit = kDistanceMiles;
  h.AreaUnit = kAreaSquareFeet;
  h.SizeBasis = 1;
  h.DistanceFactor = 1;
  h.AreaFactor = 1;
  h.MaxFIPages = 200;
  h.DefaultRadius = 5;
  h.InflationPct = 3;
  h.MapScale = 1;
  h.HighImage = 300;
  h.LowImage = 1;
  h.LifestyleScheme = 0;
  h.FitTolerance = 0.005f;
  h.RatingsScale = 5;
  h.VolumePeriod = 0;
  h.DefaultStoreClass = 1;
  h.Coordinates = spec.latLong ? kCoordinatesLatLong : kCoordinatesPlanar;
  h.MaxPullDistance = 0;
  h.RatingsKind = 1;
  h.VocabularySet = 1;
  h.PriceWeight = 100;
  // The five weights add up to 100.
  for (int k = 1; k <= 5; ++k) h.IpaWeights[static_cast<size_t>(k)] = 20;
  h.MarketNumbers[1] = 1;
  h.FormatWord.set("Vesk");
}

// Each draw takes the next number of the shared stream, so adding, removing or reordering one here
// changes the rest of the sectors and everything drawn after them, facilities and barriers
// included.
void MakeSectors(Model& m, const MarketSpec& spec, const Extent& ext, Draw& draw) {
  const SegmentPair dims = m.Lifestyle.LifestyleDims;
  for (int i = 1; i <= spec.sectors; ++i) {
    auto s = static_cast<size_t>(i);
    SectorRec& r = m.Sectors[s];
    // Keys are the row number times 100, so no two sectors share one; sector 20000 gets 2000000,
    // well within int32_t.
    r.MapKey = i * 100;
    r.X = static_cast<float>(ext.x0 + ext.width * draw.Unit());
    r.Y = static_cast<float>(ext.y0 + ext.height * draw.Unit());
    r.BasePop = static_cast<int16_t>(draw.Range(300, 4000));
    r.CurrentPop = r.BasePop;
    // Each later population grows by up to a tenth from the one before: 4000 becomes at most 4400
    // and then 4840, far below the int16_t limit.
    r.SecondPop = static_cast<int16_t>(r.BasePop * draw.Range(1.0, 1.1));
    r.ThirdPop = static_cast<int16_t>(r.SecondPop * draw.Range(1.0, 1.1));
    r.Pce = static_cast<float>(draw.Range(40, 120));
    r.BasePce = r.Pce;
    r.FloatPct = static_cast<float>(draw.Range(2, 12));
    r.BaseFloatPct = r.FloatPct;
    r.FixedFloat = draw.Chance(0.1) ? 1 : 0;
    r.Area = static_cast<float>(draw.Range(0.2, 2.5));
    r.Radius = draw.Chance(0.2) ? static_cast<float>(draw.Range(2, 6)) : 0.0f;
    r.Comment.set("Sector " + std::to_string(i));
    // The max keeps Int's argument at 1 or more when the scheme has no segments. Both numbers are
    // drawn even then, so the stream runs on the same with or without segments.
    int first = 1 + draw.Int(std::max<int>(dims.first, 1));
    int second = 1 + draw.Int(std::max<int>(dims.second, 1));
    if (dims.first > 0 && dims.second > 0) {
      r.LifestyleCode.set(MakeLifestyleCode(m.Lifestyle, first, second));
      m.Lifestyle.SectorSegmentIndex[s] = SegmentPair{static_cast<int16_t>(first), static_cast<int16_t>(second)};
    }
    SectorDemo& d = m.SectorDemos[s];
    d.CensusPop = static_cast<int16_t>(r.BasePop * draw.Range(0.9, 1.0));
    d.HouseholdSize = static_cast<int16_t>(draw.Range(180, 320));
    d.MedianIncome = static_cast<int32_t>(draw.Range(25000, 110000));
  }
}

void MakeFacilities(Model& m, const MarketSpec& spec, const Extent& ext, Draw& draw) {
  const int chains = std::max(spec.chains, 1);
  for (int i = 1; i <= spec.facilities; ++i) {
    auto f = static_cast<size_t>(i);
    FacilityRec& r = m.Facilities[f];
    r.MapKey = i * 100;
    r.X = static_cast<float>(ext.x0 + ext.width * draw.Unit());
    r.Y = static_cast<float>(ext.y0 + ext.height * draw.Unit());
    r.SalesArea = static_cast<int32_t>(draw.Range(15000, 60000));
    r.TotalArea = static_cast<int32_t>(r.SalesArea * draw.Range(1.2, 1.5));
    r.Image = static_cast<float>(draw.Range(60, 140));
    r.Curve = static_cast<float>(draw.Range(10, 30));
    r.Radius = draw.Chance(0.5) ? static_cast<float>(draw.Range(3, 8)) : 0.0f;
    r.DrawPct = static_cast<float>(draw.Range(2, 15));
    r.BaseDraw = r.DrawPct;
    // Four in five facilities are class 1; the rest are split between classes 2 and 3.
    r.StoreClass = static_cast<int16_t>(draw.Chance(0.8) ? 1 : 2 + draw.Int(2));
    // The first chain is the most common, as a study's own chain tends to be.
    int chain = draw.Chance(0.4) ? 0 : draw.Int(chains);
    // Letters repeat after 26 chains: chain 27 is named "Chain B" like chain 1. Sister pairs are
    // matched by this text, so such chains count as one there.
    std::string chainName = "Chain " + std::string(1, static_cast<char>('A' + chain % 26));
    r.Name.set(chainName + " " + std::to_string(i));
    m.FacilityTexts[f].Chain.set(chainName);
    m.FacilityTexts[f].City.set("Generated");
    // Follows the header's SizeBasis, which SetHeader sets to 1, so generated markets use the
    // sales area.
    m.FacilitySize[f] = static_cast<float>(m.Header.SizeBasis == 1 ? r.SalesArea : r.TotalArea);
    m.ClosedFlag[f] = draw.Chance(spec.closedShare);
  }
}

// Observed volumes: three quarters of the market's demand, shared by size and image with noise.
void SetVolumes(Model& m, const MarketSpec& spec, Draw& draw) {
  // Sums population times Pce, less the FloatPct share: 2000 people at 100 with 10 % float add
  // 180000.
  double demand = 0;
  for (int i = 1; i <= spec.sectors; ++i) {
    const SectorRec& r = m.Sectors[static_cast<size_t>(i)];
    demand += static_cast<double>(r.CurrentPop) * r.Pce * (100 - r.FloatPct) / 100;
  }
  std::vector<double> weight(static_cast<size_t>(spec.facilities));
  double total = 0;
  for (int i = 1; i <= spec.facilities; ++i) {
    auto f = static_cast<size_t>(i);
    // Closed facilities get a weight like the others, so they take a share of the volume too.
    weight[f - 1] = m.FacilitySize[f] * m.Facilities[f].Image * draw.Range(0.5, 1.5);
    total += weight[f - 1];
  }
  for (int i = 1; i <= spec.facilities; ++i) {
    auto f = static_cast<size_t>(i);
    // The weights are divided by their total, so the volumes add up to 0.75 of demand. A facility
    // with a quarter of the weight in a market of 1000000 gets 187500. Without facilities this
    // loop does not run, and the zero total is never a divisor.
    m.Facilities[f].ObservedVolume = static_cast<float>(0.75 * demand * weight[f - 1] / total);
  }
}

// A direction drawn without trigonometry, whose results differ between libraries.
void UnitVector(Draw& draw, double& ux, double& uy) {
  // Draws points in a square and keeps those between radius 0.1 and 1. Dropping the corners makes
  // every direction equally likely, and dropping the centre avoids dividing by a length near zero.
  // The number of draws varies with the rejections.
  for (;;) {
    double x = draw.Range(-1, 1);
    double y = draw.Range(-1, 1);
    double r2 = x * x + y * y;
    if (r2 > 1 || r2 < 0.01) continue;
    double r = std::sqrt(r2);
    ux = x / r;
    uy = y / r;
    return;
  }
}

void MakeBarriers(Model& m, const MarketSpec& spec, const Extent& ext, Draw& draw) {
  // The shorter side sets the scale. In a planar market, 45 miles with a barrierLength of 0.5 and
  // a draw of 0.4 gives a half length of 9, a barrier 18 miles long. The centre stays off the
  // outer tenth of the area, but the ends may reach beyond it.
  const double span = std::min(ext.width, ext.height);
  for (int i = 1; i <= spec.barriers; ++i) {
    BarrierRec& b = m.Barriers[static_cast<size_t>(i)];
    b.BarrierKey = i * 100;
    double cx = ext.x0 + ext.width * draw.Range(0.1, 0.9);
    double cy = ext.y0 + ext.height * draw.Range(0.1, 0.9);
    double ux, uy;
    UnitVector(draw, ux, uy);
    double half = span * spec.barrierLength * draw.Range(0.2, 0.8);
    b.X1 = static_cast<float>(cx - half * ux);
    b.Y1 = static_cast<float>(cy - half * uy);
    b.X2 = static_cast<float>(cx + half * ux);
    b.Y2 = static_cast<float>(cy + half * uy);
    if (draw.Chance(spec.crosspointShare)) {
      int n = 1 + draw.Int(10);
      b.CrossCount = static_cast<int16_t>(n);
      for (int k = 1; k <= n; ++k) {
        // Bridges along the barrier, a little off its line.
        double t = (k - draw.Range(0.2, 0.8)) / n;
        double off = half * draw.Range(-0.04, 0.04);
        // t runs from 0 at the first end to 1 at the second, and 2 * t - 1 turns it into -1 to 1
        // half lengths from the centre. Crossing k falls in the kth of n equal stretches: with n =
        // 4 the first has t between 0.05 and 0.2. The crossings are therefore in order along the
        // barrier. (-uy, ux) is the direction at right angles, used for the small offset.
        b.CrossX[static_cast<size_t>(k)] = static_cast<float>(cx + (2 * t - 1) * half * ux - off * uy);
        b.CrossY[static_cast<size_t>(k)] = static_cast<float>(cy + (2 * t - 1) * half * uy + off * ux);
      }
    }
    if (draw.Chance(spec.weightedShare)) {
      b.Weight1 = static_cast<float>(draw.Range(0.5, 3));
      b.Weight2 = static_cast<float>(draw.Range(0.5, 3));
      // Puts the side point 0.3 half lengths from the centre at right angles to the barrier, on
      // either side with equal chance, so it never lies on the line itself.
      double side = half * (draw.Chance(0.5) ? 0.3 : -0.3);
      b.SideX = static_cast<float>(cx - side * uy);
      b.SideY = static_cast<float>(cy + side * ux);
    }
    b.Description.set("Barrier " + std::to_string(i));
  }
}

// Pairs of the same chain, nearest first, each facility in one pair at most.
void MakeSisterPairs(Model& m, const MarketSpec& spec, Draw& draw) {
  int16_t count = 0;
  // May yield fewer pairs than the spec asks for, when the chains run out of free facilities. The
  // header's count is therefore taken from the pairs written, while MaxSisterPairs keeps the
  // number requested.
  for (const auto& [b, c] : PickSisterPairs(m, spec.facilities, spec.sisterPairs)) {
    ++count;
    SisterPair& p = m.SisterPairs[static_cast<size_t>(count)];
    p.PairKey = int32_t{count} * 100;
    p.Facility1Key = m.Facilities[static_cast<size_t>(b)].MapKey;
    p.Facility2Key = m.Facilities[static_cast<size_t>(c)].MapKey;
    p.Strength1 = static_cast<float>(draw.Range(1, 2));
    p.Strength2 = static_cast<float>(draw.Range(1, 2));
  }
  m.Header.SisterPairCount = count;
}

// Survey k is of facility k, round the facilities again when there are more surveys. Its rows
// name random sectors that have demand (a survey of a sector without it stops the survey
// reports); a sector may come twice, as in surveys typed by hand. Drawn from a stream of their
// own, so a market without surveys is the one the seed always gave.
void MakeSurveys(Model& m, const MarketSpec& spec) {
  const int facilities = m.Header.FacilityCount, sectors = m.Header.SectorCount;
  if (spec.surveys <= 0 || facilities < 1 || sectors < 1) return;
  Draw draw(spec.seed ^ 0x5eed5u);
  std::vector<int32_t> keys;
  for (int j = 1; j <= sectors; ++j) {
    const SectorRec& sec = m.Sectors[static_cast<size_t>(j)];
    if (sec.CurrentPop >= 1 && sec.Pce >= 0.01f) keys.push_back(sec.MapKey);
  }
  if (keys.empty()) return;
  const int rows = std::clamp<int>(spec.surveyRows, 0, kMaxSurveyRows);
  for (int k = 1; k <= spec.surveys; ++k) {
    SurveyRec& survey = m.Surveys[static_cast<size_t>(k)];
    // With 10 facilities, survey 10 is of facility 10 and survey 11 of facility 1 again.
    survey.FacilityKey = m.Facilities[static_cast<size_t>((k - 1) % facilities + 1)].MapKey;
    survey.ColumnCount = 3;
    survey.RowCount = static_cast<int16_t>(rows);
    for (int r = 1; r <= rows; ++r) {
      SurveyRow& row = survey.Rows[static_cast<size_t>(r)];
      row.SectorKey = keys[static_cast<size_t>(draw.Int(static_cast<int>(keys.size())))];
      row.Customers = static_cast<float>(1 + draw.Int(200));
      row.AvgPurchase = static_cast<float>(draw.Range(5, 60));
    }
  }
}

// FNV-1a: xor a byte, then multiply. The running value comes in and goes out, so calls chain and
// their order affects the result.
uint64_t Fnv(uint64_t h, const uint8_t* p, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    h ^= p[i];
    h *= 0x100000001b3ULL;
  }
  return h;
}

template <class Rec>
uint64_t FnvRecord(uint64_t h, const Rec& r) {
  // Hashes the encoded record instead of the struct's memory, where padding bytes could differ
  // between runs.
  auto bytes = EncodeRecord(r);
  return Fnv(h, bytes.data(), bytes.size());
}

uint64_t FnvFloat(uint64_t h, float v) {
  uint8_t b[4];
  std::memcpy(b, &v, 4);  // little-endian on every machine the program builds for
  return Fnv(h, b, 4);
}

}  // namespace

// Replaces the session's model and calculation state. The header must be set before the lifestyle
// dimensions, which are derived from it, and the arrays sized before anything is filled in.
// Volumes need the sectors' demand and the facilities' size and image, and sister pairs need the
// chain names and coordinates.
void GenerateMarket(const MarketSpec& spec, Session& s) {
  s.model = Model{};
  s.calc = CalcState{};
  Model& m = s.model;
  SetHeader(m.Header, spec);
  SetLifestyleDims(m.Lifestyle, m.Header);
  RedimModel(s);
  m.LifestyleWeights.fill(100);

  Draw draw(spec.seed);
  const Extent ext = ExtentOf(spec.latLong);
  MakeSectors(m, spec, ext, draw);
  MakeFacilities(m, spec, ext, draw);
  SetVolumes(m, spec, draw);
  MakeBarriers(m, spec, ext, draw);
  MakeSisterPairs(m, spec, draw);
  // Needs the finished pairs and their count.
  if (m.Header.SisterPairCount > 0) BuildSisBarriers(m, s.calc);
  MakeSurveys(m, spec);
  s.calc.DistancesCalculated = false;
  s.calc.PullCalculated = false;
  s.calc.MarketCalculated = false;
  // MakeSectors has already given every sector its CurrentPop.
  s.calc.CurPopCalculated = true;
  s.run.ModelKind = "Balance";
}

namespace {

struct NearPair {
  double d2;
  int b, c;  // b < c
};

bool Nearer(const NearPair& x, const NearPair& y) {
  // Ties in distance are settled by facility numbers, so no two different pairs compare equal.
  // std::sort, which is not stable, then gives the same order with any library and from any
  // starting order.
  if (x.d2 != y.d2) return x.d2 < y.d2;
  return x.b != y.b ? x.b < y.b : x.c < y.c;
}

double Distance2(const Model& m, int b, int c) {
  const FacilityRec& fb = m.Facilities[static_cast<size_t>(b)];
  const FacilityRec& fc = m.Facilities[static_cast<size_t>(c)];
  // Widened to double before subtracting, so the difference is not rounded to a float. The
  // distance stays squared, which orders pairs the same way without a root, and is in coordinate
  // units: degrees in a latitude/longitude market.
  const double dx = double{fb.X} - fc.X;
  const double dy = double{fb.Y} - fc.Y;
  return dx * dx + dy * dy;
}

// Takes pairs nearest first while both facilities are free; true when `pairs` were taken.
bool TakeNearest(std::vector<NearPair>& near, int facilities, int pairs, std::vector<std::pair<int, int>>& out) {
  std::sort(near.begin(), near.end(), Nearer);
  std::vector<bool> taken(static_cast<size_t>(facilities) + 1);
  out.clear();
  // Given pairs 1-2, 2-3 and 3-4 in order of distance, it takes 1-2, skips 2-3 because 2 is taken,
  // and takes 3-4.
  for (const NearPair& n : near) {
    if (static_cast<int>(out.size()) >= pairs) break;
    if (taken[static_cast<size_t>(n.b)] || taken[static_cast<size_t>(n.c)]) continue;
    taken[static_cast<size_t>(n.b)] = taken[static_cast<size_t>(n.c)] = true;
    out.emplace_back(n.b, n.c);
  }
  return static_cast<int>(out.size()) >= pairs;
}

}  // namespace

// The plain form of PickSisterPairs, with the same picks. It compares every two facilities, 499500
// comparisons for 1000 of them, so its time grows with the square of their number.
std::vector<std::pair<int, int>> PickSisterPairsByListing(const Model& m, int facilities, int pairs) {
  std::vector<NearPair> near;
  for (int b = 1; b <= facilities; ++b)
    for (int c = b + 1; c <= facilities; ++c)
      if (m.FacilityTexts[static_cast<size_t>(b)].Chain == m.FacilityTexts[static_cast<size_t>(c)].Chain)
        near.push_back(NearPair{Distance2(m, b, c), b, c});
  std::vector<std::pair<int, int>> out;
  TakeNearest(near, facilities, pairs, out);
  return out;
}

// The nearest pairs are the first of the sorted list, so only the pairs closer than a radius are
// listed (from a grid of cells that wide, each chain apart); when the picks run out before
// `pairs`, the radius doubles. The picks are those of the whole list, whose prefix this is.
std::vector<std::pair<int, int>> PickSisterPairs(const Model& m, int facilities, int pairs) {
  std::vector<std::pair<int, int>> out;
  if (pairs <= 0 || facilities < 2) return out;
  std::map<std::array<uint8_t, 16>, std::vector<int>> chains;
  double minX = m.Facilities[1].X, maxX = minX, minY = m.Facilities[1].Y, maxY = minY;
  for (int f = 1; f <= facilities; ++f) {
    const FacilityRec& r = m.Facilities[static_cast<size_t>(f)];
    // Grouped by the bytes of the chain text, so a pair can only form within one chain.
    chains[m.FacilityTexts[static_cast<size_t>(f)].Chain.bytes()].push_back(f);
    minX = std::min<double>(minX, r.X);
    maxX = std::max<double>(maxX, r.X);
    minY = std::min<double>(minY, r.Y);
    maxY = std::max<double>(maxY, r.Y);
  }
  const double width = maxX - minX, height = maxY - minY;
  const double diagonal2 = width * width + height * height;
  // Starts with about one facility per cell: 60 by 45 with 1000 facilities gives a width of about
  // 1.64. If all lie on a horizontal or vertical line the area is 0 and the longer side is used;
  // if all share one point the width is 1. It must be above 0, as the coordinates are divided by
  // it and doubling 0 would never widen the search.
  double cell = std::sqrt(width * height / facilities);
  if (!(cell > 0)) cell = std::max(width, height) / facilities;
  if (!(cell > 0)) cell = 1;
  std::vector<NearPair> near;
  std::unordered_map<uint64_t, std::vector<int>> grid;
  for (;;) {
    const double radius2 = cell * cell;
    // A cell as wide as the diagonal puts all facilities in neighbouring cells, so this round
    // lists every pair of each chain. It is the last round, which ends the loop even when there
    // are too few pairs.
    const bool everyPair = radius2 >= diagonal2;
    near.clear();
    for (const auto& [chain, members] : chains) {
      grid.clear();
      for (int c : members) {
        const FacilityRec& r = m.Facilities[static_cast<size_t>(c)];
        // Two facilities no further apart than the cell width differ by at most one cell each way,
        // so the nine cells searched below hold every partner within the radius.
        const auto cx = static_cast<int64_t>(std::floor((r.X - minX) / cell));
        const auto cy = static_cast<int64_t>(std::floor((r.Y - minY) / cell));
        for (int64_t dx = -1; dx <= 1; ++dx)
          for (int64_t dy = -1; dy <= 1; ++dy) {
            // The column fills the upper 32 bits and the row the lower 32. A neighbour at -1 wraps
            // to a key that no facility is stored under, so edge cells need no special case.
            const auto it = grid.find(static_cast<uint64_t>(cx + dx) << 32 ^ static_cast<uint32_t>(cy + dy));
            if (it == grid.end()) continue;
            for (int b : it->second) {
              const double d2 = Distance2(m, b, c);
              if (everyPair || d2 <= radius2) near.push_back(NearPair{d2, std::min(b, c), std::max(b, c)});
            }
          }
        // Added only after its own search, so a facility is never paired with itself and each pair
        // is listed once.
        grid[static_cast<uint64_t>(cx) << 32 ^ static_cast<uint32_t>(cy)].push_back(c);
      }
    }
    // Enough picks from the pairs within the radius are final, since any unlisted pair is farther
    // apart than all of them. Otherwise the next round starts afresh with cells twice as wide.
    if (TakeNearest(near, facilities, pairs, out) || everyPair) return out;
    cell *= 2;
  }
}

// Equal sums mean equal headers, facilities, sectors, barriers and sister pairs, barring a
// collision. Surveys and lifestyle weights are not hashed; of the surveys only the header's counts
// take part.
uint64_t MarketChecksum(const Session& s) {
  const Model& m = s.model;
  const ModelHeader& h = m.Header;
  uint64_t x = 0xcbf29ce484222325ULL;
  x = FnvRecord(x, h);
  for (int i = 1; i <= h.FacilityCount; ++i) {
    auto f = static_cast<size_t>(i);
    x = FnvRecord(x, m.Facilities[f]);
    x = FnvRecord(x, m.FacilityTexts[f]);
    x = FnvFloat(x, m.FacilitySize[f]);
    // The two flags are turned into bytes of 0 or 1 so that they can be hashed like the rest.
    uint8_t flags[2] = {static_cast<uint8_t>(m.ClosedFlag[f]), static_cast<uint8_t>(m.SisterMember[f])};
    x = Fnv(x, flags, 2);
  }
  for (int i = 1; i <= h.SectorCount; ++i) {
    auto sec = static_cast<size_t>(i);
    x = FnvRecord(x, m.Sectors[sec]);
    x = FnvRecord(x, m.SectorDemos[sec]);
  }
  for (int i = 1; i <= h.BarrierCount; ++i) x = FnvRecord(x, m.Barriers[static_cast<size_t>(i)]);
  for (int i = 1; i <= h.SisterPairCount; ++i) {
    x = FnvRecord(x, m.SisterPairs[static_cast<size_t>(i)]);
    x = FnvRecord(x, m.SisterBarriers[static_cast<size_t>(i)]);
  }
  return x;
}

}  // namespace tavri
