// Sheet: the grid every table of the program is shown, edited, sorted, saved and printed in.
//
// Design notes
// - Cells are addressed (column, row) from 1; row 0 holds the column headings and column 0 the
//   row headings. Each column keeps its cells in a vector only as long as its last written row,
//   16 bytes a cell; texts are stored once in the sheet's text pool.
// - Styles resolve field by field through four layers: the cell's own override, its row's
//   override, its column's band, the sheet. A setting always wins over earlier ones on the cells
//   it covers: a column band drops that field from the column's cell overrides and pins it on the
//   cells of overriding rows; a row override drops it from the row's cells; the sheet layer drops
//   it everywhere. Nothing is ever stored once per cell of a band.
// - Program writes (SetText, SetNumber, styles) raise no event. The calls that stand for what a
//   person does (FocusIn/FocusOut, UserMoveTo, UserSelectBlock, CommitEdit, ToggleCheckBox,
//   MouseUp, RequestTextTip) raise the edit-cycle events of SheetEvents; SheetView makes them, and
//   core tests make them alike. Every move of the active cell, by a person or by code, first ends
//   an open edit and then asks LeaveCell, which may refuse it.
// - The view that shows a sheet registers a SheetObserver: the sheet asks it for the text of an
//   open editor when code ends an edit, and tells it what changed and where to scroll. A sheet
//   also tells its observer when it is destroyed, so a view may outlive its sheet (a window's
//   member sheet dies before the child widgets Qt deletes after it) without reaching it again.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/sheet_print.h"
#include "base/sheet_types.h"

namespace tavri {

class FigureBand;

// Mouse buttons and the shift state of MouseUp, as the edit cycle numbers them.
inline constexpr int kMouseLeft = 1;
inline constexpr int kMouseRight = 2;
inline constexpr int kMouseMiddle = 4;
inline constexpr int kShiftKey = 1;
inline constexpr int kCtrlKey = 2;
inline constexpr int kAltKey = 4;

struct TextTip {
  bool show = false;
  std::string text;
  int widthTwips = 0;
};

// What a person's paste (Sheet::PasteEntries) met.
struct PasteOutcome {
  enum class Kind : uint8_t {
    Nothing,      // no active cell, or no text
    Pasted,       // `block` was written
    Refused,      // cell (col, row) refuses `entry`, as it refuses it typed
    TooLong,      // `entry` is longer than cell (col, row) holds
    PastLastRow,  // the block's `rows` from the active row reach past the last row
    PastLastCol,  // the block's `cols` from the active column reach past the last column
  };
  Kind kind = Kind::Nothing;
  Block block;
  int col = 0;
  int row = 0;
  std::string entry;
  int rows = 0;
  int cols = 0;

