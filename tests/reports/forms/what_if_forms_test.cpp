// The what-if reports run from their menus on the sample market in Tactics mode, with their two
// dialogs driven as a user drives them.
#include <gtest/gtest.h>

#include <initializer_list>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOption>
#include <QTest>
#include <QTimer>

#include "mainwindow/form1_fixture.h"
#include "base/number_format.h"
#include "model/model_file.h"
#include "reports/forms/frm_basis_of_sales.h"
#include "reports/forms/frm_impact.h"
#include "reports/report_sheet.h"
#include "reports/whatif/basis_of_sales_report.h"
#include "reports/whatif/impact.h"
#include "sample/sample_market.h"
#include "support/session_snapshot.h"
#include "support/sheet_dump.h"

namespace tavri {
namespace {

struct WhatIfForms : StartedForm1Fixture {
  TempDir data;

  void OpenSample() {
    Started();
    Session w;
    MakeSampleMarket({}, w);
    w.run.ModelKind = "Tactics";
    w.model.Header.Tag.set("QXM VMZ LT : TAVRI 2007**");
    w.model.Header.MonthsToMarket = 18;
    ScriptedUi quiet;
    ASSERT_TRUE(WriteData(w, quiet, data.File("riverton.p1")));
    ui.File(data.File("riverton.p1"));
    Trigger("mnuFOpenFile");
    ASSERT_EQ(s.run.ModelKind, "Tactics");
    // A first run stopped at its question: the preamble has calculated the market.
    ui.Input(std::nullopt);
    Trigger("mnuRptClosedStore");
  }
  void Trigger(const char* item) {
    QAction* action = FindChild<QAction>(form.get(), item);
    ASSERT_NE(action, nullptr);
    action->trigger();
  }
  Sheet& R() { return form->Grids().spReport; }
  int ClosedFacility() const {
    for (int f = 1; f <= s.model.Header.FacilityCount; ++f)
      if (s.model.ClosedFlag[static_cast<size_t>(f)]) return f;
    return 0;
  }
  std::string Key(int f) const { return MapKeyText(s.model.Facilities[static_cast<size_t>(f)].MapKey); }
};

// Types into the boxes of the modal dialog once it shows, then clicks the button named.
void WhenShown(std::vector<std::pair<std::string, std::string>> boxes, std::string button) {
  QTimer::singleShot(0, [boxes = std::move(boxes), button = std::move(button)] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    for (const auto& [name, text] : boxes)
      FindChild<QLineEdit>(dialog, name.c_str())->setText(QString::fromStdString(text));
    FindChild<QPushButton>(dialog, button.c_str())->click();
  });
}

TEST_F(WhatIfForms, ClosedStoreFromItsMenu) {
  OpenSample();
  const SessionSnapshot before = SessionSnapshot::Take(s);
  ui.Input("1-3").Input("*");
  Trigger("mnuRptClosedStore");
  EXPECT_EQ(s.run.ReportCode, "F12");
  EXPECT_EQ(form->Tabs()->currentIndex(), kTabReport);
  EXPECT_TRUE(SameState(before, SessionSnapshot::Take(s), kSnapModel | kSnapCalc | kSnapMarketDate));
  EXPECT_TRUE(MatchesGolden(DumpSheet(R()), "reports/golden/closed_store.txt"));
}

TEST_F(WhatIfForms, VolumeImpactFromItsMenu) {
  OpenSample();
  const SessionSnapshot before = SessionSnapshot::Take(s);
  WhenShown({{"txtFacil_1", Key(ClosedFacility())}, {"txtFacil_2", "1"}, {"txtFacil_4", "2"}}, "cmdOK");
  Trigger("mnuRptImpact");
  EXPECT_EQ(s.run.ReportCode, "F11");
  EXPECT_FALSE(FindChild<QPushButton>(form.get(), "cmdReDo")->isVisible());
  EXPECT_TRUE(SameState(before, SessionSnapshot::Take(s)));
  EXPECT_TRUE(MatchesGolden(DumpSheet(R()), "reports/golden/ta_volume_impact.txt"));

  // The dialog's look, and closing it by the window manager is Cancel.
  R().SetRowCount(1);
  QTimer::singleShot(0, [] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->objectName(), "frmImpact");
    EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8(kImpactCaption.data()));
    EXPECT_EQ(FindChild<QLabel>(dialog, "Label2")->text(), "Open Facility ");
    for (int k = 1; k <= 4; ++k)
      EXPECT_TRUE(FindChild<QLineEdit>(dialog, ("txtFacil_" + std::to_string(k)).c_str())->text().isEmpty());
    dialog->close();
  });
  Trigger("mnuRptImpact");
  EXPECT_EQ(R().RowCount(), 1);
  EXPECT_TRUE(ui.AllAnswersUsed());
}

