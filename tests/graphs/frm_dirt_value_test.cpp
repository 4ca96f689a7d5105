/*
 * Drives the dirt value chart through its Qt window, with real button clicks and scripted dialog
 * answers. The fixture owns the session and the window; a test queues an answer, runs the facility
 * command to draw the chart, then clicks buttons or sends mouse events to the picture's tool.
 * Results are read from the session's chart, the widgets and the written file. Zooming and label
 * moves need the drawn chart, so the command comes first in those tests.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "base/worker_pool.h"
#include "graphs/dirt_value.h"
#include "graphs/forms/frm_dirt_value.h"
#include "maps/forms/map_picture_widget.h"
#include "session/vocabulary.h"
#include "support/form_driver.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"
#include "support/writer_market.h"

namespace tavri {
namespace {

struct FormFixture {
  Session s;
  ScriptedUi ui;
  WorkerPool pool{1};
  // Turns null by itself if the window is destroyed earlier, so the delete in the destructor
  // cannot reach it twice. The window is given no parent here, so the fixture has to free it.
  QPointer<FrmDirtValue> window;
  int mainShown = 0;

  FormFixture() {
    BuildWriterMarket(s);
    for (size_t sec = 1; sec <= 4; ++sec) s.model.Sectors[sec].Pce = 1.0e6f;
    ui.AnswerAllWith(Answer::OK);
    s.run.Vocabulary = MakeVocabularyWords(1);
    // The callback takes the place of bringing the main window back; counting its calls lets a
    // test see that Exit asked for it once.
    window = new FrmDirtValue(s, ui, [this] { ++mainShown; });
    window->resize(1200, 800);
  }
  ~FormFixture() { delete window.data(); }
  DirtValueContext Ctx() {
    return DirtValueContext{
        s, ui, pool, [this]() -> DirtValueWindow& { return *window; }, [] { return std::vector<std::string>{"*"}; },
        {}};
  }
  QPushButton* Button(const char* name) { return FindChild<QPushButton>(window, name); }
  // The chart drawn: some pixel of the picture is not white.
  bool Drawn() {
    // Looks at one pixel in three each way and stops at the first that is not white. A thin line
    // may fall between sampled rows, but lines running the other way still cross them.
    const QImage& img = window->Picture()->Image();
    for (int y = 0; y < img.height(); y += 3)
      for (int x = 0; x < img.width(); x += 3)
        if (img.pixel(x, y) != qRgb(255, 255, 255)) return true;
    return false;
  }
  // Hands the event straight to the picture's tool in chart units, so a test need not work out
  // pixels. The event argument is a pointer to a method of MapTool, such as Press.
  void Mouse(void (MapTool::*event)(const MapMouse&), double x, double y, Qt::MouseButton b = Qt::LeftButton) {
    MapMouse m;
    m.x = x;
    m.y = y;
    m.button = b;
    (window->Picture()->Tool()->*event)(m);
  }
};

TEST(FrmDirtValue, ButtonsInOrderWithTheirCaptions) {
  FormFixture fx;
  EXPECT_EQ(fx.window->windowTitle(), "Dirt Value");
  const std::pair<const char*, const char*> buttons[] = {{"cmdExit", "Exit"},
                                                         {"cmdRedraw", "Redraw"},
                                                         {"cmdPrint", "Print"},
                                                         {"cmdSave", "Write to bmp file"},
                                                         {"cmdColorChains", "Color Chains"},
                                                         {"cmdMoveLbl", "Move Labels"},
                                                         {"cmdUndo", "Undo Last Move"},
                                                         {"cmdZoom", "Zoom"},
                                                         {"cmdZoomOut", "Zoom Out"}};
  // The window is shown first because Qt settles the places of widgets in a layout by then; the
  // y() values compared below would mean little before.
  fx.window->show();
  int top = -1;
  for (auto [name, caption] : buttons) {
    QPushButton* b = fx.Button(name);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->text().toStdString(), caption);
    EXPECT_GT(b->y(), top) << name;
    top = b->y();
  }
  EXPECT_EQ(FindChild<QLabel>(fx.window, "Label1")->text().toStdString(), kDirtHint);
}

// Takes one window through zoom, print, save and exit in turn. The steps share its state: the
// check for no messages after saving also covers the printing before it.
TEST(FrmDirtValue, FacilityChartZoomsPrintsAndWritesItsPicture) {
  FormFixture fx;
  fx.ui.Input(std::string("*"));
  DirtValueContext c = fx.Ctx();
  GraphDirtValueFac(c);
  ASSERT_TRUE(fx.window->isVisible());
  EXPECT_TRUE(fx.Button("cmdColorChains")->isVisible());
  EXPECT_TRUE(fx.Drawn());
  EXPECT_EQ(fx.window->Picture()->objectName(), "Picture1");

  // Zoom: armed in pink; a band drawn with the mouse sets the axes and disarms.
  QTest::mouseClick(fx.Button("cmdZoom"), Qt::LeftButton);
  EXPECT_TRUE(fx.s.maps.ZoomMode);
  EXPECT_TRUE(fx.Button("cmdZoom")->styleSheet().contains("rgb(255, 210, 210)"));
  // The band runs from the upper left to the lower right. X 6.2 to 8.6 becomes 6 to 10 and Y -0.4
  // to 2.1 becomes -1 to 3.
  fx.Mouse(&MapTool::Press, 6.2, 2.1);
  fx.Mouse(&MapTool::Move, 7, 1);
  fx.Mouse(&MapTool::Release, 8.6, -0.4);
  EXPECT_FALSE(fx.s.maps.ZoomMode);
  EXPECT_EQ(fx.s.dirtValue.AxisMinX, 6);
  EXPECT_EQ(fx.s.dirtValue.AxisMaxX, 10);
  EXPECT_EQ(fx.s.dirtValue.AxisMinY, -1);
  EXPECT_EQ(fx.s.dirtValue.AxisMaxY, 3);
  EXPECT_FALSE(fx.Button("cmdZoom")->styleSheet().contains("rgb(255, 210, 210)"));

  // Print: Cancel in the printer dialog prints nothing and says nothing.
  fx.ui.Printer(std::nullopt);
  QTest::mouseClick(fx.Button("cmdPrint"), Qt::LeftButton);
  EXPECT_EQ(fx.ui.printerDialogs.size(), 1u);
  EXPECT_TRUE(fx.ui.Texts().empty());

  // Write to bmp file: the chart alone, replacing a file of that name without a question.
  TempDir dir;
  dir.Write("chart.bmp", "old");
  fx.ui.File(dir.File("chart.bmp"));
  QTest::mouseClick(fx.Button("cmdSave"), Qt::LeftButton);
  ASSERT_EQ(fx.ui.fileDialogs.size(), 1u);
  EXPECT_FALSE(fx.ui.fileDialogs[0].overwritePrompt);
  EXPECT_EQ(fx.ui.fileDialogs[0].filter, "BMP Files (*.bmp)|*.bmp");
  // The file held other text before, so finding BM, the signature of a bitmap file, at its start
  // shows that it was replaced.
  const std::string bytes = dir.Read("chart.bmp");
  EXPECT_EQ(bytes.substr(0, 2), "BM");
  QImage saved;
  ASSERT_TRUE(saved.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size())));
  // Equal sizes show that the picture alone was written, without the buttons beside it.
  EXPECT_EQ(saved.size(), fx.window->Picture()->Image().size());
  EXPECT_TRUE(fx.ui.Texts().empty());

  // Exit hides the window and brings the main window back.
  QTest::mouseClick(fx.Button("cmdExit"), Qt::LeftButton);
  EXPECT_FALSE(fx.window->isVisible());
  EXPECT_EQ(fx.mainShown, 1);
}

TEST(FrmDirtValue, LabelDragAndUndoThroughTheButtons) {
  FormFixture fx;
  fx.ui.Input(std::string("*"));
  DirtValueContext c = fx.Ctx();
  GraphDirtValueFac(c);
  DirtValueChart& ch = fx.s.dirtValue;
  fx.ui.Answer(Answer::Yes);
  QTest::mouseClick(fx.Button("cmdMoveLbl"), Qt::LeftButton);
  ASSERT_TRUE(ch.MoveLabelsMode);
  const float x1 = ch.LabelX[1], y1 = ch.LabelY[1];
  // The press lands exactly on label 1, and on equal distance the lowest number wins, so label 1
  // is picked wherever the others lie.
  fx.Mouse(&MapTool::Press, x1, y1);
  fx.Mouse(&MapTool::Move, x1 + 0.5, y1 - 0.5);
  // The release decides where the label ends up. The half-way move is not a step of its own, since
  // one Undo goes back to the start.
  fx.Mouse(&MapTool::Release, x1 + 1, y1 - 1);
  EXPECT_FLOAT_EQ(ch.LabelX[1], x1 + 1);
  EXPECT_FLOAT_EQ(ch.LabelY[1], y1 - 1);
  QTest::mouseClick(fx.Button("cmdUndo"), Qt::LeftButton);
  // The old position is compared exactly, because undo has to bring back the stored values and not
  // subtract the move again.
  EXPECT_EQ(ch.LabelX[1], x1);
  EXPECT_EQ(ch.LabelY[1], y1);
  EXPECT_FALSE(ch.MoveLabelsMode);
  QTest::mouseClick(fx.Button("cmdUndo"), Qt::LeftButton);
  EXPECT_EQ(fx.ui.Texts().back(), kNoLabelMove);
}

// A dirt value chart of a model that has changed in place since says so in the title as the window
// comes to the front, until the Graphics command draws it again.
TEST(FrmDirtValue, AChartOfAModelChangedSinceIsMarkedOutOfDate) {
  FormFixture fx;
  fx.ui.Input(std::string("*"));
  DirtValueContext c = fx.Ctx();
  GraphDirtValueFac(c);
  ASSERT_TRUE(fx.window->isVisible());
  auto activate = [&] {
    // Sends the activation by hand, so the test does not depend on the desktop giving the window
    // focus. sendEvent runs the handler before it returns and takes no ownership, so the event can
    // live on the stack.
    QEvent back(QEvent::WindowActivate);
    QApplication::sendEvent(fx.window, &back);
  };
  activate();
  EXPECT_FALSE(fx.window->OutOfDate());
  EXPECT_EQ(fx.window->windowTitle(), "Dirt Value");
  // Changes the model in place without telling the window, which finds out when it is next
  // activated.
  fx.s.model.Header.FacilityCount -= 1;
  activate();
  EXPECT_TRUE(fx.window->OutOfDate());
  EXPECT_EQ(fx.window->windowTitle(), QString("Dirt Value") + kOutOfDateTitle);
  fx.s.model.Header.FacilityCount += 1;
  // The command prompts again on its second run and needs its own answer. No activation follows,
  // so it is the command itself that clears the mark and the title.
  fx.ui.Input(std::string("*"));
  GraphDirtValueFac(c);
  EXPECT_FALSE(fx.window->OutOfDate());
  EXPECT_EQ(fx.window->windowTitle(), "Dirt Value");
}

}  // namespace
}  // namespace tavri
