// The report option dialogs' boxes typed into as a hurried user types: an emptied box, letters,
// values above and below the range and a good value, sent off with Enter, Tab and a click on the
// dialog's button. A box these dialogs read when their button is pressed is read alike on Enter and
// on the click, refuses in the dialog's own words with the focus back in the box, and changes
// nothing of the model; Tab moves on without a word.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <optional>
#include <string>
#include <vector>

#include "base/codec.h"
#include "form1_fixture.h"
#include "mainwindow/forms/frm_district_sum_rpt.h"
#include "mainwindow/forms/frm_new_corr.h"
#include "mainwindow/forms/frm_new_model.h"
#include "mainwindow/forms/frm_new_site.h"
#include "mainwindow/forms/frm_target_float.h"
#include "imports/forms/frm_imp_cor.h"
#include "reports/forms/frm_basis_of_sales.h"
#include "reports/forms/frm_impact.h"
#include "reports/forms/frm_nbhd.h"
#include "mainwindow/forms/frm_xtra_sec_col.h"
#include "reports/lifestyle/forms/frm_radius_ls_wt_range.h"

namespace tavri {
namespace {

struct EntryInventoryReports : Form1Fixture {
  EntryInventoryReports() {
    LoadSampleMarket();
    form->show();
    QApplication::processEvents();
  }
};

enum class Off { Enter, Tab, Button };

std::string OffName(Off off) { return off == Off::Enter ? "Enter" : off == Off::Tab ? "Tab" : "the button"; }

void Settle() {
  QApplication::processEvents();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A dialog shown again after it hid is the active window only once the platform says so. A
// modeless dialog hidden and shown again loses the offscreen platform's activation after a click,
// so its tests ask the dialog which of its boxes has the focus.
void ShowActive(QWidget* d) {
  d->show();
  d->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(d));
  Settle();
}

// Empties the box, types into it as the keys type and sends it off.
void TypeAndSendOff(QWidget* dialog, QLineEdit* box, const char* typed, Off off, const char* button) {
  box->setFocus(Qt::TabFocusReason);
  box->selectAll();
  QTest::keyClick(box, Qt::Key_Delete);
  QTest::keyClicks(box, typed);
  if (off == Off::Enter)
    QTest::keyClick(box, Qt::Key_Return);
  else if (off == Off::Tab)
    QTest::keyClick(box, Qt::Key_Tab);
  else
    QTest::mouseClick(dialog->findChild<QPushButton*>(button), Qt::LeftButton);  // the click takes the focus
  Settle();
}

struct TypedRow {
  const char* box;
  const char* typed;
  const char* message;  // empty: taken
  const char* shown;    // what the box shows after the button read it
};

// The radius and the two weight limits of the lifestyle radius range: a refused box is emptied (as
// the dialog's own rule has it) with the focus in it; a high limit above 300 becomes 300 with its
// word and the report goes on.
TEST_F(EntryInventoryReports, RadiusRangeBoxesAreReadAlikeOnEnterAndTheButton) {
  const std::vector<TypedRow> rows{
      {"txtRadius", "", "The radius must be a nonzero number.", ""},
      {"txtRadius", "ab", "The radius must be a nonzero number.", ""},
      {"txtRadius", "-1", "The radius must be a positive number.", ""},
      {"txtRadius", "0", "The radius must be a positive number.", ""},
      {"txtRadius", "2.5", "", "2.5"},
      {"TxtLo", "", "The lifestyle weight lower limit must be a positive number.", ""},
      {"TxtLo", "x", "The lifestyle weight lower limit must be a positive number.", ""},
      {"TxtLo", "-5", "The lifestyle weight lower limit must be a positive number.", ""},
      {"TxtLo", "300", "The minimum lifestyle weight must be less than 300", ""},
      {"TxtLo", "0", "", "0"},
      {"txtHi", "", "The lifestyle weight upper limit must be a nonzero number.", ""},
      {"txtHi", "0", "The Hi must be greater then zero.", ""},
      {"txtHi", "1", "The upper limit must be higher than the lower limit", ""},
      {"txtHi", "301", "The maximum lifestyle weight is 300", "300"},
      {"txtHi", "150", "", "150"},
  };
  ui.AnswerAllWith(Answer::OK);
  const float radius = s.model.Header.DefaultRadius;
  const int16_t facilities = s.model.Header.FacilityCount;
  for (const Off off : {Off::Enter, Off::Tab, Off::Button}) {
    for (const TypedRow& r : rows) {
      SCOPED_TRACE(std::string(r.box) + " \"" + r.typed + "\" sent off by " + OffName(off));
      QPointer<FrmRadiusLSWtRange> d = new FrmRadiusLSWtRange(s, ui, form.get());
      d->findChild<QLineEdit*>("TxtLo")->setText("10");
      d->findChild<QLineEdit*>("txtHi")->setText("200");
      ShowActive(d);
      QPointer<QLineEdit> box = d->findChild<QLineEdit*>(r.box);
      ASSERT_TRUE(box);
      ui.TakeTexts();
      TypeAndSendOff(d, box, r.typed, off, "cmdProduceReport");
      if (off == Off::Tab) {
        // Read when the button is pressed: Tab moves on without a word, the text as typed.
        EXPECT_TRUE(ui.TakeTexts().empty());
        EXPECT_TRUE(d->isVisible());
        EXPECT_NE(QApplication::focusWidget(), box);
        EXPECT_EQ(box->text().toStdString(), r.typed);
      } else if (*r.message && std::string(r.shown).empty()) {
        EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{r.message});
        ASSERT_TRUE(d->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), box);
        EXPECT_EQ(box->text().toStdString(), r.shown);
      } else {
        EXPECT_EQ(ui.TakeTexts(), *r.message ? std::vector<std::string>{r.message} : std::vector<std::string>{});
        EXPECT_FALSE(d->isVisible());
        EXPECT_EQ(box->text().toStdString(), r.shown);
      }
      EXPECT_EQ(s.model.Header.DefaultRadius, radius);
      EXPECT_EQ(s.model.Header.FacilityCount, facilities);
      if (d->isVisible()) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        Settle();
        EXPECT_FALSE(d->isVisible());
        EXPECT_EQ(s.model.Header.DefaultRadius, radius);
      }
      delete d;
    }
  }
}

