#include "maps/sample_streets.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "calc/geometry.h"
#include "maps/street_file_writer.h"
#include "maps/street_layers.h"
#include "model/model.h"

namespace tavri {

namespace {

// Positions in unit coordinates over the model's extent (0..1 west to east, south to north).
struct Frame {
  double west = 0, south = 0, width = 1, height = 1;
  StreetVertex At(double u, double v) const {
    return {static_cast<float>(west + width * u), static_cast<float>(south + height * v)};
  }
};

// The barriers whose description starts with `prefix`, end to end, crosspoints included.
StreetPolyline AlongBarriers(const Model& m, const std::string& prefix) {
  StreetPolyline out;
  for (size_t i = 1; i <= BarriersInUse(m); ++i) {
    const BarrierRec& b = m.Barriers[i];
    if (b.Description.trimmed().rfind(prefix, 0) != 0) continue;
    if (out.empty()) out.push_back({b.X1, b.Y1});
    for (int16_t k = 1; k <= CrosspointsInUse(b.CrossCount); ++k)
      out.push_back({b.CrossX[static_cast<size_t>(k)], b.CrossY[static_cast<size_t>(k)]});
    out.push_back({b.X2, b.Y2});
  }
  return out;
}

// Straight streets every `step` across the frame, each cut into pieces of `piece` so that the
// grid has vertices where streets cross; `from` and `to` reach beyond the town.
std::vector<StreetPolyline> Grid(const Frame& f, double step, double from, double to, double wiggle) {
  std::vector<StreetPolyline> out;
  for (double a = step; a < 1 - step / 2; a += step) {
    StreetPolyline ns, ew;
    for (double t = from; t <= to + 1e-9; t += step) {
      const double w = wiggle * std::sin(t * 17 + a * 5);
      ns.push_back(f.At(a + w, t));
      ew.push_back(f.At(t, a + w));
    }
    out.push_back(ns);
    out.push_back(ew);
  }
  return out;
}

}  // namespace

bool WriteSampleStreetLayers(const Model& m, const std::string& folder) {
  const ModelBounds b = GetModelBounds(m);
  if (!(b.MaxX > b.MinX) || !(b.MaxY > b.MinY)) return false;
  const Frame f{b.MinX, b.MinY, static_cast<double>(b.MaxX) - b.MinX, static_cast<double>(b.MaxY) - b.MinY};
  char prefix[16];
  const int market = m.Header.MarketNumbers[1];
  if (market < 1 || market > 999) return false;
  std::snprintf(prefix, sizeof prefix, "M%03d_", market);
  const auto name = [&](int layer, const char* ext) {
    return folder + prefix + std::string(kStreetLayerCodes[static_cast<size_t>(layer - 1)]) + ext;
  };

  // 1 interstate: a bypass round the west and north, running on out of town.
  const std::vector<StreetPolyline> interstate{
      {f.At(-0.6, -0.1), f.At(0.05, 0.1), f.At(0.1, 0.6), f.At(0.3, 0.95), f.At(0.8, 1.02), f.At(1.6, 1.2)}};
  // 2 highway: along the highway barriers where the model has them, and one more east-west.
  std::vector<StreetPolyline> highway;
  if (StreetPolyline h = AlongBarriers(m, "Highway"); h.size() > 1) highway.push_back(h);
  highway.push_back({f.At(-0.3, 0.45), f.At(0.5, 0.5), f.At(1.3, 0.55)});
  // 3 major roads and 4 streets: grids, the streets finer and a little bent.
  const std::vector<StreetPolyline> major = Grid(f, 1.0 / 6, -0.1, 1.1, 0);
  const std::vector<StreetPolyline> streets = Grid(f, 1.0 / 24, 0, 1, 0.004);
  // 5 railroad: a long curve from the south-east.
  StreetPolyline rail;
  for (int i = 0; i <= 40; ++i) {
    const double t = i / 40.0;
    rail.push_back(f.At(1.2 - 1.3 * t, -0.1 + 0.9 * t + 0.15 * std::sin(t * 3.1)));
  }
  // 6 water: the two banks of the river the barriers follow (else of a bend across the town),
  // so that the barrier drawn over the river leaves its banks in sight.
  StreetPolyline river = AlongBarriers(m, "Mill River");
  if (river.size() < 2) river = {f.At(0, 0.3), f.At(0.4, 0.4), f.At(0.7, 0.2), f.At(1, 0.35)};
  std::vector<StreetPolyline> water(2);
  for (const StreetVertex& v : river) {
    const auto shift = static_cast<float>(0.006 * f.width);
    water[0].push_back({v.x - shift, v.y});
    water[1].push_back({v.x + shift, v.y});
  }
  // 7 sector boundaries: a coarse grid.
  const std::vector<StreetPolyline> sectors = Grid(f, 1.0 / 8, 0, 1, 0);

  bool ok = WriteStreetFile(name(1, ".qxb"), EncodeBinaryStreets(interstate));
  ok = WriteStreetFile(name(2, ".qxb"), EncodeBinaryStreets(highway)) && ok;
  ok = WriteStreetFile(name(3, ".qxm"), EncodeDxfStreets(major)) && ok;
  ok = WriteStreetFile(name(4, ".qxb"), EncodeBinaryStreets(streets, {.leadingSeparators = 1})) && ok;
  ok = WriteStreetFile(name(5, ".qxm"), EncodeDxfStreets({rail}, {.crlf = false})) && ok;
  ok = WriteStreetFile(name(6, ".qxb"), EncodeBinaryStreets(water)) && ok;
  ok = WriteStreetFile(folder + std::string(kSampleSectorFile), EncodeDxfStreets(sectors)) && ok;
  return ok;
}

}  // namespace tavri
