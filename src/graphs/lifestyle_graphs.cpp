/*
 * Builds the slices of three lifestyle pies from the model and draws them in chart 1 of the graph
 * window. The builders add sector figures into a SegmentTable and turn its cells into slices,
 * through SharePie for the two pies of the whole market and by weight band for the pie of one
 * facility. The commands call CommonStart first, which refuses a market total too small to divide
 * by, and pass the finished pie to DrawPie. A new caller of the two market builders has to make
 * that check itself.
 */
#include "graphs/lifestyle_graphs.h"

#include <cmath>

#include "base/file_helpers.h"
#include "base/number_format.h"
#include "base/ui.h"
#include "graphs/graph_window.h"
#include "graphs/theme_facil_state.h"
#include "session/session.h"

namespace tavri {
namespace {

// Segment table [first, second], first index outer, numbered from 1 as the scheme numbers them.
class SegmentTable {
 public:
  // Negative dimensions count as 0 and give a table without cells; NewTable avoids this by asking
  // for at least 1 by 1.
  explicit SegmentTable(SegmentPair dims)
      : d1_(std::max<int>(dims.first, 0)),
        d2_(std::max<int>(dims.second, 0)),
        cells_(static_cast<size_t>(d1_) * static_cast<size_t>(d2_), 0.0) {}
  int d1() const { return d1_; }
  int d2() const { return d2_; }
  // Cells lie row by row: with d2 = 5, cell (2, 3) is element 1 * 5 + 2 = 7. The indices are not
  // checked, so callers must stay within 1..d1 and 1..d2.
  double& operator()(int i, int j) { return cells_[static_cast<size_t>((i - 1) * d2_ + (j - 1))]; }

