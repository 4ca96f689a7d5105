/*
 * Drives the commands that switch the map between plain, selected, lifestyle and thematic sectors,
 * and the one that shows or hides closed facilities, and checks the mode flags, the info lines and
 * the number of redraws. A dialog is a function that the test installs in FakeDialogs; the command
 * runs it, and it changes the session and the map state as OK or Cancel would. Texts and answers
 * for prompts and messages are queued in ScriptedUi before the command that uses them.
 */
#include "maps/path_modes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

#include "base/file_helpers.h"
#include "base/number_format.h"
#include "map_test_model.h"
#include "maps/chain_table.h"
#include "maps/map_picture.h"
#include "maps/path_labels.h"
#include "maps/path_window.h"
#include "maps/sector_dialogs.h"
#include "maps/sector_fields.h"
#include "session/session.h"
#include "support/recording_canvas.h"
#include "support/scripted_ui.h"

namespace tavri {
namespace {

constexpr Rgb kGreen{0, 128, 0};
constexpr Rgb kGrey{150, 150, 150};

// A Show call runs the function a test has installed and returns when it does, as a modal dialog
// would. The defaults do nothing, so a dialog opened without one gets neither OK nor Cancel.
class FakeDialogs : public SectorDialogPort {
 public:
  void LoadSelSecFields() override {}
  void LoadThematicFields() override {}
  void ShowSelSec() override { selSec(); }
  void ShowThematic() override { thematic(); }
  void SelectLegendOn() override { ++legendOn; }
  std::function<void()> selSec = [] {};
  std::function<void()> thematic = [] {};
  int legendOn = 0;
};

// Kept apart from ::testing::Test so that the table test can build a new one for each run;
// PathModesTest joins the two for the other tests.
struct ModesFixture {
  ModesFixture() {
    BuildMapModel(s, {{10, 10}, {50, 50}, {90, 20}}, {{20, 80}, {60, 30}, {80, 70}});
    maps.View.Left = 0;
    maps.View.Top = 100;
    maps.View.Right = 100;
    maps.View.Bottom = 0;
    maps.MapWidth = 100;
    pic.Scale(0, 100, 100, 0);
    maps.Chains = BuildChainTable(s.model, kPathChainPalette);
    s.calc.FacilityVolume.resize(s.model.Facilities.size());
    modes.SetDialogs(&dialogs);
    w.SetRedrawTails(&labels);
  }
  // Takes the host's Background layers as one per redraw. The log is not emptied, so the count
  // adds up over a test.
  int Redraws() const {
    return static_cast<int>(std::count(host.layers.begin(), host.layers.end(), MapLayer::Background));
  }
  // Surveys of the facilities' keys naming the sectors' keys.
  void AddSurvey(int32_t facilityKey, std::vector<int32_t> sectorKeys) {
    Model& m = s.model;
    const auto n = static_cast<size_t>(m.Header.SurveyCount) + 1;
    // Surveys count from 1, so the new one goes at SurveyCount + 1 and lies after the earlier
    // ones, an order that the spotting test relies on.
    if (m.Surveys.size() < n) m.Surveys.resize(n);
    m.Header.SurveyCount = static_cast<int16_t>(n);
    m.Header.MaxSurveys = std::max<int16_t>(m.Header.MaxSurveys, static_cast<int16_t>(n));
    SurveyRec& sv = m.Surveys[n];
    sv = SurveyRec{};
    sv.FacilityKey = facilityKey;
    sv.RowCount = static_cast<int16_t>(sectorKeys.size());
    for (size_t r = 0; r < sectorKeys.size(); ++r) sv.Rows[r + 1].SectorKey = sectorKeys[r];
  }

