/*
 * Checks the three variants of a report that lists, for one chosen facility, the other facilities
 * with their distance, direction and store details. Each test queues a facility key, runs a menu
 * command through Run and reads the cells back from the report sheet. The variants differ in which
 * facilities they list and in whether they draw rules. The fixture's open facility without sales
 * and the closed one with sales tell the selections apart.
 */
#include "reports/single/distance_to_competitors.h"

#include <gtest/gtest.h>

#include "reports/prepare_report.h"
#include "../report_fixture.h"

namespace tavri {
namespace {

// The hand market and a fourth facility, open, without an observed volume, north-east of F1.
class DistanceToCompetitors : public ::testing::Test, public ReportFixture {
 protected:
  DistanceToCompetitors() : ReportFixture(1) {
    ModelHeader& h = s.model.Header;
    h.FacilityCount = 4;
    FacilityRec& f = s.model.Facilities[4];
    // Copied whole from F1 first, so the assignments after it are what set F4 apart; copying later
    // would undo them.
    f = s.model.Facilities[1];
    // Map keys are held in hundredths: 450 is shown, and typed at the prompt, as 4.5.
    f.MapKey = 450;
    f.X = 2;
    f.Y = 2;
    f.ObservedVolume = 0;
    f.Name.set("Delta Deli");
    s.model.FacilitySize[4] = 900;
    s.model.ClosedFlag[4] = 0;
    // F4 has just been added, so the distances have to be worked out again to include it.
    s.calc.DistancesCalculated = false;
    s.model.Facilities[2].SalesArea = 18500;
    s.model.Facilities[2].Checkouts = 9;
    s.model.Facilities[2].AdjacentRetail1.set("Pharmacy");
    s.model.Facilities[2].AdjacentRetail2.set("Bank");
    s.model.Facilities[2].CrossStreetHead.set("Main and 2nd");
    s.model.Facilities[2].Comment.set("Comment that runs on past twenty-two");
    s.model.FacilityTexts[2].LocationType.set("STRIP");
  }
  Sheet& R() { return grids.spReport; }
  // Each facility takes two rows from row 9 on, with its key in column 2 of the first, hence the
  // step of 2.
  std::vector<std::string> Keys() {
    std::vector<std::string> keys;
    for (int r = 9; r <= R().RowCount(); r += 2) keys.push_back(R().DisplayText(2, r));
    return keys;
  }
  // The key is queued before the command runs, because the command asks for it along the way.
  void Run(void (*command)(ReportContext&), const char* key = "1") {
    ui.Input(key);
    ReportContext ctx = Context();
    command(ctx);
  }
};

TEST_F(DistanceToCompetitors, EachVariantListsItsFacilitiesInModelOrder) {
  Run(MnuRptDistComp);
  EXPECT_EQ(s.run.ReportCode, "1F9");
  EXPECT_EQ(Keys(), (std::vector<std::string>{"2", "3"}));  // the closed F3 has sales; F4 has none
  EXPECT_EQ(R().RowCount(), 2 * 2 + 8);
  // This variant goes by being open, not by sales: it drops the closed F3 and takes in F4, which
  // sells nothing.
  Run(MnuRptDistCompOpen);
  EXPECT_EQ(s.run.ReportCode, "1F10");
  EXPECT_EQ(Keys(), (std::vector<std::string>{"2", "4.5"}));
  Run(MnuRptDistCompWO);
  EXPECT_EQ(s.run.ReportCode, "1F11");
  EXPECT_EQ(Keys(), (std::vector<std::string>{"2", "3"}));
  Run(MnuRptDistComp, "4.5");  // never itself, whatever it sells
  EXPECT_EQ(Keys(), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_TRUE(ui.AllAnswersUsed());
}

TEST_F(DistanceToCompetitors, RowsHeadingsAndRules) {
  Run(MnuRptDistComp);
  EXPECT_EQ(R().ColCount(), 10);
  EXPECT_EQ(R().FrozenRows(), 7);
  EXPECT_EQ(R().RowHeight(8), R().RowHeight(1) / 2);
  EXPECT_EQ(R().DisplayText(6, 1), "DIRECT DISTANCE TO COMPETITORS");
  EXPECT_EQ(R().DisplayText(6, 3), "Site  1  -  Alpha Foods");
  EXPECT_EQ(R().DisplayText(5, 6), "Weekly");
  EXPECT_EQ(R().DisplayText(4, 7), "(miles)");
  EXPECT_EQ(R().DisplayText(6, 7), "Sq. Ft.");
  EXPECT_TRUE(R().Style(3, 7).font.bold);

  EXPECT_EQ(R().DisplayText(3, 9), "Beta Market");
  EXPECT_EQ(R().DisplayText(4, 9), "4.00 mi. E ");
  EXPECT_EQ(R().DisplayText(5, 9), "$20,000");
  EXPECT_EQ(R().DisplayText(6, 9), "18,500");
  EXPECT_EQ(R().DisplayText(7, 9), "9");
  EXPECT_EQ(R().DisplayText(8, 9), "STRIP");
  EXPECT_EQ(R().DisplayText(9, 9), "Pharmacy");
  // Cut to 22 characters.
  EXPECT_EQ(R().DisplayText(10, 9), "Comment that runs on p");
  EXPECT_EQ(R().DisplayText(3, 10), "Main and 2nd");
  EXPECT_EQ(R().DisplayText(9, 10), "Bank");
  // F3 lies 2 east and 3 north of F1: the root of 4 + 9 is 3.61.
  EXPECT_EQ(R().DisplayText(4, 11), "3.61 mi. NE");  // the direction cut to two characters

  // Each pair boxed, the headings and the spacer row outlined, a rule left of columns 3 to 10.
  EXPECT_EQ(R().Style(2, 9).borderTop, BorderLine::Thin);
  EXPECT_EQ(R().Style(10, 10).borderBottom, BorderLine::Thin);
  EXPECT_EQ(R().Style(2, 8).borderTop, BorderLine::Thin);
  EXPECT_EQ(R().Style(5, 5).borderTop, BorderLine::Thin);
  EXPECT_EQ(R().Style(7, 12).borderLeft, BorderLine::Thin);
  EXPECT_EQ(R().Style(2, 12).borderLeft, BorderLine::Thin);
  EXPECT_EQ(R().Style(1, 12).borderLeft, BorderLine::None);

  // Lists the same facilities as the first variant but draws no rules, so each cell from the
  // headings down must be without borders.
  Run(MnuRptDistCompWO);
  for (int r = 5; r <= R().RowCount(); ++r) {
    for (int c = 1; c <= 10; ++c) {
      const CellStyle st = R().Style(c, r);
      EXPECT_TRUE(st.borderLeft == BorderLine::None && st.borderTop == BorderLine::None &&
                  st.borderBottom == BorderLine::None && st.borderRight == BorderLine::None)
          << c << "," << r;
    }
  }
}

TEST_F(DistanceToCompetitors, UnitsAndFailedTotals) {
  s.model.Header.DistanceUnit = kDistanceKilometres;
  s.model.Header.AreaUnit = kAreaSquareMetres;
  s.model.Header.VolumePeriod = 2;
  // A market without volume still gets the report, after the totals' own message.
  for (size_t f = 1; f <= 4; ++f) s.model.Facilities[f].DrawPct = 0;
  s.run.ReportCode = "X";
  ui.Answer(Answer::OK);
  Run(MnuRptDistComp, "2");
  EXPECT_TRUE(s.run.TotalsFailed);
  EXPECT_EQ(s.run.ReportCode, "1F9");
  EXPECT_EQ(R().DisplayText(5, 6), "Annual");
  EXPECT_EQ(R().DisplayText(4, 7), "(kilometers)");
  EXPECT_EQ(R().DisplayText(6, 7), " Sq. Mt.");
  // Seen from F2, F1 lies to the west. The unit changes the wording alone: the figure stays 4.00,
  // as it was in miles.
  EXPECT_EQ(R().DisplayText(4, 9), "4.00 km. W ");

  // Only the chosen facility has sales: the headings and the spacer row alone.
  for (size_t f = 1; f <= 4; ++f) s.model.Facilities[f].ObservedVolume = f == 2 ? 100 : 0;
  ui.Answer(Answer::OK);
  Run(MnuRptDistComp, "2");
  EXPECT_EQ(R().RowCount(), 8);
}

}  // namespace
}  // namespace tavri
