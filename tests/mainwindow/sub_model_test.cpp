/*
 * Checks how a sub-model is cut out of the open model and written as a balance file.
 * CreateSubModel asks in a fixed order: the save offer, the sectors, the facilities through a
 * callback and the file name. The tests queue answers in that order, read the written file back
 * into a separate session and compare it with the sales calculated in the open one. Draw and float
 * percentages of the open model are adjusted while the file is made, so many tests end by checking
 * that they are back. Further tests call the building step and the check of the facility dialog
 * directly.
 */
#include "mainwindow/sub_model.h"

#include <gtest/gtest.h>

#include "base/paths.h"
#include "base/worker_pool.h"
#include "calc/market_calc.h"
#include "calc/market_totals.h"
#include "calc/read_model.h"
#include "mainwindow/open_model.h"
#include "model/model_file.h"
#include "model_command_fixture.h"
#include "sample/sample_market.h"
#include "support/hand_market.h"

namespace tavri {
namespace {

// The hand market: F1 and F2 open, F3 closed; S1 to S3 within reach, S4 beyond every cut-off.
struct SubModelTest : ModelCommandFixture {
  WorkerPool pool{1};
  std::vector<std::string> facilityAnswers;
  int dialogs = 0;
  // The percentages of the hand market as SetUp left them, against which ExpectModelAsBefore
  // compares. They count from 0 and the model's own arrays from 1, hence the f - 1 and j - 1.
  std::vector<float> draw, floats;

  void SetUp() override {
    BuildHandMarket(s);
    s.env.memoryLimit = uint64_t{256} << 20;
    s.env.programFolder = dir.path();
    s.sys.SysSettings.DefaultFilePath.set(dir.path());
    for (size_t f = 1; f <= 3; ++f) draw.push_back(s.model.Facilities[f].DrawPct);
    for (size_t j = 1; j <= 4; ++j) floats.push_back(s.model.Sectors[j].FloatPct);
  }

  // Plays the facility dialog. Each showing takes the next queued answer, and with none left the
  // empty result stands for a cancelled dialog. Cancelled showings are counted too.
  SubModFacResult Choose() {
    ++dialogs;
    if (facilityAnswers.empty()) return {};
    SubModFacResult r{facilityAnswers.front()};
    facilityAnswers.erase(facilityAnswers.begin());
    return r;
  }
  void Run() {
    CreateSubModel(c, pool, [this] { return Choose(); });
  }
  // The save offer answered No, then the sector answer.
  void Begin(const std::string& sectors) {
    ui.Answer(Answer::No);
    ui.Input(sectors);
  }
  // The comparison is exact on purpose: the old values have to be put back as they were, since
  // recalculating them could leave a rounding difference.
  void ExpectModelAsBefore() {
    for (size_t f = 1; f <= 3; ++f) EXPECT_EQ(s.model.Facilities[f].DrawPct, draw[f - 1]) << f;
    for (size_t j = 1; j <= 4; ++j) EXPECT_EQ(s.model.Sectors[j].FloatPct, floats[j - 1]) << j;
  }
  // Returns the session that owns the model read, so the caller has to hold on to it for as long
  // as it uses the model. A failed read is reported but does not stop the test, because ASSERT
  // cannot be used in a function that returns a value.
  std::unique_ptr<Session> ReadBack(const std::string& path) {
    auto r = std::make_unique<Session>();
    r->env.memoryLimit = uint64_t{256} << 20;
    ScriptedUi quiet;
    quiet.AnswerAllWith(Answer::OK);
    EXPECT_TRUE(ReadDataVesk(*r, quiet, path));
    return r;
  }
};

// The missing model is noticed before anything else, so not even the save offer appears.
TEST_F(SubModelTest, NoModel) {
  s.run.ModelLoaded = false;
  ui.Answer(Answer::OK);
  Run();
  EXPECT_EQ(ui.Texts(), std::vector<std::string>{"you must have a model in to create a sub model"});
}

TEST_F(SubModelTest, BalanceTestAllowsOneDollar) {
  // Float dollars 3,000 and potential less volume 11,000: S1's float % raised so the float
  // exceeds the rest by 1.5 (refused) or 0.5 (goes on to the save offer, cancelled there).
  s.model.Sectors[1].FloatPct = 90.015f;
  ui.Answer(Answer::OK);
  Run();
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{"The model is not balanced"});

