/*
 * Checks that two groups of arrays, one indexed by facility and one by sector, are sized and
 * handed over as wholes although their members lie scattered over a session's model, calc and
 * selection parts. The first test pins the membership by address against lists written out here.
 * The later tests rest on that, since they judge a group through its row list and one expected
 * count. Sizing goes through RedimModel and the resize functions, while the New and Take functions
 * build a group outside a session and then put it in.
 */
#include "model/row_arrays.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "model/redim_model.h"
#include "support/row_array_rows.h"

namespace tavri {
namespace {

// Records each visited array by address, which tells apart arrays of the same type and content.
// The lambda is generic because the arrays differ in element type.
std::set<const void*> Visited(Session& s, bool facility) {
  std::set<const void*> out;
  auto add = [&](const auto& a) { out.insert(&a); };
  if (facility)
    ForEachFacilityArray(add, s);
  else
    ForEachSectorArray(add, s);
  return out;
}

TEST(RowArraysTest, TheGroupsHoldEveryArrayIndexedByFacilityOrSector) {
  Session s;
  Model& m = s.model;
  const std::set<const void*> facility{&m.Facilities,       &m.FacilityTexts,         &m.FacilityOrder,
                                       &m.FacilitySize,     &m.CrossStreet,           &m.SisterMember,
                                       &m.ClosedFlag,       &m.FacilityScratch,       &s.calc.FacilityVolume,
                                       &m.LifestyleWeights, &s.selection.FacilityList};
  const std::set<const void*> sector{&m.Sectors,
                                     &m.SectorDemos,
                                     &m.ExtraSecCols,
                                     &m.SectorOrder,
                                     &m.SectorScratch,
                                     &m.SectorShowFlags,
                                     &m.Lifestyle.SectorSegmentIndex,
                                     &s.calc.SectorDemand,
                                     &s.calc.TotalPull,
                                     &s.selection.SectorList};
  EXPECT_EQ(Visited(s, true), facility);
  EXPECT_EQ(Visited(s, false), sector);
  // The sets above would swallow an array visited twice, so the lengths of the row lists that the
  // later tests use are compared as well.
  EXPECT_EQ(FacilityArrayRows(s).size(), facility.size());
  EXPECT_EQ(SectorArrayRows(s).size(), sector.size());
}

struct SizingCase {
  std::string name;
  std::function<void(Session&)> run;
  size_t facilities;
  size_t sectors;
};

// Every way the model sizes a group leaves each of its arrays at the new maximum.
TEST(RowArraysTest, EverySizingReachesEveryArrayOfTheGroup) {
  const SizingCase cases[] = {
      {"redim", [](Session&) {}, 3, 4},
      {"more facilities", [](Session& s) { ResizeFacilityArrays(s, 5); }, 5, 4},
      {"one facility", [](Session& s) { ResizeFacilityArrays(s, 1); }, 1, 4},
      {"more sectors", [](Session& s) { ResizeSectorArrays(s, 6); }, 3, 6},
      {"one sector", [](Session& s) { ResizeSectorArrays(s, 1); }, 3, 1},
  };
  for (const SizingCase& c : cases) {
    SCOPED_TRACE(c.name);
    Session s;
    s.env.memoryLimit = uint64_t{64} << 20;
    s.model.Header.MaxFacilities = 3;
    s.model.Header.MaxSectors = 4;
    RedimModel(s);
    c.run(s);
    // Both groups are checked in each case, so a resize that touched the other group would fail:
    // growing facilities from 3 to 5 must leave sectors at 4.
    EXPECT_TRUE(AllRows(FacilityArrayRows(s), c.facilities));
    EXPECT_TRUE(AllRows(SectorArrayRows(s), c.sectors));
    EXPECT_EQ(s.model.Header.MaxFacilities, static_cast<int16_t>(c.facilities));
    EXPECT_EQ(s.model.Header.MaxSectors, static_cast<int16_t>(c.sectors));
  }
}

TEST(RowArraysTest, FreshArraysAreEmptyAndANegativeDimensionCountsAsNone) {
  Session s;
  // The pair gives the two dimensions of LifestyleWeights: -1 becomes a count of 0, while the 3
  // beside it is kept.
  HeldFacilityArrays fac = NewFacilityArrays(4, SegmentPair{-1, 3});
  TakeFacilityArrays(s, fac);
  EXPECT_TRUE(AllRows(FacilityArrayRows(s), 4));
  EXPECT_EQ(s.model.LifestyleWeights.firstCount(), 0u);
  EXPECT_EQ(s.model.LifestyleWeights.secondCount(), 3u);
  // Index 4 is valid for a count of 4, so the last row is the count itself and not count minus
  // one.
  EXPECT_EQ(s.model.Facilities[4], FacilityRec{});
  EXPECT_FALSE(s.model.ClosedFlag[4]);

  HeldSectorArrays sec = NewSectorArrays(2);
  TakeSectorArrays(s, sec);
  EXPECT_TRUE(AllRows(SectorArrayRows(s), 2));
  EXPECT_EQ(s.model.Lifestyle.SectorSegmentIndex[2], SegmentPair{});
}

TEST(RowArraysTest, OneSessionsGroupMovesWholeIntoAnother) {
  Session from;
  HeldFacilityArrays fac = NewFacilityArrays(2, SegmentPair{1, 1});
  TakeFacilityArrays(from, fac);
  // One value goes into each of the model, calc and selection parts, so a part left behind by the
  // move would show.
  from.model.FacilityScratch[2] = 4.5f;
  from.calc.FacilityVolume[2] = 7.5f;
  from.selection.FacilityList[1] = 2;
  Session to;
  TakeFacilityArrays(to, from);
  EXPECT_TRUE(AllRows(FacilityArrayRows(to), 2));
  EXPECT_EQ(to.model.FacilityScratch[2], 4.5f);
  EXPECT_EQ(to.calc.FacilityVolume[2], 7.5f);
  EXPECT_EQ(to.selection.FacilityList[1], 2);
}

}  // namespace
}  // namespace tavri
