// Paths of the program and its files, and the save helper every writer uses.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace tavri {

class ByteSink;

// The folder of the running executable, with a trailing "/".
std::string ProgramFolder();
// The full path of the running executable.
std::string ProgramPath();

// Looks for a named program file (Tavri.sys, fcst.txt, bitmaps) in folder: the exact name is
// preferred, otherwise any file whose name matches ignoring letter case. Nothing when absent.
std::optional<std::string> FindFileNoCase(const std::string& folder, const std::string& name);

// Ensures a trailing "/" (an empty folder stays empty).
std::string WithSlash(const std::string& folder);
std::string FolderOf(const std::string& path);   // up to and including the last "/"
std::string FileNameOf(const std::string& path); // after the last "/"

// Writes a file safely: produce() writes every byte into a temporary file beside the target,
// which then replaces the target. When produce() or the file system fails, the old target is
// left byte for byte and the temporary file is removed; the RuntimeError is passed on.
// A path that is a symbolic link saves into the file the link names, and the link stays. An
// existing file the user may not write, or whose owner has no write permission, is refused with
// kErrPermission before anything is written.
void SaveFileAtomic(const std::string& path, const std::function<void(ByteSink&)>& produce);

// Reads a whole file; a missing or unreadable file raises the matching RuntimeError.
std::string ReadWholeFile(const std::string& path);

}  // namespace tavri
