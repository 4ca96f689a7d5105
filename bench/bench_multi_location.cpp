// The multi-location search on a generated market of 150 facilities and 3,000 sectors with 20
// barriers, crosspoints, sister pairs, override lists of all three kinds and lifestyle scheme 1:
// 61 x 61 points with the curve from the closest open facility and the image from a chain, on
// one worker and on every core; the whole recalculation per point at 11 x 11 for the ratio; and
// the growth in points, facilities and sectors.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "base/number_format.h"
#include "base/sheet.h"
#include "base/ui.h"
#include "base/worker_pool.h"
#include "grids/main_grids.h"
#include "marketgen/market_extras.h"
#include "marketgen/market_generator.h"
#include "model/redim_model.h"
#include "reports/multiloc/multi_loc_dialog.h"
#include "reports/multiloc/multi_loc_state.h"
#include "reports/multiloc/multi_location.h"
#include "reports/report_context.h"
#include "reports/report_sheet.h"
#include "session/session.h"

namespace {

using namespace tavri;

// Answers at once in place of a user: message boxes return OK and every dialog returns no choice,
// so a search never waits for input.
class QuietUi : public Ui {
 public:
  Answer MsgBox(const std::string&, MsgStyle, const std::string&) override { return Answer::OK; }
  std::optional<std::string> InputBox(const std::string&, const std::string&, const std::string&,
                                      InputPlacement) override {
    return std::nullopt;
  }
  std::optional<std::string> FileDialog(const FileDialogRequest&) override { return std::nullopt; }
  std::optional<std::string> FolderDialog(const std::string&, const std::string&) override { return std::nullopt; }
  std::optional<PrintChoice> PrinterDialog(const PrintDialogRequest&) override { return std::nullopt; }
};

class NoWindow : public ReportWindow {
 public:
  void ShowTab(int) override {}
  int ShownTab() const override { return 0; }
  void SetReDoVisible(bool) override {}
};

// Reports success without printing, so a caller that checks the result carries on as after a
// finished print.
class NoPrinter : public ReportPrinter {
 public:
  bool PrintSheet(const Sheet&, const PrintChoice&) override { return true; }
  bool PrintWindowPicture(const PrintChoice&) override { return true; }
};

// Owns what one search works on. Search hands out references to these members, so a Bench must
// outlive the run; its grids keep the report sheet, from which the point counts are read
// afterwards.
struct Bench {
  Session s;
  QuietUi ui;
  MainGrids grids;
  NoWindow window;
  NoPrinter printer;
};

// The market is generated first because the extras are added to the session it fills. The facility
// count plus one is cast to int16_t, so facilities may not exceed 32,766; the largest run here
// uses 2,400.
std::unique_ptr<Bench> Market(int facilities, int sectors) {
  auto b = std::make_unique<Bench>();
  MarketSpec spec;
  spec.seed = 5;
  spec.facilities = facilities;
  spec.sectors = sectors;
  spec.barriers = 20;
  spec.sisterPairs = 10;
  GenerateMarket(spec, b->s);
  PullExtras extras;
  extras.curveOverrides = 200;
  extras.imageOverrides = 200;
  extras.radiusOverrides = 200;
  extras.lifestyleScheme1 = true;
  AddPullExtras(extras, b->s);
  ResizeFacilityArrays(b->s, static_cast<int16_t>(facilities + 1));
  // The image of 100 that Search types in lies inside this range.
  b->s.model.Header.LowImage = 1;
  b->s.model.Header.HighImage = 300;
  return b;
}

// The planar market is 60 miles wide: the spacing gives N = 60 / spacing + 1 points a side.
void Search(Bench& b, WorkerPool& pool, const char* spacing, SearchMethod method) {
  Session& s = b.s;
  MultiLocState& ml = s.multiLoc;
  // The last member plays the part of the dialog: it fills in the fields as text, as a user would
  // type them, then presses OK. It keeps the spacing as a pointer, so that string must live until
  // RunMultiLoc returns.
  ReportContext ctx{s, b.ui, pool, b.grids, b.window, b.printer, {}, {}, {}, {}, [&s, &ml, &b, spacing] {
                      // Activation comes first, so that the values set below are the ones in place
                      // when OK reads the form.
                      ActivateMultiLoc(s, ml);
                      MultiLocFields& f = ml.fields;
                      f.txtSpcDist = spacing;
                      f.txtBorExc = "0";
                      f.txtDraw = "0";
                      f.txtRadius = "2";
                      f.txtSize = "20000";
                      f.txtImage = "100";
                      f.cmbChainIndex = 0;
                      f.cmbChain2Index = 1;
                      f.txtLSfacil = MapKeyText(s.model.Facilities[1].MapKey);
                      CurveChainLeft(ml);
                      ImageChainLeft(ml);
                      // If OK does not close the form, it is cancelled, so the dialog step ends
                      // either way.
                      if (!MultiLocOk(s, ml, b.ui).close) MultiLocCancel(ml);
                    }};
  RunMultiLoc(ctx, method);
}

void BM_MultiLocation(benchmark::State& state) {
  auto b = Market(150, 3000);
  WorkerPool pool(static_cast<unsigned>(state.range(0)));
  for (auto _ : state) Search(*b, pool, "1", SearchMethod::Incremental);
  // Read after the loop, so it describes the sheet the last search left; seven of its rows are not
  // counted as points.
  state.counters["points"] = b->grids.spReport.RowCount() - 7;
}
// Real time is measured because the pool's threads share the work, which the main thread's CPU
// time would miss.
BENCHMARK(BM_MultiLocation)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// The whole market recalculated at every point, at 11 x 11.
void BM_MultiLocationLiteral(benchmark::State& state) {
  auto b = Market(150, 3000);
  WorkerPool pool(1);
  // A spacing of 6 gives 60 / 6 + 1 = 11 points a side, 121 in all.
  for (auto _ : state) Search(*b, pool, "6", SearchMethod::Literal);
}
BENCHMARK(BM_MultiLocationLiteral)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// Same market, spacing and single worker as the literal run, so the two times differ only by the
// search method.
void BM_MultiLocationIncremental11(benchmark::State& state) {
  auto b = Market(150, 3000);
  WorkerPool pool(1);
  for (auto _ : state) Search(*b, pool, "6", SearchMethod::Incremental);
}
BENCHMARK(BM_MultiLocationIncremental11)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Growth on every core: (spacing index, facilities, sectors).
void BM_MultiLocationGrowth(benchmark::State& state) {
  // Over 60 miles these give 31, 61 and 121 points a side, or 961, 3,721 and 14,641 in all: about
  // four times as many at each step.
  const char* spacings[] = {"2", "1", "0.5"};
  auto b = Market(static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
  WorkerPool pool(0);
  for (auto _ : state) Search(*b, pool, spacings[state.range(0)], SearchMethod::Incremental);
  state.counters["points"] = b->grids.spReport.RowCount() - 7;
}
// {1, 150, 3000} is the common base: the first three rows vary only the spacing, the next two take
// facilities to 4 and 16 times the base, and the last two take sectors to 4 and 10 times.
BENCHMARK(BM_MultiLocationGrowth)
    ->Args({0, 150, 3000})
    ->Args({1, 150, 3000})
    ->Args({2, 150, 3000})
    ->Args({1, 600, 3000})
    ->Args({1, 2400, 3000})
    ->Args({1, 150, 12000})
    ->Args({1, 150, 30000})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace
