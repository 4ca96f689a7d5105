/*
 * Checks the trade area report by facility in its two forms, all sectors within a radius (F5) and
 * sectors within a lifestyle weight range as well (F13). Most tests adjust the hand market, queue
 * the texts for the radius dialog, run the menu handler and read the grid; a few fill the
 * selection themselves and call the report builder directly. Calculated results persist in the
 * session, so a test that changes positions or volumes between runs clears the matching flags
 * first. Session snapshots and grid dumps show that cancelled runs leave things as they were.
 */
#include "reports/sector/trade_area_by_facility.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "calc/geometry.h"
#include "base/number_format.h"
#include "model/lifestyle.h"
#include "model/redim_model.h"
#include "reports/report_fixture.h"
#include "support/session_snapshot.h"
#include "support/sheet_dump.h"

namespace tavri {
namespace {

// The hand market with census figures on S1 and S2. Round F1 (0,0) a radius of 2 takes S1 (at 0)
// and S2 (at exactly 2); S3 and F2 lie 4 away, the closed F3 3.6.
class TradeAreaByFacility : public ::testing::Test, public ReportFixture {
 protected:
  // Percentages are held in tenths and household sizes in hundredths: a white share of 800 is 80.0
  // % and a size of 250 is 2.50 people. Sectors count from 1 and the table from 0, hence the k -
  // 1.
  TradeAreaByFacility() {
    ModelHeader& h = s.model.Header;
    h.CensusYear = 2000;
    h.Location.set("Riverton");
    h.ProjectNumber.set("P-17");
    struct Census {
      int16_t census, third, college, military, other, white, black, asian, hispanic, under18, over65, hhSize;
      int32_t income;
    };
    const Census census[] = {
        {900, 1100, 100, 0, 50, 800, 100, 50, 120, 250, 150, 250, 40000},
        {1800, 2400, 40, 0, 50, 600, 300, 50, 200, 300, 100, 200, 62500},
    };
    for (size_t k = 1; k <= 2; ++k) {
      const Census& c = census[k - 1];
      SectorRec& r = s.model.Sectors[k];
      SectorDemo& d = s.model.SectorDemos[k];
      d.CensusPop = c.census;
      r.ThirdPop = c.third;
      r.CollegePct = c.college;
      r.MilitaryPct = c.military;
      r.OtherPct = c.other;
      d.WhitePct = c.white;
      d.BlackPct = c.black;
      d.AsianPct = c.asian;
      d.HispanicPct = c.hispanic;
      d.Under18Pct = c.under18;
      d.Over65Pct = c.over65;
      d.HouseholdSize = c.hhSize;
      d.MedianIncome = c.income;
    }
  }

