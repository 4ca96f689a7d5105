/*
 * Drives the page set-up dialog, the print dialog and the preview as a user would, finding their
 * controls by object name, and checks what reaches the grid, the output state and the printer. The
 * tests share one fixture, whose grid, paper, session and scripted answers are handed to the
 * window manager when it is first asked for. Printing goes to a test printer that records the
 * settings and target of a call and, given a path, writes a real PDF whose text is read back.
 * Closed windows go away through deferred deletion, so a test settles the event queue before it
 * expects a window to be gone.
 */
#include "output/forms/print_windows.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <map>
#include <string>
#include <vector>

#include "base/sheet_pages.h"
#include "output/format_report.h"
#include "output/forms/frm_pagesetup.h"
#include "output/forms/frm_print_dlg.h"
#include "output/forms/frm_spread_preview.h"
#include "output/output_state.h"
#include "output/toolbar_pictures.h"
#include "reports/report_context.h"
#include "session/session.h"
#include "support/form_driver.h"
#include "support/pdf_text.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"
#include "ui/qt_text_measure.h"
#include "ui/sheet_printer.h"

namespace tavri {
namespace {

// Prints into a PDF file as the program prints, or records the settings only.
struct TestPrinter : ReportPrinter {
  // The call is recorded before the failure is decided, so a refused print also adds an entry to
  // both lists. A test that fails once and then succeeds finds the successful print at index 1.
  bool PrintSheet(const Sheet& sheet, const PrintChoice& target) override {
    settings.push_back(sheet.Print());
    targets.push_back(target);
    if (fail) return false;
    if (pdf.empty()) return true;
    // The file name goes into a copy, so the recorded target stays as the caller passed it.
    PrintChoice file = target;
    file.outputFile = pdf;
    // The namespace is spelled out because the member of the same name would hide the free
    // function. The fixed date makes a printed date field predictable: 12/17/2026.
    return tavri::PrintSheet(sheet, file, Date{2026, 12, 17});
  }
  bool PrintWindowPicture(const PrintChoice&) override { return false; }
  // Entry i here and entry i of targets belong to the same print. The settings are copies, so they
  // keep the range used for that print even though the grid's own range is different.
  std::vector<PrintSettings> settings;
  std::vector<PrintChoice> targets;
  // While this is empty, PrintSheet records the call and reports success without writing a file.
  std::string pdf;
  bool fail = false;
};

// Holds everything the windows work on. A test sets up the grid and output state, opens a window
// through Windows(), then reads the same members to see what changed.
struct PrintWindowsTest : ::testing::Test {
  PrintWindowsTest() {
    // The pictures are written to the folder that the session names as the program folder, so the
    // preview's icons can be compared with the files in dir.
    WriteToolbarPictures(dir.path());
    s.env.programFolder = dir.path();
    s.env.today = FixedClock(Date{2026, 12, 17});
    grid.SetTextMeasure(&measure);
    SetUpFormatGrid(grid);
  }
  // The body runs before the members are destroyed, so the windows and their pending deletions are
  // finished while the grid, printer and session they were given still exist.
  ~PrintWindowsTest() override {
    delete windows;
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // Makes the manager on the first call and returns the same one afterwards. The callbacks capture
  // the fixture and read its members when called, so a change to header or printerInstalled counts
  // even after the manager exists.
  PrintWindows& Windows() {
    if (!windows) {
      windows =
          new PrintWindows(PrintWindowsHost{s, ui, output, grid, paper, [this]() -> ReportPrinter* { return &printer; },
                                            [this](QWidget*) {
                                              // Takes the place of the header and footer editor:
                                              // it counts the call and writes the prepared header
                                              // straight into the grid, without waiting for the
                                              // page set-up's OK.
                                              ++headerFooterShown;
                                              grid.Print().header = header;
                                            },
                                            [this] { ++prepared; }, [this] { return printerInstalled; }},
                           &owner);
    }
    return *windows;
  }
  // Lines that fill the given number of pages at the grid's settings.
  void Rows(int pages) {
    // Adds one line at a time until the grid reaches one page too many, then takes the last line
    // back. Rows(5) therefore stops at the line that opens page 6 and leaves page 5 full. Pages
    // are counted at the settings in force now, so set margins, header and footer before calling.
    std::vector<std::string> lines;
    do {
      lines.push_back("line " + std::to_string(lines.size() + 1));
      SetReportRows(grid, lines);
    } while (SheetPages(grid).pageCount() < pages + 1);
    lines.pop_back();
    SetReportRows(grid, lines);
    // A failed ASSERT leaves only this helper, not the test that called it. The macro also needs
    // the function to return void.
    ASSERT_EQ(SheetPages(grid).pageCount(), pages);
  }
  void Settle() {
    QApplication::processEvents();
    // Processing events outside a running event loop does not carry out deferred deletions, so
    // they are sent explicitly. Without this, a closed window would still be found by the checks
    // that follow.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  template <class T>
  T* Get(QWidget* w, const char* name) {
    return FindChild<T>(w, name);
  }

  TempDir dir;
  Session s;
  ScriptedUi ui;
  OutputState output;
  QtTextMeasure measure;
  Sheet grid;
  PaperSize paper;
  TestPrinter printer;
  HeaderFooter header;
  QWidget owner;
  // Null until Windows() is first called; the destructor deletes it, and deleting null does
  // nothing.
  PrintWindows* windows = nullptr;
  int headerFooterShown = 0;
  int prepared = 0;
  bool printerInstalled = true;
};

TEST_F(PrintWindowsTest, PageSetupShowsTheGridsSettingsAndOkSetsThemInTwips) {
  grid.Print().orientation = PrintOrientation::Landscape;
  // Margins are stored in twips, 1440 to the inch, and shown in inches with two decimals: 1440
  // shows as "1.00", and 720 as "0.50".
  grid.Print().marginLeft = 1440;
  output.PreviewZoomIndex = 3;
  Windows().ShowPageSetup(nullptr, false);
  FrmPagesetup* d = Windows().PageSetup();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->windowTitle().toStdString(), "Setup");
  EXPECT_TRUE(Get<QRadioButton>(d, "porientation_1")->isChecked());
  EXPECT_EQ(Get<QLineEdit>(d, "pagemargin_0")->text().toStdString(), "1.00");
  EXPECT_EQ(Get<QLineEdit>(d, "pagemargin_1")->text().toStdString(), "0.50");
  auto* zoom = Get<QComboBox>(d, "Combo1");
  ASSERT_EQ(zoom->count(), 14);
  EXPECT_EQ(zoom->itemText(0).toStdString(), "200%");
  EXPECT_EQ(zoom->itemText(13).toStdString(), "Six Pages");
  // The box stands on Three Pages, entry 11, although index 3 was stored. The OK below stores 11
  // without the test touching the box.
  EXPECT_EQ(zoom->currentText().toStdString(), "Three Pages");

  // The boxes are numbered left, right, top, bottom. In twips these texts become 0.50 x 1440 = 720
  // twice, 1.00 x 1440 = 1440 and 0.75 x 1440 = 1080.
  const char* texts[] = {"0.50", "0.50", "1.00", "0.75"};
  for (int i = 0; i < 4; ++i) Get<QLineEdit>(d, QString("pagemargin_%1").arg(i).toUtf8())->setText(texts[i]);
  Get<QRadioButton>(d, "porientation_0")->setChecked(true);
  Get<QPushButton>(d, "Command2_0")->click();
  Settle();
  EXPECT_EQ(Windows().PageSetup(), nullptr);
  const PrintSettings& p = grid.Print();
  EXPECT_EQ(p.marginLeft, 720);
  EXPECT_EQ(p.marginRight, 720);
  EXPECT_EQ(p.marginTop, 1440);
  EXPECT_EQ(p.marginBottom, 1080);
  EXPECT_EQ(p.orientation, PrintOrientation::Portrait);
  EXPECT_EQ(output.PreviewZoomIndex, 11);

  // Cancel changes nothing; the header and footer editor takes effect at once all the same.
  HeaderFooterLine line;
  line.center = {HeaderFooterRun::Text("Riverton")};
  header.lines = {line};
  Windows().ShowPageSetup(nullptr, false);
  d = Windows().PageSetup();
  // Stored, this would be 2880 twips; the left margin must still be 720 after Cancel, while the
  // header written by the editor stays.
  Get<QLineEdit>(d, "pagemargin_0")->setText("2.00");
  Get<QPushButton>(d, "Command1")->click();
  Get<QPushButton>(d, "Command2_1")->click();
  Settle();
  EXPECT_EQ(Windows().PageSetup(), nullptr);
  EXPECT_EQ(grid.Print().marginLeft, 720);
  EXPECT_EQ(headerFooterShown, 1);
  EXPECT_EQ(grid.Print().header, header);
}

TEST_F(PrintWindowsTest, PrintDialogChecksRangesAndPageBoxes) {
  Rows(5);
  grid.Print().gridLines = true;
  grid.Print().color = false;
  Windows().ShowPrintDialog();
  FrmPrintDlg* d = Windows().PrintDialog();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->windowTitle().toStdString(), "Print");
  EXPECT_FALSE(d->isModal());
  // Box 2 is the grid lines, set on above. Box 5 is colour, checked although the grid has it off.
  // Box 6 is shadows, ticked further down.
  const bool checked[] = {false, false, true, false, false, true, false};
  for (int i = 0; i < 7; ++i)
    EXPECT_EQ(Get<QCheckBox>(d, QString("Check1_%1").arg(i).toUtf8())->isChecked(), checked[i]) << i;
  EXPECT_TRUE(Get<QRadioButton>(d, "Option1_0")->isChecked());
  auto* from = Get<QLineEdit>(d, "Text1_0");
  auto* to = Get<QLineEdit>(d, "Text1_1");
  EXPECT_FALSE(from->isEnabled());
  EXPECT_EQ(from->text().toStdString(), "1");
  Get<QRadioButton>(d, "Option1_3")->click();
  EXPECT_TRUE(from->isEnabled());
  EXPECT_TRUE(to->isEnabled());
  // A key that leaves no page number there puts "1" back.
  from->setText("2x");
  // setText sends no key event, so the test sends the release that triggers the check itself.
  // sendEvent does not take ownership, which lets the same event serve twice.
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, "x");
  QApplication::sendEvent(from, &release);
  EXPECT_EQ(from->text().toStdString(), "1");
  from->setText("2");
  QApplication::sendEvent(from, &release);
  EXPECT_EQ(from->text().toStdString(), "2");
  to->setText("3");
  Get<QCheckBox>(d, "Check1_6")->setChecked(true);

