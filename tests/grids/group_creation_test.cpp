/*
 * Checks how marked records become the text of a group, and how Create Group saves that text from
 * a grid selection. The first tests call BuildGroupText with a mark list and a key list that share
 * record numbers, entry 0 unused and keys held in hundredths. The CreateGroup fixture then loads a
 * model into the grids, selects rows and runs EGCreateGroup, so that the stored definition, the
 * group grid and the messages can be compared.
 */
#include "grids/group_creation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/codec.h"
#include "base/number_format.h"
#include "base/sheet.h"
#include "grids/facility_grid.h"
#include "grids/main_grids.h"
#include "grids/sector_grid.h"
#include "model/designations.h"
#include "session/session.h"
#include "support/model_builder.h"
#include "support/scripted_ui.h"

namespace tavri {
namespace {

// Keys of eight characters ("10001.11"), record i holding key i.
std::vector<int32_t> EightCharKeys(size_t n) {
  std::vector<int32_t> keys(n + 1, 0);
  // Record 1 gives (10000 + 1) * 100 + 11 = 1000111, which is written as 10001.11. The five digits
  // before the point keep the length at eight up to record 89999.
  for (size_t i = 1; i <= n; ++i) keys[i] = static_cast<int32_t>((10000 + i) * 100 + 11);
  return keys;
}

// A run follows neighbouring records, not neighbouring numbers: records 4 to 6 hold 15.5, 20 and
// 20.25 and still give the one range 15.5-20.25. A record that stands alone is written as its key,
// and no marks give an empty text without an error.
TEST(BuildGroupText, RunsOfConsecutiveRecords) {
  const std::vector<int32_t> keys{0, 1000, 1100, 1200, 1550, 2000, 2025};
  struct Case {
    std::vector<bool> marked;
    std::string text;
  };
  const std::vector<Case> cases{
      {{false, true, true, true, false, true, false}, "10-12,20"},
      {{false, true, false, false, false, true, false}, "10,20"},
      {{false, false, false, false, true, true, true}, "15.5-20.25"},
      {{false, true, true, false, false, false, true}, "10-11,20.25"},
      {{false, false, false, false, false, false, false}, ""},
  };
  for (const Case& c : cases) {
    const GroupText t = BuildGroupText(c.marked, keys, false);
    EXPECT_EQ(t.text, c.text);
    EXPECT_EQ(t.error, "");
  }
}

// 56 single records of 8 characters and commas: 503 characters after the last ",".
std::vector<bool> OverflowingSingles() {
  // Marks the odd records 1 to 111, with a gap after each so that no two join into a range. The
  // first 55 keys take 55 * 8 + 54 = 494 characters; a comma and the 56th key bring it to 503.
  std::vector<bool> singles(113, false);
  for (size_t i = 1; i <= 111; i += 2) singles[i] = true;
  return singles;
}

// 28 runs of two: 494 characters after the last ",", 503 after its "-".
std::vector<bool> OverflowingPairs() {
  // The runs start at records 1, 4 and so on up to 82, with one unmarked record between them. 27
  // whole runs with their commas take 27 * 18 = 486 characters, so the start of the 28th still
  // fits at 494 and its end does not.
  std::vector<bool> pairs(85, false);
  for (size_t i = 1; i + 1 <= 84; i += 3) pairs[i] = pairs[i + 1] = true;
  return pairs;
}

TEST(BuildGroupText, EachOverflowHasItsOwnMessage) {
  const std::vector<bool> singles = OverflowingSingles();
  const std::vector<bool> pairs = OverflowingPairs();
  struct Case {
    const std::vector<bool>* marked;
    bool sectors;
    std::string error;
  };
  // The wording depends on the kind of group and, for facilities, on where the limit is met:
  // singles fail on a key that starts an item, pairs on the end of a range. Spacing is compared
  // too, so the blanks around 500 are part of the expected result.
  const std::vector<Case> cases{
      {&singles, false, " Error - facility group cannot be written in the  500 character maximum. Group is not saved."},
      {&pairs, false, " Error - facility group cannot be written in the 500character maximum. Group is not saved."},
      {&singles, true, " Error - sector group cannot be written in the 500character maximum. Group is not saved."},
      {&pairs, true, " Error - sector group cannot be written in the 500character maximum. Group is not saved."},
  };
  for (const Case& c : cases) {
    const GroupText t = BuildGroupText(*c.marked, EightCharKeys(c.marked->size()), c.sectors);
    EXPECT_EQ(t.error, c.error);
    EXPECT_EQ(t.text, "");
  }
  // One item fewer fits.
  std::vector<bool> fewer = singles;
  fewer[111] = false;
  EXPECT_EQ(BuildGroupText(fewer, EightCharKeys(fewer.size()), false).text.size(), 494u);
}

// Create District words the same overflows its own way.
TEST(BuildGroupText, DistrictOverflowMessages) {
  const std::vector<bool> singles = OverflowingSingles();
  const std::vector<bool> pairs = OverflowingPairs();
  struct Case {
    const std::vector<bool>* marked;
    bool sectors;
    std::string message;
  };
  const std::vector<Case> cases{
      {&singles, false,
       " Error - facility group cannot be written in the  500 character maximum. Fac group is not saved."},
      {&pairs, false, " Error - facility group cannot be written in the 500character maximum. Group is not saved."},
      {&singles, true, " Error - sector group cannot be written in the 500character maximum. Group is not saved."},
      {&pairs, true,
       " Error - sector group cannot be written in the 500character maximum. Group is not saved.- create district "
       "aborted"},
  };
  for (const Case& c : cases) {
    const GroupText t = BuildGroupText(*c.marked, EightCharKeys(c.marked->size()), c.sectors);
    ASSERT_TRUE(t.overflowed);
    // The message is chosen from the two flags and not from t.error. atRangeEnd is what tells the
    // pairs, which overflow on the second key of a run, from the singles.
    EXPECT_EQ(DistrictOverflowMessage(c.sectors, t.atRangeEnd), c.message);
  }
}

// With KeepFitted an overflow is reported by the flag alone: the error stays empty and the text
// keeps the 55 keys that fit.
TEST(BuildGroupText, KeepFittedKeepsThePiecesBeforeTheOverflow) {
  std::vector<bool> singles = OverflowingSingles();
  const GroupText t = BuildGroupText(singles, EightCharKeys(singles.size()), false, GroupOverflow::KeepFitted);
  EXPECT_TRUE(t.overflowed);
  EXPECT_EQ(t.error, "");
  EXPECT_EQ(t.text.size(), 494u);
  singles[111] = false;
  EXPECT_FALSE(BuildGroupText(singles, EightCharKeys(singles.size()), false, GroupOverflow::KeepFitted).overflowed);
}

// A range is written only where the parser reads it back as the very run; out of key order the
// run's keys go one by one.
TEST(BuildGroupText, RangesOnlyWhereTheyReadBack) {
  struct Case {
    std::vector<int32_t> keys;
    std::vector<bool> marked;
    std::string text;
  };
  // The parser's scan of the records ends at the first key above the range's end, which decides
  // several of these cases. In the first, 1-2 would stop at 3 and miss the 2 behind it, so the
  // keys are written singly. In the sixth, the run 2, 3, 1.5 ends below its start and cannot be a
  // range either.
  const std::vector<Case> cases{
      {{0, 100, 300, 200, 400}, {false, true, true, true, false}, "1,3,2"},  // the scan stops at 3
      {{0, 200, 100, 300, 400}, {false, false, true, true, false}, "1,3"},   // 2 lies in 1-3
      {{0, 100, 200, 300, 250}, {false, true, true, false, false}, "1-2"},   // 2.5 is above the end
      {{0, 100, 200, 300, 150}, {false, true, true, false, false}, "1-2"},   // the scan stops at 3
      {{0, 100, 200, 150}, {false, true, true, false}, "1,2"},               // 1.5 lies in 1-2
      {{0, 100, 200, 300, 150}, {false, false, true, true, true}, "2,3,1.5"},
      {{0, 100, 100, 200}, {false, true, true, false}, "1-1"},
      {{0, 100, 100, 200}, {false, false, true, true}, "1,2"},  // 1-2 takes record 1 too
  };
  for (const Case& c : cases) EXPECT_EQ(BuildGroupText(c.marked, c.keys, false).text, c.text);
}

// Every range written, read by the facility parser, names exactly its run, in whatever order
// the keys stand.
TEST(BuildGroupText, WrittenRangesNameTheirRuns) {
  Session s;
  BuildSmallModel(s, {.facilities = 40, .sectors = 1});
  ScriptedUi ui;
  uint32_t seed = 7;
  auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 8) % 1000; };
  for (int round = 0; round < 30; ++round) {
    std::vector<int32_t> keys(41, 0);
    std::vector<bool> marked(41, false);
    for (size_t i = 1; i <= 40; ++i) {
      // Each third round, from round 0, has the keys 1 to 40 in order. The others draw whole keys
      // from 1 to 60, so they come out of order and can repeat.
      keys[i] = static_cast<int32_t>(round % 3 == 0 ? i * 100 : 100 * (next() % 60 + 1));
      s.model.Facilities[i].MapKey = keys[i];
      marked[i] = next() % 3 != 0;
    }
    const std::string text = BuildGroupText(marked, keys, false).text;
    size_t at = 0;
    size_t record = 1;
    while (at < text.size()) {
      const size_t comma = std::min(text.find(',', at), text.size());
      const std::string piece = text.substr(at, comma - at);
      at = comma + 1;
      while (!marked[record]) ++record;
      size_t last = record;
      while (last + 1 <= 40 && marked[last + 1]) ++last;
      // A piece without a dash is one key of the run. Unmarking its record makes the next pass
      // start at the following one, while last still finds the same end.
      if (piece.find('-') == std::string::npos) {
        EXPECT_EQ(piece, MapKeyText(keys[record]));
        // Keys one by one go through the run in order.
        if (record < last)
          marked[record] = false;
        else
          ++record;
        continue;
      }
      s.selection.DesignationText = piece;
      ASSERT_FALSE(ParseFacGrp(s, ui, 0)) << piece;
      std::vector<int> taken;
      for (int k = 1; k <= s.selection.Count; ++k) taken.push_back(s.selection.FacilityList[static_cast<size_t>(k)]);
      std::vector<int> run;
      for (size_t i = record; i <= last; ++i) run.push_back(static_cast<int>(i));
      // Order counts as well as content: the range must give the run's records, no others, in
      // rising order.
      EXPECT_EQ(taken, run) << text;
      record = last + 1;
    }
  }
}

