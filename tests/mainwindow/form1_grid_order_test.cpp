/*
 * Runs the grid menu's sorting, renumbering and group commands on a small model of four facilities
 * and three sectors. A test gives the facility grid the focus, scripts the answers or input the
 * command will ask for, and only then triggers the menu item. Sorts are judged by the facility
 * order left in the session's model, not by the text of the grid.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <functional>
#include <memory>

#include "base/settings_store.h"
#include "form1_fixture.h"
#include "grids/facility_grid.h"
#include "grids/forms/frm_2col_sort.h"
#include "grids/main_grids.h"
#include "grids/sector_grid.h"
#include "mainwindow/forms/form1.h"
#include "session/session.h"
#include "support/form_driver.h"
#include "support/model_builder.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"

namespace tavri {
namespace {

struct Form1GridOrder : Form1Fixture {
  Form1GridOrder() {
    BuildSmallModel(s, {.facilities = 4, .sectors = 3});
    LoadRecordGrids();
    // Cleared after loading, so that the loading itself cannot account for a flag found set later.
    s.run.GridChanged = false;
  }
  // Gives the grid the focus as well as returning it, so tests call it before a command even when
  // they ignore the result.
  Sheet& Facilities() {
    Sheet& g = form->Grids().spfacil1;
    g.FocusIn();
    return g;
  }
  // Runs `inDialog` once the two-column dialog is up, then triggers the command.
  void TwoColumnSort(std::function<void(Frm2ColSort*)> inDialog) {
    // Queued before the trigger because Trigger does not return while the dialog is up; the timer
    // fires from the dialog's own event loop. `inDialog` must therefore end the dialog, or the
    // test hangs.
    QTimer::singleShot(0, form.get(), [this, inDialog] { inDialog(form->TwoColSortDialog()); });
    Trigger("mnuEG2ColSort");
  }
  // Facility numbers in sorted order, read from position 1 because slot 0 is not used. {3, 1, 2,
  // 4} means that facility 3 comes first. The 4 matches the count the fixture builds.
  std::vector<int> Order() const {
    std::vector<int> out;
    for (size_t r = 1; r <= 4; ++r) out.push_back(s.model.FacilityOrder[r]);
    return out;
  }
};

TEST_F(Form1GridOrder, MenuItemsAsTheUserSeesThem) {
  struct Item {
    const char* name;
    const char* caption;
    const char* key;
  };
  // An empty key means that the item has no shortcut. Captions are compared letter for letter, the
  // mnemonic's ampersand included.
  for (const Item& i :
       {Item{"mnuEGSortA", "Sort Ascend", "F12"}, Item{"mnuEGSortD", "&Sort Descend", "F11"},
        Item{"mnuEG2ColSort", "2 Column Sort", ""}, Item{"mnuEGsortIPAdif", "Sort Desc by IPA DIff", ""},
        Item{"mnuEGGrpMultiply", "Group Mutiply", ""}, Item{"mnuEGCloseOpen", "Close Cur Open Ident", ""}}) {
    QAction* action = FindChild<QAction>(form.get(), i.name);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->text().toStdString(), i.caption);
    EXPECT_EQ(action->shortcut().toString().toStdString(), i.key);
  }
}

TEST_F(Form1GridOrder, SortDescendOnTheFocusedGrid) {
  Sheet& g = Facilities();
  // The active cell's column is the sort key; its row does not matter to the expected order.
  g.SetActiveCell(kFacObsVolCol, 1);
  Trigger("mnuEGSortD");
  EXPECT_EQ(Order(), (std::vector<int>{4, 3, 2, 1}));
  EXPECT_TRUE(s.run.FacColumnSorted);
}

TEST_F(Form1GridOrder, TwoColumnSortListsTheHeadingsAndSortsWhenBothKeysAreSet) {
  Facilities();
  TwoColumnSort([](Frm2ColSort* dialog) {
    auto* primary = dialog->findChild<QComboBox*>("cmbCol");
    auto* secondary = dialog->findChild<QComboBox*>("cmbCol2");
    EXPECT_EQ(dialog->windowTitle().toStdString(), "Sort");
    EXPECT_EQ(primary->itemText(0).toStdString(), "Select primary sort key");
    EXPECT_EQ(secondary->itemText(0).toStdString(), "Select secondary sort key");
    // The prompt takes index 0, so a heading's index in the list equals its grid column number.
    // That is why the column constants can be passed to setCurrentIndex below.
    EXPECT_EQ(primary->itemText(kFacKeyCol).toStdString(), "key");
    EXPECT_EQ(dialog->findChild<QRadioButton*>("optDec1")->text().toStdString(), "decending");
    EXPECT_TRUE(dialog->findChild<QRadioButton*>("optAsc2")->isChecked());
    primary->setCurrentIndex(kFacObsVolCol);
    secondary->setCurrentIndex(kFacKeyCol);
    dialog->findChild<QRadioButton*>("optDec1")->setChecked(true);
    dialog->findChild<QPushButton*>("cmdSort")->click();
  });
  EXPECT_EQ(Order(), (std::vector<int>{4, 3, 2, 1}));
  EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(Form1GridOrder, AnUnconfirmedTwoColumnSortDoesNotRun) {
  Facilities();
  // One OK for each of the two refusals, the first in each run of the dialog.
  ui.Answer(Answer::OK).Answer(Answer::OK);
  TwoColumnSort([](Frm2ColSort* dialog) {
    dialog->findChild<QComboBox*>("cmbCol")->setCurrentIndex(kFacObsVolCol);
    dialog->findChild<QRadioButton*>("optDec1")->setChecked(true);
    dialog->findChild<QPushButton*>("cmdSort")->click();
    // A refused sort leaves the dialog up, so each run has to close it itself: this one by the
    // close box, the next by its exit button.
    EXPECT_TRUE(dialog->isVisible());
    dialog->close();  // the close box
  });
  // Sets the secondary key alone. The primary key chosen in the first run must not carry over, or
  // both keys would be set and the sort would run instead of being refused.
  TwoColumnSort([](Frm2ColSort* dialog) {
    dialog->findChild<QComboBox*>("cmbCol2")->setCurrentIndex(kFacObsVolCol);
    dialog->findChild<QPushButton*>("cmdSort")->click();
    dialog->findChild<QPushButton*>("cmdExit")->click();
  });
  EXPECT_EQ(ui.Texts(),
            (std::vector<std::string>{"You must set the secondary sort key", "You must set the primary sort key"}));
  EXPECT_FALSE(s.run.FacColumnSorted);
  // The form keeps a single dialog and hands out the same one on each call.
  EXPECT_EQ(form->TwoColSortDialog(), form->TwoColSortDialog());
}

// The input FG3 picks group definition 3, which here takes in one facility, the third. It moves to
// the front, the others keep their order 1, 2, 4, and the count of group rows becomes 1.
TEST_F(Form1GridOrder, FacilityGroupSortAsksAndPutsTheGroupFirst) {
  Facilities();
  s.model.FacilityGroupDefs[3].set("3.25");
  ui.Input("FG3");
  Trigger("mnuEGFacGroupSort");
  EXPECT_EQ(ui.prompts.at(0).title, "Facility Group Sort");
  EXPECT_EQ(Order(), (std::vector<int>{3, 1, 2, 4}));
  EXPECT_EQ(s.grid.FacGroupRows, 1);
}

TEST_F(Form1GridOrder, RenumberActsOnTheTabOnShow) {
  Facilities();
  // The facility grid had the focus, but the tab on show decides: with Barriers in front the
  // command is refused, and the first facility keeps its key despite the Yes.
  form->Tabs()->setCurrentIndex(kTabBarriers);
  ui.Answer(Answer::Yes).Answer(Answer::OK);
  Trigger("mnuEGRenumber");
  EXPECT_EQ(ui.Texts().back(), "This renumber function is available only for the facility and sector grids");
  EXPECT_EQ(s.model.Facilities[1].MapKey, SmallFacilityKey(1));
}

TEST_F(Form1GridOrder, GroupAddWritesTheSelectedCells) {
  Sheet& g = Facilities();
  g.AddSelection(Block::Cell(kFacCurveCol, 1));
  // 2 plus the 1.5 typed at the prompt gives 3.5; all three are exact in binary, so the test can
  // compare for equality.
  g.SetNumber(kFacCurveCol, 1, 2);
  ui.Input("1.5");
  Trigger("mnuEGGrpAdd");
  EXPECT_EQ(g.Number(kFacCurveCol, 1), 3.5);
  EXPECT_TRUE(s.run.GridChanged);
}

}  // namespace
}  // namespace tavri
