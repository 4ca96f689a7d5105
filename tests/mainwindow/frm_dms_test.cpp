/*
 * Works the market share display window through its own controls and checks what comes back: side
 * panel labels, pixel colours on the map, session state and message texts. The fixture fills the
 * session with a sample market and its grids, and the tests then call the window up by a menu
 * command. A typed key draws a view, and later clicks act on that view, so the order of steps
 * within a test matters. Replies to message boxes, prompts and printer dialogs are queued in ui
 * before the click that raises them, because that click returns only when the command is done.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdio>
#include <algorithm>
#include <functional>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "base/file_values.h"
#include "base/number_format.h"
#include "form1_fixture.h"
#include "grids/main_grids.h"
#include "maps/forms/map_picture_widget.h"
#include "maps/map_state.h"
#include "maps/mktshare/mkt_share_display.h"
#include "mainwindow/forms/frm_dms.h"
#include "sample/sample_market.h"
#include "session/session.h"
#include "support/session_snapshot.h"
#include "support/sheet_dump.h"
#include "support/temp_dir.h"

namespace tavri {
namespace {

// The grids are loaded from the market, so the market is built first. Grid events go on only after
// the load, and GridChanged is reset last, so a test starts with no edit pending.
struct FrmDMSTest : Form1Fixture {
  FrmDMSTest() {
    MakeSampleMarket({.facilities = 40, .sectors = 250}, s);
    s.run.ModelLoaded = true;
    LoadRecordGrids();
    s.run.GridEventsOn = true;
    s.run.GridChanged = false;
  }
  FrmDMS* Dms() { return static_cast<FrmDMS*>(form->Window("FrmDMS")); }
  // setText alone sends no Return, so the key press is what hands the entry to the window.
  void Type(const char* box, const QString& text) {
    auto* edit = FindChild<QLineEdit>(Dms(), box);
    edit->setFocus();
    edit->setText(text);
    PressKey(edit, Qt::Key_Return);
  }
  std::string Label(int i) {
    return FindChild<QLabel>(Dms(), ("Label1_" + std::to_string(i)).c_str())->text().toStdString();
  }
  // Compares whole pixel values, so only the exact colour counts and a blended shade does not. A
  // match adds 1 and a mismatch 0, as bool converts to int.
  int Count(QRgb colour) {
    const QImage& img = Dms()->Picture1()->Image();
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) n += img.pixel(x, y) == colour;
    return n;
  }
};

TEST_F(FrmDMSTest, F4OpensTheWindowWithEveryControl) {
  Trigger("mnuDisplayMktShr");
  ASSERT_TRUE(Dms()->isVisible());
  EXPECT_TRUE(ui.Texts().empty());
  const std::pair<const char*, const char*> captions[] = {
      {"OptMS", "MS"},
      {"OptVol", "Vol"},
      {"OptBus", "%Bus"},
      {"optFacil", "Facility"},
      {"optSector", "Sector"},
      {"cmdZoom", "Zoom"},
      {"cmdFullScrn", "Full Screen"},
      {"cmdMoveMap", "Move Map"},
      {"cmdPrint", "Print"},
      {"cmdExit", "EXIT"},
      {"cmdPrev", "previous"},
      {"cmdNext", "next"},
      {"cmdShowSisBar", "Show Sis Bar"},
      {"cmdMap", "Mod Map"},
      {"optSC_0", "Regular"},
      {"optSC_1", "Thematic"},
      {"optSC_2", "Lifestyle"},
      {"cmdCreateDistrict", "Create District"},
      {"cmdLSon", "LS On"},
      {"cmdLSoff", "LS Off"},
  };
  for (const auto& [name, caption] : captions) {
    auto* b = FindChild<QAbstractButton>(Dms(), name);
    ASSERT_NE(b, nullptr) << name;
    EXPECT_EQ(b->text().toStdString(), caption) << name;
  }
  // Hidden is not absent: Create District, for example, shows once a facility is drawn, and
  // cmdShowClosedFacils once the sector mode is chosen.
  for (const char* hidden : {"cmdLSon", "cmdLSoff", "cmdCreateDistrict", "cmdShowClosedFacils", "cmdMap"})
    EXPECT_FALSE(FindChild<QWidget>(Dms(), hidden)->isVisible()) << hidden;
  EXPECT_EQ(FindChild<QLabel>(Dms(), "lblMS")->text(), "Cutoff");
  EXPECT_EQ(FindChild<QLabel>(Dms(), "Label2_0")->text(), "Hilite Sec Grp");
  EXPECT_EQ(FindChild<QGroupBox>(Dms(), "frmSecColor")->title(), " Sectors");
  for (int i = 0; i < 24; ++i) EXPECT_NE(FindChild<QLabel>(Dms(), ("Label1_" + std::to_string(i)).c_str()), nullptr);
  EXPECT_TRUE(FindChild<QRadioButton>(Dms(), "OptMS")->isChecked());
  EXPECT_TRUE(FindChild<QRadioButton>(Dms(), "optSC_0")->isChecked());
  EXPECT_EQ(FindChild<QComboBox>(Dms(), "cmbSecGrp")->itemText(0), "0");
  // The main map is square, the overview half its side beside it.
  MapPictureWidget* p1 = Dms()->Picture1();
  MapPictureWidget* p2 = Dms()->Picture2();
  EXPECT_EQ(p1->width(), p1->height());
  // Integer halving and the layout's rounding get two pixels of play: a main map 601 wide gives
  // 300, so 298 to 302 pass.
  EXPECT_NEAR(p2->width(), p1->width() / 2, 2);
  EXPECT_EQ(p2->x(), p1->width());
}

TEST_F(FrmDMSTest, AFacilityThenASectorAndCreateDistrict) {
  Trigger("mnuDisplayMktShr");
  ASSERT_TRUE(Dms()->isVisible());
  const std::string key = MapKeyText(s.model.Facilities[1].MapKey);
  Type("txtFacSec", QString::fromStdString(key));
  EXPECT_EQ(Label(0), "Facility " + key);
  EXPECT_TRUE(FindChild<QPushButton>(Dms(), "cmdCreateDistrict")->isVisible());
  EXPECT_GT(Count(qRgb(0, 128, 0)), 100);  // the sectors at or above the cutoff
  EXPECT_GT(Count(qRgb(0, 0, 255)), 10);   // the facility shown

  ui.Input(FieldText(s.model.FacilityTexts[1].Chain));
  ui.AnswerAllWith(Answer::OK);
  FindChild<QPushButton>(Dms(), "cmdCreateDistrict")->click();
  const std::vector<std::string> texts = ui.Texts();
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.front().rfind("Sector group ", 0), 0u);
  // The prefix checked above is 13 characters long, so substr(13) begins at the group number, and
  // stoi stops at the first non-digit after it.
  const int g = std::stoi(texts.front().substr(13));
  EXPECT_FALSE(form->Grids().spsecgrp.DisplayText(1, g).empty());
  EXPECT_EQ(FindChild<QLineEdit>(form->Window("FrmDistrictSumRpt"), "txtSecGrp")->text().toStdString(),
            std::to_string(g));

  FindChild<QRadioButton>(Dms(), "optSector")->click();
  EXPECT_FALSE(FindChild<QPushButton>(Dms(), "cmdCreateDistrict")->isVisible());
  EXPECT_TRUE(FindChild<QPushButton>(Dms(), "cmdShowClosedFacils")->isVisible());
  EXPECT_EQ(FindChild<QPushButton>(Dms(), "cmdShowClosedFacils")->text(), "Show Closed");
  const std::string sec = MapKeyText(s.model.Sectors[1].MapKey);
  Type("txtFacSec", QString::fromStdString(sec));
  EXPECT_EQ(Label(0), "Sector " + sec);
}

// A new cutoff clears the map, and Create District goes with the view it stood for; a chain typed
// in part is said, and neither refusal saves a group.
TEST_F(FrmDMSTest, CreateDistrictNeedsTheViewOnScreenAndAWholeChainName) {
  Trigger("mnuDisplayMktShr");
  ASSERT_TRUE(Dms()->isVisible());
  ui.AnswerAllWith(Answer::OK);
  auto* create = FindChild<QPushButton>(Dms(), "cmdCreateDistrict");
  const QString key = QString::fromStdString(MapKeyText(s.model.Facilities[1].MapKey));
  Type("txtFacSec", key);
  ASSERT_TRUE(create->isVisible());
  Type("txtMScut", "2");
  EXPECT_FALSE(create->isVisible());
  const SessionSnapshot before = SessionSnapshot::Take(s);
  const std::string secGroups = DumpSheet(form->Grids().spsecgrp);
  const std::string facGroups = DumpSheet(form->Grids().spfacgrp);
  // click() runs on a hidden button as long as it is enabled, so the command itself has to refuse.
  // It does so before asking for a chain, which is why no prompt is recorded.
  create->click();  // as a stale shortcut would
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{"unknown facility"});
  EXPECT_TRUE(ui.prompts.empty());

  Type("txtFacSec", key);
  ASSERT_TRUE(create->isVisible());
  const std::string chain = FieldText(s.model.FacilityTexts[1].Chain);
  ASSERT_GT(chain.size(), 1u);
  // Dropping the last letter and lowering the case makes a name such as "abc" out of "ABCD". The
  // length check above keeps it from being empty, and the message must quote it as typed.
  const std::string part = QString::fromStdString(chain.substr(0, chain.size() - 1)).toLower().toStdString();
  ui.Input(part);
  create->click();
  EXPECT_EQ(ui.TakeTexts(),
            std::vector<std::string>{"No facility has the chain name \"" + part + "\" - create district aborted."});
  EXPECT_TRUE(SameState(before, SessionSnapshot::Take(s), kSnapModel));
  EXPECT_EQ(DumpSheet(form->Grids().spsecgrp), secGroups);
  EXPECT_EQ(DumpSheet(form->Grids().spfacgrp), facGroups);
}

// Whatever empties the map empties the side panel with it: no facility's figures stand beside a
// map that no longer shows that facility.
TEST_F(FrmDMSTest, TheSidePanelIsClearedWithTheMap) {
  Trigger("mnuDisplayMktShr");
  ASSERT_TRUE(Dms()->isVisible());
  ui.AnswerAllWith(Answer::OK);
  const std::string key = MapKeyText(s.model.Facilities[1].MapKey);
  auto panelEmpty = [&] {
    for (int i = 0; i < 24; ++i)
      if (!Label(i).empty()) return false;
    return FindChild<QLabel>(Dms(), "lblMileHead")->text().isEmpty();
  };
  struct Case {
    const char* what;
    std::function<void()> clear;
  };
  // The cases run in this order in one window. MS is the option checked at the opening, so it
  // comes after Vol and %Bus, where clicking it is a change of choice.
  const Case cases[] = {
      {"a new cutoff", [&] { Type("txtMScut", "2"); }},
      {"Vol", [&] { FindChild<QRadioButton>(Dms(), "OptVol")->click(); }},
      {"%Bus", [&] { FindChild<QRadioButton>(Dms(), "OptBus")->click(); }},
      {"MS", [&] { FindChild<QRadioButton>(Dms(), "OptMS")->click(); }},
      // With nothing shown, Regular only clears the map.
      {"Regular with nothing shown",
       [&] {
         FindChild<QRadioButton>(Dms(), "optFacil")->click();
         FindChild<QRadioButton>(Dms(), "optSC_0")->click();
       }},
  };
  for (const Case& c : cases) {
    // The first case leaves the cutoff at 2, so each round sets it back to 0. That must come
    // before the key, since a new cutoff would clear the view just drawn.
    Type("txtMScut", "0");
    Type("txtFacSec", QString::fromStdString(key));
    ASSERT_EQ(Label(0), "Facility " + key) << c.what;
    ASSERT_GT(Count(qRgb(0, 128, 0)), 100) << c.what;
    ui.TakeTexts();
    c.clear();
    EXPECT_TRUE(ui.TakeTexts().empty()) << c.what;
    EXPECT_EQ(Count(qRgb(0, 128, 0)), 0) << c.what;
    EXPECT_TRUE(panelEmpty()) << c.what << ": " << Label(0);
  }
}

TEST_F(FrmDMSTest, ModelsWithoutSectorsAndPlanarModelsAreRefused) {
  s.model.Header.Coordinates = kCoordinatesPlanar;
  ui.AnswerAllWith(Answer::OK);
  Trigger("mnuDisplayMSwMap");
  EXPECT_FALSE(Dms()->isVisible());
  EXPECT_EQ(ui.TakeTexts(),
            std::vector<std::string>{"You must have lat-long coordinate system (on header info) to utilize maps"});
  s.model.Header.SectorCount = 0;
  // With the calculations marked as done, an outstanding one cannot be the reason for the refusal.
  s.calc.DistancesCalculated = s.calc.PullCalculated = s.calc.MarketCalculated = true;
  Trigger("mnuDisplayMktShr");
  EXPECT_FALSE(Dms()->isVisible());
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{kNoFacOrSecMessage});
}

TEST_F(FrmDMSTest, ExitEscAndALeftoverZoom) {
  form->Maps().ZoomMode = true;  // left armed by another window
  Trigger("mnuDisplayMktShr");
  ASSERT_TRUE(Dms()->isVisible());
  EXPECT_FALSE(form->Maps().ZoomMode);
  // Set by hand to put the maps in the state of a drawing under way, in which Esc asks for a stop.
  form->Maps().DrawingStreets = true;
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(Dms(), &esc);
  EXPECT_TRUE(form->Maps().StopDrawing);
  // Cleared again so that the check after Exit sees the flag Exit sets, not the one left by Esc.
  form->Maps().StopDrawing = false;
  form->Maps().DrawingStreets = false;
  FindChild<QPushButton>(Dms(), "cmdZoom")->click();
  EXPECT_TRUE(form->Maps().ZoomMode);
  FindChild<QPushButton>(Dms(), "cmdExit")->click();
  EXPECT_TRUE(form->Maps().StopDrawing);
  EXPECT_FALSE(form->Maps().ZoomMode);
  EXPECT_FALSE(Dms()->isVisible());
}

// The number of pages pdftotext finds in a PDF (each ends in a form feed); -1 when it cannot run.
int PdfPages(const std::string& pdf) {
  // The quotes keep a path with spaces in one piece, and - sends the text to standard output.
  // Errors are dropped, so a missing tool shows only in the exit status.
  const std::string cmd = "pdftotext '" + pdf + "' - 2>/dev/null";
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return -1;
  std::string out;
  char buf[4096];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
  // The shell gives a non-zero status when the tool is missing or fails, and that becomes -1
  // rather than a count of 0 pages.
  if (::pclose(p) != 0) return -1;
  return static_cast<int>(std::count(out.begin(), out.end(), '\f'));
}

TEST_F(FrmDMSTest, PrintAsksAboutThePanelLabelsAndPrintsTheWindowIntoAPdf) {
  Trigger("mnuDisplayMktShr");
  ASSERT_TRUE(Dms()->isVisible());
  Type("txtFacSec", QString::fromStdString(MapKeyText(s.model.Facilities[1].MapKey)));
  std::vector<std::string> panel;
  for (int i = 7; i <= 10; ++i) panel.push_back(Label(i));
  ASSERT_FALSE(panel[0].empty());
  auto print = [&] { FindChild<QPushButton>(Dms(), "cmdPrint")->click(); };
  const std::string question = "Do you want to blank out curve through IPA rank?";

  // Cancel in the question prints nothing and leaves the labels.
  ui.Answer(Answer::Cancel);
  print();
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text, question);
  EXPECT_EQ(ui.boxes[0].title, "Some users do not want the curve, etc. to print out");
  EXPECT_EQ(ui.boxes[0].buttons, MsgButtons::YesNoCancel);
  EXPECT_TRUE(ui.printerDialogs.empty());
  EXPECT_EQ(Label(7), panel[0]);

  // Yes: the move mode goes off, each copy is a job of one page, and the window shows the four
  // labels again afterwards.
  FindChild<QPushButton>(Dms(), "cmdMoveMap")->click();
  TempDir dir;
  PrintChoice choice;
  choice.copies = 2;
  choice.outputFile = dir.File("dms.pdf");
  ui.Answer(Answer::Yes).Printer(choice);
  print();
  // Two questions, because the text from the cancelled run above has not been taken yet.
  EXPECT_EQ(ui.TakeTexts(), (std::vector<std::string>{question, question}));
  EXPECT_EQ(ui.printerDialogs.size(), 1u);
  EXPECT_FALSE(Dms()->Display().MoveMapMode);
  EXPECT_EQ(dir.Read("dms.pdf").substr(0, 5), "%PDF-");
  // One page although two copies were asked for: copies are not gathered as pages of one document.
  // The -1 of PdfPages fails here too.
  EXPECT_EQ(PdfPages(choice.outputFile), 1) << "pdftotext is missing: run scripts/install-deps.sh";
  for (int i = 7; i <= 10; ++i) EXPECT_EQ(Label(i), panel[static_cast<size_t>(i - 7)]) << i;

  // A printer that cannot be written gives the window's error form.
  choice.copies = 1;
  choice.outputFile = dir.File("no such folder/dms.pdf");
  ui.Answer(Answer::No).Printer(choice).Answer(Answer::OK);
  print();
  // boxes runs from the start of the test, and TakeTexts does not empty it: the question asked at
  // Cancel, Yes and No makes three, and the error is the fourth, at index 3.
  ASSERT_EQ(ui.boxes.size(), 4u);
  EXPECT_EQ(ui.boxes[3].text.rfind(" FrmDP CmdPrint - Error # 482", 0), 0u);
  EXPECT_EQ(ui.boxes[3].title, "Error");

  // The sector mode asks nothing; a cancelled printer dialog prints nothing and says nothing.
  FindChild<QRadioButton>(Dms(), "optSector")->click();
  // nullopt is a printer dialog the user cancels. It is the third dialog, after those of Yes and
  // No, since the first Cancel never reached one.
  ui.Printer(std::nullopt);
  print();
  EXPECT_EQ(ui.boxes.size(), 4u);
  EXPECT_EQ(ui.printerDialogs.size(), 3u);
  EXPECT_TRUE(ui.AllAnswersUsed());
}

TEST_F(FrmDMSTest, TheDisplaysCutoffIsApartFromTheSystemCutoffOfProjectInfo) {
  // Both boxes are named txtMScut, so each is looked up under its own parent, and the check below
  // makes sure that they are two widgets.
  auto* project = form->Tabs()->widget(kTabProjectInfo)->findChild<QLineEdit*>("txtMScut");
  auto* display = FindChild<QLineEdit>(Dms(), "txtMScut");
  ASSERT_NE(project, nullptr);
  ASSERT_NE(project, display);
  // Sends the focus-out event straight to the box, so its handler runs without the window having
  // to be the active one.
  auto leave = [](QLineEdit* box) {
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(box, &out);
  };
  s.sys.SysSettings.MarketShareCutoff = 5;
  form->SetText(kMainWindow, "txtMScut", "5");
  EXPECT_EQ(project->text(), "5");

  // A cutoff typed in the display is the display's own.
  Trigger("mnuDisplayMktShr");
  ASSERT_TRUE(Dms()->isVisible());
  // The display takes the system cutoff as its starting value; from then on the two go their own
  // ways, as the 3 and the 7 below show.
  EXPECT_EQ(display->text(), "5");
  display->setText("3");
  leave(display);
  EXPECT_EQ(Dms()->Display().DisplayCutoff, 3.0f);
  EXPECT_EQ(s.sys.SysSettings.MarketShareCutoff, 5.0f);
  EXPECT_EQ(project->text(), "5");

  // The Project Info field still sets the system cutoff.
  project->setText("7");
  QTest::keyClick(project, Qt::Key_Return);
  EXPECT_EQ(s.sys.SysSettings.MarketShareCutoff, 7.0f);
  EXPECT_EQ(display->text(), "3");
}

}  // namespace
}  // namespace tavri
