// Word output: documents handed to the desktop's word processor through the DocumentOutput
// port, and StartWord, which puts a report text file into a new document one line a paragraph.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tavri {

class Ui;

struct DocParagraph {
  std::string text;
  std::string fontName;
  float fontSize = 0;  // points
  bool bold = false;
  float spaceAfter = 0;  // points
  friend bool operator==(const DocParagraph&, const DocParagraph&) = default;
};

// What became of a document handed to the word processor.
struct DocumentHandOff {
  bool written = false;  // the document is in its file
  bool opened = false;   // an application shows it
  std::string path;      // the file, once written
};

// The word processor. The program writes each document into the temporary folder (through a
// temporary file) and opens it with the desktop's application; tests record the calls. A document
// written but not opened stays where it was written.
class DocumentOutput {
 public:
  virtual ~DocumentOutput() = default;
  // A new empty document, shown.
  virtual DocumentHandOff NewDocument() = 0;
  // A new document of these paragraphs, shown.
  virtual DocumentHandOff OpenDocument(const std::vector<DocParagraph>& paragraphs) = 0;
};

// Says what the user needs to hear of a hand-off: nothing when the document is shown, that Word
// cannot be found when nothing was written, and where the document is when no application opened
// it. True when it is shown.
bool ShowHandOff(Ui& ui, const DocumentHandOff& handOff);

// The report text's lines as paragraphs: "Courier New" 8 pt, not bold, 2 pt after each, empty
// lines kept.
std::vector<DocParagraph> ReportParagraphs(const std::vector<std::string>& lines);

// Reads the report text file at `path` (any name: every chosen file is report text) into a new
// document. A file that cannot be read shows the trapped error of StartWord; a document not
// shown, ShowHandOff's message. False then.
bool StartWord(Ui& ui, DocumentOutput& documents, const std::string& path);

inline constexpr std::string_view kWordMissing =
    " TavriPro is unable to locate Microsoft Word.  If MSWord is installed on your computer call Helmsby "
    "Zirezezid to remedy this problem.";
inline constexpr std::string_view kStartWordLabel = " module ModWord - Sub StartWord";
inline constexpr std::string_view kDocumentKept =
    " TavriPro found no application to open the document. The document has been kept as ";

}  // namespace tavri
