// A report command's surroundings for core tests: the hand-computed market, the main grids, a
// tab control that records the tabs shown and the ReDo button, and a printer that draws every
// page on a recording canvas.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/sheet.h"
#include "base/sheet_pages.h"
#include "base/worker_pool.h"
#include "grids/main_grids.h"
#include "reports/lifestyle/radius_ls_wt_range.h"
#include "reports/multiloc/multi_loc_state.h"
#include "reports/nbhd_selection.h"
#include "reports/report_context.h"
#include "reports/report_sheet.h"
#include "reports/sector/district_summary.h"
#include "session/session.h"
#include "support/hand_market.h"
#include "support/recording_canvas.h"
#include "support/scripted_ui.h"

namespace tavri {

class FakeReportWindow : public ReportWindow {
 public:
  void ShowTab(int tab) override {
    tab_ = tab;
    tabs.push_back(tab);
  }
  int ShownTab() const override { return tab_; }
  void SetReDoVisible(bool visible) override { reDoVisible = visible; }

  std::vector<int> tabs;
  bool reDoVisible = false;

 private:
  int tab_ = 0;
};

// What each print job was: the sheet's settings at the time and the pages drawn.
struct PrintJob {
  const Sheet* sheet = nullptr;  // null for a window picture
  PrintSettings settings;
  PrintChoice choice;
  int pages = 0;
  int document = 0;  // 0: a job of its own; else the number of the document it went into
};

class RecordingPrinter : public ReportPrinter {
 public:
  bool PrintSheet(const Sheet& sheet, const PrintChoice& target) override {
    PrintJob job{&sheet, sheet.Print(), target, 0, document_};
    SheetPages pages(sheet);
    job.pages = pages.Print(canvas, Date{2024, 3, 5});
    jobs.push_back(job);
    return !fail;
  }
  bool PrintWindowPicture(const PrintChoice& target) override {
    jobs.push_back(PrintJob{nullptr, {}, target, 1, document_});
    return !fail;
  }
  bool PrintAsOneDocument(const PrintChoice& target, const std::function<bool()>& sections) override {
    documents.push_back(target);
    document_ = static_cast<int>(documents.size());
    const bool printed = sections();
    document_ = 0;
    return printed;
  }

  RecordingCanvas canvas;
  std::vector<PrintJob> jobs;
  std::vector<PrintChoice> documents;
  bool fail = false;

 private:
  int document_ = 0;
};

struct ReportFixture {
  // spareRows: room above the hand market's counts for a test that adds facilities or sectors.
  explicit ReportFixture(std::optional<int> spareRows = {}) {
    BuildHandMarket(s, spareRows);
    NameFacilities();
  }

  void NameFacilities() {
    const char* names[] = {"Alpha Foods", "Beta Market", "Gamma Grocer"};
    for (int f = 1; f <= s.model.Header.FacilityCount && f <= 3; ++f) {
      s.model.Facilities[static_cast<size_t>(f)].Name.set(names[f - 1]);
      s.model.FacilityTexts[static_cast<size_t>(f)].Chain.set(f == 2 ? "Beta" : "Alpha");
      s.model.CrossStreet[static_cast<size_t>(f)].set("Main and " + std::to_string(f) + "th");
    }
  }

  ReportContext Context() {
    return ReportContext{s,
                         ui,
                         pool,
                         grids,
                         window,
                         printer,
                         {},
                         [this] { return ChooseNeighborhood(); },
                         [this] { return ChooseWhatIf(); },
                         [this](bool limits) { return ChooseRadiusRange(limits); },
                         [this] {
                           if (multiLocDialog) multiLocDialog();
                         },
                         basisOfSalesDialog,
                         impactDialog,
                         {},
                         [this] { return AskDistrictSummary(); }};
  }

  // FrmRadiusLSWtRange's stand-in, loaded on its first showing and kept, so the texts stay between
  // showings. Each showing takes the next answer: the texts as the user leaves them before
  // "ProduceReport" (a refused one is then cancelled), or nothing for Cancel. A show with no
  // answer queued fails the test.
  void AnswerRadiusRange(std::optional<RadiusRangeTexts> typed) { radiusAnswers.push_back(std::move(typed)); }
  RadiusRangeTexts ChooseRadiusRange(bool limits) {
    ++radiusShown;
    radiusLimitsShown = limits;
    if (!radiusTexts) radiusTexts = LoadRadiusRange(s.model);
    if (radiusAnswers.empty()) ADD_FAILURE() << "FrmRadiusLSWtRange shown with no answer queued";
    std::optional<RadiusRangeTexts> typed;
    if (!radiusAnswers.empty()) {
      typed = radiusAnswers.front();
      radiusAnswers.pop_front();
    }
    if (typed) {
      *radiusTexts = *typed;
      if (ProduceRadiusRange(s, ui, *radiusTexts, limits) == RadiusRangeBox::None) return *radiusTexts;
    }
    CancelRadiusRange(*radiusTexts);
    return *radiusTexts;
  }

