/*
 * Sets up Qt WebEngine for the globe page and answers or filters what the page requests.
 * PrepareGlobeEngine must run before the application object exists, because Qt needs custom
 * schemes and context sharing settled by then. Afterwards the filter puts each intercepted request
 * to DecideGlobeRequest and lets it through, redirects it or blocks it. Requests under the custom
 * scheme reach the handler, which replies with the shim script or a PNG icon drawn on the spot and
 * fails the rest.
 */
#include "globe/forms/globe_web.h"

#include <unistd.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QUrl>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <cmath>

#include "globe/globe_requests.h"

namespace tavri {

namespace {

QByteArray SchemeName() { return QByteArray(kGlobeScheme.data(), static_cast<qsizetype>(kGlobeScheme.size())); }

QString CesiumBaseUrl(const QString& folder) { return QUrl::fromLocalFile(folder + "/").toString(QUrl::FullyEncoded); }

// The script the page's loader address gets: the Cesium folder's address, then the shim.
QByteArray ShimScript(const QString& cesiumFolder) {
  QFile shim(":/globe/globe_shim.js");
  shim.open(QIODevice::ReadOnly);
  QString base = CesiumBaseUrl(cesiumFolder);
  // Backslashes are doubled first; the other order would double the one just put before a quote. A
  // folder named it's becomes it\'s inside the single-quoted literal.
  base.replace('\\', "\\\\").replace('\'', "\\'");
  return "window.TAVRI_CESIUM_BASE = '" + base.toUtf8() + "';\n" + shim.readAll();
}

void Reply(QWebEngineUrlRequestJob* job, const QByteArray& type, const QByteArray& body) {
  // The job reads the buffer after this function returns, so the job owns it and both go together.
  auto* buffer = new QBuffer(job);
  buffer->setData(body);
  job->reply(type, buffer);
}

void DrawStar(QPainter& p, QPointF centre, double outer) {
  QPolygonF star;
  for (int i = 0; i < 10; ++i) {
    const double r = i % 2 == 0 ? outer : outer * 0.45;
    // Ten corners 36 degrees apart alternate between outer and inner radius; the first points
    // straight up because y grows downwards. With outer 7 the inner corners lie at 3.15.
    const double a = -M_PI / 2 + i * M_PI / 5;
    star << QPointF(centre.x() + r * std::cos(a), centre.y() + r * std::sin(a));
  }
  p.drawPolygon(star);
}

}  // namespace

void PrepareGlobeEngine() {
  QWebEngineUrlScheme scheme(SchemeName());
  // Host syntax gives addresses a host part, which requestStarted needs to tell the loader from
  // the icons.
  scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
  scheme.setFlags(QWebEngineUrlScheme::LocalAccessAllowed | QWebEngineUrlScheme::CorsEnabled |
                  QWebEngineUrlScheme::SecureScheme);
  QWebEngineUrlScheme::registerScheme(scheme);
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
  // Without a graphics card Chromium refuses WebGL on the software OpenGL (Mesa's llvmpipe) that
  // is there instead; the globe needs WebGL, and the page it draws is our own.
  if (!flags.contains("--ignore-gpu-blocklist")) flags += " --ignore-gpu-blocklist";
  // Chromium's sandbox cannot start for root (as in CI's containers); the window loads only the
  // page we wrote and the shipped Cesium folder, and refuses every other address.
  if (geteuid() == 0 && !flags.contains("--no-sandbox")) flags += " --no-sandbox";
  // Flags already in the environment are kept; trimming drops the leading blank left when there
  // were none.
  qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.trimmed());
}

QString ShippedCesiumFolder() { return QCoreApplication::applicationDirPath() + "/Cesium"; }

QImage DrawGlobeIcon(const QString& name) {
  const std::optional<GlobeIconSpec> spec = GlobeIconFor(name.toStdString());
  if (!spec) return {};
  const QColor colour(spec->colour.r, spec->colour.g, spec->colour.b);
  const QColor edge = colour.darker(170);
  if (spec->mark == GlobeIconMark::Square) {
    QImage img(16, 16, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setPen(QPen(Qt::white, 2));
    p.setBrush(colour);
    // The pen is 2 wide and centred on the outline, so this 14 by 14 rectangle fills the 16 by 16
    // image to its edges.
    p.drawRect(QRectF(1, 1, 14, 14));
    return img;
  }
  // A paddle: a rounded head on a stem whose foot is the point it marks.
  QImage img(32, 32, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(edge, 1.2));
  p.setBrush(colour);
  QPainterPath head;
  head.addRoundedRect(QRectF(5, 1, 22, 20), 8, 8);
  QPolygonF stem;
  stem << QPointF(12, 19) << QPointF(20, 19) << QPointF(16, 31);
  head.addPolygon(stem);
  // Head and stem overlap between y 19 and 21; merging them keeps the outline from being drawn
  // across the join.
  p.drawPath(head.simplified());
  // Pale colours get a dark mark: white sums to 765 and takes it, while full yellow at 510 gets a
  // white one.
  const QColor markColour = spec->colour.r + spec->colour.g + spec->colour.b > 600 ? QColor(40, 40, 40) : Qt::white;
  p.setPen(Qt::NoPen);
  p.setBrush(markColour);
  if (spec->mark == GlobeIconMark::Circle) {
    p.drawEllipse(QPointF(16, 11), 5, 5);
  } else if (spec->mark == GlobeIconMark::Stars) {
    DrawStar(p, QPointF(16, 11), 7);
  }
  return img;
}

GlobeRequestFilter::GlobeRequestFilter(QString cesiumFolder, QObject* parent)
    : QWebEngineUrlRequestInterceptor(parent), cesium_(std::move(cesiumFolder)) {}

void GlobeRequestFilter::interceptRequest(QWebEngineUrlRequestInfo& info) {
  const QUrl url = info.requestUrl();
  GlobeRequest r;
  r.scheme = url.scheme().toStdString();
  r.host = url.host().toStdString();
  r.port = url.port();
  r.path = (url.isLocalFile() ? url.toLocalFile() : url.path()).toStdString();
  r.query = url.query(QUrl::FullyDecoded).toStdString();
  const GlobeRequestDecision d = DecideGlobeRequest(r, page_.toStdString(), cesium_.toStdString());
  switch (d.action) {
    case GlobeRequestAction::Allow: return;
    case GlobeRequestAction::Redirect: info.redirect(QUrl(QString::fromStdString(d.target))); return;
    case GlobeRequestAction::Refuse:
      refused_ << url.toString();
      info.block(true);
      return;
  }
}

GlobeSchemeHandler::GlobeSchemeHandler(QString cesiumFolder, QObject* parent)
    : QWebEngineUrlSchemeHandler(parent), cesium_(std::move(cesiumFolder)) {}

void GlobeSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job) {
  const QUrl url = job->requestUrl();
  // The host counts as the first folder: host icons with path /x gives icons/x, and mid(6) below
  // leaves x.
  const QString what = url.host() + url.path();
  if (what == "loader/jsapi.js") {
    Reply(job, "text/javascript", ShimScript(cesium_));
    return;
  }
  if (what.startsWith("icons/")) {
    const QImage icon = DrawGlobeIcon(what.mid(6));
    // A name without an icon falls through to the not-found reply.
    if (!icon.isNull()) {
      QByteArray png;
      QBuffer out(&png);
      out.open(QIODevice::WriteOnly);
      icon.save(&out, "PNG");
      Reply(job, "image/png", png);
      return;
    }
  }
  job->fail(QWebEngineUrlRequestJob::UrlNotFound);
}

}  // namespace tavri
