// The writer of record fields for the doors that change the model without the grid.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/number_format.h"
#include "grids/column_rules.h"
#include "grids/fac_columns.h"
#include "grids/sec_columns.h"
#include "support/model_builder.h"
#include "support/session_snapshot.h"

namespace tavri {
namespace {

// The small model with facility 2's areas 800 and 1000 and every result current.
void Build(Session& s) {
  BuildSmallModel(s);
  s.calc.DistancesCalculated = s.calc.PullCalculated = s.calc.MarketCalculated = s.calc.CurPopCalculated = true;
  s.model.Facilities[2].SalesArea = 800;
  s.model.Facilities[2].TotalArea = 1000;
}

struct FieldEdits : ::testing::Test {
  FieldEdits() { Build(s); }
  Session s;
};

// A block is checked whole before any field is written: a refused edit anywhere in it leaves the
// model and every flag as they were, and names the first refused with the column's words.
TEST_F(FieldEdits, ABlockIsWrittenWholeOrNotAtAll) {
  struct Case {
    const char* what;
    RecordGrid grid;
    std::vector<FieldEdit> edits;
    const char* value;  // of the first refused, as the column names it
    std::string words;  // empty: taken
  };
  const std::string key2 = MapKeyText(s.model.Facilities[2].MapKey);
  const Case cases[] = {
      {"curve and draw", RecordGrid::Facility, {{2, kFacCurveCol, 12.5}, {2, kFacDrawCol, 45}}, "", ""},
      {"a draw above 99 after a good curve",
       RecordGrid::Facility,
       {{2, kFacCurveCol, 12.5}, {2, kFacDrawCol, 100}},
       "100",
       "draw is out of range (1 to 99)"},
      {"a curve just past its limit",
       RecordGrid::Facility,
       {{1, kFacCurveCol, 99.991}},
       "99.991",
       "curve is out of range (1 to 99.99)"},
      {"a zero latitude, which the store refuses",
       RecordGrid::Facility,
       {{1, kFacLatitudeCol, 0}},
       "0",
       "zero latitude is not allowed - please change"},
      {"a sales area above the total area",
       RecordGrid::Facility,
       {{2, kFacSalesAreaCol, 1001}},
       "1001",
       "Facility " + key2 + " has a sales area greater than the total area - error"},
      {"both areas moved together",
       RecordGrid::Facility,
       {{2, kFacSalesAreaCol, 1500}, {2, kFacTotalAreaCol, 2000}},
       "",
       ""},
      {"a column the program works out",
       RecordGrid::Facility,
       {{2, kFacCalcVolCol, 5}},
       "5",
       "calc vol is worked out by the program and cannot be changed"},
      {"a record beyond the model",
       RecordGrid::Facility,
       {{9, kFacCurveCol, 5}},
       "5",
       "curve is worked out by the program and cannot be changed"},
      {"a PCE of 0", RecordGrid::Sector, {{1, kSecPceCol, 0}}, "0", "PCE cannot be zero"},
      {"a sparse sector's radius",
       RecordGrid::Sector,
       {{1, kSecRadiusCol, 2}, {2, kSecRadiusCol, 333.755}},
       "333.76",
       "Radius is out of range (0 to 99.99)"},
      {"a float and a radius", RecordGrid::Sector, {{1, kSecFloatCol, 7}, {3, kSecRadiusCol, 99.99}}, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Session t;
    Build(t);
    const SessionSnapshot before = SessionSnapshot::Take(t);
    const std::optional<FieldRefusal> no = ApplyFieldEdit(t, c.grid, c.edits);
    if (c.words.empty()) {
      EXPECT_FALSE(no) << no->words;
      for (const FieldEdit& e : c.edits) {
        const double held =
            c.grid == RecordGrid::Facility
                ? (e.c == kFacCurveCol       ? t.model.Facilities[e.index].Curve
                   : e.c == kFacDrawCol      ? t.model.Facilities[e.index].DrawPct
                   : e.c == kFacSalesAreaCol ? t.model.Facilities[e.index].SalesArea
                                             : t.model.Facilities[e.index].TotalArea)
                : (e.c == kSecFloatCol ? t.model.Sectors[e.index].FloatPct : t.model.Sectors[e.index].Radius);
        EXPECT_FLOAT_EQ(static_cast<float>(held), static_cast<float>(e.value)) << e.c;
      }
      EXPECT_FALSE(t.calc.PullCalculated && t.calc.MarketCalculated);
      continue;
    }
    ASSERT_TRUE(no);
    EXPECT_EQ(no->value, c.value);
    EXPECT_EQ(no->words, c.words);
    EXPECT_TRUE(SameState(before, SessionSnapshot::Take(t)));
  }
}

// The fields kept in step follow the written one, and only the columns written clear their flags.
TEST_F(FieldEdits, TheFieldsInStepFollowAndOnlyTheWrittenColumnsClear) {
  s.model.Header.SizeBasis = 0;
  ASSERT_FALSE(ApplyFieldEdit(s, RecordGrid::Facility, {{2, kFacTotalAreaCol, 1200}}));
  EXPECT_EQ(s.model.FacilitySize[2], 1200);
  EXPECT_FALSE(s.calc.PullCalculated);
  EXPECT_TRUE(s.calc.MarketCalculated && s.calc.DistancesCalculated);
  s.calc.PullCalculated = true;
  // Balance: the sector's bases follow its PCE and float.
  ASSERT_FALSE(ApplyFieldEdit(s, RecordGrid::Sector, {{3, kSecPceCol, 31.5}, {3, kSecFloatCol, 4}}));
  EXPECT_EQ(s.model.Sectors[3].BasePce, 31.5f);
  EXPECT_EQ(s.model.Sectors[3].BaseFloatPct, 4);
  EXPECT_FALSE(s.calc.MarketCalculated);
  EXPECT_TRUE(s.calc.PullCalculated && s.calc.DistancesCalculated);
}

// The sector radius commands' writer: all or none, in the radius column's words.
TEST_F(FieldEdits, TheSectorRadiusWriterTakesAllOrNone) {
  const float before = s.model.Sectors[1].Radius;
  EXPECT_EQ(WriteSectorRadii(s, {{1, 3.5f}, {2, 100}}), "Radius is out of range (0 to 99.99)");
  EXPECT_EQ(s.model.Sectors[1].Radius, before);
  EXPECT_TRUE(s.calc.PullCalculated);
  EXPECT_EQ(WriteSectorRadii(s, {{1, 3.5f}, {2, 0}}), std::nullopt);
  EXPECT_EQ(s.model.Sectors[1].Radius, 3.5f);
  EXPECT_EQ(s.model.Sectors[2].Radius, 0);
  EXPECT_FALSE(s.calc.PullCalculated);
}

// Create Sister Pairs' writer: every field of the block judged by the sister grid's columns before
// any pair is written; a refused block leaves the model and every flag as they were and names
// the first pair refused, its value and the column's words.
TEST_F(FieldEdits, TheSisterPairWriterTakesWhatTheSisterGridTakesAllOrNone) {
  const int32_t f1 = s.model.Facilities[1].MapKey;
  const int32_t f2 = s.model.Facilities[2].MapKey;
  struct Case {
    const char* what;
    std::vector<SisterPair> pairs;
    size_t pair;  // of the first refused; 0: taken
    bool strength;
    std::string words;
  };
  const Case cases[] = {
      {"the strengths' bounds", {{100, f1, f2, 0, 10}, {200, f2, f1, 10, 0}}, 0, false, ""},
      {"a strength above 10 in the second pair",
       {{100, f1, f2, 1, 1}, {200, f2, f1, 1, 10.01f}},
       2,
       true,
       "\"10.01\": strength 2 is out of range (0 to 10)"},
      {"a strength below 0", {{100, f1, f2, -3, 1}}, 1, true, "\"-3\": strength 1 is out of range (0 to 10)"},
      {"a facility the model has not", {{100, f1, 99900, 1, 1}}, 1, false, "999 is not a valid facility id"},
      {"a pair id of 0", {{0, f1, f2, 1, 1}}, 1, false, "\"0\": sister id is out of range (0.01 to 99999.99)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Session t;
    Build(t);
    const SessionSnapshot before = SessionSnapshot::Take(t);
    const std::optional<SisterPairRefusal> no = WriteSisterPairs(t, c.pairs);
    if (c.pair == 0) {
      ASSERT_FALSE(no) << no->words;
      ASSERT_EQ(t.model.Header.SisterPairCount, static_cast<int16_t>(c.pairs.size()));
      for (size_t i = 0; i < c.pairs.size(); ++i) EXPECT_EQ(t.model.SisterPairs[i + 1], c.pairs[i]);
      EXPECT_FALSE(t.calc.DistancesCalculated || t.calc.PullCalculated || t.calc.MarketCalculated);
      continue;
    }
    ASSERT_TRUE(no);
    EXPECT_EQ(no->pair, c.pair);
    EXPECT_EQ(no->strength, c.strength);
    EXPECT_EQ(no->words, c.words);
    EXPECT_TRUE(SameState(before, SessionSnapshot::Take(t)));
  }
  // A block only checked is not written; an empty block deletes every pair.
  const SessionSnapshot before = SessionSnapshot::Take(s);
  ASSERT_FALSE(WriteSisterPairs(s, {{100, f1, f2, 1, 1}, {200, f2, f1, 1, 1}}, PairsWrite::Check));
  EXPECT_TRUE(SameState(before, SessionSnapshot::Take(s)));
  ASSERT_FALSE(WriteSisterPairs(s, {{100, f1, f2, 1, 1}}));
  ASSERT_FALSE(WriteSisterPairs(s, {}));
  EXPECT_EQ(s.model.Header.SisterPairCount, 0);
}

}  // namespace
}  // namespace tavri
