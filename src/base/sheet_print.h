// The print settings a sheet keeps with it: margins, orientation, header and footer, what is
// printed and how much of it. Plain data; the paginator and the page drawing read it.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "base/paginator.h"
#include "base/sheet_types.h"

namespace tavri {

enum class PrintOrientation : uint8_t { Default, Portrait, Landscape };

// All: every page; Block: the cells of `PrintSettings::block`; CurrentPage: the page holding the
// active cell; Pages: firstPage to lastPage.
enum class PrintRange : uint8_t { All, Block, CurrentPage, Pages };

// One run of a header or footer part: a text, or the page number or the date (M/d/yyyy) filled in
// when the page is printed. Texts print as written: no character in them has a meaning of its
// own, so paths and dates full of "/" are safe.
struct HeaderFooterRun {
  enum class Field : uint8_t { Text, PageNumber, Date };

  Field field = Field::Text;
  std::string text;
  std::string fontName;  // empty: the sheet's font
  float fontSize = 0;    // 0: the sheet's font size
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikeout = false;

  static HeaderFooterRun Text(std::string text) {
    HeaderFooterRun run;
    run.text = std::move(text);
    return run;
  }
  static HeaderFooterRun PageNumber() {
    HeaderFooterRun run;
    run.field = Field::PageNumber;
    return run;
  }
  static HeaderFooterRun Date() {
    HeaderFooterRun run;
    run.field = Field::Date;
    return run;
  }

  friend bool operator==(const HeaderFooterRun&, const HeaderFooterRun&) = default;
};

// One printed line of a header or footer: a left-justified, a centred and a right-justified part.
struct HeaderFooterLine {
  std::vector<HeaderFooterRun> left;
  std::vector<HeaderFooterRun> center;
  std::vector<HeaderFooterRun> right;

  bool empty() const { return left.empty() && center.empty() && right.empty(); }
  friend bool operator==(const HeaderFooterLine&, const HeaderFooterLine&) = default;
};

struct HeaderFooter {
  std::vector<HeaderFooterLine> lines;

  bool empty() const {
    for (const HeaderFooterLine& line : lines) {
      if (!line.empty()) return false;
    }
    return true;
  }
  friend bool operator==(const HeaderFooter&, const HeaderFooter&) = default;
};

struct PrintSettings {
  static constexpr int kUnsetMargin = -1;
  static constexpr int kDefaultMargin = 720;  // twips, what an unset margin prints as

  int marginLeft = kUnsetMargin;  // twips
  int marginTop = kUnsetMargin;
  int marginRight = kUnsetMargin;
  int marginBottom = kUnsetMargin;
  PrintOrientation orientation = PrintOrientation::Default;
  HeaderFooter header;
  HeaderFooter footer;
  bool colHeaders = true;  // the heading row
  bool rowHeaders = true;  // the heading column
  bool gridLines = true;
  bool border = true;         // a frame around the printed cells
  bool shadows = true;        // headings drawn shaded
  bool color = false;         // cell colours printed (otherwise black on white)
  bool usedRangeOnly = true;  // up to the last row and column that hold data
  PrintRange range = PrintRange::All;
  Block block;        // for PrintRange::Block
  int firstPage = 1;  // for PrintRange::Pages
  int lastPage = 1;
  // The orientation that prints all columns across one page at the larger scale (portrait on a
  // tie), shrinking only.
  bool smartFit = false;
  int copies = 1;
  // The paper the sheet's pages are laid out on, unless the printing names another.
  PaperSize paper;
  // The header and footer as code texts (output/header_footer_code.h), kept by the Format Report
  // document, whose printing turns them into `header` and `footer` before it paginates. Other
  // sheets leave them empty and set `header` and `footer` themselves.
  std::string headerCode;
  std::string footerCode;

  static int Effective(int margin) { return margin < 0 ? kDefaultMargin : margin; }

  friend bool operator==(const PrintSettings&, const PrintSettings&) = default;
};

}  // namespace tavri