  // A failed print says so and leaves the dialog open.
  printer.fail = true;
  ui.Answer(Answer::OK);
  Get<QPushButton>(d, "Command2")->click();
  Settle();
  EXPECT_EQ(ui.TakeTexts(),
            std::vector<std::string>{" frmPrintDlg PrintSpread - Error # 482 was generated by Tavri\rPrinter error"});
  ASSERT_NE(Windows().PrintDialog(), nullptr);
  printer.fail = false;
  Get<QPushButton>(d, "Command2")->click();
  Settle();
  EXPECT_EQ(Windows().PrintDialog(), nullptr);
  // Two entries, because the failed attempt was recorded as well; index 1 is the retry.
  ASSERT_EQ(printer.settings.size(), 2u);
  EXPECT_EQ(printer.settings[1].range, PrintRange::Pages);
  EXPECT_EQ(printer.settings[1].firstPage, 2);
  EXPECT_EQ(printer.settings[1].lastPage, 3);
  EXPECT_TRUE(printer.settings[1].shadows);
  // 15840 twips is 11 inches, the height of the paper before another one is picked below.
  EXPECT_EQ(printer.targets[1].paperHeight, 15840);
  // The page range belongs to that one print: the recorded settings have pages 2 to 3, while the
  // grid still has all pages.
  EXPECT_EQ(grid.Print().range, PrintRange::All);

