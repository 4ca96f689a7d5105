#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QTest>
#include <QListView>
#include <QStandardItemModel>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <string>
#include <vector>

#include "base/sheet.h"
#include "grids/main_grids.h"
#include "grids/sec_columns.h"
#include "grids/sector_grid.h"
#include "mainwindow/form1_fixture.h"
#include "model/model_file.h"
#include "reports/report_context.h"
#include "reports/sector/forms/frm_sec_rpt.h"
#include "reports/sector/user_sector_report.h"
#include "reports/sector/trade_area_by_tract.h"
#include "sample/sample_market.h"

namespace tavri {
namespace {

// The main window started on its system file with a small sample market opened from the File menu.
struct SectorReportForms : StartedForm1Fixture {
  SectorReportForms() {
    Started();
    form->show();
    Session w;
    MakeSampleMarket({.facilities = 12, .sectors = 20}, w);
    ScriptedUi quiet;
    EXPECT_TRUE(WriteData(w, quiet, data.File("sample.bal")));
    ui.File(data.File("sample.bal"));
    Trigger("mnuFOpenFile");
    EXPECT_TRUE(s.run.ModelLoaded);
    ui.boxes.clear();
  }
  void Trigger(const char* item) {
    FindChild<QAction>(form.get(), item)->trigger();
    QApplication::processEvents();
  }
  Sheet& R() { return form->Grids().spReport; }
  FrmSecRpt* Dialog() { return form->findChild<FrmSecRpt*>("frmSecRpt"); }
  template <class T>
  T* In(const QString& name) {
    return Dialog()->findChild<T*>(name);
  }
  // A person's pick in a combo box: the item, then its Click.
  void Pick(int n, int listPos) {
    auto* combo = In<QComboBox>(QString("cmbCol_%1").arg(n));
    combo->setCurrentIndex(listPos);
    emit combo->activated(listPos);
  }
  void Discarded() { QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

  TempDir data;
};

TEST_F(SectorReportForms, TradeAreaReportsRunFromTheMenu) {
  const int n = s.model.Header.SectorCount;
  ui.Input("*");
  Trigger("mnuRptTradeAreaDataSector");
  EXPECT_EQ(s.run.ReportCode, "S3");
  EXPECT_EQ(form->Tabs()->currentIndex(), kTabReport);
  ASSERT_EQ(R().RowCount(), n + 10);
  EXPECT_EQ(R().ColCount(), 18);
  EXPECT_EQ(R().DisplayText(6, 1).rfind("Trade Area Data by Sector - ", 0), 0u);
  EXPECT_EQ(R().DisplayText(1, n + 9), "Totals:");
  double census = 0;
  for (int j = 1; j <= n; ++j) census += s.model.SectorDemos[static_cast<size_t>(j)].CensusPop;
  EXPECT_EQ(*R().Number(3, n + 9), census);

  form->Tabs()->setCurrentIndex(kTabFacilities);
  Trigger("mnuRptTrdAreaDataByCensusTract");
  EXPECT_EQ(s.run.ReportCode, "TA1");
  EXPECT_EQ(form->Tabs()->currentIndex(), kTabReport);
  EXPECT_TRUE(ui.boxes.empty());
  const int rows = R().RowCount();
  ASSERT_GT(rows, 8);
  EXPECT_EQ(R().DisplayText(1, rows - 1), "   Totals");
  EXPECT_EQ(*R().Number(2, rows - 1), census);
  EXPECT_EQ(R().DisplayText(4, 4), "00-07");
}

TEST_F(SectorReportForms, UserDefinedSectorReportDialogIsModeless) {
  Trigger("mnuRptSecCreate");
  EXPECT_EQ(s.run.ReportCode, "S4");
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_TRUE(Dialog()->isVisible());
  EXPECT_FALSE(Dialog()->isModal());
  EXPECT_EQ(Dialog()->windowTitle().toStdString(), " User Defined Sector Report");
  EXPECT_EQ(In<QLabel>("Label2")->text().toStdString(), "Column 1 is the sector map key");
  for (int n = 2; n <= 11; ++n) {
    auto* combo = In<QComboBox>(QString("cmbCol_%1").arg(n));
    ASSERT_NE(combo, nullptr) << n;
    EXPECT_EQ(combo->count(), kSecCols - 1);
    EXPECT_EQ(combo->currentIndex(), -1);
    EXPECT_EQ(combo->itemText(0).toStdString(), "Tract");
    // A column the grid hides keeps its place in the list but is not offered.
    auto* view = static_cast<QListView*>(combo->view());
    for (int k = 0; k < combo->count(); ++k) {
      const bool hidden = form->Grids().spsector1.ColHidden(k + 2);
      EXPECT_EQ(view->isRowHidden(k), hidden) << k;
      if (hidden) {
        EXPECT_FALSE(qobject_cast<QStandardItemModel*>(combo->model())->item(k)->isEnabled());
      }
    }
    EXPECT_TRUE(view->isRowHidden(kSecIndexCol - 2));
    EXPECT_FALSE(view->isRowHidden(kSecLatitudeCol - 2));
    ASSERT_NE(In<QGroupBox>(QString("Frame1_%1").arg(n)), nullptr);
    EXPECT_TRUE(In<QGroupBox>(QString("Frame1_%1").arg(n))->isHidden());
  }
  const char* captions[] = {"Sum", "Average", "Average weighted by cur pop"};
  for (int k = 1; k <= 30; ++k) {
    auto* opt = In<QRadioButton>(QString("Opt1_%1").arg(k));
    ASSERT_NE(opt, nullptr) << k;
    EXPECT_EQ(opt->text().toStdString(), captions[(k - 1) % 3]);
    EXPECT_FALSE(opt->isChecked());
  }
  ASSERT_NE(In<QLineEdit>("txtTitle"), nullptr);
  ASSERT_NE(In<QPushButton>("cmdCancel"), nullptr);

  // The main window stays usable: another report runs while the dialog is open.
  Trigger("mnuRptTrdAreaDataByCensusTract");
  EXPECT_EQ(s.run.ReportCode, "TA1");
  ASSERT_NE(Dialog(), nullptr);

  // Create Report still writes the sector report, under its own code, and discards the dialog.
  In<QLineEdit>("txtTitle")->setText("Sample sectors");
  Pick(2, 1);  // Census
  Pick(3, 6);  // PCE
  In<QPushButton>("cmdCreateReport")->click();
  Discarded();
  EXPECT_EQ(Dialog(), nullptr);
  EXPECT_EQ(s.run.ReportCode, "S4");
  EXPECT_EQ(form->Tabs()->currentIndex(), kTabReport);
  const int n = s.model.Header.SectorCount;
  ASSERT_EQ(R().RowCount(), n + 4);
  ASSERT_EQ(R().ColCount(), 3);
  EXPECT_EQ(R().DisplayText(2, 1), "Sample sectors");
  EXPECT_EQ(R().DisplayText(2, 3), "Census");
  const Sheet& grid = form->Grids().spsector1;
  for (int r = 1; r <= n; ++r) {
    EXPECT_EQ(R().DisplayText(1, r + 4), grid.DisplayText(1, r));
    EXPECT_EQ(R().DisplayText(3, r + 4), grid.DisplayText(8, r));
  }

  // A fresh dialog each time; Cancel writes nothing.
  Trigger("mnuRptSecCreate");
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_EQ(In<QComboBox>("cmbCol_2")->currentIndex(), -1);
  EXPECT_EQ(In<QLineEdit>("txtTitle")->text().toStdString(), "");
  In<QPushButton>("cmdCancel")->click();
  Discarded();
  EXPECT_EQ(Dialog(), nullptr);
  EXPECT_EQ(R().ColCount(), 3);
}

TEST_F(SectorReportForms, LifestyleModeChecksChoicesAndShowsFrames) {
  // The sample leaves its extra columns unnamed, and a blank choice asks nothing: name one.
  form->Grids().spsector1.SetText(kSecFirstExtraCol, 0, "Stores");
  s.run.ReportCode = "LS5";
  form->ReportCtx().showSecRpt("LS5");
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_EQ(In<QLabel>("Label2")->text().toStdString(), "Column1 contains the Lifestyle Segment");

  ui.Answer(Answer::OK);
  Pick(2, 0);  // the tract is no number cell
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{std::string(kSecRptNonNumeric)});
  EXPECT_EQ(In<QComboBox>("cmbCol_2")->currentIndex(), -1);

