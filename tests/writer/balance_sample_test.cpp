// The Balance FI example shipped beside the sample market, retrieved and executed on it.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "base/worker_pool.h"
#include "calc/market_calc.h"
#include "calc/market_totals.h"
#include "calc/read_model.h"
#include "output/format_report.h"
#include "output/page_check.h"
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

// The sample market read, calculated as the report writer's gate leaves it, and the example
// retrieved into the Balance window.
struct BalanceExample : ::testing::Test {
  void SetUp() override {
    ASSERT_TRUE(ReadDataVesk(*s, ui, TAVRI_SAMPLE_MARKET_PATH));
    s->sys.SysHeader.VocabularySet = 1;
    s->run.Vocabulary = MakeVocabularyWords(1);
    CalcMarket(s->model, s->calc, s->run, ui, pool);
    CalcMktTotals(s->model, s->calc, s->run, ui);
    ASSERT_FALSE(s->run.TotalsFailed);
    SetUpFIGrid(fi.bal);
    ASSERT_TRUE(RetrieveFI(ui, fi.bal, TAVRI_BALANCE_FI_PATH));
  }

  std::unique_ptr<Session> s = std::make_unique<Session>();
  ScriptedUi ui;
  WorkerPool pool{1};
  FIWindows fi{s->writer};
  TempDir dir;
};

TEST_F(BalanceExample, RunsOnTheSampleMarket) {
  EXPECT_EQ(fi.bal.spFI.RowCount(), 61);
  OpenReportOut(fi.writer, dir.File("riverton.txt"), ReportOutMode::New);
  ui.Answer(Answer::OK);
  FICommandContext c{*s, ui, pool, fi.bal};
  BalRunFI(c);
  EXPECT_EQ(ui.Texts(), std::vector<std::string>{"FI file complete"});
  const std::string report = dir.Read("riverton.txt");
  EXPECT_TRUE(MatchesTextGolden(report, "writer/golden/balance_riverton.txt"));
}

// Execute - Bold on the same example: the report keeps the comments' "$" and opens in the
// Format Report document with those rows bold and without it.
TEST_F(BalanceExample, BoldRunOpensTheReportInTheFormatReportDocument) {
  FormatReportDoc format;
  ui.File(dir.File("bold.txt")).Answer(Answer::OK).Answer(Answer::OK);
  FICommandContext c{*s, ui, pool, fi.bal};
  c.formatReport = &format;
  ExecuteBold(c);
  EXPECT_EQ(ui.Texts(), (std::vector<std::string>{"FI file complete", std::string(kPageBreakAdvice)}));
  const std::string report = dir.Read("bold.txt");
  EXPECT_TRUE(MatchesTextGolden(report, "writer/golden/balance_riverton_bold.txt"));
  ASSERT_TRUE(format.shown);
  const std::vector<std::string> lines = CrLfLines(report);
  ASSERT_EQ(format.spFormat.RowCount(), static_cast<int>(lines.size()));
  for (int r = 1; r <= format.spFormat.RowCount(); ++r) {
    const std::string& line = lines[static_cast<size_t>(r - 1)];
    const bool comment = !line.empty() && line[0] == '$';
    EXPECT_EQ(format.spFormat.DisplayText(1, r), comment ? line.substr(1) : line) << r;
    EXPECT_EQ(format.spFormat.Style(1, r).font.bold, comment) << r;
  }
}

}  // namespace
}  // namespace tavri
