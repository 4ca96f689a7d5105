// The Population and Potential Profile ("MP1" with a block per facility, "MP2" with a block per
// chain): the market's population and potential, a narrative of the trade area, the facility
// profile, then the closing section. RptMktProfile (hand_overs.h) ranks the facilities by image
// when no ranking exists and writes the sheet this builds.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tavri {

class Progress;
struct Session;
struct Model;
struct SectorRec;
struct SectorDemo;
class Sheet;

// The sectors' shares of their population by group (fields in tenths of a percent), each summed
// with a weight per sector: the population's share of the market for the marketplace profile, the
// population itself for a store's trade area (B20).
struct DemographicSums {
  double white = 0, black = 0, asian = 0, other = 0, hispanic = 0, under18 = 0, over65 = 0, college = 0, military = 0;
  void Add(double weight, const SectorRec& r, const SectorDemo& d);
};

// The sectors' part of the profile: the sectors of the highest and the lowest PCE (the first of
// equals; 1 when there are no sectors), the population-weighted shares and the household-weighted
// household size and median income.
struct SectorSums : DemographicSums {
  size_t high = 1, low = 1;
  double householdSize = 0, income = 0;
};
SectorSums SumSectors(const Model& m, double population);

// The facilities' part, over sizes[f - 1] of facilities 1..n: the highest observed volume, the
// largest size, the highest and lowest volume per size unit (from 0 and 1000, the first of equals),
// and the total size; 0 names no facility.
struct FacilitySums {
  size_t highest = 0, largest = 0, highRatio = 0, lowRatio = 0;
  double highestVolume = 0, largestSize = 0, high = 0, low = 1000;
  double area = 0;
};
FacilitySums SumFacilities(const Model& m, const std::vector<float>& sizes);

// The sheet, laid out afresh; stores: the block per facility, else the block per chain. Sizes come
// from ReportSizes, so the model is only read. The message to show, or empty: a chain section
// without an open facility leaves the profile alone in the sheet.
std::string BuildMktProfile(const Session& s, bool stores, Sheet& sheet, Progress& progress);

}  // namespace tavri
