#include "globe/forms/frm_ge.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include "globe/forms/globe_web.h"
#include "globe/globe_requests.h"
#include "ui/window_front.h"

namespace tavri {

FrmGE::FrmGE(const QString& cesiumFolder, QWidget* parent) : QMainWindow(parent) {
  setObjectName("frmGE");
  setWindowTitle("Google Earth");
  setAttribute(Qt::WA_DeleteOnClose);
  auto* exit = new QAction("&Close Gogglel Earth Window", this);
  exit->setObjectName("mnuExit");
  menuBar()->addAction(exit);
  connect(exit, &QAction::triggered, this, &QWidget::close);

  // A profile of the window's own, kept in memory: the page leaves nothing behind, and the
  // filter and our scheme serve this window only.
  profile_ = new QWebEngineProfile(this);
  filter_ = new GlobeRequestFilter(cesiumFolder, profile_);
  profile_->setUrlRequestInterceptor(filter_);
  const QByteArray scheme(kGlobeScheme.data(), static_cast<qsizetype>(kGlobeScheme.size()));
  profile_->installUrlSchemeHandler(scheme, new GlobeSchemeHandler(cesiumFolder, profile_));

  web_ = new QWebEngineView(this);
  web_->setObjectName("Web");
  auto* page = new QWebEnginePage(profile_, web_);
  // The page is a local file; Cesium's workers and imagery are files of the shipped folder.
  page->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
  // Our scheme's icons must reach WebGL as textures; the filter refuses every address not ours.
  page->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
  web_->setPage(page);
  setCentralWidget(web_);

  // The engine shows white, then black, for some seconds before the first imagery: the note says
  // that the globe is coming.
  note_ = new QLabel(QString::fromLatin1(kGlobeProgressNote), this);
  note_->setObjectName("lblProgress");
  note_->setAlignment(Qt::AlignCenter);
  note_->setStyleSheet(
      "QLabel { color: white; background: rgba(40, 40, 40, 200); padding: 12px 24px; font-size: 14pt; }");
  note_->hide();
  watch_ = new QTimer(this);
  watch_->setInterval(250);
  connect(watch_, &QTimer::timeout, this, [this] {
    web_->page()->runJavaScript(
        "(function () { var r = window.tavriGlobe; return r ? (r.imagery ? 'imagery' : r.state) : ''; })()",
        [note = QPointer<QLabel>(note_), watch = QPointer<QTimer>(watch_)](const QVariant& v) {
          const QString state = v.toString();
          if (state != "imagery" && state != "failed") return;
          if (note) note->hide();
          if (watch) watch->stop();
        });
  });
}

void FrmGE::PlaceNote() {
  const QSize want = note_->sizeHint();
  const QRect area = web_->geometry();
  note_->setGeometry(QRect(area.center() - QPoint(want.width() / 2, want.height() / 2), want));
  note_->raise();
}

void FrmGE::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  if (note_->isVisible()) PlaceNote();
}

FrmGE::~FrmGE() {
  // The page must go before the profile it was made with.
  delete web_;
  web_ = nullptr;
}

void FrmGE::Navigate(const std::string& page) {
  // The filter compares the engine's canonical address with this path.
  const QString path = QDir::cleanPath(QFileInfo(QString::fromStdString(page)).absoluteFilePath());
  filter_->SetPage(path);
  web_->load(QUrl::fromLocalFile(path));
  note_->show();
  PlaceNote();
  watch_->start();
}

void FrmGE::ShowMaximized() {
  // Without a window manager to maximise it, the window takes the screen's whole free area.
  if (!isVisible()) {
    if (QScreen* sc = screen()) setGeometry(sc->availableGeometry());
  }
  showMaximized();
  BringToFront(*this);
}

QStringList FrmGE::Refused() const { return filter_->Refused(); }

}  // namespace tavri
