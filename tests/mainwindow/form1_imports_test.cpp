#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <filesystem>

#include "base/codec.h"
#include "grids/input_grids.h"
#include "grids/sec_columns.h"
#include "imports/dbf_import.h"
#include "imports/forms/frm_db.h"
#include "imports/forms/frm_imp_cor.h"
#include "imports/maplink_import.h"
#include "reports/report_tab.h"
#include "ui/sheet_view.h"

#include "form1_fixture.h"

namespace tavri {
namespace {

std::string S(const QString& q) { return q.toStdString(); }

struct HandField {
  const char* name;
  char type;
  int width;
  int decimals;
};

// A dBase III table written by hand: its fields, then each record's bytes as they stand.
std::string HandTable(const std::vector<HandField>& fields, const std::vector<std::string>& records) {
  std::string out(32, '\0');
  out[0] = 0x03;
  out[4] = static_cast<char>(records.size());
  out[8] = static_cast<char>(32 + 32 * fields.size() + 1);
  int length = 1;
  for (const HandField& f : fields) length += f.width;
  out[10] = static_cast<char>(length);
  for (const HandField& f : fields) {
    std::string d(32, '\0');
    d.replace(0, std::string(f.name).size(), f.name);
    d[11] = f.type;
    d[16] = static_cast<char>(f.width);
    d[17] = static_cast<char>(f.decimals);
    out += d;
  }
  out += "\x0D";
  for (const std::string& r : records) out += " " + r;
  return out + "\x1A";
}

// A table of two sector keys and populations in dBase form, written by hand.
std::string TwoSectors() {
  return HandTable({{"KEY", 'N', 8, 2}, {"POP", 'N', 6, 0}}, {"    2.50   777", "    3.50   888"});
}

struct ImportForm : Form1Fixture {
  ImportForm() {
    BuildSmallModel(s);
    // The model built anew replaced the session, and the main window's commit the other windows
    // run with it.
    s.mainEdit.SetCommit([this] { return form->CommitForOtherWindow(); });
    s.run.ModelLoaded = true;
    LoadRecordGrids();
    s.run.GridEventsOn = true;
  }
  // A left click on a list's cell, as the view reports it.
  static void Click(Sheet& list, int row) {
    list.SetActiveCell(1, row);
    list.MouseUp(kMouseLeft, 0);
  }
};

TEST_F(ImportForm, SectorTableOpensTheModelessWindowAndAddUpdatesTheModel) {
  program.Write("two.dbf", TwoSectors());
  ui.File(program.File("two.dbf"));
  Trigger("mnuFImpSecDB3");
  FrmDB* w = form->DBaseWindow();
  ASSERT_TRUE(w->isVisible());
  EXPECT_EQ(S(w->windowTitle()), "Tavri Professional - Import dBase");
  EXPECT_TRUE(w->isMaximized());
  EXPECT_EQ(S(FindChild<QLabel>(w, "lblModel")->text()), "model - sector");
  EXPECT_EQ(S(FindChild<QPushButton>(w, "cmdUpdate")->text()), "Add dBase data to the model");
  EXPECT_EQ(S(FindChild<QPushButton>(w, "cmdExit")->text()), "Exit without adding dBase data to the model");
  EXPECT_FALSE(s.run.GridEventsOn);

  // While the window is open the sector grid takes no typing, and says so.
  auto* grid = FindChild<SheetView>(form.get(), "spsector1");
  ASSERT_NE(grid, nullptr);
  QKeyEvent key(QEvent::KeyPress, Qt::Key_7, Qt::NoModifier, "7");
  ui.Answer(Answer::OK);
  QApplication::sendEvent(grid, &key);
  EXPECT_FALSE(form->Grids().spsector1.IsEditing());
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{kGridHeldByImport});
  // Nor a paste from the Edit Grid menu.
  Sheet& sectors = form->Grids().spsector1;
  sectors.FocusIn();
  sectors.SetActiveCell(1, 2);
  const std::string keyBefore = sectors.DisplayText(1, 2);
  QGuiApplication::clipboard()->setText("9.5\r\n");
  ui.Answer(Answer::OK);
  Trigger("mnuEGPaste");
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{kGridHeldByImport});
  EXPECT_EQ(sectors.DisplayText(1, 2), keyBefore);
  EXPECT_FALSE(s.grid.SecRowsChanged);

