/*
 * Checks the district summary from three sides: the whole menu command run through a scripted
 * dialog, the dialog's input check on its own, and the calculations behind the two columns of
 * figures. The fixture prepares one small market in the session; Run hands over the dialog answer,
 * starts the command and leaves the result in the report grid, which the tests read as displayed
 * text. Tests that call the calculations or the report directly run PrepareReport first, because
 * those read the market already calculated in the session. A rule that runs through the tests is
 * that working out a later date leaves no trace in the session's model, results or market date.
 */
#include "reports/sector/district_summary.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "base/worker_pool.h"
#include "calc/market_calc.h"
#include "calc/pce.h"
#include "calc/population.h"
#include "reports/neighbourhood.h"
#include "reports/prepare_report.h"
#include "reports/report_fixture.h"
#include "support/session_snapshot.h"
#include "support/sheet_dump.h"

namespace tavri {
namespace {

// The hand market in Tactics at its field date, with populations that grow towards the third date
// and 3 % inflation, so that two years on differ. District: sector group 1 (sectors 1 and 2);
// competitive set: facility group 2 (F1 and F2).
class DistrictSummary : public ::testing::Test, public ReportFixture {
 protected:
  DistrictSummary() {
    s.run.ModelKind = "Tactics";
    s.run.MarketDate = {1, 2007};
    s.model.Header.InflationPct = 3;
    s.model.Sectors[1].SecondPop = 1200;
    s.model.Sectors[1].ThirdPop = 1500;
    s.model.Sectors[2].SecondPop = 2400;
    s.model.Sectors[2].ThirdPop = 3000;
    s.model.Sectors[3].ThirdPop = 400;
    // The populations were changed above, so the flag is cleared to have the current ones worked
    // out again before a report uses them.
    s.calc.CurPopCalculated = false;
    // Sector group 1 and facility group 2 are the ones Input names by default, so the definitions
    // and those defaults have to change together.
    s.model.SectorGroupDefs[1].set("1,2");
    s.model.FacilityGroupDefs[2].set("1,2");
  }
  // The defaults form a valid request, so a test spells out just the field it is about. The years
  // come last here, although the messages and the error texts below treat them before the facility
  // group.
  static DistrictSumInput Input(std::string facNum, std::string secGrp = "1", std::string facGrp = "2",
                                std::string years = "2") {
    return DistrictSumInput{std::move(facNum), std::move(secGrp), std::move(facGrp), std::move(years), ""};
  }
  // The answer has to be in place before the command starts, because the command asks for it while
  // it runs. An empty optional stands for Cancel.
  void Run(std::optional<DistrictSumInput> input) {
    AnswerDistrict(std::move(input));
    ReportContext ctx = Context();
    MnuRptDistrictSummary(ctx);
  }
  Sheet& R() { return grids.spReport; }
  std::string At(int c, int r) { return R().DisplayText(c, r); }
};

TEST_F(DistrictSummary, LayoutAndFigures) {
  // Set to true first, so that the false expected below can only come from the command itself.
  window.SetReDoVisible(true);
  Run(Input("1"));
  EXPECT_EQ(s.run.ReportCode, "N4");
  EXPECT_FALSE(window.reDoVisible);
  EXPECT_EQ(window.ShownTab(), kTabReport);
  ASSERT_EQ(R().RowCount(), 16);
  ASSERT_EQ(R().ColCount(), 4);
  EXPECT_EQ(At(2, 1), "District Summary");
  EXPECT_EQ(At(2, 2), "Alpha Foods      1.");
  EXPECT_EQ(At(3, 4), "2007");
  // The second column's year is the market year plus the years asked for: 2007 + 2.
  EXPECT_EQ(At(4, 4), "2009");
  // Market date: S1 and S2 as they stand (3,000 people, 20,000 of potential).
  EXPECT_EQ(At(3, 6), "3,000");
  EXPECT_EQ(At(3, 7), "6.67");
  EXPECT_EQ(At(3, 8), "20,000");
  EXPECT_EQ(At(3, 10), "11,630");
  // The share is the facility's sales in the district over the potential there: 11,630 / 20,000 =
  // 58.15 %.
  EXPECT_EQ(At(3, 9), "58.15");
  // 12,259.69 / 80 x 100 less the district's part.
  EXPECT_EQ(At(3, 12), "15,325");
  // Sales from beyond the district are what remains of the total: 15,325 - 11,630 = 3,695.
  EXPECT_EQ(At(3, 11), "3,695");
  EXPECT_EQ(At(3, 13), "95.00");
  EXPECT_EQ(At(2, 15).substr(0, 18), "Sector Group = 1,2");
  EXPECT_EQ(At(2, 16).substr(0, 20), "Facility Group = 1,2");
  // The definitions are written whole, 500 characters.
  EXPECT_EQ(R().DisplayText(2, 15).size(), std::string("Sector Group = ").size() + 500);
  EXPECT_TRUE(MatchesGolden(DumpSheet(R()), "reports/golden/district_summary.txt"));
}

// The later column is what moving the market date, recalculating and reading the same sums gives.
TEST_F(DistrictSummary, LaterDateEqualsShiftAndRecalculate) {
  ReportContext ctx = Context();
  ASSERT_TRUE(PrepareReport(ctx));
  // 1 and 10 are the ends of the range the dialog accepts; 2 is the fixture's default.
  for (int years : {1, 2, 10}) {
    Notices notices;
    const std::vector<int16_t> sectors = {1, 2};
    const std::vector<int16_t> group = {1, 2, 3};
    const DistrictFigures later = DistrictFiguresLater(s.model, s.calc, s.run, 1, sectors, group, years, notices);

    // The shift is done on a copy, so s stays at its own date and each turn of the loop starts
    // from the same state.
    Session copy;
    copy.model = s.model;
    copy.calc = s.calc;
    copy.run = s.run;
    // Both forms of the date move together: 12 months for each year in the header, and the year
    // itself in the run settings.
    copy.model.Header.MonthsToMarket = static_cast<int16_t>(copy.model.Header.MonthsToMarket + 12 * years);
    copy.run.MarketDate.Year = static_cast<int16_t>(copy.run.MarketDate.Year + years);
    // The order matters: population and inflation first bring the inputs to the new date, then the
    // cleared flag marks the copied market results as out of date, and CalcMarket works them out
    // from the new inputs.
    CalcCurPop(copy.model, copy.calc, copy.run);
    ApplyInflation(copy.model, copy.calc);
    copy.calc.MarketCalculated = false;
    NullProgress progress;
    WorkerPool pool(2);
    CalcMarket(copy.model, copy.calc, copy.run, progress, pool);
    const DistrictFigures shifted = DistrictFiguresNow(copy.model, copy.calc, 1, sectors, group);

    // The figures are compared for exact equality, without a tolerance, so the later column has to
    // go through the same arithmetic as a full recalculation. A change in the order of
    // floating-point steps on one side can be enough to fail here.
    EXPECT_EQ(later.population, shifted.population) << years;
    EXPECT_EQ(later.potential, shifted.potential) << years;
    EXPECT_EQ(later.perCapita, shifted.perCapita) << years;
    EXPECT_EQ(later.salesIn, shifted.salesIn) << years;
    EXPECT_EQ(later.totalSales, shifted.totalSales) << years;
    EXPECT_EQ(later.salesBeyond, shifted.salesBeyond) << years;
    EXPECT_EQ(later.share, shifted.share) << years;
    EXPECT_EQ(later.groupShare, shifted.groupShare) << years;
    // Guards the comparisons above: if the population did not move with the date, they could agree
    // without any shift having taken place.
    EXPECT_NE(later.population, DistrictFiguresNow(s.model, s.calc, 1, sectors, group).population) << years;
  }
}

TEST_F(DistrictSummary, ModelUnchangedOnEveryPath) {
  ReportContext ctx = Context();
  ASSERT_TRUE(PrepareReport(ctx));
  // Taken after PrepareReport, since the preamble itself fills in calculated results. An earlier
  // snapshot would differ for that reason alone.
  const SessionSnapshot before = SessionSnapshot::Take(s);
  // Success, twice: the same columns.
  Run(Input("1"));
  const std::string first = DumpSheet(R());
  // The comparison is limited to the model, the calculated results and the market date. The
  // command may change other parts of the session, such as the report code and the abort flag.
  EXPECT_TRUE(SameState(before, SessionSnapshot::Take(s), kSnapModel | kSnapCalc | kSnapMarketDate));
  Run(Input("1"));
  // An equal second dump shows that the first run did not leave the model at the later date, from
  // which the second run would then have started.
  EXPECT_EQ(DumpSheet(R()), first);
  EXPECT_TRUE(SameState(before, SessionSnapshot::Take(s), kSnapModel | kSnapCalc | kSnapMarketDate));
  // Cancel.
  Run(std::nullopt);
  EXPECT_TRUE(s.run.AbortFlag);
  EXPECT_TRUE(SameState(before, SessionSnapshot::Take(s), kSnapModel | kSnapCalc | kSnapMarketDate));
}

// A failure in the middle of the report (here the busy pointer's port) leaves the model as well.
class ThrowingBusyUi : public ScriptedUi {
 public:
  void SetBusy(bool busy) override {
    // Fires once and only when the pointer turns busy. It disarms itself before throwing, so calls
    // made while the failure is being handled reach ScriptedUi as usual.
    if (busy && armed) {
      armed = false;
      throw std::runtime_error("injected");
    }
    ScriptedUi::SetBusy(busy);
  }
  bool armed = false;
};

TEST_F(DistrictSummary, FailureMidRunLeavesTheModel) {
  ReportContext ctx = Context();
  ASSERT_TRUE(PrepareReport(ctx));
  const SessionSnapshot before = SessionSnapshot::Take(s);
  ThrowingBusyUi throwing;
  // Shares the session, grids and window with the fixture and differs in the user interface. The
  // preamble above ran with the ordinary one, so it cannot meet the failure.
  ReportContext failing{s, throwing, pool, grids, window, printer, {}, {}, {}, {}};
  // RptDistrictSummary is called without the dialog, so the choice the input check would have
  // stored is written by hand: sectors 1 and 2, and facility 1.
  s.reports.NbhdSectorCount = 2;
  s.selection.SectorList[1] = 1;
  s.selection.SectorList[2] = 2;
  s.reports.NbhdFacilityCount = 1;
  s.selection.FacilityList[1] = 1;
  // A second snapshot that includes this choice. The first one was taken before it and serves for
  // the masked comparison alone.
  const SessionSnapshot chosen = SessionSnapshot::Take(s);
  throwing.armed = true;
  EXPECT_THROW(RptDistrictSummary(failing, 1, 1, 2, 2), std::runtime_error);
  EXPECT_TRUE(SameState(before, SessionSnapshot::Take(s), kSnapModel | kSnapCalc | kSnapMarketDate));
  EXPECT_TRUE(SameState(chosen, SessionSnapshot::Take(s)));
}

TEST_F(DistrictSummary, PreambleStop) {
  for (size_t i = 1; i <= 4; ++i) s.model.Sectors[i].BasePce = s.model.Sectors[i].Pce = 0;  // no potential
  ui.AnswerAllWith(Answer::OK);
  ReportContext ctx = Context();
  MnuRptDistrictSummary(ctx);
  // The dialog was not shown: the preamble ends the command before any input is asked for.
  EXPECT_EQ(districtShown, 0);
  EXPECT_TRUE(window.tabs.empty());
}

TEST_F(DistrictSummary, CreateReportChecksInOrder) {
  // Map keys are held in hundredths, so 1250 is the facility typed as 12.5. Facility 2 can then no
  // longer be found under the number 2.
  s.model.Facilities[2].MapKey = 1250;
  s.model.SectorGroupDefs[4].set("9");     // names no sector: the parser refuses it
  s.model.FacilityGroupDefs[5].set("77");  // likewise
  // Groups 60 are defined on purpose, so that refusing "60" must come from the limit of 50 and not
  // from an empty definition.
  s.model.SectorGroupDefs[60].set("1");
  s.model.FacilityGroupDefs[60].set("1");
  struct Case {
    DistrictSumInput input;
    std::string message;  // empty: the parser's own
    DistrictSumField focus;
  };
  // Each case spoils one field and leaves the others valid, so the message and the focus belong to
  // that field. The range is tested before wholeness: 2.5 years gets the whole-number message,
  // while 10.5 is already above 10 and gets the range message. "010" is refused, although " 10 "
  // with blanks passes further down.
  const Case cases[] = {
      {Input(""), "You must input the facility number to run the report", DistrictSumField::None},
      {Input("x1"), " The facility map key must be a number", DistrictSumField::FacNum},
      {Input("7"), "Facility 7 cannot be found", DistrictSumField::FacNum},
      {Input("99999999999"), "Facility 99999999999 cannot be found", DistrictSumField::FacNum},
      {Input("1", ""), "you must input the sector group number to run the report", DistrictSumField::SecGrp},
      {Input("1", "a"), "The sector group number must be a number between 1 and 50.", DistrictSumField::SecGrp},
      {Input("1", "0"), "The sector group number must be a number between 1 and 50.", DistrictSumField::SecGrp},
      {Input("1", "60"), "The sector group number must be a number between 1 and 50.", DistrictSumField::SecGrp},
      {Input("1", "1.6"), "The sector group number must be a whole number between 1 and 50.", DistrictSumField::SecGrp},
      {Input("1", "3"), "Sector group number 3 is not defined.", DistrictSumField::SecGrp},
      {Input("1", "4"), "", DistrictSumField::SecGrp},
      {Input("1", "1", "2", "0"), "The number of years must be a number between 1 and 10.", DistrictSumField::YrDif},
      {Input("1", "1", "2", "11"), "The number of years must be a number between 1 and 10.", DistrictSumField::YrDif},
      {Input("1", "1", "2", "010"), "The number of years must be a number between 1 and 10.", DistrictSumField::YrDif},
      {Input("1", "1", "2", "y"), "The number of years must be a number between 1 and 10.", DistrictSumField::YrDif},
      {Input("1", "1", "2", "2.5"), "The number of years must be a whole number between 1 and 10.",
       DistrictSumField::YrDif},
      {Input("1", "1", "2", "10.5"), "The number of years must be a number between 1 and 10.", DistrictSumField::YrDif},
      {Input("1", "1", ""), "you must input the facility group number to run the report", DistrictSumField::FacGrp},
      {Input("1", "1", "51"), "The facility group number must be a number between 1 and 50.", DistrictSumField::FacGrp},
      {Input("1", "1", "60"), "The facility group number must be a number between 1 and 50.", DistrictSumField::FacGrp},
      {Input("1", "1", "4.5"), "The facility group number must be a whole number between 1 and 50.",
       DistrictSumField::FacGrp},
      {Input("1", "1", "3"), "Facility group number 3 is not defined.", DistrictSumField::FacGrp},
      {Input("1", "1", "5"), "", DistrictSumField::FacGrp},
  };
  for (const Case& c : cases) {
    ui.AnswerAllWith(Answer::OK);
    // A count that none of the groups here would give, so that any write by a failed check shows
    // up.
    s.reports.NbhdSectorCount = 7;
    const Selection before = s.selection;
    const DistrictSumCheck check = CheckDistrictSumInput(s, ui, c.input);
    const std::vector<std::string> texts = ui.TakeTexts();
    const std::string what = c.input.facNum + "/" + c.input.secGrp + "/" + c.input.yrDif + "/" + c.input.facGrp;
    EXPECT_FALSE(check.ok) << what;
    EXPECT_EQ(check.focus, c.focus) << what;
    ASSERT_EQ(texts.size(), 1u) << what;
    if (!c.message.empty()) {
      EXPECT_EQ(texts[0], c.message) << what;
    }
    // Nothing is kept of a failed check.
    EXPECT_EQ(s.reports.NbhdSectorCount, 7) << what;
    EXPECT_EQ(s.selection.Count, before.Count) << what;
  }
  struct Pass {
    DistrictSumInput input;
    int16_t facility;
  };
  // Accepted spellings: a key with decimals, both ends of the years, blanks around a number, and
  // whole numbers written as 1.0.
  const Pass passes[] = {{Input("12.5"), 2},
                         {Input("1", "1", "2", "1"), 1},
                         {Input("1", "1", "2", " 10 "), 1},
                         {Input("1.0", "1.0", "2", "2"), 1}};
  for (const Pass& p : passes) {
    const DistrictSumCheck check = CheckDistrictSumInput(s, ui, p.input);
    EXPECT_TRUE(check.ok) << p.input.facNum << "/" << p.input.yrDif;
    EXPECT_EQ(check.facilityIndex, p.facility);
    EXPECT_EQ(s.reports.NbhdSectorCount, 2);
    // Facility group 2 still reads "1,2", but no facility has the key 2 any longer, so just
    // facility 1 is counted.
    EXPECT_EQ(s.reports.NbhdFacilityCount, 1);  // key 2 is 12.5 now
    EXPECT_TRUE(ui.TakeTexts().empty());
  }
}

TEST_F(DistrictSummary, CancelEndsTheCommand) {
  Run(std::nullopt);
  EXPECT_EQ(districtShown, 1);
  EXPECT_TRUE(s.run.AbortFlag);
  // The report code is set before the dialog appears, so it stays at N4 even when the user
  // cancels.
  EXPECT_EQ(s.run.ReportCode, "N4");
  EXPECT_TRUE(window.tabs.empty());
  EXPECT_EQ(R().RowCount(), 0);
}

TEST(DistrictTotalSales, ByDrawAndStoreClass) {
  struct Case {
    int16_t storeClass;
    float draw;
    double want;
  };
  // With a draw of 0 the sales pass through undivided. Classes 1 and 3 scale up by the draw: 1000
  // / 0.80 = 1250 and 1000 / 0.50 = 2000. Class 2 instead adds the undrawn part of the observed
  // volume: 1000 + 0.2 x 500 = 1100.
  const Case cases[] = {{1, 0, 1000}, {2, 0, 1000}, {2, 80, 1000 + 0.2 * 500}, {1, 80, 1250}, {3, 50, 2000}};
  for (const Case& c : cases) {
    FacilityRec r;
    r.StoreClass = c.storeClass;
    r.DrawPct = c.draw;
    r.ObservedVolume = 500;
    EXPECT_DOUBLE_EQ(DistrictTotalSales(r, 1000), c.want) << c.storeClass << " " << c.draw;
  }
}

TEST_F(DistrictSummary, PopulationOfOneAndNoPotential) {
  ReportContext ctx = Context();
  ASSERT_TRUE(PrepareReport(ctx));
  // Changed after the preamble, so the figures are read from these values without a new market
  // calculation.
  s.model.Sectors[2].CurrentPop = 1;
  s.model.Sectors[2].Pce = 0;
  const DistrictFigures d = DistrictFiguresNow(s.model, s.calc, 1, {2}, {1});
  EXPECT_EQ(d.population, 1);
  EXPECT_EQ(d.perCapita, 0);
  // Without potential there is nothing to divide by, so both shares are left without a value
  // instead of being reported as 0.
  EXPECT_FALSE(d.share.has_value());
  EXPECT_FALSE(d.groupShare.has_value());
}

}  // namespace
}  // namespace tavri
