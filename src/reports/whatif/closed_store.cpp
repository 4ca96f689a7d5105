/*
 * Works out and prints what closing each store of one list, on its own, does to the volumes of the
 * open stores on a second list. The menu command asks for the two lists one after the other, hands
 * them to CloseEachStore for the figures and then passes the same two lists and figures to
 * RptClosedStore. Both functions index one flat array by close-list position times the listed
 * count plus listed position, so the lists must keep their order and length between the calls.
 * Facility numbers count from 1, while the volume arrays count from 0.
 */
#include "reports/whatif/closed_store.h"

#include <algorithm>
#include <new>
#include <string>

#include "base/file_helpers.h"
#include "base/number_format.h"
#include "base/progress_steps.h"
#include "base/runtime_error.h"
#include "base/sheet.h"
#include "calc/geometry.h"
#include "calc/market_calc.h"
#include "calc/open_close.h"
#include "calc/what_if_market.h"
#include "grids/main_grids.h"
#include "model/designation_prompt.h"
#include "reports/prepare_report.h"
#include "reports/report_context.h"
#include "reports/report_sheet.h"
#include "session/model_kind.h"
#include "session/session.h"

namespace tavri {

namespace {

// The cross street as the facility record keeps it: its first 22 characters.
std::string CrossStreetHead(const FixedText<kCrossStreetWidth>& crossStreet) {
  decltype(FacilityRec::CrossStreetHead) head;
  // copy_n checks no bounds: the cross street field must be at least as wide as the record's head
  // field, whose size sets how many bytes are copied.
  std::copy_n(crossStreet.bytes().begin(), head.size(), head.bytes().begin());
  return CutAtNul(head.str());
}

// FacilityList is filled from element 1, so element 0 is never read. The result is a copy, which a
// later designation cannot change.
std::vector<int16_t> SelectedFacilities(const Session& s) {
  std::vector<int16_t> list;
  for (int k = 1; k <= s.selection.Count; ++k) list.push_back(s.selection.FacilityList[static_cast<size_t>(k)]);
  return list;
}

DesignationPrompt Question(std::string_view prompt, std::string_view title) {
  DesignationPrompt q;
  q.prompt = std::string(prompt);
  q.title = std::string(title);
  q.defaultText = "*";
  return q;
}

}  // namespace

ClosedStoreChanges CloseEachStore(Session& s, WorkerPool& pool, std::span<const int16_t> close,
                                  std::span<const int16_t> listed, Progress& progress) {
  Model& m = s.model;
  CalcState& c = s.calc;
  const size_t facilities = FacilitiesInUse(m);
  // Copied before any store is closed, because the recalculation on the model overwrites
  // FacilityVolume and every column is measured against this one starting state.
  const std::vector<float> baseline(c.FacilityVolume.raw(), c.FacilityVolume.raw() + facilities);
  ClosedStoreChanges out;
  // Zeros to begin with, so a column the loop skips already reads as no change.
  out.changes.assign(close.size() * listed.size(), 0.0f);
  WhatIfMarket market(m, c);
  NullProgress quiet;
  // A store closed a step: each is a market of its own. A cancel comes between two, when the
  // model and the calculation stand as they were.
  ProgressSteps steps(progress, static_cast<int64_t>(close.size()));
  // The step is advanced in the loop header, so a store passed over by continue still counts
  // towards the progress total.
  for (size_t j = 0; j < close.size(); ++j, steps.Advance()) {
    const int16_t store = close[j];
    if (m.ClosedFlag[static_cast<size_t>(store)]) continue;
    float* column = out.changes.data() + j * listed.size();
    // Takes either volume array, the model's own or the scratch one, since both are 0-based by
    // facility. With a baseline of 1,000 and a volume of 1,150 the cell becomes 150, a gain for
    // the listed store; a store's own closing shows as a loss.
    auto write = [&](const float* volume) {
      for (size_t k = 0; k < listed.size(); ++k) {
        const size_t f = static_cast<size_t>(listed[k]) - 1;
        column[k] = volume[f] - baseline[f];
      }
    };
    // The scratch market serves only when the calculation is current and the store names no sister
    // pair; otherwise the full recalculation is needed.
    if (NamesSisterPair(m, store) || !MarketCurrent(c)) {
      // A sister bar may move: the operations and the recalculation on the model itself, all
      // they overwrite copied back before the next column.
      MarketRestoreGuard guard(m, c);
      RptCloseFacil(m, c, pool, store);
      for (const Notice& n : CalcMarket(m, c, s.run, quiet, pool).notices) AddNoticeOnce(out.notices, n);
      write(c.FacilityVolume.raw());
    } else {
      // One scratch market serves all columns, so the previous store's closing must be undone
      // first, or the closings would add up from column to column.
      market.Reset();
      market.Close(store);
      write(market.Volumes(c, pool).data());
    }
  }
  return out;
}

void RptClosedStore(const Session& s, Sheet& sheet, std::span<const int16_t> close, std::span<const int16_t> listed,
                    std::span<const float> changes) {
  const Model& m = s.model;
  const int cc = static_cast<int>(close.size());
  const int mm = static_cast<int>(listed.size());
  // Four columns besides the closed stores: map key, a narrow spacer, name and, last, cross
  // street. With two closed stores these are columns 1, 2, 3 and 6, and the stores take 4 and 5.
  std::vector<double> widths(static_cast<size_t>(cc + 4), 20.0);
  widths[0] = 7;
  widths[1] = 1;
  ReportSheetSpec spec;
  spec.rows = mm + 8;
  spec.cols = cc + 4;
  spec.widths = widths;
  spec.overflow = true;  // the title runs on over the store columns
  LayOutReportSheet(sheet, spec);

  WriteCell(sheet, 1, 3, "Facility", false, HAlign::Right);
  WriteCell(sheet, 3, 3, "   Name", false, HAlign::Left);
  for (int j = 1; j <= cc; ++j) {
    const FacilityRec& rec = m.Facilities[static_cast<size_t>(close[static_cast<size_t>(j - 1)])];
    WriteCell(sheet, j + 3, 3, FmtMapKey(rec.MapKey), false, HAlign::Center);
    WriteCell(sheet, j + 3, 4, CutAtNul(rec.Name.str()), false, HAlign::Center);
  }
  WriteCell(sheet, cc + 4, 3, "Cross Street", false, HAlign::Center);
  for (int k = 1; k <= mm; ++k) {
    const size_t f = static_cast<size_t>(listed[static_cast<size_t>(k - 1)]);
    WriteCell(sheet, 1, k + 4, FmtMapKey(m.Facilities[f].MapKey), false, HAlign::Right);
    WriteCell(sheet, 3, k + 4, CutAtNul(m.Facilities[f].Name.str()), false, HAlign::Left);
    WriteCell(sheet, cc + 4, k + 4, CrossStreetHead(m.CrossStreet[f]), false, HAlign::Left);
  }
  for (int j = 1; j <= cc; ++j) {
    for (int k = 1; k <= mm; ++k) {
      // With three listed stores, the second closed store's first figure is element 1 * 3 + 0 = 3.
      const float change = changes[static_cast<size_t>(j - 1) * static_cast<size_t>(mm) + static_cast<size_t>(k - 1)];
      WriteCell(sheet, j + 3, k + 4, FormatPicture(change, "#,##0"), false, HAlign::Right);
    }
  }
  FitWidthsToTexts(sheet, 1, cc + 4, 0);
  // Written after the widths, so the title runs on without widening its column.
  WriteCell(sheet, 4, 1, "CLOSED STORE SALES TRANSFER", true, HAlign::Left);
}

void MnuRptClosedStore(ReportContext& ctx) {
  Session& s = ctx.s;
  Ui& ui = ctx.ui;
  if (IsBalance(s.run)) {
    ui.MsgBox(std::string(kTacticsOnly));
    return;
  }
  if (!PrepareReport(ctx)) return;
  if (!AskDesignation(s, ui, DesignationKind::Facility, Question(kClosePrompt, kCloseTitle))) return;
  // Taken now, because the second question below reuses the same selection.
  const std::vector<int16_t> close = SelectedFacilities(s);
  if (close.size() > static_cast<size_t>(kMaxClosedStores)) {
    ui.MsgBox(std::string(kTooManyToClose));
    return;
  }
  if (!AskDesignation(s, ui, DesignationKind::Facility, Question(kListPrompt, kListTitle))) return;
  std::vector<int16_t> listed;
  for (int16_t f : SelectedFacilities(s))
    if (!s.model.ClosedFlag[static_cast<size_t>(f)]) listed.push_back(f);
  // The selection is rewritten to match the list without its closed stores, again from element 1,
  // so that it agrees with the rows of the report.
  s.selection.Count = static_cast<int16_t>(listed.size());
  for (size_t k = 0; k < listed.size(); ++k) s.selection.FacilityList[k + 1] = listed[k];

  s.run.ReportCode = "F12";
  ctx.window.ShowTab(kTabReport);
  ClosedStoreChanges changes;
  try {
    // All figures are worked out before the sheet is laid out, so an error caught here ends the
    // command without a half-written report.
    changes = CloseEachStore(s, ctx.pool, close, listed, ui);
  } catch (const RuntimeError& e) {
    ui.MsgBox(ErrorMessage(" Sub mnuRptClosedStore_Click", e), MsgButtons::OK, "Error");
    return;
  } catch (const std::bad_alloc&) {
    ui.MsgBox(ErrorMessage(" Sub mnuRptClosedStore_Click", RuntimeError(kErrOutOfMemory)), MsgButtons::OK, "Error");
    return;
  }
  ShowNotices(ui, changes.notices);
  RptClosedStore(s, ctx.grids.spReport, close, listed, changes.changes);
}

}  // namespace tavri
