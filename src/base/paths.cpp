/*
 * Takes "/" paths apart, finds files, and reads and saves them through POSIX calls. Reading goes
 * through OpenFileToRead, which admits regular files only, and saving through an AtomicFile's
 * sink. Opening, reading and link-following errors are thrown from errno, while lookups such as
 * FindFileNoCase and StampOf answer with an empty result instead.
 */
#include "base/paths.h"

#include "base/file_stamp.h"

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

#include "base/atomic_file.h"
#include "base/codec.h"
#include "base/records.h"
#include "base/runtime_error.h"

namespace tavri {

std::string ProgramPath() {
  std::vector<char> buf(PATH_MAX + 1);
  // readlink writes no terminating zero, so the text's length must come from n.
  ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
  if (n <= 0) return {};
  return std::string(buf.data(), static_cast<size_t>(n));
}

std::string ProgramFolder() { return FolderOf(ProgramPath()); }

std::string WithSlash(const std::string& folder) {
  if (folder.empty() || folder.back() == '/') return folder;
  return folder + "/";
}

// The slash stays with the folder, so FolderOf(path) + FileNameOf(path) gives the path back, even
// when it has no slash.
std::string FolderOf(const std::string& path) {
  auto p = path.rfind('/');
  return p == std::string::npos ? std::string() : path.substr(0, p + 1);
}

std::string FileNameOf(const std::string& path) {
  auto p = path.rfind('/');
  return p == std::string::npos ? path : path.substr(p + 1);
}

bool HasFileExtension(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  const size_t dot = path.find_last_of('.');
  // A dot in a folder name comes before the slash and does not count. "dir/.rc" has no extension,
  // but a bare ".rc" does, since no slash precedes it.
  return dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
}

std::string WithFilterExtension(const std::string& path, std::string_view filter, int filterIndex) {
  if (path.empty() || HasFileExtension(path) || filterIndex < 1) return path;
  // The filter alternates captions and patterns: entry i's pattern is its (2i)th part.
  std::string_view rest = filter;
  std::string_view pattern;
  // For "FI files|*.FI|All|*.*", index 1 stops at part 2, "*.FI", and index 2 at part 4, "*.*". A
  // filter with too few parts leaves the path alone.
  for (int part = 1; part <= 2 * filterIndex; ++part) {
    const size_t bar = rest.find('|');
    if (part == 2 * filterIndex) pattern = rest.substr(0, bar);
    if (bar == std::string_view::npos) {
      if (part < 2 * filterIndex) return path;
      break;
    }
    rest.remove_prefix(bar + 1);
  }
  // After "*." there must be at least one character and no further wildcard or semicolon; dropping
  // the star then leaves the extension with its dot.
  if (pattern.size() < 3 || pattern.substr(0, 2) != "*." || pattern.find_first_of("*?;", 2) != std::string_view::npos)
    return path;
  return path + std::string(pattern.substr(1));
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
      // stat follows symbolic links, so a link to a regular file counts, while a folder of the
      // same name is passed over.
      if (::stat((dir + n).c_str(), &st) == 0 && S_ISREG(st.st_mode)) hits.push_back(n);
    }
  }
  if (hits.empty()) return std::nullopt;
  std::sort(hits.begin(), hits.end());  // the same choice on every run when several differ in case only
  return dir + hits.front();
}

void SaveFileAtomic(const std::string& path, const std::function<void(ByteSink&)>& produce) {
  AtomicFile file(path);
  produce(file.Sink());
  // Reached only if produce() returned; an exception from it skips the replacement of the target.
  file.Commit();
}

// The caller owns the descriptor and must close it. O_NONBLOCK serves only the open and is cleared
// again before returning.
int OpenFileToRead(const std::string& path) {
  // Without O_NONBLOCK the open itself waits on a pipe until a writer comes.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) ThrowFileError(errno);
  struct stat st {};
  const bool statFailed = ::fstat(fd, &st) != 0;
  if (statFailed || !S_ISREG(st.st_mode)) {
    // Saved before close, which may overwrite errno.
    const int e = statFailed ? errno : EISDIR;
    ::close(fd);
    ThrowFileError(e);
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

std::string FileALinkNames(std::string path) {
  // Each turn follows one link; the bound ends a cycle of links with ELOOP.
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    std::vector<char> buf(PATH_MAX + 1);
    const ssize_t n = ::readlink(path.c_str(), buf.data(), buf.size() - 1);
    if (n < 0) ThrowFileError(errno);
    const std::string link(buf.data(), static_cast<size_t>(n));
    // A relative link counts from the folder holding it, not the working directory: "/a/x" linking
    // to "b/c" becomes "/a/b/c".
    path = !link.empty() && link.front() == '/' ? link : FolderOf(path) + link;
  }
  ThrowFileError(ELOOP);
}

FileStamp StampOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return {};
  // Whole nanoseconds, so two writes within the same second can still differ.
  auto ns = [](const timespec& t) { return static_cast<int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec; };
  return FileStamp{true, static_cast<int64_t>(st.st_size), static_cast<uint64_t>(st.st_ino), ns(st.st_mtim),
                   ns(st.st_ctim)};
}

std::string ReadWholeFile(const std::string& path) {
  int fd = OpenFileToRead(path);
  std::string out;
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      // A signal interrupted the read before any byte arrived, so it is simply tried again.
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
