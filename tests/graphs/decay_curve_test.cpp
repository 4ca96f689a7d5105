/*
 * Follows the decay curve from typed text to plotted line: the parser for four parameters, the
 * function that works out 100 points, and the command and entry handler that put them in chart
 * area 1. GraphCurve comes first, as it empties the chart and sets firstCurve; FacilEntry then
 * draws the facility whose id was typed, or prompts for parameters on 0. The first accepted entry
 * fills the waiting series and later ones add their own. Prompts and boxes are answered from a
 * queue, so answers must be queued in the order the boxes open.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "graph_fixture.h"
#include "graphs/chain_graphs.h"
#include "session/session.h"
#include "session/vocabulary.h"

namespace tavri {
namespace {

// The words are made from the same number as the header field, so the two cannot disagree. Size
// basis 0 names total_area in messages and 1 names sales_area.
Session VocabularySession(int16_t vocabulary, int16_t sizeBasis = 0) {
  Session s;
  s.model.Header.VocabularySet = vocabulary;
  s.model.Header.SizeBasis = sizeBasis;
  s.run.Vocabulary = MakeVocabularyWords(vocabulary);
  return s;
}

// The format's messages, the zero rule, then each value held to its facility column's rule in the
// column's words: a pulling power that rises with distance is never drawn.
TEST(DecayCurve, ParseCurveParamsMessages) {
  // The first failure gives the message, so four negative values name only the size, and a 0 gets
  // the zero message even where the range starts at 0. An empty first field is non numeric, but an
  // empty second or third is a format error. All text after the third comma belongs to the radius,
  // so "2,1" is not a number. Range ends are allowed, as the row with 999999 and 99.99 shows.
  struct Case {
    const char* text;
    int16_t vocabulary;
    std::string message;  // empty: accepted
  };
  const Case cases[] = {
      {"45000,90,50,2", 1, ""},
      {"45000,90,50", 1, "Invalid format"},
      {"45000,,50,2", 1, "Invalid format"},
      {"45000,90,,2", 1, "Invalid format"},
      {"45000", 1, "Invalid format"},
      {",90,50,2", 1, "non numeric size"},
      {"x,90,50,2", 1, "non numeric size"},
      {"45000,x,50,2", 1, "non numeric image"},
      {"45000,x,50,2", 2, "non numeric flavor"},
      {"45000,90,x,2", 2, "non numeric norm"},
      {"45000,90,50,x", 1, "non numeric radius"},
      {"45000,90,50,2,1", 1, "non numeric radius"},
      {"0,90,50,2", 1, "Zero size, image, curve or radius not allowed"},
      {"45000,90,50,0", 2, "Zero size, flavor, norm or radius not allowed"},
      {"-45000,-90,-50,-2", 1, "\"-45000\": total_area is out of range (0 to 999,999)"},
      {"-45000,90,50,2", 1, "\"-45000\": total_area is out of range (0 to 999,999)"},
      {"1000000,90,50,2", 1, "\"1000000\": total_area is out of range (0 to 999,999)"},
      {"999999,1000,1,99.99", 1, ""},
      {"45000,-90,50,2", 1, "\"-90\": image is out of range (0 to 1000)"},
      {"45000,1000.5,50,2", 2, "\"1000.5\": flavor is out of range (0 to 1000)"},
      {"45000,90,-50,2", 1, "\"-50\": curve is out of range (1 to 99.99)"},
      {"45000,90,0.5,2", 2, "\"0.5\": norm is out of range (1 to 99.99)"},
      {"45000,90,50,-2", 1, "\"-2\": radius is out of range (0 to 99.99)"},
      {"45000,90,50,100", 1, "\"100\": radius is out of range (0 to 99.99)"},
  };
  for (const Case& c : cases) {
    const CurveParamsResult r = ParseCurveParams(VocabularySession(c.vocabulary), c.text);
    EXPECT_EQ(r.message, c.message) << c.text;
    EXPECT_EQ(r.params.has_value(), c.message.empty()) << c.text;
  }
  // The size is the area the size basis names.
  EXPECT_EQ(ParseCurveParams(VocabularySession(1, 1), "-1,90,50,2").message,
            "\"-1\": sales_area is out of range (0 to 999,999)");
  const CurveParams p = *ParseCurveParams(VocabularySession(1), "45000,90,50,2").params;
  EXPECT_EQ(p.size, 45000);
  EXPECT_EQ(p.image, 90);
  EXPECT_EQ(p.curve, 50);
  EXPECT_EQ(p.radius, 2);
}

// The figures fit size x image / 100 / (exp(e) + 1.2) with e = d x curve / (25 x radius). Element
// i stands for distance (i + 1) / 10, so element 0 of the gentle curve has d = 0.1, e = 0.1 and
// 40,500 / 2.305, about 17,569.
TEST(DecayCurve, PointsFollowThePullAndStopWhereTheExponentOrTheCutOffSays) {
  const std::vector<float> gentle = CurvePoints(1, {45000, 90, 50, 2}, 100);
  ASSERT_EQ(gentle.size(), 100u);
  for (float v : gentle) EXPECT_GT(v, 0);
  EXPECT_NEAR(gentle[0], 40500 / (std::exp(0.1) + 1.2), 0.05);
  EXPECT_NEAR(gentle[99], 40500 / (std::exp(10.0) + 1.2), 0.001);

  const std::vector<float> steep = CurvePoints(1, {45000, 90, 100, 0.1f}, 100);
  EXPECT_GT(steep[8], 0);                                        // d = 0.9: e = 36
  for (size_t i = 9; i < 100; ++i) EXPECT_EQ(steep[i], 0) << i;  // from d = 1.0: e = 40

  // The last argument is a distance limit: element 49 is d = 5.0 and still counts, element 50 is d
  // = 5.1 and is cut to 0.
  const std::vector<float> cut = CurvePoints(1, {45000, 90, 50, 2}, 5);
  EXPECT_GT(cut[49], 0);
  for (size_t i = 50; i < 100; ++i) EXPECT_EQ(cut[i], 0) << i;

  // The first argument scales the result, here by the square feet in a square metre. A tolerance
  // of 1 on about 189,000 leaves room for float rounding.
  const std::vector<float> metres = CurvePoints(10.76391f, {45000, 90, 50, 2}, 100);
  EXPECT_NEAR(metres[0], gentle[0] * 10.76391f, 1);

  // The exponent divides by the radius, so a radius of 0 has to give zeros instead of infinity or
  // NaN.
  for (float v : CurvePoints(1, {45000, 90, 50, 0.0f}, 100)) EXPECT_EQ(v, 0);
}

// Unlike the chain charts, this command does not ask the gate. It leaves one series without
// points, and firstCurve marks that series as free for the first entry.
TEST(DecayCurve, TheCommandSetsUpAnEmptyChartWithItsEntryRow) {
  GraphFixture fx;
  GraphContext c = fx.Ctx();
  GraphCurve(c);
  const GraphWindowState& st = fx.window.state;
  const ChartArea& g = st.Graph(1);
  EXPECT_EQ(fx.s.run.ReportCode, "G7");
  EXPECT_EQ(fx.gates, 0);
  EXPECT_TRUE(st.entryRowVisible);
  EXPECT_TRUE(st.firstCurve);
  EXPECT_EQ(st.label1, " Enter facility 0 to specify parameters.");
  EXPECT_EQ(st.label1Place.top, st.txtFacilPlace.top);
  EXPECT_EQ(st.label1Place.left, st.txtFacilPlace.left + st.txtFacilPlace.width + 100);
  EXPECT_TRUE(g.visible);
  EXPECT_FALSE(st.Graph(3).visible);
  EXPECT_EQ(g.type, ChartType::Line);
  EXPECT_EQ(g.title, "Pulling Power Over Distance   ");
  EXPECT_EQ(g.leftTitle, "Pulling Power");
  EXPECT_EQ(g.bottomTitle, "Distance");
  EXPECT_EQ(g.textSize, (std::array<int16_t, 4>{150, -95, 95, 100}));
  EXPECT_EQ(g.Extra(54), 2);
  EXPECT_EQ(g.Extra(59), 1);
  EXPECT_EQ(g.numSeries, 1);
  EXPECT_EQ(g.numPoints, 0);
}

TEST(DecayCurve, EntriesAddLinesForFacilitiesAndParameters) {
  GraphFixture fx;
  // The map key is the id times 100, so typing 101.5 finds 10150.
  fx.s.model.Facilities[3].MapKey = 10150;
  fx.s.model.Facilities[3].Radius = 0;  // the model's default radius stands in
  GraphContext c = fx.Ctx();
  GraphCurve(c);
  GraphWindowState& st = fx.window.state;
  const ChartArea& g = st.Graph(1);

  st.txtFacil = "101.5";
  FacilEntry(c, "101.5");
  EXPECT_EQ(g.numSeries, 1);
  // The name takes 16 characters in the legend, so Store 3 is followed by nine blanks.
  EXPECT_EQ(g.Legend(1), "101.5 Store 3" + std::string(9, ' '));
  EXPECT_EQ(g.numPoints, 100);
  EXPECT_FLOAT_EQ(g.XPos(1, 1), 0.1f);
  EXPECT_FLOAT_EQ(g.XPos(1, 100), 10);
  EXPECT_EQ(g.axisLabels, (std::vector<std::string>{"0", "2", "4", "6", "8", "10"}));
  const std::vector<float> want = CurvePoints(1, {3000, 100, 10, 1}, 100);
  EXPECT_EQ(g.Value(1, 1), want[0]);
  EXPECT_EQ(g.Value(1, 100), want[99]);
  EXPECT_EQ(st.txtFacil, "");
  EXPECT_FALSE(st.firstCurve);

  // The typed text becomes the legend as it stands, and adding series 2 must leave series 1
  // untouched.
  fx.ui.Input("45000,90,50,2");
  FacilEntry(c, "0");
  EXPECT_EQ(g.numSeries, 2);
  EXPECT_EQ(g.Legend(2), "45000,90,50,2");
  EXPECT_EQ(g.Legend(1), "101.5 Store 3" + std::string(9, ' '));
  EXPECT_EQ(fx.ui.prompts.back().prompt, "Enter size,image,curve,radius.  Ex. 45000,90,50,2");
  EXPECT_EQ(fx.ui.prompts.back().title, "Enter graph parameters");
  EXPECT_TRUE(fx.ui.boxes.empty());
}

// A bad facility id clears the box and returns the focus to it, while failed or cancelled
// parameters leave the 0 standing. An empty entry is ignored without a message.
TEST(DecayCurve, RefusedEntriesLeaveTheChartAsItWas) {
  GraphFixture fx("Balance", 2);
  GraphContext c = fx.Ctx();
  GraphCurve(c);
  GraphWindowState& st = fx.window.state;

  FacilEntry(c, "");
  EXPECT_TRUE(fx.ui.boxes.empty());

  // The untouched box holds one blank, which the words name.
  const std::pair<const char*, const char*> entries[] = {
      {" ", "A blank"}, {"abc", "abc"}, {"77", "77"}, {"99999999999", "99999999999"}};
  // 77 is a number without a facility, and the eleven digits must be refused without overflowing.
  // The box is set by hand because the handler gets the text as an argument and has to clear the
  // box itself.
  for (const auto& [text, named] : entries) {
    st.txtFacil = text;
    const int focus = fx.window.focus;
    FacilEntry(c, text);
    EXPECT_EQ(fx.ui.TakeTexts(), (std::vector<std::string>{std::string(named) + " is not a valid facility id"}));
    EXPECT_EQ(st.txtFacil, "");
    EXPECT_EQ(fx.window.focus, focus + 1);
  }

  st.txtFacil = "0";
  // OK closes the parser's message and Cancel answers the retry question that follows it.
  fx.ui.Input("45000,90,50").Answer(Answer::OK).Answer(Answer::Cancel);
  FacilEntry(c, "0");
  EXPECT_EQ(fx.ui.TakeTexts(), (std::vector<std::string>{"Invalid format", "Invalid parameter string "}));
  EXPECT_EQ(fx.ui.boxes.back().buttons, MsgButtons::RetryCancel);
  EXPECT_EQ(st.txtFacil, "0");
  EXPECT_EQ(st.Graph(1).numPoints, 0);
  EXPECT_EQ(fx.ui.prompts.back().prompt, "Enter size,flavor,norm,radius.  Ex. 45000,90,50,2");

  // Values the facility columns refuse draw nothing, whichever way the curve would turn.
  fx.ui.Input("-45000,-90,-50,-2").Answer(Answer::OK).Answer(Answer::Cancel);
  FacilEntry(c, "0");
  EXPECT_EQ(fx.ui.TakeTexts(), (std::vector<std::string>{"\"-45000\": sales_area is out of range (0 to 999,999)",
                                                         "Invalid parameter string "}));
  EXPECT_EQ(st.Graph(1).numPoints, 0);

  // Retry leads back to the prompt, which takes the second input. The curve lands in series 1, so
  // the refused attempts have not used up the waiting series.
  fx.ui.Input("45000,x,50,2").Answer(Answer::OK).Answer(Answer::Retry).Input("45000,90,50,2");
  FacilEntry(c, "0");
  EXPECT_EQ(fx.ui.TakeTexts(), (std::vector<std::string>{"non numeric flavor", "Invalid parameter string "}));
  EXPECT_EQ(st.Graph(1).Legend(1), "45000,90,50,2");
  EXPECT_EQ(st.Graph(1).numSeries, 1);

  // An input without a value is a cancelled prompt, which ends the entry without a box.
  fx.ui.Input(std::nullopt);
  st.txtFacil = "0";
  FacilEntry(c, "0");
  EXPECT_EQ(st.txtFacil, "0");
  EXPECT_EQ(st.Graph(1).numSeries, 1);
  // A leftover answer would mean that a box or prompt expected above never opened.
  EXPECT_TRUE(fx.ui.AllAnswersUsed());
}

// GraphCurve has to set firstCurve again as well as drop the old series, or facility 2 would be
// added behind an empty series 1.
TEST(DecayCurve, StartingAgainLeavesOneEmptySeries) {
  GraphFixture fx;
  GraphContext c = fx.Ctx();
  GraphCurve(c);
  FacilEntry(c, "1");
  FacilEntry(c, "2");
  EXPECT_EQ(fx.window.state.Graph(1).numSeries, 2);
  GraphCurve(c);
  EXPECT_EQ(fx.window.state.Graph(1).numSeries, 1);
  EXPECT_EQ(fx.window.state.Graph(1).numPoints, 0);
  FacilEntry(c, "2");
  EXPECT_EQ(fx.window.state.Graph(1).numSeries, 1);
  EXPECT_EQ(fx.window.state.Graph(1).Legend(1), "2 Wholesale Outlet");
}

}  // namespace
}  // namespace tavri
