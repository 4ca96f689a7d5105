// The dirt-value analysis: every facility's sales per unit of size with a neutral image of 100
// (the dirt value, across) against what its operation adds (upwards), by chain (G8) or for the
// designated facilities (G9), and the chart that shows them.
//
// The image-100 pass changes the model only for its own length: the images are put back on every
// way out and the calculation is marked stale, so the next report recalculates with the real
// images. The chart data lives in Session::dirtValue; the window (FrmDirtValue) shows it through
// the DirtValueWindow port, and DrawDirtValue draws it for the screen, the printer and a BMP alike.
#pragma once

#include <functional>
#include <string>

#include "base/arrays.h"
#include "base/sheet_types.h"
#include "graphs/chain_aggregates.h"

namespace tavri {

struct Session;
struct DirtValueChart;
class Ui;
class WorkerPool;
class MapPicture;

inline constexpr const char* kNoFacilityVolumes = "There are no facility volumes - exit graphics";
inline constexpr const char* kDirtTitleChain = "Dirt Value Analysis by Chain";
inline constexpr const char* kDirtTitleFacility = "Dirt Value Analysis by Facility";
inline constexpr const char* kDirtPromptTitle = "Choose all facilities you want in the dirt value graph";
inline constexpr const char* kDirtPrompt =
    "Please designate all facilities (with an asterisk - *), a facility group (ex. FG1) or a group of facilities "
    "(ex. 2,6-9,My Chain Name,20,22-45)";
inline constexpr const char* kDirtCaption =
    "X Axis -  Sales Per SF with 100 Image           Y Axis - (Observed Sales Per SF) minus (Sales Per SF with 100 "
    "Image)";

// The dirt-value window as the commands see it.
class DirtValueWindow {
 public:
  virtual ~DirtValueWindow() = default;
  // Shows the window maximised with its picture laid out and cleared.
  virtual void Open() = 0;
  virtual void ShowColorChains(bool visible) = 0;
  // DrawDirtValue into the window's picture.
  virtual void Draw() = 0;
};

struct DirtValueContext {
  Session& s;
  Ui& ui;
  WorkerPool& pool;
  std::function<DirtValueWindow&()> window;  // loaded on first use
  ChainChooser chooseChains;
  std::function<void()> checkLast;  // may be empty
};

// The facility's volume grossed up to its whole business: 0 unless draw and volume are at least 1.
double ExplainedVolume(const Session& s, int facility);

// The chain colours of entries 1 to 10.
Rgb ChainColor(int entry);

// Every facility's point from the calculated volumes into PointX and PointY (sized already);
// returns the size total of the qualifying facilities and their explained volume in the total.
double DirtValuePoints(Session& s, double& explainedTotal);

// Computes every facility's point with image 100 into PointX and PointY, MarketAvgX, opens the
// window and fits the axes. True when no facility qualifies (after its message).
bool CalcDirtValue(DirtValueContext& c);
// The chart by chain over the caller's chain list: counts are the facilities per chain.
void DirtValueByChain(DirtValueContext& c, ChainList& list, Vec1<int16_t>& counts);
// Asks for the facilities and draws the chart by facility.
void DirtValueByFac(DirtValueContext& c);
// The legend chains of all facilities in order of first appearance and their colours.
void AssignChainColors(Session& s);

// G8 and G9 of the Graphics menu.
void GraphDirtValueChain(DirtValueContext& c);
void GraphDirtValueFac(DirtValueContext& c);

// whole(): half to even, as the axis limits keep whole numbers.
double WholeAxis(double v);
// Rounds the limits outwards to whole numbers and derives the margins.
void ApplyChartAxes(DirtValueChart& chart);
// The picture's scale for the chart: the frame with room for the titles and the axis words.
void SetChartScale(const DirtValueChart& chart, MapPicture& pic);
// The whole chart from the chart data; yield (may be empty) lets pending events run once.
void DrawDirtValue(DirtValueChart& chart, MapPicture& pic, const std::function<void()>& yield = {});

// The text the chart shows for point i.
const std::string& DirtLabelText(const DirtValueChart& chart, int i);

// Picture1's place in the window, twips.
struct DirtPictureLayout {
  double left = 0;
  double top = 0;
  double width = 0;
  double height = 0;
};
DirtPictureLayout DirtValuePictureLayout(double windowWidth, double windowHeight);

}  // namespace tavri
