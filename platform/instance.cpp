// The single-instance lock: a file named from a hash of the user id and the drive
// map, locked with flock, in a directory only this user can write to (the runtime
// directory, else $XDG_STATE_HOME/zozadi), so no other user can plant a file that
// stops the editor. The kernel drops the lock when the process ends, however it ends.
#include "platform/instance.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

std::string Env(const char* name) {
  const char* v = getenv(name);
  return v ? v : "";
}

// A directory of this user that nobody else may write to.
bool IsPrivateDirectory(const std::string& dir) {
  struct stat st;
  return stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid() &&
         (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// The runtime directory when it is private, as it should be.
std::string RuntimeDirectory() {
  std::string dir = Env("XDG_RUNTIME_DIR");
  if (dir.empty() || dir[0] != '/' || !IsPrivateDirectory(dir)) return "";
  return dir;
}

}  // namespace

// $XDG_STATE_HOME/zozadi (a relative XDG_STATE_HOME is ignored, as the base
// directory rules ask; the default is ~/.local/state). Empty without a home.
std::string UserStateDirectory() {
  std::string state = Env("XDG_STATE_HOME");
  if (state.empty() || state[0] != '/') {
    std::string home = Env("HOME");
    if (home.empty() || home[0] != '/') {
      passwd pw;
      passwd* found = nullptr;
      char buffer[4096];
      if (getpwuid_r(getuid(), &pw, buffer, sizeof buffer, &found) != 0 || !found ||
          !found->pw_dir || found->pw_dir[0] != '/') {
        return "";
      }
      home = found->pw_dir;
    }
    state = home + "/.local/state";
  }
  return state + "/zozadi";
}

namespace {

// Makes every missing directory of `dir`, owner only.
bool MakeDirectories(const std::string& dir) {
  struct stat st;
  if (stat(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  size_t slash = dir.rfind('/');
  if (slash != std::string::npos && slash > 0 && !MakeDirectories(dir.substr(0, slash))) {
    return false;
  }
  return mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST;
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
// is a regular file of ours.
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
  snprintf(name, sizeof name, "zozadi-%016llx.lock",
           static_cast<unsigned long long>(Hash(std::to_string(uid) + '\n' + EffectiveDriveMap())));
  std::string dir = RuntimeDirectory();
  if (dir.empty()) dir = UserStateDirectory();
  return dir.empty() ? "" : dir + "/" + name;
}

bool MakePrivateDirectory(const std::string& dir) {
  return !dir.empty() && dir[0] == '/' && MakeDirectories(dir) && IsPrivateDirectory(dir);
}

// A lock that cannot be taken at all (no private directory, a file that is not
// ours) says nothing about a second editor: the editor then runs without one, and
// says so on its standard error.
bool TakeSingleInstanceLock() {
  std::string path = SingleInstanceLockPath();
  if (Held().count(path)) return true;
  const char* problem = nullptr;
  int fd = -1;
  if (path.empty()) {
    problem = "there is no home directory to keep it in";
  } else if (std::string dir = path.substr(0, path.rfind('/'));
             !MakeDirectories(dir) || !IsPrivateDirectory(dir)) {
    problem = "its directory cannot be made private to this user";
  } else if ((fd = OpenLockFile(path)) < 0) {
    problem = "its file cannot be opened as this user's";
  } else if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    int error = errno;
    close(fd);
    if (error == EWOULDBLOCK) return false;  // another editor holds it
    problem = strerror(error);
  }
  if (problem) {
    fprintf(stderr, "vezeze: running without the single-instance lock %s: %s\n", path.c_str(),
            problem);
    return true;
  }
  Held()[path] = fd;
  return true;
}