// A facility designation the report refuses keeps its text in the box, selected, with the focus, so
// that what is typed next replaces it.
TEST_F(EntryInventoryReports, RadiusRangeRefusedDesignationIsSelectedInItsBox) {
  ui.AnswerAllWith(Answer::Retry);
  for (const Off off : {Off::Enter, Off::Button}) {
    SCOPED_TRACE(OffName(off));
    QPointer<FrmRadiusLSWtRange> d = new FrmRadiusLSWtRange(s, ui, form.get());
    ShowActive(d);
    auto* box = d->findChild<QLineEdit*>("txtFac");
    ui.TakeTexts();
    TypeAndSendOff(d, box, "FGx", off, "cmdProduceReport");
    EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{"FGx is not a valid factor designation"});
    ASSERT_TRUE(d->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), box);
    EXPECT_EQ(box->selectedText().toStdString(), "FGx");
    delete d;
  }
}

// The count of extra sector columns and their names: a refusal in the dialog's words keeps what was
// typed, selected, with the focus in its box, and neither the model nor the grid changes.
TEST_F(EntryInventoryReports, ExtraSectorColumnBoxesRefuseWithTheFocusInTheBox) {
  const std::vector<TypedRow> rows{
      {"txtXColCnt", "", "The number of extra sector columns must be a number between 0 and 10", ""},
      {"txtXColCnt", "ab", "The number of extra sector columns must be a number between 0 and 10", "ab"},
      {"txtXColCnt", "11", "The number of extra sector columns must be between 1 and 10", "11"},
      {"txtXColCnt", "-1", "The number of extra sector columns must be between 1 and 10", "-1"},
      {"txtXColCnt", "99999", "The number of extra sector columns must be between 1 and 10", "99999"},
      {"txtColName_2", "ABCDEFGHIJKLM",
       "The name for column 2 has more than 12 characters - informatiion is not saved ", "ABCDEFGHIJKLM"},
      {"txtXColCnt", "3", "", "3"},
  };
  ui.AnswerAllWith(Answer::OK);
  FrmXtraSecCol* d = form->XtraSecColDialog();
  for (const Off off : {Off::Tab, Off::Button, Off::Enter}) {
    for (const TypedRow& r : rows) {
      SCOPED_TRACE(std::string(r.box) + " \"" + r.typed + "\" sent off by " + OffName(off));
      s.model.Header.ExtraColumnCount = 0;
      ShowActive(d);
      d->Refill();
      d->findChild<QLineEdit*>("txtXColCnt")->setText("2");
      auto* box = d->findChild<QLineEdit*>(r.box);
      ASSERT_TRUE(box);
      const std::vector<int> hidden = [&] {
        std::vector<int> v;
        for (int c = 0; c < form->Grids().spsector1.ColCount(); ++c) v.push_back(form->Grids().spsector1.ColHidden(c));
        return v;
      }();
      ui.TakeTexts();
      TypeAndSendOff(d, box, r.typed, off, "cmdSaveCurrentOnly");
      if (off == Off::Tab) {
        EXPECT_TRUE(ui.TakeTexts().empty());
        EXPECT_TRUE(d->isVisible());
        EXPECT_NE(d->focusWidget(), box);
        EXPECT_EQ(s.model.Header.ExtraColumnCount, 0);
      } else if (*r.message) {
        EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{r.message});
        ASSERT_TRUE(d->isVisible());
        EXPECT_EQ(d->focusWidget(), box);
        EXPECT_EQ(box->text().toStdString(), r.shown);
        EXPECT_EQ(box->selectedText().toStdString(), r.shown);
        EXPECT_EQ(s.model.Header.ExtraColumnCount, 0);
        for (int c = 0; c < form->Grids().spsector1.ColCount(); ++c)
          EXPECT_EQ(form->Grids().spsector1.ColHidden(c), hidden[static_cast<size_t>(c)]) << c;
      } else {
        EXPECT_TRUE(ui.TakeTexts().empty());
        EXPECT_FALSE(d->isVisible());
        EXPECT_EQ(s.model.Header.ExtraColumnCount, 3);
      }
      d->hide();
    }
  }
}

