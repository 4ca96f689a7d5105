// What the summary and marketplace reports share: the facility sizes a report reads under the
// total-area override, the image ranking, and the trade-area circle round a facility.
//
// Design note: a report that computes with total areas in place of sales areas reads a scratch
// copy of the sizes; the model's FacilitySize is never written for a report's length, so no path
// (a refusal included) has anything to put back.
#pragma once

#include <cstdint>
#include <vector>

#include "base/notice.h"

namespace tavri {

struct Model;
struct ModelHeader;
struct Session;
struct SysSettings;
class Sheet;

// The size of each facility 1..n at [f - 1]: its total area when the model's size basis is the
// sales area and the Corvell report option is on, else its FacilitySize.
bool TotalAreaOverride(const Model& m, const SysSettings& settings);
std::vector<float> ReportSizes(const Model& m, const SysSettings& settings);

// Image ranks of facilities 1..n at [f - 1]: 1 for the highest image, equal images in record order.
std::vector<int16_t> ImageRanks(const Model& m);
// When the first facility is not yet ranked: every facility's ImageRank and the grid's rank
// column, in the row that shows each facility. False when the stored ranks were kept.
bool RankByImageIfUnranked(Session& s, Sheet& spfacil1);

// The circle of a radius round a point, in the model's distance unit (coordinate distance times
// the map scale, statute miles for latitude/longitude). A point on the rim is inside. A pair whose
// mean latitude lies beyond the distance tables adds the latitude notice once and is outside.
class TradeAreaCircle {
 public:
  TradeAreaCircle(const ModelHeader& h, double x0, double y0, double radius);
  bool Inside(double x, double y, Notices& notices) const;

 private:
  bool latLong_;
  double mapScale_;
  double x0_, y0_;
  double radius_;
  // Latitude/longitude: a latitude difference beyond this puts a point outside whatever its
  // longitude, since no degree of latitude is shorter than the tables' shortest.
  double maxLatDelta_;
};

}  // namespace tavri
