// The globe window's web engine: our URL scheme, which answers the page's loader with the script
// over CesiumJS and its icon addresses with pictures we draw, the filter every request of the
// window passes, and the start-up settings the engine needs.
#pragma once

#include <QStringList>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineUrlSchemeHandler>

class QImage;

namespace tavri {

// What the web engine needs before the application object is made: our scheme registered, one
// OpenGL context shared with the engine, and Chromium's flags.
void PrepareGlobeEngine();

// The folder CesiumJS is shipped in: "Cesium" beside the executable.
QString ShippedCesiumFolder();

// The picture of one of our icons (globe/globe_requests.h names them); a null image for a name
// that is none of them.
QImage DrawGlobeIcon(const QString& name);

class GlobeRequestFilter : public QWebEngineUrlRequestInterceptor {
 public:
  GlobeRequestFilter(QString cesiumFolder, QObject* parent = nullptr);
  // The page file the window shows now.
  void SetPage(const QString& pagePath) { page_ = pagePath; }
  void interceptRequest(QWebEngineUrlRequestInfo& info) override;
  // Every address refused since the window was made.
  const QStringList& Refused() const { return refused_; }

 private:
  QString page_;
  QString cesium_;
  QStringList refused_;
};

class GlobeSchemeHandler : public QWebEngineUrlSchemeHandler {
 public:
  GlobeSchemeHandler(QString cesiumFolder, QObject* parent = nullptr);
  void requestStarted(QWebEngineUrlRequestJob* job) override;

 private:
  QString cesium_;
};

}  // namespace tavri
