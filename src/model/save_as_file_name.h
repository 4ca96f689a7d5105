// The main window's Save As dialog for output files and models, by file kind.
#pragma once

#include <cstdint>
#include <string>

namespace tavri {

struct Session;
class Ui;

// Kinds: 0 the model file (by ModelKind), 1 tab file, 2 workbook, 3 dBase table, 4 text file,
// 5 Balance file.
inline constexpr int16_t kSaveAsModel = 0;
inline constexpr int16_t kSaveAsTab = 1;
inline constexpr int16_t kSaveAsExcel = 2;
inline constexpr int16_t kSaveAsDBase = 3;
inline constexpr int16_t kSaveAsText = 4;
inline constexpr int16_t kSaveAsBalance = 5;

// Where file dialogs start: the system settings' Default File Path, or when that is blank the
// folder of the model in memory (empty when neither is known).
std::string DefaultDataFolder(const Session& s);

// The dialog's filter for a kind; empty for a kind it does not know.
std::string SaveAsFilter(int16_t kind, const std::string& modelKind);

// The name a workbook is written under: a name ending in ".xls" (any case) or without an
// extension ends in ".xlsx", so the name says what the file holds; any other name stays.
std::string WorkbookFileName(const std::string& path);

// Shows the save dialog with the proposed name, starting in the default data folder (for kind 0
// the model's path when it has one). Returns the chosen path, trimmed (a workbook's by
// WorkbookFileName), or "" when the dialog was cancelled, replacing an existing file was refused,
// or the file could not be tested (its message shown). Kind 0 copies no base values: Save As does
// that before it asks.
std::string GetSaveAsFileName(const Session& s, Ui& ui, int16_t kind, const std::string& fileName);

}  // namespace tavri
