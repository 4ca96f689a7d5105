/*
 * Exercises the map edits of the path window: barriers with their crosspoints and weights, moving,
 * adding and changing facilities and sectors, and renumbering facilities. A command click arms a
 * mode in the window, a later press, drag or click carries the edit out, and the tests then look
 * at the model, the grids, the calculated flags and the recorded drawing. Message answers, typed
 * weights and barrier picks are queued before the gesture that asks for them. The steps of one
 * test share model, window and grids, so their order matters.
 */
#include "maps/path_edits.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>

#include "base/number_format.h"
#include "base/sheet.h"
#include "calc/geometry.h"
#include "grids/barrier_grid.h"
#include "grids/facility_grid.h"
#include "grids/input_grids.h"
#include "grids/main_grids.h"
#include "grids/override_grid.h"
#include "grids/sector_grid.h"
#include "grids/sister_grid.h"
#include "map_test_model.h"
#include "maps/chain_table.h"
#include "maps/map_picture.h"
#include "session/session.h"
#include "support/recording_canvas.h"
#include "support/scripted_ui.h"
#include "support/sheet_dump.h"

namespace tavri {
namespace {

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kRed{255, 0, 0};

// A cell without a number reads as -999, which none of the tests expects, so it fails the
// comparison instead of the access.
double Num(const Sheet& g, int c, int r) { return g.Number(c, r).value_or(-999); }

class Tabs : public GridTabs {
 public:
  void ShowTab(int tab) override { shown.push_back(tab); }
  int ShownTab() const override { return shown.empty() ? 0 : shown.back(); }
  std::vector<int> shown;
};

class Tails : public PathRedrawTails {
 public:
  void ShowFacInfo(int option) override { calls.push_back("fac" + std::to_string(option)); }
  void ShowSecInfo(int option) override { calls.push_back("sec" + std::to_string(option)); }
  std::vector<std::string> calls;
};

// The two dialogs: the picker answers from a queue; the change dialog paints, lets the test type
// and presses Change (or Cancel when no typing is given).
class Dialogs : public PathEditDialogs {
 public:
  Dialogs(Session& s, Ui& ui) : s_(s), ui_(ui) {}
  // The queue must hold a pick before a command that opens the picker, because front on an empty
  // deque is undefined. 0 stands for a cancelled picker.
  int16_t PickBarrier(BarrierPickUse use) override {
    uses.push_back(use);
    const int16_t r = picks.front();
    picks.pop_front();
    return r;
  }
  // The copy is kept after painting and before typing, so shown holds the values the dialog opened
  // with. Without a type function the dialog counts as cancelled; with one, the result of Change
  // is passed back, false for a refused value.
  bool ChangeFacSec(ChgFacSecDialog& d, int16_t fac, int16_t sec) override {
    ChgFacSecPaint(s_, fac, sec, d);
    shown.push_back(d);
    if (!type) return false;
    type(d);
    return ChgFacSecChange(s_, fac, sec, d, ui_);
  }
  std::deque<int16_t> picks;
  std::vector<BarrierPickUse> uses;
  std::vector<ChgFacSecDialog> shown;
  std::function<void(ChgFacSecDialog&)> type;

 private:
  Session& s_;
  Ui& ui_;
};

struct PathEditsTest : ::testing::Test {
  PathEditsTest() { Build({{0, 0}, {3, 4}, {8, 8}}, {{10, 0}, {5, 5}, {2, 2}}); }
  // Can be called again by a test that needs other positions: model, view, chains and grids are
  // built afresh from the points. The grids are set up before they are loaded.
  void Build(const std::vector<MapPoint>& facilities, const std::vector<MapPoint>& sectors,
             std::optional<int> spareRows = {}) {
    BuildMapModel(s, facilities, sectors, spareRows);
    s.model.Header.MaxBarriers = 6;
    s.model.Barriers.resize(6);
    Notices notices;
    SetFullView(s.model, maps, notices);
    pic.Scale(maps.View.Left, maps.View.Top, maps.View.Right, maps.View.Bottom);
    maps.Chains = BuildChainTable(s.model, kPathChainPalette);
    SetUpRecordGrids(s, grids);
    SetUpBarGrid(s, grids.spbarr);
    SetUpSisGrid(grids.spSister);
    SetUpOvrGrids(s, grids.spImgOvr, grids.spCurOvr, grids.spRadOvr);
    LoadFacGrid(s, grids.spfacil1, "Reg");
    LoadSecGrid(s, grids.spsector1, "Reg");
    w.SetEditTools(&e);
    w.SetRedrawTails(&tails);
    // The last link is how the edits ask for the window to be left; here it just counts the
    // requests.
    e.SetLinks({&grids, &tabs, &dialogs, [this] { ++exits; }});
  }
  // Sends press, two moves and release but no click event, so handlers of the click are not
  // reached. The move halfway makes the rubber line be drawn more than once.
  void Drag(double x1, double y1, double x2, double y2) {
    w.Press(x1, y1, true);
    w.Move((x1 + x2) / 2, (y1 + y2) / 2, true);
    w.Move(x2, y2, true);
    w.Release(x2, y2, true);
  }
  // A mouse click without movement as the window receives it: press, release, then click. Some
  // modes act on the press or release and others on the click, so all three are sent.
  void Click(double x, double y) {
    w.Press(x, y, true);
    w.Release(x, y, true);
    w.Click(x, y);
  }
  std::vector<CanvasCall> Lines(Rgb colour) const {
    std::vector<CanvasCall> out;
    for (const CanvasCall& c : canvas.Calls(CanvasOp::Line))
      if (c.colour == colour) out.push_back(c);
    return out;
  }
  // Turns the calculated flags one way and the edited flags the other, so after Flags(true) an
  // edit that clears the first or sets the second is visible.
  void Flags(bool on) {
    s.calc.DistancesCalculated = s.calc.PullCalculated = s.calc.MarketCalculated = on;
    w.BarriersEdited = s.run.BarriersMapEdited = !on;
  }
  BarrierRec& Bar(size_t b) { return s.model.Barriers[b]; }

