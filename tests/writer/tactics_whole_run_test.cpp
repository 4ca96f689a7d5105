// Whole Tactics runs into a report file, as Execute - New Output runs them, and the market they
// leave behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/worker_pool.h"
#include "calc/market_calc.h"
#include "calc/market_totals.h"
#include "calc/read_model.h"
#include "session/session.h"
#include "session/vocabulary.h"
#include "support/temp_dir.h"
#include "writer/editor/fi_command.h"
#include "writer/editor/fi_editor.h"
#include "writer/editor/fi_file.h"
#include "writer/editor/report_out_file.h"
#include "writer/tactics/tactics_run.h"
#include "writer/tactics/tactics_tables.h"
#include "writer_fixture.h"

namespace tavri {
namespace {

using Texts = std::vector<std::string>;

// The writer market of eight facilities (the third closed unless told otherwise) and four sectors
// in Tactics mode: field date January 2007, market date March 2009 (26 months), every sector at 20 %
// float, one forecast strategy of three years by factors, and a facility group naming a chain no
// facility has, so that one T4 row is refused by its table.
struct WholeTacRun {
  explicit WholeTacRun(int16_t set, std::vector<int> closed = {3}, std::optional<int> spareRows = {})
      : fx({.facilities = 8,
            .sectors = 4,
            .modelKind = "Tactics",
            .vocabularySet = set,
            .closed = std::move(closed),
            .spareRows = spareRows}) {
    Model& m = fx.s.model;
    m.FacilityGroupDefs[5].set("Delta");
    m.Header.FacilityGroupCount = 5;
    m.Header.MonthsToMarket = 26;
    for (size_t i = 1; i <= 4; ++i) m.Sectors[i].FloatPct = m.Sectors[i].BaseFloatPct = 20;
    ForecastStrategy& f = m.Forecasts[1];
    f.Name.set("Three years");
    f.Years = 3;
    f.CalcMethod = 1;
    for (size_t y = 1; y <= 10; ++y) f.EndFactors[y] = 1.0f + 0.1f * static_cast<float>(y - 1);
    m.ForecastCount = 1;
    // A market calculated from the facilities' places, images and curves.
    CalcState& c = fx.s.calc;
    c.DistancesCalculated = c.PullCalculated = c.MarketCalculated = false;
    CalcMarket(m, c, fx.s.run, fx.ui, fx.pool);
    CalcMktTotals(m, fx.s.calc, fx.s.run, fx.ui);
    SetUpFIGrid(fi.tac);
  }
  // The report's bytes, and the messages in ui.
  std::string Run(const Texts& rows) {
    SetFIRows(fi.tac.spFI, rows);
    OpenReportOut(fi.writer, dir.File("r.txt"), ReportOutMode::New);
    FICommandContext c{fx.s, fx.ui, fx.pool, fi.tac};
    TacRunFI(c);
    CloseReportOut(fi.writer);
    return dir.Read("r.txt");
  }