  DbImport& db = w->Import();
  Click(db.spDbase, 1);
  Click(db.spModel, 1);
  Click(db.spDbase, 2);
  Click(db.spModel, 4);
  EXPECT_EQ(db.spDbase.DisplayText(3, 2), "4");
  FindChild<QPushButton>(w, "cmdUpdate")->click();
  EXPECT_EQ(s.model.Sectors[2].CurrentPop, 777);
  EXPECT_EQ(s.model.Sectors[3].BasePop, 888);
  EXPECT_EQ(s.model.Header.SectorCount, 3);
  EXPECT_TRUE(s.run.GridEventsOn);
  EXPECT_FALSE(w->isVisible());
}

// Facilities as ogr2ogr writes them: key 43 without its coordinates, 44 whole.
std::string TwoFacilities() {
  return HandTable(
      {{"KEY", 'N', 8, 2}, {"NAME", 'C', 10, 0}, {"LON", 'N', 10, 4}, {"LAT", 'N', 10, 4}, {"DRAW", 'N', 4, 0}},
      {"   43.00Lakeside  " + std::string(20, ' ') + "  50", "   44.00Hilltop     -89.5000   43.0000  50"});
}

// An Add begun with the Sectors tab in front whose rows the facility store refuses: the rows stay
// in the facility grid, and neither leaving its tab nor saving goes on before they are stored.
TEST_F(ImportForm, RowsARefusedAddLeftInTheGridAreStoredBeforeAnythingLeaves) {
  ui.AnswerAllWith(Answer::OK);
  form->Tabs()->setCurrentIndex(kTabSectors);
  QApplication::processEvents();
  program.Write("fac.dbf", TwoFacilities());
  ui.File(program.File("fac.dbf"));
  Trigger("mnuFImpFacDB3");
  FrmDB* w = form->DBaseWindow();
  ASSERT_TRUE(w->isVisible());
  DbImport& db = w->Import();
  for (const auto& [field, col] :
       {std::pair{1, kFacKeyCol}, {2, kFacNameCol}, {3, kFacLongitudeCol}, {4, kFacLatitudeCol}, {5, kFacDrawCol}}) {
    Click(db.spDbase, field);
    Click(db.spModel, col);
  }
  const int16_t before = s.model.Header.FacilityCount;
  FindChild<QPushButton>(w, "cmdUpdate")->click();
  QApplication::processEvents();
  const std::vector<std::string> said = ui.TakeTexts();
  ASSERT_GE(said.size(), 2u);
  EXPECT_EQ(said[said.size() - 2], "zero latitude is not allowed - please change");
  EXPECT_EQ(said.back(),
            "fac.dbf, record 1, field LAT: A blank: zero latitude is not allowed - please change.  The dBase "
            "information has not been added to the model.  Its rows stay in the facility grid: correct them there "
            "and they are added when the grid is stored.");
  EXPECT_EQ(s.model.Header.FacilityCount, before);
  Sheet& g = form->Grids().spfacil1;
  ASSERT_EQ(g.RowCount(), before + 2);
  EXPECT_EQ(form->Tabs()->currentIndex(), kTabFacilities);

  // Saving, from whatever tab, stores the rows first and stops at the same refusal.
  // A click on another tab stores the grid, which is refused there and keeps the tab.
  auto* view = FindChild<SheetView>(form.get(), "spfacil1");
  ASSERT_NE(view, nullptr);
  QApplication::setActiveWindow(form.get());
  view->setFocus(Qt::MouseFocusReason);
  QApplication::processEvents();
  QTabBar* bar = form->Tabs()->tabBar();
  QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(kTabHeaderInfo).center());
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{"zero latitude is not allowed - please change"});
  EXPECT_EQ(form->Tabs()->currentIndex(), kTabFacilities);

  for (const int tab : {kTabFacilities, kTabHeaderInfo}) {
    SCOPED_TRACE(tab);
    form->ShowTab(tab);
    QApplication::processEvents();
    ui.TakeTexts();
    Trigger("mnuFsaveas");
    const std::vector<std::string> texts = ui.TakeTexts();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back(), "Errors must be corrected before model is saved.");
    EXPECT_EQ(s.model.Header.FacilityCount, before);
    EXPECT_TRUE(ui.fileDialogs.size() == 1u);  // the table's; no Save As dialog
  }

  // Mended in the grid, the rows go in with the next store.
  const int row = g.ActiveRow();
  EXPECT_EQ(Trim(g.DisplayText(kFacKeyCol, row)), "43.00");
  {
    GridEventsOff off(s.run);
    g.SetNumber(kFacLongitudeCol, row, -89.25);
    g.SetNumber(kFacLatitudeCol, row, 43.25);
    // The new rows' curve and areas, which the table does not give.
    for (int r = 1; r <= g.RowCount(); ++r) {
      for (const auto& [col, value] : {std::pair{kFacCurveCol, 2}, {kFacSalesAreaCol, 900}, {kFacTotalAreaCol, 1000}})
        if (!g.Number(col, r).value_or(0)) g.SetNumber(col, r, value);
    }
  }
  form->ShowTab(kTabFacilities);
  QApplication::processEvents();
  ui.File(std::nullopt);
  ui.TakeTexts();
  Trigger("mnuFsaveas");
  for (const std::string& t : ui.TakeTexts()) ADD_FAILURE() << t;
  EXPECT_EQ(s.model.Header.FacilityCount, before + 2);
  EXPECT_FALSE(s.grid.FacStorePending);
}