  Session s;
  MapState maps;
  ScriptedUi ui;
  RecordingCanvas canvas{1000, 1000, 1};
  MapPicture pic{canvas};
  FakeMapHost host;
  PathWindow w{s, maps, ui, pic, host};
  PathEdits e{w, s, maps, ui, pic};
  MainGrids grids;
  Tabs tabs;
  Dialogs dialogs{s, ui};
  Tails tails;
  int exits = 0;
};

// ---- Barriers

TEST_F(PathEditsTest, AddBarrierKeysFollowTheLargestKeyAndTheDragStoresTheRecord) {
  struct Row {
    std::vector<int32_t> keys;
    int32_t next;
  };
  // The new key is the largest in use plus 100, or 100 in an empty table: 100, 500 and 200 give
  // 600, though 500 is not the last.
  for (const Row& r : {Row{{}, 100}, Row{{100, 500, 200}, 600}, Row{{700}, 800}}) {
    s.model.Header.BarrierCount = 0;
    for (int32_t k : r.keys) AddBarrier(s, k, 1, 1, 2, 2);
    Flags(true);
    e.cmdAddBarClick();
    EXPECT_TRUE(s.run.BarriersMapEdited);
    canvas.calls.clear();
    Drag(1, 5, 6, 5);
    const size_t n = r.keys.size() + 1;
    ASSERT_EQ(BarriersInUse(s.model), n);
    const BarrierRec& b = Bar(n);
    EXPECT_EQ(b.BarrierKey, r.next);
    EXPECT_EQ((std::vector<float>{b.X1, b.Y1, b.X2, b.Y2}), (std::vector<float>{1, 5, 6, 5}));
    EXPECT_EQ(b.CrossCount, 0);
    EXPECT_EQ(b.Weight1 + b.Weight2 + b.SideX + b.SideY, 0);
    EXPECT_TRUE(w.BarriersEdited);
    EXPECT_FALSE(s.calc.DistancesCalculated || s.calc.PullCalculated);
    // The rubber line in not-XOR, drawn and erased in pairs; then the line and its key in black.
    const auto black = Lines(kBlack);
    // Five not-XOR lines from the drag and one plain line for the stored barrier. Drawing the same
    // line twice in not-XOR restores what was under it.
    ASSERT_EQ(black.size(), 6u);
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(black[i].mode, DrawMode::NotXor);
    EXPECT_EQ(black[5].mode, DrawMode::Copy);
    EXPECT_EQ(canvas.Texts().back(), MapKeyText(r.next));
    // Then the crosspoints of the new barrier, and the barrier grid shows it already.
    EXPECT_FALSE(w.Armed(DPMode::AddBar));
    EXPECT_TRUE(w.Armed(DPMode::AddXpt));
    EXPECT_EQ(w.barIndx, static_cast<int16_t>(n));
    EXPECT_EQ(grids.spbarr.RowCount(), static_cast<int>(n));
    w.SetArmed(DPMode::AddXpt, false);
  }
  EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(PathEditsTest, AtTheBarrierMaximumThePressWarnsAndTheDragStoresNothing) {
  s.model.Header.MaxBarriers = 1;
  AddBarrier(s, 100, 1, 1, 2, 2);
  const BarrierRec before = Bar(1);
  e.cmdAddBarClick();
  ui.Answer(Answer::OK);
  Drag(3, 3, 5, 5);
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{kMaxBarriers});
  EXPECT_EQ(BarriersInUse(s.model), 1u);
  EXPECT_EQ(Bar(1), before);
  EXPECT_TRUE(w.Armed(DPMode::AddBar));
  EXPECT_FALSE(w.BarriersEdited);
}

TEST_F(PathEditsTest, TheTenthCrosspointEndsTheModeAndThereIsNeverAnEleventh) {
  AddBarrier(s, 100, 0, 0, 8, 8);
  e.cmdAddXptClick();  // one barrier: no picker
  EXPECT_EQ(w.controls.pointer, PathPointer::Cross);
  // Nine points at 0.5, 1 and so on up to 4.5 pass without a box; the tenth, below, already brings
  // the message and ends the mode.
  for (int k = 1; k <= 9; ++k) Click(k * 0.5, 1);
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_EQ(Bar(1).CrossCount, 9);
  EXPECT_DOUBLE_EQ(Num(grids.spbarr, kBarCrossCountCol, 1), 9);
  ui.Answer(Answer::OK);
  Click(6, 1);
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{kMaxCrosspointsMessage});
  EXPECT_EQ(Bar(1).CrossCount, 10);
  EXPECT_FLOAT_EQ(Bar(1).CrossX[10], 6);
  EXPECT_FALSE(w.Armed(DPMode::AddXpt));
  EXPECT_EQ(w.controls.pointer, PathPointer::Arrow);
  EXPECT_EQ(Lines(Rgb{255, 0, 255}).size(), 20u);
  // Armed again on the full barrier: the message, nothing added.
  e.cmdAddXptClick();
  ui.Answer(Answer::OK);
  Click(7, 1);
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{kMaxCrosspointsMessage});
  EXPECT_EQ(Bar(1).CrossCount, 10);
}

TEST_F(PathEditsTest, WeightsAreReadAsTheirRulesSayAndMarkedInGrey) {
  AddBarrier(s, 100, 0, 0, 8, 0);
  struct Row {
    std::optional<std::string> typed;
    float stored;
    std::string message;
  };
  // Taken two at a time as the first and second weight of one click. The accepted range is .01 to
  // 10: numbers outside it are moved to the nearer end, and text that is no number becomes 1. The
  // row with no value answers the prompt with nothing and is treated as blank text, hence the
  // message that opens with a space.
  const Row rows[] = {
      {"10", 10, ""},
      {"10.5", 10, "10.5 is greater than the maximum of 10.  Ten will be used."},
      {"0.005", 0.01F, "0.005 is less than the minimum of .01.  .01 will be used."},
      {"-3", 0.01F, "-3 is less than the minimum of .01.  .01 will be used."},
      {"abc", 1, "abc is not a numeric weight.  One will be used."},
      {std::nullopt, 1, " is not a numeric weight.  One will be used."},
  };
  for (size_t i = 0; i < std::size(rows); i += 2) {
    ui.Answer(Answer::OK);  // "Please click on the side of the first weight"
    e.cmdAddWtClick();
    EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{kClickWeightSide});
    canvas.calls.clear();
    for (size_t k = i; k < i + 2; ++k) {
      ui.Input(rows[k].typed);
      if (!rows[k].message.empty()) ui.Answer(Answer::OK);
    }
    Click(4, 3);
    std::vector<std::string> expected;
    for (size_t k = i; k < i + 2; ++k)
      if (!rows[k].message.empty()) expected.push_back(rows[k].message);
    EXPECT_EQ(ui.TakeTexts(), expected) << i;
    EXPECT_FLOAT_EQ(Bar(1).Weight1, rows[i].stored) << i;
    EXPECT_FLOAT_EQ(Bar(1).Weight2, rows[i + 1].stored) << i;
    EXPECT_FALSE(w.Armed(DPMode::AddWt));
    const auto grey = Lines(Rgb{200, 200, 200});
    ASSERT_EQ(grey.size(), 2u);
    EXPECT_EQ(grey[0].penStyle, PenStyle::DashDotDot);
  }
  EXPECT_EQ(ui.prompts[0].title, kWeightTitle);
  EXPECT_EQ(ui.prompts[0].prompt, kFirstWeight);
  EXPECT_EQ(ui.prompts[1].prompt, kSecondWeight);
  // The weight marks use a dash-dot pen; leaving it set would change the lines drawn next.
  EXPECT_EQ(pic.DrawStyle(), PenStyle::Solid);
  EXPECT_EQ(grids.spbarr.RowCount(), 1);
}

