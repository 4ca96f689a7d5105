/*
 * Checks the main window's menu table as data, without building a window. The tests walk
 * MainMenuTable in its own order or look entries up with FindMenuEntry, and compare captions,
 * shortcuts, enabled flags and parents with expected values. The last two hold the table against
 * the lists that refer to it by name: the vocabulary texts, the single facility commands and the
 * report lists of the two modes.
 */
#include "mainwindow/menu_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "mainwindow/model_mode.h"
#include "reports/single/single_facility_commands.h"
#include "session/vocabulary.h"

namespace tavri {
namespace {

// Each name goes into the set before its parent is looked up, so an entry passes only if its
// parent stands earlier in the table. Moving a submenu's items above the submenu breaks this.
TEST(MenuTableTest, NamesAreUniqueAndParentsComeFirst) {
  std::set<std::string_view> seen;
  for (const MenuEntry& e : MainMenuTable()) {
    EXPECT_TRUE(seen.insert(e.name).second) << "duplicate " << e.name;
    if (!e.parent.empty()) {
      EXPECT_TRUE(seen.count(e.parent)) << e.name << " before its parent " << e.parent;
    }
  }
}

TEST(MenuTableTest, TheBarLeftToRight) {
  std::vector<std::string_view> bar;
  for (const MenuEntry& e : MainMenuTable())
    if (e.parent.empty()) bar.push_back(e.caption);
  // The whole vectors are compared, so an added, dropped or moved top-level menu fails as well as
  // a changed caption. Entries with an empty parent make up the bar.
  EXPECT_EQ(
      bar, (std::vector<std::string_view>{"&File", "&Edit Grid", "&Calculate", "&Display", "&Reports", "Report &Writer",
                                          "&Print w/o Sort", "&Graphics", "&Lifestyle", "&About"}));
  for (std::string_view enabled : {"mnuFile", "mnuabout"}) EXPECT_TRUE(FindMenuEntry(enabled)->enabled);
  for (std::string_view off :
       {"mnuedit", "mnuCalc", "mnuDisplay", "mnuReport", "mnuReptWriter", "mnuPrintNoSort", "mnuGraph", "mnuLifestyle"})
    EXPECT_FALSE(FindMenuEntry(off)->enabled) << off;
}

TEST(MenuTableTest, SpotChecks) {
  struct Case {
    std::string_view name, caption, shortcut;
    bool enabled;
  };
  for (Case c :
       {Case{"mnuFSavMod", "&Save Model", "F9", false}, Case{"mnuFImpCor", "&Customer Surveys", "", false},
        Case{"mnuCalcFltMod", "&Modified Float", "Ctrl+M", true},
        Case{"mnuRptImagePerform", "Image Performance &Alignment", "F7", true},
        Case{"mnuCalcImage", "&Image ", "F1", true}, Case{"mnuCalcFltEven", "&EvenFloat", "", true},
        Case{"mnuEGsortIPAdif", "Sort Desc by IPA DIff", "", true},
        Case{"mnuGraphVolPer", "Chain &Dollars/SqFt Bar Graph", "", true},
        Case{"mnuFSaveGridXLS", "Save Grid to &XLS File", "", false},
        Case{"mnuCalcReleaseFloat", "Release Float", "", false}, Case{"mnuEGSortD", "&Sort Descend", "F11", true},
        Case{"mnuCalcCurve", "Adjust Curve / Calc Image", "F8", true},
        Case{"mnuDisplayOver", "&Overrides", "F6", true}}) {
    // Captions are compared character for character, so the trailing space in "&Image " and the
    // capitals in "IPA DIff" are part of what the table must hold.
    const MenuEntry* e = FindMenuEntry(c.name);
    ASSERT_NE(e, nullptr) << c.name;
    EXPECT_EQ(e->caption, c.caption) << c.name;
    EXPECT_EQ(e->shortcut, c.shortcut) << c.name;
    EXPECT_EQ(e->enabled, c.enabled) << c.name;
  }
  EXPECT_EQ(CountMenuCommands("mnuReport"), 55u);
}

TEST(MenuTableTest, FileMenuEndsWithTheSeparatorAndTheFirstRecentItem) {
  std::vector<const MenuEntry*> file;
  for (const MenuEntry& e : MainMenuTable())
    if (e.parent == "mnuFile") file.push_back(&e);
  // Stops the test before the indexes below: with fewer than three entries, size() - 3 would wrap
  // round to a huge unsigned number.
  ASSERT_GE(file.size(), 3u);
  EXPECT_EQ(file[file.size() - 3]->name, "mnuFQuit");
  EXPECT_TRUE(file[file.size() - 2]->separator());
  EXPECT_EQ(file.back()->name, "mnuFModelFile_0");
  // The table holds only the first recent item, and its caption is empty there.
  EXPECT_EQ(file.back()->caption, "");
}

// A vocabulary text or a command list refers to an item only by its name, so renaming a table
// entry means renaming it there too. Only Form1 objects whose name begins with "mnu" are looked
// up.
TEST(MenuTableTest, EveryMenuNameOtherPartsUseExists) {
  for (const ControlText& t : VocabularyTexts(1))
    if (t.window == "Form1" && t.object.rfind("mnu", 0) == 0) {
      EXPECT_TRUE(FindMenuEntry(t.object)) << t.object;
    }
  // Shown or hidden by the lifestyle scheme; enabled once a model is open.
  for (std::string_view name : {"mnuRptLifestyle",
                                "mnuGraphLifestyle_1",
                                "mnuGraphLifestyle_2",
                                "mnuFsaveas",
                                "mnuFSavMod",
                                "mnuFPrintAllInput",
                                "mnuFSaveGridXLS",
                                "mnuedit",
                                "mnuCalc",
                                "mnuFexport",
                                "mnuDisplay",
                                "mnuReptWriter",
                                "mnuPrintNoSort",
                                "mnuGraph",
                                "mnuLifestyle",
                                "mnuFImpCor",
                                "mnuRptCorr",
                                "mnuFQuit",
                                "mnuabout",
                                "mnuFReadAltSysFile",
                                "mnuFSysSave",
                                "mnuFXtraSecCol",
                                "mnuFSavFcst",
                                "mnuFOpenFile",
                                "mnuFNewModel"})
    EXPECT_TRUE(FindMenuEntry(name)) << name;
}

TEST(MenuTableTest, SingleFacilityCommandsAgreeWithTheMenuAndItsModes) {
  auto in = [](const auto& list, std::string_view name) {
    return std::find(list.begin(), list.end(), name) != list.end();
  };
  for (const SingleFacilityCommand& c : kSingleFacilityCommands) {
    SCOPED_TRACE(std::string(c.code));
    const MenuEntry* item = FindMenuEntry(c.menuItem);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->parent, "mnuRptSingleFacil");
    EXPECT_EQ(item->caption, c.caption);
    // Comparing the two truth values checks both directions: a Tactics command must be in the
    // Tactics list, and a command of another mode must not be. One that belongs to neither mode
    // has to be absent from both lists.
    EXPECT_EQ(in(kTacticsOnlyReports, c.menuItem), c.mode == ReportMode::Tactics);
    EXPECT_EQ(in(kBalanceOnlyReports, c.menuItem), c.mode == ReportMode::Balance);
  }
}

}  // namespace
}  // namespace tavri