  // S1's potential is 1,000 x 10 = 10,000, of which its usual 10 % float is 1,000. At 90.015 % it
  // is 9,001.5, and the total becomes 3,000 - 1,000 + 9,001.5 = 11,001.5 against 11,000. At 90.005
  // % the total is 11,000.5, which is within the dollar allowed.
  s.model.Sectors[1].FloatPct = 90.005f;
  ui.Answer(Answer::Cancel);
  Run();
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{"Do you wish to save data first?"});
  // Cancelling the save offer ends the command before the sectors are asked for.
  EXPECT_TRUE(ui.prompts.empty());
}

TEST_F(SubModelTest, AllFacilitiesOfTwoSectors) {
  Begin("1-2");
  facilityAnswers = {"*"};
  ui.File(dir.File("sub.bal"));
  Run();
  ASSERT_EQ(ui.prompts.size(), 1u);
  EXPECT_EQ(ui.prompts[0].title, " Sectors in the Sub Model");
  EXPECT_EQ(ui.prompts[0].defaultText, "*");
  EXPECT_EQ(ui.fileDialogs[0].filter, "Balance file (*.bal)|*.bal");
  ExpectModelAsBefore();

  auto sub = ReadBack(dir.File("sub.bal"));
  const Model& m = sub->model;
  ASSERT_EQ(m.Header.FacilityCount, 2);  // the closed F3 sells nothing in the area
  ASSERT_EQ(m.Header.SectorCount, 2);
  EXPECT_EQ(m.Header.Tag.str()[9], 'B');
  // The records are numbered from 1 again in the sub-model, while the map keys stay those of the
  // open model.
  EXPECT_EQ(m.Facilities[1].MapKey, 100);
  EXPECT_EQ(m.Facilities[2].MapKey, 200);
  // Draw %: the area's sales over the observed volume.
  const CalcState& k = s.calc;
  // F1's sales in the two chosen sectors only. Its observed volume stays at 15,000, so the draw
  // shrinks to the share of it that comes from the smaller area.
  const double f1 = k.SalesMatrix(1, 1) + k.SalesMatrix(1, 2);
  EXPECT_NEAR(m.Facilities[1].DrawPct, f1 / 15000 * 100, 1e-3);
  // The new draw also becomes the base, so the sub-model starts with no difference between the
  // two.
  EXPECT_EQ(m.Facilities[1].BaseDraw, m.Facilities[1].DrawPct);
  // Nothing left out sells here, so the floats stay.
  EXPECT_EQ(m.Sectors[1].FloatPct, 10.0f);
  EXPECT_EQ(m.Sectors[1].BaseFloatPct, 10.0f);
  EXPECT_EQ(m.Sectors[2].MapKey, 200);
}

TEST_F(SubModelTest, LeftOutFacilityRaisesTheFloat) {
  Begin("1-3");
  facilityAnswers = {"1"};
  ui.File(dir.File("sub.bal"));
  Run();
  ExpectModelAsBefore();
  auto sub = ReadBack(dir.File("sub.bal"));
  const Model& m = sub->model;
  ASSERT_EQ(m.Header.FacilityCount, 1);
  ASSERT_EQ(m.Header.SectorCount, 3);
  const CalcState& k = s.calc;
  // What the left-out F2 sells in a sector becomes float there, added to the float it already had.
  // In S1, F2 sells about 2,133 of 10,000, which is 21.33 %, so 10 % becomes about 31.33 %. S2 had
  // no float of its own, so nothing is added in its line.
  EXPECT_NEAR(m.Sectors[1].FloatPct, k.SalesMatrix(2, 1) / (1000.0 * 10) * 100 + 10, 1e-3);
  EXPECT_NEAR(m.Sectors[2].FloatPct, k.SalesMatrix(2, 2) / (2000.0 * 5) * 100, 1e-3);
  EXPECT_NEAR(m.Sectors[3].FloatPct, k.SalesMatrix(2, 3) / (500.0 * 20) * 100 + 20, 1e-3);
  // The sub-model balances: its float dollars are what the left-out facility sold there.
  EXPECT_EQ(s.selection.Count, 1);
}

