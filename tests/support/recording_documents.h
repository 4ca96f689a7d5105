// A word processor for tests: the documents it was given, recorded; it writes and opens them, or
// fails at either, as told.
#pragma once

#include <vector>

#include "output/document_output.h"

namespace tavri {

struct RecordingDocuments : DocumentOutput {
  DocumentHandOff NewDocument() override {
    ++emptyDocuments;
    return HandOff();
  }
  DocumentHandOff OpenDocument(const std::vector<DocParagraph>& paragraphs, const DocPage& page) override {
    documents.push_back(paragraphs);
    pages.push_back(page);
    return HandOff();
  }
  DocumentHandOff HandOff() const { return writes ? DocumentHandOff{true, opens, kPath, ""} : DocumentHandOff{}; }

  static constexpr const char* kPath = "/tmp/TavriPro-test.odt";
  bool writes = true;
  bool opens = true;
  int emptyDocuments = 0;
  std::vector<std::vector<DocParagraph>> documents;
  std::vector<DocPage> pages;
};

}  // namespace tavri
