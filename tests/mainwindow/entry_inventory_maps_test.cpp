// The map windows' entry boxes typed into as a hurried user types: an emptied box, letters, a value
// above and below the range and a good one, sent off with Enter, Tab and OK, then Escape. Each
// asserts the window's own words, where the focus is, what the box shows and that a refusal leaves
// the model as it was.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include "entry_typing.h"
#include "form1_fixture.h"
#include "support/session_snapshot.h"
#include "graphs/forms/frm_theme_facil.h"
#include "base/number_format.h"
#include "mainwindow/forms/frm_dms.h"
#include "mainwindow/forms/frm_dp.h"
#include "maps/path_window.h"
#include "maps/mktshare/mkt_share_display.h"
#include "maps/forms/frm_bar_id.h"
#include "maps/forms/frm_chg_fac_sec.h"
#include "maps/forms/frm_ring_group.h"
#include "maps/forms/frm_thematic.h"
#include "maps/forms/frm_show_sel_sec.h"
#include "maps/forms/street_layer_dialogs.h"
#include "maps/group_building.h"
#include "maps/path_edits.h"
#include "output/forms/frm_print_dlg.h"

namespace tavri {
namespace {

struct TypedRow {
  const char* box;
  const char* typed;
  const char* message;  // empty: taken
};

struct EntryInventoryMaps : Form1Fixture {
  EntryInventoryMaps() { LoadSampleMarket(); }

  // Types into a box of the facility lifestyle pie, offered facility 1, radius 2 and limits 200,
  // 100 and 50 as it opens, and sends it off: a refusal says the dialog's words and empties the box,
  // as the dialog always has, keeping the focus there; a taken entry says nothing and closes the
  // dialog unless Tab sent it off. `then` checks what the box left in the choices, the state before
  // at hand. True when the dialog closed by OK.
  bool TypeIntoThemeFacil(const TypedRow& r, Off off, const std::function<void(const ThemeFacilState&)>& then);
};

// The ring dialog reads its three boxes on OK (and Enter, its default button) in its own words; Tab
// only moves on. A refused box keeps what was typed, selected, with the focus, and deletes no group
// that stands in the way of the rings.
TEST_F(EntryInventoryMaps, TheRingDialogRefusesInItsWordsAndDeletesNothing) {
  const std::string key = QString::number(s.model.Facilities[1].MapKey / 100.0).toStdString();
  const std::vector<TypedRow> rows{
      {"txtRingCnt", "", "The number of rings must be a number between 1 and 75"},
      {"txtRingCnt", "ab", "The number of rings must be a number between 1 and 75"},
      {"txtRingCnt", "76", " The number of rings must be a positive number less than 75"},
      {"txtRingCnt", "0", " The number of rings must be a positive number less than 75"},
      {"txtRingCnt", "75",
       "Your start group number is 2 and your end group number is 76.  Your last available group number is 75."},
      {"txtFacil", "", " is not a valid facility number "},
      {"txtFacil", "ab", "ab is not a valid facility number "},
      {"txtFacil", "99999", "99999 is not a valid facility number "},
      {"txtInterval", "", "You must input a interval or radius size"},
      {"txtInterval", "ab", "Ring interval or radius must be a nonzero number."},
      {"txtInterval", "-1", "Ring interval or radius must be a positive number."},
      {"txtInterval", "2.5", ""},
  };
  const std::vector<const char*> order{"txtFacil", "txtRingCnt", "txtInterval"};
  ui.AnswerAllWith(Answer::Yes);
  for (const Off off : {Off::Enter, Off::Tab, Off::Ok}) {
    for (const TypedRow& r : rows) {
      SCOPED_TRACE(std::string(r.box) + " \"" + r.typed + "\" sent off by " + OffName(off));
      // Group 2, where the rings start, holds a definition the good entry is asked about.
      s.model.FacilityGroupDefs[2].set("1");
      s.model.FacilityGroupDefs[3].set("");
      const std::string before = s.model.FacilityGroupDefs[2].str();
      auto* d = new FrmRingGroup(s, form->Grids(), ui, form.get());
      RingGroupSpec spec;
      QTimer::singleShot(0, d, [&] {
        d->activateWindow();
        QApplication::processEvents();
        d->txtFacil()->setText(QString::fromStdString(key));
        d->txtRingCnt()->setText("1");
        d->txtInterval()->setText("1");
        auto* box = d->findChild<QLineEdit*>(r.box);
        TypeAndSendOff(ui, d, box, r.typed, off, "CmdOK");
        if (off == Off::Tab) {
          EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{});
          size_t at = 0;
          while (order[at] != std::string(r.box)) ++at;
          const char* next = at + 1 < order.size() ? order[at + 1] : "CmdOK";
          EXPECT_EQ(QApplication::focusWidget(), d->findChild<QWidget*>(next));
          EXPECT_EQ(box->text().toStdString(), r.typed);
        } else if (*r.message) {
          EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{r.message});
          EXPECT_TRUE(d->isVisible());
          EXPECT_EQ(QApplication::focusWidget(), box);
          EXPECT_EQ(box->text().toStdString(), r.typed);
          EXPECT_EQ(box->selectedText().toStdString(), r.typed);
          EXPECT_EQ(s.model.FacilityGroupDefs[2].str(), before);
        } else {
          EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{DeleteGroupQuestion(true, 2)});
          EXPECT_FALSE(d->isVisible());
        }
        if (d->isVisible()) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
      });
      d->ShowModal(true, 2, spec);
      if (off == Off::Tab || *r.message) {
        EXPECT_EQ(spec.centre, 0);
        EXPECT_EQ(s.model.FacilityGroupDefs[2].str(), before);
      } else {
        EXPECT_EQ(spec.centre, 1);
        EXPECT_EQ(spec.rings, 1);
        EXPECT_EQ(spec.interval, 2.5f);
      }
      delete d;
    }
  }
}

