// Finding the system file at start-up: Tavri.sys in the program folder, or a file the user
// locates when that one is missing or cannot be used.
#pragma once

#include <string>

namespace tavri {

struct Session;
class Ui;

inline constexpr const char* kSystemFileName = "Tavri.sys";
inline constexpr const char* kSystemFileFilter = "System Files (*.sys)|*.sys| All files (*.*)|*.*";

struct SysFileLocation {
  std::string SysFilePath;
  std::string SysFolder;  // with a trailing "/"
};

// Where the program looks first: the program folder's Tavri.sys, found whatever its letter case
// (the exact name first); the folder and "Tavri.sys" when there is none.
SysFileLocation ProgramSystemFile(const std::string& programFolder);

// Reads the program folder's system file, or asks for one. A file that is missing, short,
// unreadable or has impossible maxima counts as missing there; a located one that fails is
// reported. Both records are taken only from a file that passed. False: the user gave up or the
// located file failed; the exit message has been shown and nothing of the file is kept.
bool FindSystemFile(Session& s, Ui& ui);

}  // namespace tavri
