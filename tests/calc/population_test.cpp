/*
 * Pins down how a sector's population at a given month is read off a line through its field-date,
 * 2nd-date and 3rd-date populations, and how that figure reaches the model. PopulationAt does the
 * arithmetic under one of three rules, which differ in the limit test, in months before the field
 * date and in the wording of messages. CalcCurPop and SetCurPop store the figure in the sectors
 * and make the market results stale, while FindPop fills a caller's array.
 * CalculateIntermediatePopulation instead works out the 2nd population from the other two.
 */
#include "calc/population.h"

#include <gtest/gtest.h>

#include <string>

#include "calc/calc_state.h"
#include "model/model.h"
#include "session/session.h"
#include "support/hand_market.h"
#include "support/scripted_ui.h"

namespace tavri {
namespace {

// The key 1250 is what the messages print as sector 12.5, and the default limit of 0 means that no
// limit is set.
SectorRec Sector(int16_t p0, int16_t p2, int16_t p3, int16_t limit = 0) {
  SectorRec r;
  r.MapKey = 1250;
  r.BasePop = p0;
  r.SecondPop = p2;
  r.ThirdPop = p3;
  r.PopLimit = limit;
  return r;
}

// A row asks for the population at month m, counted from the field date, with the 2nd and 3rd
// dates at months j and k. The three expected results stand side by side because the rules part
// ways on limits and on months before 0.
struct PopCase {
  const char* name;
  SectorRec sector;
  int m, j, k;
  int current, set, find;  // CalcCurPop, SetCurPop, FindPop
};

// At month 90 the line gives 1200 + 300 * 30 / 60 = 1350, and at 150 the last slope runs on to
// 1500 + 300 * 30 / 60 = 1650. With the 2nd date at 120 and the 3rd at 60 the same formula gives
// 1500 + 300 / (60 - 120) * (150 - 60) = 1050.
TEST(PopulationAt, TheRulesInOrder) {
  const SectorRec line = Sector(1000, 1200, 1500);
  // Results are held between 0 and 32767, the top of a 16-bit count: 30000 carried back 60 months
  // along a fall of 29000 in 60 would be 59000. FindPop keeps the base population there instead.
  const PopCase cases[] = {
      {"the field date", line, 0, 60, 120, 1000, 1000, 1000},
      {"the 2nd date", line, 60, 60, 120, 1200, 1200, 1200},
      {"the 3rd date", line, 120, 60, 120, 1500, 1500, 1500},
      {"between the field and 2nd dates", line, 30, 60, 120, 1100, 1100, 1100},
      {"between the 2nd and 3rd dates", line, 90, 60, 120, 1350, 1350, 1350},
      {"the trend beyond the 3rd date", line, 150, 60, 120, 1650, 1650, 1650},
      {"a limit above the 3rd population caps everywhere", Sector(1000, 1200, 1500, 1600), 150, 60, 120, 1600, 1600,
       1600},
      {"a limit equal to the 3rd population caps the current population only", Sector(1000, 1200, 1500, 1500), 150, 60,
       120, 1500, 1650, 1650},
      {"a limit of 0 is not set", Sector(1000, 1200, 1500, 0), 150, 60, 120, 1650, 1650, 1650},
      {"before the field date the line is carried back, but not by FindPop", line, -12, 60, 120, 960, 960, 1000},
      {"a half goes to the even neighbour", Sector(1000, 1001, 1001), 6, 12, 24, 1000, 1000, 1000},
      {"a falling trend stops at 0", Sector(3000, 2000, 500), 240, 60, 120, 0, 0, 0},
      {"carried back below 0 stops at 0", Sector(100, 5000, 6000), -120, 60, 120, 0, 0, 100},
      {"carried back beyond 32,767 stops there", Sector(30000, 1000, 1000), -60, 60, 120, 32767, 32767, 30000},
      {"no 2nd date: the base population before the field date", line, -12, 0, 120, 1000, 1000, 1000},
      {"2nd and 3rd dates equal: the trend is flat", line, 150, 120, 120, 1500, 1500, 1500},
      {"a 2nd date after the 3rd still divides by no zero", line, 150, 120, 60, 1050, 1050, 1050},
  };
  for (const PopCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Fresh for every row, so the last check catches a notice from any of the three calls; even
    // the rows held at 0 or 32767 must stay silent.
    Notices notices;
    EXPECT_EQ(PopulationAt(c.sector, c.m, c.j, c.k, PopRule::Current, notices), c.current);
    EXPECT_EQ(PopulationAt(c.sector, c.m, c.j, c.k, PopRule::Set, notices), c.set);
    EXPECT_EQ(PopulationAt(c.sector, c.m, c.j, c.k, PopRule::Find, notices), c.find);
    EXPECT_TRUE(notices.empty());
  }
}

// The slope of 5000 in 60 months runs on for 120 months past the 3rd date: 30000 + 10000 = 40000.
// That does not fit in 16 bits, so all three rules return 32767 and report it, and Find puts an
// extra notice in front.
TEST(PopulationAt, ATrendAbove32766IsReportedAndHeld) {
  const SectorRec s = Sector(20000, 25000, 30000);
  Notices current, set, find;
  EXPECT_EQ(PopulationAt(s, 240, 60, 120, PopRule::Current, current), 32767);
  EXPECT_EQ(PopulationAt(s, 240, 60, 120, PopRule::Set, set), 32767);
  EXPECT_EQ(PopulationAt(s, 240, 60, 120, PopRule::Find, find), 32767);
  // The shared beginning. What follows differs by rule down to a space and the comma in 32,767, so
  // the texts are compared whole.
  const std::string head =
      " ERROR - Sector 12.5 has a current population of 40000 which is greater than the maximum of 32,766. ";
  EXPECT_EQ(current, (Notices{Notice(head + " The current population is being set to 32767.  Break the sector into 2 "
                                            "sectors to avoid this error. ")}));
  EXPECT_EQ(set, (Notices{Notice(head + " The current population is being set to  32,767.  Break the sector into 2 "
                                        "sectors to avoid this error. ")}));
  EXPECT_EQ(find, (Notices{Notice(" in find pop"),
                           Notice(head + " The temporary current population is being set to 32767.  Break the sector "
                                         "into 2 sectors to avoid this error. ")}));
  // A limit below the trend holds it under the maximum without a message.
  Notices none;
  // The limit of 31000 counts because it is above the 3rd population, and it is applied before the
  // maximum is tested, so 40000 never gets reported.
  EXPECT_EQ(PopulationAt(Sector(20000, 25000, 30000, 31000), 240, 60, 120, PopRule::Set, none), 31000);
  EXPECT_TRUE(none.empty());
}

// The trend gives 32000 + 31000 / 12 * (1212 - 24) = 3101000, which must be printed in full, not
// rounded or in exponent form.
TEST(PopulationAt, TheTrendTextKeepsSevenDigits) {
  Notices notices;
  PopulationAt(Sector(1, 1000, 32000), 1212, 12, 24, PopRule::Current, notices);
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_NE(notices[0].text.find(" population of 3101000 which"), std::string::npos) << notices[0].text;
}

// FieldMonth counts from 0, so 5 prints as 6, while MonthOfYear counts from 1 and its 11 prints
// unchanged. The current heading takes the date passed in; the others are five years apart.
TEST(PopulationHeadings, FieldMarketAndPopulationDates) {
  Session s = MakeHandMarket();
  s.model.Header.FieldMonth = 5;
  const auto h = PopulationHeadings(s.model.Header, MonthOfYear{11, 2010});
  EXPECT_EQ(h, (std::array<std::string, 4>{"6/07 Pop", "11/10 Cur Pop", "6/12 Pop", "6/17 Pop"}));
}

// The market date is put on the 2nd date, month 60, so the current populations must come out as
// 100, 200, 300 and 400. Both flags start opposite to what the calculation leaves, so a call that
// does nothing fails.
Session TacticsMarket() {
  Session s = MakeHandMarket();
  s.run.ModelKind = "Tactics";
  s.run.MarketDate = MonthOfYear{1, 2012};
  s.model.Header.MonthsToMarket = 60;
  for (size_t i = 1; i <= 4; ++i) s.model.Sectors[i].SecondPop = static_cast<int16_t>(100 * i);
  s.calc.CurPopCalculated = false;
  s.calc.MarketCalculated = true;
  return s;
}

// New populations make the market figures stale, so the call that sets CurPopCalculated must also
// clear MarketCalculated.
TEST(CalcCurPop, ComputesEvenWhileGridEventsAreOff) {
  Session s = TacticsMarket();
  s.run.GridEventsOn = false;
  Notices notices = CalcCurPop(s.model, s.calc, s.run);
  EXPECT_TRUE(notices.empty());
  EXPECT_TRUE(s.calc.CurPopCalculated);
  EXPECT_FALSE(s.calc.MarketCalculated);
  for (size_t i = 1; i <= 4; ++i) EXPECT_EQ(s.model.Sectors[i].CurrentPop, 100 * static_cast<int>(i));
}

// Sector 2 is on a trend that reaches 40000 at month 240, so a box must appear. A busy depth of 0
// afterwards shows that the pointer comes back even then.
TEST(CalcCurPop, RunShowsTheMessagesAndAlwaysRestoresThePointer) {
  Session s = TacticsMarket();
  s.model.Sectors[2].BasePop = 20000;
  s.model.Sectors[2].SecondPop = 25000;
  s.model.Sectors[2].ThirdPop = 30000;
  s.model.Header.MonthsToMarket = 240;
  ScriptedUi ui;
  ui.Answer(Answer::OK);
  CurPopOutcome out = RunCalcCurPop(s.model, s.calc, s.run, ui);
  EXPECT_EQ(out.headings[1], "1/12 Cur Pop");
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text.substr(0, 20), " ERROR - Sector 2 ha");
  EXPECT_EQ(ui.BusyDepth(), 0);
  EXPECT_EQ(s.model.Sectors[2].CurrentPop, 32767);
}

// Both calls take month 30 as an argument in place of the header's 60, which would give 100 rather
// than 550. FindPop runs first, so the test can show that it left CurrentPop and the market flag
// alone before SetCurPop changes both.
TEST(SetCurPopAndFindPop, SetChangesTheModelFindFillsTheArray) {
  Session s = TacticsMarket();
  Vec1<int16_t> pop;
  Notices notices = FindPop(s.model, s.run, 30, pop);
  EXPECT_TRUE(notices.empty());
  ASSERT_EQ(pop.size(), 4u);
  EXPECT_EQ(pop[1], 550);  // half way from 1000 to 100
  EXPECT_EQ(s.model.Sectors[1].CurrentPop, 1000);
  EXPECT_TRUE(s.calc.MarketCalculated);

  SetCurPop(s.model, s.calc, s.run, 30);
  EXPECT_EQ(s.model.Sectors[1].CurrentPop, 550);
  EXPECT_FALSE(s.calc.MarketCalculated);
}

TEST(IntermediatePopulation, TheMessagesAndTheLine) {
  {
    Session s = MakeHandMarket();
    s.model.Header.SectorCount = 0;
    ScriptedUi ui;
    ui.Answer(Answer::OK);
    EXPECT_FALSE(CalculateIntermediatePopulation(s.model, s.run, ui, nullptr));
    EXPECT_EQ(ui.Texts(), (std::vector<std::string>{kPopNoSectors}));
  }
  {
    Session s = MakeHandMarket();
    ScriptedUi ui;
    // Raising AbortFlag in the commit callback must end the command without a box, unlike the
    // other refusals here.
    bool committed = false;
    EXPECT_FALSE(CalculateIntermediatePopulation(s.model, s.run, ui, [&] {
      committed = true;
      s.run.AbortFlag = true;
    }));
    EXPECT_TRUE(committed);
    EXPECT_TRUE(ui.boxes.empty());
  }
  // The 2nd date must lie strictly between 0 and the 3rd. A date of 0, an equal date and 96
  // against 60 are each refused, and the sector keeps its 1000.
  for (auto [j, k] : {std::pair{0, 120}, std::pair{120, 120}, std::pair{96, 60}}) {
    Session s = MakeHandMarket();
    s.run.Pop2Months = static_cast<int16_t>(j);
    s.run.Pop3Months = static_cast<int16_t>(k);
    ScriptedUi ui;
    ui.Answer(Answer::OK);
    EXPECT_FALSE(CalculateIntermediatePopulation(s.model, s.run, ui, nullptr));
    EXPECT_EQ(ui.Texts(), (std::vector<std::string>{kPopBadDates}));
    EXPECT_EQ(s.model.Sectors[1].SecondPop, 1000);
  }
  // 2nd date at 5 years, 3rd at 10: half way.
  Session s = MakeHandMarket();
  s.model.Sectors[2].ThirdPop = 1000;
  s.calc.MarketCalculated = true;
  ScriptedUi ui;
  EXPECT_TRUE(CalculateIntermediatePopulation(s.model, s.run, ui, nullptr));
  EXPECT_EQ(s.model.Sectors[2].SecondPop, 1500);
  // A new 2nd population does not make the market results stale, unlike a new current population.
  EXPECT_TRUE(s.calc.MarketCalculated);
  // Dates whose steps are exact in binary show the rounding: 1500.5 goes to 1500.
  s.run.Pop2Months = 64;
  s.run.Pop3Months = 128;
  s.model.Sectors[1].ThirdPop = 2001;
  EXPECT_TRUE(CalculateIntermediatePopulation(s.model, s.run, ui, nullptr));
  EXPECT_EQ(s.model.Sectors[1].SecondPop, 1500);
}

}  // namespace
}  // namespace tavri
