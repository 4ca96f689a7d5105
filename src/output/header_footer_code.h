// The header and footer of the Format Report document as code texts, and the editor table of
// frmHeaderfooter that shows one of them as nine lines of a left, a centred and a right part.
//
// A code text is made of codes and text runs. Codes: "/n" ends a line; "/l", "/c", "/r" start the
// left, centred or right part; "/fn" and "/fz" followed by a quoted font name or size; "/fb",
// "/fi", "/fu", "/fk" followed by "0" (off) or anything else (on) for bold, italic, underline and
// strikethrough; "/p" the page number; "/date" the date of printing. A text run goes up to the
// next code. "//" is one "/" of text: the editor writes every "/" typed that way, so dates and
// paths print whole (no code ever held "//").
//
// Two readers: the printing parser (ParseHeaderFooterCode), which never fails and gives the
// runs the pages print, and the editor's GetHeaderDetail, which stops with its messages where
// the text cannot be followed and keeps the cells read before.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "base/sheet.h"

namespace tavri {

class Ui;

// The printing parser: runs with their fonts (a run before any font code takes the sheet's font;
// the size as written, decimals kept), the page number and date as fields, lines as "/n" ends
// them. Unknown codes are skipped, an unclosed font name or size runs to the end of the text.
HeaderFooter ParseHeaderFooterCode(std::string_view code);
// Runs written as a code text that parses back to them (documents of the first .SS7 version
// kept runs). Empty text runs are left out.
std::string HeaderFooterCodeFromRuns(const HeaderFooter& hf);
// "/" of typed text doubled, and back.
std::string EscapeCodeText(std::string_view text);

// ---- The editor table: grid fpSpread1 of frmHeaderfooter.
inline constexpr int kHfLines = 9;
inline constexpr int kHfCols = 6;  // text in 1, 3, 5; "..." buttons in 2, 4, 6
inline constexpr std::string_view kHfPageNumber = "<Page Number>";
inline constexpr std::string_view kHfDate = "<Date>";
inline constexpr Rgb kHfGrey{128, 128, 128};
inline constexpr Rgb kHfEdgeLine{192, 192, 192};
inline constexpr std::string_view kHfReaderTitle = "GetHeaderDetail";

// The longest text run the table's reader reads back, in characters of the code text.
inline constexpr size_t kHfRunLimit = 99;

inline bool IsHfTextCol(int col) { return col == 1 || col == 3 || col == 5; }
inline bool IsHfButtonCol(int col) { return col == 2 || col == 4 || col == 6; }

// The font the reader carries from code to code and gives a cell at its alignment code.
struct EditorFontState {
  std::string name;
  int size = 0;  // whole points; 0 until a size code is read
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikeout = false;
  friend bool operator==(const EditorFontState&, const EditorFontState&) = default;
};

// Lays the table out: nine lines headed "Line 1" to "Line 9", the three part headings, "..."
// buttons in bold, no grid lines, grey lines on the buttons' right edges, widths 5/20/3.
void InitSpread(Sheet& table);
// The cell in `col` of line `row` gets the state's font: name, size, bold, underline, italic,
// strikethrough (a name or size not yet read leaves the cell's).
void AddCellData(Sheet& table, const EditorFontState& font, int col, int row);
// One text cell's codes: its font, its part's alignment code and its content ("/date" for
// "<Date>", "Page /p" for "<Page Number>", else the text with each "/" doubled).
std::string GetCellData(const Sheet& table, int col, int row);
// The characters a text cell's run takes in the code text, each "/" written twice.
size_t HfRunLength(std::string_view text);
// A text cell's refusal of a text longer than the reader reads back, naming its length and the
// limit; empty when the text fits.
std::string HfTextRefusal(std::string_view text);
// A paste into the table at its active cell, all or nothing: each text is checked as it is typed,
// and the first refused is said with its line and part before the typed words ("Line 2, Center:
// The text has 115 characters. ..."). The "..." buttons keep theirs.
void HfPaste(Ui& ui, Sheet& table, std::string_view clipboard);
// The whole table as a code text: lines 1 to the last holding text, each ended by "/n"; empty
// when no cell holds text.
std::string TableHeaderFooterCode(const Sheet& table);
// SaveConfiguration's step: the table's code stored as the header or the footer code.
void SaveConfiguration(const Sheet& table, PrintSettings& print, bool header);
// Reads a code text into the table. Stops with "Error parsing TEXT", "Error parsing FONT NAME"
// or "Error parsing FONT SIZE" (title "GetHeaderDetail") where it cannot follow the text; false
// then, the cells read before keep what they got.
bool GetHeaderDetail(Ui& ui, Sheet& table, EditorFontState& font, std::string_view detailtext);
// The right click on a text cell: empty -> page number -> date -> empty; other text asks first.
void CycleSpecialCell(Ui& ui, Sheet& table, int col, int row);
// The font dialog's answer given to a text cell: name, size, bold, italic, underline,
// strikethrough (the colour stays).
void ApplyCellFont(Sheet& table, int col, int row, const FontSpec& font);

inline constexpr std::string_view kHfReplaceQuestion =
    "Inserting page numbering or date in this cell will overwrite your exiting text.  Do you want to replace the "
    "existing text?";
inline constexpr std::string_view kHfReplaceTitle = "Replace Existing Text";

}  // namespace tavri
