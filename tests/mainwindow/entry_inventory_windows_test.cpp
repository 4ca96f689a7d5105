// The main window's Header Info and Project Info fields typed into as a hurried user types: an
// emptied box, letters, a value above and below the range and a good one, sent off with Enter and
// Tab. Each asserts the window's own words, where the focus is, what the box shows and that a
// refusal that shows the value in force again leaves the model as it was.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <string>
#include <vector>

#include "entry_typing.h"
#include "form1_fixture.h"
#include "base/number_format.h"
#include "mainwindow/header_fields.h"
#include "maps/forms/frm_chg_fac_sec.h"
#include "maps/path_edits.h"
#include "reports/forms/frm_multi_loc.h"
#include "reports/forms/frm_what_if.h"
#include "support/session_snapshot.h"

namespace tavri {
namespace {

struct EntryInventoryWindows : Form1Fixture {
  EntryInventoryWindows() { LoadSampleMarket(); }
};

// What a refused box shows: the value in force again, what was typed (kept to be corrected), or
// the value the window puts in its place.
const char* const kInForce = "\x01";
const char* const kTyped = "\x02";

struct FieldRow {
  const char* box;
  std::string typed;
  std::string message;  // empty: taken as typed
  const char* shows;    // for a message: kInForce, kTyped or the text put in the typed one's place
  bool keepsFocus;      // a refusal takes the focus back; a value put in its place moves on
};

// Every number field of the Header Info and Project Info tabs is read on leaving it and on Enter
// alike. A refusal says the window's words; a box that shows the value in force again keeps the
// focus and leaves the model as it was; a box the window fills with its own value (0 for a region
// figure, 1 for an image, 100 for the price adjustment) moves on as a taken entry does.
TEST_F(EntryInventoryWindows, EveryMainWindowNumberFieldIsReadAlikeOnEnterAndTab) {
  const std::string pce = "The " + s.run.Vocabulary.PceWord + " must be a number - 0 substituted.";
  const std::string lowDraw = "Low " + s.run.Vocabulary.DrawWord + " must be numeric";
  const std::string zeroImage = "Zero image is not allowed.  One is being substituted. ";
  const std::string zeroTolerance = "Zero tolerance is not allowed.  A default of .005 is being substituted. ";
  const std::string adjust = " The adjustment % must be between 10 and 100 - 100 default";
  const std::string weight = "Each weight must be a number between 0 and 100";
  const std::vector<FieldRow> rows{
      {"txtRgnPCE", "", "", "0", false},
      {"txtRgnPCE", "ab", pce, "0", false},
      {"txtRgnPCE", "12.5", "", kTyped, false},
      {"txtRgnHHS", "ab", "The average household size must be a number - 0 substituted.", "0", false},
      {"txtRgnHHS", "2.6", "", kTyped, false},
      {"txtRgnHHI", "ab", "The median household income must be a number - 0 substituted.", "0", false},
      {"txtRgnHHI", "45000", "", kTyped, false},
      {"txtInflation", "", "", "0", false},
      {"txtInflation", "ab", "The inflation % must be a number", kInForce, true},
      {"txtInflation", "2.5", "", kTyped, false},
      {"txtLowImg", "", "The lower limit image must be a number", kInForce, true},
      {"txtLowImg", "ab", "The lower limit image must be a number", kInForce, true},
      {"txtLowImg", "0", zeroImage, "1", false},
      {"txtLowImg", "-5", zeroImage, "1", false},
      {"txtLowImg", "3", "", kTyped, false},
      {"txtHiImg", "", "The upper limit image must be a number", kInForce, true},
      {"txtHiImg", "ab", "The upper limit image must be a number", kInForce, true},
      {"txtHiImg", "1e40", "The upper limit image must be a number", kInForce, true},
      {"txtHiImg", "50", "", kTyped, false},
      {"txtTolerance", "ab", "The fit tolerance must be a number", kInForce, true},
      {"txtTolerance", "0", zeroTolerance, ".005", false},
      {"txtTolerance", "-1", zeroTolerance, ".005", false},
      {"txtTolerance", ".01", "", kTyped, false},
      {"txtCensus", "", "The census year must be a number", kInForce, true},
      {"txtCensus", "ab", "The census year must be a number", kInForce, true},
      {"txtCensus", "99999", "The census year must be a number", kInForce, true},
      {"txtCensus", "2020", "", kTyped, false},
      {"txtLowDraw", "", lowDraw, "", true},
      {"txtLowDraw", "ab", lowDraw, "", true},
      {"txtLowDraw", "5", "", kTyped, false},
      {"txtMScut", "", "Market Share Cutoff must be numeric", "0", true},
      {"txtMScut", "ab", "Market Share Cutoff must be numeric", "0", true},
      {"txtMScut", "2.5", "", kTyped, false},
      {"txtPrcAdj", "", adjust, "100", false},
      {"txtPrcAdj", "ab", adjust, "100", false},
      {"txtPrcAdj", "101", adjust, "100", false},
      {"txtPrcAdj", "9", adjust, "100", false},
      {"txtPrcAdj", "50", "", kTyped, false},
      {"txtFldYr", "", "The field year must be numeric. ", kTyped, true},
      {"txtFldYr", "ab", "The field year must be numeric. ", kTyped, true},
      {"txtFldYr", "2051", "2051 is an invalid year. ", kTyped, true},
      {"txtFldYr", "1949", "1949 is an invalid year. ", kTyped, true},
      {"txtIPAwt_2", "", weight, "1", true},
      {"txtIPAwt_3", "ab", weight, "1", true},
      {"txtIPAwt_4", "101", weight, "1", true},
      {"txtIPAwt_5", "-1", weight, "1", true},
      {"txtIPAwt_5", "30", "", kTyped, false},
  };
  form->show();
  form->activateWindow();
  QApplication::processEvents();
  ui.AnswerAllWith(Answer::OK);
  for (const Off off : {Off::Enter, Off::Tab}) {
    for (const FieldRow& r : rows) {
      SCOPED_TRACE(std::string(r.box) + " \"" + r.typed + "\" sent off by " + OffName(off));
      // The fields show the header in force before each row.
      SetHeadTxt(s, form->Grids(), *form, ui);
      auto* box = form->Tabs()->findChild<QLineEdit*>(r.box);
      ASSERT_TRUE(box);
      for (int i = 0; i < form->Tabs()->count(); ++i)
        if (form->Tabs()->widget(i)->isAncestorOf(box)) form->Tabs()->setCurrentIndex(i);
      QApplication::processEvents();
      const std::string inForce = box->text().toStdString();
      const SessionSnapshot before = SessionSnapshot::Take(s);
      TypeAndSendOff(ui, nullptr, box, r.typed, off, nullptr);
      if (!r.message.empty()) {
        EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{r.message});
        const std::string shows = r.shows == kInForce ? inForce : r.shows == kTyped ? r.typed : r.shows;
        EXPECT_EQ(box->text().toStdString(), shows);
        if (r.keepsFocus) {
          EXPECT_EQ(QApplication::focusWidget(), box);
        }
        if (r.shows == kInForce) {
          EXPECT_TRUE(SameState(before, SessionSnapshot::Take(s)));
        }
      } else {
        EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{});
        EXPECT_EQ(box->text().toStdString(), r.shows == kTyped ? r.typed : r.shows);
        EXPECT_EQ(QApplication::focusWidget() == box, off == Off::Enter);
      }
    }
  }
}