TEST_F(SubModelTest, ZeroNeighborhoodPotential) {
  // S4 lies beyond every cut-off, so no facility sells there. The refusal comes right after the
  // sector answer, before the facility dialog is shown.
  Begin("4");
  ui.Answer(Answer::OK);
  Run();
  EXPECT_EQ(ui.Texts().back(), "Report cannot be made when there is zero neighborhood potential");
  EXPECT_EQ(dialogs, 0);
}

TEST_F(SubModelTest, SectorGroupAnswerWithoutANumberIsRefused) {
  ui.Answer(Answer::No);
  // The prefix marks a sector group and needs a number after it. Cancel ends the command here,
  // while Retry is offered to ask again.
  ui.Input("SGx");
  ui.Answer(Answer::Cancel);
  Run();
  EXPECT_EQ(ui.Texts().back(), "SGx is not a valid sector designation");
  EXPECT_EQ(ui.boxes.back().buttons, MsgButtons::RetryCancel);
  EXPECT_EQ(dialogs, 0);
}

TEST_F(SubModelTest, FacilityGroupAnswerWithoutANumberAsksAgain) {
  Begin("*");
  // The group prefix is recognised in either case, and the message repeats the answer as typed.
  // Retry shows the dialog again and takes the second answer.
  facilityAnswers = {"fgx", "FGy"};
  ui.Answer(Answer::Retry).Answer(Answer::Cancel);
  Run();
  const std::vector<std::string> texts = ui.Texts();
  // The first of the three texts is the save offer.
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[1], "fgx is not a valid facilty designation");
  EXPECT_EQ(texts[2], "FGy is not a valid facilty designation");
  EXPECT_EQ(dialogs, 2);
  ExpectModelAsBefore();
}

TEST_F(SubModelTest, CancelsLeaveTheModelAsItWas) {
  // No facility answer is queued, so Choose returns an empty result and the command stops there.
  Begin("1-3");
  Run();  // facility dialog cancelled
  EXPECT_EQ(dialogs, 1);
  ExpectModelAsBefore();

  Begin("1-3");
  facilityAnswers = {"1"};
  ui.File(std::nullopt);  // file dialog cancelled after the floats were adjusted
  Run();
  ExpectModelAsBefore();
  EXPECT_FALSE(FileExists(dir.File("sub.bal")));
}

TEST_F(SubModelTest, WriteFailureIsReportedAndPutsTheValuesBack) {
  Begin("1-3");
  facilityAnswers = {"1"};
  // The No from Begin is queued first and answers the save offer; this default covers the boxes
  // after it, among them the error message.
  ui.AnswerAllWith(Answer::OK);
  // The folder does not exist, so the write fails after the percentages have been adjusted. They
  // have to be put back on this path as well.
  ui.File(dir.File("missing/sub.bal"));
  Run();
  ASSERT_FALSE(ui.boxes.empty());
  EXPECT_EQ(ui.boxes.back().title, "Error");
  EXPECT_EQ(ui.boxes.back().text.rfind(" Error in sub mnuFCreateSub - Error # ", 0), 0u) << ui.boxes.back().text;
  ExpectModelAsBefore();
}