  WriterFixture fx;
  FIWindows fi{fx.s.writer};
  TempDir dir;
};

// Every kind of scenario row and the built tables: store 2 closes, the date moves to June 2010,
// the float of sectors 1 and 3 halves and 400 of the remaining 1,600 is released.
Texts Rows(bool set2) {
  return {"$ Tactics report",
          "$",
          "$  Store 2 closes",
          "C 2",
          "T5",
          "$ The market in June 2010",
          "Y 2010",
          "M 6",
          "F SG1 -50",
          "RF 400",
          "T1",
          "T7 1 1",
          "T8 1 1",
          "T3 5",
          set2 ? "T4 SG1 1" : "T4 4,5",
          set2 ? "T4 * *" : "T4 *,*",
          "$  end  "};
}

TEST(TacRunFI, WholeRunIntoTheReportFile) {
  WholeTacRun w(1);
  w.fx.ui.AnswerAllWith(Answer::OK);
  const std::string report = w.Run(Rows(false));
  EXPECT_TRUE(MatchesTextGolden(report, "writer/golden/tactics_run.txt"));
  EXPECT_EQ(w.fx.ui.Texts(),
            (Texts{"Warning: facility 2 is open but will be closed at the end of the fi run",
                   "Chain name DELTA not found", "Error in row 15 in the FI  - report 4 ", "FI file complete"}));

  // The market the run leaves: hand-computed from the rows.
  const Model& m = w.fx.s.model;
  EXPECT_EQ(m.Header.MonthsToMarket, 41);
  EXPECT_EQ(w.fx.s.run.MarketDate.Month, 6);
  EXPECT_EQ(w.fx.s.run.MarketDate.Year, 2010);
  for (size_t f = 1; f <= 8; ++f) EXPECT_EQ(m.ClosedFlag[f], f == 2 || f == 3) << f;
  // Sectors 1 and 3 (group 1) at 20 x 0.5, the others at 20; then each x (1,600 - 400) / 1,600.
  const float floats[] = {7.5f, 15, 7.5f, 15};
  for (size_t i = 1; i <= 4; ++i) {
    EXPECT_FLOAT_EQ(m.Sectors[i].FloatPct, floats[i - 1]) << i;
    // Populations without a trend and PCE without inflation stay as they were.
    EXPECT_EQ(m.Sectors[i].CurrentPop, 100 * static_cast<int>(i)) << i;
    EXPECT_FLOAT_EQ(m.Sectors[i].Pce, 10) << i;
  }
}

// A run on a market whose arrays are full (every maximum equal to its count) gives the same report,
// messages and end state as on one with room to spare: the last facility and the last sector are
// read, changed and listed like every other. Facility 8, the last, starts closed.
TEST(TacRunFI, TheLastFacilityAndSectorOfFullArrays) {
  const Texts rows = {"O 8",     "T5",  "T1",        "F * 10", "T8 8 1", "T24 8 1", "T13 8 1", "T18 8 1",
                      "T10 1 *", "C 8", "T12 1 1 8", "O 8",    "C *",    "T5",      "O *"};
  WholeTacRun room(1, {8}, 2);
  WholeTacRun full(1, {8}, 0);
  ASSERT_EQ(full.fx.s.model.Header.MaxFacilities, 8);
  ASSERT_EQ(full.fx.s.model.Header.MaxSectors, 4);
  room.fx.ui.AnswerAllWith(Answer::OK);
  full.fx.ui.AnswerAllWith(Answer::OK);
  const std::string withRoom = room.Run(rows);
  const std::string withoutRoom = full.Run(rows);
  EXPECT_EQ(room.fx.ui.Texts(),
            (Texts{"Warning: facility 8 is closed but will be open at the end of the fi run", "FI file complete"}));
  EXPECT_EQ(full.fx.ui.Texts(), room.fx.ui.Texts());
  EXPECT_EQ(withoutRoom, withRoom);
  EXPECT_NE(withRoom.find("    8     Store 8"), std::string::npos);  // T5 lists the last facility
  for (WholeTacRun* r : {&room, &full}) {
    const Model& m = r->fx.s.model;
    for (size_t f = 1; f <= 8; ++f) EXPECT_FALSE(m.ClosedFlag[f]) << f;
    for (size_t i = 1; i <= 4; ++i) EXPECT_FLOAT_EQ(m.Sectors[i].FloatPct, 22) << i;
  }
}

TEST(TacRunFI, WholeRunInTheSecondVocabulary) {
  WholeTacRun w(2);
  w.fx.ui.AnswerAllWith(Answer::OK);
  const std::string report = w.Run(Rows(true));
  EXPECT_TRUE(MatchesTextGolden(report, "writer/golden/tactics_run_set2.txt"));
  EXPECT_EQ(w.fx.ui.Texts().back(), "FI file complete") << testing::PrintToString(w.fx.ui.Texts());
}

// A T12 row's calculation: the market the rows before it left, the study facility open and the
// replaced one closed after it; a refused request says why and hands nothing to the table.
TEST(TacRunFI, BasisOfSalesOfARowRunsOnTheRunsMarket) {
  WholeTacRun w(1);
  w.fx.ui.AnswerAllWith(Answer::OK);
  WriterRun run = w.fx.Run();
  Session& s = w.fx.s;
  s.calc.MarketCalculated = false;  // as a float row leaves it
  BasisRequest request;
  request.strategy = 1;
  request.study = 1;
  request.replaced = 3;
  request.related = {4};
  const std::optional<BasisOfSalesTables> tables = TacBasisOfSales(run, request);
  ASSERT_TRUE(tables.has_value()) << testing::PrintToString(w.fx.ui.Texts());
  EXPECT_EQ(tables->Years, 3);
  EXPECT_FALSE(s.model.ClosedFlag[1]);
  EXPECT_TRUE(s.model.ClosedFlag[3]);
  EXPECT_TRUE(s.calc.MarketCalculated);
  EXPECT_TRUE(w.fx.ui.Texts().empty());

  s.model.Facilities[1].Image = 0;
  EXPECT_FALSE(TacBasisOfSales(run, request).has_value());
  EXPECT_EQ(w.fx.ui.Texts().size(), 1u);
}

// A basis of sales counts its own steps within its row's: the run shows one bar, from 0 to 100,
// that never goes back.
TEST(TacRunFI, ABasisOfSalesRowMovesTheRunsOneBarOnwards) {
  WholeTacRun w(1);
  w.fx.ui.AnswerAllWith(Answer::OK);
  w.Run({"T5", "T12 1 1 3", "T1", "T12 1 2 0"});
  const std::vector<int>& bar = w.fx.ui.progress;
  ASSERT_FALSE(bar.empty());
  EXPECT_EQ(bar.front(), 0);
  EXPECT_EQ(std::count(bar.begin(), bar.end(), 0), 1) << testing::PrintToString(bar);
  EXPECT_TRUE(std::is_sorted(bar.begin(), bar.end())) << testing::PrintToString(bar);
  EXPECT_EQ(bar.back(), 100);
  // The basis rows moved the bar within their quarters, not only at their ends.
  EXPECT_GT(bar.size(), 5u) << testing::PrintToString(bar);
}

}  // namespace
}  // namespace tavri
