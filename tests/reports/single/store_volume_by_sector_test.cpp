/*
 * Checks how the store volume by sector report gets its choices from the user and lays out its
 * sheet. The first tests call the extra-column reader, its prompt, the comma question and the
 * demographic lookup directly. The later ones drive the whole report from its menu entry: a
 * scripted user interface hands out queued answers in order and logs every prompt and box, and the
 * finished sheet is read back cell by cell. Answers must therefore be queued before the call and
 * in the order the report asks for them.
 */
#include "reports/single/store_volume_by_sector.h"

#include <gtest/gtest.h>

#include "reports/extra_columns.h"
#include "reports/prepare_report.h"
#include "../report_fixture.h"

namespace tavri {
namespace {

TEST(ExtraColumns, AnswersReadAsColumnsOrRefused) {
  // An empty message marks an answer that must be accepted with the two columns given; otherwise
  // the columns are ignored and only the message counts.
  struct Case {
    const char* answer;
    int first, second;
    std::string_view message;
  };
  // Halves round to the even number, so "2.5" reads as 2 and "3.5" as 4. A wholly empty answer
  // means no extra columns, but an empty part beside a comma is refused. A number too large for 16
  // bits, 99999, is still reported as out of range and not as unreadable. One bad part refuses the
  // whole answer, as in "4,13".
  const Case cases[] = {
      {"", 0, 0, {}},
      {"0", 0, 0, {}},
      {"4", 4, 0, {}},
      {"8,5", 8, 5, {}},
      {" 3 , 12 ", 3, 12, {}},
      {"2.5", 2, 0, {}},
      {"3.5", 4, 0, {}},
      {"0,5", 0, 5, {}},
      {"12", 12, 0, {}},
      {"13", 0, 0, kExtraColsRange},
      {"-1", 0, 0, kExtraColsRange},
      {"99999", 0, 0, kExtraColsRange},
      {"4,13", 0, 0, kExtraColsRange},
      {"abc", 0, 0, kExtraColsDecipher},
      {"4,", 0, 0, kExtraColsDecipher},
      {"4,x", 0, 0, kExtraColsDecipher},
      {",5", 0, 0, kExtraColsDecipher},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    const ExtraColsReading r = ReadExtraCols(c.answer);
    EXPECT_EQ(r.message, c.message);
    if (c.message.empty()) {
      // An assertion, because the next lines dereference the optional. A failure here ends the
      // whole test, so later cases are not tried.
      ASSERT_TRUE(r.cols);
      EXPECT_EQ(r.cols->first, c.first);
      EXPECT_EQ(r.cols->second, c.second);
    } else {
      EXPECT_FALSE(r.cols);
    }
  }
}

TEST(ExtraColumns, PromptAsksAgainAfterEachRefusal) {
  ScriptedUi ui;
  // Each refusal uses up an OK for its box before the prompt returns, so this script makes three
  // prompts and two boxes.
  ui.Input("13").Answer(Answer::OK).Input("4,x").Answer(Answer::OK).Input("8,5");
  const ExtraCols cols = AskExtraCols(ui);
  EXPECT_EQ(cols.first, 8);
  EXPECT_EQ(cols.second, 5);
  ASSERT_EQ(ui.prompts.size(), 3u);
  const LoggedPrompt& p = ui.prompts[0];
  EXPECT_EQ(p.title, "Choose 0, 1 or 2 extra columns");
  EXPECT_EQ(p.defaultText, "0");
  // Fourteen characters are the twelve of "Add columns " and two carriage returns.
  EXPECT_EQ(p.prompt.substr(0, 14), "Add columns \r\r");
  EXPECT_NE(p.prompt.find("\r 4 - % Black\r 5 - % Asian\r"), std::string::npos);
  EXPECT_NE(
      p.prompt.find("\r12 - Natural Propensity\r\rIf you want 2 columns please separate the numbers with a comma.\r"
                    "Ex. For % Black type 4.  For % Under 18 and % Asian type 8,5."),
      std::string::npos);
  // Lines in the prompt are parted by carriage returns alone; a newline anywhere would break the
  // expected text.
  EXPECT_EQ(std::count(p.prompt.begin(), p.prompt.end(), '\n'), 0);
  ASSERT_EQ(ui.boxes.size(), 2u);
  EXPECT_EQ(ui.boxes[0].text, "Your number must be between 0 and 12.");
  EXPECT_EQ(ui.boxes[1].text, "Cannot decipher your column number - please try again");
  for (const LoggedBox& b : ui.boxes) {
    EXPECT_EQ(b.buttons, MsgButtons::OK);
    EXPECT_EQ(b.title, "");
  }

  // A prompt closed without an answer ends the asking with no extra columns, and no refusal box is
  // queued for it.
  ui.Input(std::nullopt);
  EXPECT_EQ(AskExtraCols(ui).first, 0);
}

TEST(ExtraColumns, CommaQuestionKeepsTheAnswer) {
  Session s;
  ScriptedUi ui;
  // No stores format 7 and Yes stores format 6 in the session, where the number formatting of the
  // later sheet can find it; the return value tells the same choice as a bool.
  ui.Answer(Answer::No).Answer(Answer::Yes);
  EXPECT_FALSE(AskCommaFormat(s, ui, "Some Title"));
  EXPECT_EQ(s.run.CommaFormat, 7);
  EXPECT_TRUE(AskCommaFormat(s, ui));
  EXPECT_EQ(s.run.CommaFormat, 6);
  ASSERT_EQ(ui.boxes.size(), 2u);
  EXPECT_EQ(ui.boxes[0].text, "Would you prefer a format with commas?");
  EXPECT_EQ(ui.boxes[0].buttons, MsgButtons::YesNo);
  EXPECT_EQ(ui.boxes[0].title, "Some Title");
  EXPECT_EQ(ui.boxes[1].title, "");
}

// DemographicValue takes the extra-column number and then the sector. Percentages come back from
// tenths (123 gives 12.3, 5 gives 0.5) and the natural propensity is rounded to three decimals
// (1.23456 gives 1.235). The comparisons are exact, so the result must be the float nearest the
// rounded figure.
TEST(ExtraColumns, SectorValuesRoundedAsShown) {
  Session s = MakeHandMarket();
  SectorDemo& d = s.model.SectorDemos[2];
  d.HouseholdSize = 0;
  d.MedianIncome = 45678;
  d.BlackPct = 123;
  s.model.Sectors[2].NatProp = 1.23456f;
  s.model.Sectors[2].MilitaryPct = 5;
  EXPECT_EQ(DemographicValue(s.model, 1, 2), 0.0f);
  EXPECT_EQ(DemographicValue(s.model, 2, 2), 45678.0f);
  EXPECT_EQ(DemographicValue(s.model, 4, 2), 12.3f);
  EXPECT_EQ(DemographicValue(s.model, 11, 2), 0.5f);
  EXPECT_EQ(DemographicValue(s.model, 12, 2), 1.235f);
  EXPECT_EQ(DemographicValue(s.model, 4, 99), 0.0f);  // past the arrays
}

class StoreVolumeBySector : public ::testing::Test, public ReportFixture {
 protected:
  StoreVolumeBySector() { s.run.Vocabulary.DrawWord = "Draw "; }
  Sheet& R() { return grids.spReport; }
  // An empty or non-numeric cell reads as -12345, which matches no expected figure, so a missing
  // value fails instead of passing as 0.
  double N(int c, int r) { return R().Number(c, r).value_or(-12345); }
  // Queues the four answers in the order the report asks: facility, extra columns, sectors,
  // commas.
  void Run(const std::string& cols, const std::string& sectors, Answer commas = Answer::Yes) {
    ui.Input("1").Input(cols).Input(sectors).Answer(commas);
    ReportContext ctx = Context();
    MnuRptStVolBySec(ctx);
  }
};

TEST_F(StoreVolumeBySector, PromptsInOrderAndEveryChosenSectorWithoutCutoff) {
  s.model.SectorDemos[1].Under18Pct = 255;
  s.model.SectorDemos[1].AsianPct = 31;
  Run("8,5", "*");
  EXPECT_EQ(s.run.ReportCode, "1F2");
  ASSERT_EQ(ui.prompts.size(), 3u);
  EXPECT_EQ(ui.prompts[0].title, "Store Volume by Sector");
  EXPECT_EQ(ui.prompts[1].title, "Choose 0, 1 or 2 extra columns");
  EXPECT_EQ(ui.prompts[2].prompt,
            "Please designate all sectors with an asterisk (*), a sector group (ex. SG1) or a group of sectors (ex. "
            "1-4,7,9,12-14)");
  EXPECT_EQ(ui.prompts[2].title, "");
  EXPECT_EQ(ui.prompts[2].defaultText, "*");
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].title, "Store Volume by Sector");