TEST_F(SubModelTest, CutoffOptions) {
  CalcMarket(s.model, s.calc, s.run, ui, pool);
  // F1 sells about 5,967 in S1 and F2 about 2,133, of a potential of 10,000.
  struct Case {
    SubModFacResult answer;
    int16_t expected;
  };
  int run = 0;
  // As shares of 10,000 the two sell about 59.67 % and 21.33 %, so a share cutoff of 30 keeps F1
  // alone and 20 keeps both. By volume, 3,000 keeps F1 alone and 2,000 keeps both.
  for (const Case& k :
       {Case{{"MS", 30, 0}, 1}, Case{{"MS", 20, 0}, 2}, Case{{"V", 0, 3000}, 1}, Case{{"V", 0, 2000}, 2}}) {
    Begin("1");
    // Each case writes a file of its own, so what is read back cannot come from an earlier case.
    const std::string name = "cut" + std::to_string(++run) + ".bal";
    ui.File(dir.File(name));
    CreateSubModel(c, pool, [&] { return k.answer; });
    EXPECT_EQ(s.selection.Count, k.expected) << k.answer.designation;
    EXPECT_EQ(ReadBack(dir.File(name))->model.Header.FacilityCount, k.expected);
  }
}

// A cutoff that no facility reaches would write a sub-model without facilities (no market volume
// when opened): it is refused before anything is written, Retry shows the dialog again, and the
// model is as it was.
TEST_F(SubModelTest, ACutoffThatLeavesNoFacilityWritesNothing) {
  CalcMarket(s.model, s.calc, s.run, ui, pool);
  struct Case {
    SubModFacResult answer;
    std::string message;
  };
  const std::vector<Case> cases{
      {{"MS", 100, 0},
       "No facility has a market share of at least 100 in the chosen sectors - the sub model would "
       "have no facilities"},
      {{"V", 0, 5e6f},
       "No facility has a volume of at least 5000000 in the chosen sectors - the sub model would "
       "have no facilities"},
      // Named as typed: single precision holds 99999999 as 1E+08.
      {{"V", 0, 99999999.0f, "", "99999999"},
       "No facility has a volume of at least 99999999 in the chosen sectors - the sub model would "
       "have no facilities"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.answer.designation);
    // Cancel has to end after one showing of the dialog, and Retry has to bring it up a second
    // time.
    for (const Answer answer : {Answer::Cancel, Answer::Retry}) {
      Begin("1");
      ui.Answer(answer);
      int asked = 0;
      CreateSubModel(c, pool, [&]() -> SubModFacResult {
        // The second time round the user gives up in the dialog.
        return ++asked == 1 ? k.answer : SubModFacResult{};
      });
      EXPECT_EQ(asked, answer == Answer::Retry ? 2 : 1);
      ASSERT_FALSE(ui.boxes.empty());
      EXPECT_EQ(ui.boxes.back().text, k.message);
      EXPECT_EQ(ui.boxes.back().buttons, MsgButtons::RetryCancel);
      EXPECT_FALSE(FileExists(dir.File("none.bal")));
      ExpectModelAsBefore();
      // Emptied so that the last box checked in the next round comes from that round.
      ui.boxes.clear();
    }
  }
}

// The file's contents, built straight from chosen lists.