TEST_F(PathEditsTest, DelXptRefusesWithItsThreeMessagesThenDeletesTheNearestWithin1000Units) {
  // Three refusals in turn: no barriers, a barrier without crosspoints, and a barrier whose single
  // crosspoint may not go because it has no weights.
  ui.Answer(Answer::OK);
  e.cmdDelXptClick();
  AddBarrier(s, 100, 0, 0, 8, 0);
  ui.Answer(Answer::OK);
  e.cmdDelXptClick();
  Bar(1).CrossCount = 1;
  Bar(1).CrossX[1] = 2;
  ui.Answer(Answer::OK);
  e.cmdDelXptClick();
  EXPECT_EQ(ui.TakeTexts(), (std::vector<std::string>{kNoXptsNoBarriers, kNoXptsToDelete, kNoXptsDeletable}));
  EXPECT_EQ(std::string(kNoXptsToDelete).back(), ' ');
  EXPECT_FALSE(w.Armed(DPMode::DelXpt));

  // Weights make the only crosspoint deletable; a second barrier with four crosspoints.
  auto weigh = [&](float w1) {
    Bar(1).Weight1 = w1;
    Bar(1).Weight2 = w1 == 0 ? 0 : 2;
    Bar(1).SideX = Bar(1).SideY = w1 == 0 ? 0 : 3;
  };
  weigh(0.5F);
  BarrierRec& b = AddBarrier(s, 200, 0, 5, 8, 5);
  b.CrossCount = 4;
  for (size_t k = 1; k <= 4; ++k) {
    b.CrossX[k] = static_cast<float>(k);
    b.CrossY[k] = 5;
  }
  e.cmdDelXptClick();
  ASSERT_TRUE(w.Armed(DPMode::DelXpt));
  // Equally near crosspoints 2 and 3 of barrier 2: the first met goes.
  Click(2.5, 5);
  EXPECT_EQ(b.CrossCount, 3);
  // 1, 2, 3, 4 without 2 becomes 1, 3, 4: the later ones move down a place and the freed fourth is
  // zeroed, so no old point is left beyond the count.
  EXPECT_EQ((std::vector<float>{b.CrossX[1], b.CrossX[2], b.CrossX[3], b.CrossX[4], b.CrossY[4]}),
            (std::vector<float>{1, 3, 4, 0, 0}));
  EXPECT_EQ(Lines(kRgbWhite).size(), 2u);
  EXPECT_EQ(Lines(kRgbWhite)[0].penWidth, 2);
  EXPECT_EQ(grids.spbarr.RowCount(), 2);
  EXPECT_TRUE(w.Armed(DPMode::DelXpt));
  EXPECT_FALSE(w.BarriersEdited);
  // Too far away, then the only crosspoint of a barrier without weights.
  ui.Answer(Answer::OK);
  // 1,996 units from the nearest crosspoint, at x = 4, and so past the limit of 1,000.
  Click(2000, 5);
  // Takes the weights off barrier 1 while the mode is armed, which shows that the rule is checked
  // at the click and not just when arming.
  weigh(0);
  ui.Answer(Answer::OK);
  Click(2, 0);
  EXPECT_EQ(ui.TakeTexts(), (std::vector<std::string>{kNoXptFound, kOnlyXpt}));
  EXPECT_EQ(Bar(1).CrossCount, 1);
  // With a weight again it goes, leaving no crosspoint.
  weigh(0.5F);
  Click(2, 0);
  EXPECT_EQ(Bar(1).CrossCount, 0);
}

TEST_F(PathEditsTest, ThePickerListsKeysReturnsPositionsAndRefusesAFullBarrierOnlyForCrosspoints) {
  AddBarrier(s, 700, 0, 0, 1, 1);
  AddBarrier(s, 300, 0, 0, 1, 1);
  // The list keeps the table's order, 7 before 3, because the choice is a position and not a key.
  // Sorting it would make the picker return the wrong barrier.
  EXPECT_EQ(BarrierPickEntries(s.model), (std::vector<std::string>{"7", "3"}));
  // Takes the list position, from 0, and returns the barrier index, from 1; 0 is left to mean no
  // choice.
  EXPECT_EQ(BarrierPickOK(s.model, BarrierPickUse::AddCrosspoint, 1, ui), 2);
  Bar(2).CrossCount = 10;
  ui.Answer(Answer::OK);
  EXPECT_EQ(BarrierPickOK(s.model, BarrierPickUse::AddCrosspoint, 1, ui), 0);
  EXPECT_EQ(ui.TakeTexts(),
            std::vector<std::string>{
                "Barrier 2 already has the maximum number of crosspoints.  Choose another barrier or cancel."});
  // The limit of ten crosspoints matters just for adding one; a full barrier may still get weights
  // or be deleted.
  EXPECT_EQ(BarrierPickOK(s.model, BarrierPickUse::AddWeights, 1, ui), 2);
  EXPECT_EQ(BarrierPickOK(s.model, BarrierPickUse::Delete, 1, ui), 2);
  EXPECT_STREQ(BarrierPickLabel(BarrierPickUse::AddCrosspoint), "Add CrossPoint to Barrier");

  // Through the buttons: a cancelled picker disarms, a choice sets barIndx.
  dialogs.picks = {0, 1};
  e.cmdAddXptClick();
  EXPECT_FALSE(w.Armed(DPMode::AddXpt));
  ui.Answer(Answer::OK);
  e.cmdAddWtClick();
  EXPECT_TRUE(w.Armed(DPMode::AddWt));
  EXPECT_EQ(w.barIndx, 1);
  EXPECT_EQ(dialogs.uses, (std::vector<BarrierPickUse>{BarrierPickUse::AddCrosspoint, BarrierPickUse::AddWeights}));
  ui.TakeTexts();
  // No barriers: each command's own refusal.
  s.model.Header.BarrierCount = 0;
  for (auto cmd : {&PathEdits::cmdAddXptClick, &PathEdits::cmdDelBarClick}) {
    ui.Answer(Answer::OK);
    (e.*cmd)();
  }
  // The weight mode is still armed from above. Switched off now, it shows at the end that the
  // refusal does not arm it.
  w.SetArmed(DPMode::AddWt, false);
  ui.Answer(Answer::OK);
  e.cmdAddWtClick();
  EXPECT_EQ(ui.TakeTexts(), (std::vector<std::string>{kNoBarriersForXpts, kNoBarriersToDelete, kNoBarriersForWeights}));
  EXPECT_FALSE(w.Armed(DPMode::AddWt));
}

TEST_F(PathEditsTest, DelBarrAsksForOneBarrierAndTakesThePickersChoiceOtherwise) {
  AddBarrier(s, 100, 0, 0, 1, 1);
  // With a single barrier there is nothing to choose: the command asks for a yes instead of
  // opening the picker, and No leaves the barrier.
  ui.Answer(Answer::No);
  e.cmdDelBarClick();
  EXPECT_EQ(ui.boxes.back().text, "Are you sure?");
  EXPECT_EQ(ui.boxes.back().title, kDeleteBarrierTitle);
  EXPECT_EQ(BarriersInUse(s.model), 1u);
  ui.Answer(Answer::Yes);
  s.calc.DistancesCalculated = true;
  e.cmdDelBarClick();
  EXPECT_EQ(BarriersInUse(s.model), 0u);
  EXPECT_FALSE(s.calc.DistancesCalculated);

  for (int32_t k : {100, 200, 300, 400}) AddBarrier(s, k, 0, 0, 1, 1);
  // AddBarrier is given no grid to update, so the grid is loaded here; the delete then has to
  // bring it from four rows to three.
  LoadBarGrid(s.model, grids.spbarr, ui);
  s.calc.DistancesCalculated = true;
  s.calc.PullCalculated = true;
  dialogs.picks = {2};
  e.cmdDelBarClick();
  EXPECT_EQ(BarriersInUse(s.model), 3u);
  EXPECT_EQ((std::vector<int32_t>{Bar(1).BarrierKey, Bar(2).BarrierKey, Bar(3).BarrierKey}),
            (std::vector<int32_t>{100, 300, 400}));
  EXPECT_FALSE(s.calc.DistancesCalculated);
  // Deleting a barrier voids the distances but leaves the pull flag, unlike deleting a crosspoint,
  // which clears both.
  EXPECT_TRUE(s.calc.PullCalculated);
  EXPECT_EQ(grids.spbarr.RowCount(), 3);
  EXPECT_EQ(dialogs.uses.back(), BarrierPickUse::Delete);
}

