/*
 * Runs the three facility-by-sector tables, for market share, sales and distance, on a small
 * hand-made market and checks the report grid cell by cell. A test queues the sector and facility
 * choice, then runs a command that asks for it and fills the grid. Facilities take every second
 * column from 3, sectors the rows from 7, and totals follow after a blank row or column. The
 * session outlives each run, so some tests run a command first, then alter the session and call a
 * table builder directly.
 */
#include "reports/fac_by_sec_tables.h"

#include <gtest/gtest.h>

#include <cmath>

#include "calc/geometry.h"
#include "report_fixture.h"
#include "reports/sector/fac_sector_commands.h"

namespace tavri {
namespace {

// The hand market: F1 (0,0), F2 (4,0), F3 (2,3) closed; S1 (0,0) pop 1000 PCE 10, S2 (2,0) 2000 x 5,
// S3 (4,0) 500 x 20, S4 far away.
class FacBySecTables : public ::testing::Test, public ReportFixture {
 protected:
  Sheet& R() { return grids.spReport; }
  // Each command gets a new context, but the session, grid and window belong to the fixture, so a
  // run starts from what earlier runs left there.
  void Run(void (*command)(ReportContext&)) {
    ReportContext ctx = Context();
    command(ctx);
  }
};

struct Table {
  const char* code;
  void (*command)(ReportContext&);
  const char* title;
  const char* label;
  int frozenRows;
  bool totalsColumn;
};
const Table kTables[] = {
    {"FS1", MnuRptFacMktShrBySec, "FACILITY MARKET SHARE BY SECTOR", "--M.S.--", 5, true},
    {"FS2", MnuRptFacilVolBySec, "FACILITY SALES BY SECTOR", "--Sales--", 5, true},
    {"FS3", MnuRptFacDistToSec, "FACILITY TO SECTOR DISTANCES", "--Miles--", 6, false},
};

TEST_F(FacBySecTables, OneSectorAndOneFacilityFrame) {
  for (const Table& t : kTables) {
    AnswerNbhd(NbhdAnswer{"2", "1"});
    Run(t.command);
    EXPECT_EQ(s.run.ReportCode, t.code);
    EXPECT_EQ(window.ShownTab(), kTabReport);
    EXPECT_FALSE(window.reDoVisible);
    // The total row is n + 8 for n sectors, so 9 here, with one blank row below it. With m
    // facilities there are 2m + 3 columns, or 2m + 1 without a totals column: 5 and 3 here.
    ASSERT_EQ(R().RowCount(), 10) << t.code;
    ASSERT_EQ(R().ColCount(), t.totalsColumn ? 5 : 3) << t.code;
    EXPECT_EQ(R().FrozenRows(), t.frozenRows) << t.code;
    EXPECT_EQ(R().FrozenCols(), 1) << t.code;
    const double widths[] = {7, 2, 9, 2, 9};
    // The layout's widths; the title reaching the sheet's last column widens that one.
    for (int c = 1; c <= R().ColCount(); ++c) {
      EXPECT_DOUBLE_EQ(R().ColWidthAsSet(c), widths[c - 1]) << t.code << c;
      EXPECT_GE(R().ColWidth(c), widths[c - 1]) << t.code << c;
    }
    const int titleCol = t.totalsColumn ? 4 : 1;  // the distance table has no fourth column here
    EXPECT_EQ(R().DisplayText(titleCol, 1), t.title);
    EXPECT_TRUE(R().Style(titleCol, 1).font.bold);
    EXPECT_EQ(R().DisplayText(1, 3), "Jan 2007");
    EXPECT_EQ(R().DisplayText(1, 4), "Facility");
    EXPECT_EQ(R().DisplayText(1, 5), "Sector");
    EXPECT_EQ(R().DisplayText(1, 7), "2");
    EXPECT_EQ(R().Style(1, 7).hAlign, HAlign::Right);
    EXPECT_EQ(R().DisplayText(1, 9), "Total");
    EXPECT_EQ(R().DisplayText(3, 3), "1");
    EXPECT_EQ(R().DisplayText(3, 4), "Alpha Fo");
    EXPECT_EQ(R().DisplayText(3, 5), t.label);
    EXPECT_EQ(R().Style(3, 5).hAlign, HAlign::Right);
    if (t.totalsColumn) {
      EXPECT_EQ(R().DisplayText(5, 3), "Sector");
      EXPECT_EQ(R().DisplayText(5, 4), "Totals");
    }
    for (int r : {2, 6, 8, 10}) EXPECT_TRUE(R().IsEmpty(1, r)) << t.code << r;
  }
  EXPECT_EQ(nbhdShown, 3);
}

TEST_F(FacBySecTables, TwoByTwoWithAClosedFacility) {
  AnswerNbhd(NbhdAnswer{"1-2", "1,3"});
  Run(MnuRptFacMktShrBySec);
  ASSERT_EQ(R().ColCount(), 7);
  // F1: 66.30 % of S1 and 50 % of S2, both with demand 10,000; F3 closed.
  EXPECT_EQ(R().DisplayText(3, 7), "66.30");
  EXPECT_EQ(R().DisplayText(3, 8), "50.00");
  // Equal demand makes the total a plain mean: (66.30 + 50.00) / 2 = 58.15. The closed facility
  // shows dashes in its cells but a numeric zero as its total.
  EXPECT_EQ(R().DisplayText(3, 10), "58.15");
  EXPECT_EQ(R().DisplayText(5, 7), "----");
  EXPECT_EQ(R().Format(5, 7).kind, CellKind::StaticText);
  EXPECT_EQ(R().DisplayText(5, 10), "0.00");
  EXPECT_EQ(R().DisplayText(7, 7), "66.30");
  EXPECT_EQ(R().DisplayText(7, 10), "58.15");

  AnswerNbhd(NbhdAnswer{"1-2", "1,3"});
  Run(MnuRptFacilVolBySec);
  // A demand of 10,000 turns 66.30 % into 6,630, and the facility total is 6,630 + 5,000 = 11,630.
  // Cells carry a thousands comma; totals do not.
  EXPECT_EQ(R().DisplayText(3, 7), "6,630");
  EXPECT_EQ(R().DisplayText(3, 8), "5,000");
  EXPECT_EQ(R().DisplayText(3, 10), "11630");
  EXPECT_EQ(R().DisplayText(5, 8), "----");
  EXPECT_EQ(R().DisplayText(5, 10), "0");
  EXPECT_EQ(R().DisplayText(7, 7), "6630");
  EXPECT_EQ(R().DisplayText(7, 8), "5000");
  EXPECT_TRUE(R().IsEmpty(7, 10));  // no grand total

  AnswerNbhd(NbhdAnswer{"1-2", "1,3"});
  Run(MnuRptFacDistToSec);
  ASSERT_EQ(R().ColCount(), 5);
  EXPECT_EQ(R().DisplayText(3, 7), "0.00");
  EXPECT_EQ(R().DisplayText(3, 8), "2.00");
  // From (2,3) to (0,0) is the root of 13, about 3.606. With 3.00 to the second sector the total
  // is 6.606, shown as 6.61.
  EXPECT_EQ(R().DisplayText(5, 7), "3.61");  // closed, measured all the same
  EXPECT_EQ(R().DisplayText(5, 8), "3.00");
  EXPECT_EQ(R().DisplayText(5, 10), "6.61");
}

TEST_F(FacBySecTables, CutAtHalfACentInCellsOnlyAndUndividedWithoutDemand) {
  AnswerNbhd(NbhdAnswer{"1-2", "1-2"});
  Run(MnuRptFacMktShrBySec);
  // The builder alone, on shares set by hand.
  s.calc.ShareMatrix(1, 1) = 0.004f;
  s.calc.ShareMatrix(2, 1) = 0.0f;
  ASSERT_TRUE(RptFacMSBySec(s, R(), window, ui));
  EXPECT_EQ(R().DisplayText(3, 7), "0.00");
  // The total weights the uncut share by demand, giving 25.002, although the cell above it shows
  // 0.00.
  EXPECT_NEAR(*R().Number(3, 10), (10000 * 0.004 + 10000 * 50.0) / 20000, 1e-4);
  EXPECT_EQ(R().DisplayText(7, 7), "0.00");
  EXPECT_NEAR(*R().Number(7, 10), 25.002 + 25, 1e-4);  // never cut

  // No population in one sector and no spending in the other bring both demands to zero. The
  // weighted mean then has nothing to divide by, and the totals must be 0 rather than NaN.
  s.model.Sectors[1].CurrentPop = 0;
  s.model.Sectors[2].Pce = 0;
  ASSERT_TRUE(RptFacMSBySec(s, R(), window, ui));
  EXPECT_NEAR(*R().Number(3, 10), 0.0, 1e-12);
  EXPECT_NEAR(*R().Number(7, 10), 0.0, 1e-12);
}

TEST_F(FacBySecTables, DistancesInMapUnitsMilesAndKilometres) {
  struct Case {
    int16_t coordinates;
    float scale;
    int16_t unit;
    float sectorX, sectorY;
    const char* distance;
    const char* label;
  };
  // Facility 1 stays at (0,0) while the sector moves, so 3 and 4 give 5.00, and a scale of 2
  // doubles it. The unit changes only the label; the conversion to kilometres comes from the
  // scale. It multiplies the unrounded miles, hence 109.93 and not 68.70 x 1.6 = 109.92.
  const Case cases[] = {
      {kCoordinatesPlanar, 1, kDistanceMiles, 3, 4, "5.00", "--Miles--"},
      {kCoordinatesPlanar, 2, kDistanceMiles, 3, 4, "10.00", "--Miles--"},
      {kCoordinatesPlanar, 1, kDistanceKilometres, 3, 4, "5.00", "Kilometers"},
      // One degree north of the equator: the miles of the table's first band.
      {kCoordinatesLatLong, 1, kDistanceMiles, 0, 1, "68.70", "--Miles--"},
      {kCoordinatesLatLong, 1.6f, kDistanceKilometres, 0, 1, "109.93", "Kilometers"},
  };
  for (const Case& c : cases) {
    s.model.Header.Coordinates = c.coordinates;
    s.model.Header.MapScale = c.scale;
    s.model.Header.DistanceUnit = c.unit;
    s.model.Sectors[2].X = c.sectorX;
    s.model.Sectors[2].Y = c.sectorY;
    AnswerNbhd(NbhdAnswer{"2", "1"});
    Run(MnuRptFacDistToSec);
    EXPECT_EQ(R().DisplayText(3, 7), c.distance) << c.label << c.scale;
    EXPECT_EQ(R().DisplayText(3, 9), c.distance);
    EXPECT_EQ(R().DisplayText(3, 5), c.label);
  }
  // DataBounds is the model's extent again.
  EXPECT_EQ(s.calc.DataBounds, GetModelBounds(s.model));
}

TEST_F(FacBySecTables, ALatitudeBeyondTheTablesGivesOneNotice) {
  AnswerNbhd(NbhdAnswer{"1-2", "1-2"});
  Run(MnuRptFacDistToSec);  // the market calculated, so the next run measures only the table
  s.model.Header.Coordinates = kCoordinatesLatLong;
  s.model.Header.MapScale = 1;
  s.model.Sectors[1].Y = 200;
  s.model.Sectors[2].Y = 250;
  AnswerNbhd(NbhdAnswer{"1-2", "1-2"});
  // One answer is queued for four pairs of facility and sector, each with a latitude out of range,
  // so a notice for every pair would show up as extra texts.
  ui.Answer(Answer::OK);
  Run(MnuRptFacDistToSec);
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{kLatitudeNotice});
}

TEST_F(FacBySecTables, DateLineByModeWithOneBlank) {
  AnswerNbhd(NbhdAnswer{"1", "1"});
  Run(MnuRptFacMktShrBySec);
  EXPECT_EQ(R().DisplayText(1, 3), "Jan 2007");
  s.run.ModelKind = "Tactics";
  // With this model kind the date line follows the run's MarketDate, so month 3 of 2009 reads Mar
  // 2009.
  s.run.MarketDate = MonthOfYear{3, 2009};
  ASSERT_TRUE(RptFacSalesBySec(s, R(), window, ui));
  EXPECT_EQ(R().DisplayText(1, 3), "Mar 2009");
}

TEST_F(FacBySecTables, CancelledDialogs) {
  for (const Table& t : kTables) {
    s.run.ReportCode = "F4";
    window.tabs.clear();
    R().SetRowCount(1);
    R().SetColCount(1);
    R().SetText(1, 1, "previous");
    AnswerNbhd(std::nullopt);
    Run(t.command);
    // The distance command sets its report code before the dialog, so a cancel leaves FS3 behind;
    // the other two leave the earlier F4 in place.
    EXPECT_EQ(s.run.ReportCode, std::string(t.code) == "FS3" ? "FS3" : "F4");
    EXPECT_TRUE(window.tabs.empty()) << t.code;
    EXPECT_EQ(R().DisplayText(1, 1), "previous") << t.code;
  }
}

TEST_F(FacBySecTables, IdentitiesWithEveryFacilityAndSectorInReach) {
  s.model.Header.SectorCount = 3;  // S4 lies beyond every facility's reach
  AnswerNbhd(NbhdAnswer{"*", "*"});
  Run(MnuRptFacilVolBySec);
  const int totalRow = 3 + 8;
  double demand = 0;
  // Comes to 30,000, as each of the three sectors has a demand of 10,000: 1000 x 10, 2000 x 5 and
  // 500 x 20.
  for (size_t j = 1; j <= 3; ++j) demand += s.model.Sectors[j].CurrentPop * static_cast<double>(s.model.Sectors[j].Pce);
  std::vector<double> sales(3);
  for (int k = 1; k <= 3; ++k) {
    sales[static_cast<size_t>(k - 1)] = *R().Number(2 * k + 1, totalRow);
    EXPECT_NEAR(sales[static_cast<size_t>(k - 1)], s.calc.FacilityVolume[static_cast<size_t>(k)], 0.01) << k;
  }
  AnswerNbhd(NbhdAnswer{"*", "*"});
  Run(MnuRptFacMktShrBySec);
  for (int k = 1; k <= 3; ++k) {
    EXPECT_NEAR(*R().Number(2 * k + 1, totalRow), 100 * sales[static_cast<size_t>(k - 1)] / demand, 1e-4) << k;
  }
  const MarketTotalsRec& totals = s.calc.MarketTotals;
  // What the facilities sell together is the potential less the float, so the grand total must be
  // that part of the potential in percent.
  EXPECT_NEAR(*R().Number(9, totalRow), 100 * (totals.Potential - totals.Float) / totals.Potential, 1e-4);
}

TEST_F(FacBySecTables, MoreFacilitiesThanColumnsAreRefused) {
  AnswerNbhd(NbhdAnswer{"*", "*"});
  Run(MnuRptFacMktShrBySec);
  const int cols = R().ColCount();
  // The count is forced past the limit after a normal run. At 8,190 facilities the table needs 2 x
  // 8,190 + 3 = 16,383 columns. The refusal must come before the grid is resized, which the
  // unchanged column count shows.
  s.reports.NbhdFacilityCount = kFacBySecMaxFacilities + 1;
  ui.Answer(Answer::OK).Answer(Answer::OK);
  EXPECT_FALSE(RptFacMSBySec(s, R(), window, ui));
  EXPECT_FALSE(RptFacSalesBySec(s, R(), window, ui));
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>(2, TooManyFacilitiesMessage(8190)));
  EXPECT_EQ(TooManyFacilitiesMessage(8190),
            "This table has room for at most 8,190 facilities. Please choose fewer facilities.");
  EXPECT_EQ(R().ColCount(), cols);

  // The distance table has no totals column: one more fits.
  ReportContext ctx = Context();
  // The command calls this in place of the dialog, so the counts have to be set inside it, and
  // true stands for an accepted choice. At 8,191 facilities the distance table also needs 16,383
  // columns, 2 x 8,191 + 1.
  ctx.chooseNeighborhood = [&] {
    s.reports.NbhdSectorCount = 1;
    s.reports.NbhdFacilityCount = kFacDistMaxFacilities + 1;
    return true;
  };
  ui.Answer(Answer::OK);
  MnuRptFacDistToSec(ctx);
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{TooManyFacilitiesMessage(8191)});
  EXPECT_EQ(R().ColCount(), cols);
  EXPECT_EQ(kFacDistMaxFacilities, 8191);
}

}  // namespace
}  // namespace tavri
