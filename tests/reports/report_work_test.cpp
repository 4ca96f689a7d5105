#include "reports/report_work.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "report_fixture.h"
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

}  // namespace
}  // namespace tavri