  // The next dialog shows the grid lines and shadows again; colour is checked every time.
  Windows().ShowPrintDialog();
  d = Windows().PrintDialog();
  EXPECT_TRUE(Get<QCheckBox>(d, "Check1_2")->isChecked());
  EXPECT_TRUE(Get<QCheckBox>(d, "Check1_6")->isChecked());
  EXPECT_TRUE(Get<QCheckBox>(d, "Check1_5")->isChecked());
  // Setup opens the page set-up modeless; Printer Setup chooses the printer and the paper.
  Get<QPushButton>(d, "Command1")->click();
  ASSERT_NE(Windows().PageSetup(), nullptr);
  EXPECT_FALSE(Windows().PageSetup()->isModal());
  PrintChoice a4;
  a4.printerName = "Office";
  a4.paperWidth = 11906;
  a4.paperHeight = 16838;
  ui.Printer(a4);
  Get<QPushButton>(d, "Command4")->click();
  EXPECT_EQ(paper.height, 16838);
  EXPECT_EQ(s.paper, (PaperSize{11906, 16838})) << "the paper picked is every later print's";
  Get<QPushButton>(d, "Command3")->click();
  Settle();
  EXPECT_EQ(Windows().PrintDialog(), nullptr);
  // Command3 closes the dialog without printing, so the count stays at the two earlier attempts.
  EXPECT_EQ(printer.settings.size(), 2u);
}

TEST_F(PrintWindowsTest, PreviewOfOnePageShowsBothButtonsDisabled) {
  SetReportRows(grid, {"Market Totals", "  Sales  1,234"});
  Windows().ShowPreview();
  FrmSpreadPreview* w = Windows().Preview();
  ASSERT_NE(w, nullptr);
  Settle();
  EXPECT_EQ(w->windowTitle().toStdString(), "Tavri Print Preview");
  EXPECT_EQ(Get<QLabel>(w, "lblPageCount")->text().toStdString(), "Page 1 of 1");
  EXPECT_EQ(Get<QLabel>(w, "lblPageCount")->toolTip().toStdString(), "Page 1 of 1");
  const QImage rightDis(QString::fromStdString(dir.File("RIGHTDIS.BMP")));
  const QImage leftDis(QString::fromStdString(dir.File("LEFTDIS.BMP")));
  ASSERT_FALSE(rightDis.isNull());
  for (auto [name, picture] : {std::pair{"btnNext", &rightDis}, std::pair{"btnPrevious", &leftDis}}) {
    auto* b = Get<QToolButton>(w, name);
    EXPECT_FALSE(b->isEnabled()) << name;
    EXPECT_TRUE(b->toolTip().isEmpty()) << name;
    // The icon is asked for its disabled look, the one a user sees here. Both images are brought
    // to one format first, since images of different formats do not compare equal.
    const QImage shown = b->icon().pixmap(16, 16, QIcon::Disabled).toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown, picture->convertToFormat(QImage::Format_RGB32)) << name;
  }
  auto* zoom = Get<QToolButton>(w, "btnZoom");
  EXPECT_TRUE(zoom->isEnabled());
  EXPECT_EQ(zoom->toolTip().toStdString(), "Zoom");
  EXPECT_EQ(zoom->text().toStdString(), "&Zoom");
  // PreviewZoomIndex 0 at program start: 200 %.
  EXPECT_EQ(w->Preview()->View(), PreviewView::Percentage);
  EXPECT_EQ(w->Preview()->Percent(), 200);
  Get<QToolButton>(w, "btnClose")->click();
  Settle();
  EXPECT_EQ(Windows().Preview(), nullptr);
}

