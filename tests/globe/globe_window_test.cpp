// The globe window over the real web engine: the fixture's page loaded through our loader over
// CesiumJS, what the page asked for read back from the shim's record, and no request to an
// address not ours. Where the engine cannot draw WebGL (no display, no software OpenGL) or
// CesiumJS is not installed, the tests say so and skip.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWheelEvent>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>

#include "globe/forms/frm_ge.h"
#include "globe/forms/globe_web.h"
#include "globe/globe_command.h"
#include "globe/globe_page.h"
#include "globe_fixture.h"
#include "maps/map_state.h"
#include "support/temp_dir.h"

namespace tavri {
namespace {

QString CesiumFolder() { return QStringLiteral(TAVRI_CESIUM_DIR); }
bool CesiumInstalled() { return QFile::exists(CesiumFolder() + "/Cesium.js"); }

void Wait(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

// The answer of one of the page's asynchronous calls, waited for up to a minute (a sanitized
// build's engine is slow); empty when none came. The page answers every call still pending when
// it is destroyed, long after a wait that gave up: the answer goes to a share of its own, never
// to this frame.
QVariant Await(const std::function<void(std::function<void(const QVariant&)>)>& ask, int ms = 60000) {
  auto answer = std::make_shared<std::optional<QVariant>>();
  ask([answer](const QVariant& v) { *answer = v; });
  QElapsedTimer clock;
  clock.start();
  while (!*answer && clock.elapsed() < ms) Wait(20);
  return answer->value_or(QVariant());
}

QString Evaluate(QWebEnginePage* page, const QString& script) {
  return Await([&](auto done) { page->runJavaScript(script, done); }).toString();
}

QJsonObject Record(QWebEnginePage* page) {
  return QJsonDocument::fromJson(Evaluate(page, "JSON.stringify(window.tavriGlobe || null)").toUtf8()).object();
}

// The shim's record once the page is ready or has failed; empty when neither came in time.
QJsonObject WaitForGlobe(FrmGE& w, int ms = 90000) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < ms) {
    const QJsonObject r = Record(w.Web()->page());
    const QString state = r.value("state").toString();
    if (state == "ready" || state == "failed") return r;
    Wait(250);
  }
  return {};
}

QString PageText(FrmGE& w) {
  return Await([&](auto done) { w.Web()->page()->toPlainText([done](const QString& text) { done(text); }); })
      .toString();
}

std::string WriteFixturePage(const TempDir& dir) {
  Session s;
  BuildGlobeModel(s);
  ChainTable t;
  RebuildGlobeChains(s.model, t);
  GlobePageInput in = GoldenGlobeInput();
  in.mainWidthPx = 1200;
  in.mainHeightPx = 900;
  dir.Write("MktGEtemp.html", GlobePageText(s.model, t, in));
  return dir.File("MktGEtemp.html");
}

TEST(GlobeWindow, CaptionViewAndCloseItem) {
  auto* w = new FrmGE(CesiumFolder());
  EXPECT_EQ(w->objectName(), "frmGE");
  EXPECT_EQ(w->windowTitle(), "Google Earth");
  ASSERT_TRUE(w->Web());
  EXPECT_EQ(w->Web()->objectName(), "Web");
  auto* exit = w->findChild<QAction*>("mnuExit");
  ASSERT_TRUE(exit);
  EXPECT_EQ(exit->text(), "&Close Gogglel Earth Window");
  QPointer<FrmGE> alive(w);
  w->show();
  exit->trigger();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(alive.isNull()) << "closing unloads the window";
}

TEST(GlobeWindow, WithoutCesiumThePageSaysWhyAndTheFailureCallbackRuns) {
  TempDir dir;
  const std::string page = WriteFixturePage(dir);
  FrmGE w(QString::fromStdString(dir.File("no-cesium-here")));
  w.resize(800, 600);
  w.Navigate(page);
  w.show();
  // The progress note stands over the page from the opening until the page has said why.
  ASSERT_TRUE(w.ProgressNote());
  EXPECT_TRUE(w.ProgressNote()->isVisible());
  EXPECT_EQ(w.ProgressNote()->text().toStdString(), kGlobeProgressNote);
  const QJsonObject r = WaitForGlobe(w, 30000);
  ASSERT_EQ(r.value("state").toString(), "failed");
  for (int i = 0; i < 100 && w.ProgressNote()->isVisible(); ++i) Wait(50);
  EXPECT_FALSE(w.ProgressNote()->isVisible());
  EXPECT_TRUE(r.value("reason").toString().startsWith("CesiumJS was not found"))
      << r.value("reason").toString().toStdString();
  EXPECT_TRUE(PageText(w).contains("The globe cannot be shown: CesiumJS was not found"));
  EXPECT_TRUE(w.Refused().isEmpty()) << w.Refused().join(" ").toStdString();
}

// The fixture page navigated to and shown; the shim's record once it is ready, or why the globe
// cannot be drawn here (no CesiumJS, no WebGL) for the test to skip with.
struct ShownGlobe {
  QJsonObject record;
  std::string skip;
};
ShownGlobe ShowFixtureGlobe(FrmGE& w, const TempDir& dir, QSize size) {
  if (!CesiumInstalled())
    return {{},
            "CesiumJS is not installed beside the tests (" + CesiumFolder().toStdString() +
                "); scripts/install-deps.sh installs it"};
  w.resize(size);
  w.Navigate(WriteFixturePage(dir));
  w.show();
  const QJsonObject r = WaitForGlobe(w);
  if (r.value("state").toString() == "failed")
    return {r, "the web engine cannot draw the globe here: " + r.value("reason").toString().toStdString()};
  return {r, {}};
}

TEST(GlobeWindow, TheFixturePageStandsOnTheGlobeWithoutAnyRequestOutside) {
  TempDir dir;
  FrmGE w(CesiumFolder());
  const ShownGlobe shown = ShowFixtureGlobe(w, dir, QSize(1250, 900));
  if (!shown.skip.empty()) GTEST_SKIP() << shown.skip;
  const QJsonObject& r = shown.record;
  ASSERT_FALSE(r.isEmpty()) << "the page neither drew its globe nor failed in time";
  EXPECT_TRUE(r.value("errors").toArray().isEmpty())
      << QJsonDocument(r.value("errors").toArray()).toJson().toStdString();

  const QJsonArray marks = r.value("placemarks").toArray();
  ASSERT_EQ(marks.size(), 5);
  const QStringList names = {".05", "1000", "12.34  Say \"Hi\" \\ Mart ", "12  </script>\tShop  ",
                             QString::fromUtf8("12.5  Caf\u00e9 \u00c9lan       ")};
  const QStringList icons = {"panoramio_blue_square", "panoramio_blue_square", "paddle/blu-blank", "paddle/blu-blank",
                             "paddle/wht-blank"};
  const double lons[] = {-75.1, -75.05, -75.16349, -75.2, -74.98765};
  const double lats[] = {39.9, 40.05, 39.95258, 40.0, 40.12345};
  for (int i = 0; i < 5; ++i) {
    const QJsonObject m = marks[i].toObject();
    EXPECT_EQ(m.value("name").toString(), names[i]) << i;
    EXPECT_TRUE(m.value("icon").toString().contains(icons[i])) << m.value("icon").toString().toStdString();
    EXPECT_TRUE(m.value("styled").toBool());
    EXPECT_NEAR(m.value("lon").toDouble(), lons[i], 1e-9);
    EXPECT_NEAR(m.value("lat").toDouble(), lats[i], 1e-9);
  }
  EXPECT_TRUE(r.value("window").toBool());
  EXPECT_EQ(r.value("navigation").toInt(), 2) << "VISIBILITY_AUTO";
  EXPECT_TRUE(r.value("options").toObject().value("scaleLegend").toBool());
  EXPECT_TRUE(r.value("options").toObject().value("statusBar").toBool());
  const QJsonArray layers = r.value("layers").toArray();
  ASSERT_EQ(layers.size(), 2);
  EXPECT_EQ(layers[0].toObject().value("id").toString(), "borders");
  EXPECT_EQ(layers[1].toObject().value("id").toString(), "roads");
  const QJsonArray views = r.value("views").toArray();
  ASSERT_EQ(views.size(), 2);
  EXPECT_EQ(views[0].toObject().value("range").toDouble(), 3000);
  EXPECT_EQ(views[1].toObject().value("range").toDouble(), 10000);
  EXPECT_NEAR(views[1].toObject().value("lat").toDouble(), 40.03802, 1e-9);
  EXPECT_NEAR(views[1].toObject().value("lon").toDouble(), -75.09383, 1e-9);

  // The last view stays: the eye 10,000 m above the centre, looking straight down.
  const QString eye = Evaluate(w.Web()->page(),
                               "var c = window.tavriGlobeViewer.camera.positionCartographic;"
                               "JSON.stringify([c.height, Cesium.Math.toDegrees(c.longitude), "
                               "Cesium.Math.toDegrees(c.latitude)])");
  const QJsonArray at = QJsonDocument::fromJson(eye.toUtf8()).array();
  ASSERT_EQ(at.size(), 3) << eye.toStdString();
  EXPECT_NEAR(at[0].toDouble(), 10000, 1);
  EXPECT_NEAR(at[1].toDouble(), -75.09383, 1e-4);
  EXPECT_NEAR(at[2].toDouble(), 40.03802, 1e-4);

  // Let the imagery and the icons come in, then look: nothing left the machine. The progress
  // note went with the first imagery.
  Wait(3000);
  for (int i = 0; i < 600 && w.ProgressNote()->isVisible(); ++i) Wait(100);
  EXPECT_FALSE(w.ProgressNote()->isVisible());
  EXPECT_TRUE(Record(w.Web()->page()).value("imagery").toBool());
  EXPECT_TRUE(w.Refused().isEmpty()) << w.Refused().join("\n").toStdString();
  const QString shot = QStringLiteral(TAVRI_SHOT_DIR) + "/globe_window.png";
  // The screen's own picture of the window: a widget's grab leaves WebGL out.
  const QRect frame = w.frameGeometry();
  EXPECT_TRUE(w.screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height()).save(shot))
      << shot.toStdString();
}

