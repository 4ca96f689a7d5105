#include "globe/forms/frm_ge.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenuBar>
#include <QScreen>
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
  auto* exit = new QAction("Close Gogglel Earth Window", this);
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