// A box its window checks at every keystroke: what each key brings up, and what the box shows and
// the window holds after the last.
struct KeyedRow {
  const char* typed;  // typed over the whole text; empty: the text deleted
  std::vector<std::string> messages;
  const char* shows;
  float value;
  bool putBack = false;  // the window put its text back, selected, so the next key replaces it
};

// Types each row into the box (the focus in it, its text selected), sends it off, and checks
// the words, the box, the focus and the value the window holds; Enter and OK then close the window
// with the value taken, Tab moves on and Escape leaves.
void TypeKeyedRows(EntryInventoryMaps& t, const std::function<QDialog*()>& make, const char* boxName,
                   const char* okName, const std::function<float()>& value, const std::vector<KeyedRow>& rows,
                   const std::function<void(QDialog*)>& prepare) {
  t.ui.AnswerAllWith(Answer::OK);
  for (const Off off : {Off::Enter, Off::Tab, Off::Ok}) {
    for (const KeyedRow& r : rows) {
      SCOPED_TRACE(std::string("\"") + r.typed + "\" sent off by " + OffName(off));
      QDialog* d = make();
      QTimer::singleShot(0, d, [&] {
        d->activateWindow();
        QApplication::processEvents();
        prepare(d);
        auto* box = d->findChild<QLineEdit*>(boxName);
        box->setFocus(Qt::TabFocusReason);
        box->selectAll();
        t.ui.TakeTexts();
        if (*r.typed)
          QTest::keyClicks(box, r.typed);
        else
          QTest::keyClick(box, Qt::Key_Delete);
        EXPECT_EQ(t.ui.TakeTexts(), r.messages);
        EXPECT_EQ(QApplication::focusWidget(), box);
        EXPECT_EQ(box->text().toStdString(), r.shows);
        EXPECT_EQ(value(), r.value);
        if (r.putBack) {
          EXPECT_EQ(box->selectedText().toStdString(), r.shows);
        }
        if (off == Off::Enter)
          QTest::keyClick(box, Qt::Key_Return);
        else if (off == Off::Tab)
          QTest::keyClick(box, Qt::Key_Tab);
        else
          d->findChild<QPushButton*>(okName)->click();
        QApplication::processEvents();
        EXPECT_EQ(t.ui.TakeTexts(), std::vector<std::string>{});
        EXPECT_EQ(value(), r.value);
        EXPECT_EQ(d->isVisible(), off == Off::Tab);
        if (d->isVisible()) {
          EXPECT_NE(QApplication::focusWidget(), box);
          QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        }
      });
      if (auto* layers = qobject_cast<LayerDialogBase*>(d))
        layers->ShowModal();
      else
        d->exec();
      EXPECT_FALSE(d->isVisible());
      delete d;
    }
  }
}

