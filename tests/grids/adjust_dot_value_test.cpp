#include "grids/adjust_dot_value.h"

#include <gtest/gtest.h>

#include <functional>

#include "base/sheet.h"
#include "grids/main_grids.h"
#include "support/model_builder.h"
#include "support/scripted_ui.h"

namespace tavri {
namespace {

// Survey 1 of facility 2 (key 2.25): 10 customers at 5 and 20 at 2.5, sales of 100.
struct AdjustDotValueTest : ::testing::Test {
  AdjustDotValueTest() {
    BuildSmallModel(s);
    Model& m = s.model;
    m.Surveys = Vec1<SurveyRec>(2);
    m.Header.MaxSurveys = 2;
    m.Header.SurveyCount = 2;
    for (size_t k = 1; k <= 2; ++k) {
      SurveyRec& v = m.Surveys[k];
      v.FacilityKey = SmallFacilityKey(2);
      v.RowCount = 2;
      v.Rows[1] = {SmallSectorKey(1), 10, 5};
      v.Rows[2] = {SmallSectorKey(2), 20, 2.5f};
    }
    m.Facilities[2].ObservedVolume = 1000;
    m.Facilities[2].DrawPct = 80;
    corr.SetRowCount(2);
    corr.SetNumber(3, 1, 5);
    corr.SetNumber(3, 2, 2.5);
    s.run.GridEventsOn = true;
  }
  const SurveyRow& Row(size_t survey, size_t row) const { return s.model.Surveys[survey].Rows[row]; }

  Session s;
  MainGrids grids;
  Sheet& corr = grids.spcorr;
  ScriptedUi ui;
};

TEST_F(AdjustDotValueTest, ADrawBelowOneTakesTheRecordedDrawAndHandsItBack) {
  s.model.Surveys[1].ExcludedVolume = 300;
  float draw = 0;
  AdjustDotValue(s, corr, ui, 1, draw);
  EXPECT_EQ(draw, 80);
  // (1000 x 80 / 100 - 300) / 100 = 5
  EXPECT_FLOAT_EQ(Row(1, 1).AvgPurchase, 25);
  EXPECT_FLOAT_EQ(Row(1, 2).AvgPurchase, 12.5f);
  EXPECT_FLOAT_EQ(Row(1, 1).Customers, 10);
  EXPECT_FLOAT_EQ(Row(2, 1).AvgPurchase, 5);
  EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(AdjustDotValueTest, AGivenDrawScalesTheSalesToThatShareOfTheVolume) {
  float draw = 60;
  AdjustDotValue(s, corr, ui, 2, draw);
  EXPECT_EQ(draw, 60);
  const SurveyRec& v = s.model.Surveys[2];
  EXPECT_FLOAT_EQ(v.Rows[1].Customers * v.Rows[1].AvgPurchase + v.Rows[2].Customers * v.Rows[2].AvgPurchase, 600);
}

TEST_F(AdjustDotValueTest, OnlyTheSurveyOnShowIsRewrittenInItsGridWithEventsOff) {
  s.run.GridChanged = false;
  float draw = 60;
  AdjustDotValue(s, corr, ui, 2, draw);
  EXPECT_EQ(*corr.Number(3, 1), 5);  // survey 1 is on show (none chosen yet: 0)

  s.survey.CurrentSurvey = 2;
  s.model.Surveys[2].Rows[1].AvgPurchase = 5;
  s.model.Surveys[2].Rows[2].AvgPurchase = 2.5f;
  AdjustDotValue(s, corr, ui, 2, draw);
  EXPECT_FLOAT_EQ(static_cast<float>(*corr.Number(3, 1)), 30);
  EXPECT_FLOAT_EQ(static_cast<float>(*corr.Number(3, 2)), 15);
  EXPECT_TRUE(s.run.GridEventsOn);
  EXPECT_FALSE(s.run.GridChanged);
}

TEST_F(AdjustDotValueTest, NothingChangesWithoutSalesOrFacilityOrVolumeLeft) {
  struct Case {
    const char* what;
    std::function<void(Session&)> arrange;
    const char* message;  // empty: silent
  };
  const Case cases[] = {
      {"no sales",
       [](Session& s) { s.model.Surveys[1].Rows[1].Customers = 0, s.model.Surveys[1].Rows[2].Customers = 0; }, ""},
      {"no rows", [](Session& s) { s.model.Surveys[1].RowCount = 0; }, ""},
      {"missing facility", [](Session& s) { s.model.Surveys[1].FacilityKey = 1250; },
       "facility 12.5 is not in the current model - operation aborted"},
      {"all excluded", [](Session& s) { s.model.Surveys[1].ExcludedVolume = 800; },
       "facility 2.25 has no volume left to scale the survey to - operation aborted"},
      {"no volume", [](Session& s) { s.model.Facilities[2].ObservedVolume = 0; },
       "facility 2.25 has no volume left to scale the survey to - operation aborted"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Session fresh;
    BuildSmallModel(fresh);
    fresh.model = s.model;
    c.arrange(fresh);
    const SurveyRec before = fresh.model.Surveys[1];
    ScriptedUi box;
    if (*c.message) box.Answer(Answer::OK);
    float draw = 0;
    AdjustDotValue(fresh, corr, box, 1, draw);
    EXPECT_EQ(fresh.model.Surveys[1], before);
    if (*c.message) {
      ASSERT_EQ(box.boxes.size(), 1u);
      EXPECT_EQ(box.boxes[0].text, c.message);
    } else {
      EXPECT_TRUE(box.boxes.empty());
    }
  }
}

TEST_F(AdjustDotValueTest, AForgedRowCountNeverReachesPastTheRecord) {
  s.model.Surveys[1].RowCount = 30000;
  s.model.Surveys[1].Rows[kMaxSurveyRows] = {SmallSectorKey(3), 1, 1};
  s.survey.CurrentSurvey = 1;
  float draw = 0;
  AdjustDotValue(s, corr, ui, 1, draw);
  EXPECT_GT(s.model.Surveys[1].Rows[kMaxSurveyRows].AvgPurchase, 1);
  s.model.Surveys[1].RowCount = -4;
  AdjustDotValue(s, corr, ui, 1, draw);  // no sales: nothing
  float none = 0;
  AdjustDotValue(s, corr, ui, 3, none);  // no such survey
  AdjustDotValue(s, corr, ui, 0, none);
  EXPECT_TRUE(ui.boxes.empty());
}

}  // namespace
}  // namespace tavri
