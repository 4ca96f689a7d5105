/*
 * Checks the tables printed by ReptT1, ReptT5, ReptT7 and ReptT8 against lines and column slices
 * worked out from small inputs. The fixtures fill the session of a WriterFixture in their
 * constructors, a test may then change single fields, and Run builds a WriterRun, calls one report
 * and returns its lines. The T5 tests do the same steps directly on a WriterFixture. Inputs must
 * be in place before the report is called. Volumes, distances and potentials are put in by hand
 * where a test needs them, so no market calculation runs here.
 */
#include "writer/tactics/tactics_tables.h"
#include "writer/tactics/tactics_growth_tables.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "balance_fixture.h"
#include "base/number_format.h"
#include "writer_fixture.h"

namespace tavri {
namespace {

using Texts = std::vector<std::string>;

// Right-aligns text in a column of n characters. The text must not be longer than n, because the
// unsigned subtraction would wrap round and the string constructor would throw.
std::string R(size_t n, const std::string& text) { return std::string(n - text.size(), ' ') + text; }

// Sectors 1-4: field-date population 100 x s at PCE 10 and 10 % float; market-date population
// 110 x s at PCE 12 and 20 % float. Field date June 2007, market date December 2008.
struct T1Fixture {
  explicit T1Fixture(int16_t vocabularySet = 1) : fx({.modelKind = "Tactics", .vocabularySet = vocabularySet}) {
    Model& m = fx.s.model;
    for (size_t i = 1; i <= 4; ++i) {
      SectorRec& r = m.Sectors[i];
      r.BasePop = static_cast<int16_t>(100 * i);
      r.CurrentPop = static_cast<int16_t>(110 * i);
      r.BasePce = 10;
      r.Pce = 12;
      r.BaseFloatPct = 10;
      r.FloatPct = 20;
    }
    // The field month counts from 0, so 5 prints as Jun, while the month in MarketDate counts from
    // 1, so 12 prints as Dec.
    m.Header.FieldMonth = 5;
    m.Header.FieldYear = 2007;
    fx.s.run.MarketDate = {12, 2008};
  }
  Texts Run() {
    WriterRun run = fx.Run();
    ReptT1(run);
    return fx.Lines();
  }
  WriterFixture fx;
};

// At the field date 1,000 people at PCE 10 give a potential of 10,000, of which 10 % is float,
// leaving 9,000 for the facilities. At the market date 1,100 x 12 = 13,200 with 20 % float gives
// 2,640 and 10,560. The last column is the change on the field-date value, such as 10,560 / 9,000
// = 17.33 % more. Float Percent has no change figure.
TEST(ReptT1, TradeAreaTotalsAtBothDates) {
  T1Fixture f;
  SelectSectors(f.fx.s, {1, 2, 3, 4});
  const Texts lines = f.Run();
  EXPECT_EQ(lines, (Texts{
                       "Trade Area" + std::string(12, ' ') + "Jun 2007" + std::string(7, ' ') + "Dec 2008   % Change",
                       "",
                       "Population  " + R(18, "1,000") + R(15, "1,100") + R(10, "10.00"),
                       "Potential   " + R(18, "10,000") + R(15, "13,200") + R(10, "32.00"),
                       "Facility Volume" + R(15, "9,000") + R(15, "10,560") + R(10, "17.33"),
                       "Float Amount   " + R(15, "1,000") + R(15, "2,640") + R(10, "164.00"),
                       "Float Percent  " + R(15, "10.00") + R(15, "20.00") + std::string(10, ' '),
                       "P.C.E.         " + R(15, "10.00") + R(15, "12.00") + R(10, "20.00"),
                   }));
  // The values end under the dates: columns 30, 45 and 55.
  for (size_t k = 2; k < lines.size(); ++k) EXPECT_EQ(lines[k].size(), 55u) << k;
}

TEST(ReptT1, DistrictInVocabularySetTwoWithoutFieldPopulation) {
  T1Fixture f(2);
  f.fx.s.model.Sectors[2].BasePop = 0;
  // The totals cover only the selected sectors, so the market-date population is the 220 of sector
  // 2.
  SelectSectors(f.fx.s, {2});
  const Texts lines = f.Run();
  ASSERT_EQ(lines.size(), 8u);
  const std::string indent(12, ' ');
  EXPECT_EQ(lines[0].substr(0, 22), indent + "District  ");
  // Vocabulary set 2 changes the wording and also indents the lines by 12, the blank one included.
  EXPECT_EQ(lines[1], indent);
  // No field-date population: no change, no division; the potential of 0 leaves the percent
  // and the PCE per person at 0.
  EXPECT_EQ(lines[2], indent + "Population  " + R(18, "") + R(15, "220") + R(10, ".00"));
  EXPECT_EQ(lines[6], indent + "Noise Percent  " + R(15, ".00") + R(15, "20.00") + std::string(10, ' '));
  EXPECT_EQ(lines[7].substr(0, 12 + 6), indent + "P.C.W.");
}

// The writer market's volumes: facility f sells the sum of its shares of each sector's potential.
float WriterVolume(int f) {
  // The sector potentials of 1,000 to 4,000 add up to the 10,000 against which the market shares
  // are taken; the division by 100 turns a percent share into a volume.
  float v = 0;
  for (int sec = 1; sec <= 4; ++sec) v += WriterShare(f, sec) * static_cast<float>(1000 * sec) / 100.0f;
  return v;
}

TEST(ReptT5, OpenFacilitiesWithTheirShareAndTotals) {
  WriterFixture fx({.modelKind = "Tactics", .closed = {2}});
  fx.s.run.MarketDate = {3, 2009};
  WriterRun run = fx.Run();
  ReptT5(run);
  const Texts lines = fx.Lines();
  // Three heading lines, four open facilities, a blank line and the totals.
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[0], "Facility" + std::string(16, ' ') + " -----Mar  2009 ----- ");
  EXPECT_EQ(lines[1], " Map Key    Name" + std::string(11, ' ') + " M.S.      Volume");
  EXPECT_EQ(lines[2], "");
  // Potential 10,000; facility 2 is closed and absent.
  EXPECT_EQ(lines[3].substr(0, 26), "    1     Store 1         ");
  EXPECT_EQ(lines[4].substr(0, 26), "    3     Store 3         ");
  float SS = 0, SV = 0;
  for (int f : {1, 3, 4, 5}) {
    SV += WriterVolume(f);
    // The expected total adds the unrounded shares, so it can differ in the last digit from the
    // sum of the printed ones.
    SS += WriterVolume(f) / 10000.0f * 100.0f;
  }
  char share[16];
  std::snprintf(share, sizeof share, "%6.2f", static_cast<double>(WriterVolume(1) / 100.0f));
  EXPECT_EQ(lines[3].substr(26, 6), share);
  EXPECT_EQ(lines[7], "");
  EXPECT_EQ(lines[8].substr(0, 26), "Totals" + std::string(20, ' '));
  std::snprintf(share, sizeof share, "%6.2f", static_cast<double>(SS));
  EXPECT_EQ(lines[8].substr(26, 6), share);
  // The 44 characters are 26 for key and name, 6 for the share and 12 for the volume.
  for (const std::string& l : {lines[3], lines[8]}) EXPECT_EQ(l.size(), 44u);
}

TEST(ReptT5, NoPotentialAndNoOpenFacility) {
  WriterFixture zero({.modelKind = "Tactics", .vocabularySet = 2});
  zero.s.sys.SysHeader.VocabularySet = 2;
  // A potential of 0.5 already counts as none: the message follows the three heading lines and no
  // facility is listed.
  zero.s.calc.MarketTotals.Potential = 0.5;
  WriterRun run = zero.Run();
  ReptT5(run);
  const Texts lines = zero.Lines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].substr(0, 25), std::string(17, ' ') + "Facility");
  EXPECT_EQ(lines[3], " Report T5 facility market share is not available when market potential is 0.");

  WriterFixture closed({.modelKind = "Tactics", .closed = {1, 2, 3, 4, 5}});
  WriterRun all = closed.Run();
  ReptT5(all);
  EXPECT_EQ(closed.Lines().back(), "Totals" + std::string(20, ' ') + "  0.00" + R(12, "0"));
  // With no facility open, the heading is followed directly by the blank line and the totals.
  EXPECT_EQ(closed.Lines().size(), 5u);
}

