// The layouts of Image Performance Alignment and the facility-by-sector tables on small fixtures,
// against golden dumps read beside their tables, and what each leaves changed in the session.
#include <gtest/gtest.h>

#include "calc/geometry.h"
#include "grids/facility_grid.h"
#include "report_fixture.h"
#include "reports/fac_by_sec_tables.h"
#include "reports/image_performance.h"
#include "reports/sector/fac_sector_commands.h"
#include "support/model_builder.h"
#include "support/session_snapshot.h"
#include "support/sheet_dump.h"

namespace tavri {
namespace {

class FacilityTablesLayout : public ::testing::Test, public ReportFixture {
 protected:
  // The records are set before the facility grid is loaded from them. The five weights of 20 add
  // up to 100, and the three facilities get the different ratings 1, 2 and 3.
  FacilityTablesLayout() {
    for (size_t k = 1; k <= 5; ++k) s.model.Header.IpaWeights[k] = 20;
    s.model.Header.PriceWeight = 50;
    s.model.Header.RatingsKind = 1;
    for (size_t f = 1; f <= 3; ++f) {
      FacilityRec& r = s.model.Facilities[f];
      r.Rating1 = static_cast<float>(f);
      r.Operation = 2;
      r.InteriorCondition = 3;
    }
    s.model.FacilityTexts[2].FacilityType.set("PRICE");
    SetUpRecordGrids(s, grids);
    LoadFacGrid(s, grids.spfacil1, "Reg");
  }

  // The command is a plain function pointer, so a test can loop over several commands, and each
  // run gets a context of its own.
  void Run(void (*command)(ReportContext&)) {
    ReportContext ctx = Context();
    command(ctx);
  }

  // Every cell of the facility grid but the rank columns.
  std::vector<std::string> GridOutsideRanks() {
    // The texts go in row by row, so two lists compare equal only when every cell outside the rank
    // columns shows the same text in the same place.
    std::vector<std::string> cells;
    const Sheet& g = grids.spfacil1;
    for (int r = 1; r <= g.RowCount(); ++r) {
      for (int c = 1; c <= g.ColCount(); ++c) {
        if (c != kFacRankCol && c != kFacIpaCol && c != kFacIpaDiffCol) cells.push_back(g.DisplayText(c, r));
      }
    }
    return cells;
  }
};

TEST_F(FacilityTablesLayout, ImagePerformanceAlignment) {
  Run(MnuRptImagePerform);
  EXPECT_TRUE(MatchesGolden(DumpSheet(grids.spReport), "reports/golden/image_performance.txt"));
}

TEST_F(FacilityTablesLayout, FacilityBySectorTables) {
  const std::pair<void (*)(ReportContext&), const char*> tables[] = {
      {MnuRptFacMktShrBySec, "reports/golden/fac_share_by_sector.txt"},
      {MnuRptFacilVolBySec, "reports/golden/fac_sales_by_sector.txt"},
      {MnuRptFacDistToSec, "reports/golden/fac_distance_to_sectors.txt"},
  };
  for (const auto& [command, golden] : tables) {
    // The answer is queued again on each pass, before the command that will ask for it.
    AnswerNbhd(NbhdAnswer{"1-2", "1,3"});
    Run(command);
    EXPECT_TRUE(MatchesGolden(DumpSheet(grids.spReport), golden));
  }
}

TEST_F(FacilityTablesLayout, ImagePerformanceChangesOnlyTheRanks) {
  Run(MnuRptImagePerform);  // the market calculated, so the next run only ranks
  for (size_t f = 1; f <= 3; ++f) {
    // With the ranks back at 0, a nonzero rank after the next run can only come from that run. The
    // grid is loaded again afterwards so that it agrees with the cleared records.
    s.model.Facilities[f].ImageRank = 0;
    s.model.Facilities[f].IpaRankText.set("");
  }
  LoadFacGrid(s, grids.spfacil1, "Reg");
  SessionSnapshot before = SessionSnapshot::Take(s);
  const std::vector<std::string> grid = GridOutsideRanks();
  Run(MnuRptImagePerform);
  const SessionSnapshot after = SessionSnapshot::Take(s);
  for (size_t f = 1; f <= 3; ++f) {
    EXPECT_NE(after.model.Facilities[f].ImageRank, 0);
    // The ranks are the one change allowed. Copying them from the later snapshot into the earlier
    // one lets SameState compare all the rest without naming it.
    before.model.Facilities[f].ImageRank = after.model.Facilities[f].ImageRank;
    before.model.Facilities[f].IpaRankText = after.model.Facilities[f].IpaRankText;
  }
  EXPECT_TRUE(SameState(before, after));
  EXPECT_EQ(GridOutsideRanks(), grid);
}

TEST_F(FacilityTablesLayout, TheTablesChangeNothingButTheDistanceTablesBounds) {
  AnswerNbhd(NbhdAnswer{"*", "*"});
  Run(MnuRptFacMktShrBySec);  // the market calculated
  // Empty bounds make a write to them show: the share and sales tables must leave them empty, and
  // only the distance table may put the model's bounds there.
  s.calc.DataBounds = ModelBounds{};
  for (void (*command)(ReportContext&) : {MnuRptFacMktShrBySec, MnuRptFacilVolBySec, MnuRptFacDistToSec}) {
    // A snapshot on each pass measures a command against the state the one before it left, not
    // against the start of the test.
    SessionSnapshot before = SessionSnapshot::Take(s);
    AnswerNbhd(NbhdAnswer{"*", "*"});
    Run(command);
    const SessionSnapshot after = SessionSnapshot::Take(s);
    if (command == MnuRptFacDistToSec) {
      EXPECT_EQ(after.calc.DataBounds, GetModelBounds(s.model));
      before.calc.DataBounds = after.calc.DataBounds;
    }
    // The comparison covers the model, the calculation and the market date, the three parts named
    // by the flags.
    EXPECT_TRUE(SameState(before, after, kSnapModel | kSnapCalc | kSnapMarketDate));
  }
}

}  // namespace
}  // namespace tavri
