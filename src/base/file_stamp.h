// What a file was when last looked at, to tell whether something wrote it since.
#pragma once

#include <cstdint>
#include <string>

namespace tavri {

// Whether the file was there, its size, its file number (a save through a temporary file makes a
// new one) and its modification and change times, which the system keeps to its clock's tick. Two
// looks that differ mean that something wrote the file between them.
struct FileStamp {
  bool exists = false;
  int64_t size = 0;
  uint64_t inode = 0;
  int64_t modifiedNs = 0;
  int64_t changedNs = 0;
  bool operator==(const FileStamp&) const = default;
};
FileStamp StampOf(const std::string& path);

}  // namespace tavri
