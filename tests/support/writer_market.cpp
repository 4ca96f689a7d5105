/*
 * Fills a session with a small market and with the results a calculation would leave, so that
 * tables have figures to print. The header's maxima are set before RedimModel, and the records are
 * filled after it. Shares, sales and volumes come last, since they are worked out from the sector
 * populations and the closed flags. Records count from 1, and WriterShare and WriterChain give
 * tests the same values that are stored here.
 */
#include "support/writer_market.h"

#include <algorithm>
#include <array>

#include "base/file_helpers.h"
#include "support/full_arrays.h"
#include "model/lifestyle.h"
#include "model/redim_model.h"
#include "session/vocabulary.h"

namespace tavri {

// Facility 2 in sector 1 has (14 + 3) mod 20 + 0.5 = 17.5. The shares of a sector need not add up
// to 100: the five default facilities have 63.75 in sector 1.
float WriterShare(int f, int sec) { return static_cast<float>((f * 7 + sec * 3) % 20) + static_cast<float>(f) / 4.0f; }

std::string WriterChain(int f) {
  static constexpr std::array<const char*, 5> kChains = {"Alpha", "alpha", "Beta", "", "Gamma Grocers"};
  // Facility 6 starts the cycle again with "Alpha", and facility 4 has no chain. f must be at
  // least 1.
  return kChains[static_cast<size_t>((f - 1) % 5)];
}

void BuildWriterMarket(Session& s, const WriterMarketSpec& spec) {
  // A fresh session drops whatever an earlier build left; the volumes below are summed with += and
  // rely on starting from zero.
  s = Session{};
  ModelHeader& h = s.model.Header;
  h.Tag.set("QXM VMZ LB : TAVRI 2007** ");
  h.FormatVersion = ProgramVersion;
  h.Release = ProgramRelease;
  // A given 0 counts as given and leaves no room above the counts; only an unset value takes the
  // default.
  const int spare = spec.spareRows ? *spec.spareRows : DefaultSpareRows(2);
  // An array holds one record at least, however few the market has.
  h.MaxFacilities = static_cast<int16_t>(std::max(spec.facilities + spare, 1));
  h.MaxSectors = static_cast<int16_t>(std::max(spec.sectors + spare, 1));
  h.Coordinates = spec.latLong ? kCoordinatesLatLong : kCoordinatesPlanar;
  h.DistanceUnit = spec.kilometres ? kDistanceKilometres : kDistanceMiles;
  h.AreaUnit = kAreaSquareFeet;
  h.SizeBasis = 1;
  h.MapScale = spec.latLong ? (spec.kilometres ? 1.6f : 1.0f) : 1.0f;
  // 0.625 is 1 / 1.6, the inverse of the map scale used for kilometres with latitude and
  // longitude.
  h.DistanceFactor = spec.kilometres ? 0.625f : 1.0f;
  h.AreaFactor = 1;
  h.DefaultRadius = 1;
  h.FieldMonth = 0;
  h.FieldYear = 2007;
  h.SecondPopYears = 5;
  h.ThirdPopYears = 10;
  h.VocabularySet = spec.vocabularySet;
  h.FormatWord.set("Vesk");
  h.MaxSurveys = h.SurveyCount = 1;
  SetLifestyleDims(s.model.Lifestyle, h);
  RedimModel(s);

  Model& m = s.model;
  for (int f = 1; f <= spec.facilities; ++f) {
    const size_t i = static_cast<size_t>(f);
    FacilityRec& r = m.Facilities[i];
    r.MapKey = f * 100;
    // Facility n and sector n share their X and differ only in Y, by 1 on the plane or by 0.01
    // degree.
    r.X = spec.latLong ? -90.0f + 0.01f * static_cast<float>(f) : static_cast<float>(f);
    r.Y = spec.latLong ? 40.01f : 1.0f;
    r.SalesArea = r.TotalArea = 1000 * f;
    r.Image = 100;
    r.Curve = 10;
    r.DrawPct = 80;
    r.BaseDraw = 80;
    r.ObservedVolume = 10000.0f * static_cast<float>(f);
    r.StoreClass = 1;
    r.Name.set(f == 2 ? "Wholesale Outlet" : "Store " + std::to_string(f));
    m.FacilityTexts[i].Chain.set(WriterChain(f));
    m.FacilitySize[i] = static_cast<float>(1000 * f);
    m.ClosedFlag[i] = std::find(spec.closed.begin(), spec.closed.end(), f) != spec.closed.end();
    // The volume is cleared only for a facility that is in both lists; being in
    // closedWithoutVolume alone changes nothing.
    if (m.ClosedFlag[i] && std::find(spec.closedWithoutVolume.begin(), spec.closedWithoutVolume.end(), f) !=
                               spec.closedWithoutVolume.end())
      r.ObservedVolume = 0;
  }
  h.FacilityCount = static_cast<int16_t>(spec.facilities);
  for (int sec = 1; sec <= spec.sectors; ++sec) {
    const size_t i = static_cast<size_t>(sec);
    SectorRec& r = m.Sectors[i];
    // Keys are held in hundredths: sector 1 has 150, which the group definitions below write as
    // 1.5.
    r.MapKey = sec * 100 + 50;
    r.X = spec.latLong ? -90.0f + 0.01f * static_cast<float>(sec) : static_cast<float>(sec);
    r.Y = spec.latLong ? 40.0f : 0.0f;
    // The 16-bit populations hold this up to sector 327, with 32,700.
    r.BasePop = r.CurrentPop = r.SecondPop = r.ThirdPop = static_cast<int16_t>(100 * sec);
    r.BasePce = r.Pce = 10;
    r.LifestyleCode.set(m.Lifestyle.DefaultSegmentCode);
    m.Lifestyle.SectorSegmentIndex[i] = m.Lifestyle.DefaultSegmentIndex;
    m.SectorDemos[i].CensusPop = r.CurrentPop;
  }
  h.SectorCount = static_cast<int16_t>(spec.sectors);
  m.FacilityGroupDefs[1].set("1-3");
  m.FacilityGroupDefs[2].set("2,Beta");
  m.SectorGroupDefs[1].set("1.5,3.5");
  m.SectorGroupDefs[2].set("2.5-4.5");
  m.FacilityGroupDefs[3].set("1,4");
  m.FacilityGroupDefs[4].set("alpha");
  m.SectorGroupDefs[3].set("1.5");
  m.SectorGroupDefs[4].set("1.5-4.5");
  h.FacilityGroupCount = h.SectorGroupCount = 4;

  SurveyRec& survey = m.Surveys[1];
  survey.FacilityKey = m.Facilities[1].MapKey;
  survey.ColumnCount = 3;
  // A market of fewer than three sectors gets a row for each sector it has.
  survey.RowCount = static_cast<int16_t>(std::min(spec.sectors, 3));
  survey.ExcludedVolume = 100;
  for (int sec = 1; sec <= survey.RowCount; ++sec) {
    SurveyRow& row = survey.Rows[static_cast<size_t>(sec)];
    row.SectorKey = m.Sectors[static_cast<size_t>(sec)].MapKey;
    row.Customers = 10.0f * static_cast<float>(sec);
    row.AvgPurchase = 5;
  }

  CalcState& c = s.calc;
  double potential = 0;
  for (int sec = 1; sec <= spec.sectors; ++sec) {
    const SectorRec& r = m.Sectors[static_cast<size_t>(sec)];
    // Sector 1 has 100 x 10 = 1,000, so facility 1 with its share of 10.25 sells 102.5 there. Over
    // the four default sectors its volume comes to 102.5 + 265 + 487.5 + 770 = 1,625.
    const float secPotential = static_cast<float>(r.CurrentPop) * r.Pce;
    potential += secPotential;
    c.SectorDemand[static_cast<size_t>(sec)] = secPotential;
    c.TotalPull[static_cast<size_t>(sec)] = 100;
    for (int f = 1; f <= spec.facilities; ++f) {
      // A closed facility gets no share, hence no sales or calculated volume, even where its
      // observed volume is kept.
      const float share = m.ClosedFlag[static_cast<size_t>(f)] ? 0.0f : WriterShare(f, sec);
      c.ShareMatrix(static_cast<size_t>(f), static_cast<size_t>(sec)) = share;
      c.SalesMatrix(static_cast<size_t>(f), static_cast<size_t>(sec)) = share * secPotential / 100.0f;
      c.FacilityVolume[static_cast<size_t>(f)] += share * secPotential / 100.0f;
    }
  }
  c.MarketTotals.Potential = potential;
  // These flags mark the figures set above as calculated, though no calculation has run.
  c.DistancesCalculated = c.PullCalculated = c.MarketCalculated = c.CurPopCalculated = true;

  RunFlags& run = s.run;
  run.ModelLoaded = true;
  run.ModelKind = spec.modelKind;
  run.MarketDate = {3, 2009};
  InitMonthNames(run.MonthNames);
  run.Vocabulary = MakeVocabularyWords(spec.vocabularySet);
  // The same set number goes to the model header, the word list and the system header, so the
  // three agree.
  s.sys.SysHeader.VocabularySet = spec.vocabularySet;
}

}  // namespace tavri
