/*
 * Charts each plotted facility's or chain's sales per unit of size at image 100 against what its
 * observed sales add to that. A command first runs CalcDirtValue, which sets the images to 100,
 * recalculates the market, turns the volumes into points, puts the images back and fits the axes.
 * DirtValueByChain or DirtValueByFac then replaces those per-facility points with its own, indexed
 * by chain or by place in the selection, and has the window draw them. They read
 * calc.FacilityVolume after the images are back, so no recalculation may come between.
 * Session::dirtValue is the shared state: filled by the commands, read by DrawDirtValue, which
 * also writes the label positions into it.
 */
#include "graphs/dirt_value.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "base/codec.h"
#include "base/file_helpers.h"
#include "base/file_values.h"
#include "base/notice.h"
#include "base/number_format.h"
#include "base/numeric_text.h"
#include "base/ui.h"
#include "calc/market_calc.h"
#include "calc/market_totals.h"
#include "graphs/chain_graphs.h"
#include "maps/map_picture.h"
#include "model/designation_prompt.h"
#include "reports/projected_volume.h"
#include "session/session.h"

namespace tavri {
namespace {

constexpr Rgb kDotGreen{0, 128, 0};
constexpr Rgb kGridGrey{192, 192, 192};
constexpr Rgb kRed{255, 0, 0};

// Facilities whose every per-facility array holds them.
int Facilities(const Session& s) {
  // The smallest of the header's count and the array sizes wins, so indices 1 to n can be used in
  // these arrays without further checks. A negative header count becomes 0.
  const Model& m = s.model;
  size_t n = static_cast<size_t>(std::max<int16_t>(0, m.Header.FacilityCount));
  n = std::min({n, m.Facilities.size(), m.FacilitySize.size(), m.ClosedFlag.size(), m.FacilityTexts.size(),
                s.calc.FacilityVolume.size()});
  return static_cast<int>(n);
}

// Used to size the chart arrays: at least as many elements as Facilities returns, so a facility
// number is a valid index, and at least 1 even for an empty model.
int MaxFacilities(const Session& s) {
  return std::max({static_cast<int>(s.model.Header.MaxFacilities), Facilities(s), 1});
}

// Puts every facility's image back and marks the calculation stale, however the pass ends.
class ImagesAt100 {
 public:
  // Relies on the facility count and order staying the same until Restore, because images are
  // matched by position: saved_ counts from 0, the model's array from 1.
  explicit ImagesAt100(Session& s) : s_(s) {
    const int n = Facilities(s);
    saved_.reserve(static_cast<size_t>(n));
    for (int f = 1; f <= n; ++f) {
      float& image = s.model.Facilities[static_cast<size_t>(f)].Image;
      saved_.push_back(image);
      image = 100.0f;
    }
  }
  ~ImagesAt100() { Restore(); }
  ImagesAt100(const ImagesAt100&) = delete;
  ImagesAt100& operator=(const ImagesAt100&) = delete;

  // Runs once: a later call, or the destructor after an explicit call, returns at once and cannot
  // overwrite images edited since. FacilityVolume is not touched, so the volumes at image 100 can
  // still be read afterwards although both flags mark them stale.
  void Restore() {
    if (restored_) return;
    restored_ = true;
    for (size_t f = 1; f <= saved_.size() && f <= s_.model.Facilities.size(); ++f)
      s_.model.Facilities[f].Image = saved_[f - 1];
    s_.calc.PullCalculated = false;
    s_.calc.MarketCalculated = false;
  }

