// The paging files behind windows of their bytes held in memory.
//
// A block that leaves the cache costs several small writes and reads, one system
// call each, across three files. Each access is served from a window of the file
// in memory instead; windows are made as the file's bytes are first used, up to
// FILE_WINDOWS of them (so a file of up to 16 MB is held whole), and beyond that the
// least recently used one is written back, in one call, and reused.
//
// Every read and write still asks the file whether it may happen, through a call
// of no bytes that costs no system call, so that a file made to fail (see
// FailTempFileWrites) fails the same operations as before. What the windows hold
// is the file's content: a byte is read back from a window, or from the file when
// no window holds it.
//
// Writes that lengthen the file wait in a window only while room set aside beyond
// its end can take them, so writing them back cannot fail for lack of space; when
// no room can be set aside they go to the file at once and fail there.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "store/store_state.h"

namespace {

constexpr uint64_t kNotLoaded = UINT64_MAX;
size_t g_windowLimit = FILE_WINDOWS;
constexpr uint64_t kSetAside = 256 * 1024;  // room reserved at a time beyond the end

bool RawRead(int fd, uint64_t offset, uint8_t* p, uint32_t count) {
  while (count > 0) {
    ssize_t n = pread(fd, p, count, static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    count -= static_cast<uint32_t>(n);
    offset += static_cast<uint64_t>(n);
  }
  return true;
}

bool RawWrite(int fd, uint64_t offset, const uint8_t* p, uint32_t count) {
  while (count > 0) {
    ssize_t n = pwrite(fd, p, count, static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    count -= static_cast<uint32_t>(n);
    offset += static_cast<uint64_t>(n);
  }
  return true;
}

// Empties a window (its bytes are not written back here).
void ForgetWindow(CachedFile* f, size_t w) {
  FileWindow& win = f->windows[w];
  if (win.start != kNotLoaded) f->index[win.start / FILE_WINDOW_BYTES] = -1;
  win = FileWindow{kNotLoaded, 0, 0, 0};
  if (f->lastHit == static_cast<int32_t>(w)) f->lastHit = -1;
}

void ForgetAllWindows(CachedFile* f) {
  for (FileWindow& win : f->windows)
    win = FileWindow{kNotLoaded, 0, 0, 0};
  f->index.clear();
  f->lastHit = -1;
}

uint8_t* Bytes(CachedFile* f, size_t w) {
  return f->bytes[w].data();
}

// After a failed write the file may have grown by part of it.
void RefreshOnDisk(CachedFile* f) {
  struct stat st;
  if (fstat(f->file.fd, &st) == 0)
    f->onDisk = std::max(f->onDisk, static_cast<uint64_t>(st.st_size));
  f->length = std::max(f->length, f->onDisk);
}

// Writes a window's changed bytes back; a failure is reported, the window is clean
// afterwards either way.
void WriteBack(CachedFile* f, size_t w) {
  FileWindow& win = f->windows[w];
  if (win.dirtyLo >= win.dirtyHi) return;
  uint64_t at = win.start + win.dirtyLo;
  uint32_t count = win.dirtyHi - win.dirtyLo;
  if (RawWrite(f->file.fd, at, Bytes(f, w) + win.dirtyLo, count)) {
    f->onDisk = std::max(f->onDisk, at + count);
  } else {
    ReportRecordFileError();
    RefreshOnDisk(f);
  }
  win.dirtyLo = win.dirtyHi = 0;
}

// The window holding `start` (a multiple of the window size), loaded when needed;
// -1 when it cannot be read.
int Window(CachedFile* f, uint64_t start) {
  if (f->lastHit >= 0 && f->windows[f->lastHit].start == start) {
    f->windows[f->lastHit].lastUse = ++f->clock;
    return f->lastHit;
  }
  const uint64_t number = start / FILE_WINDOW_BYTES;
  if (number < f->index.size() && f->index[number] >= 0) {
    f->lastHit = f->index[number];
    f->windows[static_cast<size_t>(f->lastHit)].lastUse = ++f->clock;
    return f->lastHit;
  }
  size_t victim = 0;
  if (f->windows.size() < g_windowLimit) {
    victim = f->windows.size();
    f->windows.push_back(FileWindow{kNotLoaded, 0, 0, 0});
    f->bytes.emplace_back(FILE_WINDOW_BYTES);
  } else {
    for (size_t w = 1; w < f->windows.size(); ++w)
      if (f->windows[w].lastUse < f->windows[victim].lastUse) victim = w;
  }
  WriteBack(f, victim);
  ForgetWindow(f, victim);
  FileWindow& win = f->windows[victim];
  uint8_t* bytes = Bytes(f, victim);
  uint64_t present =
      start < f->onDisk ? std::min<uint64_t>(f->onDisk - start, FILE_WINDOW_BYTES) : 0;
  if (present && !RawRead(f->file.fd, start, bytes, static_cast<uint32_t>(present))) return -1;
  std::memset(bytes + present, 0, FILE_WINDOW_BYTES - present);  // beyond the end: zeros
  win.start = start;
  win.lastUse = ++f->clock;
  if (number >= f->index.size()) f->index.resize(number + 1, -1);
  f->index[number] = static_cast<int32_t>(victim);
  f->lastHit = static_cast<int32_t>(victim);
  return static_cast<int>(victim);
}

// Copies what the loaded windows hold over bytes just read from the file.
void OverlayWindows(CachedFile* f, uint64_t offset, uint8_t* data, uint32_t count) {
  uint64_t end = offset + count;
  for (size_t w = 0; w < f->windows.size(); ++w) {
    const FileWindow& win = f->windows[w];
    if (win.start == kNotLoaded) continue;
    uint64_t lo = std::max(offset, win.start);
    uint64_t hi = std::min(end, win.start + FILE_WINDOW_BYTES);
    if (lo < hi) std::memcpy(data + (lo - offset), Bytes(f, w) + (lo - win.start), hi - lo);
  }
}

// Writes back and forgets the windows over [offset, end), so that the file alone
// holds those bytes.
void DropWindows(CachedFile* f, uint64_t offset, uint64_t end) {
  for (size_t w = 0; w < f->windows.size(); ++w) {
    FileWindow& win = f->windows[w];
    if (win.start == kNotLoaded || win.start >= end || offset >= win.start + FILE_WINDOW_BYTES)
      continue;
    WriteBack(f, w);
    ForgetWindow(f, w);
  }
}

bool RawWriteWithZeros(CachedFile* f, uint64_t offset, const uint8_t* p, uint32_t count,
                       uint32_t zeros) {
  static const uint8_t kZeros[FILE_WINDOW_BYTES] = {};
  bool ok = RawWrite(f->file.fd, offset, p, count);
  for (uint32_t done = 0; ok && done < zeros; done += FILE_WINDOW_BYTES)
    ok = RawWrite(f->file.fd, offset + count + done, kZeros,
                  std::min<uint32_t>(zeros - done, FILE_WINDOW_BYTES));
  if (!ok) {
    RefreshOnDisk(f);
    return false;
  }
  f->onDisk = std::max(f->onDisk, offset + count + zeros);
  return true;
}

// Whether bytes up to `end` can wait in the windows: inside the file, or inside
// room set aside beyond its end.
bool RoomFor(CachedFile* f, uint64_t end) {
  if (end <= f->onDisk || end <= f->setAside) return true;
  uint64_t from = std::max(f->onDisk, f->setAside);
  uint64_t to = end + kSetAside;
  int r = fallocate(f->file.fd, FALLOC_FL_KEEP_SIZE, static_cast<off_t>(from),
                    static_cast<off_t>(to - from));
  if (r == 0 || errno == EOPNOTSUPP || errno == ENOSYS) {
    f->setAside = to;  // a file system that cannot set room aside is taken at its word
    return true;
  }
  return false;
}

// Large transfers and those that cannot wait go straight to the file.
bool Direct(uint64_t count) {
  return count > 2 * FILE_WINDOW_BYTES;
}

}  // namespace

void StartCachedFile(CachedFile* f, uint64_t size) {
  f->windows.clear();
  f->index.clear();
  f->lastHit = -1;
  f->bytes.clear();
  f->open = true;
  f->onDisk = f->length = size;
  f->setAside = 0;
  f->reserved = 0;
  f->clock = 0;
}

void DeleteCachedFile(CachedFile* f) {
  // The file goes, so nothing waiting for it needs writing.
  ForgetAllWindows(f);
  DeleteTempFile(&f->file);
  f->onDisk = f->length = f->setAside = f->reserved = 0;
}

void ReleaseCachedFile(CachedFile* f) {
  DeleteCachedFile(f);
  f->windows = {};
  f->bytes = {};
  f->open = false;
}

bool CachedRead(CachedFile* f, uint64_t offset, void* data, uint32_t count) {
  if (!TempFileRead(f->file, offset, data, 0)) return false;
  if (offset > f->length || count > f->length - offset) return false;  // beyond the end
  auto* p = static_cast<uint8_t*>(data);
  if (Direct(count) || !f->open) {
    uint64_t present = offset < f->onDisk ? std::min<uint64_t>(f->onDisk - offset, count) : 0;
    if (present && !RawRead(f->file.fd, offset, p, static_cast<uint32_t>(present))) return false;
    std::memset(p + present, 0, count - present);
    OverlayWindows(f, offset, p, count);
    return true;
  }
  while (count > 0) {
    uint64_t start = offset - offset % FILE_WINDOW_BYTES;
    int w = Window(f, start);
    if (w < 0) return false;
    auto within = static_cast<uint32_t>(offset - start);
    uint32_t n = std::min(count, FILE_WINDOW_BYTES - within);
    std::memcpy(p, Bytes(f, static_cast<size_t>(w)) + within, n);
    p += n;
    offset += n;
    count -= n;
  }
  return true;
}

void CachedPrefetch(CachedFile* f, uint64_t offset, uint32_t count) {
  if (!f->open || count == 0 || offset >= f->length) return;
  const uint64_t end = std::min<uint64_t>(offset + count, f->length);
  constexpr uint64_t kLine = 64;
  for (uint64_t at = offset - offset % kLine; at < end; at += kLine) {
    const uint64_t number = at / FILE_WINDOW_BYTES;
    if (number >= f->index.size() || f->index[number] < 0) continue;  // not held: no I/O here
    __builtin_prefetch(Bytes(f, static_cast<size_t>(f->index[number])) + at % FILE_WINDOW_BYTES);
  }
}

bool CachedWriteThrough(CachedFile* f, uint64_t offset, const void* data, uint32_t count,
                        uint32_t zeros) {
  uint64_t end = offset + count + zeros;
  DropWindows(f, offset, end);
  if (!TempFileWrite(f->file, offset, data, count, zeros)) {
    RefreshOnDisk(f);
    return false;
  }
  f->onDisk = std::max(f->onDisk, end);
  f->length = std::max(f->length, end);
  return true;
}

bool CachedWrite(CachedFile* f, uint64_t offset, const void* data, uint32_t count, uint32_t zeros) {
  uint64_t end = offset + count + zeros;
  if (Direct(count + static_cast<uint64_t>(zeros)) || !f->open || !RoomFor(f, end))
    return CachedWriteThrough(f, offset, data, count, zeros);
  if (!TempFileWrite(f->file, offset, data, 0)) return false;
  const auto* p = static_cast<const uint8_t*>(data);
  uint64_t at = offset;
  while (at < end) {
    uint64_t start = at - at % FILE_WINDOW_BYTES;
    int w = Window(f, start);
    if (w < 0) {
      // This part of the file cannot be read into a window: all of the write goes
      // to the file now; the windows already given parts of it agree with it.
      if (!RawWriteWithZeros(f, offset, p, count, zeros)) return false;
      break;
    }
    FileWindow& win = f->windows[static_cast<size_t>(w)];
    auto within = static_cast<uint32_t>(at - start);
    auto n = static_cast<uint32_t>(std::min<uint64_t>(end - at, FILE_WINDOW_BYTES - within));
    uint8_t* into = Bytes(f, static_cast<size_t>(w)) + within;
    uint64_t done = at - offset;
    uint32_t fromData =
        done < count ? std::min<uint32_t>(n, count - static_cast<uint32_t>(done)) : 0;
    if (fromData) std::memcpy(into, p + done, fromData);
    if (n > fromData) std::memset(into + fromData, 0, n - fromData);
    if (win.dirtyLo >= win.dirtyHi) {
      win.dirtyLo = within;
      win.dirtyHi = within + n;
    } else {
      win.dirtyLo = std::min(win.dirtyLo, within);
      win.dirtyHi = std::max(win.dirtyHi, within + n);
    }
    at += n;
  }
  f->length = std::max(f->length, end);
  return true;
}

bool CachedZeroAll(CachedFile* f) {
  if (!f->open || f->onDisk > 0xFFFFFFFFu) return false;
  if (!TempFileWrite(f->file, 0, nullptr, 0, static_cast<uint32_t>(f->onDisk))) {
    RefreshOnDisk(f);
    return false;
  }
  // The windows agree with the file now, so none of them is dirty; bytes that were
  // waiting beyond the file's end read as zeros from them.
  for (size_t w = 0; w < f->windows.size(); ++w) {
    FileWindow& win = f->windows[w];
    if (win.start == kNotLoaded) continue;
    std::memset(Bytes(f, w), 0, FILE_WINDOW_BYTES);
    win.dirtyLo = win.dirtyHi = 0;
  }
  return true;
}

bool CachedSetLength(CachedFile* f, uint64_t length) {
  if (length < f->length) {
    // Nothing waiting may land beyond the new end.
    for (size_t w = 0; w < f->windows.size(); ++w)
      WriteBack(f, w);
    ForgetAllWindows(f);
  }
  if (!TempFileSetLength(f->file, length)) {
    RefreshOnDisk(f);
    return false;
  }
  f->onDisk = f->length = length;
  f->reserved = std::min(f->reserved, length);
  return true;
}

bool CachedReserve(CachedFile* f, uint64_t length) {
  // What was reserved before stays reserved: the store grows its files step by
  // step, and reserving from the start each time would cost the whole file again.
  if (!TempFileReserve(f->file, length, f->reserved)) return false;
  f->reserved = std::max(f->reserved, length);
  // Reserving may lengthen the file with zeros.
  f->onDisk = std::max(f->onDisk, length);
  f->length = std::max(f->length, length);
  return true;
}

void SetFileWindowLimit(size_t windows) {
  g_windowLimit = windows == 0 || windows > FILE_WINDOWS ? FILE_WINDOWS : windows;
}

size_t FileWindowLimit() {
  return g_windowLimit;
}
