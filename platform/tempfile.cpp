// Temporary files of the object store and the editor.
//
// Reads and writes sit on the paged store's hot path: they allocate nothing and
// make no call besides the one pread or pwritev (repeated only after a short
// transfer). The test hooks cost one comparison while they are off.
#include "platform/tempfile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/uio.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cctype>
#include <cerrno>
#include <string_view>

#include "platform/dosnames.h"

namespace {

constexpr uint64_t kMaxOffset = INT64_MAX;  // off_t is 64 bits
constexpr size_t kPrefixLength = 3;

// Zero bytes written after the data come straight from here, so the data is never
// copied to make room for them.
constexpr size_t kZeroChunk = 64 * 1024;
const char kZeroBytes[kZeroChunk] = {};
constexpr int kMaxVectors = 16;  // one call writes up to 1 MB of zeros

struct FailureHook {
  char prefix[kPrefixLength + 1] = {};
  int count = 0;  // -1: every call
};
FailureHook g_failWrites;
bool g_reserveSpace = true;
FailureHook g_failReads;
uint64_t g_freeSpaceOverride = UINT64_MAX;

// The four hex digits of a name: a counter seeded from the process id and the
// time, so programs that start together pick different names first.
uint32_t NextNameNumber() {
  static std::atomic<uint32_t> counter = [] {
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<uint32_t>(getpid()) * 2654435761u ^ static_cast<uint32_t>(now.tv_sec) ^
           static_cast<uint32_t>(now.tv_nsec >> 10);
  }();
  return counter.fetch_add(1, std::memory_order_relaxed) & 0xFFFF;
}

void ArmHook(FailureHook* hook, const char* prefix, int count) {
  std::string_view p = prefix ? prefix : "";
  p = p.substr(0, kPrefixLength);
  std::fill(std::begin(hook->prefix), std::end(hook->prefix), '\0');
  std::copy(p.begin(), p.end(), hook->prefix);
  hook->count = count < 0 ? -1 : count;
}

// Whether a hook that is armed makes this call on `file` fail; counts it down.
// Names are ~PPPxxxx.TMP, so the prefix is what lies between '~' and the last 8.
bool HookFires(FailureHook* hook, const TempFile& file) {
  std::string_view name = file.path;
  name.remove_prefix(name.rfind('/') + 1);
  if (name.size() < 9 || name[0] != '~') return false;
  if (name.substr(1, name.size() - 9) != std::string_view(hook->prefix)) return false;
  if (hook->count > 0) --hook->count;
  return true;
}

// Whether `path` still names the file open as `fd`.
bool StillNamed(const std::string& path, int fd) {
  struct stat byName, byFd;
  return lstat(path.c_str(), &byName) == 0 && fstat(fd, &byFd) == 0 &&
         byName.st_dev == byFd.st_dev && byName.st_ino == byFd.st_ino;
}

// Whether a directory entry is ~PPPxxxx.TMP with one of the prefixes.
bool IsTempName(std::string_view name, std::initializer_list<const char*> prefixes) {
  if (name.size() != 1 + kPrefixLength + 8 || name[0] != '~' || !name.ends_with(".TMP")) {
    return false;
  }
  for (size_t i = 1 + kPrefixLength; i < 1 + kPrefixLength + 4; ++i) {
    if (!std::isxdigit(static_cast<unsigned char>(name[i]))) return false;
  }
  return std::any_of(prefixes.begin(), prefixes.end(),
                     [&](const char* p) { return name.substr(1, kPrefixLength) == p; });
}

}  // namespace

