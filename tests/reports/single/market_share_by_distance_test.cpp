#include "reports/single/market_share_by_distance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "reports/prepare_report.h"
#include "../report_fixture.h"

namespace tavri {
namespace {

// One facility and a sector at each given stored distance, keyed 1, 2, 3 ..., population 100,
// PCE 10 and sales 10 each.
void BandMarket(Session& s, const std::vector<float>& distances) {
  s = Session{};
  const size_t n = distances.size();
  s.model.Header.FacilityCount = 1;
  s.model.Header.SectorCount = static_cast<int16_t>(n);
  s.model.Header.MapScale = 1;
  s.model.Facilities.resize(1);
  FacilityRec& f = s.model.Facilities[1];
  f.MapKey = 1250;
  f.DrawPct = 50;
  f.StoreClass = 1;
  s.model.Sectors.resize(n);
  s.calc.DistanceMatrix.resize(1, n);
  s.calc.SalesMatrix.resize(1, n);
  s.calc.FacilityVolume.resize(1);
  for (size_t j = 1; j <= n; ++j) {
    SectorRec& sec = s.model.Sectors[j];
    sec.MapKey = static_cast<int32_t>(j * 100);
    sec.CurrentPop = 100;
    sec.Pce = 10;
    s.calc.DistanceMatrix(1, j) = distances[j - 1];
    s.calc.SalesMatrix(1, j) = 10;
    s.calc.FacilityVolume[1] += 10;
  }
}

TEST(DistanceBandNumber, RoundsToAFiveHundredthOfABand) {
  struct Case {
    float distance, scale, interval;
    std::optional<int> band;
  };
  const float inf = std::numeric_limits<float>::infinity();
  const Case cases[] = {
      {0, 1, 1, 1},
      {0.9985f, 1, 1, 1},
      {0.9995f, 1, 1, 2},  // within a thousandth of a boundary: the next band
      {1.998f, 1, 1, 2},
      {1.9995f, 1, 1, 3},
      {4.3f, 1, 1, 5},
      {1.5f, 2, 1, 4},  // the map scale applies
      {1.5f, 1, 0.5f, 4},
      {std::nanf(""), 1, 1, std::nullopt},
      {inf, 1, 1, std::nullopt},
      {1, 1, 1e-38f, std::nullopt},  // beyond any sheet
      {1, -1, 1, std::nullopt},      // below the first band
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.distance << " x " << c.scale << " / " << c.interval);
    EXPECT_EQ(DistanceBandNumber(c.distance, c.scale, c.interval), c.band);
  }
}

class MarketShareByDistance : public ::testing::Test, public ReportFixture {
 protected:
  Sheet& R() { return grids.spReport; }
  std::vector<std::string> Row(int r, int c1, int c2) {
    std::vector<std::string> texts;
    for (int c = c1; c <= c2; ++c) texts.push_back(R().DisplayText(c, r));
    return texts;
  }
};

TEST_F(MarketShareByDistance, BandsOfTheFarthestSectorSizeTheSheet) {
  BandMarket(s, {0.5f, 1.9995f, 1.998f, 4.3f});
  RptMktShrByDist(s, R(), window, 1, 1, ui);
  // Five bands: 3 x 5 + 10 = 25 rows, raised to 30.
  EXPECT_EQ(R().RowCount(), 30);
  EXPECT_EQ(R().ColCount(), 11);
  EXPECT_EQ(R().FrozenRows(), 5);
  EXPECT_EQ(Row(7, 1, 3), (std::vector<std::string>{"0.00", "-", "1.00"}));
  EXPECT_EQ(Row(11, 1, 3), (std::vector<std::string>{"4.00", "-", "5.00"}));
  EXPECT_TRUE(R().IsEmpty(1, 12));
  // Band populations: one sector each in bands 1, 2, 3 and 5, none in band 4.
  for (int b = 1; b <= 5; ++b) EXPECT_EQ(*R().Number(4, b + 6), b == 4 ? 0 : 100) << b;
  EXPECT_EQ(R().DisplayText(5, 10), "0.00");  // no spending: no share
  EXPECT_EQ(R().DisplayText(1, 14), "Sectors used are:");
  // The list: band b on row 15 + b; the key of the 1.9995 sector in band 3.
  EXPECT_EQ(Row(16, 1, 5), (std::vector<std::string>{"0.00", "-", "1.00", "1.", ""}));
  EXPECT_EQ(R().DisplayText(4, 17), "3.");
  EXPECT_EQ(R().DisplayText(4, 18), "2.");
  EXPECT_EQ(Row(19, 1, 4), (std::vector<std::string>{"3.00", "-", "4.00", ""}));
  EXPECT_EQ(R().DisplayText(4, 20), "4.");
}

TEST_F(MarketShareByDistance, EightKeysFillARowANinthTakesAContinuationRow) {
  for (int inFirst : {8, 9}) {
    SCOPED_TRACE(inFirst);
    std::vector<float> distances(static_cast<size_t>(inFirst), 0.5f);
    distances.push_back(1.5f);
    BandMarket(s, distances);
    s.model.Sectors[2].MapKey = 1250;
    s.model.Sectors[3].MapKey = 1255;
    RptMktShrByDist(s, R(), window, 1, 1, ui);
    // Two bands: the list starts on row 13.
    EXPECT_EQ(R().DisplayText(3, 13), "1.00");
    EXPECT_EQ(Row(13, 4, 6), (std::vector<std::string>{"1.", "12.5", "12.55"}));
    EXPECT_EQ(R().DisplayText(11, 13), "8.");
    const int second = inFirst == 8 ? 14 : 15;
    if (inFirst == 9) {
      EXPECT_EQ(Row(14, 1, 5), (std::vector<std::string>{"", "", "", "9.", ""}));
    }
    EXPECT_EQ(Row(second, 1, 4), (std::vector<std::string>{"1.00", "-", "2.00", std::to_string(inFirst + 1) + "."}));
  }
}

TEST_F(MarketShareByDistance, LongKeyListsGrowTheSheetInsteadOfLosingKeys) {
  // 40 sectors in one band need five rows of keys; the usual 30 rows would end the list early.
  BandMarket(s, std::vector<float>(40, 0.5f));
  RptMktShrByDist(s, R(), window, 1, 10, ui);
  const int firstList = 1 + 11;
  EXPECT_EQ(R().RowCount(), 30);
  EXPECT_EQ(R().DisplayText(11, firstList + 4), "40.");

  BandMarket(s, std::vector<float>(200, 0.5f));
  RptMktShrByDist(s, R(), window, 1, 10, ui);
  EXPECT_EQ(R().RowCount(), 2 * 1 + 10 + 24);
  EXPECT_EQ(R().DisplayText(11, firstList + 24), "200.");
}

TEST_F(MarketShareByDistance, CumulativeColumnsAddUpToTheFacility) {
  ReportContext ctx = Context();
  ASSERT_TRUE(PrepareReport(ctx));
  struct Case {
    int16_t storeClass;
    float draw;
    double lastPct;  // the whole of %Sales
  };
  const double volume = s.calc.FacilityVolume[1];
  const Case cases[] = {
      {1, 80, 80},
      {2, 80, volume * 100 / (0.2 * 15000 + volume)},
      {1, 0.5f, volume * 100},  // draw below 1: a sales base of 1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.storeClass);
    s.model.Facilities[1].StoreClass = c.storeClass;
    s.model.Facilities[1].DrawPct = c.draw;
    RptMktShrByDist(s, R(), window, 1, 1, ui);
    // Farthest sector at 150: 151 bands.
    const int last = 151 + 6;
    EXPECT_EQ(R().RowCount(), 3 * 151 + 10);
    EXPECT_NEAR(*R().Number(10, last), volume, volume * 1e-6);
    EXPECT_EQ(*R().Number(8, last), s.calc.MarketTotals.Population);
    EXPECT_NEAR(*R().Number(11, last), c.lastPct, c.lastPct * 1e-6);
    // Band 1 holds sector 1 alone: its share of the sector's spending.
    EXPECT_NEAR(*R().Number(5, 7), s.calc.ShareMatrix(1, 1), 1e-4);
  }
}

TEST_F(MarketShareByDistance, IntervalAnswersAndTheirRetry) {
  ui.Input("1")
      .Input("0")
      .Answer(Answer::Retry)
      .Input("abc")
      .Answer(Answer::Retry)
      .Input("-1")
      .Answer(Answer::Retry)
      .Input("1e-30")
      .Answer(Answer::Retry)  // more bands than a sheet holds
      .Input("50");
  int commits = 0;
  ReportContext ctx = Context();
  ctx.checkLast = [&] { ++commits; };
  MnuRptMktShrByDist(ctx);
  EXPECT_EQ(commits, 1);  // the interval's Retry asks the interval only
  ASSERT_EQ(ui.prompts.size(), 6u);
  EXPECT_EQ(ui.prompts[1].prompt, "What is the distance interval?");
  EXPECT_EQ(ui.prompts[1].title, "Market Share by Distance");
  // Each refusal says what is wrong: no number or 0, below 0, or more bands than the sheet holds
  // (three rows a band, ten more and the key list within the sheet's rows).
  std::vector<std::string> texts;
  for (const LoggedBox& box : ui.boxes) {
    texts.push_back(box.text);
    EXPECT_EQ(box.buttons, MsgButtons::RetryCancel);
    EXPECT_EQ(box.title, "");
  }
  EXPECT_EQ(texts, (std::vector<std::string>{
                       "Distance interval must be a nonzero number.", "Distance interval must be a nonzero number.",
                       "Distance interval must be a positive number.",
                       "Distance interval 1e-30 makes more distance bands than the report holds (349521 at most); "
                       "please enter a larger interval."}));
  EXPECT_EQ(s.run.ReportCode, "1F1");
  // Interval 50 and the farthest sector at 150: four bands.
  EXPECT_EQ(R().DisplayText(6, 1), "MARKET SHARES BY DISTANCE");
  EXPECT_EQ(R().DisplayText(10, 3), "Draw = 80");
  EXPECT_EQ(Row(10, 1, 3), (std::vector<std::string>{"150.00", "-", "200.00"}));
  EXPECT_TRUE(R().IsEmpty(1, 11));

  ui.Input("1").Input("0").Answer(Answer::Cancel);
  R().SetText(1, 1, "kept");
  MnuRptMktShrByDist(ctx);
  EXPECT_EQ(R().DisplayText(1, 1), "kept");
  ui.Input("1").Input(std::nullopt);
  MnuRptMktShrByDist(ctx);
  EXPECT_EQ(R().DisplayText(1, 1), "kept");
  EXPECT_TRUE(ui.AllAnswersUsed());
}

}  // namespace
}  // namespace tavri
