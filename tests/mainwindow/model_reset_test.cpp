/*
 * Checks how the previous model is cleared away when another takes its place. The fixture fills a
 * small model, its grids and the recorded window texts with leftovers, and each test then calls
 * ClearPreviousModel and looks at what is gone and what remains. The call's last argument decides
 * the fate of the survey and site records: false blanks them, true keeps them as the incoming
 * model's own. Grids and window texts are cleared either way.
 */
#include "mainwindow/model_reset.h"

#include <gtest/gtest.h>

#include "base/sheet.h"
#include "model_command_fixture.h"

namespace tavri {
namespace {

struct ModelResetTest : ModelCommandFixture {
  void SetUp() override {
    BuildSmallModel(s);
    ModelHeader& h = s.model.Header;
    h.MaxSurveys = 2;
    s.model.Surveys.resize(2);
    h.SurveyCount = 1;
    s.model.Surveys[1].FacilityKey = 125;
    s.model.Surveys[1].RowCount = 2;
    s.model.Surveys[1].Rows[2].Customers = 9;
    h.MaxSites = 1;
    s.model.SiteEvals.resize(1);
    h.SiteCount = 1;
    s.model.SiteEvals[1].SiteName.set("Corner");
    grids.spReport.SetColCount(3);
    grids.spReport.SetRowCount(4);
    grids.spReport.SetText(2, 3, "report");
    // Proves the cell really held text, so that finding it empty after the clearing means
    // something.
    EXPECT_EQ(grids.spReport.DisplayText(2, 3), "report");
    grids.spcorr.SetRowCount(5);
    grids.spSite.SetText(2, 3, "site text");
    port.SetText(kMainWindow, "lblPop_1", "12,000");
    port.SetText(kMainWindow, "lblhead_40", "3");
  }
};

TEST_F(ModelResetTest, ClearsTheDisplayAndTheOldRecordsKeepingTheirCounts) {
  // The two handlers add different amounts, so the total tells which ran: 1 after
  // ClearPreviousModel means only PreviousCleared fired, once, and 11 after ReinitLayers means
  // Layers followed, once.
  int cleared = 0;
  s.modelReplaced.Add(ModelReplacedStep::PreviousCleared, [&](Session&, MainWindowPort&) { ++cleared; });
  s.modelReplaced.Add(ModelReplacedStep::Layers, [&](Session&, MainWindowPort&) { cleared += 10; });
  ClearPreviousModel(s, grids, port, false);
  EXPECT_EQ(cleared, 1);
  EXPECT_EQ(grids.spReport.DisplayText(2, 3), "");
  EXPECT_EQ(grids.spcorr.RowCount(), 0);
  // This grid's cell comes back as a single blank, where the report grid's comes back empty.
  EXPECT_EQ(grids.spSite.DisplayText(2, 3), " ");
  EXPECT_EQ(port.Text("txtTrafYear"), "");
  EXPECT_TRUE(port.lists.at("cmbFac").empty());
  EXPECT_TRUE(port.lists.at("cmbSite").empty());
  EXPECT_EQ(port.Text("lblPop_1"), "");
  EXPECT_EQ(port.Text("lblhead_40"), "");
  EXPECT_EQ(port.Text("lblVolPSq_0"), "");
  // The count stays at 1 while the record it covers is emptied.
  EXPECT_EQ(s.model.Header.SurveyCount, 1);
  EXPECT_EQ(s.model.Surveys[1].RowCount, 0);
  EXPECT_EQ(s.model.Surveys[1].Rows[2].Customers, 0);
  EXPECT_EQ(s.model.Header.SiteCount, 1);
  EXPECT_EQ(Trim(s.model.SiteEvals[1].SiteName.str()), "");

  ReinitLayers(s, port);
  EXPECT_EQ(cleared, 11);
}

TEST_F(ModelResetTest, RecordsOfTheReplacingModelStay) {
  ClearPreviousModel(s, grids, port, true);
  EXPECT_EQ(s.model.Surveys[1].RowCount, 2);
  // Only the six letters of the name are compared, so any padding after them does not matter.
  EXPECT_EQ(s.model.SiteEvals[1].SiteName.str().substr(0, 6), "Corner");
  EXPECT_EQ(grids.spcorr.RowCount(), 0);
}

TEST_F(ModelResetTest, WithoutSurveysOrSitesOnlyTheWindowIsCleared) {
  // The records keep their contents and only the counts drop to zero, so a RowCount still at 2
  // shows that the clearing goes by the count.
  s.model.Header.SurveyCount = 0;
  s.model.Header.SiteCount = 0;
  ClearPreviousModel(s, grids, port, false);
  EXPECT_EQ(s.model.Surveys[1].RowCount, 2);
  EXPECT_EQ(grids.spReport.DisplayText(2, 3), "");
}

// The Report tab is emptied: no ReDo is shown or armed for the last model's report, and the
// report dialogs' answers and the map windows' view and thematic limits of that model are gone;
// the export's file name and the class colours are the program's and stay.
TEST_F(ModelResetTest, NothingOfTheLastModelsReportsAndMapsIsKept) {
  s.run.ReportCode = "S4";
  s.run.ReDoType = 3;
  port.SetVisible(kMainWindow, "cmdReDo", true);
  s.reports.StoresDesignation = "FG2";
  s.reports.StoresGroup = 2;
  s.reports.WhatIfFacility = 9;
  s.reports.ReportOutFile = "/out/report.txt";
  s.selection.DesignationText = "1-4,6,9";
  s.maps.Flags.ThematicMode = true;
  s.maps.Thematic.Limits = {"> 1400", "900", " ", " "};
  s.maps.Thematic.ClassColours[0] = Rgb{1, 2, 3};
  s.maps.Chains.ChainCount = 4;
  s.maps.View.Right = 12;
  // Passing true shows that this state goes even when the records stay.
  ClearPreviousModel(s, grids, port, true);
  EXPECT_EQ(s.run.ReportCode, "");
  EXPECT_EQ(s.run.ReDoType, 0);
  EXPECT_FALSE(Visible("cmdReDo"));
  EXPECT_EQ(s.reports.StoresDesignation, "");
  EXPECT_EQ(s.reports.StoresGroup, 0);
  EXPECT_EQ(s.reports.WhatIfFacility, 0);
  EXPECT_EQ(s.reports.ReportOutFile, "/out/report.txt");
  EXPECT_EQ(s.selection.DesignationText, "");
  EXPECT_FALSE(s.maps.Flags.ThematicMode);
  // Compared with a freshly built ThematicInputs, so the check follows whatever its defaults are.
  EXPECT_EQ(s.maps.Thematic.Limits, ThematicInputs{}.Limits);
  EXPECT_EQ(s.maps.Thematic.ClassColours[0], (Rgb{1, 2, 3}));
  EXPECT_EQ(s.maps.Chains.ChainCount, 0);
  EXPECT_EQ(s.maps.View.Right, 0);
}

}  // namespace
}  // namespace tavri