struct SubModelContentTest : SubModelTest {
  void SetUp() override {
    // The hand market has to be there first; the lists below are added to it and refer to its map
    // keys.
    SubModelTest::SetUp();
    Model& m = s.model;
    ModelHeader& h = m.Header;
    // The limits in the header match the four entries given to each list below.
    h.MaxCurveOverrides = h.MaxImageOverrides = h.MaxRadiusOverrides = 4;
    h.MaxSurveys = h.MaxSisterPairs = 4;
    m.CurveOverrides = Vec1<OverrideRec>(4);
    m.SisterPairs = Vec1<SisterPair>(4);
    m.SisterBarriers = Vec1<BarrierRec>(4);
    m.Surveys = Vec1<SurveyRec>(4);
    // Facility key, sector key and value. The test chooses keys 100 and 300 on both sides, so only
    // this first entry has both ends inside the area.
    m.CurveOverrides[1] = {100, 100, 5};
    m.CurveOverrides[2] = {100, 400, 6};  // sector left out
    m.CurveOverrides[3] = {200, 100, 7};  // facility left out
    h.CurveOverrideCount = 3;
    m.SisterPairs[1] = {1, 100, 300, 1, 1};
    // A bar belongs to the pair at the same index. The keys 11 and 22 show whether the two lists
    // are still in step after the cut.
    m.SisterBarriers[1].BarrierKey = 11;
    m.SisterPairs[2] = {2, 100, 200, 1, 1};
    m.SisterBarriers[2].BarrierKey = 22;
    h.SisterPairCount = 2;
    SurveyRec kept;
    kept.FacilityKey = 100;
    kept.ColumnCount = 3;
    kept.ExcludedVolume = 12;
    kept.RowCount = 3;
    // The first row is outside the chosen area, so the two rows that remain have to move up.
    kept.Rows[1] = {400, 1, 2};
    kept.Rows[2] = {100, 3, 4};
    kept.Rows[3] = {300, 5, 6};
    m.Surveys[1] = kept;
    // The copy still carries rows 2 and 3 of the first survey, but its row count is 1, so they
    // must not be taken for its own. Its facility is chosen, yet no row is left inside the area,
    // and the whole survey goes.
    SurveyRec outside = kept;
    outside.FacilityKey = 300;
    outside.RowCount = 1;
    outside.Rows[1] = {400, 1, 1};
    m.Surveys[2] = outside;
    SurveyRec empty = kept;
    empty.RowCount = 1;
    empty.Rows[1] = {400, 1, 1};
    m.Surveys[3] = empty;
    h.SurveyCount = 3;
  }
};

TEST_F(SubModelContentTest, KeepsOnlyWhatBelongsToTheChosenArea) {
  // These lists hold positions in the open model, not map keys: 1 and 3 stand for keys 100 and
  // 300.
  const std::vector<int16_t> sectors{1, 3};
  const std::vector<int16_t> facilities{1, 3};
  auto sub = BuildSubModel(s, ui, sectors, facilities, true, true);
  const Model& m = sub->model;
  ASSERT_EQ(m.Header.CurveOverrideCount, 1);
  EXPECT_EQ(m.CurveOverrides[1].Value, 5.0f);
  ASSERT_EQ(m.Header.SisterPairCount, 1);  // F2 left out: its pair and bar go
  EXPECT_EQ(m.SisterPairs[1].PairKey, 1);
  EXPECT_EQ(m.SisterBarriers[1].BarrierKey, 11);
  ASSERT_EQ(m.Header.SurveyCount, 1);  // the other chosen facility's survey lies wholly outside
  const SurveyRec& cut = m.Surveys[1];
  EXPECT_EQ(cut.RowCount, 2);
  // Rows 2 and 3 of the old survey have become rows 1 and 2, and the row they left free is
  // cleared.
  EXPECT_EQ(cut.Rows[1].SectorKey, 100);
  EXPECT_EQ(cut.Rows[2].SectorKey, 300);
  EXPECT_EQ(cut.Rows[3].SectorKey, 0);
  EXPECT_EQ(cut.ExcludedVolume, 12.0f);

  // With both flags off, the overrides and surveys are dropped even where they lie inside the
  // area, and the survey position in the header is zero as well.
  auto without = BuildSubModel(s, ui, sectors, facilities, false, false);
  EXPECT_EQ(without->model.Header.CurveOverrideCount, 0);
  EXPECT_EQ(without->model.Header.SurveyCount, 0);
  EXPECT_EQ(without->model.Header.SurveyPos, 0);

  WriteSubMod(s, ui, dir.File("content.bal"), sectors, facilities, true, true);
  auto back = ReadBack(dir.File("content.bal"));
  EXPECT_EQ(back->model.Header.SurveyCount, 1);
  EXPECT_EQ(back->model.Header.SisterPairCount, 1);
  EXPECT_EQ(back->model.Header.CurveOverrideCount, 1);
  EXPECT_EQ(back->model.Header.SiteCount, 0);
  // F3 is the second facility of the sub-model, so its closed mark has to move from position 3 to
  // 2. Passed by position it is kept, whereas the choice of all facilities drops it because it
  // sells nothing.
  EXPECT_TRUE(back->model.ClosedFlag[2]);  // F3 stays closed
}

