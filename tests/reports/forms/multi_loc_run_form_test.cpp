// Multi Location Facility Volumes from the main window's menu, its dialog filled as a person fills
// it: a border that leaves no search box is named, and the Report tab shows that run's own empty
// report under its headings, never the report before it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include "grids/main_grids.h"
#include "mainwindow/form1_fixture.h"
#include "reports/multiloc/multi_location.h"
#include "support/hand_market.h"

namespace tavri {
namespace {

struct MultiLocRun : Form1Fixture {
  MultiLocRun() {
    BuildHandMarket(s, 3);      // room for the test facility
    s.model.Sectors[4].X = 10;  // the market stretched over the square 0..10
    s.model.Sectors[4].Y = 10;
    s.model.Header.LowImage = 1;
    s.model.Header.HighImage = 200;
    s.run.ModelKind = "Tactics";
    s.run.ModelLoaded = true;
    LoadRecordGrids();
    s.run.GridEventsOn = true;
    s.run.GridChanged = false;
    ui.AnswerAllWith(Answer::OK);
  }
  void RunWithBorder(const QString& border) { RunWith(border, "1"); }
  void RunWith(const QString& border, const QString& spacing) {
    QTimer::singleShot(0, [this, border, spacing] {
      auto* dialog = form->findChild<QDialog*>("frmMultiLoc");
      ASSERT_NE(dialog, nullptr);
      const std::pair<const char*, QString> fields[] = {
          {"txtSpcDist", spacing}, {"txtBorExc", border}, {"txtImage", "100"}, {"txtCurve", "10"},
          {"txtRadius", "1"},      {"txtSize", "1000"},   {"txtDraw", "80"}};
      for (const auto& [name, text] : fields) FindChild<QLineEdit>(dialog, name)->setText(text);
      FindChild<QPushButton>(dialog, "CmdOK")->click();
    });
    Trigger("mnuRptMultiLoc");
    QApplication::processEvents();
  }
  const Sheet& Report() { return form->Grids().spReport; }
};

TEST_F(MultiLocRun, ABorderWiderThanTheMarketGivesTheRunsOwnEmptyReport) {
  RunWithBorder("0");
  ASSERT_EQ(Report().RowCount(), 7 + 121);
  ui.TakeTexts();
  RunWithBorder("99999");
  const std::vector<std::string> texts = ui.TakeTexts();
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.back(),
            "Border Exclusion Distance 99999 mi. leaves no search area: the market is 10 mi. east to west and 10 mi. "
            "north to south, so the box inside its border is empty.");
  EXPECT_EQ(Report().RowCount(), 7);
  EXPECT_EQ(Report().DisplayText(2, 4), "Bor Size = 99999 mi.");
  EXPECT_EQ(Report().DisplayText(1, 6), "Map Key");
  EXPECT_EQ(Report().DisplayText(3, 1), kMultiLocTitle);
  EXPECT_EQ(s.model.Header.FacilityCount, 3);
}

// A spacing that makes a grid too large for the report is named with what it makes of the grid,
// and the Report tab, brought to the front, shows this run's headings with no row.
TEST_F(MultiLocRun, ASpacingTooFineIsNamedAndGivesTheRunsOwnEmptyReport) {
  RunWith("0", "1");
  ASSERT_EQ(Report().RowCount(), 7 + 121);
  form->Tabs()->setCurrentIndex(0);
  ui.TakeTexts();
  s.model.Sectors[4].X = 200;
  RunWith("0", "1");
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{
                                "Search Spacing Distance 1 mi. makes a search grid of 201 x 201 points; at most 180 x "
                                "180 fit in the report.  Use a spacing distance of at least 1.12."});
  EXPECT_EQ(form->Tabs()->currentIndex(), kTabReport);
  EXPECT_EQ(Report().RowCount(), 7);
  EXPECT_EQ(Report().DisplayText(1, 4), "Spacing = 1 mi.");
  EXPECT_EQ(Report().DisplayText(1, 6), "Map Key");
  EXPECT_EQ(s.model.Header.FacilityCount, 3);
}

}  // namespace
}  // namespace tavri
