// A session, ports and grids for the File-menu commands' tests, and model files written by the
// program's own writer.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/ui.h"
#include "grids/main_grids.h"
#include "mainwindow/grid_setups.h"
#include "mainwindow/model_commands.h"
#include "mainwindow/startup.h"
#include "model/lifestyle.h"
#include "model/model_file.h"
#include "model/redim_model.h"
#include "model/system_file.h"
#include "recording_port.h"
#include "session/session.h"
#include "support/model_builder.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"

namespace tavri {

// Tab, focus and mode colours, each call logged with the number of message boxes shown before it.
class RecordingView : public ModelWindowView {
 public:
  explicit RecordingView(const ScriptedUi& ui) : ui_(ui) {}
  void ShowTab(int tab) override { Log("tab " + std::to_string(tab)); }
  void FocusControl(std::string_view name) override { Log("focus " + std::string(name)); }
  void SetModeColours(Rgb b, Rgb t) override {
    button = b;
    tabs = t;
    ++colourCalls;
  }
  std::vector<std::string> calls;
  Rgb button{}, tabs{};
  int colourCalls = 0;

 private:
  void Log(const std::string& what) { calls.push_back(what + " after " + std::to_string(ui_.boxes.size()) + " boxes"); }
  const ScriptedUi& ui_;
};

struct ModelCommandFixture : ::testing::Test {
  TempDir dir;
  Session s;
  ScriptedUi ui;
  RecordingPort port;
  MainGrids grids;
  RecordingView view{ui};
  int commits = 0;
  bool failCommit = false;
  ModelCommandContext c{s,
                        ui,
                        port,
                        grids,
                        view,
                        [this] {
                          ++commits;
                          s.run.AbortFlag = failCommit;
                        },
                        {}};

  // The session as the start-up leaves it: system defaults, arrays sized from them, no model.
  void StartEmpty() {
    s.env.programFolder = dir.path();
    s.sys.SysHeader = DefaultSysHeader();
    s.sys.SysSettings = DefaultSysSettings();
    s.sys.SysFolder = dir.path();
    s.model.Header = s.sys.SysHeader;
    SetLifestyleDims(s.model.Lifestyle, s.model.Header);
    RedimModel(s);
    for (const GridStep& step : StartupGridSetUps()) step.run(s, grids, ui);
    s.model.ForecastCount = 4;
    s.run.GridEventsOn = true;
    ASSERT_TRUE(ui.boxes.empty());
  }

  // A model file of the small test market; tweak changes the model before it is written.
  std::string WriteModel(const std::string& name, const std::function<void(Session&)>& tweak = {},
                         const SmallModelSpec& spec = {}) {
    Session w;
    BuildSmallModel(w, spec);
    w.model.Header.LowImage = 1;
    w.model.Header.FitTolerance = 0.005f;
    if (tweak) tweak(w);
    ScriptedUi quiet;
    EXPECT_TRUE(WriteData(w, quiet, dir.File(name))) << (quiet.boxes.empty() ? "" : quiet.boxes[0].text);
    return dir.File(name);
  }

  bool Enabled(std::string_view item) const {
    auto it = port.enabled.find(RecordingPort::Key(kMainWindow, item));
    return it != port.enabled.end() && it->second;
  }
  bool Visible(std::string_view item) const {
    auto it = port.visible.find(RecordingPort::Key(kMainWindow, item));
    return it != port.visible.end() && it->second;
  }
};

}  // namespace tavri