  bool Refused() const { return kind != Kind::Nothing && kind != Kind::Pasted; }
};

// The edit-cycle events; a grid of the program derives from this and overrides what it answers.
class SheetEvents {
 public:
  virtual ~SheetEvents() = default;
  virtual void BlockSelected(int c1, int r1, int c2, int r2) {}
  // A person ended the selection without selecting another block: a click on one cell, a move
  // without Shift.
  virtual void SelectionEnded() {}
  // A person's edit that the cell accepted and that changed it; never a program write.
  virtual void CellChanged(int c, int r) {}
  // A person's entry that the cell does not take (see CommitEdit): a number cell's text that is
  // no number or lies outside its bounds (or is not whole where it must be), nothing in a required
  // cell, or an entry AcceptsEntry refused. `text` is the entry. Raised
  // with the editor still open when a key or a click within the sheet ended the edit (the handler
  // may cancel it), after the old value was put back when a focus loss or code ended it.
  virtual void EntryRefused(int c, int r, std::string_view text) {}
  // A person's entry that the cell's format takes, before it is written: false refuses it as
  // above, for what only the grid knows (a key that names no record).
  virtual bool AcceptsEntry(int c, int r, std::string_view text) { return true; }
  // Before the active cell moves to (newC, newR), which is (-1, -1) when the sheet loses the
  // focus. Returning true keeps the active cell where it is.
  virtual bool LeaveCell(int c, int r, int newC, int newR) { return false; }
  virtual void MouseUp(int button, int shift) {}
  // Row 0 is the heading row.
  virtual TextTip TextTipRequest(int c, int r) { return {}; }
  virtual void GotFocus() {}
  virtual void LostFocus() {}
};

// What a sheet needs of the widget that shows it.
class SheetObserver {
 public:
  virtual ~SheetObserver() = default;
  // The text in the open editor, asked for when code or a focus loss ends the edit.
  virtual std::string EditorText() = 0;
  // The edit has ended (committed, refused or cancelled); close the editor without committing.
  virtual void EditorClosed() {}
  virtual void ScrollIntoView(int c, int r) {}
  virtual void FocusRequested() {}
  virtual void CellsChanged(const Block& block) {}
  // Counts, widths, heights, hidden or frozen parts, headings or grid lines changed.
  virtual void LayoutChanged() {}
  // The sheet is being destroyed (it is still whole during the call): the observer lets go of it.
  virtual void SheetGone() {}
};

// Text widths and line heights in a font, in twips. A character unit of column width is the
// width of "0" in the sheet's font.
class TextMeasure {
 public:
  virtual ~TextMeasure() = default;
  virtual double TextWidth(std::string_view line, const FontSpec& font) const = 0;
  virtual double LineHeight(const FontSpec& font) const = 0;
  // The width on paper, where a font keeps its design widths (a screen rounds them to its
  // pixels); a column that must hold a text both ways takes the larger.
  virtual double PrintWidth(std::string_view line, const FontSpec& font) const { return TextWidth(line, font); }
  // What the view shows beside a line of text in a cell (its margins and lines), in twips; a
  // column fitted to its widest text adds it, so the text shows whole. Headings are the cells
  // of row 0 and column 0.
  virtual double CellMargin(bool heading) const { return 0; }
};

// Every character half an em wide, a line 1.2 em high: the measure the core uses when no view
// provides one, and the fake that tests count characters with.
class FixedPitchMeasure : public TextMeasure {
 public:
  double TextWidth(std::string_view line, const FontSpec& font) const override;
  double LineHeight(const FontSpec& font) const override;
};

// The layers that decide a cell's style: two cells with equal keys look alike while the sheet's
// styles stay as they are (cells with different keys may look alike too).
struct StyleKey {
  uint32_t cell = 0;
  uint32_t row = 0;
  uint32_t col = 0;
  friend bool operator==(const StyleKey&, const StyleKey&) = default;
};

struct SortKey {
  int col = 1;
  bool ascending = true;
};

enum class EditOutcome {
  Accepted,    // written; CellChanged raised when the cell changed
  Refused,     // not a value the cell takes; the editor stays open
  NotEditing,  // no edit was open
};

class Sheet {
 public:
  Sheet();
  Sheet(int cols, int rows);
  ~Sheet();
  Sheet(const Sheet&) = delete;
  Sheet& operator=(const Sheet&) = delete;
  // A moved-from sheet may only be destroyed or assigned to.
  Sheet(Sheet&&) noexcept;
  Sheet& operator=(Sheet&&) noexcept;
  // Everything the other sheet holds (values, styles, layout, print settings, selection); this
  // sheet keeps its events, observer and measure, and an open edit of it ends.
  void CopyFrom(const Sheet& other);

  // ---- Geometry. Counts above the limits are refused (false, nothing changes).
  int ColCount() const;
  int RowCount() const;
  bool SetColCount(int cols);  // cells within the new counts are kept
  bool SetRowCount(int rows);
  bool InsertRows(int row, int count = 1);  // blank rows before `row` (RowCount() + 1 appends)
  bool DeleteRows(int row, int count = 1);
  // Formulas keep their column letters: nothing here rewrites them.
  bool InsertCols(int col, int count = 1);
  bool DeleteCols(int col, int count = 1);
  // Every value and every cell, row, column and sheet style (kinds, locks, formulas, colours,
  // borders); the sheet's font, widths, heights, hidden parts, counts and view state stay.
  void ClearAll();
  // Values only; kinds, styles and formulas stay.
  void ClearValues(const Block& block);
  // Inside 0..ColCount() x 0..RowCount(), headings included.
  bool Contains(int c, int r) const;

