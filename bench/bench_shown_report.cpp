// The Report tab's largest table, Facility Volume and Market Share By Sector with every facility
// and sector chosen ("*" / "*"), on the generator's 1,000 x 20,000 market: 40 million figure cells.
// Each benchmark times its reference in the same run and reports the ratio as a counter:
//   BM_MarketWithReportShown  Calculate > Market with the table on the Report tab and another tab
//                             in front, against Market with no report (goal <= 1.1); on_show_s is
//                             the rewrite the calculation left due, run when the Report tab comes
//                             to the front, with its widths read as the view lays it out, and
//                             on_show_ratio that against Market with no report;
//                             bytes_per_cell is the growth of the resident set over the table's
//                             first build and layout and the calculation after it (which writes a
//                             second block of shares while the table holds the first), per figure
//                             cell (goal <= 100)
//   BM_ReportBuiltAndLaidOut  the table built and every width read, against formatting the same
//                             figures with the same pictures alone (goal <= 3)
//   BM_ReportWorkbook/N       Write to xls File of the table of N facilities, against the same
//                             values written with libxlsxwriter directly (goal <= 1.5)
// With Qt the widths are measured by the Qt text measure the windows use.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>

#include "base/number_format.h"
#include "base/sheet.h"
#include "base/sheet_xlsx.h"
#include "base/worker_pool.h"
#include "calc/market_calc.h"
#include "grids/facility_grid.h"
#include "grids/input_grids.h"
#include "grids/main_grids.h"
#include "grids/sector_grid.h"
#include "mainwindow/calc_commands.h"
#include "marketgen/market_generator.h"
#include "report_ports.h"
#include "reports/fac_by_sec_rewrite.h"
#include "reports/lifestyle/fac_sales_ms_by_sec.h"
#include "reports/report_context.h"
#include "resident_bytes.h"
#include "session/session.h"
#include "session/vocabulary.h"

#ifdef TAVRI_HAVE_XLSXWRITER
#include <xlsxwriter.h>
#endif

#ifdef TAVRI_BENCH_QT
#include <QGuiApplication>

#include "ui/qt_text_measure.h"
#endif

namespace {

using namespace tavri;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

// The text measure of the windows where Qt is there, else the core's own.
class Measure {
 public:
  Measure() {
#ifdef TAVRI_BENCH_QT
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    app_ = std::make_unique<QGuiApplication>(argc_, argv_);
    qt_ = std::make_unique<QtTextMeasure>();
    qt_->SetMargins(6, 9);
#endif
  }
  const TextMeasure* Get() const {
#ifdef TAVRI_BENCH_QT
    return qt_.get();
#else
    return nullptr;
#endif
  }

 private:
#ifdef TAVRI_BENCH_QT
  int argc_ = 1;
  char name_[20] = "tavri_bench_shown";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<QGuiApplication> app_;
  std::unique_ptr<QtTextMeasure> qt_;
#endif
};

const TextMeasure* TheMeasure() {
  static const Measure measure;
  return measure.Get();
}

// The tab control: the Report tab in front, or another.
struct Tabs : GridTabs {
  void ShowTab(int tab) override { front = tab; }
  int ShownTab() const override { return front; }
  int front = kTabReport;
};

// The market with its grids loaded and calculated, every facility and sector chosen.
struct Market {
  Session s;
  MainGrids grids;
  WorkerPool pool{0};
  QuietReportUi ui;
  NoReportWindow window;
  NoReportPrinter printer;
  Tabs tabs;

