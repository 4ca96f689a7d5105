/*
 * Checks how sister pairs are turned into barriers, marked, searched for and created on command.
 * Each test fills a TinyMarket by hand, calls one of the engine's functions, then reads the pairs,
 * bars, member marks and calculated flags left in the shared session. Tests of the command also
 * queue their entries and button answers in a ScriptedUi before the run, in the order the
 * questions will come. Arrays are read from index 1, and a record's key is its index times 100
 * unless a test overwrites it.
 */
#include "calc/sister_pairs.h"

#include <gtest/gtest.h>

#include <cmath>

#include "calc/calc_state.h"
#include "calc/geometry.h"
#include "grids/column_rules.h"
#include "support/scripted_ui.h"
#include "tiny_market.h"

namespace tavri {
namespace {

// The ends a bar should have, in the order x1, y1, x2, y2, so that a test can write them as one
// braced list.
struct BarEnds {
  float x1, y1, x2, y2;
};

// The direction counts too: a bar with the right two points but its ends swapped fails.
void ExpectEnds(const BarrierRec& b, BarEnds want) {
  EXPECT_FLOAT_EQ(b.X1, want.x1);
  EXPECT_FLOAT_EQ(b.Y1, want.y1);
  EXPECT_FLOAT_EQ(b.X2, want.x2);
  EXPECT_FLOAT_EQ(b.Y2, want.y2);
}

// Raises all three flags, so that a later check for false shows the call cleared them and a check
// for true shows it left them alone. BuildSisBarriers clears them when it succeeds, so call this
// after any build that is only preparation.
void SetFlags(CalcState& c) { c.DistancesCalculated = c.PullCalculated = c.MarketCalculated = true; }

TEST(BuildSisBarriers, PlacesEachBarOnThePerpendicularBisector) {
  TinyMarket t;
  t.AddFacility(0, 0);
  t.AddFacility(2, 0);
  t.AddFacility(0, 2);
  // The sector stretches both axes to 5, so the bounds expected below run from 0 to 5, although
  // the facilities end at 2 and the second bar reaches x = -1.
  t.AddSector(5, 5);
  t.AddPair(100, 200);
  t.AddPair(100, 300);
  SetFlags(t.c());
  EXPECT_TRUE(BuildSisBarriers(t.m(), t.c()).empty());
  // The pair (0, 0) and (2, 0) has its midpoint at (1, 0) and is 2 long, so the bar runs 1 up and
  // 1 down from there.
  ExpectEnds(t.m().SisterBarriers[1], {1, 1, 1, -1});
  // The pair (0, 0) and (0, 2) has its midpoint at (0, 1), so this bar lies flat, from x = -1 to 1
  // at y = 1.
  ExpectEnds(t.m().SisterBarriers[2], {-1, 1, 1, 1});
  // The bar takes over the key of its pair, and stands at the same index.
  EXPECT_EQ(t.m().SisterBarriers[2].BarrierKey, 200);
  // No facility is closed here; a pair suspended by a closed member would have a CrossCount of 1.
  EXPECT_EQ(t.m().SisterBarriers[1].CrossCount, 0);
  EXPECT_TRUE(t.m().SisterMember[1] && t.m().SisterMember[2] && t.m().SisterMember[3]);
  EXPECT_FALSE(t.c().DistancesCalculated || t.c().PullCalculated || t.c().MarketCalculated);
  // The extent is taken before the bars move, from the facilities and sectors.
  EXPECT_EQ(t.c().DataBounds, (ModelBounds{0, 5, 0, 5}));
}

TEST(BuildSisBarriers, AModelWithoutExtentAlongAnAxisMeasuresOneUnit) {
  // Both facilities lie at y = 0 and there is no sector, so the extent has no height. The bar must
  // still come out 2 long, the same as for this pair in a market with height.
  TinyMarket t;
  t.AddFacility(0, 0);
  t.AddFacility(2, 0);
  t.AddPair(100, 200);
  EXPECT_TRUE(BuildSisBarriers(t.m(), t.c()).empty());
  ExpectEnds(t.m().SisterBarriers[1], {1, 1, 1, -1});
}

// In working units the bar is perpendicular to the pair, through its midpoint, and as long as
// the distance between them; in degrees it is not, as a degree of longitude is shorter.
TEST(BuildSisBarriers, LatitudeLongitudeBarsAreSquareInMiles) {
  // The flat case puts both facilities on latitude 40 with no sector, so the extent has no height
  // in degrees. The other case tilts the pair and widens the extent with a sector.
  for (bool flat : {false, true}) {
    TinyMarket t(true);
    t.AddFacility(-75, 40);
    t.AddFacility(-74.9f, flat ? 40 : 40.05f);
    if (!flat) t.AddSector(-74.6f, 40.3f);
    t.AddPair(100, 200);
    EXPECT_TRUE(BuildSisBarriers(t.m(), t.c()).empty());
    // Take the frame only after the build, as it rests on the DataBounds that the build fills in.
    WorkFrame frame = WorkFrameOf(t.m().Header, t.c().DataBounds);
    // Collects whatever the conversions below report; the check at the end of the loop wants none.
    Notices n;
    auto wx = [&](double x) { return WorkX(frame, x, n); };
    auto wy = [&](double y) { return WorkY(frame, y, n); };
    const FacilityRec& a = t.m().Facilities[1];
    const FacilityRec& b = t.m().Facilities[2];
    const BarrierRec& bar = t.m().SisterBarriers[1];
    double pairX = wx(b.X) - wx(a.X), pairY = wy(b.Y) - wy(a.Y);
    double barX = wx(bar.X2) - wx(bar.X1), barY = wy(bar.Y2) - wy(bar.Y1);
    double pairLength = std::hypot(pairX, pairY);
    // The lengths may differ by one percent of the pair's length.
    EXPECT_NEAR(std::hypot(barX, barY), pairLength, 0.01 * pairLength) << flat;
    // The dot product is 0 for a right angle. Divided by the squared length, with both lines about
    // equally long, it is close to the cosine of the angle, so 0.01 allows a little over half a
    // degree.
    EXPECT_NEAR((pairX * barX + pairY * barY) / (pairLength * pairLength), 0, 0.01) << flat;
    // Midpoints are compared in degrees, where neighbouring floats near 75 are about 0.000008
    // apart, so the tolerance leaves room for one such step.
    EXPECT_NEAR((bar.X1 + bar.X2) / 2, (a.X + b.X) / 2, 1e-5);
    EXPECT_NEAR((bar.Y1 + bar.Y2) / 2, (a.Y + b.Y) / 2, 1e-5);
    EXPECT_TRUE(n.empty());
  }
}

TEST(BuildSisBarriers, AnInvalidPairStopsTheWorkAndAsksForTheGrid) {
  TinyMarket t;
  t.AddFacility(0, 0);
  t.AddFacility(2, 0);
  t.AddFacility(0, 2);
  t.AddPair(100, 200);
  // No facility has the key 999, which makes the pair invalid. The key 250 shows that the message
  // prints pair keys in hundredths, as 2.5.
  t.AddPair(100, 999).PairKey = 250;
  t.AddPair(100, 300);
  // A value no build would give this bar, so that any write to it would show.
  t.m().SisterBarriers[3].X1 = 42;
  SetFlags(t.c());
  Notices notices = BuildSisBarriers(t.m(), t.c());
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].text, "Sister Pair 2.5 has an invalid facility. Please correct immediately");
  EXPECT_EQ(notices[0].title, "");
  // The action is what sets this notice apart from the one MarkSisFacils gives in the same words,
  // which carries none.
  EXPECT_EQ(notices[0].action, NoticeAction::ShowSisterPairs);
  // The first pair was handled before the invalid one was met, and its bar stays placed.
  ExpectEnds(t.m().SisterBarriers[1], {1, 1, 1, -1});
  EXPECT_EQ(t.m().SisterBarriers[3].X1, 42);  // the pairs after it keep their bars
  // Facility 3 belongs only to the third pair, which the build never reached.
  EXPECT_FALSE(t.m().SisterMember[3]);
  // The flags are cleared only by a build that gets through all its pairs, so an early stop leaves
  // them raised.
  EXPECT_TRUE(t.c().DistancesCalculated && t.c().PullCalculated && t.c().MarketCalculated);
}

