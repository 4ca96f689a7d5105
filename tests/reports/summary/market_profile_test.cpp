/*
 * Checks the store-by-store market profile: a block of rows per facility, followed on request by
 * the figures of a trade area circle around it. A typed radius goes through ParseRadius, unranked
 * facilities get image ranks, and BuildMktProStore then writes the blocks. The fixture's Build
 * enters at that last step with a ready radius, while tests of the prompt, report code and ranks
 * go through the commands. Expected cells are given by absolute row, so a change in block height
 * moves many of them. The circle test and the ranking are also checked alone, without a sheet.
 */
#include "reports/summary/market_profile.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/number_format.h"
#include "calc/geometry.h"
#include "grids/facility_grid.h"
#include "marketgen/market_generator.h"
#include "reports/prepare_report.h"
#include "reports/report_fixture.h"
#include "reports/summary/trade_area.h"
#include "support/model_builder.h"
#include "support/session_snapshot.h"
#include "support/sheet_dump.h"

namespace tavri {
namespace {

// Blanks around the number are accepted, and so are zero and negative values, which later mean no
// trade area. Text, an empty answer and Cancel give no radius, nor does 1e40, which is a valid
// double but lies beyond the largest float, about 3.4e38.
TEST(ParseRadius, NumbersWithinSinglePrecision) {
  const struct {
    std::optional<std::string> answer;
    std::optional<float> radius;
  } cases[] = {
      {"3", 3.0f},
      {"2.1", 2.1f},
      {"0", 0.0f},
      {"-1", -1.0f},
      {" 4 ", 4.0f},
      {"abc", std::nullopt},
      {"", std::nullopt},
      {std::nullopt, std::nullopt},
      {"1e40", std::nullopt},
      {"-1e40", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseRadius(c.answer), c.radius) << c.answer.value_or("<Cancel>");
}

// The hand market with a facility grid: F1 (0,0) and F2 (4,0) open, F3 (2,3) closed; sectors at
// (0,0), (2,0), (4,0) and (150,0).
struct StoreBlocks : ReportFixture, ::testing::Test {
  StoreBlocks() {
    Model& m = s.model;
    m.Header.CensusYear = 2000;
    m.Header.RatingsScale = 5;
    m.Header.RatingsKind = 1;
    m.Header.VolumePeriod = 0;
    // The five ratings all differ, 5 down to 1, so a rating written to the wrong row shows up.
    for (size_t f = 1; f <= 3; ++f) {
      FacilityRec& r = m.Facilities[f];
      r.Operation = 4;
      r.ExteriorCondition = 3;
      r.InteriorCondition = 2;
      r.Rating1 = 5;
      r.Rating2 = 4;
      r.Rating3 = 3;
      r.Rating4 = 2;
      r.Rating5 = 1;
      r.Checkouts = 8;
      r.Parking = 120;
      r.Hours.set("24");
      r.AdjacentRetail1.set("Pharmacy");
    }
    SetUpRecordGrids(s, grids);
    // The facility grid must be filled before the command runs, because the tests read the new
    // image ranks back from its rank column.
    LoadFacGrid(s, grids.spfacil1, "Reg");
    // The preamble's results for the hand market.
    s.calc.MarketTotals.Potential = 38000;
    s.calc.FacilityVolume[1] = 12259.69f;
    s.calc.FacilityVolume[2] = 14740.31f;
  }
  Sheet& R() { return grids.spReport; }
  // Goes straight to the sheet with no prompt and no preamble, so the results set in the
  // constructor are the ones the blocks show.
  Notices Build(float radius) { return BuildMktProStore(s, radius, R(), ui); }
  std::string At(int c, int r) { return R().DisplayText(c, r); }
};

TEST_F(StoreBlocks, TheCommandRanksAndWritesEveryBlockWithItsTradeArea) {
  ui.Input("3");
  ReportContext ctx = Context();
  MnuRptMarketPro(ctx, 3);
  ASSERT_EQ(ui.prompts.size(), 1u);
  EXPECT_EQ(ui.prompts[0].prompt,
            "Enter trade area radius for trade area information.  Enter 0 if you do not want trade area information.");
  EXPECT_EQ(ui.prompts[0].title, "Enter TA radius or enter 0 for no trade area info");
  EXPECT_EQ(ui.prompts[0].defaultText, "0");
  EXPECT_EQ(s.run.ReportCode, "MP3");
  EXPECT_EQ(window.ShownTab(), kTabReport);
  EXPECT_TRUE(MatchesGolden(DumpSheet(R()), "reports/golden/market_profile_stores.txt"));
  // With a radius the blocks start 29 rows apart, at rows 2, 31 and 60, and the sheet has 30 rows
  // per facility. Within a block the legend is 15 rows below the top and the trade area title 17
  // rows below.
  EXPECT_EQ(R().RowCount(), 90);
  EXPECT_EQ(At(2, 2), "Map Key 1");
  EXPECT_EQ(At(2, 19), "3 Mile Trade Area ");
  EXPECT_EQ(At(2, 31), "Map Key 2");
  // The closed facility's block has its store rows and legend, no trade area.
  EXPECT_EQ(At(2, 60), "Map Key 3");
  EXPECT_EQ(At(2, 75), "Evaluation Ratings: 0-N/A; 1-Poor; 2-Below Average; 3-Average; 4-Above Average; 5-Excellent");
  // The closed facility still takes up the rows of a trade area; they just stay blank.
  for (int r = 76; r <= 90; ++r) EXPECT_TRUE(R().IsEmpty(2, r) && R().IsEmpty(4, r)) << r;
  // Images 100, 50, 100: equal images keep record order.
  EXPECT_EQ(s.model.Facilities[1].ImageRank, 1);
  EXPECT_EQ(s.model.Facilities[2].ImageRank, 3);
  EXPECT_EQ(s.model.Facilities[3].ImageRank, 2);
  EXPECT_EQ(At(3, 14), "1 of 3");
  EXPECT_EQ(grids.spfacil1.DisplayText(kFacRankCol, 2), "3");
}

TEST_F(StoreBlocks, RowsPerFacilityAndTheSecondAdjacentRetailLine) {
  const struct {
    float radius;
    bool second;
    int rows;
  } cases[] = {{0, false, 51}, {-2, false, 51}, {3, false, 90}, {0, true, 52}, {3, true, 91}};
  // All cases write to the same sheet, so its row count must also shrink, as from 90 to 52. A
  // negative radius counts as none, and a second adjacent retail of blanks only adds no line.
  for (const auto& c : cases) {
    s.model.Facilities[2].AdjacentRetail2.set(c.second ? "  Bank " : "   ");
    Build(c.radius);
    EXPECT_EQ(R().RowCount(), c.rows) << c.radius << " " << c.second;
  }
  // Facility 2's block gains a row; its legend and every later block move down by one.
  s.model.Facilities[2].AdjacentRetail2.set("Bank");
  Build(0);
  // Without a trade area the blocks are 17 rows apart: tops at 2 and 19, and the third at 36,
  // pushed to 37 by the extra line.
  EXPECT_EQ(At(2, 19), "Map Key 2");
  EXPECT_EQ(At(2, 33), "Adjacent Retail 2: ");
  EXPECT_EQ(At(3, 33), "Bank" + std::string(28, ' '));  // the stored field, blanks and all
  EXPECT_EQ(At(2, 35), "Evaluation Ratings: 0-N/A; 1-Poor; 2-Below Average; 3-Average; 4-Above Average; 5-Excellent");
  EXPECT_EQ(At(2, 37), "Map Key 3");
  // The same shift with a radius: facility 2 starts at 31, so its trade area title moves from 48
  // to 49 and the third block from 60 to 61.
  Build(3);
  EXPECT_EQ(At(2, 49), "3 Mile Trade Area ");
  EXPECT_EQ(At(2, 61), "Map Key 3");
}

TEST_F(StoreBlocks, TheStoreRows) {
  Model& m = s.model;
  // Keys are stored times 100 and shown here as whole numbers: 12.5 becomes 13, and a key of 0
  // leaves nothing after the label.
  m.Facilities[1].MapKey = 1250;
  m.Facilities[2].MapKey = 0;
  m.Facilities[1].TotalArea = 45'000;
  // The rate is volume over area, 540,000 / 45,000 = $12.00. A sales area of 0 still prints its
  // size but drops the rate, which would divide by zero.
  m.Facilities[1].SalesArea = 0;
  m.Facilities[1].ObservedVolume = 540'000;
  m.Facilities[1].Checkouts = 0;
  // Zero is treated differently by field: a rating of 0 prints, since the legend reads it as N/A,
  // while 0 check-outs leave the cell empty.
  m.Facilities[1].Rating2 = 0;
  m.Facilities[1].Hours.set("Dawn to dusk");
  // Adjacent retail text that reads as a number is displayed as one, hence 1,234 with a separator.
  m.Facilities[1].AdjacentRetail1.set("1234");
  Build(0);
  EXPECT_EQ(At(2, 2), "Map Key 13");
  EXPECT_EQ(At(2, 19), "Map Key ");
  EXPECT_EQ(At(2, 5), "Weekly Volume: ");
  EXPECT_EQ(At(3, 5), "$540,000");
  EXPECT_EQ(At(4, 5), "Ratings");
  EXPECT_EQ(At(3, 6), "32.26%");  // 12,259.69 of 38,000
  EXPECT_EQ(At(3, 7), "45,000 sq. ft., $12.00 per sq. ft.");
  EXPECT_EQ(At(3, 8), "0 sq. ft.");  // no area, no rate
  EXPECT_TRUE(R().IsEmpty(3, 9));    // no check-outs
  EXPECT_EQ(At(5, 10), "0");         // a rating of 0
  EXPECT_EQ(At(3, 10), "120");
  EXPECT_EQ(At(3, 11), std::string("Dawn to dusk") + std::string(20, ' '));
  EXPECT_EQ(At(2, 12), "Draw: ");
  EXPECT_EQ(At(3, 12), "80");
  EXPECT_EQ(At(2, 13), "Image: ");
  EXPECT_EQ(At(4, 13), "Pharmacy: ");
  EXPECT_EQ(At(2, 14), "Image Rank: ");
  EXPECT_EQ(At(3, 15), "1,234");
  const std::vector<std::pair<int, std::string>> labels = {{6, "Operations: "},
                                                           {7, "External Conditions: "},
                                                           {8, "Internal Conditions: "},
                                                           {9, "Meat: "},
                                                           {10, "Produce: "},
                                                           {11, "Deli: "},
                                                           {12, "Bakery: "}};
  for (const auto& [row, label] : labels) EXPECT_EQ(At(4, row), label);

  m.Header.RatingsKind = 3;
  m.Header.RatingsScale = 10;
  m.Header.VolumePeriod = 2;
  // The unit changes only the wording: 45,000 and $12.00 stay as they are, with no conversion.
  m.Header.AreaUnit = kAreaSquareMetres;
  // The words for draw and image come from the session's vocabulary, so replacing it renames three
  // labels in each block.
  s.run.Vocabulary = MakeVocabularyWords(2);
  Build(0);
  EXPECT_EQ(At(4, 13), "Natural Foods: ");
  EXPECT_EQ(At(2, 17), "Evaluation Ratings: 0-N/A; 1-Poor;  5-Average;  10-Excellent");
  EXPECT_EQ(At(2, 5), "Annual Volume: ");
  EXPECT_EQ(At(3, 7), "45,000 sq. mt., $12.00 per sq. mt.");
  EXPECT_EQ(At(2, 12), "% Expl: ");
  EXPECT_EQ(At(2, 13), "Flavor: ");
  EXPECT_EQ(At(2, 14), "Flavor Rank: ");

  // A scale or period outside the known ones leaves its text blank but not its data: the volume
  // keeps its value without a label.
  m.Header.RatingsScale = 7;
  m.Header.VolumePeriod = 5;
  Build(0);
  EXPECT_TRUE(R().IsEmpty(2, 17));
  EXPECT_TRUE(R().IsEmpty(2, 5));
  EXPECT_EQ(At(3, 5), "$540,000");
}

TEST_F(StoreBlocks, TheTradeAreaCircle) {
  Model& m = s.model;
  // Sector 1: 1,000 now, 800 at the census, 1,200 later; 2.5 persons a household at $50,000;
  // 12.5 % black. Sector 2: 2,000 now and at the census, 2,500 later, no household size.
  m.Sectors[1].ThirdPop = 1200;
  m.SectorDemos[1].CensusPop = 800;
  m.SectorDemos[1].HouseholdSize = 250;
  m.SectorDemos[1].MedianIncome = 50'000;
  m.SectorDemos[1].BlackPct = 125;
  m.Sectors[2].ThirdPop = 2500;
  m.SectorDemos[2].MedianIncome = 90'000;
  // A radius of 4 round facility 1 reaches facility 2 exactly and takes the closed facility 3.
  Build(4);
  EXPECT_EQ(At(2, 19), "4 Mile Trade Area ");
  EXPECT_EQ(At(2, 21), "Dollars per Person");
  EXPECT_EQ(At(3, 21), "$4.29");  // 15,000 over the 3,500 people of sectors 1 to 3
  EXPECT_EQ(At(2, 22), "Number of Competitors");
  // Facility 1 is not its own competitor. Facility 2 lies exactly 4 away and counts, and so does
  // closed facility 3 at about 3.61.
  EXPECT_EQ(At(3, 22), "2");
  EXPECT_EQ(At(2, 23), "2000 Population");
  EXPECT_EQ(At(2, 24), "Est. 2007 Population");
  EXPECT_EQ(At(2, 25), "% Growth 00-07");
  EXPECT_EQ(At(2, 26), "Est. 2017 Population");
  EXPECT_EQ(At(2, 27), "2000 Avg Household Size");
  EXPECT_EQ(At(3, 27), "2.50");
  EXPECT_EQ(At(2, 28), "2000 Median Income");
  // Sector 2 has no household size and so no weight, which keeps its income of 90,000 out of the
  // average.
  EXPECT_EQ(At(3, 28), "$50,000");
  EXPECT_EQ(At(3, 23), "3,300");
  EXPECT_EQ(At(3, 24), "3,500");
  // Growth runs from census to current population: (3,500 - 3,300) / 3,300 = 6.06 %. Sector 3 adds
  // 500 people to each total.
  EXPECT_EQ(At(3, 25), "6.06");
  EXPECT_EQ(At(3, 26), "4,200");
  EXPECT_EQ(At(4, 24), "2000 % Black");
  EXPECT_EQ(At(5, 24), "3.57");  // 125 tenths of 1,000 people over 3,500
  EXPECT_EQ(At(4, 29), "2000 % Over 65");
  EXPECT_EQ(At(5, 29), "0.00");
}

TEST_F(StoreBlocks, AnEmptyCircleAndOneWithoutHouseholds) {
  s.model.Facilities[2].X = 100;  // nothing within half a mile
  Build(0.5f);
  // Facility 1's circle holds sector 1 alone, which has no household size.
  EXPECT_EQ(At(3, 24), "1,000");
  // Without households both the labels and the values of size and income are left out, while the
  // population percentages are still printed because there are people to divide by.
  EXPECT_TRUE(R().IsEmpty(2, 27) && R().IsEmpty(3, 27) && R().IsEmpty(2, 28));
  EXPECT_EQ(At(5, 29), "0.00");
  // Facility 2's circle is empty.
  const int top = 31 + 17;
  EXPECT_EQ(At(2, top), "0.5 Mile Trade Area ");
  // Nobody in the circle means no divisor, so dollars per person is left out with its label.
  // Counts print as 0, and the percentages are blank.
  EXPECT_TRUE(R().IsEmpty(2, top + 2) && R().IsEmpty(4, top + 2));
  EXPECT_EQ(At(3, top + 3), "0");
  EXPECT_EQ(At(3, top + 4), "0");
  EXPECT_EQ(At(3, top + 5), "0");
  EXPECT_EQ(At(3, top + 6), "0.00");
  EXPECT_EQ(At(3, top + 7), "0");
  for (int r = top + 8; r <= top + 10; ++r) EXPECT_TRUE(R().IsEmpty(3, r) && R().IsEmpty(5, r)) << r;
  // No census population at all: growth 0.
  for (size_t i = 1; i <= 4; ++i) s.model.SectorDemos[i].CensusPop = 0;
  Build(0.5f);
  EXPECT_EQ(At(3, 25), "0.00");
}

TEST_F(StoreBlocks, TheRadiusAsTypedInSinglePrecision) {
  // 2.1 has no exact float. Widened to double and printed with 15 significant digits it reads
  // 2.09999990463257, whereas 2.5 is exact and prints as typed.
  Build(2.1f);
  EXPECT_EQ(At(2, 19), "2.09999990463257 Mile Trade Area ");
  Build(2.5f);
  EXPECT_EQ(At(2, 19), "2.5 Mile Trade Area ");
}

TEST_F(StoreBlocks, ABadRadiusEndsTheReportTouchingNothing) {
  s.sys.SysSettings.CorvellReportOption = 1;
  {
    ReportContext warm = Context();
    ASSERT_TRUE(PrepareReport(warm));  // what the preamble itself settles is not the report's
  }
  for (const std::optional<std::string>& answer : {std::optional<std::string>("abc"), std::optional<std::string>(""),
                                                   std::optional<std::string>(), std::optional<std::string>("1e40")}) {
    // Reset for each answer, so that old text still in the sheet proves this run did not clear it.
    R().SetRowCount(1);
    R().SetColCount(1);
    R().SetText(1, 1, "previous report");
    const SessionSnapshot before = SessionSnapshot::Take(s);
    ui.Input(answer).Answer(Answer::OK);
    ReportContext ctx = Context();
    RptMktProStore(ctx);
    EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{"The radius must be numeric.  Report aborted."});
    // The report code is already set when the radius is asked for, so it stays MP3 after the
    // refusal. Ranking comes later, and the ranks are still 0.
    EXPECT_EQ(s.run.ReportCode, "MP3");
    EXPECT_EQ(At(1, 1), "previous report");
    EXPECT_TRUE(SameState(before, SessionSnapshot::Take(s)));
    EXPECT_EQ(s.model.Facilities[1].ImageRank, 0);
  }
}

TEST_F(StoreBlocks, StoredRanksAreKeptAndNewOnesFollowTheGridsSortedRows) {
  // One stored rank is enough to stop ranking for all facilities. The report prints what is
  // stored, even 5 of 3 or 0 of 3, without limiting it to the facility count.
  s.model.Facilities[1].ImageRank = 5;
  ui.Input("0");
  ReportContext ctx = Context();
  RptMktProStore(ctx);
  EXPECT_EQ(s.model.Facilities[2].ImageRank, 0);
  EXPECT_EQ(At(3, 14), "5 of 3");
  EXPECT_EQ(At(3, 31), "0 of 3");

  // Sorted rows: row 1 shows facility 3, row 2 facility 1, row 3 facility 2.
  s.model.Facilities[1].ImageRank = 0;
  // FacilityOrder gives the facility shown in each grid row. Ranks by record are 1, 3, 2, so rows
  // showing facilities 3, 1, 2 must read 2, 1, 3; writing by record number would put them in the
  // wrong rows.
  s.model.FacilityOrder[1] = 3;
  s.model.FacilityOrder[2] = 1;
  s.model.FacilityOrder[3] = 2;
  s.run.FacColumnSorted = true;
  EXPECT_TRUE(RankByImageIfUnranked(s, grids.spfacil1));
  EXPECT_EQ(grids.spfacil1.DisplayText(kFacRankCol, 1), "2");
  EXPECT_EQ(grids.spfacil1.DisplayText(kFacRankCol, 2), "1");
  EXPECT_EQ(grids.spfacil1.DisplayText(kFacRankCol, 3), "3");
}

TEST_F(StoreBlocks, TheCorvellOptionKeepsTheTotalAreasAsSizes) {
  s.sys.SysSettings.CorvellReportOption = 1;
  for (int16_t basis : {int16_t{0}, int16_t{1}}) {
    s.model.Header.SizeBasis = basis;
    // Every pass starts from the sales areas, so total areas found afterwards were put there by
    // this run. With size basis 0 the sales areas must remain.
    for (size_t f = 1; f <= 3; ++f) s.model.FacilitySize[f] = static_cast<float>(s.model.Facilities[f].SalesArea);
    ui.Input("0");
    ReportContext ctx = Context();
    RptMktProStore(ctx);
    for (size_t f = 1; f <= 3; ++f) {
      const FacilityRec& r = s.model.Facilities[f];
      EXPECT_EQ(s.model.FacilitySize[f], static_cast<float>(basis == 1 ? r.TotalArea : r.SalesArea)) << basis;
    }
  }
}

TEST(StoreBlocksSize, MoreThan32767RowsAreWrittenWhole) {
  // 1,200 facilities with a radius: blocks 29 rows apart in a grid of 36,000 rows, beyond what
  // 16-bit row positions could reach.
  Session s;
  GenerateMarket(MarketSpec{.seed = 7, .facilities = 1200, .sectors = 20}, s);
  s.run.Vocabulary = MakeVocabularyWords(1);
  s.calc.MarketTotals.Potential = 1e6;
  s.model.Header.RatingsScale = 5;
  // A second adjacent retail line would lengthen its block, and the last row could no longer be
  // worked out as a multiple of 29.
  for (size_t f = 1; f <= 1200; ++f) s.model.Facilities[f].AdjacentRetail2.set("");
  Sheet sheet;
  NullProgress quiet;
  BuildMktProStore(s, 1.0f, sheet, quiet);
  ASSERT_EQ(sheet.RowCount(), 36'000);
  // 2 + 1,199 x 29 = 34,773, already past 32,767, so the first row of the last block proves the
  // wide row numbers.
  const int last = 2 + 1199 * 29;
  EXPECT_EQ(sheet.DisplayText(2, last), "Map Key " + FormatPicture(s.model.Facilities[1200].MapKey / 100.0, "#"));
  EXPECT_EQ(sheet.DisplayText(2, last + 15).substr(0, 19), "Evaluation Ratings:");
}

TEST(TradeAreaCircleTest, RimInsideAndLatitudesBeyondTheTablesOutside) {
  ModelHeader h;
  h.Coordinates = kCoordinatesPlanar;
  h.MapScale = 2;
  Notices notices;
  const TradeAreaCircle planar(h, 0, 0, 10);
  EXPECT_TRUE(planar.Inside(3, 4, notices));  // 5 x 2 on the rim
  EXPECT_FALSE(planar.Inside(3, 4.01, notices));
  h.Coordinates = kCoordinatesLatLong;
  h.MapScale = 1;
  // The huge radius takes in any point whose distance can be worked out, so a point left outside
  // was refused for its latitude alone.
  const TradeAreaCircle round(h, -80, 40, 1e9);
  EXPECT_TRUE(round.Inside(-80, 41, notices));
  EXPECT_TRUE(notices.empty());
  EXPECT_FALSE(round.Inside(-80, 150, notices));
  EXPECT_FALSE(round.Inside(-81, 160, notices));
  // Two points were beyond the tables, but the same notice is collected only once.
  EXPECT_EQ(notices, Notices{Notice(kLatitudeNotice)});
}

TEST(TradeAreaCircleTest, AgreesWithTheDistanceOnAGeneratedLatitudeLongitudeMarket) {
  Session s;
  GenerateMarket(MarketSpec{.seed = 37, .latLong = true, .facilities = 20, .sectors = 400}, s);
  const Model& m = s.model;
  int inside = 0, outside = 0;
  for (const float scale : {1.0f, 1.6f}) {
    // m refers to the same model, so both the circle and the distance see the new scale.
    s.model.Header.MapScale = scale;
    for (size_t f = 1; f <= FacilitiesInUse(m); ++f) {
      for (const double radius : {0.5, 2.0, 5.0, 10.0}) {
        const TradeAreaCircle circle(m.Header, m.Facilities[f].X, m.Facilities[f].Y, radius);
        for (size_t i = 1; i <= SectorsInUse(m); ++i) {
          Notices notices;
          const SectorRec& r = m.Sectors[i];
          // The plain distance is the reference, and the rim counts as inside. The circle has to
          // give the same answer for every pair, scale and radius.
          const bool in = DistanceInUnits(m.Header, m.Facilities[f].X, m.Facilities[f].Y, r.X, r.Y, notices) <= radius;
          ASSERT_EQ(circle.Inside(r.X, r.Y, notices), in) << f << " " << i << " " << radius;
          (in ? inside : outside) += 1;
        }
      }
    }
  }
  // Both outcomes must occur often; otherwise a circle that always gave one answer could pass.
  EXPECT_GT(inside, 1000);
  EXPECT_GT(outside, 1000);
}

TEST(ImageRanksTest, HighestFirstEqualImagesInRecordOrder) {
  Session s = MakeHandMarket(2);
  const float images[] = {50, 80, 50, 90, 80};
  s.model.Header.FacilityCount = 5;
  for (size_t f = 1; f <= 5; ++f) s.model.Facilities[f].Image = images[f - 1];
  // Entry 0 belongs to facility 1. Image 90 ranks first, the two 80s take 2 and 3, and the two 50s
  // take 4 and 5, the lower record first each time.
  EXPECT_EQ(ImageRanks(s.model), (std::vector<int16_t>{4, 2, 5, 1, 3}));
}

}  // namespace
}  // namespace tavri