struct TypedRow {
  const char* box;
  std::string typed;
  std::string message;  // empty: taken
};

// Boxes of the multiple location search filled so that OK takes them all.
std::vector<std::pair<const char*, std::string>> GoodMultiLocFields(const Session& s) {
  return {
      {"txtLSfacil", MapKeyText(s.model.Facilities[1].MapKey)},
      {"txtSpcDist", "1"},
      {"txtDraw", ""},
      {"txtImage", GeneralNumber(s.model.Header.LowImage)},
      {"txtCurve", "2"},
      {"txtRadius", "3"},
      {"txtSize", "1000"},
      {"txtMax", "1"},
      {"txtStartFacil", "9000"},
      {"txtCurAdd", ""},
      {"txtImgAdd", ""},
      {"txtBorExc", "0"},
      {"txtExcDist", "0"},
      {"txtGrp", ""},
  };
}

// The multiple location search reads its boxes on OK and on Enter (its default button) alike, in
// the order it checks them; Tab only moves on. A refused box keeps what was typed and the focus,
// the dialog stays open and the model is as it was.
TEST_F(EntryInventoryWindows, TheMultipleLocationSearchRefusesEachBoxInItsWords) {
  const ModelHeader& h = s.model.Header;
  const std::string low = GeneralNumber(h.LowImage), high = GeneralNumber(h.HighImage);
  const std::string image = "The image must be a number between " + low + " and " + high;
  const std::string imageRange = "The image must be between " + low + " and " + high;
  const std::vector<TypedRow> rows{
      {"txtLSfacil", "", "When lifestyle mode is on you must have lifestyle numbers for the new facilities"},
      {"txtLSfacil", "ab", "When lifestyle mode is on you must have lifestyle numbers for the new facilities"},
      {"txtLSfacil", "99999", "Can't find lifestyle weight facility 99999"},
      {"txtSpcDist", "", "The spacing distance must be a number between .1 and 10"},
      {"txtSpcDist", "ab", "The spacing distance must be a number between .1 and 10"},
      {"txtSpcDist", "11", "The spacing distance must be between .1 and 10"},
      {"txtSpcDist", "0.05", "The spacing distance must be between .1 and 10"},
      {"txtSpcDist", "2", ""},
      {"txtDraw", "ab", "The draw must be a number between 0 and 999,999"},
      {"txtDraw", "1000000", "The draw must be between 0 and 999,999"},
      {"txtDraw", "-1", "The draw must be between 0 and 999,999"},
      {"txtDraw", "", ""},
      {"txtDraw", "50", ""},
      {"txtImage", "", image},
      {"txtImage", "ab", image},
      {"txtImage", GeneralNumber(h.HighImage + 1), imageRange},
      {"txtImage", GeneralNumber(h.LowImage - 1), imageRange},
      {"txtImage", high, ""},
      {"txtCurve", "", "The curve must be a number between 1 and 99.99"},
      {"txtCurve", "ab", "The curve must be a number between 1 and 99.99"},
      {"txtCurve", "100", "The curve must be between 1 and 99.99"},
      {"txtCurve", "0.5", "The curve must be between 1 and 99.99"},
      {"txtCurve", "99.99", ""},
      {"txtRadius", "", "The radius must be a number greater than 0 and less than 100"},
      {"txtRadius", "ab", "The radius must be a number greater than 0 and less than 100"},
      {"txtRadius", "100", "The radius must be be greater than 0 and less than 100"},
      {"txtRadius", "0", "The radius must be be greater than 0 and less than 100"},
      {"txtRadius", "99.5", ""},
      {"txtSize", "", "The size must be a number greater than 0 "},
      {"txtSize", "ab", "The size must be a number greater than 0 "},
      {"txtSize", "0", "The size must be greater than zero "},
      {"txtSize", "-1", "The size must be greater than zero "},
      {"txtSize", "500", ""},
      {"txtMax", "", "The maximum must be numeric"},
      {"txtMax", "ab", "The maximum must be numeric"},
      {"txtMax", "32768", "The maximum must be from 1 to 32767"},
      {"txtMax", "0", "The maximum must be from 1 to 32767"},
      {"txtMax", "5", ""},
      {"txtStartFacil", "", "The start facility # must be a number"},
      {"txtStartFacil", "ab", "The start facility # must be a number"},
      {"txtStartFacil", "100000", "The test site facility numbers must lie from 0 to 99999"},
      {"txtStartFacil", "-1", "The test site facility numbers must lie from 0 to 99999"},
      {"txtStartFacil", "9990", ""},
      {"txtCurAdd", "ab", "Error - Non numeric curve addend"},
      {"txtCurAdd", "", ""},
      {"txtCurAdd", "-1.5", ""},
      {"txtImgAdd", "ab", "Error - Non numeric image addend"},
      {"txtImgAdd", "2", ""},
      {"txtBorExc", "", "Error - Non numeric border exclusion distance"},
      {"txtBorExc", "ab", "Error - Non numeric border exclusion distance"},
      {"txtBorExc", "-1", ""},
      {"txtExcDist", "", "Error - Non numeric distance"},
      {"txtExcDist", "ab", "Error - Non numeric distance"},
      {"txtExcDist", "-1", "The exclusion distance must be 0 or more"},
      {"txtExcDist", "0", ""},
  };
  const std::vector<std::pair<const char*, std::string>> good = GoodMultiLocFields(s);
  ui.AnswerAllWith(Answer::OK);
  for (const Off off : {Off::Enter, Off::Tab, Off::Ok}) {
    for (const TypedRow& r : rows) {
      SCOPED_TRACE(std::string(r.box) + " \"" + r.typed + "\" sent off by " + OffName(off));
      auto* d = new FrmMultiLoc(s, s.multiLoc, ui, form.get());
      const SessionSnapshot before = SessionSnapshot::Take(s);
      QTimer::singleShot(0, d, [&] {
        d->activateWindow();
        QApplication::processEvents();
        for (const auto& [name, text] : good) d->findChild<QLineEdit*>(name)->setText(QString::fromStdString(text));
        d->findChild<QRadioButton*>("OptYes")->setChecked(true);
        auto* box = d->findChild<QLineEdit*>(r.box);
        TypeAndSendOff(ui, d, box, r.typed, off, "CmdOK");
        EXPECT_EQ(box->text().toStdString(), r.typed);
        if (off == Off::Tab) {
          EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{});
          EXPECT_NE(QApplication::focusWidget(), box);
          EXPECT_TRUE(d->isVisible());
        } else if (!r.message.empty()) {
          EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{r.message});
          EXPECT_TRUE(d->isVisible());
          EXPECT_EQ(QApplication::focusWidget(), box);
          EXPECT_TRUE(SameState(before, SessionSnapshot::Take(s)));
        } else {
          EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{});
          EXPECT_FALSE(d->isVisible());
        }
        if (d->isVisible()) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
      });
      const int result = d->exec();
      EXPECT_EQ(result == QDialog::Accepted, off != Off::Tab && r.message.empty());
      delete d;
    }
  }
}