TEST_F(PathEditsTest, DeletingABarrierKeepsAddBarWtOnItsOwnBarrier) {
  for (int32_t k : {100, 200, 300, 400}) AddBarrier(s, k, 0, 0, 1, 1);
  struct Row {
    int16_t weighted, deleted;
    bool armedAfter;
    int16_t barIndxAfter;
  };
  // barIndx is a position, so it has to follow the records. Weights on 3: deleting 3 ends the
  // mode, deleting 1 moves the barrier to position 2. Weights on 2: deleting 3 behind it changes
  // nothing.
  for (const Row& r : {Row{3, 3, false, 3}, Row{3, 1, true, 2}, Row{2, 3, true, 2}}) {
    while (BarriersInUse(s.model) < 4) AddBarrier(s, 900, 0, 0, 1, 1);
    dialogs.picks = {r.weighted, r.deleted};
    ui.Answer(Answer::OK);
    e.cmdAddWtClick();
    ui.TakeTexts();
    e.cmdDelBarClick();
    EXPECT_EQ(w.Armed(DPMode::AddWt), r.armedAfter) << r.deleted;
    if (r.armedAfter) {
      EXPECT_EQ(w.barIndx, r.barIndxAfter) << r.deleted;
    }
    w.SetArmed(DPMode::AddWt, false);
  }
}

TEST_F(PathEditsTest, HideBarriersAndShowSisBarToggleTheirDrawing) {
  AddBarrier(s, 100, 0, 0, 8, 8);
  EXPECT_EQ(e.HideBarCaption(), "Hide Barriers");
  e.cmdHideBarClick();
  EXPECT_EQ(e.HideBarCaption(), "Show Barriers");
  EXPECT_FALSE(maps.Flags.BarriersOn);
  // Hiding paints the barrier over in white; the second press draws it again in its own colour.
  EXPECT_FALSE(Lines(kRgbWhite).empty());
  canvas.calls.clear();
  e.cmdHideBarClick();
  EXPECT_EQ(e.HideBarCaption(), "Hide Barriers");
  EXPECT_EQ(Lines(Rgb{255, 0, 255}).size(), 1u);

  // No sister pairs: only the flag flips.
  canvas.calls.clear();
  maps.Flags.SisBarsOn = true;
  e.cmdShowSisBarClick();
  EXPECT_FALSE(maps.Flags.SisBarsOn);
  EXPECT_TRUE(canvas.calls.empty());
  s.model.Header.SisterPairCount = 1;
  // Keys are shown as hundredths, each facility with its own value beside it: pair 100 reads "1",
  // facility 125 with 1.5 reads "1.25 - 1.5" and facility 250 with 2 reads "2.5 - 2.".
  s.model.SisterPairs[1] = SisterPair{100, 125, 250, 1.5F, 2};
  s.model.SisterBarriers[1] = BarrierRec{};
  s.model.SisterBarriers[1].BarrierKey = 100;
  s.model.SisterBarriers[1].X2 = 4;
  e.cmdShowSisBarClick();
  EXPECT_TRUE(maps.Flags.SisBarsOn);
  EXPECT_EQ(canvas.Texts(), (std::vector<std::string>{"1", "1.25 - 1.5", "2.5 - 2."}));
  ASSERT_EQ(Lines(Rgb{0, 0, 220}).size(), 1u);
  EXPECT_EQ(Lines(Rgb{0, 0, 220})[0].penStyle, PenStyle::Dot);
  e.cmdShowSisBarClick();
  // This press erases the bar in white and must put the pen style back to solid after the dotted
  // line.
  EXPECT_EQ(Lines(kRgbWhite).size(), 1u);
  EXPECT_EQ(pic.DrawStyle(), PenStyle::Solid);
}

// Which flags each barrier edit touches.
TEST_F(PathEditsTest, FlagsEachBarrierEditTouches) {
  struct Row {
    const char* name;
    std::function<void()> edit;
    bool barriersEdited, mapEdited, distancesCleared, pullCleared;
  };
  AddBarrier(s, 100, 0, 0, 8, 0);
  // Two crosspoints, so one can be deleted further down without meeting the refusal for an only
  // crosspoint.
  Bar(1).CrossCount = 2;
  Bar(1).CrossX[1] = 1;
  Bar(1).CrossX[2] = 5;
  AddBarrier(s, 200, 0, 5, 8, 5);
  // The rows run in order and lean on each other: drawing the barrier leaves the crosspoint mode
  // armed on it, which lets the next row's click add a crosspoint. Arming Add Barr or Re num sets
  // the map flag, adding a barrier, crosspoint or weights sets BarriersEdited, and the deletes set
  // neither.
  const Row rows[] = {
      {"Add Barr armed", [&] { e.cmdAddBarClick(); }, false, true, false, false},
      {"a barrier drawn", [&] { Drag(1, 7, 5, 7); }, true, false, true, true},
      {"a crosspoint", [&] { Click(2, 7); }, true, false, true, true},
      {"weights",
       [&] {
         dialogs.picks = {1};
         ui.Answer(Answer::OK).Input("2").Input("3");
         e.cmdAddWtClick();
         Click(4, 2);
       },
       true, false, true, true},
      {"a crosspoint deleted",
       [&] {
         e.cmdDelXptClick();
         Click(1, 0);
       },
       false, false, true, true},
      {"a barrier deleted",
       [&] {
         dialogs.picks = {2};
         e.cmdDelBarClick();
       },
       false, false, true, false},
      {"Re num armed",
       [&] {
         ui.Answer(Answer::OK);
         e.cmdReNumClick();
       },
       false, true, false, false},
  };
  for (const Row& r : rows) {
    Flags(true);
    r.edit();
    EXPECT_EQ(w.BarriersEdited, r.barriersEdited) << r.name;
    EXPECT_EQ(s.run.BarriersMapEdited, r.mapEdited) << r.name;
    EXPECT_EQ(!s.calc.DistancesCalculated, r.distancesCleared) << r.name;
    EXPECT_EQ(!s.calc.PullCalculated, r.pullCleared) << r.name;
    EXPECT_TRUE(s.calc.MarketCalculated) << r.name;
  }
  EXPECT_TRUE(ui.AllAnswersUsed());
}

TEST_F(PathEditsTest, AKeyReleasedInABoxLeavesOnlyAddBarWtNewFacilMoveFacAndReNumArmed) {
  // SetArmed does not end the other modes, so all can be on at once and the key release shows
  // which it ends.
  for (const DPModeButton& b : kDPModeButtons) w.SetArmed(b.mode, true);
  w.KeyUpInBox();
  for (const DPModeButton& b : kDPModeButtons) {
    const bool stays =
        b.mode == DPMode::AddWt || b.mode == DPMode::NewFac || b.mode == DPMode::MoveFac || b.mode == DPMode::ReNum;
    EXPECT_EQ(w.Armed(b.mode), stays) << b.button;
  }
}

