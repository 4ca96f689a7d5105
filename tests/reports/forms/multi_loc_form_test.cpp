// frmMultiLoc as a user meets it: its texts, the fields it shows from the session, the chain lists
// it fills when shown, and OK keeping it open on the field at fault.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "reports/forms/frm_multi_loc.h"
#include "reports/multiloc/multi_loc_dialog.h"
#include "session/session.h"
#include "support/form_driver.h"
#include "support/hand_market.h"
#include "support/scripted_ui.h"
#include "ui/qt_ui.h"

namespace tavri {
namespace {

// The form is a member with an initializer, so it is built before the constructor body fills the
// session. That works because the fields and the chain lists are read when the form is shown. The
// session and the scripted answers are declared first, since the form takes both and must be
// destroyed before them.
struct MultiLocForm : ::testing::Test {
  MultiLocForm() {
    BuildHandMarket(s);
    s.model.Header.LowImage = 1;
    s.model.Header.HighImage = 200;
    s.model.FacilityTexts[1].Chain.set("Alpha");
    s.model.FacilityTexts[2].Chain.set("Beta");
    ui.AnswerAllWith(Answer::OK);
  }
  // A control is looked for as a label, then as an edit box, then as a group box. An unknown name
  // fails the test and gives an empty text, so the checks after it still run.
  std::string Text(const char* name) {
    if (auto* l = form.findChild<QLabel*>(name)) return FromQt(l->text());
    if (auto* e = form.findChild<QLineEdit*>(name)) return FromQt(e->text());
    if (auto* g = form.findChild<QGroupBox*>(name)) return FromQt(g->title());
    ADD_FAILURE() << "no control " << name;
    return {};
  }
  QLineEdit* Edit(const char* name) { return FindChild<QLineEdit>(&form, name); }
  void Click(const char* name) { FindChild<QPushButton>(&form, name)->click(); }

  Session s;
  ScriptedUi ui;
  FrmMultiLoc form{s, s.multiLoc, ui};
};

TEST_F(MultiLocForm, CaptionAndLabelsAsWrittenWithTheVocabularyOfSetOne) {
  EXPECT_EQ(FromQt(form.windowTitle()), "Parameters for Multiple Location Facility Volume Report");
  // Labels keep their double blanks.
  const std::pair<const char*, const char*> texts[] = {
      {"Label1", "Search Spacing Distance"},
      {"Label4", "Exclusion Facility Group"},
      {"lblDraw", "Draw"},
      {"lblImage", "Image"},
      {"lblCurve", "Curve"},
      {"lblLS2", "(Put 0 to select weights from a  lifestyle weight text file)"},
      {"lblCurve2", "Use the curve of the closest facility  with the following chain name"},
      {"lblCurve3", "Add the following number to the curve of  the facility found using the above criteria"},
      {"FrameCurve", "Special Curve Information"},
      {"FrameImage", "Special Image Information"},
      {"Frame1", "Auto Transfer to Facility Table"},
  };
  for (const auto& [name, text] : texts) EXPECT_EQ(Text(name), text) << name;
}

TEST_F(MultiLocForm, VocabularySetTwoRenamesImageAndCurve) {
  s.sys.SysHeader.VocabularySet = 2;
  s.run.Vocabulary.DrawWord = "Pull";
  // The fixture's form was built under the first vocabulary, so a second one is made after the
  // change. It is not shown, so its words must be in place once it is constructed.
  FrmMultiLoc two(s, s.multiLoc, ui);
  // The fixture's Text searches the first form, so this test needs a lookup of its own.
  auto text = [&](const char* name) -> std::string {
    if (auto* l = two.findChild<QLabel*>(name)) return FromQt(l->text());
    return FromQt(FindChild<QGroupBox>(&two, name)->title());
  };
  EXPECT_EQ(text("lblDraw"), "Pull");
  EXPECT_EQ(text("lblImage"), "Flavor");
  EXPECT_EQ(text("lblCurve"), "Norm");
  EXPECT_EQ(text("FrameCurve"), "Special Norm Information");
  EXPECT_EQ(text("FrameImage"), "Special Flavor Information");
  // This wording has a single blank after "facility", where the first vocabulary's label has two.
  EXPECT_EQ(text("lblCurve2"), "Use the norm of the closest facility with the following chain name");
}

TEST_F(MultiLocForm, ShowingFillsTheFieldsAndChainListsFromTheSession) {
  s.multiLoc.fields.txtSpcDist = "2.5";
  s.multiLoc.fields.txtGrp = "FG1";
  s.multiLoc.fields.OptYes = true;
  form.show();
  EXPECT_EQ(Text("txtSpcDist"), "2.5");
  EXPECT_EQ(Text("txtGrp"), "FG1");
  EXPECT_TRUE(FindChild<QRadioButton>(&form, "OptYes")->isChecked());
  // The expected entries come from the same session through CurveChainEntries, so the test holds
  // the box to that list and its order, whatever chains the market has.
  const std::vector<std::string> curve = CurveChainEntries(s, s.multiLoc);
  auto* cmb = FindChild<QComboBox>(&form, "cmbChain");
  ASSERT_EQ(cmb->count(), static_cast<int>(curve.size()));
  for (int i = 0; i < cmb->count(); ++i) EXPECT_EQ(FromQt(cmb->itemText(i)), curve[static_cast<size_t>(i)]);
  EXPECT_EQ(cmb->currentIndex(), -1);  // nothing chosen until the user picks
  EXPECT_EQ(FindChild<QComboBox>(&form, "cmbChain2")->count(),
            static_cast<int>(ImageChainEntries(s, s.multiLoc).size()));
  form.hide();
}

TEST_F(MultiLocForm, OkStaysOnTheFieldAtFaultAndClosesOnceAllPass) {
  form.show();
  // Only the spacing is at fault: 50 is above the limit of 10. The other fields already hold
  // values that pass, such as an image of 100 between the fixture's 1 and 200, so correcting this
  // one field is enough for the second OK.
  Edit("txtSpcDist")->setText("50");
  Edit("txtImage")->setText("100");
  Edit("txtCurve")->setText("10");
  Edit("txtRadius")->setText("1");
  Edit("txtSize")->setText("1000");
  Click("CmdOK");
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{"The spacing distance must be between .1 and 10"});
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(form.focusWidget(), Edit("txtSpcDist"));
  EXPECT_EQ(s.multiLoc.fields.txtSpcDist, "50");  // what was typed is kept for the next try

  Edit("txtSpcDist")->setText("1");
  Click("CmdOK");
  // The refusal was taken from the list above, so an empty list here means that the second OK
  // raised no message.
  EXPECT_TRUE(ui.TakeTexts().empty());
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(s.multiLoc.fields.txtImage, "100");
}

TEST_F(MultiLocForm, CancelKeepsTheTypedFieldsForTheNextShowing) {
  form.show();
  // The text is typed but not confirmed. Finding it again after Cancel and a new showing proves
  // that Cancel discards the run and not the entries.
  Edit("txtGrp")->setText("1-3");
  Click("cmdCancel");
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(form.result(), QDialog::Rejected);
  form.show();
  EXPECT_EQ(Text("txtGrp"), "1-3");
  form.hide();
}

}  // namespace
}  // namespace tavri
