/*
 * Turns FI rows into Windows-1252 bytes and back, and moves them in and out of the grid. Loading
 * runs ReadFIFile, DecodeFIFile, then SetFIRows; saving runs FIRows, then WriteFIFile, which
 * encodes through EncodeFIFile.
 */
#include "writer/editor/fi_file.h"

#include "base/codec.h"
#include "base/paths.h"
#include "base/records.h"
#include "base/runtime_error.h"
#include "base/sheet.h"
#include "base/text_lines.h"

namespace tavri {

std::string FIRowRefusal(std::string_view row) { return Cp1252Refusal(row, "FI files"); }

std::vector<std::string> DecodeFIFile(std::string_view bytes) { return DecodeCp1252Lines(bytes); }

std::string EncodeFIFile(const std::vector<std::string>& rows) {
  std::string out;
  for (const std::string& row : rows) {
    out += EncodeCp1252(row);
    out += "\r\n";
  }
  return out;
}

std::vector<std::string> ReadFIFile(const std::string& path) {
  const std::string bytes = ReadWholeFile(path);
  std::vector<std::string> rows = DecodeFIFile(bytes);
  // Refused here, so the count that SetFIRows casts to int stays within the grid's limit.
  if (rows.size() > static_cast<size_t>(kSheetMaxRows)) throw RuntimeError(kErrSubscript);
  return rows;
}

void WriteFIFile(const std::string& path, const std::vector<std::string>& rows) {
  const std::string bytes = EncodeFIFile(rows);
  SaveFileAtomic(path, [&](ByteSink& sink) { sink.Write(bytes.data(), bytes.size()); });
}

std::vector<std::string> FIRows(const Sheet& spFI) {
  std::vector<std::string> rows;
  rows.reserve(static_cast<size_t>(spFI.RowCount()));
  for (int r = 1; r <= spFI.RowCount(); ++r) rows.push_back(spFI.DisplayText(1, r));
  return rows;
}

void SetFIRows(Sheet& spFI, const std::vector<std::string>& rows) {
  // Going to 0 rows first drops the old text; the loop below skips empty rows and relies on their
  // cells being blank already.
  spFI.SetRowCount(0);
  spFI.SetRowCount(static_cast<int>(rows.size()));
  for (size_t i = 0; i < rows.size(); ++i)
    if (!rows[i].empty()) spFI.SetText(1, static_cast<int>(i) + 1, rows[i]);
}

}  // namespace tavri
