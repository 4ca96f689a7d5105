// The Tactics FI example shipped beside the sample market, retrieved and executed on the sample
// turned into a Tactics model.
#include <gtest/gtest.h>

#include <memory>

#include "base/file_helpers.h"
#include "base/worker_pool.h"
#include "calc/market_calc.h"
#include "calc/market_totals.h"
#include "calc/pce.h"
#include "calc/population.h"
#include "calc/read_model.h"
#include "model/forecast_file.h"
#include "session/session.h"
#include "session/vocabulary.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"
#include "support/text_golden.h"
#include "writer/editor/fi_command.h"
#include "writer/editor/fi_editor.h"
#include "writer/editor/report_out_file.h"
#include "writer/tactics/tactics_run.h"

namespace tavri {
namespace {

TEST(TacticsExample, RunsOnTheSampleMarket) {
  auto s = std::make_unique<Session>();
  ScriptedUi ui;
  WorkerPool pool{1};
  ASSERT_TRUE(ReadDataVesk(*s, ui, TAVRI_SAMPLE_MARKET_PATH));
  // The forecast strategies the program starts with when there is no fcst.txt.
  const std::vector<ForecastStrategy> strategies = BuiltInForecasts();
  for (size_t k = 0; k < strategies.size(); ++k) s->model.Forecasts[k + 1] = strategies[k];
  s->model.ForecastCount = static_cast<int16_t>(strategies.size());
  s->sys.SysHeader.VocabularySet = 1;
  s->run.Vocabulary = MakeVocabularyWords(1);
  // The sample in Tactics mode with its market date December 2008, 18 months after the field
  // date, as the market-date fields and the report writer's gate leave it.
  InitMonthNames(s->run.MonthNames);
  s->run.ModelKind = "Tactics";
  s->run.MarketDate = {12, 2008};
  s->model.Header.MonthsToMarket = 18;
  ShowNotices(ui, CalcCurPop(s->model, s->calc, s->run));
  ApplyInflation(s->model, s->calc);
  CalcMarket(s->model, s->calc, s->run, ui, pool);
  CalcMktTotals(s->model, s->calc, s->run, ui);
  ASSERT_FALSE(s->run.TotalsFailed);
  ASSERT_TRUE(ui.Texts().empty()) << ui.Texts().front();
  FIWindows fi{s->writer};
  SetUpFIGrid(fi.tac);
  ASSERT_TRUE(RetrieveFI(ui, fi.tac, TAVRI_TACTICS_FI_PATH));

  TempDir dir;
  OpenReportOut(fi.writer, dir.File("riverton.txt"), ReportOutMode::New);
  ui.AnswerAllWith(Answer::OK);
  FICommandContext c{*s, ui, pool, fi.tac};
  TacRunFI(c);
  EXPECT_EQ(ui.Texts().back(), "FI file complete") << testing::PrintToString(ui.Texts());
  const std::string report = dir.Read("riverton.txt");
  EXPECT_TRUE(MatchesTextGolden(report, "writer/golden/tactics_riverton.txt"));
  EXPECT_EQ(s->model.Header.MonthsToMarket, 30);
  EXPECT_FALSE(s->model.ClosedFlag[2]);
}

}  // namespace
}  // namespace tavri