TEST_F(PrintWindowsTest, PreviewStepsByThePagesOnScreenAndFollowsTheGrid) {
  Rows(5);
  output.PreviewZoomIndex = 10;  // Two Pages
  Windows().ShowPreview();
  FrmSpreadPreview* w = Windows().Preview();
  ASSERT_NE(w, nullptr);
  auto* next = Get<QToolButton>(w, "btnNext");
  auto* previous = Get<QToolButton>(w, "btnPrevious");
  auto* text = Get<QLabel>(w, "lblPageCount");
  EXPECT_TRUE(next->isEnabled());
  EXPECT_EQ(w->Preview()->PageRects().size(), 2u);
  // With two pages on screen a step is two pages, so one click goes from page 1 to page 3 and
  // Previous comes back to page 1.
  next->click();
  EXPECT_EQ(text->text().toStdString(), "Page 3 of 5");
  EXPECT_FALSE(next->isEnabled());
  EXPECT_TRUE(previous->isEnabled());
  EXPECT_EQ(previous->toolTip().toStdString(), "Previous");
  previous->click();
  EXPECT_EQ(text->text().toStdString(), "Page 1 of 5");
  EXPECT_FALSE(previous->isEnabled());

  // Each zoom choice: its view, its pages on screen, a percentage at its size.
  const QSizeF full = w->Preview()->PageSizeAt100();
  for (int i = 0; i < 14; ++i) {
    SetPreviewZoom(*w->Preview(), i);
    EXPECT_EQ(w->Preview()->View(), kPreviewZooms[static_cast<size_t>(i)].view) << i;
    // There can be no more pages on screen than the report has: Six Pages shows five here.
    EXPECT_EQ(static_cast<int>(w->Preview()->PageRects().size()), std::min(5, PagesOnScreen(i))) << i;
    if (kPreviewZooms[static_cast<size_t>(i)].view == PreviewView::Percentage) {
      EXPECT_NEAR(w->Preview()->PageRects()[0].width(),
                  full.width() * kPreviewZooms[static_cast<size_t>(i)].percent / 100, 0.5)
          << i;
    }
  }
  // Zoom toggles one page at 100 % and back.
  SetPreviewZoom(*w->Preview(), 13);
  Get<QToolButton>(w, "btnZoom")->click();
  ASSERT_EQ(w->Preview()->PageRects().size(), 1u);
  EXPECT_NEAR(w->Preview()->PageRects()[0].width(), full.width(), 0.5);
  Get<QToolButton>(w, "btnZoom")->click();
  // From Six Pages the first click leaves one page at full size, and the second brings the five
  // pages back.
  EXPECT_EQ(w->Preview()->PageRects().size(), 5u);

  // Activation shows the grid as it is now.
  std::vector<std::string> rows = ReportRows(grid);
  rows.insert(rows.end(), rows.begin(), rows.end());
  SetReportRows(grid, rows);
  QEvent activate(QEvent::WindowActivate);
  // The event is sent directly, so the check does not depend on the window system really
  // activating the window.
  QApplication::sendEvent(w, &activate);
  EXPECT_EQ(text->text().toStdString(), "Page 1 of " + std::to_string(SheetPages(grid).pageCount()));
  EXPECT_GT(prepared, 0);

  // The page set-up confirmed over the preview sets its zoom and margins at once.
  Windows().ShowPageSetup(w, false);
  FrmPagesetup* d = Windows().PageSetup();
  Get<QComboBox>(d, "Combo1")->setCurrentIndex(11);
  // A top margin of 3 inches leaves less room for rows, so the expected page count is taken from
  // the grid again after OK.
  Get<QLineEdit>(d, "pagemargin_2")->setText("3.00");
  Get<QPushButton>(d, "Command2_0")->click();
  EXPECT_EQ(w->Preview()->PagesOnScreen(), 3);
  EXPECT_EQ(text->text().toStdString(), "Page 1 of " + std::to_string(SheetPages(grid).pageCount()));

  // Print from the preview: the print dialog, and a print closes both.
  Get<QToolButton>(w, "btnPrint")->click();
  ASSERT_NE(Windows().PrintDialog(), nullptr);
  Get<QPushButton>(Windows().PrintDialog(), "Command2")->click();
  Settle();
  EXPECT_EQ(Windows().Preview(), nullptr);
  EXPECT_EQ(Windows().PrintDialog(), nullptr);
  EXPECT_EQ(printer.settings.size(), 1u);
}