struct CreateGroup : ::testing::Test {
  CreateGroup() {
    BuildSmallModel(s, {.facilities = 6, .sectors = 3});
    const std::vector<int32_t> keys{1000, 1100, 1200, 1550, 2000, 2025};
    // The keys must be in the model before LoadFacGrid copies them to the grid. The vector counts
    // from 0 and the facilities from 1, hence f - 1.
    for (size_t f = 1; f <= keys.size(); ++f) s.model.Facilities[f].MapKey = keys[f - 1];
    SetUpRecordGrids(s, grids);
    LoadFacGrid(s, grids.spfacil1, "Reg");
    LoadSecGrid(s, grids.spsector1, "Reg");
    ui.AnswerAllWith(Answer::OK);
  }
  FocusedGrid Fac() { return {&grids.spfacil1, "spfacil1"}; }
  std::string FacGroup(size_t g) const { return Trim(CutAtNul(s.model.FacilityGroupDefs[g].str())); }

  Session s;
  MainGrids grids;
  ScriptedUi ui;
};

TEST_F(CreateGroup, SelectedRowsBecomeTheFirstBlankGroup) {
  s.model.FacilityGroupDefs[1].set("   1");
  Sheet& g = grids.spfacil1;
  // Falling key order: rows 1 to 6 now show 20.25, 20, 15.5, 12, 11 and 10.
  g.SortRows(1, 6, SortKey{kFacKeyCol, false});  // the grid's order plays no part
  g.AddSelection(Block::Range(3, 5, 4, 6));      // keys 11 and 10
  g.AddSelection(Block::Rows(2, 2));             // 20
  g.AddSelection(Block::Cell(1, 4));             // 12
  EGCreateGroup(s, grids, Fac(), ui);
  EXPECT_EQ(FacGroup(2), "10-12,20");
  EXPECT_EQ(s.model.FacilityGroupDefs[1].str().substr(0, 2), "1 ");  // leading blanks gone
  EXPECT_EQ(grids.spfacgrp.DisplayText(1, 2), "10-12,20");
  EXPECT_EQ(ui.Texts(), (std::vector<std::string>{"Facility group 2 = 10-12,20"}));
  EXPECT_FALSE(s.run.GridChanged);
}

