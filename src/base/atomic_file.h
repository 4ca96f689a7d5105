// A file written in steps and put in place at once: the bytes go into a temporary file beside the
// target, which replaces the target only on Commit. Until then the target stays as it was, and
// a file dropped without Commit leaves nothing behind.
#pragma once

#include <memory>
#include <string>

namespace tavri {

class ByteSink;

// Refuses with kErrPermission an existing file the user may not write, or whose owner made it
// read-only: every writer that puts a new file in place of an old one asks this first.
void CheckReplaceable(const std::string& target);

class AtomicFile {
 public:
  // Makes the temporary file. A path that is a symbolic link writes the file the link names; an
  // existing target the user may not write, or whose owner made it read-only, is refused with
  // kErrPermission. Failures raise RuntimeError.
  explicit AtomicFile(const std::string& path);
  // Removes the temporary file unless it was committed.
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // Where the bytes go; writes raise RuntimeError when the file system fails.
  ByteSink& Sink();
  // Flushes the bytes to disk, gives the file the target's permissions (a new file's when there
  // was none) and renames it over the target. On failure the temporary file is removed, the
  // target is untouched and the RuntimeError is passed on. Once done, the file is closed.
  void Commit();
  // Removes the temporary file; the target stays as it was.
  void Abandon();
  bool IsOpen() const;
  // The file that Commit replaces (after following links).
  const std::string& Target() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace tavri