TEST_F(WhatIfForms, BasisOfSalesFromItsMenu) {
  OpenSample();
  const SessionSnapshot before = SessionSnapshot::Take(s);
  EXPECT_TRUE(FindChild<QAction>(form.get(), "mnuRptBasisOfSales")->isVisible());
  ui.Input("1");
  WhenShown({{"txtFacil", "1"}, {"txtReplace", Key(ClosedFacility())}, {"txtRelate", "2-4"}}, "CmdOK");
  Trigger("mnuRptBasisOfSales");
  EXPECT_EQ(s.run.ReportCode, "1F6");
  EXPECT_TRUE(ui.AllAnswersUsed());
  EXPECT_TRUE(SameState(before, SessionSnapshot::Take(s), kSnapModel | kSnapCalc | kSnapMarketDate));
  EXPECT_TRUE(MatchesGolden(DumpSheet(R()), "reports/golden/basis_of_sales.txt"));
}

// OK (Enter on it) refuses a box in the dialog's words, empties that box, keeps the others and
// gives the refused box the focus. Enter walks the boxes in order, Facility, Replacement, Related,
// and then to OK, which the next Enter presses: the key that ends the facility box runs nothing.
TEST_F(WhatIfForms, EnterWalksTheBasisOfSalesBoxesToOk) {
  OpenSample();
  FrmBasisOfSales dialog(s, ui, false, form.get());
  dialog.show();
  QApplication::processEvents();
  auto* facil = FindChild<QLineEdit>(&dialog, "txtFacil");
  auto* replace = FindChild<QLineEdit>(&dialog, "txtReplace");
  auto* relate = FindChild<QLineEdit>(&dialog, "txtRelate");
  auto* ok = FindChild<QPushButton>(&dialog, "CmdOK");
  EXPECT_EQ(dialog.windowTitle(), "Basis of Sales");
  EXPECT_EQ(relate->toolTip().toStdString(), kRelatedHint);
  EXPECT_FALSE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(ok->isDefault());
  ASSERT_EQ(QApplication::focusWidget(), facil);
  auto enter = [] {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
  };

  ui.Answer(Answer::Retry).Answer(Answer::Retry);
  facil->setText("ab");
  ok->setFocus();
  enter();
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text, " The facility map key must be a number");
  EXPECT_EQ(QApplication::focusWidget(), facil);
  facil->setText("1");
  replace->setText("2");
  ok->click();
  EXPECT_EQ(ui.boxes.back().text, kReplaceMustBeClosed);
  EXPECT_EQ(facil->text(), "1");
  EXPECT_TRUE(replace->text().isEmpty());
  ASSERT_TRUE(dialog.isVisible());
  EXPECT_FALSE(dialog.Result());

  ui.boxes.clear();
  facil->setFocus();
  for (QWidget* next : std::initializer_list<QWidget*>{replace, relate, ok}) {
    enter();
    EXPECT_EQ(QApplication::focusWidget(), next) << next->objectName().toStdString();
    EXPECT_TRUE(dialog.isVisible());
  }
  // Moved there as Tab moves it: OK shows its focus frame, which a move by the program does not.
  QStyleOptionButton look;
  look.initFrom(ok);
  EXPECT_TRUE(look.state & QStyle::State_HasFocus);
  EXPECT_TRUE(look.state & QStyle::State_KeyboardFocusChange);
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_FALSE(dialog.Result());
  enter();
  EXPECT_FALSE(dialog.isVisible());
  ASSERT_TRUE(dialog.Result());
  EXPECT_EQ(dialog.Result()->StudyFacility, 1);
  EXPECT_EQ(dialog.Result()->ReplaceFacility, 0);
}

}  // namespace
}  // namespace tavri
