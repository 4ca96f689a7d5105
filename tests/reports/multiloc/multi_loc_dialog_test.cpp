/*
 * Drives the report's dialog without a window: it is activated, its fields are written as text,
 * and OK turns them into run parameters or refuses. Activation builds the chain lists from the
 * open facilities and puts the choices and addends back to their start; leaving a list copies its
 * index into the parameters. OK answers with the box that takes the focus and whether the dialog
 * closes, while messages go to a scripted Ui. Later tests add lifestyle weights, taken from a
 * facility or a file, and the reset when a model is replaced.
 */
#include "reports/multiloc/multi_loc_dialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/lifestyle.h"
#include "session/main_window_port.h"
#include "reports/multiloc/multi_loc_state.h"
#include "session/session.h"
#include "support/hand_market.h"
#include "support/model_builder.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"

namespace tavri {
namespace {

// Facilities 1 and 2 carry chains that differ in letter case and outer blanks, while Beta belongs
// to facility 3, which the hand market closes. The scripted Ui answers message boxes with OK.
class MultiLocDialog : public ::testing::Test {
 protected:
  MultiLocDialog() {
    BuildHandMarket(s);
    // OK accepts a typed image only from LowImage to HighImage, so the 100 typed in ShowValid
    // needs these bounds.
    s.model.Header.LowImage = 1;
    s.model.Header.HighImage = 200;
    s.model.FacilityTexts[1].Chain.set("Alpha");
    s.model.FacilityTexts[2].Chain.set("  alpha ");
    s.model.FacilityTexts[3].Chain.set("Beta");
    ui.AnswerAllWith(Answer::OK);
  }

  // The dialog shown and filled with a valid set of values.
  void ShowValid() {
    // A failed ASSERT_TRUE leaves only this helper; the calling test goes on.
    ASSERT_TRUE(ActivateMultiLoc(s, ml));
    MultiLocFields& f = ml.fields;
    f.txtImage = "100";
    f.txtCurve = "10";
    f.txtRadius = "1";
    f.txtSize = "1000";
  }

