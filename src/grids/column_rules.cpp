/*
 * Decides what a grid column may hold and what follows when it is written. Facility and sector
 * columns draw their rules from their own column tables and FieldFacts, the other grids from the
 * tables here. Typed text goes through CheckColumnEntry and ready numbers through
 * ColumnValueRefusal; both reach NumberRefusal, so a number is refused in the same words by either
 * way. A block of edits is first checked whole by CheckColumnEdits, and ApplyColumnEdit writes it
 * when nothing is refused, then calls ColumnWritten for each column to clear staleness flags and
 * copy dependent cells. RecordFieldChanged does the matching work for a value put straight into
 * the model.
 */
#include "grids/column_rules.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <unordered_map>

#include "base/clipboard_fields.h"
#include "base/grouped_number.h"
#include "base/number_format.h"
#include "base/numeric_text.h"
#include "base/sheet.h"
#include "base/ui.h"
#include "calc/pce.h"
#include "grids/add_grid_rows.h"
#include "grids/adjust_dot_value.h"
#include "grids/barrier_grid.h"
#include "grids/cell_checks.h"
#include "grids/fac_columns.h"
#include "grids/facility_grid.h"
#include "grids/forecast_grid.h"
#include "grids/grid_cells.h"
#include "grids/group_grids.h"
#include "grids/input_grids.h"
#include "grids/override_grid.h"
#include "grids/sec_columns.h"
#include "grids/sector_grid.h"
#include "grids/site_grid.h"
#include "grids/sister_grid.h"
#include "grids/survey_grid.h"
#include "model/lifestyle.h"
#include "model/field_facts.h"
#include "session/model_kind.h"
#include "session/session.h"