  // FrmDistrictSumRpt's stand-in: the next answer is the four fields "Create Report" takes (a
  // failed check keeps the dialog open, and the test's next step is its Cancel), or nothing for
  // Cancel. A show with no answer queued fails the test.
  void AnswerDistrict(std::optional<DistrictSumInput> answer) { districtAnswers.push_back(std::move(answer)); }
  std::optional<DistrictSumInput> AskDistrictSummary() {
    ++districtShown;
    if (districtAnswers.empty()) ADD_FAILURE() << "FrmDistrictSumRpt shown with no answer queued";
    std::optional<DistrictSumInput> answer;
    if (!districtAnswers.empty()) {
      answer = districtAnswers.front();
      districtAnswers.pop_front();
    }
    if (answer) {
      const DistrictSumCheck check = CheckDistrictSumInput(s, ui, *answer);
      districtFocus = check.focus;
      if (check.ok) {
        answer->facIndex = std::to_string(check.facilityIndex);
        return answer;
      }
    }
    CancelDistrictSum(s);
    return std::nullopt;
  }

  // FrmWhatIf's stand-in: the next answer is "Run Report" (true: WhatIfResult 1, the tactics in
  // whatIfTactics, WhatIfFacility as the test left it) or "Cancel". A show with no answer queued
  // fails the test.
  void AnswerWhatIf(bool run) { whatIfAnswers.push_back(run); }
  // One tactics row: size, draw, image, curve, radius and a footnote.
  void AddTactic(double size, double draw, double image, double curve, double radius, const std::string& note = " ") {
    const int r = whatIfTactics.RowCount() + 1;
    if (whatIfTactics.ColCount() < 6) whatIfTactics.SetColCount(6);
    whatIfTactics.SetRowCount(r);
    const double values[] = {size, draw, image, curve, radius};
    for (int c = 1; c <= 5; ++c) whatIfTactics.SetNumber(c, r, values[c - 1]);
    whatIfTactics.SetText(6, r, note);
  }
  const Sheet* ChooseWhatIf() {
    ++whatIfShown;
    if (whatIfAnswers.empty()) ADD_FAILURE() << "FrmWhatIf shown with no answer queued";
    const bool run = !whatIfAnswers.empty() && whatIfAnswers.front();
    if (!whatIfAnswers.empty()) whatIfAnswers.pop_front();
    s.reports.WhatIfResult = run ? 1 : 0;
    return run ? &whatIfTactics : nullptr;
  }

  // The neighbourhood dialog's next answer: the two designations "Produce Report" takes, or
  // nothing for Cancel. A show with no answer queued fails the test.
  struct NbhdAnswer {
    std::string sectors;
    std::string facilities;
  };
  void AnswerNbhd(std::optional<NbhdAnswer> answer) { nbhdAnswers.push_back(std::move(answer)); }

  // FrmNbhd as the window shows it: loaded afresh; a refused "Produce Report" is then cancelled.
  bool ChooseNeighborhood() {
    ++nbhdShown;
    LoadNbhd(s);
    if (nbhdAnswers.empty()) ADD_FAILURE() << "FrmNbhd shown with no answer queued";
    std::optional<NbhdAnswer> answer;
    if (!nbhdAnswers.empty()) {
      answer = nbhdAnswers.front();
      nbhdAnswers.pop_front();
    }
    if (answer && ProduceNbhdReport(s, ui, answer->sectors, answer->facilities) == NbhdProduce::Close) return true;
    CancelNbhd(s);
    return false;
  }

  // frmMultiLoc's stand-in; empty: the dialog is taken as cancelled.
  std::function<void()> multiLocDialog;
  // FrmBasisOfSales and frmImpact: empty unless a test puts a stand-in in.
  std::function<std::optional<BasisChoice>(bool)> basisOfSalesDialog;
  std::function<std::optional<ImpactTactic>()> impactDialog;

  Session s;
  MultiLocState& multiLoc = s.multiLoc;  // the search's fields and parameters, as the session keeps them
  ScriptedUi ui;
  WorkerPool pool{1};
  MainGrids grids;
  FakeReportWindow window;
  RecordingPrinter printer;
  std::deque<std::optional<NbhdAnswer>> nbhdAnswers;
  int nbhdShown = 0;
  std::deque<bool> whatIfAnswers;
  Sheet whatIfTactics;
  int whatIfShown = 0;
  std::deque<std::optional<RadiusRangeTexts>> radiusAnswers;
  std::optional<RadiusRangeTexts> radiusTexts;
  int radiusShown = 0;
  bool radiusLimitsShown = false;
  std::deque<std::optional<DistrictSumInput>> districtAnswers;
  int districtShown = 0;
  DistrictSumField districtFocus = DistrictSumField::None;
};

}  // namespace tavri
