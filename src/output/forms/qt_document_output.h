// Word output on the desktop: each document written as an OpenDocument text into the temporary
// folder (through a temporary file) and opened with the application the desktop gives the type.
// The desktop's opener is not waited for: a word processor takes seconds to come up, and the
// windows stay live meanwhile; what the opener says comes later, through the event loop.
#pragma once

#include <QObject>
#include <QString>
#include <functional>

#include "output/document_output.h"

namespace tavri {

class Ui;

// What an opener says of a file once it knows: shown (true), or no application took it.
using OpenerVerdict = std::function<void(bool shown)>;

// Runs the desktop's opener (`program`, xdg-open in the program) on the file without waiting for
// it. The verdict comes once: false when the opener cannot start (at once) or ends with a failure
// within verdictMs, as it does when the desktop has no application for the type; true when it
// ends well, or still runs then (it may wait for the application it started; owner keeps it till
// it ends).
void RunDesktopOpener(QObject* owner, const QString& program, const QString& path, int verdictMs,
                      OpenerVerdict verdict);

class QtDocumentOutput : public QObject, public DocumentOutput {
 public:
  // Starts showing a written file and gives its verdict, at once or later.
  using Opener = std::function<void(const QString& path, OpenerVerdict verdict)>;

  // ui: the status while an opener has not yet said, and its failure when it says so later.
  // opener: empty, the desktop's opener. folder: where documents are written; empty, the
  // temporary folder (the system's when the one the environment names is no folder to write in).
  explicit QtDocumentOutput(QObject* parent, Ui& ui, Opener opener = {}, QString folder = {});

  DocumentHandOff NewDocument() override;
  DocumentHandOff OpenDocument(const std::vector<DocParagraph>& paragraphs, const DocPage& page) override;
  // The file the last document was written to.
  const QString& LastFile() const { return lastFile_; }

 private:
  DocumentHandOff WriteAndOpen(const std::vector<DocParagraph>& paragraphs, const DocPage& page);
  // A verdict that came after the hand-off was answered.
  void LateVerdict(const QString& path, bool shown);

  Ui& ui_;
  Opener opener_;
  QString folder_;
  QString lastFile_;
  int opening_ = 0;  // openers that have not yet said
};

}  // namespace tavri