// The two maxima of a new model: a refusal keeps what was typed, selected, with the focus in its box,
// and the header the command started from stays as it was.
TEST_F(EntryInventoryReports, NewModelMaximaRefuseWithTheFocusInTheBox) {
  const std::vector<TypedRow> rows{
      {"txtFacMax", "", " Maximum number of facilities must be > 0", ""},
      {"txtFacMax", "ab",
       "ab is not a number - the maximum number of facilities must be a whole number from 1 to 32767", "ab"},
      {"txtFacMax", "0", " Maximum number of facilities must be > 0", "0"},
      {"txtFacMax", "-3", " Maximum number of facilities must be > 0", "-3"},
      {"txtFacMax", "2.5",
       "2.5 is not a whole number - the maximum number of facilities must be a whole number from 1 to 32767", "2.5"},
      {"txtFacMax", "40000",
       "40000 is too large - the maximum number of facilities must be a whole number from 1 to 32767", "40000"},
      {"txtSecMax", "", " Maximum number of sectors must be > 0", ""},
      {"txtSecMax", "x1", "x1 is not a number - the maximum number of sectors must be a whole number from 1 to 32767",
       "x1"},
      {"txtSecMax", "75", "", "75"},
  };
  ui.AnswerAllWith(Answer::OK);
  FrmNewModel* d = form->NewModelDialog();
  for (const Off off : {Off::Tab, Off::Button, Off::Enter}) {
    for (const TypedRow& r : rows) {
      SCOPED_TRACE(std::string(r.box) + " \"" + r.typed + "\" sent off by " + OffName(off));
      d->SetMaxima("50", "300");
      ShowActive(d);
      const int16_t maxFacilities = s.model.Header.MaxFacilities;
      const int16_t maxSectors = s.model.Header.MaxSectors;
      const int16_t facilities = s.model.Header.FacilityCount;
      auto* box = d->findChild<QLineEdit*>(r.box);
      ASSERT_TRUE(box);
      ui.TakeTexts();
      TypeAndSendOff(d, box, r.typed, off, "CmdOK");
      if (off == Off::Tab) {
        EXPECT_TRUE(ui.TakeTexts().empty());
        EXPECT_TRUE(d->isVisible());
        EXPECT_NE(QApplication::focusWidget(), box);
      } else if (*r.message) {
        EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{r.message});
        ASSERT_TRUE(d->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), box);
        EXPECT_EQ(box->text().toStdString(), r.shown);
        EXPECT_EQ(box->selectedText().toStdString(), r.shown);
      } else {
        EXPECT_TRUE(ui.TakeTexts().empty());
        EXPECT_FALSE(d->isVisible());
        EXPECT_EQ(s.model.Header.MaxFacilities, 50);
        EXPECT_EQ(s.model.Header.MaxSectors, 75);
        continue;
      }
      EXPECT_EQ(s.model.Header.MaxFacilities, maxFacilities);
      EXPECT_EQ(s.model.Header.MaxSectors, maxSectors);
      EXPECT_EQ(s.model.Header.FacilityCount, facilities);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
      Settle();
      EXPECT_FALSE(d->isVisible());
      EXPECT_EQ(s.model.Header.MaxFacilities, maxFacilities);
    }
  }
}