 private:
  int d1_;
  int d2_;
  std::vector<double> cells_;
};

// A sector's segment; a pair outside the scheme's tables (a code never checked) counts as the
// scheme's default segment, as the check of the codes would make it.
SegmentPair SegmentOf(const LifestyleState& ls, int sector) {
  const SegmentPair dims = ls.LifestyleDims;
  auto inside = [&](SegmentPair p) {
    return p.first >= 1 && p.first <= dims.first && p.second >= 1 && p.second <= dims.second;
  };
  if (static_cast<size_t>(sector) <= ls.SectorSegmentIndex.size()) {
    const SegmentPair p = ls.SectorSegmentIndex[static_cast<size_t>(sector)];
    if (inside(p)) return p;
  }
  // The default can lie outside the scheme too; {1, 1} then still names a cell, because NewTable
  // makes at least one.
  return inside(ls.DefaultSegmentIndex) ? ls.DefaultSegmentIndex : SegmentPair{1, 1};
}

// Falls back to a code made from the two indices when the table of names is smaller than the
// scheme.
std::string SegmentName(const LifestyleState& ls, int i, int j) {
  const Matrix1<std::string>& names = ls.SegmentNames;
  if (static_cast<size_t>(i) <= names.rows() && static_cast<size_t>(j) <= names.cols()) {
    return names(static_cast<size_t>(i), static_cast<size_t>(j));
  }
  return MakeLifestyleCode(ls, i, j);
}

SegmentTable NewTable(const Session& s) {
  const SegmentPair dims = s.model.Lifestyle.LifestyleDims;
  return SegmentTable(dims.first >= 1 && dims.second >= 1 ? dims : SegmentPair{1, 1});
}

// Turns an infinite or NaN figure into 0, so that one sector cannot spoil the sum of its whole
// segment.
double Finite(double v) { return std::isfinite(v) ? v : 0.0; }

// G12 and G11: a slice per segment above 1 % of the market, the rest pooled into "Other".
template <typename Label>
LifestylePie SharePie(SegmentTable& t, const LifestyleState& ls, double total, const Label& label) {
  LifestylePie pie;
  double other = 0;
  for (int i = 1; i <= t.d1(); ++i) {
    for (int j = 1; j <= t.d2(); ++j) {
      const double cell = t(i, j);
      const double share = cell * 100 / total;
      // The limit itself is pooled: of a total of 1000, a cell of 10 is exactly 1 % and goes to
      // "Other", while a cell of 11 gets its own slice.
      if (share > 1) {
        pie.slices.push_back(label(SegmentName(ls, i, j), cell, share));
      } else {
        other += cell;
      }
    }
  }
  if (other > 0) pie.slices.push_back(label("Other", other, other * 100 / total));
  pie.points = static_cast<int>(pie.slices.size());
  return pie;
}

// Runs the checks shared by the three commands, each refusal coming before the report code is set
// and the window's charts are changed. The caller must stop when it returns false.
bool CommonStart(GraphContext& c, const char* code, bool population) {
  Session& s = c.s;
  if (!GraphDisplayGate(c)) return false;
  if (s.model.Header.FacilityCount < 1 || s.model.Header.SectorCount < 1) {
    c.ui.MsgBox(kNoFacilitiesForPie);
    return false;
  }
  // Population needs to be above 0 and potential at least 1, so a potential of 0.5 is refused. The
  // negated comparison also refuses a potential that is NaN.
  if (population ? !(s.calc.MarketTotals.Population > 0) : !(s.calc.MarketTotals.Potential >= 1.0)) {
    c.ui.MsgBox(population ? kNoPopulation : kNoPotential);
    return false;
  }
  s.run.ReportCode = code;
  GraphWindowState& st = c.window().state;
  st.Graph(3).visible = false;
  st.Graph(4).visible = false;
  return true;
}

void DrawPie(GraphContext& c, const LifestylePie& pie, bool singleFacility) {
  GraphWindow& w = c.window();
  GraphWindowState& st = w.state;
  st.label1.clear();
  w.ShowMaximized();
  ChartArea& g = st.Graph(1);
  TakeOver(st, g);
  g.place = HalfPie(w);
  StartPie(g, pie.points, pie.title);
  for (size_t k = 0; k < pie.slices.size(); ++k) {
    // Points count from 1 and slices from 0, so slice k is point k + 1. The point is made current
    // before SetThisLabel, which takes no point number.
    const int p = static_cast<int>(k) + 1;
    g.SetValue(p, pie.slices[k].value);
    g.thisPoint = p;
    g.SetThisLabel(pie.slices[k].label);
    if (static_cast<size_t>(p) <= g.pointColour.size()) g.pointColour[k] = pie.slices[k].colour;
  }
  if (singleFacility) g.Set(20, 5);
  st.Graph(2).visible = false;
  // Chart 2 is hidden, so the pie is widened from the place HalfPie gave it to almost the whole
  // window. This comes before PlaceHint, which is handed the chart with its final width.
  g.place.width = w.ClientWidth() - 20;
  g.visible = true;
  PlaceHint(w, g);
  w.Arrange();
  w.Draw(1);
}

}  // namespace

LifestylePie PopulationBySegment(const Session& s) {
  const LifestyleState& ls = s.model.Lifestyle;
  SegmentTable t = NewTable(s);
  for (int k = 1; k <= s.model.Header.SectorCount; ++k) {
    const SegmentPair p = SegmentOf(ls, k);
    t(p.first, p.second) += s.model.Sectors[static_cast<size_t>(k)].CurrentPop;
  }
  // The divisor is the stored market total, not the sum of the table, so the shares add up to 100
  // only while the two agree.
  const double total = s.calc.MarketTotals.Population;
  // A segment of 2500 in a market of 10000 is labelled with its name, 25.0% and 2,500; the slice's
  // value is the population itself.
  LifestylePie pie = SharePie(t, ls, total, [](const std::string& name, double cell, double share) {
    return PieSlice{static_cast<float>(cell),
                    name + " - " + FormatPicture(share, "0.0") + "% - " + FormatPicture(cell, "#,##0")};
  });
  pie.title = "Population by Lifestyle Segment   ";
  return pie;
}

LifestylePie PotentialBySegment(const Session& s) {
  const LifestyleState& ls = s.model.Lifestyle;
  SegmentTable t = NewTable(s);
  for (int k = 1; k <= s.model.Header.SectorCount; ++k) {
    const SectorRec& r = s.model.Sectors[static_cast<size_t>(k)];
    const SegmentPair p = SegmentOf(ls, k);
    // Multiplied as doubles, so a large population times Pce cannot overflow an integer or lose
    // digits in a float.
    t(p.first, p.second) += Finite(static_cast<double>(r.CurrentPop) * static_cast<double>(r.Pce));
  }
  // Every cell as its share of the market potential; "Other" pools shares.
  const double potential = s.calc.MarketTotals.Potential;
  for (int i = 1; i <= t.d1(); ++i) {
    for (int j = 1; j <= t.d2(); ++j) t(i, j) = t(i, j) * 100 / potential;
  }
  // The cells are percentages already, so a total of 100 leaves them unchanged in SharePie: 25 *
  // 100 / 100 = 25. Cell and share are then equal, which is why the label ignores its third
  // argument.
  LifestylePie pie = SharePie(t, ls, 100.0, [](const std::string& name, double share, double) {
    return PieSlice{static_cast<float>(share), name + " - " + FormatPicture(share, "0.0") + "%"};
  });
  pie.title = "Potential by Lifestyle Segment   ";
  return pie;
}

// With limits 149, 99 and 49, a weight of 150 is band 1, 149 is band 2 and 49 is band 4, since a
// weight equal to a limit falls below it. The search expects falling limits, and ThemeFacilOK lets
// the dialog close only when they are.
int WeightBand(int weight, const ThemeFacilState& theme) {
  for (int b = 1; b <= 3; ++b) {
    if (static_cast<float>(weight) > theme.ThemeLimits[static_cast<size_t>(b)]) return b;
  }
  return 4;
}

LifestylePie FacilityLifestylePopulation(const Session& s, const ThemeFacilState& theme) {
  const Model& m = s.model;
  const LifestyleState& ls = m.Lifestyle;
  const int f = theme.ThemeFacIndex;
  LifestylePie pie;
  // A facility number outside the model gives a pie with no title and no slices.
  if (f < 1 || f > m.Header.FacilityCount) return pie;
  const float radius = theme.ThemeRadius;
  const float scale = m.Header.MapScale;
  const std::string unit = m.Header.DistanceUnit == kDistanceMiles ? " mile" : " km.";
  // MapKey holds hundredths, so 1250 reads 12.5. A whole key such as 1200 can leave a bare point
  // at the end, which StripEndDot removes.
  std::string key = FormatPicture(static_cast<double>(m.Facilities[static_cast<size_t>(f)].MapKey) / 100, "#.##");
  pie.title = "Facility " + StripEndDot(key) + " -  Population by Lifestyle Segment  - " + FormatPicture(radius, ".0") +
              unit + "  radius";

  SegmentTable t = NewTable(s);
  double tradeArea = 0;
  int segments = 0;
  const Matrix1<float>& dist = s.calc.DistanceMatrix;
  // The loop reads the matrix through unchecked(), so its size is tested here once. A matrix that
  // does not cover the facility and every sector gives a pie without slices.
  const bool haveDistances =
      static_cast<size_t>(f) <= dist.rows() && dist.cols() >= static_cast<size_t>(m.Header.SectorCount);
  for (int k = 1; k <= m.Header.SectorCount && haveDistances; ++k) {
    const int pop = m.Sectors[static_cast<size_t>(k)].CurrentPop;
    if (!(pop > 0.1)) continue;
    // The scale brings the matrix value into the unit of the radius. A sector exactly on the
    // radius is counted, one with a NaN distance is not.
    const float d = dist.unchecked(static_cast<size_t>(f), static_cast<size_t>(k)) * scale;
    if (!(d <= radius)) continue;
    const SegmentPair p = SegmentOf(ls, k);
    double& cell = t(p.first, p.second);
    // Sectors without population were skipped above, so a cell still at 0 is a segment met for the
    // first time.
    if (cell == 0) ++segments;
    cell += pop;
    tradeArea += pop;
  }
  pie.points = segments;

  const LifestyleWeightArray& weights = m.LifestyleWeights;
  // Weights that do not cover the whole scheme or this facility are not read at all, and each
  // segment then counts as weight 0.
  const bool haveWeights = weights.firstCount() >= static_cast<size_t>(t.d1()) &&
                           weights.secondCount() >= static_cast<size_t>(t.d2()) &&
                           weights.facilities() >= static_cast<size_t>(f);
  // Each segment's band, once; slices then come in band order and, within a band, segment order.
  std::vector<int> band(static_cast<size_t>(t.d1() * t.d2()), 0);
  for (int i = 1; i <= t.d1(); ++i) {
    for (int j = 1; j <= t.d2(); ++j) {
      const int w = haveWeights ? weights(static_cast<size_t>(i), static_cast<size_t>(j), static_cast<size_t>(f)) : 0;
      band[static_cast<size_t>((i - 1) * t.d2() + (j - 1))] = WeightBand(w, theme);
    }
  }
  for (int b = 1; b <= 4; ++b) {
    for (int i = 1; i <= t.d1(); ++i) {
      for (int j = 1; j <= t.d2(); ++j) {
        const double cell = t(i, j);
        if (!(cell > 0.1) || band[static_cast<size_t>((i - 1) * t.d2() + (j - 1))] != b) continue;
        const int w = haveWeights ? weights(static_cast<size_t>(i), static_cast<size_t>(j), static_cast<size_t>(f)) : 0;
        // The share is of the population inside the radius, not of the market: 300 out of 1200 is
        // 25 %. tradeArea cannot be 0 here, since this cell is part of it.
        const float share = static_cast<float>(cell * 100 / tradeArea);
        pie.slices.push_back(PieSlice{share,
                                      std::string(kBandNames[b - 1]) + SegmentName(ls, i, j) + " -  Wt - " +
                                          FormatPicture(static_cast<double>(w), "0") + "  -  Pop - " +
                                          FormatPicture(cell, "#,##0") + " - " + FormatPicture(share, "0.0") + "%",
                                      kBandColours[b - 1]});
      }
    }
  }
  return pie;
}

void GraphLifestylePop(GraphContext& c) {
  if (!CommonStart(c, "G12", true)) return;
  DrawPie(c, PopulationBySegment(c.s), false);
}

void GraphLifestylePot(GraphContext& c) {
  if (!CommonStart(c, "G11", false)) return;
  DrawPie(c, PotentialBySegment(c.s), false);
}

void GraphFacLifestylePop(GraphContext& c, const ThemeFacilChooser& choose) {
  Session& s = c.s;
  if (!CommonStart(c, "G13", true)) return;
  // An empty chooser is treated like a cancelled dialog, and the pie is not drawn.
  if (!choose || !choose()) return;
  const int f = s.theme.ThemeFacIndex;
  if (f < 1 || f > s.model.Header.FacilityCount) return;
  ChartArea& g = c.window().state.Graph(1);
  // Clearing comes before the settings below, which it could otherwise undo.
  g.Clear();
  g.Set(59, 7);
  g.Set(60, 100);
  const LifestylePie pie = FacilityLifestylePopulation(s, s.theme);
  g.Set(79, 0);
  DrawPie(c, pie, true);
}

}  // namespace tavri