bool CreateTempFile(const char* prefix, TempFile* file) {
  file->fd = -1;
  file->path.clear();
  std::string_view p = prefix ? prefix : "";
  p = p.substr(0, kPrefixLength);
  if (p.find('/') != std::string_view::npos) return false;
  std::string dir = TempDirectory();
  if (dir.empty()) return false;

  std::string path = dir;
  if (path.back() != '/') path += '/';
  path += '~';
  path += p;
  size_t digits = path.size();
  path += "0000.TMP";
  // O_EXCL never opens what exists and never follows a link at the name; a name
  // that is taken makes us try the next number, every number at most once.
  for (uint32_t tries = 0; tries <= 0xFFFF; ++tries) {
    uint32_t number = NextNameNumber();
    for (int i = 3; i >= 0; --i, number >>= 4)
      path[digits + i] = "0123456789ABCDEF"[number & 15];
    int fd;
    do {
      fd = open(path.c_str(), O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_RDWR, 0600);
    } while (fd < 0 && errno == EINTR);
    if (fd >= 0) {
      // The lock says the file is ours while we run: another editor's clean-up of
      // leftovers never takes a file it cannot lock. One that locked and removed the
      // file before we did leaves us a name that is no longer ours: try another.
      if (flock(fd, LOCK_EX | LOCK_NB) != 0 || !StillNamed(path, fd)) {
        close(fd);
        continue;
      }
      file->fd = fd;
      file->path = std::move(path);
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

void DeleteTempFile(TempFile* file) {
  if (!file->path.empty()) unlink(file->path.c_str());
  if (file->fd >= 0) close(file->fd);
  file->fd = -1;
  file->path.clear();
}

bool TempFileRead(const TempFile& file, uint64_t offset, void* data, uint32_t count) {
  if (g_failReads.count != 0 && HookFires(&g_failReads, file)) {
    errno = EIO;
    return false;
  }
  if (file.fd < 0 || offset > kMaxOffset - count) {
    errno = EINVAL;
    return false;
  }
  char* p = static_cast<char*>(data);
  while (count > 0) {
    ssize_t n = pread(file.fd, p, count, static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;  // an error, or the end of the file
    p += n;
    count -= static_cast<uint32_t>(n);
    offset += static_cast<uint64_t>(n);
  }
  return true;
}

bool TempFileWrite(const TempFile& file, uint64_t offset, const void* data, uint32_t count,
                   uint32_t zeros) {
  if (g_failWrites.count != 0 && HookFires(&g_failWrites, file)) {
    errno = ENOSPC;
    return false;
  }
  uint64_t dataLeft = count;
  uint64_t zerosLeft = zeros;
  if (file.fd < 0 || offset > kMaxOffset - dataLeft - zerosLeft) {
    errno = EINVAL;
    return false;
  }
  const char* p = static_cast<const char*>(data);
  while (dataLeft + zerosLeft > 0) {
    iovec vectors[kMaxVectors];
    int used = 0;
    if (dataLeft > 0) vectors[used++] = {const_cast<char*>(p), dataLeft};
    for (uint64_t z = zerosLeft; z > 0 && used < kMaxVectors;) {
      size_t chunk = std::min<uint64_t>(z, kZeroChunk);
      vectors[used++] = {const_cast<char*>(kZeroBytes), chunk};  // only read from
      z -= chunk;
    }
    ssize_t n = pwritev(file.fd, vectors, used, static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) {
      errno = ENOSPC;
      return false;
    }
    uint64_t written = static_cast<uint64_t>(n);
    uint64_t fromData = std::min(written, dataLeft);
    p += fromData;
    dataLeft -= fromData;
    zerosLeft -= written - fromData;
    offset += written;
  }
  return true;
}

// Changing the length is a write for the failure hook: it is how the handle table
// file grows, and it fails the same way when the disk is full.
bool TempFileSetLength(const TempFile& file, uint64_t length) {
  if (g_failWrites.count != 0 && HookFires(&g_failWrites, file)) {
    errno = ENOSPC;
    return false;
  }
  if (file.fd < 0 || length > kMaxOffset) {
    errno = EINVAL;
    return false;
  }
  int r;
  do {
    r = ftruncate(file.fd, static_cast<off_t>(length));
  } while (r != 0 && errno == EINTR);
  return r == 0;
}

bool TempFileReserve(const TempFile& file, uint64_t length, uint64_t from) {
  if (g_failWrites.count != 0 && HookFires(&g_failWrites, file)) return false;
  if (file.fd < 0 || length > kMaxOffset) return false;
  if (length <= from) return true;
  if (!g_reserveSpace) {
    struct stat st;
    if (fstat(file.fd, &st) != 0) return false;
    return static_cast<uint64_t>(st.st_size) >= length ||
           ftruncate(file.fd, static_cast<off_t>(length)) == 0;
  }
  int r = posix_fallocate(file.fd, static_cast<off_t>(from), static_cast<off_t>(length - from));
  if (r != 0) return r == EOPNOTSUPP || r == EINVAL;
  // Files grow step by step; the blocks up to the next power of two are taken
  // beyond the end too (best effort, the size kept), so that a file holds a few
  // large extents: freeing hundreds of small ones takes a file system that
  // discards freed blocks a tenth of a second.
  const uint64_t ahead = std::bit_ceil(length);
  if (ahead > length)
    fallocate(file.fd, FALLOC_FL_KEEP_SIZE, static_cast<off_t>(length),
              static_cast<off_t>(ahead - length));
  return true;
}

void SetTempFilesReserveSpace(bool reserve) {
  g_reserveSpace = reserve;
}

uint64_t TempFileFreeSpace(const TempFile& file) {
  if (g_freeSpaceOverride != UINT64_MAX) return g_freeSpaceOverride;
  struct statvfs st;
  if (file.fd < 0 || fstatvfs(file.fd, &st) != 0) return 0;
  uint64_t unit = st.f_frsize ? st.f_frsize : st.f_bsize;
  uint64_t bytes;
  if (__builtin_mul_overflow(static_cast<uint64_t>(st.f_bavail), unit, &bytes)) return UINT64_MAX;
  return bytes;
}

int RemoveTempLeftovers(std::initializer_list<const char*> prefixes) {
  std::string dir = TempDirectory();
  if (dir.empty()) return 0;
  if (dir.back() != '/') dir += '/';
  DIR* listing = opendir(dir.c_str());
  if (!listing) return 0;
  int removed = 0;
  while (dirent* entry = readdir(listing)) {
    if (!IsTempName(entry->d_name, prefixes)) continue;
    std::string path = dir + entry->d_name;
    int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st;
    // Only this user's regular files that no running program holds locked; the
    // name must still be that file when it goes.
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == getuid() &&
        flock(fd, LOCK_EX | LOCK_NB) == 0 && StillNamed(path, fd) && unlink(path.c_str()) == 0) {
      ++removed;
    }
    close(fd);
  }
  closedir(listing);
  return removed;
}

void FailTempFileWrites(const char* prefix, int count) {
  ArmHook(&g_failWrites, prefix, count);
}

void FailTempFileReads(const char* prefix, int count) {
  ArmHook(&g_failReads, prefix, count);
}

void SetTempFreeSpaceOverride(uint64_t bytes) {
  g_freeSpaceOverride = bytes;
}
