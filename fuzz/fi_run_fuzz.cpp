// FI files run: any rows in the Balance or the Tactics window (the first byte chooses) are
// checked and run into a report on a small sample market, reaching every row kind, designation
// and check, without a crash or a count beyond its array; a Balance run leaves the model as it
// was, but for the image ranks and sizes its B20 table sets.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/notice.h"
#include "base/file_helpers.h"
#include "base/runtime_error.h"
#include "base/worker_pool.h"
#include "calc/market_calc.h"
#include "calc/market_totals.h"
#include "calc/pce.h"
#include "calc/population.h"
#include "fuzz_support.h"
#include "model/forecast_file.h"
#include "model/model_file.h"
#include "sample/sample_market.h"
#include "session/session.h"
#include "session/vocabulary.h"
#include "support/temp_dir.h"
#include "writer/editor/fi_command.h"
#include "writer/editor/fi_editor.h"
#include "writer/editor/fi_file.h"
#include "writer/editor/report_out_file.h"

namespace {

using namespace tavri;

// The small sample market as the report writer's gate leaves it, in Balance mode and in Tactics
// mode at a market date 18 months after the field date; built once for the run.
struct Markets {
  Markets() {
    for (Session* s : {&balance, &tactics}) {
      StartFuzzSession(*s);
      s->env.memoryLimit = 32u << 20;
      MakeSampleMarket({.facilities = 10, .sectors = 16}, *s);
      s->run.ModelLoaded = true;
      s->sys.SysHeader.VocabularySet = 1;
      s->run.Vocabulary = MakeVocabularyWords(1);
      const std::vector<ForecastStrategy> strategies = BuiltInForecasts();
      for (size_t k = 0; k < strategies.size() && k + 1 <= s->model.Forecasts.size(); ++k)
        s->model.Forecasts[k + 1] = strategies[k];
      s->model.ForecastCount = static_cast<int16_t>(strategies.size());
      InitMonthNames(s->run.MonthNames);
    }
    balance.run.ModelKind = "Balance";
    tactics.run.ModelKind = "Tactics";
    tactics.run.MarketDate = {12, 2008};
    tactics.model.Header.MonthsToMarket = 18;
    ShowNotices(ui, CalcCurPop(tactics.model, tactics.calc, tactics.run));
    ApplyInflation(tactics.model, tactics.calc);
    for (Session* s : {&balance, &tactics}) {
      CalcMarket(s->model, s->calc, s->run, ui, pool);
      CalcMktTotals(s->model, s->calc, s->run, ui);
    }
  }
  AnsweringUi ui;
  WorkerPool pool{1};
  Session balance;
  Session tactics;
};

std::vector<uint8_t> ModelBytes(const Session& s) { return EncodeModelFile(s, MakeSaveStamp(s.env)); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Markets markets;
  static const TempDir folder;
  FuzzInput in(data, size);
  const bool tactics = in.Byte() % 2 == 1;
  const Session& built = tactics ? markets.tactics : markets.balance;
  auto s = std::make_unique<Session>(built);
  AnsweringUi ui;
  FIWindows fi{s->writer};
  FIEditor& ed = tactics ? fi.tac : fi.bal;
  SetUpFIGrid(ed);
  SetFIRows(ed.spFI, DecodeFIFile(in.Rest()));
  OpenReportOut(fi.writer, folder.File("report.txt"), ReportOutMode::New);
  FICommandContext c{*s, ui, markets.pool, ed};
  try {
    if (tactics)
      TacRunFI(c);
    else
      BalRunFI(c);
  } catch (const RuntimeError&) {
    // What Execute reports as the run's run-time error.
  }
  AbandonReportOut(fi.writer);
  CheckCounts(*s);
  if (!tactics) {
    // B20 ranks the facilities' images and may leave the sizes at the total areas, by design.
    auto expected = std::make_unique<Session>(built);
    Model& m = expected->model;
    for (size_t f = 1; f <= m.Facilities.size() && f <= s->model.Facilities.size(); ++f)
      m.Facilities[f].ImageRank = s->model.Facilities[f].ImageRank;
    m.FacilitySize = s->model.FacilitySize;
    if (ModelBytes(*expected) != ModelBytes(*s)) PropertyFailed("a Balance run changed the model");
  }
  return 0;
}