namespace tavri {

namespace {

bool Facility(RecordGrid grid) { return grid == RecordGrid::Facility; }
// The two grids described by column tables of their own; the others are looked up with
// FindColumnRule.
bool Record(RecordGrid grid) { return grid == RecordGrid::Facility || grid == RecordGrid::Sector; }

using F = ColumnFormat;
using G = RecordGrid;

constexpr ColumnChange kNothing{};

// A smaller grid's column over a record field: its bounds, whole-number fact, empty entry, key and
// change are the field's.
constexpr GridColumnRule OnField(GridColumnRule rule, const FieldFacts& f) {
  rule.format = rule.format.WithFacts(f);
  rule.required = !f.mayBeEmpty;
  rule.key = f.key;
  rule.change = f.change;
  // The rule keeps the address of the facts, so they must be constants that live as long as the
  // tables do.
  rule.facts = &f;
  return rule;
}

constexpr F kTwo = F::Number(2, false);
// The coordinate formats cannot be fixed in a constant table because their decimals belong to the
// session; RuleCellFormat puts them in.
constexpr F kLongitude = F::Following(F::Rule::Longitude);
constexpr F kLatitude = F::Following(F::Rule::Latitude);
constexpr F kKeyText = F::Text(kSheetTextLimit);

// The columns of the smaller grids. A barrier or a sister pair moves the distances once its store
// takes the rows; an override the pull; the survey, group, site and forecast grids feed no
// staleness flag (their stores and the commands that read them work from the records).
constexpr std::array<GridColumnRule, 31> kGridColumnRules{{
    OnField({.grid = G::Barrier, .first = kBarKeyCol, .last = kBarKeyCol, .format = kTwo}, kBarrierFacts.BarrierKey),
    OnField({.grid = G::Barrier, .first = kBarX1Col, .last = kBarSideXCol, .step = 2, .format = kLongitude},
            kBarrierFacts.Point),
    OnField({.grid = G::Barrier, .first = kBarY1Col, .last = kBarSideYCol, .step = 2, .format = kLatitude},
            kBarrierFacts.Point),
    OnField({.grid = G::Barrier, .first = kBarWeight1Col, .last = kBarWeight2Col, .format = kTwo},
            kBarrierFacts.Weight),
    OnField({.grid = G::Barrier, .first = kBarCrossCountCol, .last = kBarCrossCountCol, .format = F::Number(0, false)},
            kBarrierFacts.CrossCount),
    OnField({.grid = G::Barrier, .first = BarCrossXCol(1), .last = BarCrossXCol(10), .step = 2, .format = kLongitude},
            kBarrierFacts.Point),
    OnField({.grid = G::Barrier,
             .first = BarCrossXCol(1) + 1,
             .last = BarCrossXCol(10) + 1,
             .step = 2,
             .format = kLatitude},
            kBarrierFacts.Point),
    OnField({.grid = G::Barrier, .first = kBarCommentCol, .last = kBarCommentCol, .format = F::Text(32)},
            kBarrierFacts.Description),
    // Columns 1 and 2 are text so that they may name a group; column 3 is each grid's range.
    OnField({.grid = G::CurveOverride, .first = kOvrFacilityCol, .last = kOvrFacilityCol, .format = kKeyText},
            kOverrideFacts.FacilityKey),
    OnField({.grid = G::CurveOverride, .first = kOvrSectorCol, .last = kOvrSectorCol, .format = kKeyText},
            kOverrideFacts.SectorKey),
    OnField({.grid = G::CurveOverride, .first = kOvrValueCol, .last = kOvrValueCol, .format = kTwo},
            kOverrideFacts.CurveValue),
    OnField({.grid = G::ImageOverride, .first = kOvrFacilityCol, .last = kOvrFacilityCol, .format = kKeyText},
            kOverrideFacts.FacilityKey),
    OnField({.grid = G::ImageOverride, .first = kOvrSectorCol, .last = kOvrSectorCol, .format = kKeyText},
            kOverrideFacts.SectorKey),
    OnField({.grid = G::ImageOverride, .first = kOvrValueCol, .last = kOvrValueCol, .format = kTwo},
            kOverrideFacts.ImageValue),
    OnField({.grid = G::RadiusOverride, .first = kOvrFacilityCol, .last = kOvrFacilityCol, .format = kKeyText},
            kOverrideFacts.FacilityKey),
    OnField({.grid = G::RadiusOverride, .first = kOvrSectorCol, .last = kOvrSectorCol, .format = kKeyText},
            kOverrideFacts.SectorKey),
    OnField({.grid = G::RadiusOverride, .first = kOvrValueCol, .last = kOvrValueCol, .format = kTwo},
            kOverrideFacts.RadiusValue),
    OnField({.grid = G::Sister, .first = kSisPairCol, .last = kSisPairCol, .format = kTwo}, kSisterFacts.PairKey),
    OnField({.grid = G::Sister, .first = kSisFacility1Col, .last = kSisFacility2Col, .format = kTwo},
            kSisterFacts.FacilityKey),
    OnField({.grid = G::Sister, .first = kSisStrength1Col, .last = kSisStrength2Col, .format = kTwo},
            kSisterFacts.Strength),
    OnField({.grid = G::Survey, .first = kCorrSectorCol, .last = kCorrSectorCol, .format = kTwo},
            kSurveyFacts.SectorKey),
    OnField({.grid = G::Survey, .first = kCorrCustomersCol, .last = kCorrCustomersCol, .format = F::Number(0, false)},
            kSurveyFacts.Customers),
    OnField({.grid = G::Survey, .first = kCorrAvgPurchaseCol, .last = kCorrAvgPurchaseCol, .format = kTwo},
            kSurveyFacts.AvgPurchase),
    // The total is the survey report's; an emptied one would show nothing the model holds.
    OnField({.grid = G::Survey, .first = kCorrTotalCol, .last = kCorrTotalCol, .format = kTwo},
            kSurveyFacts.TotalPurchases),
    // The site grid's and the group grids' texts keep the formats their set-ups give them row by row.
    {.grid = G::SiteEvaluation,
     .first = kSiteValueCol,
     .last = kSiteValueCol,
     .format = F::Following(F::Rule::SheetDefault),
     .required = false,
     .change = kNothing},
    {.grid = G::FacilityGroup,
     .first = kGroupTextCol,
     .last = kGroupTextCol,
     .format = F::Following(F::Rule::SheetDefault),
     .required = false,
     .change = kNothing},
    {.grid = G::SectorGroup,
     .first = kGroupTextCol,
     .last = kGroupTextCol,
     .format = F::Following(F::Rule::SheetDefault),
     .required = false,
     .change = kNothing},
    OnField({.grid = G::Forecast, .first = kFcstNameCol, .last = kFcstNameCol, .format = F::Text(18)},
            kForecastFacts.Name),
    OnField({.grid = G::Forecast, .first = kFcstFormatCol, .last = kFcstFormatCol, .format = F::Number(0, false)},
            kForecastFacts.ReportFormat),
    OnField({.grid = G::Forecast, .first = kFcstYearsCol, .last = kFcstYearsCol, .format = F::Number(0, false)},
            kForecastFacts.Years),
    OnField({.grid = G::Forecast, .first = FcstQuarterCol(1), .last = FcstEndCol(10), .format = F::Number(4, false)},
            kForecastFacts.Factor),
}};

// The forecast's two code columns after its factors.
constexpr std::array<GridColumnRule, 2> kForecastCodeRules{{
    OnField({.grid = G::Forecast, .first = kFcstMethodCol, .last = kFcstMethodCol, .format = F::Number(0, false)},
            kForecastFacts.CalcMethod),
    OnField({.grid = G::Forecast, .first = kFcstTrendCol, .last = kFcstTrendCol, .format = F::Number(0, false)},
            kForecastFacts.ShowPopTrend),
}};

std::string SmallGridHeading(const Session& s, RecordGrid grid, int c) {
  switch (grid) {
    case G::Barrier: return std::string(BarHeading(c));
    case G::CurveOverride: return OvrHeading(s, kTabCurveOverrides, c);
    case G::ImageOverride: return OvrHeading(s, kTabImageOverrides, c);
    case G::RadiusOverride: return OvrHeading(s, kTabRadiusOverrides, c);
    case G::Sister: return std::string(SisHeading(c));
    case G::Survey: return std::string(CorrHeading(c));
    case G::Forecast: return FcstHeading(c);
    // The site and group grids have no headings here, so a message about them would start with an
    // empty heading.
    default: return {};
  }
}

// The refusal of a key entry by its rule.
std::optional<std::string> KeyRefusal(const Session& s, KeyRule key, std::string_view text) {
  switch (key) {
    case KeyRule::None: return std::nullopt;
    // The last argument means sector in KeyEntryRefusal but facility in OverrideKeyRefusal, so the
    // same true stands for opposite kinds in the cases below.
    case KeyRule::Facility: return KeyEntryRefusal(s, text, false);
    case KeyRule::Sector: return KeyEntryRefusal(s, text, true);
    case KeyRule::FacilityOrGroup: return OverrideKeyRefusal(s, text, true);
    case KeyRule::SectorOrGroup: return OverrideKeyRefusal(s, text, false);
  }
  return std::nullopt;
}

// A scale other than 10 counts as 5, so the rating columns have one of two ranges whatever the
// header holds.
int16_t RatingsScaleOf(const ModelHeader& h) { return h.RatingsScale == 10 ? 10 : 5; }

// The first and second lifestyle characters of a weight column, or nothing for another column.
std::optional<std::pair<int, int>> WeightSegment(const Session& s, int c) {
  const SegmentPair d = s.model.Lifestyle.LifestyleDims;
  // Weight columns follow the fixed ones, one for each pair of lifestyle characters. Dimensions
  // below 1 mean there are none, and the test also keeps the division below from dividing by zero.
  if (c <= kFacFixedCols || d.first < 1 || d.second < 1 || c > kFacFixedCols + d.first * d.second) return std::nullopt;
  // The second character runs fastest. With dimensions 3 and 4 the sixth weight column has k = 5,
  // which gives first 5 / 4 + 1 = 2 and second 5 % 4 + 1 = 2.
  const int k = c - kFacFixedCols - 1;
  return std::pair<int, int>{k / d.second + 1, k % d.second + 1};
}

// The column whose area is the facility's size.
int SizeSourceCol(const Session& s) {
  const int16_t basis = s.model.Header.SizeBasis;
  // A basis other than 0 or 1 gives 0, which is no column, so then no area drives the size.
  return basis == 1 ? kFacSalesAreaCol : basis == 0 ? kFacTotalAreaCol : 0;
}

// A field's change as it applies in the session's mode and size basis to column c.
ColumnChange ChangeIn(const Session& s, const FieldFacts& f, int c) {
  // Where the condition does not hold an empty change comes back, and MarkColumnChanged then
  // leaves the flags alone.
  switch (f.when) {
    case ChangeWhen::Always: return f.change;
    case ChangeWhen::InTactics: return IsTactics(s.run) ? f.change : ColumnChange{};
    case ChangeWhen::AsSizeBasis: return c == SizeSourceCol(s) ? f.change : ColumnChange{};
  }
  return f.change;
}

// Whether a zero in column c is refused where the store's checks are made.
bool ZeroRefusedAtStore(const Session& s, const FieldFacts& f, int c) {
  switch (f.zero) {
    case ZeroRule::AtStore: return true;
    case ZeroRule::AtStoreInTactics: return IsTactics(s.run);
    // The store's size column: the total area in basis 0, else the sales area.
    case ZeroRule::AtStoreAsSize: return c == (s.model.Header.SizeBasis == 0 ? kFacTotalAreaCol : kFacSalesAreaCol);
    case ZeroRule::Taken:
    case ZeroRule::Refused: return false;  // a PCE is refused at every door, by NumberRefusal
  }
  return false;
}

// Writes a bound of a range for a message, grouped when the column's format is grouped, with the
// zeros a fixed picture adds taken off again: 1,000.50 becomes 1,000.5 and 99,999.00 becomes
// 99,999.
std::string LimitText(double v, const CellFormat& f) {
  if (!f.separator) return GeneralNumber(v);
  std::string t =
      FormatPicture(v, f.decimals > 0 ? "#,##0." + std::string(static_cast<size_t>(f.decimals), '0') : "#,##0");
  // Zeros are cut only behind a decimal point; without this test 1,000 would shrink to 1.
  if (t.find('.') != std::string::npos) {
    while (!t.empty() && t.back() == '0') t.pop_back();
    if (!t.empty() && t.back() == '.') t.pop_back();
  }
  return t;
}

}  // namespace

// Gives the words for a zero that the store's checks turn down, or nothing when the column may
// hold zero in the present mode and size basis. The smaller grids have no such rule.
std::optional<std::string> StoreZeroRefusal(const Session& s, RecordGrid grid, int c) {
  if (!Record(grid)) return std::nullopt;
  const FieldFacts* f = ColumnFieldFacts(grid, c);
  if (!f || !ZeroRefusedAtStore(s, *f, c)) return std::nullopt;
  const VocabularyWords& w = s.run.Vocabulary;
  // The coordinates are tested ahead of the switch because their columns depend on the grid, while
  // the cases of the switch are facility columns.
  if (c == (Facility(grid) ? kFacLatitudeCol : kSecLatitudeCol)) return "zero latitude is not allowed - please change";
  if (c == (Facility(grid) ? kFacLongitudeCol : kSecLongitudeCol))
    return "zero longitude is not allowed - please change";
  switch (c) {
    case kFacDrawCol: return "Zero " + w.DrawWordLower + " is not allowed - please change";
    case kFacCurveCol: return "Zero " + w.CurveWordLower + " is not allowed - please change";
    case kFacImageCol: return "zero " + w.ImageWordLower + " is not allowed in tactics - please change";
    default: return "zero size is not allowed - please change";
  }
}

namespace {

// The refusal of a number already read for column c.
std::optional<std::string> NumberRefusal(const Session& s, RecordGrid grid, int c, const CellFormat& f, double v,
                                         std::string_view entry, CheckAt at) {
  // The column's range and whole-number rule come first, so the zero rules below see a number the
  // format takes.
  if (f.kind != CellKind::CheckBox && !f.Admits(v)) {
    return RefusalText(ColumnHeadingOf(s, grid, c), f, entry);
  }
  // An emptied PCE is refused like a zero one.
  const FieldFacts* facts = ColumnFieldFacts(grid, c);
  // Put as a negation so that a value that is not a number, for which each comparison is false, is
  // refused as well.
  if (facts && facts->zero == ZeroRule::Refused && !(v > kZeroFloor))
    return s.run.Vocabulary.PceWord + " cannot be zero";
  // Zero is judged here when the value is bound for the model; in a check at the cell it passes
  // and is left to the store.
  if (at == CheckAt::Model && v == 0) return StoreZeroRefusal(s, grid, c);
  return std::nullopt;
}

}  // namespace

// Links a sheet's name to its rule set. The match is exact, capitals included, and an unlisted
// name gives nothing, so a new grid with column rules needs its name added here.
std::optional<RecordGrid> RuleGridOf(std::string_view sheetName) {
  static constexpr std::array<std::pair<std::string_view, RecordGrid>, 12> kNames{{
      {"spfacil1", G::Facility},
      {"spsector1", G::Sector},
      {"spbarr", G::Barrier},
      {"spCurOvr", G::CurveOverride},
      {"spImgOvr", G::ImageOverride},
      {"spRadOvr", G::RadiusOverride},
      {"spSister", G::Sister},
      {"spcorr", G::Survey},
      {"spSite", G::SiteEvaluation},
      {"spfacgrp", G::FacilityGroup},
      {"spsecgrp", G::SectorGroup},
      {"spForecast", G::Forecast},
  }};
  for (const auto& [name, grid] : kNames) {
    if (name == sheetName) return grid;
  }
  return std::nullopt;
}

// Finds the rule that covers a column, or null. The facility and sector grids have no entry in
// these tables and so give null for each column.
const GridColumnRule* FindColumnRule(RecordGrid grid, int c) {
  auto find = [&](const auto& rules) -> const GridColumnRule* {
    for (const GridColumnRule& rule : rules) {
      // The step lets two rules share one stretch of columns: with first 5 and step 2 a rule takes
      // 5, 7 and 9, and column 6 is left for the rule that starts there. The first match wins, so
      // overlapping rules would depend on their order in the table.
      if (rule.grid == grid && c >= rule.first && c <= rule.last && (c - rule.first) % rule.step == 0) return &rule;
    }
    return nullptr;
  };
  if (const GridColumnRule* rule = find(kGridColumnRules)) return rule;
  return find(kForecastCodeRules);
}

// Turns a table rule into the format a cell gets. Coordinates take theirs whole from
// LongitudeFormat and LatitudeFormat; the rule's own format and its required mark apply to the
// other columns.
CellFormat RuleCellFormat(const GridColumnRule& rule, int coordDecimals) {
  switch (rule.format.rule) {
    case ColumnFormat::Rule::Longitude: return LongitudeFormat(coordDecimals);
    case ColumnFormat::Rule::Latitude: return LatitudeFormat(coordDecimals);
    default: break;
  }
  const CellFormat f = rule.format.Cell();
  return rule.required ? RequiredNumber(f) : f;
}

void WriteColumnFormats(RecordGrid grid, Sheet& g, int coordDecimals) {
  for (int c = 1; c <= g.ColCount(); ++c) {
    const GridColumnRule* rule = FindColumnRule(grid, c);
    // A column without a rule, or one that follows the sheet's default, keeps the format its
    // set-up gave it.
    if (!rule || rule->format.rule == ColumnFormat::Rule::SheetDefault) continue;
    g.SetFormat(Block::Cols(c, c), RuleCellFormat(*rule, coordDecimals));
  }
}

// The facts behind a column, or null where it has none. All columns past the facility grid's fixed
// ones share the lifestyle weight's facts, without a look at the lifestyle dimensions;
// ColumnCellFormat checks those through WeightSegment.
const FieldFacts* ColumnFieldFacts(RecordGrid grid, int c) {
  switch (grid) {
    case G::Facility:
      if (c > kFacFixedCols) return &kFacilityFacts.LifestyleWeight;
      // Columns count from 1 and the table from 0.
      return c >= 1 ? kFacColumns[static_cast<size_t>(c - 1)].facts : nullptr;
    case G::Sector: return c >= 1 && c <= kSecCols ? SecColumnAt(c).facts : nullptr;
    default: {
      const GridColumnRule* rule = FindColumnRule(grid, c);
      return rule ? rule->facts : nullptr;
    }
  }
}

// What a change of the column makes stale. For the smaller grids the table alone settles it; for
// facilities and sectors the session's mode and size basis may cancel it.
ColumnChange ColumnChangeOf(const Session& s, RecordGrid grid, int c) {
  if (!Record(grid)) {
    const GridColumnRule* rule = FindColumnRule(grid, c);
    return rule ? rule->change : ColumnChange{};
  }
  const FieldFacts* f = ColumnFieldFacts(grid, c);
  return f ? ChangeIn(s, *f, c) : ColumnChange{};
}

void MarkColumnChanged(Session& s, RecordGrid grid, int c) {
  const ColumnChange ch = ColumnChangeOf(s, grid, c);
  // A change marked atStore counts when the store takes the rows, so an edit of the cell leaves
  // the flags as they are.
  if (ch.atStore) return;
  CalcState& calc = s.calc;
  // The conditional picks which of the two flags is assigned. The rows flag is raised, while the
  // Calculated flags below are lowered; none of those is ever set true here, so marking a column
  // twice does no harm.
  if (ch.rows && Record(grid)) (Facility(grid) ? s.grid.FacRowsChanged : s.grid.SecRowsChanged) = true;
  if (ch.distances) calc.DistancesCalculated = false;
  if (ch.pull) calc.PullCalculated = false;
  if (ch.market) calc.MarketCalculated = false;
  if (ch.curPop) calc.CurPopCalculated = false;
}

// Ratings run from 0 to the scale and may not be left empty. The scale is used as given, so it
// should come through RatingsScaleOf, which allows 5 or 10.
CellFormat RatingCellFormat(int16_t ratingsScale) {
  return RequiredNumber(CellFormat::Number(0, false, 0, ratingsScale));
}

CellFormat WeightCellFormat() {
  return ColumnFormat::Number(0, false).WithFacts(kFacilityFacts.LifestyleWeight).Cell();
}

// The format that entries in the column are judged by. Nothing means the column has no format of
// its own or does not exist, and CheckColumnEntry then lets the text through without a number
// check.
std::optional<CellFormat> ColumnCellFormat(const Session& s, RecordGrid grid, int c) {
  const int decimals = s.run.CoordDecimals;
  if (!Record(grid)) {
    const GridColumnRule* rule = FindColumnRule(grid, c);
    if (!rule || rule->format.rule == ColumnFormat::Rule::SheetDefault) return std::nullopt;
    return RuleCellFormat(*rule, decimals);
  }
  if (Facility(grid)) {
    if (c > kFacFixedCols) {
      // An empty weight is the even weight of 100.
      if (WeightSegment(s, c)) return WeightCellFormat();
      return std::nullopt;
    }
    if (c < 1) return std::nullopt;
    // Safe to index because columns below 1 and above the fixed ones have returned already, one
    // place down as the table starts at 0.
    const FacColumn& col = kFacColumns[static_cast<size_t>(c - 1)];
    switch (col.format.rule) {
      case ColumnFormat::Rule::Longitude: return LongitudeFormat(decimals);
      case ColumnFormat::Rule::Latitude: return LatitudeFormat(decimals);
      case ColumnFormat::Rule::Rating: return RatingCellFormat(RatingsScaleOf(s.model.Header));
      // An empty entry is allowed where the facts say so; a column without facts is treated as
      // required.
      default: return col.facts && col.facts->mayBeEmpty ? col.format.Cell() : RequiredNumber(col.format.Cell());
    }
  }
  if (c < 1 || c > kSecCols) return std::nullopt;
  const SecColumn& col = SecColumnAt(c);
  switch (col.format.rule) {
    case ColumnFormat::Rule::Longitude: return LongitudeFormat(decimals);
    case ColumnFormat::Rule::Latitude: return LatitudeFormat(decimals);
    case ColumnFormat::Rule::SheetDefault: return std::nullopt;  // the index column keeps the sheet's own kind
    default: return col.facts && col.facts->mayBeEmpty ? col.format.Cell() : RequiredNumber(col.format.Cell());
  }
}

// The heading as the grid shows it, following the vocabulary, the units and the lifestyle scheme
// of the model. A column out of range gives an empty text, which also keeps the table lookups
// within bounds.
std::string ColumnHeadingText(const Session& s, RecordGrid grid, int c) {
  const ModelHeader& h = s.model.Header;
  const VocabularyWords& w = s.run.Vocabulary;
  if (!Record(grid)) return SmallGridHeading(s, grid, c);
  if (Facility(grid)) {
    // Tried before the range test, because weight columns lie beyond the fixed ones and would be
    // turned away by it.
    if (const auto seg = WeightSegment(s, c)) return MakeLifestyleCode(s.model.Lifestyle, seg->first, seg->second);
    if (c < 1 || c > kFacFixedCols) return {};
    switch (c) {
      case kFacObsPerAreaCol:
      case kFacCalcPerAreaCol:
      case kFacSizeCol: return FacAreaHeading(h.AreaUnit, c);
      case kFacDrawCol: return w.DrawWordLower;
      case kFacImageCol: return w.ImageWordLower;
      case kFacCurveCol: return w.CurveWordLower;
      case kFacRankCol: return h.VocabularySet == 2 ? "f-rank" : "i-rank";
      case kFacIpaCol: return h.VocabularySet == 2 ? "FPA" : "IPA";
      default: break;
    }
    if (c >= kFacRating1Col && c <= kFacRating5Col) return FacRatingHeading(h.RatingsKind, c - kFacRating1Col);
    return std::string(kFacColumns[static_cast<size_t>(c - 1)].heading);
  }
  if (c < 1 || c > kSecCols) return {};
  // Vocabulary set 1 speaks of float; the other sets speak of noise.
  const bool first = h.VocabularySet == 1;
  // The population headings are counted from 0, starting at the base population column.
  if (c >= kSecBasePopCol && c <= kSecThirdPopCol) return SecPopHeadings(s)[static_cast<size_t>(c - kSecBasePopCol)];
  if (c > kSecLifestyleCol)
    return grid_cells::CellTextOf(s.model.ExtraSecColNames[static_cast<size_t>(c - kSecLifestyleCol)]);
  switch (c) {
    case kSecPceCol: return w.PceWord;
    case kSecFloatCol: return first ? "Float %" : "noise %";
    case kSecFixedFloatCol: return first ? "fix flt" : "fix ns";
    case kSecFloatAmountCol: return first ? "Float amt" : "noise amt";
    case kSecAreaCol: return SecAreaHeading(h.DistanceUnit);
    default: return std::string(SecColumnAt(c).heading);
  }
}

std::string ColumnHeadingOf(const Session& s, RecordGrid grid, int c) { return Trim(ColumnHeadingText(s, grid, c)); }

// Words a refusal from the heading and the range. For a column of whole numbers from 0 to 100,
// "abc" must be a number, 150 is out of range and 2.5 must be a whole number.
std::string RefusalText(std::string_view heading, const CellFormat& f, std::string_view entry) {
  if (f.kind == CellKind::CheckBox) return Trim(heading) + " must be 1 (ticked) or 0 (not ticked)";
  const std::string range = "(" + LimitText(f.min, f) + " to " + LimitText(f.max, f) + ")";
  const std::string h = Trim(heading);
  const std::optional<double> number = entry.empty() ? std::nullopt : ParseGroupedNumber(entry);
  if (!number) return h + " must be a number " + range;
  // A number inside the bounds that the format still does not admit can fail just on its fraction,
  // which is how the two wordings are told apart.
  const bool inRange = *number >= f.min && *number <= f.max;
  return h + (inRange && !f.Admits(*number) ? " must be a whole number " : " is out of range ") + range;
}

// Puts the entry in quotes before its refusal, or the words A blank for an empty one, which would
// otherwise show as a bare pair of quotes.
std::string TypedRefusal(std::string_view text, std::string_view refusal) {
  const std::string named = text.empty() ? std::string("A blank") : "\"" + std::string(text) + "\"";
  return named + ": " + std::string(refusal);
}

std::string ImportFieldRefusal(std::string_view file, std::string_view where, std::string_view value,
                               std::string_view refusal) {
  // A refusal the system words with a blank at its end ends at its last word.
  return std::string(file) + ", " + std::string(where) + ": " + TypedRefusal(value, Trim(refusal)) + ".";
}

// Judges one entry as text and returns what the cell should take, the number read from it and any
// refusal. The order matters: lifestyle codes have a check of their own, keys are refused in their
// own words, and what remains is held to the column's format.
ColumnEntry CheckColumnEntry(const Session& s, RecordGrid grid, int c, std::string_view text, CheckAt at) {
  ColumnEntry e;
  e.text = std::string(text);
  if (grid == G::Sector && c == kSecLifestyleCol) {
    const LifestyleCodeCheck code = CheckLifestyleCode(s, text);
    // An accepted code is returned in the form the scheme gives it, a refused one as it was typed,
    // so that the message can quote it.
    e.text = code.message.empty() ? code.cell : std::string(text);
    e.refusal = code.message;
    return e;
  }
  const GridColumnRule* rule = Record(grid) ? nullptr : FindColumnRule(grid, c);
  // A key column says itself what an entry naming no record is, letters and an empty one too.
  if (rule && rule->key != KeyRule::None) {
    e.refusal = KeyRefusal(s, rule->key, text).value_or("");
    // A key that names a record goes on to the format check below, since it must also be a number
    // the column takes.
    if (!e.ok()) return e;
  }
  const std::optional<CellFormat> f = ColumnCellFormat(s, grid, c);
  if (!f || !f->IsNumeric()) {
    // Text that is too long is cut to the column's length, not refused.
    if (f && f->kind == CellKind::Text) e.text = std::string(TextCellCut(text, f->maxLength));
    return e;
  }
  if (text.empty() && !f->required) return e;  // an empty weight
  e.number = CellNumberOf(text);
  if (!e.number) {
    e.refusal = RefusalText(ColumnHeadingOf(s, grid, c), *f, text);
    // Tells the caller that the words come from the column's heading and range and not from a key
    // or zero rule.
    e.columnWords = true;
    return e;
  }
  if (std::optional<std::string> no = NumberRefusal(s, grid, c, *f, *e.number, text, at)) {
    e.refusal = *no;
    // NumberRefusal does not say which of its checks failed, so the format is asked again to tell
    // a range refusal from a zero one.
    e.columnWords = f->kind != CellKind::CheckBox && !f->Admits(*e.number);
  }
  return e;
}

// The check for a value that is already a number, as an import has it. Key rules are not applied
// here, and a column without a numeric format refuses nothing.
std::optional<std::string> ColumnValueRefusal(const Session& s, RecordGrid grid, int c, double value, CheckAt at) {
  const std::optional<CellFormat> f = ColumnCellFormat(s, grid, c);
  if (!f || !f->IsNumeric()) return std::nullopt;
  return NumberRefusal(s, grid, c, *f, value, GeneralNumber(value), at);
}

std::optional<std::string> FirstFieldRefusal(const Session& s, RecordGrid grid,
                                             const std::vector<std::pair<int, double>>& fields, std::string_view file,
                                             std::string_view where) {
  // The fields are taken in the caller's order and the first refusal ends the search, so the
  // message names one field even when several are wrong.
  for (const auto& [col, value] : fields) {
    if (const std::optional<std::string> no = ColumnValueRefusal(s, grid, col, value, CheckAt::Model))
      return ImportFieldRefusal(file, where, RefusedValueText(s, grid, col, value, CheckAt::Model), *no);
  }
  return std::nullopt;
}

// Carries the value twice: the text for the entry check and the messages, and the number for the
// write, so that digits the text form drops are not lost from the cell.
CellEdit NumberEdit(int c, int r, double value) { return CellEdit{c, r, GeneralNumber(value), value}; }

namespace {

// The last edit of the block for each cell of the columns a row's cross-column facts read (the
// areas and the key), found once: an import's block has an edit of them for each of thousands of
// rows, which a search of the block for each would make a pass per row.
class LastEdits {
 public:
  LastEdits(const std::vector<CellEdit>& edits, std::initializer_list<int> cols) : edits_(edits) {
    for (size_t k = 0; k < edits.size(); ++k) {
      // A later edit of the same cell replaces the earlier one, just as the later write would win
      // in ApplyColumnEdit.
      if (std::find(cols.begin(), cols.end(), edits[k].c) != cols.end()) last_[Cell(edits[k].c, edits[k].r)] = k;
    }
  }
  // The number cell (c, r) holds with the block's edits in it.
  std::optional<double> Number(const Sheet& g, int c, int r) const {
    const auto it = last_.find(Cell(c, r));
    // A cell the block leaves alone counts with what the sheet holds now.
    if (it == last_.end()) return g.Number(c, r);
    const CellEdit& e = edits_[it->second];
    return e.number ? e.number : CellNumberOf(e.text);
  }

