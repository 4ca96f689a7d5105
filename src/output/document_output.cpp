#include "output/document_output.h"

#include <new>

#include "base/runtime_error.h"
#include "base/ui.h"
#include "output/format_report.h"

namespace tavri {

std::vector<DocParagraph> ReportParagraphs(const std::vector<std::string>& lines) {
  std::vector<DocParagraph> paragraphs;
  paragraphs.reserve(lines.size());
  for (const std::string& line : lines) paragraphs.push_back({line, "Courier New", 8, false, 2});
  return paragraphs;
}

bool StartWord(Ui& ui, DocumentOutput& documents, const std::string& path) {
  std::vector<std::string> lines;
  try {
    lines = ReadReportText(path);
  } catch (const RuntimeError& e) {
    ui.MsgBox(ErrorMessage(std::string(kStartWordLabel), e), MsgButtons::OK, "Error");
    return false;
  } catch (const std::bad_alloc&) {
    ui.MsgBox(ErrorMessage(std::string(kStartWordLabel), RuntimeError(kErrOutOfMemory)), MsgButtons::OK, "Error");
    return false;
  }
  return ShowHandOff(ui, documents.OpenDocument(ReportParagraphs(lines)));
}

bool ShowHandOff(Ui& ui, const DocumentHandOff& handOff) {
  if (handOff.opened) return true;
  if (!handOff.written) {
    ui.MsgBox(std::string(kWordMissing), MsgButtons::OK, "Error");
  } else {
    ui.MsgBox(std::string(kDocumentKept) + handOff.path, MsgButtons::OK, "MS Word");
  }
  return false;
}

}  // namespace tavri
