/*
 * Drives the ring group dialog as a user would, typing into its boxes and pressing its buttons.
 * ShowModal does not return until the dialog closes, so the typing is queued on a timer beforehand
 * and runs inside the dialog's own event loop. The request comes back through the spec passed in:
 * the facility's record number, the ring count and the interval on OK, a zero centre and ring
 * count on Cancel.
 */
#include "maps/forms/frm_ring_group.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "grids/group_grids.h"
#include "grids/main_grids.h"
#include "map_test_model.h"
#include "maps/group_building.h"
#include "session/session.h"
#include "support/form_driver.h"
#include "support/scripted_ui.h"

namespace tavri {
namespace {

struct FrmRingGroupTest : ::testing::Test {
  FrmRingGroupTest() {
    BuildMapModel(s, {{0, 0}, {1, 1}}, {{2, 2}});
    // Key 7 in hundredths, so typing 7 has to come back as record 1.
    s.model.Facilities[1].MapKey = 700;
    for (size_t n = 1; n <= 75; ++n) s.model.FacilityGroupDefs[n].set("");
    SetUpGroupGrids(grids.spsecgrp, grids.spfacgrp);
  }
  void Type(const char* box, const char* text) { FindChild<QLineEdit>(&d, QString::fromLatin1(box))->setText(text); }
  void Press(const char* button) { FindChild<QPushButton>(&d, QString::fromLatin1(button))->click(); }
  Session s;
  MainGrids grids;
  ScriptedUi ui;
  FrmRingGroup d{s, grids, ui};
};

TEST_F(FrmRingGroupTest, OkChecksAndHandsBackTheRequest) {
  EXPECT_EQ(d.windowTitle(), "Ring Group Parameteres");
  EXPECT_EQ(FindChild<QLabel>(&d, QStringLiteral("Label4"))->text(),
            "Note: All groups will be automatically saved. Only the innermost group wil be displayed.");
  // Differs from what is typed below, so a field left unwritten would show.
  RingGroupSpec spec{9, 9, 9};
  ui.Answer(Answer::OK);
  QTimer::singleShot(0, [&] {
    EXPECT_TRUE(d.txtFacil()->text().isEmpty());
    Type("txtFacil", "7");
    Type("txtRingCnt", "5");
    Type("txtInterval", "1.5");
    Press("CmdOK");  // 72 + 5 - 1 passes 75
    EXPECT_TRUE(d.isVisible());
    // 72 + 4 - 1 is 75, the last group number, so four rings just fit.
    Type("txtRingCnt", "4");
    Press("CmdOK");
  });
  d.ShowModal(true, 72, spec);
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{"Your start group number is 72 and your end group number is "
                                                     "76.  Your last available group number is 75."});
  EXPECT_EQ(spec.centre, 1);
  EXPECT_EQ(spec.rings, 4);
  EXPECT_EQ(spec.interval, 1.5f);
  EXPECT_FALSE(d.isVisible());
}

TEST_F(FrmRingGroupTest, CancelZeroesTheRequest) {
  RingGroupSpec spec{1, 1, 1};
  QTimer::singleShot(0, [&] {
    Type("txtFacil", "7");
    Press("cmdCancel");
  });
  d.ShowModal(false, 1, spec);
  EXPECT_EQ(spec.centre, 0);
  EXPECT_EQ(spec.rings, 0);
}

}  // namespace
}  // namespace tavri