// The preview by keys alone: the first button that can be pressed has the focus, Tab walks the
// buttons past a disabled one, Enter presses the focused one, Page Down and Page Up turn the pages
// wherever the focus is, each button's letter presses it with Alt or without, and Escape closes.
TEST_F(PrintWindowsTest, PreviewIsWorkedByKeysAlone) {
  Rows(5);
  output.PreviewZoomIndex = 3;  // 75 %, one page on screen
  Windows().ShowPreview();
  FrmSpreadPreview* w = Windows().Preview();
  ASSERT_NE(w, nullptr);
  w->show();
  w->activateWindow();
  // Keys go to the focus widget, and there is none to rely on until the window is active, so the
  // test waits for that first.
  ASSERT_TRUE(QTest::qWaitForWindowActive(w));
  auto* text = Get<QLabel>(w, "lblPageCount");
  auto* next = Get<QToolButton>(w, "btnNext");
  auto* zoom = Get<QToolButton>(w, "btnZoom");
  EXPECT_EQ(QApplication::focusWidget(), next);
  for (const char* name : {"btnNext", "btnPrevious", "btnZoom", "btnPrint", "btnSetup", "btnClose"})
    EXPECT_EQ(Get<QToolButton>(w, name)->focusPolicy(), Qt::StrongFocus) << name;

  // Previous is disabled on page 1: Tab goes from Next to Zoom, and Enter there zooms.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), zoom);
  const double before = w->Preview()->PageRects()[0].width();
  QTest::keyClick(zoom, Qt::Key_Return);
  EXPECT_NE(w->Preview()->PageRects()[0].width(), before) << "Enter pressed Zoom";
  QTest::keyClick(zoom, Qt::Key_Return);
  EXPECT_NEAR(w->Preview()->PageRects()[0].width(), before, 0.5);

  struct Step {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* page;
  };
  // The steps form one chain: each starts on the page where the one before it ended, beginning at
  // page 1. Adding or moving a step changes the pages expected after it.
  const Step steps[] = {
      {"PageDown", Qt::Key_PageDown, Qt::NoModifier, "Page 2 of 5"},
      {"PageDownAgain", Qt::Key_PageDown, Qt::NoModifier, "Page 3 of 5"},
      {"PageUp", Qt::Key_PageUp, Qt::NoModifier, "Page 2 of 5"},
      {"LetterN", Qt::Key_N, Qt::NoModifier, "Page 3 of 5"},
      {"AltN", Qt::Key_N, Qt::AltModifier, "Page 4 of 5"},
      {"LetterP", Qt::Key_P, Qt::NoModifier, "Page 3 of 5"},
      {"AltP", Qt::Key_P, Qt::AltModifier, "Page 2 of 5"},
      {"PageUpToTheFirst", Qt::Key_PageUp, Qt::NoModifier, "Page 1 of 5"},
      {"PageUpOnTheFirstDoesNothing", Qt::Key_PageUp, Qt::NoModifier, "Page 1 of 5"},
  };
  for (const Step& step : steps) {
    // The focus widget is looked up for each key, because the focus may move between steps.
    QTest::keyClick(QApplication::focusWidget(), step.key, step.modifiers);
    // Qt presses a button by its Alt key a moment later, as it shows the button pressed.
    if (step.modifiers & Qt::AltModifier) QTest::qWait(300);
    EXPECT_EQ(text->text().toStdString(), step.page) << step.name;
  }
  // Page Down from the pages themselves, after a click there.
  w->Preview()->setFocus(Qt::MouseFocusReason);
  QTest::keyClick(w->Preview(), Qt::Key_PageDown);
  EXPECT_EQ(text->text().toStdString(), "Page 2 of 5");

  // The letter of Print opens the print dialog; Escape closes the preview.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_R);
  ASSERT_NE(Windows().PrintDialog(), nullptr);
  Windows().PrintDialog()->close();
  Settle();
  // The print dialog was a window of its own, so the preview must be active again before Escape is
  // sent to the focus widget.
  w->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  Settle();
  EXPECT_EQ(Windows().Preview(), nullptr);
}

