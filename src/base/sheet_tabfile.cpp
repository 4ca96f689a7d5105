/*
 * Turns the used range of a sheet into tab-separated text and back. Both ways out, the string in
 * memory and the saved file, build their rows with one helper, so they hold the same text; saving
 * also reports progress and can be cancelled. On the way in the text is checked, decoded, split
 * into lines and measured against the sheet's limits before the old values are cleared. Errors
 * caught while saving or reading the file come back as a result with a reason.
 */
#include "base/sheet_tabfile.h"

#include <algorithm>

#include "base/codec.h"
#include "base/file_values.h"
#include "base/paths.h"
#include "base/progress_steps.h"
#include "base/records.h"
#include "base/runtime_error.h"
#include "base/sheet.h"
#include "base/sheet_data.h"

namespace tavri {

using sheet_detail::OneFieldText;
using sheet_detail::SplitLines;

namespace {

// Fields are tabs plus one: an empty line counts as one field, and a line with two tabs as three
// even if nothing stands between them.
size_t FieldCount(std::string_view line) { return static_cast<size_t>(std::count(line.begin(), line.end(), '\t')) + 1; }

TabFileResult Failure(std::string reason) { return {false, std::move(reason)}; }

void AppendRow(const Sheet& sheet, int r, int cols, std::string& out) {
  for (int c = 1; c <= cols; ++c) {
    if (c > 1) out += '\t';
    out += OneFieldText(sheet.DisplayText(c, r));
  }
  out += "\r\n";
}

}  // namespace

std::string TabFileText(const Sheet& sheet) {
  const int rows = sheet.LastUsedRow();
  const int cols = sheet.LastUsedCol();
  std::string out;
  for (int r = 1; r <= rows; ++r) AppendRow(sheet, r, cols, out);
  return out;
}

TabFileResult SaveTabFile(const Sheet& sheet, const std::string& path, Progress* progress) {
  NullProgress quiet;
  Progress& shown = progress ? *progress : quiet;
  try {
    const bool finished = RunUntilCancelled(shown, [&] {
      SaveFileAtomic(path, [&](ByteSink& sink) {
        // The rows go out in pieces, so that a report of millions of cells never stands whole
        // in memory a second time.
        constexpr size_t kPiece = size_t{1} << 20;
        const int rows = sheet.LastUsedRow();
        const int cols = sheet.LastUsedCol();
        // One step more for the last piece, so that the bar reaches 100 only when all is out.
        ProgressSteps steps(shown, static_cast<int64_t>(rows) * std::max(cols, 1) + 1);
        std::string piece;
        for (int r = 1; r <= rows; ++r) {
          AppendRow(sheet, r, cols, piece);
          // The piece is tested after a whole row, so it can pass 1 MiB by up to one row.
          if (piece.size() >= kPiece) {
            sink.Write(piece.data(), piece.size());
            piece.clear();
          }
          // Three rows of four columns make 3 * 4 + 1 = 13 steps: three advances of 4 here and the
          // single one after the last piece.
          steps.Advance(std::max(cols, 1));
        }
        sink.Write(piece.data(), piece.size());
        steps.Advance();
      });
    });
    if (!finished) return {false, "cancelled", true};
    return {true, {}};
  } catch (const RuntimeError& e) {
    return Failure(e.description());
  } catch (const std::bad_alloc&) {
    return Failure(ErrorDescription(kErrOutOfMemory));
  }
}

TabFileResult LoadTabFile(Sheet& sheet, const std::string& path) {
  std::string bytes;
  try {
    bytes = ReadWholeFile(path);
  } catch (const RuntimeError& e) {
    return Failure(e.description());
  } catch (const std::bad_alloc&) {
    return Failure(ErrorDescription(kErrOutOfMemory));
  }
  return LoadTabText(sheet, bytes);
}

TabFileResult LoadTabText(Sheet& sheet, std::string_view bytes) {
  if (bytes.find('\0') != std::string_view::npos) return Failure("The file holds a NUL byte");
  const std::string decoded = DecodeTextFile(bytes);
  // The lines are views into `decoded`, which must outlive the loop that stores the fields.
  const std::string_view body = decoded;
  const std::vector<std::string_view> lines = SplitLines(body);
  if (lines.size() > static_cast<size_t>(kSheetMaxRows)) {
    return Failure("The file has more than " + std::to_string(kSheetMaxRows) + " lines");
  }
  size_t cols = 0;
  for (std::string_view line : lines) cols = std::max(cols, FieldCount(line));
  if (cols > static_cast<size_t>(kSheetMaxCols)) {
    return Failure("The file has more than " + std::to_string(kSheetMaxCols) + " columns");
  }

  // Everything is known to fit: only now does the sheet change.
  sheet.ClearValues(Block::All());
  // The counts come before the texts, because SetText ignores a cell outside the sheet.
  sheet.SetColCount(static_cast<int>(cols));
  sheet.SetRowCount(static_cast<int>(lines.size()));
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    size_t start = 0;
    for (int c = 1;; ++c) {
      const size_t tab = line.find('\t', start);
      const std::string_view field =
          line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start);
      // Empty fields need no write, since the values were cleared above.
      if (!field.empty()) sheet.SetText(c, static_cast<int>(i) + 1, field);
      if (tab == std::string_view::npos) break;
      start = tab + 1;
    }
  }
  return {true, {}};
}

}  // namespace tavri