TEST(SisterMarks, APairNamingOneFacilityTwice) {
  TinyMarket t;
  t.AddFacility(1, 1);
  t.AddFacility(4, 4);
  t.AddPair(100, 100);
  // BuildSisBarriers finds both members at once: a bar of no length at the facility.
  EXPECT_TRUE(BuildSisBarriers(t.m(), t.c()).empty());
  // The distance is 0, so both ends fall on the midpoint, which is the facility itself.
  ExpectEnds(t.m().SisterBarriers[1], {1, 1, 1, 1});
  EXPECT_TRUE(t.m().SisterMember[1]);
  // MarkSisFacils looks for member b only among the other facilities.
  Notices notices = MarkSisFacils(t.m(), t.c());
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].text, "Sister Pair 1 has an invalid facility. Please correct immediately");
  EXPECT_EQ(notices[0].action, NoticeAction::None);
}

TEST(SisterMarks, ClosedMembersSuspendTheirPairsUntilReopenedAndRebuilt) {
  TinyMarket t;
  t.AddFacility(0, 0);
  // Closed from the start, so the first pair has a closed member and the second, of facilities 1
  // and 3, has none.
  t.AddFacility(2, 0, "", true);
  t.AddFacility(0, 2);
  t.AddFacility(9, 9);
  t.AddPair(100, 200);
  t.AddPair(100, 300);
  t.AddPair(400, 777);  // invalid: reported, and the next pair still follows
  t.AddPair(300, 400);
  SetFlags(t.c());
  // MarkSisFacils must leave the ends of the bars alone; the odd value would be lost if it placed
  // them again.
  t.m().SisterBarriers[1].X1 = 42;
  Notices notices = MarkSisFacils(t.m(), t.c());
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].text, "Sister Pair 3 has an invalid facility. Please correct immediately");
  // A CrossCount of 1 is the sign of a suspended pair. The second pair, with both members open,
  // keeps 0.
  EXPECT_EQ(t.m().SisterBarriers[1].CrossCount, 1);
  EXPECT_EQ(t.m().SisterBarriers[2].CrossCount, 0);
  EXPECT_EQ(t.m().SisterBarriers[1].X1, 42);  // bars are not moved
  EXPECT_TRUE(t.m().SisterMember[4]);
  // The suspension clears the distances flag alone, whereas a successful BuildSisBarriers clears
  // all three.
  EXPECT_FALSE(t.c().DistancesCalculated);
  EXPECT_TRUE(t.c().PullCalculated && t.c().MarketCalculated);

  // Drops the third and fourth pairs from the count, because the invalid third would stop
  // BuildSisBarriers with a notice.
  t.m().Header.SisterPairCount = 2;
  EXPECT_TRUE(BuildSisBarriers(t.m(), t.c()).empty());
  // A rebuild while the member is still closed keeps the suspension.
  EXPECT_EQ(t.m().SisterBarriers[1].CrossCount, 1);
  // Reopening by the flag alone is not enough for the pair: it takes the rebuild on the next line
  // to bring the CrossCount back to 0.
  t.m().ClosedFlag[2] = false;
  EXPECT_TRUE(BuildSisBarriers(t.m(), t.c()).empty());
  EXPECT_EQ(t.m().SisterBarriers[1].CrossCount, 0);
}

