// Every command of the main window's menu table has its handler connected, and a menu or control
// name that finds nothing stops the program.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QPushButton>
#include <QWidget>
#include <set>
#include <string>
#include <vector>

#include "form1_fixture.h"
#include "mainwindow/menu_table.h"
#include "ui/menu_action.h"

namespace tavri {
namespace {

// The table's commands (entries no other entry has as parent, separators left out) whose item
// is missing or was never connected. The recent models' item is left out: the File menu's own
// triggered signal opens every one of them by its index.
std::vector<std::string> UnconnectedCommands(QWidget& window) {
  std::set<std::string_view> parents;
  for (const MenuEntry& e : MainMenuTable()) parents.insert(e.parent);
  std::vector<std::string> out;
  for (const MenuEntry& e : MainMenuTable()) {
    if (e.separator() || parents.contains(e.name) || e.name.starts_with(kRecentItemName)) continue;
    const QString name = QString::fromUtf8(e.name.data(), static_cast<qsizetype>(e.name.size()));
    auto* item = window.findChild<QAction*>(name);
    if (!item || !MenuItemConnected(*item)) out.emplace_back(e.name);
  }
  return out;
}

using MenuWiring = Form1Fixture;

TEST_F(MenuWiring, EveryCommandOfTheTableIsConnected) { EXPECT_THAT(UnconnectedCommands(*form), ::testing::IsEmpty()); }

// An item whose name no longer matches the table is reported by the table's name.
TEST_F(MenuWiring, AnItemRenamedAwayFromTheTableIsReported) {
  auto* item = form->findChild<QAction*>("mnuRptStores");
  ASSERT_NE(item, nullptr);
  item->setObjectName("mnuRptStore");
  EXPECT_THAT(UnconnectedCommands(*form), ::testing::ElementsAre("mnuRptStores"));
}

// A misspelt name in the wiring stops the program with the name in every build, release builds
// included; the item of the right name is connected and runs its command.
TEST(ConnectMenuItem, AMisspeltNameStopsTheProgramInEveryBuild) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  QWidget window;
  window.setObjectName("Form1");
  auto* item = new QAction(&window);
  item->setObjectName("mnuFOpenFile");
  int runs = 0;
  EXPECT_DEATH(ConnectMenuItem(window, "mnuFOpenFiel", [&runs] { ++runs; }), "No menu item mnuFOpenFiel in Form1");
  EXPECT_FALSE(MenuItemConnected(*item));
  item->trigger();
  EXPECT_EQ(runs, 0);

  ConnectMenuItem(window, "mnuFOpenFile", [&runs] { ++runs; });
  EXPECT_TRUE(MenuItemConnected(*item));
  item->trigger();
  EXPECT_EQ(runs, 1);
}

// A control looked up by name for its command: found, or the program stops with both names.
TEST(RequiredChild, AControlThatIsNotThereStopsTheProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  QWidget window;
  window.setObjectName("FrmDG");
  auto* button = new QPushButton(&window);
  button->setObjectName("cmdExit");
  EXPECT_EQ(&RequiredChild<QPushButton>(window, "cmdExit"), button);
  EXPECT_DEATH(RequiredChild<QPushButton>(window, "cmdExi"), "No control cmdExi in FrmDG");
  // The name of a control of another kind is no such control.
  EXPECT_DEATH(RequiredChild<QAction>(window, "cmdExit"), "No control cmdExit in FrmDG");
}

}  // namespace
}  // namespace tavri