  Pick(2, kSecCurPopCol - 2);
  Pick(3, kSecFirstExtraCol - 2);
  EXPECT_TRUE(In<QGroupBox>("Frame1_2")->isHidden());
  EXPECT_FALSE(In<QGroupBox>("Frame1_3")->isHidden());
  In<QRadioButton>("Opt1_5")->setChecked(true);  // frame 3: Opt1(4) "Sum", Opt1(5) "Average", Opt1(6)
  EXPECT_EQ(Dialog()->Choices().columns[1].option, AggRule::Average);

  // Activated in sector mode, the frames go; in lifestyle mode again they stay as they are.
  s.run.ReportCode = "S4";
  Dialog()->Activated();
  EXPECT_EQ(Dialog()->Mode(), SecRptMode::Sector);
  EXPECT_TRUE(In<QGroupBox>("Frame1_3")->isHidden());
  EXPECT_EQ(In<QLabel>("Label2")->text().toStdString(), "Column 1 is the sector map key");
  s.run.ReportCode = "LS5";
  Dialog()->Activated();
  EXPECT_EQ(Dialog()->Mode(), SecRptMode::Lifestyle);
  Pick(3, kSecFirstExtraCol - 2);
  EXPECT_FALSE(In<QGroupBox>("Frame1_3")->isHidden());