// The street layer dialogs' cutoff takes every number at each keystroke; anything else is refused
// in the dialog's words and puts back 100, selected, so the next keys replace it.
TEST_F(EntryInventoryMaps, TheStreetCutoffIsCheckedAtEveryKeystroke) {
  const std::string tail = " is not a number the minimum distance must be a number";
  const std::vector<KeyedRow> rows{
      {"", {"A blank" + tail}, "100", 100, true},
      {"ab", {"a" + tail, "b" + tail}, "100", 100, true},
      {"-5", {"-" + tail}, "5", 5},
      {"99999", {}, "99999", 99999},
      {"35", {}, "35", 35},
  };
  auto value = [this] { return s.maps.StreetCutoff; };
  auto prepare = [](QDialog*) {};
  TypeKeyedRows(
      *this, [this] { return new FrmMap(s, s.maps, ui, form.get()); }, "txtPrintMin", "cmdSave", value, rows, prepare);
  TypeKeyedRows(
      *this, [this] { return new FrmMultiMap(s, s.maps, ui, form.get()); }, "txtPrintMin", "cmdSave", value, rows,
      prepare);
}

// The sector selection's value takes every number at each keystroke; anything else, a lone sign
// included, is refused in the dialog's words and puts back 0, selected.
TEST_F(EntryInventoryMaps, TheSectorSelectionValueIsCheckedAtEveryKeystroke) {
  const std::string only = "Only numeric values are accepted";
  const std::vector<KeyedRow> rows{
      {"", {only}, "0", 0, true},    {"ab", {only, only}, "0", 0, true}, {"-5", {only}, "5", 5},
      {"99999", {}, "99999", 99999}, {"12.5", {}, "12.5", 12.5f},
  };
  auto value = [this] { return s.maps.SelSec.Value; };
  auto prepare = [](QDialog* d) {
    auto* dialog = static_cast<FrmShowSelSec*>(d);
    dialog->LoadSelSecFields();
    d->findChild<QComboBox*>("cmbField")->setCurrentIndex(1);
    d->findChild<QComboBox*>("cmbCompare")->setCurrentIndex(3);
    d->findChild<QLineEdit*>("txtValue")->setText("7");
  };
  TypeKeyedRows(
      *this, [this] { return new FrmShowSelSec(s, s.maps, ui, form.get()); }, "txtValue", "CmdOK", value, rows,
      prepare);
}

// The print dialog's page boxes take a page number at each key released; anything else, with no
// word, becomes 1, selected, so the next keys replace it.
TEST_F(EntryInventoryMaps, APageBoxOfThePrintDialogBecomesOneSelectedWhenItHoldsNoPage) {
  const std::vector<KeyedRow> rows{
      {"", {}, "1", 1, true},  {"ab", {}, "1", 1, true},
      {"0", {}, "1", 1, true}, {"99999", {}, "1", 1, true},  // past the last page a print can name
      {"-5", {}, "5", 5},      {"12", {}, "12", 12},
  };
  const PrintSettings settings;
  for (const char* box : {"Text1_0", "Text1_1"}) {
    SCOPED_TRACE(box);
    FrmPrintDlg* d = nullptr;
    int printed = 0;
    auto make = [&]() -> QDialog* {
      d = new FrmPrintDlg(settings, ui, {{}, {}, [&](const PrintDlgValues&) { return ++printed > 0; }}, form.get());
      // The table reads the dialog after it closes; the test deletes it.
      d->setAttribute(Qt::WA_DeleteOnClose, false);
      return d;
    };
    auto value = [&, box] {
      const PrintDlgValues v = d->Values();
      return std::stof(std::string(box) == "Text1_0" ? v.firstPage : v.lastPage);
    };
    auto prepare = [](QDialog* dialog) { dialog->findChild<QRadioButton*>("Option1_3")->click(); };
    TypeKeyedRows(*this, make, box, "Command2", value, rows, prepare);
    EXPECT_EQ(printed, 2 * static_cast<int>(rows.size()));
  }
}

