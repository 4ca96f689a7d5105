/*
 * Checks the calculations that feed both sector dialogs: a field number becomes one value per
 * sector, and those values become selection marks, thematic classes or the text of a range. The
 * values depend on which dialog asks, through FieldUse, which changes the precision and the
 * treatment of a zero radius. Marks and classes land in the same SectorShowFlags array, so each
 * call replaces what the one before it wrote, up to the sector count. The three sectors are chosen
 * so that zero populations, a missing radius and rounding show in the results.
 */
#include "maps/sector_fields.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "map_test_model.h"
#include "session/session.h"

namespace tavri {
namespace {

// Three sectors with every field set by hand; the third has no population at all.
struct SectorFieldsTest : ::testing::Test {
  Session s;
  // The demographic shares are stored in tenths of a percent, so WhitePct 655 is 65.5, while
  // FloatPct is a whole percent. HouseholdSize is in hundredths: 250 is 2.5. Sectors 1 and 3 have
  // radius 0, so the default of 2 can stand in for them.
  SectorFieldsTest() {
    BuildMapModel(s, {{0, 0}}, {{1, 1}, {2, 2}, {3, 3}});
    Model& m = s.model;
    m.Header.DefaultRadius = 2;
    m.Header.FieldYear = 2007;
    m.Header.ThirdPopYears = 5;
    s.run.ModelKind = "Balance";
    s.run.Vocabulary = MakeVocabularyWords(1);
    SectorRec& a = m.Sectors[1];
    SectorDemo& ad = m.SectorDemos[1];
    a.CurrentPop = 1000;
    a.Pce = 2.5f;
    a.FloatPct = 10;
    a.ThirdPop = 1100;
    a.CensusTract = 101.5f;
    a.Radius = 0;
    a.OtherPct = 10;
    a.MilitaryPct = 20;
    a.CollegePct = 300;
    a.NatProp = 0.75f;
    ad = SectorDemo{};
    ad.CensusPop = 800;
    ad.WhitePct = 655;
    ad.BlackPct = 123;
    ad.AsianPct = 45;
    ad.HispanicPct = 77;
    ad.HouseholdSize = 250;
    ad.Under18Pct = 250;
    ad.Over65Pct = 125;
    ad.MedianIncome = 65000;
    SectorRec& b = m.Sectors[2];
    b.CurrentPop = 300;
    b.Pce = 3;
    b.FloatPct = 7;
    b.ThirdPop = 330;
    b.Radius = 3;
    m.SectorDemos[2] = SectorDemo{};
    m.SectorDemos[2].CensusPop = 900;
    m.SectorDemos[2].MedianIncome = 25000;
    SectorRec& c = m.Sectors[3];
    c.CurrentPop = 0;
    c.ThirdPop = 50;
    c.FloatPct = 0;
    c.Pce = 4;
    c.Radius = 0;
    m.SectorDemos[3] = SectorDemo{};
    m.SectorDemos[3].CensusPop = 0;
    m.SectorDemos[3].MedianIncome = 90000;
  }
  // The values are indexed by sector number, so element 1 belongs to sector 1. An index past the
  // end throws and fails the test.
  double Value(int field, int sector, FieldUse use = FieldUse::Selection) {
    return SectorFieldValues(s.model, field, use).at(static_cast<size_t>(sector));
  }
};

TEST_F(SectorFieldsTest, CaptionsFollowTheVocabularyAndKeepTheirBlanks) {
  std::vector<std::string> c = SectorFieldCaptions(s.model, s.run, kThematicFieldCount);
  // The thematic list has 24 captions counting the blank one, and the selection list 23: it ends
  // before "Natural Food Propensity". A caption's position is the field number, so reordering them
  // would make the dialogs compute the wrong field.
  ASSERT_EQ(c.size(), 24u);
  EXPECT_EQ(c[0], " ");
  EXPECT_EQ(c[1], "Float $");
  EXPECT_EQ(c[6], "% Growth ");
  EXPECT_EQ(c[7], "Future Growth (07-12)");
  EXPECT_EQ(c[8], "PCE");
  EXPECT_EQ(c[13], "% White");
  EXPECT_EQ(c[14], "% Black");
  EXPECT_EQ(c[15], "% Hispanic");
  EXPECT_EQ(c[16], "% Asian");
  EXPECT_EQ(c[22], " % Float");
  EXPECT_EQ(c[23], "Natural Food Propensity");
  EXPECT_EQ(SectorFieldCaptions(s.model, s.run, kSelSecFieldCount).size(), 23u);

  s.run.Vocabulary = MakeVocabularyWords(2);
  c = SectorFieldCaptions(s.model, s.run, kThematicFieldCount);
  EXPECT_EQ(c[1], "Noise $");
  EXPECT_EQ(c[8], "PCW");
  EXPECT_EQ(c[22], " % Noise");
}

// The period ends at FieldYear + ThirdPopYears. "Balance" starts it at FieldYear, "Tactics" at the
// market year, which must lie before the end: 2011 still gives 11-12, but 2012 leaves nothing.
TEST_F(SectorFieldsTest, FutureGrowthByModelKind) {
  struct Case {
    const char* kind;
    int16_t marketYear;
    int16_t offset;
    const char* caption;
  } cases[] = {
      {"Balance", 0, 5, "Future Growth (07-12)"},
      {"Balance", 2030, 2, "Future Growth (07-09)"},  // Balance looks at the offset alone
      {"Tactics", 2009, 5, "Future Growth (09-12)"},
      {"Tactics", 2011, 5, "Future Growth (11-12)"},
      {"Tactics", 2012, 5, "Future Growth is NOT AVAILABLE"},
      {"Tactics", 2014, 5, "Future Growth is NOT AVAILABLE"},
  };
  for (const Case& c : cases) {
    s.run.ModelKind = c.kind;
    s.run.MarketDate.Year = c.marketYear;
    s.model.Header.ThirdPopYears = c.offset;
    const FutureGrowthInfo info = FutureGrowth(s.model, s.run);
    EXPECT_EQ(info.caption, c.caption) << c.kind << " " << c.marketYear;
    EXPECT_EQ(info.available, std::string(c.caption) != kFutureGrowthNotAvailable);
  }
}

TEST_F(SectorFieldsTest, ValuesOfEveryField) {
  // Indexed by field number. For sector 1 the potential is 1000 x 2.5 = 2500, of which 10% float
  // is 250 and the available rest 2250. Growth is (1000 - 800) / 800 = 25%, and future growth
  // (1100 - 1000) / 1000 = 10%.
  const double expected[24] = {0, 250,  2500, 2250, 800, 1000, 25, 10, 2.5, 2.5,  65000, 101.5,
                               2, 65.5, 12.3, 7.7,  4.5, 1,    2,  30, 25,  12.5, 10,    0.75};
  for (int f = 1; f < 24; ++f) EXPECT_DOUBLE_EQ(Value(f, 1), expected[f]) << "field " << f;
}

TEST_F(SectorFieldsTest, GrowthIsSingleAndZeroWithoutPopulation) {
  // (300 - 900) / 900 x 100 in single precision; the future growth of a sector without people is 0.
  EXPECT_EQ(Value(kFieldGrowth, 2), static_cast<double>(static_cast<float>(-600.0 / 900.0 * 100.0)));
  // Guards the rounding itself: a result kept in double precision would pass for -66.67 on screen
  // but differ here.
  EXPECT_NE(Value(kFieldGrowth, 2), -600.0 / 900.0 * 100.0);
  // Sector 3 has a census population and a current population of 0, the divisors of the two growth
  // fields. Both must give 0, not an infinity or a NaN.
  EXPECT_EQ(Value(kFieldGrowth, 3), 0.0);
  EXPECT_EQ(Value(kFieldFutureGrowth, 3), 0.0);
  EXPECT_DOUBLE_EQ(Value(kFieldFutureGrowth, 2), 10.0);
}

// The selection replaces a radius of 0 with the default, while the thematic dialog shows the
// stored 0. The selection also keeps 12.3 in double precision, where the thematic value is a
// single widened to double, so the two are not equal.
TEST_F(SectorFieldsTest, RadiusAndPrecisionDifferBetweenTheDialogs) {
  EXPECT_EQ(Value(kFieldRadius, 1, FieldUse::Selection), 2.0);
  EXPECT_EQ(Value(kFieldRadius, 1, FieldUse::Thematic), 0.0);
  EXPECT_EQ(Value(kFieldRadius, 2, FieldUse::Thematic), 3.0);
  EXPECT_EQ(Value(kFieldBlack, 1, FieldUse::Selection), 12.3);
  EXPECT_EQ(Value(kFieldBlack, 1, FieldUse::Thematic), static_cast<double>(12.3f));
}

TEST_F(SectorFieldsTest, MarksByCondition) {
  // The marks are listed for sectors 1 to 3, -1 for a match and 0 for none. The typed value is a
  // single, which is why an equality test on 12.3 finds nothing.
  struct Case {
    int field;
    Comparison cmp;
    float value;
    std::array<int16_t, 3> marks;
  } cases[] = {
      {kFieldPotential, Comparison::Greater, 900, {-1, 0, 0}},
      {kFieldPotential, Comparison::Equal, 2500, {-1, 0, 0}},
      {kFieldPotential, Comparison::Equal, 2499.5f, {0, 0, 0}},
      {kFieldPotential, Comparison::Greater, 2500, {0, 0, 0}},  // strict
      {kFieldPotential, Comparison::Less, 2500, {0, -1, -1}},
      {kFieldAvailable, Comparison::Equal, 837, {0, -1, 0}},  // 300 x 3 x 0.93
      {kFieldGrowth, Comparison::Less, 5, {0, -1, -1}},       // no census population: 0
      {kFieldFutureGrowth, Comparison::Less, 5, {0, 0, -1}},  // no current population: 0
      {kFieldRadius, Comparison::Equal, 2, {-1, 0, -1}},      // the default radius stands in
      {kFieldBlack, Comparison::Equal, 12.3f, {0, 0, 0}},     // 12.3 is no single
      {kFieldFloatPct, Comparison::Equal, 7, {0, -1, 0}},     // the typed value counts
      {kFieldFloatPct, Comparison::Equal, 10, {-1, 0, 0}},
      {kFieldFloatPct, Comparison::Greater, 0, {-1, -1, 0}},
      {kFieldMedianIncome, Comparison::Greater, 1e9f, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    // A leftover 99 shows that a sector without a match is written back to 0, not skipped.
    s.model.SectorShowFlags[3] = 99;
    MarkSectors(s.model, c.field, c.cmp, c.value);
    for (size_t i = 1; i <= 3; ++i)
      EXPECT_EQ(s.model.SectorShowFlags[i], c.marks[i - 1]) << "field " << c.field << " sector " << i;
  }
}

TEST_F(SectorFieldsTest, MarksStopAtTheSectorCount) {
  // Sector 3 now lies past the count. Its potential of 0 would fail "greater than 0" and be marked
  // 0, so the surviving 7 proves it was not visited.
  s.model.Header.SectorCount = 2;
  s.model.SectorShowFlags[3] = 7;
  MarkSectors(s.model, kFieldPotential, Comparison::Greater, 0);
  EXPECT_EQ(s.model.SectorShowFlags[3], 7);
  s.model.Header.SectorCount = 0;
  MarkSectors(s.model, kFieldPotential, Comparison::Greater, 0);
  EXPECT_EQ(s.model.SectorShowFlags[1], -1);
}

// The class is the position of the first limit the value exceeds, and 4 if it exceeds none. A
// value equal to a limit falls into the class below: 85000 gives 1 and 85000.5 gives 0. Infinity
// and NaN go to class 4.
TEST_F(SectorFieldsTest, ClassesOfTheWorkedExample) {
  const std::array<float, 4> limits{85000, 65000, 45000, 25000};
  struct Case {
    float v;
    int16_t cls;
  } cases[] = {{85000.5f, 0},
               {85000, 1},
               {65000, 2},
               {45000.5f, 2},
               {45000, 3},
               {25000.5f, 3},
               {25000, 4},
               {-5, 4},
               {std::numeric_limits<float>::infinity(), 4},
               {std::numeric_limits<float>::quiet_NaN(), 4}};
  for (const Case& c : cases) EXPECT_EQ(ThematicClass(c.v, limits), c.cls) << c.v;
  // -3 does not exceed -1, -2 or -3 but does exceed -4, the limit at index 3.
  EXPECT_EQ(ThematicClass(-3, {-1, -2, -3, -4}), 3);  // negative limits work alike

  ClassifySectors(s.model, kFieldMedianIncome, limits);
  EXPECT_EQ(s.model.SectorShowFlags[1], 2);
  EXPECT_EQ(s.model.SectorShowFlags[2], 4);
  EXPECT_EQ(s.model.SectorShowFlags[3], 0);
}

// Numbers carry at most two decimals, and the point stays even with none after it: "25." and
// "90,000.". The caption's own trailing blank is kept before the two blanks that precede "Range".
TEST_F(SectorFieldsTest, RangeTextUnderThePicture) {
  const auto range = [&](int f) { return ThematicRange(SectorFieldValues(s.model, f, FieldUse::Thematic)); };
  EXPECT_EQ(RangeText("Median Household Income", range(kFieldMedianIncome)),
            "Median Household Income  Range 25,000. - 90,000.");
  EXPECT_EQ(RangeText("% Growth ", range(kFieldGrowth)), "% Growth   Range -66.67 - 25.");
  EXPECT_EQ(RangeText("Available $", range(kFieldAvailable)), "Available $  Range 0. - 2,250.");
  EXPECT_EQ(RangeText("Radius", range(kFieldRadius)), "Radius  Range 0. - 3.");

  // A value that is no number is never the minimum or the maximum.
  s.model.Sectors[2].Pce = std::numeric_limits<float>::infinity();
  EXPECT_EQ(RangeText("Potential $", range(kFieldPotential)), "Potential $  Range 0. - 2,500.");
  MarkSectors(s.model, kFieldPotential, Comparison::Greater, 0);
  EXPECT_EQ(s.model.SectorShowFlags[2], 0);
  ClassifySectors(s.model, kFieldPotential, {3, 2, 1, 0});
  EXPECT_EQ(s.model.SectorShowFlags[2], 4);

  // With no sectors there is no minimum or maximum, so the caption stands alone.
  s.model.Header.SectorCount = 0;
  EXPECT_EQ(RangeText("Potential $", range(kFieldPotential)), "Potential $");
}

}  // namespace
}  // namespace tavri
