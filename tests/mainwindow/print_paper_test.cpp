// One paper for every print: each print path of the program opens its printer dialog on the
// session's paper, whatever paper its grid or window holds, and a paper picked in one is the paper
// of every print after it.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <functional>
#include <string>

#include "form1_fixture.h"
#include "graphs/forms/frm_graph.h"
#include "grids/input_grids.h"
#include "mainwindow/forms/frm_dms.h"
#include "mainwindow/forms/frm_dp.h"
#include "output/forms/frm_format_report.h"
#include "output/forms/print_windows.h"
#include "support/pdf_text.h"

namespace tavri {
namespace {

constexpr PaperSize kA5{8391, 11906};
constexpr PaperSize kA3{16838, 23811};

struct PrintPaper : Form1Fixture {
  PrintPaper() {
    LoadSampleMarket();
    form->show();
    QApplication::processEvents();
  }
  void PrintFromTab(int tab) {
    form->Tabs()->setCurrentIndex(tab);
    QApplication::processEvents();
    Trigger("mnuFprint");
  }
  FrmDP* Path() {
    Trigger("mnuDisplayPath");
    return static_cast<FrmDP*>(form->Window("FrmDP"));
  }
};

struct PrintPath {
  const char* name;
  std::function<void(PrintPaper&)> print;  // up to its printer dialog, which the test cancels
};

TEST_F(PrintPaper, EveryPrintOpensOnTheSessionsPaper) {
  FormatReportWindows formatReport(form.get(), FormatReportHost{s, ui, {}});
  const PrintPath paths[] = {
      {"ReportTab", [](PrintPaper& t) { t.PrintFromTab(kTabReport); }},
      {"FacilityGrid", [](PrintPaper& t) { t.PrintFromTab(kTabFacilities); }},
      {"HeaderInfoPicture", [](PrintPaper& t) { t.PrintFromTab(kTabHeaderInfo); }},
      {"PrintAllInput", [](PrintPaper& t) { t.Trigger("mnuFPrintAllInput"); }},
      {"Graph",
       [](PrintPaper& t) {
         t.Trigger("mnuGraphCurve");
         t.form->GraphWindow()->findChild<QAction*>("mnuFPrint")->trigger();
       }},
      {"Path", [](PrintPaper& t) { t.Path()->Button("cmdPrint")->click(); }},
      {"MarketShare",
       [](PrintPaper& t) {
         t.Trigger("mnuDisplayMktShr");
         QWidget* dms = t.form->Window("FrmDMS");
         dms->findChild<QRadioButton*>("optSector")->click();
         dms->findChild<QPushButton*>("cmdPrint")->click();
       }},
      {"FormatReportPrinterSetup",
       [&formatReport](PrintPaper&) {
         formatReport.Load();
         formatReport.Window()->showPrintDialog();
         formatReport.Window()->findChild<QPushButton*>("Command4")->click();
       }},
  };
  for (const PrintPath& path : paths) {
    s.paper = kA5;
    ui.printerDialogs.clear();
    ui.Printer(std::nullopt);
    path.print(*this);
    QApplication::processEvents();
    ASSERT_EQ(ui.printerDialogs.size(), 1u) << path.name;
    EXPECT_EQ(ui.printerDialogs[0].paperWidth, kA5.width) << path.name;
    EXPECT_EQ(ui.printerDialogs[0].paperHeight, kA5.height) << path.name;
    EXPECT_EQ(s.paper, kA5) << path.name << ": a cancelled dialog keeps the paper";
  }
  EXPECT_TRUE(ui.AllAnswersUsed());
}

// A3 picked in the Path window's print: the picture goes on A3, and the Report tab's print and the
// Format Report window opened after it go on A3 as well.
TEST_F(PrintPaper, APaperPickedInOnePrintIsThePaperOfTheNext) {
  s.paper = kA5;
  TempDir dir;
  PrintChoice a3;
  a3.outputFile = dir.File("path.pdf");
  a3.paperWidth = kA3.width;
  a3.paperHeight = kA3.height;
  ui.Printer(a3);
  Path()->Button("cmdPrint")->click();
  EXPECT_EQ(s.paper, kA3);
  EXPECT_NE(CommandOutput("pdfinfo '" + a3.outputFile + "'").find("(A3)"), std::string::npos)
      << CommandOutput("pdfinfo '" + a3.outputFile + "'");

  ui.Printer(std::nullopt);
  PrintFromTab(kTabReport);
  ASSERT_EQ(ui.printerDialogs.size(), 2u);
  EXPECT_EQ(ui.printerDialogs[1].paperWidth, kA3.width);
  FormatReportWindows formatReport(form.get(), FormatReportHost{s, ui, {}});
  EXPECT_EQ(formatReport.Load().Print().paper, kA3);
}

}  // namespace
}  // namespace tavri
