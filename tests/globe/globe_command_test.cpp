/*
 * Checks the command that writes a globe page for the current market and shows it in a window.
 * DisplayGE runs against a fake host and window, which record what was loaded, opened and shown,
 * while the page itself is really written to a temporary folder and read back. The tests follow
 * the page from its location and contents to the window, and cover a market without extent, a page
 * that cannot be written and a page that is missing on loading.
 */
#include "globe/globe_command.h"

#include <gtest/gtest.h>

#include "globe/globe_page.h"
#include "globe_fixture.h"
#include "base/settings_store.h"
#include "maps/full_view.h"
#include "maps/map_state.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"
#include "support/text_golden.h"

namespace tavri {
namespace {

// Shows nothing; it keeps the pages it was sent to, in order, and counts how often it was shown.
class FakeGlobeWindow : public GlobeWindow {
 public:
  void Navigate(const std::string& page) override { navigated.push_back(page); }
  void ShowMaximized() override { ++shown; }
  std::vector<std::string> navigated;
  int shown = 0;
};

class FakeGlobeHost : public GlobeHost {
 public:
  explicit FakeGlobeHost(std::string temp) : temp_(std::move(temp)) {}
  std::pair<int, int> MainWindowSizePx() const override { return {1600, 1000}; }
  // Null until LoadGlobeWindow has been called, which is how the command can tell whether a window
  // is open already. The host owns the window, and the pointers it hands out are good only until
  // the next load replaces it.
  GlobeWindow* LoadedGlobeWindow() override { return window.get(); }
  GlobeWindow* LoadGlobeWindow() override {
    ++loads;
    window = std::make_unique<FakeGlobeWindow>();
    return window.get();
  }
  std::string TempFolder() const override { return temp_; }
  std::unique_ptr<FakeGlobeWindow> window;
  int loads = 0;

 private:
  std::string temp_;
};

struct GlobeCommand : ::testing::Test {
  // The folder is declared before the host and so exists by the time its path is passed on. Keep
  // that order of members.
  GlobeCommand() : host(dir.path()) {
    BuildGlobeModel(s);
    // The base path is a folder plus the start of a file name, to which the command adds its own
    // ending: Mkt becomes MktGEtemp.html.
    s.run.ModelBasePath = dir.File("Mkt");
    settings.SaveSetting(kGlobeKeyApp, kGlobeKeySection, kGlobeKeyName, "ABCDEFGHJK12345");
  }
  void Run() { DisplayGE(s, globe, ui, settings, host); }
  std::string Written() const { return dir.Read("MktGEtemp.html"); }

  TempDir dir;
  Session s;
  GlobeState globe;
  ScriptedUi ui;
  MemorySettings settings;
  FakeGlobeHost host;
};

TEST_F(GlobeCommand, WritesThePageBesideTheModelAndShowsItMaximised) {
  Run();
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_EQ(globe.GlobePage, dir.File("MktGEtemp.html"));
  const std::string page = Written();
  EXPECT_NE(page.find("jsapi?key=ABCDEFGHJK12345"), std::string::npos);
  // The content is 50 narrower and 150 lower than the host's main window of 1600 by 1000.
  EXPECT_NE(page.find("<div id=\"content\" style=\"width: 1550px; height: 850px;\">"), std::string::npos);
  ASSERT_TRUE(host.window);
  EXPECT_EQ(host.window->navigated, std::vector<std::string>{globe.GlobePage});
  EXPECT_EQ(host.window->shown, 1);
  EXPECT_EQ(s.maps.Chains.ChainCount, 2);
  // The centre is the middle of FindMapBound's box.
  ModelBounds b;
  Notices notices;
  // Taken without a test for an empty result, which relies on the fixture's locations not all
  // being at one point.
  const MapBox box = *FindMapBound(s.model, b, notices);
  EXPECT_NE(page.find("la.set(" + GlobeCoordinate((box.Top + box.Bottom) / 2) + ", " +
                      GlobeCoordinate((box.Right + box.Left) / 2) + ", 0, ge.ALTITUDE_RELATIVE_TO_GROUND"),
            std::string::npos);
}

TEST_F(GlobeCommand, EveryRunShowsThePageJustWrittenAlsoInAnOpenWindow) {
  Run();
  s.model.Facilities[1].Name.set("Renamed");
  Run();
  // The second run finds the window open and loads no other, but it still sends it to the page
  // again, so the new name can appear.
  EXPECT_EQ(host.loads, 1);
  EXPECT_EQ(host.window->navigated.size(), 2u);
  EXPECT_EQ(host.window->shown, 2);
  EXPECT_NE(Written().find("Renamed"), std::string::npos);
}

TEST_F(GlobeCommand, AllLocationsAtOnePointGiveTheMessageThenAPageAtZeroZero) {
  // With these facilities and sectors all at one point the map has no extent. The page then
  // centres on 0, 0 and not on the shared point.
  for (size_t f = 1; f <= 3; ++f) s.model.Facilities[f].X = 10, s.model.Facilities[f].Y = 20;
  for (size_t k = 1; k <= 2; ++k) s.model.Sectors[k].X = 10, s.model.Sectors[k].Y = 20;
  ui.Answer(Answer::OK);
  Run();
  EXPECT_EQ(ui.Texts(), std::vector<std::string>{kNoLocationMessage});
  EXPECT_NE(Written().find("      la.set(0, 0, 0, ge.ALTITUDE_RELATIVE_TO_GROUND, 0, 0, 10000);\r\n"),
            std::string::npos);
  EXPECT_EQ(host.window->shown, 1);
}

TEST_F(GlobeCommand, APageThatCannotBeWrittenIsReportedAndNothingIsShown) {
  // The folder does not exist, so writing fails. The message ends with the full path, and the
  // window is not even loaded.
  s.run.ModelBasePath = dir.File("missing/Mkt");
  ui.Answer(Answer::OK);
  Run();
  EXPECT_EQ(ui.Texts(), std::vector<std::string>{kGlobePageNotWritten + dir.File("missing/MktGEtemp.html")});
  EXPECT_FALSE(host.window);
}

TEST_F(GlobeCommand, WithoutModelPathOrDefaultFolderThePageGoesToTheTemporaryFolder) {
  s.run.ModelBasePath.clear();
  // A default folder of blanks counts as none, which leaves the host's temporary folder. With no
  // base path the file name is the bare ending.
  s.sys.SysSettings.DefaultFilePath.set("   ");
  Run();
  EXPECT_EQ(globe.GlobePage, dir.File("GEtemp.html"));
  EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(GlobeCommand, TheWindowsLoadReportsAMissingPage) {
  ui.Answer(Answer::OK);
  EXPECT_FALSE(GlobeWindowLoad(dir.File("gone.html"), ui));
  EXPECT_EQ(ui.Texts(), std::vector<std::string>{std::string(kGlobeLaunchFailed) + "53"});
  dir.Write("here.html", "x");
  // Once the file exists, loading succeeds, whatever its content.
  EXPECT_TRUE(GlobeWindowLoad(dir.File("here.html"), ui));
}

}  // namespace
}  // namespace tavri
