// What the projected-marketplace table and matrix make of one facility: whether it has a row, its
// projected volume beside its observed one, the volumes per unit of size, whether the projection
// is shown, and the sums both reports close with.
#pragma once

#include <cstdint>
#include <vector>

namespace tavri {

struct FacilityRec;
struct Session;

struct Projection {
  bool included = false;  // has a row: every facility but a closed one without observed volume
  bool open = false;
  double projected = 0;         // P: the projected volume at the market date; 0 for a closed facility
  double projectedPerSize = 0;  // P / S, or P itself for a size of 1 or less
  double currentPerSize = 0;    // V / S, or 0 for a size of 1 or less
  double tradeDiff = 0;         // the trade-area volume against the observed volume drawn from the market
  bool shown = false;           // P and P / S written: open, draw above the low draw, class below 3
  bool lowDraw = false;         // sets the report's low-draw mark
};

// rec's figures with `closed`, its size, the volume the market calculation gave it and the low
// draw L of the system settings.
Projection ProjectFacility(const FacilityRec& rec, bool closed, float size, float calculated, float lowDraw);

struct ProjectionSums {
  double projected = 0;  // over the open facilities
  int open = 0;
  double openSize = 0;
  double current = 0;  // over the facilities, open or closed, with observed volume
  int withVolume = 0;
  double volumeSize = 0;
  double tradeDiff = 0;  // over every facility with a row
  bool lowDraw = false;

  void Add(const Projection& p, const FacilityRec& rec, float size);
};

// A designated facility with what the rules make of it.
struct ProjectedRow {
  int facility = 0;  // index into the facility arrays
  Projection p;
};

// The facilities of the SelectionList in its order, those without a row left out, and the sums
// over them. Entries outside the facility arrays (cross streets included) are passed over.
struct ProjectedList {
  std::vector<ProjectedRow> rows;
  ProjectionSums sums;
};
ProjectedList ProjectSelection(const Session& s);

}  // namespace tavri
