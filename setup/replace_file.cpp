/*
 * Writes new contents to a fresh temporary file and then renames it over the target. ReplaceFile
 * tries names made from the seed until one is free, and flushes the data to disk before the
 * rename. Both names must lie on one file system, since rename() cannot cross to another.
 */
#include "setup/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "setup/dos_names.h"
#include "setup/fd.h"

namespace {

constexpr int kAttempts = 100;

// "se" and six characters from the seed.
std::string TempName(uint64_t seed) {
  static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::string name = "se";
  // A 64-bit mix, so that neighbouring seeds give unrelated names.
  seed ^= seed >> 33;
  seed *= 0xff51afd7ed558ccdULL;
  seed ^= seed >> 33;
  for (int i = 0; i < 6; ++i) {
    name += kChars[seed % 36];
    seed /= 36;
  }
  return name;
}

}  // namespace

ReplaceResult ReplaceFile(const std::string& target, const std::string& tempDir,
                          const std::string& bytes, uint64_t seed, std::string* tempName) {
  std::string targetHost, tempHost;
  if (!DosToHost(target, &targetHost)) return REPLACE_WRITE_FAILED;
  int fd = -1;
  for (int attempt = 0; attempt < kAttempts && fd < 0; ++attempt) {
    *tempName = tempDir + "\\" + TempName(seed + static_cast<uint64_t>(attempt));
    if (!DosToHost(*tempName, &tempHost)) return REPLACE_NO_TEMP;
    fd = open(tempHost.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    // Only a name already in use is worth another attempt.
    if (fd < 0 && errno != EEXIST) return REPLACE_NO_TEMP;
  }
  if (fd < 0) return REPLACE_NO_TEMP;
  Fd temp(fd);
  struct stat st;
  // stat() fails when the target does not exist, so this replaces files but never creates one.
  bool ok = WriteAll(temp.get(), bytes) && stat(targetHost.c_str(), &st) == 0 &&
            fchmod(temp.get(), st.st_mode & 07777) == 0 && fsync(temp.get()) == 0;
  // Close() stands first so that it runs even after an earlier failure.
  ok = temp.Close() && ok;
  // rename() replaces the file in one step: there is no moment without it.
  if (ok && rename(tempHost.c_str(), targetHost.c_str()) == 0) return REPLACE_DONE;
  unlink(tempHost.c_str());
  return REPLACE_WRITE_FAILED;
}
