/*
 * Settles which system file the session uses at start-up: the program folder's file is tried
 * first, then one file picked in a dialog. Path and folder go into the session before each read,
 * the two records only after a read that passed, so a false result can leave a path set without
 * new records.
 */
#include "mainwindow/locate_system_file.h"

#include "base/paths.h"
#include "base/ui.h"
#include "model/system_file.h"
#include "session/session.h"

namespace tavri {

SysFileLocation ProgramSystemFile(const std::string& programFolder) {
  SysFileLocation where;
  where.SysFolder = WithSlash(programFolder);
  std::optional<std::string> found = FindFileNoCase(where.SysFolder, kSystemFileName);
  where.SysFilePath = found ? *found : where.SysFolder + kSystemFileName;
  return where;
}

namespace {

void Keep(Session& s, const SysFileRead& read) {
  s.sys.SysHeader = read.SysHeader;
  s.sys.SysSettings = read.SysSettings;
}

bool GiveUp(Ui& ui) {
  ui.MsgBox(" Unable to locate tavri.sys file.  Exiting program.");
  return false;
}

}  // namespace

bool FindSystemFile(Session& s, Ui& ui) {
  // A folder already set in the session's environment wins over ProgramFolder().
  const std::string folder = s.env.programFolder.empty() ? ProgramFolder() : s.env.programFolder;
  SysFileLocation where = ProgramSystemFile(folder);
  s.sys.SysFilePath = where.SysFilePath;
  s.sys.SysFolder = where.SysFolder;

  SysFileRead read = ReadSystemFile(where.SysFilePath);
  if (read.ok()) {
    Keep(s, read);
    return true;
  }

  ui.MsgBox("Could not find " + where.SysFilePath + "  Please locate the tavri.sys file");
  FileDialogRequest rq;
  rq.kind = FileDialogKind::Open;
  rq.filter = kSystemFileFilter;
  rq.filterIndex = 1;
  rq.initialFolder = where.SysFolder;
  rq.mustExist = true;
  std::optional<std::string> chosen = ui.FileDialog(rq);
  if (!chosen) return GiveUp(ui);

  s.sys.SysFilePath = *chosen;
  s.sys.SysFolder = FolderOf(*chosen);
  // The chosen file gets one attempt: if it fails, the search ends instead of opening the dialog
  // again.
  read = ReadSystemFile(*chosen);
  if (!read.ok()) {
    ui.MsgBox(SysFileErrorText(*chosen, read));
    return GiveUp(ui);
  }
  Keep(s, read);
  return true;
}

}  // namespace tavri