// The multiple location search's chain lists are read on leaving them, on Enter and on OK alike:
// a chain's name in any letter case, or the entry as the list shows it, is taken and the list shows
// its entry; an emptied list takes no chain; a text that names no chain of the open facilities is
// refused, the list shows the entry in force again with the focus. The exclusion group is read on
// OK and Enter in the dialog's words, and a refused one keeps the text typed and the focus. Escape
// then cancels, and a refusal leaves the model as it was.
TEST_F(EntryInventoryWindows, TheMultipleLocationSearchsChainListsAndGroupTakeWhatNamesOne) {
  const std::string first = MapKeyText(s.model.Facilities[1].MapKey);
  const std::string third = MapKeyText(s.model.Facilities[3].MapKey);
  struct ListRow {
    const char* box;
    std::string typed;
    std::string message;  // empty: taken
    int entry;            // the entry taken; -1 none
  };
  const std::string nowhere = "\"Nowhere\" is not the chain of an open facility - choose one from the list";
  const std::vector<ListRow> rows{
      {"cmbChain", "", "", -1},
      {"cmbChain", "Nowhere", nowhere, -1},
      {"cmbChain", "harvest table", "", 1},
      {"cmbChain", "ANY CHAIN NAME", "", 0},
      {"cmbChain", "Corner Grocer", "", 2},
      {"cmbChain2", "", "", 0},
      {"cmbChain2", "Nowhere", nowhere, -1},
      {"cmbChain2", "harvest table", "", 1},
      {"cmbChain2", "Corner Grocer", "", 2},
      {"txtGrp", "", "Error - the exclusion distance is not used if there is not facility group", -1},
      {"txtGrp", "FG3X", "FG3X is not a valid facility designation", -1},
      {"txtGrp", "ab", "Chain name AB not found", -1},
      {"txtGrp", "FG99", " No such facility group number", -1},
      {"txtGrp", "99999", " No facility has the key 99999", -1},
      {"txtGrp", "*", "", -1},
      {"txtGrp", "fg1", "", -1},
      {"txtGrp", first + "-" + third, "", -1},
  };
  ui.AnswerAllWith(Answer::OK);
  for (const Off off : {Off::Enter, Off::Tab, Off::Ok}) {
    for (const ListRow& r : rows) {
      SCOPED_TRACE(std::string(r.box) + " \"" + r.typed + "\" sent off by " + OffName(off));
      auto* d = new FrmMultiLoc(s, s.multiLoc, ui, form.get());
      const SessionSnapshot before = SessionSnapshot::Take(s);
      const bool list = std::string(r.box) != "txtGrp";
      QTimer::singleShot(0, d, [&] {
        d->activateWindow();
        QApplication::processEvents();
        for (const auto& [name, text] : GoodMultiLocFields(s))
          d->findChild<QLineEdit*>(name)->setText(QString::fromStdString(text));
        // The group is used with an exclusion distance.
        if (!list) d->findChild<QLineEdit*>("txtExcDist")->setText("1");
        QWidget* box = d->findChild<QWidget*>(r.box);
        auto* combo = qobject_cast<QComboBox*>(box);
        TypeAndSendOff(ui, d, combo ? combo->lineEdit() : static_cast<QLineEdit*>(box), r.typed, off, "CmdOK");
        const bool read = list || off != Off::Tab;
        if (read && !r.message.empty()) {
          EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{r.message});
          EXPECT_TRUE(d->isVisible());
          EXPECT_EQ(QApplication::focusWidget(), box);
          EXPECT_TRUE(SameState(before, SessionSnapshot::Take(s)));
          if (combo) {
            EXPECT_EQ(combo->currentText().toStdString(), "");
            EXPECT_EQ(combo->currentIndex(), -1);
          } else {
            EXPECT_EQ(static_cast<QLineEdit*>(box)->text().toStdString(), r.typed);
          }
        } else {
          EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{});
          EXPECT_EQ(d->isVisible(), off == Off::Tab);
          if (off == Off::Tab) {
            EXPECT_NE(QApplication::focusWidget(), box);
          }
          if (combo) {
            EXPECT_EQ(combo->currentIndex(), r.entry);
            EXPECT_EQ(combo->currentText(), r.entry < 0 ? QString() : combo->itemText(r.entry));
            const int16_t choice = combo->objectName() == "cmbChain" ? s.multiLoc.params.CurveChainChoice
                                                                     : s.multiLoc.params.ImageChainChoice;
            EXPECT_EQ(choice, r.entry);
          }
        }
        if (d->isVisible()) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
      });
      const int result = d->exec();
      EXPECT_EQ(result == QDialog::Accepted, off != Off::Tab && r.message.empty());
      if (result != QDialog::Accepted) {
        EXPECT_LT(s.multiLoc.params.ExclusionDistance, 0);
      }
      delete d;
    }
  }
}