// The boxes of the district summary, each typed into once the others hold a facility, two groups
// and a count of years: a refusal in the dialog's words keeps the text, selected, with the focus,
// and the selection of sectors and facilities stays as it was.
TEST_F(EntryInventoryReports, DistrictSummaryBoxesRefuseWithTheFocusInTheBox) {
  const char* const years = "The number of years must be a number between 1 and 10.";
  const std::vector<TypedRow> rows{
      {"txtYrDif", "", years, ""},
      {"txtYrDif", "ab", years, "ab"},
      {"txtYrDif", "0", years, "0"},
      {"txtYrDif", "11", years, "11"},
      {"txtYrDif", "2.5", "The number of years must be a whole number between 1 and 10.", "2.5"},
      {"txtYrDif", "-1", years, "-1"},
      {"txtFacNum", "ab", " The facility map key must be a number", "ab"},
      {"txtFacNum", "999999", "Facility 999999 cannot be found", "999999"},
      {"txtSecGrp", "", "you must input the sector group number to run the report", ""},
      {"txtSecGrp", "51", "The sector group number must be a number between 1 and 50.", "51"},
      {"txtSecGrp", "1.6", "The sector group number must be a whole number between 1 and 50.", "1.6"},
      {"txtFacGrp", "", "you must input the facility group number to run the report", ""},
      {"txtFacGrp", "0", "The facility group number must be a number between 1 and 50.", "0"},
      {"txtYrDif", "5", "", "5"},
  };
  ui.AnswerAllWith(Answer::OK);
  auto* d = form->findChild<FrmDistrictSumRpt*>("FrmDistrictSumRpt");
  ASSERT_TRUE(d);
  const QString key = QString::number(s.model.Facilities[1].MapKey / 100.0);
  for (const Off off : {Off::Tab, Off::Button, Off::Enter}) {
    for (const TypedRow& r : rows) {
      SCOPED_TRACE(std::string(r.box) + " \"" + r.typed + "\" sent off by " + OffName(off));
      const int16_t sectorCount = s.reports.NbhdSectorCount;
      const int16_t selected = s.selection.Count;
      bool checked = false;
      QTimer::singleShot(0, d, [&] {
        Settle();
        d->findChild<QLineEdit*>("txtFacNum")->setText(key);
        d->findChild<QLineEdit*>("txtSecGrp")->setText("1");
        d->findChild<QLineEdit*>("txtFacGrp")->setText("3");
        d->findChild<QLineEdit*>("txtYrDif")->setText("2");
        auto* box = d->findChild<QLineEdit*>(r.box);
        ui.TakeTexts();
        TypeAndSendOff(d, box, r.typed, off, "cmdCreateReport");
        if (!d->isVisible()) return;
        if (off == Off::Tab) {
          EXPECT_TRUE(ui.TakeTexts().empty());
          EXPECT_NE(QApplication::focusWidget(), box);
        } else {
          EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{r.message});
          EXPECT_EQ(QApplication::focusWidget(), box);
          EXPECT_EQ(box->text().toStdString(), r.shown);
          EXPECT_EQ(box->selectedText().toStdString(), r.shown);
        }
        checked = true;
        EXPECT_EQ(s.reports.NbhdSectorCount, sectorCount);
        EXPECT_EQ(s.selection.Count, selected);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
      });
      const std::optional<DistrictSumInput> input = d->Ask();
      if (*r.message == 0 && off != Off::Tab) {
        ASSERT_TRUE(input.has_value());
        EXPECT_EQ(input->yrDif, r.shown);
        EXPECT_TRUE(ui.TakeTexts().empty());
      } else {
        EXPECT_TRUE(checked);
        EXPECT_FALSE(input.has_value());
      }
    }
  }
}

