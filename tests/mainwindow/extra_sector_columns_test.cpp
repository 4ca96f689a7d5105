/*
 * Tests the extra sector columns: the check of the count and names typed in, the filling of the
 * boxes on activation, and the three ways of applying them, to the model, to the system file, or
 * to both. Each test starts from an empty state with a system file on disk, and most then open a
 * small model with its sector grid loaded. Message boxes are scripted, so an answer is queued
 * before the call that asks, and the boxes shown are looked at afterwards. Results are read from
 * the model, the sector grid, the system values in memory and the file itself, because each way of
 * applying may touch only some of them.
 */
#include "mainwindow/extra_sector_columns.h"

#include <gtest/gtest.h>

#include "base/sheet.h"
#include "grids/sector_grid.h"
#include "model_command_fixture.h"

namespace tavri {
namespace {

struct ExtraColumnsTest : ModelCommandFixture {
  void SetUp() override {
    StartEmpty();
    // The path in the state ends in a blank while the file on disk has none. The tests read the
    // file back without it, so the code that saves has to cope with the blank.
    s.sys.SysFilePath = dir.path() + "Tavri.sys ";
    WriteSystemFile(dir.File("Tavri.sys"), s.sys.SysHeader, s.sys.SysSettings);
  }
  // A model of three sectors, its sector grid loaded.
  void OpenModel(int16_t extraColumns) {
    SmallModelSpec spec;
    spec.extraColumns = extraColumns;
    BuildSmallModel(s, spec);
    // Set again after the build, so that the path is right whatever the build did to the state.
    s.sys.SysFilePath = dir.path() + "Tavri.sys ";
    s.run.ModelLoaded = true;
    SetUpRecordGrids(s, grids);
    LoadSecGrid(s, grids.spsector1, "Reg");
  }
  // The names fill the boxes from index 0, whereas the model and the system settings keep the same
  // names from index 1. Names not given stay empty. Nothing checks the length of the list, so a
  // caller must pass no more names than there are boxes.
  static XtraSecColBoxes Boxes(const std::string& count, std::initializer_list<std::string> names = {}) {
    XtraSecColBoxes b;
    b.count = count;
    size_t i = 0;
    for (const std::string& n : names) b.names[i++] = n;
    return b;
  }
};

TEST_F(ExtraColumnsTest, CheckMessagesInOrder) {
  struct Case {
    XtraSecColBoxes boxes;
    std::optional<int16_t> accepted;
    std::vector<std::string> messages;
  };
  // Text that is no number and a number out of range get different messages. 99999 does not fit an
  // int16_t, so the range has to be judged before the count is narrowed. A warning still lets the
  // count through: with 3 columns the name in box 5 is reported and 3 is accepted, while the empty
  // box 4 goes unmentioned. "Thirteen char" has 13 characters and is refused; "  Twelve chars  "
  // has 16 with its blanks but 12 without, and passes.
  const std::vector<Case> cases = {
      {Boxes("x"), std::nullopt, {"The number of extra sector columns must be a number between 0 and 10"}},
      {Boxes(""), std::nullopt, {"The number of extra sector columns must be a number between 0 and 10"}},
      {Boxes("11"), std::nullopt, {"The number of extra sector columns must be between 1 and 10"}},
      {Boxes("-1"), std::nullopt, {"The number of extra sector columns must be between 1 and 10"}},
      {Boxes("99999"), std::nullopt, {"The number of extra sector columns must be between 1 and 10"}},
      {Boxes("0"), int16_t{0}, {}},
      {Boxes("10"), int16_t{10}, {}},
      {Boxes("4", {"a", "b", "c", "Thirteen char"}),
       std::nullopt,
       {"The name for column 4 has more than 12 characters - informatiion is not saved "}},
      {Boxes("3", {"a", "b", "c", "", "e"}),
       int16_t{3},
       {"Warning - Column  5 name will not be used as the number of extra columns is set to 3"}},
      // A name the system file could not hold as typed stays in the dialog to be corrected.
      {Boxes("2", {"Caf\u00e9 %", "\u0141\u00f3d\u017a \u0141"}),
       std::nullopt,
       {"The name for column 2 holds letters the model cannot keep (Windows-1252 has no \"\u0141\", \"\u017a\") - "
        "information is not saved"}},
      {Boxes("1", {"\u00d1and\u00fa"}), int16_t{1}, {}},
      // Blanks around a name do not count.
      {Boxes("1", {"  Twelve chars  "}), int16_t{1}, {}},
  };
  for (const Case& k : cases) {
    // One answer for each message expected, queued before the check runs.
    for (size_t i = 0; i < k.messages.size(); ++i) ui.Answer(Answer::OK);
    EXPECT_EQ(CheckXtraSecCols(ui, k.boxes), k.accepted) << k.boxes.count;
    EXPECT_EQ(ui.TakeTexts(), k.messages) << k.boxes.count;
  }
}

// With no model loaded, the count is the system's 2 and not the "7" passed in, and no question is
// asked.
TEST_F(ExtraColumnsTest, ActivationWithoutAModelShowsTheSystemCount) {
  s.sys.SysHeader.ExtraColumnCount = 2;
  s.model.ExtraSecColNames[1].set("Income ");
  const XtraSecColShown shown = XtraSecColActivate(s, ui, "7");
  EXPECT_EQ(shown.boxes.count, "2");
  EXPECT_EQ(shown.boxes.names[0], "Income");
  EXPECT_FALSE(shown.applyEnabled);
  EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(ExtraColumnsTest, ActivationAsksAboutTheSystemValues) {
  OpenModel(0);
  s.sys.SysHeader.ExtraColumnCount = 2;
  s.sys.SysSettings.DefaultExtraColumnNames[1].set("Sys one");
  ui.Answer(Answer::Yes);
  XtraSecColShown shown = XtraSecColActivate(s, ui, "5");
  // Must stop the test on failure, since the next lines read the first box.
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(
      ui.boxes[0].text,
      "There are no extra sector columns for the current model.  Would you like to use the the tavri.sys values?");
  EXPECT_EQ(ui.boxes[0].buttons, MsgButtons::YesNo);
  EXPECT_EQ(shown.boxes.count, "2");
  EXPECT_EQ(shown.boxes.names[0], "Sys one");
  EXPECT_TRUE(shown.applyEnabled);

  // After No, the count passed in stands and the names come up empty, although the system values
  // are still there.
  ui.Answer(Answer::No);
  shown = XtraSecColActivate(s, ui, "5");
  EXPECT_EQ(shown.boxes.count, "5");
  EXPECT_EQ(shown.boxes.names[0], "");
}

TEST_F(ExtraColumnsTest, ApplyShowsTheNamesAndLeavesTheSystemFile) {
  OpenModel(1);
  const std::string sysFile = dir.Read("Tavri.sys");
  ASSERT_TRUE(XtraSecColApplyCurrent(s, grids, ui, Boxes("2", {" Income ", "Age"})));
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_EQ(s.model.Header.ExtraColumnCount, 2);
  // The model keeps the name as typed, leading blank included, padded to 12 characters; only the
  // heading in the grid is trimmed.
  EXPECT_EQ(s.model.ExtraSecColNames[1].str(), " Income     ");
  const Sheet& g = grids.spsector1;
  EXPECT_EQ(g.DisplayText(kSecFirstExtraCol, 0), "Income");
  EXPECT_EQ(g.DisplayText(kSecFirstExtraCol + 1, 0), "Age");
  EXPECT_FALSE(g.ColHidden(kSecFirstExtraCol + 1));
  EXPECT_TRUE(g.ColHidden(kSecFirstExtraCol + 2));
  EXPECT_EQ(dir.Read("Tavri.sys"), sysFile);

  ASSERT_TRUE(XtraSecColApplyCurrent(s, grids, ui, Boxes("0")));
  for (int col = kSecFirstExtraCol; col <= kSecCols; ++col) EXPECT_TRUE(g.ColHidden(col));
}

// A name wider in the grid's font than its count of characters gets the width it needs.
TEST_F(ExtraColumnsTest, ANamesColumnIsAsWideAsTheNameShows) {
  // Letters half again as wide as a digit, as in a proportional font; a margin beside headings.
  struct WideLetters : TextMeasure {
    double TextWidth(std::string_view line, const FontSpec& font) const override {
      double w = 0;
      for (char ch : line) w += font.size * ((ch >= '0' && ch <= '9') ? 10.0 : 15.0);
      return w;
    }
    double LineHeight(const FontSpec& font) const override { return font.size * 24.0; }
    double CellMargin(bool heading) const override { return heading ? 60 : 30; }
  } measure;
  OpenModel(1);
  Sheet& g = grids.spsector1;
  // The sheet is given a pointer to a local object, so it is taken back at the end of the test,
  // before the object goes.
  g.SetTextMeasure(&measure);
  ASSERT_TRUE(XtraSecColApplyCurrent(s, grids, ui, Boxes("1", {"Commute min"})));
  EXPECT_GE(g.ColWidth(kSecFirstExtraCol), g.TextColWidth(kSecFirstExtraCol, 0));
  // "Commute min" has 11 characters, none a digit, so it measures 11 x 15 = 165 times the font
  // size, against 110 for as many digits. A width of 11 would cut it off.
  EXPECT_GT(g.ColWidth(kSecFirstExtraCol), 11.0);
  g.SetTextMeasure(nullptr);
}

// Adding, naming, lowering and raising the count again lose nothing the user entered: a column
// on show keeps its cells (an edit not yet stored too), one shown again shows what the model kept
// for it, and only a column no value was ever given to reads 0.
TEST_F(ExtraColumnsTest, ApplyKeepsTheValuesOfEveryColumn) {
  OpenModel(2);
  Model& m = s.model;
  for (size_t sec = 1; sec <= 3; ++sec) {
    m.ExtraSecCols[sec].Values[1] = 45.7f - static_cast<float>(sec);
    m.ExtraSecCols[sec].Values[2] = 23.8f;
    m.ExtraSecCols[sec].Values[3] = 0;
  }
  // The values went straight into the model after the grid was loaded, so it is loaded again to
  // show them.
  LoadSecGrid(s, grids.spsector1, "Reg");
  Sheet& g = grids.spsector1;
  // From here row 2 differs on purpose: the grid holds 51.5, the model 45.7 - 2 = 43.7.
  g.SetNumber(kSecFirstExtraCol, 2, 51.5);  // typed, not yet stored
  const auto values = [&] {
    std::vector<float> v;
    for (size_t sec = 1; sec <= 3; ++sec)
      for (size_t j = 1; j <= 10; ++j) v.push_back(m.ExtraSecCols[sec].Values[j]);
    return v;
  };
  // Taken after the edit in the grid, so the later comparisons also show that applying does not
  // store that edit in the model.
  const std::vector<float> before = values();

  ASSERT_TRUE(XtraSecColApplyCurrent(s, grids, ui, Boxes("3", {"Renters", "Commute", "Test"})));
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_EQ(values(), before);
  EXPECT_EQ(g.DisplayText(kSecFirstExtraCol + 2, 0), "Test");
  for (int r = 1; r <= 3; ++r) {
    SCOPED_TRACE(r);
    EXPECT_FLOAT_EQ(*g.Number(kSecFirstExtraCol, r), r == 2 ? 51.5f : 45.7f - static_cast<float>(r));
    EXPECT_FLOAT_EQ(*g.Number(kSecFirstExtraCol + 1, r), 23.8f);
    // Compared without dereferencing, so a cell with no number fails here instead of passing as 0.
    EXPECT_EQ(g.Number(kSecFirstExtraCol + 2, r), 0.0);
  }

  // Lowered to one and raised again: the second column comes back with the model's values.
  ASSERT_TRUE(XtraSecColApplyCurrent(s, grids, ui, Boxes("1", {"Renters"})));
  EXPECT_TRUE(g.ColHidden(kSecFirstExtraCol + 1));
  EXPECT_EQ(values(), before);
  ASSERT_TRUE(XtraSecColApplyCurrent(s, grids, ui, Boxes("2", {"Renters", "Commute"})));
  EXPECT_EQ(values(), before);
  for (int r = 1; r <= 3; ++r) EXPECT_FLOAT_EQ(*g.Number(kSecFirstExtraCol + 1, r), 23.8f) << r;
  // The first column stayed on show throughout, so its unstored edit must have outlived the
  // lowering and raising.
  EXPECT_FLOAT_EQ(*g.Number(kSecFirstExtraCol, 2), 51.5f);

  // A row no sector stands behind yet reads 0 in a column shown anew.
  g.SetRowCount(4);
  ASSERT_TRUE(XtraSecColApplyCurrent(s, grids, ui, Boxes("4", {"Renters", "Commute", "Test", "More"})));
  EXPECT_EQ(g.Number(kSecFirstExtraCol + 3, 4), 0.0);
  EXPECT_FLOAT_EQ(*g.Number(kSecFirstExtraCol + 3, 1), m.ExtraSecCols[1].Values[4]);
}

TEST_F(ExtraColumnsTest, ApplyBothWritesTheSystemFileInUse) {
  OpenModel(0);
  ASSERT_TRUE(XtraSecColApplyBoth(s, grids, ui, Boxes("1", {"Income"})));
  const SysFileRead r = ReadSystemFile(dir.File("Tavri.sys"));
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.SysHeader.ExtraColumnCount, 1);
  EXPECT_EQ(r.SysSettings.DefaultExtraColumnNames[1].trimmed(), "Income");
  EXPECT_EQ(s.model.Header.ExtraColumnCount, 1);
  EXPECT_EQ(s.model.ExtraSecColNames[1].trimmed(), "Income");
}

TEST_F(ExtraColumnsTest, SaveToSysOnlyLeavesTheModel) {
  OpenModel(1);
  // A copy, to compare with after the call.
  const auto names = s.model.ExtraSecColNames;
  ASSERT_TRUE(XtraSecColSaveSysOnly(s, grids, ui, Boxes("3", {"a", "b", "c"})));
  EXPECT_EQ(s.model.ExtraSecColNames, names);
  EXPECT_EQ(s.model.Header.ExtraColumnCount, 1);
  EXPECT_EQ(s.sys.SysHeader.ExtraColumnCount, 3);
  EXPECT_EQ(ReadSystemFile(dir.File("Tavri.sys")).SysHeader.ExtraColumnCount, 3);
}

TEST_F(ExtraColumnsTest, SaveToSysOnlyWithoutAModelShowsTheHeadings) {
  ASSERT_TRUE(XtraSecColSaveSysOnly(s, grids, ui, Boxes("2", {"One", "Two"})));
  const Sheet& g = grids.spsector1;
  EXPECT_EQ(g.DisplayText(kSecFirstExtraCol + 1, 0), "Two");
  EXPECT_FALSE(g.ColHidden(kSecFirstExtraCol + 1));
  EXPECT_TRUE(g.ColHidden(kSecFirstExtraCol + 2));
}

TEST_F(ExtraColumnsTest, UnwritableSystemFileChangesNothing) {
  OpenModel(1);
  // The folder does not exist, so the save fails. Neither the system header nor the model may have
  // changed by then, which rules out updating them first and leaving them so when the write fails.
  s.sys.SysFilePath = dir.path() + "missing folder/Tavri.sys ";
  const ModelHeader sysBefore = s.sys.SysHeader;
  const auto namesBefore = s.model.ExtraSecColNames;
  ui.Answer(Answer::OK);
  EXPECT_FALSE(XtraSecColApplyBoth(s, grids, ui, Boxes("2", {"x", "y"})));
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].title, "Error");
  EXPECT_EQ(s.sys.SysHeader, sysBefore);
  EXPECT_EQ(s.model.ExtraSecColNames, namesBefore);
  EXPECT_EQ(s.model.Header.ExtraColumnCount, 1);
}

TEST_F(ExtraColumnsTest, RefusedCheckChangesNothing) {
  OpenModel(1);
  ui.Answer(Answer::OK);
  EXPECT_FALSE(XtraSecColApplyBoth(s, grids, ui, Boxes("12")));
  EXPECT_EQ(s.model.Header.ExtraColumnCount, 1);
}

}  // namespace
}  // namespace tavri