// The facility lifestyle pie's limit boxes are read on leaving them, and Enter and a click on OK
// read the box they were pressed in alike: a refusal in the dialog's words empties the box, as the
// dialog always has, keeps the focus there and takes no limit.
TEST_F(EntryInventoryMaps, AFacilityPieLimitIsReadAlikeOnEnterTabAndOk) {
  const std::vector<TypedRow> rows{
      {"txtGT_1", "", "The range must be a number"},
      {"txtGT_1", "ab", "The range must be a number"},
      {"txtGT_1", "300", "The range must be a number less than 300"},
      {"txtGT_2", "1e40", "The range must be a number"},
      {"txtGT_3", "-5", ""},
      {"txtGT_1", "250", ""},
  };
  ui.AnswerAllWith(Answer::OK);
  for (const Off off : {Off::Enter, Off::Tab, Off::Ok}) {
    for (const TypedRow& r : rows) {
      SCOPED_TRACE(std::string(r.box) + " \"" + r.typed + "\" sent off by " + OffName(off));
      const bool accepted = TypeIntoThemeFacil(r, off, [&](const ThemeFacilState& before) {
        const size_t k = static_cast<size_t>(r.box[6] - '0');
        EXPECT_EQ(s.theme.ThemeLimits[k], *r.message ? before.ThemeLimits[k] : std::stof(r.typed));
      });
      EXPECT_EQ(accepted, off != Off::Tab && !*r.message);
    }
  }
}

// The facility lifestyle pie's radius is read alike on Enter, Tab and a click on OK: an emptied
// radius, letters or a radius not above 0 are refused in the dialog's words, the box emptied as
// the dialog always has, with the focus; a radius above 0 is taken.
TEST_F(EntryInventoryMaps, TheFacilityPieRadiusIsReadAlikeOnEnterTabAndOk) {
  const std::vector<TypedRow> rows{
      {"txtRadius", "", "The radius must be a number"},
      {"txtRadius", "ab", "The radius must be a number"},
      {"txtRadius", "0", "The radius must be a number greater than zero"},
      {"txtRadius", "-1", "The radius must be a number greater than zero"},
      {"txtRadius", ".5", ""},
      {"txtRadius", "3", ""},
  };
  ui.AnswerAllWith(Answer::OK);
  for (const Off off : {Off::Enter, Off::Tab, Off::Ok}) {
    for (const TypedRow& r : rows) {
      SCOPED_TRACE(std::string("\"") + r.typed + "\" sent off by " + OffName(off));
      const bool accepted = TypeIntoThemeFacil(r, off, [&](const ThemeFacilState&) {
        if (!*r.message) {
          EXPECT_EQ(s.theme.ThemeRadius, std::stof(r.typed));
        }
      });
      EXPECT_EQ(accepted, off != Off::Tab && !*r.message);
    }
  }
}

bool EntryInventoryMaps::TypeIntoThemeFacil(const TypedRow& r, Off off,
                                            const std::function<void(const ThemeFacilState&)>& then) {
  s.theme = {};
  s.theme.ThemeFacIndex = 1;
  s.theme.ThemeRadius = 2;
  s.theme.ThemeLimits[1] = 200;
  s.theme.ThemeLimits[2] = 100;
  s.theme.ThemeLimits[3] = 50;
  auto* d = new FrmThemeFacil(s, ui, form.get());
  QTimer::singleShot(0, d, [&] {
    d->activateWindow();
    QApplication::processEvents();
    // The dialog opens on its facility list, its first control.
    EXPECT_EQ(QApplication::focusWidget(), d->findChild<QComboBox*>("CmbTheFld"));
    const ThemeFacilState before = s.theme;
    auto* box = d->findChild<QLineEdit*>(r.box);
    TypeAndSendOff(ui, d, box, r.typed, off, "CmdOK");
    if (*r.message) {
      EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{r.message});
      EXPECT_TRUE(d->isVisible());
      EXPECT_EQ(QApplication::focusWidget(), box);
      EXPECT_EQ(box->text().toStdString(), "");
    } else {
      EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{});
      EXPECT_EQ(d->isVisible(), off == Off::Tab);
      if (off == Off::Tab) {
        EXPECT_NE(QApplication::focusWidget(), box);
      }
    }
    then(before);
    if (d->isVisible()) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  });
  const bool accepted = d->Choose();
  EXPECT_TRUE(ui.TakeTexts().empty());
  delete d;
  return accepted;
}