  // ---- Values. Writes outside the sheet are ignored; reads there give an empty cell.
  // A text written into a Number, Currency or CheckBox cell is stored as a number when it reads
  // as one ("," thousands allowed), else as text. An empty text empties the cell.
  void SetText(int c, int r, std::string_view text);
  // Stored as given (Currency cells to four decimals, CheckBox cells as 1 or 0).
  void SetNumber(int c, int r, double value);
  void ClearCell(int c, int r);
  // Room for the cells of rows 0..rows in columns c1..c2 at once, for a report that knows how far
  // it fills them: its writes then never grow a column cell by cell. Nothing a reader sees changes.
  void SizeColumns(int c1, int c2, int rows);
  CellValue Value(int c, int r) const;
  // What the cell shows, by its kind; headings show their texts, or the column's letters and the
  // row's number when empty.
  std::string DisplayText(int c, int r) const;
  // A stored number, a text that reads as a number, or a formula's result.
  std::optional<double> Number(int c, int r) const;
  bool IsEmpty(int c, int r) const;
  // The last row and column holding data (values, or formulas within the used rows); 0 if none.
  int LastUsedRow() const;
  int LastUsedCol() const;

  // ---- Headings
  void SetColHeadersVisible(bool visible);
  bool ColHeadersVisible() const;
  void SetRowHeadersVisible(bool visible);
  bool RowHeadersVisible() const;
  // Letters over empty column headings, numbers beside empty row headings (both on by default).
  void SetAutoHeadings(bool colLetters, bool rowNumbers);

  // ---- Kinds, locks, formulas and styles of a block (see Block for whole columns and rows).
  void ApplyStyle(const Block& block, const StylePatch& patch);
  void SetFormat(const Block& block, const CellFormat& format);
  void SetLocked(const Block& block, bool locked);
  // False when the text is not a formula the sheet can compute; nothing changes then.
  bool SetFormula(const Block& block, std::string_view formula);
  void SetBackColor(const Block& block, Rgb color);
  void SetForeColor(const Block& block, Rgb color);
  void SetFontName(const Block& block, const std::string& name);
  void SetFontSize(const Block& block, float points);
  void SetBold(const Block& block, bool on);
  void SetItalic(const Block& block, bool on);
  void SetUnderline(const Block& block, bool on);
  void SetStrikeout(const Block& block, bool on);
  void SetHAlign(const Block& block, HAlign align);
  void SetVAlign(const Block& block, VAlign align);
  void SetMultiLine(const Block& block, bool on);
  // The given sides of every cell of the block.
  void SetBorder(const Block& block, unsigned sides, BorderLine line, Rgb color = kRgbBlack);
  // A line around the block's outer edge only.
  void SetOutline(const Block& block, BorderLine line, Rgb color = kRgbBlack);
  // Makes the block's cells picture cells showing the picture; their texts stay, unseen. A later
  // format of the cells makes them what that format says again.
  void SetPicture(const Block& block, SheetPicture picture);
  // The picture a picture cell shows; null for any other cell. Valid until the sheet is next
  // changed.
  const SheetPicture* Picture(int c, int r) const;
  CellStyle Style(int c, int r) const;
  StyleKey StyleKeyOf(int c, int r) const;
  CellFormat Format(int c, int r) const;
  bool IsLocked(int c, int r) const;
  bool HasFormula(int c, int r) const;
  // The sheet's font: every cell's unless a cell, row or column sets its own (which this keeps;
  // a style of Block::All() replaces those too), and the measure of a character unit.
  void SetSheetFont(const FontSpec& font);
  FontSpec SheetFont() const;

  // ---- Columns and rows. Widths are in character units, held to 0..255 (column 0 is the
  // heading column); heights in twips, 0 meaning one line of the sheet's font.
  static constexpr double kDefaultColWidth = 8.43;
  // The width the column shows at: the width set, or in a sheet whose columns grow, as much more
  // as its texts need (see SetColsGrow).
  double ColWidth(int c) const;
  // The width set, before any growing.
  double ColWidthAsSet(int c) const;
  void SetColWidth(int c, double chars);
  bool ColHidden(int c) const;
  void SetColHidden(int c, bool hidden);
  int RowHeight(int r) const;  // the height it shows at, in twips
  void SetRowHeight(int r, int twips);
  bool RowHidden(int r) const;
  void SetRowHidden(int r, bool hidden);
  bool PageBreakBefore(int r) const;
  void SetPageBreakBefore(int r, bool on);
  // The width the widest display text of the column needs, in character units, with the
  // measure's cell margin.
  double MaxTextColWidth(int c, bool withHeading = true) const;
  // The width one cell's display text needs, the same way.
  double TextColWidth(int c, int r) const;
  // Makes the column as wide as its widest text plus `extra` characters.
  void FitColWidth(int c, double extra = 0, bool withHeading = true);
  // The height the tallest text of the row needs, in twips.
  int MaxTextRowHeight(int r) const;
  // FitColWidth(c) for every column, heading column included, and every row below the headings
  // its MaxTextRowHeight, with each cell's text formatted and measured once.
  void FitColsAndRows();
  int ColWidthTwips(int c) const;
  double CharUnitTwips() const;
  // Not owned; null returns to FixedPitchMeasure.
  void SetTextMeasure(const TextMeasure* measure);
  const TextMeasure& Measure() const;

