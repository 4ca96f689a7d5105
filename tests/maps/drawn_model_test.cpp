/*
 * Checks how a drawing is told apart from the model it was made from: Drawn records the session as
 * it stands, Changed compares that record with the present, and Forget drops it. After a change,
 * FacilitiesNow and SectorsNow turn the record numbers of the drawing into present ones, and
 * RecordNow looks up one number in such a list.
 */
#include "maps/drawn_model.h"

#include <gtest/gtest.h>

#include <vector>

#include "session/session.h"
#include "support/model_builder.h"

namespace tavri {
namespace {

struct DrawnModelTest : ::testing::Test {
  DrawnModelTest() { BuildSmallModel(s, {.facilities = 4, .sectors = 3}); }
  // Facility f taken out of the records as a store does after Delete Row.
  void DeleteFacility(size_t f) {
    Model& m = s.model;
    // Closes the gap in the 1-based records, so f must lie between 1 and the count. Parallel
    // arrays such as FacilityTexts are not shifted.
    for (size_t i = f; i < static_cast<size_t>(m.Header.FacilityCount); ++i) m.Facilities[i] = m.Facilities[i + 1];
    --m.Header.FacilityCount;
  }
  Session s;
};

TEST_F(DrawnModelTest, NothingDrawnIsNeverOutOfDate) {
  DrawnModel drawn(s);
  EXPECT_FALSE(drawn.Changed());
  drawn.Drawn();
  EXPECT_FALSE(drawn.Changed());
  // Without this the deletion below would make the drawing out of date, as a lower facility count
  // does.
  drawn.Forget();
  DeleteFacility(2);
  EXPECT_FALSE(drawn.Changed());
}

// Each change in place a map window shows makes the drawing out of date; a field no window draws
// from does not.
TEST_F(DrawnModelTest, TheChangesInPlaceAWindowDrawsFromMakeItOutOfDate) {
  const std::vector<std::pair<const char*, std::function<void(Session&)>>> changes = {
      {"a row deleted", [](Session& x) { --x.model.Header.FacilityCount; }},
      {"a row appended", [](Session& x) { ++x.model.Header.SectorCount; }},
      {"a facility moved", [](Session& x) { x.model.Facilities[2].X += 1; }},
      {"a chain renamed", [](Session& x) { x.model.FacilityTexts[3].Chain.set("Other"); }},
      {"a facility closed", [](Session& x) { x.model.ClosedFlag[1] = !x.model.ClosedFlag[1]; }},
      {"the grid sorted", [](Session& x) { x.run.FacColumnSorted = !x.run.FacColumnSorted; }},
      {"a calculation", [](Session& x) { x.calc.FacilityVolume[1] += 5; }},
      {"an override's key", [](Session& x) { ++x.model.Header.CurveOverrideCount; }},
      {"the extra columns counted", [](Session& x) { ++x.model.Header.ExtraColumnCount; }},
  };
  for (const auto& [what, change] : changes) {
    Session copy;
    BuildSmallModel(copy, {.facilities = 4, .sectors = 3});
    DrawnModel drawn(copy);
    drawn.Drawn();
    change(copy);
    EXPECT_TRUE(drawn.Changed()) << what;
  }
  DrawnModel drawn(s);
  drawn.Drawn();
  s.model.Facilities[2].DrawPct += 1;
  EXPECT_FALSE(drawn.Changed());
  // The Path window's labels show the extra columns on show, and only those.
  s.model.Header.ExtraColumnCount = 1;
  // Drawn again, because the new column count is itself a change. With a count of 1, Values[2] is
  // outside the columns shown and Values[1] inside.
  drawn.Drawn();
  s.model.ExtraSecCols[2].Values[2] += 5;
  EXPECT_FALSE(drawn.Changed());
  s.model.ExtraSecCols[2].Values[1] += 5;
  EXPECT_TRUE(drawn.Changed());
}

TEST_F(DrawnModelTest, AChoiceFollowsItsRecordByKeyOrGoesWithIt) {
  DrawnModel drawn(s);
  drawn.Drawn();
  DeleteFacility(2);
  const std::vector<int16_t> now = drawn.FacilitiesNow();
  // The index is the old record number and the value the new one, 0 for a deleted record: facility
  // 3 is now 2, and 4 is now 3. Numbers past the end, such as 9, also give 0.
  EXPECT_EQ(now, (std::vector<int16_t>{0, 1, 0, 2, 3}));
  EXPECT_EQ(RecordNow(now, 3), 2);
  EXPECT_EQ(RecordNow(now, 2), 0);
  EXPECT_EQ(RecordNow(now, 0), 0);
  EXPECT_EQ(RecordNow(now, 9), 0);
  EXPECT_EQ(drawn.SectorsNow(), (std::vector<int16_t>{0, 1, 2, 3}));
}

}  // namespace
}  // namespace tavri
