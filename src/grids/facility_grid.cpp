/*
 * Fills a sheet with one row per facility and writes an edited sheet back into the parallel,
 * 1-based facility arrays of the model. Loading goes through WriteFacRow, which also repairs a few
 * bad values, and ends with colouring. Storing runs in a fixed order: sort by key, check every
 * row, make room, read all rows into buffers, write the arrays, renumber the index column, then
 * derive sister-pair data from the result. The sorted state is shared between FacColumnSorted in
 * the run flags and FacGroupRows in the grid flags, so code that reorders rows must keep both in
 * step before it recolours.
 */
#include "grids/facility_grid.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "base/notice.h"
#include "base/number_format.h"
#include "base/numeric_text.h"
#include "base/sheet.h"
#include "base/ui.h"
#include "grids/column_rules.h"
#include "grids/fac_calc_cols.h"
#include "grids/grid_cells.h"
#include "grids/input_grids.h"
#include "model/field_bounds.h"
#include "session/model_kind.h"
#include "session/session.h"

namespace tavri {

using namespace grid_cells;

namespace {

constexpr Rgb kComputedBand{255, 210, 210};
constexpr Rgb kLightBand{255, 235, 235};
constexpr Rgb kIpaGrey{222, 222, 222};
constexpr Rgb kQxcGrey{230, 230, 230};
constexpr Rgb kClosedBack{230, 230, 230};
constexpr Rgb kClosedText{150, 150, 150};
constexpr Rgb kHighlight{255, 255, 0};
constexpr Rgb kGroupKey{210, 255, 255};

// A typed image replaces the stored one only when it moves by more than this.
constexpr double kImageTolerance = 0.009;

// Every setting other than 10 counts as a five-point scale, so an unset or odd value still gives
// WriteFacRow a usable cap: with a setting of 0, an interior condition of 7 is cut to 5.
int16_t EffectiveRatingsScale(const ModelHeader& h) { return h.RatingsScale == 10 ? 10 : 5; }

void PaintBand(Sheet& g, ColumnBand band, Rgb colour) {
  for (const FacColumn& col : kFacColumns) {
    if (col.band == band) g.SetBackColor(Block::Cols(col.col, col.col), colour);
  }
}

// The computed bands, then the light ones.
void PaintBands(Sheet& g) {
  PaintBand(g, ColumnBand::Computed, kComputedBand);
  PaintBand(g, ColumnBand::Light, kLightBand);
}

// Rows the facility routines may use: the facility count, held to the arrays that every row reads.
size_t FacilityRows(const Model& m) {
  const size_t arrays = std::min({m.Facilities.size(), m.FacilityTexts.size(), m.FacilitySize.size(),
                                  m.CrossStreet.size(), m.ClosedFlag.size(), m.SisterMember.size()});
  // The count is tested before the cast because a negative one would turn into a huge size_t and
  // let the array lengths decide alone.
  return m.Header.FacilityCount < 1 ? 0 : std::min(static_cast<size_t>(m.Header.FacilityCount), arrays);
}

// The lifestyle scheme's two dimensions, held between 0 and what the weight array has. A scheme of
// 6 by 3 over an array of 4 by 3 gives 4 by 3, and a negative dimension gives 0, so the loops over
// the weights do not run. Loading, storing and checking share these limits and so visit the same
// weights.
SegmentPair WeightDims(const Model& m) {
  const LifestyleWeightArray& w = m.LifestyleWeights;
  const SegmentPair d = m.Lifestyle.LifestyleDims;
  return {static_cast<int16_t>(std::min<size_t>(std::max<int16_t>(d.first, 0), w.firstCount())),
          static_cast<int16_t>(std::min<size_t>(std::max<int16_t>(d.second, 0), w.secondCount()))};
}

// The IPA text as the whole number column 12 shows, or nothing when it reads as no number a
// 32-bit count can hold.
std::optional<int32_t> IpaWhole(const FixedText<6>& text) {
  const std::optional<double> v = ParseNumber(CellTextOf(text));
  if (!v) return std::nullopt;
  // Halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
  const double whole = RoundHalfEven(*v);
  // The range is tested before the cast, since converting a double that an int32_t cannot hold is
  // undefined. The negated form also turns away a NaN, which fails both comparisons.
  if (!(whole >= INT32_MIN && whole <= INT32_MAX)) return std::nullopt;
  return static_cast<int32_t>(whole);
}

// A facility without observed volume has no image to calibrate: a person sets it.
bool ImageOpenInBalance(double observedVolume) { return observedVolume < 0.1f; }

// Row `row` from facility f, repairing f's out-of-range values in the model on the way.
void WriteFacRow(Session& s, Sheet& g, int row, size_t f) {
  Model& m = s.model;
  const int cols = g.ColCount();
  // Both writers skip columns the sheet does not have, so a grid narrower than the full layout can
  // still be filled.
  auto num = [&](int c, double v) {
    if (c <= cols) g.SetNumber(c, row, v);
  };
  auto txt = [&](int c, const std::string& v) {
    if (c <= cols) g.SetText(c, row, v);
  };
  FacilityRec& rec = m.Facilities[f];
  const FacilityText& t = m.FacilityTexts[f];

  // The repairs first: the cells show the values the model is left with.
  if (!(rec.DrawPct >= 1)) rec.DrawPct = 1;
  const int16_t scale = EffectiveRatingsScale(m.Header);
  if (rec.InteriorCondition > scale) rec.InteriorCondition = scale;
  if (rec.StoreClass == 0) rec.StoreClass = 1;

  // Columns with a writer in the table are filled here. Those that need a second array, a
  // converted value or a rule of their own follow one by one.
  for (const FacColumn& col : kFacColumns) {
    if (col.field.write && col.col <= cols) col.field.write(g, col.col, row, col.scale, rec, t);
  }
  // Keys are whole hundredths in the model and decimals in the grid: 1234 shows as 12.34.
  num(kFacKeyCol, rec.MapKey / 100.0);
  num(kFacSizeCol, m.FacilitySize[f]);
  if (kFacImageCol <= cols)
    g.SetLocked(Block::Cell(kFacImageCol, row), IsBalance(s.run) && !ImageOpenInBalance(rec.ObservedVolume));
  // Rank, IPA and difference are shown together or all as 0. With an IPA text of 12 and a rank of
  // 5 the difference is 7; it is worked out in double so that an IPA near the int32_t limits
  // cannot overflow.
  if (const std::optional<int32_t> ipa = IpaWhole(rec.IpaRankText)) {
    num(kFacRankCol, rec.ImageRank);
    num(kFacIpaCol, *ipa);
    num(kFacIpaDiffCol, static_cast<double>(*ipa) - rec.ImageRank);
  } else {
    num(kFacRankCol, 0);
    num(kFacIpaCol, 0);
    num(kFacIpaDiffCol, 0);
  }
  txt(kFacCrossStreetCol, Trim(CellTextOf(m.CrossStreet[f])));
  txt(kFacCommentCol, CellTextOf(FacilityComment(rec)));
  num(kFacClosedCol, m.ClosedFlag[f] ? -1 : 0);
  num(kFacIndexCol, static_cast<double>(f));

  const SegmentPair dims = WeightDims(m);
  // A facility beyond the weight array has no weights to show or repair, and everything else in
  // its row is already written by now.
  if (f > m.LifestyleWeights.facilities()) return;
  for (int a = 1; a <= dims.first; ++a) {
    for (int b = 1; b <= dims.second; ++b) {
      // Taken by reference, so the repair of a zero changes the model and not just the cell.
      int16_t& w = m.LifestyleWeights(static_cast<size_t>(a), static_cast<size_t>(b), f);
      if (w == 0) w = 100;
      num(FacilityWeightColumn(m.Lifestyle, a, b), w);
    }
  }
}

// Sorts rows 1 to the row count by key; returns the index each row holds (0 for a row without
// one the arrays can hold). The index column is renumbered only once the records are written in
// this order: a refused store leaves every row naming its record.
std::vector<size_t> SortByKey(const Session& s, Sheet& g, int n) {
  const int rows = g.RowCount();
  if (rows >= 2) g.SortRows(1, rows, SortKey{kFacKeyCol, true});
  return ReadRowSources(g, kFacIndexCol, static_cast<size_t>(n), s.model.Facilities.size());
}

// The facility of every row, read from the grid into fresh records.
struct FacRowData {
  FacilityRec rec;
  FacilityText text;
  FixedText<kCrossStreetWidth> cross;
  float size = 0;
  bool closed = false;
  // The calculated volume is carried over from the source record's slot and not read from the
  // cell, so it follows the facility when its row number changes.
  float volume = 0;
};

// Expects d to hold the source record already, or fresh defaults for a row without one. Only
// fields that have a cell are overwritten; the others pass through to the store unchanged.
void ReadFacRow(const Sheet& g, int r, FacRowData& d) {
  FacilityRec& rec = d.rec;
  FacilityText& t = d.text;
  // Kept before the column readers run, because the comparison after them needs the image as it
  // was. With 1.004 stored, a cell read as 1.00 is 0.004 away and leaves 1.004 in place, while
  // 1.02 is 0.016 away and replaces it.
  const float storedImage = rec.Image;
  for (const FacColumn& col : kFacColumns) {
    if (col.field.read) col.field.read(g, col.col, r, col.scale, rec, t);
  }
  // The cell shows two decimals of an image that may hold more: a retyped image within that
  // rounding keeps the stored one.
  if (std::fabs(static_cast<double>(rec.Image) - storedImage) <= kImageTolerance) rec.Image = storedImage;
  rec.MapKey = MapKey(g, kFacKeyCol, r);
  d.size = Float(g, kFacSizeCol, r);
  rec.ImageRank = Whole16(g, kFacRankCol, r);
  std::string ipa = Text(g, kFacIpaCol, r);
  // Thousands separators would use up the six characters of the stored text: "12,345" is kept as
  // "12345".
  ipa.erase(std::remove(ipa.begin(), ipa.end(), ','), ipa.end());
  rec.IpaRankText.set(ipa);
  d.cross.set(Text(g, kFacCrossStreetCol, r));
  // Works on the text just put into d.cross, so it has to follow that line.
  SplitCrossStreet(d.cross, rec);
  SetFacilityComment(rec, Text(g, kFacCommentCol, r));
  // Any number but 0 means closed, which covers both the -1 a load writes and the 1 InitFacRow
  // gives a new Tactics row.
  d.closed = Number(g, kFacClosedCol, r) != 0;
}

// The facility store's check of the cells: the first failing cell, with its message, or nothing when every row passes.
struct Rejection {
  int col = 0;
  int row = 0;
  std::string message;
  // Chooses whether Reject moves to the cell before the message box or after it; the area rule
  // asks for after.
  bool activateAfterMessage = false;
};

// Needs the rows sorted by key, because a duplicate is looked for only in the row above. The whole
// grid is searched for duplicates first, so a duplicate in row 9 is reported ahead of a zero in
// row 1. Nothing is changed here, which lets StoreFacGrid give up without undoing anything.
std::optional<Rejection> CheckFacRows(const Session& s, const Sheet& g, int n) {
  for (int r = 2; r <= n; ++r) {
    // Compares the keys as displayed, so two keys that look alike to the user count as the same.
    // For equal keys in rows 3 and 4 the rejection points at row 4.
    if (g.DisplayText(kFacKeyCol, r) == g.DisplayText(kFacKeyCol, r - 1)) {
      return Rejection{kFacKeyCol, r, "duplicate facility number - please change"};
    }
  }
  // Only the area that the size basis uses is tested for zero; the other one is still covered by
  // the cross-column rule below.
  const int sizeCol = s.model.Header.SizeBasis == 0 ? kFacTotalAreaCol : kFacSalesAreaCol;
  for (int r = 1; r <= n; ++r) {
    // The zeros the columns refuse at the model, in the order the store names them.
    for (int col : {kFacLatitudeCol, kFacLongitudeCol, kFacDrawCol, kFacCurveCol, kFacImageCol, sizeCol}) {
      // A zero alone is no failure: the row is rejected only when StoreZeroRefusal has a message
      // for that column under the current settings.
      if (!CountsAsZero(g, col, r)) continue;
      if (std::optional<std::string> no = StoreZeroRefusal(s, RecordGrid::Facility, col)) return Rejection{col, r, *no};
    }
    // The row's cross-column rule, as every door asks it.
    if (std::optional<std::string> no =
            AreasRefusal(g.DisplayText(kFacKeyCol, r), Number(g, kFacSalesAreaCol, r), Number(g, kFacTotalAreaCol, r)))
      return Rejection{kFacTotalAreaCol, r, *no, true};
  }
  return std::nullopt;
}

// Leaves the user at the failing cell. The model is untouched at this point, but the grid stays in
// key order with its index column still naming the old records, so the next store can trace each
// row again.
void Reject(Session& s, Sheet& g, GridTabs& tabs, Ui& ui, const Rejection& bad) {
  s.grid.StoreRefused = true;
  tabs.ShowTab(kTabFacilities);
  if (!bad.activateAfterMessage) g.SetActiveCell(bad.col, bad.row);
  ui.MsgBox(bad.message);
  if (bad.activateAfterMessage) g.SetActiveCell(bad.col, bad.row);
  // The moves raise the grid's leave-cell event, whose handler clears the flag.
  s.grid.StoreRefused = true;
  g.GiveFocus();
  s.run.AbortFlag = true;
}

// Needs the model arrays to have room for n rows, which is why StoreFacGrid calls TakeNewGridRows
// first. If rows 1 and 2 came from facilities 2 and 1, writing row 1 at once would destroy
// facility 1 before row 2 had picked up its unshown fields; hence one pass to read and one to
// write.
void WriteFacRows(Session& s, const Sheet& g, int n, const std::vector<size_t>& sources) {
  Model& m = s.model;
  // Refers to the very array the second pass writes, so volumes may be taken from it only in the
  // first pass.
  const Vec1<float>& volumes = s.calc.FacilityVolume;
  const SegmentPair dims = WeightDims(m);
  const size_t segments = static_cast<size_t>(dims.first) * static_cast<size_t>(dims.second);

  // Everything is read before anything is written: a row's unshown fields come from the record
  // it was loaded from, which may be one that an earlier row is about to overwrite.
  std::vector<FacRowData> rows(static_cast<size_t>(n) + 1);
  // One flat buffer with a block of weights per row, the second dimension running fastest. With 3
  // by 2 weights a block is 6 long, so row 2 starts at 6 and its weight (2, 1) is at 8. The
  // writing loops must keep the same nesting as the reading ones.
  std::vector<int16_t> weights(static_cast<size_t>(n) * segments);
  for (int r = 1; r <= n; ++r) {
    FacRowData& d = rows[static_cast<size_t>(r)];
    // A source of 0 marks a row with no record behind it, which then starts from default values
    // and a volume of 0.
    const size_t from = sources[static_cast<size_t>(r)];
    if (from >= 1) {
      d.rec = m.Facilities[from];
      d.text = m.FacilityTexts[from];
      if (from <= volumes.size()) d.volume = volumes[from];
    }
    ReadFacRow(g, r, d);
    int16_t* w = weights.data() + static_cast<size_t>(r - 1) * segments;
    for (int a = 1; a <= dims.first; ++a) {
      for (int b = 1; b <= dims.second; ++b) {
        int16_t v = Whole16(g, FacilityWeightColumn(m.Lifestyle, a, b), r, 100);
        *w++ = v == 0 ? int16_t{100} : v;
      }
    }
  }

  for (int r = 1; r <= n; ++r) {
    const size_t f = static_cast<size_t>(r);
    FacRowData& d = rows[f];
    m.Facilities[f] = d.rec;
    m.FacilityTexts[f] = d.text;
    m.CrossStreet[f] = d.cross;
    m.FacilitySize[f] = d.size;
    m.ClosedFlag[f] = d.closed;
    // Membership is wiped for every stored row and set again by MarkSisterPairs, so that call has
    // to come after this one.
    m.SisterMember[f] = false;
    if (f <= s.calc.FacilityVolume.size()) s.calc.FacilityVolume[f] = d.volume;
    if (f <= m.LifestyleWeights.facilities()) {
      const int16_t* w = weights.data() + (f - 1) * segments;
      for (int a = 1; a <= dims.first; ++a) {
        for (int b = 1; b <= dims.second; ++b)
          m.LifestyleWeights(static_cast<size_t>(a), static_cast<size_t>(b), f) = *w++;
      }
    }
  }
}

// The sister pairs' members and the suspended markers of the sister barriers. True when a pair named a
// facility the model does not have.
bool MarkSisterPairs(Session& s, int n, GridTabs& tabs, Ui& ui) {
  Model& m = s.model;
  // The pair count is held to both arrays, since each pair reads its SisterPairs entry and writes
  // the SisterBarriers entry with the same index.
  const size_t pairs =
      m.Header.SisterPairCount < 1
          ? 0
          : std::min({static_cast<size_t>(m.Header.SisterPairCount), m.SisterPairs.size(), m.SisterBarriers.size()});
  bool invalid = false;
  // A facility list that no longer holds the pairs' keys would otherwise be a box a pair.
  RowBoxes invalidPairs(ui);
  for (size_t p = 1; p <= pairs; ++p) {
    const SisterPair& pair = m.SisterPairs[p];
    size_t first = 0;
    size_t second = 0;
    // A linear search that stops once both keys are found; 0 stands for not found, as facilities
    // are numbered from 1.
    for (size_t f = 1; f <= static_cast<size_t>(n) && (first == 0 || second == 0); ++f) {
      const int32_t key = m.Facilities[f].MapKey;
      if (first == 0 && key == pair.Facility1Key) {
        first = f;
        m.SisterMember[f] = true;
      }
      // A test of its own and not an else, so a pair that names one facility twice finds both ends
      // in the same row.
      if (second == 0 && key == pair.Facility2Key) {
        second = f;
        m.SisterMember[f] = true;
      }
    }
    if (first == 0 || second == 0) {
      invalidPairs.Show(
          Notice("Sister Pair " + MapKeyText(pair.PairKey) + " has an invalid facility. Please correct immediately"));
      s.grid.StoreRefused = true;
      tabs.ShowTab(kTabSisterPairs);
      invalid = true;
      // The barrier of an invalid pair keeps its old marker, and a facility that was found stays
      // flagged as a member. The remaining pairs are still processed.
      continue;
    }
    BarrierRec& bar = m.SisterBarriers[p];
    // The count is used as a marker here: 1 when either facility of the pair is closed, otherwise
    // 0. It is set afresh at each store, so reopening a facility lifts the suspension.
    bar.CrossCount = 0;
    if (m.ClosedFlag[first] || m.ClosedFlag[second]) bar.CrossCount = 1;
  }
  invalidPairs.Finish();
  return invalid;
}

// A closed row grey, a highlighted facility's name yellow.
void ColorFacRow(Sheet& g, int r) {
  StylePatch closed;
  closed.backColor = kClosedBack;
  closed.foreColor = kClosedText;
  if (g.DisplayText(kFacClosedCol, r) != "0") g.ApplyStyle(Block::Rows(r, r), closed);
  // Painted after the closed style, so the name of a highlighted facility stays yellow even in a
  // grey row.
  if (g.DisplayText(kFacHiLiteCol, r) != "0") g.SetBackColor(Block::Cell(kFacNameCol, r), kHighlight);
}

// Whether rows 1 to the row count show facilities 1 to the row count.
bool ShowsEntryOrder(const Sheet& g) {
  for (int r = 1; r <= g.RowCount(); ++r) {
    // An index cell without a number compares unequal to r, so a row not yet tied to a facility
    // also makes the answer false.
    if (g.Number(kFacIndexCol, r) != std::optional<double>(r)) return false;
  }
  return true;
}

// Stops at the first weight out of range, so a badly filled grid brings up one box. It only warns:
// the weights are already in the model when StoreFacGrid calls it.
void CheckLifestyleWeights(const Session& s, int n, Ui& ui) {
  const Model& m = s.model;
  const SegmentPair dims = WeightDims(m);
  const size_t facilities = std::min(static_cast<size_t>(n), m.LifestyleWeights.facilities());
  for (size_t f = 1; f <= facilities; ++f) {
    for (int a = 1; a <= dims.first; ++a) {
      for (int b = 1; b <= dims.second; ++b) {
        const int16_t w = m.LifestyleWeights(static_cast<size_t>(a), static_cast<size_t>(b), f);
        if (kLifestyleWeightBounds.Holds(w)) continue;
        ui.MsgBox("Lifestyle weight " + MakeLifestyleCode(m.Lifestyle, a, b) + " for facility " +
                  MapKeyText(m.Facilities[f].MapKey) + " is out of range (" +
                  std::to_string(static_cast<int>(kLifestyleWeightBounds.min)) + "-" +
                  std::to_string(static_cast<int>(kLifestyleWeightBounds.max)) + ")." +
                  "  Check all the facility lifestyle weights before continuing.");
        return;
      }
    }
  }
}

}  // namespace

std::string FacAreaHeading(int16_t areaUnit, int c) {
  const bool feet = areaUnit == kAreaSquareFeet;
  if (c == kFacSizeCol) return feet ? " sqft" : " sqmt";
  return feet ? "$/sqft" : "$/sqmt";
}

void SetFacAreaHeadings(Sheet& g, int16_t areaUnit) {
  for (int c : {kFacObsPerAreaCol, kFacCalcPerAreaCol, kFacSizeCol}) g.SetText(c, 0, FacAreaHeading(areaUnit, c));
}

namespace {

struct RatingKind {
  std::array<std::string_view, 5> headings;
  bool hide30;
  bool hide31;
};

// The sets are static, so the returned reference stays valid after the call. Any kind other than
// 1, 3 or 4 gets the last set, which has three headings and hides both spare columns.
const RatingKind& RatingKindOf(int16_t ratingsKind) {
  static constexpr RatingKind kGrocery{{"meat", "produce", "deli", "bakery", "Rx"}, false, false};
  static constexpr RatingKind kNaturalFood{{"meat", "produce", "deli", "bakery", "NatFd"}, false, false};
  static constexpr RatingKind kLiquor{{"beer", "wine", "liquor", "other merch", ""}, false, true};
  static constexpr RatingKind kOther{{"visibility", "accessibility", "facility", "", ""}, true, true};
  return ratingsKind == 1 ? kGrocery : ratingsKind == 3 ? kNaturalFood : ratingsKind == 4 ? kLiquor : kOther;
}

}  // namespace

std::string FacRatingHeading(int16_t ratingsKind, int i) {
  if (i < 0 || i >= 5) return {};
  return std::string(RatingKindOf(ratingsKind).headings[static_cast<size_t>(i)]);
}

void SetFacRatingHeadings(Sheet& g, int16_t ratingsKind) {
  const RatingKind& k = RatingKindOf(ratingsKind);
  for (int i = 0; i < 5; ++i) g.SetText(kFacRating1Col + i, 0, FacRatingHeading(ratingsKind, i));
  g.SetColHidden(kFacRating4Col, k.hide30);
  g.SetColHidden(kFacRating5Col, k.hide31);
}

void SetUpFacGrid(const Session& s, Sheet& g) {
  const ModelHeader& h = s.model.Header;
  // Only ever widens the sheet, so columns already added for lifestyle weights are kept.
  if (g.ColCount() < kFacFixedCols) g.SetColCount(kFacFixedCols);
  g.SetSheetFont(InputGridFont());

  g.SetColWidth(0, 5);
  for (int c = 1; c <= kFacFixedCols; ++c) g.SetText(c, 0, ColumnHeadingText(s, RecordGrid::Facility, c));
  // Comes after the general headings so that the words of the ratings kind are the ones left in
  // the five rating columns.
  SetFacRatingHeadings(g, h.RatingsKind);

  g.SetColHidden(kFacIpaDiffCol, true);
  g.SetColHidden(kFacHiLiteCol, true);

  for (int c = 1; c <= kFacFixedCols; ++c) {
    if (const std::optional<CellFormat> f = ColumnCellFormat(s, RecordGrid::Facility, c)) {
      g.SetFormat(Block::Cols(c, c), *f);
    }
  }
  g.SetBackColor(Block::Cols(kFacQxcCol, kFacQxcCol), {240, 240, 240});

  // Observed volume (C) over size (H).
  g.SetFormula(Block::Cols(kFacObsPerAreaCol, kFacObsPerAreaCol), "IF(H#,C#/H#,0)");
  g.SetColHidden(kFacClosedCol, true);
  g.SetColHidden(kFacIndexCol, true);

  PaintBands(g);
  // The set-up's shade of the IPA column differs from the one every load paints over it.
  g.SetBackColor(Block::Cols(kFacIpaCol, kFacIpaCol), {22, 222, 222});
  for (const FacColumn& col : kFacColumns) {
    if (col.locked) g.SetLocked(Block::Cols(col.col, col.col), true);
  }
  // Runs after the table's locks, so the mode has the last word on the image column.
  LockImageColumn(s, g);
}

void LockImageColumn(const Session& s, Sheet& g) {
  if (g.ColCount() < kFacImageCol) return;
  const bool balance = IsBalance(s.run);
  // The whole column is set first and single cells are opened afterwards; the other way round, the
  // column setting would cover them.
  g.SetLocked(Block::Cols(kFacImageCol, kFacImageCol), balance);
  if (!balance) return;
  for (int r = 1; r <= g.RowCount(); ++r) {
    // An empty observed volume counts as 0, so its image cell is opened.
    if (ImageOpenInBalance(g.Number(kFacObsVolCol, r).value_or(0))) g.SetLocked(Block::Cell(kFacImageCol, r), false);
  }
}

void LoadFacGrid(Session& s, Sheet& g, std::string_view order) {
  const int cols = g.ColCount();
  // Cleared at the old row count, before the resize, so no value from the former contents is left
  // in rows that stay.
  if (g.RowCount() >= 1 && cols >= 1) g.ClearValues(Block::Range(1, 1, cols, g.RowCount()));
  const size_t n = FacilityRows(s.model);
  g.SetRowCount(static_cast<int>(n));

  const bool sorted = order != "Reg" && IsRowOrder(s.model.FacilityOrder, n);
  for (size_t i = 1; i <= n; ++i) {
    const size_t f = sorted ? static_cast<size_t>(s.model.FacilityOrder[i]) : i;
    WriteFacRow(s, g, static_cast<int>(i), f);
  }
  if (n >= 1) {
    for (int c = 1; c <= cols; ++c) g.FitColWidth(c);
  }
  // The group row count survives only a sorted load whose order was usable. It has to be settled
  // before the colouring, which paints that many key cells.
  if (order != "Srt" || !sorted || s.grid.FacGroupRows <= 0) s.grid.FacGroupRows = 0;
  ColorFacGrid(s, g);
}

void LoadNewFacRow(Session& s, Sheet& g) {
  const Model& m = s.model;
  const size_t n = FacilityRows(m);
  const int had = g.RowCount();
  const int cols = g.ColCount();
  const SegmentPair dims = WeightDims(m);
  // True when the weight array does not reach the new facility, in which case WriteFacRow would
  // leave its weight cells empty.
  const bool weightsShort = dims.first > 0 && dims.second > 0 && m.LifestyleWeights.facilities() < n;
  // The single-row path holds only when the grid is exactly one row behind the model, in entry
  // order, with all fixed columns and no group colouring to undo. Anything else is loaded whole.
  if (had < 1 || n != static_cast<size_t>(had) + 1 || cols < kFacFixedCols || weightsShort ||
      (s.run.FacColumnSorted && s.grid.FacGroupRows > 0) || !ShowsEntryOrder(g)) {
    LoadFacGrid(s, g, "Reg");
    return;
  }
  // The columns a load writes; a reload empties the others: the calculated columns and the
  // weight columns of no weight in use.
  std::vector<bool> loaded(static_cast<size_t>(cols) + 1, true);
  for (int c : {kFacCalcVolCol, kFacCalcPerAreaCol, kFacTaDifCol, kFacMktShrCol, kFacPctFacVolCol}) {
    loaded[static_cast<size_t>(c)] = false;
  }
  // All columns past the fixed ones are first taken as unused, then those of the weights in force
  // are marked again.
  for (int c = kFacFixedCols + 1; c <= cols; ++c) loaded[static_cast<size_t>(c)] = false;
  for (int a = 1; a <= dims.first; ++a) {
    for (int b = 1; b <= dims.second; ++b) {
      const int c = FacilityWeightColumn(m.Lifestyle, a, b);
      if (c >= 1 && c <= cols) loaded[static_cast<size_t>(c)] = true;
    }
  }

  g.SetRowCount(had + 1);
  const int row = had + 1;
  WriteFacRow(s, g, row, n);
  for (int c = 1; c <= cols; ++c) {
    if (loaded[static_cast<size_t>(c)]) {
      // The other rows' texts are as wide as they were: only the new one may need more.
      g.SetColWidth(c, std::max(g.ColWidthAsSet(c), g.TextColWidth(c, row)));
    } else {
      // Only the older rows need clearing, as WriteFacRow puts nothing into these columns of the
      // new row.
      g.ClearValues(Block::Range(c, 1, c, had));
      g.SetColWidth(c, g.TextColWidth(c, 0));  // the heading alone is left
    }
  }
  s.grid.FacGroupRows = 0;
  ColorFacRow(g, row);
}

void InitFacRow(const Session& s, Sheet& g, int row) {
  const int rows = g.RowCount();
  const int cols = g.ColCount();
  if (row < 1 || row > rows || cols < kFacFixedCols) return;
  const bool tactics = IsTactics(s.run);

  if (tactics) {
    // The row above lends its key, or the row below when the new row is the first. After a key of
    // 12 the new row gets 12.1; ahead of it, 11.9. A key already in use is not noticed here, but
    // CheckFacRows refuses it at the next store.
    const int neighbour = row == 1 ? 2 : row - 1;
    const std::optional<double> key = neighbour <= rows ? g.Number(kFacKeyCol, neighbour) : std::nullopt;
    if (key) {
      g.SetNumber(kFacKeyCol, row, row == 1 ? *key - 0.1 : *key + 0.1);
    } else {
      g.SetText(kFacKeyCol, row, "0");
    }
  } else {
    g.SetText(kFacKeyCol, row, "0");
  }
  g.SetText(kFacNameCol, row, " ");
  g.SetText(kFacObsVolCol, row, "0");
  g.SetText(kFacCalcVolCol, row, "0");
  for (int c = kFacSizeCol; c <= kFacRating5Col; ++c) g.SetText(c, row, "0");
  for (int c = kFacHoursCol; c <= kFacLocTypeCol; ++c) g.SetText(c, row, " ");
  for (int c : {kFacAgeCol, kFacRemodelCol, kFacHiLiteCol}) g.SetText(c, row, "0");
  // The same 100 that loading and storing put in place of a zero weight.
  for (int c = kFacFixedCols + 1; c <= cols; ++c) g.SetNumber(c, row, 100);
  g.SetNumber(kFacStoreClassCol, row, s.model.Header.DefaultStoreClass);
  if (tactics) {
    g.SetText(kFacClosedCol, row, "1");
    // In Tactics a new facility starts closed, and the lock keeps the cell that way.
    g.SetLocked(Block::Cell(kFacClosedCol, row), true);
  } else {
    g.SetText(kFacClosedCol, row, "0");
  }
}

void ColorFacGrid(const Session& s, Sheet& g) {
  StylePatch plain;
  plain.backColor = kRgbWhite;
  plain.foreColor = kRgbBlack;
  g.ApplyStyle(Block::All(), plain);

  const int rows = g.RowCount();
  if (s.run.FacColumnSorted && s.grid.FacGroupRows > 0 && rows >= 1) {
    // Held to the rows present, since the group count may date from a longer grid.
    g.SetBackColor(Block::Range(kFacKeyCol, 1, kFacKeyCol, std::min<int>(s.grid.FacGroupRows, rows)), kGroupKey);
  }
  g.SetBackColor(Block::Cols(kFacQxcCol, kFacQxcCol), kQxcGrey);
  PaintBands(g);
  g.SetBackColor(Block::Cols(kFacIpaCol, kFacIpaCol), kIpaGrey);

  // Row colours go last because they must cover the column bands; painted earlier, a closed row
  // would show the bands through its grey.
  for (int r = 1; r <= rows; ++r) ColorFacRow(g, r);
}

void ResetFacSort(Session& s, Sheet& g) {
  const size_t n = std::min(FacilityRows(s.model), static_cast<size_t>(std::max(g.RowCount(), 0)));
  ReturnToEntryOrder(g, kFacKeyCol, kFacIndexCol, n);
  // Cleared before the recolouring, which would otherwise paint the group key cells again.
  s.run.FacColumnSorted = false;
  ColorFacGrid(s, g);
}

bool StoreFacGrid(Session& s, Sheet& g, Sheet& spSister, GridTabs& tabs, Ui& ui) {
  RunFlags& run = s.run;
  GridFlags& flags = s.grid;
  flags.StoreRefused = false;
  // The number of rows to store can exceed the model's facility count, so it is not safe as an
  // array bound until TakeNewGridRows has run.
  const int n = StoredGridRows(g.RowCount(), s.model.Header.FacilityCount, FacilityRows(s.model));
  bool bringBackSorted = false;

  if (n >= 1) {
    // Remembered now because the sorted flag is cleared a few lines down. Once rows have changed,
    // the old order no longer fits and the grid stays in key order.
    bringBackSorted = run.FacColumnSorted && !flags.FacRowsChanged;
    if (run.FacColumnSorted && flags.FacRowsChanged) flags.FacGroupRows = 0;
    // The sources are read after the sort, so entry r belongs to the row that will become facility
    // r.
    const std::vector<size_t> sources = SortByKey(s, g, n);
    run.FacColumnSorted = false;
    ColorFacGrid(s, g);

    if (const std::optional<Rejection> bad = CheckFacRows(s, g, n)) {
      Reject(s, g, tabs, ui, *bad);
      return false;
    }
    TakeNewGridRows(s, n, true, tabs);
    WriteFacRows(s, g, n, sources);
    // Must wait until the records are written: from here on row r really does hold facility r.
    NumberIndexColumn(g, kFacIndexCol, static_cast<size_t>(n));
  }

  // Runs on the stored result, as it looks up the new keys and closed flags. It also runs when
  // there are no rows to store.
  const bool invalidPair = MarkSisterPairs(s, n, tabs, ui);
  // The facilities are already stored here, hence true, but AbortFlag stops what follows. Leaving
  // early keeps the changed and pending flags as they were and does not bring back the sorted
  // view.
  if (invalidPair && tabs.ShownTab() == kTabSisterPairs && flags.StoreRefused) {
    spSister.MakeCurrentActive();
    spSister.GiveFocus();
    run.AbortFlag = true;
    return true;
  }

  flags.FacRowsChanged = false;
  flags.FacStorePending = false;
  run.GridChanged = false;
  if (bringBackSorted) {
    // Set before the load, because the colouring at its end reads this flag to decide on the group
    // key cells.
    run.FacColumnSorted = true;
    LoadFacGrid(s, g, "Srt");
  }
  CheckLifestyleWeights(s, n, ui);
  return true;
}

// Checks each array separately, as their lengths may differ, and ignores a number below 1. The
// facility's weights, closed flag and sister membership are not touched.
void ClearFacRec(Model& m, int fac) {
  if (fac < 1) return;
  const size_t f = static_cast<size_t>(fac);
  if (f <= m.Facilities.size()) {
    FacilityRec& rec = m.Facilities[f];
    rec = FacilityRec{};
    for (auto* text : {&rec.Hours, &rec.AdjacentRetail1, &rec.AdjacentRetail2, &rec.Comment}) text->set("");
    rec.Name.set("");
    rec.CrossStreetHead.set("");
    rec.IpaRankText.set("");
  }
  if (f <= m.FacilityTexts.size()) {
    FacilityText& t = m.FacilityTexts[f];
    t = FacilityText{};
    t.Address.set("");
    t.Quadrant.set("");
    t.City.set("");
    t.State.set("");
    t.Zip.set("");
    t.Phone.set("");
    t.CenterName.set("");
    t.Supplier.set("");
    t.Chain.set("");
    t.FacilityType.set("");
    t.LocationType.set("");
    t.QxcId.set("");
  }
  if (f <= m.FacilitySize.size()) m.FacilitySize[f] = 0;
  if (f <= m.CrossStreet.size()) m.CrossStreet[f].set("");
}

}  // namespace tavri