  Market() {
    GenerateMarket(MarketSpec{.seed = 5, .facilities = 1000, .sectors = 20'000}, s);
    s.run.Vocabulary = MakeVocabularyWords(1);
    s.run.ModelLoaded = true;
    SetUpFacGrid(s, grids.spfacil1);
    SetUpSecGrid(s, grids.spsector1);
    LoadFacGrid(s, grids.spfacil1, "Reg");
    LoadSecGrid(s, grids.spsector1, "Reg");
    grids.spReport.SetTextMeasure(TheMeasure());
    CalcMarket(s.model, s.calc, s.run, ui, pool);
    const int16_t facilities = s.model.Header.FacilityCount, sectors = s.model.Header.SectorCount;
    for (int16_t k = 1; k <= facilities; ++k) s.selection.FacilityList[static_cast<size_t>(k)] = k;
    for (int16_t k = 1; k <= sectors; ++k) s.selection.SectorList[static_cast<size_t>(k)] = k;
    s.reports.NbhdFacilityCount = facilities;
    s.reports.NbhdSectorCount = sectors;
    s.reports.NbhdFacilityText = "*";
    s.reports.NbhdSectorText = "*";
  }

  double FigureCells() const { return 2.0 * s.reports.NbhdFacilityCount * s.reports.NbhdSectorCount; }

  // The table on the Report tab, as its menu command leaves it.
  void ShowReport() {
    s.run.ReportCode = "FS4";
    RptFacSalesMSBySec(s, grids.spReport, window, ui);
    LayOut();
  }

  // A calculation with no report and one with the table on show, each timed `turns` times in turns
  // with the other, their means added to `none` and `shown`.
  void InTurns(int turns, const std::function<void()>& without, const std::function<void()>& with, double& none,
               double& shown) {
    for (int turn = 0; turn < turns; ++turn) {
      s.run.ReportCode.clear();
      Clock::time_point t = Clock::now();
      without();
      none += Seconds(t) / turns;
      s.run.ReportCode = "FS4";
      t = Clock::now();
      with();
      shown += Seconds(t) / turns;
    }
  }

  // What the view reads when it lays the sheet out and draws it: every width and height, then
  // the text and look of each cell a screen shows at the top left.
  void LayOut() {
    Sheet& sheet = grids.spReport;
    int sum = 0;
    for (int c = 0; c <= sheet.ColCount(); ++c) sum += sheet.ColWidthTwips(c);
    for (int r = 0; r <= sheet.RowCount(); ++r) sum += sheet.RowHeight(r);
    size_t chars = 0;
    for (int r = 0; r <= std::min(sheet.RowCount(), 60); ++r) {
      for (int c = 0; c <= std::min(sheet.ColCount(), 30); ++c) {
        chars += sheet.DisplayText(c, r).size();
        sum += static_cast<int>(sheet.StyleKeyOf(c, r).cell);
      }
    }
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(chars);
  }

  CalcCommandContext Ctx() {
    return CalcCommandContext{
        s,
        ui,
        pool,
        grids,
        tabs,
        {},
        {},
        {},
        [this](std::string_view code) -> std::function<void()> {
          const FacBySecRewrite rewrite = FindFacBySecRewrite(code);
          if (!rewrite) return {};
          return [this, rewrite] {
            ReportContext ctx{s, ui, pool, grids, window, printer, {}, {}};
            rewrite(ctx);
          };
        },
        {},
    };
  }
};

void BM_MarketWithReportShown(benchmark::State& state) {
  Market m;
  CalcCommandContext c = m.Ctx();
  const long before = ResidentBytes();
  m.ShowReport();
  // The next calculation writes its shares into a block of its own while the table holds the
  // last ones: that block counts as the table's too.
  m.tabs.front = kTabFacilities;
  CalcMarketCommand(c);
  state.counters["bytes_per_cell"] = static_cast<double>(ResidentBytes() - before) / m.FigureCells();
  state.counters["band_bytes_per_cell"] = static_cast<double>(m.grids.spReport.FigureBandBytes()) / m.FigureCells();
  double behind = 0;
  double onShow = 0;
  double none = 0;
  // The calculations are short against the load of a shared machine: each case is timed in
  // turns with the other, and each timed one follows another calculation, not the rewrite that
  // sweeps the caches.
  constexpr int kTurns = 10;
  m.tabs.front = kTabFacilities;
  for (auto _ : state) {
    m.s.run.ReportCode.clear();
    CalcMarketCommand(c);
    m.InTurns(
        kTurns, [&] { CalcMarketCommand(c); }, [&] { CalcMarketCommand(c); }, none, behind);
    // The Report tab brought to the front.
    m.tabs.front = kTabReport;
    const Clock::time_point t = Clock::now();
    RunDueReportRewrite(c, m.window);
    m.LayOut();
    onShow += Seconds(t);
    m.tabs.front = kTabFacilities;
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["behind_s"] = behind / n;
  state.counters["none_s"] = none / n;
  state.counters["ratio"] = behind / none;
  state.counters["on_show_s"] = onShow / n;
  state.counters["on_show_ratio"] = onShow / none;
}
BENCHMARK(BM_MarketWithReportShown)->Unit(benchmark::kMillisecond)->Iterations(3);

// Calculate > Market with the table on the Report tab in front: the calculation, the rewrite of
// the table and the widths the view reads then, against Market with no report. Arg 0: the same
// market again; 1: the first facility's image changed before each calculation, which moves every
// share of the table.
void BM_MarketWithReportInFront(benchmark::State& state) {
  Market m;
  m.ShowReport();
  const bool changed = state.range(0) != 0;
  FacilityRec& first = m.s.model.Facilities[1];
  const float image = first.Image;
  double front = 0;
  double none = 0;
  CalcCommandContext c = m.Ctx();
  m.tabs.front = kTabReport;
  constexpr int kTurns = 3;
  // Both cases recompute the pulls; only the one with the table on show changes the image, so
  // that its table always has figures to rewrite.
  auto calculate = [&](bool change) {
    if (changed) {
      if (change) first.Image = first.Image == image ? image * 1.5f : image;
      m.s.calc.PullCalculated = false;
    }
    CalcMarketCommand(c);
  };
  for (auto _ : state) {
    m.InTurns(
        kTurns, [&] { calculate(false); },
        [&] {
          calculate(true);
          m.LayOut();
        },
        none, front);
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["front_s"] = front / n;
  state.counters["none_s"] = none / n;
  state.counters["ratio"] = front / none;
}
BENCHMARK(BM_MarketWithReportInFront)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);

// The figures as the report shows them: sales in "#,##0", shares in "0.00".
double FormatFigures(const Market& m, size_t& chars) {
  const NumberPicture sales("#,##0");
  const NumberPicture shares("0.00");
  const Clock::time_point t = Clock::now();
  const int F = m.s.reports.NbhdFacilityCount, S = m.s.reports.NbhdSectorCount;
  for (int k = 1; k <= F; ++k) {
    for (int e = 1; e <= S; ++e) {
      const float v = m.s.calc.ShareMatrix(static_cast<size_t>(k), static_cast<size_t>(e));
      const SectorRec& sec = m.s.model.Sectors[static_cast<size_t>(e)];
      const float spend = static_cast<float>(sec.CurrentPop) * sec.Pce;
      chars += sales.Format(static_cast<double>(spend * v / 100.0f)).size();
      chars += shares.Format(static_cast<double>(v)).size();
    }
  }
  return Seconds(t);
}

void BM_ReportBuiltAndLaidOut(benchmark::State& state) {
  Market m;
  double built = 0;
  double formatted = 0;
  size_t chars = 0;
  for (auto _ : state) {
    {
      MainGrids grids;
      grids.spReport.SetTextMeasure(TheMeasure());
      const Clock::time_point t = Clock::now();
      RptFacSalesMSBySec(m.s, grids.spReport, m.window, m.ui);
      int sum = 0;
      for (int c = 0; c <= grids.spReport.ColCount(); ++c) sum += grids.spReport.ColWidthTwips(c);
      benchmark::DoNotOptimize(sum);
      built += Seconds(t);
    }
    formatted += FormatFigures(m, chars);
  }
  benchmark::DoNotOptimize(chars);
  state.counters["built_s"] = built / static_cast<double>(state.iterations());
  state.counters["formatted_s"] = formatted / static_cast<double>(state.iterations());
  state.counters["ratio"] = built / formatted;
}
BENCHMARK(BM_ReportBuiltAndLaidOut)->Unit(benchmark::kMillisecond)->Iterations(2);

#ifdef TAVRI_HAVE_XLSXWRITER
// The report's values straight into a constant-memory workbook: one format for the texts, one
// for each figure picture, every row and column as the sheet has them.
double WriteDirectly(const Sheet& sheet, const std::string& path) {
  const Clock::time_point t = Clock::now();
  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE;
  lxw_workbook* wb = workbook_new_opt(path.c_str(), &options);
  lxw_worksheet* ws = workbook_add_worksheet(wb, "Sheet1");
  lxw_format* text = workbook_add_format(wb);
  lxw_format* sales = workbook_add_format(wb);
  format_set_num_format(sales, "#,##0");
  lxw_format* shares = workbook_add_format(wb);
  format_set_num_format(shares, "0.00");
  for (int r = 1; r <= sheet.RowCount(); ++r) {
    for (int c = 1; c <= sheet.ColCount(); ++c) {
      const CellValue v = sheet.Value(c, r);
      const auto wr = static_cast<lxw_row_t>(r - 1);
      const auto wc = static_cast<lxw_col_t>(c - 1);
      if (v.type == ValueType::Number) {
        worksheet_write_number(ws, wr, wc, v.number, c % 2 == 0 ? sales : shares);
      } else if (v.type == ValueType::Text) {
        worksheet_write_string(ws, wr, wc, std::string(v.text).c_str(), text);
      }
    }
  }
  workbook_close(wb);
  return Seconds(t);
}

// /N: the table of the first N facilities (the whole table's workbook takes some gigabytes of
// temporary files while it is written).
void BM_ReportWorkbook(benchmark::State& state) {
  Market m;
  m.s.reports.NbhdFacilityCount = static_cast<int16_t>(state.range(0));
  m.ShowReport();
  char folder[] = "/tmp/tavri_bench_xlsx_XXXXXX";
  if (!mkdtemp(folder)) {
    state.SkipWithError("no folder for the workbooks");
    return;
  }
  const std::string viaReport = std::string(folder) + "/report.xlsx";
  const std::string direct = std::string(folder) + "/direct.xlsx";
  double written = 0;
  double reference = 0;
  for (auto _ : state) {
    const Clock::time_point t = Clock::now();
    ExportToExcel(m.grids.spReport, viaReport, "", "", FigureTexts::AsNumbers);
    written += Seconds(t);
    reference += WriteDirectly(m.grids.spReport, direct);
  }
  std::remove(viaReport.c_str());
  std::remove(direct.c_str());
  rmdir(folder);
  state.counters["written_s"] = written / static_cast<double>(state.iterations());
  state.counters["direct_s"] = reference / static_cast<double>(state.iterations());
  state.counters["ratio"] = written / reference;
}
BENCHMARK(BM_ReportWorkbook)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);
#endif

}  // namespace
