#include "reports/multiloc/multi_location.h"

#include "reports/multiloc/multi_loc_state.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>

#include "base/codec.h"
#include "base/file_helpers.h"
#include "base/number_format.h"
#include "base/numeric_text.h"
#include "base/progress_steps.h"
#include "base/runtime_error.h"
#include "base/sheet.h"
#include "base/worker_pool.h"
#include "calc/barrier_miles.h"
#include "calc/barrier_route.h"
#include "calc/calc_state.h"
#include "calc/distance_matrix.h"
#include "calc/geometry.h"
#include "calc/market_calc.h"
#include "calc/pull_kernel.h"
#include "grids/facility_grid.h"
#include "grids/main_grids.h"
#include "model/lifestyle.h"
#include "reports/prepare_report.h"
#include "reports/report_context.h"
#include "reports/report_sheet.h"
#include "session/session.h"

namespace tavri {

namespace {

constexpr int kFirstDataRow = 8;
// Points whose routes are measured together, as the facilities of one tile pass.
constexpr size_t kPointsPerChunk = 16;
// Chunks handed to the pool between two yields to the window.
constexpr size_t kChunksPerYield = 64;

std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

// What one run searches with, fixed before the test facility is added.
struct Plan {
  const MultiLocState* ml = nullptr;
  std::vector<int> exclusion;
  std::vector<int> curveRefs;  // empty: no curve group
  std::vector<int> imageRefs;  // empty: no image group
  bool curveGroup = false;
  bool imageGroup = false;
  bool drawGroup = false;
  int realCount = 0;  // facilities before the test facility
  int slot = 0;       // the test facility
  float left = 0, top = 0, right = 0, bottom = 0;
  float stepEast = 0, stepSouth = 0;
  int n = 0;
};

int Columns(const Plan& p) { return 5 + (p.curveGroup ? 4 : 0) + (p.imageGroup ? 4 : 0) + (p.drawGroup ? 3 : 0); }
int ImageColumn(const Plan& p) { return p.curveGroup ? 10 : 6; }
int DrawColumn(const Plan& p) { return 6 + (p.curveGroup ? 4 : 0) + (p.imageGroup ? 4 : 0); }

// The open facilities of a chain, compared trimmed and in upper case; every open one for chain 0.
std::vector<int> ChainMembers(const Session& s, const MultiLocState& ml, int choice, std::string& name) {
  const Model& m = s.model;
  const size_t n = FacilitiesInUse(m);
  std::vector<int> out;
  if (choice == 0) {
    name = "any chain name";
    for (size_t f = 1; f <= n; ++f)
      if (!m.ClosedFlag[f]) out.push_back(static_cast<int>(f));
    return out;
  }
  const std::vector<std::string>& names = ml.chains.groups.names;
  name = static_cast<size_t>(choice) <= names.size() ? Upper(ChainName(names[static_cast<size_t>(choice) - 1])) : "";
  for (size_t f = 1; f <= n && f <= m.FacilityTexts.size(); ++f) {
    if (!m.ClosedFlag[f] && Upper(ChainName(m.FacilityTexts[f].Chain.str())) == name)
      out.push_back(static_cast<int>(f));
  }
  return out;
}

// A map key that no facility, override row or sister pair holds, so that nothing of the model
// applies to the test facility but its own fields.
int32_t FreeKey(const Model& m) {
  std::set<int32_t> held;
  for (size_t f = 1; f <= FacilitiesInUse(m); ++f) held.insert(m.Facilities[f].MapKey);
  auto rows = [&](const Vec1<OverrideRec>& list) {
    for (size_t i = 1; i <= list.size(); ++i) held.insert(list[i].FacilityKey);
  };
  rows(m.CurveOverrides);
  rows(m.ImageOverrides);
  rows(m.RadiusOverrides);
  for (size_t i = 1; i <= m.SisterPairs.size(); ++i) {
    held.insert(m.SisterPairs[i].Facility1Key);
    held.insert(m.SisterPairs[i].Facility2Key);
  }
  int32_t key = std::numeric_limits<int32_t>::max();
  while (held.count(key) != 0) --key;
  return key;
}

// Lowers the facility count again and marks the distances stale, however the run ends.
class TestSlot {
 public:
  explicit TestSlot(Session& s) : s_(s) {}
  ~TestSlot() {
    Remove();
    s_.calc.DistancesCalculated = false;
  }
  TestSlot(const TestSlot&) = delete;
  TestSlot& operator=(const TestSlot&) = delete;
  void Add() {
    ++s_.model.Header.FacilityCount;
    added_ = true;
  }
  void Remove() {
    if (added_) --s_.model.Header.FacilityCount;
    added_ = false;
  }

