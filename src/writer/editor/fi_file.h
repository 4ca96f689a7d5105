// FI files: the report writer's list of requests, one row a line, nothing else. On disk the rows
// are Windows-1252 and each ends in CR LF; in memory they are UTF-8.
//
// The reader takes CR LF, LF and a last line without a line end. A line is one row whole: a tab
// stays in the row's text, and a line longer than a window's row limit is kept (only typing is
// limited). Rows are checked by the runs, never here.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tavri {

class Sheet;

// The one rule of an FI row's letters, for every door a row comes by (typing, a paste, a
// request prompt's answer): the file holds Windows-1252 only, so a row with a letter it has no
// place for is refused, naming the letter, rather than saved with "?". Empty when the row is kept
// whole. A file read holds no such letter.
std::string FIRowRefusal(std::string_view row);

std::vector<std::string> DecodeFIFile(std::string_view bytes);
// Every row, empty ones included, each followed by CR LF.
std::string EncodeFIFile(const std::vector<std::string>& rows);

// The file's rows. An unreadable file, or one with more lines than a grid holds, raises
// RuntimeError.
std::vector<std::string> ReadFIFile(const std::string& path);
// Written through a temporary file: a failed write leaves the old file whole. Raises RuntimeError.
void WriteFIFile(const std::string& path, const std::vector<std::string>& rows);

// The rows of an FI grid (column 1, rows 1 to its row count) and the grid refilled with rows.
std::vector<std::string> FIRows(const Sheet& spFI);
void SetFIRows(Sheet& spFI, const std::vector<std::string>& rows);

}  // namespace tavri
