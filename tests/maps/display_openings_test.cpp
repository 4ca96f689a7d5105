/*
 * Runs the commands that open the group, override and crossover displays against a port that logs
 * the steps they ask for and can refuse them. The flag tests put MapState into known contrary
 * values, run a command, then compare the log and an eleven-flag snapshot with a table row. The
 * port points at the fixture's session and map state, because two of its steps run the real map
 * preparation on them. A last test calls that preparation directly and checks the chain colours it
 * leaves.
 */
#include "maps/display_openings.h"

#include <gtest/gtest.h>

#include "map_test_model.h"
#include "maps/chain_table.h"
#include "maps/map_state.h"
#include "maps/street_display.h"
#include "session/session.h"
#include "support/scripted_ui.h"

namespace tavri {
namespace {

// Records each call in order, so a row can prove which steps ran and where the command stopped.
// The three answers start as true, and a row turns one off to stop the command at that step. Both
// pointers must be set before a command reaches ShowGroupsMap or ShowOverDisplay, or has its
// dialogs refused.
class Port : public DisplayOpeningPort {
 public:
  bool PrepareDisplay() override {
    log.push_back("gate");
    return gateOk;
  }
  bool CheckLast() override {
    log.push_back("checklast");
    return checkLastOk;
  }
  void NormalPointer() override { log.push_back("pointer"); }
  void PrepareGroupsWindow(bool withMap) override { log.push_back(withMap ? "window+map" : "window"); }
  bool ChooseStreetLayers() override {
    log.push_back("dialogs");
    // Raised on a refusal but not lowered on success, so the false expected after accepted dialogs
    // has to come from DisplayGroups itself.
    if (!dialogsOk) maps->MapDialogCancelled = true;
    return dialogsOk;
  }
  void ShowGroupsMap() override {
    log.push_back("groups");
    // PrepareGroupsMap raises ShowSisterBarKeys and ends the zoom, so in the Groups rows those two
    // columns change just when the command gets this far.
    PrepareGroupsMap(s->model, *maps);
  }
  void ShowOverDisplay() override {
    log.push_back("overrides");
    PrepareOverDisplay(s->model, *maps);
  }
  void ShowCrossover() override { log.push_back("crossover"); }
  Session* s = nullptr;
  MapState* maps = nullptr;
  bool gateOk = true, checkLastOk = true, dialogsOk = true;
  std::vector<std::string> log;
};

// Every flag set to the opposite of what a command sets, so that a flag it leaves shows.
void Opposite(MapState& maps) {
  MapFlags& f = maps.Flags;
  f.SisBarsOn = f.FacMKOn = f.SecMKOn = f.BarriersOn = f.GridOn = false;
  f.WithMap = true;
  f.SectorSelectionMode = f.ThematicMode = true;
  f.ShowSisterBarKeys = false;
  maps.ZoomMode = true;
  maps.MapDialogCancelled = true;
}

// Copy of the flags at one moment. Rows fill it by position, so the order here, in Read and in
// PrintTo has to stay the same; swapping two bools would still compile.
struct Flags {
  bool SisBars, FacMK, SecMK, Barriers, Grid, WithMap, SectorSelection, Thematic, SisterBarKeys, Zoom, DialogCancelled;
  friend bool operator==(const Flags&, const Flags&) = default;
};

Flags Read(const MapState& maps) {
  const MapFlags& f = maps.Flags;
  return {f.SisBarsOn,
          f.FacMKOn,
          f.SecMKOn,
          f.BarriersOn,
          f.GridOn,
          f.WithMap,
          f.SectorSelectionMode,
          f.ThematicMode,
          f.ShowSisterBarKeys,
          maps.ZoomMode,
          maps.MapDialogCancelled};
}

// GoogleTest finds this by its name and prints the flags as letters in declaration order when a
// comparison fails: the plain Groups row reads TTTTTFFFTFT.
void PrintTo(const Flags& f, std::ostream* os) {
  for (bool b : {f.SisBars, f.FacMK, f.SecMK, f.Barriers, f.Grid, f.WithMap, f.SectorSelection, f.Thematic,
                 f.SisterBarKeys, f.Zoom, f.DialogCancelled})
    *os << (b ? 'T' : 'F');
}

struct DisplayOpeningsTest : ::testing::Test {
  DisplayOpeningsTest() {
    BuildMapModel(s, {{0, 0}, {3, 4}}, {{10, 0}, {5, 5}});
    // Latitude and longitude let the Groups with Map rows pass, since that command refuses planar
    // coordinates.
    s.model.Header.Coordinates = kCoordinatesLatLong;
    port.s = &s;
    port.maps = &maps;
  }
  Session s;
  MapState maps;
  ScriptedUi ui;
  Port port;
};

// The three commands' steps and their columns of the flag table, including the ways they stop.
TEST_F(DisplayOpeningsTest, CommandsSetTheirColumnOfFlags) {
  enum class Cmd { Groups, GroupsMap, Overrides, Crossover };
  struct Row {
    const char* name;
    Cmd cmd;
    bool gateOk, checkLastOk, dialogsOk;
    std::vector<std::string> steps;
    Flags flags;
  };
  // What Opposite leaves, in the order of Flags. The rows stopped by the gate or the commit expect
  // exactly this, so no flag may be changed before that step has agreed.
  constexpr Flags kUntouched{false, false, false, false, false, true, true, true, false, true, true};
  const std::vector<Row> rows{
      {"Groups",
       Cmd::Groups,
       true,
       true,
       true,
       {"gate", "window", "groups"},
       {true, true, true, true, true, false, false, false, true, false, true}},
      {"Groups, gate aborts", Cmd::Groups, false, true, true, {"gate", "pointer"}, kUntouched},
      // With the map: the last edit committed but no recalculation.
      {"Groups with Map",
       Cmd::GroupsMap,
       true,
       true,
       true,
       {"checklast", "window+map", "dialogs", "groups"},
       {true, true, true, true, true, true, false, false, true, false, false}},
      {"Groups with Map, commit aborts", Cmd::GroupsMap, true, false, true, {"checklast", "pointer"}, kUntouched},
      // A cancelled dialog leaves the flags it set.
      {"Groups with Map, dialog cancelled",
       Cmd::GroupsMap,
       true,
       true,
       false,
       {"checklast", "window+map", "dialogs"},
       {true, true, true, true, true, true, false, false, false, true, true}},
      {"Overrides",
       Cmd::Overrides,
       true,
       true,
       true,
       {"checklast", "overrides"},
       {true, true, true, true, true, false, false, false, true, false, true}},
      {"Overrides, commit aborts", Cmd::Overrides, true, false, true, {"checklast", "pointer"}, kUntouched},
      // Crossover leaves the model check to ShowCrossover, which also disarms the zoom.
      {"Crossover",
       Cmd::Crossover,
       true,
       true,
       true,
       {"gate", "crossover"},
       {true, false, false, false, false, true, false, false, false, true, true}},
      {"Crossover, gate aborts", Cmd::Crossover, false, true, true, {"gate", "pointer"}, kUntouched},
  };
  // Without an override the Overrides rows would end in kNoOverridesMessage before their first
  // step.
  s.model.Header.CurveOverrideCount = 1;
  for (const Row& r : rows) {
    Opposite(maps);
    port.log.clear();
    port.gateOk = r.gateOk;
    port.checkLastOk = r.checkLastOk;
    port.dialogsOk = r.dialogsOk;
    if (r.cmd == Cmd::Overrides)
      DisplayOverrides(s, maps, ui, port);
    else if (r.cmd == Cmd::Crossover)
      DisplayCrossover(maps, port);
    else
      DisplayGroups(s, maps, ui, port, r.cmd == Cmd::GroupsMap);
    EXPECT_EQ(port.log, r.steps) << r.name;
    EXPECT_EQ(Read(maps), r.flags) << r.name;
    EXPECT_TRUE(ui.TakeTexts().empty()) << r.name;
  }
}

// A count of zero sectors, facilities or overrides is refused before the port is called, hence the
// empty steps. The coordinates are looked at after the last edit is committed, so that row logs
// checklast and then pointer.
TEST_F(DisplayOpeningsTest, RefusalsWithTheirMessagesChangeNothing) {
  struct Row {
    const char* name;
    std::function<void()> arrange;
    std::function<void()> command;
    std::string message;
    std::vector<std::string> steps;
  };
  auto groups = [&] { DisplayGroups(s, maps, ui, port, false); };
  auto groupsMap = [&] { DisplayGroups(s, maps, ui, port, true); };
  auto overrides = [&] { DisplayOverrides(s, maps, ui, port); };
  const std::vector<Row> rows{
      {"Groups, no sectors", [&] { s.model.Header.SectorCount = 0; }, groups, kNoGroupDisplayMessage, {}},
      {"Groups with Map, no facilities",
       [&] { s.model.Header.FacilityCount = 0; },
       groupsMap,
       kNoGroupDisplayMessage,
       {}},
      {"Groups with Map, x,y",
       [&] { s.model.Header.Coordinates = kCoordinatesPlanar; },
       groupsMap,
       kLatLongNeededMessage,
       {"checklast", "pointer"}},
      {"Overrides, no sectors", [&] { s.model.Header.SectorCount = 0; }, overrides, kNoOverrideDisplayMessage, {}},
      {"Overrides, no overrides", [] {}, overrides, kNoOverridesMessage, {}},
  };
  for (const Row& r : rows) {
    // Rebuilt for each row, or the zero count set by the first row would make later ones stop for
    // the same reason.
    BuildMapModel(s, {{0, 0}, {3, 4}}, {{10, 0}, {5, 5}});
    s.model.Header.Coordinates = kCoordinatesLatLong;
    r.arrange();
    Opposite(maps);
    const Flags before = Read(maps);
    port.log.clear();
    ui.Answer(Answer::OK);
    r.command();
    EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{r.message}) << r.name;
    EXPECT_EQ(port.log, r.steps) << r.name;
    EXPECT_EQ(Read(maps), before) << r.name;
  }
}

TEST(DisplayPalettes, EachWindowColoursChainsWithItsOwnPalette) {
  Session s;
  // Chains of 2, 1, 3 facilities, then four more chains of two (F, the sixth chain, is the fifth
  // coloured one).
  const std::vector<std::string> chains{"A", "A", "B", "C", "C", "C", "D", "D", "E", "E", "F", "F", "G", "G"};
  std::vector<MapPoint> points(chains.size(), MapPoint{1, 1});
  BuildMapModel(s, points, {{0, 0}, {2, 2}});
  for (size_t i = 1; i <= chains.size(); ++i) s.model.FacilityTexts[i].Chain.set(chains[i - 1]);
  MapState maps;
  maps.ZoomMode = true;
  PrepareGroupsMap(s.model, maps);
  EXPECT_FALSE(maps.ZoomMode);
  EXPECT_TRUE(maps.Flags.ShowSisterBarKeys);
  const ChainTable& g = maps.Chains;
  EXPECT_EQ(g.ChainColor[1], (Rgb{0, 0, 255}));
  // B has a single facility, so it stays black and takes no palette entry. C is therefore the
  // second coloured chain.
  EXPECT_EQ(g.ChainColor[2], kRgbBlack);
  EXPECT_EQ(g.ChainColor[3], (Rgb{176, 112, 0}));
  EXPECT_EQ(g.ChainColor[6], (Rgb{0, 255, 0}));
  EXPECT_GE(g.FacChainIndx.size(), static_cast<size_t>(s.model.Header.MaxFacilities));
  PrepareOverDisplay(s.model, maps);
  // The two palettes differ at their second colour but agree at the fifth, so C changes and F
  // stays green.
  EXPECT_EQ(maps.Chains.ChainColor[3], (Rgb{0, 255, 255}));
  EXPECT_EQ(maps.Chains.ChainColor[6], (Rgb{0, 255, 0}));
}

}  // namespace
}  // namespace tavri
