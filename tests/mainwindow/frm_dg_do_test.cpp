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
    ASSERT_NE(b, nullptr) << name;
    EXPECT_EQ(b->text().toStdString(), caption) << name;
  }
  EXPECT_FALSE(Dg()->Button("cmdMap")->isVisible());
  EXPECT_FALSE(Dg()->Button("cmdSetCurve")->isVisible());
  EXPECT_EQ(FindChild<QGroupBox>(Dg(), "Frame1")->title(), "Facility or Sector?");
  EXPECT_EQ(FindChild<QGroupBox>(Dg(), "Frame2")->title(), "Group Functions");
  EXPECT_EQ(FindChild<QGroupBox>(Dg(), "Frame3")->title(), "Map Functions");
  EXPECT_TRUE(FindChild<QRadioButton>(Dg(), "optFacil")->isChecked());
  EXPECT_EQ(FindChild<QComboBox>(Dg(), "CmbGrp")->count(), 76);
  EXPECT_EQ(FindChild<QComboBox>(Dg(), "CmbGrp")->currentIndex(), -1);
  EXPECT_EQ(FindChild<QLabel>(Dg(), "lblNote")->text().toStdString(), kGroupNote);
  for (const GroupsMenuItem& item : kGroupsMenuItems) {
    QAction* a = Dg()->MenuAction(std::string(item.name));
    ASSERT_NE(a, nullptr) << item.name;
    EXPECT_EQ(a->text().toStdString(), item.caption1) << item.name;
  }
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
  Dg()->Groups().SetArmed(GroupMode::AddItem, true);
  Dg()->Groups().SetArmed(GroupMode::Zoom, true);
  ui.Printer(choice);
  Dg()->Button("cmdPrint")->click();
  EXPECT_FALSE(form->Maps().ZoomMode);
  EXPECT_TRUE(Dg()->Groups().Armed(GroupMode::AddItem));
  EXPECT_TRUE(ui.Texts().empty());
  EXPECT_GT(ReadWholeFile(choice.outputFile).size(), 1000u);
}

// A group half built when another model comes in names the last model's facilities: it goes
// unasked, with the group chosen and Add to Group, and the window closes.
TEST_F(FrmDGDOTest, AnotherModelTakesTheGroupHalfBuiltAndClosesTheWindow) {
  Trigger("mnuDisplayGroups");
  ASSERT_TRUE(Dg()->isVisible());
  GroupBuilder& b = Dg()->Groups().builder;
  b.CurrentGrpNo = 8;
  b.controls.CmbGrp = 8;
  b.addItemMode = true;
  b.facGrpChanged = true;
  const size_t boxes = ui.boxes.size();
  s.modelReplaced.Run(ModelReplacedStep::PreviousCleared, s, *form);
  EXPECT_EQ(ui.boxes.size(), boxes);
  EXPECT_FALSE(Dg()->isVisible());
  EXPECT_FALSE(b.facGrpChanged || b.secGrpChanged || b.addItemMode);
  EXPECT_EQ(b.CurrentGrpNo, 0);
  EXPECT_EQ(b.controls.CmbGrp, -1);
}

TEST_F(FrmDGDOTest, OverridesOpensWithTheFacilitiesThatHaveOverrides) {
  Model& m = s.model;
  m.Header.CurveOverrideCount = m.Header.ImageOverrideCount = m.Header.RadiusOverrideCount = 0;
  ui.Answer(Answer::OK);
  Trigger("mnuDisplayOver");
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{"You must have overrides to display override information."});
  EXPECT_FALSE(Do()->isVisible());
  m.CurveOverrides = Vec1<OverrideRec>(2);
  m.CurveOverrides[1].FacilityKey = m.Facilities[3].MapKey;
  m.CurveOverrides[2].FacilityKey = m.Facilities[1].MapKey;
  m.Header.CurveOverrideCount = 2;
  Trigger("mnuDisplayOver");
  ASSERT_TRUE(Do()->isVisible());
  auto* list = FindChild<QComboBox>(Do(), "cmbFac");
  ASSERT_EQ(list->count(), 2);
  EXPECT_EQ(list->itemText(0).toStdString(), MapKeyText(m.Facilities[1].MapKey));
  EXPECT_EQ(list->currentIndex(), -1);
  EXPECT_EQ(FindChild<QLabel>(Do(), "Label1_0")->text(), "curve override");
  EXPECT_EQ(FindChild<QLabel>(Do(), "Label1_3")->text(), "");
  EXPECT_GT(Drawn(Do()->Picture1()), 1000);
  Do()->Button("cmdMoveMap")->click();
  EXPECT_TRUE(Do()->Overrides().PanArmed());
  // The close box runs Exit and unloads the window.
  Do()->close();
  EXPECT_FALSE(Do()->isVisible());
  EXPECT_FALSE(Do()->Overrides().PanArmed());
  TempDir dir;
  Trigger("mnuDisplayOver");
  PrintChoice choice;
  choice.outputFile = dir.path() + "/over.pdf";
  ui.Printer(choice);
  Do()->Button("cmdPrint")->click();
  EXPECT_GT(ReadWholeFile(choice.outputFile).size(), 1000u);
  EXPECT_TRUE(ui.TakeTexts().empty());
}

}  // namespace
}  // namespace tavri