  // Another report's code leaves the mode; Create Report writes the lifestyle report.
  s.run.ReportCode = "TA1";
  Dialog()->Activated();
  EXPECT_EQ(Dialog()->Mode(), SecRptMode::Lifestyle);
  In<QPushButton>("cmdCreateReport")->click();
  Discarded();
  EXPECT_EQ(s.run.ReportCode, "LS5");
  EXPECT_TRUE(ui.TakeTexts().empty());
  const LifestyleState& ls = s.model.Lifestyle;
  EXPECT_EQ(R().RowCount(), ls.LifestyleDims.first * ls.LifestyleDims.second + 3);
  EXPECT_EQ(R().DisplayText(1, 2), "Lifestyle");
  // The segments' populations add up to the market's.
  double total = 0;
  for (int r = 4; r <= R().RowCount() && !R().DisplayText(1, r).empty(); ++r) total += *R().Number(2, r);
  double population = 0;
  for (int j = 1; j <= s.model.Header.SectorCount; ++j)
    population += s.model.Sectors[static_cast<size_t>(j)].CurrentPop;
  EXPECT_EQ(total, population);
}

// The dialog left open lists the sector grid's columns as they are now: Set Extra Sector Columns
// takes a column away from its lists and from the choice, and another model brings its own
// headings; a choice whose column is still there stays.
TEST_F(SectorReportForms, UserDefinedSectorReportLeftOpenListsTheColumnsOfNow) {
  Trigger("mnuRptSecCreate");
  ASSERT_NE(Dialog(), nullptr);
  const Sheet& g = form->Grids().spsector1;
  auto position = [&g](const std::string& heading) {
    const std::vector<std::string> list = SecRptColumnList(g);
    for (size_t k = 0; k < list.size(); ++k)
      if (list[k] == heading) return static_cast<int>(k);
    return -1;
  };
  auto combo = [this](int n) { return In<QComboBox>(QString("cmbCol_%1").arg(n)); };
  auto listed = [&] {
    std::vector<std::string> items;
    for (int k = 0; k < combo(2)->count(); ++k) items.push_back(combo(2)->itemText(k).toStdString());
    return items;
  };
  const int renters = position("Renters %");
  const int commute = position("Commute min");
  ASSERT_GE(renters, 0);
  ASSERT_GE(commute, 0);
  Pick(2, renters);
  Pick(3, commute);

  ui.AnswerAllWith(Answer::OK);
  ApplyExtraColumnCount(*form, 1);
  ASSERT_EQ(s.model.Header.ExtraColumnCount, 1);
  EXPECT_EQ(combo(2)->currentText().toStdString(), "Renters %");
  EXPECT_EQ(combo(3)->currentIndex(), -1);
  EXPECT_TRUE(static_cast<QListView*>(combo(3)->view())->isRowHidden(commute));

  Session other;
  MakeSampleMarket({.facilities = 12, .sectors = 20}, other);
  other.model.ExtraSecColNames[1].set("Parking");
  ScriptedUi quiet;
  ASSERT_TRUE(WriteData(other, quiet, data.File("other.bal")));
  ui.Answer(Answer::No);
  ui.File(data.File("other.bal"));
  Trigger("mnuFOpenFile");
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_EQ(listed(), SecRptColumnList(g));
  EXPECT_EQ(combo(2)->currentIndex(), -1);
  EXPECT_EQ(position("Parking"), renters);
}

// Down on the closed list walks past the tract, a text column, without a word: the choice is
// judged as the list is left (or by Enter, or by Create Report), where Down picked "Tract", said
// the refusal and emptied the list at once, so that the arrows never got past it.
TEST_F(SectorReportForms, TheArrowsWalkAColumnListPastATextColumn) {
  s.run.ReportCode = "LS5";
  form->ReportCtx().showSecRpt("LS5");
  ASSERT_NE(Dialog(), nullptr);
  auto* combo = In<QComboBox>("cmbCol_2");
  auto leave = [&] {
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(combo, &out);
    QApplication::processEvents();
  };
  ui.AnswerAllWith(Answer::OK);
  QTest::keyClick(combo, Qt::Key_Down);
  EXPECT_EQ(combo->currentIndex(), 0);  // the tract
  EXPECT_TRUE(ui.TakeTexts().empty());
  for (int k = 1; k < 40 && combo->currentIndex() != kSecCurPopCol - 2; ++k) QTest::keyClick(combo, Qt::Key_Down);
  ASSERT_EQ(combo->currentIndex(), kSecCurPopCol - 2);
  EXPECT_TRUE(ui.TakeTexts().empty());
  leave();
  EXPECT_TRUE(ui.TakeTexts().empty());
  EXPECT_EQ(combo->currentIndex(), kSecCurPopCol - 2);

  // Walked back to the tract and left, Entered or sent to Create Report, it is refused.
  for (const char* how : {"Tab", "Enter", "Create Report"}) {
    SCOPED_TRACE(how);
    combo->setCurrentIndex(1);
    QTest::keyClick(combo, Qt::Key_Up);
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_TRUE(ui.TakeTexts().empty());
    if (how == std::string("Tab"))
      leave();
    else if (how == std::string("Enter"))
      QTest::keyClick(combo, Qt::Key_Return);
    else
      In<QPushButton>("cmdCreateReport")->click();
    EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{std::string(kSecRptNonNumeric)});
    EXPECT_EQ(combo->currentIndex(), -1);
    ASSERT_NE(Dialog(), nullptr);
  }
  // A pick in the open list is judged at once.
  Pick(2, 0);
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{std::string(kSecRptNonNumeric)});
}

}  // namespace
}  // namespace tavri