  Session s;
  MapState maps;
  ScriptedUi ui;
  RecordingCanvas canvas{1000, 1000, 1};
  MapPicture pic{canvas};
  FakeMapHost host;
  PathWindow w{s, maps, ui, pic, host};
  PathLabels labels{s, maps, w, pic};
  FakeDialogs dialogs;
  PathDisplayModes modes{s, maps, ui, w, labels, pic};
};

struct PathModesTest : ::testing::Test, ModesFixture {};

TEST_F(PathModesTest, SectorModeAfterEachCommandAndOutcome) {
  using Flag = std::optional<bool>;  // nothing: unchanged
  struct Row {
    const char* name;
    std::function<void(ModesFixture&)> run;
    Flag selection, thematic, lifestyle;
    bool redraw;
  };
  auto selOk = [](ModesFixture& t) {
    t.dialogs.selSec = [&t] {
      // The value reaches the dialog code through this call, as SelSecOk has no parameter for it,
      // so it has to come first. The 3 is the comparison that the caption test shows as >.
      SelSecValueChanged(t.maps, t.ui, "100000");
      SelSecOk(t.s, t.maps, t.ui, kFieldPotential, 3);
    };
    t.modes.cmdShowSelSecClick();
  };
  auto selCancel = [](ModesFixture& t) {
    t.dialogs.selSec = [&t] { SelSecCancel(t.maps); };
    t.modes.cmdShowSelSecClick();
  };
  auto spotShown = [](ModesFixture& t) {
    t.AddSurvey(t.s.model.Facilities[1].MapKey, {t.s.model.Sectors[2].MapKey});
    t.ui.Input(MapKeyText(t.s.model.Facilities[1].MapKey));
    t.modes.cmdCorrSecClick();
  };
  auto spotNone = [](ModesFixture& t) {
    t.AddSurvey(t.s.model.Facilities[1].MapKey, {t.s.model.Sectors[2].MapKey});
    // No text stands for a cancelled prompt. The command still drops thematic mode, though the
    // selection stays as it was.
    t.ui.Input(std::nullopt);
    t.modes.cmdCorrSecClick();
  };
  auto lifeOn = [](ModesFixture& t) {
    t.s.model.Header.LifestyleScheme = 1;
    t.modes.cmdLifeClick();
  };
  auto lifeOff = [](ModesFixture& t) {
    t.s.model.Header.LifestyleScheme = 2;
    t.ui.Answer(Answer::OK);
    t.modes.cmdLifeClick();
  };
  auto themOk = [](ModesFixture& t) {
    t.dialogs.thematic = [&t] { ThematicOk(t.s, t.maps, t.ui, kFieldCurrentPop, {"400", "300", "200", "100"}); };
    t.modes.CmdThematicOnClick();
  };
  auto themCancel = [](ModesFixture& t) {
    t.dialogs.thematic = [&t] { ThematicCancel(t.maps); };
    t.modes.CmdThematicOnClick();
  };
  // An empty flag means the command leaves that mode alone. Cancelling either dialog still has
  // effects: the three modes end off and the map is redrawn once.
  const Row rows[] = {
      {"Show Selected Sectors, OK", selOk, true, false, false, true},
      {"Show Selected Sectors, Cancel", selCancel, false, false, false, true},
      {"Customer spotting, survey shown", spotShown, true, false, std::nullopt, true},
      {"Customer spotting, ended", spotNone, std::nullopt, false, std::nullopt, false},
      {"Life style Color, in use", lifeOn, false, false, true, true},
      {"Life style Color, off", lifeOff, std::nullopt, std::nullopt, std::nullopt, false},
      {"Thematic Off", [](ModesFixture& t) { t.modes.cmdThematicOffClick(); }, false, false, false, false},
      {"Show All Sectors", [](ModesFixture& t) { t.modes.cmdShowAllSecClick(); }, false, false, false, false},
      {"Life style Off", [](ModesFixture& t) { t.modes.cmdLifeOffClick(); }, false, false, false, false},
      {"Thematic Sector Nodes, OK", themOk, false, true, false, true},
      {"Thematic Sector Nodes, Cancel", themCancel, false, false, false, true},
  };
  for (const Row& r : rows) {
    // Both starting states are needed to tell a mode left unchanged from one set to the value it
    // had. The fixture is new each time, so surveys, queued answers and redraws do not carry over.
    for (bool before : {false, true}) {
      ModesFixture t;
      t.maps.Flags.SectorSelectionMode = t.maps.Flags.ThematicMode = t.maps.Flags.LifestyleMode = before;
      r.run(t);
      EXPECT_EQ(t.maps.Flags.SectorSelectionMode, r.selection.value_or(before)) << r.name << " " << before;
      EXPECT_EQ(t.maps.Flags.ThematicMode, r.thematic.value_or(before)) << r.name << " " << before;
      EXPECT_EQ(t.maps.Flags.LifestyleMode, r.lifestyle.value_or(before)) << r.name << " " << before;
      EXPECT_EQ(t.Redraws(), r.redraw ? 1 : 0) << r.name << " " << before;
      // None of them arms or clears a mouse mode.
      EXPECT_FALSE(t.w.Armed(DPMode::Zoom));
    }
  }
}

TEST_F(PathModesTest, ShowSelectedSectorsCaptionsTheCondition) {
  w.controls.lblInfo = {"Facility 1", "Sector 2", "d"};
  s.model.Sectors[1].CurrentPop = 1000;
  s.model.Sectors[1].Pce = 200;
  dialogs.selSec = [&] {
    SelSecValueChanged(maps, ui, "100000");
    SelSecOk(s, maps, ui, kFieldPotential, 3);
  };
  modes.cmdShowSelSecClick();
  EXPECT_EQ(w.controls.lblInfo[2], "Potential $ > 100000");
  EXPECT_EQ(w.controls.lblInfo[0], "");
  EXPECT_EQ(w.controls.lblInfo[1], "");
  // OK wrote the condition on the third line and emptied the two above it; Cancel empties the
  // third and leaves the others, so one of them is filled again to see that.
  dialogs.selSec = [&] { SelSecCancel(maps); };
  w.controls.lblInfo[1] = "Sector 2";
  modes.cmdShowSelSecClick();
  EXPECT_EQ(w.controls.lblInfo[2], "");
  EXPECT_EQ(w.controls.lblInfo[1], "Sector 2");
}

TEST_F(PathModesTest, CustomerSpottingAsksUntilASurveyMarksASector) {
  // No survey at all.
  ui.Answer(Answer::OK);
  modes.cmdCorrSecClick();
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{"There is no customer survey data"});

