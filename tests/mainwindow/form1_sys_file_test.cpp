/*
 * Drives the main window's system-file features through menu actions, buttons and boxes: saving
 * the header settings, the extra sector columns dialog, the sub model facility dialog and opening
 * a .prj file. Each test starts the window first, then queues its scripted answers in ui before
 * the trigger or click that raises a message box or file dialog, because they are consumed while
 * that call runs. Outcomes are read from the widgets, from the session s and, for saves, from the
 * system file read back off the disk.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QRadioButton>

#include "base/settings_store.h"
#include "mainwindow/forms/form1.h"
#include "mainwindow/forms/frm_sub_mod_fac.h"
#include "mainwindow/forms/frm_xtra_sec_col.h"
#include "model/system_file.h"
#include "session/session.h"
#include "support/form_driver.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"

#include "form1_fixture.h"

namespace tavri {
namespace {

std::string S(const QString& q) { return q.toStdString(); }

// Get takes the root to search, so the same test can reach boxes of the main window and of a
// dialog it opened.
struct SysFileForm : StartedForm1Fixture {
  template <class T>
  T* Get(QObject* root, const char* name) {
    return FindChild<T>(root, name);
  }
};

TEST_F(SysFileForm, SaveHeaderInfoSavesTheWindowsFields) {
  Started();
  Get<QLineEdit>(form.get(), "txtLocation")->setText("Window town");
  // Both replies must be in place before trigger(): the Yes goes to a message box and the path to
  // the file dialog.
  ui.Answer(Answer::Yes);
  ui.File(program.File("saved.sys"));
  Get<QAction>(form.get(), "mnuFSysSave")->trigger();
  const SysFileRead r = ReadSystemFile(program.File("saved.sys"));
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.SysHeader.Location.trimmed(), "Window town");
  // Asserted, not just expected, because the next line indexes the first entry.
  ASSERT_EQ(ui.fileDialogs.size(), 1u);
  // The dialog proposes Tavri.sys although the scripted choice is saved.sys, so this checks the
  // name offered and the read above checks the name chosen.
  EXPECT_EQ(ui.fileDialogs[0].fileName, "Tavri.sys");
}

// The windows the main window opens are its children and use the same box names; the file takes
// the main window's own fields whatever those windows' boxes hold.
TEST_F(SysFileForm, SaveHeaderInfoReadsNoBoxOfAnotherWindow) {
  Started();
  auto* other = new QWidget(form.get(), Qt::Window);
  // These decoys hang below the form under the names of its own boxes. A save that looked names up
  // through all the children could pick up a "0" from here, and one of the checks below would then
  // fail.
  for (const char* name : {"txtRadius", "txtMScut", "txtMaxFac", "txtMaxBar", "txtDefaultPath_1"}) {
    auto* box = new QLineEdit(other);
    box->setObjectName(name);
    box->setText("0");
  }
  // Two fields are typed afresh and the two maxima are left as loaded, so the file must show 2.5
  // and 3 for the former and the default header's figures for the latter.
  Get<QLineEdit>(form.get(), "txtRadius")->setText("2.5");
  Get<QLineEdit>(form.get(), "txtMScut")->setText("3");
  ui.Answer(Answer::Yes);
  ui.File(program.File("saved.sys"));
  Get<QAction>(form.get(), "mnuFSysSave")->trigger();
  const SysFileRead r = ReadSystemFile(program.File("saved.sys"));
  ASSERT_TRUE(r.ok());
  EXPECT_FLOAT_EQ(r.SysHeader.DefaultRadius, 2.5f);
  EXPECT_FLOAT_EQ(r.SysSettings.MarketShareCutoff, 3.0f);
  EXPECT_EQ(r.SysHeader.MaxFacilities, DefaultSysHeader().MaxFacilities);
  EXPECT_EQ(r.SysHeader.MaxBarriers, DefaultSysHeader().MaxBarriers);
}

TEST_F(SysFileForm, ExtraSectorColumnsDialogIsModelessAndRefilled) {
  Started();
  Get<QAction>(form.get(), "mnuFXtraSecCol")->trigger();
  FrmXtraSecCol* d = form->XtraSecColDialog();
  ASSERT_TRUE(d->isVisible());
  EXPECT_FALSE(d->isModal());
  EXPECT_EQ(S(d->windowTitle()), "Extra Sector Columns");
  EXPECT_EQ(S(Get<QPushButton>(d, "cmdSaveBoth")->text()), "Apply to current model and save to current .Sys");
  EXPECT_EQ(S(Get<QLabel>(d, "Label2")->text()), "(0 to 10 allowed)");
  // Refill() puts the boxes back to the settings in use: the count is 0 in the system file written
  // at the start. With no model loaded, cmdSaveCurrentOnly is disabled.
  d->Refill();
  EXPECT_EQ(S(Get<QLineEdit>(d, "txtXColCnt")->text()), "0");
  EXPECT_FALSE(Get<QPushButton>(d, "cmdSaveCurrentOnly")->isEnabled());

  Get<QLineEdit>(d, "txtXColCnt")->setText("2");
  Get<QLineEdit>(d, "txtColName_1")->setText("Income");
  Get<QLineEdit>(d, "txtColName_2")->setText("Age");
  Get<QPushButton>(d, "cmdSaveTavriOnly")->click();
  EXPECT_FALSE(d->isVisible());
  EXPECT_EQ(d->XcolCnt, 2);
  // The save goes to the file the session holds as its system file, so the path is taken from
  // there and trimmed before use.
  const SysFileRead r = ReadSystemFile(Trim(s.sys.SysFilePath));
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.SysHeader.ExtraColumnCount, 2);
  // Index 2 matches txtColName_2: the names are kept under their column numbers, counted from 1.
  EXPECT_EQ(r.SysSettings.DefaultExtraColumnNames[2].trimmed(), "Age");

  // A refused count keeps the dialog open.
  d->show();
  // A word fails the same check as a figure out of range, and the one message covers both.
  Get<QLineEdit>(d, "txtXColCnt")->setText("eleven");
  ui.Answer(Answer::OK);
  Get<QPushButton>(d, "cmdSaveTavriOnly")->click();
  EXPECT_TRUE(d->isVisible());
  EXPECT_EQ(ui.boxes.back().text, "The number of extra sector columns must be a number between 0 and 10");
  Get<QPushButton>(d, "cmdCancel")->click();
  EXPECT_FALSE(d->isVisible());
}

// Each opening puts the focus in the count, selected, so that the figure typed replaces it: the
// activation filled the boxes again after the focus came and "3" typed gave "23".
TEST_F(SysFileForm, ExtraSectorColumnsOpensWithItsCountSelected) {
  Started();
  // The second pass shows that the "3" typed and cancelled in the first leaves nothing behind that
  // spoils the selection.
  for (int opening = 1; opening <= 2; ++opening) {
    SCOPED_TRACE("opening " + std::to_string(opening));
    Get<QAction>(form.get(), "mnuFXtraSecCol")->trigger();
    FrmXtraSecCol* d = form->XtraSecColDialog();
    // focusWidget() reports the focus of the active window, so the dialog has to be made active
    // first. The second round of events picks up work that the first leaves queued.
    QApplication::setActiveWindow(d);
    QApplication::processEvents();
    QApplication::processEvents();
    auto* count = Get<QLineEdit>(d, "txtXColCnt");
    EXPECT_EQ(QApplication::focusWidget(), count);
    // Without this check an empty box would pass the next one, since an empty selection equals an
    // empty text.
    EXPECT_FALSE(count->text().isEmpty());
    EXPECT_EQ(count->selectedText(), count->text());
    QTest::keyClicks(count, "3");
    EXPECT_EQ(S(count->text()), "3");
    Get<QPushButton>(d, "cmdCancel")->click();
    // Activation goes back to the main window so that the next opening activates the dialog anew.
    QApplication::setActiveWindow(form.get());
    QApplication::processEvents();
  }
}

TEST_F(SysFileForm, SubModelFacilityDialog) {
  Started();
  FrmSubModFac* d = form->SubModFacDialog();
  EXPECT_EQ(S(d->windowTitle()), "Which facilities are to be included in the sub model?");
  EXPECT_EQ(S(Get<QRadioButton>(d, "OptFac_3")->text()), "Include facilities with new TA Vol > Vol Cutoff");
  // Clear() leaves no option chosen, which is the state in which cmdNext must refuse and show its
  // message.
  d->Clear();
  ui.Answer(Answer::OK);
  Get<QPushButton>(d, "cmdNext")->click();
  EXPECT_EQ(ui.boxes.back().text, "You must choose a facility option or cancel request");

  // The options share one label and one box; choosing this one names the cutoff "MS Cutoff", and
  // the refusal below uses the same words.
  Get<QRadioButton>(d, "OptFac_2")->click();
  EXPECT_EQ(S(Get<QLabel>(d, "lblSubFac")->text()), "MS Cutoff");
  Get<QLineEdit>(d, "txtSubFac")->setText("abc");
  ui.Answer(Answer::OK);
  Get<QPushButton>(d, "cmdNext")->click();
  EXPECT_EQ(ui.boxes.back().text, " The MS Cutoff must be numeric - not abc");
  // No answer is queued here because a numeric cutoff is accepted without a message.
  Get<QLineEdit>(d, "txtSubFac")->setText("5");
  Get<QPushButton>(d, "cmdNext")->click();
  EXPECT_EQ(d->Result().designation, "MS");
  EXPECT_EQ(d->Result().marketShareCutoff, 5.0f);

  // Each use starts with nothing chosen; the cutoff typed before stays.
  d->Clear();
  EXPECT_FALSE(Get<QRadioButton>(d, "OptFac_2")->isChecked());
  EXPECT_EQ(S(Get<QLineEdit>(d, "txtSubFac")->text()), "");
  EXPECT_EQ(d->Result().marketShareCutoff, 5.0f);

  // "Include all facilities" selects every facility of the model at once.
  s.model.Header.FacilityCount = 3;
  // Zeroed beforehand so that the 3 found below can only come from the click; cmdNext is not
  // needed for this option.
  s.selection.Count = 0;
  Get<QRadioButton>(d, "OptFac_0")->click();
  EXPECT_EQ(s.selection.Count, 3);
  EXPECT_EQ(s.selection.DesignationText, "*");
  // This option takes no cutoff, so the shared label is emptied.
  EXPECT_EQ(S(Get<QLabel>(d, "lblSubFac")->text()), "");
}

TEST_F(SysFileForm, CreateSubModelWithoutAModel) {
  Started();
  // The refusal is a message box, so it needs an answer even though the method is called directly.
  ui.Answer(Answer::OK);
  form->CreateSubModel();
  EXPECT_EQ(ui.boxes.back().text, "you must have a model in to create a sub model");
}

TEST_F(SysFileForm, OpenPrjFileFromTheMenu) {
  Started();
  // The town is the sixth field of the first line. The item counts begin 1,1 and agree with the
  // single line under [Stores] and the single line under [Sectors]; keep them in step when adding
  // rows.
  program.Write("m.prj",
                "a,b,c,d,e,\"Prj town\",g,h,i,1,2,3,4,1990,1992,1995,1,2,3,4,5,6,7,\"[Model]\",3,2005\r\n"
                "\"BAL\",\"P1\",\"\"\r\n[Item Counts]\r\n1,1,0,0,0,0,0,0\r\n[Stores]\r\n"
                "1,0,0,40,-80,1000,0,5000,0,1,80,100,0,0,0,0,0,0,\"One\"\r\n[Sectors]\r\n"
                "1,0,0,100,900,0,0,0,0,100,100,0,40,-80,0,0,0,0,0,0,0,0,0,\"s\"\r\n[Barriers]\r\n");
  ui.File(program.File("m.prj"));
  Get<QAction>(form.get(), "mnuFOpenPrjFile")->trigger();
  EXPECT_TRUE(s.run.ModelLoaded);
  EXPECT_EQ(s.model.Header.Location.trimmed(), "Prj town");
  // A model read from a .prj has no model file of its own yet, so mnuFSavMod is off while
  // mnuFsaveas is on.
  EXPECT_EQ(S(Get<QLabel>(form.get(), "lblhead_37")->text()), "none - the new model has not been saved");
  EXPECT_FALSE(Get<QAction>(form.get(), "mnuFSavMod")->isEnabled());
  EXPECT_TRUE(Get<QAction>(form.get(), "mnuFsaveas")->isEnabled());
}

}  // namespace
}  // namespace tavri
