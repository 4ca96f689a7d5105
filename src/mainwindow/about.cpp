/*
 * Builds the About text from the program's version constants, the session and the program file's
 * date, and shows it in a message box. About settles the path and reads the file's time first;
 * AboutText then only joins what it is handed, without touching the disk.
 */
#include "mainwindow/about.h"

#include <sys/stat.h>

#include <ctime>

#include "base/codec.h"
#include "base/file_values.h"
#include "base/paths.h"
#include "base/runtime_error.h"
#include "base/ui.h"
#include "model/model_header.h"
#include "session/session.h"

namespace tavri {

// Both a failed stat and a failed conversion to local time give nothing. The C library counts
// years from 1900 and months from 0, hence the two additions.
std::optional<DateTime> FileModifiedDateTime(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  std::tm tm{};
  std::time_t t = st.st_mtime;
  if (!::localtime_r(&t, &tm)) return std::nullopt;
  return DateTime{{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday}, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

// Hours 0 and 12 both show as 12: 0:05:09 becomes 12:05:09 AM, 12:05:09 becomes 12:05:09 PM and
// 15:05:09 becomes 3:05:09 PM.
std::string GeneralDateTime(const DateTime& t) {
  int h12 = t.hour % 12 == 0 ? 12 : t.hour % 12;
  auto two = [](int v) { return (v < 10 ? "0" : "") + std::to_string(v); };
  return ShortDate(t.date) + " " + std::to_string(h12) + ":" + two(t.minute) + ":" + two(t.second) +
         (t.hour < 12 ? " AM" : " PM");
}

std::string AboutText(const Session& s, const std::string& programPath, const std::string& programDate) {
  std::string text = "This is Version " + std::to_string(ProgramVersion) + "  Release " +
                     std::to_string(ProgramRelease) + " of " + programPath + "\n" + programDate;
  text += "\n\nThe .sys file used is " + s.sys.SysFilePath;
  if (s.sys.SysSettings.CorvellReportOption == 1) text += "\n\nCorvell report option";
  if (s.run.ModelLoaded) {
    const ModelHeader& h = s.model.Header;
    text += "\n\nThe current header is " + h.Tag.str();
    // A writer stored as "Unknown" leaves the whole origin line out. With a known writer but no
    // program date, the format version and release identify the program instead.
    if (FieldText(h.WriterName) != "Unknown") {
      text += "\n";
      if (FieldText(h.ProgramDate) == "Unknown")
        text += "(created by V " + std::to_string(h.FormatVersion) + "R" + std::to_string(h.Release) + " of " +
                h.WriterName.str() + " on " + h.SaveDate.str() + ")";
      else
        text += "(created by a " + h.ProgramDate.str() + " version of " + Trim(h.WriterName.str()) + " on " +
                h.SaveDate.str() + ")";
    }
  }
  return text;
}

void About(const Session& s, Ui& ui) {
  // A path set in the session's environment goes before the one the program finds for itself.
  std::string path = s.env.programPath.empty() ? ProgramPath() : s.env.programPath;
  std::optional<DateTime> when = FileModifiedDateTime(path);
  if (!when) {
    RuntimeError e(kErrFileNotFound);
    ui.MsgBox(ErrorMessage(" Error from sub mnuAbout_Click", e), MsgButtons::OK, "Error");
    return;
  }
  ui.MsgBox(AboutText(s, path, GeneralDateTime(*when)), MsgButtons::OK);
}

}  // namespace tavri