// Facility 2 of the writer market at the given distances from sectors 1 to 4 (map scale 1): store
// class 2, draw 80 %, observed volume 1,000 and volume 900 give the base volume 1,100.
struct T7Fixture {
  explicit T7Fixture(std::vector<float> distances, int16_t vocabularySet = 1)
      : fx({.modelKind = "Tactics", .vocabularySet = vocabularySet}) {
    Session& s = fx.s;
    s.model.Header.MapScale = 1;
    s.run.MarketDate = {3, 2009};
    // The vector counts from 0 and sectors from 1, so the caller must give four distances.
    for (size_t i = 1; i <= 4; ++i) s.calc.DistanceMatrix(2, i) = distances[i - 1];
    FacilityRec& r = s.model.Facilities[2];
    r.StoreClass = 2;
    r.DrawPct = 80;
    r.ObservedVolume = 1000;
    // The draw of 80 % leaves 20 % of the observed 1,000 to come from outside, and 900 + 200 =
    // 1,100.
    s.calc.FacilityVolume[2] = 900;
  }
  Texts Run(float interval) {
    WriterRun run = fx.Run();
    ReptT7(run, 2, interval);
    return fx.Lines();
  }
  WriterFixture fx;
};

TEST(ReptT7, BandsOfTheIntervalOutToTheFarthestSector) {
  T7Fixture f({0.5f, 1.0f, 0.9989f, 3.2f});
  const Texts lines = f.Run(1);
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[0],
            "Facility Map Key = 2" + std::string(15, ' ') + "Mar  2009 " + std::string(22, ' ') + "Draw = 80");
  EXPECT_EQ(lines[1], std::string(45, ' ') + " -------------Cumulative----------");
  EXPECT_EQ(lines[2], "  Distance      Pop.   M.S.   Volume %Sales       Pop.   M.S.     Volume %Sales");
  EXPECT_EQ(lines[3], "");
  // Band 1: sectors 1 and 3 (0.9989 of an interval); band 2: sector 2 (exactly one interval);
  // band 3 empty; band 4: sector 4.
  EXPECT_EQ(lines[4].substr(0, 20), " 0.00- 1.00      400");
  EXPECT_EQ(lines[5].substr(0, 20), " 1.00- 2.00      200");
  EXPECT_EQ(lines[6].substr(0, 20), " 2.00- 3.00        0");
  EXPECT_EQ(lines[7].substr(0, 20), " 3.00- 4.00      400");
  // At 0.9995 of an interval sector 3 moves to band 2, unlike 0.9989 above, so the bands become
  // 100 + 400 and 200 + 300 people. The farthest sector lies exactly on the interval and still
  // gets its own band.
  const Texts wider = T7Fixture({0.5f, 1.0f, 0.9995f, 0.2f}).Run(1);
  ASSERT_EQ(wider.size(), 6u);
  EXPECT_EQ(wider[4].substr(0, 20), " 0.00- 1.00      500");
  EXPECT_EQ(wider[5].substr(0, 20), " 1.00- 2.00      500");
  // The band's %Sales is its sales over the base volume of 1,100.
  const Session& s = f.fx.s;
  // Sector 4 is alone in the last band, so its sales are the whole band's sales.
  const float sales = s.calc.SalesMatrix(2, 4);
  char share[16];
  std::snprintf(share, sizeof share, "%7.2f", static_cast<double>(sales * 100.0f / 1100.0f));
  EXPECT_EQ(lines[7].substr(36, 7), share);
  for (const std::string& l : {lines[4], lines[7]}) EXPECT_EQ(l.size(), 79u);
}