  // ---- Look of the whole sheet
  void SetGridLines(bool on);
  bool GridLines() const;
  // Texts run on into empty cells to their right.
  void SetOverflow(bool on);
  bool Overflow() const;
  // The widths set are the least the columns take: a column shows as wide as its widest one-line
  // text needs, and a text that runs on makes the last empty cell it runs into wide enough to
  // hold it, so that no figure or title shows cut, on screen or on paper.
  void SetColsGrow(bool on);
  bool ColsGrow() const;
  void SetFrozen(int rows, int cols);
  int FrozenRows() const;
  int FrozenCols() const;

  // ---- Active cell, addressed ("current") cell, selection, focus
  int ActiveCol() const;
  int ActiveRow() const;
  // A move by code: ends an open edit (through the observer), asks LeaveCell, moves and asks the
  // view to show the cell. False when refused or outside the data cells.
  bool SetActiveCell(int c, int r);
  // The separately addressed cell that commands read and write through.
  int CurrentCol() const;
  int CurrentRow() const;
  void SetCurrentCell(int c, int r);
  bool MakeCurrentActive();
  // A commit by code that leaves the active cell where it is: ends an open edit (a refused value
  // keeps the old one) and asks LeaveCell, as a move away would, without moving. False when
  // LeaveCell refused.
  bool CommitInPlace();
  // Blocks in the order made, overlaps kept.
  const std::vector<Block>& Selections() const;
  std::optional<Block> SelectedBlock() const;  // the last one
  void AddSelection(const Block& block);
  void ClearSelection();
  void ScrollIntoView(int c, int r);
  void GiveFocus();
  bool HasFocus() const;

  // ---- What a person does (the view's calls)
  void FocusIn();
  // Ends an open edit (a refused value keeps the old one), LeaveCell(.., -1, -1), LostFocus.
  void FocusOut();
  // Keys and clicks: ends an open edit (a refused value stops the move), LeaveCell, moves.
  bool UserMoveTo(int c, int r);
  void UserSelectBlock(const Block& block, bool addToSelection);
  // A click on one cell or a move without Shift: no block is selected any more (SelectionEnded).
  void UserEndSelection();
  void MouseUp(int button, int shift);
  TextTip RequestTextTip(int c, int r);
  // Whether a person may change the cell: a data cell, not locked, no formula, not static text.
  bool CanEdit(int c, int r) const;
  // The text an editor of the cell starts with: a number with the cell's decimals and no
  // separators, a text as stored.
  std::string EditText(int c, int r) const;
  // Opens an edit of the active cell; false when it cannot be edited.
  bool BeginEdit();
  bool IsEditing() const;
  // Enter, Tab or a click elsewhere: a value outside the cell's bounds, or an empty entry in a
  // required cell, is refused (EntryRefused).
  EditOutcome CommitEdit(std::string_view text);
  // Escape: the cell keeps its value.
  void CancelEdit();
  // A click on the active check box cell.
  bool ToggleCheckBox();

  void SetEvents(SheetEvents* events);  // not owned; null for none
  void SetObserver(SheetObserver* observer);

  // ---- Sorting: rows r1..r2 move whole (values, styles, locks, hidden flags, heights); equal
  // keys keep their order. Numbers before texts, texts ignoring ASCII case, then bytewise; empty
  // cells last in either direction.
  void SortRows(int r1, int r2, SortKey key1, std::optional<SortKey> key2 = std::nullopt);

