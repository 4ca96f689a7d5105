/*
 * Runs the real graph form on a small market and checks what a user would meet: captions and key
 * underlines, charts on screen, picture and PDF files, clicks, keys and the title mark for an
 * out-of-date chart. The fixture owns one form, and its context hands that form to the graph
 * commands, so a test calls a command and then looks up the child widgets by object name. Commands
 * fill the window's state and the widgets draw from it, which lets a test change the state
 * directly and compare pixels. Out-of-date tests draw first, change the session next and then
 * activate the window, because the check runs on activation.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QTest>

#include "graphs/chain_graphs.h"
#include "graphs/forms/chart_widget.h"
#include "graphs/forms/frm_graph.h"
#include "graphs/graph_window_commands.h"
#include "session/vocabulary.h"
#include "support/menu_keys.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"
#include "support/writer_market.h"

namespace tavri {
namespace {

// The form works on this session and UI for its whole life, so it is deleted in the destructor
// body, before the members are destroyed. The entry callback captures this, so a copied or moved
// fixture would leave it pointing at the old object.
struct FormFixture {
  Session s;
  ScriptedUi ui;
  std::vector<std::string> entries;
  FrmGraph* window;

  FormFixture() {
    BuildWriterMarket(s);
    ui.AnswerAllWith(Answer::OK);
    s.run.Vocabulary = MakeVocabularyWords(1);
    s.calc.MarketTotals.Potential = 400000;
    s.calc.MarketTotals.Float = 40000;
    window = new FrmGraph(s, ui, [this](const std::string& t) { entries.push_back(t); });
    window->resize(1200, 800);
  }
  ~FormFixture() { delete window; }
  // Commands get the form that already exists instead of loading one, and the chain choice is
  // answered with "*" without a dialog. The context refers to the fixture and must not outlive it.
  GraphContext Ctx() {
    return GraphContext{
        s, ui, [this]() -> GraphWindow& { return *window; }, {}, [] { return std::vector<std::string>{"*"}; }, {}};
  }
};

// Each item underlines the key its table gives it, and no two items of one menu share one.
TEST(FrmGraph, MenusUnderlineTheTablesKeys) {
  FormFixture fx;
  const MenuTable table = [](const std::string& name) -> std::optional<std::string> {
    for (const GraphMenuItem& item : kGraphMenuItems)
      if (item.name == name) return std::string(item.caption);
    // A name outside the table gives nullopt, which differs from an item whose caption is empty.
    return std::nullopt;
  };
  EXPECT_EQ(MnemonicFaults(*fx.window, table), std::vector<std::string>{});
}

TEST(FrmGraph, MenusHaveTheirCaptions) {
  FormFixture fx;
  EXPECT_EQ(fx.window->windowTitle(), "Tavri Professional Graphics Form");
  const std::pair<const char*, const char*> items[] = {{"mnuFPrint", "&Print"},
                                                       {"mnuFSAMeta", "&Metafile"},
                                                       {"mnuFSAJpeg", "&JPeg File"},
                                                       {"mnuFSAPNG", "&PNG File"},
                                                       {"mnuFSABitmap", "&Bitmap"},
                                                       {"mnuFExit", "E&xit"},
                                                       {"mnuEIncLabFnt", "&Increase Label Font Size"},
                                                       {"mnuEDecLabFnt", "&Decrease Label Font Size"},
                                                       {"mnuERotate", "&Rotate Bar Graph"},
                                                       {"mnuEGrphStyle", "Graph &Style"}};
  for (auto [name, caption] : items) {
    auto* a = fx.window->findChild<QAction*>(name);
    // ASSERT stops the test here because the next line would dereference a null pointer.
    ASSERT_NE(a, nullptr) << name;
    EXPECT_EQ(a->text().toStdString(), caption);
  }
  for (auto [name, caption] : {std::pair{"mnuFile", "&File"}, {"mnuFSaveAs", "&SaveAs"}, {"mnuEdit", "&Edit"}}) {
    auto* m = fx.window->findChild<QMenu*>(name);
    ASSERT_NE(m, nullptr) << name;
    EXPECT_EQ(m->title().toStdString(), caption);
  }
  // At load only the growth chart's area is meant to show, and the entry row is hidden.
  EXPECT_FALSE(fx.window->findChild<QLineEdit*>("txtFacil")->isVisibleTo(fx.window));
  EXPECT_EQ(fx.window->findChild<QLabel*>("lblFacil")->text(), "Facility");
}

TEST(FrmGraph, ABarChartShowsAndWritesItsPictures) {
  FormFixture fx;
  GraphContext c = fx.Ctx();
  GraphChainMSbar(c);
  auto* chart = fx.window->findChild<ChartWidget*>("Graph1");
  ASSERT_NE(chart, nullptr);
  // isVisible is true only if the window around the chart is shown too, so this also covers the
  // command's showing of the form.
  EXPECT_TRUE(chart->isVisible());
  EXPECT_FALSE(fx.window->findChild<ChartWidget*>("Graph4")->isVisible());
  EXPECT_GT(chart->width(), 100);

  TempDir dir;
  for (auto [kind, name, format] : {std::tuple{PictureKind::Png, "g.png", "PNG"},
                                    {PictureKind::Bitmap, "g.bmp", "BMP"},
                                    {PictureKind::Jpeg, "g.jpg", "JPG"}}) {
    ASSERT_TRUE(fx.window->WritePicture(1, dir.File(name), kind)) << name;
    // A file that cannot be read gives a null image of size 0 x 0, so the size comparison fails
    // for a missing or broken file as well.
    QImage back(QString::fromStdString(dir.File(name)), format);
    EXPECT_EQ(back.size(), chart->size()) << name;
  }
  ASSERT_TRUE(fx.window->WritePicture(1, dir.File("g.wmf"), PictureKind::Metafile));
  // None of the four bytes is zero, so building a std::string from the literal keeps all of them.
  EXPECT_EQ(dir.Read("g.wmf").substr(0, 4), std::string("\xD7\xCD\xC6\x9A"));
  // The folder "none" was not created in the temporary directory; the write has to report false.
  EXPECT_FALSE(fx.window->WritePicture(1, dir.File("none/g.png"), PictureKind::Png));
}

TEST(FrmGraph, PrintingToAFileWritesAPdf) {
  FormFixture fx;
  GraphContext c = fx.Ctx();
  GraphFVPie(c);
  TempDir dir;
  PrintChoice choice;
  choice.outputFile = dir.File("graph.pdf");
  // The outer list holds pages and the inner one the charts of a page: here two pages, both with
  // chart 1.
  ASSERT_TRUE(fx.window->Print({{PrintedChart{1, true, {}}}, {PrintedChart{1, true, {}}}}, choice));
  EXPECT_EQ(dir.Read("graph.pdf").substr(0, 4), "%PDF");
}

TEST(FrmGraph, ASliceClickPullsItOutAndTheEntryBoxSubmitsOnEnterAndTab) {
  FormFixture fx;
  GraphContext c = fx.Ctx();
  GraphFVPie(c);
  auto* pie = fx.window->findChild<ChartWidget*>("Graph1");
  ASSERT_TRUE(pie->isVisible());
  // There is no QPainter behind this one. It serves the hit test, which has to measure with the
  // same widget as the form does.
  QtChartPainter measure(nullptr, pie);
  // A reference, not a copy, so the click further down can be seen through it.
  const ChartArea& g = fx.window->state.Graph(1);
  // Find a point inside slice 1 and click it.
  std::optional<QPoint> inside;
  for (int x = pie->width() / 2; x < pie->width() && !inside; x += 4) {
    if (PieSliceAt(g, measure, pie->width(), pie->height(), x, pie->height() / 2 - 10) == 1)
      inside = QPoint(x, pie->height() / 2 - 10);
  }
  // An empty result must end the test here, since the click dereferences it.
  ASSERT_TRUE(inside);
  QTest::mouseClick(pie, Qt::LeftButton, {}, *inside);
  EXPECT_TRUE(g.Exploded(1));

  GraphCurve(c);
  auto* box = fx.window->findChild<QLineEdit*>("txtFacil");
  ASSERT_TRUE(box->isVisibleTo(fx.window));
  box->setText("101");
  QTest::keyClick(box, Qt::Key_Return);
  // Return leaves the text in the box, so Tab submits the same "101" a second time and two entries
  // are recorded.
  QTest::keyClick(box, Qt::Key_Tab);
  EXPECT_EQ(fx.entries, (std::vector<std::string>{"101", "101"}));
}

// The chart on screen is the one drawn straight onto the widget, as it was painted before the
// widget kept its picture; it follows a change of the chart and of the size.
TEST(FrmGraph, TheKeptChartShowsWhatADirectPaintShows) {
  FormFixture fx;
  GraphContext c = fx.Ctx();
  GraphFVPie(c);
  auto* pie = fx.window->findChild<ChartWidget*>("Graph1");
  ASSERT_TRUE(pie->isVisible());
  const ChartArea& g = fx.window->state.Graph(1);
  // Draws the current chart at the widget's present size on each call, so it can be used again
  // after the chart or the size has changed. Both pictures are converted to RGB32 because images
  // of different formats do not compare equal.
  auto direct = [&] {
    QPixmap pixmap(pie->size());
    pixmap.fill(Qt::black);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QtChartPainter p(&painter, pie);
    DrawChart(g, p, pie->width(), pie->height());
    // The painter has to let go of the pixmap before its contents are read.
    painter.end();
    return pixmap.toImage().convertToFormat(QImage::Format_RGB32);
  };
  auto shown = [&] { return pie->grab().toImage().convertToFormat(QImage::Format_RGB32); };
  const QImage first = shown();
  EXPECT_EQ(first, direct());
  EXPECT_EQ(shown(), first);  // painted again from the kept picture
  // The state is changed without asking for a redraw; the widget has to notice by itself that its
  // kept picture no longer fits.
  fx.window->state.Graph(1).SetExploded(2, true);
  const QImage exploded = shown();
  // Shows that the pulled-out slice really changes the picture; otherwise the next comparison
  // would prove little.
  EXPECT_NE(exploded, first);
  EXPECT_EQ(exploded, direct());
  pie->resize(pie->width() - 37, pie->height() - 11);
  EXPECT_EQ(shown(), direct());
}

// The graph window comes to the front.
void ComeToFront(QWidget* window) {
  QEvent back(QEvent::ActivationChange);
  QApplication::setActiveWindow(window);
  QApplication::sendEvent(window, &back);
}

// A chart drawn from a model that has changed in place since says so in the title as the window
// comes to the front, until a Graphics command draws it again; an unchanged model marks nothing.
TEST(FrmGraph, AChartOfAModelChangedSinceIsMarkedOutOfDate) {
  FormFixture fx;
  GraphContext c = fx.Ctx();
  GraphFVPie(c);
  const QString title = fx.window->windowTitle();
  auto activate = [&] { ComeToFront(fx.window); };
  activate();
  EXPECT_FALSE(fx.window->OutOfDate());
  EXPECT_EQ(fx.window->windowTitle(), title);
  // Moves a facility in place. Nothing is announced, so the change comes to light at the next
  // activation.
  fx.s.model.Facilities[1].X += 0.5f;
  activate();
  EXPECT_TRUE(fx.window->OutOfDate());
  EXPECT_EQ(fx.window->windowTitle(), title + kOutOfDateTitle);
  activate();  // marked once
  EXPECT_EQ(fx.window->windowTitle(), title + kOutOfDateTitle);
  // Drawing again clears the mark by itself, without another activation.
  GraphFVPie(c);
  EXPECT_FALSE(fx.window->OutOfDate());
  EXPECT_EQ(fx.window->windowTitle(), title);
}

// What puts the calculation out of force with the records where they were marks the chart as well:
// a typed size or draw, a row deleted, the mode switch.
TEST(FrmGraph, AChartOfACalculationPutOutOfForceIsMarkedOutOfDate) {
  struct Case {
    const char* name;
    // A pointer to member lets one loop clear a different flag in each case.
    bool CalcState::*flag;
  };
  const Case cases[] = {{"a typed size", &CalcState::PullCalculated},
                        {"a row deleted", &CalcState::DistancesCalculated},
                        {"the mode switch", &CalcState::MarketCalculated}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // A new fixture for each case keeps a cleared flag from marking the chart of the next one.
    FormFixture fx;
    GraphContext c = fx.Ctx();
    GraphFVPie(c);
    const QString title = fx.window->windowTitle();
    ComeToFront(fx.window);
    // The chart must start out current, or the mark found below could not be put down to the flag.
    ASSERT_FALSE(fx.window->OutOfDate());
    fx.s.calc.*k.flag = false;
    ComeToFront(fx.window);
    EXPECT_TRUE(fx.window->OutOfDate());
    EXPECT_EQ(fx.window->windowTitle(), title + kOutOfDateTitle);
  }
}

}  // namespace
}  // namespace tavri
