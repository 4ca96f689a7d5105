// Word output: documents handed to the desktop's word processor through the DocumentOutput
// port, and StartWord, which puts a report text file into a new document one line a paragraph.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/sheet_print.h"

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

// The page a document is laid out on, in twips; width and height as the page stands (a landscape
// page is wider than high).
struct DocPage {
  double width = 12240;
  double height = 15840;
  bool landscape = false;
  int marginLeft = PrintSettings::kDefaultMargin;
  int marginTop = PrintSettings::kDefaultMargin;
  int marginRight = PrintSettings::kDefaultMargin;
  int marginBottom = PrintSettings::kDefaultMargin;
  friend bool operator==(const DocPage&, const DocPage&) = default;
};

// What became of a document handed to the word processor.
struct DocumentHandOff {
  bool written = false;  // the document is in its file
  // An application shows it, or the desktop's opener is starting one: a failure it tells later
  // is shown then, as ShowHandOff shows one told at once.
  bool opened = false;
  std::string path;  // the file, once written
  // Why it was not written, when the word processor knows: the folder and the system's reason.
  std::string failure;
};

// The word processor. The program writes each document into the temporary folder (through a
// temporary file) and opens it with the desktop's application; tests record the calls. A document
// written but not opened stays where it was written.
class DocumentOutput {
 public:
  virtual ~DocumentOutput() = default;
  // A new empty document on the default page, shown.
  virtual DocumentHandOff NewDocument() = 0;
  // A new document of these paragraphs on the page, shown.
  virtual DocumentHandOff OpenDocument(const std::vector<DocParagraph>& paragraphs, const DocPage& page) = 0;
};

// Says what the user needs to hear of a hand-off: nothing when the document is shown, what failed
// when it could not be written (that Word cannot be found when nothing says more), and where the
// document is when no application opened it. True when it is shown.
bool ShowHandOff(Ui& ui, const DocumentHandOff& handOff);

// The report text's lines as paragraphs: "Courier New" 8 pt, not bold, 2 pt after each, empty
// lines kept.
std::vector<DocParagraph> ReportParagraphs(const std::vector<std::string>& lines);

// The page for the report's paragraphs under a page set-up: its paper, orientation and margins;
// where lines are wider than the page, the set-up the page check proposes for printing (landscape,
// else also a smaller font, which the paragraphs take), so that no line wraps.
DocPage ReportPage(std::vector<DocParagraph>& paragraphs, const PrintSettings& setUp);

// Reads the report text file at `path` (any name: every chosen file is report text) into a new
// document on the page of the set-up a report starts with in Format Report. A file that cannot be
// read shows the trapped error of StartWord; a document not shown, ShowHandOff's message. False
// then.
bool StartWord(Ui& ui, DocumentOutput& documents, const std::string& path);

inline constexpr std::string_view kWordMissing =
    " TavriPro is unable to locate Microsoft Word.  If MSWord is installed on your computer call Helmsby "
    "Zirezezid to remedy this problem.";
inline constexpr std::string_view kStartWordLabel = " module ModWord - Sub StartWord";
inline constexpr std::string_view kDocumentNotWritten = " TavriPro could not write the document: ";
// The status while the desktop's opener brings the document up; the file follows on a line of its own.
inline constexpr std::string_view kDocumentOpening = "Opening Document\n";
inline constexpr std::string_view kDocumentKept =
    " TavriPro found no application to open the document. The document has been kept as ";

}  // namespace tavri