// The Path window's change dialog reads its three boxes on Change (and Enter, its default button)
// by the grid columns' rules, in the grid's words; Tab only moves on. A refused box keeps what was
// typed, selected, with the focus, and the record is as it was.
TEST_F(EntryInventoryWindows, ThePathChangeDialogRefusesInTheGridColumnsWords) {
  struct ChangeRow {
    bool facility;
    const char* box;
    std::string typed;
    std::string message;  // empty: taken
  };
  const std::vector<ChangeRow> rows{
      {true, "txtCurve", "", "A blank: curve must be a number (1 to 99.99)"},
      {true, "txtCurve", "ab", "\"ab\": curve must be a number (1 to 99.99)"},
      {true, "txtCurve", "100", "\"100\": curve is out of range (1 to 99.99)"},
      {true, "txtCurve", "0", "\"0\": curve is out of range (1 to 99.99)"},
      {true, "txtCurve", "3.5", ""},
      {true, "txtDraw", "", "A blank: draw must be a number (1 to 99)"},
      {true, "txtDraw", "ab", "\"ab\": draw must be a number (1 to 99)"},
      {true, "txtDraw", "1000", "\"1000\": draw is out of range (1 to 99)"},
      {true, "txtDraw", "-1", "\"-1\": draw is out of range (1 to 99)"},
      {true, "txtDraw", "40", ""},
      {true, "txtRadius", "", "A blank: radius must be a number (0 to 99.99)"},
      {true, "txtRadius", "ab", "\"ab\": radius must be a number (0 to 99.99)"},
      {true, "txtRadius", "100", "\"100\": radius is out of range (0 to 99.99)"},
      {true, "txtRadius", "-1", "\"-1\": radius is out of range (0 to 99.99)"},
      {true, "txtRadius", "2.5", ""},
      {false, "txtCurve", "", "A blank: Float % must be a number (0 to 100)"},
      {false, "txtCurve", "ab", "\"ab\": Float % must be a number (0 to 100)"},
      {false, "txtCurve", "150", "\"150\": Float % is out of range (0 to 100)"},
      {false, "txtCurve", "-1", "\"-1\": Float % is out of range (0 to 100)"},
      {false, "txtCurve", "20", ""},
      {false, "txtDraw", "", "A blank: PCE must be a number (0 to 9,999.99)"},
      {false, "txtDraw", "ab", "\"ab\": PCE must be a number (0 to 9,999.99)"},
      {false, "txtDraw", "-1", "\"-1\": PCE is out of range (0 to 9,999.99)"},
      {false, "txtDraw", "99999999999", "\"99999999999\": PCE is out of range (0 to 9,999.99)"},
      {false, "txtDraw", "1500", ""},
      {false, "txtRadius", "", "A blank: Radius must be a number (0 to 99.99)"},
      {false, "txtRadius", "ab", "\"ab\": Radius must be a number (0 to 99.99)"},
      {false, "txtRadius", "100", "\"100\": Radius is out of range (0 to 99.99)"},
      {false, "txtRadius", "-1", "\"-1\": Radius is out of range (0 to 99.99)"},
      {false, "txtRadius", "4", ""},
  };
  const std::vector<const char*> order{"txtCurve", "txtDraw", "txtRadius"};
  ui.AnswerAllWith(Answer::OK);
  for (const Off off : {Off::Enter, Off::Tab, Off::Ok}) {
    for (const ChangeRow& r : rows) {
      SCOPED_TRACE(std::string(r.facility ? "facility " : "sector ") + r.box + " \"" + r.typed + "\" sent off by " +
                   OffName(off));
      FrmChgFacSec dialog(s, ui, form.get());
      ChgFacSecDialog d;
      d.lblID = r.facility ? "Facility 1." : "Sector 1.";
      const SessionSnapshot before = SessionSnapshot::Take(s);
      QTimer::singleShot(0, &dialog, [&] {
        dialog.activateWindow();
        QApplication::processEvents();
        auto* box = dialog.Box(r.box);
        TypeAndSendOff(ui, &dialog, box, r.typed, off, "cmdChange");
        if (off == Off::Tab) {
          EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{});
          size_t at = 0;
          while (order[at] != std::string(r.box)) ++at;
          const char* next = at + 1 < order.size() ? order[at + 1] : "cmdChange";
          EXPECT_EQ(QApplication::focusWidget(), dialog.findChild<QWidget*>(next));
          EXPECT_EQ(box->text().toStdString(), r.typed);
        } else if (!r.message.empty()) {
          EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{r.message});
          EXPECT_TRUE(dialog.isVisible());
          EXPECT_EQ(QApplication::focusWidget(), box);
          EXPECT_EQ(box->text().toStdString(), r.typed);
          EXPECT_EQ(box->selectedText().toStdString(), r.typed);
          EXPECT_TRUE(SameState(before, SessionSnapshot::Take(s)));
        } else {
          EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{});
          EXPECT_FALSE(dialog.isVisible());
        }
        if (dialog.isVisible()) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
      });
      const bool changed = r.facility ? dialog.Change(d, 1, 0) : dialog.Change(d, 0, 1);
      EXPECT_EQ(changed, off != Off::Tab && r.message.empty());
      if (!changed) {
        EXPECT_TRUE(SameState(before, SessionSnapshot::Take(s)));
      } else {
        const float typed = std::stof(r.typed);
        const std::string box = r.box;
        if (r.facility) {
          const FacilityRec& f = s.model.Facilities[1];
          EXPECT_EQ(box == "txtCurve" ? f.Curve : box == "txtDraw" ? f.DrawPct : f.Radius, typed);
        } else {
          const SectorRec& sec = s.model.Sectors[1];
          EXPECT_EQ(box == "txtCurve" ? sec.FloatPct : box == "txtDraw" ? sec.Pce : sec.Radius, typed);
        }
      }
    }
  }
}