// ---- Facilities and sectors

TEST_F(PathEditsTest, PicksTakeTheEarlierOrTheLaterOfEqualsByMode) {
  // Facilities 1 and 2, sectors 1 and 2 at equal distances from (5, 0); facility 3 nearer but closed.
  Build({{0, 0}, {10, 0}, {5, 1}}, {{0, 0}, {10, 0}, {20, 20}});
  // Closed facility 3 is 1 away from the press, against 5 for the open ones. Changing a facility
  // skips it and takes the later of the two equals, 2; moving takes it, closed or not.
  s.model.ClosedFlag[3] = true;
  struct Row {
    DPMode mode;
    int picked;
  };
  // The changes first: the moves put their item on the press point.
  const Row rows[] = {{DPMode::ChgFac, 2}, {DPMode::ChgSec, 2}, {DPMode::MoveSec, 1}, {DPMode::MoveFac, 3}};
  for (const Row& r : rows) {
    w.SetArmed(r.mode, true);
    dialogs.shown.clear();
    // Index 0 means no move made, so a pick left from the row before cannot pass for this one.
    w.LastFacMove = w.LastSecMove = {};
    w.Press(5, 0, true);
    w.Release(5, 0, true);
    int got = 0;
    if (r.mode == DPMode::MoveSec) got = w.LastSecMove.index;
    if (r.mode == DPMode::MoveFac) got = w.LastFacMove.index;
    // A cancelled facility change forgets its facility; the dialog's heading names it.
    if (r.mode == DPMode::ChgFac && !dialogs.shown.empty())
      got =
          dialogs.shown[0].lblID == "Facility " + FormatPicture(s.model.Facilities[2].MapKey / 100.0, "#.##") ? 2 : -1;
    if (r.mode == DPMode::ChgSec) got = e.ChangeSecIndx;
    EXPECT_EQ(got, r.picked) << static_cast<int>(r.mode);
    w.SetArmed(r.mode, false);
  }
}

TEST_F(PathEditsTest, MovesWriteTheShownRowWithoutAnEditAndUndoTheLastOnly) {
  // The facility grid sorted: facility 1 shows in row 3.
  s.model.FacilityOrder[1] = 3;
  s.model.FacilityOrder[2] = 2;
  s.model.FacilityOrder[3] = 1;
  s.run.FacColumnSorted = true;
  // FacilityOrder gives the grid row of each facility, so index and row differ: facility 1 is in
  // row 3 and facility 3 in row 1. A move that used the index as the row would write to the wrong
  // line.
  LoadFacGrid(s, grids.spfacil1, "Srt");
  w.controls.lblInfo = {"Facility 1", "Sector 1", " distance = 1"};
  w.FacLabelOption = 4;
  ui.Answer(Answer::Yes);
  e.cmdMoveFacClick();
  EXPECT_EQ(ui.boxes.back().text, kMoveFacQuestion);
  EXPECT_EQ(ui.boxes.back().title, kMoveFacTitle);
  ASSERT_TRUE(w.Armed(DPMode::MoveFac));
  // Cleared after arming, so that the check below sees whether the move itself counts as an edit:
  // grid cells written by the program must not.
  s.run.GridChanged = false;
  Drag(0.2, 0.1, 1, 2);  // facility 1 to (1, 2)
  Drag(8, 8, 9, 9);      // facility 3 to (9, 9)
  EXPECT_FLOAT_EQ(s.model.Facilities[1].X, 1);
  EXPECT_FLOAT_EQ(s.model.Facilities[1].Y, 2);
  EXPECT_DOUBLE_EQ(Num(grids.spfacil1, kFacLongitudeCol, 3), 1);
  EXPECT_DOUBLE_EQ(Num(grids.spfacil1, kFacLatitudeCol, 3), 2);
  EXPECT_DOUBLE_EQ(Num(grids.spfacil1, kFacLongitudeCol, 1), 9);
  EXPECT_FALSE(s.run.GridChanged);
  EXPECT_TRUE(s.run.GridEventsOn);
  EXPECT_EQ(w.controls.lblInfo, (std::array<std::string, 3>{}));
  EXPECT_FALSE(s.calc.DistancesCalculated);
  // The dragged square: black at each place, white where it was.
  EXPECT_FALSE(canvas.Calls(CanvasOp::Box).empty());

  tails.calls.clear();
  // One move is remembered. Facility 3, moved last, returns to 8 and facility 1 stays at its new
  // place, so the second undo has nothing left.
  e.cmdUnmoveFacClick();
  EXPECT_FLOAT_EQ(s.model.Facilities[3].X, 8);
  EXPECT_DOUBLE_EQ(Num(grids.spfacil1, kFacLongitudeCol, 1), 8);
  EXPECT_FLOAT_EQ(s.model.Facilities[1].X, 1);
  EXPECT_EQ(tails.calls, std::vector<std::string>{"fac4"});
  ui.Answer(Answer::OK);
  e.cmdUnmoveFacClick();
  EXPECT_EQ(ui.TakeTexts().back(), kNoFacUndo);

  // Pressed again: disarmed, redrawn with labels.
  tails.calls.clear();
  host.layers.clear();
  e.cmdMoveFacClick();
  EXPECT_FALSE(w.Armed(DPMode::MoveFac));
  EXPECT_FALSE(host.layers.empty());
  EXPECT_EQ(tails.calls, std::vector<std::string>{"fac4"});

  // Move Sec: No leaves another armed mode armed; a click without drag moves the sector there.
  w.SetArmed(DPMode::ChgFac, true);
  ui.Answer(Answer::No);
  e.cmdMoveSecClick();
  EXPECT_EQ(ui.boxes.back().title, kMoveSecTitle);
  EXPECT_TRUE(w.Armed(DPMode::ChgFac));
  ui.Answer(Answer::Yes);
  e.cmdMoveSecClick();
  EXPECT_FALSE(w.Armed(DPMode::ChgFac));
  Click(5.5, 5.5);
  EXPECT_FLOAT_EQ(s.model.Sectors[2].X, 5.5);
  EXPECT_DOUBLE_EQ(Num(grids.spsector1, kSecLongitudeCol, 2), 5.5);
  e.cmdUnmoveSecClick();
  EXPECT_FLOAT_EQ(s.model.Sectors[2].X, 5);
  ui.Answer(Answer::OK);
  e.cmdUnmoveSecClick();
  EXPECT_EQ(ui.TakeTexts().back(), kNoSecUndo);
}

