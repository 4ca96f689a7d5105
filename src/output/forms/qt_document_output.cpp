#include "output/forms/qt_document_output.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QTemporaryFile>
#include <QTimer>
#include <cstdio>
#include <memory>
#include <optional>
#include <utility>

#include "base/paths.h"
#include "base/records.h"
#include "base/runtime_error.h"
#include "base/ui.h"
#include "output/odt_package.h"

namespace tavri {

namespace {

// The opener gets this long to say whether the desktop has an application for the file.
constexpr int kOpenerWaitMs = 10000;

// Where documents go: the folder given, else the temporary folder the environment names when it
// is a folder to write in (a TMPDIR naming none makes Qt's temporary path ""), else the system's.
QString DocumentFolder(const QString& given) {
  if (!given.isEmpty()) return given;
  const QFileInfo temp(QDir::tempPath());
  if (!temp.filePath().isEmpty() && temp.isDir() && temp.isWritable()) return temp.filePath();
  return QStringLiteral(P_tmpdir);
}

}  // namespace

void RunDesktopOpener(QObject* owner, const QString& program, const QString& path, int verdictMs,
                      OpenerVerdict verdict) {
  auto* opener = new QProcess(owner);
  opener->setProgram(program);
  opener->setArguments({path});
  opener->setStandardOutputFile(QProcess::nullDevice());
  opener->setStandardErrorFile(QProcess::nullDevice());
  opener->start();
  if (!opener->waitForStarted()) {
    delete opener;
    verdict(false);
    return;
  }
  // Whichever comes first, the opener's end or the time, gives the one verdict.
  auto pending = std::make_shared<OpenerVerdict>(std::move(verdict));
  const auto tell = [pending](bool shown) {
    if (!*pending) return;
    const OpenerVerdict once = std::exchange(*pending, nullptr);
    once(shown);
  };
  QTimer::singleShot(verdictMs, opener, [tell] { tell(true); });
  QObject::connect(opener, &QProcess::finished, opener, [opener, tell](int code, QProcess::ExitStatus status) {
    tell(status == QProcess::NormalExit && code == 0);
    opener->deleteLater();
  });
}

QtDocumentOutput::QtDocumentOutput(QObject* parent, Ui& ui, Opener opener, QString folder)
    : QObject(parent), ui_(ui), opener_(std::move(opener)), folder_(std::move(folder)) {}

DocumentHandOff QtDocumentOutput::NewDocument() { return WriteAndOpen({}, DocPage{}); }

DocumentHandOff QtDocumentOutput::OpenDocument(const std::vector<DocParagraph>& paragraphs, const DocPage& page) {
  return WriteAndOpen(paragraphs, page);
}

DocumentHandOff QtDocumentOutput::WriteAndOpen(const std::vector<DocParagraph>& paragraphs, const DocPage& page) {
  const QString folder = DocumentFolder(folder_);
  const auto failed = [&folder](const std::string& reason) {
    DocumentHandOff h;
    h.failure = QDir::toNativeSeparators(folder).toStdString() + ": " + reason;
    return h;
  };
  // A name of its own in the folder, kept after the program ends for the application that shows
  // it; the document goes in through a temporary file beside it.
  QTemporaryFile name(folder + "/TavriPro-XXXXXX.odt");
  name.setAutoRemove(false);
  if (!name.open()) return failed(name.errorString().toStdString());
  const QString path = name.fileName();
  name.close();
  const std::string bytes = OdtPackage(paragraphs, page);
  try {
    SaveFileAtomic(path.toStdString(), [&bytes](ByteSink& sink) { sink.Write(bytes.data(), bytes.size()); });
  } catch (const RuntimeError& e) {
    QFile::remove(path);
    return failed(e.description());
  }
  lastFile_ = path;
  // A verdict given at once answers the hand-off; a later one is shown when it comes. A document
  // no application shows stays for the user to open some other way.
  auto atOnce = std::make_shared<std::optional<bool>>();
  auto answered = std::make_shared<bool>(false);
  const QPointer<QtDocumentOutput> self(this);
  const OpenerVerdict verdict = [self, atOnce, answered, path](bool shown) {
    if (!*answered)
      *atOnce = shown;
    else if (self)
      self->LateVerdict(path, shown);
  };
  if (opener_)
    opener_(path, verdict);
  else
    RunDesktopOpener(this, "xdg-open", path, kOpenerWaitMs, verdict);
  *answered = true;
  if (atOnce->has_value()) return {true, **atOnce, path.toStdString(), {}};
  ++opening_;
  ui_.SetStatus(std::string(kDocumentOpening) + QDir::toNativeSeparators(path).toStdString());
  return {true, true, path.toStdString(), {}};
}

void QtDocumentOutput::LateVerdict(const QString& path, bool shown) {
  if (opening_ > 0 && --opening_ == 0) ui_.SetStatus("");
  if (!shown) ShowHandOff(ui_, DocumentHandOff{true, false, path.toStdString(), {}});
}

}  // namespace tavri