// The grids take no edit while the window is open: a key that would type and Ctrl+V are refused in
// words, and the keys that move about the grid still move.
TEST_F(ImportForm, WhileTheDBaseWindowIsOpenTheRecordGridsRefuseEditsInWords) {
  program.Write("two.dbf", TwoSectors());
  ui.File(program.File("two.dbf"));
  Trigger("mnuFImpSecDB3");
  ASSERT_TRUE(form->DBaseWindow()->isVisible());
  ui.TakeTexts();
  ui.AnswerAllWith(Answer::OK);
  auto* view = FindChild<SheetView>(form.get(), "spfacil1");
  ASSERT_NE(view, nullptr);
  Sheet& g = form->Grids().spfacil1;
  g.FocusIn();
  g.SetActiveCell(2, 1);
  const std::string before = g.DisplayText(2, 1);

  QTest::keyClick(view, Qt::Key_5);
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{kGridHeldByImport});
  QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{kGridHeldByImport});
  QTest::keyClick(view, Qt::Key_Right);
  EXPECT_TRUE(ui.TakeTexts().empty());
  EXPECT_EQ(g.ActiveCol(), 3);
  EXPECT_EQ(g.DisplayText(2, 1), before);
}

// A maximum typed in Header Info while the window is open, the focus left in its box, is in force
// for the Add that counts against it: six new sectors go in under a maximum of 20 without the
// question of going above the maximum, and the box keeps what was typed.
TEST_F(ImportForm, AMaximumTypedWhileTheWindowIsOpenIsInForceForTheAdd) {
  std::vector<std::string> rows;
  for (int r = 1; r <= 6; ++r)
    rows.push_back("   " + std::to_string(10 + r) + ".00   " + std::to_string(r) + "00  -95.00   29.00");
  program.Write("six.dbf",
                HandTable({{"KEY", 'N', 8, 2}, {"POP", 'N', 6, 0}, {"LON", 'N', 8, 2}, {"LAT", 'N', 8, 2}}, rows));
  ui.File(program.File("six.dbf"));
  Trigger("mnuFImpSecDB3");
  FrmDB* w = form->DBaseWindow();
  ASSERT_TRUE(w->isVisible());
  DbImport& db = w->Import();
  for (const auto& [field, col] :
       {std::pair{1, kSecKeyCol}, {2, kSecBasePopCol}, {3, kSecLongitudeCol}, {4, kSecLatitudeCol}}) {
    Click(db.spDbase, field);
    Click(db.spModel, col);
  }
  ASSERT_LT(s.model.Header.MaxSectors, s.model.Header.SectorCount + 6);

  // In the main window, beside the import window.
  form->show();
  form->Tabs()->setCurrentIndex(kTabHeaderInfo);
  QApplication::setActiveWindow(form.get());
  auto* box = FindChild<QLineEdit>(form.get(), "txtMaxSec");
  ASSERT_NE(box, nullptr);
  box->setFocus(Qt::MouseFocusReason);
  box->selectAll();
  QTest::keyClicks(box, "20");
  QApplication::setActiveWindow(w);
  QApplication::processEvents();

  ui.AnswerAllWith(Answer::OK);
  FindChild<QPushButton>(w, "cmdUpdate")->click();
  QApplication::processEvents();
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{});
  EXPECT_EQ(s.model.Header.MaxSectors, 20);
  EXPECT_EQ(s.model.Header.SectorCount, 9);
  EXPECT_EQ(S(box->text()), "20");
  EXPECT_FALSE(w->isVisible());
}

