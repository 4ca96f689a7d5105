/*
 * Checks a report that sums up a market in one table: per figure a trade area total, then the
 * highest and lowest value with the sector or store that holds each. The fixture holds a session
 * with the small hand market, and the tests change its records before building. Most call
 * BuildMktProSummary directly on the report sheet; the hand market and refusal tests go through
 * RptMktProSummary with a context, so that preamble, report code and messages take part. Cells are
 * compared as displayed text, which puts rounding and number pictures under test too.
 */
#include "reports/summary/market_profile_summary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/file_helpers.h"
#include "reports/prepare_report.h"
#include "reports/report_fixture.h"
#include "support/session_snapshot.h"
#include "support/sheet_dump.h"

namespace tavri {
namespace {

struct ProfileSummary : ReportFixture, ::testing::Test {
  Sheet& R() { return grids.spReport; }
  std::string At(int c, int r) { return R().DisplayText(c, r); }
  // Columns 1 to 6 hold the label, the total, the highest value and its holder, then the lowest
  // value and its holder.
  std::vector<std::string> Row(int r) {
    std::vector<std::string> out;
    for (int c = 1; c <= 6; ++c) out.push_back(At(c, r));
    return out;
  }
  // One sector of 1,000 people at $50 with 10 % float.
  void OneSector() {
    s.model.Header.SectorCount = 1;
    SectorRec& r = s.model.Sectors[1];
    r.CurrentPop = 1000;
    r.Pce = 50;
    r.FloatPct = 10;
  }
};

TEST_F(ProfileSummary, TheHandMarket) {
  s.model.SectorDemos[1].HouseholdSize = 250;
  s.model.SectorDemos[1].MedianIncome = 40'000;
  s.model.SectorDemos[2].HouseholdSize = 300;
  s.model.SectorDemos[2].MedianIncome = 60'000;
  // Percentages are stored in tenths: 200 is 20 %, and of sector 3's 500 people that makes the 100
  // persons in row 12. The sectors left at 0 tie for lowest, and the first of them, key 100, is
  // named.
  s.model.SectorDemos[3].BlackPct = 200;
  ReportContext ctx = Context();
  ASSERT_TRUE(PrepareReport(ctx));  // what the preamble itself settles is not the report's
  const SessionSnapshot before = SessionSnapshot::Take(s);
  RptMktProSummary(ctx);
  EXPECT_EQ(s.run.ReportCode, "MPS");
  EXPECT_TRUE(MatchesGolden(DumpSheet(R()), "reports/golden/market_profile_summary.txt"));
  EXPECT_EQ(At(2, 1), "Marketplace Profile Summary                January 2007");
  EXPECT_EQ(Row(3),
            (std::vector<std::string>{"", "T. A. Total", "Highest", "Sector / Store", "Lowest", "Sector / Store"}));
  // PCE 10, 5, 20, 10 over 1,000, 2,000, 500, 800 people.
  EXPECT_EQ(Row(5), (std::vector<std::string>{"P.C.E.", "$8.84", "$20.00", FmtMapKey(300), "$5.00", FmtMapKey(200)}));
  // Household weights 250/1,000 and 300/2,000: (62.5 + 45) / 0.4 hundredths.
  EXPECT_EQ(At(2, 10), "2.69");
  EXPECT_EQ(At(2, 11), "$47,500");
  EXPECT_EQ(Row(12), (std::vector<std::string>{"Black Population", "100", "100", FmtMapKey(300), "0", FmtMapKey(100)}));
  // Observed 15,000, 20,000 and the closed facility's 5,000.
  EXPECT_EQ(Row(15), (std::vector<std::string>{"Store Volume", "$40,000", "$20,000", "Beta Market MK=2", "$5,000",
                                               "Gamma Grocer MK=3"}));
  EXPECT_EQ(R().Style(2, 1).font.size, 9);
  EXPECT_TRUE(SameState(before, SessionSnapshot::Take(s), kSnapModel));
}

TEST_F(ProfileSummary, OneSectorIsHighestAndLowestEverywhere) {
  OneSector();
  BuildMktProSummary(s, R());
  const std::string key = FmtMapKey(100);
  // Potential is 1,000 people x $50, and leakage is 10 % of it. With a single sector the total,
  // highest and lowest must agree.
  const std::vector<std::vector<std::string>> rows = {
      {"P.C.E.", "$50.00", "$50.00", key, "$50.00", key},       {"Population", "1,000", "1,000", key, "1,000", key},
      {"Potential", "$50,000", "$50,000", key, "$50,000", key}, {"Leakage ($)", "$5,000", "$5,000", key, "$5,000", key},
      {"Leakage (%)", "10.00%", "10.00%", key, "10.00%", key},
  };
  for (int r = 5; r <= 9; ++r) EXPECT_EQ(Row(r), rows[static_cast<size_t>(r - 5)]);
  for (int r = 10; r <= 14; ++r) EXPECT_EQ(At(4, r), key) << r;
}

TEST_F(ProfileSummary, EqualValuesKeepTheEarliestHolder) {
  s.model.Header.SectorCount = 2;
  // A later record takes a place only with a strictly higher or lower value, so on a tie both
  // holder columns name record 1.
  s.model.Sectors[1].Pce = 7;
  s.model.Sectors[2].Pce = 7;
  s.model.Facilities[2].ObservedVolume = 15'000;  // equal to facility 1
  s.model.Facilities[3].ObservedVolume = 15'000;
  BuildMktProSummary(s, R());
  EXPECT_EQ(At(4, 5), FmtMapKey(100));
  EXPECT_EQ(At(6, 5), FmtMapKey(100));
  EXPECT_EQ(At(4, 15), "Alpha Foods MK=1");
  EXPECT_EQ(At(6, 15), "Alpha Foods MK=1");
}

TEST_F(ProfileSummary, GroupsInPersonsAlsoAbove3276) {
  OneSector();
  s.model.Sectors[1].CurrentPop = 2000;
  // 125 tenths of a percent is 12.5 %, which of 2,000 people gives 250.
  s.model.SectorDemos[1].BlackPct = 125;
  BuildMktProSummary(s, R());
  EXPECT_EQ(At(2, 12), "250");
  // 6,000 and 5,000 persons: a 16-bit store of tenths would have overflowed.
  s.model.Header.SectorCount = 2;
  // 20 % of 30,000 is 6,000 persons, or 60,000 tenths, past the 32,767 that a signed 16-bit value
  // can hold.
  s.model.Sectors[1].CurrentPop = 30'000;
  s.model.Sectors[2].CurrentPop = 25'000;
  s.model.SectorDemos[1].HispanicPct = 200;
  s.model.SectorDemos[2].HispanicPct = 200;
  BuildMktProSummary(s, R());
  EXPECT_EQ(Row(14), (std::vector<std::string>{"Hispanic Population", "11,000", "6,000", FmtMapKey(100), "5,000",
                                               FmtMapKey(200)}));
}

TEST_F(ProfileSummary, NobodyLivesThere) {
  for (size_t i = 1; i <= 4; ++i) {
    // Household sizes and incomes are present but carry no weight without people, so the averages
    // must come out as zero instead of dividing by zero.
    s.model.Sectors[i].CurrentPop = 0;
    s.model.SectorDemos[i].HouseholdSize = 300;
    s.model.SectorDemos[i].MedianIncome = 50'000;
  }
  BuildMktProSummary(s, R());
  EXPECT_EQ(At(2, 5), "$.00");
  EXPECT_EQ(At(2, 10), "0.00");
  EXPECT_EQ(At(2, 11), "$0");
  // All four populations tie at 0, so the first sector is named as the lowest.
  EXPECT_EQ(At(6, 6), FmtMapKey(100));
}

TEST_F(ProfileSummary, KeysOfStoresAreTrimmed) {
  // Store keys are held times 100: 1250 shows as 12.5, and 1200 as 12 without a trailing point or
  // zeros. Blanks around the name go as well.
  s.model.Facilities[3].MapKey = 1250;
  s.model.Facilities[3].ObservedVolume = 90'000;
  s.model.Facilities[3].Name.set("  Gamma  ");
  s.model.Facilities[1].MapKey = 1200;
  BuildMktProSummary(s, R());
  EXPECT_EQ(At(4, 15), "Gamma MK=12.5");
  EXPECT_EQ(At(6, 15), "Alpha Foods MK=12");
}

TEST_F(ProfileSummary, RefusalsBeforeThePreamble) {
  EXPECT_EQ(MktProSummaryRefusal(s.model), "");
  s.model.Header.SectorCount = 0;
  EXPECT_EQ(MktProSummaryRefusal(s.model), "You must have sedtors for the Market Profile Report.");
  // Both counts are now 0, and the facility message wins, so facilities are tested before sectors.
  s.model.Header.FacilityCount = 0;
  EXPECT_EQ(MktProSummaryRefusal(s.model), "You must have facilities for the Market Profile Report.");

  // Facilities are back while sectors stay at 0. The command must stop at its message: checkLast
  // is not called, the earlier report code stays and no tab is shown.
  s.model.Header.FacilityCount = 3;
  s.run.ReportCode = "MP4";
  int commits = 0;
  ReportContext ctx = Context();
  ctx.checkLast = [&] { ++commits; };
  ui.Answer(Answer::OK);
  RptMktProSummary(ctx);
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{"You must have sedtors for the Market Profile Report."});
  EXPECT_EQ(commits, 0);
  EXPECT_EQ(s.run.ReportCode, "MP4");
  EXPECT_TRUE(window.tabs.empty());
}

}  // namespace
}  // namespace tavri