  // Without a cutoff, n sectors take rows 8 to n + 7, the total stands on n + 9 and the sales on n
  // + 10.
  ASSERT_EQ(R().RowCount(), 4 + 10);
  // Seven fixed columns and the two extra ones, which keep the order of the answer: "8,5" puts
  // Under 18 before Asian.
  ASSERT_EQ(R().ColCount(), 9);
  EXPECT_EQ(R().DisplayText(4, 1), "STORE VOLUME REPORT BY SECTOR");
  EXPECT_EQ(R().DisplayText(6, 3), "Draw = 80");
  EXPECT_TRUE(R().IsEmpty(6, 4));
  EXPECT_EQ(R().DisplayText(8, 5), "%");
  EXPECT_EQ(R().DisplayText(8, 6), "Under 18");
  EXPECT_EQ(R().DisplayText(9, 6), "Asian");
  EXPECT_EQ(R().DisplayText(7, 6), "Miles");
  EXPECT_EQ(R().DisplayText(8, 8), "25.5");
  EXPECT_EQ(R().DisplayText(9, 8), "3.1");
  for (int j = 1; j <= 4; ++j) {
    SCOPED_TRACE(j);
    const int r = 7 + j;
    EXPECT_EQ(R().DisplayText(1, r), std::to_string(j));
    EXPECT_EQ(N(2, r), s.calc.ShareMatrix(1, static_cast<size_t>(j)));
  }
  EXPECT_EQ(R().DisplayText(3, 8), "6,630");
  EXPECT_EQ(N(7, 10), 4);  // S3 at (4, 0)
  EXPECT_EQ(R().DisplayText(1, 13), "TA Total");
  EXPECT_NEAR(N(3, 13), kHandVolume[0], 0.02);
  EXPECT_EQ(N(5, 13), 10000 + 10000 + 10000 + 8000);
  EXPECT_NEAR(N(6, 13), (1000.0 + 2000) * 100 / 38000, 1e-9);
  // The share in the total row is worked out from the summed volume and the summed potential of
  // 38,000; it is not an average of the sector shares above.
  EXPECT_NEAR(N(2, 13), N(3, 13) * 100 / 38000, 1e-9);
  EXPECT_EQ(R().DisplayText(1, 14), "Total Sales");
  // The trade-area volume is only the draw's part of the sales, so at a draw of 80 it is divided
  // by 0.80 to reach the total.
  EXPECT_DOUBLE_EQ(N(3, 14), s.calc.FacilityVolume[1] * 100.0 / 80);
  EXPECT_TRUE(R().IsEmpty(2, 14));
}

