#include "base/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <vector>

#include "base/paths.h"
#include "base/records.h"
#include "base/runtime_error.h"

namespace tavri {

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

// Room the temporary name adds to the target's: a leading "." and ".XXXXXX".
constexpr size_t kTempNameExtra = 8;

}  // namespace

struct AtomicFile::Impl {
  std::string target;
  std::string tmp;
  int fd = -1;
  bool open = false;
  std::unique_ptr<FdSink> sink;

  void Drop() {
    if (fd >= 0) ::close(fd);
    fd = -1;
    if (open) ::unlink(tmp.c_str());
    open = false;
  }
};

void CheckReplaceable(const std::string& target) {
  // The rename would replace a file whatever its own mode: a file its owner made read-only, or
  // one the user may not write, is refused as opening it for writing would be (root included).
  struct stat existing {};
  if (::stat(target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode) &&
      (::access(target.c_str(), W_OK) != 0 || (existing.st_mode & S_IWUSR) == 0)) {
    throw RuntimeError(kErrPermission);
  }
}

AtomicFile::AtomicFile(const std::string& path) : d_(std::make_unique<Impl>()) {
  if (path.find_first_not_of(' ') == std::string::npos) throw RuntimeError(kErrBadFileName);
  d_->target = FileALinkNames(path);
  const std::string& target = d_->target;
  CheckReplaceable(target);
  // The name part is shortened so that the temporary name fits wherever the target's does.
  const std::string shortName = FileNameOf(target).substr(0, NAME_MAX - kTempNameExtra);
  std::string tmpl = FolderOf(target) + "." + shortName + ".XXXXXX";
  std::vector<char> name(tmpl.begin(), tmpl.end());
  name.push_back('\0');
  d_->fd = ::mkstemp(name.data());
  if (d_->fd < 0) ThrowFileError(errno);
  d_->tmp = name.data();
  d_->open = true;
  d_->sink = std::make_unique<FdSink>(d_->fd);
}

AtomicFile::~AtomicFile() { d_->Drop(); }

ByteSink& AtomicFile::Sink() {
  if (!d_->open) throw RuntimeError(kErrPathAccess);
  return *d_->sink;
}

void AtomicFile::Commit() {
  if (!d_->open) throw RuntimeError(kErrPathAccess);
  try {
    int& fd = d_->fd;
    if (::fsync(fd) != 0) ThrowFileError(errno);
    // Keep the permissions a new file would get, not mkstemp's owner-only ones.
    mode_t mask = ::umask(0);
    ::umask(mask);
    struct stat st {};
    mode_t mode = ::stat(d_->target.c_str(), &st) == 0 ? (st.st_mode & 07777) : (0666 & ~mask);
    ::fchmod(fd, mode);
    const int closing = fd;
    fd = -1;
    if (::close(closing) != 0) ThrowFileError(errno);
    if (::rename(d_->tmp.c_str(), d_->target.c_str()) != 0) ThrowFileError(errno);
    d_->open = false;
  } catch (...) {
    d_->Drop();
    throw;
  }
}

void AtomicFile::Abandon() { d_->Drop(); }

bool AtomicFile::IsOpen() const { return d_->open; }

const std::string& AtomicFile::Target() const { return d_->target; }

}  // namespace tavri