TEST(SisterMarks, OnlyASuspensionClearsTheDistances) {
  TinyMarket t;
  t.AddFacility(0, 0);
  t.AddFacility(2, 0);
  t.AddPair(100, 200);
  SetFlags(t.c());
  EXPECT_TRUE(MarkSisFacils(t.m(), t.c()).empty());
  EXPECT_TRUE(t.c().DistancesCalculated);
  // The pair's record stays in its array but is no longer counted, so marking again must take the
  // marks off both facilities.
  t.m().Header.SisterPairCount = 0;
  EXPECT_TRUE(MarkSisFacils(t.m(), t.c()).empty());
  EXPECT_FALSE(t.m().SisterMember[1] || t.m().SisterMember[2]);
}

// Chain names are compared without surrounding blanks but with regard to case, and a chain never
// set equals a blank one, which is why facilities 4 and 5 form a pair. The pairs come ordered by
// first and then second facility.
TEST(FindSisterPairs, SameChainStrictlyCloserThanTheMaximum) {
  TinyMarket t;
  t.AddFacility(0, 0, "Acme");
  t.AddFacility(3, 0, "  Acme ");  // 3 from facility 1
  t.AddFacility(0, 1, "ACME");     // other chain
  t.AddFacility(9, 9);             // chain never set
  t.AddFacility(9, 8, "   ");      // blank chain
  t.AddFacility(1, 0, "Acme");
  Notices notices;
  using C = SisterCandidate;
  // Facilities 1 and 2 are exactly 3 apart and so stay out, while 1 and 6 are 1 apart, 2 and 6 are
  // 2 apart, and 4 and 5 are 1 apart.
  EXPECT_EQ(FindSisterPairs(t.m(), 3, notices), (std::vector<C>{{1, 6}, {2, 6}, {4, 5}}));
  // The slightest rise above 3 lets the pair of facilities 1 and 2 in.
  EXPECT_EQ(FindSisterPairs(t.m(), 3.0001, notices), (std::vector<C>{{1, 2}, {1, 6}, {2, 6}, {4, 5}}));
  t.m().Header.MapScale = 2;  // the model's distance unit: 6 apart now
  // Doubled, facilities 2 and 6 are 4 apart and drop out too; the two pairs that were 1 apart are
  // now 2 apart and stay.
  EXPECT_EQ(FindSisterPairs(t.m(), 3.0001, notices), (std::vector<C>{{1, 6}, {4, 5}}));
  EXPECT_TRUE(notices.empty());
}