TEST_F(SubModelContentTest, TacticsModelGivesABalanceFileAtTheMarketDate) {
  s.run.ModelKind = "Tactics";
  s.run.MarketDate = {6, 2009};  // two years after the field year 2007
  CalcMarket(s.model, s.calc, s.run, ui, pool);
  const std::vector<int16_t> sectors{1, 2};
  const std::vector<int16_t> facilities{1, 2};
  auto sub = BuildSubModel(s, ui, sectors, facilities, false, false);
  const ModelHeader& h = sub->model.Header;
  EXPECT_EQ(h.Tag.str()[9], 'B');
  EXPECT_EQ(h.FieldMonth, 5);
  EXPECT_EQ(h.FieldYear, 2009);
  // The header counts years from the field date. Moving that date from 2007 to 2009 takes two off
  // each count: 5 becomes 3 and 10 becomes 8, while the populations themselves stay.
  EXPECT_EQ(h.SecondPopYears, 3);  // 5 and 10 years after 2007
  EXPECT_EQ(h.ThirdPopYears, 8);
  EXPECT_EQ(sub->model.Sectors[1].SecondPop, s.model.Sectors[1].SecondPop);
  // The sub-model starts at the market date, so the current population becomes its base
  // population.
  EXPECT_EQ(sub->model.Sectors[1].BasePop, s.model.Sectors[1].CurrentPop);
  // Observed volume from the calculated volume and the draw %.
  const FacilityRec& f1 = s.model.Facilities[1];
  // The draw is the percentage of the observed volume that the calculated volume makes up, so
  // dividing by it gives the whole back: 4,500 at a draw of 30 % would give 15,000.
  EXPECT_NEAR(sub->model.Facilities[1].ObservedVolume, s.calc.FacilityVolume[1] / f1.DrawPct * 100, 1e-2);

  // Population dates that fall before the new field date become 0, with the warning.
  s.run.MarketDate = {1, 2018};
  ui.Answer(Answer::OK);
  sub = BuildSubModel(s, ui, sectors, facilities, false, false);
  EXPECT_EQ(ui.boxes.back().text, "WARNING - the 2nd and 3rd populations will be zero in the sub model");
  EXPECT_EQ(ui.boxes.back().title, "The dates were earlier than the new field date");
  EXPECT_EQ(sub->model.Header.SecondPopYears, 0);
  EXPECT_EQ(sub->model.Sectors[1].SecondPop, 0);
  EXPECT_EQ(sub->model.Sectors[1].ThirdPop, 0);
}

TEST(SubModFacNext, Messages) {
  struct Case {
    int option;
    std::string text;
    std::optional<std::string> result;
    std::string message;
  };
  const std::vector<Case> cases = {
      {-1, "", std::nullopt, "You must choose a facility option or cancel request"},
      {kSubFacAll, "ignored", "*", ""},
      {kSubFacSelected, "", std::nullopt, "You must enter selected facilities or a facility group"},
      {kSubFacSelected, "FG2", "FG2", ""},
      {kSubFacMarketShare, "abc", std::nullopt, " The MS Cutoff must be numeric - not abc"},
      {kSubFacMarketShare, "2.5", "MS", ""},
      {kSubFacMarketShare, "", std::nullopt, " The MS Cutoff must be numeric - not a blank"},
      {kSubFacMarketShare, "150", std::nullopt, "\"150\": MS Cutoff is out of range (0 to 100)"},
      {kSubFacMarketShare, "-1", std::nullopt, "\"-1\": MS Cutoff is out of range (0 to 100)"},
      {kSubFacVolume, "", std::nullopt, " The Volume Cutoff must be numeric - not a blank"},
      {kSubFacVolume, "  ", std::nullopt, " The Volume Cutoff must be numeric - not a blank"},
      {kSubFacVolume, " 1000 ", "V", ""},
  };
  // One result is shared by all the cases. The share of 2.5 is still there at the end, although
  // three refused entries follow it, so a refusal does not overwrite an accepted cutoff.
  SubModFacResult kept;
  for (const Case& k : cases) {
    ScriptedUi ui;
    if (!k.message.empty()) ui.Answer(Answer::OK);
    EXPECT_EQ(SubModFacNext(ui, k.option, k.text, kept), k.result) << k.option << k.text;
    EXPECT_EQ(ui.Texts(), k.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{k.message});
  }
  EXPECT_EQ(kept.marketShareCutoff, 2.5f);
  EXPECT_EQ(kept.volumeCutoff, 1000.0f);
  EXPECT_EQ(kept.marketShareCutoffText, "2.5");
  EXPECT_EQ(kept.volumeCutoffText, "1000");
  EXPECT_EQ(SubModFacLabel(kSubFacVolume), "TA Volume Cutoff");
}

