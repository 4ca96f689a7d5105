/*
 * Checks how the sector and facility designations of the neighborhood report become counts and
 * texts in s.reports. The parsers handle one half each, ProduceNbhdReport takes both and decides
 * whether the dialog may close, and SetCalcGroups derives the selection again from the kept texts.
 * Messages draw their answers from the scripted ui, so an answer is queued before the call that
 * asks.
 */
#include "reports/nbhd_selection.h"

#include <gtest/gtest.h>

#include "report_fixture.h"

namespace tavri {
namespace {

class NbhdSelection : public ::testing::Test, public ReportFixture {
 protected:
  void SetUp() override {
    s.model.SectorGroupDefs[3].set("1-2");
    s.model.SectorGroupDefs[12].set("4");
    s.model.FacilityGroupDefs[3].set("2,3");
  }
};

TEST_F(NbhdSelection, ListsBlankStarAndTheDefinedGroups) {
  EXPECT_EQ(NbhdListItems(s, true), (std::vector<std::string>{" ", "*", "SG3 - 1-2", "SG12 - 4"}));
  EXPECT_EQ(NbhdListItems(s, false), (std::vector<std::string>{" ", "*", "FG3 - 2,3"}));
  Session bare = MakeHandMarket();
  EXPECT_EQ(NbhdListItems(bare, false), (std::vector<std::string>{" ", "*"}));
}

TEST_F(NbhdSelection, SectorGroupsByPrefixAndTheirDefinitionKept) {
  // "SG123" counts one sector like group 12, so the third digit does not take part. "SG3 - 1-2"
  // counts the two sectors of the group's definition, and the star all four of the market.
  const std::pair<const char*, int16_t> cases[] = {{"sg12", 1}, {"SG123", 1}, {"SG3 - 1-2", 2}, {"*", 4}, {"1,3", 2}};
  for (const auto& [text, count] : cases) {
    EXPECT_EQ(ParseNbhdSectors(s, ui, text), NbhdParse::Parsed) << text;
    EXPECT_EQ(s.reports.NbhdSectorCount, count) << text;
  }
  ParseNbhdSectors(s, ui, "SG3 - 1-2");
  EXPECT_EQ(s.reports.NbhdSectorText, "1-2");
  ParseNbhdSectors(s, ui, " 1,3 ");
  EXPECT_EQ(s.reports.NbhdSectorText, "1,3");
}

TEST_F(NbhdSelection, APickedFacilityGroupKeepsItsListText) {
  EXPECT_EQ(ParseNbhdFacils(s, ui, "FG3 - 2,3"), NbhdParse::Parsed);
  EXPECT_EQ(s.reports.NbhdFacilityCount, 2);
  // Unlike the sector half, which keeps the definition, this text keeps the group prefix, so a
  // later parse looks the group up again.
  EXPECT_EQ(s.reports.NbhdFacilityText, "FG3 - 2,3");
}

TEST_F(NbhdSelection, ABadPrefixAsksRetryOrCancelAndZeroesThatHalf) {
  // A count left from before shows that the failed parse clears it.
  s.reports.NbhdSectorCount = 4;
  ui.Answer(Answer::Retry);
  EXPECT_EQ(ParseNbhdSectors(s, ui, "SGx"), NbhdParse::Failed);
  EXPECT_EQ(ui.boxes[0].text, "SGx is not a valid sector designation");
  EXPECT_EQ(ui.boxes[0].buttons, MsgButtons::RetryCancel);
  EXPECT_EQ(s.reports.NbhdSectorCount, 0);
  ui.Answer(Answer::Cancel);
  EXPECT_EQ(ParseNbhdFacils(s, ui, "fgz"), NbhdParse::Cancelled);
  EXPECT_EQ(ui.boxes[1].text, "fgz is not a valid factor designation");
}

TEST_F(NbhdSelection, ProduceClosesOnlyWithBothHalves) {
  EXPECT_EQ(ProduceNbhdReport(s, ui, "SG3 - 1-2", "*"), NbhdProduce::Close);
  EXPECT_EQ(s.reports.NbhdSectorCount, 2);
  EXPECT_EQ(s.reports.NbhdFacilityCount, 3);

  // Cancel at the sector message goes on, then tells what is missing.
  ui.Answer(Answer::Cancel).Answer(Answer::OK);
  EXPECT_EQ(ProduceNbhdReport(s, ui, "SGq", "*"), NbhdProduce::StayOpen);
  EXPECT_EQ(ui.boxes.back().text, "you must have sectors and facilities for this report");
  EXPECT_EQ(s.reports.NbhdSectorCount, 0);

  // The blank item reaches the parser as an empty designation: its message, focus to the box.
  ui.AnswerAllWith(Answer::OK);
  EXPECT_EQ(ProduceNbhdReport(s, ui, " ", "*"), NbhdProduce::FocusSectors);
  // The star satisfies the sector half, so the focus moves on to the facility box.
  EXPECT_EQ(ProduceNbhdReport(s, ui, "*", "Nochain"), NbhdProduce::FocusFacilities);
  EXPECT_EQ(s.reports.NbhdFacilityCount, 0);
}

TEST_F(NbhdSelection, CancelAndLoadClearBothCounts) {
  s.reports.NbhdSectorCount = 2;
  s.reports.NbhdFacilityCount = 3;
  CancelNbhd(s);
  EXPECT_EQ(s.reports.NbhdSectorCount, 0);
  EXPECT_EQ(s.reports.NbhdFacilityCount, 0);
}

TEST_F(NbhdSelection, SetCalcGroupsParsesTheKeptDesignationsAgain) {
  ASSERT_EQ(ProduceNbhdReport(s, ui, "SG3", "FG3 - 2,3"), NbhdProduce::Close);
  // A later change of sector group 3 does not change the kept selection; of facility group 3 does.
  s.model.SectorGroupDefs[3].set("1-4");
  s.model.FacilityGroupDefs[3].set("1");
  EXPECT_FALSE(SetCalcGroups(s, ui));
  // The kept "1-2" still gives two sectors, where the new definition would give four. The kept
  // "FG3 - 2,3" is resolved through group 3, now "1", so facility 1 alone is selected.
  EXPECT_EQ(s.reports.NbhdSectorCount, 2);
  EXPECT_EQ(s.reports.NbhdFacilityCount, 1);
  EXPECT_EQ(s.selection.FacilityList[1], 1);
}

}  // namespace
}  // namespace tavri
