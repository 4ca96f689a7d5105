// Paths of the program and its files, and the save helper every writer uses.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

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
std::string FolderOf(const std::string& path);    // up to and including the last "/"
std::string FileNameOf(const std::string& path);  // after the last "/"
// Whether the file name (after the last "/") has an extension: a dot in it, after its first
// character where a folder comes before it.
bool HasFileExtension(const std::string& path);
// A save dialog's answer with the extension of the filter entry in force (from 1, as the request
// counts: "FI files (*.FI)|*.FI" gives ".FI") added when the name typed has none; an entry of
// all files ("*.*") or of several patterns adds nothing.
std::string WithFilterExtension(const std::string& path, std::string_view filter, int filterIndex);

// Writes a file safely: produce() writes every byte into a temporary file beside the target,
// which then replaces the target. When produce() or the file system fails, the old target is
// left byte for byte and the temporary file is removed; the RuntimeError is passed on.
// A path that is a symbolic link saves into the file the link names, and the link stays. An
// existing file the user may not write, or whose owner has no write permission, is refused with
// kErrPermission before anything is written.
void SaveFileAtomic(const std::string& path, const std::function<void(ByteSink&)>& produce);

// Reads a whole file; a missing or unreadable file raises the matching RuntimeError, and so does
// whatever is not a regular file (OpenFileToRead).
std::string ReadWholeFile(const std::string& path);

// Opens a file to read and answers its descriptor. What is not a regular file (a folder, a named
// pipe, a device) is refused as a folder is, with the RuntimeError of EISDIR, before a byte is
// read: a pipe chosen in place of a file would otherwise hold the reader until something writes.
int OpenFileToRead(const std::string& path);

// The file a write to path replaces: the path itself, or the file its symbolic link names
// (through further links), so that the link stays a link. A dangling link names a file to make.
std::string FileALinkNames(std::string path);

}  // namespace tavri
