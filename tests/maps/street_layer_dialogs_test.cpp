/*
 * Runs the three Qt dialogs for street map files and checks them through their controls' object
 * names, which makes those names part of what must stay stable. Each test fills the model header
 * and map state first, then calls Prepare, which copies them into the controls. After that it
 * clicks or types and looks at what came back in the map state and which messages the scripted UI
 * received. The number at the end of a control's name does not count from the same base in all the
 * dialogs.
 */
#include "maps/forms/street_layer_dialogs.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "maps/map_state.h"
#include "session/session.h"
#include "support/form_driver.h"
#include "support/model_builder.h"
#include "support/scripted_ui.h"

namespace tavri {
namespace {

struct StreetDialogsTest : ::testing::Test {
  StreetDialogsTest() { BuildSmallModel(s); }
  Session s;
  MapState maps;
  ScriptedUi ui;
  NullWindowPort port;
};

// Looks for a push button first and then a label. A missing control is recorded as a failure and
// gives an empty text, so the checks after it still run.
std::string Text(QWidget* root, const char* name) {
  if (auto* b = root->findChild<QPushButton*>(name)) return b->text().toStdString();
  if (auto* l = root->findChild<QLabel*>(name)) return l->text().toStdString();
  ADD_FAILURE() << "no control " << name;
  return {};
}

TEST_F(StreetDialogsTest, TheMarketDialogHoldsItsControlsAndLists) {
  FrmMapMkt d(s, maps, ui, port);
  s.model.Header.MarketNumbers[1] = 13;
  s.model.Header.MapFolder.set("/maps/");
  s.model.Header.LayerFiles[7].set("/maps/sec.dxf");
  d.Prepare();
  EXPECT_EQ(d.windowTitle().toStdString(), "Fill in the market number and path for the map files");
  EXPECT_EQ(Text(&d, "Label2_0"), "First Market");
  EXPECT_EQ(Text(&d, "Label2_3"), "Fourth Market");
  EXPECT_EQ(Text(&d, "Label2_4"), "Sector  File");
  EXPECT_EQ(Text(&d, "cmdSetFilePath_2"), "Set Path for 2nd Market Map Files");
  EXPECT_EQ(Text(&d, "cmdSector"), "Select Sector File");
  EXPECT_EQ(Text(&d, "cmdContinue"), "Continue");
  auto* first = FindChild<QComboBox>(&d, "cmbMkt_1");
  auto* second = FindChild<QComboBox>(&d, "cmbMkt_2");
  // 168 markets and one leading entry. That entry is blank for the first market, which is
  // required, and "000: None" for the second, which may be left out. Market number 13 therefore
  // sits at index 13.
  EXPECT_EQ(first->count(), 169);
  EXPECT_EQ(first->itemText(0).toStdString(), "");
  EXPECT_EQ(second->itemText(0).toStdString(), "000: None");
  EXPECT_EQ(first->currentText().toStdString(), "013: Riverside, CA");
  EXPECT_EQ(second->currentIndex(), -1);
  EXPECT_EQ(FindChild<QLineEdit>(&d, "txtMapPath_1")->text().toStdString(), "/maps/");
  EXPECT_EQ(FindChild<QLineEdit>(&d, "txtSector")->text().toStdString(), "/maps/sec.dxf");

  // Continue refuses a missing first market with its message.
  first->setCurrentIndex(0);
  ui.AnswerAllWith(Answer::OK);
  d.cmdContinueClick();
  EXPECT_EQ(ui.TakeTexts(),
            std::vector<std::string>{"The market number for the first market must be between  1 and 168"});
  d.cmdCancelClick();
  EXPECT_TRUE(maps.MapDialogCancelled);
}

// In this dialog the labels count layers from 1, but the text boxes and the yes and no buttons
// count from 0. Layer 2, set up below, therefore appears in txtMapFile_1 and optYes_1, with its
// colour on lblLayer_2.
TEST_F(StreetDialogsTest, TheLayerDialogShowsItsRowsAndFollowsTheCutoffAsItIsTyped) {
  FrmMap d(s, maps, ui);
  s.model.Header.LayerFiles[2].set("/maps/M013_hwy.qxb");
  maps.Layers[2].Use = true;
  d.Prepare();
  EXPECT_EQ(d.windowTitle().toStdString(), "Map File Information");
  EXPECT_FALSE(d.windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_EQ(Text(&d, "lblLayer_1"), "  1 - ltd   (interstate)");
  EXPECT_EQ(Text(&d, "lblLayer_7"), " 7         (sector)");
  EXPECT_EQ(FindChild<QLabel>(&d, "lblLayer_2")->palette().color(QPalette::WindowText), QColor(48, 117, 255));
  EXPECT_EQ(Text(&d, "cmdSetFile_0"), "set file");
  EXPECT_EQ(Text(&d, "cmdSave"), "Save info and display map");
  EXPECT_EQ(Text(&d, "lblPrintMin"), "Do not display layer 4 streets if the distance across the map is greater than");
  EXPECT_EQ(FindChild<QLineEdit>(&d, "txtMapFile_1")->text().toStdString(), "/maps/M013_hwy.qxb");
  EXPECT_TRUE(FindChild<QRadioButton>(&d, "optYes_1")->isChecked());
  EXPECT_TRUE(FindChild<QRadioButton>(&d, "optNo_0")->isChecked());

  auto* cutoff = FindChild<QLineEdit>(&d, "txtPrintMin");
  EXPECT_EQ(cutoff->text().toStdString(), "100");
  EXPECT_EQ(maps.StreetCutoff, 100);
  ui.AnswerAllWith(Answer::OK);
  // Emptying the box is handled at once, before the next key: the message appears, and 100 is put
  // back and selected. Without the selection the digits would be added to 100 instead of replacing
  // it.
  cutoff->clear();
  QTest::keyClicks(cutoff, "35");
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{"A blank is not a number the minimum distance must be a number"});
  // Emptied, it came back as 100, selected: the digits typed after it replace it.
  EXPECT_EQ(cutoff->text().toStdString(), "35");
  EXPECT_EQ(maps.StreetCutoff, 35);
  // The cutoff follows each change, so it is briefly 3 on the way to 35 and needs no Save.
  cutoff->setText("3");
  EXPECT_EQ(maps.StreetCutoff, 3);
  QTest::keyClicks(cutoff, "5");
  EXPECT_EQ(maps.StreetCutoff, 35);
  cutoff->setText("20");
  FindChild<QPushButton>(&d, "cmdCancel")->click();
  EXPECT_TRUE(maps.MapDialogCancelled);
  // Cancel does not take the cutoff back, as it was stored while being typed.
  EXPECT_EQ(maps.StreetCutoff, 20);

  // Save with "yes" on a layer without a file refuses.
  FindChild<QRadioButton>(&d, "optYes_3")->setChecked(true);
  FindChild<QPushButton>(&d, "cmdSave")->click();
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{"You must have a file for layer 4 before you request layer 4"});
}

// Here the check boxes and the yes buttons count layers from 1, so optYes_1 sets Layers[1]. The
// check boxes report which files were found and are disabled, so they cannot be used to choose.
TEST_F(StreetDialogsTest, TheMultiMarketDialogMarksTheLayersFound) {
  FrmMultiMap d(s, maps, ui);
  s.model.Header.LayerPresent[1] = -1;
  d.Prepare();
  EXPECT_EQ(d.windowTitle().toStdString(), "Multiple Market Map File Information");
  EXPECT_EQ(Text(&d, "cmdSave"), "Display map");
  EXPECT_EQ(Text(&d, "lblHead_2"), "Files Found");
  auto* mark = FindChild<QCheckBox>(&d, "Check1_1");
  EXPECT_TRUE(mark->isChecked());
  EXPECT_FALSE(mark->isEnabled());
  EXPECT_FALSE(FindChild<QCheckBox>(&d, "Check1_2")->isChecked());
  FindChild<QRadioButton>(&d, "optYes_1")->setChecked(true);
  // Set beforehand so that the false found after the click can come from Save alone, as it would
  // if an earlier showing had been cancelled.
  maps.MapDialogCancelled = true;
  FindChild<QPushButton>(&d, "cmdSave")->click();
  EXPECT_FALSE(maps.MapDialogCancelled);
  EXPECT_TRUE(maps.Layers[1].Use);
}

}  // namespace
}  // namespace tavri
