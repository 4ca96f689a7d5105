/*
 * Checks the market totals: the figures in MarketTotals, the label texts derived from them, and
 * the message shown when a market cannot be used. CalcMktTotals does the calculation and returns a
 * TotalsFailure, while RunMktTotals also reports a failure through the user interface. Most cases
 * start from the small hand market and change one or two inputs, so the expected numbers can be
 * worked out by hand. In Balance mode volumes come from observed figures, in Tactics mode from a
 * preceding CalcMarket.
 */
#include "calc/market_totals.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "base/worker_pool.h"
#include "calc/calc_state.h"
#include "calc/market_calc.h"
#include "session/session.h"
#include "session/vocabulary.h"
#include "support/hand_market.h"
#include "support/scripted_ui.h"

namespace tavri {
namespace {

// The marker tells a label that was never written from one written as an empty text.
std::string Label(const Session& s, std::string_view object) {
  auto it = s.calc.TotalsLabels.find(object);
  return it == s.calc.TotalsLabels.end() ? std::string("<unset>") : it->second;
}

TEST(MarketTotals, TheHandMarketInBalanceMode) {
  Session s = MakeHandMarket();
  ScriptedUi ui;
  ASSERT_TRUE(RunMktTotals(s, ui));
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_FALSE(s.run.TotalsFailed);
  const MarketTotalsRec& t = s.calc.MarketTotals;
  EXPECT_EQ(t.Potential, 38000);
  EXPECT_EQ(t.Float, 3000);
  // F1 gives 15,000 x 80% = 12,000 and F2 gives 20,000 x 75% = 15,000. The observed volume below
  // adds the same two stores without the draw: 35,000.
  EXPECT_EQ(t.Volume, 27000);  // F3's 5,000 is closed and not counted
  EXPECT_EQ(t.ObservedVolume, 35000);
  EXPECT_EQ(t.Population, 4300);
  EXPECT_EQ(t.CensusPopulation, 4300);
  EXPECT_EQ(t.ThirdPopulation, 4300);
  EXPECT_EQ(s.model.Header.MarketVolume, 27000);

  // The ratios follow from the totals: float 38,000 - 27,000 = 11,000, which is 28.95% of 38,000;
  // potential per inhabitant 38,000 / 4,300 = 8.84; observed volume per unit of size 35,000 /
  // 3,000 = 11.67; size per inhabitant 3,000 / 4,300, shown as .7.
  const std::pair<const char*, const char*> expected[] = {
      {"lblPop_1", "4,300"},  {"lbltot_27", "27,000"},     {"lbltot_28", "11,000"},  {"lbltot_29", "38,000"},
      {"lbltot_30", "3,000"}, {"lblPercentFlt", "28.95%"}, {"lblhead_36", "8.84"},   {"lblhead_39", "2"},
      {"lblhead_40", "4"},    {"lblPop_0", "4,300"},       {"lblPop_4", "4,300"},    {"lblPop_5", "4,300"},
      {"lblPop_2", "4,300"},  {"lblPop_3", "4,300"},       {"lbltot_24", "35,000"},  {"lbltot_25", "3,000"},
      {"lbltot_26", "3,750"}, {"lblhead_35", ".7"},        {"lblVolPSq_0", "11.67"}, {"lblhead_34", "January 2007"},
  };
  for (const auto& [object, text] : expected) EXPECT_EQ(Label(s, object), text) << object;
  // The list above names only some labels; this loop makes sure that each one in kTotalsLabels was
  // written.
  for (std::string_view object : kTotalsLabels) EXPECT_NE(Label(s, object), "<unset>") << object;
}

// Each failure: its message in both vocabularies, and whether the labels moved.
struct FailureCase {
  const char* name;
  // A plain function pointer is enough because the lambdas in the table capture nothing.
  void (*spoil)(Session&);
  TotalsFailure failure;
  const char* set1;
  const char* set2;
  bool labelsWritten;
};

TEST(MarketTotals, TheThreeFailures) {
  const FailureCase cases[] = {
      {"no draw, no volume",
       [](Session& s) {
         for (size_t f = 1; f <= 3; ++f) s.model.Facilities[f].DrawPct = 0;
       },
       TotalsFailure::NoVolume, "You do not have market volume.  You must have stores with volumes.",
       "You do not have market volume.  You must have stores with volumes.", false},
      {"no PCE, no potential",
       [](Session& s) {
         for (size_t i = 1; i <= 4; ++i) s.model.Sectors[i].Pce = 0;
       },
       TotalsFailure::NoPotential, "You do not have market potential.  You must have sectors with population and PCE.",
       "You do not have market potential.  You must have sectors with population and PCW.", false},
      {"volume above potential", [](Session& s) { s.model.Facilities[1].ObservedVolume = 60000; },
       TotalsFailure::PotentialBelowVolume,
       "The market potential is less than the market volume. Either the store volumes*draw are too high, or the "
       "sectors have too low  population or per capita income ",
       "The market potential is less than the market volume. Either the store volumes*% expl are too high, or the "
       "sectors have too low  population or per capita income ",
       true},
  };
  for (const FailureCase& k : cases) {
    SCOPED_TRACE(k.name);
    // Set 1 says PCE and draw where set 2 says PCW and % expl; the text about missing volume is
    // the same in both.
    for (int16_t set : {1, 2}) {
      Session s = MakeHandMarket();
      s.run.Vocabulary = MakeVocabularyWords(set);
      // A known old text shows whether the run got as far as writing labels.
      s.calc.TotalsLabels["lbltot_29"] = "old";
      k.spoil(s);
      NullProgress progress;
      EXPECT_EQ(CalcMktTotals(s.model, s.calc, s.run, progress), k.failure);
      EXPECT_TRUE(s.run.TotalsFailed);
      EXPECT_EQ(Label(s, "lbltot_29") != "old", k.labelsWritten);

      ScriptedUi ui;
      ui.Answer(Answer::OK);
      // The same session is run again with its failure still set: the failure must be found anew
      // and reported in exactly one box.
      EXPECT_FALSE(RunMktTotals(s, ui));
      ASSERT_EQ(ui.boxes.size(), 1u);
      EXPECT_EQ(ui.boxes[0].text, set == 1 ? k.set1 : k.set2);
      EXPECT_EQ(ui.boxes[0].buttons, MsgButtons::OK);
      EXPECT_EQ(ui.boxes[0].title, "");
    }
  }
}

TEST(MarketTotals, PotentialEqualToVolumeSucceedsWithNoFloat) {
  Session s = MakeHandMarket();
  // The float of 11,000 is divided by F1's draw of 80%, so F1 gains 13,750 in observed volume and
  // 11,000 in counted volume. Volume then equals the potential of 38,000, which still passes: only
  // a potential below the volume fails.
  s.model.Facilities[1].ObservedVolume = 15000 + 11000 / 0.8f;
  NullProgress progress;
  EXPECT_EQ(CalcMktTotals(s.model, s.calc, s.run, progress), TotalsFailure::None);
  EXPECT_EQ(Label(s, "lblPercentFlt"), "0.00%");
  EXPECT_EQ(Label(s, "lbltot_28"), "0");
}

TEST(MarketTotals, AFormerFailureIsClearedByTheNextRun) {
  Session s = MakeHandMarket();
  s.run.TotalsFailed = true;
  // A leftover total this large would show at once if the run added to old sums instead of
  // starting from zero.
  s.calc.MarketTotals.Potential = 1e9;
  NullProgress progress;
  EXPECT_EQ(CalcMktTotals(s.model, s.calc, s.run, progress), TotalsFailure::None);
  EXPECT_FALSE(s.run.TotalsFailed);
  EXPECT_EQ(s.calc.MarketTotals.Potential, 38000);
}

TEST(MarketTotals, WithoutSizeOrPopulationTheRatiosAreZero) {
  Session s = MakeHandMarket();
  for (size_t f = 1; f <= 3; ++f) s.model.FacilitySize[f] = 0;
  NullProgress progress;
  CalcMktTotals(s.model, s.calc, s.run, progress);
  EXPECT_EQ(Label(s, "lblVolPSq_0"), "0.00");
  EXPECT_EQ(Label(s, "lblhead_35"), ".");  // 0 in "#.#"

  // One inhabitant: the size per inhabitant is not divided out either.
  s = MakeHandMarket();
  for (size_t i = 1; i <= 4; ++i) s.model.Sectors[i].CurrentPop = i == 1 ? 1 : 0;
  // 1 inhabitant x 38,000 keeps the potential at 38,000, above the volume, so the run succeeds.
  // Potential per inhabitant is still divided out for a population of 1, but size per inhabitant
  // is not.
  s.model.Sectors[1].Pce = 38000;
  EXPECT_EQ(CalcMktTotals(s.model, s.calc, s.run, progress), TotalsFailure::None);
  EXPECT_EQ(Label(s, "lblhead_35"), ".");
  EXPECT_EQ(Label(s, "lblhead_36"), "38000.00");
}

TEST(MarketTotals, MarketVolumeRoundsHalfToEvenAndSaturates) {
  Session s = MakeHandMarket();
  NullProgress progress;
  // F2 is silenced so that F1 alone decides the rounding: 2.5 lies midway between 2 and 3 and goes
  // to the even 2.
  s.model.Facilities[2].ObservedVolume = 0;
  s.model.Facilities[1].ObservedVolume = 2.5f / 0.8f;  // volume 2.5
  CalcMktTotals(s.model, s.calc, s.run, progress);
  EXPECT_EQ(s.model.Header.MarketVolume, 2);
  // A realistic national market: far beyond what 32 bits hold.
  s.model.Facilities[1].ObservedVolume = 4e9f;
  s.model.Facilities[1].DrawPct = 100;
  CalcMktTotals(s.model, s.calc, s.run, progress);
  EXPECT_EQ(s.model.Header.MarketVolume, std::numeric_limits<int32_t>::max());
  // A volume that is no number is no volume.
  s.model.Facilities[1].ObservedVolume = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(CalcMktTotals(s.model, s.calc, s.run, progress), TotalsFailure::NoVolume);
  EXPECT_EQ(s.model.Header.MarketVolume, 0);
}

TEST(MarketTotals, TacticsCountsCalculatedVolumesAndKeepsOutsideBusinessOfMarketStores) {
  Session s = MakeHandMarket();
  WorkerPool pool(1);
  NullProgress progress;
  // Tactics reads FacilityVolume, so the market has to be calculated before the totals are taken.
  CalcMarket(s.model, s.calc, s.run, progress, pool);
  s.run.ModelKind = "Tactics";
  // Month 0 is taken as January and written back as 1, which the checks on the label and on
  // MarketDate below confirm.
  s.run.MarketDate = MonthOfYear{0, 2009};
  s.model.Facilities[2].StoreClass = 2;
  s.model.Facilities[1].DrawPct = 0.5f;  // below 1: adds to the volume, not to the total volume
  EXPECT_EQ(CalcMktTotals(s.model, s.calc, s.run, progress), TotalsFailure::None);
  const double v1 = s.calc.FacilityVolume[1], v2 = s.calc.FacilityVolume[2];
  EXPECT_NEAR(s.calc.MarketTotals.Volume, v1 + v2, 0.01);
  EXPECT_EQ(s.calc.MarketTotals.ObservedVolume, 35000);
  // F2: 20,000 x 25% from outside stays, plus what the sectors give it.
  EXPECT_EQ(Label(s, "lbltot_24"), "35,000");
  EXPECT_EQ(s.model.Header.MarketVolume, 0);  // only Balance mode stores it
  EXPECT_EQ(Label(s, "lblhead_34"), "January 2009");
  EXPECT_EQ(s.run.MarketDate.Month, 1);

  // The other classes grow their outside business with the sectors' volume.
  s.model.Facilities[2].StoreClass = 1;
  s.model.Facilities[1].DrawPct = 80;
  CalcMktTotals(s.model, s.calc, s.run, progress);
  // Dividing by the draw turns the volume from the sectors into the whole volume of the store:
  // 8,000 at a draw of 80% means 10,000 in all.
  const double expected = v1 / 80 * 100 + v2 / 75 * 100;
  EXPECT_NEAR(std::stod(Label(s, "lblVolPSq_0")), expected / 3000, 0.01);
}

TEST(MarketTotals, TacticsHasNoVolumeTest) {
  Session s = MakeHandMarket();
  s.run.ModelKind = "Tactics";
  s.run.MarketDate = MonthOfYear{3, 2008};
  NullProgress progress;
  // No CalcMarket has run, so the calculated volume is 0. Balance mode would answer NoVolume to
  // that.
  EXPECT_EQ(CalcMktTotals(s.model, s.calc, s.run, progress), TotalsFailure::None);
  EXPECT_EQ(s.calc.MarketTotals.Volume, 0);
  EXPECT_EQ(Label(s, "lblhead_34"), "March 2008");
}

}  // namespace
}  // namespace tavri