 private:
  Session& s_;
  bool added_ = false;
};

// The straight distance between two points in the model's unit.
double Straight(const ModelHeader& h, double x1, double y1, double x2, double y2, Notices& notices) {
  return DistanceInUnits(h, x1, y1, x2, y2, notices);
}

// The references of a point and the test facility's curve, image and draw there.
void SetUpPoint(const Session& s, const Plan& plan, SitePoint& pt, Notices& notices) {
  const Model& m = s.model;
  const ModelHeader& h = m.Header;
  const MultiLocParams& p = plan.ml->params;
  pt.testCurve = p.TestCurve;
  pt.testImage = p.TestImage;
  pt.draw = p.TestDraw;
  auto closest = [&](const std::vector<int>& list) {
    int best = 0;
    double bestD = 0;
    for (int f : list) {
      const FacilityRec& r = m.Facilities[static_cast<size_t>(f)];
      const double d = Straight(h, r.X, r.Y, pt.x, pt.y, notices);
      if (best == 0 || d <= bestD) {
        best = f;
        bestD = d;
      }
    }
    return best;
  };
  if (plan.curveGroup) {
    pt.curveRef = closest(plan.curveRefs);
    pt.testCurve = m.Facilities[static_cast<size_t>(pt.curveRef)].Curve + p.CurveAddend;
  }
  if (plan.imageGroup) {
    pt.imageRef = closest(plan.imageRefs);
    pt.testImage = m.Facilities[static_cast<size_t>(pt.imageRef)].Image + p.ImageAddend;
  }
  if (plan.drawGroup) {
    double bestD = 0;
    for (int f = 1; f <= plan.realCount; ++f) {
      if (m.ClosedFlag[static_cast<size_t>(f)]) continue;
      const FacilityRec& r = m.Facilities[static_cast<size_t>(f)];
      const double d = Straight(h, r.X, r.Y, pt.x, pt.y, notices);
      if (pt.drawRef == 0 || d < bestD) {
        pt.drawRef = f;
        bestD = d;
      }
    }
    pt.draw = pt.drawRef != 0 ? m.Facilities[static_cast<size_t>(pt.drawRef)].DrawPct : 0.0f;
  }
}

void SetVolume(SitePoint& pt, float facilityVolume) {
  pt.hasVolume = pt.draw > 0.0f;
  pt.volume = pt.hasVolume ? static_cast<double>(facilityVolume) / (static_cast<double>(pt.draw) / 100.0) : 0.0;
}

// The whole market recalculated at every point, as the engine does it.
void EvaluateLiteral(Session& s, Ui& ui, WorkerPool& pool, const Plan& plan, std::vector<SitePoint>& points) {
  Model& m = s.model;
  CalcState& c = s.calc;
  const size_t slot = static_cast<size_t>(plan.slot);
  const size_t sectors = SectorsInUse(m);
  Notices notices;
  // A point a step; a cancel leaves the model as the search's end does (TestSlot).
  ProgressSteps steps(ui, static_cast<int64_t>(points.size()));
  for (SitePoint& pt : points) {
    SetUpPoint(s, plan, pt, notices);
    FacilityRec& t = m.Facilities[slot];
    t.X = pt.x;
    t.Y = pt.y;
    t.Curve = pt.testCurve;
    t.Image = pt.testImage;
    t.DrawPct = pt.draw;
    c.DistancesCalculated = true;
    for (size_t i = 1; i <= sectors; ++i) {
      c.DistanceMatrix(slot, i) = static_cast<float>(
          CalcBarrierDistCached(m, c, pt.x, pt.y, m.Sectors[i].X, m.Sectors[i].Y, plan.slot, notices));
    }
    c.PullCalculated = false;
    CalcAllPullQuiet(m, c, ui, pool);
    CalcMarket(m, c, s.run, ui, pool);
    SetVolume(pt, c.FacilityVolume[slot]);
    steps.Advance();
  }
}

// Only the test facility's routes and pulls per point, over the base the real facilities leave.
void EvaluateIncremental(Session& s, Ui& ui, WorkerPool& pool, const Plan& plan, std::vector<SitePoint>& points) {
  const Model& m = s.model;
  const CalcState& c = s.calc;
  const ModelHeader& h = m.Header;
  const MultiLocParams& p = plan.ml->params;
  const size_t sectors = SectorsInUse(m);
  if (points.empty()) return;

  Notices notices;
  const size_t barrierCount = std::min(BarriersInUse(m), c.BarrierMiles.size());
  const RouteMeter meter(m, c.DataBounds, std::span<const BarrierMilesRec>(c.BarrierMiles.raw(), barrierCount), notices,
                         pool.Path());
  std::vector<double> secX(sectors), secY(sectors);
  for (size_t i = 0; i < sectors; ++i) {
    const RouteMeter::Position q = meter.Convert(m.Sectors[i + 1].X, m.Sectors[i + 1].Y, notices);
    secX[i] = q.x;
    secY[i] = q.y;
  }
  // Per sector: the real facilities' total pull, the demand, the test facility's weight and the
  // sector's radius factor (0 when the facility's own radius applies).
  std::vector<float> base(sectors), demand(sectors), weight(sectors, 1.0f);
  std::vector<double> sectorRf(sectors, 0.0);
  for (size_t i = 0; i < sectors; ++i) {
    base[i] = c.TotalPull[i + 1];
    demand[i] = c.SectorDemand[i + 1];
    const float r = m.Sectors[i + 1].Radius;
    if (r >= 0.001f) sectorRf[i] = pull::RadiusFactor(r);
  }
  const size_t first = p.WeightsFirst > 0 ? static_cast<size_t>(p.WeightsFirst) : 0;
  const size_t second = p.WeightsSecond > 0 ? static_cast<size_t>(p.WeightsSecond) : 0;
  if (LifestyleSchemeOn(h.LifestyleScheme) && first * second > 0 &&
      m.LifestyleWeights.firstCount() * m.LifestyleWeights.secondCount() > 0 &&
      static_cast<size_t>(plan.slot) <= m.LifestyleWeights.facilities()) {
    const LifestyleWeightArray& w = m.LifestyleWeights;
    const Vec1<SegmentPair>& index = m.Lifestyle.SectorSegmentIndex;
    const int16_t* own = w.facility(static_cast<size_t>(plan.slot));
    for (size_t i = 0; i < sectors && i < index.size(); ++i) {
      const SegmentPair seg = index[i + 1];
      if (seg.first < 1 || static_cast<size_t>(seg.first) > w.firstCount() || seg.second < 1 ||
          static_cast<size_t>(seg.second) > w.secondCount())
        continue;
      weight[i] = pull::WeightFactor(
          own[static_cast<size_t>(seg.first - 1) * w.secondCount() + static_cast<size_t>(seg.second - 1)]);
    }
  }
  FacilityRec radiusRec;
  radiusRec.Radius = p.TestRadius;
  const double ownRf = pull::RadiusFactor(RadiusArgOf(m, radiusRec));
  const float ms = h.MapScale, df = h.DistanceFactor, maxd = PullCutoff(m);
  const float size = m.FacilitySize[static_cast<size_t>(plan.slot)];

  const size_t chunks = (points.size() + kPointsPerChunk - 1) / kPointsPerChunk;
  ProgressSteps steps(ui, static_cast<int64_t>(chunks));
  for (size_t from = 0; from < chunks; from += kChunksPerYield) {
    const size_t batch = std::min(kChunksPerYield, chunks - from);
    pool.Run(batch, [&](size_t b) {
      const size_t p0 = (from + b) * kPointsPerChunk;
      const size_t count = std::min(kPointsPerChunk, points.size() - p0);
      Notices local;
      RouteMeter::Scratch scratch;
      std::vector<float> dist(sectors * count);
      double px[kPointsPerChunk], py[kPointsPerChunk];
      for (size_t k = 0; k < count; ++k) {
        SitePoint& pt = points[p0 + k];
        SetUpPoint(s, plan, pt, local);
        const RouteMeter::Position q = meter.Convert(pt.x, pt.y, local);
        px[k] = q.x;
        py[k] = q.y;
      }
      float* rows[RouteMeter::kTile];
      for (size_t t0 = 0; t0 < sectors; t0 += RouteMeter::kTile) {
        const size_t n = std::min(RouteMeter::kTile, sectors - t0);
        for (size_t j = 0; j < n; ++j) rows[j] = dist.data() + (t0 + j) * count;
        meter.MeasureTile(px, py, plan.slot, count, secX.data() + t0, secY.data() + t0, n, rows, scratch);
      }
      for (size_t k = 0; k < count; ++k) {
        SitePoint& pt = points[p0 + k];
        FacilityRec look;
        look.Image = pt.testImage;
        const float image = look.Image >= 0.001f ? look.Image : 1.0f;
        const float a = pull::Attraction(h.AreaFactor, size, image);
        const double c4 = pull::CurveFactor(pt.testCurve);
        float volume = 0.0f;
        for (size_t i = 0; i < sectors; ++i) {
          const float d = pull::PullDistance(ms, dist[i * count + k], df);
          const float pull = pull::PairPull(weight[i], a, c4, d, sectorRf[i] > 0 ? sectorRf[i] : ownRf, maxd);
          const float total = base[i] + pull;
          if (pull::SectorSells(total, demand[i]))
            volume += pull::SectorSales(pull, static_cast<double>(total), static_cast<double>(demand[i]));
        }
        SetVolume(pt, volume);
      }
    });
    ui.Yield();
    steps.Advance(static_cast<int64_t>(batch));
  }
}

void ShowAll(Ui& ui, const Notices& notices) {
  if (!notices.empty()) ShowNotices(ui, notices);
}

// Readies the run: the preamble, a free slot for the test facility and the dialog. False when the
// report stops here; failed totals do not stop it.
bool AskForSearch(ReportContext& ctx) {
  Session& s = ctx.s;
  const Model& m = s.model;
  const ModelHeader& h = m.Header;
  MultiLocParams& p = s.multiLoc.params;
  if (!PrepareReport(ctx) && s.run.AbortFlag) return false;
  if (h.FacilityCount >= h.MaxFacilities) {
    ctx.ui.MsgBox(std::string(kNoTestSlot));
    return false;
  }
  s.run.ReportCode = "ML1";
  const SegmentPair dims = m.Lifestyle.LifestyleDims;
  p.WeightsFirst = std::max<int16_t>(dims.first, 0);
  p.WeightsSecond = std::max<int16_t>(dims.second, 0);
  p.TestWeights.assign(static_cast<size_t>(p.WeightsFirst) * static_cast<size_t>(p.WeightsSecond), 0);
  p.ExclusionDistance = -1;
  if (ctx.multiLocDialog) ctx.multiLocDialog();
  return p.ExclusionDistance >= 0;
}

// The exclusion facilities from the selection and the chains the curve and image are taken from.
// False, after saying so, when a chosen chain has no open facility.
bool ChooseReferences(ReportContext& ctx, Plan& plan) {
  Session& s = ctx.s;
  const MultiLocState& ml = s.multiLoc;
  const MultiLocParams& p = ml.params;
  plan.ml = &ml;
  plan.realCount = s.model.Header.FacilityCount;
  for (int i = 1; i <= s.selection.Count && static_cast<size_t>(i) <= s.selection.FacilityList.size(); ++i) {
    const int f = s.selection.FacilityList[static_cast<size_t>(i)];
    if (f >= 1 && f <= plan.realCount) plan.exclusion.push_back(f);
  }
  auto references = [&](int choice, std::vector<int>& list) {
    std::string name;
    list = ChainMembers(s, ml, choice, name);
    if (list.empty())
      ctx.ui.MsgBox("Facility chain name " + name + " not found", MsgStyle{}, std::string(kChainNotFoundTitle));
    return !list.empty();
  };
  // The groups the report's headings leave room for, though a chain then proves empty.
  plan.curveGroup = p.CurveChainChoice >= 0;
  plan.imageGroup = p.ImageChainChoice >= 1;
  plan.drawGroup = p.TestDraw == 0.0f;
  if (plan.curveGroup) {
    if (!references(p.CurveChainChoice, plan.curveRefs)) return false;
    // The shared selection keeps the curve references, as it always has after this report.
    s.selection.Count = static_cast<int16_t>(std::min(plan.curveRefs.size(), s.selection.FacilityList.size()));
    for (int i = 1; i <= s.selection.Count; ++i)
      s.selection.FacilityList[static_cast<size_t>(i)] =
          static_cast<int16_t>(plan.curveRefs[static_cast<size_t>(i) - 1]);
  }
  return !plan.imageGroup || references(p.ImageChainChoice, plan.imageRefs);
}

// Map units per mile along each axis.
struct UnitsPerMile {
  float eastWest = 0;
  float northSouth = 0;
};

// A distance of the dialog as its messages name it, in miles: as typed in a mile model.
std::string TypedMiles(const Session& s, const std::string& typed, float miles) {
  return s.model.Header.DistanceFactor == 1.0f ? Trim(typed) : GeneralNumber(miles);
}

std::string BorderText(const Session& s) {
  return TypedMiles(s, s.multiLoc.fields.txtBorExc, s.multiLoc.params.BorderDistance);
}

std::string MilesText(float miles) { return GeneralNumber(RoundHalfEven(static_cast<double>(miles) * 100.0) / 100.0); }

// The market's extent in miles and the search rectangle inside its border, left to the map as its
// view and width: its units per mile, or nothing once the stop has been said (locations that all
// coincide, a border that leaves no box or one beyond the latitudes the distances know).
std::optional<UnitsPerMile> PlaceSearchRectangle(ReportContext& ctx, Plan& plan) {
  Session& s = ctx.s;
  const Model& m = s.model;
  const ModelHeader& h = m.Header;
  const MultiLocParams& p = s.multiLoc.params;
  const ModelBounds b = GetModelBounds(m);
  s.calc.DataBounds = b;
  const bool latLong = h.Coordinates == kCoordinatesLatLong;
  const float spanX = std::fabs(b.MaxX - b.MinX), spanY = std::fabs(b.MaxY - b.MinY);
  float ewExtent = 0, nsExtent = 0;
  Notices latitude;
  if (latLong) {
    ewExtent = static_cast<float>((CalcDistMiles(b.MinY, b.MinY, b.MinX, b.MaxX, latitude) +
                                   CalcDistMiles(b.MaxY, b.MaxY, b.MinX, b.MaxX, latitude)) /
                                  2.0);
    nsExtent = static_cast<float>(CalcDistMiles(b.MinY, b.MaxY, b.MinX, b.MinX, latitude));
  } else {
    ewExtent = spanX * h.MapScale * h.DistanceFactor;
    nsExtent = spanY * h.MapScale * h.DistanceFactor;
  }
  if (latitude.empty() && ewExtent == 0.0f && nsExtent == 0.0f) {
    ctx.ui.MsgBox(std::string(kNoLocations));
    return std::nullopt;
  }
  // The search leaves the map its view and width, as the map windows read them.
  MapState& maps = s.maps;
  maps.MapWidth = std::max(ewExtent, nsExtent);
  // An axis without extent moves by one unit (one degree) per that unit's miles.
  auto unitMiles = [&](bool eastWest) -> float {
    if (!latLong) return h.MapScale * h.DistanceFactor;
    return eastWest ? static_cast<float>(CalcDistMiles(b.MinY, b.MinY, b.MinX, b.MinX + 1.0, latitude))
                    : static_cast<float>(CalcDistMiles(b.MinY, b.MinY + 1.0, b.MinX, b.MinX, latitude));
  };
  UnitsPerMile per;
  per.northSouth = nsExtent != 0.0f ? spanY / nsExtent : 1.0f / unitMiles(false);
  per.eastWest = ewExtent != 0.0f ? spanX / ewExtent : 1.0f / unitMiles(true);
  const float border = p.BorderDistance;
  plan.top = b.MaxY - border * per.northSouth;
  plan.bottom = b.MinY + 0.6f * border * per.northSouth;
  plan.right = b.MaxX - 0.6f * border * per.eastWest;
  plan.left = b.MinX + border * per.eastWest;
  // A border wider than the market turns the rectangle inside out; no point lies in it, and the map
  // keeps its view.
  if (!(plan.top >= plan.bottom && plan.right >= plan.left)) {
    ctx.ui.MsgBox("Border Exclusion Distance " + BorderText(s) + " mi. leaves no search area: the market is " +
                  MilesText(ewExtent) + " mi. east to west and " + MilesText(nsExtent) +
                  " mi. north to south, so the box inside its border is empty.");
    return std::nullopt;
  }
  if (latLong) {
    // Every point of the rectangle must lie within the latitudes the distances know.
    CalcDistMiles(b.MinY, plan.top, b.MinX, b.MinX, latitude);
    CalcDistMiles(b.MinY, plan.bottom, b.MinX, b.MinX, latitude);
    if (!latitude.empty()) {
      ctx.ui.MsgBox(border == 0.0f ? std::string(kLatitudeNotice)
                                   : "Border Exclusion Distance " + BorderText(s) +
                                         " mi. puts the search box beyond latitude 90 - check input");
      return std::nullopt;
    }
  }
  maps.View.Left = plan.left;
  maps.View.Top = plan.top;
  maps.View.Right = plan.right;
  maps.View.Bottom = plan.bottom;
  return per;
}

// The number of points per side and the steps between them; refused, with the least spacing that
// fits, before the test facility is added when the grid cannot fit the report.
bool SizeSearchGrid(ReportContext& ctx, Plan& plan, const UnitsPerMile& per) {
  const Session& s = ctx.s;
  const ModelHeader& h = s.model.Header;
  const MultiLocParams& p = s.multiLoc.params;
  const float mapWidth = s.maps.MapWidth;
  const double wanted = RoundHalfEven(static_cast<double>(mapWidth / p.SearchSpacing + 1.0f));
  if (!(wanted <= kMaxSearchPoints)) {
    const double least = std::ceil(static_cast<double>(mapWidth) / (kMaxSearchPoints - 0.5) /
                                       static_cast<double>(h.DistanceFactor) * 100.0 -
                                   1e-9) /
                         100.0;
    const std::string count =
        std::isfinite(wanted) && wanted < 1e15 ? std::to_string(static_cast<long long>(wanted)) : GeneralNumber(wanted);
    ctx.ui.MsgBox("Search Spacing Distance " + TypedMiles(s, s.multiLoc.fields.txtSpcDist, p.SearchSpacing) +
                  " mi. makes a search grid of " + count + " x " + count +
                  " points; at most 180 x 180 fit in the report.  Use a spacing distance of at least " +
                  GeneralNumber(least) + ".");
    return false;
  }
  plan.n = static_cast<int>(wanted);
  plan.stepEast = p.SearchSpacing * per.eastWest;
  plan.stepSouth = p.SearchSpacing * per.northSouth;
  return true;
}

// The test facility in the slot after the last facility, under a map key nothing else holds, with
// the dialog's fields and no pull yet.
void AddTestFacility(Session& s, Plan& plan, TestSlot& guard) {
  Model& m = s.model;
  const ModelHeader& h = m.Header;
  const MultiLocParams& p = s.multiLoc.params;
  const int32_t testKey = FreeKey(m);
  guard.Add();
  plan.slot = h.FacilityCount;
  const auto slot = static_cast<size_t>(plan.slot);
  ClearFacRec(m, plan.slot);
  if (slot <= m.SisterMember.size()) m.SisterMember[slot] = false;
  FacilityRec& test = m.Facilities[slot];
  test.MapKey = testKey;
  test.X = plan.left;
  test.Y = plan.top;
  test.Curve = p.TestCurve;
  test.Image = p.TestImage;
  test.Radius = p.TestRadius;
  test.DrawPct = p.TestDraw;
  m.FacilitySize[slot] = p.TestSize;
  m.ClosedFlag[slot] = false;
  if (LifestyleSchemeOn(h.LifestyleScheme) && slot <= m.LifestyleWeights.facilities()) {
    const size_t n = std::min(p.TestWeights.size(), m.LifestyleWeights.firstCount() * m.LifestyleWeights.secondCount());
    std::copy_n(p.TestWeights.begin(), n, m.LifestyleWeights.facility(slot));
  }
  const size_t sectors = SectorsInUse(m);
  for (size_t i = 1; i <= sectors; ++i) s.calc.PullMatrix(slot, i) = 0.0f;
}

// The report's frame: the test facility's fields and the search's distances above, the column
// headings of the fixed columns and of each reference group, and the cells' formats.
void BeginSearchSheet(ReportContext& ctx, const Plan& plan) {
  const Session& s = ctx.s;
  const ModelHeader& h = s.model.Header;
  const MultiLocParams& p = s.multiLoc.params;
  const MultiLocFields& fields = s.multiLoc.fields;
  Sheet& sheet = ctx.grids.spReport;
  const int maxRows = plan.n * plan.n + 7;
  ReportSheetSpec spec;
  spec.rows = maxRows + 1;
  spec.cols = Columns(plan);
  spec.frozenRows = plan.curveGroup || plan.imageGroup ? 6 : 0;
  spec.overflow = true;  // the centred title runs on over the empty cells beside it
  BeginReportSheet(sheet, ctx.window, spec);
  const VocabularyWords& words = s.run.Vocabulary;
  if (!plan.drawGroup) sheet.SetText(1, 3, "Draw=" + GeneralNumber(p.TestDraw));
  if (!plan.imageGroup) sheet.SetText(2, 3, "Image=" + GeneralNumber(p.TestImage));
  if (!plan.curveGroup) sheet.SetText(3, 3, "Curve=" + GeneralNumber(p.TestCurve));
  sheet.SetText(4, 3, "Radius=" + GeneralNumber(p.TestRadius));
  sheet.SetText(5, 3, "Size=" + GeneralNumber(p.TestSize) + " SqFt");
  sheet.SetText(1, 4, "Spacing = " + GeneralNumber(p.SearchSpacing) + " mi.");
  // Kilometre models show the distances in miles, as the unit says.
  const bool miles = h.DistanceFactor == 1.0f;
  sheet.SetText(2, 4, "Bor Size = " + (miles ? fields.txtBorExc : GeneralNumber(p.BorderDistance)) + " mi.");
  if (!Trim(fields.txtGrp).empty())
    sheet.SetText(3, 4, "Excl Dist = " + (miles ? fields.txtExcDist : GeneralNumber(p.ExclusionDistance)) + " mi.");
  const char* fixed[] = {"Map Key", "      Name", "Facility Volume", "Longitude", "Latitude"};
  for (int col = 1; col <= 5; ++col) sheet.SetText(col, 6, fixed[col - 1]);
  auto refGroup = [&](int at, const std::string& word, bool pair) {
    sheet.SetText(at, 6, "Ref MK ");
    sheet.SetText(at + 1, 6, " Ref Name");
    sheet.SetText(at + 2, 6, word);
    if (!pair) return;
    sheet.SetText(at + 3, 6, word);
    sheet.SetText(at + 2, 5, "Ref");
    sheet.SetText(at + 3, 5, "Test");
  };
  if (plan.curveGroup) refGroup(6, words.CurveWord, true);
  if (plan.imageGroup) refGroup(ImageColumn(plan), words.ImageWord, true);
  if (plan.drawGroup) refGroup(DrawColumn(plan), "Draw", false);
  const int valueDecimals = plan.curveGroup && plan.imageGroup ? 2 : 0;
  const int last = maxRows + 1;
  FormatDataBlock(sheet, 1, 1, kFirstDataRow, last, DataFormat::Number(0, false));
  FormatDataBlock(sheet, 2, 2, kFirstDataRow, last, DataFormat::Text(HAlign::Left));
  FormatDataBlock(sheet, 3, 3, kFirstDataRow, last, DataFormat::Number(0, true));
  FormatDataBlock(sheet, 4, 5, kFirstDataRow, last, DataFormat::Number(6, true));
  auto group = [&](int at, bool pair) {
    FormatDataBlock(sheet, at, at, kFirstDataRow, last, DataFormat::Text(HAlign::Right));
    FormatDataBlock(sheet, at + 1, at + 1, kFirstDataRow, last, DataFormat::Text(HAlign::Left));
    FormatDataBlock(sheet, at + 2, at + (pair ? 3 : 2), kFirstDataRow, last,
                    DataFormat::Number(pair ? valueDecimals : 0, false));
  };
  if (plan.curveGroup) group(6, true);
  if (plan.imageGroup) group(ImageColumn(plan), true);
  if (plan.drawGroup) group(DrawColumn(plan), false);
}

// The grid's points, west to east and north to south; points too close to an exclusion facility
// are left out.
std::vector<SitePoint> SearchPoints(const Model& m, const Plan& plan) {
  const ModelHeader& h = m.Header;
  const MultiLocParams& p = plan.ml->params;
  std::vector<SitePoint> points;
  Notices ignored;
  const bool exclude = p.ExclusionDistance > 0.0f && !plan.exclusion.empty();
  float y = plan.top;
  for (int i = 1; i <= plan.n; ++i) {
    float x = plan.left;
    for (int j = 1; j <= plan.n; ++j) {
      bool skip = false;
      for (size_t e = 0; exclude && e < plan.exclusion.size() && !skip; ++e) {
        const FacilityRec& r = m.Facilities[static_cast<size_t>(plan.exclusion[e])];
        skip = Straight(h, r.X, r.Y, x, y, ignored) * h.DistanceFactor < p.ExclusionDistance;
      }
      if (!skip) {
        SitePoint pt;
        pt.x = x;
        pt.y = y;
        points.push_back(pt);
      }
      x = x + plan.stepEast;
      if (x > plan.right) break;
    }
    y = y - plan.stepSouth;
    if (y < plan.bottom) break;
  }
  return points;
}

// One row per point, best volume first (points without a volume last, in search order), with the
// reference facilities of each group, then the widths, the exclusion group and the title.
void WriteSiteRows(ReportContext& ctx, const Plan& plan, std::vector<SitePoint>& points) {
  const Session& s = ctx.s;
  const Model& m = s.model;
  const MultiLocParams& p = s.multiLoc.params;
  Sheet& sheet = ctx.grids.spReport;
  const int last = kFirstDataRow - 1 + static_cast<int>(points.size());
  sheet.SetRowCount(std::max(last, kFirstDataRow - 1));
  std::stable_sort(points.begin(), points.end(), [](const SitePoint& a, const SitePoint& b2) {
    if (a.hasVolume != b2.hasVolume) return a.hasVolume;
    return a.hasVolume && a.volume > b2.volume;
  });
  const std::string name = "    " + std::string(kTestSiteName);
  for (size_t k = 0; k < points.size(); ++k) {
    const SitePoint& pt = points[k];
    const int r = kFirstDataRow + static_cast<int>(k);
    sheet.SetNumber(1, r, static_cast<double>(p.TransferStartKey) / 100.0 + static_cast<double>(k));
    sheet.SetText(2, r, name);
    if (pt.hasVolume) sheet.SetNumber(3, r, pt.volume);
    sheet.SetNumber(4, r, pt.x);
    sheet.SetNumber(5, r, pt.y);
    auto refCells = [&](int at, int ref) {
      if (ref == 0) return;
      const FacilityRec& rec = m.Facilities[static_cast<size_t>(ref)];
      sheet.SetText(at, r, FmtMapKey(rec.MapKey));
      sheet.SetText(at + 1, r, CutAtNul(rec.Name.str()));
    };
    if (plan.curveGroup) {
      refCells(6, pt.curveRef);
      sheet.SetNumber(8, r, m.Facilities[static_cast<size_t>(pt.curveRef)].Curve);
      sheet.SetNumber(9, r, pt.testCurve);
    }
    if (plan.imageGroup) {
      const int at = ImageColumn(plan);
      refCells(at, pt.imageRef);
      sheet.SetNumber(at + 2, r, m.Facilities[static_cast<size_t>(pt.imageRef)].Image);
      sheet.SetNumber(at + 3, r, pt.testImage);
    }
    if (plan.drawGroup && pt.drawRef != 0) {
      const int at = DrawColumn(plan);
      refCells(at, pt.drawRef);
      sheet.SetNumber(at + 2, r, pt.draw);
    }
  }
  FitWidthsToTexts(sheet, 1, Columns(plan), 0);
  const std::string group = Trim(s.multiLoc.fields.txtGrp);
  if (!group.empty()) sheet.SetText(4, 4, "Excl Grp = " + group);
  WriteCell(sheet, 3, 1, kMultiLocTitle, true, HAlign::Center);
}

// The best sites added to the facility table as closed test sites when the dialog asks for it, with
// map keys counted up from the start key by 100.
void TransferBestSites(ReportContext& ctx, const Plan& plan, const std::vector<SitePoint>& points) {
  Session& s = ctx.s;
  Ui& ui = ctx.ui;
  Model& m = s.model;
  ModelHeader& h = m.Header;
  const MultiLocParams& p = s.multiLoc.params;
  if (!p.AutoTransfer) return;
  const int k = std::min<int>(p.TransferMax, static_cast<int>(points.size()));
  if (k <= 0) return;
  if (h.FacilityCount + k > h.MaxFacilities) {
    ui.MsgBox("You must increase the maximum number of facilities to auto tranfer " + std::to_string(k) +
              " test sites");
    return;
  }
  Sheet& facGrid = ctx.grids.spfacil1;
  if (s.run.FacColumnSorted) {
    ResetFacSort(s, facGrid);
    s.run.FacColumnSorted = false;
    s.grid.FacGroupRows = 0;
  }
  const int32_t lastKey = h.FacilityCount > 0 ? m.Facilities[static_cast<size_t>(h.FacilityCount)].MapKey : 0;
  const bool schemeOn = LifestyleSchemeOn(h.LifestyleScheme);
  int32_t newKey = 0;
  for (int rank = 1; rank <= k; ++rank) {
    const SitePoint& pt = points[static_cast<size_t>(rank) - 1];
    ++h.FacilityCount;
    const auto f = static_cast<size_t>(h.FacilityCount);
    ClearFacRec(m, h.FacilityCount);
    if (f <= m.SisterMember.size()) m.SisterMember[f] = false;
    FacilityRec& site = m.Facilities[f];
    newKey = p.TransferStartKey + 100 * (rank - 1);
    site.MapKey = newKey;
    site.Y = pt.y;
    site.X = pt.x;
    site.Name.set(std::string(kTestSiteName));
    site.DrawPct = plan.drawGroup ? pt.draw : p.TestDraw;
    site.Image = plan.imageGroup ? pt.testImage : p.TestImage;
    site.Curve = plan.curveGroup ? pt.testCurve : p.TestCurve;
    site.Radius = p.TestRadius;
    const double area = RoundHalfEven(static_cast<double>(p.TestSize));
    const int32_t whole = area >= static_cast<double>(std::numeric_limits<int32_t>::max())
                              ? std::numeric_limits<int32_t>::max()
                              : static_cast<int32_t>(area);
    if (h.SizeBasis == 1) {
      site.SalesArea = whole;
    } else {
      site.TotalArea = whole;
    }
    m.FacilitySize[f] = p.TestSize;
    m.ClosedFlag[f] = true;
    if (f <= m.LifestyleWeights.facilities()) {
      int16_t* w = m.LifestyleWeights.facility(f);
      const size_t n = m.LifestyleWeights.firstCount() * m.LifestyleWeights.secondCount();
      // With the scheme off the sites take the neutral weight, so that the model stays valid
      // and switching the scheme on gives them their pull.
      if (schemeOn) {
        std::fill(w, w + n, int16_t{100});
        std::copy_n(p.TestWeights.begin(), std::min(n, p.TestWeights.size()), w);
      } else {
        std::fill(w, w + n, int16_t{100});
      }
    }
  }
  LoadFacGrid(s, facGrid, "Reg");
  if (newKey < lastKey) StoreFacGrid(s, facGrid, ctx.grids.spSister, ctx.window, ui);
}

}  // namespace

void MnuRptMultiLoc(ReportContext& ctx) {
  try {
    RunMultiLoc(ctx, SearchMethod::Incremental);
  } catch (const RuntimeError& e) {
    ctx.ui.MsgBox(ErrorMessage("mnuRptMultiLoc", e));
  }
}

void RunMultiLoc(ReportContext& ctx, SearchMethod method) {
  Session& s = ctx.s;
  Ui& ui = ctx.ui;
  Model& m = s.model;
  CalcState& c = s.calc;
  // Refused before its dialog is taken, the run has not begun: the Report tab stays as it was.
  if (!AskForSearch(ctx)) return;
  Plan plan;
  // Once OK is taken the Report tab is this run's: a stop said from here on leaves its headings
  // with no row, as a run whose every point is excluded does, never the report before it.
  auto stop = [&] {
    std::vector<SitePoint> none;
    BeginSearchSheet(ctx, plan);
    WriteSiteRows(ctx, plan, none);
  };
  if (!ChooseReferences(ctx, plan)) return stop();
  const std::optional<UnitsPerMile> per = PlaceSearchRectangle(ctx, plan);
  if (!per || !SizeSearchGrid(ctx, plan, *per)) return stop();

  // The real facilities' distances, pulls, total pull and demand made current once.
  if (!c.DistancesCalculated) ShowAll(ui, CalcDistances(m, c, ui, ctx.pool));
  CalcAllPullQuiet(m, c, ui, ctx.pool);
  ShowAll(ui, CalcMarket(m, c, s.run, ui, ctx.pool).notices);

  TestSlot guard(s);
  AddTestFacility(s, plan, guard);
  BeginSearchSheet(ctx, plan);
  // The barriers in working units for every route of the run.
  ShowAll(ui, CalcBarrierMiles(m, c));
  std::vector<SitePoint> points = SearchPoints(m, plan);
  if (method == SearchMethod::Literal) {
    EvaluateLiteral(s, ui, ctx.pool, plan, points);
  } else {
    EvaluateIncremental(s, ui, ctx.pool, plan, points);
  }
  guard.Remove();
  WriteSiteRows(ctx, plan, points);
  TransferBestSites(ctx, plan, points);
}

}  // namespace tavri