// The percent released and the distance of Release Targeted Float, answered Retry: the refused box
// is emptied (the dialog's own rule) and has the focus, an emptied box is named by the dialog's words
// with the focus in it, and no sector's float changes.
TEST_F(EntryInventoryReports, TargetedFloatBoxesAreReadAlikeOnEnterAndOk) {
  const char* const needed = "All fields are necessary to relase targeted float";
  const std::vector<TypedRow> rows{
      {"txtRelease", "", needed, ""},
      {"txtRelease", "ab", " The percent released must be a number between 0 and 100", ""},
      {"txtRelease", "100", "Percent released must be between 0 and 100", ""},
      {"txtRelease", "0", "Percent released must be between 0 and 100", ""},
      {"txtDistance", "", needed, ""},
      {"txtDistance", "x", " The distance must be a number", ""},
      {"txtDistance", "10", "Distance must be between 0 and 10", ""},
      {"txtDistance", "-2", "Distance must be between 0 and 10", ""},
      {"txtDistance", "2", "", "2"},
  };
  s.run.ModelKind = "Tactics";
  int16_t open = 1;
  while (s.model.ClosedFlag[static_cast<size_t>(open)]) ++open;
  const QString key = QString::number(s.model.Facilities[static_cast<size_t>(open)].MapKey / 100.0);
  auto floats = [&] {
    std::vector<float> v;
    for (int16_t j = 1; j <= s.model.Header.SectorCount; ++j)
      v.push_back(s.model.Sectors[static_cast<size_t>(j)].FloatPct);
    return v;
  };
  FrmTargetFloat* d = form->TargetFloatDialog();
  for (const Off off : {Off::Tab, Off::Button, Off::Enter}) {
    for (const TypedRow& r : rows) {
      SCOPED_TRACE(std::string(r.box) + " \"" + r.typed + "\" sent off by " + OffName(off));
      ShowActive(d);
      d->findChild<QLineEdit*>("txtFacil")->setText(key);
      d->findChild<QLineEdit*>("txtRelease")->setText("50");
      d->findChild<QLineEdit*>("txtDistance")->setText("2");
      const std::vector<float> before = floats();
      auto* box = d->findChild<QLineEdit*>(r.box);
      ui.TakeTexts();
      ui.AnswerAllWith(Answer::Retry);
      TypeAndSendOff(d, box, r.typed, off, "CmdOK");
      if (off == Off::Tab) {
        EXPECT_TRUE(ui.TakeTexts().empty());
        EXPECT_TRUE(d->isVisible());
        EXPECT_NE(d->focusWidget(), box);
        EXPECT_EQ(floats(), before);
      } else if (*r.message) {
        EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{r.message});
        ASSERT_TRUE(d->isVisible());
        EXPECT_EQ(d->focusWidget(), box);
        EXPECT_EQ(box->text().toStdString(), r.shown);
        EXPECT_EQ(floats(), before);
      } else {
        EXPECT_TRUE(ui.TakeTexts().empty());
        EXPECT_FALSE(d->isVisible());
        EXPECT_NE(floats(), before);
      }
      d->hide();
    }
  }
}

// The site ID and traffic count year of Add New Site: an emptied box is named by the dialog's words
// with the focus in it, an ID another site has is emptied with the focus, and no site is added; Tab
// reads nothing (OK reads the boxes).
TEST_F(EntryInventoryReports, NewSiteBoxesRefuseWithTheFocusInTheBox) {
  const char* const needed = " You must provide a site ID and the traffic count year before pressing OK.";
  const std::string taken = Trim(s.model.SiteEvals[1].SiteName.str());
  const std::string inUse = "Site " + taken + " already exists - please give the new site an ID of its own";
  const std::vector<TypedRow> rows{
      {"txtSite", "", needed, ""},
      {"txtYear", "", needed, ""},
      {"txtSite", taken.c_str(), inUse.c_str(), ""},
      {"txtSite", "Zed", "", "Zed"},
  };
  ui.AnswerAllWith(Answer::OK);
  FrmNewSite* d = form->NewSiteDialog();
  for (const Off off : {Off::Tab, Off::Button, Off::Enter}) {
    for (const TypedRow& r : rows) {
      SCOPED_TRACE(std::string(r.box) + " \"" + r.typed + "\" sent off by " + OffName(off));
      // Each added site is taken away again, so the next row meets the same sites.
      s.model.Header.SiteCount = 2;
      d->ShowWithFocus();
      ShowActive(d);
      d->findChild<QLineEdit*>("txtSite")->setText("Yew");
      d->findChild<QLineEdit*>("txtYear")->setText("2026");
      auto* box = d->findChild<QLineEdit*>(r.box);
      ui.TakeTexts();
      TypeAndSendOff(d, box, r.typed, off, "cmdOK");
      if (off == Off::Tab) {
        EXPECT_TRUE(ui.TakeTexts().empty());
        EXPECT_TRUE(d->isVisible());
        EXPECT_NE(d->focusWidget(), box);
        EXPECT_EQ(s.model.Header.SiteCount, 2);
      } else if (*r.message) {
        EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{r.message});
        ASSERT_TRUE(d->isVisible());
        EXPECT_EQ(d->focusWidget(), box);
        EXPECT_EQ(box->text().toStdString(), r.shown);
        EXPECT_EQ(s.model.Header.SiteCount, 2);
      } else {
        // Taken: the dialog stays behind the main window, emptied for the next site.
        EXPECT_TRUE(ui.TakeTexts().empty());
        EXPECT_EQ(box->text().toStdString(), "");
        EXPECT_EQ(s.model.Header.SiteCount, 3);
        EXPECT_EQ(Trim(s.model.SiteEvals[3].SiteName.str()), r.shown);
      }
      d->hide();
    }
  }
}

