/*
 * Checks the generated sample market: that a seed fixes it, that it survives saving, reading and
 * the grids, and that its contents make a sound example. Sample builds a session from a spec, and
 * Encoded turns the session into model file bytes, so that two markets can be compared whole.
 * ExpectSameSideArrays covers the arrays the file does not hold. The largest test loads the market
 * into the grids, runs the store routines over them and expects the same bytes back. Where the
 * build supplies a path to the shipped file, that file is compared with a newly generated market.
 */
#include "sample/sample_market.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/file_helpers.h"
#include "calc/geometry.h"
#include "calc/market_totals.h"
#include "calc/read_model.h"
#include "grids/barrier_grid.h"
#include "grids/facility_grid.h"
#include "grids/forecast_grid.h"
#include "grids/grid_stores.h"
#include "grids/input_grids.h"
#include "grids/main_grids.h"
#include "grids/sector_grid.h"
#include "grids/site_grid.h"
#include "grids/survey_grid.h"
#include "mainwindow/grid_setups.h"
#include "mainwindow/startup.h"
#include "model/designations.h"
#include "model/lifestyle.h"
#include "model/model_file.h"
#include "support/model_builder.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"

namespace tavri {
namespace {

// The small market used by default in these tests. A default SampleMarketSpec is the shipped one,
// with 40 facilities and 250 sectors.
constexpr SampleMarketSpec kSmall{.seed = 11, .facilities = 14, .sectors = 60};
// One fixed stamp goes into each encoding, so a difference in bytes comes from the sessions and
// not from when or by whom they were saved.
const SaveStamp kStamp{"6/1/07", "6/1/07", "tavri"};

std::unique_ptr<Session> Sample(const SampleMarketSpec& spec = kSmall) {
  auto s = std::make_unique<Session>();
  MakeSampleMarket(spec, *s);
  // The clock is fixed so that code asking the session for today's date gets the same day on every
  // run.
  s->env.today = FixedClock(Date{2007, 6, 1});
  return s;
}

std::vector<uint8_t> Encoded(const Session& s) { return EncodeModelFile(s, kStamp); }

// What the file does not hold but the model keeps beside its records.
void ExpectSameSideArrays(const Model& a, const Model& b) {
  // The bounds come from a alone, so b must hold at least as many records. Both callers compare
  // the encoded bytes first, which would show a difference in the counts. Records are numbered
  // from 1.
  for (size_t f = 1; f <= static_cast<size_t>(a.Header.FacilityCount); ++f) {
    EXPECT_EQ(a.ClosedFlag[f], b.ClosedFlag[f]) << f;
    EXPECT_EQ(a.SisterMember[f], b.SisterMember[f]) << f;
    EXPECT_EQ(a.CrossStreet[f], b.CrossStreet[f]) << f;
    EXPECT_EQ(a.FacilitySize[f], b.FacilitySize[f]) << f;
  }
  for (size_t k = 1; k <= static_cast<size_t>(a.Header.SectorCount); ++k) {
    EXPECT_EQ(a.Lifestyle.SectorSegmentIndex[k], b.Lifestyle.SectorSegmentIndex[k]) << k;
  }
  for (size_t p = 1; p <= static_cast<size_t>(a.Header.SisterPairCount); ++p) {
    EXPECT_EQ(a.SisterBarriers[p], b.SisterBarriers[p]) << p;
  }
}

TEST(SampleMarket, OneSeedGivesOneMarketAndAnotherSeedAnother) {
  EXPECT_EQ(Encoded(*Sample()), Encoded(*Sample()));
  SampleMarketSpec other = kSmall;
  other.seed = 12;
  EXPECT_NE(Encoded(*Sample()), Encoded(*Sample(other)));
}

TEST(SampleMarket, ReadsBackAndSavesAsTheSameRecords) {
  auto s = Sample();
  TempDir dir;
  ScriptedUi ui;
  ASSERT_TRUE(WriteData(*s, ui, dir.File("riverton.bal")));

  auto read = std::make_unique<Session>();
  // This session is itself saved further down and the two files are compared byte for byte, so it
  // needs the same clock as the first.
  read->env = s->env;
  ASSERT_TRUE(ReadDataVesk(*read, ui, dir.File("riverton.bal")));
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_EQ(read->run.ModelKind, "Balance");
  EXPECT_EQ(Encoded(*read), Encoded(*s));
  ExpectSameSideArrays(s->model, read->model);

  // Save As and reopen: the same bytes again.
  ASSERT_TRUE(WriteData(*read, ui, dir.File("copy.bal")));
  EXPECT_EQ(dir.Read("copy.bal"), dir.Read("riverton.bal"));
  auto again = std::make_unique<Session>();
  ASSERT_TRUE(ReadDataVesk(*again, ui, dir.File("copy.bal")));
  EXPECT_EQ(Encoded(*again), Encoded(*s));
  EXPECT_TRUE(ui.boxes.empty());
}

// Float dollars no more than potential less volume plus 1, as the sub-model command demands.
void ExpectBalanced(Session& s, double lowShare, double highShare) {
  NullProgress progress;
  // The totals must be calculated before MarketTotals is read. An ASSERT in this helper ends only
  // the helper, not the test that called it.
  ASSERT_EQ(CalcMktTotals(s.model, s.calc, s.run, progress), TotalsFailure::None);
  EXPECT_FALSE(s.run.TotalsFailed);
  const MarketTotalsRec& t = s.calc.MarketTotals;
  EXPECT_LE(t.Float, t.Potential - t.Volume + 1);
  // With the check above this holds the float to within 1 of the gap on either side. For a
  // potential of 1000 and a volume of 650 the float must lie between 349 and 351, and the volume
  // share is 0.65.
  EXPECT_NEAR(t.Float, t.Potential - t.Volume, 1);
  EXPECT_GT(t.Volume / t.Potential, lowShare);
  EXPECT_LT(t.Volume / t.Potential, highShare);
  // The first sector's float percentage is the yardstick: the other sectors must match it exactly,
  // in both the current and the base value.
  const float even = s.model.Sectors[1].FloatPct;
  for (size_t k = 1; k <= static_cast<size_t>(s.model.Header.SectorCount); ++k) {
    EXPECT_EQ(s.model.Sectors[k].FloatPct, even) << k;
    EXPECT_EQ(s.model.Sectors[k].BaseFloatPct, even) << k;
  }
}

TEST(SampleMarket, TotalsSucceedAndTheMarketIsBalancedAtTheEvenFloat) {
  constexpr SampleMarketSpec kSmallest{.seed = 3, .facilities = 10, .sectors = 16};
  // The three sizes are the small market, the shipped one and a still smaller one, so the balance
  // does not hang on one choice of counts.
  for (const SampleMarketSpec& spec : {kSmall, SampleMarketSpec{}, kSmallest}) {
    SCOPED_TRACE(spec.facilities);
    auto s = Sample(spec);
    ExpectBalanced(*s, 0.60, 0.70);
  }
}

TEST(SampleMarket, HoldsWhatANewcomerShouldSee) {
  auto s = Sample(SampleMarketSpec{});
  const Model& m = s->model;
  const ModelHeader& h = m.Header;
  EXPECT_EQ(h.FacilityCount, 40);
  EXPECT_EQ(h.SectorCount, 250);
  EXPECT_EQ(h.Coordinates, kCoordinatesLatLong);
  EXPECT_TRUE(LifestyleSchemeOn(h.LifestyleScheme));

  // A set keeps each chain name once, and trimming makes names that differ only in outer spaces
  // count as one.
  std::set<std::string> chains;
  int closed = 0;
  for (size_t f = 1; f <= 40; ++f) {
    const FacilityRec& r = m.Facilities[f];
    chains.insert(m.FacilityTexts[f].Chain.trimmed());
    closed += m.ClosedFlag[f] ? 1 : 0;
    if (f > 1) {
      // Strictly rising keys also rule out duplicates, so a map key names one facility.
      EXPECT_LT(m.Facilities[f - 1].MapKey, r.MapKey);
    }
    EXPECT_LT(r.SalesArea, r.TotalArea) << f;
    EXPECT_GE(r.DrawPct, 70) << f;
    EXPECT_LE(r.DrawPct, 95) << f;
    EXPECT_NEAR(r.Image, 100, 10) << f;
    for (float rating : {r.Operation, r.ExteriorCondition, r.Rating1, r.Rating2, r.Rating3, r.Rating4, r.Rating5}) {
      EXPECT_GE(rating, 0);
      EXPECT_LE(rating, h.RatingsScale);
    }
    EXPECT_LE(r.InteriorCondition, h.RatingsScale);
    EXPECT_FALSE(m.FacilityTexts[f].Address.trimmed().empty());
    EXPECT_FALSE(m.CrossStreet[f].trimmed().empty());
  }
  EXPECT_GE(chains.size(), 6u);
  EXPECT_LE(chains.size(), 8u);
  EXPECT_EQ(closed, 1);

  bool nonNeutral = false;
  for (size_t f = 1; f <= 40; ++f) {
    // Each facility has its own table of 15 by 8 weights. The weight 100 is the neutral one, and a
    // single other value anywhere is enough to show that the weights are in use.
    for (size_t a = 1; a <= 15; ++a) {
      for (size_t b = 1; b <= 8; ++b) {
        const int16_t w = m.LifestyleWeights(a, b, f);
        EXPECT_GE(w, 1);
        EXPECT_LE(w, 300);
        nonNeutral = nonNeutral || w != 100;
      }
    }
  }
  EXPECT_TRUE(nonNeutral);

  for (size_t k = 1; k <= 250; ++k) {
    const SectorRec& r = m.Sectors[k];
    if (k > 1) {
      EXPECT_LT(m.Sectors[k - 1].MapKey, r.MapKey);
    }
    EXPECT_GT(r.BasePop, 0);
    // 32767 is the largest value a signed 16-bit integer can hold.
    EXPECT_LE(r.SecondPop, 32767);
    EXPECT_LE(r.ThirdPop, 32767);
    EXPECT_GT(r.Pce, 0);
    EXPECT_GT(r.CensusTract, 0);
    // The code must be found in the model's own lifestyle table; a sector with an unknown code
    // would have no segment.
    EXPECT_TRUE(SegmentIndexOf(m.Lifestyle, r.LifestyleCode.str()).has_value()) << k;
    EXPECT_GT(m.SectorDemos[k].HouseholdSize, 0);
    EXPECT_GT(m.SectorDemos[k].MedianIncome, 0);
    EXPECT_GT(m.ExtraSecCols[k].Values[1], 0);
    EXPECT_GT(m.ExtraSecCols[k].Values[2], 0);
  }
  EXPECT_EQ(h.ExtraColumnCount, 2);
  EXPECT_EQ(m.ExtraSecColNames[1].trimmed(), "Renters %");
  EXPECT_EQ(m.ExtraSecColNames[2].trimmed(), "Commute min");

  // A town: every record within about 12 miles of every other.
  Notices notices;
  // The distance between the first and last sector stands for the size of the town. CalcDistMiles
  // takes both Y values and then both X values, not one point after the other.
  const double span = CalcDistMiles(m.Sectors[1].Y, m.Sectors[250].Y, m.Sectors[1].X, m.Sectors[250].X, notices);
  EXPECT_GT(span, 10);
  EXPECT_LT(span, 20);

  int weighted = 0, crosspoints = 0;
  // Exactly one barrier may carry a weight, and none may have its weights half filled in. The
  // crosspoints are added up over the barriers, so a single barrier may have none.
  for (size_t b = 1; b <= static_cast<size_t>(h.BarrierCount); ++b) {
    EXPECT_FALSE(HasIncompleteWeights(m.Barriers[b])) << b;
    weighted += m.Barriers[b].Weight1 > 0 ? 1 : 0;
    crosspoints += m.Barriers[b].CrossCount;
  }
  EXPECT_EQ(weighted, 1);
  EXPECT_GT(crosspoints, 0);

  EXPECT_GT(h.SisterPairCount, 0);
  EXPECT_EQ(h.SurveyCount, 2);
  EXPECT_EQ(h.SiteCount, 2);
  EXPECT_FALSE(m.ModelHistory[1].trimmed().empty());
  EXPECT_GT(h.RegionPce, 0);
  EXPECT_GT(h.RegionHouseholdSize, 0);
  EXPECT_GT(h.RegionHouseholdIncome, 0);
}

// Finds a facility's number from its map key. Zero means not found, which cannot be mistaken for a
// facility because they are numbered from 1.
int FacilityOf(const Model& m, int32_t key) {
  for (int f = 1; f <= m.Header.FacilityCount; ++f) {
    if (m.Facilities[static_cast<size_t>(f)].MapKey == key) return f;
  }
  return 0;
}
bool SectorKeyExists(const Model& m, int32_t key) {
  for (size_t k = 1; k <= static_cast<size_t>(m.Header.SectorCount); ++k) {
    if (m.Sectors[k].MapKey == key) return true;
  }
  return false;
}

TEST(SampleMarket, RecordsNameExistingKeysInKeyOrder) {
  auto s = Sample();
  const Model& m = s->model;
  const ModelHeader& h = m.Header;
  // Pairs each override array with its count in the header, so the loop stops at the records in
  // use.
  struct List {
    const Vec1<OverrideRec>* records;
    int16_t count;
  };
  for (const List& list : {List{&m.CurveOverrides, h.CurveOverrideCount}, List{&m.ImageOverrides, h.ImageOverrideCount},
                           List{&m.RadiusOverrides, h.RadiusOverrideCount}}) {
    ASSERT_GT(list.count, 0);
    for (size_t k = 1; k <= static_cast<size_t>(list.count); ++k) {
      const OverrideRec& o = (*list.records)[k];
      EXPECT_NE(FacilityOf(m, o.FacilityKey), 0);
      EXPECT_TRUE(SectorKeyExists(m, o.SectorKey));
      EXPECT_GE(o.Value, 0.001f);
      if (k > 1) {
        const OverrideRec& p = (*list.records)[k - 1];
        // Records are ordered by facility and then by sector: (100, 300) comes before (100, 400),
        // and both come before (200, 100). The comparison is strict, so the same pair twice fails.
        EXPECT_TRUE(p.FacilityKey < o.FacilityKey || (p.FacilityKey == o.FacilityKey && p.SectorKey < o.SectorKey));
      }
    }
  }

  ASSERT_GT(h.SisterPairCount, 0);
  for (size_t p = 1; p <= static_cast<size_t>(h.SisterPairCount); ++p) {
    // A sister pair stores map keys, which must be turned into facility numbers before the arrays
    // can be read. The ASSERTs below stop the test on a missing key, as 0 is no facility's index.
    const int a = FacilityOf(m, m.SisterPairs[p].Facility1Key), b = FacilityOf(m, m.SisterPairs[p].Facility2Key);
    ASSERT_NE(a, 0);
    ASSERT_NE(b, 0);
    EXPECT_EQ(m.FacilityTexts[static_cast<size_t>(a)].Chain, m.FacilityTexts[static_cast<size_t>(b)].Chain);
    // Both sisters must be open, belong to the same chain and stand less than a mile apart.
    EXPECT_FALSE(m.ClosedFlag[static_cast<size_t>(a)] || m.ClosedFlag[static_cast<size_t>(b)]);
    EXPECT_TRUE(m.SisterMember[static_cast<size_t>(a)] && m.SisterMember[static_cast<size_t>(b)]);
    Notices notices;
    const FacilityRec& fa = m.Facilities[static_cast<size_t>(a)];
    const FacilityRec& fb = m.Facilities[static_cast<size_t>(b)];
    EXPECT_LT(CalcDistMiles(fa.Y, fb.Y, fa.X, fb.X, notices), 1.0);
  }

  for (size_t k = 1; k <= 2; ++k) {
    const SurveyRec& survey = m.Surveys[k];
    EXPECT_NE(FacilityOf(m, survey.FacilityKey), 0);
    EXPECT_EQ(survey.ColumnCount, 3);
    ASSERT_GE(survey.RowCount, 5);
    for (size_t r = 1; r <= static_cast<size_t>(survey.RowCount); ++r) {
      EXPECT_TRUE(SectorKeyExists(m, survey.Rows[r].SectorKey));
      EXPECT_GT(survey.Rows[r].Customers, 0);
      if (r > 1) {
        // Strictly rising sector keys mean that a survey lists a sector at most once.
        EXPECT_LT(survey.Rows[r - 1].SectorKey, survey.Rows[r].SectorKey);
      }
    }
  }
}

TEST(SampleMarket, EveryGroupDefinitionParses) {
  auto s = Sample();
  ScriptedUi ui;
  int defined = 0;
  for (int16_t g = 1; g <= 75; ++g) {
    // Blank definitions are skipped among the 75 numbers. For the rest, a false result from the
    // parser means success, and the stores or sectors it found are left in the session's
    // selection.
    if (!s->model.FacilityGroupDefs[static_cast<size_t>(g)].trimmed().empty()) {
      ++defined;
      EXPECT_FALSE(ParseFacGrp(*s, ui, g)) << g;
      EXPECT_GT(s->selection.Count, 0) << g;
    }
    if (!s->model.SectorGroupDefs[static_cast<size_t>(g)].trimmed().empty()) {
      ++defined;
      EXPECT_FALSE(ParseSecGrp(*s, ui, g)) << g;
      EXPECT_GT(s->selection.Count, 0) << g;
    }
  }
  EXPECT_GE(defined, 6);
  EXPECT_TRUE(ui.boxes.empty());
}

// A window port that keeps the texts and list entries the loaders show.
class ShownPort : public NullWindowPort {
 public:
  // Texts are kept by control name alone, without the window, and a later text replaces an earlier
  // one.
  void SetText(std::string_view, std::string_view control, const std::string& text) override {
    texts[std::string(control)] = text;
  }
  void SetListEntries(std::string_view control, std::span<const std::string_view> entries) override {
    // The entries arrive as views, so they are copied into strings that stay valid after the call.
    lists[std::string(control)].assign(entries.begin(), entries.end());
  }
  std::map<std::string, std::string> texts;
  std::map<std::string, std::vector<std::string>> lists;
};

// Remembers the last tab asked for, in place of the real tab control.
class Tabs : public GridTabs {
 public:
  void ShowTab(int tab) override { shown = tab; }
  int ShownTab() const override { return shown; }
  int shown = 0;
};

// Loads every grid as opening a model does, then runs every store over what was loaded.
void LoadAndStoreEveryGrid(const SampleMarketSpec& spec) {
  auto s = Sample(spec);
  ScriptedUi ui;
  ShownPort port;
  MainGrids grids;
  // What reading a latitude/longitude model sets before its grids are loaded.
  s->run.ModelLoaded = true;
  s->run.CoordDecimals = 6;
  ShowLifestyleDims(s->model.Lifestyle, grids, port);
  // The grids are set up before ReloadModelGrids fills them, and grid events are turned on only
  // between the two.
  for (const GridStep& step : StartupGridSetUps()) step.run(*s, grids, ui);
  SetUpHistoryGridStep().run(*s, grids, ui);
  s->run.GridEventsOn = true;
  ReloadModelGrids(*s, grids, port, ui);
  // The text after << is evaluated only when the assertion fails, so front() is not called on an
  // empty list.
  ASSERT_TRUE(ui.boxes.empty()) << ui.boxes.front().text;

  const Model& m = s->model;
  const ModelHeader& h = m.Header;
  EXPECT_EQ(grids.spfacil1.RowCount(), h.FacilityCount);
  EXPECT_EQ(grids.spsector1.RowCount(), h.SectorCount);
  EXPECT_EQ(grids.spbarr.RowCount(), h.BarrierCount);
  EXPECT_EQ(grids.spCurOvr.RowCount(), h.CurveOverrideCount);
  EXPECT_EQ(grids.spImgOvr.RowCount(), h.ImageOverrideCount);
  EXPECT_EQ(grids.spRadOvr.RowCount(), h.RadiusOverrideCount);
  EXPECT_EQ(grids.spSister.RowCount(), h.SisterPairCount);
  EXPECT_FALSE(Trim(grids.spfacgrp.Value(1, 1).text).empty());
  EXPECT_FALSE(Trim(grids.spsecgrp.Value(1, 1).text).empty());
  // One grid serves both surveys, and after loading it shows the first.
  EXPECT_EQ(grids.spcorr.RowCount(), m.Surveys[1].RowCount);
  EXPECT_EQ(port.lists["cmbFac"].size(), 2u);
  EXPECT_EQ(port.lists["cmbSite"].size(), 2u);
  EXPECT_FALSE(Trim(grids.spSite.Value(2, kSiteAnalysisRow).text).empty());
  EXPECT_FALSE(Trim(grids.spHistory.Value(1, 1).text).empty());

  const std::vector<uint8_t> before = Encoded(*s);
  // This must be a copy, because m refers to the live model that the stores are about to write. It
  // is needed beside the bytes for the arrays the file leaves out.
  const Model kept = s->model;

  Tabs tabs;
  StoreFacGrid(*s, grids.spfacil1, grids.spSister, tabs, ui);
  StoreSecGrid(*s, grids.spsector1, tabs, ui);
  StoreBarGrid(*s, grids.spbarr, tabs, ui);
  StoreOvrGrid(*s, grids.spCurOvr, kTabCurveOverrides, h.CurveOverrideCount, tabs, ui);
  StoreOvrGrid(*s, grids.spImgOvr, kTabImageOverrides, h.ImageOverrideCount, tabs, ui);
  StoreOvrGrid(*s, grids.spRadOvr, kTabRadiusOverrides, h.RadiusOverrideCount, tabs, ui);
  StoreSisGrid(*s, grids.spSister, tabs, ui);
  StoreFacGrpGrid(*s, grids.spfacgrp, tabs, ui);
  StoreSecGrpGrid(*s, grids.spsecgrp, tabs, ui);
  StoreHistGrid(*s, grids.spHistory);
  for (int k = 1; k <= h.SurveyCount; ++k) {
    // The grid holds one survey at a time, so each is shown before it is stored. Surveys count
    // from 1 and list entries from 0: survey 2 is entry 1. Showing it also sets the txtNotInc text
    // that the store takes back.
    ShowSurvey(*s, grids.spcorr, port, static_cast<int16_t>(k));
    StoreCorrGrid(*s, grids.spcorr,
                  SurveyTabInput{k - 1, port.lists["cmbFac"][static_cast<size_t>(k - 1)], port.texts["txtNotInc"]});
  }
  for (int k = 1; k <= h.SiteCount; ++k) {
    // The sites share one grid in the same way, but the traffic year is taken from the model and
    // not from a control.
    LoadSiteGrid(m, grids.spSite, static_cast<int16_t>(k));
    StoreSiteGrid(*s, grids.spSite,
                  SiteTabInput{k - 1, port.lists["cmbSite"][static_cast<size_t>(k - 1)],
                               m.SiteEvals[static_cast<size_t>(k)].TrafficYear.str()});
  }
  EXPECT_TRUE(ui.boxes.empty()) << ui.boxes.front().text;
  EXPECT_FALSE(s->run.AbortFlag);
  EXPECT_FALSE(s->grid.StoreRefused);
  const std::vector<uint8_t> after = Encoded(*s);
  // The sizes must agree first, since std::mismatch reads as many bytes of the second buffer as
  // the first one holds.
  ASSERT_EQ(after.size(), before.size());
  const auto diff = std::mismatch(after.begin(), after.end(), before.begin());
  EXPECT_EQ(diff.first, after.end()) << "first changed byte of the file: " << (diff.first - after.begin());
  ExpectSameSideArrays(kept, s->model);

  // The forecast strategies come from fcst.txt, not the model; their grid takes them back too.
  ReadForecastFile(*s, grids.spForecast, ui);
  // A copy of the strategies as read, to compare with what the store writes back over them.
  const auto strategies = s->model.Forecasts;
  StoreFcstGrid(*s, grids.spForecast, tabs, ui);
  EXPECT_EQ(s->model.Forecasts, strategies);
}

TEST(SampleMarket, EveryGridLoadsItAndEveryStoreTakesItBackUnchanged) {
  {
    // The inner block ends this trace before the next one starts, so a failure names only the
    // market it belongs to.
    SCOPED_TRACE("small");
    LoadAndStoreEveryGrid(kSmall);
  }
  SCOPED_TRACE("as shipped");
  LoadAndStoreEveryGrid(SampleMarketSpec{});
}

#ifdef TAVRI_SAMPLE_MARKET_PATH
TEST(SampleMarket, TheBuildShipsItBesideTheProgram) {
  auto s = std::make_unique<Session>();
  ScriptedUi ui;
  ASSERT_TRUE(ReadDataVesk(*s, ui, TAVRI_SAMPLE_MARKET_PATH));
  EXPECT_TRUE(ui.boxes.empty());
  const std::string path = TAVRI_SAMPLE_MARKET_PATH;
  const std::string tail = SampleMarketPath("");
  // The lengths are unsigned, so the subtraction below would wrap round if the path were shorter
  // than the tail.
  ASSERT_GT(path.size(), tail.size());
  EXPECT_EQ(path.substr(path.size() - tail.size()), tail);
  auto made = Sample(SampleMarketSpec{});
  // The shipped file must hold exactly what the default spec generates, so a change to the
  // generator also calls for a new file.
  EXPECT_EQ(Encoded(*s), Encoded(*made));
  ExpectBalanced(*s, 0.60, 0.70);
}
#endif

}  // namespace
}  // namespace tavri