  // Keys are held in hundredths: 1250 is typed as 12.5 and 1300 as 13.
  s.model.Facilities[2].MapKey = 1250;
  s.model.Facilities[3].MapKey = 1300;
  AddSurvey(1250, {999999});  // names no sector: skipped
  AddSurvey(1300, {999998});  // names no sector either
  AddSurvey(1250, {s.model.Sectors[3].MapKey, s.model.Sectors[2].MapKey});
  // Survey 4 would mark sector 1, but the search for 1250 ends at survey 3, the first that names a
  // known sector; the stale 5 in sector 1's flag must turn to 0.
  AddSurvey(1250, {s.model.Sectors[1].MapKey});
  s.model.SectorShowFlags[1] = 5;
  w.controls.lblInfo = {"a", "b", "c"};
  maps.Flags.ThematicMode = true;
  // Five entries for one command. The first is no number, 7 belongs to no facility, 99999999999
  // times a hundred is beyond a 32 bit key and is reported as not found, 13 has a survey that
  // names no known sector, and 12.5 succeeds.
  ui.Input("x1");
  ui.Answer(Answer::Retry);
  ui.Input("7");
  ui.Answer(Answer::Retry);
  ui.Input("99999999999");
  ui.Answer(Answer::Retry);
  ui.Input("13");
  ui.Answer(Answer::Retry);
  ui.Input("12.5");
  modes.cmdCorrSecClick();
  const auto& prompts = ui.prompts;
  ASSERT_EQ(prompts.size(), 5u);
  EXPECT_EQ(prompts[0].prompt, "For which facility?  (please put in the facility map key)");
  EXPECT_EQ(prompts[0].title, "Market Shares By Distance");
  EXPECT_EQ(prompts[0].defaultText, "");
  // One box is left in the log from the first command, which TakeTexts does not remove, so the
  // four retries start at index 1.
  ASSERT_EQ(ui.boxes.size(), 5u);
  const std::vector<LoggedBox> boxes(ui.boxes.begin() + 1, ui.boxes.end());
  EXPECT_EQ(boxes[0].text, " The facility map key must be a number");
  EXPECT_EQ(boxes[0].buttons, MsgButtons::RetryCancel);
  EXPECT_EQ(boxes[1].text, "7 cannot be found");
  EXPECT_EQ(boxes[2].text, "99999999999 cannot be found");
  EXPECT_EQ(boxes[3].text, "13 does not have customer survey data.");
  // 12.5 is key 1250: its first survey names nothing, its second marks sectors 2 and 3.
  EXPECT_EQ(w.CurSurvey, 3);
  EXPECT_EQ(s.model.SectorShowFlags[1], 0);
  EXPECT_EQ(s.model.SectorShowFlags[2], -1);
  EXPECT_EQ(s.model.SectorShowFlags[3], -1);
  EXPECT_TRUE(maps.Flags.SectorSelectionMode);
  EXPECT_FALSE(maps.Flags.ThematicMode);
  EXPECT_EQ(w.controls.lblInfo[2], "Customer survey for facility" + FmtMapKey(1250));
  EXPECT_EQ(w.controls.lblInfo[0], "");
  EXPECT_EQ(Redraws(), 1);