// Every button shows its access key underlined, and no two share one.
TEST_F(PrintWindowsTest, PreviewButtonsHaveKeysOfTheirOwn) {
  SetReportRows(grid, {"one"});
  Windows().ShowPreview();
  std::map<std::string, std::string> owners;
  for (const char* name : {"btnNext", "btnPrevious", "btnZoom", "btnPrint", "btnSetup", "btnClose"}) {
    // The key comes from the letter after the ampersand in the button's text: "&Zoom" gives Alt+Z.
    // A text without one gives an empty sequence.
    const QKeySequence key = QKeySequence::mnemonic(Get<QToolButton>(Windows().Preview(), name)->text());
    ASSERT_FALSE(key.isEmpty()) << name;
    // When the key is already taken, emplace adds nothing and returns the existing entry, so the
    // message can name the button that had it first.
    const auto [it, added] = owners.emplace(key.toString().toStdString(), name);
    EXPECT_TRUE(added) << name << " has the key of " << it->second;
  }
}

TEST_F(PrintWindowsTest, ToolbarShowsABuiltInPictureForAMissingFile) {
  TempDir empty;
  // The folder is switched before the preview is opened. It holds no picture files, while those
  // written by the fixture stay in dir.
  s.env.programFolder = empty.path();
  SetReportRows(grid, {"one"});
  Windows().ShowPreview();
  for (const char* name : {"btnNext", "btnPrevious", "btnZoom", "btnPrint", "btnSetup", "btnClose"})
    EXPECT_FALSE(Get<QToolButton>(Windows().Preview(), name)->icon().isNull()) << name;
}

