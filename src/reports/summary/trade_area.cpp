/*
 * Supplies report code with facility sizes, image ranks and a test for points within a radius. The
 * size and rank vectors start at 0 while the model's arrays are read from 1, so facility f stands
 * at f - 1. Of these functions, only RankByImageIfUnranked writes to the model.
 */
#include "reports/summary/trade_area.h"

#include <cmath>
#include <limits>

#include "calc/geometry.h"
#include "calc/ipa.h"
#include "grids/facility_grid.h"
#include "grids/grid_write_back.h"
#include "session/session.h"

namespace tavri {

bool TotalAreaOverride(const Model& m, const SysSettings& settings) {
  return m.Header.SizeBasis == 1 && settings.CorvellReportOption != 0;
}

std::vector<float> ReportSizes(const Model& m, const SysSettings& settings) {
  const size_t n = FacilitiesInUse(m);
  const bool total = TotalAreaOverride(m, settings);
  std::vector<float> sizes(n);
  for (size_t f = 1; f <= n; ++f) {
    if (total) {
      sizes[f - 1] = static_cast<float>(m.Facilities[f].TotalArea);
    } else {
      sizes[f - 1] = f <= m.FacilitySize.size() ? m.FacilitySize[f] : 0.0f;
    }
  }
  return sizes;
}

std::vector<int16_t> ImageRanks(const Model& m) {
  const std::vector<size_t> order = ImageOrder(m);
  std::vector<int16_t> ranks(order.size());
  // An order of 3, 1, 2 gives facility 3 rank 1, facility 1 rank 2 and facility 2 rank 3.
  for (size_t t = 0; t < order.size(); ++t) ranks[order[t] - 1] = static_cast<int16_t>(t + 1);
  return ranks;
}

bool RankByImageIfUnranked(Session& s, Sheet& spfacil1) {
  Model& m = s.model;
  // The first facility's rank stands for all of them: a nonzero one keeps every stored rank.
  if (FacilitiesInUse(m) == 0 || m.Facilities[1].ImageRank != 0) return false;
  const std::vector<int16_t> ranks = ImageRanks(m);
  for (size_t f = 1; f <= ranks.size(); ++f) m.Facilities[f].ImageRank = ranks[f - 1];
  WriteFacilityColumn(s, spfacil1, kFacRankCol, [&](int f) {
    return f >= 1 && static_cast<size_t>(f) <= ranks.size() ? ranks[static_cast<size_t>(f) - 1] : 0.0;
  });
  return true;
}

namespace {

// Statute miles in a degree of latitude at the equator, the least of the distance tables.
constexpr double kShortestLatDegree = 68.703;

}  // namespace

// The latitude limit is widened by a billionth so that rounding does not drop a point on the rim.
// Without a positive map scale, or with a negative radius, it is infinite, which turns the
// shortcut off.
TradeAreaCircle::TradeAreaCircle(const ModelHeader& h, double x0, double y0, double radius)
    : latLong_(h.Coordinates == kCoordinatesLatLong),
      mapScale_(h.MapScale),
      x0_(x0),
      y0_(y0),
      radius_(radius),
      maxLatDelta_(h.MapScale > 0 && radius >= 0 ? radius / h.MapScale / kShortestLatDegree * (1 + 1e-9)
                                                 : std::numeric_limits<double>::infinity()) {}

bool TradeAreaCircle::Inside(double x, double y, Notices& notices) const {
  double d;
  if (latLong_) {
    // The tables end at 90 degrees: such a pair has no distance, so it is not counted.
    if (!(std::fabs((y0_ + y) / 2) <= 90)) {
      // The negated test also sends a NaN latitude here.
      AddNoticeOnce(notices, Notice(kLatitudeNotice));
      return false;
    }
    // Spares the distance calculation for points too far north or south.
    if (std::fabs(y - y0_) > maxLatDelta_) return false;
    d = CalcDistMiles(y0_, y, x0_, x, notices);
  } else {
    const double dx = x0_ - x;
    const double dy = y0_ - y;
    d = std::sqrt(dx * dx + dy * dy);
  }
  return d * mapScale_ <= radius_;
}

}  // namespace tavri
