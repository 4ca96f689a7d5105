// Every grid column over a record field takes what its field's facts take, and the doors that
// write such a field without a grid (a file read, a save, another window) take the same.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "base/number_format.h"
#include "base/sheet.h"
#include "grids/column_rules.h"
#include "grids/fac_columns.h"
#include "grids/facility_grid.h"
#include "grids/main_grids.h"
#include "grids/sec_columns.h"
#include "grids/sister_grid.h"
#include "model/field_facts.h"
#include "model/lifestyle.h"
#include "model/model_file.h"
#include "reports/lifestyle/lifestyle_editor.h"
#include "reports/lifestyle/weights_file.h"
#include "session/model_kind.h"
#include "support/hand_market.h"
#include "support/model_builder.h"
#include "support/scripted_ui.h"

namespace tavri {
namespace {

constexpr RecordGrid kGrids[] = {RecordGrid::Facility,      RecordGrid::Sector,        RecordGrid::Barrier,
                                 RecordGrid::CurveOverride, RecordGrid::ImageOverride, RecordGrid::RadiusOverride,
                                 RecordGrid::Sister,        RecordGrid::Survey,        RecordGrid::SiteEvaluation,
                                 RecordGrid::FacilityGroup, RecordGrid::SectorGroup,   RecordGrid::Forecast};
constexpr int kLastSmallGridCol = 60;

// The hand market under the letter scheme, so that the facility grid has its weight columns.
Session MakeMarket() {
  Session s;
  BuildHandMarket(s);
  s.model.Header.LifestyleScheme = 1;
  SetLifestyleDims(s.model.Lifestyle, s.model.Header);
  const SegmentPair d = s.model.Lifestyle.LifestyleDims;
  s.model.LifestyleWeights = LifestyleWeightArray(static_cast<size_t>(d.first), static_cast<size_t>(d.second),
                                                  s.model.LifestyleWeights.facilities());
  s.model.LifestyleWeights.fill(100);
  return s;
}

int LastCol(const Session& s, RecordGrid grid) {
  const SegmentPair d = s.model.Lifestyle.LifestyleDims;
  if (grid == RecordGrid::Facility) return kFacFixedCols + d.first * d.second;
  if (grid == RecordGrid::Sector) return kSecCols;
  return kLastSmallGridCol;
}

std::string Text(double v) { return GeneralNumber(v); }

// The least step a column's entries can make: a whole one, or one of its last decimal.
double Step(const CellFormat& f) {
  double step = 1;
  for (int k = 0; k < f.decimals; ++k) step /= 10;
  return step;
}

TEST(ColumnFieldFacts, EveryColumnOverAFieldTakesWhatItsFieldTakes) {
  const Session s = MakeMarket();
  int checked = 0;
  for (RecordGrid grid : kGrids) {
    for (int c = 1; c <= LastCol(s, grid); ++c) {
      const FieldFacts* facts = ColumnFieldFacts(grid, c);
      const std::optional<CellFormat> f = ColumnCellFormat(s, grid, c);
      if (!facts || !f || !f->IsNumeric() || f->kind == CellKind::CheckBox) continue;
      SCOPED_TRACE(::testing::Message() << "grid " << static_cast<int>(grid) << ", column " << c);
      const std::string heading = ColumnHeadingOf(s, grid, c);
      auto entry = [&](const std::string& text, CheckAt at = CheckAt::Cell) {
        return CheckColumnEntry(s, grid, c, text, at);
      };
      // A key must name a record, an emptied one too, before its bounds are asked.
      if (facts->key != KeyRule::None) continue;
      EXPECT_EQ(entry("").ok(), facts->mayBeEmpty);
      // Coordinates and ratings take their bounds from a setting.
      if (!facts->bounds.Bounded()) continue;
      ++checked;
      EXPECT_EQ(f->min, facts->bounds.min);
      EXPECT_EQ(f->max, facts->bounds.max);
      const double step = Step(*f);
      const std::string above = Text(facts->bounds.max + step);
      const std::string below = Text(facts->bounds.min - step);
      EXPECT_TRUE(entry(Text(facts->bounds.max)).ok());
      EXPECT_EQ(entry(above).refusal, RefusalText(heading, *f, above));
      EXPECT_EQ(entry(below).refusal, RefusalText(heading, *f, below));
      EXPECT_NE(entry(above).refusal.find(" is out of range ("), std::string::npos);
      if (facts->zero != ZeroRule::Refused) {
        EXPECT_TRUE(entry(Text(facts->bounds.min)).ok());
      }

      // A fraction of a whole-number field is refused, not rounded.
      const std::string fraction = Text(facts->bounds.min + 0.5);
      if (facts->whole) {
        EXPECT_NE(entry(fraction).refusal.find(" must be a whole number ("), std::string::npos);
      }

      // A zero, where the field's bounds hold one: refused at every door, at the store, or taken.
      if (!facts->bounds.Holds(0)) continue;
      const bool atStore = facts->zero == ZeroRule::AtStore ||
                           (facts->zero == ZeroRule::AtStoreInTactics && IsTactics(s.run)) ||
                           (facts->zero == ZeroRule::AtStoreAsSize &&
                            c == (s.model.Header.SizeBasis == 0 ? kFacTotalAreaCol : kFacSalesAreaCol));
      EXPECT_EQ(entry("0").ok(), facts->zero != ZeroRule::Refused);
      EXPECT_EQ(entry("0", CheckAt::Model).ok(), facts->zero != ZeroRule::Refused && !atStore);
    }
  }
  // The record grids' own columns and the smaller grids' alike.
  EXPECT_GT(checked, 40);
}

constexpr FieldFacts kDraw{.bounds = {1, 99}};

// A column over a field that writes bounds of its own is a second copy of a fact, which the
// tables refuse to compile; a result's column, over no field, keeps its own.
TEST(ColumnFieldFacts, AColumnOverAFieldTakesOnlyTheFieldsBounds) {
  using F = ColumnFormat;
  using Row = GridColumn<FacilityRec>;
  constexpr std::array<Row, 2> kOwn{
      {{.col = 1, .format = F::Number(0, false), .facts = &kDraw}, {.col = 2, .format = F::Number(0, false, 0, 100)}}};
  constexpr std::array<Row, 1> kTwice{{{.col = 1, .format = F::Number(0, false, 1, 99), .facts = &kDraw}}};
  static_assert(BoundsOnlyFromFacts(kOwn));
  static_assert(!BoundsOnlyFromFacts(kTwice));
  constexpr std::array<Row, 2> kTaken = WithFieldFacts(kOwn);
  EXPECT_EQ(kTaken[0].format.min, 1);
  EXPECT_EQ(kTaken[0].format.max, 99);
  EXPECT_EQ(kTaken[1].format.max, 100);
  // A coordinate follows the coordinate decimals and a text has no bounds: the facts leave them.
  constexpr FieldFacts kWhole{.bounds = {0, 10}, .whole = true};
  EXPECT_FALSE(F::Following(F::Rule::Longitude).WithFacts(kWhole).HasBounds());
  EXPECT_FALSE(F::Text(8).WithFacts(kWhole).HasBounds());
  EXPECT_TRUE(F::Number(0, false).WithFacts(kWhole).whole);
}

TEST(ColumnFieldFacts, AColumnsChangeIsItsFieldsChangeInTheModeAndSizeBasis) {
  Session s = MakeMarket();
  struct Case {
    RecordGrid grid;
    int c;
    bool tactics;
    int16_t sizeBasis;
    ColumnChange change;
  };
  const ColumnChange pull{.pull = true};
  const ColumnChange population{.market = true, .curPop = true};
  const std::vector<Case> cases = {
      {RecordGrid::Facility, kFacDrawCol, false, 1, kFacilityFacts.DrawPct.change},
      {RecordGrid::Facility, kFacSalesAreaCol, false, 1, pull},
      {RecordGrid::Facility, kFacTotalAreaCol, false, 1, {}},
      {RecordGrid::Facility, kFacTotalAreaCol, false, 0, pull},
      {RecordGrid::Facility, kFacSizeCol, false, 1, pull},
      {RecordGrid::Facility, kFacCalcVolCol, false, 1, {}},
      {RecordGrid::Facility, kFacFixedCols + 1, false, 1, pull},
      {RecordGrid::Sector, kSecSecondPopCol, false, 1, {}},
      {RecordGrid::Sector, kSecSecondPopCol, true, 1, population},
      {RecordGrid::Sector, kSecBasePopCol, false, 1, population},
      {RecordGrid::Sector, kSecDemandCol, false, 1, {}},
      {RecordGrid::Barrier, 2, false, 1, kBarrierFacts.Point.change},
      {RecordGrid::Sister, 4, false, 1, kSisterFacts.Strength.change},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << "grid " << static_cast<int>(k.grid) << ", column " << k.c);
    s.run.ModelKind = k.tactics ? "Tactics" : "Balance";
    s.model.Header.SizeBasis = k.sizeBasis;
    EXPECT_EQ(ColumnChangeOf(s, k.grid, k.c), k.change);
  }
}

// A weights file holding one weight for every segment.
std::string WeightsFile(const Session& s, int weight) {
  const SegmentPair d = s.model.Lifestyle.LifestyleDims;
  std::string bytes;
  for (int k = 0; k < d.first * d.second; ++k) bytes += std::to_string(weight) + "\r\n";
  return bytes;
}

// A weight just inside, at and beyond the field's bounds meets the same answer at the facility
// grid's weight column, the weights editor, a weights file and the model's save.
TEST(ColumnFieldFacts, AWeightIsJudgedAlikeByEveryDoorThatWritesOne) {
  Session s = MakeMarket();
  MainGrids grids;
  SetUpRecordGrids(s, grids);
  LoadFacGrid(s, grids.spfacil1, "Reg");
  s.selection.FacilityList[1] = 1;
  s.selection.Count = 1;
  Sheet spLife;
  ActivateLifestyleEditor(s, spLife);

  const FieldBounds b = kFacilityFacts.LifestyleWeight.bounds;
  const int lowest = static_cast<int>(b.min), highest = static_cast<int>(b.max);
  for (int w : {lowest - 1, lowest, 100, highest, highest + 1}) {
    SCOPED_TRACE(w);
    const bool taken = b.Holds(w);
    const std::string text = std::to_string(w);
    EXPECT_EQ(CheckColumnEntry(s, RecordGrid::Facility, kFacFixedCols + 1, text).ok(), taken);
    ScriptedUi ui;
    ui.AnswerAllWith(Answer::OK);
    LifestylePaste(&spLife, text, ui);
    EXPECT_EQ(ui.boxes.empty(), taken);
    EXPECT_EQ(spLife.DisplayText(1, 1) == text, taken);
    EXPECT_EQ(ParseLifestyleWeights(WeightsFile(s, w), s.model.Lifestyle).error == 0, taken);
    s.model.LifestyleWeights(1, 1, 1) = static_cast<int16_t>(w);
    EXPECT_EQ(!LifestyleWeightFault(s.model).has_value(), taken);
  }
  s.model.LifestyleWeights(1, 1, 1) = static_cast<int16_t>(highest + 1);
  EXPECT_EQ(LifestyleWeightFault(s.model).value_or(""),
            "Lifestyle weight A1 for facility " + MapKeyText(s.model.Facilities[1].MapKey) +
                " is out of range (1-300).  Check all the facility lifestyle weights before saving the model.");
  // A fraction, which every door refuses rather than rounds.
  EXPECT_FALSE(CheckColumnEntry(s, RecordGrid::Facility, kFacFixedCols + 1, "150.5").ok());
  ScriptedUi ui;
  ui.AnswerAllWith(Answer::OK);
  LifestylePaste(&spLife, "150.5", ui);
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_NE(ui.boxes[0].text.find("Lifestyle weight A1 must be a whole number (1 to 300)"), std::string::npos);
  std::string file = WeightsFile(s, 100);
  file.replace(0, 3, "150.5");
  EXPECT_EQ(ParseLifestyleWeights(file, s.model.Lifestyle).error, 13);
}

// A curve, an image, a radius and a sister strength are judged alike by every column that shows one.
TEST(ColumnFieldFacts, AFieldsValueIsJudgedAlikeByTheColumnsThatShowIt) {
  const Session s = MakeMarket();
  struct Case {
    const char* name;
    std::vector<std::pair<RecordGrid, int>> columns;
    FieldBounds bounds;
  };
  const std::vector<Case> cases = {
      {"curve", {{RecordGrid::Facility, kFacCurveCol}, {RecordGrid::CurveOverride, 3}}, kCurveBounds},
      {"image", {{RecordGrid::Facility, kFacImageCol}, {RecordGrid::ImageOverride, 3}}, kImageBounds},
      {"radius", {{RecordGrid::Facility, kFacRadiusCol}, {RecordGrid::Sector, kSecRadiusCol}}, kRadiusBounds},
      {"strength",
       {{RecordGrid::Sister, kSisStrength1Col}, {RecordGrid::Sister, kSisStrength2Col}},
       kSisterStrengthBounds},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    for (double v : {k.bounds.min + 0.01, k.bounds.max, k.bounds.max + 0.01}) {
      for (const auto& [grid, c] : k.columns) {
        EXPECT_EQ(CheckColumnEntry(s, grid, c, Text(v)).ok(), k.bounds.Holds(v)) << v << " in column " << c;
      }
    }
  }
}

}  // namespace
}  // namespace tavri
