/*
 * Asks the user for an output file name and settles it before anything is written. The file kind
 * selects the filter and the starting folder, the chosen name is adjusted for workbooks, and a
 * name already in use needs the user's consent. An empty result tells the caller not to save.
 */
#include "model/save_as_file_name.h"

#include "base/codec.h"
#include "base/file_helpers.h"
#include "base/paths.h"
#include "base/runtime_error.h"
#include "base/save_dialog.h"
#include "base/ui.h"
#include "session/session.h"

namespace tavri {

std::string SaveAsFilter(int16_t kind, const std::string& modelKind) {
  switch (kind) {
    case kSaveAsModel:
      return modelKind == "Balance" ? "All Files (*.*)|*.*|  Balance files (*.bal)|*.bal"
                                    : "All Files (*.*)|*.*|  Tactic files (*.p*)|*.p*";
    case kSaveAsTab: return "Tab files (*.tab)|*.tab";
    // Workbooks are written as .xlsx; the caption and kind stay.
    case kSaveAsExcel: return "Excel Files (*.xlsx)|*.xlsx";
    case kSaveAsDBase: return "dBase Table (*.dbf)|*.dbf";
    case kSaveAsText: return "Text file (*.txt)|*.txt";
    case kSaveAsBalance: return "Balance file (*.bal)|*.bal";
    default: return {};
  }
}

std::string DefaultDataFolder(const Session& s) {
  // Cutting at the NUL comes first, so a setting that starts with a NUL counts as blank and the
  // model's folder is used.
  const std::string set = Trim(CutAtNul(s.sys.SysSettings.DefaultFilePath.str()));
  if (!set.empty()) return set;
  const std::string model = Trim(s.run.ModelPath);
  return model.empty() ? std::string() : FolderOf(model);
}

std::string WorkbookFileName(const std::string& path) {
  if (!HasFileExtension(path)) return path + ".xlsx";
  // The extension test above has already returned for names without one. "plan" and "plan.XLS"
  // both become "plan.xlsx", while "plan.csv" stays.
  const size_t dot = path.find_last_of('.');
  if (EqualsIgnoreCaseAscii(std::string_view(path).substr(dot), ".xls")) return path.substr(0, dot) + ".xlsx";
  return path;
}

std::string GetSaveAsFileName(const Session& s, Ui& ui, int16_t kind, const std::string& fileName) {
  FileDialogRequest rq;
  rq.kind = FileDialogKind::Save;
  rq.filter = SaveAsFilter(kind, s.run.ModelKind);
  // Filter entries count from 1; the model filters list "All Files" first, so 2 preselects the
  // model's own pattern.
  rq.filterIndex = kind == kSaveAsModel ? 2 : 1;
  rq.initialFolder = DefaultDataFolder(s);
  if (kind == kSaveAsModel && !Trim(s.run.ModelPath).empty()) rq.initialFolder = Trim(s.run.ModelPath);
  rq.fileName = fileName;
  // A model or tab file named without its extension gets the filter's, so that Open lists it.
  const std::optional<std::string> chosen = AskSaveName(ui, rq);
  if (!chosen) return {};
  std::string name = *chosen;
  if (name.empty()) return {};
  // Renaming must precede the existence check, or the question about replacing would concern a
  // different file from the one written.
  if (kind == kSaveAsExcel) name = WorkbookFileName(name);
  int16_t err = 0;
  CheckForFile(name, err, ui);
  if (err == 0) {
    if (ui.MsgBox("File already exists.  Replace?", MsgStyle(MsgButtons::YesNo), "Caution") != Answer::Yes) return {};
    return name;
  }
  // Not found is the good outcome for a new name; any other error gives up.
  return err == kErrFileNotFound ? name : std::string{};
}

}  // namespace tavri
