/*
 * Checks the market profile that opens with population and facility figures told in sentences,
 * followed by either a block per store or a block per chain. The fixture sets both the records and
 * the market totals by hand, so Build can run BuildMktProfile alone and every figure can be worked
 * out on paper. Tests through RptMktProfile or MnuRptMarketPro add what surrounds it: ranking,
 * messages, tabs and the report code. Table tests make a new market for each case, so no change
 * carries over to the next.
 */
#include "reports/summary/mkt_profile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "grids/facility_grid.h"
#include "reports/prepare_report.h"
#include "reports/report_fixture.h"
#include "reports/summary/chain_summary.h"
#include "reports/summary/hand_overs.h"
#include "reports/summary/market_profile.h"
#include "support/model_builder.h"
#include "support/session_snapshot.h"
#include "support/sheet_dump.h"

namespace tavri {
namespace {

using Texts = std::vector<std::string>;

// The hand market with demographics and market totals set by hand:
//   sectors (current = base population, PCE, household size x 100, median income):
//     S1 key 1    1,000  10  250  40,000  college 8.6 %
//     S2 key 2    2,000   5  200  50,000  black 30 %
//     S3 key 12.5   500  20    0  90,000  (no households: weighs nothing in the household figures)
//     S4 key 4      800  20  400  30,000  (the same spending as S3, which stays the high sector)
//   every sector 60 % white, 10 % asian, 25 % under 18, 12.5 % over 65.
//   S = 1000/250 + 2000/200 + 800/400 = 16; household weights .25, .625, 0, .125:
//   income 10,000 + 31,250 + 3,750 = 45,000; household size (62.5 + 125 + 50) / 100 = 2.375.
//   V 40,000, Q 20,000, O 35,000, L 4,000, P 4,300, census 4,000, third 5,000.
//   facilities: Alpha Foods 15,000 on 1,000, Beta Market 20,000 on 2,000, Gamma Grocer (closed)
//   5,000 on 1,500: A = 4,500.
struct ProfileMarket : ReportFixture {
  // The totals are set separately from the records and need not agree with them. The sectors'
  // populations times spending give 46,000, while the potential here is 40,000; a test that runs
  // the preamble must expect the first figure.
  ProfileMarket() {
    Model& m = s.model;
    m.Header.CensusYear = 2000;
    m.Header.RatingsScale = 5;
    m.Header.RatingsKind = 1;
    m.Header.VolumePeriod = 0;
    s.sys.SysHeader.VocabularySet = 1;
    const struct {
      int32_t key;
      float pce;
      int16_t household;
      int32_t income;
    } sectors[] = {{100, 10, 250, 40'000}, {200, 5, 200, 50'000}, {1250, 20, 0, 90'000}, {400, 20, 400, 30'000}};
    // Model records count from 1 and the table from 0.
    for (size_t i = 1; i <= 4; ++i) {
      SectorRec& r = m.Sectors[i];
      SectorDemo& d = m.SectorDemos[i];
      r.MapKey = sectors[i - 1].key;
      r.Pce = sectors[i - 1].pce;
      d.HouseholdSize = sectors[i - 1].household;
      d.MedianIncome = sectors[i - 1].income;
      d.WhitePct = 600;
      d.AsianPct = 100;
      d.Under18Pct = 250;
      d.Over65Pct = 125;
    }
    m.Sectors[1].CollegePct = 86;
    m.SectorDemos[2].BlackPct = 300;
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
      // Ranks are stored from the start, so image ranking has nothing to do unless a test clears
      // them first.
      r.ImageRank = static_cast<int16_t>(f);
    }
    m.FacilityTexts[1].City.set("  Riverton ");
    m.FacilityTexts[1].State.set("OH");
    m.Facilities[2].AdjacentRetail2.set("Bank");
    MarketTotalsRec& t = s.calc.MarketTotals;
    t.Potential = 40'000;
    t.Volume = 20'000;
    t.ObservedVolume = 35'000;
    t.Float = 4'000;
    t.Population = 4'300;
    t.CensusPopulation = 4'000;
    t.ThirdPopulation = 5'000;
    // The open facilities' volumes add up to the total of 20,000, and the closed one has none.
    s.calc.FacilityVolume[1] = 8'000;
    s.calc.FacilityVolume[2] = 12'000;
    s.calc.FacilityVolume[3] = 0;
  }
  Sheet& R() { return grids.spReport; }
  std::string At(int c, int r) { return R().DisplayText(c, r); }
  // The string returned is a message for the user; an empty one means that the report was written
  // whole.
  std::string Build(bool stores) { return BuildMktProfile(s, stores, R(), ui); }
};

// The market itself is no gtest fixture, so a test body can create more of them as local
// variables.
struct MktProfile : ProfileMarket, ::testing::Test {};

TEST_F(MktProfile, TheNarrativesWhole) {
  EXPECT_EQ(Build(true), "");
  // Average spending is 40,000 / 4,300 = 9.30. Sector key 12.5 is rounded to 13 in the text. Total
  // float is potential less facility sales, 40,000 - 20,000, which is not the 4,000 of the float
  // row further down. Black residents are 30 % of 2,000 people, 600 / 4,300 = 14.0 %; college
  // housing is 86 / 4,300 = 2.0 %.
  const Texts rows11to19 = {
      "The current population in the trade area is 4,300 people and the average P.C.E. is  $9.30,",
      "ranging from a high of  $20.00 in Sector 13 to a low of  $5.00 in Sector 2.  The total potential is ",
      "$40,000 and the 3 facilities identified are receiving $20,000 or a 50.00% market share.",
      "Total float, which consists of minor facilities and leakage, is  $20,000 or 50.%.",
      "",
      "The 2007 estimated median income for the trade area is $45,000 with an average household size",
      "of 2.38 people.  The demographic makeup is 60.0% white, 14.0% black, 0.0% Hispanic and 10.0%",
      "Asian.  Additionally 25.0% of the residents are under the age of 18, 12.5% are over the age of",
      "65, 2.0% are in college housing and 0.0% are in military housing.",
  };
  for (int r = 11; r <= 19; ++r) EXPECT_EQ(At(2, r), rows11to19[static_cast<size_t>(r - 11)]) << r;
  // Sales of 35,000 come from the market totals, not from adding up the records. Over 4,500 square
  // feet they give $7.78, and over three facilities $11,667. People per facility are 4,300 / 3 =
  // 1,433, and area per person is 4,500 / 4,300 = 1.05.
  const Texts rows44to47 = {
      "Combined the 3 facilities contain a total of 4,500 square feet with total sales of $35,000.",
      "The facilities average 1,500 square feet and $11,667 in sales.  The average sales per square",
      "foot is $7.78.  There are 1.05 square feet per capita, 0.96 persons per square foot and 1,433",
      "persons per facility.",
  };
  for (int r = 44; r <= 47; ++r) EXPECT_EQ(At(2, r), rows44to47[static_cast<size_t>(r - 44)]) << r;
  EXPECT_EQ(R().Format(2, 44).maxLength, 200);
}

TEST_F(MktProfile, TheFiguresAndFacilityProfile) {
  Build(true);
  // Headings have an empty value, and the row below them names the facility. Sales per square foot
  // are 15.00 for Alpha, 10.00 for Beta and 3.33 for Gamma, so the closed store takes part and is
  // the lowest. Float percent is 4,000 / 40,000.
  const struct {
    int row;
    const char* label;
    const char* value;
  } rows[] = {
      {4, "Potential", "$40,000"},
      {5, "P.C.E.", "$9.30"},
      {7, "2000 Census Population", "4,000"},
      {8, "2007 Estimated Population", "4,300"},
      {9, "2017 Estimated Population", "5,000"},
      {27, "Number of Facilities - Total", "3"},
      {29, "Potential", "$40,000"},
      {30, "Facility Sales Within Trade Area", "$20,000"},
      {31, "Facility Percent", "50.00"},
      {32, "Float", "$4,000"},
      {33, "Float Percent ", "10.00"},
      {35, "Highest Volume Facility", ""},
      {36, "    Beta Market - Map Key 2", "$20,000"},
      {37, "Largest Facility", ""},
      {38, "    Beta Market - Map Key 2", "2,000"},
      {40, "Sales Per Sales Area Square Foot - Average", "$7.78"},
      {41, "    High (Alpha Foods - Map Key 1)", "$15.00"},
      {42, "    Low (Gamma Grocer - Map Key 3)", "$3.33"},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(At(2, r.row), r.label) << r.row;
    EXPECT_EQ(At(4, r.row), r.value) << r.row;
  }
  EXPECT_EQ(At(5, 31), "%");
  EXPECT_EQ(At(5, 33), "%");
  EXPECT_EQ(At(5, 38), " SF");
  EXPECT_EQ(At(3, 1), "Population and Potential Profile");
  EXPECT_EQ(At(3, 2), "January 2007");
  EXPECT_EQ(At(3, 24), " Facility Profile");
  EXPECT_EQ(At(3, 25), "January 2007");
  EXPECT_TRUE(R().Style(3, 25).font.bold);
  EXPECT_FALSE(R().Style(3, 24).font.bold);
}

TEST_F(MktProfile, GuardedRowsOfTheProfile) {
  struct Case {
    const char* name;
    void (*setup)(Session&);
    std::vector<int> emptyValues;  // rows whose column 4 stays empty
    const char* row46;
  } cases[] = {
      {"no facility with volume",
       [](Session& x) {
         // Both the records and the total are cleared, because the rows for the highest store read
         // the first and the sentence reads the second. An average of 0 prints with no digits,
         // which leaves the dollar sign and two points.
         for (size_t f = 1; f <= 3; ++f) x.model.Facilities[f].ObservedVolume = 0;
         x.calc.MarketTotals.ObservedVolume = 0;
       },
       {35, 36},
       "foot is $..  There are 1.05 square feet per capita, 0.96 persons per square foot and 1,433"},
      {"every ratio 1000 or more",
       [](Session& x) {
         // With 4 square feet each the ratios are 3,750, 5,000 and 1,250. None is below 1,000, so
         // no lowest store is found and its row has no value. The area per person, 12 / 4,300,
         // rounds to nothing but the point.
         for (size_t f = 1; f <= 3; ++f) x.model.FacilitySize[f] = 4;
       },
       {42},
       "foot is $2916.67.  There are . square feet per capita, 358.33 persons per square foot and 1,433"},
      {"no size at all",
       [](Session& x) {
         // With no area at all, figures divided by area are left out of the sentence, and the
         // largest facility and the rows of sales per square foot have no values.
         for (size_t f = 1; f <= 3; ++f) x.model.FacilitySize[f] = 0;
       },
       {37, 38, 40, 41, 42},
       "foot is .  There are . square feet per capita,  persons per square foot and 1,433"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProfileMarket x;
    c.setup(x.s);
    x.Build(true);
    for (int r : c.emptyValues) EXPECT_TRUE(x.R().IsEmpty(4, r)) << r;
    EXPECT_EQ(x.At(2, 46), c.row46);
  }
}

TEST_F(MktProfile, StoresFromTheMenuWithRanksAndGolden) {
  // Clearing the fixture's ranks makes the command rank the stores itself, which the checks below
  // rely on.
  for (size_t f = 1; f <= 3; ++f) s.model.Facilities[f].ImageRank = 0;
  SetUpRecordGrids(s, grids);
  // The grid has to hold the facilities before the run, since the new ranks are written to its
  // rank column as well.
  LoadFacGrid(s, grids.spfacil1, "Reg");
  ReportContext ctx = Context();
  window.reDoVisible = true;
  RptMktProfile(ctx, "St");
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_FALSE(window.reDoVisible);
  EXPECT_EQ(window.ShownTab(), kTabReport);
  // Images 100, 50, 100.
  EXPECT_EQ(s.model.Facilities[1].ImageRank, 1);
  EXPECT_EQ(s.model.Facilities[2].ImageRank, 3);
  EXPECT_EQ(s.model.Facilities[3].ImageRank, 2);
  EXPECT_EQ(grids.spfacil1.DisplayText(kFacRankCol, 2), "3");
  // d from 32, one more after Beta's second adjacent retail: 3 x 20 + 33 + 18.
  ASSERT_EQ(R().RowCount(), 111);
  // The store blocks follow the profile: the first starts at row 52 and the next ones 20 rows
  // apart, plus one row for each second adjacent retail line above. That puts the third at 93
  // instead of 92.
  EXPECT_EQ(At(2, 50), "COMPETITION");
  EXPECT_EQ(At(3, 52), "Map Key 1");
  EXPECT_EQ(At(3, 55), "Riverton, OH");
  EXPECT_EQ(R().Style(3, 52).hAlign, HAlign::Center);
  EXPECT_EQ(At(2, 57), "Weekly Volume - $15,000 or $15.00 per square foot");
  // 8,000 of 40,000.
  EXPECT_EQ(At(2, 58), "20.00% Market Share");
  EXPECT_EQ(At(2, 64), "Draw  - 80");
  EXPECT_EQ(At(2, 66), "Image Rank - 1 of 3");
  // Pharmacy is here the name of the fifth rating, chosen by the ratings kind, and 1 is its value;
  // it is not the adjacent retail text, which happens to be the same word.
  EXPECT_EQ(At(5, 65), "Pharmacy - 1");
  EXPECT_EQ(At(2, 69), "Evaluation Ratings: 0-N/A; 1-Poor; 2-Below Average; 3-Average; 4-Above Average; 5-Excellent");
  EXPECT_EQ(At(3, 72), "Map Key 2");
  EXPECT_TRUE(R().IsEmpty(3, 75));                                          // no city, no city line
  EXPECT_EQ(At(2, 88), "Adjacent Retail 2 - Bank" + std::string(28, ' '));  // as stored
  EXPECT_EQ(At(2, 90).substr(0, 19), "Evaluation Ratings:");
  EXPECT_EQ(At(3, 93), "Map Key 3");
  EXPECT_EQ(At(2, 110).substr(0, 19), "Evaluation Ratings:");
  EXPECT_TRUE(MatchesGolden(DumpSheet(R()), "reports/golden/mkt_profile_stores.txt"));
}

// Each second adjacent retail line pushes the facilities after it down a row: with one for every
// facility the last facility's lines still reach the sheet, its legend included.
TEST_F(MktProfile, EverySecondAdjacentRetailLineKeepsTheLastFacilityWhole) {
  for (size_t f = 1; f <= 3; ++f) s.model.Facilities[f].AdjacentRetail2.set("Bank");
  Build(true);
  // d from 32 and one more a facility: 3 x 20 + 35 + 18.
  ASSERT_EQ(R().RowCount(), 113);
  // Two extra lines come before this block, so it starts at 52 + 40 + 2. Its own extra line then
  // moves its legend from 17 to 18 rows below the top.
  EXPECT_EQ(At(3, 94), "Map Key 3");
  EXPECT_EQ(At(2, 110).substr(0, 22), "Adjacent Retail 2 - Ba");
  EXPECT_EQ(At(2, 112).substr(0, 19), "Evaluation Ratings:");
}

TEST_F(MktProfile, StoreBlockWordsByModel) {
  // Each case changes one setting and names the one cell that should show it, all in facility 1's
  // block, which starts at row 52. Out of range values fall back to a word here: an unknown period
  // reads as weekly, and an unknown ratings kind as Natural Foods.
  struct Case {
    const char* name;
    void (*setup)(Session&);
    int col, row;
    const char* text;
  } cases[] = {
      {"monthly", [](Session& x) { x.model.Header.VolumePeriod = 1; }, 2, 57,
       "Monthly Volume - $15,000 or $15.00 per square foot"},
      {"annual in metres",
       [](Session& x) {
         x.model.Header.VolumePeriod = 2;
         x.model.Header.AreaUnit = kAreaSquareMetres;
       },
       2, 57, "Annual Volume - $15,000 or $15.00 per square meter"},
      {"a period out of range", [](Session& x) { x.model.Header.VolumePeriod = 9; }, 2, 57,
       "Weekly Volume - $15,000 or $15.00 per square foot"},
      {"no size", [](Session& x) { x.model.FacilitySize[1] = 0; }, 2, 57, "Weekly Volume - $15,000"},
      {"a draw of 0", [](Session& x) { x.model.Facilities[1].DrawPct = 0; }, 2, 64, "Draw  -"},
      {"no rank",
       [](Session& x) {
         // A rank of 0 prints as a blank. The other two facilities keep ranks, and the count after
         // "of" is still all three.
         x.model.Facilities[1].ImageRank = 0;
         x.model.Facilities[2].ImageRank = 7;
       },
       2, 66, "Image Rank -  of 3"},
      {"ratings kind 2", [](Session& x) { x.model.Header.RatingsKind = 2; }, 5, 65, "Natural Foods - 1"},
      {"ratings kind out of range", [](Session& x) { x.model.Header.RatingsKind = -4; }, 5, 65, "Natural Foods - 1"},
      {"scale 10", [](Session& x) { x.model.Header.RatingsScale = 10; }, 2, 69,
       "Evaluation Ratings: 0-N/A; 1-Poor;  5-Average;  10-Excellent"},
      {"scale 7", [](Session& x) { x.model.Header.RatingsScale = 7; }, 2, 69, ""},
      {"vocabulary 2",
       [](Session& x) {
         x.sys.SysHeader.VocabularySet = 2;
         x.run.Vocabulary = MakeVocabularyWords(2);
       },
       2, 64, "% Expl - 80"},
      {"hours as text", [](Session& x) { x.model.Facilities[1].Hours.set("7-22"); }, 2, 63, "Store Hours - 7-22"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProfileMarket x;
    c.setup(x.s);
    x.Build(true);
    std::string text = x.At(c.col, c.row);
    // For a cell of blanks only, or an empty one, the search gives npos; adding 1 wraps to 0 and
    // the whole text is erased, which matches the empty legend expected for scale 7.
    text.erase(text.find_last_not_of(' ') + 1);  // the stored fields' padding
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(x.R().RowCount(), 111);  // a legend or none, the blocks keep their rows
  }
}

TEST_F(MktProfile, ChainsOpenOnlyOrderedByShareWithGolden) {
  s.model.FacilityTexts[1].Chain.set("Beta");
  s.model.FacilityTexts[2].Chain.set(" Acme ");
  s.model.FacilityTexts[3].Chain.set("Acme");  // closed: left out
  // Without the closed flag this store would join the Acme chain and change its count, area and
  // average.
  ui.AnswerAllWith(Answer::OK);
  ReportContext ctx = Context();
  MnuRptMarketPro(ctx, 2);
  // The blanket answer is there only so that an unexpected message box cannot hold up the run;
  // none may have appeared.
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_EQ(s.run.ReportCode, "MP2");
  // Acme: 20,000 x 75 % = 15,000 of the preamble's 46,000; Beta: 15,000 x 80 % = 12,000.
  ASSERT_EQ(R().RowCount(), 7 * 2 + 51);
  const Texts acme = {"Acme", "1 Facility", "2,000 square feet", "32.61% Market Share",
                      "The average weekly sales per store for this chain are $20,000 or $10.00 per square foot."};
  const Texts beta = {"Beta", "1 Facility", "1,000 square feet", "26.09% Market Share",
                      "The average weekly sales per store for this chain are $15,000 or $15.00 per square foot."};
  // Each chain takes 7 rows from row 53 on. Acme comes first for its larger share although Beta
  // holds the first record, so the order follows the share and not the records.
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(At(2, 53 + k), acme[static_cast<size_t>(k)]);
    EXPECT_EQ(At(2, 60 + k), beta[static_cast<size_t>(k)]);
  }
  EXPECT_EQ(At(2, 50), "Chains");
  EXPECT_TRUE(MatchesGolden(DumpSheet(R()), "reports/golden/mkt_profile_chains.txt"));
  // Not stored back trimmed: only the chain reports do that.
  EXPECT_EQ(s.model.FacilityTexts[2].Chain.str().substr(0, 6), " Acme ");
}

TEST_F(MktProfile, ChainGroupingAndOrder) {
  struct Case {
    const char* name;
    std::vector<const char*> chains;  // facilities 1 and 2 open, 3 closed
    // The draws steer the order, since a chain's share grows with observed volume x draw. In the
    // first case 15,000 x 50 % and 20,000 x 37.5 % are both 7,500, a true tie, so B stays ahead by
    // appearing first.
    std::vector<float> draws;
    Texts order;
    const char* count;  // the first chain's count row
  } cases[] = {
      {"equal shares keep first appearance", {"B", "A", "A"}, {50, 50 * 15000.0f / 20000}, {"B", "A"}, "1 Facility"},
      {"case makes another chain", {"Acme", "ACME", ""}, {80, 75}, {"ACME", "Acme"}, "1 Facility"},
      {"blanks around one name", {"Acme  ", "  Acme", "x"}, {80, 75}, {"Acme"}, "2 Facilities"},
      {"a blank chain", {"   ", "", "x"}, {80, 75}, {""}, "2 Facilities"},
  };
  // Names are compared without surrounding blanks but with regard to case, and a blank name is a
  // chain of its own. The third name never shows up, because that facility is closed.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProfileMarket x;
    for (size_t f = 1; f <= 3; ++f) x.s.model.FacilityTexts[f].Chain.set(c.chains[f - 1]);
    for (size_t f = 1; f <= 2; ++f) x.s.model.Facilities[f].DrawPct = c.draws[f - 1];
    EXPECT_EQ(x.Build(false), "");
    ASSERT_EQ(x.R().RowCount(), 7 * static_cast<int>(c.order.size()) + 51);
    for (size_t p = 0; p < c.order.size(); ++p) EXPECT_EQ(x.At(2, 7 * static_cast<int>(p + 1) + 46), c.order[p]) << p;
    EXPECT_EQ(x.At(2, 54), c.count);
  }
}

TEST_F(MktProfile, ThreeFacilitiesOfAChainAndOneWithoutArea) {
  // Opening the third store makes the average (15,000 + 20,000 + 5,000) / 3 = 13,333. With every
  // size at 0 the part about square feet is dropped from the sentence.
  s.model.ClosedFlag[3] = false;
  for (size_t f = 1; f <= 3; ++f) {
    s.model.FacilityTexts[f].Chain.set("Acme");
    s.model.FacilitySize[f] = 0;
  }
  Build(false);
  EXPECT_EQ(At(2, 54), "3 Facilities");
  EXPECT_EQ(At(2, 57), "The average weekly sales per store for this chain are $13,333");
}

TEST_F(MktProfile, NoOpenFacilityLeavesTheProfileAlone) {
  for (size_t f = 1; f <= 3; ++f) s.model.ClosedFlag[f] = true;
  ui.Answer(Answer::OK);
  ReportContext ctx = Context();
  RptMktProfile(ctx, "Ch");
  EXPECT_EQ(ui.TakeTexts(), Texts{" There are no open stores to report"});
  // With no chain to count, the sheet has 7 rows for each of the three facilities and 50 more. The
  // profile above is complete, and everything from row 48 down stays blank, heading included.
  EXPECT_EQ(R().RowCount(), 3 * 7 + 50);
  EXPECT_EQ(At(3, 1), "Population and Potential Profile");
  EXPECT_EQ(At(2, 47), "persons per facility.");
  for (int r = 48; r <= R().RowCount(); ++r) EXPECT_TRUE(R().IsEmpty(2, r)) << r;
}

TEST_F(MktProfile, TheCorvellOptionUsesTotalAreasAndNeverWritesTheSizes) {
  s.sys.SysSettings.CorvellReportOption = 1;
  s.model.Header.SizeBasis = 1;
  SetUpRecordGrids(s, grids);
  LoadFacGrid(s, grids.spfacil1, "Reg");
  {
    // The preamble runs once beforehand, so that whatever it settles in the model is already in
    // the first snapshot and is not taken for a change made by the report.
    ReportContext ctx = Context();
    ASSERT_TRUE(PrepareReport(ctx));
  }
  // Every path: stores, chains, and chains without an open store.
  for (int path = 0; path < 3; ++path) {
    SCOPED_TRACE(path);
    if (path == 2) {
      // The last pass ends early with the message about open stores, and that way out must leave
      // the model alone too.
      for (size_t f = 1; f <= 3; ++f) s.model.ClosedFlag[f] = true;
    }
    const SessionSnapshot before = SessionSnapshot::Take(s);
    ui.AnswerAllWith(Answer::OK);
    ReportContext ctx = Context();
    RptMktProfile(ctx, path == 0 ? "St" : "Ch");
    // This report may use the total areas for its own figures only. The store-by-store profile
    // differs here, as it leaves them in FacilitySize.
    EXPECT_TRUE(SameState(before, SessionSnapshot::Take(s), kSnapModel));
  }
  // Total areas 1,250, 2,500 and 1,875 with the totals the preamble computed.
  s.model.ClosedFlag[1] = s.model.ClosedFlag[2] = false;
  Build(true);
  EXPECT_EQ(At(2, 38), "    Beta Market - Map Key 2");
  EXPECT_EQ(At(4, 38), "2,500");
  // The text is cut before the sales figure, because only the area, 1,250 + 2,500 + 1,875 = 5,625,
  // is of interest here.
  EXPECT_EQ(At(2, 44).substr(0, 61), "Combined the 3 facilities contain a total of 5,625 square fee");
  EXPECT_EQ(At(2, 41), "    High (Alpha Foods - Map Key 1)");
  // 15,000 / 1,250 = 12.00, where the sales area of 1,000 would give 15.00. The store block below
  // must use the same area.
  EXPECT_EQ(At(4, 41), "$12.00");
  EXPECT_EQ(At(2, 57), "Weekly Volume - $15,000 or $12.00 per square foot");
}

}  // namespace
}  // namespace tavri