TEST_F(ImportForm, ExitLeavesTheModelAndTurnsGridEventsBackOn) {
  program.Write("two.dbf", TwoSectors());
  ui.File(program.File("two.dbf"));
  Trigger("mnuFImpFacDB3");
  FrmDB* w = form->DBaseWindow();
  ASSERT_TRUE(w->isVisible());
  EXPECT_EQ(S(FindChild<QLabel>(w, "lblModel")->text()), "model - facility");
  const int16_t before = s.model.Header.FacilityCount;
  FindChild<QPushButton>(w, "cmdExit")->click();
  EXPECT_FALSE(w->isVisible());
  EXPECT_TRUE(s.run.GridEventsOn);
  EXPECT_EQ(s.model.Header.FacilityCount, before);
}

// The window's work from the keyboard alone: it opens in the field list, the arrows choose a row,
// Space or Enter pairs it, Tab reaches the model list and every button, Escape leaves as Exit.
TEST_F(ImportForm, TheDBaseWindowPairsAndLeavesFromTheKeyboard) {
  program.Write("two.dbf", TwoSectors());
  ui.File(program.File("two.dbf"));
  Trigger("mnuFImpSecDB3");
  FrmDB* w = form->DBaseWindow();
  ASSERT_TRUE(w->isVisible());
  QApplication::setActiveWindow(w);
  QApplication::processEvents();
  auto focused = [] { return S(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : "(none)"); };
  EXPECT_EQ(focused(), "spDbase");
  DbImport& db = w->Import();
  auto key = [](int k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(k), mods);
    QApplication::processEvents();
  };
  db.spDbase.SetActiveCell(1, 2);
  key(Qt::Key_Space);
  key(Qt::Key_Tab);
  EXPECT_EQ(focused(), "spModel");
  db.spModel.SetActiveCell(1, 4);
  key(Qt::Key_Return);
  EXPECT_EQ(db.spDbase.DisplayText(3, 2), "4");
  std::vector<std::string> walked;
  for (int i = 0; i < 6; ++i) {
    key(Qt::Key_Tab);
    walked.push_back(focused());
  }
  EXPECT_EQ(walked, (std::vector<std::string>{"spDB", "cmdUpdate", "cmdExit", "cmdSaveT", "cmdLoadT", "spDbase"}));
  key(Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(focused(), "cmdLoadT");
  const int16_t before = s.model.Header.SectorCount;
  key(Qt::Key_Escape);
  EXPECT_FALSE(w->isVisible());
  EXPECT_TRUE(s.run.GridEventsOn);
  EXPECT_EQ(s.model.Header.SectorCount, before);
}

TEST_F(ImportForm, CustomerSurveysShowTheModelessDialog) {
  Trigger("mnuFImpCor");
  FrmImpCor* d = form->ImpCorDialog();
  ASSERT_TRUE(d->isVisible());
  EXPECT_FALSE(d->isModal());
  EXPECT_EQ(S(d->windowTitle()), "Import Correlation Information");
  EXPECT_EQ(S(FindChild<QPushButton>(d, "cmdImpCor")->text()), "Import correlation ");
  EXPECT_FALSE(FindChild<QLineEdit>(d, "txtVol")->isVisible());
  FindChild<QLineEdit>(d, "txtID")->setText("2.25");
  FindChild<QPushButton>(d, "cmdCancel")->click();
  EXPECT_FALSE(d->isVisible());
  Trigger("mnuFImpCor");
  EXPECT_EQ(S(FindChild<QLineEdit>(d, "txtID")->text()), "2.25");
}

