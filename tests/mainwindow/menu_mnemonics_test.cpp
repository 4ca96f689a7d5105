// The access keys of every menu: the letter a window's menu table marks with "&" is the one its
// item underlines, whatever later set its caption, and no two items of one menu share a key the
// table does not give both (Qt then only moves between them and opens neither); every item of a
// pop-up menu has a key of its own.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "form1_fixture.h"
#include "graphs/forms/frm_graph.h"
#include "output/forms/frm_format_report.h"
#include "reports/lifestyle/forms/frm_life_style.h"
#include "maps/groups_window.h"
#include "mainwindow/menu_table.h"
#include "mainwindow/sys_settings.h"
#include "support/menu_keys.h"
#include "writer/editor/fi_captions.h"

namespace tavri {
namespace {

// The menu table's captions; in the second vocabulary the words it gives its items (with keys of
// their own) in place of the table's.
MenuTable MainTable(int16_t set) {
  std::map<std::string, std::string> words;
  if (set == 2)
    for (const ControlText& t : VocabularyTexts(2))
      if (t.window == "Form1" && t.target == TextTarget::Caption && FindMenuEntry(t.object)) words[t.object] = t.text;
  return [words](const std::string& name) -> std::optional<std::string> {
    if (auto it = words.find(name); it != words.end()) return it->second;
    const MenuEntry* e = FindMenuEntry(name);
    if (!e) return std::nullopt;
    return std::string(e->caption);
  };
}

// Every entry of one menu or menu bar without a key, or with the key of another, named by `owner`.
void KeyFaults(const std::string& owner, const QList<QAction*>& actions, std::vector<std::string>& faults) {
  std::map<std::string, std::string> owners;
  for (QAction* a : actions) {
    if (a->isSeparator()) continue;
    const std::string entry = owner + " \"" + a->text().toStdString() + "\"";
    const std::string key = KeyOf(a->text());
    if (key.empty()) {
      faults.push_back(entry + " has no key");
    } else if (auto [it, added] = owners.emplace(key, entry); !added) {
      faults.push_back(entry + " has the key of " + it->second);
    }
  }
}

struct MenuMnemonics : Form1Fixture {
  MenuMnemonics() {
    LoadSampleMarket();
    s.sys.SysHeader = DefaultSysHeader();
    s.sys.SysSettings = DefaultSysSettings();
  }
  void UseVocabulary(int16_t set) {
    s.sys.SysHeader.VocabularySet = set;
    ApplyToWindow(ApplySysSettings(s, form->Grids()), form->Grids(), *form);
  }
  QMainWindow* Window(const char* name) { return qobject_cast<QMainWindow*>(form->Window(name)); }
};

// The main window and the Groups window in both vocabularies (a mode only hides and shows items,
// and hidden ones count) and the two FI editors: the first vocabulary's captions keep the tables'
// keys; the second's words bring keys of their own, which must still be one item's each.
TEST_F(MenuMnemonics, EveryMenuUnderlinesTheTablesKeyAndNoTwoItemsShareOne) {
  QMainWindow* dg = Window("FrmDG");
  QMainWindow* bal = Window("frmFIBal");
  QMainWindow* tac = Window("frmFITac");
  ASSERT_TRUE(dg && bal && tac);
  const auto groups1 = TableOf(kGroupsMenuItems, [](const GroupsMenuItem& i) { return i.caption1; });
  const auto groups2 = TableOf(kGroupsMenuItems, [](const GroupsMenuItem& i) { return i.caption2; });
  for (const int16_t set : {1, 2}) {
    UseVocabulary(set);
    SCOPED_TRACE(std::string("vocabulary ") + std::to_string(set));
    EXPECT_THAT(MnemonicFaults(*form, MainTable(set)), ::testing::IsEmpty());
    // The Groups window takes its vocabulary's captions as it opens.
    Trigger("mnuDisplayGroups");
    ASSERT_TRUE(dg->isVisible());
    EXPECT_THAT(MnemonicFaults(*dg, set == 1 ? groups1 : groups2), ::testing::IsEmpty());
    dg->hide();
  }
  EXPECT_THAT(MnemonicFaults(*bal, TableOf(kFIMenu, [](const FIMenuItem& i) { return i.balance; })),
              ::testing::IsEmpty());
  EXPECT_THAT(MnemonicFaults(*tac, TableOf(kFIMenu, [](const FIMenuItem& i) { return i.tactics; })),
              ::testing::IsEmpty());
}

// Every entry of every window's menu bar has an access key of its own, so that Alt and a letter
// open each menu from any control, a grid included: the Format Report window's File menu and the
// weights editor's commands had none.
TEST_F(MenuMnemonics, EveryEntryOfEveryMenuBarHasAKeyOfItsOwn) {
  FormatReportWindows formatReport(form.get(), FormatReportHost{s, ui, {}});
  formatReport.Load();
  FrmLifeStyle lifestyle(s, ui, form->Grids().spfacil1, form.get());
  ASSERT_NE(form->GraphWindow(), nullptr);
  for (const int16_t set : {1, 2}) {
    UseVocabulary(set);
    SCOPED_TRACE(std::string("vocabulary ") + std::to_string(set));
    std::vector<std::string> faults;
    std::vector<std::string> windows;
    for (QMenuBar* bar : form->findChildren<QMenuBar*>()) {
      const std::string window = bar->window()->objectName().toStdString();
      windows.push_back(window);
      KeyFaults(window, bar->actions(), faults);
    }
    EXPECT_THAT(faults, ::testing::IsEmpty());
    EXPECT_THAT(windows, ::testing::IsSupersetOf({"Form1", "FrmDG", "frmFIBal", "frmFITac", "frmFormatReport",
                                                  "frmLifeStyle", "FrmGraph"}));
  }
}

// A pop-up menu, one no menu bar or menu holds (Format Report's Edit menu), gives every item a key
// of its own, so that Shift+F10 or the Menu key and then a letter run an item.
TEST_F(MenuMnemonics, EveryPopUpMenuGivesEachItemAKeyOfItsOwn) {
  FormatReportWindows formatReport(form.get(), FormatReportHost{s, ui, {}});
  formatReport.Load();
  FrmLifeStyle lifestyle(s, ui, form->Grids().spfacil1, form.get());
  std::vector<std::string> faults;
  std::vector<std::string> popUps;
  for (QMenu* menu : form->findChildren<QMenu*>()) {
    if (!menu->menuAction()->associatedObjects().isEmpty()) continue;
    const std::string name =
        menu->parentWidget()->window()->objectName().toStdString() + " " + menu->objectName().toStdString();
    popUps.push_back(name);
    KeyFaults(name, menu->actions(), faults);
  }
  EXPECT_THAT(faults, ::testing::IsEmpty());
  EXPECT_THAT(popUps, ::testing::Contains("frmFormatReport mnuEdit"));
}

// The check itself: an item whose caption lost or moved its key, and two items of one menu with
// one key, are named; a key the table gives both is none.
TEST(MenuMnemonicFaults, NamesALostKeyAndAClash) {
  QMainWindow window;
  window.setObjectName("W");
  QMenu* menu = window.menuBar()->addMenu("&Calculate");
  menu->menuAction()->setObjectName("mnuCalc");
  auto add = [menu](const char* name, const char* text) { menu->addAction(text)->setObjectName(name); };
  add("mnuA", "&Float");
  add("mnuB", "Release Targeted &Float");
  add("mnuC", "Adjust Float");
  add("mnuD", "&Market");
  add("mnuE", "&Mode");
  const std::map<std::string, std::string> captions{
      {"mnuCalc", "&Calculate"}, {"mnuA", "&Float"},  {"mnuB", "Release Targeted Float"},
      {"mnuC", "&Adjust Float"}, {"mnuD", "&Market"}, {"mnuE", "&Mode"}};
  const MenuTable table = [&captions](const std::string& name) -> std::optional<std::string> {
    auto it = captions.find(name);
    if (it == captions.end()) return std::nullopt;
    return it->second;
  };
  EXPECT_THAT(MnemonicFaults(window, table),
              ::testing::UnorderedElementsAre("mnuB \"Release Targeted &Float\" underlines \"f\", the table \"\"",
                                              "mnuC \"Adjust Float\" underlines \"\", the table \"a\"",
                                              "mnuCalc: \"f\" is the key of mnuA mnuB"));
}

// With the keyboard: Alt+C opens Calculate, and F there opens the Float submenu.
TEST_F(MenuMnemonics, AltCThenFOpensTheFloatSubmenu) {
  UseVocabulary(1);
  form->show();
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  auto* calc = form->findChild<QMenu*>("mnuCalc");
  auto* floatMenu = form->findChild<QMenu*>("mnuCalcFloat");
  ASSERT_TRUE(calc && floatMenu);
  calc->menuAction()->setEnabled(true);
  QTest::keyClick(form.get(), Qt::Key_C, Qt::AltModifier);
  ASSERT_TRUE(QTest::qWaitFor([calc] { return calc->isVisible(); }, 2000));
  QTest::keyClick(calc, Qt::Key_F);
  EXPECT_TRUE(QTest::qWaitFor([floatMenu] { return floatMenu->isVisible(); }, 2000));
  floatMenu->hide();
  calc->hide();
}

}  // namespace
}  // namespace tavri