TEST_F(PathEditsTest, NewFacilityTakesTheLargestKeyPlus100AndJoinsTheNewStoreChain) {
  Build({{0, 0}, {3, 4}, {8, 8}}, {{10, 0}, {5, 5}, {2, 2}}, 2);  // room for two new facilities
  // Read out of key order: the last facility's key is not the largest.
  s.model.Facilities[1].MapKey = 1200;
  s.model.Facilities[2].MapKey = 300;
  s.model.Facilities[3].MapKey = 500;
  LoadFacGrid(s, grids.spfacil1, "Reg");  // the grid shows the keys as the model has them
  ui.Answer(Answer::Cancel);
  e.cmdNewFacClick();
  EXPECT_EQ(ui.boxes.back().text, kNewFacQuestion);
  EXPECT_EQ(ui.boxes.back().buttons, MsgButtons::OKCancel);
  EXPECT_FALSE(w.Armed(DPMode::NewFac));
  ui.Answer(Answer::OK);
  e.cmdNewFacClick();
  ASSERT_TRUE(w.Armed(DPMode::NewFac));
  s.run.FacColumnSorted = true;
  canvas.calls.clear();
  ui.Answer(Answer::OK);
  // The grid as it stood, to be loaded again whole as New Facil did before.
  const auto copy = [this] {
    auto sheet = std::make_unique<Sheet>();
    sheet->CopyFrom(grids.spfacil1);
    return sheet;
  };
  const auto Reloaded = [this](Sheet& sheet) -> const Sheet& {
    LoadFacGrid(s, sheet, "Reg");
    return sheet;
  };
  // Taken before the click but loaded again after it, when the model has the new facility. The
  // program adds one row by itself, and the result must match this full load.
  auto before = copy();
  Click(6, 1);
  EXPECT_EQ(ui.boxes.back().text, "The new facility is 13");
  ASSERT_EQ(FacilitiesInUse(s.model), 4u);
  const FacilityRec& f = s.model.Facilities[4];
  // 1200 is the largest key although it is the first, so the new one is 1300, shown as 13.
  EXPECT_EQ(f.MapKey, 1300);
  EXPECT_EQ(f.Name.str(), "New Store       ");
  EXPECT_EQ((std::vector<float>{f.X, f.Y, f.DrawPct, f.Image, f.Curve, f.Radius, f.ObservedVolume}),
            (std::vector<float>{6, 1, 95, 100, 65, 0, 1}));
  EXPECT_EQ(f.SalesArea, 1);
  EXPECT_EQ(f.StoreClass, s.model.Header.DefaultStoreClass);
  EXPECT_FLOAT_EQ(s.model.FacilitySize[4], 1);
  EXPECT_EQ(s.model.FacilityTexts[4].Chain.str().substr(0, 9), kNewStore);
  EXPECT_EQ(s.model.LifestyleWeights(1, 1, 4), 100);
  EXPECT_FALSE(w.Armed(DPMode::NewFac));
  EXPECT_EQ(grids.spfacil1.RowCount(), 4);
  // The new row alone gives the grid that the whole grid loaded again gives.
  EXPECT_TRUE(SheetsAlike(grids.spfacil1, Reloaded(*before)));
  EXPECT_TRUE(s.grid.FacRowsChanged);
  EXPECT_FALSE(s.run.FacColumnSorted);
  const int16_t chain = maps.Chains.FacChainIndx[4];
  EXPECT_EQ(maps.Chains.ChainColor[static_cast<size_t>(chain)], kBlack);
  EXPECT_EQ(canvas.Calls(CanvasOp::Box).size() + canvas.Calls(CanvasOp::FillBox).size(), 1u);
  EXPECT_EQ(canvas.Texts(), std::vector<std::string>{"13"});

  // A second one in a Tactics model joins the chain; at the maximum the message ends the mode.
  s.run.ModelKind = "Tactics";
  LockImageColumn(s, grids.spfacil1);  // the image column as the Tactics set-up leaves it
  maps.Flags.ThematicMode = true;
  ui.Answer(Answer::OK).Answer(Answer::OK);
  e.cmdNewFacClick();
  canvas.calls.clear();
  before = copy();
  Click(7, 1);
  // The first new store made the chain; the second must join it, taking its count to 2, instead of
  // making another.
  EXPECT_EQ(maps.Chains.FacChainIndx[5], chain);
  EXPECT_EQ(maps.Chains.ChainFacCount[static_cast<size_t>(chain)], 2);
  EXPECT_FLOAT_EQ(s.model.Facilities[5].ObservedVolume, 0);
  // Three facilities and two spare rows make a maximum of 5, now reached, so the next click is
  // refused.
  EXPECT_EQ(s.model.Header.FacilityCount, s.model.Header.MaxFacilities);
  EXPECT_TRUE(SheetsAlike(grids.spfacil1, Reloaded(*before)));
  EXPECT_TRUE(canvas.calls.empty());  // thematic: no square
  ui.Answer(Answer::OK).Answer(Answer::OK);
  e.cmdNewFacClick();
  Click(7, 2);
  EXPECT_EQ(ui.boxes.back().text, kMaxFacilities);
  EXPECT_EQ(FacilitiesInUse(s.model), 5u);
  EXPECT_FALSE(w.Armed(DPMode::NewFac));
}

TEST_F(PathEditsTest, ChangeDialogsStoreNumbersOnlyAndWriteTheirColumns) {
  s.model.Facilities[2].MapKey = 1200;
  const float curve = s.model.Facilities[2].Curve;
  ui.Answer(Answer::OK);
  e.cmdChgFacClick();
  EXPECT_EQ(ui.boxes.back().text, kChgFacQuestion);
  EXPECT_EQ(w.ButtonCaption(DPMode::ChgFac), "Stop Chg");
  // Tries a bad value first by calling Change from inside the dialog, then types good ones. When
  // the lambda returns, Dialogs presses Change once more, which stores them.
  dialogs.type = [&](ChgFacSecDialog& d) {
    d.txtCurve = "abc";
    ui.Answer(Answer::OK);
    // ChangeFacIndx is already set while the dialog is open. The refused text leaves the record as
    // it was and puts the focus on the faulty box.
    EXPECT_FALSE(ChgFacSecChange(s, e.ChangeFacIndx, 0, d, ui));
    EXPECT_EQ(ui.boxes.back().text, "\"abc\": curve must be a number (1 to 99.99)");
    EXPECT_EQ(d.focus, "txtCurve");
    EXPECT_FLOAT_EQ(s.model.Facilities[2].Curve, curve);
    d.txtCurve = "1.5";
    d.txtDraw = "40";
    d.txtRadius = "2";
  };
  s.calc.DistancesCalculated = s.calc.PullCalculated = s.calc.MarketCalculated = true;
  s.run.GridChanged = false;
  Click(3, 4);
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].lblID, "Facility 12.");
  EXPECT_EQ(dialogs.shown[0].ForS, "F");
  EXPECT_EQ(dialogs.shown[0].lblCurve, s.run.Vocabulary.CurveWord);
  const FacilityRec& f = s.model.Facilities[2];
  EXPECT_EQ((std::vector<float>{f.Curve, f.DrawPct, f.Radius}), (std::vector<float>{1.5F, 40, 2}));
  // Curve, draw and radius do not move anything, so distances stay valid while pull and market
  // have to be worked out again.
  EXPECT_TRUE(s.calc.DistancesCalculated);
  EXPECT_FALSE(s.calc.PullCalculated || s.calc.MarketCalculated);
  EXPECT_DOUBLE_EQ(Num(grids.spfacil1, kFacCurveCol, 2), 1.5);
  EXPECT_DOUBLE_EQ(Num(grids.spfacil1, kFacDrawCol, 2), 40);
  EXPECT_DOUBLE_EQ(Num(grids.spfacil1, 14, 2), 2);
  EXPECT_FALSE(s.run.GridChanged);
  EXPECT_TRUE(w.Armed(DPMode::ChgFac));

  // Cancel: nothing stored, the row as it was, ChangeFacIndx 0.
  dialogs.type = nullptr;
  // A number the model does not have. It is still there after Cancel, which proves that a
  // cancelled facility change does not write the row.
  grids.spfacil1.SetNumber(kFacCurveCol, 2, 77);
  Click(3, 4);
  EXPECT_EQ(e.ChangeFacIndx, 0);
  EXPECT_DOUBLE_EQ(Num(grids.spfacil1, kFacCurveCol, 2), 77);

  // A sector: its words, and after Cancel its unchanged values written back.
  ui.Answer(Answer::OK);
  e.cmdChgSecClick();
  EXPECT_FALSE(w.Armed(DPMode::ChgFac));
  // The same trick for a sector ends differently: after Cancel the row is written from the model,
  // so the 77 is gone.
  grids.spsector1.SetNumber(kSecFloatCol, 3, 77);
  Click(2, 2);
  EXPECT_EQ(dialogs.shown.back().lblID, "Sector " + FormatPicture(s.model.Sectors[3].MapKey / 100.0, "#.##"));
  EXPECT_EQ(dialogs.shown.back().lblDraw, s.run.Vocabulary.PceWord);
  EXPECT_EQ(e.ChangeSecIndx, 3);
  EXPECT_DOUBLE_EQ(Num(grids.spsector1, kSecFloatCol, 3), s.model.Sectors[3].FloatPct);
}