  // Cancel on a message ends it; the lines stay empty and nothing is redrawn.
  ui.Input("abc");
  ui.Answer(Answer::Cancel);
  modes.cmdCorrSecClick();
  EXPECT_EQ(Redraws(), 1);
  EXPECT_EQ(w.CurSurvey, 0);
  EXPECT_EQ(w.controls.lblInfo[2], "");
}

TEST_F(PathModesTest, LifestyleColourRefusedWhileLifestyleIsOff) {
  // Schemes 0 and 2 are refused, while 1 in the table above and 3 below are accepted.
  for (int16_t scheme : {0, 2}) {
    s.model.Header.LifestyleScheme = scheme;
    ui.Answer(Answer::OK);
    modes.cmdLifeClick();
    EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{"Lifestyle is turned off - see the project info tab"});
  }
  // In use: the map redrawn, then the sector labels but not the facility labels.
  s.model.Header.LifestyleScheme = 3;
  // Option 5 is the name for a facility and the current population for a sector, so the recorded
  // texts show which kind was printed.
  w.FacLabelOption = 5;
  w.SecLabelOption = 5;
  canvas.calls.clear();
  modes.cmdLifeClick();
  EXPECT_TRUE(maps.Flags.LifestyleMode);
  const auto texts = canvas.Texts();
  EXPECT_EQ(std::count(texts.begin(), texts.end(), s.model.Facilities[1].Name.str()), 0);
  EXPECT_EQ(
      std::count(texts.begin(), texts.end(), FormatPicture(static_cast<double>(s.model.Sectors[2].CurrentPop), "#")),
      1);
}

TEST_F(PathModesTest, PlainSectorsArePaintedOverWithoutARedraw) {
  maps.Flags.ThematicMode = true;
  // Keys and a label option are both on, so the two commands can be told apart by what they print:
  // Thematic Off gives the three keys without labels, and Life style Off, with the keys turned off
  // first, the three labels.
  maps.Flags.SecMKOn = true;
  w.controls.lblInfo[2] = "Customer survey for facility1";
  w.SecLabelOption = 5;
  canvas.calls.clear();
  modes.cmdThematicOffClick();
  EXPECT_EQ(Redraws(), 0);
  EXPECT_EQ(w.controls.lblInfo[2], "");
  const auto circles = canvas.Calls(CanvasOp::Circle);
  ASSERT_EQ(circles.size(), 3u);
  for (const CanvasCall& c : circles) {
    EXPECT_EQ(c.colour, kGreen);
    EXPECT_EQ(c.fillColour, kGreen);
    EXPECT_EQ(c.fillStyle, FillStyle::Solid);
  }
  // The keys beside them; no labels again but for Life style Off.
  EXPECT_EQ(canvas.Texts(),
            (std::vector<std::string>{MapKeyText(s.model.Sectors[1].MapKey), MapKeyText(s.model.Sectors[2].MapKey),
                                      MapKeyText(s.model.Sectors[3].MapKey)}));
  canvas.calls.clear();
  maps.Flags.SecMKOn = false;
  modes.cmdLifeOffClick();
  EXPECT_EQ(canvas.Texts().size(), 3u);  // the labels only
  EXPECT_EQ(canvas.Texts()[0], FormatPicture(static_cast<double>(s.model.Sectors[1].CurrentPop), "#"));
}

TEST_F(PathModesTest, ShowClosedDrawsGreySquaresAndHideClosedRedrawsWithLabels) {
  s.model.ClosedFlag[2] = true;
  // The click goes by the caption: "Show Closed" shows, while "Show closed" at the end of the
  // test, differing in the case of one letter, hides.
  w.controls.cmdShowClosedFacils = "Show Closed";
  // A mode other than Copy, to see that the square is drawn in Copy and the old mode is put back
  // afterwards.
  pic.SetDrawMode(DrawMode::NotXor);
  modes.cmdShowClosedFacilsClick();
  EXPECT_EQ(w.controls.cmdShowClosedFacils, "Hide Closed");
  EXPECT_TRUE(maps.Flags.ShowClosedFacils);
  EXPECT_EQ(Redraws(), 0);
  EXPECT_EQ(pic.Mode(), DrawMode::NotXor);
  const auto boxes = canvas.Calls(CanvasOp::Box);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].fillColour, kGrey);
  EXPECT_EQ(boxes[0].mode, DrawMode::Copy);
  const CanvasCall* key = canvas.FindText(MapKeyText(s.model.Facilities[2].MapKey));
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(key->colour, kGrey);

  w.FacLabelOption = 5;
  w.SecLabelOption = 4;
  canvas.calls.clear();
  modes.cmdShowClosedFacilsClick();
  EXPECT_EQ(w.controls.cmdShowClosedFacils, "Show Closed");
  EXPECT_FALSE(maps.Flags.ShowClosedFacils);
  EXPECT_EQ(Redraws(), 1);
  EXPECT_NE(canvas.FindText(s.model.Facilities[1].Name.str()), nullptr);
  EXPECT_EQ(canvas.FindText(s.model.Facilities[2].Name.str()), nullptr);
  // The design caption counts as "hide".
  w.controls.cmdShowClosedFacils = "Show closed";
  maps.Flags.ShowClosedFacils = true;
  modes.cmdShowClosedFacilsClick();
  EXPECT_EQ(w.controls.cmdShowClosedFacils, "Show Closed");
  EXPECT_EQ(Redraws(), 2);
}

}  // namespace
}  // namespace tavri
