// The single-instance lock: a file in the user's runtime directory (or in /tmp with
// the user id in its name), named from a hash of the user id and the drive map, and
// locked with flock. The kernel drops the lock when the process ends, however it ends.
#include "platform/instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "platform/dosnames.h"

namespace {

// FNV-1a, 64 bits: stable from run to run, unlike std::hash.
uint64_t Hash(const std::string& bytes) {
  uint64_t h = 0xcbf29ce484222325ull;
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 0x100000001b3ull;
  }
  return h;
}

// The map in effect, drive by drive, so that spellings of one map are one lock.
std::string EffectiveDriveMap() {
  std::string map;
  for (char drive = 'A'; drive <= 'Z'; ++drive) {
    std::string root = DriveRoot(drive);
    if (root.empty()) continue;
    map += drive;
    map += '=';
    map += root;
    map += ';';
  }
  return map;
}

std::string RuntimeDirectory() {
  const char* dir = getenv("XDG_RUNTIME_DIR");
  struct stat st;
  if (dir && dir[0] == '/' && stat(dir, &st) == 0 && S_ISDIR(st.st_mode)) return dir;
  return "";
}

// Held locks by path, open for the life of the process. A forked child inherits
// the table but not the locks' ownership: it must take its own.
struct HeldLocks {
  pid_t owner = 0;
  std::map<std::string, int> fds;
};
std::map<std::string, int>& Held() {
  static HeldLocks held;
  if (held.owner != getpid()) {
    held.owner = getpid();
    held.fds.clear();  // the descriptors stay open; they are the parent's locks
  }
  return held.fds;
}

// Opens the lock file: created exclusively with mode 0600, or an existing one that
// is a regular file of ours (a file planted in /tmp by someone else is refused).
int OpenLockFile(const std::string& path) {
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd >= 0 || errno != EEXIST) return fd;
  fd = open(path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != getuid()) {
    close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

std::string SingleInstanceLockPath() {
  unsigned uid = static_cast<unsigned>(getuid());
  char name[64];
  snprintf(name, sizeof name, "%016llx",
           static_cast<unsigned long long>(Hash(std::to_string(uid) + '\n' + EffectiveDriveMap())));
  std::string dir = RuntimeDirectory();
  if (!dir.empty()) return dir + "/zozadi-" + name + ".lock";
  return "/tmp/zozadi-" + std::to_string(uid) + "-" + name + ".lock";
}

bool TakeSingleInstanceLock() {
  std::string path = SingleInstanceLockPath();
  if (Held().count(path)) return true;
  int fd = OpenLockFile(path);
  if (fd < 0) return false;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    return false;
  }
  Held()[path] = fd;
  return true;
}
