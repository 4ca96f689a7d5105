// The Groups window's group-parameter items, Set Group Curve and the groups made by a rule, as a
// person reaches them.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QPushButton>

#include "base/number_format.h"
#include "form1_fixture.h"
#include "grids/facility_grid.h"
#include "maps/group_building.h"
#include "maps/group_parameters.h"
#include "maps/groups_window.h"
#include "mainwindow/forms/frm_dg.h"
#include "sample/sample_market.h"
#include "session/session.h"

namespace tavri {
namespace {

struct FrmDGGroupParamsTest : Form1Fixture {
  FrmDGGroupParamsTest() {
    MakeSampleMarket({.facilities = 40, .sectors = 250}, s);
    for (size_t n = 1; n <= 75; ++n) s.model.FacilityGroupDefs[n].set("");
    s.model.FacilityGroupDefs[1].set(MapKeyText(s.model.Facilities[3].MapKey));
    s.run.ModelLoaded = true;
    LoadRecordGrids();
    s.run.GridEventsOn = true;
    s.run.GridChanged = false;
  }
  FrmDG* Dg() { return static_cast<FrmDG*>(form->Window("FrmDG")); }
};

TEST_F(FrmDGGroupParamsTest, ItemsAndButtonsRunTheirCommands) {
  Trigger("mnuDisplayGroups");
  ASSERT_TRUE(Dg()->isVisible());
  ui.AnswerAllWith(Answer::OK);
  QComboBox* cmb = FindChild<QComboBox>(Dg(), "CmbGrp");
  cmb->setCurrentIndex(1);
  emit cmb->activated(1);
  ASSERT_EQ(Dg()->Groups().builder.CurrentGrpNo, 1);
  EXPECT_TRUE(Dg()->Button("cmdSetCurve")->isVisible());
  EXPECT_TRUE(Dg()->MenuAction("mnuSetParamFacil")->isEnabled());

  ui.Input("33");
  Dg()->MenuAction("mnuSetPFcurve")->trigger();
  EXPECT_EQ(ui.Texts().back(), "The curve of facilities in facility group 1 has been set to 33");
  EXPECT_EQ(s.model.Facilities[3].Curve, 33.0f);
  EXPECT_EQ(form->Grids().spfacil1.DisplayText(kFacCurveCol, 3), "33.00");
  EXPECT_EQ(Dg()->Groups().FacInfoCode, 1);

  ui.Input("x");
  Dg()->Button("cmdSetCurve")->click();
  EXPECT_EQ(ui.Texts().back(), " The curve value must be a number");

  // Every parameter command is reached by its control.
  for (const GroupParamCommand& c : kGroupParamCommands) {
    ui.Input(std::nullopt);
    if (c.name == "cmdSetCurve") {
      Dg()->Button("cmdSetCurve")->click();
    } else {
      ASSERT_NE(Dg()->MenuAction(std::string(c.name)), nullptr) << c.name;
      Dg()->MenuAction(std::string(c.name))->trigger();
    }
  }
  EXPECT_TRUE(ui.AllAnswersUsed());

  // Create Extended Fac Grp: group 2 is the first free one.
  ui.Input("100000");
  Dg()->Button("cmdExtFacGrp")->click();
  const std::vector<std::string> texts = ui.Texts();
  ASSERT_GE(texts.size(), 2u);
  EXPECT_EQ(texts[texts.size() - 2], "The new facility group will be group number 2");
  EXPECT_EQ(texts.back(), kExtendedGroupSaved);
  EXPECT_EQ(cmb->currentIndex(), 2);

  // Create Sector Group by Param refuses a facility group.
  Dg()->Button("cmdSectorParam")->click();
  EXPECT_EQ(ui.Texts().back(), kSectorGroupsOnly);
}

}  // namespace
}  // namespace tavri
