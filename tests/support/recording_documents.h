// A word processor for tests: the documents it was given, recorded; it opens them or fails as
// told.
#pragma once

#include <vector>

#include "output/document_output.h"

namespace tavri {

struct RecordingDocuments : DocumentOutput {
  bool NewDocument() override {
    ++emptyDocuments;
    return opens;
  }
  bool OpenDocument(const std::vector<DocParagraph>& paragraphs) override {
    documents.push_back(paragraphs);
    return opens;
  }
  bool opens = true;
  int emptyDocuments = 0;
  std::vector<std::vector<DocParagraph>> documents;
};

}  // namespace tavri