// The change dialogs take what the grid columns take: a value the grid refuses is refused with the
// column's words and the text typed, the box named gets the focus and the record keeps every value.
TEST_F(PathEditsTest, ChangeDialogsRefuseWhatTheGridRefusesAndKeepTheRecord) {
  struct Case {
    bool facility;
    const char* curve;  // the curve box: a facility's curve, a sector's float
    const char* draw;   // the draw box: a facility's draw, a sector's PCE
    const char* radius;
    const char* message;
    const char* focus;
  };
  // One bad value in each row; the other boxes hold values in range. A facility's curve starts at
  // 1 where a sector's float may be 0, and a PCE of 0 is refused with its own words although the
  // stated range starts at 0.
  const Case cases[] = {
      {true, "0", "40", "1", "\"0\": curve is out of range (1 to 99.99)", "txtCurve"},
      {true, "150", "40", "1", "\"150\": curve is out of range (1 to 99.99)", "txtCurve"},
      {true, "50", "-5", "1", "\"-5\": draw is out of range (1 to 99)", "txtDraw"},
      {true, "50", "", "1", "A blank: draw must be a number (1 to 99)", "txtDraw"},
      {true, "50", "40", "100", "\"100\": radius is out of range (0 to 99.99)", "txtRadius"},
      {false, "150", "5", "2", "\"150\": Float % is out of range (0 to 100)", "txtCurve"},
      {false, "10", "", "2", "A blank: PCE must be a number (0 to 9,999.99)", "txtDraw"},
      {false, "10", "0", "2", "\"0\": PCE cannot be zero", "txtDraw"},
      {false, "10", "5", "200", "\"200\": Radius is out of range (0 to 99.99)", "txtRadius"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    const FacilityRec fac = s.model.Facilities[2];
    const SectorRec sec = s.model.Sectors[3];
    s.calc.PullCalculated = s.calc.MarketCalculated = true;
    ChgFacSecDialog d;
    // Both indexes are passed each time, so the heading is what tells painting and Change whether
    // a facility or a sector is meant.
    d.lblID = c.facility ? "Facility 2" : "Sector 3";
    ChgFacSecPaint(s, 2, 3, d);
    d.txtCurve = c.curve;
    d.txtDraw = c.draw;
    d.txtRadius = c.radius;
    ui.Answer(Answer::OK);
    EXPECT_FALSE(ChgFacSecChange(s, 2, 3, d, ui));
    EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{c.message});
    EXPECT_EQ(d.focus, c.focus);
    EXPECT_EQ(
        (std::vector<float>{fac.Curve, fac.DrawPct, fac.Radius}),
        (std::vector<float>{s.model.Facilities[2].Curve, s.model.Facilities[2].DrawPct, s.model.Facilities[2].Radius}));
    EXPECT_EQ((std::vector<float>{sec.FloatPct, sec.Pce, sec.Radius}),
              (std::vector<float>{s.model.Sectors[3].FloatPct, s.model.Sectors[3].Pce, s.model.Sectors[3].Radius}));
    EXPECT_TRUE(s.calc.PullCalculated && s.calc.MarketCalculated);
  }

  // Taken in Balance: the sector's base PCE and base float follow, as a typed cell's do.
  ChgFacSecDialog d;
  d.lblID = "Sector 3";
  ChgFacSecPaint(s, 2, 3, d);
  d.txtCurve = "12.5";
  // The thousands comma is accepted and the text read as 1234.5.
  d.txtDraw = "1,234.5";
  d.txtRadius = "2";
  ASSERT_TRUE(ChgFacSecChange(s, 2, 3, d, ui));
  EXPECT_TRUE(ui.TakeTexts().empty());
  const SectorRec& sec = s.model.Sectors[3];
  EXPECT_EQ((std::vector<float>{sec.FloatPct, sec.Pce, sec.Radius, sec.BaseFloatPct, sec.BasePce}),
            (std::vector<float>{12.5F, 1234.5F, 2, 12.5F, 1234.5F}));
  EXPECT_FALSE(s.calc.MarketCalculated);
}

// ---- Renumbering

struct RenumberTest : PathEditsTest {
  RenumberTest() {
    // No facility lies at latitude 0, which the store refuses; facility 1 of the base fixture
    // does, and renumbering would fail on it.
    Build({{1, 1}, {3, 4}, {8, 8}}, {{10, 1}, {5, 5}, {2, 2}});
    // Facilities keyed 5, 7 and 12; a curve override of 12 and one of a key no facility has; a pair.
    s.model.Facilities[1].MapKey = 500;
    s.model.Facilities[2].MapKey = 700;
    s.model.Facilities[3].MapKey = 1200;
    s.model.Header.MaxCurveOverrides = 2;
    s.model.CurveOverrides.resize(2);
    s.model.CurveOverrides[1] = OverrideRec{1200, 150, 3};  // facility 3
    s.model.CurveOverrides[2] = OverrideRec{4400, 150, 3};
    s.model.Header.CurveOverrideCount = 2;
    s.model.Header.SisterPairCount = 1;
    s.model.SisterPairs[1] = SisterPair{100, 1200, 500, 1, 2};
    // The keys were changed after Build had loaded the grid, so it is loaded again; renumbering
    // stores from the grid and would otherwise work on the old rows.
    LoadFacGrid(s, grids.spfacil1, "Reg");
  }
  void Arm() {
    ui.Answer(Answer::OK);
    e.cmdReNumClick();
    ui.TakeTexts();
  }
};

