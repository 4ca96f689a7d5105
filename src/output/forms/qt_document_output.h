// Word output on the desktop: each document written as an OpenDocument text into the temporary
// folder (through a temporary file) and opened with the application the desktop gives the type.
#pragma once

#include <QObject>
#include <QString>
#include <functional>

#include "output/document_output.h"

namespace tavri {

// Runs the desktop's opener (`program`, xdg-open in the program) on the file and waits up to
// timeoutMs for its exit: true when it ended well or still runs (it may wait for the application
// it started; owner keeps it till it ends), false when it cannot start or ends with a failure, as
// it does when the desktop has no application for the type.
bool RunDesktopOpener(QObject* owner, const QString& program, const QString& path, int timeoutMs);

class QtDocumentOutput : public QObject, public DocumentOutput {
 public:
  // opener: shows a written file; empty: the desktop's opener. folder: where documents are
  // written; empty: the temporary folder.
  explicit QtDocumentOutput(QObject* parent, std::function<bool(const QString&)> opener = {}, QString folder = {});

  DocumentHandOff NewDocument() override;
  DocumentHandOff OpenDocument(const std::vector<DocParagraph>& paragraphs, const DocPage& page) override;
  // The file the last document was written to.
  const QString& LastFile() const { return lastFile_; }

 private:
  DocumentHandOff WriteAndOpen(const std::vector<DocParagraph>& paragraphs, const DocPage& page);

  std::function<bool(const QString&)> opener_;
  QString folder_;
  QString lastFile_;
};

}  // namespace tavri
