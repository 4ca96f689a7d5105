// File > "Save Grid to XLS File": the main-window grid that has the focus written as a workbook
// beside the model file, named after the model and a two-character code of the tab on show, with
// the export's log beside it. The grid itself is left as it was.
#pragma once

#include <string>

namespace tavri {

struct ImportContext;
struct Session;

// The code of a tab of the main window, always two characters; empty for a tab without one.
// The Report tab's code is the first two characters of the report on show, blank-padded.
std::string GridXlsCode(const Session& s, int tab);

void MnuFSaveGridXLS(ImportContext& c);

}  // namespace tavri