// The crossover window's boxes are read on Enter and on leaving them alike, in the window's words:
// a refusal leaves the model as it was and keeps the focus in the box, whatever was typed, so the
// next key goes there; a refused facility empties its box and a refused cutoff shows the cutoff in
// force again, selected. A cutoff taken sends the focus to the first facility.
TEST_F(EntryInventoryWindows, TheCrossoverBoxesAreReadAlikeOnEnterAndTab) {
  Trigger("mnuDisplayCross");
  QWidget* dco = form->Window("FrmDCO");
  ASSERT_TRUE(dco && dco->isVisible());
  dco->activateWindow();
  QApplication::processEvents();
  ui.AnswerAllWith(Answer::OK);
  const std::string facility = MapKeyText(s.model.Facilities[3].MapKey);
  struct CrossRow {
    const char* box;
    std::string typed;
    std::string message;  // empty: taken
    const char* shows;    // null: what was typed; "in force": the value in force before
  };
  const char* inForce = "in force";
  const std::vector<CrossRow> rows{
      {"txtMScut", "", "A blank is not a valid market share cutoff (0.0-99.9)", inForce},
      {"txtMScut", "ab", "ab is not a valid market share cutoff", inForce},
      {"txtMScut", "100", "100 is not a valid market share cutoff (0.0-99.9)", inForce},
      {"txtMScut", "-1", "-1 is not a valid market share cutoff (0.0-99.9)", inForce},
      {"txtMScut", "5", "", nullptr},
      {"txtMScut", "7", "", nullptr},  // so that each pass takes a cutoff other than the one in force
      {"txtFac_0", "ab", "ab is not a valid facility id", ""},
      {"txtFac_0", "99999", "99999 is not a valid facility id", ""},
      {"txtFac_0", "-1", "-1 is not a valid facility id", ""},
      {"txtFac_0", facility, "", nullptr},
      {"txtFac_1", "ab", "ab is not a valid facility id", ""},
      {"txtFac_1", "99999", "99999 is not a valid facility id", ""},
  };
  for (const Off off : {Off::Enter, Off::Tab}) {
    for (const CrossRow& r : rows) {
      SCOPED_TRACE(std::string(r.box) + " \"" + r.typed + "\" sent off by " + OffName(off));
      auto* box = dco->findChild<QLineEdit*>(r.box);
      ASSERT_TRUE(box);
      const SessionSnapshot before = SessionSnapshot::Take(s);
      const std::string shownBefore = box->text().toStdString();
      TypeAndSendOff(ui, nullptr, box, r.typed, off, nullptr);
      QApplication::processEvents();
      const std::string shows = !r.shows ? r.typed : r.shows == inForce ? shownBefore : r.shows;
      EXPECT_EQ(box->text().toStdString(), shows);
      if (!r.message.empty()) {
        EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{r.message});
        EXPECT_EQ(QApplication::focusWidget(), box);
        EXPECT_EQ(box->selectedText().toStdString(), shows);
        EXPECT_TRUE(SameState(before, SessionSnapshot::Take(s)));
      } else {
        EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{});
        // A cutoff taken, by Enter or Tab, sends the focus on to the first facility.
        if (std::string(r.box) == "txtMScut") {
          EXPECT_EQ(QApplication::focusWidget(), dco->findChild<QLineEdit*>("txtFac_0"))
              << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
        }
      }
    }
  }
}

