// The Groups window's group-parameter items, Set Group Curve and the groups made by a rule, as a
// person reaches them.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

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

// Create Sector Group by Param keeps the new group in hand: the activation that the selection
// dialog's closing hands back belongs to the command, also when the window manager hands it back
// only once the command has ended, as a desktop's does (delivered here late). A later return to
// the window from elsewhere runs its activation as always.
TEST_F(FrmDGGroupParamsTest, ASectorGroupByParamStaysInHandWhenTheDialogsReturnComesLate) {
  Trigger("mnuDisplayGroups");
  ASSERT_TRUE(Dg()->isVisible());
  Dg()->activateWindow();
  QApplication::processEvents();
  ui.AnswerAllWith(Answer::OK);
  FindChild<QRadioButton>(Dg(), "optSector")->click();
  QComboBox* cmb = FindChild<QComboBox>(Dg(), "CmbGrp");
  cmb->setCurrentIndex(8);
  emit cmb->activated(8);
  ASSERT_EQ(Dg()->Groups().builder.CurrentGrpNo, 8);
  bool chosen = false;
  QTimer::singleShot(0, [&] {
    QWidget* d = QApplication::activeModalWidget();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->objectName().toStdString(), "FrmShowSelSec");
    FindChild<QComboBox>(d, "cmbField")->setCurrentIndex(1);
    FindChild<QComboBox>(d, "cmbCompare")->setCurrentIndex(3);
    FindChild<QLineEdit>(d, "txtValue")->setText("0");
    FindChild<QPushButton>(d, "CmdOK")->click();
    chosen = true;
  });
  Dg()->Button("cmdSectorParam")->click();
  ASSERT_TRUE(chosen);
  ASSERT_FALSE(s.model.SectorGroupDefs[8].trimmed().empty());
  const auto inHand = [this] {
    EXPECT_FALSE(FindChild<QRadioButton>(Dg(), "optFacil")->isChecked());
    EXPECT_EQ(Dg()->Groups().builder.CurrentGrpNo, 8);
    EXPECT_EQ(FindChild<QComboBox>(Dg(), "CmbGrp")->currentIndex(), 8);
    EXPECT_TRUE(Dg()->MenuAction("mnuSetParamSector")->isEnabled());
  };
  {
    SCOPED_TRACE("as the command ends");
    inHand();
  }
  // The dialog's return as a desktop's window manager hands it back, after the command.
  QEvent late(QEvent::WindowActivate);
  QApplication::sendEvent(Dg(), &late);
  QApplication::processEvents();
  {
    SCOPED_TRACE("after the late return");
    inHand();
  }

  // Back from the main window: the activation runs, the window is back to facilities.
  QEvent away(QEvent::WindowDeactivate);
  QApplication::sendEvent(Dg(), &away);
  QEvent back(QEvent::WindowActivate);
  QApplication::sendEvent(Dg(), &back);
  QApplication::processEvents();
  EXPECT_TRUE(FindChild<QRadioButton>(Dg(), "optFacil")->isChecked());
  EXPECT_EQ(Dg()->Groups().builder.CurrentGrpNo, 0);
}

// "Select Sectors to be Displayed" of Create Sector Group by Param stands on the Groups window, also
// when the main window is in front as it shows (on a desktop the activation that the question's box
// gives back comes late).
TEST_F(FrmDGGroupParamsTest, TheSelectionDialogStandsOnTheGroupsWindow) {
  form->show();
  Trigger("mnuDisplayGroups");
  ASSERT_TRUE(Dg()->isVisible());
  ui.AnswerAllWith(Answer::OK);
  FindChild<QRadioButton>(Dg(), "optSector")->click();
  QComboBox* cmb = FindChild<QComboBox>(Dg(), "CmbGrp");
  cmb->setCurrentIndex(8);
  emit cmb->activated(8);
  form->activateWindow();
  QApplication::processEvents();
  ASSERT_EQ(QApplication::activeWindow(), form.get());
  QWidget* standsOn = nullptr;
  QTimer::singleShot(0, [&] {
    QWidget* d = QApplication::activeModalWidget();
    ASSERT_NE(d, nullptr);
    standsOn = d->parentWidget();
    FindChild<QComboBox>(d, "cmbField")->setCurrentIndex(1);
    FindChild<QComboBox>(d, "cmbCompare")->setCurrentIndex(3);
    FindChild<QLineEdit>(d, "txtValue")->setText("0");
    FindChild<QPushButton>(d, "CmdOK")->click();
  });
  Dg()->Button("cmdSectorParam")->click();
  QApplication::processEvents();
  // Closing a dialog that stands on it hands the Groups window the front again.
  EXPECT_EQ(standsOn, Dg());
}

}  // namespace
}  // namespace tavri
