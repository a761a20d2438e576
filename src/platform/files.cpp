#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace plat {
namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// Splits a game path into components; "//", "\\" and "/" all separate.
std::vector<std::string> Components(std::string_view path, bool& absolute) {
  std::vector<std::string> parts;
  absolute = !path.empty() && IsSeparator(path.front());
  std::string current;
  for (char c : path) {
    if (IsSeparator(c)) {
      if (!current.empty()) parts.push_back(std::move(current));
      current.clear();
    } else {
      current.push_back(c);
    }
  }
  if (!current.empty()) parts.push_back(std::move(current));
  return parts;
}

char Fold(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Fold(a[i]) != Fold(b[i])) return false;
  }
  return true;
}

bool Exists(const std::string& path) {
  struct stat info{};
  return ::lstat(path.c_str(), &info) == 0;
}

// The entry of folder whose name equals name but for ASCII case; empty if none.
// When several match, the first in sorted order wins, so the choice is stable.
std::string FindIgnoringCase(const std::string& folder, const std::string& name) {
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (dir == nullptr) return {};
  std::string best;
  while (dirent* entry = ::readdir(dir)) {
    const std::string candidate = entry->d_name;
    if (EqualsIgnoringCase(candidate, name) && (best.empty() || candidate < best)) best = candidate;
  }
  ::closedir(dir);
  return best;
}

std::string Join(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  if (folder == "/") return "/" + name;
  return folder + "/" + name;
}

std::string ParentOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {};
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// The temporary file of an atomic write: this prefix and mkstemp's six letters or digits.
constexpr std::string_view kWriteTempPrefix = ".pelumia-write-";
constexpr std::string_view kWriteTempSuffix = "XXXXXX";

}  // namespace

std::string ResolvePath(std::string_view gamePath) {
  bool absolute = false;
  const std::vector<std::string> parts = Components(gamePath, absolute);
  std::string resolved = absolute ? "/" : "";
  bool onDisk = true;  // every component so far exists
  for (const std::string& part : parts) {
    std::string next = Join(resolved, part);
    if (onDisk && part != "." && part != ".." && !Exists(next)) {
      const std::string match = FindIgnoringCase(resolved, part);
      if (!match.empty()) {
        next = Join(resolved, match);
      } else {
        onDisk = false;
      }
    }
    resolved = std::move(next);
  }
  // A fresh string rather than an assignment into the one built above: g++ 12
  // at -O2 reports a false overlap (-Wrestrict) in the inlined assignment.
  if (resolved.empty()) return ".";
  return resolved;
}

bool IsSafeDataName(std::string_view name) {
  if (name.empty()) return false;
  if (IsSeparator(name.front())) return false;
  if (name.size() >= 2 && name[1] == ':') return false;  // a drive letter
  if (name.find('\0') != std::string_view::npos) return false;
  bool absolute = false;
  for (const std::string& part : Components(name, absolute)) {
    if (part == "..") return false;
  }
  return true;
}

const char* DescribeFileFault(FileFault fault) {
  switch (fault) {
    case FileFault::kNone: return "";
    case FileFault::kCannotOpen: return "cannot be opened";
    case FileFault::kNotRegular: return "is not a regular file";
    case FileFault::kTooLarge: return "is too large";
    case FileFault::kCannotRead: return "cannot be read";
  }
  return "";
}

namespace {

// The open(2) flags of an fopen mode; -1 for a mode OpenFile does not take.
int OpenFlags(const char* mode) {
  const bool update = std::strchr(mode, '+') != nullptr;
  switch (mode[0]) {
    case 'r': return update ? O_RDWR : O_RDONLY;
    case 'w': return (update ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC;
    case 'a': return (update ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND;
    default: return -1;
  }
}

}  // namespace

std::FILE* OpenFile(std::string_view gamePath, const char* mode, FileFault* fault) {
  FileFault unused = FileFault::kNone;
  FileFault& why = fault != nullptr ? *fault : unused;
  why = FileFault::kCannotOpen;
  const int flags = OpenFlags(mode);
  if (flags < 0) return nullptr;
  const std::string path = ResolvePath(gamePath);
  // Without O_NONBLOCK, opening a FIFO waits for its other end: for good.
  int fd = -1;
  do {
    fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    // A folder opened for writing, or a FIFO without a reader, fails in open.
    struct stat info{};
    if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) why = FileFault::kNotRegular;
    return nullptr;
  }
  struct stat info{};
  const bool known = ::fstat(fd, &info) == 0;
  if (!known || !S_ISREG(info.st_mode)) {
    if (known) why = FileFault::kNotRegular;
    ::close(fd);
    return nullptr;
  }
  const int status = ::fcntl(fd, F_GETFL);
  std::FILE* file = status != -1 && ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) == 0 ? ::fdopen(fd, mode) : nullptr;
  if (file == nullptr) {
    ::close(fd);
    return nullptr;
  }
  why = FileFault::kNone;
  return file;
}

