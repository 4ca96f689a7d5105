/*
 * Turns a report text file into a word processor document: the text is read into lines, the lines
 * become paragraphs, and a page is chosen to hold them. StartWord takes these steps in turn;
 * choosing the page may shrink the paragraphs' fonts, so it comes before the hand-off. The fit is
 * judged on a scratch sheet set up like the Format Report grid. Failures to read, write or open
 * end in a message box and a false result.
 */
#include "output/document_output.h"

#include <algorithm>
#include <new>

#include "base/runtime_error.h"
#include "base/sheet.h"
#include "base/ui.h"
#include "output/format_report.h"
#include "output/page_check.h"

namespace tavri {

namespace {

// The report's font is fixed-pitch: every character of "Courier New" advances 1229/2048 of an em,
// on every machine, so its lines are measured without a screen.
class CourierNewMeasure : public TextMeasure {
 public:
  double TextWidth(std::string_view line, const FontSpec& font) const override {
    // Counts UTF-8 characters, not bytes: continuation bytes (10xxxxxx) are skipped. The result is
    // in twips, 20 to a point, so 80 characters at 8 pt measure 80 * 160 * 1229 / 2048 = 7681.25.
    size_t chars = 0;
    for (unsigned char ch : line)
      if ((ch & 0xC0) != 0x80) ++chars;
    return static_cast<double>(chars) * font.size * 20.0 * 1229.0 / 2048.0;
  }
  double LineHeight(const FontSpec& font) const override { return font.size * 20.0 * 1.2; }
};

}  // namespace

std::vector<DocParagraph> ReportParagraphs(const std::vector<std::string>& lines) {
  std::vector<DocParagraph> paragraphs;
  paragraphs.reserve(lines.size());
  for (const std::string& line : lines) paragraphs.push_back({line, "Courier New", 8, false, 2});
  return paragraphs;
}

DocPage ReportPage(std::vector<DocParagraph>& paragraphs, const PrintSettings& setUp) {
  // The lines measured as the page check measures a formatted report, in the paragraphs' font.
  const CourierNewMeasure measure;
  Sheet lines;
  lines.SetTextMeasure(&measure);
  SetUpFormatGrid(lines);
  // Set after SetUpFormatGrid, which overwrites the print settings; SetReportRows below carries
  // them across its clearing.
  lines.Print() = setUp;
  std::vector<std::string> texts;
  texts.reserve(paragraphs.size());
  float size = 0;
  for (const DocParagraph& p : paragraphs) {
    texts.push_back(p.text);
    size = std::max(size, p.fontSize);
  }
  SetReportRows(lines, texts);
  // The largest paragraph size stands for all of them. With no paragraphs it stays 0 and the sheet
  // keeps its own size.
  if (size > 0) lines.SetFontSize(Block::Cols(1, 1), size);
  const PageWidthCheck check = CheckPageWidth(lines);
  bool landscape = setUp.orientation == PrintOrientation::Landscape;
  if (check.wideLines > 0) {
    landscape = landscape || check.landscape;
    // Where nothing holds the lines, the least size wraps the fewest.
    const float fit = check.holds ? check.fontSize : kLeastFitPoints;
    // Sizes only go down: with a fit of 6, an 8 pt paragraph becomes 6 and a 5 pt one stays 5.
    if (fit > 0)
      for (DocParagraph& p : paragraphs) p.fontSize = std::min(p.fontSize, fit);
  }
  DocPage page;
  // The paper may be given either way round: 12240 by 15840 and 15840 by 12240 both make a
  // landscape page 15840 wide.
  const double shorter = std::min(setUp.paper.width, setUp.paper.height);
  const double longer = std::max(setUp.paper.width, setUp.paper.height);
  page.landscape = landscape;
  page.width = landscape ? longer : shorter;
  page.height = landscape ? shorter : longer;
  page.marginLeft = PrintSettings::Effective(setUp.marginLeft);
  page.marginTop = PrintSettings::Effective(setUp.marginTop);
  page.marginRight = PrintSettings::Effective(setUp.marginRight);
  page.marginBottom = PrintSettings::Effective(setUp.marginBottom);
  return page;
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
  std::vector<DocParagraph> paragraphs = ReportParagraphs(lines);
  const DocPage page = ReportPage(paragraphs, FormatPrintSettings());
  return ShowHandOff(ui, documents.OpenDocument(paragraphs, page));
}

bool ShowHandOff(Ui& ui, const DocumentHandOff& handOff) {
  if (handOff.opened) return true;
  if (!handOff.written) {
    ui.MsgBox(handOff.failure.empty() ? std::string(kWordMissing) : std::string(kDocumentNotWritten) + handOff.failure,
              MsgButtons::OK, "Error");
  } else {
    ui.MsgBox(std::string(kDocumentKept) + handOff.path, MsgButtons::OK, "MS Word");
  }
  return false;
}

}  // namespace tavri
