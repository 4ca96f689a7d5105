/*
 * Checks that facilities sharing a chain name are grouped into numbered chains, each with a member
 * count and a colour, and that preparing the path display produces this table. The ChainTable
 * tests write names into a session's model with SetChains, build a table from that model and read
 * back chain numbers, counts and colours. The PathDisplay tests go through PreparePathDisplay
 * instead, once with a model it refuses and once with one it accepts.
 */
#include "maps/chain_table.h"

#include <gtest/gtest.h>

#include "map_test_model.h"
#include "maps/path_display.h"
#include "session/session.h"
#include "support/scripted_ui.h"

namespace tavri {
namespace {

// The first two palette slots, so they mark the first and second chains with more than one
// facility.
constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kBrown{176, 112, 0};

void SetChains(Session& s, const std::vector<std::string>& chains) {
  std::vector<MapPoint> points(chains.size(), MapPoint{1, 1});
  BuildMapModel(s, points, {{2, 2}});
  // Facilities are numbered from 1 and the vector from 0, hence the shift by one.
  for (size_t f = 1; f <= chains.size(); ++f) s.model.FacilityTexts[f].Chain.set(chains[f - 1]);
}

std::vector<Rgb> FacilityColours(const Session& s, const ChainTable& t) {
  std::vector<Rgb> out;
  for (size_t f = 1; f <= static_cast<size_t>(s.model.Header.FacilityCount); ++f)
    out.push_back(FacilityChainColour(t, f));
  return out;
}

TEST(ChainTable, SingleFacilityChainsAreBlackAndTakeNoPaletteSlot) {
  Session s;
  SetChains(s, {"A", "A", "B", "C", "C", "C"});  // chains of 2, 1 and 3 facilities
  const ChainTable t = BuildChainTable(s.model, kPathChainPalette);
  EXPECT_EQ(t.ChainCount, 3);
  EXPECT_EQ(t.ChainColor[1], kBlue);
  // B has one facility, so it is black and uses no slot; C, though third, therefore gets the
  // second slot, brown.
  EXPECT_EQ(t.ChainColor[2], kRgbBlack);
  EXPECT_EQ(t.ChainColor[3], kBrown);
  EXPECT_EQ(t.ChainFacCount[3], 3);
  EXPECT_EQ(FacilityColours(s, t), (std::vector<Rgb>{kBlue, kBlue, kRgbBlack, kBrown, kBrown, kBrown}));
}

TEST(ChainTable, TwelveChainsOfTwoWrapToTheFirstSlots) {
  Session s;
  std::vector<std::string> chains;
  // Each name goes in twice, because a chain of one would be black and never reach the palette.
  for (int c = 0; c < 12; ++c) chains.insert(chains.end(), 2, "Chain" + std::to_string(c));
  SetChains(s, chains);
  const ChainTable t = BuildChainTable(s.model, kPathChainPalette);
  for (size_t j = 1; j <= 10; ++j) EXPECT_EQ(t.ChainColor[j], kPathChainPalette[j - 1]) << j;
  // With ten slots, chain 11 returns to slot 1 and chain 12 to slot 2.
  EXPECT_EQ(t.ChainColor[11], kBlue);
  EXPECT_EQ(t.ChainColor[12], kBrown);
}

TEST(ChainTable, BlanksAroundANameDoNotCountButLetterCaseDoes) {
  Session s;
  // Facilities 1 and 2 form chain 1, "acme" is chain 2, and the empty and all-blank names share
  // chain 3.
  SetChains(s, {" Acme", "Acme ", "acme", "", "  "});
  const ChainTable t = BuildChainTable(s.model, kPathChainPalette);
  EXPECT_EQ(t.ChainCount, 3);
  EXPECT_EQ(t.ChainName[1], "Acme");
  EXPECT_EQ(t.FacChainIndx[2], 1);
  EXPECT_EQ(t.FacChainIndx[3], 2);
  EXPECT_EQ(t.ChainName[3], "");
  EXPECT_EQ(t.ChainFacCount[3], 2);
  EXPECT_EQ(t.ChainColor[2], kRgbBlack);  // "acme" alone
  EXPECT_EQ(t.ChainColor[3], kBrown);     // the two empty names
}

TEST(ChainTable, AClosedChainIsColouredAndCounted) {
  Session s;
  SetChains(s, {"Shut", "Shut", "Open", "Open"});
  s.model.ClosedFlag[1] = s.model.ClosedFlag[2] = true;
  const ChainTable t = BuildChainTable(s.model, kPathChainPalette);
  EXPECT_EQ(t.ChainFacCount[1], 2);
  EXPECT_EQ(t.ChainColor[1], kBlue);
  EXPECT_EQ(t.ChainColor[2], kBrown);
}

TEST(ChainTable, CoversTheFacilityMaximumSoALaterFacilityIsDrawnBlack) {
  Session s;
  SetChains(s, {"A", "A"});
  const ChainTable t = BuildChainTable(s.model, kPathChainPalette);
  EXPECT_EQ(t.FacChainIndx.size(), static_cast<size_t>(s.model.Header.MaxFacilities));
  // Facility 3 has an entry, since the table is sized by MaxFacilities, but belongs to no chain.
  EXPECT_EQ(FacilityChainColour(t, 3), kRgbBlack);    // added after the table was built
  EXPECT_EQ(FacilityChainColour(t, 999), kRgbBlack);  // beyond any table
}

TEST(PathDisplay, ARefusedModelStillLeavesATableCoveringTheFacilities) {
  Session s;
  MapState maps;
  SetChains(s, {"A", "A"});
  // Without sectors the model is refused; facility 1 then stays black although "A" has two
  // members.
  s.model.Header.SectorCount = 0;
  ScriptedUi ui;
  ui.Answer(Answer::OK);
  EXPECT_FALSE(PreparePathDisplay(s.model, maps, ui));
  EXPECT_EQ(ui.Texts(), std::vector<std::string>{kNoPathDisplayMessage});
  EXPECT_EQ(maps.Chains.FacChainIndx.size(), static_cast<size_t>(s.model.Header.MaxFacilities));
  EXPECT_EQ(FacilityChainColour(maps.Chains, 1), kRgbBlack);
  EXPECT_EQ(maps.LifestylePalette[14], (Rgb{140, 98, 57}));
}

TEST(PathDisplay, SetsTheFlagsAndBuildsTheChainTable) {
  Session s;
  MapState maps;
  SetChains(s, {"A", "A"});
  // Each flag starts opposite to the value expected below, so a pass shows it was changed.
  maps.Flags.ThematicMode = maps.Flags.WithMap = maps.Flags.SectorSelectionMode = true;
  maps.Flags.GridOn = maps.Flags.SisBarsOn = false;
  maps.ZoomMode = true;
  // This call receives only the flags, so clearing ZoomMode, which lies outside them, falls to
  // PreparePathDisplay.
  SetPathDisplayFlags(maps.Flags);
  ScriptedUi ui;
  EXPECT_TRUE(PreparePathDisplay(s.model, maps, ui));
  const MapFlags& f = maps.Flags;
  EXPECT_FALSE(f.ThematicMode || f.WithMap || f.SectorSelectionMode || maps.ZoomMode);
  EXPECT_TRUE(f.GridOn && f.SisBarsOn && f.FacMKOn && f.SecMKOn && f.BarriersOn);
  EXPECT_EQ(FacilityChainColour(maps.Chains, 2), kBlue);
}

}  // namespace
}  // namespace tavri