TEST_F(StoreVolumeBySector, CutoffSplitsTheSectorsIntoSubTotalAndOthers) {
  s.sys.SysSettings.MarketShareCutoff = 10;
  s.run.ModelKind = "Tactics";
  s.run.MarketDate = {1, 2007};
  s.model.Header.DistanceUnit = kDistanceKilometres;
  Run("", "1-3", Answer::No);
  // Sectors 1 and 2 reach the cutoff and are listed; sector 3 goes into Other Sectors. With k
  // listed sectors the subtotal is on row k + 9, the total on k + 11 and the last row is k + 14.
  ASSERT_EQ(R().RowCount(), 2 + 14);
  EXPECT_EQ(R().ColCount(), 7);
  EXPECT_EQ(s.run.CommaFormat, 7);
  EXPECT_EQ(R().DisplayText(6, 4), "Market Share Cutoff = 10");
  EXPECT_EQ(R().DisplayText(7, 6), "Kilometers");
  EXPECT_EQ(R().DisplayText(3, 8), "6630");  // no separators when No
  EXPECT_EQ(R().DisplayText(1, 11), "Sub Total");
  EXPECT_EQ(R().DisplayText(1, 12), "Other Sectors");
  EXPECT_EQ(N(4, 12), 500);
  EXPECT_EQ(N(6, 12), 20);
  // Designating only part of the sectors changes the wording from TA to District, here and in the
  // outside row.
  EXPECT_EQ(R().DisplayText(1, 13), "District Total");
  EXPECT_EQ(R().DisplayText(1, 15), "Outside District");
  EXPECT_EQ(R().DisplayText(1, 16), "Sales Forecast");
  // The outside figure is what remains of the forecast after the designated sectors, whether or
  // not they reach the cutoff.
  EXPECT_DOUBLE_EQ(N(3, 15), N(3, 16) - N(3, 13));
  EXPECT_DOUBLE_EQ(N(3, 13), N(3, 11) + N(3, 12));
  EXPECT_EQ(R().Style(1, 11).hAlign, HAlign::Left);
  EXPECT_EQ(R().Style(1, 8).hAlign, HAlign::Right);
}

