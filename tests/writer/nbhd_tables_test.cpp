/*
 * Checks two neighbourhood report writers: one tables the market shares of a facility group over a
 * sector group, the other gathers facility volumes by chain. Each test builds a WriterFixture,
 * alters fields of its session, then takes a run from it, calls the writer and reads the text
 * back, against a golden file or by line and column. The chain tests first call ParseSecGrp, which
 * turns the designation text into the session's sector selection. Refusals are read from the
 * scripted message boxes, whose answers are queued before the writer is called.
 */
#include "writer/tables/nbhd_tables.h"

#include <gtest/gtest.h>

#include "model/designations.h"
#include "writer_fixture.h"

namespace tavri {
namespace {

// Facility group 1 with facility 3 keyed 12345 and the highest image, sorted by image; sector
// group 2 (2.5-4.5) is the neighbourhood.
TEST(NbhdVolMS, BalanceLinesSortedByImageWithAFiveDigitKey) {
  WriterFixture fx({.facilities = 5, .sectors = 4});
  fx.s.sys.SysSettings.MarketShareCutoff = 2;
  fx.s.model.Facilities[3].Image = 120;
  // Map keys are held times 100: 1234500 is the key 12345 that the group definition below names,
  // so facility 3 is the group's third member.
  fx.s.model.Facilities[3].MapKey = 1234500;
  fx.s.model.FacilityGroupDefs[1].set("1,2,12345");
  WriterRun run = fx.Run();
  ASSERT_EQ(WriteNbhdVolMS(run, 2, 1, 'Y'), 0);
  EXPECT_TRUE(MatchesTextGolden(fx.Text(), "writer/golden/b14_balance.txt"));
  // Indexes 3 to 5 are the three facility lines; the line at index 7, set off by empty lines, has
  // their width, so the columns stay aligned although one key has five digits.
  EXPECT_EQ(Lengths(fx.Lines()), (std::vector<size_t>{112, 114, 0, 114, 114, 114, 0, 114, 0, 515, 24}));
  // The facility list stays in image order.
  EXPECT_EQ(fx.s.selection.FacilityList[1], 3);
  EXPECT_EQ(fx.s.selection.FacilityList[2], 1);
  EXPECT_EQ(fx.s.selection.FacilityList[3], 2);
}

TEST(NbhdVolMS, TacticsProjectsVolumesAndShowsTheDifference) {
  WriterFixture fx({.facilities = 5, .sectors = 4, .modelKind = "Tactics", .vocabularySet = 2});
  for (int f = 1; f <= 5; ++f) fx.s.calc.FacilityVolume[static_cast<size_t>(f)] = 9000.0f * static_cast<float>(f);
  fx.s.model.Facilities[2].DrawPct = 0.5f;  // no projected volume, but still its difference
  WriterRun run = fx.Run();
  ASSERT_EQ(WriteNbhdVolMS(run, 2, 1, 'N'), 0);
  EXPECT_TRUE(MatchesTextGolden(fx.Text(), "writer/golden/b14_tactics.txt"));
  const std::vector<std::string> lines = fx.Lines();
  // The facility lines take 120 characters here against 114 in the Balance test above.
  for (size_t i : {3u, 4u, 5u, 7u}) EXPECT_EQ(lines[i].size(), 120u) << i;
}

// An undefined group and a neighbourhood without potential both end with one message and no text,
// yet the first returns -1 and the second 0. A table in which no facility reaches the cutoff is no
// refusal: it is written, with a sentence in place of the facility lines.
TEST(NbhdVolMS, RefusalsAndTheLinesOfAnEmptyTable) {
  {
    WriterFixture fx;
    fx.ui.Answer(Answer::OK);
    WriterRun run = fx.Run();
    EXPECT_EQ(WriteNbhdVolMS(run, 2, 9, 'N'), -1);
    EXPECT_EQ(fx.ui.TakeTexts(), std::vector<std::string>{"facility group not defined"});
    EXPECT_TRUE(fx.Text().empty());
  }
  {
    WriterFixture fx;
    for (size_t s = 1; s <= 4; ++s) fx.s.calc.TotalPull[s] = 1e-10f;  // not above the threshold
    fx.ui.Answer(Answer::OK);
    WriterRun run = fx.Run();
    EXPECT_EQ(WriteNbhdVolMS(run, 2, 1, 'N'), 0);
    EXPECT_EQ(fx.ui.TakeTexts(),
              std::vector<std::string>{"Report cannot be made when there is zero neighborhood potential"});
    EXPECT_TRUE(fx.Text().empty());
  }
  for (float cutoff : {0.5f, 50.0f}) {
    WriterFixture fx;
    fx.s.sys.SysSettings.MarketShareCutoff = cutoff;
    for (int f = 1; f <= 5; ++f) {
      // Indexed by facility, then sector, both from 1. Under the cutoff of 50 each facility sells
      // 1.0 in each sector, under 0.5 nothing, so the shares fall short both with small sales and
      // with none.
      for (size_t s = 1; s <= 4; ++s) fx.s.calc.SalesMatrix(static_cast<size_t>(f), s) = cutoff == 50 ? 1.0f : 0.0f;
    }
    WriterRun run = fx.Run();
    EXPECT_EQ(WriteNbhdVolMS(run, 2, 1, 'N'), 0);
    const std::vector<std::string> lines = fx.Lines();
    ASSERT_EQ(lines.size(), 5u);
    // The cutoff appears without trailing zeros, as 50 and 0.5.
    EXPECT_EQ(lines[4], std::string("Non of the facilities chosen were above the market share cutoff of ") +
                            (cutoff == 50 ? "50" : "0.5"));
  }
}

// A sector without pull adds nothing; one with pull but no demand adds its potential only; a
// sector group of 0 shows its ad-hoc designation as the neighbourhood.
TEST(NbhdVolMS, WhichSectorsCountAndTheAdHocNeighbourhood) {
  WriterFixture fx({.facilities = 1, .sectors = 3});
  fx.s.calc.TotalPull[1] = 0;     // sector 1.5: 1000 of potential left out
  fx.s.calc.SectorDemand[2] = 1;  // sector 2.5: its 2000 count, its sales do not
  fx.s.model.FacilityGroupDefs[1].set("1");
  fx.s.selection.DesignationText = "1.5-3.5";
  WriterRun run = fx.Run();
  ASSERT_EQ(WriteNbhdVolMS(run, 0, 1, 'N'), 0);
  const std::vector<std::string> lines = fx.Lines();
  // Sales 16.25% of 3000 over 5000 of potential.
  EXPECT_EQ(lines[3].substr(26, 6), "  9.75");
  // 16.25% of 3000 is 487.5, shown rounded as 488. Divided by 2000 + 3000 it gives the 9.75 above;
  // with the 1000 of sector 1.5 in the divisor it would be 8.13.
  EXPECT_EQ(lines[3].substr(32, 11), "        488");
  EXPECT_EQ(lines[7], "Neighborhood = 1.5-3.5");
}

// Facilities 1-7 (2 closed): Alpha, Beta, "", Gamma Grocers, Alpha, alpha in sectors 2.5-4.5.
TEST(NbhdChainVol, ChainsInOrderOfTheirFirstCountedFacility) {
  WriterFixture fx({.facilities = 7, .sectors = 4, .closed = {2}});
  for (int f = 1; f <= 7; ++f) fx.s.calc.FacilityVolume[static_cast<size_t>(f)] = 8000.0f * static_cast<float>(f);
  fx.s.selection.DesignationText = "2.5-4.5";
  // Must come before the chain table is written, which works on the sectors selected here. False
  // means the designation was accepted.
  ASSERT_FALSE(ParseSecGrp(fx.s, fx.ui, 0));
  WriterRun run = fx.Run();
  WriteNbhdChainVol(run, "2.5-4.5");
  EXPECT_TRUE(MatchesTextGolden(fx.Text(), "writer/golden/b19_chains.txt"));
  EXPECT_EQ(Lengths(fx.Lines()), (std::vector<size_t>{8, 0, 75, 76, 0, 76, 76, 76, 76, 76, 0, 75, 77, 0, 22, 61}));
}

// A chain whose counted facilities have no size is left out of the lines and the totals.
TEST(NbhdChainVol, ChainsWithoutSizeAreLeftOut) {
  WriterFixture fx({.facilities = 3, .sectors = 2});
  fx.s.model.FacilitySize[2] = 0;  // alpha
  fx.s.selection.DesignationText = "*";
  ASSERT_FALSE(ParseSecGrp(fx.s, fx.ui, 0));
  WriterRun run = fx.Run();
  WriteNbhdChainVol(run, "*");
  const std::vector<std::string> lines = fx.Lines();
  // Chain names differ by case: Alpha stays while alpha, whose one facility has no size, is gone.
  // The total further down therefore counts 2 facilities, not 3.
  EXPECT_EQ(lines[5].substr(0, 5), "Alpha");
  EXPECT_EQ(lines[6].substr(0, 4), "Beta");
  EXPECT_TRUE(lines[7].empty());
  EXPECT_EQ(lines[8].substr(0, 21), "Total               2");
}

// Each pass builds a new fixture and spoils one condition in it, so the cases do not affect each
// other and exactly one message is expected.
TEST(NbhdChainVol, RefusalsEachWithItsMessageAndNothingWritten) {
  const struct {
    void (*setUp)(Session&);
    const char* message;
  } cases[] = {
      {[](Session& s) { s.model.Header.FacilityCount = 0; }, "This report is not possible without facilities."},
      {[](Session& s) { s.calc.MarketTotals.Potential = 0.5; },
       "This report is not possible without market potential."},
      {[](Session& s) {
         for (size_t i = 1; i <= 4; ++i) s.calc.TotalPull[i] = 0;
       },
       "Report cannot be made when there is zero neighborhood potential"},
      {[](Session& s) {
         for (size_t f = 1; f <= 3; ++f) {
           s.model.ClosedFlag[f] = true;
           s.model.Facilities[f].ObservedVolume = 0;
         }
       },
       " There are no open stores to report"},
  };
  for (const auto& c : cases) {
    WriterFixture fx({.facilities = 3, .sectors = 4});
    c.setUp(fx.s);
    fx.s.selection.DesignationText = "*";
    // The designation is accepted in each case, even without facilities or potential, so the
    // refusal comes from the chain table itself.
    ASSERT_FALSE(ParseSecGrp(fx.s, fx.ui, 0));
    fx.ui.Answer(Answer::OK);
    WriterRun run = fx.Run();
    WriteNbhdChainVol(run, "*");
    EXPECT_EQ(fx.ui.TakeTexts(), std::vector<std::string>{c.message});
    EXPECT_TRUE(fx.Text().empty()) << c.message;
  }
}

// One sector of potential 10,000: a volume of 1 is exactly .01% and counts; 0.99 does not.
TEST(NbhdChainVol, ThresholdIsInclusiveAndSquareMetresShow) {
  for (float volume : {1.0f, 0.99f}) {
    WriterFixture fx({.facilities = 1, .sectors = 1});
    fx.s.model.Sectors[1].CurrentPop = 1000;
    // An area unit of 0 stands for square metres and gives the SqMt heading checked below.
    fx.s.model.Header.AreaUnit = 0;
    fx.s.model.Header.SizeBasis = 0;
    fx.s.calc.SalesMatrix(1, 1) = volume;
    fx.s.selection.DesignationText = "*";
    ASSERT_FALSE(ParseSecGrp(fx.s, fx.ui, 0));
    WriterRun run = fx.Run();
    WriteNbhdChainVol(run, "*");
    const std::vector<std::string> lines = fx.Lines();
    EXPECT_EQ(lines[2].substr(64), "Total   Avg");
    EXPECT_EQ(lines[3].substr(54, 4), "SqMt");
    if (volume == 1.0f) {
      // Twelve lines when the facility counts, six when it does not: the chain line at index 5 and
      // what follows it are then missing.
      EXPECT_EQ(lines.size(), 12u);
      EXPECT_EQ(lines[5].substr(0, 28), "Alpha               1   0.01");
    } else {
      // Nobody counted: the headings and two empty lines.
      EXPECT_EQ(Lengths(lines), (std::vector<size_t>{8, 0, 75, 76, 0, 0}));
    }
  }
}

}  // namespace
}  // namespace tavri
