/*
 * Checks the boxes that take whole numbers for the model: the maxima of the record kinds, the FI
 * pages and the field year. Each entry goes through the fixture's Commit, whose outcome gives the
 * text to show and the control to focus, while the header holds the value kept. A refused maximum
 * falls back to the old one, but refused FI pages fall back to a fixed 200. The remaining tests
 * look behind the header, at how arrays and matrices are resized and which results count as stale.
 */
#include "mainwindow/capacity_fields.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "field_fixture.h"

namespace tavri {
namespace {

// The vocabulary changes the words of some messages: under 1 they speak of curve and image
// overrides, under 2 of norm and flavor overrides.
struct CapacityCase {
  const char* control;
  const char* entry;
  int16_t vocabulary;
  const char* message;  // nullptr: accepted (or the stored maximum again)
  int16_t stored;       // the maximum afterwards
};

// A name that matches none of the comparisons gives the site maximum, so a misspelt control in the
// table would be checked against the wrong field.
int16_t MaximumOf(const ModelHeader& h, std::string_view control) {
  if (control == "txtMaxFac") return h.MaxFacilities;
  if (control == "txtMaxSec") return h.MaxSectors;
  if (control == "txtMaxBar") return h.MaxBarriers;
  if (control == "txtMaxCOV") return h.MaxCurveOverrides;
  if (control == "txtMaxIOV") return h.MaxImageOverrides;
  if (control == "txtMaxROV") return h.MaxRadiusOverrides;
  if (control == "txtMaxCor") return h.MaxSurveys;
  if (control == "txtMaxSis") return h.MaxSisterPairs;
  return h.MaxSites;
}

// A maximum equal to the current count is accepted, so 3 passes and 2 does not. Sign is judged
// before size: -40000 gets the message for negative entries, not the one for the limit of 32767.
// Zero is refused outright for facilities, but for sister pairs only because 3 exist.
TEST(CapacityFields, AcceptAndRefuseTable) {
  // The fixture holds 3 records of each kind under maxima of 10 and 12 (facilities, sectors) and 4.
  const std::vector<CapacityCase> cases = {
      {"txtMaxFac", "3", 1, nullptr, 3},
      {"txtMaxFac", "2", 1, "The maximum number of facilities must greater than the current number of facilities", 10},
      {"txtMaxFac", "0", 1, "The maximum number of facilities must be a number greater than 0", 10},
      {"txtMaxFac", "-5", 1, "The maximum number of facilities must be a number greater than 0", 10},
      {"txtMaxFac", "many", 1, "The maximum number of facilities must be a number greater than 0", 10},
      {"txtMaxFac", "40000", 1, "The maximum number of facilities must not be above 32767", 10},
      {"txtMaxFac", "-40000", 1, "The maximum number of facilities must be a number greater than 0", 10},
      {"txtMaxBar", "40000", 1, "The maximum number of barriers must not be above 32767", 4},
      {"txtMaxBar", "-40000", 1, "The maximum number of barriers must not be negative", 4},
      {"txtMaxSec", "2", 1, "The maximum number of sectors must greater than the current number of sectors", 12},
      {"txtMaxSec", "x", 1, "The maximum number of sectors must be a number greater than 0", 12},
      {"txtMaxSec", "60", 1, nullptr, 60},
      {"txtMaxBar", "-1", 1, "The maximum number of barriers must not be negative", 4},
      {"txtMaxBar", "2", 1,
       "You may not reduce the maximum number of barriers to be less than the current number of barriers", 4},
      {"txtMaxBar", "b", 1, "The maximum number of barriers must be a number", 4},
      {"txtMaxBar", "8", 1, nullptr, 8},
      {"txtMaxCOV", "x", 2, "The maximum number of norm overrides must be a number", 4},
      {"txtMaxCOV", "x", 1, "The maximum number of curve overrides must be a number", 4},
      {"txtMaxCOV", "1", 1,
       "You may not reduce the maximum number of curve overrides tobe less than the current number of curve overrides",
       4},
      {"txtMaxIOV", "-2", 2, "The maximum number of flavor overrides must not be negative", 4},
      {"txtMaxIOV", "1", 1,
       "You may not reduce the maximum number of image overrides to be less than the current number of image overrides",
       4},
      {"txtMaxROV", "x", 1, "The maximum number of radius overrides must be a number", 4},
      {"txtMaxCor", "-1", 1, "The maximum number of customer surveys must not be negative", 4},
      {"txtMaxSis", "0", 1,
       "You may not reduce the maximum number of sister pairs to be less than the current number of sister pairs", 4},
      {"txtMaxSite", "2", 1,
       "You may not reduce the maximum number of site evaluations to be less than the current number of site "
       "evaluations",
       4},
      {"txtMaxSite", "4", 1, nullptr, 4},
  };
  for (const CapacityCase& k : cases) {
    SCOPED_TRACE(std::string(k.control) + " <" + k.entry + ">");
    // A new fixture for each row, so an accepted maximum does not become the old value of the
    // next.
    FieldFixture f(k.vocabulary);
    ModelHeader& h = f.h();
    h.FacilityCount = h.SectorCount = h.BarrierCount = h.CurveOverrideCount = h.ImageOverrideCount = 3;
    h.RadiusOverrideCount = h.SurveyCount = h.SisterPairCount = h.SiteCount = 3;
    const int16_t before = MaximumOf(h, k.control);
    // An answer is queued only where a message is due, and the count of boxes is asserted before
    // the first one is read.
    if (k.message) f.ui.Answer(Answer::OK);
    FieldOutcome out = f.Commit(k.control, k.entry);
    ASSERT_EQ(f.ui.boxes.size(), k.message ? 1u : 0u);
    if (k.message) {
      EXPECT_EQ(f.ui.boxes[0].text, k.message);
      // A refusal puts the old maximum back in the box and keeps the focus there; an accepted
      // entry leaves both alone.
      EXPECT_EQ(out.text, std::to_string(before));
      EXPECT_EQ(out.focus, k.control);
    } else {
      EXPECT_FALSE(out.text);
      EXPECT_EQ(out.focus, "");
    }
    EXPECT_EQ(MaximumOf(h, k.control), k.stored);
  }
}

TEST(CapacityFields, RaisingFacilitiesKeepsRecordsAndEmptiesTheMatrices) {
  FieldFixture f;
  f.h().FacilityCount = 2;
  // One value in the records, one in the weights and one in a matrix: the first two must survive
  // the resize, while the matrix comes back with the new size and zeros.
  f.s.model.Facilities[2].MapKey = 4200;
  f.s.model.LifestyleWeights(1, 1, 2) = 77;
  f.s.calc.DistanceMatrix(2, 3) = 5;
  f.s.calc.DistancesCalculated = f.s.calc.MarketCalculated = true;
  f.Commit("txtMaxFac", "60");
  EXPECT_EQ(f.h().MaxFacilities, 60);
  EXPECT_EQ(f.s.model.Facilities.size(), 60u);
  EXPECT_EQ(f.s.model.Facilities[2].MapKey, 4200);
  EXPECT_EQ(f.s.model.LifestyleWeights(1, 1, 2), 77);
  EXPECT_EQ(f.s.calc.DistanceMatrix.rows(), 60u);
  EXPECT_EQ(f.s.calc.DistanceMatrix(2, 3), 0);
  EXPECT_FALSE(f.s.calc.DistancesCalculated);
  EXPECT_FALSE(f.s.calc.MarketCalculated);
}

TEST(CapacityFields, RaisingSectorsKeepsTheMatricesButMarksThemStale) {
  FieldFixture f;
  // Sectors are the columns of this matrix, so more of them only widens it and the 5 stays in
  // place. The flags are cleared all the same, so the kept numbers do not pass as current.
  f.s.calc.PullMatrix(2, 3) = 5;
  f.s.calc.DistancesCalculated = f.s.calc.MarketCalculated = true;
  f.Commit("txtMaxSec", "30");
  EXPECT_EQ(f.s.calc.PullMatrix.cols(), 30u);
  EXPECT_EQ(f.s.calc.PullMatrix(2, 3), 5);
  EXPECT_FALSE(f.s.calc.DistancesCalculated);
  EXPECT_FALSE(f.s.calc.MarketCalculated);
}

TEST(CapacityFields, BarriersAtZeroKeepTheirArrays) {
  FieldFixture f;
  f.s.model.Barriers[4].BarrierKey = 9;
  f.s.calc.DistancesCalculated = true;
  // Zero is stored as the maximum without shrinking the array, so record 4 is still there when the
  // maximum goes up to 6. The distances stay valid, unlike after a change to facilities or
  // sectors.
  f.Commit("txtMaxBar", "0");
  EXPECT_EQ(f.h().MaxBarriers, 0);
  EXPECT_EQ(f.s.model.Barriers.size(), 4u);
  EXPECT_TRUE(f.s.calc.DistancesCalculated);
  f.Commit("txtMaxBar", "6");
  EXPECT_EQ(f.s.model.Barriers.size(), 6u);
  EXPECT_EQ(f.s.model.Barriers[4].BarrierKey, 9);
}

TEST(CapacityFields, TooLargeForMemoryKeepsTheOldMaximum) {
  FieldFixture f;
  // The order matters: this many sectors fit beside 10 facilities, but 32767 by 32767 makes
  // 1,073,676,289 cells in a single table. The failure must leave the record array at its old size
  // as well as the header.
  f.Commit("txtMaxSec", "32767");  // fits
  f.ui.Answer(Answer::OK);
  FieldOutcome out = f.Commit("txtMaxFac", "32767");
  ASSERT_EQ(f.ui.boxes.size(), 1u);
  EXPECT_EQ(out.text, "10");
  EXPECT_EQ(f.h().MaxFacilities, 10);
  EXPECT_EQ(f.s.model.Facilities.size(), 10u);
}

TEST(CapacityFields, FIPages) {
  struct Row {
    const char* entry;
    bool accepted;
    int16_t stored;
  };
  for (const Row& r : {Row{"200", true, 200}, Row{"500", true, 500}, Row{"32000", true, 32000}, Row{"0", false, 200},
                       Row{"32001", false, 200}, Row{"pages", false, 200}}) {
    SCOPED_TRACE(r.entry);
    FieldFixture f;
    // Starts at 300, so a refused entry that ends at 200 shows the substitute was stored and not
    // the old value kept.
    f.h().MaxFIPages = 300;
    if (!r.accepted) f.ui.Answer(Answer::OK);
    FieldOutcome out = f.Commit("txtMaxFIPages", r.entry);
    EXPECT_EQ(f.h().MaxFIPages, r.stored);
    if (!r.accepted) {
      EXPECT_EQ(f.ui.Texts(),
                std::vector<std::string>{"The max pages should be between 1 and 32000.  200 is substituted."});
      EXPECT_EQ(out.text, "200");
    }
  }
}

// A maximum, the FI pages and the field year take a whole number: one typed with a fraction is shown
// as the whole number taken at once, and one typed whole is left as typed.
TEST(CapacityFields, AWholeNumberBoxShowsTheWholeNumberItTook) {
  // The shown text is empty where the box is to be left as typed. The check is a function because
  // the rows look at different header fields.
  struct Row {
    const char* control;
    const char* entry;
    std::optional<std::string> shown;
    std::function<bool(const ModelHeader&)> stored;
  };
  const std::vector<Row> rows = {
      {"txtMaxFac", "20.4", "20", [](const ModelHeader& h) { return h.MaxFacilities == 20; }},
      {"txtMaxFac", "10.0", "10", [](const ModelHeader& h) { return h.MaxFacilities == 10; }},
      {"txtMaxFac", "20", std::nullopt, [](const ModelHeader& h) { return h.MaxFacilities == 20; }},
      {"txtMaxBar", " 7.2 ", "7", [](const ModelHeader& h) { return h.MaxBarriers == 7; }},
      {"txtMaxFIPages", "250.4", "250", [](const ModelHeader& h) { return h.MaxFIPages == 250; }},
      {"txtMaxFIPages", "250", std::nullopt, [](const ModelHeader& h) { return h.MaxFIPages == 250; }},
      {"txtFldYr", "2010.6", "2011", [](const ModelHeader& h) { return h.FieldYear == 2011; }},
      {"txtFldYr", "2010", std::nullopt, [](const ModelHeader& h) { return h.FieldYear == 2010; }},
  };
  // Fractions go to the nearest whole number and are not cut off: 20.4 becomes 20, but 2010.6
  // becomes 2011. An entry of 10.0 is rewritten as 10 even though its value does not change, and
  // blanks around a number are accepted.
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.control) + " <" + r.entry + ">");
    FieldFixture f;
    FieldOutcome out = f.Commit(r.control, r.entry);
    EXPECT_TRUE(f.ui.boxes.empty());
    EXPECT_EQ(out.text, r.shown);
    EXPECT_EQ(out.focus, "");
    EXPECT_TRUE(r.stored(f.h()));
  }
}

}  // namespace
}  // namespace tavri
