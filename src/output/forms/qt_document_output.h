// Word output on the desktop: each document written as an OpenDocument text into the temporary
// folder (through a temporary file) and opened with the application the desktop gives the type.
#pragma once

#include <QObject>
#include <QString>
#include <functional>

#include "output/document_output.h"

namespace tavri {

class QtDocumentOutput : public QObject, public DocumentOutput {
 public:
  // opener: shows a written file; empty: the desktop's application for it.
  explicit QtDocumentOutput(QObject* parent, std::function<bool(const QString&)> opener = {});

  DocumentHandOff NewDocument() override;
  DocumentHandOff OpenDocument(const std::vector<DocParagraph>& paragraphs) override;
  // The file the last document was written to.
  const QString& LastFile() const { return lastFile_; }

 private:
  DocumentHandOff WriteAndOpen(const std::vector<DocParagraph>& paragraphs);

  std::function<bool(const QString&)> opener_;
  QString lastFile_;
};

}  // namespace tavri
