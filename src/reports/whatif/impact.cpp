/*
 * Checks a two-step tactic of openings and closings, works out every facility's volume after each
 * step, and prints the volumes with their differences. The menu command gets the tactic from the
 * dialog, whose rules are in ImpactOK, then runs ImpactSteps and hands tactic and volumes to
 * RptImpact. The second step builds on the first, both in the checks and in the calculation. A
 * facility index of 0 means that part of a step is not used, and the volume arrays are 0-based
 * while facility indexes start at 1.
 */
#include "reports/whatif/impact.h"

#include <new>

#include "base/codec.h"
#include "base/number_format.h"
#include "base/numeric_text.h"
#include "base/progress_steps.h"
#include "base/runtime_error.h"
#include "base/sheet.h"
#include "calc/geometry.h"
#include "calc/market_calc.h"
#include "calc/open_close.h"
#include "calc/what_if_market.h"
#include "grids/main_grids.h"
#include "reports/report_context.h"
#include "reports/report_sheet.h"
#include "reports/whatif/closed_store.h"
#include "reports/whatif/what_if_common.h"
#include "session/model_kind.h"
#include "session/session.h"

namespace tavri {

ImpactOkOutcome ImpactOK(const Session& s, Ui& ui, const std::array<std::string, 4>& boxes, ImpactTactic& tactic) {
  // Boxes 1 and 2 are the opening and closing of step 1, boxes 3 and 4 those of step 2. A blank
  // box leaves its entry at 0, which no found facility can equal, so the comparisons with step 1
  // below need no test for blanks.
  std::array<int16_t, 4> entry{};
  auto closed = [&](int16_t f) { return s.model.ClosedFlag[static_cast<size_t>(f)]; };
  for (int k = 1; k <= 4; ++k) {
    const std::string& text = boxes[static_cast<size_t>(k - 1)];
    std::string message;
    if (!IsNumber(text)) {
      // Blank or all spaces is a valid answer meaning no facility; only other text that is not a
      // number is refused.
      if (Trim(text).empty()) continue;
      message = " The facility map key must be a number";
    } else {
      const TypedFacility found = LookUpTypedFacility(s, text);
      if (found.kind != TypedFacility::Found) {
        message = text + " cannot be found";
      } else {
        const int16_t f = found.index;
        const int16_t open1 = entry[0], close1 = entry[1];
        switch (k) {
          case 1:
            if (!closed(f)) message = kStep1MustBeClosed;
            break;
          case 2:
            if (closed(f)) message = kStep1MustBeOpen;
            break;
          case 3:
            // The closed flags show the market before step 1, so step 1's own entries are looked
            // at first. If facility 5 is open now and closed in step 1, box 3 accepts it for
            // reopening although its flag says open, and box 4 refuses it as already closed.
            if (f == open1)
              message = kStep2AlreadyOpened;
            else if (f != close1 && !closed(f))
              message = kStep2MustBeClosed;
            break;
          default:
            // The mirror of box 3: a facility opened in step 1 may be closed again here, although
            // its flag still says closed.
            if (f == close1)
              message = kStep2AlreadyClosed;
            else if (f != open1 && closed(f))
              message = kStep2MustBeOpen;
            break;
        }
        if (message.empty()) entry[static_cast<size_t>(k - 1)] = f;
      }
    }
    if (!message.empty()) {
      if (ui.MsgBox(message, MsgButtons::RetryCancel) == Answer::Retry) return {ImpactOkOutcome::StayOpen, k};
      return {ImpactOkOutcome::Cancelled, k};
    }
  }
  // Written only once all four boxes have passed, so a refusal leaves the caller's tactic
  // untouched.
  tactic = ImpactTactic{entry[0], entry[1], entry[2], entry[3]};
  return {ImpactOkOutcome::Accepted, 0};
}

ImpactVolumes ImpactSteps(Session& s, WorkerPool& pool, const ImpactTactic& t, Progress& progress) {
  Model& m = s.model;
  CalcState& c = s.calc;
  const size_t facilities = FacilitiesInUse(m);
  ImpactVolumes out;
  // Copied first, since the recalculation on the model writes over FacilityVolume.
  out.base.assign(c.FacilityVolume.raw(), c.FacilityVolume.raw() + facilities);
  // One sister pair among the four facilities sends both steps through the model, as the second
  // step has to start from the state the first one left.
  const bool sister = NamesSisterPair(m, t.Step1Open) || NamesSisterPair(m, t.Step1Close) ||
                      NamesSisterPair(m, t.Step2Open) || NamesSisterPair(m, t.Step2Close);
  // Each of the two steps is a market of its own; a cancel comes before each and after the last,
  // when everything they changed is put back.
  ProgressSteps steps(progress, 2);
  steps.Check();
  if (sister || !MarketCurrent(c)) {
    // A sister bar may move: the operations and the recalculations on the model itself, all they
    // overwrite copied back at the end, also when a cancel passes.
    MarketRestoreGuard guard(m, c);
    NullProgress quiet;
    // Nothing is restored between the two calls, so step 2 is calculated on top of step 1. The
    // volumes are copied out each time because the next recalculation, and then the guard,
    // overwrite them.
    auto step = [&](int16_t close, int16_t open, std::vector<float>& volume) {
      if (close > 0) RptCloseFacil(m, c, pool, close);
      if (open > 0) RptOpenFacil(m, c, pool, open);
      for (const Notice& n : CalcMarket(m, c, s.run, quiet, pool).notices) AddNoticeOnce(out.notices, n);
      volume.assign(c.FacilityVolume.raw(), c.FacilityVolume.raw() + facilities);
      steps.Advance();
    };
    step(t.Step1Close, t.Step1Open, out.step1);
    step(t.Step2Close, t.Step2Open, out.step2);
    return out;
  }
  WhatIfMarket market(m, c);
  auto step = [&](int16_t close, int16_t open, const std::vector<float>& before, std::vector<float>& volume) {
    bool moved = false;
    // The call stands before the ||, so it is made whatever moved holds. With the operands the
    // other way round, a closing that moved something would make the next line skip its opening.
    if (close > 0) moved = market.Close(close) || moved;
    if (open > 0) moved = market.Open(open) || moved;
    // A step that changes nothing re-shares nothing: the volumes stand.
    volume = moved ? market.Volumes(c, pool) : before;
    steps.Advance();
  };
  // The scratch market is not reset between the steps, so they add up. This call must come first:
  // the next one takes step1 as the volumes to repeat if it moves nothing.
  step(t.Step1Close, t.Step1Open, out.base, out.step1);
  step(t.Step2Close, t.Step2Open, out.step1, out.step2);
  return out;
}

namespace {

constexpr int kCols = 9;
constexpr double kWidths[kCols] = {7, 15, 9, 9, 9, 9, 9, 9, 9};

// Map keys are held in hundredths, so 1225 prints as 12.25. A step with no facilities leaves just
// its label.
std::string StepLine(const Session& s, std::string_view step, int16_t open, int16_t close) {
  auto key = [&](int16_t f) {
    return FormatPicture(static_cast<double>(s.model.Facilities[static_cast<size_t>(f)].MapKey) / 100.0, "0.##");
  };
  std::string line(step);
  if (open > 0) line += "  Open Facility " + key(open);
  if (close > 0) line += "     Close Facility " + key(close);
  return line;
}

}  // namespace

void RptImpact(const Session& s, Sheet& sheet, const ImpactTactic& t, const ImpactVolumes& v) {
  const Model& m = s.model;
  const int n = static_cast<int>(v.base.size());
  ReportSheetSpec spec;
  // Headings and data fill rows up to n + 5, one row stays empty, and the two step lines take the
  // last two. With 10 facilities the data is in rows 6 to 15 and the step lines in rows 17 and 18.
  spec.rows = n + 8;
  spec.cols = kCols;
  spec.frozenRows = 6;
  spec.widths = kWidths;
  spec.overflow = true;  // the title and the footer lines run on into the empty cells beside them
  LayOutReportSheet(sheet, spec);
  sheet.SetFrozen(6, 1);

  WriteCell(sheet, 4, 1, "Trade Area Volume Impact", true, HAlign::Center);
  const std::string date = ShortMonth(s.run, s.run.MarketDate.Month) + " " + std::to_string(s.run.MarketDate.Year);
  // The null entry in the top row is where the market date goes, heading the volumes as they
  // stand; a null in the bottom row leaves that cell unwritten.
  const char* top[kCols] = {"Facility", "Name", "Observed", nullptr, "Step 1", "Step 1", "Step 2", "Step 2", "Total"};
  const char* bottom[kCols] = {"Map Key", nullptr,  "TA Vol", "TA Vol", "TA Vol",
                               "Impact",  "TA Vol", "Impact", "Impact"};
  for (int c = 1; c <= kCols; ++c) {
    const HAlign align = c >= 3 ? HAlign::Right : HAlign::Left;
    WriteCell(sheet, c, 3, top[c - 1] ? std::string(top[c - 1]) : date, false, align);
    if (bottom[c - 1]) WriteCell(sheet, c, 4, bottom[c - 1], false, align);
  }
  SetNotBold(sheet, 1, kCols, 5, n + 8);
  FormatDataBlock(sheet, 1, 1, 5, n + 8, DataFormat::Text(HAlign::Right));
  FormatDataBlock(sheet, 2, 2, 5, n + 8, DataFormat::Text(HAlign::Left));
  FormatDataBlock(sheet, 3, kCols, 5, n + 8, DataFormat::Number(0, true));

  for (int i = 1; i <= n; ++i) {
    const FacilityRec& rec = m.Facilities[static_cast<size_t>(i)];
    const size_t k = static_cast<size_t>(i - 1);
    const int r = i + 5;
    sheet.SetText(1, r, MapKeyText(rec.MapKey));
    sheet.SetText(2, r, CutAtNul(rec.Name.str()));
    // The observed volume is cut to its trade-area share by the draw percentage: 50,000 at 80
    // percent shows as 40,000.
    sheet.SetNumber(3, r, static_cast<double>(rec.ObservedVolume) * rec.DrawPct * 0.01);
    sheet.SetNumber(4, r, v.base[k]);
    sheet.SetNumber(5, r, v.step1[k]);
    sheet.SetNumber(6, r, v.step1[k] - v.base[k]);
    sheet.SetNumber(7, r, v.step2[k]);
    sheet.SetNumber(8, r, v.step2[k] - v.step1[k]);
    // The total is measured from the starting volume, so it equals the two impacts together:
    // volumes of 100, 90 and 95 give -10, 5 and -5.
    sheet.SetNumber(9, r, v.step2[k] - v.base[k]);
  }
  sheet.SetText(2, n + 7, StepLine(s, "Step 1:", t.Step1Open, t.Step1Close));
  sheet.SetText(2, n + 8, StepLine(s, "Step 2:", t.Step2Open, t.Step2Close));
}

void MnuRptImpact(ReportContext& ctx) {
  Session& s = ctx.s;
  Ui& ui = ctx.ui;
  if (IsBalance(s.run)) {
    ui.MsgBox(std::string(kTacticsOnly));
    return;
  }
  // Unlike the closed store report, this one goes on when the market totals fail, and stops only
  // if the preamble was aborted.
  if (!PrepareGoingOn(ctx)) return;
  s.run.ReportCode = "F11";
  if (!ctx.impactDialog) return;
  const std::optional<ImpactTactic> chosen = ctx.impactDialog();
  // An empty result means the dialog ended without an accepted tactic, so nothing is calculated or
  // printed.
  if (!chosen) return;
  ctx.window.SetReDoVisible(false);
  ctx.window.ShowTab(kTabReport);
  const ImpactTactic tactic = *chosen;
  ImpactVolumes volumes;
  try {
    volumes = ImpactSteps(s, ctx.pool, tactic, ui);
  } catch (const RuntimeError& e) {
    ui.MsgBox(ErrorMessage(" Sub mnuRptImpact_Click", e), MsgButtons::OK, "Error");
    return;
  } catch (const std::bad_alloc&) {
    ui.MsgBox(ErrorMessage(" Sub mnuRptImpact_Click", RuntimeError(kErrOutOfMemory)), MsgButtons::OK, "Error");
    return;
  }
  // Notices gathered during the steps are shown once the calculation is over and before the sheet
  // is filled.
  ShowNotices(ui, volumes.notices);
  RptImpact(s, ctx.grids.spReport, tactic, volumes);
}

}  // namespace tavri
