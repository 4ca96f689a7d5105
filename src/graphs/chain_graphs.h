// The Graphics menu's chain graphs (G1 to G6) and the decay curve (G7): each passes its gates,
// asks its parameters, sets ReportCode and fills the graph window's chart areas.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "graphs/chain_aggregates.h"
#include "graphs/chart_model.h"

namespace tavri {

struct Session;
class Ui;
class GraphWindow;
struct GraphWindowState;
struct VocabularyWords;

struct GraphContext {
  Session& s;
  Ui& ui;
  // The graph window, loaded (hidden) on first use.
  std::function<GraphWindow&()> window;
  // The display gate with the window's refresh of the computed columns: false when AbortFlag
  // stops the command. May be empty (nothing to recalculate).
  std::function<bool()> prepareDisplay;
  ChainChooser chooseChains;
  // Commits the last edit of the control with the focus; may be empty.
  std::function<void()> checkLast;
  // The report preamble (the growth chart's gate): false when the command must stop. May be
  // empty (nothing to commit or recalculate).
  std::function<bool()> prepareReport{};
};

inline constexpr const char* kNoFacilitiesForGraph = "There must be facilities and sectors for this graph.";
inline constexpr const char* kNoFacilitiesForPie = "There must be facilities and sectors to display this graph";
inline constexpr const char* kNoPotential = "This report is not possible without market potential.";
inline constexpr const char* kPieHint = " Click on any pie slice to explode it.";
inline constexpr const char* kCurveHint = " Enter facility 0 to specify parameters.";

// Shared by the graph commands. The display gate: false, with AbortFlag set, when it stops the
// command.
bool GraphDisplayGate(GraphContext& c);
// A chart taking the main area from whatever chart had it: the decay curve's axis titles, legends
// and entry row go.
void TakeOver(GraphWindowState& st, ChartArea& g);
// A pie of the window's left half, 1000 twips down, square as far as the window's height allows.
TwipRect HalfPie(const GraphWindow& w);
// " Click on any pie slice to explode it." halfway above the pie.
void PlaceHint(GraphWindow& w, const ChartArea& beside);
// Every slice back to the chart's own colour.
void ResetSliceColours(ChartArea& g);
// A one-series pie of points slices whose clicks explode them, its slices in the chart's own
// colours, titled title; the caller gives the values and labels.
void StartPie(ChartArea& g, int points, const std::string& title);

// "6/2009": the field month counts from 0, the market month from 1; nothing is padded.
std::string FieldDateText(const Session& s);
std::string MarketDateText(const Session& s);

void GraphChainMSpie(GraphContext& c);   // G1
void GraphFVPie(GraphContext& c);        // G2
void GraphChainMSbar(GraphContext& c);   // G3
void GraphImageBar(GraphContext& c);     // G4
void GraphVolPer(GraphContext& c);       // G5
void GraphFacilRatBar(GraphContext& c);  // G6
void GraphCurve(GraphContext& c);        // G7: the empty chart and the entry row

// Enter or Tab in txtFacil: a facility's map key, or 0 to type the four parameters.
void FacilEntry(GraphContext& c, const std::string& text);

struct CurveParams {
  float size = 0;
  float image = 0;
  float curve = 0;
  float radius = 0;
};
struct CurveParamsResult {
  std::optional<CurveParams> params;
  std::string message;  // why the text was refused
};
// "size,image,curve,radius"; the messages name the vocabulary's image and curve words. Each value
// is then held to the rule of the facility column it stands for (TacticEntryRefusal).
CurveParamsResult ParseCurveParams(const Session& s, const std::string& text);

// The decay curve's 100 points at distances 0.1 to 10.0: 0 where the exponent exceeds 38, where
// it is no number, or beyond the pull cut-off.
std::vector<float> CurvePoints(float areaFactor, const CurveParams& p, int16_t maxDistance);

}  // namespace tavri