// Facilities 1-4 of chain "A" within 5 miles of each other: pairs (1,2) (1,3) (1,4) (2,3) ...
class CreateCommand : public ::testing::Test {
 protected:
  // Facilities 1, 2 and 4 share a chain and lie at x = 0, 1 and 2, which gives the pairs (1,2),
  // (1,4) and (2,4). Facility 3 is near but of another chain, and facility 5 has the right chain
  // but is over 60 away.
  CreateCommand() {
    t.AddFacility(0, 0, "A");
    t.AddFacility(1, 0, "A");
    t.AddFacility(0, 1, "B");
    t.AddFacility(2, 0, "A");
    t.AddFacility(50, 50, "A");
    t.AddSector(5, 5);
    // Raised beforehand so that tests can see the command clear it.
    t.s.run.GridChanged = true;
  }
  // The callback is called before the first question and here only counts its calls; other tests
  // pass an empty one, which the command must accept. WriteSisterPairs is handed in as the
  // function that stores the pairs.
  SisterPairsOutcome Run() {
    return CreateSisterPairs(
        t.s, ui, [this] { ++commits; }, WriteSisterPairs);
  }
  Model& m() { return t.m(); }

  TinyMarket t;
  ScriptedUi ui;
  int commits = 0;
};

TEST_F(CreateCommand, CreatesThePairsOfEachChain) {
  SetFlags(t.c());
  // The first entry answers the distance, the second the strength, and OK closes the closing
  // message.
  ui.Input("5").Input("1.25").Answer(Answer::OK);
  SisterPairsOutcome out = Run();
  EXPECT_EQ(commits, 1);
  ASSERT_EQ(ui.prompts.size(), 2u);
  EXPECT_EQ(ui.prompts[0].prompt, "Please enter the maximum distance between sister pairs");
  EXPECT_EQ(ui.prompts[0].defaultText, "5");
  EXPECT_EQ(ui.prompts[1].prompt, "Please enter the strength of the sister store barriers");
  EXPECT_EQ(ui.prompts[1].defaultText, "1.25");
  EXPECT_EQ(ui.Texts(), (std::vector<std::string>{"3 sister pairs were created"}));
  EXPECT_EQ(ui.boxes[0].buttons, MsgButtons::OK);
  ASSERT_EQ(m().Header.SisterPairCount, 3);
  const SisterPair& p = m().SisterPairs[3];
  // The third pair is facilities 2 and 4. Its key is 3 times 100, and the one strength typed goes
  // to both sides.
  EXPECT_EQ(p, (SisterPair{300, 200, 400, 1.25f, 1.25f}));
  EXPECT_EQ(m().SisterPairs[1].Facility2Key, 200);
  EXPECT_EQ(m().SisterPairs[2].Facility2Key, 400);
  EXPECT_TRUE(out.pairsChanged);
  EXPECT_FALSE(out.showSisterPairs);
  EXPECT_TRUE(m().SisterMember[1] && m().SisterMember[4]);
  EXPECT_FALSE(m().SisterMember[3] || m().SisterMember[5]);
  // The command builds the bars as well: facilities 1 and 2 are 1 apart, so the bar reaches half a
  // unit either way from (0.5, 0).
  ExpectEnds(m().SisterBarriers[1], {0.5f, 0.5f, 0.5f, -0.5f});
  EXPECT_FALSE(t.c().DistancesCalculated || t.c().PullCalculated || t.c().MarketCalculated);
  EXPECT_FALSE(t.s.run.GridChanged);
  // An answer left over would mean that an expected question never came.
  EXPECT_TRUE(ui.AllAnswersUsed());
}