  Session s;
  MultiLocState ml;
  ScriptedUi ui;
};

TEST_F(MultiLocDialog, ChainListsFromOpenFacilitiesWithLetterCase) {
  // With one store per chain each average is that store's own value, so the 10 and 100 set here
  // come back as 10.00 and 100.00.
  s.model.Facilities[1].Curve = 10;
  s.model.Facilities[1].Image = 100;
  ASSERT_TRUE(ActivateMultiLoc(s, ml));
  // F3 is closed: Beta is no chain of the lists; "alpha" differs from "Alpha" only in case.
  EXPECT_EQ(CurveChainEntries(s, ml), (std::vector<std::string>{"any chain name", "Alpha; 1 stores; avg curve10.00",
                                                                "alpha; 1 stores; avg curve20.00"}));
  EXPECT_EQ(ImageChainEntries(s, ml),
            (std::vector<std::string>{"", "Alpha; 1 stores; avg image100.00", "alpha; 1 stores; avg image50.00"}));
  // The model's own chain texts are left as they are.
  EXPECT_EQ(s.model.FacilityTexts[2].Chain.str().substr(0, 8), "  alpha ");

  // With all three facilities closed the dialog still opens, but each list keeps only its first
  // entry. With no facility at all, further down, activation itself is refused.
  for (int f = 1; f <= 3; ++f) s.model.ClosedFlag[static_cast<size_t>(f)] = true;
  ASSERT_TRUE(ActivateMultiLoc(s, ml));
  EXPECT_EQ(CurveChainEntries(s, ml).size(), 1u);
  EXPECT_EQ(ImageChainEntries(s, ml).size(), 1u);

  s.model.Header.FacilityCount = 0;
  EXPECT_FALSE(ActivateMultiLoc(s, ml));
  // A negative exclusion distance marks a dialog that was not accepted; MultiLocCancel leaves the
  // same mark.
  EXPECT_LT(ml.params.ExclusionDistance, 0);
}

TEST_F(MultiLocDialog, ActivationResetsTheChoicesAndAddends) {
  ShowValid();
  // The index is only the position in the list; the parameters follow when CurveChainLeft and
  // ImageChainLeft run.
  ml.fields.cmbChainIndex = 2;
  ml.fields.cmbChain2Index = 1;
  CurveChainLeft(ml);
  ImageChainLeft(ml);
  EXPECT_EQ(ml.params.CurveChainChoice, 2);
  EXPECT_EQ(ml.params.ImageChainChoice, 1);
  // A typed text matching no entry keeps the choice.
  ml.fields.cmbChainIndex = -1;
  CurveChainLeft(ml);
  EXPECT_EQ(ml.params.CurveChainChoice, 2);
  ml.fields.txtCurAdd = "3";
  ml.fields.txtImgAdd = "4";
  ASSERT_TRUE(ActivateMultiLoc(s, ml));
  // The two lists start differently. Entry 0 of the curve list is a real choice, any chain name,
  // so no choice needs -1; entry 0 of the image list is blank and itself means no chain.
  EXPECT_EQ(ml.params.CurveChainChoice, -1);
  EXPECT_EQ(ml.params.ImageChainChoice, 0);
  EXPECT_EQ(ml.fields.txtCurAdd, "");
  EXPECT_EQ(ml.fields.txtImgAdd, "");
}

// A chain list's text names the entry shown whole or a chain by its name, the same letters first,
// then in any letter case; an emptied list names no chain, and a text that names no chain of the
// open facilities (a closed facility's, none at all) nothing, for the list to refuse.
TEST_F(MultiLocDialog, AChainListsTextNamesAnEntryOrNothing) {
  ASSERT_TRUE(ActivateMultiLoc(s, ml));
  // A whole entry holds the average of its own kind, so the curve entry is found in the curve list
  // alone and the image entry in the image list alone.
  const std::string curveEntry = CurveChainEntries(s, ml)[1];
  const std::string imageEntry = ImageChainEntries(s, ml)[2];
  struct Case {
    std::string typed;
    // A nullopt stands for a text that the list must refuse; -1 for curves and 0 for images mean
    // that no chain is chosen, which is allowed.
    std::optional<int> curve;
    std::optional<int> image;
  };
  // ALPHA matches neither name letter for letter, so the first match in any case wins, entry 1;
  // alpha matches entry 2 exactly once its blanks are trimmed. Alph shows that the beginning of a
  // name is not enough, and Beta is refused because its store is closed.
  const Case cases[] = {
      {"", -1, 0},
      {"   ", -1, 0},
      {"any chain name", 0, std::nullopt},
      {"ANY CHAIN NAME", 0, std::nullopt},
      {"Alpha", 1, 1},
      {" alpha ", 2, 2},
      {"ALPHA", 1, 1},
      {curveEntry, 1, std::nullopt},
      {imageEntry, std::nullopt, 2},
      {"Beta", std::nullopt, std::nullopt},
      {"Gamma", std::nullopt, std::nullopt},
      {"Alph", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.typed + "\"");
    // The flag picks the list: true for curves, false for images.
    EXPECT_EQ(TypedChainEntry(s, ml, true, c.typed), c.curve);
    EXPECT_EQ(TypedChainEntry(s, ml, false, c.typed), c.image);
  }
  EXPECT_EQ(ChainRefusal("Gamma"), "\"Gamma\" is not the chain of an open facility - choose one from the list");
  // Taken: the entry and the choice; an emptied curve list takes back a chain chosen before.
  ChainListTaken(ml, true, 2);
  ChainListTaken(ml, false, 1);
  EXPECT_EQ(ml.params.CurveChainChoice, 2);
  EXPECT_EQ(ml.params.ImageChainChoice, 1);
  // Taking -1 here really clears the choice, whereas CurveChainLeft with an index of -1 keeps the
  // old one.
  ChainListTaken(ml, true, -1);
  ChainListTaken(ml, false, 0);
  EXPECT_EQ(ml.params.CurveChainChoice, -1);
  EXPECT_EQ(ml.fields.cmbChainIndex, -1);
  EXPECT_EQ(ml.params.ImageChainChoice, 0);
}

// One change laid over the valid set of values, with what OK must then do. Empty texts mean that
// no box is shown, and an empty focus that no field is pointed out.
struct OkCase {
  const char* name;
  std::function<void(Session&, MultiLocState&)> change;
  std::vector<std::string> texts;  // every box shown, in order
  const char* focus;
  bool close;
};

TEST_F(MultiLocDialog, OkChecksInOrder) {
  // Several boxes have one message for a text that is no number and another for a number out of
  // range, so both kinds are tried.
  const OkCase cases[] = {
      {"valid", [](Session&, MultiLocState&) {}, {}, "", true},
      {"spacing text",
       [](Session& t, MultiLocState& ml) { ml.fields.txtSpcDist = "x"; },
       {"The spacing distance must be a number between .1 and 10"},
       "txtSpcDist",
       false},
      {"spacing small",
       [](Session& t, MultiLocState& ml) { ml.fields.txtSpcDist = "0.09"; },
       {"The spacing distance must be between .1 and 10"},
       "txtSpcDist",
       false},
      {"spacing 0.15 km",
       [](Session& t, MultiLocState& ml) {
         // The limits hold in miles: 0.15 km * 0.625 = 0.09375 mi., which is below .1 although
         // 0.15 itself lies inside the range.
         t.model.Header.DistanceFactor = 0.625f;
         ml.fields.txtSpcDist = "0.15";
       },
       {"The spacing distance must be between .1 and 10"},
       "txtSpcDist",
       false},
      {"spacing 16 km",
       [](Session& t, MultiLocState& ml) {
         // 16 km * 0.625 = 10 mi., the upper limit itself, which is accepted.
         t.model.Header.DistanceFactor = 0.625f;
         ml.fields.txtSpcDist = "16";
       },
       {},
       "",
       true},
      {"spacing large",
       [](Session& t, MultiLocState& ml) { ml.fields.txtSpcDist = "10.5"; },
       {"The spacing distance must be between .1 and 10"},
       "txtSpcDist",
       false},
      {"draw empty", [](Session& t, MultiLocState& ml) { ml.fields.txtDraw = "  "; }, {}, "", true},
      {"draw text",
       [](Session& t, MultiLocState& ml) { ml.fields.txtDraw = "a"; },
       {"The draw must be a number between 0 and 999,999"},
       "txtDraw",
       false},
      {"draw negative",
       [](Session& t, MultiLocState& ml) { ml.fields.txtDraw = "-1"; },
       {"The draw must be between 0 and 999,999"},
       "txtDraw",
       false},
      {"image text",
       [](Session& t, MultiLocState& ml) { ml.fields.txtImage = ""; },
       {"The image must be a number between 1 and 200"},
       "txtImage",
       false},
      {"image range",
       [](Session& t, MultiLocState& ml) { ml.fields.txtImage = "201"; },
       {"The image must be between 1 and 200"},
       "txtImage",
       false},
      {"image chain entry 0 checks the image",
       [](Session& t, MultiLocState& ml) {
         // Entry 0 is the blank one, so the typed image still counts. Entry 1 in the next case
         // names a chain, and the same bad text is then passed over.
         ml.fields.cmbChain2Index = 0;
         ml.fields.txtImage = "x";
       },
       {"The image must be a number between 1 and 200"},
       "txtImage",
       false},
      {"image chain skips the image",
       [](Session& t, MultiLocState& ml) {
         ml.fields.cmbChain2Index = 1;
         ml.fields.txtImage = "x";
       },
       {},
       "",
       true},
      {"curve range",
       [](Session& t, MultiLocState& ml) { ml.fields.txtCurve = "99.991"; },
       {"The curve must be between 1 and 99.99"},
       "txtCurve",
       false},
      {"curve text",
       [](Session& t, MultiLocState& ml) { ml.fields.txtCurve = "c"; },
       {"The curve must be a number between 1 and 99.99"},
       "txtCurve",
       false},
      {"any chain skips the curve",
       [](Session& t, MultiLocState& ml) {
         // Entry 0 of the curve list does replace the typed curve, unlike entry 0 of the image
         // list.
         ml.fields.cmbChainIndex = 0;
         ml.fields.txtCurve = "c";
       },
       {},
       "",
       true},
      {"radius text",
       [](Session& t, MultiLocState& ml) { ml.fields.txtRadius = ""; },
       {"The radius must be a number greater than 0 and less than 100"},
       "txtRadius",
       false},
      {"radius 100",
       [](Session& t, MultiLocState& ml) { ml.fields.txtRadius = "100"; },
       {"The radius must be be greater than 0 and less than 100"},
       "txtRadius",
       false},
      {"size text",
       [](Session& t, MultiLocState& ml) { ml.fields.txtSize = "big"; },
       {"The size must be a number greater than 0 "},
       "txtSize",
       false},
      {"size 0",
       [](Session& t, MultiLocState& ml) { ml.fields.txtSize = "0"; },
       {"The size must be greater than zero "},
       "txtSize",
       false},
      {"max text",
       [](Session& t, MultiLocState& ml) { ml.fields.OptYes = true; },
       {"The maximum must be numeric"},
       "txtMax",
       false},
      {"start text",
       [](Session& t, MultiLocState& ml) {
         // A valid maximum leaves the start facility as the only wrong box.
         ml.fields.OptYes = true;
         ml.fields.txtMax = "5";
         ml.fields.txtStartFacil = "s";
       },
       {"The start facility # must be a number"},
       "txtStartFacil",
       false},
      {"max 0",
       [](Session& t, MultiLocState& ml) {
         // 0.4 passes as a number and fails on the range, so the message is the one with the
         // limits.
         ml.fields.OptYes = true;
         ml.fields.txtMax = "0.4";
       },
       {"The maximum must be from 1 to 32767"},
       "txtMax",
       false},
      {"max 32768",
       [](Session& t, MultiLocState& ml) {
         // One past 32767, the largest value of a signed 16-bit number.
         ml.fields.OptYes = true;
         ml.fields.txtMax = "32768";
       },
       {"The maximum must be from 1 to 32767"},
       "txtMax",
       false},
      {"keys past 99999",
       [](Session& t, MultiLocState& ml) {
         // Ten sites from 99991 would need keys up to 99991 + 10 - 1 = 100000, one past the limit.
         ml.fields.OptYes = true;
         ml.fields.txtMax = "10";
         ml.fields.txtStartFacil = "99991";
       },
       {"The test site facility numbers must lie from 0 to 99999"},
       "txtStartFacil",
       false},
      {"keys taken",
       [](Session& t, MultiLocState& ml) {
         // Map keys are stored in hundredths, so 100500 is key 1005 and lies inside 1000 to 1009.
         // The clash cancels only the transfer: the message is shown, but the dialog closes and
         // the report can run.
         ml.fields.OptYes = true;
         ml.fields.txtMax = "10";
         ml.fields.txtStartFacil = "1000";
         t.model.Facilities[3].MapKey = 100500;
       },
       {"There are already facilities with map keys 1000 to 1009.  Auto transfer is canceled."},
       "",
       true},
      {"curve addend",
       [](Session& t, MultiLocState& ml) { ml.fields.txtCurAdd = "+x"; },
       {"Error - Non numeric curve addend"},
       "txtCurAdd",
       false},
      {"image addend",
       [](Session& t, MultiLocState& ml) { ml.fields.txtImgAdd = "1,5"; },
       {"Error - Non numeric image addend"},
       "txtImgAdd",
       false},
      {"border",
       [](Session& t, MultiLocState& ml) { ml.fields.txtBorExc = ""; },
       {"Error - Non numeric border exclusion distance"},
       "txtBorExc",
       false},
      {"exclusion text",
       [](Session& t, MultiLocState& ml) { ml.fields.txtExcDist = "far"; },
       {"Error - Non numeric distance"},
       "txtExcDist",
       false},
      {"exclusion negative",
       [](Session& t, MultiLocState& ml) {
         // The group is filled in so that the sign of the distance is the only thing wrong.
         ml.fields.txtExcDist = "-1";
         ml.fields.txtGrp = "1";
       },
       {"The exclusion distance must be 0 or more"},
       "txtExcDist",
       false},
      {"exclusion without group",
       [](Session& t, MultiLocState& ml) { ml.fields.txtExcDist = "2"; },
       {"Error - the exclusion distance is not used if there is not facility group"},
       "txtGrp",
       false},
      {"group without distance",
       [](Session& t, MultiLocState& ml) { ml.fields.txtGrp = " 1 "; },
       {"Groups are not used if the exclusion distance is zero"},
       "txtGrp",
       false},
      {"bad group reference",
       [](Session& t, MultiLocState& ml) {
         // With a usable distance in place it is the group text that gets judged.
         ml.fields.txtExcDist = "2";
         ml.fields.txtGrp = "FG3X";
       },
       {"FG3X is not a valid facility designation"},
       "txtGrp",
       false},
      {"designation",
       [](Session& t, MultiLocState& ml) {
         ml.fields.txtExcDist = "2";
         ml.fields.txtGrp = "1-2,3";
       },
       {},
       "",
       true},
  };
  for (const OkCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The old session is swapped out, so a DistanceFactor or map key changed by one case cannot
    // reach the next. The market and the image limits have to be built again here, because the
    // fixture's constructor ran only once for the whole table.
    Session fresh;
    std::swap(fresh, s);
    ml = MultiLocState{};
    BuildHandMarket(s);
    s.model.Header.LowImage = 1;
    s.model.Header.HighImage = 200;
    ShowValid();
    c.change(s, ml);
    // Drops what was shown while setting up, so the comparison sees only the messages of OK.
    ui.TakeTexts();
    const MultiLocOkResult r = MultiLocOk(s, ml, ui);
    EXPECT_EQ(ui.TakeTexts(), c.texts);
    EXPECT_EQ(r.focus, c.focus);
    EXPECT_EQ(r.close, c.close);
  }
}

TEST_F(MultiLocDialog, ValuesInMilesAndTheTransferStart) {
  ShowValid();
  // At 0.625 mile to a kilometre the typed 1.6, -8 and 4 become 1, -5 and 2.5. A negative border
  // is allowed and keeps its sign.
  s.model.Header.DistanceFactor = 0.625f;
  MultiLocFields& f = ml.fields;
  f.txtSpcDist = "1.6";
  f.txtBorExc = "-8";
  f.txtExcDist = "4";
  // The text names facility group 3 in lower case; its definition, 1,2, is set on the next line
  // and puts two facilities into the selection.
  f.txtGrp = "fg3";
  s.model.FacilityGroupDefs[3].set("1,2");
  f.txtStartFacil = "12.5";  // not transferring: rounded half to even
  ASSERT_TRUE(MultiLocOk(s, ml, ui).close);
  // A reference, so the checks after the later calls of MultiLocOk see the new values.
  const MultiLocParams& p = ml.params;
  EXPECT_EQ(p.SearchSpacing, 1.0f);
  EXPECT_EQ(p.BorderDistance, -5.0f);
  EXPECT_EQ(p.ExclusionDistance, 2.5f);
  // 12.5 goes to the even 12, and the key is held in hundredths, which gives 1200.
  EXPECT_EQ(p.TransferStartKey, 1200);
  EXPECT_FALSE(p.AutoTransfer);
  EXPECT_EQ(s.selection.Count, 2);
  // Without a transfer a start past 99999 is not refused; it gives 100000, the stored form of the
  // field's starting value 1000.
  f.txtStartFacil = "123456";
  f.txtExcDist = "0";
  f.txtGrp = "";
  ASSERT_TRUE(MultiLocOk(s, ml, ui).close);
  EXPECT_EQ(p.TransferStartKey, 100000);
  EXPECT_EQ(s.selection.Count, 0);
  f.OptYes = true;
  f.txtMax = "3";
  f.txtStartFacil = "2000";
  ASSERT_TRUE(MultiLocOk(s, ml, ui).close);
  EXPECT_TRUE(p.AutoTransfer);
  EXPECT_EQ(p.TransferMax, 3);
  EXPECT_EQ(p.TransferStartKey, 200000);
  MultiLocCancel(ml);
  EXPECT_LT(p.ExclusionDistance, 0);
}

// Scheme 3 has 9 * 10 = 90 segments. The model's array has the facility as its third index, here
// with 8 slots, while TestWeights is one flat row of 90 for the test facility; its zeros mean that
// no weights have been given yet.
class MultiLocWeights : public MultiLocDialog {
 protected:
  MultiLocWeights() {
    s.model.Header.LifestyleScheme = 3;
    SetLifestyleDims(s.model.Lifestyle, s.model.Header);
    s.model.LifestyleWeights = LifestyleWeightArray(9, 10, 8);
    s.model.LifestyleWeights.fill(100);
    // Segment (2, 3) of facility 2 falls at (2 - 1) * 10 + (3 - 1) = 12 in the flat row, which the
    // test below reads as TestWeights[12].
    s.model.LifestyleWeights(2, 3, 2) = 250;
    s.sys.SysFolder = dir.path();
    ml.params.TestWeights.assign(90, 0);
    ml.params.WeightsFirst = 9;
    ml.params.WeightsSecond = 10;
  }
  TempDir dir;
};

TEST_F(MultiLocWeights, FromAFacility) {
  ShowValid();
  ml.fields.txtLSfacil = "2";
  ASSERT_TRUE(MultiLocOk(s, ml, ui).close);
  EXPECT_EQ(ml.params.TestWeights[12], 250);
  // A number that matches no facility is refused with the text as it was typed, and the dialog
  // stays open.
  ml.fields.txtLSfacil = "2.5";
  const MultiLocOkResult r = MultiLocOk(s, ml, ui);
  EXPECT_FALSE(r.close);
  EXPECT_EQ(r.focus, "txtLSfacil");
  EXPECT_EQ(ui.boxes.back().text, "Can't find lifestyle weight facility 2.5");
  ml.fields.txtLSfacil = " ";
  MultiLocOk(s, ml, ui);
  EXPECT_EQ(ui.boxes.back().text, "When lifestyle mode is on you must have lifestyle numbers for the new facilities");
}

TEST_F(MultiLocWeights, FromAFile) {
  ShowValid();
  std::string good;
  // The facility box is left empty in this test, so OK asks for a file. The 90 values run from 11
  // to 100, which fixes the first and last weight checked below.
  for (int i = 1; i <= 90; ++i) good += std::to_string(i + 10) + "\r\n";
  dir.Write("good.txt", good);
  dir.Write("short.txt", "5,6,7");
  // The answer is queued before OK is pressed, because the file dialog opens inside that call.
  ui.File(dir.File("good.txt"));
  ASSERT_TRUE(MultiLocOk(s, ml, ui).close);
  ASSERT_EQ(ui.fileDialogs.size(), 1u);
  EXPECT_EQ(ui.fileDialogs[0].title, "Select the file with the Lifestyle Weights");
  EXPECT_EQ(ui.fileDialogs[0].filter, "Text Files (*.txt)|*.txt| All files (*.*)|*.*");
  EXPECT_EQ(ui.fileDialogs[0].initialFolder, dir.path());
  EXPECT_EQ(ml.params.TestWeights[0], 11);
  EXPECT_EQ(ml.params.TestWeights[89], 100);

  // A short file: the error form, the weights as they were, then the missing-weights message.
  ml.params.TestWeights.assign(90, 0);
  ui.File(dir.File("short.txt"));
  ui.TakeTexts();
  const MultiLocOkResult r = MultiLocOk(s, ml, ui);
  EXPECT_FALSE(r.close);
  EXPECT_EQ(r.focus, "txtLSfacil");
  EXPECT_EQ(ui.TakeTexts(),
            (std::vector<std::string>{
                " frmMultiLoc ReadWeights error - Error # 62 was generated by Tavri\rThe file ends before the weight "
                "of segment 03",
                "When lifestyle mode is on you must have lifestyle numbers to run this report"}));
  // The error form is second to last, as the message about missing weights follows it.
  EXPECT_EQ(ui.boxes[ui.boxes.size() - 2].title, "Error");
  // None of 5, 6 and 7 was kept: a read that fails part of the way leaves the row as it was.
  EXPECT_EQ(ml.params.TestWeights, std::vector<int16_t>(90, 0));

  // Cancelling the file dialog.
  ui.File(std::nullopt);
  MultiLocOk(s, ml, ui);
  EXPECT_EQ(ui.TakeTexts(),
            (std::vector<std::string>{"When lifestyle mode is on you must have lifestyle numbers to run this report"}));
}

TEST_F(MultiLocDialog, AReplacingModelResetsTheFields) {
  ModelReplacedList list;
  // The resetter is tied to ml when it is added and acts when the list runs its PreviousCleared
  // step. The values expected afterwards, 1, 1000 and no transfer, are those a fresh dialog starts
  // with.
  AddMultiLocResetter(list, ml);
  ml.fields.txtSpcDist = "3";
  ml.fields.txtStartFacil = "7";
  ml.fields.OptYes = true;
  NullWindowPort port;
  list.Run(ModelReplacedStep::PreviousCleared, s, port);
  EXPECT_EQ(ml.fields.txtSpcDist, "1");
  EXPECT_EQ(ml.fields.txtStartFacil, "1000");
  EXPECT_FALSE(ml.fields.OptYes);
}

}  // namespace
}  // namespace tavri