// The page set-up, the preview and the printout paginate the grid alike: page breaks, landscape
// and a header of two lines.
TEST_F(PrintWindowsTest, PreviewAndPrintoutAgreeOnPageTops) {
  std::vector<std::string> lines;
  for (int i = 1; i <= 120; ++i) lines.push_back("row " + std::to_string(i) + " of the report");
  SetReportRows(grid, lines);
  grid.SetPageBreakBefore(10, true);
  grid.SetPageBreakBefore(50, true);
  HeaderFooterLine first;
  first.center = {HeaderFooterRun::Text("Riverton market")};
  HeaderFooterLine second;
  second.left = {HeaderFooterRun::Text("Sales report")};
  second.right = {HeaderFooterRun::Text("Page "), HeaderFooterRun::PageNumber()};
  grid.Print().header.lines = {first, second};
  grid.Print().orientation = PrintOrientation::Landscape;

  // Built after the breaks, header and orientation are set, as these decide the pages it is
  // compared on.
  const SheetPages pages(grid, paper);
  std::vector<int> tops{1};
  // The first page top, row 1, is put in by hand; the loop then collects the following ones until
  // no positive row comes back. The two set breaks give 1, 10 and 50, and the remaining rows must
  // overflow at least once more to reach four tops.
  for (int r = pages.nextPageTop(1); r > 0; r = pages.nextPageTop(r)) tops.push_back(r);
  ASSERT_GE(tops.size(), 4u);
  EXPECT_EQ(tops[1], 10);
  EXPECT_EQ(tops[2], 50);
  EXPECT_EQ(static_cast<int>(tops.size()), pages.pageCount());

  Windows().ShowPreview();
  EXPECT_EQ(Windows().Preview()->Pager().pageCount, pages.pageCount());
  EXPECT_GT(Windows().Preview()->Preview()->PageSizeAt100().width(),
            Windows().Preview()->Preview()->PageSizeAt100().height());

  printer.pdf = dir.File("all.pdf");
  Windows().Print(PrintDlgOnLoad(grid.Print()));
  const std::string text = PdfText(printer.pdf);
  // The checks above have already run by now; without the text tool just the comparison with the
  // printout is skipped.
  if (text.empty()) GTEST_SKIP() << "pdftotext is not installed";
  std::vector<std::string> printed;
  size_t start = 0;
  // A form feed ends each page in the extracted text, so the pieces before the form feeds are the
  // pages, and whatever follows the last one is dropped.
  for (size_t ff; (ff = text.find('\f', start)) != std::string::npos; start = ff + 1)
    printed.push_back(text.substr(start, ff - start));
  ASSERT_EQ(printed.size(), tops.size());
  for (size_t p = 0; p < tops.size(); ++p) {
    const std::string& page = printed[p];
    EXPECT_NE(page.find("Riverton market"), std::string::npos) << p;
    EXPECT_NE(page.find("Page " + std::to_string(p + 1)), std::string::npos) << p;
    // The first report line on each printed page is the page top.
    const size_t body = page.find("row ");
    ASSERT_NE(body, std::string::npos) << p;
    // Neither header line contains "row ", so the first match is a report line. Cutting at " of
    // the report" compares the whole number: a page starting at row 10 cannot pass for row 1.
    EXPECT_EQ(page.substr(body, page.find(" of the report", body) - body), "row " + std::to_string(tops[p])) << p;
  }
}