TEST_F(CreateGroup, SectorsGoToTheSectorGroups) {
  grids.spsector1.AddSelection(Block::Cols(1, 1));
  EGCreateGroup(s, grids, {&grids.spsector1, "spsector1"}, ui);
  EXPECT_EQ(Trim(CutAtNul(s.model.SectorGroupDefs[1].str())), "1.5-3.5");
  EXPECT_EQ(grids.spsecgrp.DisplayText(1, 1), "1.5-3.5");
  EXPECT_EQ(ui.Texts(), (std::vector<std::string>{"Sector group 1 = 1.5-3.5"}));
}

TEST_F(CreateGroup, GroupSeventyFiveIsNeverChosen) {
  for (size_t k = 1; k <= 74; ++k) s.model.FacilityGroupDefs[k].set("1");
  grids.spfacil1.AddSelection(Block::Rows(1, 1));
  EGCreateGroup(s, grids, Fac(), ui);
  EXPECT_EQ(ui.Texts(), (std::vector<std::string>{"There are no blank facility groups."}));
  EXPECT_EQ(FacGroup(75), "");
}

TEST_F(CreateGroup, RefusalsSaveNothing) {
  Sheet& g = grids.spfacil1;
  EGCreateGroup(s, grids, {}, ui);
  EGCreateGroup(s, grids, {&grids.spbarr, "spbarr"}, ui);
  EXPECT_EQ(ui.boxes.back().title, "Highlight the facilities or sectors you want in a group");
  EGCreateGroup(s, grids, Fac(), ui);
  g.SetText(kFacKeyCol, 2, "abc");
  g.AddSelection(Block::Rows(1, 3));
  EGCreateGroup(s, grids, Fac(), ui);
  // The row with abc is still selected, so the answer shows that the facility count is tested
  // before the keys are read.
  s.model.Header.FacilityCount = 0;
  EGCreateGroup(s, grids, Fac(), ui);
  EXPECT_EQ(ui.Texts(), (std::vector<std::string>{
                            "Highlight sector or facilities on a grid before requesting Create Group",
                            "Create Group is only available for facilities and sectors.",
                            "You must first highlight facilities/sectors you want in the group ",
                            "non numeric id - check data",
                            "There must be facilities to create a facility group.",
                        }));
  EXPECT_EQ(FacGroup(1), "");
}

}  // namespace
}  // namespace tavri