TEST_F(RenumberTest, ArmingMarksEveryFacilityRedWithItsKeyPaintedOut) {
  s.model.ClosedFlag[2] = true;
  canvas.calls.clear();
  w.SetArmed(DPMode::MoveSec, true);
  Arm();
  EXPECT_EQ(ui.boxes.back().text, kRenumStart);
  EXPECT_TRUE(w.Armed(DPMode::ReNum));
  EXPECT_FALSE(w.Armed(DPMode::MoveSec));
  EXPECT_EQ(e.RenumNext, 1);
  ASSERT_EQ(e.RenumMarks.size(), 3u);
  const auto boxes = canvas.Calls(CanvasOp::Box);
  ASSERT_EQ(boxes.size(), 3u);
  for (const CanvasCall& b : boxes) EXPECT_EQ(b.fillColour, kRed);
  const auto texts = canvas.Calls(CanvasOp::Text);
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[2].text, "12");
  EXPECT_EQ(texts[0].colour, kRgbWhite);
}

TEST_F(RenumberTest, ClicksNumberInOrderAndYesAppliesTheKeysToOverridesAndPairs) {
  Arm();
  Click(3, 4);  // facility 2 -> 1
  ui.Answer(Answer::OK);
  // Nearest to facility 2, already numbered: a warning, and RenumNext stays 2, so the number is
  // not used up.
  Click(3.1, 4);
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{kAlreadyRenumbered});
  EXPECT_EQ(e.RenumNext, 2);
  Click(1, 1);  // facility 1 -> 2
  EXPECT_EQ(canvas.Texts().back(), "2");
  // The last click: No, No back to the question, then Yes.
  ui.Answer(Answer::No).Answer(Answer::OK).Answer(Answer::No).Answer(Answer::Yes).Answer(Answer::OK);
  Click(8, 8);  // facility 3, keyed 12 -> 3
  EXPECT_EQ(ui.TakeTexts(), (std::vector<std::string>{kRenumSave, kRenumExit, kRenumDrop, kRenumSave, kRenumExit}));
  EXPECT_FALSE(w.Armed(DPMode::ReNum));
  // The store sorts the records by their new keys.
  EXPECT_EQ(
      (std::vector<int32_t>{s.model.Facilities[1].MapKey, s.model.Facilities[2].MapKey, s.model.Facilities[3].MapKey}),
      (std::vector<int32_t>{100, 200, 300}));
  // In click order facility 2 becomes 100, facility 1 becomes 200 and facility 3 becomes 300.
  // After the sort the x values read 3, 1, 8, which shows that the positions moved along with the
  // keys.
  EXPECT_EQ((std::vector<float>{s.model.Facilities[1].X, s.model.Facilities[2].X, s.model.Facilities[3].X}),
            (std::vector<float>{3, 1, 8}));
  EXPECT_EQ(s.model.CurveOverrides[1].FacilityKey, 300);
  EXPECT_EQ(s.model.CurveOverrides[2].FacilityKey, 4400);
  EXPECT_EQ(s.model.SisterPairs[1].Facility1Key, 300);
  EXPECT_EQ(s.model.SisterPairs[1].Facility2Key, 200);
  // Membership goes by position, so it is set for the places the pair's facilities hold after the
  // sort: keys 200 and 300 at 2 and 3.
  EXPECT_TRUE(s.model.SisterMember[2] && s.model.SisterMember[3]);
  EXPECT_EQ(grids.spSister.DisplayText(2, 1), "3.00");
  EXPECT_EQ(grids.spCurOvr.DisplayText(1, 1), "3");
  EXPECT_FALSE(s.calc.DistancesCalculated || s.calc.PullCalculated);
  EXPECT_EQ(exits, 1);
}

TEST_F(RenumberTest, NoThenYesDropsTheNumbersAndADragsClosingClickNumbersNothing) {
  Arm();
  // A zoom drawn while renumbering: its closing click numbers nothing.
  w.cmdZoomClick();
  // This gesture belongs to the zoom, yet the window gets a click event after the release all the
  // same. Taking it for a renumbering click would give a facility a number unasked.
  w.Press(-1, -1, true);
  w.Release(9, 9, true);
  w.Click(9, 9);
  EXPECT_EQ(e.RenumNext, 1);
  EXPECT_TRUE(w.Armed(DPMode::ReNum));
  // Equal distances from facilities 1 and 2, (1, 1) and (3, 4): the lower index.
  Click(2, 2.5);
  EXPECT_EQ(e.RenumMarks[1], 1);
  Click(3, 4);
  // No to saving, OK, then Yes to dropping: the keys stay as they were and the window is not asked
  // to close.
  ui.Answer(Answer::No).Answer(Answer::OK).Answer(Answer::Yes);
  Click(8, 8);
  EXPECT_FALSE(w.Armed(DPMode::ReNum));
  EXPECT_EQ(s.model.Facilities[3].MapKey, 1200);
  EXPECT_EQ(s.model.CurveOverrides[1].FacilityKey, 1200);
  EXPECT_EQ(exits, 0);
}

TEST_F(RenumberTest, ARefusedStoreLeavesOverridesAndPairsOnTheirKeys) {
  Arm();
  // A latitude the store refuses, typed in the main window meanwhile.
  grids.spfacil1.SetNumber(kFacLatitudeCol, 2, 0);
  Click(1, 1);
  Click(3, 4);
  // The store shows its own messages for the bad latitude; AnswerAllWith covers them without
  // fixing how many there are.
  ui.Answer(Answer::Yes).Answer(Answer::OK).AnswerAllWith(Answer::OK);
  Click(8, 8);
  EXPECT_EQ(s.model.Facilities[3].MapKey, 1200);
  EXPECT_EQ(s.model.CurveOverrides[1].FacilityKey, 1200);
  EXPECT_EQ(s.model.SisterPairs[1].Facility1Key, 1200);
  // The key column shows the old key too, so grid and model agree after the refusal, and the
  // window is still left.
  EXPECT_DOUBLE_EQ(Num(grids.spfacil1, kFacKeyCol, 3), 12);
  EXPECT_FALSE(s.run.GridChanged);
  EXPECT_EQ(exits, 1);
}

TEST(RenumberKeys, OneMapFromOldToNewKeysTheFirstFacilityOfAKeyWins) {
  Model m;
  m.Header.FacilityCount = 3;
  m.Header.MaxFacilities = 3;
  m.Facilities.resize(3);
  m.FacilityTexts.resize(3);
  m.SisterMember.resize(3);
  m.ClosedFlag.resize(3);
  m.Facilities[1].MapKey = 1200;
  m.Facilities[2].MapKey = 1200;
  m.Facilities[3].MapKey = 500;
  Vec1<int16_t> marks(3);
  // Facilities 1 and 2 share key 1200 with numbers 3 and 1. The first facility decides, so 1200
  // maps to 3 x 100 = 300, not 100.
  marks[1] = 3;
  marks[2] = 1;
  marks[3] = 2;
  const KeyMap keys = RenumberKeyMap(m, marks);
  EXPECT_EQ(keys.at(1200), 300);
  EXPECT_EQ(keys.at(500), 200);
  Vec1<SisterPair> pairs(2);
  pairs[1] = SisterPair{1, 500, 1200, 0, 0};
  pairs[2] = SisterPair{2, 99, 500, 0, 0};
  // The count of 1 limits the work to the first pair; the second keeps 500 although the map has an
  // entry for it.
  RenumberSisterPairs(pairs, 1, keys);
  EXPECT_EQ(pairs[1].Facility1Key, 200);
  EXPECT_EQ(pairs[1].Facility2Key, 300);
  EXPECT_EQ(pairs[2].Facility2Key, 500);  // beyond the count
}

}  // namespace
}  // namespace tavri