bool MakeFolder(std::string_view gamePath) {
  bool absolute = false;
  const std::vector<std::string> parts = Components(gamePath, absolute);
  std::string prefix = absolute ? "/" : "";
  for (const std::string& part : parts) {
    prefix = ResolvePath(Join(prefix, part));
    if (::mkdir(prefix.c_str(), 0755) != 0 && errno != EEXIST) return false;
  }
  struct stat info{};
  return ::stat(prefix.empty() ? "." : prefix.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool RemoveFile(std::string_view gamePath) {
  return ::unlink(ResolvePath(gamePath).c_str()) == 0;
}

bool WriteFileAtomically(std::string_view gamePath, const void* data, size_t size) {
  const std::string target = ResolvePath(gamePath);
  const std::string folder = ParentOf(target);
  std::string temp = Join(folder, std::string(kWriteTempPrefix).append(kWriteTempSuffix));
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return false;
  const auto* bytes = static_cast<const unsigned char*>(data);
  size_t written = 0;
  bool ok = true;
  while (written < size) {
    const ssize_t n = ::write(fd, bytes + written, size - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    written += static_cast<size_t>(n);
  }
  ok = ok && ::fchmod(fd, 0644) == 0 && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  ok = ok && ::rename(temp.c_str(), target.c_str()) == 0;
  if (!ok) ::unlink(temp.c_str());
  return ok;
}

bool IsWriteLeftover(std::string_view fileName) {
  if (fileName.size() != kWriteTempPrefix.size() + kWriteTempSuffix.size() ||
      fileName.substr(0, kWriteTempPrefix.size()) != kWriteTempPrefix) {
    return false;
  }
  for (char c : fileName.substr(kWriteTempPrefix.size())) {
    const bool alphanumeric = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!alphanumeric) return false;
  }
  return true;
}

int RemoveWriteLeftovers(std::string_view gamePath) {
  // The same folder WriteFileAtomically puts its temporary file in.
  const std::string folder = ParentOf(ResolvePath(gamePath));
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (dir == nullptr) return 0;
  std::vector<std::string> leftovers;
  while (const dirent* entry = ::readdir(dir)) {
    if (IsWriteLeftover(entry->d_name)) leftovers.push_back(Join(folder, entry->d_name));
  }
  ::closedir(dir);
  int removed = 0;
  for (const std::string& path : leftovers) {
    // mkstemp only ever makes regular files; a folder or link of that name is someone else's.
    struct stat info;
    if (::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::unlink(path.c_str()) == 0) ++removed;
  }
  return removed;
}

bool ReadWholeFile(std::string_view gamePath, std::string& out, size_t largest, FileFault* fault) {
  FileFault unused = FileFault::kNone;
  FileFault& why = fault != nullptr ? *fault : unused;
  out.clear();
  std::FILE* file = OpenFile(gamePath, "rb", &why);
  if (file == nullptr) return false;
  struct stat info{};
  if (::fstat(::fileno(file), &info) == 0 && static_cast<uint64_t>(info.st_size) > largest) {
    std::fclose(file);
    why = FileFault::kTooLarge;
    return false;
  }
  // One byte past the largest tells a file that grew since its size was read.
  const size_t limit = largest == kAnySize ? kAnySize : largest + 1;
  char buffer[65536];
  while (out.size() < limit) {
    const size_t want = std::min(sizeof buffer, limit - out.size());
    const size_t n = std::fread(buffer, 1, want, file);
    if (n == 0) break;
    out.append(buffer, n);
  }
  const bool readError = std::ferror(file) != 0;
  std::fclose(file);
  why = readError ? FileFault::kCannotRead : (out.size() > largest ? FileFault::kTooLarge : FileFault::kNone);
  if (why != FileFault::kNone) out.clear();
  return why == FileFault::kNone;
}

}  // namespace plat
