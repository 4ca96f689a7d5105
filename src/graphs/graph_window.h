// The graph window as the chart commands see it: four chart areas, the hint line and the decay
// curve's entry row, and what only the window itself can do (show itself, draw an area, print,
// write a picture file).
//
// The chart commands write the state and then ask the window to draw; the window's own commands
// (graph_window_commands.h) read ReportCode and ModelKind to find the chart on show.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "base/ui.h"
#include "graphs/chart_model.h"

namespace tavri {

// The graph window's menu bar: parent ("" for the bar), objectName and caption ("&" marks the
// access key), in menu order.
struct GraphMenuItem {
  std::string_view parent;
  std::string_view name;
  std::string_view caption;
};
inline constexpr std::array<GraphMenuItem, 13> kGraphMenuItems{{
    {"", "mnuFile", "&File"},
    {"mnuFile", "mnuFPrint", "&Print"},
    {"mnuFile", "mnuFSaveAs", "&SaveAs"},
    {"mnuFSaveAs", "mnuFSAMeta", "&Metafile"},
    {"mnuFSaveAs", "mnuFSAJpeg", "&JPeg File"},
    {"mnuFSaveAs", "mnuFSAPNG", "&PNG File"},
    {"mnuFSaveAs", "mnuFSABitmap", "&Bitmap"},
    {"mnuFile", "mnuFExit", "E&xit"},
    {"", "mnuEdit", "&Edit"},
    {"mnuEdit", "mnuEIncLabFnt", "&Increase Label Font Size"},
    {"mnuEdit", "mnuEDecLabFnt", "&Decrease Label Font Size"},
    {"mnuEdit", "mnuERotate", "&Rotate Bar Graph"},
    {"mnuEdit", "mnuEGrphStyle", "Graph &Style"},
}};

enum class PictureKind { Bitmap, Jpeg, Png, Metafile };

// A chart on a printed page: the whole printable area, or the rectangle given in twips from the
// page's printable top-left corner.
struct PrintedChart {
  int graph = 1;  // 1..4
  bool wholePage = true;
  TwipRect place;
};

struct GraphWindowState {
  // Graph1 main chart, Graph2 the second pie, Graph3 the growth chart, Graph4 the single pie.
  std::array<ChartArea, 4> graphs{ChartArea("Graph1"), ChartArea("Graph2"), ChartArea("Graph3"), ChartArea("Graph4")};
  std::string label1 = " ";
  TwipRect label1Place{100, 100, 6000, 400};
  bool entryRowVisible = false;  // lblFacil and txtFacil
  std::string txtFacil = " ";
  TwipRect lblFacilPlace{100, 60, 1000, 330};
  TwipRect txtFacilPlace{1200, 60, 1600, 330};
  bool firstCurve = false;

  GraphWindowState();
  ChartArea& Graph(int n) { return graphs[static_cast<size_t>(n - 1)]; }
  const ChartArea& Graph(int n) const { return graphs[static_cast<size_t>(n - 1)]; }
};

class GraphWindow {
 public:
  virtual ~GraphWindow() = default;
  GraphWindowState state;

  // Shown modeless and maximised; the client size below is then the maximised one.
  virtual void ShowMaximized() = 0;
  // The client area in twips.
  virtual double ClientWidth() const = 0;
  virtual double ClientHeight() const = 0;
  // The area's picture drawn again from its state (its draw command); also after placing.
  virtual void Redraw(int graph) = 0;
  // Every control placed and shown or hidden as the state says.
  virtual void Arrange() = 0;
  virtual void FocusEntry() = 0;
  // The printable area of the chosen printer's page, in twips (its scale left, top, width, height).
  virtual TwipRect PrintableArea(const PrintChoice& choice) = 0;
  // One page per list of charts, on the printer or PDF file chosen. False on any failure.
  virtual bool Print(const std::vector<std::vector<PrintedChart>>& pages, const PrintChoice& choice) = 0;
  // The area's picture written to the file; false when it could not be written.
  virtual bool WritePicture(int graph, const std::string& path, PictureKind kind) = 0;

  // The draw command: the model counts it, the window redraws.
  void Draw(int graph) {
    state.Graph(graph).Draw();
    Redraw(graph);
  }
};

}  // namespace tavri