TEST_F(SubModelTest, IncludeAllFacilitiesSelectsEveryFacility) {
  // Cleared first, so that the three entries can only come from the call. The closed F3 is
  // selected as well.
  s.selection.Count = 0;
  SelectAllSubModFacilities(s);
  EXPECT_EQ(s.selection.Count, 3);
  EXPECT_EQ(s.selection.DesignationText, "*");
  for (int16_t f = 1; f <= 3; ++f) EXPECT_EQ(s.selection.FacilityList[static_cast<size_t>(f)], f);
}

}  // namespace
}  // namespace tavri

namespace tavri {
namespace {

TEST_F(SubModelTest, SampleMarketSubModelOfOneSectorGroupOpensAndCalculates) {
  SampleMarketSpec spec;
  spec.facilities = 12;
  spec.sectors = 40;
  // Replaces the hand market from SetUp, so the saved draws and floats of the fixture no longer
  // apply in this test.
  MakeSampleMarket(spec, s);
  s.env.memoryLimit = uint64_t{256} << 20;
  s.env.programFolder = dir.path();
  s.run.ModelLoaded = true;
  ui.AnswerAllWith(Answer::No);  // the save offer and the keep questions
  ui.Input("SG1");
  facilityAnswers = {"*"};
  ui.File(dir.File("group.bal"));
  Run();
  ASSERT_TRUE(FileExists(dir.File("group.bal"))) << (ui.boxes.empty() ? "" : ui.boxes.back().text);

  auto sub = ReadBack(dir.File("group.bal"));
  ASSERT_GT(sub->model.Header.SectorCount, 0);
  ASSERT_GT(sub->model.Header.FacilityCount, 0);
  // Fewer than the 40 sectors made, so the group really cut the market down.
  EXPECT_LT(sub->model.Header.SectorCount, 40);
  ScriptedUi quiet;
  quiet.AnswerAllWith(Answer::OK);
  CalcMarket(sub->model, sub->calc, sub->run, quiet, pool);
  ASSERT_EQ(CalcMktTotals(sub->model, sub->calc, sub->run, quiet), TotalsFailure::None);
  // The cut keeps the balance: float dollars within a dollar of potential less volume.
  const MarketTotalsRec& t = sub->calc.MarketTotals;
  // As in the balance check of the command, only a float above the rest counts, with one dollar
  // allowed.
  EXPECT_LE(t.Float - (t.Potential - t.Volume), 1.0);
}

}  // namespace
}  // namespace tavri

