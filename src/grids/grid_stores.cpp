#include "grids/grid_stores.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/codec.h"
#include "base/notice.h"
#include "base/number_format.h"
#include "base/numeric_text.h"
#include "base/sheet.h"
#include "base/ui.h"
#include "calc/sister_pairs.h"
#include "grids/add_grid_rows.h"
#include "grids/barrier_grid.h"
#include "grids/forecast_grid.h"
#include "grids/grid_cells.h"
#include "grids/input_grids.h"
#include "model/designations.h"
#include "session/session.h"
#include "grids/override_grid.h"
#include "grids/sister_grid.h"
#include "grids/history_grid.h"
#include "grids/group_grids.h"

namespace tavri {

using grid_cells::Float;
using grid_cells::MapKey;
using grid_cells::Text;
using grid_cells::Whole16;

namespace {

// Rows 1..n, but never past the array the rows are written into.
size_t RowsWithin(int n, size_t arraySize) { return std::min(static_cast<size_t>(std::max(n, 0)), arraySize); }

// ---- Override grids

struct OverrideKind {
  std::string_view grid;
  Vec1<OverrideRec> Model::*array;
};

std::optional<OverrideKind> OverrideKindOf(int16_t tab) {
  switch (tab) {
    case kTabCurveOverrides: return OverrideKind{"spCurOvr", &Model::CurveOverrides};
    case kTabImageOverrides: return OverrideKind{"spImgOvr", &Model::ImageOverrides};
    case kTabRadiusOverrides: return OverrideKind{"spRadOvr", &Model::RadiusOverrides};
    default: return std::nullopt;
  }
}

std::string WithoutCommas(std::string_view text) {
  std::string out(text);
  out.erase(std::remove(out.begin(), out.end(), ','), out.end());
  return out;
}

// A key cell's text: a number, thousands separators allowed (the expansion writes them), that a
// map key can hold.
std::optional<int32_t> KeyOf(std::string_view text) {
  const std::string plain = WithoutCommas(text);
  if (!IsNumber(plain)) return std::nullopt;
  NumResult<int32_t> key = ParseMapKey(plain);
  if (!key.ok()) return std::nullopt;
  return key.value;
}

std::optional<float> KeyValueOf(std::string_view text) {
  const std::string plain = WithoutCommas(text);
  if (!IsNumber(plain)) return std::nullopt;
  NumResult<float> v = ParseFloat32(plain);
  if (!v.ok()) return std::nullopt;
  return v.value;
}

// "FG3", "fg12": two letters in any case, then a number, 3 or 4 characters in all. Group 0 would
// make the parser read whatever ad-hoc designation an earlier command left, so it is no group.
std::optional<int16_t> GroupRefNumber(std::string_view text, std::string_view letters) {
  if (text.size() < 3 || text.size() > 4) return std::nullopt;
  for (size_t i = 0; i < 2; ++i) {
    const char c = text[i];
    const char upper = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    if (upper != letters[i]) return std::nullopt;
  }
  const std::optional<double> rest = ParseNumber(text.substr(2));
  if (!rest) return std::nullopt;
  const double whole = RoundHalfEven(*rest);
  if (whole == 0) return std::nullopt;
  return static_cast<int16_t>(whole);  // at most two characters: -9 to 99
}

// Every row's reference in one key column, expanded into one row per member of the group.
struct Expansion {
  int keyCol;
  int copyCol;  // the other key column, copied into the appended rows
  std::string_view letters;
  std::string_view picture;
  const char* invalid;
  bool facilities;
};

void FocusAt(Sheet& grid, int c, int r) {
  grid.GiveFocus();
  grid.SetActiveCell(c, r);
}

// False when the store must stop.
bool ExpandGroups(Session& s, Sheet& grid, std::string_view gridName, const Expansion& e, int rows, int& running,
                  Ui& ui) {
  for (int r = 1; r <= rows; ++r) {
    const std::string original = Text(grid, e.keyCol, r);
    const std::string text = Trim(original);
    if (KeyOf(text)) continue;

    const std::optional<int16_t> group = GroupRefNumber(text, e.letters);
    if (!group) {
      s.run.AbortFlag = true;
      FocusAt(grid, e.keyCol, r);
      ui.MsgBox(e.invalid);
      return false;
    }
    const bool failed = e.facilities ? ParseFacGrp(s, ui, *group) : ParseSecGrp(s, ui, *group);
    const Vec1<int16_t>& list = e.facilities ? s.selection.FacilityList : s.selection.SectorList;
    const size_t members = std::min(static_cast<size_t>(std::max<int16_t>(s.selection.Count, 0)), list.size());
    if (failed || members == 0) {
      s.run.AbortFlag = true;
      FocusAt(grid, e.keyCol, r);
      return false;
    }

    std::vector<int32_t> keys;
    keys.reserve(members);
    for (size_t i = 1; i <= members; ++i) {
      const size_t index = static_cast<size_t>(list[i]);
      const bool known = e.facilities ? index >= 1 && index <= s.model.Facilities.size()
                                      : index >= 1 && index <= s.model.Sectors.size();
      keys.push_back(!known ? 0 : e.facilities ? s.model.Facilities[index].MapKey : s.model.Sectors[index].MapKey);
    }

    grid.SetText(e.keyCol, r, MapKeyText(keys[0]));
    if (members == 1) continue;
    int16_t refused = 0;
    AddGridRows(s, refused, static_cast<int16_t>(members - 1), grid, gridName, false, ui);
    if (refused != 0) {
      // The reference stays for the user to narrow or to raise the maximum.
      grid.SetText(e.keyCol, r, original);
      s.run.AbortFlag = true;
      FocusAt(grid, e.keyCol, r);
      return false;
    }
    const std::string other = Text(grid, e.copyCol, r);
    const std::optional<double> value = grid.Number(kOvrValueCol, r);
    for (size_t i = 1; i < members; ++i) {
      const int row = running + static_cast<int>(i);
      grid.SetText(e.keyCol, row, FormatPicture(static_cast<double>(keys[i]) / 100.0, e.picture));
      grid.SetText(e.copyCol, row, other);
      if (value) {
        grid.SetNumber(kOvrValueCol, row, *value);
      } else {
        grid.SetText(kOvrValueCol, row, Text(grid, kOvrValueCol, r));
      }
    }
    running += static_cast<int>(members - 1);
  }
  return true;
}

// Facility key, then sector key, both numerically; whole rows move with their styles.
void SortOverrideRows(Sheet& grid, int rows) {
  if (rows < 2) return;
  const int cols = grid.ColCount();
  const int facCol = cols + 1;
  const int secCol = cols + 2;
  grid.SetColCount(cols + 2);
  for (int r = 1; r <= rows; ++r) {
    if (std::optional<float> f = KeyValueOf(Text(grid, kOvrFacilityCol, r))) grid.SetNumber(facCol, r, *f);
    if (std::optional<float> k = KeyValueOf(Text(grid, kOvrSectorCol, r))) grid.SetNumber(secCol, r, *k);
  }
  grid.SortRows(1, rows, SortKey{facCol, true}, SortKey{secCol, true});
  grid.SetColCount(cols);
}

}  // namespace

void StoreOvrGrid(Session& s, Sheet& grid, int16_t tab, int16_t count, GridTabs& tabs, Ui& ui) {
  const std::optional<OverrideKind> kind = OverrideKindOf(tab);
  if (!kind) return;

  if (count > 0) {
    // Every row has all its cells.
    for (int r = 1; r <= count; ++r) {
      for (int c = 1; c <= kOvrValueCol; ++c) {
        if (!grid.DisplayText(c, r).empty()) continue;
        s.run.AbortFlag = true;
        tabs.ShowTab(tab);
        FocusAt(grid, c, r);
        ui.MsgBox("Fill in required variable");
        return;
      }
    }

    // Group references: facility groups first, then sector groups over every row, so a
    // row naming both becomes the cross product.
    int running = count;
    const Expansion facilities{
        kOvrFacilityCol, kOvrSectorCol, "FG", "###,##0.##", "Not a valid facility id or facility group name", true};
    if (!ExpandGroups(s, grid, kind->grid, facilities, count, running, ui)) return;
    const Expansion sectors{
        kOvrSectorCol, kOvrFacilityCol, "SG", "#####0.##", "Not a valid sector id or sector group name", false};
    if (!ExpandGroups(s, grid, kind->grid, sectors, running, running, ui)) return;
    const int rows = running;

    // The rows in facility, then sector order.
    SortOverrideRows(grid, rows);

    // No facility and sector pair twice.
    for (int r = 2; r <= rows; ++r) {
      if (KeyValueOf(Text(grid, kOvrFacilityCol, r)) != KeyValueOf(Text(grid, kOvrFacilityCol, r - 1))) continue;
      if (KeyValueOf(Text(grid, kOvrSectorCol, r)) != KeyValueOf(Text(grid, kOvrSectorCol, r - 1))) continue;
      tabs.ShowTab(tab);
      grid.SetActiveCell(kOvrSectorCol, r);
      ui.MsgBox("duplicate facility sector pair - please change");
      s.run.AbortFlag = true;
      grid.ScrollIntoView(kOvrSectorCol, r);
      grid.GiveFocus();
      return;
    }

    // The rows into the model's override list.
    Vec1<OverrideRec>& records = s.model.*(kind->array);
    const size_t n = RowsWithin(rows, records.size());
    for (size_t i = 1; i <= n; ++i) {
      const int r = static_cast<int>(i);
      OverrideRec& rec = records[i];
      rec.FacilityKey = KeyOf(Text(grid, kOvrFacilityCol, r)).value_or(0);
      rec.SectorKey = KeyOf(Text(grid, kOvrSectorCol, r)).value_or(0);
      rec.Value = Float(grid, kOvrValueCol, r);
    }
  }

  // The grid is stored; the pulls must be calculated again.
  s.run.GridChanged = false;
  s.calc.PullCalculated = false;
}

int DropOverridesOfKey(Session& s, bool facility, int32_t key) {
  ModelHeader& h = s.model.Header;
  const std::pair<Vec1<OverrideRec> Model::*, int16_t ModelHeader::*> kinds[] = {
      {&Model::CurveOverrides, &ModelHeader::CurveOverrideCount},
      {&Model::ImageOverrides, &ModelHeader::ImageOverrideCount},
      {&Model::RadiusOverrides, &ModelHeader::RadiusOverrideCount}};
  int dropped = 0;
  for (const auto& [array, countOf] : kinds) {
    Vec1<OverrideRec>& rows = s.model.*array;
    int16_t& count = h.*countOf;
    const size_t n = RowsWithin(count, rows.size());
    size_t kept = 0;
    for (size_t i = 1; i <= n; ++i) {
      if ((facility ? rows[i].FacilityKey : rows[i].SectorKey) == key) continue;
      rows[++kept] = rows[i];
    }
    for (size_t i = kept + 1; i <= n; ++i) rows[i] = OverrideRec{};
    dropped += static_cast<int>(n - kept);
    count = static_cast<int16_t>(kept);
  }
  if (dropped > 0) s.calc.PullCalculated = false;
  return dropped;
}

// ---- Barrier grid

namespace {

constexpr int kBarTab = kTabBarriers;
constexpr int kBarLastChecked = BarCrossXCol(10) + 1;  // the last crosspoint's latitude

// The common end of a refused barrier grid; the caller has put the user at the cell.
void RefuseBarriers(Session& s, Sheet& grid) {
  s.grid.StoreRefused = true;
  grid.GiveFocus();
  s.run.AbortFlag = true;
}

void FailBarAt(Session& s, Sheet& grid, GridTabs& tabs, Ui& ui, int c, int r, const std::string& message) {
  tabs.ShowTab(kBarTab);
  grid.SetActiveCell(c, r);
  ui.MsgBox(message);
  grid.ScrollIntoView(c, r);
  RefuseBarriers(s, grid);
}

bool IsExactlyZero(const Sheet& grid, int c, int r) {
  const std::optional<double> v = grid.Number(c, r);
  return v && *v == 0;
}

// A row's required cells (the others blank become 0) and its weights, all or none; false when
// the store must stop.
bool CheckBarrierRow(Session& s, Sheet& grid, GridTabs& tabs, Ui& ui, RowBoxes& zeroEnds, int r) {
  const std::string number = grid.DisplayText(kBarKeyCol, r);
  for (int c = 1; c <= kBarLastChecked; ++c) {
    if (grid.DisplayText(c, r).empty()) {
      if (c <= kBarY2Col) {
        tabs.ShowTab(kBarTab);
        grid.SetActiveCell(c, r);
        s.grid.StoreRefused = true;
        ui.MsgBox("Fill in required variable");
        RefuseBarriers(s, grid);
        return false;
      }
      grid.SetText(c, r, "0");
    } else if (c >= kBarX1Col && c <= kBarY2Col && IsExactlyZero(grid, c, r)) {
      zeroEnds.Show(Notice("Warning - Barrier " + number + " has a zero latitude or longitude. This may affect" +
                           " your Display options."));
    }
  }

  int given = 0;
  for (int c = kBarSideXCol; c <= kBarWeight2Col; ++c) {
    const std::optional<double> v = grid.Number(c, r);
    if (v && std::fabs(*v) > 0.0000009) ++given;
  }
  if (given >= 1 && given <= 3) {
    tabs.ShowTab(kBarTab);
    grid.SetActiveCell(kBarSideXCol, r);
    ui.MsgBox("Barrier " + number + " has some but not all of the necessary data for a weighted barrier." +
              "  You must have side long, side lat, wt1 and wt2." + "  Weight info will be set to zero.");
    for (int c = kBarSideXCol; c <= kBarWeight2Col; ++c) grid.SetText(c, r, "0");
    grid.ScrollIntoView(kBarKeyCol, r);
    RefuseBarriers(s, grid);
    return false;
  }
  return true;
}

// A row's crosspoints, checked once the rows are sorted and none is duplicated; false when the
// store must stop.
bool CheckCrosspoints(Session& s, Sheet& grid, GridTabs& tabs, Ui& ui, int r) {
  const int16_t k = Whole16(grid, kBarCrossCountCol, r);
  if (k == 0) {
    for (int c : {kBarWeight1Col, kBarWeight2Col}) {
      if (grid_cells::Number(grid, c, r) >= 0.01) continue;
      FailBarAt(s, grid, tabs, ui, c, r, "Each barrier must have crosspts or 2 weights greater than or equal to .01");
      return false;
    }
    return true;
  }
  if (k > 10) {
    FailBarAt(s, grid, tabs, ui, kBarCrossCountCol, r, "10 is the maximum number of crosspoints");
    return false;
  }
  for (int i = 1; i <= k; ++i) {
    const std::string tail =
        std::to_string(i) + " crosspoint is 0.  The number of crosspoints is " + std::to_string(k) + ". ";
    int zero = 0;
    std::string message;
    if (IsExactlyZero(grid, BarCrossXCol(i), r)) {
      zero = BarCrossXCol(i);
      message = " long " + tail;
      tabs.ShowTab(kBarTab);
    } else if (IsExactlyZero(grid, BarCrossXCol(i) + 1, r)) {
      // The latitude's failure leaves the tab as it is.
      zero = BarCrossXCol(i) + 1;
      message = " lat " + tail;
    } else {
      continue;
    }
    grid.SetActiveCell(zero, r);
    ui.MsgBox(message);
    s.run.CellErrorPending = true;
    s.grid.StoreRefused = true;
    s.run.AbortFlag = true;
    grid.GiveFocus();
    grid.ScrollIntoView(zero, r);
    return false;
  }
  return true;
}

BarrierRec ReadBarrierRow(const Sheet& grid, int r) {
  BarrierRec b;
  b.BarrierKey = MapKey(grid, kBarKeyCol, r);
  b.X1 = Float(grid, kBarX1Col, r);
  b.Y1 = Float(grid, kBarY1Col, r);
  b.X2 = Float(grid, kBarX2Col, r);
  b.Y2 = Float(grid, kBarY2Col, r);
  b.SideX = Float(grid, kBarSideXCol, r);
  b.SideY = Float(grid, kBarSideYCol, r);
  b.Weight1 = Float(grid, kBarWeight1Col, r);
  b.Weight2 = Float(grid, kBarWeight2Col, r);
  b.CrossCount = Whole16(grid, kBarCrossCountCol, r);
  for (size_t i = 1; i <= 10; ++i) {
    b.CrossX[i] = Float(grid, BarCrossXCol(static_cast<int>(i)), r);
    b.CrossY[i] = Float(grid, BarCrossXCol(static_cast<int>(i)) + 1, r);
  }
  b.Description.set(Text(grid, kBarCommentCol, r));
  return b;
}

}  // namespace

void StoreBarGrid(Session& s, Sheet& grid, GridTabs& tabs, Ui& ui) {
  s.grid.StoreRefused = false;
  const int c = s.model.Header.BarrierCount;
  if (c > 0) {
    // A barrier file of another projection would otherwise warn in a box a cell.
    RowBoxes zeroEnds(ui);
    for (int r = 1; r <= c; ++r) {
      if (!CheckBarrierRow(s, grid, tabs, ui, zeroEnds, r)) {
        zeroEnds.Finish();
        return;
      }
    }
    zeroEnds.Finish();

    grid.SortRows(1, std::min(c, grid.RowCount()), SortKey{kBarKeyCol, true});

    for (int r = 2; r <= c; ++r) {
      if (Float(grid, kBarKeyCol, r) != Float(grid, kBarKeyCol, r - 1)) continue;
      tabs.ShowTab(kBarTab);
      grid.SetActiveCell(kBarKeyCol, r);
      ui.MsgBox("Duplicate barrier number - please change");
      grid.ScrollIntoView(kBarKeyCol, r);
      RefuseBarriers(s, grid);
      return;
    }

    for (int r = 1; r <= c; ++r) {
      if (!CheckCrosspoints(s, grid, tabs, ui, r)) return;
    }

    const size_t n = RowsWithin(c, s.model.Barriers.size());
    for (size_t i = 1; i <= n; ++i) s.model.Barriers[i] = ReadBarrierRow(grid, static_cast<int>(i));
  }

  s.run.GridChanged = false;
  s.run.BarriersMapEdited = false;
  MarkDistancesStale(s.calc);
}

// ---- Sister-pair grid

void StoreSisGrid(Session& s, Sheet& grid, GridTabs& tabs, Ui& ui) {
  const int count = s.model.Header.SisterPairCount;
  if (count <= 0) return;

  auto fail = [&](int r, const char* message) {
    s.grid.StoreRefused = true;
    tabs.ShowTab(kTabSisterPairs);
    grid.SetActiveCell(std::max(grid.ActiveCol(), 1), r);
    ui.MsgBox(message);
    grid.GiveFocus();
    s.run.AbortFlag = true;
  };

  // The ids: sorted, each a number, none twice.
  if (count >= 2) grid.SortRows(1, std::min(count, grid.RowCount()), SortKey{kSisPairCol, true});
  for (int r = 1; r <= count; ++r) {
    if (!grid.Number(kSisPairCol, r)) {
      fail(r, "non numeric sister pair id - please change");
      return;
    }
    // The model file ends its pairs at a key of 0, and sorted first it would hide them all.
    if (MapKey(grid, kSisPairCol, r) <= 0) {
      fail(r, "sister pair id must be above 0 - please change");
      return;
    }
    if (r >= 2 && Float(grid, kSisPairCol, r) == Float(grid, kSisPairCol, r - 1)) {
      fail(r, "duplicate sister pair id - please change");
      return;
    }
  }

  // Facilities and strengths. A facility that is no number is as good as none.
  for (int r = 1; r <= count; ++r) {
    const std::optional<double> f1 = grid.Number(kSisFacility1Col, r);
    const std::optional<double> f2 = grid.Number(kSisFacility2Col, r);
    if (!f1 || !f2 || *f1 == 0 || *f2 == 0 || Float(grid, kSisFacility1Col, r) == Float(grid, kSisFacility2Col, r)) {
      fail(r, "Two DIFFERENT facilities are needed for a sister pair");
      return;
    }
    if (!grid.Number(kSisStrength1Col, r) || !grid.Number(kSisStrength2Col, r)) {
      fail(r, "The strengths are needed for a sister pair");
      return;
    }
  }

  // The rows into the model's sister pairs.
  const size_t n = RowsWithin(count, s.model.SisterPairs.size());
  for (size_t i = 1; i <= n; ++i) {
    const int r = static_cast<int>(i);
    SisterPair& pair = s.model.SisterPairs[i];
    pair.PairKey = MapKey(grid, kSisPairCol, r);
    pair.Facility1Key = MapKey(grid, kSisFacility1Col, r);
    pair.Facility2Key = MapKey(grid, kSisFacility2Col, r);
    pair.Strength1 = Float(grid, kSisStrength1Col, r);
    pair.Strength2 = Float(grid, kSisStrength2Col, r);
  }

  // The bars between the pairs; a pair naming no facility is reported, not refused.
  if (ShowNotices(ui, BuildSisBarriers(s.model, s.calc)).showSisterPairs) {
    tabs.ShowTab(kTabSisterPairs);
    grid.GiveFocus();
  }

  // The grid is stored; everything calculated must be calculated again.
  s.run.GridChanged = false;
  MarkDistancesStale(s.calc);
}

// ---- Group, history and forecast grids

namespace {

void StoreGroupGrid(Session& s, Sheet& grid, GridTabs& tabs, Ui& ui, bool facilities) {
  auto& defs = facilities ? s.model.FacilityGroupDefs : s.model.SectorGroupDefs;
  int16_t& count = facilities ? s.model.Header.FacilityGroupCount : s.model.Header.SectorGroupCount;
  // The count names the last non-blank group, 0 when all are blank.
  int16_t lastGood = 0;
  for (size_t g = 1; g <= kGroupDefCount; ++g) {
    const std::string text = Text(grid, kGroupTextCol, static_cast<int>(g));
    defs[g].set(text);
    if (Trim(text).empty()) continue;
    const auto group = static_cast<int16_t>(g);
    const bool failed = facilities ? ParseFacGrp(s, ui, group) : ParseSecGrp(s, ui, group);
    if (failed) {
      count = lastGood;
      tabs.ShowTab(facilities ? kTabFacilityGroups : kTabSectorGroups);
      s.run.AbortFlag = true;
      return;
    }
    lastGood = group;
  }
  count = lastGood;
  s.run.GridChanged = false;
}

}  // namespace

void StoreFacGrpGrid(Session& s, Sheet& spfacgrp, GridTabs& tabs, Ui& ui) {
  StoreGroupGrid(s, spfacgrp, tabs, ui, true);
}

void StoreSecGrpGrid(Session& s, Sheet& spsecgrp, GridTabs& tabs, Ui& ui) {
  StoreGroupGrid(s, spsecgrp, tabs, ui, false);
}

void StoreHistGrid(Session& s, const Sheet& spHistory) {
  for (size_t i = 1; i <= kHistoryLines; ++i) {
    s.model.ModelHistory[i].set(Text(spHistory, kHistoryTextCol, static_cast<int>(i)));
  }
  s.run.GridChanged = false;
}

void StoreFcstGrid(Session& s, Sheet& spForecast, GridTabs& tabs, Ui& ui) {
  const size_t n = RowsWithin(s.model.ForecastCount, kMaxForecasts);
  // A number cell left empty (or holding a text) would be stored as 0: nothing is written then.
  for (int r = 1; r <= static_cast<int>(n); ++r) {
    for (int c = kFcstFormatCol; c <= kFcstCols; ++c) {
      if (spForecast.Number(c, r)) continue;
      s.run.AbortFlag = true;
      tabs.ShowTab(kTabForecast);
      FocusAt(spForecast, c, r);
      ui.MsgBox("Fill in required variable");
      return;
    }
  }
  for (size_t i = 1; i <= n; ++i) {
    const int r = static_cast<int>(i);
    ForecastStrategy& f = s.model.Forecasts[i];
    f.Name.set(Text(spForecast, kFcstNameCol, r));
    f.ReportFormat = Whole16(spForecast, kFcstFormatCol, r);
    f.Years = Whole16(spForecast, kFcstYearsCol, r);
    for (size_t q = 1; q <= 4; ++q) f.QuarterFactors[q] = Float(spForecast, FcstQuarterCol(static_cast<int>(q)), r);
    for (size_t j = 1; j <= 10; ++j) {
      f.AvgFactors[j] = Float(spForecast, FcstAvgCol(static_cast<int>(j)), r);
      f.EndFactors[j] = Float(spForecast, FcstEndCol(static_cast<int>(j)), r);
    }
    f.CalcMethod = Whole16(spForecast, kFcstMethodCol, r);
    f.ShowPopTrend = Whole16(spForecast, kFcstTrendCol, r);
  }
}

}  // namespace tavri
