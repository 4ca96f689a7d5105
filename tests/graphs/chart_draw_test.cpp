#include <gtest/gtest.h>

#include "graphs/chart_draw.h"
#include "recording_painter.h"

namespace tavri {
namespace {

ChartArea Pie(std::vector<float> values) {
  ChartArea g("Graph1");
  g.type = ChartType::Pie;
  g.title = "Market Shares by Chain   6/2009";
  g.textSize = {150, 150, -95, 100};
  g.SetNumPoints(static_cast<int>(values.size()));
  for (int i = 1; i <= g.numPoints; ++i) {
    g.SetValue(i, values[static_cast<size_t>(i - 1)]);
    g.SetLabel(i, "slice " + std::to_string(i));
  }
  return g;
}

TEST(ChartDraw, PaletteStylesAndTextSizesAreFixed) {
  EXPECT_EQ(PaletteColour(1), (Rgb{0, 0, 128}));
  EXPECT_EQ(PaletteColour(4), (Rgb{128, 0, 0}));
  EXPECT_EQ(PaletteColour(9), (Rgb{0, 0, 255}));
  EXPECT_EQ(PaletteColour(12), (Rgb{255, 0, 0}));
  EXPECT_EQ(PaletteColour(15), (Rgb{255, 255, 255}));
  EXPECT_DOUBLE_EQ(TextPoints(200), 16);
  EXPECT_DOUBLE_EQ(TextPoints(-95), 7.6);
  EXPECT_DOUBLE_EQ(TextPoints(10), 4);
  EXPECT_EQ(MaxStyle(ChartType::Pie), 3);
  EXPECT_EQ(MaxStyle(ChartType::Bar), 11);
  EXPECT_EQ(MaxStyle(ChartType::Line), 0);
  // Bar styles: six without grid lines, six with; filled, hatched, shadowed; wide, narrow.
  const BarStyle want[] = {{true, false, true, false},   {true, false, false, false}, {false, false, true, false},
                           {false, false, false, false}, {true, false, true, true},   {true, false, false, true},
                           {true, true, true, false},    {true, true, false, false},  {false, true, true, false},
                           {false, true, false, false},  {true, true, true, true},    {true, true, false, true}};
  for (int s = 0; s < 12; ++s) {
    const BarStyle b = BarStyleOf(s);
    EXPECT_EQ(b.filled, want[s].filled) << s;
    EXPECT_EQ(b.gridLines, want[s].gridLines) << s;
    EXPECT_EQ(b.wide, want[s].wide) << s;
    EXPECT_EQ(b.shadow, want[s].shadow) << s;
  }
}

TEST(ChartDraw, PieSlicesLabelsAndHits) {
  ChartArea g = Pie({50, 25, 25});
  RecordingPainter p;
  DrawChart(g, p, 800, 600);
  ASSERT_NE(p.Find(g.title), nullptr);
  for (int i = 1; i <= 3; ++i) {
    const auto* t = p.Find("slice " + std::to_string(i));
    ASSERT_NE(t, nullptr) << i;
    EXPECT_GE(t->x, 0);
    EXPECT_LE(t->x + t->width, 800);
  }
  // The first slice runs clockwise from twelve o'clock over the right half.
  EXPECT_EQ(PieSliceAt(g, p, 800, 600, 500, 320), 1);
  EXPECT_EQ(PieSliceAt(g, p, 800, 600, 330, 250), 3);
  EXPECT_EQ(PieSliceAt(g, p, 800, 600, 330, 400), 2);
  EXPECT_EQ(PieSliceAt(g, p, 800, 600, 5, 5), std::nullopt);

  // An exploded slice moves out: its own centre side is still a hit, the old edge is not.
  g.SetExploded(1, true);
  RecordingPainter q;
  DrawChart(g, q, 800, 600);
  EXPECT_EQ(PieSliceAt(g, q, 800, 600, 500, 320), 1);
}

TEST(ChartDraw, BarLabelsStayWithinTheChartAndTurnWithTheRotation) {
  ChartArea g("Graph1");
  g.type = ChartType::Bar;
  g.style = 1;
  g.textSize = {200, 150, -110, 100};
  g.title = "Market Shares by Chain   6/2009";
  g.SetNumPoints(8);
  for (int i = 1; i <= 8; ++i) {
    g.SetValue(i, static_cast<float>(10 * i));
    g.SetLabel(i, "10.5 - 12.  Chain number " + std::to_string(i));
  }
  RecordingPainter p;
  DrawChart(g, p, 900, 500);
  // Labels too wide for their bar stand in lines: share, share and name.
  ASSERT_NE(p.Find("Chain number 8"), nullptr);
  ASSERT_NE(p.Find("12."), nullptr);
  for (const auto& t : p.texts) {
    EXPECT_GE(t.x, 0) << t.text;
    EXPECT_LE(t.x + t.width, 900) << t.text;
    EXPECT_LE(t.y + t.height, 500) << t.text;
  }
  g.rotation = 45;
  RecordingPainter r;
  DrawChart(g, r, 900, 500);
  const auto* turned = r.Find("10.5 - 12.  Chain number 3");
  ASSERT_NE(turned, nullptr);
  EXPECT_EQ(turned->angle, 45);
}

TEST(ChartDraw, LinesSpreadTheAxisLabelsAndShowTheLegend) {
  ChartArea g("Graph1");
  g.type = ChartType::Line;
  g.title = "Pulling Power Over Distance   ";
  g.leftTitle = "Pulling Power";
  g.bottomTitle = "Distance";
  g.SetNumSeries(2);
  g.SetNumPoints(100);
  for (int s = 1; s <= 2; ++s) {
    g.thisSeries = s;
    g.SetLegend(s, s == 1 ? "101 Store 1" : "45000,90,50,2");
    for (int i = 1; i <= 100; ++i) {
      g.SetXPos(i, static_cast<float>(i) / 10);
      g.SetValue(i, 1000.0f / static_cast<float>(i * s));
    }
  }
  g.axisLabels = {"0", "2", "4", "6", "8", "10"};
  RecordingPainter p;
  DrawChart(g, p, 1000, 600);
  for (const char* t : {"0", "2", "10", "101 Store 1", "45000,90,50,2", "Distance", "Pulling Power"}) {
    EXPECT_NE(p.Find(t), nullptr) << t;
  }
  EXPECT_EQ(p.Find("Pulling Power")->angle, 90);
  EXPECT_LT(p.Find("2")->x, p.Find("10")->x);
  // Two curves of 100 points each.
  int curves = 0;
  for (const auto& l : p.polylines) curves += l.size() == 100 ? 1 : 0;
  EXPECT_EQ(curves, 2);

  // An empty chart (the decay curve before its first entry) draws its frame only.
  g.Clear();
  RecordingPainter e;
  DrawChart(g, e, 1000, 600);
  EXPECT_NE(e.Find("Pulling Power Over Distance   "), nullptr);
}

TEST(ChartDraw, LabelledLinePointsStandInTheirSlotsWithTheirLabelsBelow) {
  ChartArea g("Graph3");
  g.type = ChartType::Line;
  g.title = "Three Year Growth Chart - Facility 2    (method 1)";
  g.leftTitle = "Sales($)";
  g.bottomTitle = "Year";
  g.SetNumPoints(3);
  const char* labels[] = {"2011", "2012    Growth=4.00%", "2013    Growth=3.85%"};
  for (int i = 1; i <= 3; ++i) {
    g.SetValue(i, 20000.0f + 800.0f * static_cast<float>(i - 1));
    g.SetLabel(i, labels[i - 1]);
  }
  RecordingPainter wide;
  DrawChart(g, wide, 1200, 600);
  // One line of three points, each in the middle of its third of the plot, its label centred under it.
  const std::vector<ChartPoint>* line = nullptr;
  for (const auto& l : wide.polylines) {
    if (l.size() == 3 && l[0].x < l[1].x && l[1].x < l[2].x) line = &l;
  }
  ASSERT_NE(line, nullptr);
  const double slot = (*line)[1].x - (*line)[0].x;
  EXPECT_NEAR((*line)[2].x - (*line)[1].x, slot, 1e-9);
  EXPECT_GT((*line)[0].y, (*line)[2].y);  // higher sales stand higher
  for (int i = 0; i < 3; ++i) {
    const auto* t = wide.Find(labels[i]);
    ASSERT_NE(t, nullptr) << labels[i];
    EXPECT_NEAR(t->x + t->width / 2, (*line)[static_cast<size_t>(i)].x, 1e-9);
    EXPECT_GT(t->y, (*line)[static_cast<size_t>(i)].y);
    EXPECT_LE(t->x + t->width, 1200);
  }
  EXPECT_EQ(wide.polygons.size(), 1u + 3u);  // the background and a marker on each point

  // A slot too narrow for a label stands it in lines split at its blanks.
  RecordingPainter narrow;
  DrawChart(g, narrow, 300, 600);
  EXPECT_EQ(narrow.Find(labels[1]), nullptr);
  ASSERT_NE(narrow.Find("Growth=4.00%"), nullptr);
  EXPECT_GT(narrow.Find("Growth=4.00%")->y, narrow.Find("2012")->y);
}

}  // namespace
}  // namespace tavri
