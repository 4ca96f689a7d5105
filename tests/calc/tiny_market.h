// Small hand-made markets for the engine's tests: a few facilities, sectors, barriers and sister
// pairs placed where a test needs them.
#pragma once

#include <string>

#include "model/redim_model.h"
#include "session/session.h"
#include "support/full_arrays.h"

namespace tavri {

class TinyMarket {
 public:
  // In a full-arrays run the facility and sector arrays start at one element and grow with each
  // one added, so the maxima always equal the counts; a test that looks past the counts asks for
  // fitCounts false and keeps the given maxima in every run.
  explicit TinyMarket(bool latLong = false, int16_t maxima = 20, bool fitCounts = FullArraysRun()) : fit_(fitCounts) {
    ModelHeader& h = s.model.Header;
    h.MaxFacilities = h.MaxSectors = fit_ ? 1 : maxima;
    h.MaxBarriers = h.MaxSisterPairs = maxima;
    h.Coordinates = latLong ? kCoordinatesLatLong : kCoordinatesPlanar;
    h.MapScale = 1;
    h.DistanceUnit = kDistanceMiles;
    RedimModel(s);
  }

  Model& m() { return s.model; }
  CalcState& c() { return s.calc; }

  // Map key = index x 100.
  int AddFacility(float x, float y, const std::string& chain = "", bool closed = false) {
    int f = ++s.model.Header.FacilityCount;
    if (fit_ && f > 1) ResizeFacilityArrays(s, static_cast<int16_t>(f));
    FacilityRec& r = s.model.Facilities[static_cast<size_t>(f)];
    r.MapKey = f * 100;
    r.X = x;
    r.Y = y;
    s.model.FacilityTexts[static_cast<size_t>(f)].Chain.set(chain);
    s.model.ClosedFlag[static_cast<size_t>(f)] = closed;
    return f;
  }
  int AddSector(float x, float y) {
    int i = ++s.model.Header.SectorCount;
    if (fit_ && i > 1) ResizeSectorArrays(s, static_cast<int16_t>(i));
    SectorRec& r = s.model.Sectors[static_cast<size_t>(i)];
    r.MapKey = i * 100;
    r.X = x;
    r.Y = y;
    return i;
  }
  BarrierRec& AddBarrier(float x1, float y1, float x2, float y2) {
    int i = ++s.model.Header.BarrierCount;
    BarrierRec& b = s.model.Barriers[static_cast<size_t>(i)];
    b.BarrierKey = i * 100;
    b.X1 = x1;
    b.Y1 = y1;
    b.X2 = x2;
    b.Y2 = y2;
    return b;
  }
  static void AddCrosspoint(BarrierRec& b, float x, float y) {
    ++b.CrossCount;
    b.CrossX[static_cast<size_t>(b.CrossCount)] = x;
    b.CrossY[static_cast<size_t>(b.CrossCount)] = y;
  }
  SisterPair& AddPair(int32_t key1, int32_t key2, float strength1 = 1, float strength2 = 1) {
    int i = ++s.model.Header.SisterPairCount;
    SisterPair& p = s.model.SisterPairs[static_cast<size_t>(i)];
    p.PairKey = i * 100;
    p.Facility1Key = key1;
    p.Facility2Key = key2;
    p.Strength1 = strength1;
    p.Strength2 = strength2;
    return p;
  }

  Session s;

 private:
  bool fit_;
};

}  // namespace tavri
