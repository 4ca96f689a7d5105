// A small market for the chain graphs and a graph window that records what the commands ask of it.
//
// The market is BuildWriterMarket's five facilities and four sectors: chains "Alpha", "alpha",
// "Beta", "" and "Gamma Grocers"; facility f has draw 80, observed volume 10,000 x f, size
// 1000 x f and image 100. The fixture sets the market totals and calculated volumes by hand.
#pragma once

#include <string>
#include <vector>

#include "graphs/chain_graphs.h"
#include "graphs/graph_window.h"
#include "session/session.h"
#include "support/scripted_ui.h"

namespace tavri {

class TestGraphWindow : public GraphWindow {
 public:
  int shows = 0;
  int arranges = 0;
  int focus = 0;
  std::vector<int> redraws;
  std::vector<std::vector<PrintedChart>> printed;
  PrintChoice printChoice;
  bool printOk = true;
  std::vector<std::pair<int, std::string>> written;
  bool writeOk = true;

  void ShowMaximized() override { ++shows; }
  double ClientWidth() const override { return 24000; }
  double ClientHeight() const override { return 14000; }
  void Redraw(int graph) override { redraws.push_back(graph); }
  void Arrange() override { ++arranges; }
  void FocusEntry() override { ++focus; }
  TwipRect PrintableArea(const PrintChoice&) override { return {0, 0, 11520, 15120}; }
  bool Print(const std::vector<std::vector<PrintedChart>>& pages, const PrintChoice& choice) override {
    printed = pages;
    printChoice = choice;
    return printOk;
  }
  bool WritePicture(int graph, const std::string& path, PictureKind) override {
    written.emplace_back(graph, path);
    return writeOk;
  }
};

struct GraphFixture {
  Session s;
  ScriptedUi ui;
  TestGraphWindow window;
  std::vector<std::string> chosen{"*"};
  int chainDialogs = 0;
  bool gatePasses = true;
  int gates = 0;
  int windowLoads = 0;

  // mode "Balance" or "Tactics"; vocabulary set 1 or 2.
  explicit GraphFixture(const std::string& mode = "Balance", int16_t vocabulary = 1);
  GraphContext Ctx();
};

}  // namespace tavri