TEST_F(ImportForm, ExportsAskForTheirTable) {
  ui.File(std::nullopt);
  Trigger("mnuFExFaDbase");
  ui.File(program.File("sec.dbf")).Answer(Answer::OK);
  Trigger("mnuFExSecDbase");
  EXPECT_EQ(ui.boxes.back().text, "The sector data has been written to " + program.File("sec.dbf"));
  EXPECT_EQ(ui.fileDialogs.size(), 2u);
}

TEST_F(ImportForm, TheMapLinkTabAndWorkbookItemsReachTheirCommands) {
  s.model.Header.MaxBarriers = 5;
  // Each import asks for its file with its own filter; Cancel changes nothing.
  const std::pair<const char*, const char*> imports[] = {{"mnuFImpFacMapLink", kMapLinkFilter},
                                                         {"mnuFImpSecMapLink", kMapLinkFilter},
                                                         {"mnuFImpTAMaplink", kMapLinkFilter},
                                                         {"mnuFImpBarmapInfo", kBarrierFilter}};
  const int16_t facilities = s.model.Header.FacilityCount;
  for (const auto& [item, filter] : imports) {
    ui.File(std::nullopt);
    Trigger(item);
    ASSERT_EQ(ui.fileDialogs.size(), 1u) << item;
    EXPECT_EQ(ui.fileDialogs.back().filter, filter) << item;
    ui.fileDialogs.clear();
  }
  EXPECT_TRUE(ui.Texts().empty());
  EXPECT_EQ(s.model.Header.FacilityCount, facilities);
  // "MapLink Tab File" does nothing.
  Trigger("mnuFImpTAtab");
  EXPECT_TRUE(ui.fileDialogs.empty());
  EXPECT_TRUE(ui.Texts().empty());

  // A facility file read whole replaces the facilities and the grid shows them.
  program.Write("fac.txt",
                "5.25\tNew Store\t10\t20\t20000\t1000\t5\t2\t1\r\n"
                "6.5\tOther Store\t11\t21\t15000\t800\t5\t2\t1\r\n");
  ui.File(program.File("fac.txt"));
  Trigger("mnuFImpFacMapLink");
  EXPECT_TRUE(ui.Texts().empty());
  EXPECT_EQ(s.model.Header.FacilityCount, 2);
  EXPECT_EQ(form->Grids().spfacil1.DisplayText(1, 1), "5.25");
  EXPECT_EQ(form->Grids().spfacil1.DisplayText(1, 2), "6.50");

  // The tab exports write their file and say where.
  ui.File(program.File("fac_out.txt")).Answer(Answer::OK);
  Trigger("mnuFExFacTab");
  ui.File(program.File("sec_out.txt")).Answer(Answer::OK);
  Trigger("mnuFExSecTab");
  const std::vector<std::string> texts = ui.TakeTexts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_NE(texts[0].find(program.File("fac_out.txt")), std::string::npos);
  EXPECT_NE(texts[1].find(program.File("sec_out.txt")), std::string::npos);
  EXPECT_EQ(program.Read("fac_out.txt").rfind("Key\tName\t", 0), 0u);
  EXPECT_FALSE(program.Read("sec_out.txt").empty());

  // Save Grid to XLS File: the grid of the tab on show that has the focus, beside the model.
  ui.Answer(Answer::OK);
  Trigger("mnuFSaveGridXLS");
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{" Click on a grid before selecting Save Grid to XLS File."});
  s.run.ModelBasePath = program.File("market");
  form->Tabs()->setCurrentIndex(kTabSectors);
  form->Grids().spsector1.FocusIn();
  ui.Answer(Answer::OK);
  Trigger("mnuFSaveGridXLS");
  const std::string workbook = program.File("marketSE.xlsx");
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{std::string(kReportWritten) + workbook});
  EXPECT_TRUE(std::filesystem::exists(workbook));
}

}  // namespace
}  // namespace tavri
