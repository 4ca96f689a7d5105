#include "grids/column_rules.h"

#include <algorithm>
#include <array>

#include "base/grouped_number.h"
#include "base/number_format.h"
#include "base/clipboard_fields.h"
#include "base/codec.h"
#include "base/sheet.h"
#include "base/ui.h"
#include "calc/pce.h"
#include "grids/adjust_dot_value.h"
#include "grids/cell_checks.h"
#include "grids/fac_columns.h"
#include "grids/facility_grid.h"
#include "grids/grid_cells.h"
#include "grids/input_grids.h"
#include "grids/sec_columns.h"
#include "grids/sector_grid.h"
#include "model/lifestyle.h"
#include "session/model_kind.h"
#include "session/session.h"

namespace tavri {

namespace {

bool Facility(RecordGrid grid) { return grid == RecordGrid::Facility; }

int16_t RatingsScaleOf(const ModelHeader& h) { return h.RatingsScale == 10 ? 10 : 5; }

// The first and second lifestyle characters of a weight column, or nothing for another column.
std::optional<std::pair<int, int>> WeightSegment(const Session& s, int c) {
  const SegmentPair d = s.model.Lifestyle.LifestyleDims;
  if (c <= kFacFixedCols || d.first < 1 || d.second < 1 || c > kFacFixedCols + d.first * d.second) return std::nullopt;
  const int k = c - kFacFixedCols - 1;
  return std::pair<int, int>{k / d.second + 1, k % d.second + 1};
}

// The column whose area is the facility's size.
int SizeSourceCol(const Session& s) {
  const int16_t basis = s.model.Header.SizeBasis;
  return basis == 1 ? kFacSalesAreaCol : basis == 0 ? kFacTotalAreaCol : 0;
}

ColumnChange FacilityChange(const Session& s, int c) {
  ColumnChange ch;
  // The size is the program's, from the area of the size basis, and the pull reads it.
  if (c == kFacSizeCol) ch.pull = true;
  if (IsComputedFacColumn(c)) return ch;
  switch (c) {
    case kFacKeyCol: ch.rows = ch.distances = ch.pull = true; break;
    case kFacDrawCol:
      ch.market = true;
      ch.asksSurvey = true;
      break;
    case kFacImageCol:
    case kFacCurveCol:
    case kFacRadiusCol: ch.pull = true; break;
    case kFacLongitudeCol:
    case kFacLatitudeCol: ch.distances = true; break;
    // Closing a facility by its flag is the Close/Open command's change: the sister barriers, the
    // total pull and the market all count open facilities only.
    case kFacClosedCol: ch.distances = ch.pull = ch.market = true; break;
    default:
      if (c == SizeSourceCol(s) || c > kFacFixedCols) ch.pull = true;
      break;
  }
  return ch;
}

ColumnChange SectorChange(const Session& s, int c) {
  ColumnChange ch;
  if (IsComputedSecColumn(c)) return ch;
  const bool tactics = IsTactics(s.run);
  switch (c) {
    case kSecKeyCol: ch.rows = ch.distances = true; break;
    // The current population is the base population in Balance and follows all four in Tactics.
    case kSecBasePopCol: ch.market = ch.curPop = true; break;
    case kSecSecondPopCol:
    case kSecThirdPopCol:
    case kSecPopLimitCol: ch.market = ch.curPop = tactics; break;
    case kSecPceCol:
    case kSecFloatCol: ch.market = true; break;
    case kSecRadiusCol:
    case kSecLifestyleCol: ch.pull = true; break;
    case kSecLongitudeCol:
    case kSecLatitudeCol: ch.distances = true; break;
    default: break;
  }
  return ch;
}

std::string LimitText(double v, const CellFormat& f) {
  if (!f.separator) return GeneralNumber(v);
  std::string t =
      FormatPicture(v, f.decimals > 0 ? "#,##0." + std::string(static_cast<size_t>(f.decimals), '0') : "#,##0");
  if (t.find('.') != std::string::npos) {
    while (!t.empty() && t.back() == '0') t.pop_back();
    if (!t.empty() && t.back() == '.') t.pop_back();
  }
  return t;
}

// The store's refusal of a zero in column c, where it has one.
std::optional<std::string> StoreZeroRefusal(const Session& s, RecordGrid grid, int c) {
  const VocabularyWords& w = s.run.Vocabulary;
  if (c == (Facility(grid) ? kFacLatitudeCol : kSecLatitudeCol)) return "zero latitude is not allowed - please change";
  if (c == (Facility(grid) ? kFacLongitudeCol : kSecLongitudeCol))
    return "zero longitude is not allowed - please change";
  if (!Facility(grid)) return std::nullopt;
  if (c == kFacDrawCol) return "Zero " + w.DrawWordLower + " is not allowed - please change";
  if (c == kFacCurveCol) return "Zero " + w.CurveWordLower + " is not allowed - please change";
  if (c == kFacImageCol && IsTactics(s.run))
    return "zero " + w.ImageWordLower + " is not allowed in tactics - please change";
  if (c == SizeSourceCol(s)) return "zero size is not allowed - please change";
  return std::nullopt;
}

// The refusal of a number already read for column c.
std::optional<std::string> NumberRefusal(const Session& s, RecordGrid grid, int c, const CellFormat& f, double v,
                                         std::string_view entry, CheckAt at) {
  if (f.kind != CellKind::CheckBox && !f.Admits(v)) {
    return RefusalText(ColumnHeadingOf(s, grid, c), f, entry);
  }
  // An emptied PCE is refused like a zero one.
  if (!Facility(grid) && c == kSecPceCol && !(v > 0.0001)) return s.run.Vocabulary.PceWord + " cannot be zero";
  if (at == CheckAt::Model && v == 0) return StoreZeroRefusal(s, grid, c);
  return std::nullopt;
}

}  // namespace

ColumnChange ColumnChangeOf(const Session& s, RecordGrid grid, int c) {
  return Facility(grid) ? FacilityChange(s, c) : SectorChange(s, c);
}

void MarkColumnChanged(Session& s, RecordGrid grid, int c) {
  const ColumnChange ch = ColumnChangeOf(s, grid, c);
  CalcState& calc = s.calc;
  if (ch.rows) (Facility(grid) ? s.grid.FacRowsChanged : s.grid.SecRowsChanged) = true;
  if (ch.distances) calc.DistancesCalculated = false;
  if (ch.pull) calc.PullCalculated = false;
  if (ch.market) calc.MarketCalculated = false;
  if (ch.curPop) calc.CurPopCalculated = false;
}

CellFormat RatingCellFormat(int16_t ratingsScale) {
  return RequiredNumber(CellFormat::Number(0, false, 0, ratingsScale));
}

std::optional<CellFormat> ColumnCellFormat(const Session& s, RecordGrid grid, int c) {
  const int decimals = s.run.CoordDecimals;
  if (Facility(grid)) {
    if (c > kFacFixedCols) {
      // An empty weight is the even weight of 100.
      if (WeightSegment(s, c)) return CellFormat::Number(0, false, 1, 300);
      return std::nullopt;
    }
    if (c < 1) return std::nullopt;
    const FacColumn& col = kFacColumns[static_cast<size_t>(c - 1)];
    switch (col.format.rule) {
      case ColumnFormat::Rule::Longitude: return LongitudeFormat(decimals);
      case ColumnFormat::Rule::Latitude: return LatitudeFormat(decimals);
      case ColumnFormat::Rule::Rating: return RatingCellFormat(RatingsScaleOf(s.model.Header));
      default: return RequiredNumber(col.format.Cell());
    }
  }
  if (c < 1 || c > kSecCols) return std::nullopt;
  const SecColumn& col = SecColumnAt(c);
  switch (col.format.rule) {
    case ColumnFormat::Rule::Longitude: return LongitudeFormat(decimals);
    case ColumnFormat::Rule::Latitude: return LatitudeFormat(decimals);
    case ColumnFormat::Rule::SheetDefault: return std::nullopt;  // the index column keeps the sheet's own kind
    default: return RequiredNumber(col.format.Cell());
  }
}

std::string ColumnHeadingText(const Session& s, RecordGrid grid, int c) {
  const ModelHeader& h = s.model.Header;
  const VocabularyWords& w = s.run.Vocabulary;
  if (Facility(grid)) {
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
  const bool first = h.VocabularySet == 1;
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

std::string RefusalText(std::string_view heading, const CellFormat& f, std::string_view entry) {
  const std::string range = "(" + LimitText(f.min, f) + " to " + LimitText(f.max, f) + ")";
  const std::string h = Trim(heading);
  const std::optional<double> number = entry.empty() ? std::nullopt : ParseGroupedNumber(entry);
  if (!number) return h + " must be a number " + range;
  const bool inRange = *number >= f.min && *number <= f.max;
  return h + (inRange && !f.Admits(*number) ? " must be a whole number " : " is out of range ") + range;
}

std::string TypedRefusal(std::string_view text, std::string_view refusal) {
  const std::string named = text.empty() ? std::string("A blank") : "\"" + std::string(text) + "\"";
  return named + ": " + std::string(refusal);
}

ColumnEntry CheckColumnEntry(const Session& s, RecordGrid grid, int c, std::string_view text, CheckAt at) {
  ColumnEntry e;
  e.text = std::string(text);
  if (!Facility(grid) && c == kSecLifestyleCol) {
    const LifestyleCodeCheck code = CheckLifestyleCode(s, text);
    e.text = code.message.empty() ? code.cell : std::string(text);
    e.refusal = code.message;
    return e;
  }
  const std::optional<CellFormat> f = ColumnCellFormat(s, grid, c);
  if (!f || !f->IsNumeric()) {
    if (f && f->kind == CellKind::Text) e.text = std::string(TextCellCut(text, f->maxLength));
    return e;
  }
  if (text.empty() && !f->required) return e;  // an empty weight
  e.number = CellNumberOf(text);
  if (!e.number) {
    e.refusal = RefusalText(ColumnHeadingOf(s, grid, c), *f, text);
    return e;
  }
  if (std::optional<std::string> no = NumberRefusal(s, grid, c, *f, *e.number, text, at)) e.refusal = *no;
  return e;
}

std::optional<std::string> ColumnValueRefusal(const Session& s, RecordGrid grid, int c, double value, CheckAt at) {
  const std::optional<CellFormat> f = ColumnCellFormat(s, grid, c);
  if (!f || !f->IsNumeric()) return std::nullopt;
  return NumberRefusal(s, grid, c, *f, value, GeneralNumber(value), at);
}

void KeepCellsInStep(const Session& s, RecordGrid grid, Sheet& g, int c, int r1, int r2) {
  int to = 0;
  if (Facility(grid) && c == SizeSourceCol(s)) to = kFacSizeCol;
  if (!Facility(grid) && c == kSecBasePopCol && !IsTactics(s.run)) to = kSecCurPopCol;
  if (to == 0 || g.ColCount() < std::max(c, to)) return;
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

void RecordFieldChanged(Session& s, RecordGrid grid, int c, size_t index) {
  MarkColumnChanged(s, grid, c);
  Model& m = s.model;
  if (Facility(grid)) {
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
  if (c == kSecBasePopCol) r.CurrentPop = r.BasePop;
  if (c == kSecPceCol) r.BasePce = r.Pce;
  if (c == kSecFloatCol) r.BaseFloatPct = r.FloatPct;
}

std::vector<NewDraw> NewDrawsOfRows(const Sheet& g, const std::vector<int>& rows) {
  std::vector<NewDraw> draws;
  for (int r : rows) {
    const std::optional<int32_t> key = TypedKey(g, kFacKeyCol, r);
    if (!key) continue;
    draws.push_back({*key, static_cast<float>(g.Number(kFacDrawCol, r).value_or(0))});
  }
  return draws;
}

void OfferSurveyRescale(Session& s, Sheet* spcorr, Ui& ui, const std::vector<NewDraw>& draws) {
  Model& m = s.model;
  if (m.Header.SurveyCount <= 0) return;
  const size_t surveys = std::min(static_cast<size_t>(m.Header.SurveyCount), m.Surveys.size());
  // The first survey of each facility, in the order the draws came.
  std::vector<std::pair<int32_t, float>> found;
  for (const NewDraw& d : draws) {
    for (size_t ic = 1; ic <= surveys; ++ic) {
      if (m.Surveys[ic].FacilityKey != d.facilityKey) continue;
      const auto same = [&](const auto& f) { return f.first == static_cast<int32_t>(ic); };
      if (std::none_of(found.begin(), found.end(), same)) found.emplace_back(static_cast<int32_t>(ic), d.draw);
      break;
    }
  }
  if (found.empty()) return;
  const Answer a =
      ui.MsgBox("Would you like the survey data dot value to be recalcuated for the new draw?", MsgButtons::YesNo);
  if (a != Answer::Yes) return;
  Sheet scratch;
  for (auto [ic, draw] : found) AdjustDotValue(s, spcorr ? *spcorr : scratch, ui, ic, draw);
}

}  // namespace tavri
