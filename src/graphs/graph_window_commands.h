// The graph window's own commands: Print, the four Save As commands, the label size, the bar
// rotation, the chart style and the click that pulls a pie slice out. Each acts on the chart on
// show, which ReportCode and ModelKind name when the command runs.
#pragma once

#include <string>
#include <vector>

#include "graphs/graph_window.h"

namespace tavri {

struct Session;
class Ui;

struct GraphWindowContext {
  Session& s;
  Ui& ui;
  GraphWindow& window;
};

// The chart areas on show (1..4): the growth chart for "G10", the single pie for "G1", both pies
// for "G2" in Tactics mode, else the main chart.
std::vector<int> ChartsOnShow(const Session& s);
// The one chart a picture is written from: as above, but the second pie for "G2" in Tactics mode.
int ChartToSave(const Session& s);

struct PictureFormat {
  PictureKind kind;
  const char* filter;
  const char* ext;
  const char* noExtension;     // the name has no "."
  const char* wrongExtension;  // the three characters after the first "." differ
};
const PictureFormat& PictureFormatOf(PictureKind kind);

// The message that refuses the name, or empty when the name may be written. Only the file part
// (after the last "/") counts: its first "." and the next three characters, lower-cased.
std::string CheckPictureName(const std::string& name, const PictureFormat& format);

// G2 in Tactics mode prints both pies on one page; the places from the printer's scale left,
// top, width and height (twips): the main pie first.
std::vector<PrintedChart> TacticsPiePage(const TwipRect& printable);

void MenuFPrint(GraphWindowContext& c);
void MenuFSaveAs(GraphWindowContext& c, PictureKind kind);
void MenuELabelSize(GraphWindowContext& c, bool increase);
void MenuERotate(GraphWindowContext& c);
void MenuEGrphStyle(GraphWindowContext& c);
// A click on slice `point` of a pie area: pulled out when in place, put back when out.
void PieSliceClick(GraphWindowContext& c, int graph, int point);

inline constexpr const char* kMissingFilename = "Missing filename - file not saved";
inline constexpr const char* kRotationMessage = " The rotation must be an integer between -90 and 90";
inline constexpr const char* kInvalidStyle = " Invalid graph style";
inline constexpr const char* kRightClick = " Right click for property changes";

}  // namespace tavri
