#include "reports/sector/trade_area_by_tract.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "reports/report_fixture.h"
#include "reports/single/census_tract_reports.h"
#include "support/sheet_dump.h"

namespace tavri {
namespace {

using Strings = std::vector<std::string>;

// The hand market's sectors (current populations 1,000, 2,000, 500 and 800) in three tracts:
//   S2 alone in 3.01: census 2,000, 1,000 households (size 2.00), income 50,000
//   S1 and S3 in 12.02: census 2,500 and 7,500, 1,000 and 3,000 households (size 2.50),
//     incomes 40,000 and 60,000
//   S4 alone in 90.5: no census population (so no households), size 3.00
class TradeAreaByTract : public ::testing::Test, public ReportFixture {
 protected:
  TradeAreaByTract() {
    struct Figures {
      float tract;
      int16_t census, asian, black, hispanic, white, under18, over65, size;
      int32_t income;
    };
    const Figures figures[] = {
        {12.02f, 2500, 20, 40, 60, 800, 200, 100, 250, 40000},
        {3.01f, 2000, 50, 100, 150, 700, 250, 120, 200, 50000},
        {12.02f, 7500, 100, 200, 100, 600, 300, 140, 250, 60000},
        {90.5f, 0, 10, 10, 10, 500, 100, 100, 300, 20000},
    };
    for (size_t j = 1; j <= 4; ++j) {
      const Figures& f = figures[j - 1];
      SectorDemo& d = s.model.SectorDemos[j];
      s.model.Sectors[j].CensusTract = f.tract;
      d.CensusPop = f.census;
      d.AsianPct = f.asian;
      d.BlackPct = f.black;
      d.HispanicPct = f.hispanic;
      d.WhitePct = f.white;
      d.Under18Pct = f.under18;
      d.Over65Pct = f.over65;
      d.HouseholdSize = f.size;
      d.MedianIncome = f.income;
    }
    s.model.Header.CensusYear = 2000;
  }

  void Run() {
    ReportContext ctx = Context();
    ctx.checkLast = [this] {
      ++commits;
      if (commit) commit();
    };
    MnuRptTrdAreaDataByCensusTract(ctx);
  }
  Sheet& R() { return grids.spReport; }
  Strings Row(int r) {
    Strings out;
    for (int c = 1; c <= R().ColCount(); ++c) out.push_back(R().DisplayText(c, r));
    return out;
  }