TEST_F(CreateCommand, RetriesBadEntriesAndStopsOnCancel) {
  ui.Input("abc").Answer(Answer::Retry);
  ui.Input("0.0005").Answer(Answer::Retry);
  // Retry at the strength asks for the strength alone again, and the distance 1.5 is kept. It
  // admits (1,2) and (2,4), each 1 apart, but not (1,4) at 2, hence two pairs.
  ui.Input("1.5").Input("x").Answer(Answer::Retry).Input("2");
  ui.Answer(Answer::OK);
  Run();
  EXPECT_EQ(ui.Texts(), (std::vector<std::string>{
                            "abc is not numeric. The distance must be a number",
                            "0.0005 is not a valid distance. The distance must be a number > .001",
                            "x is not numeric. The strength must be a number", "2 sister pairs were created"}));
  EXPECT_EQ(ui.boxes[0].buttons, MsgButtons::RetryCancel);
  EXPECT_EQ(ui.boxes[2].buttons, MsgButtons::RetryCancel);
  EXPECT_EQ(m().SisterPairs[1].Strength1, 2);

  for (bool atDistance : {true, false}) {
    ScriptedUi other;
    if (atDistance) {
      // A prompt left without an entry is handled like text that is no number: the message comes
      // with nothing in front, and its Cancel button is what ends the command.
      other.Input(std::nullopt).Answer(Answer::Cancel);
    } else {
      other.Input("0.001").Input("").Answer(Answer::Cancel);
    }
    // The run before left pairs behind. With any still counted, the command would first ask
    // whether to delete them and so use up an answer meant for another question.
    m().Header.SisterPairCount = 0;
    SisterPairsOutcome out = CreateSisterPairs(t.s, other, {}, WriteSisterPairs);
    EXPECT_EQ(other.Texts().back(), atDistance ? " is not numeric. The distance must be a number"
                                               : " is not numeric. The strength must be a number");
    EXPECT_FALSE(out.pairsChanged);
    EXPECT_EQ(m().Header.SisterPairCount, 0);
  }
}

// The prompt takes any number; the strength columns' rule judges it before the pairs are counted,
// in the words the grid gives the same strength typed, and asks again. Nothing is stored with a
// strength the grid refuses; Cancel stores none, and no question about the maximum was asked.
TEST_F(CreateCommand, AStrengthTheStrengthColumnsRefuseIsSaidInTheirWordsAndAskedAgain) {
  struct Case {
    const char* typed;
    const char* said;
  };
  for (const Case& c : {Case{"50", "\"50\": strength 1 is out of range (0 to 10)"},
                        Case{"-3", "\"-3\": strength 1 is out of range (0 to 10)"},
                        Case{"10.01", "\"10.01\": strength 1 is out of range (0 to 10)"}}) {
    SCOPED_TRACE(c.typed);
    m().Header.SisterPairCount = 0;
    ScriptedUi asked;
    // The second strength, 10, is the upper bound and is taken. The distance is not asked again,
    // so there are three prompts in all.
    asked.Input("5").Input(c.typed).Answer(Answer::Retry).Input("10").Answer(Answer::OK);
    CreateSisterPairs(t.s, asked, {}, WriteSisterPairs);
    EXPECT_EQ(asked.Texts(), (std::vector<std::string>{c.said, "3 sister pairs were created"}));
    EXPECT_EQ(asked.boxes[0].buttons, MsgButtons::RetryCancel);
    EXPECT_EQ(asked.prompts.size(), 3u);
    EXPECT_EQ(m().SisterPairs[1].Strength1, 10);

    m().Header.SisterPairCount = 0;
    // Lower than the three pairs this distance finds, so a question about the maximum would show
    // up in the texts if the pairs were counted before the strength was judged.
    m().Header.MaxSisterPairs = 2;
    SetFlags(t.c());
    ScriptedUi cancelled;
    cancelled.Input("5").Input(c.typed).Answer(Answer::Cancel);
    EXPECT_FALSE(CreateSisterPairs(t.s, cancelled, {}, WriteSisterPairs).pairsChanged);
    EXPECT_EQ(cancelled.Texts(), std::vector<std::string>{c.said});
    EXPECT_EQ(m().Header.SisterPairCount, 0);
    EXPECT_EQ(m().Header.MaxSisterPairs, 2);
    EXPECT_TRUE(t.c().DistancesCalculated && t.c().PullCalculated && t.c().MarketCalculated);
    // Back to the maximum the market was made with, or the next round would be asked about raising
    // it.
    m().Header.MaxSisterPairs = 20;
  }
  // The bounds themselves are strengths the columns take.
  for (const char* typed : {"0", "10"}) {
    m().Header.SisterPairCount = 0;
    ScriptedUi taken;
    taken.Input("5").Input(typed).Answer(Answer::OK);
    CreateSisterPairs(t.s, taken, {}, WriteSisterPairs);
    EXPECT_EQ(taken.Texts(), (std::vector<std::string>{"3 sister pairs were created"}));
  }
}

