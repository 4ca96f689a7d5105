// The Balance FI example shipped beside the sample market, retrieved and executed on it.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "base/worker_pool.h"
#include "calc/market_calc.h"
#include "calc/market_totals.h"
#include "calc/read_model.h"
#include "session/session.h"
#include "session/vocabulary.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"
#include "support/text_golden.h"
#include "writer/editor/fi_command.h"
#include "writer/editor/fi_editor.h"
#include "writer/editor/report_out_file.h"

namespace tavri {
namespace {

TEST(BalanceExample, RunsOnTheSampleMarket) {
  auto s = std::make_unique<Session>();
  ScriptedUi ui;
  WorkerPool pool{1};
  ASSERT_TRUE(ReadDataVesk(*s, ui, TAVRI_SAMPLE_MARKET_PATH));
  s->sys.SysHeader.VocabularySet = 1;
  s->run.Vocabulary = MakeVocabularyWords(1);
  // As the report writer's gate leaves it.
  CalcMarket(s->model, s->calc, s->run, ui, pool);
  CalcMktTotals(s->model, s->calc, s->run, ui);
  ASSERT_FALSE(s->run.TotalsFailed);
  FIWindows fi{s->writer};
  SetUpFIGrid(fi.bal);
  ASSERT_TRUE(RetrieveFI(ui, fi.bal, TAVRI_BALANCE_FI_PATH));
  EXPECT_EQ(fi.bal.spFI.RowCount(), 61);

  TempDir dir;
  OpenReportOut(fi.writer, dir.File("riverton.txt"), ReportOutMode::New);
  ui.Answer(Answer::OK);
  FICommandContext c{*s, ui, pool, fi.bal};
  BalRunFI(c);
  EXPECT_EQ(ui.Texts(), std::vector<std::string>{"FI file complete"});
  const std::string report = dir.Read("riverton.txt");
  EXPECT_TRUE(MatchesTextGolden(report, "writer/golden/balance_riverton.txt"));
}

}  // namespace
}  // namespace tavri
