// Results of the market calculation and the flags that say which of them are current.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "base/arrays.h"
#include "calc/route_types.h"

namespace tavri {

// The market-wide sums of the last run of the market totals.
struct MarketTotalsRec {
  double ObservedVolume = 0;
  double Float = 0;
  double Potential = 0;
  double Volume = 0;
  int32_t Population = 0;
  double CensusPopulation = 0;
  double ThirdPopulation = 0;
  friend bool operator==(const MarketTotalsRec&, const MarketTotalsRec&) = default;
};

struct CalcState {
  // Staleness: each edit clears the flags whose results depend on it; the calculation redoes
  // only what they say is stale. RedimModel leaves them to its callers.
  bool DistancesCalculated = false;
  bool PullCalculated = false;
  bool MarketCalculated = false;
  bool CurPopCalculated = false;

  Vec1<float> FacilityVolume;  // 1..MaxFacilities
  Vec1<float> SectorDemand;    // 1..MaxSectors
  Vec1<float> TotalPull;       // 1..MaxSectors: sum of the open facilities' pulls

  // (facility, sector), MaxFacilities x MaxSectors, one block each, facility index fastest.
  Matrix1<float> DistanceMatrix;
  Matrix1<float> PullMatrix;
  Matrix1<float> SalesMatrix;
  Matrix1<float> ShareMatrix;

  // Geometry of the distance calculation. DataBounds is written only by GetModelBounds's callers
  // in calc/ and gives the latitude/longitude origin of every route; BarrierMiles (1..barrier
  // count) is rebuilt by CalcDistances and CalcBarrierMiles, never stored; PathPoints holds the
  // route of the last CalcBarrierDist for the Path display.
  ModelBounds DataBounds;
  Vec1<BarrierMilesRec> BarrierMiles;
  RoutePath PathPoints;

  MarketTotalsRec MarketTotals;
  // The result labels of the totals tab as the market totals last wrote them, by objectName
  // ("lblPop_1", "lbltot_27", ...); the window shows them, emptying the map empties the tab.
  std::map<std::string, std::string, std::less<>> TotalsLabels;
};

// What a change of the distances (a barrier stored, sister bars built or dropped) leaves stale: the
// distances and everything calculated from them.
inline void MarkDistancesStale(CalcState& c) { c.DistancesCalculated = c.PullCalculated = c.MarketCalculated = false; }

}  // namespace tavri
