#include <gtest/gtest.h>

#include "balance_fixture.h"
#include "writer/tables/balance_tables.h"
#include "writer_fixture.h"

namespace tavri {
namespace {

constexpr const char* kNotAll = "Not all the sectors in the customer survey were in the model - warning";

// The survey of facility 1 with sector s's customers spending 5 each.
void SetCustomers(Session& s, std::initializer_list<float> customers) {
  SurveyRec& survey = s.model.Surveys[1];
  size_t j = 0;
  for (float c : customers) {
    SurveyRow& row = survey.Rows[++j];
    row.SectorKey = s.model.Sectors[j].MapKey;
    row.Customers = c;
    row.AvgPurchase = 5;
  }
  survey.RowCount = static_cast<int16_t>(j);
}

// Facility 1 against its survey, with a sector keyed 12345 printed whole and a survey row for a
// sector the model lacks (the warning, once); facility 2 has no survey: two empty lines. The
// distances are map units times the map scale.
TEST(ReptB8, SurveyedSectorsTotalsAndCoefficients) {
  WriterFixture fx({.spareRows = 2});  // the fifth survey row's sector lies beyond the count
  fx.s.model.Sectors[4].MapKey = 1234500;
  SetCustomers(fx.s, {20, 50, 150, 40, 7});
  fx.s.model.Surveys[1].Rows[5].SectorKey = 9900;
  fx.s.model.Header.MapScale = 2;
  for (size_t l = 1; l <= 4; ++l) fx.s.calc.DistanceMatrix(1, l) = 0.5f * static_cast<float>(l);
  SelectFacilities(fx.s, {1, 2});
  fx.ui.Answer(Answer::OK);
  WriterRun run = fx.Run();
  ReptB8(run);
  EXPECT_TRUE(MatchesTextGolden(fx.Text(), "writer/golden/b8_survey.txt"));
  EXPECT_EQ(fx.ui.TakeTexts(), std::vector<std::string>{kNotAll});
  const std::vector<std::string> lines = fx.Lines();
  EXPECT_EQ(lines[5].size(), 68u);
  EXPECT_EQ(lines[8].size(), 69u);  // the eight-character key
  EXPECT_EQ(lines[10][27], '0');
  EXPECT_EQ(lines[10][54], '5');
  EXPECT_EQ(lines[11][27], '4');
  EXPECT_EQ(lines[11][54], '7');
}

// Three sectors: model share 10.25, 13.25, 16.25 against survey share 10, 12.5, 25 gives
// r = 45 / sqrt(18 x 129.1667) = .9333; model sales 102.5, 265, 487.5 against survey sales 100,
// 250, 750 gives r = 128625 / sqrt(74712.5 x 231666.7) = .9777.
TEST(ReptB8, CoefficientsAreThoseOfPearson) {
  WriterFixture fx;
  SetCustomers(fx.s, {20, 50, 150});
  SelectFacilities(fx.s, {1});
  WriterRun run = fx.Run();
  ReptB8(run);
  const std::vector<std::string> lines = fx.Lines();
  ASSERT_EQ(lines.size(), 5u + 3u + 3u + 2u);
  EXPECT_EQ(lines[10], "Correlation Coefficient  .93" + std::string(23, ' ') + "0.98" + std::string(13, ' '));
  EXPECT_TRUE(fx.ui.TakeTexts().empty());
}

// A sector without PCE or population has a survey share of 0; with all survey shares equal, or a
// single matched sector, there is no Totals line; in kilometres the distance column says so.
TEST(ReptB8, GuardsAndWhenNoCoefficientIsDefined) {
  {
    WriterFixture fx({.kilometres = true});
    fx.s.model.Sectors[1].Pce = 0.009f;
    fx.s.model.Sectors[2].CurrentPop = 0;
    SelectFacilities(fx.s, {1});
    WriterRun run = fx.Run();
    ReptB8(run);
    const std::vector<std::string> lines = fx.Lines();
    EXPECT_EQ(lines[3], "Map Key  Model  Survey  Dif.    Model    Survey    Dif.     Km      ");
    EXPECT_EQ(lines[5].substr(14, 7), "    .00");
    EXPECT_EQ(lines[5].substr(37, 9), "       50");
    EXPECT_EQ(lines[6].substr(14, 7), "    .00");
    EXPECT_EQ(lines.size(), 5u + 3u + 3u + 2u);  // survey shares 0, 0 and 5 still vary
  }
  {
    WriterFixture fx;  // survey shares all 5: no coefficient
    SelectFacilities(fx.s, {1});
    WriterRun run = fx.Run();
    ReptB8(run);
    EXPECT_EQ(fx.Lines().size(), 5u + 3u + 2u);
  }
  {
    WriterFixture fx;  // only foreign sectors: the heading, the warning and two empty lines
    for (size_t j = 1; j <= 3; ++j) fx.s.model.Surveys[1].Rows[j].SectorKey = 777;
    SelectFacilities(fx.s, {1, 3});
    fx.ui.Answer(Answer::OK);
    WriterRun run = fx.Run();
    ReptB8(run);
    EXPECT_EQ(fx.Lines().size(), 5u + 2u + 2u);
    EXPECT_EQ(fx.ui.TakeTexts(), std::vector<std::string>{kNotAll});
  }
}

}  // namespace
}  // namespace tavri

namespace tavri {
namespace {

// A row count beyond the survey's 500 rows reads no further than them.
TEST(ReptB8, ARowCountBeyondTheSurveyIsCut) {
  WriterFixture fx;
  fx.s.model.Surveys[1].RowCount = 600;
  SelectFacilities(fx.s, {1});
  fx.ui.Answer(Answer::OK);
  WriterRun run = fx.Run();
  ReptB8(run);
  EXPECT_EQ(fx.ui.TakeTexts(), std::vector<std::string>{kNotAll});
  EXPECT_EQ(fx.Lines().size(), 5u + 3u + 2u);
}

}  // namespace
}  // namespace tavri

namespace tavri {
namespace {

// A sector listed twice in the survey is matched to its first row only; the count falls short of
// the survey's rows, so the warning shows.
TEST(ReptB8, ASectorListedTwiceUsesItsFirstRow) {
  WriterFixture fx;
  SetCustomers(fx.s, {10, 20, 90});
  fx.s.model.Surveys[1].Rows[3].SectorKey = fx.s.model.Sectors[2].MapKey;
  SelectFacilities(fx.s, {1});
  fx.ui.Answer(Answer::OK);
  WriterRun run = fx.Run();
  ReptB8(run);
  EXPECT_EQ(fx.ui.TakeTexts(), std::vector<std::string>{kNotAll});
  const std::vector<std::string> lines = fx.Lines();
  ASSERT_GE(lines.size(), 7u);
  EXPECT_EQ(lines[6].substr(0, 7), "   2.5 ");
  EXPECT_EQ(lines[6].substr(37, 9), "      100");  // 20 customers x 5, not 90 x 5
}

}  // namespace
}  // namespace tavri