// The What if dialog reads its two boxes on leaving them, on Enter and on Run alike, in its own
// words: a refusal empties the box, as the dialog always has, puts the focus back there and leaves
// the model as it was. Enter in a box with good entries runs as the button does, with a count
// typed last making the rows as leaving the box makes them.
TEST_F(EntryInventoryWindows, TheWhatIfBoxesAreReadAlikeOnTabAndRun) {
  const std::string facility = MapKeyText(s.model.Facilities[2].MapKey);
  const std::vector<TypedRow> rows{
      {"txtFacility", "ab", "ab is not a valid facillity map key"},
      {"txtFacility", "99999", "99999 is not a valid facillity map key"},
      {"txtFacility", "-1", "-1 is not a valid facillity map key"},
      {"txtNumOfTac", "ab", "ab is not a valid number of tactics (1-99)."},
      {"txtNumOfTac", "100", "100 is not a valid number of tactics (1-99)."},
      {"txtNumOfTac", "0", "0 is not a valid number of tactics (1-99)."},
  };
  ui.AnswerAllWith(Answer::OK);
  // The dialog shown with a good facility and two tactics in its boxes.
  auto open = [&](FrmWhatIf& dialog) {
    dialog.show();
    dialog.activateWindow();
    QApplication::processEvents();
    dialog.findChild<QLineEdit*>("txtFacility")->setText(QString::fromStdString(facility));
    dialog.findChild<QLineEdit*>("txtNumOfTac")->setText("2");
  };
  for (const Off off : {Off::Enter, Off::Tab, Off::Ok}) {
    for (const TypedRow& r : rows) {
      SCOPED_TRACE(std::string(r.box) + " \"" + r.typed + "\" sent off by " + OffName(off));
      FrmWhatIf dialog(s, ui, form.get());
      open(dialog);
      const SessionSnapshot before = SessionSnapshot::Take(s);
      auto* box = dialog.findChild<QLineEdit*>(r.box);
      TypeAndSendOff(ui, &dialog, box, r.typed, off, "cmdRunReport");
      QApplication::processEvents();
      EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{r.message});
      EXPECT_TRUE(dialog.isVisible());
      EXPECT_EQ(QApplication::focusWidget(), box);
      EXPECT_EQ(box->text().toStdString(), "");
      EXPECT_TRUE(SameState(before, SessionSnapshot::Take(s)));
      dialog.findChild<QPushButton*>("cmdCancel")->click();
    }
  }
  for (const Off off : {Off::Enter, Off::Ok}) {
    for (const char* box : {"txtFacility", "txtNumOfTac"}) {
      SCOPED_TRACE(std::string(box) + " sent off by " + OffName(off));
      FrmWhatIf dialog(s, ui, form.get());
      open(dialog);
      auto* count = dialog.findChild<QLineEdit*>("txtNumOfTac");
      count->setFocus(Qt::TabFocusReason);
      QTest::keyClick(count, Qt::Key_Tab);  // two rows made
      s.reports.WhatIfResult = 0;
      const bool typedCount = std::string(box) == "txtNumOfTac";
      TypeAndSendOff(ui, &dialog, dialog.findChild<QLineEdit*>(box), typedCount ? "3" : facility, off, "cmdRunReport");
      EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{});
      EXPECT_FALSE(dialog.isVisible());
      EXPECT_EQ(s.reports.WhatIfResult, 1);
      EXPECT_EQ(dialog.Tactics().RowCount(), typedCount ? 3 : 2);
    }
  }
  // A count with a fraction, left by Tab: the box shows the count of rows made.
  FrmWhatIf dialog(s, ui, form.get());
  open(dialog);
  auto* count = dialog.findChild<QLineEdit*>("txtNumOfTac");
  TypeAndSendOff(ui, &dialog, count, "2.5", Off::Tab, "cmdRunReport");
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{});
  EXPECT_EQ(count->text().toStdString(), "2");
  EXPECT_EQ(dialog.Tactics().RowCount(), 2);
  dialog.findChild<QPushButton*>("cmdCancel")->click();
}

}  // namespace
}  // namespace tavri
