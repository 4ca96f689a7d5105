#include "output/forms/qt_document_output.h"

#include <QDir>
#include <QProcess>
#include <QSaveFile>
#include <QTemporaryFile>

#include "output/odt_package.h"

namespace tavri {

namespace {

// The opener gets this long to say whether the desktop has an application for the file.
constexpr int kOpenerWaitMs = 10000;

}  // namespace

bool RunDesktopOpener(QObject* owner, const QString& program, const QString& path, int timeoutMs) {
  auto* opener = new QProcess(owner);
  opener->setProgram(program);
  opener->setArguments({path});
  opener->setStandardOutputFile(QProcess::nullDevice());
  opener->setStandardErrorFile(QProcess::nullDevice());
  opener->start();
  if (!opener->waitForStarted()) {
    delete opener;
    return false;
  }
  if (!opener->waitForFinished(timeoutMs)) {
    // Still running: the application it started shows the file and it waits for that; it goes on
    // on its own and is dropped when it ends.
    QObject::connect(opener, &QProcess::finished, opener, &QObject::deleteLater);
    return true;
  }
  const bool shown = opener->exitStatus() == QProcess::NormalExit && opener->exitCode() == 0;
  delete opener;
  return shown;
}

QtDocumentOutput::QtDocumentOutput(QObject* parent, std::function<bool(const QString&)> opener, QString folder)
    : QObject(parent), opener_(std::move(opener)), folder_(std::move(folder)) {}

DocumentHandOff QtDocumentOutput::NewDocument() { return WriteAndOpen({}, DocPage{}); }

DocumentHandOff QtDocumentOutput::OpenDocument(const std::vector<DocParagraph>& paragraphs, const DocPage& page) {
  return WriteAndOpen(paragraphs, page);
}

DocumentHandOff QtDocumentOutput::WriteAndOpen(const std::vector<DocParagraph>& paragraphs, const DocPage& page) {
  const QString folder = folder_.isEmpty() ? QDir::tempPath() : folder_;
  const auto failed = [&folder](const QString& reason) {
    DocumentHandOff h;
    h.failure = QDir::toNativeSeparators(folder).toStdString() + ": " + reason.toStdString();
    return h;
  };
  // A name of its own in the folder, kept after the program ends for the application that shows
  // it; the document goes in through a temporary file beside it.
  QTemporaryFile name(folder + "/TavriPro-XXXXXX.odt");
  name.setAutoRemove(false);
  if (!name.open()) return failed(name.errorString());
  const QString path = name.fileName();
  name.close();
  const QByteArray bytes = QByteArray::fromStdString(OdtPackage(paragraphs, page));
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    const QString reason = file.errorString();
    file.cancelWriting();
    QFile::remove(path);
    return failed(reason);
  }
  lastFile_ = path;
  // A document no application shows stays for the user to open some other way.
  const bool opened = opener_ ? opener_(path) : RunDesktopOpener(this, "xdg-open", path, kOpenerWaitMs);
  return {true, opened, path.toStdString(), {}};
}

}  // namespace tavri