// The market share window's cutoff is read on Enter and on leaving it, in the window's words; a
// refusal shows the cutoff in force again, selected, with the focus, and keeps the cutoff drawn.
TEST_F(EntryInventoryMaps, TheMarketShareCutoffIsReadAlikeOnEnterAndTab) {
  Trigger("mnuDisplayMktShr");
  auto* dms = static_cast<FrmDMS*>(form->Window("FrmDMS"));
  ASSERT_TRUE(dms && dms->isVisible());
  dms->activateWindow();
  QApplication::processEvents();
  ui.AnswerAllWith(Answer::OK);
  auto* box = dms->findChild<QLineEdit*>("txtMScut");
  const std::vector<TypedRow> rows{
      {"txtMScut", "", "A blank is not a valid cutoff"},
      {"txtMScut", "ab", "ab is not a valid cutoff"},
      {"txtMScut", "100", "100 is not a valid market share cutoff (0.0-99.9)"},
      {"txtMScut", "-1", "-1 is not a valid market share cutoff (0.0-99.9)"},
      {"txtMScut", "99.9", ""},
      {"txtMScut", "5", ""},
  };
  for (const Off off : {Off::Enter, Off::Tab}) {
    for (const TypedRow& r : rows) {
      SCOPED_TRACE(std::string("\"") + r.typed + "\" sent off by " + OffName(off));
      const QString inForce = box->text();
      const float before = dms->Display().DisplayCutoff;
      TypeAndSendOff(ui, nullptr, box, r.typed, off, nullptr);
      if (*r.message) {
        EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{r.message});
        EXPECT_EQ(QApplication::focusWidget(), box);
        EXPECT_EQ(box->text(), inForce);
        EXPECT_EQ(box->selectedText(), inForce);
        EXPECT_EQ(dms->Display().DisplayCutoff, before);
      } else {
        EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{});
        EXPECT_EQ(box->text().toStdString(), r.typed);
        EXPECT_EQ(dms->Display().DisplayCutoff, std::stof(r.typed));
        EXPECT_EQ(QApplication::focusWidget(), dms->findChild<QLineEdit*>("txtFacSec"));
      }
    }
  }
}

// Every dialog of the map windows opens with the focus in its first box (its list, where a list
// stands above the boxes), every time: where the focus was when it last closed (its last button)
// is not where the next opening starts.
TEST_F(EntryInventoryMaps, EveryMapDialogOpensInItsFirstBoxEveryTime) {
  struct Opening {
    const char* first;  // the control that has the focus once the dialog is up
    std::function<QDialog*()> make;
    std::function<void(QDialog*)> show;
  };
  ChgFacSecDialog change;
  RingGroupSpec rings;
  const std::vector<Opening> openings{
      {"txtCurve", [this] { return new FrmChgFacSec(s, ui, form.get()); },
       [&change](QDialog* d) { static_cast<FrmChgFacSec*>(d)->Change(change, 1, 0); }},
      {"cmbBarID", [this] { return new FrmBarID(s, ui, form.get()); },
       [](QDialog* d) { static_cast<FrmBarID*>(d)->Pick(BarrierPickUse::AddWeights); }},
      {"txtFacil", [this] { return new FrmRingGroup(s, form->Grids(), ui, form.get()); },
       [&rings](QDialog* d) { static_cast<FrmRingGroup*>(d)->ShowModal(true, 2, rings); }},
      {"CmbTheFld", [this] { return new FrmThematic(s, s.maps, ui, form.get()); },
       [](QDialog* d) {
         static_cast<FrmThematic*>(d)->LoadThematicFields();
         static_cast<FrmThematic*>(d)->ShowModal();
       }},
      {"cmbField", [this] { return new FrmShowSelSec(s, s.maps, ui, form.get()); },
       [](QDialog* d) {
         static_cast<FrmShowSelSec*>(d)->LoadSelSecFields();
         static_cast<FrmShowSelSec*>(d)->ShowModal();
       }},
      {"txtMapFile_0", [this] { return new FrmMap(s, s.maps, ui, form.get()); },
       [](QDialog* d) { static_cast<FrmMap*>(d)->ShowModal(); }},
      {"txtPrintMin", [this] { return new FrmMultiMap(s, s.maps, ui, form.get()); },
       [](QDialog* d) { static_cast<FrmMultiMap*>(d)->ShowModal(); }},
      {"cmbMkt_1", [this] { return new FrmMapMkt(s, s.maps, ui, *form, form.get()); },
       [](QDialog* d) { static_cast<FrmMapMkt*>(d)->ShowModal(); }},
  };
  ui.AnswerAllWith(Answer::OK);
  for (const Opening& o : openings) {
    SCOPED_TRACE(o.first);
    QDialog* d = o.make();
    for (int opening = 1; opening <= 2; ++opening) {
      QString seen;
      QTimer::singleShot(0, d, [&] {
        d->activateWindow();
        QApplication::processEvents();
        if (QWidget* f = QApplication::focusWidget()) seen = f->objectName();
        // Closed from its last button, which the next opening must not start on.
        const QList<QPushButton*> buttons = d->findChildren<QPushButton*>();
        if (!buttons.isEmpty()) buttons.back()->setFocus(Qt::MouseFocusReason);
        d->reject();
      });
      o.show(d);
      EXPECT_EQ(seen.toStdString(), o.first) << "opening " << opening;
      ui.TakeTexts();
    }
    delete d;
  }
}