// A pair the facility columns refuse (a facility whose key the key column cannot show) ends the
// command with nothing written, naming the pair.
TEST_F(CreateCommand, APairTheFacilityColumnsRefuseWritesNone) {
  // Keys are shown in hundredths, so this one reads 100000, just above the column's limit of
  // 99999.99. Facility 2 is in the first pair, which is therefore the one named.
  m().Facilities[2].MapKey = 10000000;
  SetFlags(t.c());
  ui.Input("5").Input("1").Answer(Answer::OK);
  EXPECT_FALSE(Run().pairsChanged);
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text,
            "No sister pairs were created.  Sister pair 1: \"100000\": facility 2 is out of range (0 to 99999.99)");
  EXPECT_EQ(m().Header.SisterPairCount, 0);
  EXPECT_TRUE(t.c().DistancesCalculated);
}

TEST_F(CreateCommand, ExistingPairsAreDeletedOnlyAfterTheQuestion) {
  t.AddPair(100, 200);
  t.AddPair(100, 400);
  ASSERT_TRUE(BuildSisBarriers(m(), t.c()).empty());
  // The build above has just cleared the flags, so they are raised only now.
  SetFlags(t.c());
  ui.Answer(Answer::Cancel);
  EXPECT_FALSE(Run().pairsChanged);
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text, "You already have sister stores. If you continue these sister pairs will be deleted");
  EXPECT_EQ(ui.boxes[0].title, "Press cancel if you wish to keep these sister pairs");
  EXPECT_EQ(ui.boxes[0].buttons, MsgButtons::OKCancel);
  EXPECT_EQ(m().Header.SisterPairCount, 2);
  EXPECT_TRUE(t.c().DistancesCalculated);
}

// Deleting the pairs and then cancelling leaves no trace of them in the marks, the flags or the
// grid, which the window layer refills.
TEST_F(CreateCommand, PairsDeletedAndThenCancelledAreGoneEverywhere) {
  t.AddPair(100, 200);
  ASSERT_TRUE(BuildSisBarriers(m(), t.c()).empty());
  SetFlags(t.c());
  t.s.run.GridChanged = true;
  // OK agrees to the deletion, then the distance prompt gets no entry and Cancel ends the command.
  ui.Answer(Answer::OK).Input(std::nullopt).Answer(Answer::Cancel);
  SisterPairsOutcome out = Run();
  // This counts as a change although no pair was created, because the old one is gone.
  EXPECT_TRUE(out.pairsChanged);
  EXPECT_EQ(m().Header.SisterPairCount, 0);
  EXPECT_FALSE(m().SisterMember[1] || m().SisterMember[2]);
  EXPECT_FALSE(t.c().DistancesCalculated || t.c().PullCalculated || t.c().MarketCalculated);
  EXPECT_FALSE(t.s.run.GridChanged);
}

TEST_F(CreateCommand, NoneCreatedNamesTheDistanceAndUnit) {
  // The nearest two facilities of one chain are 1 apart, so 0.5 finds no pair. The run leaves the
  // count at 0, and the second run below needs no reset.
  ui.Input("0.5").Input("1").Answer(Answer::OK);
  EXPECT_FALSE(Run().pairsChanged);
  EXPECT_EQ(ui.Texts().back(),
            "No sister stores were created.  To be a sister pair the stores must have the same chain name and be "
            "less than 0.5 miles apart");
  m().Header.DistanceUnit = kDistanceKilometres;
  ScriptedUi other;
  other.Input("0.25").Input("1").Answer(Answer::OK);
  CreateSisterPairs(t.s, other, {}, WriteSisterPairs);
  EXPECT_EQ(other.Texts().back(),
            "No sister stores were created.  To be a sister pair the stores must have the same chain name and be "
            "less than 0.25 kilometers apart");
}