 private:
  // Packs column and row into one map key, the column in the upper 32 bits and the row in the
  // lower. The cast to unsigned keeps a negative row from spilling into the column's half.
  static int64_t Cell(int c, int r) { return (static_cast<int64_t>(c) << 32) | static_cast<uint32_t>(r); }
  // Held by reference, so the block must outlive this object and stay unchanged meanwhile.
  const std::vector<CellEdit>& edits_;
  std::unordered_map<int64_t, size_t> last_;
};

// The key of a facility row as its messages name it: the block's own where it gives the row one
// (a row an import adds).
std::string FacilityKeyText(const Sheet& g, const LastEdits& edits, int r) {
  if (const std::optional<double> key = edits.Number(g, kFacKeyCol, r)) return GeneralNumber(static_cast<float>(*key));
  // Without a readable key the row is named by whatever its key cell shows.
  return Trim(g.DisplayText(kFacKeyCol, r));
}

bool ProgramsCell(const Sheet& g, int c, int r) { return g.IsLocked(c, r) || g.HasFormula(c, r); }

// An edit may leave the verdict on a lifestyle code to the sector store; on another column the
// mark has no effect.
bool StoreJudges(RecordGrid grid, const CellEdit& e) {
  return e.storeJudges && grid == G::Sector && e.c == kSecLifestyleCol;
}

}  // namespace

// Checks a whole block without writing a cell. The answer describes the first refused edit and
// counts the refusals and the cells judged; nothing comes back when all of them pass. Edits are
// judged in the block's order.
std::optional<EditRefusal> CheckColumnEdits(const Session& s, RecordGrid grid, const Sheet& g,
                                            const std::vector<CellEdit>& edits) {
  EditRefusal out;
  auto refuse = [&](const CellEdit& e, std::string words, bool columnWords) {
    // Later refusals are counted but do not replace the first one's cell and words.
    if (++out.refused > 1) return;
    out.c = e.c;
    out.r = e.r;
    out.entry = e.text;
    out.words = std::move(words);
    out.columnWords = columnWords;
  };
  // Only the facility grid has a check across columns, so the other grids are given an empty
  // column list and an empty map.
  const LastEdits last =
      grid == G::Facility ? LastEdits(edits, {kFacSalesAreaCol, kFacTotalAreaCol, kFacKeyCol}) : LastEdits(edits, {});
  for (const CellEdit& e : edits) {
    // What the program fills or locks keeps its value: a block that would change it is refused.
    if (ProgramsCell(g, e.c, e.r)) {
      // A block may lie across locked or formula cells as long as it repeats what they show; such
      // cells are not counted.
      if (Trim(e.text) == Trim(g.DisplayText(e.c, e.r))) continue;
      ++out.cells;
      refuse(e, ColumnHeadingOf(s, grid, e.c) + " is worked out by the program and cannot be changed", false);
      continue;
    }
    ++out.cells;
    const ColumnEntry entry = CheckColumnEntry(s, grid, e.c, e.text);
    if (!entry.ok() && !StoreJudges(grid, e)) {
      refuse(e, entry.refusal, entry.columnWords);
      continue;
    }
    // The cell's own format may be narrower than its column's (a row the grid formats apart):
    // what the cell would not take is refused here, never left out by the write.
    const CellFormat cell = g.Format(e.c, e.r);
    if (cell.IsNumeric() && !Trim(e.text).empty()) {
      // The edit's own number goes first, then the one read from the text. ApplyColumnEdit chooses
      // in the same order, and has to, or it could meet a value that was never checked here.
      const std::optional<double> number = e.number ? e.number : entry.number ? entry.number : CellNumberOf(e.text);
      if (!number || !cell.Admits(*number)) {
        refuse(e, RefusalText(ColumnHeadingOf(s, grid, e.c), cell, e.text), true);
        continue;
      }
    }
    if (grid == G::Facility && (e.c == kFacSalesAreaCol || e.c == kFacTotalAreaCol)) {
      // Both areas are read with the block's edits in them, so the row is judged as it will end
      // up. Raising sales from 500 to 900 and total from 600 to 1000 in one block passes, although
      // 900 is above the old total.
      const std::optional<double> sales = last.Number(g, kFacSalesAreaCol, e.r);
      const std::optional<double> total = last.Number(g, kFacTotalAreaCol, e.r);
      // Without a number for both areas there is nothing to compare.
      if (!sales || !total) continue;
      if (std::optional<std::string> no = AreasRefusal(FacilityKeyText(g, last, e.r), *sales, *total))
        refuse(e, *no, false);
    }
  }
  if (out.refused == 0) return std::nullopt;
  return out;
}

// Writes a block whole or not at all: a refusal returns before the first cell is touched. After
// the writes the dependent columns and staleness flags are brought up to date one column at a
// time.
std::optional<EditRefusal> ApplyColumnEdit(Session& s, RecordGrid grid, Sheet& g, const std::vector<CellEdit>& edits) {
  if (std::optional<EditRefusal> no = CheckColumnEdits(s, grid, g, edits)) return no;
  std::vector<std::pair<int, int>> written;  // column, row
  for (const CellEdit& e : edits) {
    // The check has let these through just because they repeat the shown value, so leaving them
    // out loses nothing.
    if (ProgramsCell(g, e.c, e.r)) continue;
    const CellFormat f = g.Format(e.c, e.r);
    // Checked again for its result, not its verdict: the text may have been cut, or put into the
    // form of the lifestyle scheme.
    const ColumnEntry entry = CheckColumnEntry(s, grid, e.c, e.text);
    switch (f.kind) {
      case CellKind::StaticText:
      // These cells are left unwritten and out of the list, so they cause no follow-up either.
      case CellKind::Picture: continue;
      case CellKind::Text:
        if (entry.text.empty()) {
          g.ClearCell(e.c, e.r);
        } else {
          g.SetText(e.c, e.r, std::string(TextCellCut(entry.text, f.maxLength)));
        }
        break;
      case CellKind::Number:
      case CellKind::Currency:
      case CellKind::CheckBox: {
        const std::optional<double> number = e.number ? e.number : entry.number ? entry.number : CellNumberOf(e.text);
        // An empty entry clears the cell and does not write a zero.
        if (Trim(e.text).empty()) {
          g.ClearCell(e.c, e.r);
        } else if (number && f.Admits(*number)) {
          g.SetNumber(e.c, e.r, *number);
        } else {
          // CheckColumnEdits refused every value the cell does not take.
          throw std::logic_error("ApplyColumnEdit: an unchecked value for cell " + std::to_string(e.c) + "," +
                                 std::to_string(e.r));
        }
        break;
      }
    }
    written.emplace_back(e.c, e.r);
  }
  s.run.GridChanged = true;
  // Sorting by column and then row brings each column's edits together with the lowest row first.
  // Edits at column 3 row 8, column 5 row 2 and column 3 row 4 become one call for column 3, rows
  // 4 to 8, and one for column 5, row 2.
  std::sort(written.begin(), written.end());
  for (size_t k = 0; k < written.size();) {
    const int c = written[k].first;
    int r1 = written[k].second;
    int r2 = r1;
    // This inner loop is what moves k on; rows between the first and last edit fall within the
    // span although they were not written.
    for (; k < written.size() && written[k].first == c; ++k) r2 = std::max(r2, written[k].second);
    // The whole size column, as the pull reads it.
    if (grid == G::Facility) {
      r1 = 1;
      r2 = g.RowCount();
    }
    ColumnWritten(s, grid, g, c, r1, r2);
  }
  return std::nullopt;
}

namespace {

EditRefusal NoRowsToAdd() {
  EditRefusal no;
  no.words = "rows can be added only to a record grid";
  return no;
}

// Appends `added` rows to a record grid, each as the grid's new row.
void AddRows(const Session& s, RecordGrid grid, Sheet& g, int added) {
  // Taken before the row count grows, so that just the new rows are set up and the existing ones
  // keep their cells.
  const int first = g.RowCount() + 1;
  g.SetRowCount(g.RowCount() + added);
  for (int r = first; r <= g.RowCount(); ++r) {
    if (grid == G::Facility)
      InitFacRow(s, g, r);
    else
      InitSecRow(s, g, r);
  }
}

}  // namespace

std::optional<EditRefusal> CheckRowsAddedEdit(const Session& s, RecordGrid grid, Sheet& g, int added,
                                              const std::vector<CellEdit>& edits) {
  // Adding no rows is allowed and leaves a plain check of the edits; a negative count or another
  // grid is refused before the sheet is touched.
  if (!Record(grid) || added < 0) return NoRowsToAdd();
  const int rows = g.RowCount();
  // The rows are really added for the time of the check, because the edits may name them and are
  // judged by their formats, locks and formulas.
  AddRows(s, grid, g, added);
  std::optional<EditRefusal> no = CheckColumnEdits(s, grid, g, edits);
  // The trial rows are taken off whatever the verdict, so the sheet has its old row count again
  // when the caller gets the answer.
  g.SetRowCount(rows);
  return no;
}

std::optional<EditRefusal> ApplyRowsAddedEdit(Session& s, RecordGrid grid, Sheet& g, int added,
                                              const std::vector<CellEdit>& edits) {
  if (!Record(grid) || added < 0) return NoRowsToAdd();
  const int rows = g.RowCount();
  AddRows(s, grid, g, added);
  if (std::optional<EditRefusal> no = ApplyColumnEdit(s, grid, g, edits)) {
    // ApplyColumnEdit has written nothing when it refuses, so dropping the new rows is enough to
    // undo the whole step.
    g.SetRowCount(rows);
    return no;
  }
  // Marked once the edits have gone in, so a refused block leaves no trace of added rows in the
  // session.
  if (added > 0) MarkGridRowsAdded(s, Facility(grid) ? "spfacil1" : "spsector1");
  return std::nullopt;
}

std::string RefusedValueText(const Session& s, RecordGrid grid, int c, double value, CheckAt at) {
  const std::optional<CellFormat> f = ColumnCellFormat(s, grid, c);
  // The column's own test goes along with the value and its decimals, so that the text can be
  // chosen with the refusal in view; a column without a format uses 2 decimals.
  return RefusedNumberText(value, f ? f->decimals : 2,
                           [&](double v) { return ColumnValueRefusal(s, grid, c, v, at).has_value(); });
}

// Copies a column into the one that repeats it: the area named by the size basis into the
// facility's size, and outside tactics a sector's base population into its current one. With basis
// 1, a sales area of 450 in row 3 puts 450 into the size cell of row 3. Text is copied as text and
// an empty cell empties its partner, so the two never differ in kind.
void KeepCellsInStep(const Session& s, RecordGrid grid, Sheet& g, int c, int r1, int r2) {
  if (!Record(grid)) return;
  int to = 0;
  if (Facility(grid) && c == SizeSourceCol(s)) to = kFacSizeCol;
  if (!Facility(grid) && c == kSecBasePopCol && !IsTactics(s.run)) to = kSecCurPopCol;
  // A sheet too narrow to have both columns is left alone.
  if (to == 0 || g.ColCount() < std::max(c, to)) return;
  // The span is held to the sheet's rows, so a caller may pass a wider one.
  for (int r = std::max(r1, 1); r <= std::min(r2, g.RowCount()); ++r) {
    const CellValue v = g.Value(c, r);
    if (v.type == ValueType::Number) {
      g.SetNumber(to, r, v.number);
    } else if (v.type == ValueType::Text) {
      const std::string text(v.text);  // the view into the sheet ends with the next write
      g.SetText(to, r, text);
    } else {
      g.ClearCell(to, r);
    }
  }
  if (Facility(grid)) {
    g.FitColWidth(kFacSizeCol);
    g.FitColWidth(c);
  }
}

// Puts a decimal point into a tract number typed as bare digits. Ten digits keep one decimal and
// eleven keep two: 1234567890 becomes 123456789 and 12345678901 becomes 123456789.01. Text with
// another character in it, or with fewer than ten digits, comes back unchanged.
TractEntry CensusTractEntry(std::string_view text) {
  TractEntry t{std::string(text), false};
  const bool digits =
      !text.empty() && std::all_of(text.begin(), text.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
  if (!digits || text.size() < 10) return t;
  // Digits past the eleventh are dropped, and the mark lets the caller say so.
  t.cut = text.size() > 11;
  const std::string_view kept = text.substr(0, std::min<size_t>(text.size(), 11));
  const std::optional<double> v = ParseNumber(kept);
  if (v) t.text = GeneralNumber(*v / (kept.size() == 10 ? 10.0 : 100.0));
  return t;
}

std::optional<std::string> AreasRefusal(std::string_view facilityKey, double salesArea, double totalArea) {
  // Both areas must be above zero to be compared, so a missing one passes, and equal areas are
  // allowed. Sales of 1200 against a total of 1000 is refused.
  if (!(salesArea > 0 && totalArea > 0 && salesArea > totalArea)) return std::nullopt;
  return "Facility " + std::string(facilityKey) + " has a sales area greater than the total area - error";
}

// To be called once the cells hold their new values, since KeepCellsInStep copies what it finds in
// the sheet.
void ColumnWritten(Session& s, RecordGrid grid, Sheet& g, int c, int r1, int r2) {
  MarkColumnChanged(s, grid, c);
  KeepCellsInStep(s, grid, g, c, r1, r2);
}

// The counterpart of ColumnWritten for a value set in the model and not in a cell. The index is
// that of the record, from 1. The flags are marked even when the index is out of range; only the
// dependent fields are then left alone.
void RecordFieldChanged(Session& s, RecordGrid grid, int c, size_t index) {
  MarkColumnChanged(s, grid, c);
  if (!Record(grid)) return;
  Model& m = s.model;
  if (Facility(grid)) {
    // FacilitySize is an array beside the records, so the index is held to the length of both. A
    // change to the area that is not the size basis leaves the size as it was.
    if (c != SizeSourceCol(s) || index < 1 || index > m.Facilities.size() || index > m.FacilitySize.size()) return;
    const FacilityRec& f = m.Facilities[index];
    m.FacilitySize[index] = static_cast<float>(c == kFacSalesAreaCol ? f.SalesArea : f.TotalArea);
    return;
  }
  if (index < 1 || index > m.Sectors.size()) return;
  SectorRec& r = m.Sectors[index];
  if (IsTactics(s.run)) {
    // As the sector store does: a sector without a base PCE takes it from the new PCE.
    if (c == kSecPceCol && r.BasePce == 0) DeflateSecPCE(m, static_cast<int>(index));
    return;
  }
  // Outside tactics the base and current figures move together, but not all in one direction: the
  // base population sets the current one, while the PCE and the float set their bases.
  if (c == kSecBasePopCol) r.CurrentPop = r.BasePop;
  if (c == kSecPceCol) r.BasePce = r.Pce;
  if (c == kSecFloatCol) r.BaseFloatPct = r.FloatPct;
}

std::vector<NewDraw> NewDrawsOfRows(const Sheet& g, const std::vector<int>& rows) {
  std::vector<NewDraw> draws;
  for (int r : rows) {
    const std::optional<int32_t> key = TypedKey(g, kFacKeyCol, r);
    // A row without a readable key cannot be matched to a survey and is left out; a row with a key
    // but no draw counts as a draw of 0.
    if (!key) continue;
    draws.push_back({*key, static_cast<float>(g.Number(kFacDrawCol, r).value_or(0))});
  }
  return draws;
}

// Asks once for all the changed draws whether their surveys should be rescaled, and runs
// AdjustDotValue on each after a yes. Nothing is asked when no draw belongs to a surveyed
// facility.
void OfferSurveyRescale(Session& s, Sheet* spcorr, Ui& ui, const std::vector<NewDraw>& draws) {
  Model& m = s.model;
  if (m.Header.SurveyCount <= 0) return;
  // The header's count is held to the array's real length before it is used as an index.
  const size_t surveys = std::min(static_cast<size_t>(m.Header.SurveyCount), m.Surveys.size());
  // The first survey of each facility, in the order the draws came.
  std::vector<std::pair<int32_t, float>> found;
  for (const NewDraw& d : draws) {
    for (size_t ic = 1; ic <= surveys; ++ic) {
      if (m.Surveys[ic].FacilityKey != d.facilityKey) continue;
      // Compares survey numbers, not facility keys. When a key comes twice, the second finds the
      // same survey and is dropped, so the first draw is the one used and a survey is not rescaled
      // twice.
      const auto same = [&](const auto& f) { return f.first == static_cast<int32_t>(ic); };
      if (std::none_of(found.begin(), found.end(), same)) found.emplace_back(static_cast<int32_t>(ic), d.draw);
      break;
    }
  }
  if (found.empty()) return;
  const Answer a =
      ui.MsgBox("Would you like the survey data dot value to be recalcuated for the new draw?", MsgButtons::YesNo);
  if (a != Answer::Yes) return;
  // Where the caller has no survey grid, AdjustDotValue gets this empty sheet to work on.
  Sheet scratch;
  for (auto [ic, draw] : found) AdjustDotValue(s, spcorr ? *spcorr : scratch, ui, ic, draw);
}

}  // namespace tavri
