/*
 * Checks how a forecast strategy is chosen by number and how a facility's volume becomes its
 * sales. The choice is driven through a scripted user: inputs and box answers are queued first,
 * then the returned number and the logged prompts and boxes are compared. The sales rule needs no
 * dialogue and is checked on single facility records.
 */
#include "reports/single/forecast_rules.h"

#include <gtest/gtest.h>

#include "model/model.h"
#include "support/case_names.h"
#include "support/scripted_ui.h"

namespace tavri {
namespace {

// Strategies are numbered from 1, and ForecastCount decides how many of them can be chosen.
Model WithStrategies(int count) {
  Model m;
  for (int i = 1; i <= count; ++i) m.Forecasts[static_cast<size_t>(i)].Name.set("Plan " + std::to_string(i));
  m.ForecastCount = static_cast<int16_t>(count);
  return m;
}

TEST(AskForecastNumber, PromptListsEveryStrategyByNumberWithItsStoredName) {
  Model m = WithStrategies(2);
  m.Forecasts[2].Name.set("Eighteen chars - x");
  ScriptedUi ui;
  ui.Input("1");
  EXPECT_EQ(AskForecastNumber(m, ui), 1);
  ASSERT_EQ(ui.prompts.size(), 1u);
  // Names keep their stored width of 18 characters, so "Plan 1" is followed by 12 blanks while the
  // second name fills its field.
  EXPECT_EQ(ui.prompts[0].prompt, "For which forecast?\r1 - Plan 1            \r2 - Eighteen chars - x");
  EXPECT_EQ(ui.prompts[0].title, "");
  EXPECT_EQ(ui.prompts[0].defaultText, "");
}

struct AnswerCase {
  const char* answer;
  int chosen;  // 0: refused
};
TAVRI_CASE_WORDS(AnswerCase, std::string("Answer ") + (c.answer[0] == '-' ? "minus " : "") + c.answer)

class ForecastAnswer : public ::testing::TestWithParam<AnswerCase> {};

// Rounding comes before the range check: 2.5 becomes 2, 3.5 becomes 4, and 0.4 becomes 0 and is
// refused. 40000 and 1e9 do not fit the 16-bit result, so they must be refused before any
// narrowing.
TEST_P(ForecastAnswer, NumbersRoundHalfToEvenWithinTheCount) {
  const Model m = WithStrategies(20);
  ScriptedUi ui;
  ui.Input(GetParam().answer);
  // Only a refused answer opens a box, so only then is a reply queued.
  if (GetParam().chosen == 0) ui.Answer(Answer::Cancel);
  const std::optional<int16_t> got = AskForecastNumber(m, ui);
  if (GetParam().chosen == 0) {
    EXPECT_FALSE(got);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, std::string(GetParam().answer) + " is not a valid forecast number");
    EXPECT_EQ(ui.boxes[0].buttons, MsgButtons::RetryCancel);
    EXPECT_EQ(ui.boxes[0].title, "");
  } else {
    EXPECT_EQ(got, GetParam().chosen);
    EXPECT_TRUE(ui.boxes.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Answers, ForecastAnswer,
                         ::testing::Values(AnswerCase{"2", 2}, AnswerCase{"2.4", 2}, AnswerCase{"2.5", 2},
                                           AnswerCase{"3.5", 4}, AnswerCase{" 20 ", 20}, AnswerCase{"0", 0},
                                           AnswerCase{"21", 0}, AnswerCase{"abc", 0}, AnswerCase{"0.4", 0},
                                           AnswerCase{"-1", 0}, AnswerCase{"40000", 0}, AnswerCase{"1e9", 0}),
                         NamedCase{});

TEST(AskForecastNumber, RetryAsksAgainAndAnEmptyAnswerOrCancelEndsQuietly) {
  const Model m = WithStrategies(3);
  ScriptedUi ui;
  ui.Input("7").Answer(Answer::Retry).Input("3");
  EXPECT_EQ(AskForecastNumber(m, ui), 3);
  EXPECT_EQ(ui.prompts.size(), 2u);

  // No box reply is queued here, since an empty answer and a cancel must both end without a
  // message.
  ScriptedUi empty;
  empty.Input("");
  EXPECT_FALSE(AskForecastNumber(m, empty));
  ScriptedUi cancel;
  cancel.Input(std::nullopt);
  EXPECT_FALSE(AskForecastNumber(m, cancel));
  EXPECT_TRUE(empty.boxes.empty());
  EXPECT_TRUE(cancel.boxes.empty());
}

TEST(AskForecastNumber, WithoutStrategiesEveryAnswerIsRefused) {
  const Model m = WithStrategies(0);
  ScriptedUi ui;
  ui.Input("1").Answer(Answer::Cancel);
  EXPECT_FALSE(AskForecastNumber(m, ui));
  // With no strategies the question stands alone, without list lines.
  EXPECT_EQ(ui.prompts[0].prompt, "For which forecast?");
  EXPECT_EQ(ui.Texts(), std::vector<std::string>{"1 is not a valid forecast number"});
}

TEST(CalcSalesWithDraw, DrawGrossesUpOrAddsWhatComesFromBeyond) {
  struct Case {
    float draw;
    int16_t storeClass;
    float observed;
    double volume;
    double sales;
  };
  const Case cases[] = {
      {0, 1, 500, 1000, 1000},                             // no draw: the volume itself
      {0, 2, 500, 1000, 1000},  {80, 1, 500, 1000, 1250},  // 1000 / 80 x 100
      {80, 3, 500, 1000, 1250}, {80, 0, 500, 1000, 1250},  // a class of 0 (or any but 2) counts as other
      {80, 2, 500, 1000, 1100},                            // 1000 + 20% of 500
      {80, 2, 500, 0, 100},                                // a closed market store keeps its outside part
      {100, 1, 500, 640, 640},
  };
  for (const Case& c : cases) {
    // A new record for each case, so no draw or class carries over.
    FacilityRec f;
    f.DrawPct = c.draw;
    f.StoreClass = c.storeClass;
    f.ObservedVolume = c.observed;
    EXPECT_DOUBLE_EQ(CalcSalesWithDraw(f, c.volume), c.sales) << c.draw << " " << c.storeClass;
  }
}

}  // namespace
}  // namespace tavri