 private:
  Session& s_;
  std::vector<float> saved_;
  bool restored_ = false;
};

// The market totals and the market with the images as they now stand; the totals' messages are
// shown and do not stop the pass.
void RecalculateMarket(DirtValueContext& c) {
  // Both flags are cleared first so that figures calculated with other images do not pass as
  // current.
  c.s.calc.PullCalculated = false;
  c.s.calc.MarketCalculated = false;
  RunMktTotals(c.s, c.ui);
  MarketRun run = CalcMarket(c.s.model, c.s.calc, c.s.run, c.ui, c.pool);
  ShowNotices(c.ui, run.notices);
}

double Observed(const Session& s, int f) { return s.model.Facilities[static_cast<size_t>(f)].ObservedVolume; }
double Size(const Session& s, int f) { return s.model.FacilitySize[static_cast<size_t>(f)]; }
bool Closed(const Session& s, int f) { return s.model.ClosedFlag[static_cast<size_t>(f)]; }

// Open, with observed volume above 0.1 and a size above 1 (the chain sums and the facility
// chart); the market average asks a calculated volume above 1 too.
bool Plotted(const Session& s, int f) { return !Closed(s, f) && Observed(s, f) > 0.1 && Size(s, f) > 1; }

// One dot in chart units: x is explained volume per unit of size, y is observed volume per unit of
// size less x.
struct Point {
  double x = 0;
  double y = 0;
};

// X and Y of a facility; false when a figure is no number, which then plots nothing.
bool FacilityPoint(const Session& s, int f, double explained, Point& p) {
  // Example: explained 300, observed 450 and size 100 give x = 3 and y = 4.5 - 3 = 1.5. p is
  // written even when the result is false, so callers must drop it then.
  const double size = Size(s, f);
  p.x = explained / size;
  p.y = Observed(s, f) / size - p.x;
  return std::isfinite(p.x) && std::isfinite(p.y);
}

// Reads the per-facility points, so it has to run before they are replaced by chain or selection
// points. The limits start inside out so that the first real point replaces them. A facility
// without a point has x = 0, which the test x > 0 keeps out of the smallest x.
void FitAxes(DirtValueChart& chart, int facilities) {
  chart.AxisMaxY = -100;
  chart.AxisMinY = 100;
  chart.AxisMinX = 1000;
  chart.AxisMaxX = 0;
  for (int f = 1; f <= facilities; ++f) {
    const double x = chart.PointX[static_cast<size_t>(f)];
    const double y = chart.PointY[static_cast<size_t>(f)];
    if (x > 0 && x < chart.AxisMinX) chart.AxisMinX = static_cast<float>(x);
    if (x > chart.AxisMaxX) chart.AxisMaxX = static_cast<float>(x);
    if (y > chart.AxisMaxY) chart.AxisMaxY = static_cast<float>(y);
    if (y < chart.AxisMinY) chart.AxisMinY = static_cast<float>(y);
  }
  ApplyChartAxes(chart);
}

std::string KeyText(int32_t key) {
  std::string text = MapKeyText(key);
  return StripEndDot(text);
}

bool HasFacilitiesAndSectors(const Session& s) {
  return s.model.Header.FacilityCount >= 1 && s.model.Header.SectorCount >= 1;
}

// The last edit committed; AbortFlag when it could not be.
bool Aborted(DirtValueContext& c) {
  // Pending events run before the flag is cleared, so an abort left from earlier does not count;
  // what is returned can come only from checkLast. Without a checkLast the answer is false.
  c.ui.Yield();
  c.s.run.AbortFlag = false;
  if (c.checkLast) c.checkLast();
  return c.s.run.AbortFlag;
}

// The chart's scale has y growing upwards, so a measured height may be negative; callers need the
// plain distance.
double TextLine(MapPicture& pic, const std::string& text) { return std::abs(pic.TextHeight(text)); }

void TextAt(MapPicture& pic, double x, double y, const std::string& text) {
  pic.CurrentX = x;
  pic.CurrentY = y;
  pic.Print(text);
}

// Changes size and weight on a copy of the current font, so its other properties carry over. Text
// must be measured after this call, since widths and heights depend on the size.
void FontSize(MapPicture& pic, float size) {
  FontSpec font = pic.Font();
  font.size = size;
  font.bold = true;
  pic.SetFont(font);
}

std::string Integer(double v) { return std::to_string(static_cast<long long>(std::llround(v))); }

// How many grid lines apart the numbers stand so that no two touch: the lines are `pitch` apart
// and a number needs `room` (its height or its width and a gap), both in chart units.
long long LabelEvery(double pitch, double room) {
  // The factor 1.3 leaves air between numbers: pitch 1 and room 2.5 give 3.25, so every 4th line
  // is numbered. Subtracting 1e-9 stops a rounding error just above a whole number from adding a
  // line. A zero or non-finite input gives 1, which also keeps the cast in range.
  pitch = std::abs(pitch);
  if (!(pitch > 0) || !(room > 0) || !std::isfinite(room / pitch)) return 1;
  return std::max(1LL, static_cast<long long>(std::ceil(room * 1.3 / pitch - 1e-9)));
}

// Whether the grid line at v carries a number when every k-th line does, counted from anchor.
bool Labelled(double v, double anchor, double pitch, long long k) {
  // With anchor 0, pitch 1 and k = 5 the lines at -5, 0 and 5 get numbers. Negative remainders do
  // no harm because only 0 is tested for.
  return k <= 1 || std::llround((v - anchor) / pitch) % k == 0;
}

// The left edge that keeps text of this width inside the picture's right edge.
double InsidePicture(const MapPicture& pic, double left, double width) {
  // Example: a picture from 0 to 100 and a text 8 wide asked for at 95 starts at 92 instead.
  return std::min(left, pic.ScaleLeft() + pic.ScaleWidth() - width);
}

}  // namespace

// Works from the volumes of the last market calculation, so it gives image-100 figures only after
// the image-100 pass. An index out of range or a result that is no finite number counts as 0,
// which keeps the sums finite.
double ExplainedVolume(const Session& s, int facility) {
  const size_t f = static_cast<size_t>(facility);
  if (facility < 1 || f > s.calc.FacilityVolume.size() || f > s.model.Facilities.size()) return 0;
  const double e = ProjectedVolume(s.model.Facilities[f], s.calc.FacilityVolume[f]);
  return std::isfinite(e) ? e : 0;
}

Rgb ChainColor(int entry) {
  static constexpr std::array<Rgb, 10> kTable = {
      Rgb{0, 0, 255},   Rgb{176, 112, 0}, Rgb{255, 0, 0},     Rgb{255, 0, 255}, Rgb{144, 0, 144},
      Rgb{255, 128, 0}, Rgb{200, 200, 0}, Rgb{192, 192, 255}, Rgb{0, 200, 200}, Rgb{255, 192, 255}};
  // Entries past the table wrap round: 11 takes the first colour again. Zero and negative entries
  // are treated as 1.
  return kTable[static_cast<size_t>((std::max(entry, 1) - 1) % 10)];
}

double DirtValuePoints(Session& s, double& explainedTotal) {
  DirtValueChart& chart = s.dirtValue;
  const int facilities = Facilities(s);
  double sizeTotal = 0;
  explainedTotal = 0;
  for (int f = 1; f <= facilities && static_cast<size_t>(f) <= chart.PointX.size(); ++f) {
    // Zeroed before the tests so that a facility that fails them keeps x = 0, the mark by which
    // FitAxes and DrawDirtValue recognise a missing point.
    chart.PointX[static_cast<size_t>(f)] = 0;
    chart.PointY[static_cast<size_t>(f)] = 0;
    const double e = ExplainedVolume(s, f);
    const double volume = s.calc.FacilityVolume[static_cast<size_t>(f)];
    Point p;
    // The volume test is written as a negation so that a volume that is no number fails it too.
    // Only facilities that pass enter both totals, which keeps the average's numerator and
    // denominator on the same set.
    if (!Plotted(s, f) || !(volume > 1) || !FacilityPoint(s, f, e, p)) continue;
    chart.PointX[static_cast<size_t>(f)] = p.x;
    chart.PointY[static_cast<size_t>(f)] = p.y;
    explainedTotal += e;
    sizeTotal += Size(s, f);
  }
  return sizeTotal;
}

bool CalcDirtValue(DirtValueContext& c) {
  Session& s = c.s;
  DirtValueChart& chart = s.dirtValue;
  const size_t max = static_cast<size_t>(MaxFacilities(s));
  chart.PointX = Vec1<double>(max);
  chart.PointY = Vec1<double>(max);
  chart.LabelsPlaced = false;
  double explainedTotal = 0;
  double sizeTotal = 0;
  int facilities = 0;
  {
    // The points are computed while the images still stand at 100, and the images are back before
    // a message or the window can appear. Should something throw, the destructor restores them.
    ImagesAt100 images(s);
    {
      BusyCursor busy(c.ui);
      RecalculateMarket(c);
    }
    sizeTotal = DirtValuePoints(s, explainedTotal);
    images.Restore();
  }
  // No facility qualified; returning here also avoids dividing by zero below.
  if (sizeTotal == 0) {
    c.ui.MsgBox(kNoFacilityVolumes);
    return true;
  }
  facilities = Facilities(s);
  // The average is weighted by size: explained 300 on size 100 and 100 on size 300 give 400 / 400
  // = 1, not the mean of 3 and 0.33.
  chart.MarketAvgX = static_cast<float>(explainedTotal / sizeTotal);
  c.window().Open();
  FitAxes(chart, facilities);
  c.ui.Yield();
  return false;
}

void DirtValueByChain(DirtValueContext& c, ChainList& list, Vec1<int16_t>& counts) {
  // After this call the axes and MarketAvgX are set from the single facilities; they stay so while
  // the points below are replaced by one per chain.
  if (CalcDirtValue(c)) return;
  Session& s = c.s;
  DirtValueChart& chart = s.dirtValue;
  chart.ChartTitle = kDirtTitleChain;
  chart.LabelsPlaced = false;
  chart.ColorChainsOn = false;
  // PointCount is a 16-bit number, hence the cap at 32767; the other bound keeps the count within
  // the list's names.
  const int chains = std::clamp(list.numchains, 0, static_cast<int>(std::min(list.chain.size(), size_t{32767})));
  chart.PointCount = static_cast<int16_t>(chains);
  const size_t n = static_cast<size_t>(chains);
  chart.PointX = Vec1<double>(n);
  chart.PointY = Vec1<double>(n);
  chart.PointLabel = Vec1<std::string>(n);
  chart.PointKeyLabel = Vec1<std::string>(n);
  chart.PointColor = Vec1<Rgb>(n);
  chart.LabelX = Vec1<float>(n);
  chart.LabelY = Vec1<float>(n);
  if (counts.size() < n) counts.resize(n);
  // One element more than there are chains, so that chain numbers from 1 index directly; element 0
  // stays unused.
  std::vector<double> observed(n + 1), explained(n + 1), size(n + 1);
  for (size_t k = 1; k <= n; ++k) {
    chart.PointLabel[k] = list.chain[k];
    counts[k] = 0;
  }
  const int facilities = Facilities(s);
  for (int f = 1; f <= facilities; ++f) {
    if (!Plotted(s, f) || static_cast<size_t>(f) > list.chFacIdx.size()) continue;
    const int k = list.chFacIdx[static_cast<size_t>(f)];
    // A facility whose entry lies outside the list's chains is left out of the chart.
    if (k < 1 || k > chains) continue;
    const double e = ExplainedVolume(s, f);
    if (!std::isfinite(Observed(s, f)) || !std::isfinite(Size(s, f))) continue;
    observed[static_cast<size_t>(k)] += Observed(s, f);
    explained[static_cast<size_t>(k)] += e;
    size[static_cast<size_t>(k)] += Size(s, f);
    counts[static_cast<size_t>(k)] = static_cast<int16_t>(counts[static_cast<size_t>(k)] + 1);
  }
  for (size_t k = 1; k <= n; ++k) {
    // Sums are divided only here, so big facilities weigh more: observed 500 + 100, explained 300
    // + 100 and sizes 100 + 100 give x = 400 / 200 = 2 and y = 600 / 200 - 2 = 1. A chain without
    // a counted facility has size 0 and must not be divided.
    if (!(size[k] > 0)) continue;
    chart.PointX[k] = explained[k] / size[k];
    chart.PointY[k] = observed[k] / size[k] - chart.PointX[k];
  }
  // Drops an empty closing entry from the caller's list; PointCount keeps its value. The test
  // chains >= 1 must come first, as there is no last entry otherwise.
  if (chains >= 1 && list.chain[n] == kOthersChain && counts[n] == 0) list.numchains = chains - 1;
  DirtValueWindow& w = c.window();
  w.ShowColorChains(false);
  w.Draw();
}

// Takes in closed and unplotted facilities too, so a chain's colour does not depend on what is
// selected. There can be no more chains than facilities, so the arrays sized by MaxFacilities hold
// them.
void AssignChainColors(Session& s) {
  DirtValueChart& chart = s.dirtValue;
  const int facilities = Facilities(s);
  const size_t max = static_cast<size_t>(MaxFacilities(s));
  chart.LegendChainNames = Vec1<std::string>(max);
  chart.LegendChainColors = Vec1<Rgb>(max);
  chart.FacilityLegendChain = Vec1<int16_t>(max);
  chart.LegendChainCount = 0;
  if (facilities < 1) return;
  std::vector<int> count(max + 1);
  for (int f = 1; f <= facilities; ++f) {
    const std::string name = FieldText(s.model.FacilityTexts[static_cast<size_t>(f)].Chain);
    // Linear search through the names found so far; ending one past the count means the name is
    // new and j is its entry.
    int j = 1;
    while (j <= chart.LegendChainCount && chart.LegendChainNames[static_cast<size_t>(j)] != name) ++j;
    if (j > chart.LegendChainCount) {
      chart.LegendChainCount = static_cast<int16_t>(j);
      chart.LegendChainNames[static_cast<size_t>(j)] = name;
    }
    ++count[static_cast<size_t>(j)];
    chart.FacilityLegendChain[static_cast<size_t>(f)] = static_cast<int16_t>(j);
  }
  int cycle = 0;
  for (int j = 1; j <= chart.LegendChainCount; ++j) {
    // With more than ten chains, those with a single facility share black and use up no colour: of
    // 12 chains with 3 such, the other 9 take colours 1 to 9. With ten or fewer, each chain gets
    // its own table entry.
    if (count[static_cast<size_t>(j)] == 1 && chart.LegendChainCount > 10) {
      chart.LegendChainColors[static_cast<size_t>(j)] = kRgbBlack;
      continue;
    }
    // Runs 1 to 10 and then starts at 1 again.
    cycle = cycle % 10 + 1;
    chart.LegendChainColors[static_cast<size_t>(j)] = ChainColor(cycle);
  }
}

void DirtValueByFac(DirtValueContext& c) {
  Session& s = c.s;
  DirtValueChart& chart = s.dirtValue;
  const size_t max = static_cast<size_t>(MaxFacilities(s));
  chart.PointLabel = Vec1<std::string>(max);
  chart.PointColor = Vec1<Rgb>(max);
  chart.PointKeyLabel = Vec1<std::string>(max);
  // The calculation opens the window before the facilities are asked for; if the prompt is
  // refused, the method returns without drawing.
  if (CalcDirtValue(c)) return;
  chart.LabelsPlaced = false;
  DesignationPrompt prompt;
  prompt.prompt = kDirtPrompt;
  prompt.title = kDirtPromptTitle;
  prompt.defaultText = "*";
  if (!AskDesignation(s, c.ui, DesignationKind::Facility, prompt)) return;
  const int facilities = Facilities(s);
  const int selected = std::clamp<int>(s.selection.Count, 0, static_cast<int>(s.selection.FacilityList.size()));
  chart.ChartTitle = kDirtTitleFacility;
  chart.PointCount = static_cast<int16_t>(selected);
  const size_t n = static_cast<size_t>(selected);
  chart.LabelX = Vec1<float>(n);
  chart.LabelY = Vec1<float>(n);
  std::vector<double> explained(n + 1);
  std::vector<int> facility(n + 1);
  // The label arrays were sized by facility, but the points are numbered by place in the
  // selection, which may be longer.
  if (chart.PointLabel.size() < n) {
    chart.PointLabel.resize(n);
    chart.PointKeyLabel.resize(n);
    chart.PointColor.resize(n);
  }
  for (size_t k = 1; k <= n; ++k) {
    const int f = s.selection.FacilityList[k];
    // 0 marks a selection entry that names no usable facility; the loops below skip it, leaving
    // its place without a point.
    facility[k] = f >= 1 && f <= facilities ? f : 0;
    explained[k] = facility[k] ? ExplainedVolume(s, f) : 0;
  }
  Vec1<double> x(std::max(n, max)), y(std::max(n, max));
  for (size_t k = 1; k <= n; ++k) {
    const int f = facility[k];
    if (!f) continue;
    const FacilityRec& r = s.model.Facilities[static_cast<size_t>(f)];
    const std::string key = KeyText(r.MapKey);
    chart.PointLabel[k] = r.Name.trimmed() + "  - " + key;
    chart.PointKeyLabel[k] = key;
  }
  // Must come before the loop below, which looks up each facility's legend chain and that chain's
  // colour.
  AssignChainColors(s);
  for (size_t k = 1; k <= n; ++k) {
    const int f = facility[k];
    Point p;
    if (!f || !Plotted(s, f) || !FacilityPoint(s, f, explained[k], p)) continue;
    x[k] = p.x;
    y[k] = p.y;
    const int j = chart.FacilityLegendChain[static_cast<size_t>(f)];
    if (j >= 1) chart.PointColor[k] = chart.LegendChainColors[static_cast<size_t>(j)];
  }
  // From here on index k means the k-th selected facility, no longer facility k, in line with the
  // labels and colours filled above.
  chart.PointX = std::move(x);
  chart.PointY = std::move(y);
  DirtValueWindow& w = c.window();
  w.ShowColorChains(true);
  w.Draw();
}

void GraphDirtValueChain(DirtValueContext& c) {
  Session& s = c.s;
  // The command's own chain list: the map windows' chain table keeps its colours.
  ChainList list = MakeChainList(s.model);
  Vec1<int16_t> counts(list.chain.size());
  if (Aborted(c)) return;
  {
    // The block ends the image-100 pass before any message or the chain choice. CalcDirtValue
    // later runs a pass of its own, as this one leaves the calculation marked stale.
    ImagesAt100 images(s);
    BusyCursor busy(c.ui);
    RecalculateMarket(c);
  }
  if (!HasFacilitiesAndSectors(s)) {
    c.ui.MsgBox(kNoFacilitiesForPie);
    return;
  }
  // Written as a negation so that a potential that is no number is refused as well.
  if (!(s.calc.MarketTotals.Potential >= 1.0)) {
    c.ui.MsgBox(kNoPotential);
    return;
  }
  // Cleared so that the test after SelectChains sees only an abort raised during the choice.
  s.run.AbortFlag = false;
  SelectChains(s, c.ui, c.chooseChains, list);
  if (s.run.AbortFlag) return;
  s.run.ReportCode = "G8";
  DirtValueByChain(c, list, counts);
}

void GraphDirtValueFac(DirtValueContext& c) {
  if (Aborted(c)) return;
  c.s.run.ReportCode = "G9";
  DirtValueByFac(c);
}

double WholeAxis(double v) { return RoundHalfEven(v); }

void ApplyChartAxes(DirtValueChart& chart) {
  // Example: x from 2.3 to 7.4 becomes 2 to 8, and y from -0.6 to 1.5 becomes -1 to 2; MarginX is
  // then 6 / 8 = 0.75 and MarginY 3 x 1.35 / 12 = 0.3375. Call it once for each fit: a second call
  // moves the maxima out by another unit.
  chart.AxisMinX = static_cast<float>(WholeAxis(chart.AxisMinX - 0.5));
  chart.AxisMaxX = static_cast<float>(WholeAxis(chart.AxisMaxX + 1.0));
  chart.AxisMaxY = static_cast<float>(WholeAxis(chart.AxisMaxY + 0.8));
  chart.AxisMinY = static_cast<float>(WholeAxis(chart.AxisMinY - 0.5));
  chart.MarginX = (chart.AxisMaxX - chart.AxisMinX) / 8;
  chart.MarginY = (chart.AxisMaxY - chart.AxisMinY) * 1.35f / 12;
  chart.TitleGapY = 0.65f * chart.MarginY;
}

void SetChartScale(const DirtValueChart& chart, MapPicture& pic) {
  // The top value is larger than the bottom one, so y grows upwards. The left edge lies 1.4
  // margins out because the axis words and the legend start 1.3 margins left of the frame. The
  // scale must be set before text is measured, as widths and heights are used in chart units.
  pic.Scale(chart.AxisMinX - 1.4 * chart.MarginX, chart.AxisMaxY + chart.TitleGapY,
            chart.AxisMaxX + 0.5 * chart.MarginX, chart.AxisMinY - chart.MarginY);
  FontSize(pic, 8.25f);
  pic.SetDrawWidth(1);
  pic.SetDrawMode(DrawMode::Copy);
  pic.SetDrawStyle(PenStyle::Solid);
}

// i counts from 1 and must not exceed PointLabel's size. The reference points into the chart, so
// it lasts only until the label arrays are replaced.
const std::string& DirtLabelText(const DirtValueChart& chart, int i) {
  const size_t k = static_cast<size_t>(i);
  if (chart.ColorChainsOn && k <= chart.PointKeyLabel.size()) return chart.PointKeyLabel[k];
  return chart.PointLabel[k];
}

void DrawDirtValue(DirtValueChart& ch, MapPicture& pic, const std::function<void()>& yield) {
  SetChartScale(ch, pic);
  pic.Cls();
  pic.SetDrawMode(DrawMode::Copy);
  const double minX = ch.AxisMinX, maxX = ch.AxisMaxX, minY = ch.AxisMinY, maxY = ch.AxisMaxY;
  const double mx = ch.MarginX, my = ch.MarginY;
  // The dot is sized from the x range: a frame 6 wide gives a radius of 0.04. It is stored in the
  // chart and also spaces the labels and the axis numbers.
  ch.DotRadius = static_cast<float>(std::abs(minX - maxX) / 150);
  const double r = ch.DotRadius;
  if (yield) yield();
  pic.SetForeColor(kRgbBlack);
  pic.Line(minX, minY, maxX, minY, kRgbBlack);
  pic.Line(maxX, minY, maxX, maxY, kRgbBlack);
  pic.Line(maxX, maxY, minX, maxY, kRgbBlack);
  pic.Line(minX, maxY, minX, minY, kRgbBlack);

  FontSize(pic, 8.25f);
  // Whole numbers inside the frame; a range beyond any screen's lines is cut to what can show.
  const double firstY = minY + 1, lastY = maxY - 1;
  // Up to 2000 lines stand one unit apart; 5000 would give ceil(2.5) = 3 units.
  const double stepY = std::max(1.0, std::ceil((lastY - firstY + 1) / 2000));
  // Many lines on a short axis: a number on every k-th line only, counted from 0 when 0 is one.
  const long long everyY = LabelEvery(stepY, TextLine(pic, "123"));
  // 0 lies on the grid if whole steps lead to it from the first line: from -9 a step of 3 meets
  // it, a step of 2 does not, and the numbering then counts from the first line.
  const bool zeroOnGrid = firstY <= 0 && lastY >= 0 && std::fmod(-firstY, stepY) == 0;
  const double anchorY = zeroOnGrid ? 0 : firstY;
  for (double y = firstY; y <= lastY; y += stepY) {
    pic.Line(minX, y, maxX, y, kGridGrey);
    if (Labelled(y, anchorY, stepY, everyY)) {
      const std::string text = Integer(y);
      TextAt(pic, minX - std::abs(pic.TextWidth(text)), y + 0.1 * my, text);
    }
    // The exact comparison works because the limits and the step are whole numbers. Drawn after
    // the grey line, the red one stays on top.
    if (y == 0) pic.Line(minX, 0, maxX, 0, kRed);
  }

  FontSize(pic, 10);
  const double opX = minX - 1.3 * mx, opY = (maxY + minY) / 2;
  TextAt(pic, opX, opY, "Operation");
  TextAt(pic, opX, opY - TextLine(pic, "O"), "Performance");

  FontSize(pic, 8.25f);
  const double span = maxX - minX;
  const bool stepped = span >= 2;
  // A span of 20 gets a line every 2 units, one of 30000 every 3 x ceil(30000 / 3 / 2000) = 15.
  // Below a span of 2 no whole number lies between the limits, so the lines stand on the frame
  // itself.
  const double step = span > 36 ? 3 : span > 12 ? 2 : 1;
  const double stepX = stepped ? std::max(step, step * std::ceil(span / step / 2000)) : 1;
  const double firstX = stepped ? minX + 1 : minX, lastX = stepped ? maxX - 1 : maxX;
  // The widest number (of either end) and a blank decide how many lines apart the numbers stand.
  const double dollarWidth =
      std::max(std::abs(pic.TextWidth("$" + Integer(firstX))), std::abs(pic.TextWidth("$" + Integer(lastX)))) +
      std::abs(pic.TextWidth(" "));
  const long long everyX = LabelEvery(stepX, dollarWidth);
  for (double x = firstX; x <= lastX; x += stepX) {
    pic.Line(x, minY, x, maxY, kGridGrey);
    if (!Labelled(x, firstX, stepX, everyX)) continue;
    const std::string text = "$" + Integer(x);
    TextAt(pic, InsidePicture(pic, x - 0.08 * mx, std::abs(pic.TextWidth(text))), minY - r, text);
  }

  FontSize(pic, 10);
  if (ch.MarketAvgX > minX && ch.MarketAvgX < maxX) pic.Line(ch.MarketAvgX, minY, ch.MarketAvgX, maxY, kRed);
  TextAt(pic, (maxX + minX) / 2 - 4 * r, minY - 0.4 * my, "Dirt Value");
  FontSize(pic, 8.25f);
  TextAt(pic, (maxX + minX) / 2 - std::abs(pic.TextWidth(kDirtCaption)) / 2, minY - 0.8 * my, kDirtCaption);

  pic.SetFillStyle(FillStyle::Solid);
  pic.SetFillColor(kDotGreen);
  const double halfLine = TextLine(pic, "123") / 2;
  // Bounded by the shortest of the arrays read below, whatever PointCount says.
  const int points =
      std::min<int>(ch.PointCount, static_cast<int>(std::min({ch.PointX.size(), ch.PointY.size(), ch.PointLabel.size(),
                                                              ch.LabelX.size(), ch.LabelY.size()})));
  for (int i = 1; i <= points; ++i) {
    const size_t k = static_cast<size_t>(i);
    const double x = ch.PointX[k], y = ch.PointY[k];
    // Skips missing points (x = 0), values that are no number, and dots on or outside the frame.
    if (!(x > 0) || !(x > minX && x < maxX && y > minY && y < maxY)) continue;
    const bool chains = ch.ColorChainsOn && k <= ch.PointColor.size();
    const Rgb colour = chains ? ch.PointColor[k] : kDotGreen;
    pic.SetFillColor(colour);
    pic.Circle(x, y, r, colour);
    const std::string& text = DirtLabelText(ch, i);
    // Positions are worked out on the first draw after new data and reused by later ones, so code
    // that replaces the points has to clear LabelsPlaced.
    if (!ch.LabelsPlaced) {
      // A label that would run past the picture's right edge stands left of its dot, where it fits.
      const double width = std::abs(pic.TextWidth(text));
      const double right = x + 1.2 * r, left = x - 1.2 * r - width;
      // With the right edge at 8.375, a dot at 7.5 of radius 0.04 and a label 1 wide, the text
      // would end at 8.548, so it starts at 6.452 instead. If it does not fit on the left either,
      // it stays right.
      const bool flip = right + width > pic.ScaleLeft() + pic.ScaleWidth() && left >= pic.ScaleLeft();
      ch.LabelX[k] = static_cast<float>(flip ? left : right);
      // Text hangs down from its position, so half a line up centres it on the dot.
      ch.LabelY[k] = static_cast<float>(y + halfLine);
    }
    pic.SetForeColor(kRgbBlack);
    TextAt(pic, ch.LabelX[k], ch.LabelY[k], text);
    pic.Line(x, y, ch.LabelX[k], ch.LabelY[k], kRgbBlack);
  }
  ch.LabelsPlaced = true;

  if (ch.ColorChainsOn) {
    const double h = TextLine(pic, "123");
    const double lx = minX - 1.3 * mx;
    const double nameX = lx + std::abs(pic.TextWidth("12"));
    const int chains = std::min<int>(
        ch.LegendChainCount, static_cast<int>(std::min(ch.LegendChainNames.size(), ch.LegendChainColors.size())));
    for (int j = 1; j <= chains; ++j) {
      const Rgb colour = ch.LegendChainColors[static_cast<size_t>(j)];
      // Legend lines run downwards from one text line below the top of the frame, in the order
      // AssignChainColors found the chains.
      const double cy = maxY - j * h;
      pic.SetFillColor(colour);
      pic.Circle(lx, cy, r, colour);
      TextAt(pic, nameX, cy + h / 2, ch.LegendChainNames[static_cast<size_t>(j)]);
    }
  }

  FontSize(pic, 16);
  const double titleWidth = std::abs(pic.TextWidth(ch.ChartTitle));
  TextAt(pic, minX + (maxX - minX - titleWidth) / 2, maxY + ch.TitleGapY, ch.ChartTitle);

  FontSize(pic, 10);
  pic.SetForeColor(kRed);
  // One text line above the lower frame edge, so that the bottom words stand just inside the
  // frame.
  const double lowTop = minY + TextLine(pic, "Vulnerable");
  TextAt(pic, 1.001 * minX, maxY, "Leveraged");
  TextAt(pic, maxX - std::abs(pic.TextWidth("Fully Valued")), maxY, "Fully Valued");
  TextAt(pic, 1.001 * minX, lowTop, "Vulnerable");
  TextAt(pic, maxX - std::abs(pic.TextWidth("Under Utilized")), lowTop, "Under Utilized");
  pic.SetForeColor(kRgbBlack);
}

DirtPictureLayout DirtValuePictureLayout(double windowWidth, double windowHeight) {
  DirtPictureLayout p;
  p.top = 50;
  p.height = windowHeight - 750;
  const double limit = std::trunc(windowWidth - 1500);
  // A wide window keeps the full height: 12000 by 9000 gives height 8250, top 50 and width 9900.
  // At 8000 by 9000 the limit of 6500 applies, so top becomes 9000 - 7200 = 1800 and width 7800;
  // the gap below the picture is 700 either way.
  if (p.height > limit) {
    p.height = limit;
    p.top = windowHeight - (p.height + 700);
  }
  p.left = 1500;
  p.width = 1.2 * p.height;
  return p;
}

}  // namespace tavri