// The number of frames the globe has drawn, from the shim's record; -1 when the page gave none.
int Frames(FrmGE& w) { return Record(w.Web()->page()).value("frames").toInt(-1); }

// Waits until the globe has drawn no frame for a second (the imagery and icons in), up to a minute.
bool WaitUntilIdle(FrmGE& w) {
  int last = Frames(w);
  for (int i = 0; i < 60; ++i) {
    Wait(1000);
    const int now = Frames(w);
    if (now == last) return true;
    last = now;
  }
  return false;
}

// At rest the globe draws nothing and its frame loop stands still (it drew 60 frames a second and
// kept several cores busy); each change the program makes to the page (a placemark added, the view
// moved) and the mouse wheel draw it again.
TEST(GlobeWindow, AnIdleGlobeDrawsNoFrameAndEachChangeDrawsIt) {
  TempDir dir;
  FrmGE w(CesiumFolder());
  const ShownGlobe shown = ShowFixtureGlobe(w, dir, QSize(1000, 700));
  if (!shown.skip.empty()) GTEST_SKIP() << shown.skip;
  ASSERT_FALSE(shown.record.isEmpty()) << "the page neither drew its globe nor failed in time";
  for (int i = 0; i < 600 && !Record(w.Web()->page()).value("imagery").toBool(); ++i) Wait(100);
  ASSERT_TRUE(WaitUntilIdle(w)) << "the globe never came to rest";

  const int rest = Frames(w);
  Wait(3000);
  EXPECT_EQ(Frames(w), rest) << "frames drawn at rest";
  EXPECT_FALSE(Record(w.Web()->page()).value("looping").toBool()) << "the frame loop still runs at rest";

  // A placemark the page adds, as the page's own script adds them.
  Evaluate(w.Web()->page(),
           "var pm = ge.createPlacemark(''); var pt = ge.createPoint(''); pt.setLatitude(40.0);"
           "pt.setLongitude(-75.1); pm.setGeometry(pt); pm.setName('added'); ge.getFeatures().appendChild(pm); 'ok'");
  QElapsedTimer clock;
  clock.start();
  while (Frames(w) == rest && clock.elapsed() < 10000) Wait(50);
  EXPECT_GT(Frames(w), rest) << "the added placemark was not drawn";
  EXPECT_EQ(Record(w.Web()->page()).value("placemarks").toArray().size(), 6);
  ASSERT_TRUE(WaitUntilIdle(w));

  // The view moved by the page.
  const int beforeView = Frames(w);
  Evaluate(w.Web()->page(),
           "var la = ge.createLookAt(''); la.set(40.0, -75.1, 0, ge.ALTITUDE_RELATIVE_TO_GROUND, 0, 0, 5000);"
           "ge.getView().setAbstractView(la); 'ok'");
  clock.restart();
  while (Frames(w) == beforeView && clock.elapsed() < 10000) Wait(50);
  EXPECT_GT(Frames(w), beforeView) << "the new view was not drawn";
  ASSERT_TRUE(WaitUntilIdle(w));

  // The mouse wheel over the globe zooms in, drawn as it goes.
  auto height = [&] {
    return Evaluate(w.Web()->page(), "String(window.tavriGlobeViewer.camera.positionCartographic.height)").toDouble();
  };
  const double eye = height();
  const int beforeWheel = Frames(w);
  QWidget* input = w.Web()->focusProxy() ? w.Web()->focusProxy() : w.Web();
  const QPointF at(input->width() / 2.0, input->height() / 2.0);
  for (int i = 0; i < 5; ++i) {
    QWheelEvent wheel(at, input->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(input, &wheel);
    Wait(100);
  }
  clock.restart();
  while (Frames(w) == beforeWheel && clock.elapsed() < 10000) Wait(50);
  EXPECT_GT(Frames(w), beforeWheel) << "the wheel drew nothing";
  EXPECT_LT(height(), eye) << "the wheel did not zoom in";
}

TEST(GlobeWindow, NavigatingAgainShowsThePageWrittenLast) {
  TempDir dir;
  const std::string page = WriteFixturePage(dir);
  FrmGE w(QString::fromStdString(dir.File("no-cesium-here")));
  w.Navigate(page);
  w.show();
  ASSERT_EQ(WaitForGlobe(w, 30000).value("state").toString(), "failed");
  dir.Write("MktGEtemp.html", "<html><body><p>second page</p></body></html>");
  w.Navigate(page);
  QElapsedTimer clock;
  clock.start();
  while (!PageText(w).contains("second page") && clock.elapsed() < 20000) Wait(100);
  EXPECT_TRUE(PageText(w).contains("second page"));
}

}  // namespace
}  // namespace tavri

#if defined(__SANITIZE_ADDRESS__)
// The engine frees one of its own objects, when a page goes, through a type of another size, a
// report AddressSanitizer cannot suppress by library: the check is off in this program alone,
// whose code of ours is the window; the globe's page writer and request rules keep it in
// tavri_globe_tests.
extern "C" const char* __asan_default_options() { return "new_delete_type_mismatch=0"; }
#endif

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Listing the tests (as ctest does before it runs them) needs no application: the engine's
  // start alone opens an OpenGL context, which needs a display and leaves blocks at exit.
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
  // Without a display the engine has no OpenGL to draw WebGL with; the page then fails with its
  // reason and the drawing test skips.
  if (!std::getenv("DISPLAY"))
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
  else
    setenv("QT_QPA_PLATFORM", "xcb", 1);
  tavri::PrepareGlobeEngine();
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
