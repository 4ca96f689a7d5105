#include "reports/report_work.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "report_fixture.h"
#include "reports/every_report.h"
#include "reports/fac_by_sec_rewrite.h"
#include "reports/fac_by_sec_tables.h"
#include "reports/sector/fac_sector_commands.h"

namespace tavri {
namespace {

// The hand market's four sectors and three facilities in the three facility-by-sector tables.
class ReportWork : public ::testing::Test, public ReportFixture {
 protected:
  bool Build(void (*command)(ReportContext&)) {
    AnswerNbhd(NbhdAnswer{"1-4", "1-3"});
    ReportContext ctx = Context();
    return BuildReport(ctx, [&] { command(ctx); });
  }
  Sheet& R() { return grids.spReport; }
};

struct Table {
  const char* code;
  void (*command)(ReportContext&);
};
const Table kTables[] = {
    {"FS1", MnuRptFacMktShrBySec},
    {"FS2", MnuRptFacilVolBySec},
    {"FS3", MnuRptFacDistToSec},
};

TEST_F(ReportWork, TheProgressRisesToAHundredAndEnds) {
  for (const Table& t : kTables) {
    SCOPED_TRACE(t.code);
    ui.progress.clear();
    ASSERT_TRUE(Build(t.command));
    EXPECT_EQ(s.run.ReportCode, t.code);
    ASSERT_GE(ui.progress.size(), 3u);
    EXPECT_EQ(ui.progress.front(), 0);
    EXPECT_EQ(ui.progress[ui.progress.size() - 2], 100);
    EXPECT_EQ(ui.progress.back(), -1);
    EXPECT_TRUE(std::is_sorted(ui.progress.begin(), ui.progress.end() - 1));
  }
}

// A table cancelled half-way is not left on show: no report is current, so neither ReDo nor a
// calculation rewrites it, and the bar has gone.
TEST_F(ReportWork, ACancelledTableLeavesNoReportOnShow) {
  for (const Table& t : kTables) {
    SCOPED_TRACE(t.code);
    ASSERT_TRUE(Build(MnuRptFacilVolBySec));
    ASSERT_GT(R().RowCount(), 0);
    ui.CancelAtCheck(2);
    ui.progress.clear();
    EXPECT_FALSE(Build(t.command));
    ui.CancelAtCheck(0);
    EXPECT_EQ(s.run.ReportCode, "");
    EXPECT_EQ(FindFacBySecRewrite(s.run.ReportCode), nullptr);
    EXPECT_EQ(s.run.ReDoType, 0);
    EXPECT_FALSE(window.reDoVisible);
    EXPECT_EQ(R().RowCount(), 0);
    EXPECT_EQ(R().ColCount(), 0);
    EXPECT_EQ(ui.progress.back(), -1);
    EXPECT_EQ(std::count(ui.progress.begin(), ui.progress.end(), 100), 0);
  }
}

// The rewrite a calculation makes of the table on show stops alike.
TEST_F(ReportWork, ACancelledRewriteTakesTheTableOff) {
  ASSERT_TRUE(Build(MnuRptFacMktShrBySec));
  ui.CancelAtCheck(1);
  ReportContext ctx = Context();
  FindFacBySecRewrite("FS1")(ctx);
  EXPECT_EQ(s.run.ReportCode, "");
  EXPECT_EQ(R().RowCount(), 0);
}

// The lenient user with a progress bar: what the bar showed, and Cancel pressed at the n-th look.
class CancellingUi : public LenientUi {
 public:
  void SetProgress(int percent) override { progress.push_back(percent); }
  bool Cancelled() override { return cancelAt > 0 && ++looks >= cancelAt; }
  void CancelAt(int n) {
    cancelAt = n;
    looks = 0;
    progress.clear();
  }
  std::vector<int> progress;
  int cancelAt = 0;
  int looks = 0;
};

class EveryReportWork : public ::testing::Test, public ReportFixture {
 protected:
  Sheet& R() { return grids.spReport; }
  // The report run from an emptied Report grid as the menu runs it, as one piece of work; true
  // when it wrote the grid. `built`: what the work's boundary gave.
  bool Run(const Report& report, bool& built) {
    RecordingPrinter printer;
    const Report asWork{report.name, [&](ReportContext& ctx) { built = BuildReport(ctx, [&] { report.run(ctx); }); }};
    return RunLeniently(*this, user, printer, asWork);
  }
  CancellingUi user;
};

// Every report of the Reports menu counts its rows, facilities or sectors, so that its bar moves
// to the end; and a Cancel at its first look stops it with nothing left on show, on the sample
// market and on the one whose figures pass the widths. The totals pages are one pass of sums
// that writes a page of fixed size: they run whole.
TEST_F(EveryReportWork, EachShowsItsProgressAndStopsAtACancelLeavingNoReportOnShow) {
  const std::set<std::string> onePass = {"G1", "G2", "MPS"};
  for (const bool wide : {false, true}) {
    SCOPED_TRACE(wide ? "wide figures" : "the sample market");
    int shown = 0;
    std::vector<Report> reports = Reports();
    // The reports the menu runs after questions of their own that the lenient user answers.
    reports.push_back({"Projected Marketplace", [](ReportContext& c) { MnuRptProjMktSelFacil(c); }});
    reports.push_back({"Projected Marketplace Matrix", [](ReportContext& c) { MnuRptProjMktMatrix(c); }});
    reports.push_back({"Distance to Competitors", [](ReportContext& c) { MnuRptDistComp(c); }});
    reports.push_back({"Distance to Open Competitors", [](ReportContext& c) { MnuRptDistCompOpen(c); }});
    reports.push_back({"Sales by Census Tract", [](ReportContext& c) { MnuRptSalesByCensusTract(c); }});
    for (const Report& report : reports) {
      SCOPED_TRACE(report.name);
      LoadReportMarket(*this, user, wide);
      user.CancelAt(0);
      bool built = false;
      if (!Run(report, built)) continue;
      ++shown;
      EXPECT_TRUE(built);
      const std::string code = s.run.ReportCode;
      SCOPED_TRACE(code);
      if (onePass.count(code)) {
        EXPECT_EQ(user.progress, std::vector<int>{-1});
        continue;
      }
      ASSERT_GE(user.progress.size(), 3u);
      EXPECT_EQ(user.progress.front(), 0);
      EXPECT_NE(std::find(user.progress.begin(), user.progress.end(), 100), user.progress.end());
      EXPECT_EQ(user.progress.back(), -1);

      user.CancelAt(1);
      Run(report, built);
      EXPECT_FALSE(built);
      EXPECT_EQ(R().RowCount(), 0);
      EXPECT_EQ(R().ColCount(), 0);
      EXPECT_EQ(s.run.ReportCode, "");
      EXPECT_FALSE(window.reDoVisible);
      ASSERT_FALSE(user.progress.empty());
      EXPECT_EQ(user.progress.back(), -1);
    }
    EXPECT_GE(shown, 40);
  }
}

}  // namespace
}  // namespace tavri
