/*
 * Runs the report commands of the main window as a user does, through menu items, buttons and
 * dialogs, and checks the sheet, the report code and the files that come out. Answers to prompts
 * are queued in a ScriptedUi before the command that asks for them, and its recorded messages are
 * checked afterwards. A modal dialog holds up the trigger that opened it, so its clicks are put on
 * a zero timer first and run inside the dialog's own event loop. The session is shared by the test
 * and the window: a test may change the model directly, but must then clear the calculated flag
 * before it expects new figures. The later tests open single dialogs on their own and check their
 * refusals, keys and ways of closing.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTabWidget>
#include <QTimer>
#include <algorithm>
#include <fstream>

#include "base/file_helpers.h"
#include "base/number_format.h"
#include "base/settings_store.h"
#include "base/sheet_pages.h"
#include "grids/facility_grid.h"
#include "grids/main_grids.h"
#include "mainwindow/forms/form1.h"
#include "mainwindow/forms/frm_district_sum_rpt.h"
#include "model/model_file.h"
#include "model/system_file.h"
#include "reports/forms/frm_chn.h"
#include "reports/forms/frm_nbhd.h"
#include "reports/forms/frm_what_if.h"
#include "reports/lifestyle/forms/frm_radius_ls_wt_range.h"
#include "reports/report_context.h"
#include "reports/report_sheet.h"
#include "reports/stores_in_operation.h"
#include "sample/sample_market.h"
#include "session/session.h"
#include "support/form_driver.h"
#include "support/hand_market.h"
#include "support/model_builder.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"
#include "ui/form_picture.h"
#include "ui/sheet_view.h"
#include "ui/qt_canvas.h"
#include "ui/sheet_view.h"

namespace tavri {
namespace {

// Gives at most the first n bytes, cut to what was really read: 200 asked of a file of 50 bytes
// gives 50. A file that cannot be opened gives an empty text, so a signature check on it fails
// instead of stopping the test.
std::string Head(const std::string& path, size_t n) {
  std::ifstream in(path, std::ios::binary);
  std::string s(n, '\0');
  in.read(s.data(), static_cast<std::streamsize>(n));
  s.resize(static_cast<size_t>(in.gcount()));
  return s;
}

// Names the three facilities and puts them in two chains: 1 and 3 in Alpha, 2 in Beta. Facilities
// count from 1 and the array of names from 0, hence f - 1.
void Name(Session& s) {
  const char* names[] = {"Alpha Foods", "Beta Market", "Gamma Grocer"};
  for (int f = 1; f <= 3; ++f) {
    s.model.Facilities[static_cast<size_t>(f)].Name.set(names[f - 1]);
    s.model.FacilityTexts[static_cast<size_t>(f)].Chain.set(f == 2 ? "Beta" : "Alpha");
  }
}

// The window is held by a pointer so that it can be built at the end of the constructor, once the
// market has its names and the clock is fixed. It is declared last and so destroyed first, while
// the session, the answers and the settings it was given still exist.
struct ReportWindowTest : ::testing::Test {
  TempDir dir;
  Session s = MakeHandMarket();
  ScriptedUi ui;
  MemorySettings store;
  std::unique_ptr<Form1> form;

  ReportWindowTest() {
    Name(s);
    // A fixed day keeps what depends on today's date the same on every run.
    s.env.today = FixedClock(Date{2024, 3, 5});
    form = std::make_unique<Form1>(s, ui, store);
  }
  void Trigger(const char* action) { FindChild<QAction>(form.get(), action)->trigger(); }
  // The Report tab's own buttons: the Path window has a "cmdPrint" too.
  QWidget* ReportPage() { return form->Tabs()->widget(kTabReport); }
  void Click(const char* button) { FindChild<QPushButton>(ReportPage(), button)->click(); }
  Sheet& R() { return form->Grids().spReport; }
};

TEST_F(ReportWindowTest, TheReportTabHasItsSixButtons) {
  const std::pair<const char*, const char*> buttons[] = {{"cmdDelCol", "Del Col"},
                                                         {"cmdPrint", "Print"},
                                                         {"cmdWriteToXLSFile", "Write to xls File"},
                                                         {"cmdWriteToTabFile", "Write to tab File"},
                                                         {"cmdAddCols", "Add blank columns"},
                                                         {"cmdReDo", "ReDo"}};
  // Starting at -1 lets the first button stand at 0, and each later one must then lie strictly to
  // the right of the one before.
  int x = -1;
  for (const auto& [name, caption] : buttons) {
    auto* b = FindChild<QPushButton>(ReportPage(), name);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->text().toStdString(), caption);
    EXPECT_GT(b->x(), x) << name;  // left to right
    x = b->x();
  }
  // The window has not been shown, so isVisible would be false for every button. isHidden tells
  // whether this button itself was hidden.
  EXPECT_TRUE(FindChild<QPushButton>(form.get(), "cmdReDo")->isHidden());
  EXPECT_NE(FindChild<QPushButton>(form.get(), "cmdPrintSE"), nullptr);
}

TEST_F(ReportWindowTest, StoresInOperationAndFacilitySalesFillTheReportTab) {
  // The answer must be waiting before the trigger, because the command asks its question before
  // trigger returns.
  ui.Input("*");
  Trigger("mnuRptStores");
  EXPECT_EQ(form->Tabs()->currentIndex(), kTabReport);
  EXPECT_FALSE(FindChild<QPushButton>(form.get(), "cmdReDo")->isHidden());
  EXPECT_EQ(R().DisplayText(4, 1), "STORES IN OPERATION");
  // Three facilities and ten other rows make 13, the same sum as the n + 10 checked on the sample
  // market.
  EXPECT_EQ(R().RowCount(), 13);

  // Leaving the Report tab first makes the next check mean something: the command has to bring the
  // tab to the front itself.
  form->Tabs()->setCurrentIndex(kTabFacilities);
  Trigger("mnuRptListFacSales");
  EXPECT_EQ(form->Tabs()->currentIndex(), kTabReport);
  EXPECT_EQ(R().DisplayText(4, 1), "FACILITY SALES");
  EXPECT_EQ(s.run.ReportCode, "F4");

  // A draw edit, then ReDo rewrites the values.
  s.model.Facilities[1].DrawPct = 0;
  // The draw was changed in the record directly, so the market still counts as calculated. Without
  // clearing the flag, ReDo could write the old volumes again.
  s.calc.MarketCalculated = false;
  Click("cmdReDo");
  // Row 7 is the first facility's row and column 6 its volume, so the cell has to match the volume
  // just calculated for facility 1.
  EXPECT_NEAR(*R().Number(6, 7), static_cast<double>(s.calc.FacilityVolume[1]), 1e-3);
}

TEST_F(ReportWindowTest, SingleFacilityReportsRunFromTheMenu) {
  ui.Input("2");
  Trigger("mnuRptMSVolDist");
  EXPECT_EQ(form->Tabs()->currentIndex(), kTabReport);
  // ReDo was shown for the two reports of the test above. For this single-facility report it has
  // to be hidden.
  EXPECT_TRUE(FindChild<QPushButton>(form.get(), "cmdReDo")->isHidden());
  EXPECT_EQ(R().DisplayText(2, 1), "Market Share, Volume and Distance");
  EXPECT_EQ(s.run.ReportCode, "1F1b");

  // Queued inputs are handed out in order, so the two texts must stand in the order in which the
  // command asks for them.
  ui.Input("1").Input("50");
  Trigger("mnuRptMktShrByDist");
  EXPECT_EQ(R().DisplayText(6, 1), "MARKET SHARES BY DISTANCE");
  EXPECT_EQ(s.run.ReportCode, "1F1");
  // An answer left over would mean that a command asked fewer questions than expected, and it
  // would then be given to the wrong prompt of the next command.
  EXPECT_TRUE(ui.AllAnswersUsed());

  // The forecast reports, on a calculated Tactics market with one strategy.
  s.run.ModelKind = "Tactics";
  s.run.MarketDate = {1, 2008};
  // Forecasts count from 1, so a count of 1 puts exactly this entry in use, and the "1" typed
  // below can choose it.
  s.model.Forecasts[1].Name.set("Steady");
  s.model.Forecasts[1].Years = 1;
  s.model.Forecasts[1].CalcMethod = 1;
  s.model.ForecastCount = 1;
  const std::pair<const char*, const char*> forecasts[] = {
      {"mnuRptGrowthPattern", "1F3"}, {"mnuRptGrowthTotalSales", "1F4"}, {"mnuRptQuarters", "1F7"}};
  for (const auto& [item, code] : forecasts) {
    ui.Input("1").Input("1");
    // The mark in the first cell shows whether the sheet was rewritten. A command that set its
    // code but left the old report standing would still show "old".
    R().SetText(1, 1, "old");
    Trigger(item);
    EXPECT_EQ(s.run.ReportCode, code);
    EXPECT_NE(R().DisplayText(1, 1), "old") << item;
  }
  EXPECT_TRUE(ui.AllAnswersUsed());
}

TEST_F(ReportWindowTest, TractSectorCompetitorAndWhatIfItemsRunFromTheMenu) {
  s.run.ModelKind = "Tactics";
  s.run.MarketDate = {1, 2008};
  struct Item {
    const char* action;
    const char* code;   // ReportCode after the run
    const char* title;  // row 1's text
    // The title stands in row 1 of each of these reports, but in a column that differs from report
    // to report, so the table carries the column too.
    int column;
  };
  const Item items[] = {{"mnuRptSalesByCensusTract", "T14", "Sales Forecast by Census Tract  ", 5},
                        {"mnuRptStoreVolByCensusTract", "1F12", "STORE VOLUME REPORT BY CENSUS TRACT", 4},
                        {"mnuRptStVolBySec", "1F2", "STORE VOLUME REPORT BY SECTOR", 4},
                        {"mnuRptDistComp", "1F9", "DIRECT DISTANCE TO COMPETITORS", 6},
                        {"mnuRptDistCompOpen", "1F10", "DIRECT DISTANCE TO COMPETITORS", 6},
                        {"mnuRptDistCompWO", "1F11", "DIRECT DISTANCE TO COMPETITORS", 6}};
  for (const Item& item : items) {
    ui.Input("1");
    // The sector report asks three things more than the others: two further inputs and a question
    // answered with Yes. They are queued after the "1" that all six items take.
    if (std::string_view(item.code) == "1F2") ui.Input("4").Input("*").Answer(Answer::Yes);
    Trigger(item.action);
    EXPECT_EQ(s.run.ReportCode, item.code);
    EXPECT_EQ(form->Tabs()->currentIndex(), kTabReport) << item.code;
    EXPECT_EQ(R().DisplayText(item.column, 1), item.title);
  }
  EXPECT_TRUE(ui.AllAnswersUsed());

  // What If: the dialog's two tactics, then Run Report; then Cancel leaves the sheet.
  QTimer::singleShot(0, [] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    // Setting a text from code does not move the focus, so the focus-out event is sent by hand. It
    // stands for the user leaving the box, the moment at which the dialog takes the entry.
    auto leave = [](QLineEdit* box) {
      QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
      QApplication::sendEvent(box, &out);
    };
    auto* tac = FindChild<QLineEdit>(dialog, "txtNumOfTac");
    auto* fac = FindChild<QLineEdit>(dialog, "txtFacility");
    tac->setText("2");
    leave(tac);
    fac->setText("1");
    leave(fac);
    FindChild<QPushButton>(dialog, "cmdRunReport")->click();
  });
  Trigger("mnuRptTWhatIf");
  EXPECT_EQ(s.run.ReportCode, "1F5");
  EXPECT_EQ(R().DisplayText(1, 1), "Facility Map Key = 1");
  // Six rows come before the two tactics, which makes 8 rows with the tactics in rows 7 and 8. Row
  // 5 is the base.
  EXPECT_EQ(R().RowCount(), 2 + 6);
  EXPECT_EQ(R().DisplayText(1, 5), "Base");
  // Nothing was changed in the first tactic, so its figure in column 2 has to repeat the base's.
  EXPECT_EQ(R().DisplayText(2, 7), R().DisplayText(2, 5));

  QTimer::singleShot(0, [] {
    if (QWidget* dialog = QApplication::activeModalWidget()) FindChild<QPushButton>(dialog, "cmdCancel")->click();
  });
  Trigger("mnuRptTWhatIf");
  // A cancelled dialog must leave the sheet as it was, so the eight rows of the run before are
  // still there.
  EXPECT_EQ(R().RowCount(), 2 + 6);
  EXPECT_TRUE(ui.AllAnswersUsed());
}

TEST_F(ReportWindowTest, TheFacilityReportItemsRunTheirCommands) {
  struct Item {
    const char* action;
    const char* code;
    // Set for the item that asks a Yes or No question besides its input. That answer is queued
    // only for this item, or it would be left over at the end.
    bool totalsQuestion;
  };
  const Item items[] = {{"mnuRptStoreConcentration", "F8", false}, {"mnuRptCompInfoMK", "F6", false},
                        {"mnuRptCompInfoName", "F7", false},       {"mnuRptProjMktSelFacil", "F1", true},
                        {"mnuRptProjMktMatrix", "F2", false},      {"mnuRptGrowthMulti", "F10", false}};
  for (const Item& item : items) {
    if (item.totalsQuestion) ui.Answer(Answer::No);
    // An input without a value stands for a dismissed prompt. The report code is still expected,
    // so each command must set it even when the user gives no answer.
    ui.Input(std::nullopt);
    Trigger(item.action);
    EXPECT_EQ(s.run.ReportCode, item.code) << item.action;
  }
  EXPECT_TRUE(ui.AllAnswersUsed());
  // Six items with one prompt each make six. Index 3 is the fourth item, mnuRptProjMktSelFacil,
  // whose prompt has a placement of its own.
  ASSERT_EQ(ui.prompts.size(), 6u);
  EXPECT_EQ(ui.prompts[3].placement, InputPlacement::HalfWindowDown);
}

// The dark pixels of a row of a painted grid between two x positions: their first and last x.
std::pair<int, int> InkSpan(const QImage& image, int top, int bottom, int from, int to) {
  // The value -1 marks that no ink was found. The pair (-1, -1) then counts as a span of one pixel
  // in the caller, far too short for a long text, so a text that was not painted fails the check.
  int first = -1;
  int last = -1;
  // The range is cut to the image, since a cell partly out of view can have edges outside it and
  // reading a pixel there is an error.
  for (int x = std::max(from, 0); x < std::min(to, image.width()); ++x) {
    for (int y = top; y < bottom; ++y) {
      // One dark pixel is enough for a column of the image, so the search down it stops there.
      // Dark means a gray value under 128 on the scale of 0 to 255, which leaves out pale grid
      // lines and shading.
      if (qGray(image.pixel(x, y)) < 128) {
        if (first < 0) first = x;
        last = x;
        break;
      }
    }
  }
  return {first, last};
}

TEST_F(ReportWindowTest, TheTitleAndTheLongLabelsOfStoresInOperationArePaintedWhole) {
  form->resize(1600, 1000);
  form->show();
  ui.Input("*");
  Trigger("mnuRptStores");
  auto* view = FindChild<SheetView>(form.get(), "spReport");
  ASSERT_NE(view, nullptr);
  // The active cell goes to the last corner and the selection is cleared, so that their
  // highlighting does not count as ink beside the texts that are measured.
  R().SetActiveCell(R().ColCount(), R().RowCount());
  R().ClearSelection();
  // The view is brought up to date with the sheet and pending events are handled before the
  // picture is taken. Otherwise the picture could show an earlier state.
  view->SyncNow();
  QApplication::processEvents();
  const QImage image = view->grab().toImage();

  // Every text wider than its column that the grid lets run on: its painted extent, between the
  // filled cells beside it, is as wide as the text's advance.
  int looked = 0;
  for (int r = 1; r <= R().RowCount(); ++r) {
    for (int c = 1; c <= R().ColCount(); ++c) {
      const std::string text = R().DisplayText(c, r);
      if (text.empty() || R().Value(c, r).type != ValueType::Text) continue;
      // The width is measured with the cell's own font and on the view itself, so it is in the
      // same units as the column widths it is compared with.
      const QFontMetrics fm(ToQFont(R().Style(c, r).font), view);
      const int advance = fm.horizontalAdvance(QString::fromStdString(text));
      // A text that fits its column has no need to run on and is passed over. The sheet counts
      // columns from 1 and the view from 0, hence c - 1.
      if (advance <= view->columnWidth(c - 1)) continue;
      // Rows above the frozen line are painted by the frozen pane, the others by the view.
      const QTableView* table = r <= R().FrozenRows() ? view->FrozenRowsPane() : view;
      const QModelIndex index = view->sheetModel().IndexOf(c, r);
      QRect cell = table->visualRect(index);
      // The rectangle is relative to the viewport of the table that paints the cell, while the
      // picture is of the whole view. Without this shift the headers and the frozen pane would put
      // the search in the wrong place.
      cell.translate(table->viewport()->mapTo(view, QPoint(0, 0)));
      int from = 0;
      int to = image.width();
      // Walks left to the nearest filled cell and starts just after its right edge. Text may run
      // over empty cells but not over filled ones, and a neighbour's ink must not be counted as
      // part of this text.
      for (int cc = c - 1; cc >= 1; --cc) {
        if (!R().IsEmpty(cc, r)) {
          QRect left = table->visualRect(view->sheetModel().IndexOf(cc, r));
          from = left.translated(table->viewport()->mapTo(view, QPoint(0, 0))).right() + 1;
          break;
        }
      }
      // The same walk to the right: the search ends at the left edge of the next filled cell, or
      // at the edge of the picture when there is none.
      for (int cc = c + 1; cc <= R().ColCount(); ++cc) {
        if (!R().IsEmpty(cc, r)) {
          QRect right = table->visualRect(view->sheetModel().IndexOf(cc, r));
          to = right.translated(table->viewport()->mapTo(view, QPoint(0, 0))).left();
          break;
        }
      }
      const auto [first, last] = InkSpan(image, cell.top(), cell.bottom(), from, to);
      ++looked;
      // Ink is usually a little narrower than the advance, which includes the blank space at both
      // ends of the letters. Three pixels are allowed for that: an advance of 120 needs a span of
      // at least 117.
      EXPECT_GE(last - first + 1, advance - 3) << "row " << r << " column " << c << ": " << text;
    }
  }
  EXPECT_GE(looked, 3);  // the title, the averages' label and the note under the table
}

TEST_F(ReportWindowTest, PrintsToPdfAndSavesWorkbookAndTabFile) {
  ui.Input("*");
  Trigger("mnuRptStores");
  PrintChoice pdf;
  pdf.outputFile = dir.File("report.pdf");
  // The printer choice is queued as the answer to the print dialog. With an output file in it, the
  // job goes to a PDF and needs no printer.
  ui.Printer(pdf);
  Click("cmdPrint");
  EXPECT_EQ(Head(dir.File("report.pdf"), 4), "%PDF");

  // Two answers are needed: the file name, and the OK for the message that names the file written.
  ui.File(dir.File("report.xlsx")).Answer(Answer::OK);
  Click("cmdWriteToXLSFile");
  EXPECT_EQ(ui.boxes.back().text, "Report written to file " + dir.File("report.xlsx"));
  // A workbook of this format is a zip archive, and those begin with the letters PK.
  EXPECT_EQ(Head(dir.File("report.xlsx"), 2), "PK");

  ui.File(dir.File("report.tab")).Answer(Answer::OK);
  Click("cmdWriteToTabFile");
  // The tab file is plain text, so the report's title can be looked for in its first 200 bytes.
  EXPECT_NE(Head(dir.File("report.tab"), 200).find("STORES IN OPERATION"), std::string::npos);
}

TEST_F(ReportWindowTest, ThreePageStoresInOperationToPdf) {
  // The selection is written directly and the report function is called without the menu, so no
  // prompt is involved. The list of 150 entries goes round the three facilities: entry 1 gives 1,
  // entry 3 gives 3 and entry 4 gives 1 again.
  s.selection.FacilityList = Vec1<int16_t>(150);
  s.selection.Count = 150;
  for (int k = 1; k <= 150; ++k)
    s.selection.FacilityList[static_cast<size_t>(k)] = static_cast<int16_t>(1 + (k - 1) % 3);
  ReportContext ctx = form->ReportCtx();
  RptStoresInOper(s, R(), ctx.window, ui);
  R().Print().footer = ModelFooter("/m/x.bal");
  // The page count is checked before printing, since the start of a PDF says nothing about how
  // many pages it has.
  EXPECT_EQ(SheetPages(R()).pageCount(), 3);
  PrintChoice pdf;
  pdf.outputFile = dir.File("three.pdf");
  EXPECT_TRUE(ctx.printer.PrintSheet(R(), pdf));
  EXPECT_EQ(Head(dir.File("three.pdf"), 4), "%PDF");
}

TEST_F(ReportWindowTest, APictureTabPrintsTheWindowToPdf) {
  // The window is not shown in this test, so it is given a size for its picture.
  form->resize(800, 600);
  form->Tabs()->setCurrentIndex(kTabHeaderInfo);
  PrintChoice pdf;
  pdf.outputFile = dir.File("window.pdf");
  ui.Printer(pdf);
  FindChild<QAction>(form.get(), "mnuPrintNoSort")->setEnabled(true);  // enabled once a model is open
  Trigger("mnuPrintNoSort");
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_EQ(Head(dir.File("window.pdf"), 4), "%PDF");
}

TEST_F(ReportWindowTest, TheChainDialogIsUnloadedWhenTheModelIsReplaced) {
  // A QPointer becomes null by itself when its object is destroyed, so the test can see the dialog
  // go without touching freed memory.
  QPointer<FrmChn> chn = form->ChainDialog();
  // A second call gives the same dialog, which is therefore kept between uses until the model is
  // replaced.
  EXPECT_EQ(form->ChainDialog(), chn.data());
  NullWindowPort port;
  // Only the step for this dialog is run, with a window port that stands in for the real one, so
  // no model has to be opened.
  s.modelReplaced.Run(ModelReplacedStep::ChainDialog, s, port);
  EXPECT_TRUE(chn.isNull());
  // The next call makes a new dialog. Only its existence is checked, because the new one may well
  // get the old one's address.
  EXPECT_NE(form->ChainDialog(), nullptr);
}

// Print All Input and Print w/o Sort start disabled; opening a model through the File menu
// enables both, and both then print.
TEST(OpenedModel, EnablesPrintAllInputAndPrintWithoutSort) {
  TempDir program, data;
  Session s;
  s.env.programFolder = program.path();
  s.env.today = FixedClock(Date{2024, 3, 5});
  const std::vector<uint8_t> sys = EncodeSystemFile(DefaultSysHeader(), DefaultSysSettings());
  // The system file has to be in the program folder before the window loads, and the folder is set
  // in the session before that.
  program.Write("Tavri.sys", std::string(sys.begin(), sys.end()));
  const std::string path = data.File("m.bal");
  {
    // The model is built and written by a session of its own. The tested session can then know it
    // only from the file, and loading it through the menu is a real reading.
    Session w;
    BuildSmallModel(w, SmallModelSpec{});
    w.model.Header.LowImage = 1;  // fields the reader would otherwise mend with a message
    w.model.Header.FitTolerance = 0.005f;
    ScriptedUi quiet;
    ASSERT_TRUE(WriteData(w, quiet, path));
  }
  ScriptedUi ui;
  MemorySettings store;
  Form1 form(s, ui, store);
  ASSERT_TRUE(form.Load());
  form.resize(800, 600);
  QAction* all = FindChild<QAction>(&form, "mnuFPrintAllInput");
  QAction* noSort = FindChild<QAction>(&form, "mnuPrintNoSort");
  // Both items are checked before the file is opened, so that finding them enabled afterwards is
  // the work of the opening.
  EXPECT_FALSE(all->isEnabled());
  EXPECT_FALSE(noSort->isEnabled());

  ui.File(path);
  FindChild<QAction>(&form, "mnuFOpenFile")->trigger();
  ASSERT_TRUE(s.run.ModelLoaded);
  EXPECT_TRUE(all->isEnabled());
  EXPECT_TRUE(noSort->isEnabled());

  PrintChoice pdf;
  pdf.outputFile = data.File("all.pdf");
  ui.Printer(pdf);
  all->trigger();
  EXPECT_EQ(Head(data.File("all.pdf"), 4), "%PDF");
  // The window is expected on the header tab once everything is printed, so the next step chooses
  // the facilities tab itself before it prints again.
  EXPECT_EQ(form.Tabs()->currentIndex(), kTabHeaderInfo);

  form.Tabs()->setCurrentIndex(kTabFacilities);
  pdf.outputFile = data.File("facilities.pdf");
  ui.Printer(pdf);
  noSort->trigger();
  EXPECT_EQ(Head(data.File("facilities.pdf"), 4), "%PDF");
  // No message at all may have come up, neither from opening the file nor from the two print jobs.
  EXPECT_TRUE(ui.boxes.empty());
  s.run.GetOut = true;
}

TEST(SampleMarket, ReportsPrintsAndExportsEndToEnd) {
  TempDir dir;
  Session s;
  MakeSampleMarket(SampleMarketSpec{}, s);
  ScriptedUi ui;
  MemorySettings store;
  Form1 form(s, ui, store);
  // The sample market's size comes from its spec, so the expected rows are worked out from the
  // count instead of being written as numbers.
  const int n = s.model.Header.FacilityCount;
  Sheet& report = form.Grids().spReport;

  ui.Input("*");
  FindChild<QAction>(&form, "mnuRptStores")->trigger();
  ASSERT_EQ(report.RowCount(), n + 10);
  EXPECT_EQ(report.DisplayText(2, n + 9), "Average");
  int marks = 0;
  // The facility rows run from 7 to 6 + n. Each adds at most 1, however many of its three mark
  // columns hold a star.
  for (int r = 7; r < 7 + n; ++r)
    marks += report.DisplayText(9, r) == "*" || report.DisplayText(11, r) == "*" || report.DisplayText(13, r) == "*";
  EXPECT_GT(marks, 0);  // the sample market has overrides

  FindChild<QAction>(&form, "mnuRptListFacSales")->trigger();
  ASSERT_EQ(report.RowCount(), n + 8);
  // The volume is read before the change, because ReDo writes the new one into the same cell.
  const double before = *report.Number(6, 7);
  // Half the draw must change facility 1's volume. As in the test on the small market, the
  // calculated flag is cleared so that ReDo does not reuse the old figures.
  s.model.Facilities[1].DrawPct /= 2;
  s.calc.MarketCalculated = false;
  FindChild<QPushButton>(&form, "cmdReDo")->click();
  EXPECT_NE(*report.Number(6, 7), before);

  PrintChoice pdf;
  pdf.outputFile = dir.File("sample.pdf");
  ui.Printer(pdf);
  FindChild<QPushButton>(form.Tabs()->widget(kTabReport), "cmdPrint")->click();
  EXPECT_EQ(Head(dir.File("sample.pdf"), 4), "%PDF");
  ui.File(dir.File("sample.xlsx")).Answer(Answer::OK);
  FindChild<QPushButton>(&form, "cmdWriteToXLSFile")->click();
  EXPECT_EQ(Head(dir.File("sample.xlsx"), 2), "PK");
  ui.File(dir.File("sample.tab")).Answer(Answer::OK);
  FindChild<QPushButton>(&form, "cmdWriteToTabFile")->click();
  EXPECT_NE(Head(dir.File("sample.tab"), 100).find("FACILITY SALES"), std::string::npos);
  EXPECT_TRUE(ui.AllAnswersUsed());
}

TEST(SampleMarket, SummaryAndMarketplaceProfileReportsRunFromTheMenu) {
  Session s;
  MakeSampleMarket(SampleMarketSpec{}, s);
  ScriptedUi ui;
  MemorySettings store;
  Form1 form(s, ui, store);
  const int n = s.model.Header.FacilityCount;
  Sheet& report = form.Grids().spReport;
  auto trigger = [&](const char* action) { FindChild<QAction>(&form, action)->trigger(); };

  trigger("mnuRptSum_1");
  EXPECT_EQ(s.run.ReportCode, "G1");
  EXPECT_EQ(form.Tabs()->currentIndex(), kTabReport);
  EXPECT_EQ(report.DisplayText(2, 1), "CURRENT MARKET SIMULATION");
  // The cell is compared as text, so the expected number goes through the same grouping in
  // thousands that the report shows.
  EXPECT_EQ(report.DisplayText(4, 8), FormatPicture(static_cast<double>(s.calc.MarketTotals.Population), "#,##0"));

  trigger("mnuRptSum_2");
  EXPECT_EQ(s.run.ReportCode, "G2");
  EXPECT_EQ(report.DisplayText(1, 1), "PRIMARY TRADE AREA POTENTIAL");
  // Only the fixed start of the sentence is compared: 7 blanks and 44 characters make 51. The
  // population that follows depends on the market.
  EXPECT_EQ(report.DisplayText(1, 3).substr(0, 51), "       The current population in the trade area is ");

  ui.Input("2");
  trigger("mnuRptMarketPro_3");
  EXPECT_EQ(s.run.ReportCode, "MP3");
  EXPECT_GE(report.RowCount(), 30 * n);
  int open = 0, sections = 0;
  // Closed facilities add nothing here. The profile has to hold one trade area section for each
  // open facility, which the next loop counts by its heading.
  for (int f = 1; f <= n; ++f) open += s.model.ClosedFlag[static_cast<size_t>(f)] ? 0 : 1;
  for (int r = 1; r <= report.RowCount(); ++r) sections += report.DisplayText(2, r) == "2 Mile Trade Area ";
  EXPECT_EQ(sections, open);
  EXPECT_NE(s.model.Facilities[1].ImageRank, 0);

  trigger("mnuRptMarketPro_4");
  EXPECT_EQ(s.run.ReportCode, "MPS");
  EXPECT_EQ(report.DisplayText(1, 15), "Store Volume");

  ui.AnswerAllWith(Answer::OK);
  trigger("mnuRptChainSummary");
  EXPECT_EQ(s.run.ReportCode, "C1");
  // The neighbourhood report opens a modal dialog. It is accepted as it stands, by a click queued
  // before the trigger.
  QTimer::singleShot(0, [] {
    if (QWidget* dialog = QApplication::activeModalWidget()) FindChild<QPushButton>(dialog, "CmdRpt")->click();
  });
  trigger("mnuRptNeighborhood");
  EXPECT_EQ(s.run.ReportCode, "N3");
  EXPECT_EQ(report.DisplayText(5, 1), "NEIGHBORHOOD VOLUME AND MARKET SHARE ");
  trigger("mnuRptMarketPro_1");
  EXPECT_EQ(s.run.ReportCode, "MP1");
  trigger("mnuRptMarketPro_2");
  EXPECT_EQ(s.run.ReportCode, "MP2");
  s.run.GetOut = true;
}

TEST(FrmChn, ListsChainsAndMovesTheHighlightedOnes) {
  Session s = MakeHandMarket();
  Name(s);
  FrmChn chn(s);
  chn.show();
  auto* in = FindChild<QListWidget>(&chn, "lstChainIn");
  // Three facilities give two entries, since Alpha, the chain of two of them, is listed once.
  ASSERT_EQ(in->count(), 2);
  EXPECT_EQ(in->item(0)->text().toStdString(), "Alpha");
  EXPECT_EQ(in->item(1)->text().toStdString(), "Beta");
  // Before anything is moved, the choice is the star and not an empty list. Pressing the move
  // button with nothing highlighted replaces it with an empty one, so the two states differ.
  EXPECT_EQ(chn.ChosenChains(), std::vector<std::string>{"*"});
  FindChild<QPushButton>(&chn, "cmdMove")->click();
  EXPECT_TRUE(chn.ChosenChains().empty());
  in->item(1)->setSelected(true);
  FindChild<QPushButton>(&chn, "cmdMove")->click();
  EXPECT_EQ(chn.ChosenChains(), std::vector<std::string>{"Beta"});
  FindChild<QPushButton>(&chn, "cmdExit")->click();
  EXPECT_TRUE(chn.isHidden());
  // The choice is still there once the window is hidden, so a caller can read it after the window
  // has closed.
  EXPECT_EQ(chn.ChosenChains(), std::vector<std::string>{"Beta"});
}

// The window's only button is its only way out: where a close box is drawn all the same, it and
// Escape use the chains chosen, as the button does.
TEST(FrmChn, TheCloseBoxAndEscapeDoWhatItsButtonDoes) {
  Session s = MakeHandMarket();
  Name(s);
  enum class Way { CloseBox, Escape };
  for (const Way way : {Way::CloseBox, Way::Escape}) {
    // The trace names the way being tried, since both passes fail on the same lines.
    SCOPED_TRACE(way == Way::CloseBox ? "close box" : "Escape");
    // Each pass has a window of its own, so the second does not find the chain moved by the first.
    FrmChn chn(s);
    chn.show();
    QApplication::processEvents();
    FindChild<QListWidget>(&chn, "lstChainIn")->item(0)->setSelected(true);
    FindChild<QPushButton>(&chn, "cmdMove")->click();
    if (way == Way::CloseBox)
      chn.close();
    else
      QTest::keyClick(&chn, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_TRUE(chn.isHidden());
    // A QDialog normally takes a close box or Escape as a rejection. This window has to turn both
    // into an acceptance.
    EXPECT_EQ(chn.result(), QDialog::Accepted);
    EXPECT_EQ(chn.ChosenChains(), std::vector<std::string>{"Alpha"});
  }
}

// Enter on a focused button presses it, as Space does: Move on the move button, and the window's
// way out on "Use the above chains".
TEST(FrmChn, EnterOnAFocusedButtonPressesIt) {
  Session s = MakeHandMarket();
  Name(s);
  FrmChn chn(s);
  chn.show();
  QApplication::processEvents();
  FindChild<QListWidget>(&chn, "lstChainIn")->item(1)->setSelected(true);
  auto* move = FindChild<QPushButton>(&chn, "cmdMove");
  move->setFocus(Qt::TabFocusReason);
  // The key goes to the focused button itself. The window must still be open afterwards: Enter
  // presses Move and must not set off the way out.
  QTest::keyClick(move, Qt::Key_Return);
  EXPECT_EQ(chn.ChosenChains(), std::vector<std::string>{"Beta"});
  EXPECT_TRUE(chn.isVisible());
  auto* use = FindChild<QPushButton>(&chn, "cmdExit");
  use->setFocus(Qt::TabFocusReason);
  // Here the Enter of the number pad is used, a different key to Qt from the Return pressed above,
  // so both are covered.
  QTest::keyClick(use, Qt::Key_Enter, Qt::KeypadModifier);
  QApplication::processEvents();
  EXPECT_TRUE(chn.isHidden());
  EXPECT_EQ(chn.result(), QDialog::Accepted);
  EXPECT_EQ(chn.ChosenChains(), std::vector<std::string>{"Beta"});
}

TEST(FrmNbhd, ProducesWithTheStarsAndCancelClears) {
  Session s = MakeHandMarket();
  // With one group defined, the third, the sector box has three entries. The star comes first and
  // the group, shown with its number and definition, comes last.
  s.model.SectorGroupDefs[3].set("1-2");
  ScriptedUi ui;
  {
    FrmNbhd dialog(s, ui);
    dialog.show();
    auto* sec = FindChild<QComboBox>(&dialog, "CmbSec");
    EXPECT_EQ(sec->count(), 3);
    EXPECT_EQ(sec->currentText().toStdString(), "*");
    EXPECT_EQ(sec->itemText(2).toStdString(), "SG3 - 1-2");
    sec->setCurrentIndex(2);
    FindChild<QPushButton>(&dialog, "CmdRpt")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The group stands for 1-2, which gives two sectors. The facility box is left on its star and
    // gives all three.
    EXPECT_EQ(s.reports.NbhdSectorCount, 2);
    EXPECT_EQ(s.reports.NbhdFacilityCount, 3);
    // The text kept is the group's definition, not the longer entry shown in the box.
    EXPECT_EQ(s.reports.NbhdSectorText, "1-2");
  }
  FrmNbhd again(s, ui);
  // Constructing the second dialog is enough to clear the counts left by the first. It has not
  // been shown at this point.
  EXPECT_EQ(s.reports.NbhdSectorCount, 0);  // every load starts at 0
  again.show();
  again.reject();
  EXPECT_EQ(s.reports.NbhdFacilityCount, 0);
}

// What is typed first into a box replaces the "*" it opens on, and after a refusal the text
// refused, so a designation typed at once is read as typed.
TEST(FrmNbhd, WhatIsTypedFirstReplacesTheStarAndARefusedText) {
  Session s = MakeHandMarket();
  ScriptedUi ui;
  FrmNbhd dialog(s, ui);
  dialog.show();
  auto* sec = FindChild<QComboBox>(&dialog, "CmbSec");
  auto* fac = FindChild<QComboBox>(&dialog, "cmbFac");
  // The test selects nothing itself. If the dialog did not open with the star selected, the result
  // would be the star and the typed text together.
  QTest::keyClicks(sec->lineEdit(), "1-2");
  EXPECT_EQ(sec->currentText().toStdString(), "1-2");
  QTest::keyClicks(fac->lineEdit(), "Nochain");
  EXPECT_EQ(fac->currentText().toStdString(), "Nochain");
  ui.AnswerAllWith(Answer::OK);
  FindChild<QPushButton>(&dialog, "CmdRpt")->click();
  // The unknown chain is refused and the window stays open. The text typed next must replace the
  // refused one, not be added to it.
  ASSERT_TRUE(dialog.isVisible());
  QTest::keyClicks(fac->lineEdit(), "*");
  EXPECT_EQ(fac->currentText().toStdString(), "*");
  dialog.reject();
}

TEST(FrmNbhd, TheCloseBoxAfterAFailedProduceClearsBothCounts) {
  Session s = MakeHandMarket();
  ScriptedUi ui;
  FrmNbhd dialog(s, ui);
  dialog.show();
  // The sectors parse, the facilities do not: the window stays open with the sector count set.
  FindChild<QComboBox>(&dialog, "cmbFac")->setEditText("Nochain");
  ui.AnswerAllWith(Answer::OK);
  FindChild<QPushButton>(&dialog, "CmdRpt")->click();
  ASSERT_TRUE(dialog.isVisible());
  // The count has to be above 0 here, or the zero found after closing would prove nothing.
  ASSERT_GT(s.reports.NbhdSectorCount, 0);
  dialog.close();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  EXPECT_EQ(s.reports.NbhdSectorCount, 0);
  EXPECT_EQ(s.reports.NbhdFacilityCount, 0);
}

// Escape and a close box the window manager draws all the same do what Cancel does, reading no box.
TEST(FrmWhatIf, EscapeAndTheCloseBoxCancel) {
  Session s = MakeHandMarket();
  ScriptedUi ui;
  for (const bool escape : {true, false}) {
    SCOPED_TRACE(escape ? "Escape" : "close box");
    FrmWhatIf dialog(s, ui);
    dialog.show();
    // The window is made active so that one of its boxes has the focus and the Escape below goes
    // to that box, as it would for a user.
    QApplication::setActiveWindow(&dialog);
    QApplication::processEvents();
    // This text is not a facility number. If either way out read the boxes, it would bring up a
    // message, and the list of messages would not be empty.
    FindChild<QLineEdit>(&dialog, "txtFacility")->setText("abc");
    // Set to 1 beforehand, so that the 0 found afterwards must come from the cancelling.
    s.reports.WhatIfResult = 1;
    if (escape)
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    else
      dialog.close();
    QApplication::processEvents();
    EXPECT_TRUE(dialog.isHidden());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(s.reports.WhatIfResult, 0);
    EXPECT_TRUE(ui.boxes.empty());
  }
}

TEST(FrmWhatIf, BoxesFillTheGridAndRunCloses) {
  Session s = MakeHandMarket();
  ScriptedUi ui;
  FrmWhatIf dialog(s, ui);
  // The run button can take another caption, so the same dialog can serve another purpose than the
  // report.
  dialog.SetRunCaption("Add to FI");
  EXPECT_EQ(FindChild<QPushButton>(&dialog, "cmdRunReport")->text().toStdString(), "Add to FI");
  EXPECT_EQ(dialog.windowTitle().toStdString(), "Tavri Professional  - What if");
  dialog.show();
  auto* fac = FindChild<QLineEdit>(&dialog, "txtFacility");
  auto* tac = FindChild<QLineEdit>(&dialog, "txtNumOfTac");
  EXPECT_EQ(fac->text().toStdString(), " ");
  auto leave = [](QLineEdit* box) {
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(box, &out);
  };
  ui.Answer(Answer::OK);
  leave(tac);  // the single blank is refused
  // The message begins with the text refused. That text is a single blank, hence the two blanks
  // before "is". The box is then emptied.
  EXPECT_EQ(ui.boxes.at(0).text, "  is not a valid number of tactics (1-99).");
  EXPECT_TRUE(tac->text().isEmpty());
  tac->setText("2");
  leave(tac);
  fac->setText("2");
  leave(fac);
  // Leaving the tactics box with 2 in it gives the grid one row for each tactic.
  EXPECT_EQ(dialog.Tactics().RowCount(), 2);
  FindChild<QPushButton>(&dialog, "cmdRunReport")->click();
  EXPECT_TRUE(dialog.isHidden());
  EXPECT_EQ(s.reports.WhatIfResult, 1);
  EXPECT_EQ(s.reports.WhatIfFacility, 2);
  // Shown again: the entries stay.
  dialog.show();
  EXPECT_EQ(fac->text().toStdString(), "2");
  EXPECT_EQ(dialog.Tactics().RowCount(), 2);
  FindChild<QPushButton>(&dialog, "cmdCancel")->click();
  EXPECT_EQ(s.reports.WhatIfResult, 0);
}

// By keys alone: the two boxes, Tab on into the tactics grid, which keeps Tab for its cells;
// Ctrl+Tab leaves it for Run Report and Ctrl+Shift+Tab for the tactics box.
TEST(FrmWhatIf, TheKeysLeaveTheTacticGridForRunReportAndTheBoxes) {
  Session s = MakeHandMarket();
  ScriptedUi ui;
  FrmWhatIf dialog(s, ui);
  dialog.show();
  QApplication::setActiveWindow(&dialog);
  QApplication::processEvents();
  // The object name of the widget in focus tells the steps apart, so a failure names the control
  // the focus really went to.
  auto focused = [] { return QApplication::focusWidget()->objectName().toStdString(); };
  auto key = [](Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), k, mods);
    // Events are handled after each key, so that the change of focus has happened before the next
    // key looks for the widget in focus.
    QApplication::processEvents();
  };
  auto enter = [&](const char* text) {
    // The boxes open with a blank in them. Selecting everything first makes the typed text replace
    // it, and Tab then leaves the box, at which point the entry is read.
    qobject_cast<QLineEdit*>(QApplication::focusWidget())->selectAll();
    QTest::keyClicks(QApplication::focusWidget(), text);
    key(Qt::Key_Tab);
  };
  ASSERT_EQ(focused(), "txtFacility");
  enter("2");
  ASSERT_EQ(focused(), "txtNumOfTac");
  enter("1");
  EXPECT_EQ(focused(), "spWhatIf");
  ASSERT_EQ(dialog.Tactics().RowCount(), 1);
  // Tab moves between cells here, so the focus must stay on the grid. Only with Ctrl does it go on
  // to the button.
  key(Qt::Key_Tab);
  EXPECT_EQ(focused(), "spWhatIf");
  key(Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(focused(), "cmdRunReport");
  key(Qt::Key_Tab);
  EXPECT_EQ(focused(), "cmdCancel");
  FindChild<SheetView>(&dialog, "spWhatIf")->setFocus(Qt::MouseFocusReason);
  // Qt reports Shift+Tab as a key of its own, Backtab, so sending Tab with Shift would not be the
  // same as what a keyboard sends.
  key(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(focused(), "txtNumOfTac");
  EXPECT_TRUE(ui.boxes.empty());
}

// The tactics grid takes what the facility columns take, in their words, as the facility grid's
// cells do: a refused entry leaves the cell's value; a value that came in another way (a paste)
// stops the run at its cell, so no tactic runs with a size of 0 or a draw of 500.
TEST(FrmWhatIf, TheGridTakesWhatTheFacilityColumnsTake) {
  Session s = MakeHandMarket();
  ScriptedUi ui;
  FrmWhatIf dialog(s, ui);
  dialog.show();
  dialog.activateWindow();
  QApplication::processEvents();
  FindChild<QLineEdit>(&dialog, "txtFacility")->setText("2");
  FindChild<QLineEdit>(&dialog, "txtNumOfTac")->setText("1");
  // Both boxes are left in turn by a sent focus-out event. The grid has its one row only after
  // that.
  for (const char* box : {"txtFacility", "txtNumOfTac"}) {
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(FindChild<QLineEdit>(&dialog, box), &out);
  }
  Sheet& g = dialog.Tactics();
  ASSERT_EQ(g.RowCount(), 1);
  auto* view = FindChild<SheetView>(&dialog, "spWhatIf");
  // Types into a cell of the first row as a user would. The active cell is set in the sheet, so
  // the view must be synchronized before the keys arrive.
  auto type = [&](int c, const char* text) {
    g.SetActiveCell(c, 1);
    view->SyncNow();
    view->setFocus(Qt::MouseFocusReason);
    // The characters are sent one at a time, each to the widget that has the focus at that moment.
    // The first one can open a cell editor, which then takes the rest, and Return finishes the
    // entry.
    for (QChar ch : QString::fromUtf8(text)) QTest::keyClicks(QApplication::focusWidget(), QString(ch));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
  };
  struct Case {
    int col;
    const char* typed;
    const char* message;
  };
  // Most of the values lie just outside a limit: 1001 against 1000 for the image, 100 against
  // 99.99 for the radius. The others are a zero size, a draw that is not a number and values well
  // out of range.
  const Case cases[] = {
      {1, "0", "\"0\": zero size is not allowed - please change"},
      {1, "-5", "\"-5\": sales_area is out of range (0 to 999,999)"},  // the size basis
      {2, "500", "\"500\": draw is out of range (1 to 99)"},
      {2, "0", "\"0\": draw is out of range (1 to 99)"},
      {2, "x", "\"x\": draw must be a number (1 to 99)"},
      {3, "1001", "\"1001\": image is out of range (0 to 1000)"},
      {4, "0.5", "\"0.5\": curve is out of range (1 to 99.99)"},
      {5, "100", "\"100\": radius is out of range (0 to 99.99)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // The value is kept as an optional, so a cell that was empty must be empty again after the
    // refusal, not 0.
    const std::optional<double> before = g.Number(c.col, 1);
    ui.Answer(Answer::OK);
    type(c.col, c.typed);
    EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{c.message});
    EXPECT_EQ(g.Number(c.col, 1), before);
    // The active cell stays on the refused entry, so the user can correct it in place.
    EXPECT_EQ(g.ActiveCol(), c.col);
  }
  // A draw of 25 lies between 1 and 99. It must go in without a message, which shows that the
  // refusals above come from the values and not from the way of typing.
  type(2, "25");
  EXPECT_TRUE(ui.TakeTexts().empty());
  EXPECT_EQ(g.Number(2, 1), 25);

  // Writing to the sheet directly passes by the check on typed entries, as a paste does. The
  // active cell is moved to column 6, so that finding it back in column 1 shows that the refused
  // run went to the cell at fault.
  g.SetNumber(1, 1, 0);
  g.SetActiveCell(6, 1);
  ui.Answer(Answer::OK);
  FindChild<QPushButton>(&dialog, "cmdRunReport")->click();
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{"\"0\": zero size is not allowed - please change"});
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(s.reports.WhatIfResult, 0);
  EXPECT_EQ(g.ActiveCol(), 1);
  // With a valid size the same button closes the dialog, so the zero was the only thing that held
  // up the run.
  g.SetNumber(1, 1, 45000);
  FindChild<QPushButton>(&dialog, "cmdRunReport")->click();
  EXPECT_TRUE(dialog.isHidden());
  EXPECT_EQ(s.reports.WhatIfResult, 1);
}

TEST(FormPicture, FitsThePageKeepingTheShape) {
  EXPECT_TRUE(PictureWantsLandscape(QSizeF(300, 200)));
  // A square picture does not count as wider than high, so it stays in portrait.
  EXPECT_FALSE(PictureWantsLandscape(QSizeF(200, 200)));
  // The scale is the smaller of the two ratios. For 200 by 100 on 1000 by 800 these are 5 and 8,
  // so 5 gives 1000 by 500. For 100 by 200 they are 10 and 4, so 4 gives 400 by 800. The picture
  // starts at the top left corner and is not centred.
  EXPECT_EQ(FitPictureRect(QSizeF(200, 100), QSizeF(1000, 800)), QRectF(0, 0, 1000, 500));
  EXPECT_EQ(FitPictureRect(QSizeF(100, 200), QSizeF(1000, 800)), QRectF(0, 0, 400, 800));
  EXPECT_EQ(FitPictureRect(QSizeF(500, 400), QSizeF(1000, 800)), QRectF(0, 0, 1000, 800));
}

TEST(FormPicture, OneJobOfOnePageToPdf) {
  TempDir dir;
  QImage picture(300, 200, QImage::Format_RGB32);
  picture.fill(Qt::white);
  PrintChoice pdf;
  pdf.outputFile = dir.File("pic.pdf");
  EXPECT_TRUE(PrintPictureJob(picture, pdf));
  EXPECT_EQ(Head(dir.File("pic.pdf"), 4), "%PDF");
  // The folder does not exist, so the file cannot be written, and the job has to report that by
  // returning false.
  pdf.outputFile = dir.File("no/folder/pic.pdf");
  EXPECT_FALSE(PrintPictureJob(picture, pdf));
}

TEST_F(ReportWindowTest, ImageAlignmentAndTheSectorTablesRunFromTheMenu) {
  for (size_t k = 1; k <= 5; ++k) s.model.Header.IpaWeights[k] = 20;
  // No model was opened through the menu in this test, so the grids are set up and filled by hand.
  // The ranks are then read back from the facility grid.
  SetUpRecordGrids(s, form->Grids());
  LoadFacGrid(s, form->Grids().spfacil1, "Reg");
  Trigger("mnuRptImagePerform");
  EXPECT_EQ(s.run.ReportCode, "F9");
  EXPECT_EQ(form->Tabs()->currentIndex(), kTabReport);
  EXPECT_EQ(R().RowCount(), 3 + 9);
  for (int r = 1; r <= 3; ++r) {
    const size_t f = static_cast<size_t>(r);
    // The rank must be in two places and agree: in the facility's record and in its row of the
    // grid, where row r holds facility r.
    EXPECT_EQ(*form->Grids().spfacil1.Number(kFacRankCol, r), s.model.Facilities[f].ImageRank);
  }

  // Each table through the neighbourhood dialog, produced with its stars.
  const std::pair<const char*, const char*> tables[] = {
      {"mnuRptFacMktShrBySec", "FS1"}, {"mnuRptFacilVolBySec", "FS2"}, {"mnuRptFacDistToSec", "FS3"}};
  for (const auto& [item, code] : tables) {
    // Each pass starts from another tab, so the check on the Report tab cannot succeed on what the
    // pass before left.
    form->Tabs()->setCurrentIndex(kTabFacilities);
    QTimer::singleShot(0, [] {
      if (QWidget* dialog = QApplication::activeModalWidget()) FindChild<QPushButton>(dialog, "CmdRpt")->click();
    });
    Trigger(item);
    EXPECT_EQ(s.run.ReportCode, code);
    EXPECT_EQ(form->Tabs()->currentIndex(), kTabReport) << code;
    EXPECT_EQ(R().RowCount(), 4 + 9) << code;
  }
}

}  // namespace
}  // namespace tavri

namespace tavri {
namespace {

TEST(SampleMarket, ChainShareBySectorRunsFromTheMenu) {
  Session s;
  MakeSampleMarket(SampleMarketSpec{}, s);
  ScriptedUi ui;
  MemorySettings store;
  Form1 form(s, ui, store);
  Sheet& report = form.Grids().spReport;
  FindChild<QAction>(&form, "mnuRptChainMKtShrBySec")->trigger();
  EXPECT_EQ(s.run.ReportCode, "C3");
  EXPECT_EQ(form.Tabs()->currentIndex(), kTabReport);
  EXPECT_TRUE(ui.boxes.empty());
  const int n = s.model.Header.SectorCount;
  ASSERT_EQ(report.RowCount(), n + 9);
  // The columns are three and two more for each chain, so 7 columns give 2 chains. The division
  // would hide an odd column: 8 also gives 2, but then the sum 2 * k + 3 checked below is 7 and
  // does not match.
  const int k = (report.ColCount() - 3) / 2;
  ASSERT_GE(k, 2);
  EXPECT_EQ(report.ColCount(), 2 * k + 3);
  EXPECT_EQ(report.DisplayText(4, 1), "CHAIN MARKET SHARE BY SECTOR");
  EXPECT_EQ(report.DisplayText(1, n + 8), "Total");
  // The chains' shares of the market add up to the open facilities' volume over the potential.
  double volume = 0;
  for (int f = 1; f <= s.model.Header.FacilityCount; ++f) {
    // Closed facilities are left out of the sum. The last column of the total row must show this
    // volume as a percentage of the market's potential, within 0.01.
    if (!s.model.ClosedFlag[static_cast<size_t>(f)]) volume += s.calc.FacilityVolume[static_cast<size_t>(f)];
  }
  EXPECT_NEAR(*report.Number(2 * k + 3, n + 8), volume * 100 / s.calc.MarketTotals.Potential, 0.01);
}

}  // namespace
}  // namespace tavri

namespace tavri {
namespace {

TEST(FrmRadiusLSWtRange, ChecksItsBoxesAndKeepsThemBetweenShowings) {
  Session s = MakeHandMarket();
  // The default radius of the model is what the box opens with, so it is set before the dialog is
  // built.
  s.model.Header.DefaultRadius = 2.5f;
  ScriptedUi ui;
  FrmRadiusLSWtRange dialog(s, ui);
  EXPECT_EQ(dialog.windowTitle().toStdString(), " ");
  auto* fac = FindChild<QLineEdit>(&dialog, "txtFac");
  auto* radius = FindChild<QLineEdit>(&dialog, "txtRadius");
  auto* lo = FindChild<QLineEdit>(&dialog, "TxtLo");
  auto* hi = FindChild<QLineEdit>(&dialog, "txtHi");
  EXPECT_EQ(fac->text().toStdString(), "*");
  EXPECT_EQ(radius->text().toStdString(), "2.5");
  EXPECT_EQ(FindChild<QLabel>(&dialog, "Label1_2")->text().toStdString(), "Facilities");
  EXPECT_EQ(FindChild<QLabel>(&dialog, "Label1_1")->text().toStdString(), "Trade Area Radius");
  EXPECT_EQ(FindChild<QLabel>(&dialog, "LblLo")->text().toStdString(), "Lifestyle Weight Lower Limit");
  EXPECT_EQ(FindChild<QLabel>(&dialog, "lblHi")->text().toStdString(), "Lifestyle Weight Upper Limit");
  EXPECT_EQ(FindChild<QLabel>(&dialog, "Label1_0")->text().toStdString().back(), '"');
  auto* produce = FindChild<QPushButton>(&dialog, "cmdProduceReport");
  EXPECT_EQ(produce->text().toStdString(), "ProduceReport");

  // The limits shown: a refused upper limit is emptied and keeps the focus; 350 closes with 300.
  QTimer::singleShot(0, [&] {
    lo->setText("100");
    // Equal limits are refused too, since the upper one has to be higher. The box at fault is
    // emptied and keeps the focus.
    hi->setText("100");
    ui.Answer(Answer::OK);
    produce->click();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(hi->text().isEmpty());
    EXPECT_EQ(dialog.focusWidget(), hi);
    // A limit above 300 is treated differently: the user is told of the maximum, 300 is used in
    // its place and the dialog closes on the same click.
    hi->setText("350");
    ui.Answer(Answer::OK);
    produce->click();
  });
  RadiusRangeTexts texts = dialog.Choose(true);
  EXPECT_EQ(ui.TakeTexts(), (std::vector<std::string>{"The upper limit must be higher than the lower limit",
                                                      "The maximum lifestyle weight is 300"}));
  EXPECT_EQ(texts.hi, "300");
  EXPECT_EQ(texts.radius, "2.5");
  EXPECT_EQ(s.reports.NbhdFacilityCount, 3);
  EXPECT_FALSE(dialog.isVisible());

  // Hidden limits are not read; the close box empties the radius, and it stays empty next time.
  QTimer::singleShot(0, [&] {
    EXPECT_TRUE(lo->isHidden());
    EXPECT_EQ(lo->text().toStdString(), "100");
    fac->setText("2");
    dialog.close();
  });
  texts = dialog.Choose(false);
  // An empty radius is how the caller learns that the dialog was dismissed. The facility text
  // comes back as typed all the same, so it cannot serve as that sign.
  EXPECT_EQ(texts.radius, "");
  EXPECT_EQ(texts.fac, "2");
  // The emptied radius is still empty at the next showing, so pressing the button without filling
  // it is refused and leaves the focus in that box.
  QTimer::singleShot(0, [&] {
    EXPECT_TRUE(radius->text().isEmpty());
    ui.Answer(Answer::OK);
    produce->click();
    EXPECT_EQ(dialog.focusWidget(), radius);
    FindChild<QPushButton>(&dialog, "cmdCancel")->click();
  });
  texts = dialog.Choose(false);
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{"The radius must be a nonzero number."});
  EXPECT_EQ(texts.radius, "");
}

TEST(SampleMarket, TradeAreaDataByFacilityRunsFromTheMenu) {
  Session s;
  MakeSampleMarket(SampleMarketSpec{}, s);
  ScriptedUi ui;
  MemorySettings store;
  Form1 form(s, ui, store);
  Sheet& report = form.Grids().spReport;
  // Only queues the work, so it must be called before the trigger that opens the dialog. The two
  // texts are captured by value because the timer runs after this function has returned.
  auto produce = [](const char* lo, const char* hi) {
    QTimer::singleShot(0, [lo, hi] {
      QWidget* dialog = QApplication::activeModalWidget();
      ASSERT_NE(dialog, nullptr);
      FindChild<QLineEdit>(dialog, "TxtLo")->setText(lo);
      FindChild<QLineEdit>(dialog, "txtHi")->setText(hi);
      FindChild<QPushButton>(dialog, "cmdProduceReport")->click();
    });
  };
  produce("", "");
  FindChild<QAction>(&form, "mnuRptTradeAreaDataFacility_1")->trigger();
  EXPECT_EQ(s.run.ReportCode, "F5");
  EXPECT_EQ(form.Tabs()->currentIndex(), kTabReport);
  EXPECT_TRUE(ui.boxes.empty());
  int open = 0;
  for (int f = 1; f <= s.model.Header.FacilityCount; ++f) open += s.model.ClosedFlag[static_cast<size_t>(f)] ? 0 : 1;
  // Closed facilities have no row, so the rows are the open ones and seven more.
  ASSERT_EQ(report.RowCount(), open + 7);
  EXPECT_GT(report.ColCount(), 22);  // scheme 1: segment columns
  EXPECT_EQ(report.DisplayText(1, 6), "Facility");
  EXPECT_EQ(report.DisplayText(23, 5), "LS");
  EXPECT_EQ(report.DisplayText(16, 2), "Trade Area Radius = 2.5");
  // The text is kept now because the second report overwrites the same sheet.
  const std::string allCurrent = report.DisplayText(8, 7);

  produce("100", "300");
  FindChild<QAction>(&form, "mnuRptTradeAreaDataFacility_2")->trigger();
  EXPECT_EQ(s.run.ReportCode, "F13");
  EXPECT_TRUE(ui.boxes.empty());
  ASSERT_EQ(report.RowCount(), open + 7);
  EXPECT_EQ(report.DisplayText(21, 2), "Lifestyle weight range is 100 to 300");
  // The weights of 100 and up take some of the sectors, never more.
  const auto number = [](std::string text) {
    // The commas between thousands are removed first. The conversion stops at the first character
    // that does not belong to a number, so "12,345" would otherwise be read as 12.
    text.erase(std::remove(text.begin(), text.end(), ','), text.end());
    return std::stod(text);
  };
  EXPECT_LE(number(report.DisplayText(8, 7)), number(allCurrent));
}

// Clicks the button of the modal dialog on show, after filling its line edits.
void OnDialog(std::vector<std::pair<const char*, std::string>> texts, const char* button) {
  // The texts are moved into the timer's function, which runs after OnDialog has returned. The
  // button name is kept as a pointer, so it must outlive the call, as a literal does. With no
  // dialog open nothing is clicked, and the caller's check of the report code shows it.
  QTimer::singleShot(0, [texts = std::move(texts), button] {
    QWidget* dialog = QApplication::activeModalWidget();
    if (!dialog) return;
    for (const auto& [name, text] : texts) FindChild<QLineEdit>(dialog, name)->setText(QString::fromStdString(text));
    FindChild<QPushButton>(dialog, button)->click();
  });
}

TEST(SampleMarket, NeighbourhoodDistrictAndSectorReportsRunFromTheMenu) {
  Session s;
  MakeSampleMarket(SampleMarketSpec{}, s);
  ScriptedUi ui;
  MemorySettings store;
  Form1 form(s, ui, store);
  Sheet& report = form.Grids().spReport;
  auto produce = [](const char* lo, const char* hi) {
    QTimer::singleShot(0, [lo, hi] {
      QWidget* dialog = QApplication::activeModalWidget();
      ASSERT_NE(dialog, nullptr);
      FindChild<QLineEdit>(dialog, "TxtLo")->setText(lo);
      FindChild<QLineEdit>(dialog, "txtHi")->setText(hi);
      FindChild<QPushButton>(dialog, "cmdProduceReport")->click();
    });
  };
  // This report goes first, on a market that has not been calculated in this test, and the reports
  // after it then run in the same session.
  produce("", "");
  FindChild<QAction>(&form, "mnuRptTradeAreaDataFacility_1")->trigger();
  EXPECT_EQ(s.run.ReportCode, "F5");
  EXPECT_EQ(form.Tabs()->currentIndex(), kTabReport);
  EXPECT_TRUE(ui.boxes.empty());
  int open = 0;
  for (int f = 1; f <= s.model.Header.FacilityCount; ++f) open += s.model.ClosedFlag[static_cast<size_t>(f)] ? 0 : 1;
  ASSERT_EQ(report.RowCount(), open + 7);
  EXPECT_GT(report.ColCount(), 22);  // scheme 1: segment columns
  EXPECT_EQ(report.DisplayText(1, 6), "Facility");
  EXPECT_EQ(report.DisplayText(23, 5), "LS");
  EXPECT_EQ(report.DisplayText(16, 2), "Trade Area Radius = 2.5");
  // Taken before the weight range is applied, as the upper bound for the figure compared below.
  const std::string allCurrent = report.DisplayText(8, 7);

  produce("100", "300");
  FindChild<QAction>(&form, "mnuRptTradeAreaDataFacility_2")->trigger();
  EXPECT_EQ(s.run.ReportCode, "F13");
  EXPECT_TRUE(ui.boxes.empty());
  ASSERT_EQ(report.RowCount(), open + 7);
  EXPECT_EQ(report.DisplayText(21, 2), "Lifestyle weight range is 100 to 300");
  // The weights of 100 and up take some of the sectors, never more.
  const auto number = [](std::string text) {
    text.erase(std::remove(text.begin(), text.end(), ','), text.end());
    return std::stod(text);
  };
  EXPECT_LE(number(report.DisplayText(8, 7)), number(allCurrent));
  auto trigger = [&](const char* action) { FindChild<QAction>(&form, action)->trigger(); };
  const int sectors = s.model.Header.SectorCount;
  // From here on, messages are answered with OK as they come, so the reports below need only their
  // inputs queued.
  ui.AnswerAllWith(Answer::OK);

  OnDialog({}, "CmdRpt");
  trigger("mnuRptNeighborhood");
  EXPECT_EQ(s.run.ReportCode, "N3");
  EXPECT_EQ(form.Tabs()->currentIndex(), kTabReport);
  EXPECT_EQ(report.DisplayText(5, 1), "NEIGHBORHOOD VOLUME AND MARKET SHARE ");
  // The line that names the neighbourhood is the last one, unless a market share cutoff is set. In
  // that case one more row follows it, so it is looked for one row higher.
  EXPECT_EQ(report.DisplayText(1, report.RowCount() - (s.sys.SysSettings.MarketShareCutoff > 0 ? 1 : 0)),
            "Neighborhood = *");

  ui.Input("*");
  trigger("mnuRptNbhdChainVolBal");
  EXPECT_EQ(s.run.ReportCode, "N2");
  EXPECT_EQ(report.DisplayText(1, 1), "NEIGHBORHOOD CHAIN VOLUME  ");
  EXPECT_EQ(report.DisplayText(1, report.RowCount()), "Facilities included only if nbhd vol >.01% of nbhd potential");

  ui.Input("SG1");
  trigger("mnuRptDistrictStoresInOper");
  EXPECT_EQ(s.run.ReportCode, "N1");
  EXPECT_EQ(report.DisplayText(4, 1), "DISTRICT VOLUMES OF STORES IN OPERATION");
  EXPECT_EQ(report.DisplayText(1, report.RowCount()), " * - Override");

  ui.Input("*");
  trigger("mnuRptSectorSummary");
  EXPECT_EQ(s.run.ReportCode, "S1");
  // One row for each sector and eight others, with the totals in the row before the last. Their
  // potential must agree with the market's to within 1.
  EXPECT_EQ(report.RowCount(), sectors + 8);
  EXPECT_EQ(report.DisplayText(1, sectors + 7), "Totals");
  EXPECT_NEAR(*report.Number(4, sectors + 7), s.calc.MarketTotals.Potential, 1);

  ui.Input("SG3");
  trigger("mnuRptSectorParam");
  EXPECT_EQ(s.run.ReportCode, "S2");
  EXPECT_EQ(report.DisplayText(4, 1), "Sector Parameters  ");
  const std::string longitude = report.DisplayText(2, 6);
  // The number of decimals is what follows the point: a text of 8 characters with the point at
  // index 3 has 8 - 3 - 1 = 4. It must be the session's number of decimals for coordinates.
  EXPECT_EQ(longitude.size() - longitude.find('.') - 1, static_cast<size_t>(s.run.CoordDecimals));

  s.run.ModelKind = "Tactics";
  // The market date is put one month after the field date, in the same year. The cast is needed
  // because the sum is an int and braces do not allow it to be narrowed.
  s.run.MarketDate = {static_cast<int16_t>(s.model.Header.FieldMonth + 1), s.model.Header.FieldYear};
  // Clearing the flag makes the report work out the current population for the new market date
  // instead of using the one from before.
  s.calc.CurPopCalculated = false;
  OnDialog({{"txtFacNum", MapKeyText(s.model.Facilities[1].MapKey)},
            {"txtSecGrp", "1"},
            {"txtFacGrp", "2"},
            {"txtYrDif", "2"}},
           "cmdCreateReport");
  trigger("mnuRptDistrictSummary");
  EXPECT_EQ(s.run.ReportCode, "N4");
  ASSERT_EQ(report.RowCount(), 16);
  EXPECT_EQ(report.DisplayText(2, 1), "District Summary");
  // The second date lies 2 years on, as entered in the dialog, so its heading is the field year
  // plus 2.
  EXPECT_EQ(report.DisplayText(4, 4), std::to_string(s.model.Header.FieldYear + 2));
  EXPECT_FALSE(report.DisplayText(3, 10).empty());
  EXPECT_FALSE(report.DisplayText(4, 10).empty());
  s.run.GetOut = true;
}

TEST(FrmDistrictSumRpt, FieldsChecksAndCancel) {
  Session s = MakeHandMarket();
  ScriptedUi ui;
  MemorySettings store;
  Form1 form(s, ui, store);
  // The dialog belongs to the main window and exists before it is first asked for, so it is found
  // by its name among the window's children.
  auto* dialog = FindChild<FrmDistrictSumRpt>(&form, "FrmDistrictSumRpt");
  EXPECT_EQ(dialog->windowTitle(), "Input for District Summary Report");
  for (const char* name : {"txtFacNum", "txtSecGrp", "txtFacGrp", "txtYrDif", "txtFacIndex"})
    EXPECT_NE(dialog->findChild<QLineEdit*>(name), nullptr) << name;
  // The dialog itself is not shown yet, so the question is whether this box would appear with it.
  // The box exists but must stay out of the user's sight.
  EXPECT_FALSE(dialog->findChild<QLineEdit*>("txtFacIndex")->isVisibleTo(dialog));
  auto* years = dialog->findChild<QLabel*>("lblYrDif");
  ASSERT_NE(years, nullptr);
  // In a label with a buddy a single ampersand marks a shortcut key, so a real one is written
  // twice in the text.
  EXPECT_EQ(years->text(), "Years Between Market && 2ndary Dates");
  EXPECT_EQ(years->buddy(), dialog->findChild<QLineEdit*>("txtYrDif"));
  EXPECT_EQ(dialog->findChild<QLabel*>("lblHintSecGrp")->text(), "(Ex.  for sector group 3 (SG3) put 3)");
  EXPECT_EQ(dialog->findChild<QPushButton*>("cmdCreateReport")->text(), "Create Report");

  // A failed check keeps the dialog open with the focus in the field; Cancel sets AbortFlag.
  QTimer::singleShot(0, [&] {
    // The facility number is filled in and the sector group left empty, so the check stops at the
    // group. The focus in that box shows which check failed.
    dialog->findChild<QLineEdit*>("txtFacNum")->setText("1");
    dialog->findChild<QLineEdit*>("txtSecGrp")->setText("");
    dialog->findChild<QPushButton*>("cmdCreateReport")->click();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->focusWidget(), dialog->findChild<QLineEdit*>("txtSecGrp"));
    dialog->findChild<QPushButton*>("cmdCancel")->click();
  });
  ui.Answer(Answer::OK);
  // Cleared before the dialog is asked, so that finding it set can only be the work of Cancel. Ask
  // returns no value in that case.
  s.run.AbortFlag = false;
  EXPECT_FALSE(dialog->Ask().has_value());
  EXPECT_TRUE(s.run.AbortFlag);
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{"you must input the sector group number to run the report"});
  // The texts stay for the next use.
  EXPECT_EQ(dialog->findChild<QLineEdit*>("txtFacNum")->text(), "1");
}

}  // namespace
}  // namespace tavri