// The step boxes of the impact report, answered Retry: a refused key is emptied (the dialog's own
// rule) with the focus in it and the dialog stays; an open facility in the closing step is taken.
TEST_F(EntryInventoryReports, ImpactStepBoxesRefuseWithTheFocusInTheBox) {
  int16_t open = 1, closed = 1;
  while (s.model.ClosedFlag[static_cast<size_t>(open)]) ++open;
  while (!s.model.ClosedFlag[static_cast<size_t>(closed)]) ++closed;
  auto keyOf = [&](int16_t f) { return QString::number(s.model.Facilities[static_cast<size_t>(f)].MapKey / 100.0); };
  const std::string openKey = keyOf(open).toStdString(), closedKey = keyOf(closed).toStdString();
  const std::vector<TypedRow> rows{
      {"txtFacil_2", "ab", " The facility map key must be a number", ""},
      {"txtFacil_2", "999999", "999999 cannot be found", ""},
      {"txtFacil_2", closedKey.c_str(), " Step 1:  The facility must be open in order for the report to close it", ""},
      {"txtFacil_1", openKey.c_str(), " Step 1:  The facility must be closed in order for the report to open it", ""},
      {"txtFacil_2", openKey.c_str(), "", openKey.c_str()},
  };
  ui.AnswerAllWith(Answer::Retry);
  for (const Off off : {Off::Tab, Off::Button, Off::Enter}) {
    for (const TypedRow& r : rows) {
      SCOPED_TRACE(std::string(r.box) + " \"" + r.typed + "\" sent off by " + OffName(off));
      QPointer<FrmImpact> d = new FrmImpact(s, ui, form.get());
      ShowActive(d);
      auto* box = d->findChild<QLineEdit*>(r.box);
      ui.TakeTexts();
      TypeAndSendOff(d, box, r.typed, off, "cmdOK");
      if (off == Off::Tab) {
        EXPECT_TRUE(ui.TakeTexts().empty());
        EXPECT_TRUE(d->isVisible());
        EXPECT_NE(QApplication::focusWidget(), box);
        EXPECT_EQ(box->text().toStdString(), r.typed);
      } else if (*r.message) {
        EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{r.message});
        ASSERT_TRUE(d->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), box);
        EXPECT_EQ(box->text().toStdString(), r.shown);
        EXPECT_FALSE(d->Result().has_value());
      } else {
        EXPECT_TRUE(ui.TakeTexts().empty());
        EXPECT_FALSE(d->isVisible());
        ASSERT_TRUE(d->Result().has_value());
      }
      delete d;
    }
  }
}

