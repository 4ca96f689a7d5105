/*
 * Fills a session with three facilities and two sectors whose values take the globe page into its
 * edge cases, and supplies the view and key to write it with. The model builder lays out the
 * records first, then the tables here overwrite them. The golden page depends on both functions,
 * so a value changed in either can change its text.
 */
#include "globe_fixture.h"

#include "globe/globe_page.h"
#include "support/model_builder.h"

namespace tavri {

void BuildGlobeModel(Session& s) {
  SmallModelSpec spec;
  spec.facilities = 3;
  spec.sectors = 2;
  spec.sisterPairs = 0;
  BuildSmallModel(s, spec);
  Model& m = s.model;
  m.Header.Coordinates = kCoordinatesLatLong;
  m.Header.BarrierCount = 0;
  struct Facility {
    int32_t key;
    float x, y;
    const char* name;  // UTF-8 in memory, Windows-1252 in the record
    const char* chain;
    float volume, size, image, curve, draw;
    bool closed;
  };
  // The second chain matches the first only once its blanks are trimmed. Keys count hundredths:
  // 1234 shows as 12.34.
  const Facility facilities[] = {
      {1234, -75.16349f, 39.95258f, "Say \"Hi\" \\ Mart", "Acme", 12345.6f, 25000, 105.4f, 2.2f, 85, false},
      {1200, -75.2f, 40.0f, "</script>\tShop", " Acme  ", 0, 0, 0, 0, 0, false},
      {1250, -74.98765f, 40.12345f, "Caf\u00e9 \u00c9lan", "Solo", 999.5f, 1234.4f, 99.5f, 1.5f, 12.5f, true},
  };
  // Model slots count from one, the table from zero.
  for (size_t f = 1; f <= 3; ++f) {
    const Facility& d = facilities[f - 1];
    FacilityRec& r = m.Facilities[f];
    r.MapKey = d.key;
    r.X = d.x;
    r.Y = d.y;
    r.Name.set(d.name);
    r.ObservedVolume = d.volume;
    r.Image = d.image;
    r.Curve = d.curve;
    r.DrawPct = d.draw;
    m.FacilitySize[f] = d.size;
    m.FacilityTexts[f].Chain.set(d.chain);
    m.ClosedFlag[f] = d.closed;
  }
  struct Sector {
    int32_t key;
    float x, y;
    int16_t pop;
    float pce;
    int32_t income;
    int16_t household, hispanic;
  };
  const Sector sectors[] = {
      {5, -75.1f, 39.9f, 1234, 5432.5f, 45000, 265, 2},
      {100000, -75.05f, 40.05f, 0, 0.4f, 987654, 50, 1},
  };
  for (size_t k = 1; k <= 2; ++k) {
    const Sector& d = sectors[k - 1];
    SectorRec& r = m.Sectors[k];
    r.MapKey = d.key;
    r.X = d.x;
    r.Y = d.y;
    r.CurrentPop = d.pop;
    r.Pce = d.pce;
    SectorDemo& demo = m.SectorDemos[k];
    demo.MedianIncome = d.income;
    demo.HouseholdSize = d.household;
    demo.HispanicPct = d.hispanic;
  }
}

GlobePageInput GoldenGlobeInput() {
  GlobePageInput in;
  // The midpoint of the facilities' extent: longitudes -75.2 to -74.98765 give -75.093825,
  // latitudes 39.95258 to 40.12345 give 40.038015.
  in.centreLon = -75.09383f;
  in.centreLat = 40.03802f;
  in.mainWidthPx = 1600;
  in.mainHeightPx = 1000;
  in.key = "ABCDEFGHJK12345";
  return in;
}

}  // namespace tavri