TEST_F(StoreVolumeBySector, CutoffNobodyReachesLeavesTheGuardedCellsEmpty) {
  s.sys.SysSettings.MarketShareCutoff = 99;
  s.model.Facilities[1].DrawPct = 0.5f;  // no projection: the outside is minus the volume
  Run("0,5", "*");
  ASSERT_EQ(R().RowCount(), 14);
  // A 0 in the first place is passed over, so "0,5" adds a single column and Asian takes column 8.
  ASSERT_EQ(R().ColCount(), 8);
  EXPECT_EQ(R().DisplayText(8, 6), "Asian");
  EXPECT_EQ(R().DisplayText(1, 9), "Sub Total");
  EXPECT_EQ(N(3, 9), 0);
  // No sector is in the subtotal, so its potential is 0 and a share would divide by it; the cell
  // stays empty while the volume shows 0.
  EXPECT_TRUE(R().IsEmpty(2, 9));
  EXPECT_TRUE(R().IsEmpty(6, 9));
  EXPECT_TRUE(R().IsEmpty(6, 11));
  EXPECT_EQ(R().DisplayText(1, 11), "TA Total");
  EXPECT_EQ(R().DisplayText(1, 13), "Outside TA");
  EXPECT_EQ(N(3, 14), 0);
  EXPECT_DOUBLE_EQ(N(3, 13), -N(3, 11));
}

TEST_F(StoreVolumeBySector, DesignationRefusalsWriteNothing) {
  ReportContext ctx = Context();
  // Three ways out at the sector question: a group without a number, a group that cannot be used,
  // and no answer. The report code is already set by then, but the sheet is not touched.
  ui.Input("1").Input("0").Input("SGx").Answer(Answer::Cancel);
  MnuRptStVolBySec(ctx);
  ui.Input("1").Input("0").Input("sg99").Answer(Answer::OK);
  MnuRptStVolBySec(ctx);
  ui.Input("1").Input("0").Input(std::nullopt);
  MnuRptStVolBySec(ctx);
  EXPECT_EQ(s.run.ReportCode, "1F2");
  EXPECT_EQ(R().RowCount(), 0);
  ASSERT_GE(ui.boxes.size(), 2u);
  EXPECT_EQ(ui.boxes[0].text, "SGx is not a valid sector designation");
  EXPECT_EQ(ui.boxes[0].buttons, MsgButtons::RetryCancel);
  EXPECT_TRUE(ui.AllAnswersUsed());

  // A sector group by its number, in any letter case.
  s.model.SectorGroupDefs[2].set("2,4");
  Run("", "sg2");
  // Two sectors and the ten fixed rows.
  EXPECT_EQ(R().RowCount(), 12);
  EXPECT_EQ(R().DisplayText(1, 8), "2");
  EXPECT_EQ(R().DisplayText(1, 9), "4");
  EXPECT_EQ(R().DisplayText(1, 11), "District Total");
}

}  // namespace
}  // namespace tavri