// The three boxes of the basis of sales, answered Retry: OK refuses a key in the dialog's words with
// the box emptied and the focus in it; an emptied study box is no report and no word. Tab and Enter
// in a box read nothing: Enter walks on to the next box, from the last to OK.
TEST_F(EntryInventoryReports, BasisOfSalesBoxesRefuseWithTheFocusInTheBox) {
  int16_t open = 1, closed = 1;
  while (s.model.ClosedFlag[static_cast<size_t>(open)]) ++open;
  while (!s.model.ClosedFlag[static_cast<size_t>(closed)]) ++closed;
  auto keyOf = [&](int16_t f) { return QString::number(s.model.Facilities[static_cast<size_t>(f)].MapKey / 100.0); };
  const std::string openKey = keyOf(open).toStdString(), closedKey = keyOf(closed).toStdString();
  const std::vector<TypedRow> rows{
      {"txtFacil", "", "", ""},
      {"txtFacil", "ab", " The facility map key must be a number", ""},
      {"txtFacil", "999999", "999999 cannot be found", ""},
      {"txtFacil", closedKey.c_str(), " The facility must be open", ""},
      {"txtReplace", "x", " The replacement facility map key must be a number", ""},
      {"txtReplace", openKey.c_str(), " The replacement facility must be closed", ""},
      {"txtFacil", openKey.c_str(), "", openKey.c_str()},
  };
  ui.AnswerAllWith(Answer::Retry);
  for (const Off off : {Off::Tab, Off::Button, Off::Enter}) {
    for (const TypedRow& r : rows) {
      SCOPED_TRACE(std::string(r.box) + " \"" + r.typed + "\" sent off by " + OffName(off));
      QPointer<FrmBasisOfSales> d = new FrmBasisOfSales(s, ui, false, form.get());
      ShowActive(d);
      d->findChild<QLineEdit*>("txtFacil")->setText(QString::fromStdString(openKey));
      auto* box = d->findChild<QLineEdit*>(r.box);
      ui.TakeTexts();
      TypeAndSendOff(d, box, r.typed, off, "CmdOK");
      const bool pressed = off == Off::Button;
      const bool taken = pressed && !*r.message && *r.shown;
      if (!pressed || (!*r.message && !taken)) {
        EXPECT_TRUE(ui.TakeTexts().empty());
        EXPECT_TRUE(d->isVisible());
        EXPECT_NE(QApplication::focusWidget(), box);
        EXPECT_EQ(box->text().toStdString(), r.typed);
        EXPECT_FALSE(d->Result().has_value());
      } else if (*r.message) {
        EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{r.message});
        ASSERT_TRUE(d->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), box);
        EXPECT_EQ(box->text().toStdString(), r.shown);
        EXPECT_FALSE(d->Result().has_value());
      } else {
        EXPECT_TRUE(ui.TakeTexts().empty());
        EXPECT_FALSE(d->isVisible());
        ASSERT_TRUE(d->Result().has_value());
        EXPECT_EQ(d->Result()->StudyFacility, open);
      }
      delete d;
    }
  }
}

// The facility ID and file name of Import Correlation Information: Import refuses in the dialog's
// words, keeps the text, selected, with the focus in its box, and adds no survey; Tab reads nothing.
TEST_F(EntryInventoryReports, ImportCorrelationBoxesRefuseWithTheFocusInTheBox) {
  const std::string key = QString::number(s.model.Facilities[1].MapKey / 100.0).toStdString();
  const std::vector<TypedRow> rows{
      {"txtID", "", "Invalid facility ID", ""},
      {"txtID", "ab", "Invalid facility ID", "ab"},
      {"txtID", "999999", "Invalid facility ID", "999999"},
      {"txtID", "-1", "Invalid facility ID", "-1"},
      {"txtFile", "", "You must have a file name", ""},
      {"txtFile", "   ", "You must have a file name", "   "},
  };
  ui.AnswerAllWith(Answer::OK);
  const int16_t surveys = s.model.Header.SurveyCount;
  FrmImpCor* d = form->ImpCorDialog();
  for (const Off off : {Off::Tab, Off::Button, Off::Enter}) {
    for (const TypedRow& r : rows) {
      SCOPED_TRACE(std::string(r.box) + " \"" + r.typed + "\" sent off by " + OffName(off));
      ShowActive(d);
      d->findChild<QLineEdit*>("txtID")->setText(QString::fromStdString(key));
      d->findChild<QLineEdit*>("txtFile")->setText("survey.txt");
      auto* box = d->findChild<QLineEdit*>(r.box);
      ui.TakeTexts();
      TypeAndSendOff(d, box, r.typed, off, "cmdImpCor");
      if (off == Off::Tab) {
        EXPECT_TRUE(ui.TakeTexts().empty());
        EXPECT_NE(d->focusWidget(), box);
      } else {
        EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{r.message});
        ASSERT_TRUE(d->isVisible());
        EXPECT_EQ(d->focusWidget(), box);
        EXPECT_EQ(box->text().toStdString(), r.shown);
        EXPECT_EQ(box->selectedText().toStdString(), r.shown);
      }
      EXPECT_EQ(s.model.Header.SurveyCount, surveys);
      d->hide();
    }
  }
}