  // The dialog's answer is queued before the handler runs, since the handler opens the dialog
  // itself and returns only when the report is finished or given up.
  void Run(int index, const RadiusRangeTexts& typed) {
    AnswerRadiusRange(typed);
    ReportContext ctx = Context();
    MnuRptTradeAreaDataFacility(ctx, index);
  }
  void RunF5(const std::string& facilities, const std::string& radius) {
    Run(kTradeAreaAllSectors, {facilities, radius, "", ""});
  }
  Sheet& R() { return grids.spReport; }
  std::string At(int c, int r) { return R().DisplayText(c, r); }
  std::vector<std::string> Cells(int r, int c1, int c2) {
    std::vector<std::string> v;
    for (int c = c1; c <= c2; ++c) v.push_back(At(c, r));
    return v;
  }
  void UseScheme1() {
    s.model.Header.LifestyleScheme = 1;
    // Takes the dimensions from the header, so the scheme has to be set there first.
    SetLifestyleDims(s.model.Lifestyle, s.model.Header);
  }
  // The pair is a segment's position in the scheme: the first number shows as a letter and the
  // second as a digit, so {2, 3} prints as B3.
  void SetSegment(size_t sector, int16_t first, int16_t second) {
    s.model.Lifestyle.SectorSegmentIndex[sector] = {first, second};
  }
};

using Row = std::vector<std::string>;

TEST_F(TradeAreaByFacility, HandMarketFiguresAndLayout) {
  RunF5("1", "2");
  EXPECT_EQ(s.run.ReportCode, "F5");
  EXPECT_EQ(window.ShownTab(), kTabReport);
  EXPECT_FALSE(window.reDoVisible);
  EXPECT_FALSE(radiusLimitsShown);
  EXPECT_TRUE(ui.boxes.empty());
  ASSERT_EQ(R().ColCount(), 22);
  ASSERT_EQ(R().RowCount(), 8);
  EXPECT_EQ(R().FrozenRows(), 6);
  EXPECT_EQ(R().FrozenCols(), 1);
  // Volume 15,000 on 1,000 sq. ft. and 3,000 people; S1 and S2 (exactly at R) count, nobody competes.
  EXPECT_EQ(Cells(7, 1, 11), (Row{"    1   ", "Alpha Foods", "$15,000", "$15.00", "$5.00", "0", "2,700", "3,000",
                                  "11.1", "3,500", "16.7"}));
  // Shares weighted by the current population, household size and income by the households
  // (400 in S1, 1,000 in S2).
  EXPECT_EQ(Cells(7, 12, 22),
            (Row{"6.0", "0.0", "66.7", "23.3", "5.0", "5.0", "17.3", "28.3", "11.7", "2.14", "$56,071"}));
  EXPECT_EQ(Cells(8, 1, 22), Row(22, ""));
  EXPECT_EQ(At(10, 1), "Trade Area Data by Facility - Riverton" + std::string(24, ' '));
  EXPECT_EQ(At(10, 2).substr(0, 19), "January 2007 - P-17");
  EXPECT_EQ(At(16, 2), "Trade Area Radius = 2");
  EXPECT_EQ(At(21, 2), "");
  EXPECT_EQ(Cells(5, 7, 11), (Row{"2000", "Est. 07", "% Gth", "Est. 17", "% Gth"}));
  EXPECT_EQ(Cells(6, 7, 11), (Row{"Pop.", "Pop. ", "00-07", "Pop. ", "07-17"}));
  EXPECT_EQ(At(12, 4), "  2000");
  EXPECT_EQ(At(14, 4), " 2000");
  EXPECT_TRUE(MatchesGolden(DumpSheet(R()), "reports/golden/trade_area_by_facility.txt"));
}

TEST_F(TradeAreaByFacility, TacticsProjectsTheVolumeAndAddsThePotential) {
  s.run.ModelKind = "Tactics";
  s.run.MarketDate = {6, 2010};
  s.calc.MarketCalculated = false;
  RunF5("1", "2");
  ASSERT_EQ(R().ColCount(), 23);
  // 12,259.69 drawn from the market at a draw of 80; potential 1,000 x 10 + 2,000 x 5.
  EXPECT_EQ(At(3, 7), "$15,325");
  EXPECT_EQ(At(23, 7), "$20,000");
  EXPECT_EQ(At(23, 5), "2010");
  EXPECT_EQ(At(23, 6), "Potential");
  EXPECT_EQ(Cells(5, 8, 8), Row{"Est. 10"});
  EXPECT_EQ(At(9, 6), "00-10");
  EXPECT_EQ(At(10, 2).substr(0, 16), "June 2010 - P-17");
  EXPECT_TRUE(MatchesGolden(DumpSheet(R()), "reports/golden/trade_area_by_facility_tactics.txt"));

  // A draw below 1 projects nothing: volume and both ratios 0.
  s.model.Facilities[1].DrawPct = 0.5f;
  RunF5("1", "2");
  EXPECT_EQ(Cells(7, 3, 5), (Row{"$0", "$0.00", "$0.00"}));
}

TEST_F(TradeAreaByFacility, CompetitorsAreOpenFacilitiesOfEveryChainWithinTheRadius) {
  struct Case {
    const char* name;
    const char* radius;
    float f2x;
    bool f3closed;
    std::string f1, f2;  // competitors of F1 and F2
  };
  // F2 at X = 0 stands exactly on F1 and still counts, so a facility must be kept out of its own
  // count by identity and not by a distance of 0. A distance equal to the radius is inside, as the
  // second case shows.
  const Case cases[] = {
      {"none within 2", "2", 4, true, "0", "0"},
      {"F2 exactly at 4, F3 closed", "4", 4, true, "1", "1"},
      {"F3 open within 4", "4", 4, false, "2", "2"},
      {"same position", "0.5", 0, true, "1", "1"},
  };
  for (const Case& c : cases) {
    s.model.Facilities[2].X = c.f2x;
    s.model.ClosedFlag[3] = c.f3closed;
    s.model.FacilityTexts[3].Chain.set("Alpha");
    // Moving F2 and reopening F3 make both stored results stale; left set, the flags would let a
    // case see the distances of the one before.
    s.calc.MarketCalculated = false;
    s.calc.DistancesCalculated = false;
    RunF5("*", c.radius);
    EXPECT_EQ(At(6, 7), c.f1) << c.name;
    EXPECT_EQ(At(6, 8), c.f2) << c.name;
    // Six heading rows, one row for each open facility and a closing blank one: 9 with F3 closed,
    // 10 with it open.
    EXPECT_EQ(R().RowCount(), c.f3closed ? 9 : 10) << c.name;
  }
}

TEST_F(TradeAreaByFacility, WeightRangeRestrictsTheSectorsNeverTheCompetitors) {
  // F1's weight for S1's segment is 150, for S2's 80, for S3's (4 away) 300; scheme 0, so the
  // weights act nowhere else.
  SetSegment(1, 1, 1);
  SetSegment(2, 2, 3);
  SetSegment(3, 4, 4);
  // Indexed by the segment's two positions and then the facility, here F1.
  s.model.LifestyleWeights(1, 1, 1) = 150;
  s.model.LifestyleWeights(2, 3, 1) = 80;
  s.model.LifestyleWeights(4, 4, 1) = 300;
  struct Case {
    const char* lo;
    const char* hi;
    std::string current;
  };
  // Both limits are inclusive: 80 to 150 takes S1 and S2 (3,000), while 81 to 149 misses both. S3
  // is within the radius of 5 but its weight of 300 is above every upper limit, so its 500 people
  // must not appear.
  const Case cases[] = {
      {"100", "200", "1,000"}, {"80", "150", "3,000"}, {"0", "80", "2,000"}, {"0", "79", "0"}, {"81", "149", "0"},
  };
  for (const Case& c : cases) {
    Run(kTradeAreaWeightRange, {"1", "5", c.lo, c.hi});
    EXPECT_TRUE(radiusLimitsShown);
    EXPECT_EQ(s.run.ReportCode, "F13");
    EXPECT_EQ(At(8, 7), c.current) << c.lo << "-" << c.hi;
    EXPECT_EQ(At(6, 7), "1") << c.lo << "-" << c.hi;
    EXPECT_EQ(At(21, 2), std::string("Lifestyle weight range is ") + c.lo + " to " + c.hi);
    EXPECT_EQ(R().ColCount(), 22);  // scheme 0: no segment columns
  }
  // With no sector counted: key, name, volume, size ratio and competitors; populations and
  // growth 0; the rest blank.
  EXPECT_EQ(Cells(7, 1, 11),
            (Row{"    1   ", "Alpha Foods", "$15,000", "$15.00", "", "1", "0", "0", "0.0", "0", "0.0"}));
  EXPECT_EQ(Cells(7, 12, 22), Row(11, ""));
  EXPECT_TRUE(MatchesGolden(DumpSheet(R()), "reports/golden/trade_area_by_facility_weights.txt"));

  // Equal limits, which the dialog never passes, take the sectors of exactly that weight.
  for (const auto& [w, current] : {std::pair{80.0, "2,000"}, std::pair{150.0, "1,000"}}) {
    RptTradeAreaDataFacility(s, R(), window, {kTradeAreaWeightRange, 5, w, w}, ui);
    EXPECT_EQ(At(8, 7), current) << w;
  }
}

TEST_F(TradeAreaByFacility, LargestSegmentsInScheme1) {
  UseScheme1();
  struct Case {
    const char* name;
    SegmentPair s1, s2;
    int16_t s2pop;
    Row pairs;  // LS, share, ... from column 23
  };
  // Shares are of the whole current population in the radius, not of the part with a valid
  // segment: in the last case S1's 1,000 of 3,000 gives 33.33 although S2 belongs to no segment.
  // Two sectors of the same segment are merged, so the second case shows a single pair.
  const Case cases[] = {
      {"larger first", {1, 1}, {2, 3}, 2000, {"B3", "66.67", "A1", "33.33"}},
      {"one segment", {3, 2}, {3, 2}, 2000, {"C2", "100.00"}},
      {"a tie goes to the lower first position", {2, 1}, {1, 2}, 1000, {"A2", "50.00", "B1", "50.00"}},
      {"then the lower second position", {1, 2}, {1, 1}, 1000, {"A1", "50.00", "A2", "50.00"}},
      {"an index outside the scheme counts in no segment", {1, 1}, {16, 1}, 2000, {"A1", "33.33"}},
  };
  for (const Case& c : cases) {
    SetSegment(1, c.s1.first, c.s1.second);
    SetSegment(2, c.s2.first, c.s2.second);
    s.model.Sectors[2].CurrentPop = c.s2pop;
    RunF5("1", "2");
    // Each segment listed adds two columns, its name and its share, after the 22 fixed ones.
    const int cols = 22 + static_cast<int>(c.pairs.size());
    ASSERT_EQ(R().ColCount(), cols) << c.name;
    EXPECT_EQ(Cells(7, 23, cols), c.pairs) << c.name;
    EXPECT_EQ(Cells(5, 23, 24), (Row{"LS", "%Cur"})) << c.name;
    EXPECT_EQ(Cells(6, 23, 24), (Row{"Seg", "Pop"})) << c.name;
  }
}

TEST_F(TradeAreaByFacility, AtMostTenSegmentsAndTheWidestRowSetsTheColumns) {
  UseScheme1();
  // Twelve sectors round F1, each its own segment, populations 100 to 1,200 (room made for them).
  ResizeSectorArrays(s, 16);
  s.model.Header.SectorCount = 12;
  for (size_t k = 1; k <= 12; ++k) {
    SectorRec& r = s.model.Sectors[k];
    r = SectorRec{};
    r.MapKey = static_cast<int32_t>(k * 100);
    r.CurrentPop = r.BasePop = static_cast<int16_t>(k * 100);
    r.Pce = 10;
    r.X = k <= 10 ? 0.0f : 4.0f;  // the last two round F2 only
    SetSegment(k, static_cast<int16_t>(k), 1);
  }
  s.calc.DistancesCalculated = false;
  s.calc.MarketCalculated = false;
  RunF5("*", "1");
  // F1 has the widest row, ten segments: 22 + 10 x 2 = 42. Its sectors hold 100 + 200 + ... +
  // 1,000 = 5,500 people, so J1 is 1,000 / 5,500 = 18.18 %. F2 has 1,200 and 1,100 of 2,300, and
  // the rest of its row stays blank.
  ASSERT_EQ(R().ColCount(), 42);
  EXPECT_EQ(Cells(7, 23, 26), (Row{"J1", "18.18", "I1", "16.36"}));
  EXPECT_EQ(Cells(7, 41, 42), (Row{"A1", "1.82"}));
  EXPECT_EQ(Cells(8, 23, 27), (Row{"L1", "52.17", "K1", "47.83", ""}));
  EXPECT_EQ(At(42, 5), "%Cur");
}

TEST_F(TradeAreaByFacility, SizesHouseholdsAndUnits) {
  // Square metres; a household size of 0 counts in the populations only.
  s.model.Header.AreaUnit = kAreaSquareMetres;
  s.model.SectorDemos[2].HouseholdSize = 0;
  RunF5("1", "2");
  EXPECT_EQ(At(4, 6), "Sq.Mt.");
  EXPECT_EQ(At(8, 7), "3,000");
  // S1's own size and income, since S2 without a household size contributes no households.
  EXPECT_EQ(At(21, 7), "2.50");
  EXPECT_EQ(At(22, 7), "$40,000");

  // The Corvell option on the sales-area basis divides by the total area, 1,250; the model's
  // sizes stay as they were.
  const SessionSnapshot before = SessionSnapshot::Take(s);
  s.sys.SysSettings.CorvellReportOption = 1;
  RunF5("1", "2");
  EXPECT_EQ(At(4, 7), "$12.00");
  // Compared for the model, the calculation and the market date only; the option itself was
  // changed after the first snapshot.
  EXPECT_TRUE(SameState(before, SessionSnapshot::Take(s), kSnapModel | kSnapCalc | kSnapMarketDate));
  // On the total-area basis the option changes nothing.
  s.model.Header.SizeBasis = 0;
  RunF5("1", "2");
  EXPECT_EQ(At(4, 7), "$15.00");
}

TEST_F(TradeAreaByFacility, CancelWritesNothingAndEmptiesTheRadius) {
  s.sys.SysSettings.CorvellReportOption = 1;
  RunF5("1", "2");
  const std::string dump = DumpSheet(R());
  const SessionSnapshot before = SessionSnapshot::Take(s);
  // A different code shows that the handler writes F13 before the dialog is answered, so a cancel
  // does not bring the old one back. The snapshot comparison below still has to match, which means
  // the report code is not part of it.
  s.run.ReportCode = "C3";
  AnswerRadiusRange(std::nullopt);
  ReportContext ctx = Context();
  MnuRptTradeAreaDataFacility(ctx, kTradeAreaWeightRange);
  EXPECT_EQ(s.run.ReportCode, "F13");
  EXPECT_EQ(DumpSheet(R()), dump);
  EXPECT_EQ(radiusTexts->radius, "");
  EXPECT_EQ(radiusTexts->fac, "1");
  EXPECT_TRUE(SameState(before, SessionSnapshot::Take(s)));
  // A refused radius, then Cancel, likewise.
  ui.Answer(Answer::OK);
  Run(kTradeAreaAllSectors, {"1", "-2", "", ""});
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{std::string(kRadiusNotPositive)});
  EXPECT_EQ(DumpSheet(R()), dump);
  EXPECT_TRUE(SameState(before, SessionSnapshot::Take(s)));
}

TEST_F(TradeAreaByFacility, ReportCodeOverCancelsAndRefusals) {
  struct Case {
    const char* name;
    int index;
    bool noVolume;  // the market totals refuse in the preamble
    std::string code;
    int dialogs;
  };
  const Case cases[] = {
      {"F5 cancelled", kTradeAreaAllSectors, false, "F5", 1},
      {"F13 cancelled", kTradeAreaWeightRange, false, "F13", 1},
      {"totals refused", kTradeAreaAllSectors, true, "C3", 0},
  };
  ui.AnswerAllWith(Answer::OK);
  for (const Case& c : cases) {
    // Zero volumes make the market totals refuse. That happens before the code is written and
    // before the dialog opens, so C3 stays and no dialog is counted.
    for (size_t f = 1; f <= 3; ++f) s.model.Facilities[f].ObservedVolume = c.noVolume ? 0.0f : 1000.0f;
    s.calc.MarketCalculated = false;
    s.run.ReportCode = "C3";
    radiusShown = 0;
    // An answer is queued only where a dialog is expected, so none is left over for a later case.
    if (c.dialogs > 0) AnswerRadiusRange(std::nullopt);
    ReportContext ctx = Context();
    MnuRptTradeAreaDataFacility(ctx, c.index);
    EXPECT_EQ(s.run.ReportCode, c.code) << c.name;
    EXPECT_EQ(radiusShown, c.dialogs) << c.name;
    EXPECT_EQ(R().RowCount(), 0) << c.name;
  }
}

TEST_F(TradeAreaByFacility, OnlyClosedFacilitiesLeaveTheHeadings) {
  RunF5("3", "2");
  EXPECT_EQ(R().ColCount(), 22);
  // The six heading rows and the blank closing row, with no facility between them.
  EXPECT_EQ(R().RowCount(), 7);
  EXPECT_EQ(At(1, 6), "Facility");
  EXPECT_EQ(Cells(7, 1, 22), Row(22, ""));
  EXPECT_EQ(At(16, 2), "Trade Area Radius = 2");
}

// Latitude and longitude: distances in miles by CalcDistMiles, times the map scale. The builder
// alone, on F1's trade area.
TEST_F(TradeAreaByFacility, LatitudeLongitudeDistancesAndTheMapScale) {
  ModelHeader& h = s.model.Header;
  h.Coordinates = kCoordinatesLatLong;
  h.MapScale = 1.5f;
  const float lon = -80, lat = 40;
  s.model.Facilities[1].X = lon;
  s.model.Facilities[1].Y = lat;
  s.model.Facilities[2].X = lon + 1;
  s.model.Facilities[2].Y = lat;
  s.model.Facilities[3].X = lon + 1;
  s.model.Facilities[3].Y = lat + 1;
  const float lats[] = {lat, lat + 0.01f, lat + 0.05f, lat};
  for (size_t k = 1; k <= 4; ++k) {
    s.model.Sectors[k].X = lon;
    s.model.Sectors[k].Y = lats[k - 1];
  }
  s.model.Sectors[4].X = lon + 2;
  // The builder reads its facilities from the selection, which the menu handler would otherwise
  // have filled from the dialog.
  s.selection.Count = 1;
  s.selection.FacilityList[1] = 1;
  Notices none;
  const double d2 = CalcDistMiles(lat, lats[1], lon, lon, none) * h.MapScale;
  ASSERT_TRUE(none.empty());
  // A hundredth of a degree of latitude is about 0.69 miles, and 1.5 times that about 1.04.
  // Passing 1.0 therefore shows that the map scale is in the figure.
  ASSERT_GT(d2, 1.0);
  // Radii just above and just below S2's distance: the first takes S1 and S2, the second S1 alone.
  // A missing scale would let S2 into both.
  EXPECT_TRUE(RptTradeAreaDataFacility(s, R(), window, {kTradeAreaAllSectors, d2 * 1.0001}, ui).empty());
  EXPECT_EQ(At(8, 7), "3,000");
  EXPECT_TRUE(RptTradeAreaDataFacility(s, R(), window, {kTradeAreaAllSectors, d2 * 0.9999}, ui).empty());
  EXPECT_EQ(At(8, 7), "1,000");
}

// A pair whose mean latitude lies beyond the tables is outside the radius, with one notice.
TEST_F(TradeAreaByFacility, ALatitudeBeyondTheTablesIsOutsideWithOneNotice) {
  s.model.Header.Coordinates = kCoordinatesLatLong;
  s.model.Facilities[1].Y = 89;
  // Against F1 at 89 the mean latitude is (89 + 95) / 2 = 92. Three sectors fail this way but one
  // notice is expected. Sector 4 is put on F1's own position, so its 800 people are the ones
  // counted.
  for (size_t k = 1; k <= 3; ++k) s.model.Sectors[k].Y = 95;
  s.model.Sectors[4].X = 0;
  s.model.Sectors[4].Y = 89;
  s.selection.Count = 1;
  s.selection.FacilityList[1] = 1;
  const Notices notices = RptTradeAreaDataFacility(s, R(), window, {kTradeAreaAllSectors, 1000}, ui);
  EXPECT_EQ(notices, Notices{Notice(kLatitudeNotice)});
  EXPECT_EQ(At(8, 7), "800");
}

}  // namespace
}  // namespace tavri