#ifdef TAVRI_SAMPLE_MARKET_PATH
namespace tavri {
namespace {

// The sample market as the build ships it, opened through the File menu's reader.
struct ShippedSampleMarketTest : ModelCommandFixture {
  WorkerPool pool{1};
  // A fatal failure in SetUp keeps the test body from running, so the body can rely on a loaded
  // model that opened without any message.
  void SetUp() override {
    StartEmpty();
    s.env.memoryLimit = uint64_t{512} << 20;
    ASSERT_TRUE(FileExists(TAVRI_SAMPLE_MARKET_PATH));
    ASSERT_TRUE(LoadModelFile(c, TAVRI_SAMPLE_MARKET_PATH, false)) << ui.Texts().size();
    ASSERT_TRUE(ui.boxes.empty()) << ui.boxes[0].text;
    ASSERT_TRUE(s.run.ModelLoaded);
  }
};

TEST_F(ShippedSampleMarketTest, SubModelOfOneSectorGroupOpensAndCalculates) {
  // Copies and not references, because the test later loads the sub-model into the same session.
  const SectorRec firstBefore = s.model.Sectors[1];
  const int16_t facilities = s.model.Header.FacilityCount;
  ui.Answer(Answer::No);  // the save offer
  ui.Input("SG1");
  ui.AnswerAllWith(Answer::No);  // keep overrides? keep surveys?
  ui.File(dir.File("group.bal"));
  CreateSubModel(c, pool, [] { return SubModFacResult{"*"}; });
  // Any other text would be a refusal or an error, so the loop lets through only the save offer
  // and the questions about keeping overrides and surveys.
  for (const std::string& t : ui.Texts())
    EXPECT_TRUE(t == "Do you wish to save data first?" || t.rfind("Do you wish to retain", 0) == 0) << t;
  ASSERT_TRUE(FileExists(dir.File("group.bal")));
  // The open model is as it was.
  EXPECT_EQ(s.model.Sectors[1], firstBefore);
  EXPECT_EQ(s.model.Header.FacilityCount, facilities);

  // The file as written: the facility grid raises a draw below 1 % to 1 % when it shows the
  // model, which adds that much volume to an otherwise balanced sub-model.
  double raised = 0;
  {
    Session file;
    file.env.memoryLimit = s.env.memoryLimit;
    ScriptedUi quiet;
    ASSERT_TRUE(ReadDataVesk(file, quiet, dir.File("group.bal")));
    for (size_t f = 1; f <= static_cast<size_t>(file.model.Header.FacilityCount); ++f) {
      const FacilityRec& rec = file.model.Facilities[f];
      // A draw of 0.4 % on an observed volume of 50,000 would add (1 - 0.4) / 100 x 50,000 = 300.
      // Closed facilities are left out of the sum.
      if (!file.model.ClosedFlag[f] && rec.DrawPct < 1) raised += (1.0 - rec.DrawPct) / 100.0 * rec.ObservedVolume;
    }
  }

  // The sub-model opens like any model file and balances.
  ui.boxes.clear();
  ASSERT_TRUE(LoadModelFile(c, dir.File("group.bal"), true));
  const Model& m = s.model;
  EXPECT_GT(m.Header.SectorCount, 0);
  EXPECT_LT(m.Header.SectorCount, 250);
  EXPECT_GT(m.Header.FacilityCount, 0);
  EXPECT_LE(m.Header.FacilityCount, facilities);
  // The answer No to the keep questions leaves no survey and no override of the three kinds.
  EXPECT_EQ(m.Header.SurveyCount, 0);
  EXPECT_EQ(m.Header.CurveOverrideCount + m.Header.ImageOverrideCount + m.Header.RadiusOverrideCount, 0);
  ScriptedUi quiet;
  quiet.AnswerAllWith(Answer::OK);
  CalcMarket(s.model, s.calc, s.run, quiet, pool);
  ASSERT_EQ(CalcMktTotals(s.model, s.calc, s.run, quiet), TotalsFailure::None);
  const MarketTotalsRec& t = s.calc.MarketTotals;
  EXPECT_GT(t.Potential, 0);
  EXPECT_GT(t.Volume, 0);
  // Volume added by raised draws makes potential less volume smaller by the same amount, so the
  // float may exceed it by that much on top of the usual dollar.
  EXPECT_LE(t.Float - (t.Potential - t.Volume), raised + 1.0);
}

}  // namespace
}  // namespace tavri
#endif
