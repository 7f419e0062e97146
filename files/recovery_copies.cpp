// Recovery copies on the host: written into an unnamed file and linked in once
// whole, held locked while their editor runs, found after it has stopped.
#include "files/recovery_copies.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "platform/instance.h"

namespace {

constexpr size_t kMaxEncodedName = 180;  // the file name stays well under 255 bytes

// Set once the file system has shown it cannot name an unnamed file.
bool g_noUnnamedFiles = false;

bool StillNamed(const std::string& path, int fd) {
  struct stat byName, byFd;
  return lstat(path.c_str(), &byName) == 0 && fstat(fd, &byFd) == 0 &&
         byName.st_dev == byFd.st_dev && byName.st_ino == byFd.st_ino;
}

void SyncFolder(const std::string& folder) {
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

bool IsHex(const std::string& s, size_t from, size_t count) {
  if (s.size() < from + count) return false;
  return std::all_of(s.begin() + static_cast<long>(from),
                     s.begin() + static_cast<long>(from + count),
                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); });
}

bool IsCopyName(const std::string& name) {
  return name.size() >= 13 && IsHex(name, 0, 8) && name[8] == '~' && name.ends_with(".DSD");
}

bool IsTemporaryName(const std::string& name) {
  return name.size() == 12 && IsHex(name, 0, 8) && name.ends_with(".new");
}

// Opens and locks a file of ours in the folder that no running editor holds; -1
// when it is held, gone, or not a regular file of this user.
int LockStopped(const std::string& path, struct stat* st) {
  int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  if (fstat(fd, st) == 0 && S_ISREG(st->st_mode) && st->st_uid == getuid() &&
      flock(fd, LOCK_EX | LOCK_NB) == 0 && StillNamed(path, fd)) {
    return fd;
  }
  close(fd);
  return -1;
}

}  // namespace

std::string RecoveryFolder() {
  std::string state = UserStateDirectory();
  return state.empty() ? "" : state + "/recovery";
}

bool MakeRecoveryFolder(const std::string& folder) {
  if (!MakePrivateDirectory(folder)) return false;
  // The copies are the user's diagrams: nobody else may even list them.
  struct stat st;
  if (lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid()) {
    return false;
  }
  return (st.st_mode & 077) == 0 || chmod(folder.c_str(), 0700) == 0;
}

CopyWriter::~CopyWriter() {
  if (fd_ >= 0) close(fd_);
  if (!temporary_.empty()) unlink(temporary_.c_str());
}

bool CopyWriter::Begin(const std::string& folder, uint32_t id, const std::string& name) {
  char prefix[16];
  snprintf(prefix, sizeof prefix, "%08X", id);
  folder_ = folder;
  final_ = folder + "/" + prefix + "~" + EncodeCopyName(name) + ".DSD";
  if (!g_noUnnamedFiles) {
    fd_ = open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd_ < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return false;
    if (fd_ < 0) g_noUnnamedFiles = true;
  }
  if (fd_ < 0) {
    // The temporary name is this editor's own: one left by an earlier failure goes.
    temporary_ = folder + "/" + prefix + ".new";
    unlink(temporary_.c_str());
    fd_ = open(temporary_.c_str(), O_CREAT | O_EXCL | O_RDWR | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd_ < 0) {
      temporary_.clear();
      return false;
    }
  }
  return flock(fd_, LOCK_EX | LOCK_NB) == 0;
}

bool CopyWriter::Finish(HeldCopy* held) {
  if (fd_ < 0 || fsync(fd_) != 0) return false;
  if (temporary_.empty()) {
    // The unnamed file gets a temporary name first: a link cannot replace a name.
    char prefix[16];
    snprintf(prefix, sizeof prefix, "%.8s", final_.c_str() + folder_.size() + 1);
    temporary_ = folder_ + "/" + prefix + ".new";
    unlink(temporary_.c_str());
    char self[64];
    snprintf(self, sizeof self, "/proc/self/fd/%d", fd_);
    if (linkat(AT_FDCWD, self, AT_FDCWD, temporary_.c_str(), AT_SYMLINK_FOLLOW) != 0) {
      temporary_.clear();
      g_noUnnamedFiles = true;  // the next copy uses a named temporary file
      return false;
    }
  }
  if (rename(temporary_.c_str(), final_.c_str()) != 0) return false;
  temporary_.clear();
  SyncFolder(folder_);
  if (held->fd >= 0) {
    if (held->path != final_) unlink(held->path.c_str());
    close(held->fd);
  }
  held->fd = fd_;
  held->path = final_;
  fd_ = -1;
  return true;
}

void RemoveHeldCopy(HeldCopy* held) {
  if (held->fd < 0) return;
  unlink(held->path.c_str());
  std::string folder = held->path.substr(0, held->path.rfind('/'));
  ReleaseHeldCopy(held);
  SyncFolder(folder);
}

void ReleaseHeldCopy(HeldCopy* held) {
  if (held->fd >= 0) close(held->fd);
  held->fd = -1;
  held->path.clear();
}

std::vector<FoundCopy> FindStoppedCopies(const std::string& folder) {
  std::vector<FoundCopy> found;
  DIR* listing = opendir(folder.c_str());
  if (!listing) return found;
  while (dirent* entry = readdir(listing)) {
    std::string name = entry->d_name;
    bool copy = IsCopyName(name);
    if (!copy && !IsTemporaryName(name)) continue;
    std::string path = folder + "/" + name;
    struct stat st;
    int fd = LockStopped(path, &st);
    if (fd < 0) continue;
    if (!copy) {
      unlink(path.c_str());  // a copy its editor never finished
      close(fd);
      continue;
    }
    FoundCopy f;
    f.copy = {fd, path};
    f.name = DecodeCopyName(name.substr(9, name.size() - 9 - 4));
    f.changed = st.st_mtim.tv_sec;
    f.changedNanoseconds =
        static_cast<int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
    found.push_back(std::move(f));
  }
  closedir(listing);
  std::sort(found.begin(), found.end(), [](const FoundCopy& a, const FoundCopy& b) {
    return a.changedNanoseconds != b.changedNanoseconds
               ? a.changedNanoseconds < b.changedNanoseconds
               : a.copy.path < b.copy.path;
  });
  return found;
}

std::string EncodeCopyName(const std::string& name) {
  std::string out;
  for (unsigned char c : name) {
    char piece[4];
    if (c > ' ' && c < 0x7F && c != '%' && c != '/') {
      piece[0] = static_cast<char>(c);
      piece[1] = 0;
    } else {
      snprintf(piece, sizeof piece, "%%%02X", c);
    }
    if (out.size() + std::char_traits<char>::length(piece) > kMaxEncodedName) break;
    out += piece;
  }
  return out;
}

std::string DecodeCopyName(const std::string& encoded) {
  std::string out;
  for (size_t i = 0; i < encoded.size(); ++i) {
    if (encoded[i] == '%' && IsHex(encoded, i + 1, 2)) {
      out += static_cast<char>(std::stoi(encoded.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += encoded[i];
    }
  }
  return out;
}