TEST(ReptT7, WithoutABaseVolumeTheSalesShareStaysAtZero) {
  T7Fixture f({0.5f, 1.5f, 2.5f, 3.2f}, 2);
  f.fx.s.model.Facilities[2].DrawPct = 0.5f;
  // An interval equal to the farthest distance puts sector 4 in a second band, 3.20 to 6.40, and
  // the other three in the first.
  const Texts lines = f.Run(3.2f);
  ASSERT_EQ(lines.size(), 6u);
  const std::string drawEnd = "% Expl= " + GeneralNumber(0.5f);
  EXPECT_EQ(lines[0].substr(lines[0].size() - drawEnd.size()), drawEnd);
  EXPECT_EQ(lines[4].substr(36, 7), "   0.00");
  EXPECT_EQ(lines[5].substr(0, 11), " 3.20- 6.40");
  // The cumulative percent prints its zero without a leading digit, unlike the band's own column.
  EXPECT_EQ(lines[5].substr(72, 7), "    .00");
}

// Facility 2 with draw 50 % and volume 1,000 under strategy 1 (Calc Meth 1, End factor 1.1 for
// the first year, 1.2 after), monthly volumes in square metres, inflation 2.5 %.
struct T8Fixture {
  explicit T8Fixture(int16_t years, int16_t vocabularySet = 1)
      : fx({.modelKind = "Tactics", .vocabularySet = vocabularySet}) {
    Session& s = fx.s;
    s.run.MarketDate = {3, 2009};
    s.model.ForecastCount = 1;
    ForecastStrategy& st = s.model.Forecasts[1];
    st.Years = years;
    st.CalcMethod = 1;
    for (size_t y = 1; y <= 10; ++y) st.EndFactors[y] = y == 1 ? 1.1f : 1.2f;
    // Draw 50 % turns the volume of 1,000 into current sales of 2,000, to which the End factors
    // apply.
    s.model.Facilities[2].DrawPct = 50;
    s.calc.FacilityVolume[2] = 1000;
    // With size 0 the per-area column shows the sales figure itself, 2200.00 beside 2,200.
    s.model.FacilitySize[2] = 0;
    s.model.Header.VolumePeriod = 1;
    s.model.Header.AreaUnit = 0;
    s.model.Header.InflationPct = 2.5f;
  }
  Texts Run(int forecast = 1) {
    WriterRun run = fx.Run();
    ReptT8(run, 2, forecast);
    return fx.Lines();
  }
  WriterFixture fx;
};