TEST_F(CreateCommand, RaisesTheMaximumByTenOnceAsked) {
  // Chain A now stands at x = 0, 1, 2 and 3. The farthest two are 3 apart, so a distance of 5
  // takes all six pairs.
  t.AddFacility(3, 0, "A");  // four of chain A near each other: 6 pairs
  for (Answer answer : {Answer::OK, Answer::Cancel}) {
    m().Header.SisterPairCount = 0;
    m().Header.MaxSisterPairs = 2;
    ScriptedUi u;
    // The first answer goes to the question about the maximum, the second closes the message with
    // the count.
    u.Input("5").Input("1").Answer(answer).Answer(Answer::OK);
    CreateSisterPairs(t.s, u, {}, WriteSisterPairs);
    ASSERT_EQ(u.boxes.size(), 2u);
    EXPECT_EQ(u.boxes[0].text,
              "The new sister pairs would bring you above the current maximum of 2.  This program will automatically "
              "increase the maximum by 10 unless you press cancel.");
    EXPECT_EQ(u.boxes[0].buttons, MsgButtons::OKCancel);
    EXPECT_EQ(u.boxes[0].title, "");
    // Cancel does not give up the command: it stores as many pairs as the old maximum of 2 holds.
    // OK raises the maximum to 12, room for all six.
    EXPECT_EQ(m().Header.SisterPairCount, answer == Answer::OK ? 6 : 2);
    EXPECT_EQ(m().Header.MaxSisterPairs, answer == Answer::OK ? 12 : 2);
    EXPECT_GE(m().SisterPairs.size(), static_cast<size_t>(m().Header.MaxSisterPairs));
    EXPECT_EQ(u.boxes[1].text, answer == Answer::OK ? "6 sister pairs were created" : "2 sister pairs were created");
  }
}

TEST_F(CreateCommand, TheMaximumNeverPassesTheLargestCount) {
  TinyMarket big(false, 300);
  // All 257 facilities lie within a quarter of a unit of each other, which makes 257 x 256 / 2 =
  // 32896 pairs, more than the maximum set below.
  for (int f = 0; f < 257; ++f)
    big.AddFacility(static_cast<float>(f % 16) * 0.01f, static_cast<float>(f / 16) * 0.01f, "A");
  // Set past the size the market was made with, so the arrays of pairs and bars have to be
  // enlarged by hand to match.
  big.m().Header.MaxSisterPairs = 32760;
  big.m().SisterPairs.resize(32760);
  big.m().SisterBarriers.resize(32760);
  ui.Input("5").Input("1").Answer(Answer::OK);
  CreateSisterPairs(big.s, ui, {}, WriteSisterPairs);
  // No question about raising comes first: the maximum stays, and the pairs beyond it are left
  // out. Ten more would be 32770, past the 32767 that an int16_t can hold.
  EXPECT_EQ(ui.Texts(), (std::vector<std::string>{"32760 sister pairs were created"}));
  EXPECT_EQ(big.m().Header.MaxSisterPairs, 32760);
}

TEST_F(CreateCommand, ALatitudeBeyondNinetyIsReportedOnce) {
  TinyMarket polar(true);
  polar.AddFacility(10, 91, "A");
  polar.AddFacility(10.1f, 91, "A");
  // One OK is for the latitude message and one for the count. Both facilities lie at 91, yet the
  // message comes once, and the pair is still created.
  ui.Input("5").Input("1").Answer(Answer::OK).Answer(Answer::OK);
  CreateSisterPairs(polar.s, ui, {}, WriteSisterPairs);
  EXPECT_EQ(ui.Texts(),
            (std::vector<std::string>{" latitudes must be less than 90 - check input", "1 sister pairs were created"}));
}

TEST_F(CreateCommand, ARefusedEditStopsTheCommand) {
  // The callback raises AbortFlag, as a refused edit does, and the command must look at it before
  // it asks anything.
  SisterPairsOutcome out = CreateSisterPairs(
      t.s, ui, [this] { t.s.run.AbortFlag = true; }, WriteSisterPairs);
  EXPECT_FALSE(out.pairsChanged);
  EXPECT_TRUE(ui.prompts.empty());
}

}  // namespace
}  // namespace tavri
