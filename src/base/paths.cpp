#include "base/paths.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <memory>
#include <vector>

#include "base/codec.h"
#include "base/records.h"
#include "base/runtime_error.h"

namespace tavri {

std::string ProgramPath() {
  std::vector<char> buf(PATH_MAX + 1);
  ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
  if (n <= 0) return {};
  return std::string(buf.data(), static_cast<size_t>(n));
}

std::string ProgramFolder() { return FolderOf(ProgramPath()); }

std::string WithSlash(const std::string& folder) {
  if (folder.empty() || folder.back() == '/') return folder;
  return folder + "/";
}

std::string FolderOf(const std::string& path) {
  auto p = path.rfind('/');
  return p == std::string::npos ? std::string() : path.substr(0, p + 1);
}

std::string FileNameOf(const std::string& path) {
  auto p = path.rfind('/');
  return p == std::string::npos ? path : path.substr(p + 1);
}

std::optional<std::string> FindFileNoCase(const std::string& folder, const std::string& name) {
  std::string dir = folder.empty() ? std::string("./") : WithSlash(folder);
  struct stat st {};
  if (::stat((dir + name).c_str(), &st) == 0 && S_ISREG(st.st_mode)) return dir + name;
  std::unique_ptr<DIR, int (*)(DIR*)> d(::opendir(dir.c_str()), ::closedir);
  if (!d) return std::nullopt;
  std::vector<std::string> hits;
  while (dirent* e = ::readdir(d.get())) {
    std::string n = e->d_name;
    if (EqualsIgnoreCaseAscii(n, name)) {
      if (::stat((dir + n).c_str(), &st) == 0 && S_ISREG(st.st_mode)) hits.push_back(n);
    }
  }
  if (hits.empty()) return std::nullopt;
  std::sort(hits.begin(), hits.end());  // the same choice on every run when several differ in case only
  return dir + hits.front();
}

namespace {

class FdSink : public ByteSink {
 public:
  explicit FdSink(int fd) : fd_(fd) {}
  void Write(const void* data, size_t n) override {
    const char* p = static_cast<const char*>(data);
    while (n > 0) {
      ssize_t w = ::write(fd_, p, n);
      if (w < 0) {
        if (errno == EINTR) continue;
        ThrowFileError(errno);
      }
      p += w;
      n -= static_cast<size_t>(w);
    }
  }

 private:
  int fd_;
};

// The file a save writes: the path itself, or the file its symbolic link names (through further
// links), so that the save replaces that file and the link stays a link. A dangling link names a
// file to create.
std::string FileALinkNames(std::string path) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    std::vector<char> buf(PATH_MAX + 1);
    ssize_t n = ::readlink(path.c_str(), buf.data(), buf.size() - 1);
    if (n < 0) ThrowFileError(errno);
    std::string link(buf.data(), static_cast<size_t>(n));
    path = !link.empty() && link.front() == '/' ? link : FolderOf(path) + link;
  }
  ThrowFileError(ELOOP);
}

// Room the temporary name adds to the target's: a leading "." and ".XXXXXX".
constexpr size_t kTempNameExtra = 8;

}  // namespace

void SaveFileAtomic(const std::string& path, const std::function<void(ByteSink&)>& produce) {
  if (path.find_first_not_of(' ') == std::string::npos) throw RuntimeError(kErrBadFileName);
  const std::string target = FileALinkNames(path);
  // The rename would replace a file whatever its own mode: a file its owner made read-only, or
  // one the user may not write, is refused as opening it for writing would be.
  struct stat existing {};
  if (::stat(target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode) &&
      (::access(target.c_str(), W_OK) != 0 || (existing.st_mode & S_IWUSR) == 0)) {
    throw RuntimeError(kErrPermission);
  }
  // The name part is shortened so that the temporary name fits wherever the target's does.
  const std::string shortName = FileNameOf(target).substr(0, NAME_MAX - kTempNameExtra);
  std::string tmpl = FolderOf(target) + "." + shortName + ".XXXXXX";
  std::vector<char> name(tmpl.begin(), tmpl.end());
  name.push_back('\0');
  int fd = ::mkstemp(name.data());
  if (fd < 0) ThrowFileError(errno);
  std::string tmp(name.data());
  try {
    FdSink sink(fd);
    produce(sink);
    if (::fsync(fd) != 0) ThrowFileError(errno);
    // Keep the permissions a new file would get, not mkstemp's owner-only ones.
    mode_t mask = ::umask(0);
    ::umask(mask);
    struct stat st {};
    mode_t mode = ::stat(target.c_str(), &st) == 0 ? (st.st_mode & 07777) : (0666 & ~mask);
    ::fchmod(fd, mode);
    if (::close(fd) != 0) {
      fd = -1;
      ThrowFileError(errno);
    }
    fd = -1;
    if (::rename(tmp.c_str(), target.c_str()) != 0) ThrowFileError(errno);
  } catch (...) {
    if (fd >= 0) ::close(fd);
    ::unlink(tmp.c_str());
    throw;
  }
}

std::string ReadWholeFile(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) ThrowFileError(errno);
  std::string out;
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      int e = errno;
      ::close(fd);
      ThrowFileError(e);
    }
    if (n == 0) break;
    out.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return out;
}

}  // namespace tavri
