// Small formatting and file helpers shared by the readers, writers, reports and dialogs.
// Their output is exact: reports and files depend on it character for character.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace tavri {

class Ui;

// Position (1-based) of the last "." of text, or 0; texts shorter than 3 characters give 0.
int16_t LastDotPos(const std::string& text);
// Drops one trailing "." from the caller's variable; returns it trimmed of blanks.
std::string StripEndDot(std::string& text);
// The text up to its last dot (a dot at position 1 or none: unchanged).
std::string FileNoExt(const std::string& text);
// Two-digit year of population headings: 2005 -> "05", 1999 -> "99", 2100 -> "100".
std::string FmtYear2(int16_t year);
// A map key (shown value x 100) as 8 right-aligned characters with the points aligned.
std::string FmtMapKey(int32_t key);

struct SplitPathResult {
  std::string folder;
  std::string fileName;
  std::string ext;
  bool failed = false;
};
// Splits at the last "/" and the last "."; a path it cannot split shows the system's message.
// folder and ext keep the values passed in when the split fails.
void SplitPath(const std::string& path, std::string& folder, std::string& fileName, std::string& ext, bool& failed,
               Ui& ui);

struct MonthNames {
  std::array<std::string, 13> shortName;  // 1..12, "Jan".."Dec"
  std::array<std::string, 13> fullName;   // 1..12, "January".."December"
  // Month held 0-based in the model (the field month).
  const std::string& ShortOfFieldMonth(int month0) const;
  const std::string& FullOfFieldMonth(int month0) const;
  // Month numbered 1..12 (the market month).
  const std::string& ShortOfMonth(int month1) const;
  const std::string& FullOfMonth(int month1) const;
};
void InitMonthNames(MonthNames& names);
MonthNames MakeMonthNames();

// errNo: 0 the file exists, 53 there is none (no message); any other number was shown to the user.
void CheckForFile(const std::string& path, int16_t& errNo, Ui& ui);
// True for one ordinary file at exactly this path; folders, blanks and missing files give false.
bool FileExists(const std::string& path);
// What stands at the path when it is something other than an ordinary file: "a folder", "a named
// pipe", "a device" or "a socket"; "" for a file or nothing at all.
std::string NonFileKind(const std::string& path);

}  // namespace tavri