TEST(ReptT8, FactorsOfCurrentSales) {
  // Zero years still print the first year: 2,000 x 1.1 = 2,200.
  T8Fixture f(0);
  const Texts lines = f.Run();
  EXPECT_EQ(lines, (Texts{"Facility Map Key = 2" + std::string(10, ' ') + "Mar 2009", "",
                          std::string(19, ' ') + " Sales Forecast", std::string(18, ' ') + "Monthly Sales  /SqMt", "",
                          " 1st Year" + std::string(7, ' ') + R(12, "2,200") + R(9, "2200.00"), "",
                          "Inflation is " + GeneralNumber(2.5f) + "%"}));
  // Twelve years are cut to ten, giving 5 heading lines, 10 years, a blank and the inflation line.
  // Year 10 is 2,000 x 1.2 = 2,400, because each factor applies to current sales and does not
  // compound.
  T8Fixture ten(12, 2);
  const Texts more = ten.Run();
  ASSERT_EQ(more.size(), 17u);
  EXPECT_EQ(more[14], std::string(20, ' ') + "10th Year" + std::string(7, ' ') + R(12, "2,400") + R(9, "2400.00"));
  EXPECT_EQ(more[1], "");

  T8Fixture bad(1);
  bad.fx.ui.AnswerAllWith(Answer::OK);
  // Only strategy 1 exists, so choice 2 shows the message and writes no line at all.
  EXPECT_TRUE(bad.Run(2).empty());
  EXPECT_EQ(bad.fx.ui.Texts(), Texts{"invalid forecast choice "});
}

}  // namespace
}  // namespace tavri