// Without a printer installed Print asks the printer dialog first; a paper picked there is the
// paper of this print and of every later one, the document keeping its own.
TEST_F(PrintWindowsTest, APaperPickedWhereNoPrinterIsInstalledIsThePaperInForce) {
  // The callback given to the windows reads this at the time of printing.
  printerInstalled = false;
  SetReportRows(grid, {"one"});
  PrintChoice a3;
  a3.outputFile = dir.File("a3.pdf");
  a3.paperWidth = 16838;
  a3.paperHeight = 23811;
  ui.Printer(a3);
  ASSERT_TRUE(Windows().Print(PrintDlgOnLoad(grid.Print())));
  // printer.pdf is empty here, so the print is recorded and no file is written, although the
  // choice names one.
  ASSERT_EQ(printer.targets.size(), 1u);
  EXPECT_EQ(printer.targets[0].paperHeight, 23811);
  EXPECT_EQ(s.paper, (PaperSize{16838, 23811}));
  EXPECT_EQ(paper, PaperSize{}) << "the document keeps its paper";
}

TEST_F(PrintWindowsTest, PagesTwoToThreeOfFivePrintToPdf) {
  HeaderFooterLine h;
  h.center = {HeaderFooterRun::Text("Riverton market report")};
  // Header and footer are set before Rows(5), which counts pages at the settings it finds.
  grid.Print().header.lines = {h};
  HeaderFooterLine f;
  f.left = {HeaderFooterRun::Date()};
  f.right = {HeaderFooterRun::Text("Page "), HeaderFooterRun::PageNumber()};
  grid.Print().footer.lines = {f};
  Rows(5);
  printer.pdf = dir.File("pages.pdf");
  PrintDlgValues v = PrintDlgOnLoad(grid.Print());
  v.range = PrintRange::Pages;
  // The page numbers are texts, as the dialog's boxes hold them.
  v.firstPage = "2";
  v.lastPage = "3";
  ASSERT_TRUE(Windows().Print(v));
  EXPECT_EQ(grid.Print().range, PrintRange::All);
  const std::string text = PdfText(printer.pdf);
  if (text.empty()) GTEST_SKIP() << "pdftotext is not installed";
  // One form feed per page: two pages were printed.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), 2);
  const std::string page2 = text.substr(0, text.find('\f'));
  const std::string page3 = text.substr(text.find('\f') + 1);
  for (const std::string* page : {&page2, &page3}) {
    EXPECT_NE(page->find("Riverton market report"), std::string::npos);
    EXPECT_NE(page->find("12/17/2026"), std::string::npos);
  }
  // The printed numbers are those of the whole report: the first sheet out says Page 2, and Page 1
  // appears nowhere.
  EXPECT_NE(page2.find("Page 2"), std::string::npos);
  EXPECT_NE(page3.find("Page 3"), std::string::npos);
  EXPECT_EQ(text.find("Page 1"), std::string::npos);
  EXPECT_EQ(text.find("Page 4"), std::string::npos);
}

}  // namespace
}  // namespace tavri
