/*
 * Exercises the Groups and Overrides windows as opened from the main form: their controls,
 * printing, closing, and what becomes of unfinished work when the model changes underneath them.
 * The tests mix real button clicks with direct calls on the window logic behind the form, then
 * compare the widgets, the builder's state and the recorded message boxes. Both windows work on
 * the session's model, so a test prepares records there before it triggers the menu command.
 * Queued answers stand in for the user and must be set before the step that asks.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "base/number_format.h"
#include "base/paths.h"
#include "form1_fixture.h"
#include "grids/sec_columns.h"
#include "maps/forms/map_picture_widget.h"
#include "maps/groups_window.h"
#include "maps/map_state.h"
#include "maps/overrides_window.h"
#include "mainwindow/forms/frm_dg.h"
#include "mainwindow/forms/frm_do.h"
#include "sample/sample_market.h"
#include "session/model_replaced.h"
#include "session/session.h"
#include "support/temp_dir.h"
#include "ui/sheet_view.h"

namespace tavri {
namespace {

struct FrmDGDOTest : Form1Fixture {
  FrmDGDOTest() {
    MakeSampleMarket({.facilities = 40, .sectors = 250}, s);
    s.run.ModelLoaded = true;
    LoadRecordGrids();
    s.run.GridEventsOn = true;
    s.run.GridChanged = false;
  }
  FrmDG* Dg() { return static_cast<FrmDG*>(form->Window("FrmDG")); }
  FrmDO* Do() { return static_cast<FrmDO*>(form->Window("FrmDO")); }
  // Counts the pixels that are not pure white, a rough measure of whether a map was drawn at all;
  // it says nothing of what was drawn.
  static int Drawn(const MapPictureWidget* p) {
    const QImage& img = p->Image();
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) n += img.pixel(x, y) != qRgb(255, 255, 255);
    return n;
  }
};

TEST_F(FrmDGDOTest, GroupsOpensWithItsControlsMenusAndTheFullView) {
  Trigger("mnuDisplayGroups");
  ASSERT_TRUE(Dg()->isVisible());
  const std::pair<const char*, const char*> captions[] = {{"cmdAddItem", "Add to Group"},
                                                          {"cmdDelItem", "Del from Grp"},
                                                          {"cmdRect", "Create Group Rectangle"},
                                                          {"cmdRing", "Create Ring Group(s)"},
                                                          {"cmdExtFacGrp", "Create Extended Fac Grp"},
                                                          {"cmdSectorParam", "Create Sector Group by Param"},
                                                          {"cmdSave", "Save group changes"},
                                                          {"cmdSetCurve", "Set Group Curve"},
                                                          {"cmdZoom", "Zoom In"},
                                                          {"cmdZoomOut", "Zoom Out"},
                                                          {"cmdFullView", "Full View"},
                                                          {"cmdMoveMap", "Move Map"},
                                                          {"cmdGrid", "grid"},
                                                          {"cmdRedraw", "Redraw"},
                                                          {"cmdShowSisBar", "Hide Sis Bar"},
                                                          {"cmdHideBar", "Hide Barriers"},
                                                          {"cmdFacMK", "Fac MK"},
                                                          {"cmdSecMK", "Sec MK"},
                                                          {"cmdMap", "Mod Map"},
                                                          {"cmdPrint", "Print"},
                                                          {"cmdExit", "Exit"}};
  for (auto [name, caption] : captions) {
    QPushButton* b = FindChild<QPushButton>(Dg(), name);
    // A missing button ends the test here, because the next line dereferences the pointer; a wrong
    // caption only fails and lets the loop go on.
    ASSERT_NE(b, nullptr) << name;
    EXPECT_EQ(b->text().toStdString(), caption) << name;
  }
  // Both buttons exist with their captions from the start but stay hidden while no group is
  // chosen.
  EXPECT_FALSE(Dg()->Button("cmdMap")->isVisible());
  EXPECT_FALSE(Dg()->Button("cmdSetCurve")->isVisible());
  EXPECT_EQ(FindChild<QGroupBox>(Dg(), "Frame1")->title(), "Facility or Sector?");
  EXPECT_EQ(FindChild<QGroupBox>(Dg(), "Frame2")->title(), "Group Functions");
  EXPECT_EQ(FindChild<QGroupBox>(Dg(), "Frame3")->title(), "Map Functions");
  EXPECT_TRUE(FindChild<QRadioButton>(Dg(), "optFacil")->isChecked());
  // Rows run from 0 to 75, and the row number is the group number: choosing row 20 works on
  // definition 20. An index of -1 means that nothing is chosen yet.
  EXPECT_EQ(FindChild<QComboBox>(Dg(), "CmbGrp")->count(), 76);
  EXPECT_EQ(FindChild<QComboBox>(Dg(), "CmbGrp")->currentIndex(), -1);
  EXPECT_EQ(FindChild<QLabel>(Dg(), "lblNote")->text().toStdString(), kGroupNote);
  for (const GroupsMenuItem& item : kGroupsMenuItems) {
    QAction* a = Dg()->MenuAction(std::string(item.name));
    ASSERT_NE(a, nullptr) << item.name;
    EXPECT_EQ(a->text().toStdString(), item.caption1) << item.name;
  }
  // The parameter submenus stay disabled as long as no group is in hand.
  for (std::string_view sub : kGroupParamSubmenus) EXPECT_FALSE(Dg()->MenuAction(std::string(sub))->isEnabled()) << sub;
  EXPECT_GT(Drawn(Dg()->Picture1()), 1000);
  // The picture is a square beside the frames.
  const QRect pic = Dg()->Picture1()->geometry();
  EXPECT_EQ(pic.width(), pic.height());
  EXPECT_LT(pic.right(), FindChild<QGroupBox>(Dg(), "Frame1")->geometry().left());

  // Zoom In arms with its face colour; Exit hides the window and disarms it.
  Dg()->Button("cmdZoom")->click();
  EXPECT_TRUE(form->Maps().ZoomMode);
  EXPECT_EQ(Dg()->Button("cmdZoom")->palette().color(QPalette::Button), QColor(255, 210, 210));
  Dg()->Button("cmdExit")->click();
  EXPECT_FALSE(Dg()->isVisible());
  EXPECT_FALSE(form->Maps().ZoomMode);
  EXPECT_TRUE(ui.Texts().empty());
}

TEST_F(FrmDGDOTest, GroupsPrintsOneDocumentPerCopyAndKeepsTheClickModes) {
  Trigger("mnuDisplayGroups");
  ASSERT_TRUE(Dg()->isVisible());
  TempDir dir;
  PrintChoice choice;
  choice.copies = 2;
  choice.outputFile = dir.path() + "/groups.pdf";
  // The modes are armed directly, without their buttons, so that two are on at once when the print
  // starts. Printing drops the zoom but must keep the adding of items.
  Dg()->Groups().SetArmed(GroupMode::AddItem, true);
  Dg()->Groups().SetArmed(GroupMode::Zoom, true);
  ui.Printer(choice);
  Dg()->Button("cmdPrint")->click();
  EXPECT_FALSE(form->Maps().ZoomMode);
  EXPECT_TRUE(Dg()->Groups().Armed(GroupMode::AddItem));
  EXPECT_TRUE(ui.Texts().empty());
  EXPECT_GT(ReadWholeFile(choice.outputFile).size(), 1000u);
}

// A group still half built when the model's step comes (the window asked about it before the save
// offer) names the last model's facilities: the step asks nothing more, and the window closes.
TEST_F(FrmDGDOTest, AnotherModelTakesTheGroupHalfBuiltAndClosesTheWindow) {
  Trigger("mnuDisplayGroups");
  ASSERT_TRUE(Dg()->isVisible());
  // The reference is read again after the window has closed, which works because closing hides the
  // window and leaves the builder in place.
  GroupBuilder& b = Dg()->Groups().builder;
  // Sets by hand the state of a group in the making: number 8 chosen in both the builder and its
  // list, adding armed, and facility changes not yet saved.
  b.CurrentGrpNo = 8;
  b.controls.CmbGrp = 8;
  b.addItemMode = true;
  b.facGrpChanged = true;
  // No answer is queued, and the count of boxes is compared across the step, so even a single
  // question would show.
  const size_t boxes = ui.boxes.size();
  // Runs just this one step of a model replacement, not a whole load.
  s.modelReplaced.Run(ModelReplacedStep::PreviousCleared, s, *form);
  EXPECT_EQ(ui.boxes.size(), boxes);
  EXPECT_FALSE(Dg()->isVisible());
  EXPECT_FALSE(b.facGrpChanged || b.secGrpChanged || b.addItemMode);
  EXPECT_EQ(b.CurrentGrpNo, 0);
  EXPECT_EQ(b.controls.CmbGrp, -1);
}

TEST_F(FrmDGDOTest, OverridesOpensWithTheFacilitiesThatHaveOverrides) {
  Model& m = s.model;
  // The window opens on the counts in the header, so all three must be zero to bring up the
  // refusal.
  m.Header.CurveOverrideCount = m.Header.ImageOverrideCount = m.Header.RadiusOverrideCount = 0;
  ui.Answer(Answer::OK);
  Trigger("mnuDisplayOver");
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{"You must have overrides to display override information."});
  EXPECT_FALSE(Do()->isVisible());
  m.CurveOverrides = Vec1<OverrideRec>(2);
  // The overrides are stored with facility 3 ahead of facility 1, yet row 0 of the list must show
  // facility 1: the list does not follow the order of the override records.
  m.CurveOverrides[1].FacilityKey = m.Facilities[3].MapKey;
  m.CurveOverrides[2].FacilityKey = m.Facilities[1].MapKey;
  // The count has to be raised together with the records, otherwise the opening would still be
  // refused.
  m.Header.CurveOverrideCount = 2;
  Trigger("mnuDisplayOver");
  ASSERT_TRUE(Do()->isVisible());
  auto* list = FindChild<QComboBox>(Do(), "cmbFac");
  ASSERT_EQ(list->count(), 2);
  EXPECT_EQ(list->itemText(0).toStdString(), MapKeyText(m.Facilities[1].MapKey));
  EXPECT_EQ(list->currentIndex(), -1);
  EXPECT_EQ(FindChild<QLabel>(Do(), "Label1_0")->text(), "curve override");
  // This label stays empty until a facility is chosen from the list.
  EXPECT_EQ(FindChild<QLabel>(Do(), "Label1_3")->text(), "");
  EXPECT_GT(Drawn(Do()->Picture1()), 1000);
  Do()->Button("cmdMoveMap")->click();
  EXPECT_TRUE(Do()->Overrides().PanArmed());
  // The close box runs Exit and unloads the window.
  Do()->close();
  EXPECT_FALSE(Do()->isVisible());
  EXPECT_FALSE(Do()->Overrides().PanArmed());
  TempDir dir;
  // The window is opened again after its close, so the print also shows that a closed window comes
  // back in working order.
  Trigger("mnuDisplayOver");
  PrintChoice choice;
  choice.outputFile = dir.path() + "/over.pdf";
  ui.Printer(choice);
  Do()->Button("cmdPrint")->click();
  EXPECT_GT(ReadWholeFile(choice.outputFile).size(), 1000u);
  EXPECT_TRUE(ui.TakeTexts().empty());
}

// Members marked but not saved follow their records by key after a Delete Row in the main window,
// as a saved group's members do: the question coming back is asked over the window drawn again,
// and Yes saves the records that were marked.
TEST_F(FrmDGDOTest, MarksNotSavedFollowTheirRecordsAfterADeleteRow) {
  // One run of the test body: which kind of record is marked, and the tab and key column of the
  // grid where a row is then deleted.
  struct Kind {
    const char* name;
    bool facility;
    int tab;
    int keyCol;
  };
  const Kind kinds[] = {{"facility group", true, kTabFacilities, kFacKeyCol},
                        {"sector group", false, kTabSectors, kSecKeyCol}};
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    form->show();
    Trigger("mnuDisplayGroups");
    ASSERT_TRUE(Dg()->isVisible());
    ui.AnswerAllWith(Answer::OK);
    FindChild<QRadioButton>(Dg(), kind.facility ? "optFacil" : "optSector")->click();
    auto* cmb = FindChild<QComboBox>(Dg(), "CmbGrp");
    cmb->setCurrentIndex(20);
    // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the
    // signal is sent by hand to make the window take the group.
    emit cmb->activated(20);
    Dg()->Button("cmdAddItem")->click();
    std::vector<std::string> keys;
    // The keys are noted now, while 8 and 12 still are the record numbers; after the deletion only
    // the key identifies a record. Pressing and releasing at the record's own coordinates marks
    // it.
    for (size_t r : {8, 12}) {
      const double x = kind.facility ? s.model.Facilities[r].X : s.model.Sectors[r].X;
      const double y = kind.facility ? s.model.Facilities[r].Y : s.model.Sectors[r].Y;
      Dg()->Groups().Press(x, y, true);
      Dg()->Groups().Release(x, y, true);
      keys.push_back(MapKeyText(kind.facility ? s.model.Facilities[r].MapKey : s.model.Sectors[r].MapKey));
    }

    // The grid shown, with the focus as a click gives it.
    form->Tabs()->setCurrentIndex(kind.tab);
    auto* view = FindChild<SheetView>(form.get(), kind.facility ? "spfacil1" : "spsector1");
    ASSERT_NE(view, nullptr);
    form->activateWindow();
    view->setFocus(Qt::MouseFocusReason);
    // The sheet is told directly as well, so that it counts as focused even where the platform
    // delivers no focus event.
    view->sheet().FocusIn();
    Sheet& g = view->sheet();
    // Row 7 lies before both marked records, so deleting it moves 8 to 7 and 12 to 11.
    g.SetActiveCell(kind.keyCol, 7);
    ui.Answer(Answer::Yes);
    Trigger("mnuEGDeleteRow");
    QApplication::processEvents();
    ASSERT_EQ(ui.boxes.back().text, "Are you sure you wish to delete?");
    g.FocusOut();

    // Emptied so that the hook below meets only boxes raised by the return to the window.
    ui.boxes.clear();
    bool asked = false;
    // The hook runs while a box is up, which is the only moment to see the marks between the
    // redraw and the saving. Boxes with other texts are passed over.
    ui.whileBoxShown = [&] {
      if (ui.boxes.back().text != " Do you want to save the changes?") return;
      asked = true;
      // Drawn again before the question: the marks stand on the records as they now are.
      const std::vector<bool>& marks =
          kind.facility ? Dg()->Groups().builder.facMarked : Dg()->Groups().builder.secMarked;
      // Marks left at their old numbers would stand on 8 and 12; followed by key they stand on 7
      // and 11, and 8 is free.
      EXPECT_TRUE(marks[7] && marks[11]);
      EXPECT_FALSE(marks[8]);
    };
    ui.Answer(Answer::Yes);
    // Stands for the user coming back to the Groups window. The event loop is then run so that
    // work the activation has put off takes place before the checks.
    QEvent back(QEvent::WindowActivate);
    QApplication::sendEvent(Dg(), &back);
    QApplication::processEvents();
    // The lambda holds references to locals of this pass, so it must be removed before they go out
    // of scope.
    ui.whileBoxShown = nullptr;
    EXPECT_TRUE(asked);
    const std::string saved = (kind.facility ? s.model.FacilityGroupDefs : s.model.SectorGroupDefs)[20].trimmed();
    // The definition is the two keys joined by a comma, in the order noted before the deletion.
    EXPECT_EQ(saved, keys[0] + "," + keys[1]);
    // Leaves the window so that the next kind starts with a fresh opening.
    Dg()->cmdExitClick();
  }
}

}  // namespace
}  // namespace tavri