// The Path window's facility and sector boxes are read on Enter and on leaving them alike: a text
// that names no record is refused in the window's words, the box is emptied, as the window always
// has, the focus stays there and the record chosen before stays chosen.
TEST_F(EntryInventoryMaps, ThePathWindowsKeysAreReadAlikeOnEnterAndTab) {
  Trigger("mnuDisplayPath");
  auto* dp = static_cast<FrmDP*>(form->Window("FrmDP"));
  ASSERT_TRUE(dp && dp->isVisible());
  dp->activateWindow();
  QApplication::processEvents();
  ui.AnswerAllWith(Answer::OK);
  const std::string facility = MapKeyText(s.model.Facilities[3].MapKey);
  const std::string sector = MapKeyText(s.model.Sectors[2].MapKey);
  const std::vector<TypedRow> rows{
      {"txtFacil", "ab", "ab is not a valid facility id"},
      {"txtFacil", "99999", "99999 is not a valid facility id"},
      {"txtFacil", "-1", "-1 is not a valid facility id"},
      {"txtFacil", facility.c_str(), ""},
      {"txtSector", "ab", "ab is not a valid sector id"},
      {"txtSector", "-1", "-1 is not a valid sector id"},
      {"txtSector", "", ""},
  };
  for (const Off off : {Off::Enter, Off::Tab}) {
    for (const TypedRow& r : rows) {
      SCOPED_TRACE(std::string(r.box) + " \"" + r.typed + "\" sent off by " + OffName(off));
      const int16_t fac = dp->Path().PathFac;
      const int16_t sec = dp->Path().PathSec;
      auto* box = dp->findChild<QLineEdit*>(r.box);
      TypeAndSendOff(ui, nullptr, box, r.typed, off, nullptr);
      if (*r.message) {
        EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{r.message});
        EXPECT_EQ(QApplication::focusWidget(), box);
        EXPECT_EQ(box->text().toStdString(), "");
        EXPECT_EQ(dp->Path().PathFac, fac);
        EXPECT_EQ(dp->Path().PathSec, sec);
      } else {
        EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{});
        EXPECT_EQ(dp->Path().PathFac, *r.typed && std::string(r.box) == "txtFacil" ? 3 : fac);
        EXPECT_EQ(dp->Path().PathSec, sec);
      }
    }
  }
  // A sector named after a facility draws the path between them.
  auto* box = dp->findChild<QLineEdit*>("txtSector");
  TypeAndSendOff(ui, nullptr, box, sector.c_str(), Off::Enter, nullptr);
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{});
  EXPECT_EQ(dp->Path().PathSec, 2);
}

