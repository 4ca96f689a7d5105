/*
 * Builds a session whose field values are mostly computed from the record's number, so that a
 * value stored in the wrong row or column shows up. BuildSmallModel writes the header, sizes the
 * arrays from it, then has BuildFacility and BuildSector fill one record each, counted from 1, and
 * last joins the sister pairs and sets the run flags. SetUpRecordGrids needs a session built this
 * way, since the grids are laid out from its lifestyle dimensions.
 */
#include "support/model_builder.h"

#include <algorithm>

#include "base/numeric_text.h"
#include "grids/facility_grid.h"
#include "grids/sector_grid.h"
#include "mainwindow/startup.h"
#include "model/redim_model.h"
#include "session/vocabulary.h"
#include "support/full_arrays.h"

namespace tavri {

namespace {

std::string Numbered(const char* stem, int k) { return std::string(stem) + std::to_string(k); }

// Needs the arrays sized and the header's SizeBasis and lifestyle dimensions set, as the size and
// the weights are worked out from them.
void BuildFacility(Session& s, int f) {
  Model& m = s.model;
  const size_t i = static_cast<size_t>(f);
  FacilityRec& r = m.Facilities[i];
  r.MapKey = SmallFacilityKey(f);
  r.X = -80.0f - 1.234567f * static_cast<float>(f);
  r.Y = 40.0f + 0.5f * static_cast<float>(f);
  r.SalesArea = 1000 * f;
  r.TotalArea = 1200 * f + 7;
  r.ObservedVolume = 12345.678f * static_cast<float>(f);
  r.DrawPct = 10.5f + static_cast<float>(f);
  r.Image = 100.25f + 1.234567f * static_cast<float>(f);
  r.Curve = 5.5f + static_cast<float>(f);
  r.Radius = 0.75f * static_cast<float>(f);
  r.Name.set(Numbered("Store ", f));
  r.IpaRankText.set(std::to_string(10 + f));
  r.Parking = static_cast<int16_t>(10 * f);
  // Cycles through 1 to 5 however many facilities there are: facility 4 gets 5, facility 5 gets 1.
  r.InteriorCondition = static_cast<int16_t>(f % 5 + 1);
  r.Checkouts = static_cast<int16_t>(f + 2);
  r.Hours.set("7-22");
  r.Operation = 3;
  r.ExteriorCondition = 4;
  r.Rating1 = 1;
  r.Rating2 = 2;
  r.Rating3 = 3;
  r.Rating4 = 4;
  r.Rating5 = 5;
  r.AdjacentRetail1.set(Numbered("Left shop ", f));
  r.AdjacentRetail2.set(Numbered("Right shop ", f));
  SetFacilityComment(r, Numbered("Comment ", f));
  r.Reserved246 = {1, static_cast<uint8_t>(f)};
  r.StoreClass = static_cast<int16_t>(f % 3 + 1);
  r.Reserved250 = {2, 3, 4, static_cast<uint8_t>(f)};
  r.BaseDraw = 33.25f + static_cast<float>(f);
  r.HiLite = f == 2 ? 1 : 0;
  r.Reserved260 = {5, static_cast<uint8_t>(f)};
  r.ImageRank = static_cast<int16_t>(f);
  r.Reserved264 = {6, static_cast<uint8_t>(f)};
  // 30 characters: the last eight go to the comment field's tail.
  m.CrossStreet[i].set(Numbered("Crossing avenue and street ", 100 + f));
  // Comes after SetFacilityComment, because both write to the comment field.
  SplitCrossStreet(m.CrossStreet[i], r);

  FacilityText& t = m.FacilityTexts[i];
  t.Address.set(Numbered("Main Street ", f));
  t.Quadrant.set("NE");
  t.City.set("Springfield");
  t.State.set("OR");
  // The remainder keeps the code at five digits: facility 12 gets 97402.
  t.Zip.set(Numbered("9740", f % 10));
  t.Phone.set(Numbered("541-555-10", 10 + f));
  t.CenterName.set("Center Plaza");
  t.Supplier.set("Acme Supply");
  t.Chain.set(Numbered("Chain ", f));
  t.FacilityType.set("SUP");
  t.LocationType.set("STRIP");
  t.Age = static_cast<int16_t>(f + 5);
  t.RemodelYear = static_cast<int16_t>(1990 + f);
  t.QxcId.set(Numbered("Q", 1000 + f));

  // Follows the same basis as the header, so with SizeBasis 1 facility 2 has size 2000, its sales
  // area, and not 2407.
  m.FacilitySize[i] = static_cast<float>(m.Header.SizeBasis == 1 ? r.SalesArea : r.TotalArea);
  // Facility 3 alone is closed, so a model of fewer than three has no closed one.
  m.ClosedFlag[i] = f == 3;
  s.calc.FacilityVolume[i] = 1000.5f * static_cast<float>(f);
  const SegmentPair dims = m.Lifestyle.LifestyleDims;
  for (int a = 1; a <= dims.first; ++a) {
    for (int b = 1; b <= dims.second; ++b) {
      // The remainder keeps weights within 1 to 300; a = 1, b = 1 for facility 1 gives 11 + 1 =
      // 12. The factors 7 and 3 make neighbouring cells differ.
      m.LifestyleWeights(static_cast<size_t>(a), static_cast<size_t>(b), i) =
          static_cast<int16_t>((a * 7 + b * 3 + f) % 300 + 1);
    }
  }
}

// Both lifestyle dimensions must be at least 1, as they are divisors below.
void BuildSector(Session& s, int k) {
  Model& m = s.model;
  const size_t i = static_cast<size_t>(k);
  SectorRec& r = m.Sectors[i];
  r.MapKey = SmallSectorKey(k);
  r.X = -81.0f + 1.5f * static_cast<float>(k);
  r.Y = 41.0f + 0.25f * static_cast<float>(k);
  // An int16_t ends at 32767, so this and the two later populations fit up to sector 32.
  r.BasePop = static_cast<int16_t>(1000 * k);
  r.CurrentPop = r.BasePop;
  r.Pce = 12.34f + static_cast<float>(k);
  r.BasePce = r.Pce;
  r.FloatPct = 2.5f * static_cast<float>(k);
  r.BaseFloatPct = r.FloatPct;
  r.SecondPop = static_cast<int16_t>(1000 * k + 10);
  r.ThirdPop = static_cast<int16_t>(1000 * k + 20);
  r.Area = 1.5f * static_cast<float>(k);
  r.Comment.set(Numbered("Sector ", k));
  r.OtherPct = static_cast<int16_t>(12 * k);
  r.FixedFloat = static_cast<int16_t>(k % 2);
  r.CollegePct = static_cast<int16_t>(5 * k);
  r.MilitaryPct = static_cast<int16_t>(3 * k);
  // Parsed from text such as "1201.56", so the field holds the very float that reading those
  // digits gives, which float arithmetic might miss by a last bit.
  r.CensusTract = ParseFloat32(std::to_string(1200 + k) + ".56").value;
  r.County = 37;
  r.NatProp = 1.125f * static_cast<float>(k);
  r.HiLite = k == 2 ? 1 : 0;
  r.State = static_cast<int16_t>(5 + k);
  r.PopLimit = 30000;
  r.Radius = 0.5f * static_cast<float>(k);
  const SegmentPair dims = m.Lifestyle.LifestyleDims;
  // Wraps within 1 to the dimension, starting from the second segment: with a dimension of 3,
  // sectors 1, 2 and 3 get 2, 3 and 1.
  const int first = k % dims.first + 1;
  const int second = k % dims.second + 1;
  r.LifestyleCode.set(MakeLifestyleCode(m.Lifestyle, first, second));
  r.Reserved90.set("xy");
  // Must name the same segment as the code set above, so both use first and second.
  m.Lifestyle.SectorSegmentIndex[i] = {static_cast<int16_t>(first), static_cast<int16_t>(second)};

  SectorDemo& d = m.SectorDemos[i];
  d.CensusPop = static_cast<int16_t>(900 * k);
  d.WhitePct = 523;
  d.BlackPct = static_cast<int16_t>(100 + k);
  d.AsianPct = 50;
  d.HispanicPct = 123;
  d.HouseholdSize = 275;
  d.Under18Pct = 250;
  d.Over65Pct = 130;
  d.MedianIncome = 45000 + k;
  // Fills all ten values whatever extraColumns says; value 2 of sector 1 is 3 + 1 = 4.
  for (size_t j = 1; j <= 10; ++j) m.ExtraSecCols[i].Values[j] = 1.5f * static_cast<float>(j) + static_cast<float>(k);
  m.SectorShowFlags[i] = static_cast<int16_t>(k + 7);
}

}  // namespace

// Facility keys end in 25 and sector keys in 50, so a key of one kind never equals a key of the
// other: 125 against 150 for the first of each.
int32_t SmallFacilityKey(int f) { return f * 100 + 25; }
int32_t SmallSectorKey(int s) { return s * 100 + 50; }

void BuildSmallModel(Session& s, const SmallModelSpec& spec) {
  s = Session{};
  ModelHeader& h = s.model.Header;
  h.Tag.set("QXM VMZ LB : TAVRI 2007** ");
  h.FormatVersion = ProgramVersion;
  h.Release = ProgramRelease;
  // A given 0 counts as a request for no spare rows; only an unset value takes the default.
  const int spare = spec.spareRows ? *spec.spareRows : DefaultSpareRows(4);
  // An array holds one record at least, however few the model has.
  h.MaxFacilities = static_cast<int16_t>(std::max(spec.facilities + spare, 1));
  h.MaxSectors = static_cast<int16_t>(std::max(spec.sectors + spare, 1));
  // At least one pair row, plus one spare when there are spare rows at all: one pair gives a
  // maximum of 2 with spare 4, and 1 with spare 0.
  h.MaxSisterPairs = static_cast<int16_t>(std::max<int>(spec.sisterPairs, 1) + std::min(spare, 1));
  h.Coordinates = kCoordinatesPlanar;
  h.DistanceUnit = kDistanceMiles;
  h.AreaUnit = kAreaSquareFeet;
  h.SizeBasis = 1;
  h.MapScale = 1;
  h.DistanceFactor = 1;
  h.AreaFactor = 1;
  h.DefaultRadius = 1;
  h.RatingsScale = 5;
  h.RatingsKind = 1;
  h.VocabularySet = 1;
  h.DefaultStoreClass = 2;
  h.LifestyleScheme = spec.lifestyleScheme;
  h.ExtraColumnCount = spec.extraColumns;
  h.FieldMonth = 5;
  h.FieldYear = 2007;
  h.SecondPopYears = 3;
  h.ThirdPopYears = 8;
  h.FormatWord.set("Vesk");
  // The dimensions come from the header's scheme and have to be set before RedimModel; records can
  // be filled only after it.
  SetLifestyleDims(s.model.Lifestyle, h);
  RedimModel(s);
  for (size_t j = 1; j <= 10; ++j) s.model.ExtraSecColNames[j].set(Numbered("Extra ", static_cast<int>(j)));
  // Copied before the three record counts are stored below, so SysHeader does not carry them.
  s.sys.SysHeader = h;

  for (int f = 1; f <= spec.facilities; ++f) BuildFacility(s, f);
  h.FacilityCount = static_cast<int16_t>(spec.facilities);
  for (int k = 1; k <= spec.sectors; ++k) BuildSector(s, k);
  h.SectorCount = static_cast<int16_t>(spec.sectors);
  // Pair p also names facility p + 1, so sisterPairs should stay below the number of facilities;
  // the default pair joins keys 125 and 225.
  for (int p = 1; p <= spec.sisterPairs; ++p) {
    SisterPair& pair = s.model.SisterPairs[static_cast<size_t>(p)];
    pair.PairKey = p * 100;
    pair.Facility1Key = SmallFacilityKey(p);
    pair.Facility2Key = SmallFacilityKey(p + 1);
    pair.Strength1 = 1;
    pair.Strength2 = 2;
  }
  h.SisterPairCount = spec.sisterPairs;

  RunFlags& run = s.run;
  run.ModelLoaded = true;
  run.ModelKind = spec.modelKind;
  run.GridEventsOn = true;
  run.CoordDecimals = 2;
  run.Vocabulary = MakeVocabularyWords(h.VocabularySet);
}

void SetUpRecordGrids(Session& s, MainGrids& grids) {
  // Takes the window calls of the set-up and drops them, so no real window is needed.
  NullWindowPort port;
  ShowLifestyleDims(s.model.Lifestyle, grids, port);
  SetUpFacGrid(s, grids.spfacil1);
  SetUpSecGrid(s, grids.spsector1);
}

}  // namespace tavri
