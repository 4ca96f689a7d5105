/*
 * Checks how sector PCE is derived and carried through time. InflationFactor turns a yearly
 * percentage and a number of months into a multiplier; ApplyInflation, ProjectPCE and SetCurPCE
 * apply it to BasePce, and DeflateSecPCE goes the other way, from a typed PCE to the base.
 * CalculatePce works from household size and income instead, after checking its input and, where
 * college sectors exist, asking a question. Functions that change the current PCE must also clear
 * MarketCalculated, because results based on the old values no longer hold.
 */
#include "calc/pce.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "calc/calc_state.h"
#include "session/session.h"
#include "session/vocabulary.h"
#include "support/hand_market.h"
#include "support/scripted_ui.h"

namespace tavri {
namespace {

// Whole years multiply and the remaining months add their part of a year: 18 months at 3% give
// 1.03 x (1 + 0.03 x 6 / 12) = 1.03 x 1.015. Zero or negative months give 1.
TEST(InflationFactor, YearsCompoundMonthsAddTheirShare) {
  const struct {
    int months;
    double expected;
  } cases[] = {
      {12, 1.03}, {11, 1 + 0.03 * 11 / 12}, {24, 1.03 * 1.03}, {18, 1.03 * 1.015}, {0, 1}, {-7, 1}, {1, 1.0025},
  };
  for (const auto& c : cases) EXPECT_NEAR(InflationFactor(3, c.months), c.expected, 1e-6) << c.months << " months";
  EXPECT_EQ(InflationFactor(0, 40), 1.0f);
  EXPECT_NEAR(InflationFactor(-10, 12), 0.9, 1e-6);
}

// The PCE of 99 differs from the base values of the hand market, so a sector that was not
// recalculated is easy to spot. MarketCalculated is set so that the tests can see it cleared.
Session Priced(float inflation, int16_t months) {
  Session s = MakeHandMarket();
  s.model.Header.InflationPct = inflation;
  s.model.Header.MonthsToMarket = months;
  for (size_t i = 1; i <= 4; ++i) s.model.Sectors[i].Pce = 99;
  s.calc.MarketCalculated = true;
  return s;
}

TEST(ApplyInflation, TheCurrentPceAtTheMarketDate) {
  {
    Session s = Priced(3, 18);
    EXPECT_TRUE(ApplyInflation(s.model, s.calc));
    EXPECT_EQ(s.model.Sectors[1].Pce, static_cast<float>(InflationFactor(3, 18) * 10.0));
    EXPECT_FALSE(s.calc.MarketCalculated);
  }
  // Without inflation or without elapsed months the factor is 1, but the call still succeeds and
  // replaces the 99 by the base of 20.
  for (auto [inflation, months] : {std::pair{0.0f, 18}, std::pair{3.0f, 0}}) {
    Session s = Priced(inflation, static_cast<int16_t>(months));
    EXPECT_TRUE(ApplyInflation(s.model, s.calc));
    EXPECT_EQ(s.model.Sectors[3].Pce, 20.0f);
  }
  {
    // Before the field date the PCE stays as it is and the call answers false, yet the market is
    // still marked as not calculated.
    Session s = Priced(3, -6);
    EXPECT_FALSE(ApplyInflation(s.model, s.calc));
    EXPECT_EQ(s.model.Sectors[1].Pce, 99.0f);
    EXPECT_FALSE(s.calc.MarketCalculated);
  }
  {
    Session s = Priced(-10, 12);
    ApplyInflation(s.model, s.calc);
    EXPECT_NEAR(s.model.Sectors[1].Pce, 9.0f, 1e-5);
  }
  {
    // With no sectors the call ends earlier than for negative months: here even MarketCalculated
    // is left alone.
    Session s = Priced(3, 18);
    s.model.Header.SectorCount = 0;
    EXPECT_FALSE(ApplyInflation(s.model, s.calc));
    EXPECT_TRUE(s.calc.MarketCalculated);
  }
}

TEST(DeflateSecPCE, TheBaseFromWhatWasTyped) {
  Session s = Priced(3, 12);
  s.model.Sectors[1].Pce = 10.3f;
  DeflateSecPCE(s.model, 1);
  // 10.3 / 1.03 = 10.
  EXPECT_NEAR(s.model.Sectors[1].BasePce, 10.0f, 1e-5);
  // A falling price level would lift the base above the typed value: the typed value stands.
  s.model.Header.InflationPct = -10;
  // 10.3 / 0.9 would be about 11.44, above the typed value, so the base becomes 10.3 itself.
  DeflateSecPCE(s.model, 1);
  EXPECT_EQ(s.model.Sectors[1].BasePce, 10.3f);
  // Before the field date nothing changes.
  s.model.Header.MonthsToMarket = -3;
  s.model.Sectors[1].Pce = 50;
  DeflateSecPCE(s.model, 1);
  EXPECT_EQ(s.model.Sectors[1].BasePce, 10.3f);
  // Zero inflation is decided before the sign of the months: they are still -3, but the base now
  // takes the typed 50.
  s.model.Header.InflationPct = 0;
  DeflateSecPCE(s.model, 1);
  EXPECT_EQ(s.model.Sectors[1].BasePce, 50.0f);
}

TEST(ProjectPceAndSetCurPce, FromTheBasePce) {
  Session s = Priced(3, 0);
  Vec1<float> pce;
  // A projection fills only the vector passed in, one element per sector; the model and its
  // calculated state stay untouched.
  ProjectPCE(s.model, 24, pce);
  ASSERT_EQ(pce.size(), 4u);
  EXPECT_NEAR(pce[2], 5 * 1.03 * 1.03, 1e-5);
  EXPECT_EQ(s.model.Sectors[2].Pce, 99.0f);
  EXPECT_TRUE(s.calc.MarketCalculated);

  // The 24 months come from the argument, while the header still says 0: 5 x 1.03 x 1.03 = 5.3045.
  SetCurPCE(s.model, s.calc, 24);
  EXPECT_EQ(s.model.Sectors[2].Pce, pce[2]);
  EXPECT_FALSE(s.calc.MarketCalculated);
  s.model.Header.InflationPct = 0;
  SetCurPCE(s.model, s.calc, 24);
  EXPECT_EQ(s.model.Sectors[2].Pce, 5.0f);
}

// Household sizes of sectors are held in hundredths, so 250 matches the region's 2.5. With the
// region's income as well, a sector should get the region's PCE of 20; S2 has households twice
// that size.
Session Households() {
  Session s = MakeHandMarket();
  ModelHeader& h = s.model.Header;
  h.RegionPce = 20;
  h.RegionHouseholdSize = 2.5f;
  h.RegionHouseholdIncome = 40000;
  for (size_t i = 1; i <= 4; ++i) {
    s.model.SectorDemos[i].HouseholdSize = 250;
    s.model.SectorDemos[i].MedianIncome = 40000;
  }
  s.model.SectorDemos[2].HouseholdSize = 500;
  s.calc.MarketCalculated = true;
  return s;
}

TEST(CalculatePce, RegionFiguresAreTestedBeforeAnySector) {
  struct Case {
    const char* name;
    void (*spoil)(Session&);
    int16_t set;
    std::string message;
  };
  const Case cases[] = {
      {"no sectors", [](Session& s) { s.model.Header.SectorCount = 0; }, 2,
       "You must have sectors in order to calculate PCW"},
      {"household size", [](Session& s) { s.model.Header.RegionHouseholdSize = 0.49f; }, 1,
       "The Region Household Size on the Header Info tab must be greater than .5"},
      {"household size not a number", [](Session& s) { s.model.Header.RegionHouseholdSize = std::nanf(""); }, 1,
       "The Region Household Size on the Header Info tab must be greater than .5"},
      {"household income", [](Session& s) { s.model.Header.RegionHouseholdIncome = 0.5f; }, 1,
       "The Region Household Income on the Header Info tab must be greater than 1"},
      {"region PCE", [](Session& s) { s.model.Header.RegionPce = 0; }, 1,
       "The Region PCE on the Header Info tab must be greater than 1"},
      {"region PCW", [](Session& s) { s.model.Header.RegionPce = 0; }, 2,
       "The Region PCW on the Header Info tab must be greater than 1"},
      {"a sector without income", [](Session& s) { s.model.SectorDemos[3].MedianIncome = 0; }, 1,
       "All sectors must have a positive household size and income before calculating PCE. "},
      {"a sector without households", [](Session& s) { s.model.SectorDemos[4].HouseholdSize = -1; }, 1,
       "All sectors must have a positive household size and income before calculating PCE. "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Session s = Households();
    s.run.Vocabulary = MakeVocabularyWords(c.set);
    c.spoil(s);
    ScriptedUi ui;
    ui.Answer(Answer::OK);
    EXPECT_FALSE(CalculatePce(s, ui, nullptr));
    EXPECT_EQ(ui.Texts(), (std::vector<std::string>{c.message}));
    // S1 is valid even in the cases where S3 or S4 is not. Its unchanged value shows that the
    // sectors are checked before the first one is written.
    EXPECT_EQ(s.model.Sectors[1].Pce, 10.0f);
    EXPECT_TRUE(s.calc.MarketCalculated);
  }
}

TEST(CalculatePce, FromHouseholdsAndIncome) {
  Session s = Households();
  ScriptedUi ui;
  EXPECT_TRUE(CalculatePce(s, ui, nullptr));
  EXPECT_TRUE(ui.boxes.empty());  // no college sector, no question
  EXPECT_NEAR(s.model.Sectors[1].Pce, 20.0, 1e-5);
  // Twice the region's household size lowers the PCE by 0.6 x log10(2), about 18%: 20 becomes
  // roughly 16.39.
  EXPECT_NEAR(s.model.Sectors[2].Pce, 20 * (1 - 0.6 * std::log10(2.0)), 1e-5);
  EXPECT_FALSE(s.calc.MarketCalculated);
}

TEST(CalculatePce, TheCollegeQuestion) {
  for (Answer answer : {Answer::Yes, Answer::No}) {
    Session s = Households();
    s.run.Vocabulary = MakeVocabularyWords(2);
    s.model.Sectors[1].CollegePct = 1000;
    ScriptedUi ui;
    ui.Answer(answer);
    EXPECT_TRUE(CalculatePce(s, ui, nullptr));
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "Do you wish to calculate a lowered PCW for college sectors?");
    EXPECT_EQ(ui.boxes[0].buttons, MsgButtons::YesNo);
    // Yes cuts the college sector to a quarter of its PCE, from 20 to 5; No treats it like the
    // others. S3 has no college share and gets 20 either way.
    EXPECT_NEAR(s.model.Sectors[1].Pce, answer == Answer::Yes ? 5.0 : 20.0, 1e-5);
    EXPECT_NEAR(s.model.Sectors[3].Pce, 20.0, 1e-5);
  }
}

TEST(CalculatePce, ARefusedEditStopsTheCommand) {
  Session s = Households();
  ScriptedUi ui;
  // The callback runs before any PCE is written. It refuses by setting AbortFlag, which makes the
  // command return false and leaves S1 at 10.
  EXPECT_FALSE(CalculatePce(s, ui, [&] { s.run.AbortFlag = true; }));
  EXPECT_EQ(s.model.Sectors[1].Pce, 10.0f);
}

}  // namespace
}  // namespace tavri