// Main-window fields are read on leaving them and on Enter alike. A refusal says the window's
// words and keeps the focus; the box shows the value in force again, or the value the window puts
// in its place (a refused maximum distance becomes 0, the default of 100; a refused weight 1), and
// a box that shows the value in force again leaves the model as it was.
TEST_F(EntryInventoryMaps, AMainWindowFieldIsReadAlikeOnEnterAndTab) {
  struct FieldRow {
    const char* box;
    const char* typed;
    const char* message;  // empty: taken
    const char* shows;    // null: what was typed
  };
  const char* between =
      "The maximum distance demand would travel must be between 5 and 1000.  A zero indicates a maximum distance "
      "of 100.";
  const char* above =
      "The maximum distance demand in a sector would travel must be less than 1000.  A zero indicates a maximum "
      "distance of 100.";
  s.model.Header.DefaultRadius = 2;
  s.model.Header.MaxPullDistance = 50;
  s.run.MaxDistance = 50;
  form->show();
  form->activateWindow();
  form->findChild<QLineEdit*>("txtRadius")->setText("2");
  form->findChild<QLineEdit*>("txtMaxDist")->setText("50");
  QApplication::processEvents();
  const std::vector<FieldRow> rows{
      {"txtRadius", "", "Default radius must be a number (.1 to 99.99)", "2"},
      {"txtRadius", "ab", "Default radius must be a number (.1 to 99.99)", "2"},
      {"txtRadius", "100", "Default radius is out of range (.1 to 99.99)", "2"},
      {"txtRadius", "0.09", "Default radius is out of range (.1 to 99.99)", "2"},
      {"txtRadius", "3", "", nullptr},
      {"txtMaxDist", "ab", between, "0"},
      {"txtMaxDist", "4", between, "0"},
      {"txtMaxDist", "1000.5", above, "0"},
      {"txtMaxDist", "60", "", nullptr},
      {"txtIPAwt_1", "ab", "Each weight must be a number between 0 and 100", "1"},
      {"txtIPAwt_1", "101", "Each weight must be a number between 0 and 100", "1"},
      {"txtIPAwt_1", "-1", "Each weight must be a number between 0 and 100", "1"},
      {"txtIPAwt_1", "20", "", nullptr},
  };
  ui.AnswerAllWith(Answer::OK);
  for (const Off off : {Off::Enter, Off::Tab}) {
    for (const FieldRow& r : rows) {
      SCOPED_TRACE(std::string(r.box) + " \"" + r.typed + "\" sent off by " + OffName(off));
      auto* box = form->findChild<QLineEdit*>(r.box);
      ASSERT_TRUE(box);
      for (int i = 0; i < form->Tabs()->count(); ++i)
        if (form->Tabs()->widget(i)->isAncestorOf(box)) form->Tabs()->setCurrentIndex(i);
      QApplication::processEvents();
      // The radius and the distance in force before each row: 2 and 50.
      s.model.Header.DefaultRadius = 2;
      s.model.Header.MaxPullDistance = 50;
      s.run.MaxDistance = 50;
      form->findChild<QLineEdit*>("txtRadius")->setText("2");
      form->findChild<QLineEdit*>("txtMaxDist")->setText("50");
      const QString inForce = box->text();
      const SessionSnapshot before = SessionSnapshot::Take(s);
      TypeAndSendOff(ui, nullptr, box, r.typed, off, nullptr);
      if (*r.message) {
        EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{r.message});
        EXPECT_EQ(QApplication::focusWidget(), box);
        EXPECT_EQ(box->text().toStdString(), r.shows);
        if (inForce == r.shows) {
          EXPECT_TRUE(SameState(before, SessionSnapshot::Take(s)));
        }
      } else {
        EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{});
        EXPECT_EQ(box->text().toStdString(), r.typed);
        EXPECT_EQ(QApplication::focusWidget() == box, off == Off::Enter);
        if (std::string(r.box) == "txtRadius") {
          EXPECT_EQ(s.model.Header.DefaultRadius, std::stof(r.typed));
        }
        if (std::string(r.box) == "txtMaxDist") {
          EXPECT_EQ(s.model.Header.MaxPullDistance, std::stoi(r.typed));
        }
      }
    }
  }
}

}  // namespace
}  // namespace tavri