  // ---- Clipboard text: display texts, tabs between cells, CR LF after each row.
  std::string CopyText(const Block& block) const;
  // Written at the active cell and clipped to the sheet; locked, formula and static cells are
  // skipped; number cells take only numbers within their bounds; texts are cut to the cell's
  // maximum length. The block covered, nothing when no cell was in reach.
  std::optional<Block> PasteText(std::string_view text);
  // A person's paste, all or nothing (an editor's Paste and Ctrl+V): each field is checked as the
  // same text typed into its cell would be (the cell's format, then AcceptsEntry), and a text
  // longer than its cell holds is refused, where the editor stops at the limit. Cells a person
  // cannot edit keep their values and are not checked. The first refusal, row by row, or a block
  // reaching past the last row or column, leaves every cell as it was. Raises no event.
  PasteOutcome PasteEntries(std::string_view text);

  // ---- Writing the whole sheet afresh over what it shows. Between BeginRewrite and EndRewrite
  // the sheet reads as empty and is written as from nothing (ClearAll, counts, widths, styles,
  // values); what is left unwritten is gone at the end. What was written as it stood costs
  // nothing: only the cells that differ are measured again and shown anew. A sheet with formulas
  // or pictures, and a change of rows or columns in place (insert, delete, sort, paste), is
  // rewritten as a change of everything.
  void BeginRewrite();
  void EndRewrite();
  // A table's writer names what its frame (everything but the figures it sets as bands) was
  // written from; inside a rewrite the name counts from the rewrite's end. A later rewrite whose
  // frame would be written from the same finds it kept (KeepFrame): when nothing has changed the
  // sheet since, every cell counts as written by that rewrite, and the writer sets only its
  // figures. False outside a rewrite, or once anything has changed the sheet.
  void SetFrameKey(std::string key);
  bool KeepFrame(const std::string& key);

  // ---- Figure bands (base/figure_band.h): figures the sheet asks a band for when they are read,
  // for a table too large to write cell by cell. A band's cells read, draw, measure, print, copy
  // and save as the same numbers written with SetNumber would. Whatever writes into a band's
  // cells or styles them, sorts, inserts or deletes rows or columns, cuts the counts into a band
  // or hides a row of it first turns every band into ordinary cells, so every other command works
  // on cells as before. A band lies within the sheet, below and right of the headings, over cells
  // that hold no value; a sheet with formulas takes it as ordinary cells at once.
  void SetFigureBand(std::shared_ptr<const FigureBand> band);
  // Every band written into its cells; nothing a reader sees changes.
  void MaterializeBands();
  int FigureBandCount() const;
  size_t FigureBandBytes() const;

  // ---- Print settings kept with the sheet
  PrintSettings& Print();
  const PrintSettings& Print() const;

 private:
  struct Data;  // the storage, shared by the sheet's source files (sheet_data.h)

  enum class EditEnd { User, FocusLoss, Code };
  bool EndEdit(EditEnd how);
  // How cell (c, r) takes an entry typed or pasted into it: one check for both.
  struct EntryCheck {
    bool same = false;     // the editor's starting text given back: nothing changes
    bool refused = false;  // by the cell's format or by AcceptsEntry
    bool cut = false;      // a text longer than the cell holds, cut to it
    std::optional<double> number;
    std::string_view text;  // what the cell keeps; empty erases the cell
  };
  EntryCheck CheckEntry(int c, int r, std::string_view text);
  // Writes a checked entry; whether the cell changed.
  bool WriteEntry(int c, int r, const EntryCheck& e);
  EditOutcome Commit(std::string_view text, bool refuseOutOfBounds);
  bool MoveActive(int c, int r, EditEnd how);
  void NotifyCells(const Block& block);
  void NotifyLayout();

  std::unique_ptr<Data> d_;
};

// A rewrite of the sheet for the lifetime of the guard.
class SheetRewrite {
 public:
  explicit SheetRewrite(Sheet& sheet) : sheet_(sheet) { sheet_.BeginRewrite(); }
  ~SheetRewrite() { sheet_.EndRewrite(); }
  SheetRewrite(const SheetRewrite&) = delete;
  SheetRewrite& operator=(const SheetRewrite&) = delete;

 private:
  Sheet& sheet_;
};

// Where a picture cell draws its picture in a cell (x, y, w, h): stretched to the cell keeping
// the picture's proportions, centred. Empty (x2 <= x1) when the picture has no size.
struct PictureRect {
  double x1 = 0;
  double y1 = 0;
  double x2 = 0;
  double y2 = 0;
};
PictureRect FitPicture(const SheetPicture& picture, double x, double y, double w, double h);

// Column letters as formulas and headings name them: 1 "A", 27 "AA", 16384 "XFD".
std::string ColumnLetters(int col);

}  // namespace tavri
