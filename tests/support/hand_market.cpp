/*
 * Copies two fixed tables into a fresh session as a loaded model. The header comes first, because
 * its maxima and lifestyle scheme must stand before the arrays are sized; the records follow from
 * index 1, then the counts and the run flags. MakeHandMarket is the same build returned by value.
 */
#include "support/hand_market.h"

#include <iterator>

#include "base/file_helpers.h"
#include "model/redim_model.h"
#include "session/vocabulary.h"
#include "support/full_arrays.h"

namespace tavri {

namespace {

struct HandFacility {
  float x, y, size, image, curve, radius, observed, draw;
  bool closed;
};
struct HandSector {
  float x, y;
  int16_t pop;
  float pce, floatPct, radius;
};

constexpr HandFacility kFacilities[] = {
    {0, 0, 1000, 100, 10, 0, 15000, 80, false},
    {4, 0, 2000, 50, 20, 2, 20000, 75, false},
    {2, 3, 1500, 100, 10, 0, 5000, 50, true},
};
// The results in the header follow from these rows: the first sector's 1000 people at 10 each,
// less 10 percent float, make its demand of 9000.
constexpr HandSector kSectors[] = {
    {0, 0, 1000, 10, 10, 0},
    {2, 0, 2000, 5, 0, 0},
    {4, 0, 500, 20, 20, 0.5f},
    {150, 0, 800, 10, 0, 0},
};

}  // namespace

void BuildHandMarket(Session& s, std::optional<int> spareRows) {
  s = Session{};
  ModelHeader& h = s.model.Header;
  h.Tag.set("QXM VMZ LB : TAVRI 2007** ");
  h.FormatVersion = ProgramVersion;
  h.Release = ProgramRelease;
  // With no spareRows given, 3 + 5 and 4 + 4 both come to 8; a given 0 leaves exactly 3 and 4.
  h.MaxFacilities = static_cast<int16_t>(std::ssize(kFacilities) + spareRows.value_or(DefaultSpareRows(5)));
  h.MaxSectors = static_cast<int16_t>(std::ssize(kSectors) + spareRows.value_or(DefaultSpareRows(4)));
  h.Coordinates = kCoordinatesPlanar;
  h.DistanceUnit = kDistanceMiles;
  h.AreaUnit = kAreaSquareFeet;
  h.SizeBasis = 1;
  h.MapScale = 1;
  h.DistanceFactor = 1;
  h.AreaFactor = 1;
  h.DefaultRadius = 1;
  h.MaxPullDistance = 0;
  h.LifestyleScheme = 0;
  h.FieldMonth = 0;
  h.FieldYear = 2007;
  h.SecondPopYears = 5;
  h.ThirdPopYears = 10;
  h.VocabularySet = 1;
  h.FormatWord.set("Vesk");
  SetLifestyleDims(s.model.Lifestyle, h);
  RedimModel(s);
  // Has to follow RedimModel, which sizes the array being filled.
  s.model.LifestyleWeights.fill(100);

  int16_t n = 0;
  for (const HandFacility& hf : kFacilities) {
    const size_t f = static_cast<size_t>(++n);
    FacilityRec& r = s.model.Facilities[f];
    r.MapKey = n * 100;
    r.X = hf.x;
    r.Y = hf.y;
    r.SalesArea = static_cast<int32_t>(hf.size);
    r.TotalArea = static_cast<int32_t>(hf.size * 1.25f);
    r.Image = hf.image;
    r.Curve = hf.curve;
    r.Radius = hf.radius;
    r.ObservedVolume = hf.observed;
    r.DrawPct = hf.draw;
    r.BaseDraw = hf.draw;
    r.StoreClass = 1;
    // SizeBasis is 1, so the size is the sales area, not the total area.
    s.model.FacilitySize[f] = hf.size;
    s.model.ClosedFlag[f] = hf.closed;
  }
  h.FacilityCount = n;
  n = 0;
  for (const HandSector& hs : kSectors) {
    const size_t i = static_cast<size_t>(++n);
    SectorRec& r = s.model.Sectors[i];
    r.MapKey = n * 100;
    r.X = hs.x;
    r.Y = hs.y;
    r.BasePop = r.CurrentPop = r.SecondPop = r.ThirdPop = hs.pop;
    r.BasePce = r.Pce = hs.pce;
    r.BaseFloatPct = r.FloatPct = hs.floatPct;
    r.Radius = hs.radius;
    r.LifestyleCode.set(s.model.Lifestyle.DefaultSegmentCode);
    // Index and code both take the default segment, so the two agree.
    s.model.Lifestyle.SectorSegmentIndex[i] = s.model.Lifestyle.DefaultSegmentIndex;
    s.model.SectorDemos[i].CensusPop = hs.pop;
  }
  h.SectorCount = n;

  RunFlags& run = s.run;
  run.ModelLoaded = true;
  run.ModelKind = "Balance";
  run.GridEventsOn = true;
  // The last sector at x 150 lies 146 from the nearest facility, past this limit.
  run.MaxDistance = 100;
  // The header's 5 and 10 years in months.
  run.Pop2Months = 60;
  run.Pop3Months = 120;
  InitMonthNames(run.MonthNames);
  run.Vocabulary = MakeVocabularyWords(1);
  s.calc.CurPopCalculated = true;
}

Session MakeHandMarket(std::optional<int> spareRows) {
  Session s;
  BuildHandMarket(s, spareRows);
  return s;
}

}  // namespace tavri