// The two designation lists of the neighbourhood report, typed into: Produce Report refuses a
// designation in the parser's words with the focus back in its list and what was typed kept, and
// Enter presses it.
TEST_F(EntryInventoryReports, NeighbourhoodListsRefuseWithTheFocusInTheList) {
  struct ListRow {
    const char* list;
    const char* typed;
    const char* message;  // empty: taken
  };
  const std::vector<ListRow> rows{
      {"CmbSec", "", "Sector group not defined"},
      {"CmbSec", "ab", " Invalid sector group definition  - character 1"},
      {"CmbSec", "SG99", " No such sector group number"},
      {"CmbSec", "99999", " No sectors in sector group"},
      {"cmbFac", "FG99", " No such facility group number"},
      {"cmbFac", "xy", "Chain name XY not found"},
      {"CmbSec", "*", ""},
  };
  ui.AnswerAllWith(Answer::OK);
  for (const Off off : {Off::Button, Off::Enter}) {
    for (const ListRow& r : rows) {
      SCOPED_TRACE(std::string(r.list) + " \"" + r.typed + "\" sent off by " + OffName(off));
      QPointer<FrmNbhd> d = new FrmNbhd(s, ui, form.get());
      ShowActive(d);
      auto* list = d->findChild<QComboBox*>(r.list);
      ASSERT_TRUE(list);
      const int16_t sectors = s.reports.NbhdSectorCount;
      ui.TakeTexts();
      TypeAndSendOff(d, list->lineEdit(), r.typed, off, "CmdRpt");
      if (*r.message) {
        EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{r.message});
        ASSERT_TRUE(d->isVisible());
        EXPECT_TRUE(QApplication::focusWidget() == list || QApplication::focusWidget() == list->lineEdit());
        EXPECT_EQ(list->currentText().toStdString(), r.typed);
        // A refused sector list has chosen nothing yet.
        if (std::string(r.list) == "CmbSec") {
          EXPECT_EQ(s.reports.NbhdSectorCount, sectors);
        }
      } else {
        EXPECT_TRUE(ui.TakeTexts().empty());
        EXPECT_FALSE(d->isVisible());
      }
      delete d;
    }
  }
}

// The facility ID and number of sectors of Add New Survey are read on leaving them, so Tab refuses
// as Enter and a click on OK do: the dialog's words, the value in force put back and the focus in
// the box, no survey added.
TEST_F(EntryInventoryReports, NewSurveyBoxesRefuseAlikeOnTabEnterAndOk) {
  const char* const badId = " Please enter a valid id";
  const char* const badCount = " Please enter the number of sectors with customer survey info (1-150)";
  const std::vector<TypedRow> rows{
      {"txtFacID", "ab", badId, ""},
      {"txtFacID", "1x", badId, ""},
      {"txtNumSec", "x", badCount, ""},
      {"txtNumSec", "3x", badCount, ""},
  };
  s.model.Header.MaxSurveys = static_cast<int16_t>(s.model.Header.SurveyCount + 5);
  s.model.Surveys = Vec1<SurveyRec>(static_cast<size_t>(s.model.Header.MaxSurveys));
  const int16_t surveys = s.model.Header.SurveyCount;
  ui.AnswerAllWith(Answer::OK);
  // Shown once: the offscreen platform sends a modeless window shown again no focus events.
  FrmNewCorr* d = form->NewCorrDialog();
  d->ShowWithFocus();
  ShowActive(d);
  for (const Off off : {Off::Tab, Off::Button, Off::Enter}) {
    for (const TypedRow& r : rows) {
      SCOPED_TRACE(std::string(r.box) + " \"" + r.typed + "\" sent off by " + OffName(off));
      // Emptied boxes take their leaving without a word.
      for (const char* name : {"txtFacID", "txtNumSec"}) d->findChild<QLineEdit*>(name)->clear();
      auto* box = d->findChild<QLineEdit*>(r.box);
      ui.TakeTexts();
      TypeAndSendOff(d, box, r.typed, off, "cmdOK");
      const std::vector<std::string> shown = ui.TakeTexts();
      // A click on OK that took the focus from the refused box runs no OK after the refusal.
      EXPECT_EQ(shown, std::vector<std::string>{r.message});
      EXPECT_EQ(box->text().toStdString(), r.shown);
      ASSERT_TRUE(d->isVisible());
      EXPECT_EQ(d->focusWidget(), box);
      EXPECT_EQ(s.model.Header.SurveyCount, surveys);
    }
  }
}

}  // namespace
}  // namespace tavri
