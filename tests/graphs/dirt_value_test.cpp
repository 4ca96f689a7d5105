/*
 * Exercises the dirt value chart from the arithmetic of one facility to the mouse handling of its
 * view, without a real window. The command tests prepare a session, run the facility or chain
 * command through a DirtValueContext and read the result from s.dirtValue, which also holds the
 * axes and labels that the view changes. The drawing tests start from a chart with fixed axes and
 * inspect the calls recorded by the canvas. Scripted answers must be queued before the command
 * that asks for them, and a chart must be drawn before its label positions can be used.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "base/worker_pool.h"
#include "calc/market_totals.h"
#include "graph_fixture.h"
#include "graphs/dirt_value.h"
#include "graphs/dirt_value_window.h"
#include "maps/map_picture.h"
#include "support/recording_canvas.h"
#include "support/session_snapshot.h"

namespace tavri {
namespace {

// Counts what a command asks of its window. Opening and drawing are counted apart because a run
// can open the window and still end without a chart, as a cancelled prompt does.
class TestDirtWindow : public DirtValueWindow {
 public:
  int opens = 0;
  int draws = 0;
  // Keeps the successive arguments and not just the last, so a test can also tell that the call
  // came exactly once.
  std::vector<bool> colorChains;
  void Open() override { ++opens; }
  void ShowColorChains(bool visible) override { colorChains.push_back(visible); }
  void Draw() override { ++draws; }
};

// The graph fixture's five facilities: facility f has draw 80, observed volume 10,000 x f, size
// 1000 x f, image 100 and a calculated volume of 8,000 x f.
struct DirtFixture : GraphFixture {
  WorkerPool pool{1};
  TestDirtWindow window;
  // Spending enough for the facilities' volumes, so the totals raise no message.
  DirtFixture() {
    for (size_t sec = 1; sec <= 4; ++sec) s.model.Sectors[sec].Pce = 1.0e6f;
  }
  // The callbacks capture this, so the context must not outlive the fixture. They read chosen when
  // they run, which lets a test change the choice between two commands that share one context.
  DirtValueContext Ctx() {
    return DirtValueContext{s,
                            ui,
                            pool,
                            [this]() -> DirtValueWindow& { return window; },
                            [this] {
                              ++chainDialogs;
                              return chosen;
                            },
                            {}};
  }
  // Images other than 100, so a pass that forgot to put them back shows.
  void RealImages() {
    // Facilities 1 to 5 get 100, 110, 120, 130 and 140. The tests repeat this formula when they
    // check the restored images.
    for (int f = 1; f <= 5; ++f) s.model.Facilities[static_cast<size_t>(f)].Image = 90.0f + 10 * f;
  }
};

// Sends five facilities down different branches. X is the explained volume per unit of size and Y
// is the rest of the observed volume per unit of size: facility 1 has X = 8,000 / 1,000 = 8 and Y
// = 10 - 8 = 2. Facilities 3 and 4 do not qualify, so they get 0 for both and add nothing to
// either total.
TEST(DirtValue, PointsByHand) {
  DirtFixture fx;
  Session& s = fx.s;
  s.model.Facilities[1].StoreClass = 2;  // draw 100: the calculated volume, 8,000, as any class
  s.model.Facilities[1].DrawPct = 100;
  s.calc.FacilityVolume[3] = 1;  // exactly 1: does not qualify
  s.model.ClosedFlag[4] = true;
  s.model.Facilities[5].DrawPct = 0.5f;  // explains nothing but qualifies: its size counts
  s.dirtValue.PointX = Vec1<double>(7);
  s.dirtValue.PointY = Vec1<double>(7);
  double explained = 0;
  const double size = DirtValuePoints(s, explained);
  // Facility 2 has a draw of 80, so its calculated 16,000 is scaled up to 20,000 and the total
  // comes to 28,000. Facility 5 adds zero here, where the same formula with its draw of 0.5 would
  // give 8,000,000.
  EXPECT_DOUBLE_EQ(explained, 8000 + 16000 * 100.0 / 80);
  EXPECT_DOUBLE_EQ(size, 1000 + 2000 + 5000);
  // Facility 2 explains 20,000 / 2,000 = 10, which uses up its observed 10 and leaves Y at 0.
  // Facility 5 is the reverse: it explains nothing, so its whole 50,000 / 5,000 = 10 stays in Y.
  const std::vector<std::pair<double, double>> want = {{8, 2}, {10, 0}, {0, 0}, {0, 0}, {0, 10}};
  for (size_t f = 1; f <= 5; ++f) {
    EXPECT_DOUBLE_EQ(s.dirtValue.PointX[f], want[f - 1].first) << f;
    EXPECT_DOUBLE_EQ(s.dirtValue.PointY[f], want[f - 1].second) << f;
  }
  // Class 2 below a draw of 100 adds the observed volume from beyond the market.
  s.model.Facilities[1].DrawPct = 60;
  // With a draw of 60 the other 40 percent of the observed 10,000 is 4,000, and the calculated
  // 8,000 makes it 12,000. The calculated volume is not divided by the draw in this class.
  EXPECT_DOUBLE_EQ(ExplainedVolume(s, 1), 0.4 * 10000 + 8000);
  // A draw that is not a number must explain nothing. Ordered comparisons with NaN are false, so a
  // plain check for a small draw would let it through into X, Y and the totals.
  s.model.Facilities[2].DrawPct = std::nanf("");
  EXPECT_EQ(ExplainedVolume(s, 2), 0);
}

// The limits become whole numbers first and the margins follow from the rounded span. The lower
// limits fit rounding after taking off 0.5 (3.2 gives 2.7, then 3), the upper ones rounding after
// adding 1 (9.6 gives 10.6, then 11).
TEST(DirtValue, WholeAxesAndZoomOut) {
  DirtValueChart ch;
  ch.AxisMinX = 3.2f;
  ch.AxisMaxX = 9.6f;
  ch.AxisMinY = 2;  // whole(1.5) = 2: the smallest Y lands on the frame
  ch.AxisMaxY = 4.2f;
  ApplyChartAxes(ch);
  EXPECT_EQ(ch.AxisMinX, 3);
  EXPECT_EQ(ch.AxisMaxX, 11);
  EXPECT_EQ(ch.AxisMinY, 2);
  EXPECT_EQ(ch.AxisMaxY, 5);
  EXPECT_FLOAT_EQ(ch.MarginX, 1);
  // The rounded Y span is 5 - 2 = 3, which gives 0.3375. The span before rounding, 2.2, would give
  // 0.2475.
  EXPECT_FLOAT_EQ(ch.MarginY, 3 * 1.35f / 12);
  EXPECT_FLOAT_EQ(ch.TitleGapY, 0.65f * ch.MarginY);
  // A half goes to the even neighbour, so -10.5 becomes -10 and not -11. Such halves arise when
  // 0.5 is taken off a limit that is already whole.
  EXPECT_EQ(WholeAxis(-10.5), -10);
  EXPECT_EQ(WholeAxis(-30.5), -30);
}

// Tries both sides of the count at which the colour rule changes. Among eleven chains a black
// entry uses up no colour: chain 11 is the second coloured one and gets ChainColor(2), not
// ChainColor(11).
TEST(DirtValue, LegendColoursWithTenAndElevenChains) {
  struct Case {
    std::vector<int> facilitiesPerChain;
    std::vector<Rgb> colours;
  };
  const Rgb black = kRgbBlack;
  const std::vector<Case> cases = {
      // Ten chains: every chain coloured, the one-facility ones too.
      {{2, 1, 1, 1, 1, 1, 1, 1, 1, 1},
       {ChainColor(1), ChainColor(2), ChainColor(3), ChainColor(4), ChainColor(5), ChainColor(6), ChainColor(7),
        ChainColor(8), ChainColor(9), ChainColor(10)}},
      // Eleven: one-facility chains black, the coloured ones cycling on.
      {{2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2},
       {ChainColor(1), black, black, black, black, black, black, black, black, black, ChainColor(2)}},
      {{2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2},
       {ChainColor(1), ChainColor(2), ChainColor(3), ChainColor(4), ChainColor(5), ChainColor(6), ChainColor(7),
        ChainColor(8), ChainColor(9), ChainColor(10), ChainColor(1)}},
  };
  for (const Case& c : cases) {
    // A new session for each case, with its per-facility arrays sized to that case's n, keeps
    // names and colours from carrying over.
    Session s;
    int n = 0;
    for (int k : c.facilitiesPerChain) n += k;
    s.model.Header.FacilityCount = static_cast<int16_t>(n);
    s.model.Header.MaxFacilities = static_cast<int16_t>(n);
    s.model.Facilities = Vec1<FacilityRec>(static_cast<size_t>(n));
    s.model.FacilityTexts = Vec1<FacilityText>(static_cast<size_t>(n));
    s.model.FacilitySize = Vec1<float>(static_cast<size_t>(n));
    s.model.ClosedFlag = Vec1<bool>(static_cast<size_t>(n));
    s.calc.FacilityVolume = Vec1<float>(static_cast<size_t>(n));
    // Chains met in order, each chain's facilities apart, the last facility closed.
    size_t f = 1;
    // Round 0 gives each chain its first facility and round 1 gives a second to the chains that
    // have two. In the first case facilities 1 to 10 belong to chains 1 to 10, and facility 11
    // goes back to chain 1.
    for (size_t round = 0; round < 2; ++round)
      for (size_t j = 0; j < c.facilitiesPerChain.size(); ++j)
        if (static_cast<size_t>(c.facilitiesPerChain[j]) > round)
          s.model.FacilityTexts[f++].Chain.set(" Chain " + std::to_string(j + 1));
    // The closed facility is the second one of its chain in these cases, and it still counts: in
    // the middle case chain 11 would otherwise have a single facility and turn black.
    s.model.ClosedFlag[static_cast<size_t>(n)] = true;
    AssignChainColors(s);
    ASSERT_EQ(s.dirtValue.LegendChainCount, static_cast<int16_t>(c.colours.size()));
    // The chain text was set with a leading space, and the legend name comes back without it.
    EXPECT_EQ(s.dirtValue.LegendChainNames[1], "Chain 1");
    for (size_t j = 1; j <= c.colours.size(); ++j) EXPECT_EQ(s.dirtValue.LegendChainColors[j], c.colours[j - 1]) << j;
    // The facility after the first round is chain 1's second one. It has to lead back to legend
    // entry 1 and not start a new entry.
    EXPECT_EQ(s.dirtValue.FacilityLegendChain[static_cast<size_t>(c.facilitiesPerChain.size() + 1)], 1);
  }
}

// The answer 4-200 selects two facilities, so point numbers and facility numbers differ: points 1
// and 2 are facilities 4 and 5. Map keys are stored in hundredths and the labels drop trailing
// zeros, so 12340 reads 123.4.
TEST(DirtValue, FacilityChartLabelsPointsAndColours) {
  DirtFixture fx;
  fx.RealImages();
  fx.s.model.Facilities[4].MapKey = 500;    // "5"
  fx.s.model.Facilities[5].MapKey = 12340;  // "123.4"
  fx.ui.Input(std::string("4-200"));
  DirtValueContext c = fx.Ctx();
  GraphDirtValueFac(c);
  const DirtValueChart& ch = fx.s.dirtValue;
  EXPECT_EQ(fx.s.run.ReportCode, "G9");
  ASSERT_EQ(fx.ui.prompts.size(), 1u);
  EXPECT_EQ(fx.ui.prompts[0].prompt, kDirtPrompt);
  EXPECT_EQ(fx.ui.prompts[0].title, kDirtPromptTitle);
  EXPECT_EQ(fx.ui.prompts[0].defaultText, "*");
  EXPECT_EQ(ch.ChartTitle, kDirtTitleFacility);
  ASSERT_EQ(ch.PointCount, 2);
  EXPECT_EQ(ch.PointKeyLabel[1], "5");
  EXPECT_EQ(ch.PointKeyLabel[2], "123.4");
  // The nine characters are two spaces, a hyphen, a space and the five of 123.4. What stands
  // before them is not fixed here.
  EXPECT_EQ(ch.PointLabel[2].substr(ch.PointLabel[2].size() - 9), "  - 123.4");
  EXPECT_EQ(fx.window.opens, 1);
  EXPECT_EQ(fx.window.draws, 1);
  EXPECT_EQ(fx.window.colorChains, std::vector<bool>{true});
  // Computed with image 100 and put back afterwards; the calculation is left stale.
  for (int f = 1; f <= 5; ++f) EXPECT_EQ(fx.s.model.Facilities[static_cast<size_t>(f)].Image, 90.0f + 10 * f);
  // The results in s.calc belong to image 100 while the facilities have their own images back, so
  // both flags must be down or later work would take the results as current.
  EXPECT_FALSE(fx.s.calc.PullCalculated);
  EXPECT_FALSE(fx.s.calc.MarketCalculated);
  for (int k = 1; k <= 2; ++k) {
    const int f = k + 3;
    // X is derived from the volumes the command left behind, since they depend on its own
    // calculation. Observed volume over size is 10,000 x f / (1,000 x f) = 10 for both facilities,
    // hence Y = 10 - X.
    const double x = ExplainedVolume(fx.s, f) / (1000.0 * f);
    EXPECT_DOUBLE_EQ(ch.PointX[static_cast<size_t>(k)], x);
    EXPECT_DOUBLE_EQ(ch.PointY[static_cast<size_t>(k)], 10.0 - x);
    // The colour is found in two steps: the facility gives its legend entry, and the entry gives
    // the colour. The dot and the legend thus agree.
    EXPECT_EQ(ch.PointColor[static_cast<size_t>(k)],
              ch.LegendChainColors[static_cast<size_t>(ch.FacilityLegendChain[static_cast<size_t>(f)])]);
  }
}

// Missing volumes end the command before the window opens. A cancelled or unreadable answer ends
// it with the window open but no chart drawn. In these cases, as after a success, the model must
// match the snapshot and the calculation must be marked stale.
TEST(DirtValue, EveryWayOutLeavesTheModelAsItWas) {
  struct Case {
    const char* name;
    std::optional<std::string> answer;
    bool noVolumes;
    std::vector<std::string> texts;
  };
  const std::vector<Case> cases = {
      {"cancelled prompt", std::nullopt, false, {}},
      {"parse error", std::string("FG1x"), false, {"FG1x is not a valid facility designation"}},
      {"no volumes",
       std::string("*"),
       true,
       {"You do not have market volume.  You must have stores with volumes.", kNoFacilityVolumes}},
      {"success", std::string("*"), false, {}},
  };
  for (const Case& c : cases) {
    DirtFixture fx;
    fx.RealImages();
    fx.ui.AnswerAllWith(Answer::Cancel);
    if (c.noVolumes)
      for (int f = 1; f <= 5; ++f) fx.s.model.ClosedFlag[static_cast<size_t>(f)] = true;
    fx.ui.Input(c.answer);
    // The totals as a recalculation leaves them, so that only the command's own changes show.
    RunMktTotals(fx.s, fx.ui);
    // Drops the messages of the totals run, so the comparison at the end sees those of the command
    // alone.
    fx.ui.TakeTexts();
    const SessionSnapshot before = SessionSnapshot::Take(fx.s);
    DirtValueContext ctx = fx.Ctx();
    GraphDirtValueFac(ctx);
    EXPECT_TRUE(SameState(before, SessionSnapshot::Take(fx.s), kSnapModel)) << c.name;
    EXPECT_FALSE(fx.s.calc.PullCalculated) << c.name;
    EXPECT_FALSE(fx.s.calc.MarketCalculated) << c.name;
    EXPECT_EQ(fx.ui.TakeTexts(), c.texts) << c.name;
    EXPECT_EQ(fx.window.opens, c.noVolumes ? 0 : 1) << c.name;
    // Turning one side into a std::string compares the characters; two plain char pointers would
    // compare addresses.
    EXPECT_EQ(fx.window.draws, c.name == std::string("success") ? 1 : 0) << c.name;
  }
}

// Facilities 1 and 3 are open and belong to Alpha and Beta, while 2, 4 and 5 fall to the last
// entry and are closed. The list shrinks to two chains, yet the chart keeps the third point with
// its label and an X of 0, so PointCount can exceed numchains.
TEST(DirtValue, ChainChartDropsAnEmptyTrailingOthers) {
  DirtFixture fx;
  fx.s.model.ClosedFlag[4] = true;  // chain "" of facility 4 is all "Others" would hold
  ChainList list = MakeChainList(fx.s.model);
  list.numchains = 3;
  list.chain[1] = "Alpha";
  list.chain[2] = "Beta";
  list.chain[3] = kOthersChain;
  const std::vector<int16_t> idx = {1, 3, 2, 3, 3};
  // The vector counts from 0 and chFacIdx from 1, so facility 3 takes idx[2] and lands in chain 2.
  for (size_t f = 1; f <= 5; ++f) list.chFacIdx[f] = idx[f - 1];
  fx.s.model.ClosedFlag[5] = true;
  fx.s.model.ClosedFlag[2] = true;
  Vec1<int16_t> counts(list.chain.size());
  DirtValueContext c = fx.Ctx();
  // Turned on beforehand so that the check below shows the chain chart switching it off, which a
  // flag that was off already could not show.
  fx.s.dirtValue.ColorChainsOn = true;
  DirtValueByChain(c, list, counts);
  const DirtValueChart& ch = fx.s.dirtValue;
  EXPECT_EQ(list.numchains, 2);
  EXPECT_EQ(ch.PointCount, 3);
  EXPECT_EQ(ch.ChartTitle, kDirtTitleChain);
  EXPECT_FALSE(ch.ColorChainsOn);
  EXPECT_EQ(counts[1], 1);
  EXPECT_EQ(counts[2], 1);
  EXPECT_EQ(counts[3], 0);
  EXPECT_EQ(ch.PointLabel[3], kOthersChain);
  EXPECT_EQ(ch.PointX[3], 0);
  // Facility 3 is the one open facility of Beta, so the chain's X is that facility's explained
  // volume over its size of 3,000.
  EXPECT_DOUBLE_EQ(ch.PointX[2], ExplainedVolume(fx.s, 3) / 3000);
  EXPECT_EQ(fx.window.colorChains, std::vector<bool>{false});
}

// Follows the chain command to three ends: no potential stops it before the dialog, an emptied
// choice stops it after the dialog, and a real choice draws. Images are checked on the failing
// path as well as after the drawing.
TEST(DirtValue, ChainCommandChecksAndRestoresImages) {
  DirtFixture fx;
  fx.RealImages();
  // Takes back the spending the fixture put in, which leaves the market without potential.
  for (size_t sec = 1; sec <= 4; ++sec) fx.s.model.Sectors[sec].Pce = 0;
  DirtValueContext c = fx.Ctx();
  GraphDirtValueChain(c);
  EXPECT_EQ(fx.ui.Texts().back(), kNoPotential);
  EXPECT_EQ(fx.chainDialogs, 0);
  for (int f = 1; f <= 5; ++f) EXPECT_EQ(fx.s.model.Facilities[static_cast<size_t>(f)].Image, 90.0f + 10 * f);
  EXPECT_FALSE(fx.s.calc.PullCalculated);

  DirtFixture ok;
  ok.RealImages();
  ok.s.run.ReportCode = "R1";
  ok.chosen.clear();  // the chain dialog emptied: nothing more, ReportCode kept
  DirtValueContext c2 = ok.Ctx();
  GraphDirtValueChain(c2);
  EXPECT_EQ(ok.s.run.ReportCode, "R1");
  ok.chosen = {"*"};
  // The same context serves again because the dialog callback now returns the new choice. A draw
  // count of 1 after both runs also shows that the emptied choice drew nothing.
  GraphDirtValueChain(c2);
  EXPECT_EQ(ok.s.run.ReportCode, "G8");
  EXPECT_EQ(ok.window.draws, 1);
  EXPECT_EQ(ok.s.dirtValue.PointLabel[1], "Alpha");
  for (int f = 1; f <= 5; ++f) EXPECT_EQ(ok.s.model.Facilities[static_cast<size_t>(f)].Image, 90.0f + 10 * f);
}

// A chart with its axes set by hand: X 0..10, Y -5..5, the market average at 4, one point.
DirtValueChart HandChart() {
  DirtValueChart ch;
  ch.AxisMinX = 0;
  ch.AxisMaxX = 10;
  ch.AxisMinY = -5;
  ch.AxisMaxY = 5;
  // The margins use the same formulas as ApplyChartAxes, here for a span of 10: 1.25 across and
  // 1.125 up. They are written out because the chart does not pass through that function.
  ch.MarginX = 10.0f / 8;
  ch.MarginY = 10 * 1.35f / 12;
  ch.TitleGapY = 0.65f * ch.MarginY;
  ch.MarketAvgX = 4;
  // Three points are stored though one dot is expected; the other two hold the conditions that
  // keep a point off the picture. The arrays need an entry for each, drawn or not.
  ch.PointCount = 3;
  ch.PointX = Vec1<double>(3);
  ch.PointY = Vec1<double>(3);
  ch.PointLabel = Vec1<std::string>(3);
  ch.PointKeyLabel = Vec1<std::string>(3);
  ch.PointColor = Vec1<Rgb>(3);
  ch.LabelX = Vec1<float>(3);
  ch.LabelY = Vec1<float>(3);
  ch.PointX[1] = 5;
  ch.PointY[1] = 2;
  ch.PointLabel[1] = "Store A  - 1";
  ch.PointX[2] = 10;  // on the frame: no dot
  ch.PointY[2] = 1;
  ch.PointLabel[2] = "Edge";
  ch.PointX[3] = 0;  // not computed: no dot
  ch.PointLabel[3] = "None";
  ch.ChartTitle = kDirtTitleFacility;
  return ch;
}

// Draws one chart twice, first plain and then with chain colours. The recorded positions are in
// chart units, so they can be compared with PointX, PointY and the axis limits directly.
TEST(DirtValue, DrawingFollowsTheChartGeometry) {
  RecordingCanvas canvas(1000, 800, 20);
  MapPicture pic(canvas);
  DirtValueChart ch = HandChart();
  DrawDirtValue(ch, pic);
  // The dot radius is the X span over 150, about 0.067. The label starts 1.2 radii to the right of
  // the dot's centre, at about 5.08, and lies above it.
  const double r = 10.0 / 150;
  EXPECT_FLOAT_EQ(ch.DotRadius, static_cast<float>(r));
  EXPECT_TRUE(ch.LabelsPlaced);
  const std::vector<CanvasCall> circles = canvas.Calls(CanvasOp::Circle);
  ASSERT_EQ(circles.size(), 1u);
  EXPECT_NEAR(circles[0].args[0], 5, 1e-9);
  EXPECT_NEAR(circles[0].args[1], 2, 1e-9);
  // The extra parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ(circles[0].fillColour, (Rgb{0, 128, 0}));
  EXPECT_FLOAT_EQ(ch.LabelX[1], static_cast<float>(5 + 1.2 * r));
  EXPECT_GT(ch.LabelY[1], 2.0f);
  const CanvasCall* label = canvas.FindText("Store A  - 1");
  ASSERT_NE(label, nullptr);
  EXPECT_NEAR(label->args[0], ch.LabelX[1], 1e-6);
  EXPECT_NEAR(label->args[1], ch.LabelY[1], 1e-6);
  EXPECT_EQ(canvas.FindText("Edge"), nullptr);
  EXPECT_EQ(canvas.FindText("None"), nullptr);
  // Lines: the frame, nine grey rows with the red zero line, nine grey columns, the red average
  // line and the leader.
  int grey = 0, red = 0, black = 0;
  for (const CanvasCall& l : canvas.Calls(CanvasOp::Line)) {
    if (l.colour == Rgb{192, 192, 192}) ++grey;
    if (l.colour == Rgb{255, 0, 0}) ++red;
    if (l.colour == kRgbBlack) ++black;
  }
  // Rows run from -4 to 4 and columns from 1 to 9, nine of each, so the row at 0 is drawn in grey
  // as well as in red. The average at X = 4 is the second red line. Four sides of the frame and
  // one leader make five black lines.
  EXPECT_EQ(grey, 18);
  EXPECT_EQ(red, 2);
  EXPECT_EQ(black, 5);
  for (const char* t : {"-4", "0", "4", "$1", "$9", "Operation", "Performance", "Dirt Value", kDirtCaption})
    EXPECT_NE(canvas.FindText(t), nullptr) << t;
  // The upper limits of the axes, 5 and 10, lie on the frame and get no number.
  EXPECT_EQ(canvas.FindText("5"), nullptr);
  EXPECT_EQ(canvas.FindText("$10"), nullptr);
  const CanvasCall* title = canvas.FindText(kDirtTitleFacility);
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->font.size, 16);
  EXPECT_TRUE(title->font.bold);
  // The title sits at 5 + 0.65 x 1.125, about 5.73: above the frame but still inside the top
  // margin.
  EXPECT_NEAR(title->args[1], 5 + ch.TitleGapY, 1e-6);
  for (const char* q : {"Leveraged", "Fully Valued", "Vulnerable", "Under Utilized"}) {
    const CanvasCall* t = canvas.FindText(q);
    ASSERT_NE(t, nullptr) << q;
    EXPECT_EQ(t->colour, (Rgb{255, 0, 0})) << q;
  }
  EXPECT_NEAR(canvas.FindText("Leveraged")->args[1], 5, 1e-9);
  // Chain colours: key labels, the dot in its chain's colour and the legend.
  ch.ColorChainsOn = true;
  ch.PointKeyLabel[1] = "K1";
  ch.PointColor[1] = Rgb{255, 0, 255};
  ch.LegendChainCount = 2;
  ch.LegendChainNames = Vec1<std::string>(2);
  ch.LegendChainColors = Vec1<Rgb>(2);
  ch.LegendChainNames[1] = "Alpha";
  ch.LegendChainNames[2] = "Beta";
  ch.LegendChainColors[1] = Rgb{255, 0, 255};
  ch.LegendChainColors[2] = Rgb{0, 0, 255};
  RecordingCanvas coloured(1000, 800, 20);
  MapPicture pic2(coloured);
  DrawDirtValue(ch, pic2);
  EXPECT_NE(coloured.FindText("K1"), nullptr);
  EXPECT_EQ(coloured.FindText("Store A  - 1"), nullptr);
  // One circle is the facility's dot and two belong to the legend, one per chain. The dot is
  // recorded first, which the next check relies on.
  ASSERT_EQ(coloured.Calls(CanvasOp::Circle).size(), 3u);
  EXPECT_EQ(coloured.Calls(CanvasOp::Circle)[0].fillColour, (Rgb{255, 0, 255}));
  EXPECT_NE(coloured.FindText("Beta"), nullptr);
}

// A wider span takes a larger step: 12 still steps by 1, 13 by 2 and 37 by 3. From a lower limit
// of 0 the first line is at 1, while 3 to 4, with no whole number in between, has lines on both
// limits.
TEST(DirtValue, GridStepsFollowTheSpan) {
  struct Case {
    float minX, maxX;
    std::vector<double> first;  // the first two vertical grid lines
  };
  const std::vector<Case> cases = {{0, 12, {1, 2}}, {0, 13, {1, 3}}, {0, 37, {1, 4}}, {3, 4, {3, 4}}};
  for (const Case& c : cases) {
    DirtValueChart ch = HandChart();
    ch.AxisMinX = c.minX;
    ch.AxisMaxX = c.maxX;
    RecordingCanvas canvas(1000, 800, 20);
    MapPicture pic(canvas);
    DrawDirtValue(ch, pic);
    // Collects the vertical grey lines. They have the same X at both ends, args[0] and args[2],
    // which leaves out the rows.
    std::vector<double> columns;
    for (const CanvasCall& l : canvas.Calls(CanvasOp::Line))
      if (l.colour == Rgb{192, 192, 192} && l.args[0] == l.args[2]) columns.push_back(l.args[0]);
    // Has to be an ASSERT, since the next line reads two elements and would run past the end of a
    // shorter vector.
    ASSERT_GE(columns.size(), 2u) << c.maxX;
    EXPECT_EQ(std::vector<double>(columns.begin(), columns.begin() + 2), c.first) << c.maxX;
  }
}

// A market of 1,000 facilities spread over the whole frame draws on a screen-sized picture: the
// axis numbers may not run into each other, and the right-most dot's label stays whole.
TEST(DirtValue, CrowdedAxesKeepTheirNumbersApartAndLabelsInside) {
  struct Case {
    float minX, maxX, minY, maxY;
    std::string zero;  // the Y number that must show
  };
  // Zero must show even with limits such as -3001, from which equal steps need not land on 0.
  const std::vector<Case> cases = {{1, 600, -300, 300, "0"}, {20, 4000, -3001, 3001, "0"}, {0, 10, -5, 5, "0"}};
  constexpr double kPerPoint = 96.0 / 72;  // screen pixels
  for (const Case& c : cases) {
    DirtValueChart ch = HandChart();
    ch.AxisMinX = c.minX;
    ch.AxisMaxX = c.maxX;
    ch.AxisMinY = c.minY;
    ch.AxisMaxY = c.maxY;
    ch.MarginX = (c.maxX - c.minX) / 8;
    ch.MarginY = (c.maxY - c.minY) * 1.35f / 12;
    ch.TitleGapY = 0.65f * ch.MarginY;
    const int n = 1000;
    ch.PointCount = n;
    for (auto* v : {&ch.PointX, &ch.PointY}) *v = Vec1<double>(n);
    ch.PointLabel = Vec1<std::string>(n);
    ch.LabelX = Vec1<float>(n);
    ch.LabelY = Vec1<float>(n);
    for (int i = 1; i <= n; ++i) {
      // t runs from 0.0005 to 0.9995, so the dots go from left to right and facility 1000 is the
      // right-most. Taking the fraction of t x 37 scatters Y between 10 and 90 percent of its
      // range.
      const double t = (i - 0.5) / n;
      ch.PointX[static_cast<size_t>(i)] = c.minX + (c.maxX - c.minX) * t;
      ch.PointY[static_cast<size_t>(i)] = c.minY + (c.maxY - c.minY) * (0.1 + 0.8 * std::fmod(t * 37, 1));
      ch.PointLabel[static_cast<size_t>(i)] = "Facility " + std::to_string(i) + "  - " + std::to_string(i);
    }
    RecordingCanvas canvas(900, 750, kPerPoint);
    MapPicture pic(canvas);
    DrawDirtValue(ch, pic);
    // Estimates a character at half the font size, turned from points into pixels. At 9 points a
    // text of three characters is 3 x 0.5 x 9 x 4/3 = 18 pixels wide.
    auto width = [&](const CanvasCall& t) {
      return static_cast<double>(t.text.size()) * 0.5 * t.font.size * kPerPoint;
    };
    auto height = [&](const CanvasCall& t) { return 1.2 * t.font.size * kPerPoint; };
    std::vector<CanvasCall> ys, dollars;
    for (const CanvasCall& t : canvas.Calls(CanvasOp::Text)) {
      if (t.text.empty()) continue;
      if (t.text[0] == '$') dollars.push_back(t);
      // Digits and minus signs alone mark a number of the Y axis. Facility labels contain letters,
      // and the dollar sign sets the X numbers apart.
      if (t.text.find_first_not_of("-0123456789") == std::string::npos) ys.push_back(t);
    }
    ASSERT_GE(ys.size(), 3u) << c.maxX;
    ASSERT_GE(dollars.size(), 3u) << c.maxX;
    EXPECT_NE(canvas.FindText(c.zero), nullptr) << c.maxX;
    // Neighbours are compared from the top down, so the Y numbers are sorted by device position
    // first. The dollar numbers are not sorted, so their check also expects them to be drawn from
    // left to right.
    std::sort(ys.begin(), ys.end(),
              [](const CanvasCall& a, const CanvasCall& b) { return a.DeviceY(a.args[1]) < b.DeviceY(b.args[1]); });
    for (size_t k = 1; k < ys.size(); ++k)
      EXPECT_GE(ys[k].DeviceY(ys[k].args[1]), ys[k - 1].DeviceY(ys[k - 1].args[1]) + height(ys[k - 1]))
          << c.maxX << ": " << ys[k - 1].text << " and " << ys[k].text;
    for (size_t k = 1; k < dollars.size(); ++k)
      EXPECT_GE(dollars[k].DeviceX(dollars[k].args[0]),
                dollars[k - 1].DeviceX(dollars[k - 1].args[0]) + width(dollars[k - 1]))
          << c.maxX << ": " << dollars[k - 1].text << " and " << dollars[k].text;
    for (const CanvasCall& t : canvas.Calls(CanvasOp::Text)) {
      if (t.text.rfind("Facility ", 0) != 0 && t.text[0] != '$') continue;
      EXPECT_GE(t.DeviceX(t.args[0]), 0) << c.maxX << ": " << t.text;
      EXPECT_LE(t.DeviceX(t.args[0]) + width(t), 900 + 1e-6) << c.maxX << ": " << t.text;
    }
    // The loop above would also pass if labels were left out, so the right-most one is asked for
    // by name. Its dot is 0.05 percent of the span away from the frame, and its 21 characters must
    // still fit.
    ASSERT_NE(canvas.FindText("Facility 1000  - 1000"), nullptr) << c.maxX;
  }
}

class NoSnapshot : public ChartSnapshot {
 public:
  int takes = 0;
  void Take() override { ++takes; }
  void Put() override {}
};

// Members are built in the order they are declared, so the session, answers, picture and snapshot
// exist before the view that receives them. Drawing the chart afterwards places the labels that
// the move test picks up.
struct ViewFixture {
  Session s;
  ScriptedUi ui;
  RecordingCanvas canvas{1000, 800, 20};
  MapPicture pic{canvas};
  NoSnapshot snap;
  DirtValueView view{s, ui, pic, snap};
  ViewFixture() {
    ui.AnswerAllWith(Answer::OK);
    s.dirtValue = HandChart();
    DrawDirtValue(s.dirtValue, pic);
  }
};

// Follows one label from arming to undo. Undo puts it back, switches moving off and leaves nothing
// for a second call. TakeTexts empties the texts but not the boxes, so the question is the second
// box, after the message of the first Undo.
TEST(DirtValueWindow, LabelsMoveAndUndoOneStep) {
  ViewFixture fx;
  DirtValueChart& ch = fx.s.dirtValue;
  fx.view.Undo();
  EXPECT_EQ(fx.ui.TakeTexts(), std::vector<std::string>{kNoLabelMove});
  fx.ui.Answer(Answer::Yes);
  fx.view.MoveLabels();
  ASSERT_EQ(fx.ui.boxes.size(), 2u);
  EXPECT_EQ(fx.ui.boxes[1].text, kMoveLabelsQuestion);
  EXPECT_EQ(fx.ui.boxes[1].title, kMoveLabelsTitle);
  EXPECT_TRUE(ch.MoveLabelsMode);
  EXPECT_EQ(fx.view.buttons.moveLbl, kArmedButton);
  fx.ui.TakeTexts();
  // Labels 2 and 3 at the same distance from the press: the lower number is picked, undrawn or not.
  ch.LabelX[2] = 1;
  ch.LabelY[2] = 1;
  ch.LabelX[3] = 3;
  ch.LabelY[3] = 1;
  const float ax = ch.LabelX[1], ay = ch.LabelY[1];
  // The press at X = 2 is exactly 1 away from the labels at X = 1 and X = 3, while label 1 is
  // farther off, near its dot at (5, 2).
  fx.view.Press(2, 1, 2);
  EXPECT_EQ(fx.view.LblToMove, 2);
  fx.view.Release(7, -3, 2);  // a press and release without moving moves the label there
  EXPECT_EQ(ch.LabelX[2], 7);
  EXPECT_EQ(ch.LabelY[2], -3);
  fx.view.Release(8, 8, 1);  // a release with nothing picked changes nothing
  EXPECT_EQ(ch.LabelX[2], 7);
  EXPECT_EQ(ch.LabelX[1], ax);
  EXPECT_EQ(ch.LabelY[1], ay);
  fx.view.Undo();
  EXPECT_EQ(ch.LabelX[2], 1);
  EXPECT_EQ(ch.LabelY[2], 1);
  EXPECT_FALSE(ch.MoveLabelsMode);
  EXPECT_EQ(fx.view.buttons.moveLbl, kButtonFace);
  fx.view.Undo();
  EXPECT_EQ(fx.ui.TakeTexts(), std::vector<std::string>{kNoLabelMove});
}

// Draws the same band from opposite corners and expects the same axes, so the corners have to be
// put in order before they are used. A finished band disarms zooming.
TEST(DirtValueWindow, ZoomBandInAnyDirectionAndZoomOut) {
  for (bool backwards : {false, true}) {
    ViewFixture fx;
    DirtValueChart& ch = fx.s.dirtValue;
    fx.view.Zoom();
    EXPECT_TRUE(fx.s.maps.ZoomMode);
    EXPECT_EQ(fx.view.buttons.zoom, kArmedButton);
    fx.view.Press(5, 1, 2);  // another button: nothing
    fx.view.Release(5, 1, 2);
    EXPECT_TRUE(fx.s.maps.ZoomMode);
    EXPECT_EQ(ch.AxisMaxX, 10);
    // A click without a drag, or a band with no height or no width: the axes stay, still armed.
    const float minY = ch.AxisMinY, maxY = ch.AxisMaxY;
    for (const auto& [x, y] : {std::pair{4.0, 1.0}, std::pair{4.0, 3.0}, std::pair{7.0, 1.0}}) {
      fx.view.Press(4, 1, 1);
      fx.view.Release(x, y, 1);
      EXPECT_TRUE(fx.s.maps.ZoomMode);
      EXPECT_EQ(fx.view.buttons.zoom, kArmedButton);
      EXPECT_EQ(ch.AxisMinX, 0);
      EXPECT_EQ(ch.AxisMaxX, 10);
      EXPECT_EQ(ch.AxisMinY, minY);
      EXPECT_EQ(ch.AxisMaxY, maxY);
    }
    if (backwards) {
      fx.view.Press(8.2, -1.2, 1);
      fx.view.Move(5, 0, 1);
      fx.view.Release(2.4, 3.3, 1);
    } else {
      fx.view.Press(2.4, 3.3, 1);
      fx.view.Move(5, 0, 1);
      fx.view.Release(8.2, -1.2, 1);
    }
    EXPECT_FALSE(fx.s.maps.ZoomMode);
    EXPECT_EQ(fx.view.buttons.zoom, kButtonFace);
    // The corners are rounded outwards in effect: X 2.4 to 8.2 becomes 2 to 9, and Y -1.2 to 3.3
    // becomes -2 to 4.
    EXPECT_EQ(ch.AxisMinX, 2);
    EXPECT_EQ(ch.AxisMaxX, 9);
    EXPECT_EQ(ch.AxisMinY, -2);
    EXPECT_EQ(ch.AxisMaxY, 4);
  }
  ViewFixture fx;
  DirtValueChart& ch = fx.s.dirtValue;
  ch.AxisMinX = 0;
  ch.AxisMaxX = 100;
  ch.AxisMinY = -20;
  ch.AxisMaxY = 20;
  fx.view.ZoomOut();
  // The results fit a move of 10 outwards followed by the usual rounding: -10 - 0.5 goes to the
  // even -10, and 110 + 1 gives 111.
  EXPECT_EQ(ch.AxisMinX, -10);
  EXPECT_EQ(ch.AxisMaxX, 111);
  EXPECT_EQ(ch.AxisMinY, -30);
  EXPECT_EQ(ch.AxisMaxY, 31);
  ch.AxisMinX = -9.9e8f;
  ch.AxisMaxX = 9.9e8f;
  fx.view.ZoomOut();  // past the limit: nothing
  EXPECT_EQ(ch.AxisMinX, -9.9e8f);
}

// The armed state lives in the session and not in the view, so it outlasts Exit, and a new view
// shows it on its button at once. Zoom is a toggle: calling it while armed disarms it.
TEST(DirtValueWindow, ZoomStaysArmedAcrossExitAndANewWindow) {
  ViewFixture fx;
  fx.view.Zoom();
  fx.view.Exit();
  fx.view.Activate();
  EXPECT_TRUE(fx.s.maps.ZoomMode);
  NoSnapshot snap;
  DirtValueView fresh(fx.s, fx.ui, fx.pic, snap);
  EXPECT_EQ(fresh.buttons.zoom, kArmedButton);
  fresh.Zoom();
  EXPECT_FALSE(fx.s.maps.ZoomMode);
  EXPECT_EQ(fresh.buttons.zoom, kButtonFace);
  // Two Color Chains clicks give the chart as it was.
  const bool on = fx.s.dirtValue.ColorChainsOn;
  fresh.ColorChains();
  fresh.ColorChains();
  EXPECT_EQ(fx.s.dirtValue.ColorChainsOn, on);
}

}  // namespace
}  // namespace tavri
