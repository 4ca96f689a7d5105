/*
 * Compares a facility as it stands with the same facility under a list of tactics. The menu
 * command takes the tactics from the dialog's grid, all of them or none, and passes them to the
 * sheet writer. That writes the base row from the calculated volume and works out a fresh volume
 * for each tactic by swapping the facility's pull in the sectors' totals. Both kinds of row get
 * their derived figures from FiguresOf, so they can be compared directly.
 */
#include "reports/single/what_if_report.h"

#include <cmath>
#include <limits>

#include "base/codec.h"
#include "base/sheet.h"
#include "calc/calc_state.h"
#include "calc/geometry.h"
#include "calc/market_calc.h"
#include "calc/pull_kernel.h"
#include "grids/main_grids.h"
#include "reports/prepare_report.h"
#include "reports/projected_volume.h"
#include "reports/report_context.h"
#include "reports/report_sheet.h"
#include "reports/single/report_arrays.h"
#include "session/session.h"

namespace tavri {

namespace {

constexpr int kCols = 9;
constexpr double kWidths[kCols] = {7, 9, 7, 9, 7, 7, 7, 7, 7};

std::optional<float> TacticValue(const Sheet& grid, int c, int r) {
  const std::optional<double> v = grid.Number(c, r);
  // The range is tested while the value is still a double, because converting one beyond the range
  // of float is undefined behaviour.
  if (!v || !std::isfinite(*v) || std::fabs(*v) > std::numeric_limits<float>::max()) return std::nullopt;
  return static_cast<float>(*v);
}

// The radius column shows: the facility's own from 0.01, else the model's default as stored.
float ShownRadius(const Model& m, float radius) { return radius >= 0.01f ? radius : m.Header.DefaultRadius; }

// Volume and perArea rest on the projected volume, share on the calculated one. A projected volume
// of 500000 over a size of 40000 gives 12.5; a calculated 250000 in a potential of 10000000 gives
// 2.5 percent. A size of 1 or less, or a market without potential, gives 0 instead of a division.
WhatIfFigures FiguresOf(const Session& s, const FacilityRec& rec, float size, float calculated) {
  WhatIfFigures f;
  f.calculated = calculated;
  f.volume = ProjectedVolume(rec, calculated);
  f.perArea = size > 1 ? f.volume / size : 0.0;
  const double potential = s.calc.MarketTotals.Potential;
  f.share = potential > 0 ? calculated * 100.0 / potential : 0.0;
  return f;
}

}  // namespace

TacticsReading ReadTactics(const Sheet& grid) {
  TacticsReading reading;
  for (int r = 1; r <= grid.RowCount(); ++r) {
    Tactic t;
    // The order ties grid columns 1 to 5 to the fields, so it must change together with the
    // dialog's columns.
    float* const fields[] = {&t.size, &t.draw, &t.image, &t.curve, &t.radius};
    for (int c = 1; c <= 5; ++c) {
      const std::optional<float> v = TacticValue(grid, c, r);
      if (!v) {
        // The rows already read are dropped, so a reading holds either the tactics or a bad row,
        // never both. Rows count from 1, which leaves 0 to mean that none was bad.
        reading.tactics.clear();
        reading.badRow = r;
        return reading;
      }
      *fields[c - 1] = *v;
    }
    t.footnote = Trim(grid.DisplayText(6, r));
    reading.tactics.push_back(std::move(t));
  }
  return reading;
}

WhatIfFigures WhatIfBase(const Session& s, int facility) {
  const Model& m = s.model;
  return FiguresOf(s, m.Facilities[static_cast<size_t>(facility)], m.FacilitySize[static_cast<size_t>(facility)],
                   ValueAt(s.calc.FacilityVolume, facility));
}

WhatIfFigures WhatIfUnder(const Session& s, int facility, const Tactic& tactic) {
  const Model& m = s.model;
  const CalcState& c = s.calc;
  const size_t f = static_cast<size_t>(facility);
  FacilityRec scratch = m.Facilities[f];
  scratch.DrawPct = tactic.draw;
  scratch.Image = tactic.image;
  scratch.Curve = tactic.curve;
  scratch.Radius = tactic.radius;
  // Taken from the scratch record after its Radius is set; any earlier and the tactic's radius
  // would not count.
  const float radius = RadiusArgOf(m, scratch);
  // A closed facility skips the sector loop, so its calculated volume stays 0 whatever the tactic
  // says.
  const bool open = !m.ClosedFlag[f];
  const size_t sectors = SectorsInUse(m);

  // As the market pass would leave the facility's volume with this pull in place of its own: the
  // sector's total pull without the old pull and with the new, its sales by the pass's own rule,
  // added in sector order.
  float volume = 0;
  // The loop reads these arrays unchecked, so their sizes are tested once beforehand. If one is
  // too short for the model the calculated volume stays 0.
  const bool sized = f <= c.PullMatrix.rows() && sectors <= c.PullMatrix.cols() && sectors <= c.TotalPull.size() &&
                     sectors <= c.SectorDemand.size();
  if (open && sized) {
    for (size_t j = 1; j <= sectors; ++j) {
      const float pull = PullWith(m, c, facility, static_cast<int>(j), radius, scratch, tactic.size);
      // If a sector's total pull is 100, of which this facility has 20, a tactic with a pull of 30
      // makes the total 110. The other facilities' pulls stay as they are.
      float total = c.TotalPull.unchecked(j);
      total -= c.PullMatrix.unchecked(f, j);
      total += pull;
      const float demand = c.SectorDemand.unchecked(j);
      volume += pull::SectorSells(total, demand) ? pull::SectorSales(pull, total, demand) : 0.0f;
    }
  }
  // The scratch record goes in, not the model's own, so the projection and the size are the
  // tactic's. The market potential is still that of the current calculation.
  return FiguresOf(s, scratch, tactic.size, volume);
}

void MnuRptTWhatIf(ReportContext& ctx) {
  Session& s = ctx.s;
  // Failed totals end this command as well, since it does not go through ReportGate, which lets
  // some commands carry on after them.
  if (!PrepareReport(ctx)) return;
  s.run.ReportCode = "1F5";
  ctx.window.SetReDoVisible(false);
  ctx.window.ShowTab(kTabReport);
  if (!ctx.whatIfDialog) return;
  const Sheet* grid = ctx.whatIfDialog();
  if (!grid) return;
  const int facility = s.reports.WhatIfFacility;
  // RptWhatIf uses the index without checking it, so one outside the facilities in use has to stop
  // here.
  if (facility < 1 || static_cast<size_t>(facility) > FacilitiesInUse(s.model)) return;
  const TacticsReading reading = ReadTactics(*grid);
  if (reading.badRow > 0) {
    ctx.ui.MsgBox("Tactic " + std::to_string(reading.badRow) + std::string(kTacticNeedsNumbers));
    return;
  }
  if (reading.tactics.empty()) return;
  RptWhatIf(s, ctx.grids.spReport, ctx.window, facility, reading.tactics);
}

void RptWhatIf(const Session& s, Sheet& sheet, ReportWindow& window, int facility, std::span<const Tactic> tactics) {
  const Model& m = s.model;
  const FacilityRec& rec = m.Facilities[static_cast<size_t>(facility)];
  const VocabularyWords& words = s.run.Vocabulary;
  const int n = static_cast<int>(tactics.size());
  int notes = 0;
  for (const Tactic& t : tactics) notes += t.footnote.empty() ? 0 : 1;

  ReportSheetSpec spec;
  // With 3 tactics and 2 footnotes there are 13 rows: tactics on 7 to 9, the Footnotes title on 11
  // and the notes on 12 and 13. Without footnotes there are 9.
  spec.rows = n + 6 + (notes > 0 ? notes + 2 : 0);
  spec.cols = kCols;
  spec.widths = kWidths;
  spec.overflow = true;  // titles and labels run on into the empty cells beside them
  BeginReportSheet(sheet, window, spec);

  WriteCell(sheet, 1, 1, FacilityLine(rec.MapKey), true, HAlign::Left);
  WriteCell(sheet, 4, 1, CutAtNul(rec.Name.str()), true, HAlign::Left);
  WriteCell(sheet, 7, 1, MarketDateText(s.run), true, HAlign::Left);
  WriteCell(sheet, 1, 3, "Tactic", true, HAlign::Center);
  const std::string headings[] = {"Volume",        m.Header.AreaUnit == kAreaSquareMetres ? "/Sq.Mt." : "/Sq.Ft.",
                                  "Mkt Shr",       "Size",
                                  words.DrawWord,  words.ImageWord,
                                  words.CurveWord, "Radius"};
  for (int c = 2; c <= kCols; ++c) WriteCell(sheet, c, 3, headings[c - 2], true, HAlign::Right);
  WriteCell(sheet, 1, 5, "Base", false, HAlign::Center);

  const int last = n + 6;
  SetNotBold(sheet, 2, kCols, 5, last);
  FormatDataBlock(sheet, 2, 2, 5, last, DataFormat::Number(0, true));
  FormatDataBlock(sheet, 3, 4, 5, last, DataFormat::Number(2, false));
  FormatDataBlock(sheet, 5, 5, 5, last, DataFormat::Number(0, true));
  FormatDataBlock(sheet, 6, 9, 5, last, DataFormat::Number(0, false));
  // The first column is formatted from row 7, where the tactic numbers start; row 5 holds the word
  // Base and row 6 stays empty.
  FormatDataBlock(sheet, 1, 1, 7, last, DataFormat::Number(0, false, HAlign::Center));

  auto writeRow = [&](int r, const WhatIfFigures& f, float size, float draw, float image, float curve, float radius) {
    sheet.SetNumber(2, r, f.volume);
    sheet.SetNumber(3, r, f.perArea);
    sheet.SetNumber(4, r, f.share);
    sheet.SetNumber(5, r, size);
    sheet.SetNumber(6, r, draw);
    sheet.SetNumber(7, r, image);
    sheet.SetNumber(8, r, curve);
    sheet.SetNumber(9, r, ShownRadius(m, radius));
  };
  writeRow(5, WhatIfBase(s, facility), m.FacilitySize[static_cast<size_t>(facility)], rec.DrawPct, rec.Image, rec.Curve,
           rec.Radius);
  for (int t = 1; t <= n; ++t) {
    const Tactic& tactic = tactics[static_cast<size_t>(t - 1)];
    // The same number introduces the tactic's footnote below, which is how a reader matches the
    // two.
    sheet.SetNumber(1, t + 6, t);
    writeRow(t + 6, WhatIfUnder(s, facility, tactic), tactic.size, tactic.draw, tactic.image, tactic.curve,
             tactic.radius);
  }

  if (notes > 0) {
    sheet.SetText(1, n + 8, "Footnotes");
    int row = n + 9;
    for (int t = 1; t <= n; ++t) {
      const std::string& note = tactics[static_cast<size_t>(t - 1)].footnote;
      if (note.empty()) continue;
      // The row moves on just for the notes written, so tactics without one leave no gap. The
      // count that sized the sheet uses the same test for emptiness.
      sheet.SetText(2, row++, std::to_string(t) + " - " + note);
    }
  }
}

}  // namespace tavri
