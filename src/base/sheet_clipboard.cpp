// Clipboard text of a Sheet: blocks out as tab-separated display texts, and such text back in at
// the active cell, taken cell by cell only where a person could have typed it.
#include <algorithm>

#include "base/clipboard_fields.h"
#include "base/sheet_data.h"

namespace tavri {

namespace sheet_detail {

// The views point into `text`, which must outlive them. "a\r\n\r\nb" gives "a", "" and "b". An
// empty text gives no lines at all, which both pastes take as nothing to do.
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    // CR LF counts as one line end; without this step "a\r\nb" would get an empty line between its
    // two.
    if (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
    start = end + 1;
  }
  return lines;
}

// Gives one field more than there are tabs, so an empty line is still one empty field and "a\t" is
// "a" and "". A blank line therefore reaches one cell when pasted.
std::vector<std::string_view> SplitTabs(std::string_view line) {
  std::vector<std::string_view> fields;
  size_t start = 0;
  for (;;) {
    const size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
    if (tab == std::string_view::npos) return fields;
    start = tab + 1;
  }
}

}  // namespace sheet_detail

using sheet_detail::Clip;
using sheet_detail::CutToChars;
using sheet_detail::OneFieldText;
using sheet_detail::ReadNumberText;
using sheet_detail::Span;
using sheet_detail::SplitLines;
using sheet_detail::SplitTabs;

std::string Sheet::CopyText(const Block& block) const {
  const Span s = Clip(block, d_->cols, d_->rows);
  std::string out;
  if (s.empty()) return out;
  for (int r = s.r1; r <= s.r2; ++r) {
    for (int c = s.c1; c <= s.c2; ++c) {
      if (c > s.c1) out += '\t';
      out += OneFieldText(d_->Display(c, r));
    }
    // The last row ends in CR LF too. SplitLines starts no line after it, so two copied rows paste
    // back as two.
    out += "\r\n";
  }
  return out;
}

// Pastes what fits and skips the rest silently: cells that cannot take their field keep their
// value, and fields past the sheet's edge are dropped.
std::optional<Block> Sheet::PasteText(std::string_view text) {
  d_->AbandonRewrite();
  EndEdit(EditEnd::Code);
  // Read only after the edit has ended, since its commit raises events whose handlers may move the
  // active cell.
  const int c0 = d_->activeCol;
  const int r0 = d_->activeRow;
  if (c0 < 1 || r0 < 1 || c0 > d_->cols || r0 > d_->rows) return std::nullopt;
  const std::vector<std::string_view> lines = SplitLines(text);
  if (lines.empty()) return std::nullopt;

  int lastCol = c0;
  int lastRow = r0;
  // Pasting three lines at row 9 of a 10-row sheet writes rows 9 and 10 and drops the third line.
  for (size_t i = 0; i < lines.size() && r0 + static_cast<int>(i) <= d_->rows; ++i) {
    const int r = r0 + static_cast<int>(i);
    lastRow = r;
    const std::vector<std::string_view> fields = SplitTabs(lines[i]);
    for (size_t j = 0; j < fields.size() && c0 + static_cast<int>(j) <= d_->cols; ++j) {
      const int c = c0 + static_cast<int>(j);
      lastCol = std::max(lastCol, c);
      // A skipped cell still uses up its field, so the fields after it stay in their own columns.
      if (d_->LockedAt(c, r) || d_->FormulaAt(c, r)) continue;
      const CellFormat& format = d_->FormatAt(c, r);
      const std::string_view field = fields[j];
      switch (format.kind) {
        case CellKind::StaticText:
        case CellKind::Picture: break;
        case CellKind::Text:
          if (field.empty()) {
            d_->Erase(c, r);
          } else {
            d_->StoreText(d_->Touch(c, r), CutToChars(field, format.maxLength));
          }
          break;
        case CellKind::Number:
        case CellKind::Currency:
        case CellKind::CheckBox: {
          const std::optional<double> number = ReadNumberText(field);
          // A field that reads as no number, or as one the format does not admit, leaves the old
          // value standing.
          if (number && format.Admits(*number)) d_->WriteNumber(c, r, *number);
          break;
        }
      }
    }
  }
  // Spans the widest line taken, skipped cells included.
  const Block written = Block::Range(c0, r0, lastCol, lastRow);
  NotifyCells(written);
  return written;
}

// All or nothing, unlike PasteText: the first pass checks every entry, and cells are written only
// once none was refused or cut. The AcceptsEntry handler is thus asked before the paste has
// written anything.
PasteOutcome Sheet::PasteEntries(std::string_view text) {
  d_->AbandonRewrite();
  EndEdit(EditEnd::Code);
  PasteOutcome out;
  const int c0 = d_->activeCol;
  const int r0 = d_->activeRow;
  if (c0 < 1 || r0 < 1 || c0 > d_->cols || r0 > d_->rows) return out;
  const std::vector<std::vector<std::string_view>> lines = ClipboardFields(text);
  if (lines.empty()) return out;
  out.rows = static_cast<int>(lines.size());
  // The widest line decides whether the paste fits; cells a shorter line does not reach are left
  // alone.
  for (const auto& fields : lines) out.cols = std::max(out.cols, static_cast<int>(fields.size()));
  // Three lines at row 9 of a 10-row sheet would end at row 9 + 3 - 1 = 11, so nothing is pasted.
  if (r0 + out.rows - 1 > d_->rows) {
    out.kind = PasteOutcome::Kind::PastLastRow;
    return out;
  }
  if (c0 + out.cols - 1 > d_->cols) {
    out.kind = PasteOutcome::Kind::PastLastCol;
    return out;
  }

  struct Entry {
    int c;
    int r;
    EntryCheck check;
  };
  std::vector<Entry> entries;
  for (size_t i = 0; i < lines.size(); ++i) {
    const int r = r0 + static_cast<int>(i);
    for (size_t j = 0; j < lines[i].size(); ++j) {
      const int c = c0 + static_cast<int>(j);
      // A check box is clicked, never typed into; what a person cannot edit keeps its value.
      if (!CanEdit(c, r) || d_->FormatAt(c, r).kind == CellKind::CheckBox) continue;
      const std::string_view field = lines[i][j];
      const EntryCheck e = CheckEntry(c, r, field);
      // A text that is too long stops the paste here, while Commit would write it cut. The outcome
      // names the first such cell, row by row from the left.
      if (e.refused || e.cut) {
        out.kind = e.refused ? PasteOutcome::Kind::Refused : PasteOutcome::Kind::TooLong;
        out.col = c;
        out.row = r;
        out.entry = std::string(field);
        return out;
      }
      if (!e.same) entries.push_back({c, r, e});
    }
  }
  for (const Entry& e : entries) WriteEntry(e.c, e.r, e.check);
  out.kind = PasteOutcome::Kind::Pasted;
  out.block = Block::Range(c0, r0, c0 + out.cols - 1, r0 + out.rows - 1);
  NotifyCells(out.block);
  return out;
}

std::vector<std::vector<std::string_view>> ClipboardFields(std::string_view text) {
  std::vector<std::vector<std::string_view>> out;
  for (std::string_view line : SplitLines(text)) out.push_back(SplitTabs(line));
  return out;
}

std::optional<double> CellNumberOf(std::string_view text) { return ReadNumberText(text); }

std::string_view TextCellCut(std::string_view text, int maxChars) { return CutToChars(text, maxChars); }

}  // namespace tavri
