/*
 * Drives the crossover window the way a person would and reads back what it shows. The window is
 * opened through the main form's menu command, then fed with text, focus changes and button
 * clicks. Results come from its labels, from counts of exactly coloured pixels in its two
 * pictures, from the session's map state, and from the message texts the fixture's ui records.
 * Answers to message boxes and the print dialog are queued before the step that raises them,
 * because that step runs to its end inside the call.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "base/number_format.h"
#include "base/paths.h"
#include "form1_fixture.h"
#include "maps/crossover_window.h"
#include "maps/forms/map_picture_widget.h"
#include "maps/map_state.h"
#include "mainwindow/forms/frm_dco.h"
#include "sample/sample_market.h"
#include "session/session.h"
#include "support/temp_dir.h"

namespace tavri {
namespace {

// Every test starts from the same sample market, with the record grids filled before grid events
// go on. GridChanged is cleared last, so whatever the loading did to it, no test begins with a
// grid edit pending.
struct FrmDCOTest : Form1Fixture {
  FrmDCOTest() {
    MakeSampleMarket({.facilities = 40, .sectors = 250}, s);
    s.run.ModelLoaded = true;
    LoadRecordGrids();
    s.run.GridEventsOn = true;
    s.run.GridChanged = false;
  }
  FrmDCO* Dco() { return static_cast<FrmDCO*>(form->Window("FrmDCO")); }
  QLineEdit* Box(const char* name) { return FindChild<QLineEdit>(Dco(), name); }
  // setText replaces the whole content at once, so Return is the only key press the box sees. That
  // key is what hands the value over.
  void Type(const char* box, const std::string& text) {
    QLineEdit* edit = Box(box);
    edit->setFocus();
    edit->setText(QString::fromStdString(text));
    PressKey(edit, Qt::Key_Return);
  }
  std::string Label(int i) {
    return FindChild<QLabel>(Dco(), ("Label1_" + std::to_string(i)).c_str())->text().toStdString();
  }
  // The match is exact: qRgb gives an opaque colour, and a pixel that differs in a single channel
  // does not count.
  static int Count(const MapPictureWidget* p, QRgb colour) {
    const QImage& img = p->Image();
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) n += img.pixel(x, y) == colour;
    return n;
  }
  std::string Key(int f) { return MapKeyText(s.model.Facilities[static_cast<size_t>(f)].MapKey); }
};

TEST_F(FrmDCOTest, F5OpensTheWindowWithItsControlsAndTheOverview) {
  // The cutoff must be in the settings before the window opens, since the opening fills txtMScut
  // from it.
  s.sys.SysSettings.MarketShareCutoff = 5;
  Trigger("mnuDisplayCross");
  ASSERT_TRUE(Dco()->isVisible());
  EXPECT_TRUE(ui.Texts().empty());
  const std::pair<const char*, const char*> captions[] = {{"cmdZoom", "Zoom"},
                                                          {"cmdFullScrn", "FullScreen"},
                                                          {"cmdShowSisBar", "Show Sis Bar"},
                                                          {"cmdPrint", "Print"},
                                                          {"cmdExit", "EXIT"}};
  for (const auto& [name, caption] : captions) {
    auto* b = FindChild<QPushButton>(Dco(), name);
    ASSERT_NE(b, nullptr) << name;
    EXPECT_EQ(b->text().toStdString(), caption) << name;
  }
  EXPECT_EQ(FindChild<QLabel>(Dco(), "lblFac_1")->text(), "Facility");
  EXPECT_EQ(FindChild<QLabel>(Dco(), "lblMS")->text(), "MS Cutoff");
  EXPECT_EQ(Box("txtMScut")->text(), "5");
  // A widget can hold the focus only in an active window, so the check gives way where the
  // platform activates none.
  EXPECT_TRUE(Box("txtFac_0")->hasFocus() || !QApplication::activeWindow());
  // The map is square; the overview half its side touches it and both end on one line.
  MapPictureWidget* p1 = Dco()->Picture1();
  MapPictureWidget* p2 = Dco()->Picture2();
  EXPECT_EQ(p1->width(), p1->height());
  // The halving is an integer division, so an odd width such as 501 gives 250; two pixels of
  // tolerance absorb the rounding.
  EXPECT_NEAR(p2->width(), p1->width() / 2, 2);
  EXPECT_EQ(p2->x(), p1->width());
  EXPECT_NEAR(p2->geometry().bottom(), p1->geometry().bottom(), 2);
  // As long as no pair is chosen, this green shows on the overview and not on the large map.
  EXPECT_GT(Count(p2, qRgb(0, 128, 0)), 100);
  EXPECT_EQ(Count(p1, qRgb(0, 128, 0)), 0);
  EXPECT_TRUE(s.maps.Flags.SisBarsOn);
}

TEST_F(FrmDCOTest, APairIsDrawnWithItsLabelsAndPrintsToAFile) {
  Trigger("mnuDisplayCross");
  ASSERT_TRUE(Dco()->isVisible());
  // One facility alone must not draw the pair: the grey count stays 0 until the second box is
  // entered.
  Type("txtFac_0", Key(1));
  EXPECT_EQ(Count(Dco()->Picture1(), qRgb(200, 200, 200)), 0);
  Type("txtFac_1", Key(2));
  EXPECT_TRUE(ui.Texts().empty());
  EXPECT_EQ(Label(0), "Facility " + Key(1));
  EXPECT_EQ(Label(7), "Facility " + Key(2));
  // Only the caption is compared, seven characters and four spaces of padding; the figure after it
  // is left open.
  EXPECT_EQ(Label(5).substr(0, 11), "T A Vol    ");
  EXPECT_EQ(Box("txtFac_0")->text(), "");
  EXPECT_GT(Count(Dco()->Picture1(), qRgb(200, 200, 200)), 10);
  EXPECT_GT(Count(Dco()->Picture1(), qRgb(0, 0, 255)), 10);
  // XOR with white inverts each channel, so a pen of (0, 128, 255) leaves (255, 127, 0). The sum
  // accepts that, its neighbour with 128, or the pen colour itself.
  EXPECT_GT(Count(Dco()->Picture2(), qRgb(255, 127, 0)) + Count(Dco()->Picture2(), qRgb(255, 128, 0)) +
                Count(Dco()->Picture2(), qRgb(0, 128, 255)),
            0);  // the outline in XOR over the white overview

  // Zoom arms with its face; Print redraws in the view and writes the window.
  Dco()->Button("cmdZoom")->click();
  EXPECT_EQ(Dco()->Button("cmdZoom")->palette().color(QPalette::Button), QColor(255, 210, 210));
  TempDir dir;
  PrintChoice choice;
  choice.outputFile = dir.path() + "/crossover.pdf";
  ui.Printer(choice);
  Dco()->Button("cmdPrint")->click();
  EXPECT_TRUE(ui.Texts().empty());
  EXPECT_GT(ReadWholeFile(choice.outputFile).size(), 1000u);
  // Printing redraws the window but must leave the zoom armed.
  EXPECT_TRUE(s.maps.ZoomMode);

  // EXIT hides the window; the close box unloads it, and the next opening starts afresh.
  Dco()->Button("cmdExit")->click();
  EXPECT_FALSE(Dco()->isVisible());
  Trigger("mnuDisplayCross");
  ASSERT_TRUE(Dco()->isVisible());
  // The zoom was still armed when EXIT was clicked, so these two checks show that neither it nor
  // the pair outlives the hiding.
  EXPECT_FALSE(s.maps.ZoomMode);
  EXPECT_FALSE(Dco()->Crossover().HasPair());
  Dco()->close();
  EXPECT_FALSE(Dco()->isVisible());
}

TEST_F(FrmDCOTest, BoxesValidateWhenLeftForAnotherControl) {
  s.sys.SysSettings.MarketShareCutoff = 5;
  Trigger("mnuDisplayCross");
  ASSERT_TRUE(Dco()->isVisible());
  // The event goes straight to the box, so the test picks the focus reason and no real focus
  // moves. sendEvent returns after the handler has run, and its effects can be read on the next
  // line.
  auto leave = [](QLineEdit* box, Qt::FocusReason reason) {
    QFocusEvent out(QEvent::FocusOut, reason);
    QApplication::sendEvent(box, &out);
  };
  QLineEdit* cut = Box("txtMScut");
  cut->setText("abc");
  leave(cut, Qt::PopupFocusReason);  // a menu took the focus: nothing yet
  EXPECT_TRUE(ui.Texts().empty());
  ui.Answer(Answer::OK);
  leave(cut, Qt::TabFocusReason);
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{"abc is not a valid market share cutoff"});
  cut->setText("12.5");
  leave(cut, Qt::TabFocusReason);
  // A valid entry changes the cutoff of this window only; the one in the system settings stays at
  // 5.
  EXPECT_FLOAT_EQ(Dco()->Crossover().ShareCutoff, 12.5f);
  EXPECT_FLOAT_EQ(s.sys.SysSettings.MarketShareCutoff, 5);
  QLineEdit* fac = Box("txtFac_1");
  fac->setText("abc");
  ui.Answer(Answer::OK);
  leave(fac, Qt::MouseFocusReason);
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{"abc is not a valid facility id"});
  // A refused facility entry is cleared from its box.
  EXPECT_EQ(fac->text(), "");
}

// The cutoff emptied and refused: going to EXIT puts the cutoff in force back and closes the
// window instead of asking again.
TEST_F(FrmDCOTest, EscapeAndExitLeaveARefusedCutoffForTheOneInForce) {
  s.sys.SysSettings.MarketShareCutoff = 5;
  Trigger("mnuDisplayCross");
  ASSERT_TRUE(Dco()->isVisible());
  QLineEdit* cut = Box("txtMScut");
  const auto leave = [&] {
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(cut, &out);
  };
  cut->setText("");
  ui.Answer(Answer::OK);
  leave();
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{"A blank is not a valid market share cutoff (0.0-99.9)"});

  // Here the focus really moves, unlike with the lambda above: the box must hold it first, or
  // focusing EXIT would send it no FocusOut.
  cut->setFocus();
  cut->setText("");
  QPushButton* exit = FindChild<QPushButton>(Dco(), "cmdExit");
  exit->setFocus(Qt::MouseFocusReason);
  // No answer is queued for this step, as no box may appear.
  EXPECT_TRUE(ui.TakeTexts().empty());
  EXPECT_EQ(cut->text(), "5");
  EXPECT_FLOAT_EQ(Dco()->Crossover().ShareCutoff, 5);
  exit->click();
  EXPECT_FALSE(Dco()->isVisible());
}

TEST_F(FrmDCOTest, WithoutSectorsTheWindowStaysHidden) {
  // The market is calculated by the first opening, so the gate lets the second through.
  Trigger("mnuDisplayCross");
  Dco()->Button("cmdExit")->click();
  ASSERT_FALSE(Dco()->isVisible());
  // Only the count in the header is zeroed; the sector records stay, so the refusal rests on the
  // count.
  s.model.Header.SectorCount = 0;
  ui.Answer(Answer::OK);
  Trigger("mnuDisplayCross");
  EXPECT_FALSE(Dco()->isVisible());
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{kNoCrossoverModelMessage});
}

}  // namespace
}  // namespace tavri