  int commits = 0;
  std::function<void()> commit;
};

TEST_F(TradeAreaByTract, HandFiguresAndLayout) {
  Run();
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_EQ(s.run.ReportCode, "TA1");
  EXPECT_EQ(window.ShownTab(), kTabReport);
  EXPECT_FALSE(window.reDoVisible);
  ASSERT_EQ(R().RowCount(), 3 + 8);
  ASSERT_EQ(R().ColCount(), 12);
  EXPECT_EQ(R().FrozenRows(), 4);
  EXPECT_EQ(R().FrozenCols(), 1);
  EXPECT_EQ(R().DisplayText(6, 1), "Trade Area Data by Census Tract  ");
  EXPECT_EQ(Row(3), (Strings{"Census", "2000", "2007", "% Chg", "%    ", "%    ", "%    ", "%   ", "%  ", "%  ",
                             "Hhld ", "Hhld"}));
  EXPECT_EQ(Row(4), (Strings{"Tract ", "Pop", "Pop", "00-07", "Asian", "Black", "Hisp", "White", "<18", ">65", "Income",
                             "Size"}));
  EXPECT_EQ(Row(6), (Strings{"3.01", "2,000", "2,000", "0.0", "5.0", "10.0", "15.0", "70.0", "25.0", "12.0", "50,000",
                             "2.00"}));
  // 12.02 merges S1 and S3: 10,000 people in 4,000 households; (1,000 x 40,000 + 3,000 x
  // 60,000) / 4,000 = 55,000.
  EXPECT_EQ(Row(7), (Strings{"12.02", "10,000", "1,500", "-85.0", "8.0", "16.0", "9.0", "65.0", "27.5", "13.0",
                             "55,000", "2.50"}));
  // No census population: taken as 1 for the rest of the row, (800 - 1) x 100 / 1; no shares, no
  // households.
  EXPECT_EQ(Row(8), (Strings{"90.50", "0", "800", "79900.0", "0.0", "0.0", "0.0", "0.0", "0.0", "0.0", "", ""}));
  EXPECT_EQ(Row(9), Strings(12, ""));
  EXPECT_EQ(Row(10), (Strings{"   Totals", "12,000", "4,300", "", "", "", "", "", "", "", "", ""}));
  // Group totals over 12,000; the income weighted by households (1,000 and 4,000 of 5,000).
  EXPECT_EQ(Row(11),
            (Strings{"Averages", "", "", "-64.2", "7.5", "15.0", "10.0", "65.8", "27.1", "12.8", "54,000", "2.40"}));
  EXPECT_TRUE(MatchesGolden(DumpSheet(R()), "reports/golden/trade_area_by_tract.txt"));
}

TEST_F(TradeAreaByTract, OneSectorNineRows) {
  s.model.Header.SectorCount = 1;
  // Volumes the one sector's potential covers.
  s.model.Facilities[1].ObservedVolume = 100;
  s.model.Facilities[2].ObservedVolume = 100;
  Run();
  ASSERT_EQ(R().RowCount(), 9);
  EXPECT_EQ(R().DisplayText(1, 6), "12.02");
  EXPECT_EQ(R().DisplayText(1, 8), "   Totals");
  EXPECT_EQ(R().DisplayText(1, 9), "Averages");
  // The averages of one tract are its own figures.
  for (int c = 4; c <= 12; ++c) EXPECT_EQ(R().DisplayText(c, 9), R().DisplayText(c, 6)) << c;
}

TEST_F(TradeAreaByTract, TractsAreExactValues) {
  const float a = 12.02f;
  s.model.Sectors[1].CensusTract = a;
  s.model.Sectors[3].CensusTract = std::bit_cast<float>(std::bit_cast<uint32_t>(a) + 1);  // one bit apart
  s.model.Sectors[2].State = 6;
  s.model.Sectors[2].CensusTract = a;  // another state, the same number: one tract with S1
  s.model.Sectors[4].CensusTract = std::numeric_limits<float>::quiet_NaN();
  Run();
  ASSERT_EQ(R().RowCount(), 3 + 8);
  EXPECT_EQ(R().DisplayText(2, 6), "4,500");  // S1 and S2
  EXPECT_EQ(R().DisplayText(2, 7), "7,500");  // S3
  EXPECT_EQ(R().DisplayText(3, 8), "800");    // the NaN tract, last
}

TEST_F(TradeAreaByTract, NoCensusPopulationAnywhere) {
  for (size_t j = 1; j <= 4; ++j) s.model.SectorDemos[j].CensusPop = 0;
  s.model.Header.CensusYear = 1990;
  s.model.Header.FieldYear = 1998;
  Run();
  EXPECT_EQ(R().DisplayText(4, 4), "90-98");
  const int totals = R().RowCount() - 1;
  EXPECT_EQ(R().DisplayText(2, totals), "1");
  // No households at all: no average size.
  EXPECT_EQ(R().DisplayText(12, totals + 1), "");
  EXPECT_EQ(R().DisplayText(11, totals + 1), "0");
}

TEST_F(TradeAreaByTract, RefusalsComeBeforeThePreamble) {
  Run();
  ASSERT_EQ(R().RowCount(), 11);
  commits = 0;
  s.run.ReportCode = "F9";
  s.model.SectorDemos[3].HouseholdSize = 0;
  s.model.SectorDemos[4].HouseholdSize = 0;
  ui.Answer(Answer::OK);
  Run();
  EXPECT_EQ(ui.TakeTexts(), Strings{std::string(kTractZeroHouseholdSize)});
  EXPECT_EQ(commits, 0);
  EXPECT_EQ(s.run.ReportCode, "F9");
  EXPECT_EQ(R().RowCount(), 11);

  s.model.Header.SectorCount = 0;
  ui.Answer(Answer::OK);
  Run();
  EXPECT_EQ(ui.TakeTexts(), Strings{std::string(kNeedSectors)});
  EXPECT_EQ(commits, 0);
  EXPECT_EQ(s.run.ReportCode, "F9");
}

// The last edit, committed by the preamble, may set a household size to 0: the check is made
// again after it, so no tract divides by it.
TEST_F(TradeAreaByTract, HouseholdSizeEmptiedByTheCommittedEdit) {
  s.run.ReportCode = "F9";
  commit = [this] { s.model.SectorDemos[2].HouseholdSize = 0; };
  ui.Answer(Answer::OK);
  Run();
  EXPECT_EQ(commits, 1);
  EXPECT_EQ(ui.TakeTexts(), Strings{std::string(kTractZeroHouseholdSize)});
  EXPECT_EQ(s.run.ReportCode, "F9");
  EXPECT_EQ(R().RowCount(), 0);
}

}  // namespace
}  // namespace tavri
