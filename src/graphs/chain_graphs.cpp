/*
 * Draws the chain bar charts, the chain pies and the decay curve into the chart areas of the graph
 * window. A chain chart passes its gate, makes fresh lists, runs one aggregate, stops if that set
 * AbortFlag, then fills a chart area and calls Arrange and Draw. The areas keep their settings
 * between charts, so a command hides or resets what an earlier one may have left. The curve works
 * in two steps: GraphCurve prepares an empty chart with its entry row, and each accepted
 * FacilEntry then adds one series, with firstCurve telling whether the first is still free.
 */
#include "graphs/chain_graphs.h"

#include <algorithm>
#include <cmath>

#include "base/codec.h"
#include "base/entry_rule.h"
#include "base/number_format.h"
#include "base/numeric_text.h"
#include "base/ui.h"
#include "calc/ipa.h"
#include "graphs/graph_window.h"
#include "reports/image_performance.h"
#include "reports/what_if.h"
#include "session/model_kind.h"
#include "session/session.h"

namespace tavri {
namespace {

bool HasFacilitiesAndSectors(const Session& s) {
  return s.model.Header.FacilityCount >= 1 && s.model.Header.SectorCount >= 1;
}

// The bar charts' gate: the display gate, then facilities, sectors and potential.
bool CheckGraphData(GraphContext& c) {
  if (!GraphDisplayGate(c)) return false;
  if (!HasFacilitiesAndSectors(c.s)) {
    c.ui.MsgBox(kNoFacilitiesForGraph);
    // Set along with the message, because the return value below is read from this flag.
    c.s.run.AbortFlag = true;
  } else if (!(c.s.calc.MarketTotals.Potential >= 1)) {
    // The condition is written as "not at least 1", so a potential that is NaN is refused here as
    // well.
    c.ui.MsgBox(kNoPotential);
    c.s.run.AbortFlag = true;
  }
  return !c.s.run.AbortFlag;
}

// Unlike CheckGraphData, the refusals made here leave AbortFlag alone, so callers must go by the
// return value.
bool CheckPieData(GraphContext& c) {
  if (!GraphDisplayGate(c)) return false;
  if (!HasFacilitiesAndSectors(c.s)) {
    c.ui.MsgBox(kNoFacilitiesForPie);
    return false;
  }
  if (!(c.s.calc.MarketTotals.Potential >= 1)) {
    c.ui.MsgBox(kNoPotential);
    return false;
  }
  return true;
}

std::string PointLabel(double value, const char* picture, const std::string& name) {
  return FormatPicture(value, picture) + "  " + name;
}

void SetupBarGraph(GraphWindow& w, int points) {
  GraphWindowState& st = w.state;
  st.Graph(2).visible = false;
  st.label1.clear();
  // Area 1 also serves the curve, whose axis titles, legend and entry row must not show up beside
  // the bars.
  TakeOver(st, st.Graph(1));
  // The window is maximised before its client size is read, so the chart is laid out for the
  // larger size.
  w.ShowMaximized();
  ChartArea& g = st.Graph(1);
  // Leaves a margin of 20 at the left and right and of 40 above and below.
  g.place = {20, 40, w.ClientWidth() - 40, w.ClientHeight() - 80};
  g.Set(154, 1);
  g.SetNumPoints(points);
  g.type = ChartType::Bar;
  g.style = 1;
  g.textSize[0] = 200;
  g.textSize[2] = -110;
  g.rotation = 0;
}

void FillPie(ChartArea& g, const ChainList& list, const Vec1<double>& shares, const std::string& title) {
  // StartPie sets the number of points and the current series, so it has to run before any value
  // goes in.
  StartPie(g, list.numchains, title);
  for (int i = 1; i <= list.numchains; ++i) {
    const double v = shares[static_cast<size_t>(i)];
    g.SetValue(i, static_cast<float>(v));
    // SetThisLabel has no index and works on the current point, so the point is chosen first.
    g.thisPoint = i;
    g.SetThisLabel(PointLabel(v, "#0.#", list.chain[static_cast<size_t>(i)]));
  }
}

// Shared by the charts with one value per chain. The entries arrive sorted, so the bars run from
// the largest value down; setting54First only decides whether setting 54 is made before or after
// the values.
void OneSeriesBars(GraphContext& c, const char* code, const ChainList& list, const ChainValues& v,
                   const std::string& title, const char* picture, bool setting54First) {
  GraphWindow& w = c.window();
  GraphWindowState& st = w.state;
  // The pies use other areas, and GraphChainMSpie leaves area 4 showing, so these are hidden
  // before the bars are drawn.
  st.Graph(3).visible = false;
  st.Graph(4).visible = false;
  (void)code;
  SetupBarGraph(w, list.numchains);
  ChartArea& g = st.Graph(1);
  g.Set(20, 9);
  g.title = title;
  g.SetNumSeries(1);
  g.thisSeries = 1;
  if (setting54First) g.Set(54, 1);
  for (int i = 1; i <= list.numchains; ++i) {
    const double value = v.value[static_cast<size_t>(i)];
    g.SetValue(i, static_cast<float>(value));
    g.SetLabel(i, PointLabel(value, picture, list.chain[static_cast<size_t>(i)]));
  }
  if (!setting54First) g.Set(54, 1);
  g.visible = true;
  // Arrange comes after the last change of place and visibility, and Draw after that.
  w.Arrange();
  w.Draw(1);
}

}  // namespace

bool GraphDisplayGate(GraphContext& c) {
  c.s.run.AbortFlag = false;
  // prepareDisplay can refuse in two ways, by returning false or by setting AbortFlag. The first
  // is turned into the flag, so callers see the same state for both. Without a prepareDisplay the
  // gate is open.
  if (c.prepareDisplay && !c.prepareDisplay()) {
    c.s.run.AbortFlag = true;
    return false;
  }
  return !c.s.run.AbortFlag;
}

// Undoes what GraphCurve and the two-series bars leave on an area: the entry row, the axis titles
// and the legend texts.
void TakeOver(GraphWindowState& st, ChartArea& g) {
  st.entryRowVisible = false;
  g.leftTitle.clear();
  g.bottomTitle.clear();
  for (auto& l : g.legend) l.clear();
}

// The left half of the window below a strip of 1000. A client area of 10000 by 8000 gives a width
// of 4990 and a height of 4990, the smaller of 4990 and 6960. At a client height of 5000 the
// height is 3960, and below 1040 it is held at 0 instead of going negative.
TwipRect HalfPie(const GraphWindow& w) {
  const double width = (w.ClientWidth() - 20) / 2;
  const double height = std::max(std::min(width, w.ClientHeight() - 1000 - 40), 0.0);
  return {10, 1000, width, height};
}

// The hint sits halfway down the strip above the pie and takes its width, so the pie must have its
// final place before this is called. With a top of 1000 the hint starts at 500.
void PlaceHint(GraphWindow& w, const ChartArea& beside) {
  w.state.label1 = kPieHint;
  w.state.label1Place = {100, beside.place.top / 2, beside.place.width, 400};
}

// Writes -1 over each slot, so a pie drawn again in the same area does not take over the slice
// colours set before.
void ResetSliceColours(ChartArea& g) { std::fill(g.pointColour.begin(), g.pointColour.end(), int16_t{-1}); }

void StartPie(ChartArea& g, int points, const std::string& title) {
  g.Set(54, 1);
  g.Set(48, 1);
  g.slicesReportClicks = true;
  g.Set(154, 1);
  g.SetNumSeries(1);
  g.thisSeries = 1;
  g.SetNumPoints(points);
  ResetSliceColours(g);
  g.type = ChartType::Pie;
  g.style = 0;
  g.textSize[0] = 150;
  g.title = title;
  g.textSize[2] = -95;
}

// FieldMonth counts from 0, so month 0 is printed as 1.
std::string FieldDateText(const Session& s) {
  return std::to_string(s.model.Header.FieldMonth + 1) + "/" + std::to_string(s.model.Header.FieldYear);
}

// The month of MarketDate already counts from 1 and is printed as it stands.
std::string MarketDateText(const Session& s) {
  return std::to_string(s.run.MarketDate.Month) + "/" + std::to_string(s.run.MarketDate.Year);
}

void GraphChainMSbar(GraphContext& c) {
  Session& s = c.s;
  if (!CheckGraphData(c)) return;
  ChainList list = MakeChainList(s.model);
  ChainShares sh = MakeChainShares(s.model);
  CalcChnMSsel(s, c.ui, c.chooseChains, list, sh);
  if (s.run.AbortFlag) return;
  // Set only after the choice went through, so giving up keeps the former report code.
  // GraphImageBar and the other chain charts set it before the choice.
  s.run.ReportCode = "G3";
  GraphWindow& w = c.window();
  GraphWindowState& st = w.state;
  st.Graph(3).visible = false;
  st.Graph(4).visible = false;
  SetupBarGraph(w, list.numchains);
  ChartArea& g = st.Graph(1);
  const std::string title = "Market Shares by Chain   " + FieldDateText(s);
  g.title = title;
  const bool tactics = IsTactics(s.run);
  if (!tactics) {
    g.SetNumSeries(1);
    g.thisSeries = 1;
  } else {
    g.SetNumSeries(2);
    // Values go to the current series. In Tactics mode the field date fills series 2 first, and
    // series 1 is left for the market date.
    g.thisSeries = 2;
    g.Set(59, 5);
    g.Set(60, 10);
    g.textSize[3] = 140;
  }
  g.Set(54, 1);
  for (int i = 1; i <= list.numchains; ++i) {
    const double share = sh.chMktShrBal[static_cast<size_t>(i)];
    g.SetValue(i, static_cast<float>(share));
    g.SetLabel(i, PointLabel(share, "#0.#", list.chain[static_cast<size_t>(i)]));
  }
  if (tactics) {
    g.title = title + " & " + MarketDateText(s);
    // The second pass fills series 1. The legend texts below follow the same numbering, with the
    // market date as 1 and the field date as 2.
    g.thisSeries = 1;
    g.SetSeriesColour(2, 9);
    g.SetSeriesColour(1, 12);
    g.SetLegend(1, MarketDateText(s));
    g.SetLegend(2, FieldDateText(s));
    for (int i = 1; i <= list.numchains; ++i) {
      const double share = sh.chMktShrTac[static_cast<size_t>(i)];
      g.SetValue(i, static_cast<float>(share));
      // The label already holds the field-date share and the chain name from the first loop, and
      // the market-date share is put in front of it. The loops cannot change places.
      g.SetLabel(i, FormatPicture(share, "#0.#") + " - " + g.Label(i));
    }
  } else {
    // Blanks the one legend text, since a single series needs no telling apart.
    g.SetLegend(1, "");
  }
  g.visible = true;
  w.Arrange();
  w.Draw(1);
}

void GraphImageBar(GraphContext& c) {
  Session& s = c.s;
  if (!CheckGraphData(c)) return;
  s.run.ReportCode = "G4";
  ChainList list = MakeChainList(s.model);
  ChainValues v = MakeChainValues(s.model);
  CalcChnImage(s, c.ui, c.chooseChains, list, v);
  if (s.run.AbortFlag) return;
  OneSeriesBars(c, "G4", list, v, "Average " + s.run.Vocabulary.ImageWord + " by Chain   ", "#0", false);
}

void GraphVolPer(GraphContext& c) {
  Session& s = c.s;
  if (!CheckGraphData(c)) return;
  s.run.ReportCode = "G5";
  ChainList list = MakeChainList(s.model);
  ChainValues v = MakeChainValues(s.model);
  CalcChnVolPer(s, c.ui, c.chooseChains, list, v);
  if (s.run.AbortFlag) return;
  // Only the title depends on the area unit; the values are drawn as CalcChnVolPer gives them.
  const std::string title = s.model.Header.AreaUnit == kAreaSquareMetres ? "Average Volume Per Square Meter by Chain"
                                                                         : "Average Dollars Per Square Foot by Chain";
  OneSeriesBars(c, "G5", list, v, title, "#0.00", false);
}

void GraphFacilRatBar(GraphContext& c) {
  Session& s = c.s;
  if (!CheckGraphData(c)) return;
  int weights = 0;
  // The five weights are percentages and must add up to exactly 100: 30, 20, 20, 20 and 10 pass,
  // while a sum of 99 is refused with a message before any chain is asked for.
  for (int k = 1; k <= 5; ++k) weights += s.model.Header.IpaWeights[static_cast<size_t>(k)];
  if (weights != 100) {
    c.ui.MsgBox(std::string(kIpaWeightsNot100));
    return;
  }
  s.run.ReportCode = "G6";
  // The ratings are worked out for the whole model first; CalcChnFacImage then averages them over
  // the open facilities of each chain.
  const Vec1<float> ImgPer = CalcPerfAlign(s.model);
  ChainList list = MakeChainList(s.model);
  ChainValues v = MakeChainValues(s.model);
  CalcChnFacImage(s, c.ui, c.chooseChains, list, v, ImgPer);
  if (s.run.AbortFlag) return;
  OneSeriesBars(c, "G6", list, v, "Average Performance Rating by Chain   ", "#0.#", true);
}

void GraphFVPie(GraphContext& c) {
  Session& s = c.s;
  if (!CheckPieData(c)) return;
  s.run.ReportCode = "G2";
  GraphWindow& w = c.window();
  GraphWindowState& st = w.state;
  st.Graph(3).visible = false;
  st.Graph(4).visible = false;
  ChainList list = MakeChainList(s.model);
  ChainShares sh = MakeChainShares(s.model);
  CalcChnFVsel(s, c.ui, c.chooseChains, list, sh);
  if (s.run.AbortFlag) return;
  st.label1.clear();
  w.ShowMaximized();
  ChartArea& g1 = st.Graph(1);
  TakeOver(st, g1);
  g1.place = HalfPie(w);
  FillPie(g1, list, sh.chMktShrBal, "Observed Volume by Chain   " + FieldDateText(s));
  if (IsTactics(s.run)) {
    // The first pie is drawn on its own before the second area is filled.
    g1.visible = true;
    w.Arrange();
    w.Draw(1);
    ChartArea& g2 = st.Graph(2);
    // The second pie stands directly to the right of the first, with the same top and size.
    g2.place = {g1.place.left + g1.place.width, g1.place.top, g1.place.width, g1.place.height};
    // StartPie, called through FillPie, sets style 0 and setting 54. The second pie is to have
    // neither, so its style is kept here and put back below, and the setting is erased.
    const int16_t keptStyle = g2.style;
    FillPie(g2, list, sh.chMktShrTac, "% Facility Volume by Chain   " + MarketDateText(s));
    g2.extras.erase(54);
    g2.style = keptStyle;
    g2.visible = true;
    PlaceHint(w, g1);
    w.Arrange();
    w.Draw(2);
    return;
  }
  st.Graph(2).visible = false;
  // A single pie gets the full width less 20. This comes before PlaceHint, which copies the width.
  g1.place.width = w.ClientWidth() - 20;
  g1.visible = true;
  PlaceHint(w, g1);
  w.Arrange();
  w.Draw(1);
}

void GraphChainMSpie(GraphContext& c) {
  Session& s = c.s;
  if (!CheckPieData(c)) return;
  s.run.ReportCode = "G1";
  GraphWindow& w = c.window();
  GraphWindowState& st = w.state;
  for (int n : {1, 2, 3}) st.Graph(n).visible = false;
  st.Graph(4).visible = true;
  // The old charts are wiped and hidden before the chain choice, so they are gone even if the user
  // then gives up.
  for (int n : {1, 2, 3}) st.Graph(n).Clear();
  w.Arrange();
  ChainList list = MakeChainList(s.model);
  ChainShares sh = MakeChainShares(s.model);
  CalcChnMSsel(s, c.ui, c.chooseChains, list, sh);
  if (s.run.AbortFlag) return;
  st.label1.clear();
  w.ShowMaximized();
  ChartArea& g4 = st.Graph(4);
  TakeOver(st, g4);
  g4.place = HalfPie(w);
  // The list ends with the Float entry that CalcChnMSsel adds, which becomes the last slice.
  FillPie(g4, list, sh.chMktShrBal, "Market Shares by Chain   " + FieldDateText(s));
  if (!IsTactics(s.run)) g4.place.width = w.ClientWidth() - 20;
  g4.visible = true;
  PlaceHint(w, g4);
  w.Arrange();
  w.Draw(4);
}

// ---------------------------------------------------------------------------------------------
// The decay curve

void GraphCurve(GraphContext& c) {
  Session& s = c.s;
  // checkLast reports only through AbortFlag, so a flag left by an earlier command has to go
  // first.
  s.run.AbortFlag = false;
  if (c.checkLast) c.checkLast();
  if (s.run.AbortFlag) return;
  s.run.ReportCode = "G7";
  GraphWindow& w = c.window();
  GraphWindowState& st = w.state;
  for (int n : {2, 3, 4}) st.Graph(n).visible = false;
  st.label1 = kCurveHint;
  w.ShowMaximized();
  const TwipRect& box = st.txtFacilPlace;
  // The hint starts 100 to the right of the entry box. It is up to ten box widths wide, cut to the
  // room left in the window and never below 0.
  const double left = box.left + box.width + 100;
  st.label1Place = {left, box.top, std::min(box.width * 10, std::max(w.ClientWidth() - left, 0.0)), box.height};
  ChartArea& g = st.Graph(1);
  g.Set(54, 2);
  // The chart begins 20 below the facility label and leaves 400 free at the bottom. A label at 100
  // with a height of 300 and a client height of 8000 give a top of 420 and a height of 7180.
  const double top = st.lblFacilPlace.top + st.lblFacilPlace.height + 20;
  g.place = {20, top, w.ClientWidth() - 40, std::max(w.ClientHeight() - top - 400, 0.0)};
  g.Set(59, 1);
  g.type = ChartType::Line;
  g.style = 0;
  g.textSize[0] = 150;
  g.title = "Pulling Power Over Distance   ";
  g.leftTitle = "Pulling Power";
  g.bottomTitle = "Distance";
  g.textSize[1] = -95;
  g.textSize[2] = 95;
  st.entryRowVisible = true;
  g.SetNumSeries(1);
  g.visible = true;
  g.Clear();
  // Series 1 exists but is empty after Clear, and this tells FacilEntry to fill it instead of
  // adding another.
  st.firstCurve = true;
  w.Arrange();
  w.Draw(1);
  // The window came to the front before its entry row showed: the box takes the focus now.
  w.FocusEntry();
}

CurveParamsResult ParseCurveParams(const Session& s, const std::string& text) {
  const VocabularyWords& words = s.run.Vocabulary;
  CurveParamsResult out;
  // A text that is no number and one that ParseFloat32 turns down both come back empty, so the
  // user reads the same "non numeric" message for either.
  auto number = [](std::string_view t) -> std::optional<float> {
    if (!IsNumber(t)) return std::nullopt;
    NumResult<float> r = ParseFloat32(t);
    if (!r.ok()) return std::nullopt;
    return r.value;
  };
  // The search starts at the second character, so a leading comma becomes part of the size text.
  // In "45000,90,50,2" the commas are found at 5, 8 and 11.
  const size_t first = text.size() > 1 ? text.find(',', 1) : std::string::npos;
  if (first == std::string::npos) return {std::nullopt, "Invalid format"};
  CurveParams p;
  if (auto v = number(std::string_view(text).substr(0, first)))
    p.size = *v;
  else
    return {std::nullopt, "non numeric size"};
  const size_t second = text.find(',', first + 1);
  // A comma directly after the previous one means an empty field, which is a fault of format and
  // not of the number.
  if (second == std::string::npos || second == first + 1) return {std::nullopt, "Invalid format"};
  if (auto v = number(std::string_view(text).substr(first + 1, second - first - 1)))
    p.image = *v;
  else
    return {std::nullopt, "non numeric " + words.ImageWordLower};
  const size_t third = text.find(',', second + 1);
  if (third == std::string::npos || third == second + 1) return {std::nullopt, "Invalid format"};
  if (auto v = number(std::string_view(text).substr(second + 1, third - second - 1)))
    p.curve = *v;
  else
    return {std::nullopt, "non numeric " + words.CurveWordLower};
  // The radius takes all the remaining text, so anything typed after a fourth comma is judged as
  // part of it.
  if (auto v = number(std::string_view(text).substr(third + 1)))
    p.radius = *v;
  else
    return {std::nullopt, "non numeric radius"};
  // A size or image of 0 would only draw a flat line. A typed radius of 0 is refused too, while a
  // facility's own radius of 0 is replaced in FacilEntry.
  if (p.size == 0 || p.image == 0 || p.curve == 0 || p.radius == 0) {
    return {std::nullopt,
            "Zero size, " + words.ImageWordLower + ", " + words.CurveWordLower + " or radius not allowed"};
  }
  // Each value as the facility column it stands for takes it, in that column's words.
  const std::string_view all(text);
  const std::pair<TacticValue, std::string_view> values[] = {
      {TacticValue::Size, all.substr(0, first)},
      {TacticValue::Image, all.substr(first + 1, second - first - 1)},
      {TacticValue::Curve, all.substr(second + 1, third - second - 1)},
      {TacticValue::Radius, all.substr(third + 1)}};
  // The values are tried in the order they were typed, and the first refusal supplies the message.
  for (const auto& [value, typed] : values)
    if (std::optional<std::string> no = TacticEntryRefusal(s, value, typed)) return {std::nullopt, std::move(*no)};
  out.params = p;
  return out;
}

std::vector<float> CurvePoints(float areaFactor, const CurveParams& p, int16_t maxDistance) {
  std::vector<float> points(100, 0.0f);
  // The pull is worked out once, as it does not depend on distance. An area factor of 1, size
  // 45000 and image 90 give 40500.
  const float pull = areaFactor * p.size * p.image / 100;
  for (int i = 1; i <= 100; ++i) {
    const float d = static_cast<float>(i) / 10;
    // The exponent grows with distance and curve and shrinks with radius. Curve 50 and radius 2 at
    // distance 1 give 200 / 200 = 1, so the point is 40500 / (2.718 + 1.2), about 10336.
    const float e = 4 * p.curve * d / (100 * p.radius);
    // Skipped points keep the 0 they were made with: those beyond maxDistance, so from 5.1 on when
    // it is 5, and those whose exponent is above 38 or not finite.
    if (!std::isfinite(e) || e > 38 || d > static_cast<float>(maxDistance)) continue;
    const float v = pull / (static_cast<float>(std::exp(static_cast<double>(e))) + 1.2f);
    points[static_cast<size_t>(i - 1)] = std::isfinite(v) ? v : 0.0f;
  }
  return points;
}

namespace {

void InvalidEntry(GraphContext& c, GraphWindow& w, const std::string& text) {
  // The untouched box holds one blank: it is named, not left as a hole at the head of the words.
  c.ui.MsgBox(EntryNamed(text, true) + " is not a valid facility id");
  // The box is emptied and takes the focus again, so the user can type the next id at once.
  w.state.txtFacil.clear();
  w.Arrange();
  w.FocusEntry();
}

}  // namespace

void FacilEntry(GraphContext& c, const std::string& text) {
  Session& s = c.s;
  GraphWindow& w = c.window();
  GraphWindowState& st = w.state;
  if (text.empty()) return;
  const std::optional<double> number = IsNumber(text) ? ParseNumber(text) : std::nullopt;
  if (!number) return InvalidEntry(c, w, text);
  CurveParams p;
  std::string legend;
  // Any number but 0 is looked up as a facility's map key; 0 asks for the four parameters instead.
  if (*number != 0) {
    const NumResult<int32_t> key = ParseMapKey(text);
    if (!key.ok()) return InvalidEntry(c, w, text);
    int found = 0;
    // The search ends at the first facility with the key, so on duplicates the lowest number wins.
    for (int f = 1; f <= s.model.Header.FacilityCount && found == 0; ++f) {
      if (s.model.Facilities[static_cast<size_t>(f)].MapKey == key.value) found = f;
    }
    if (found == 0) return InvalidEntry(c, w, text);
    const FacilityRec& r = s.model.Facilities[static_cast<size_t>(found)];
    p = {s.model.FacilitySize[static_cast<size_t>(found)], r.Image, r.Curve, r.Radius};
    legend = MapKeyText(r.MapKey) + " " + CutAtNul(r.Name.str());
  } else {
    const VocabularyWords& words = s.run.Vocabulary;
    const std::string prompt =
        "Enter size," + words.ImageWordLower + "," + words.CurveWordLower + ",radius.  Ex. 45000,90,50,2";
    // Asks again until the parameters pass. Leaving the prompt empty, cancelling it or declining
    // the retry returns before the chart is touched, so no empty series is left behind.
    for (;;) {
      const std::optional<std::string> answer = c.ui.InputBox(prompt, "Enter graph parameters");
      if (!answer || answer->empty()) return;
      CurveParamsResult parsed = ParseCurveParams(s, Trim(*answer));
      if (parsed.params) {
        p = *parsed.params;
        // The legend shows the answer as typed, though the parser was given it trimmed.
        legend = *answer;
        break;
      }
      c.ui.MsgBox(parsed.message);
      if (c.ui.MsgBox("Invalid parameter string ", MsgButtons::RetryCancel) != Answer::Retry) return;
    }
  }
  st.txtFacil.clear();
  ChartArea& g = st.Graph(1);
  // The first curve goes into the series GraphCurve made, and later ones each add a series, so
  // earlier curves stay on the chart for comparison.
  if (!st.firstCurve) g.SetNumSeries(g.numSeries + 1);
  st.firstCurve = false;
  g.thisSeries = g.numSeries;
  g.SetLegend(g.thisSeries, legend);
  g.SetNumPoints(100);
  // CurvePoints divides by the radius, so one that is missing or close to 0 is replaced by the
  // model's default before the call.
  if (p.radius < 0.01f) p.radius = s.model.Header.DefaultRadius;
  const std::vector<float> points = CurvePoints(s.model.Header.AreaFactor, p, s.run.MaxDistance);
  for (int i = 1; i <= 100; ++i) {
    // The positions run from 0.1 to 10.0 in steps of 0.1, the same distances CurvePoints works
    // with, so point i must keep its number in both.
    g.SetXPos(i, static_cast<float>(i) / 10);
    g.SetValue(i, points[static_cast<size_t>(i - 1)]);
  }
  g.axisLabels = {"0", "2", "4", "6", "8", "10"};
  g.visible = true;
  w.Arrange();
  w.Draw(1);
  w.FocusEntry();
}

}  // namespace tavri
