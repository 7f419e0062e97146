/*
 * Builds the default drive C: and works out the printer line of its WIN.INI. The tree is made in a
 * temporary directory beside its final place and then renamed; a failure along the way removes the
 * draft. Nothing is reported to the caller, who cannot assume that the directory exists
 * afterwards. The printer comes from the CUPS option files, the user's before the system's.
 */
#include "setup/drive_c.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <sstream>
#include <string_view>

#include "setup/fd.h"

namespace {

// Carriage return counts as blank, so a CR LF file leaves none on the printer's name.
bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r';
}

// The name on the last usable "Default NAME" line of an lpoptions file.
std::string LpoptionsDefault(const std::string& path) {
  std::string bytes, line, found;
  if (!ReadTextFile(path, &bytes)) return found;
  std::istringstream in(bytes);
  while (std::getline(in, line)) {
    size_t start = 0;
    while (start < line.size() && IsBlank(line[start]))
      ++start;
    size_t end = start;
    while (end < line.size() && !IsBlank(line[end]))
      ++end;
    std::string keyword = line.substr(start, end - start);
    for (char& c : keyword)
      c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    if (keyword != "default") continue;
    start = end;
    while (start < line.size() && IsBlank(line[start]))
      ++start;
    end = start;
    while (end < line.size() && !IsBlank(line[end]))
      ++end;
    std::string name = line.substr(start, end - start);
    // The device line separates its fields with commas.
    bool usable = !name.empty();
    for (char c : name)
      usable = usable && c != ',' && static_cast<unsigned char>(c) >= 0x20;
    // An unusable name does not cancel an earlier usable one. The name ends at the first blank:
    // "Default office sides=two" gives "office".
    if (usable) found = name;
  }
  return found;
}

bool WriteNew(const std::string& path, std::string_view bytes) {
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool ok = true;
  while (ok && !bytes.empty()) {
    ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) bytes.remove_prefix(static_cast<size_t>(n));
  }
  // close comes first in the test so that the descriptor is closed after a failed write too.
  return close(fd) == 0 && ok;
}

bool MakeParents(const std::string& dir) {
  struct stat st;
  if (stat(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  size_t slash = dir.rfind('/');
  if (slash != std::string::npos && slash > 0 && !MakeParents(dir.substr(0, slash))) return false;
  // Another program may have made the directory since the stat, so EEXIST counts as success.
  return mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST;
}

}  // namespace

std::string DefaultPrinterDevice(const std::string& home) {
  std::string name;
  if (!home.empty()) name = LpoptionsDefault(home + "/.cups/lpoptions");
  if (name.empty()) name = LpoptionsDefault("/etc/cups/lpoptions");
  return name.empty() ? "PDF,PDF,FILE:" : name + ",CUPS," + name;
}

void MakeDefaultDriveC(const std::string& root, const std::string& home) {
  struct stat st;
  // A dangling symbolic link counts as existing here, and an error other than ENOENT also leaves
  // everything alone.
  if (lstat(root.c_str(), &st) == 0 || errno != ENOENT) return;
  size_t slash = root.rfind('/');
  if (slash == std::string::npos || slash == 0 || !MakeParents(root.substr(0, slash))) return;
  // Built under a temporary name and renamed into place: a program starting at
  // the same moment sees no drive or a whole one.
  std::string draft = root + ".XXXXXX";
  // mkdtemp writes the name it chose into `draft`, so the paths below must be built after it.
  if (!mkdtemp(draft.data())) return;
  std::string windows = draft + "/WINDOWS";
  std::string ini = "[windows]\r\ndevice=" + DefaultPrinterDevice(home) + "\r\n";
  bool ok = mkdir(windows.c_str(), 0755) == 0 && WriteNew(windows + "/WIN.COM", "") &&
            WriteNew(windows + "/PROGMAN.EXE", "") && WriteNew(windows + "/WIN.INI", ini);
  if (ok && rename(draft.c_str(), root.c_str()) == 0) return;
  // Another program made the drive first (rename refuses a non-empty directory).
  for (const char* name : {"/WIN.COM", "/PROGMAN.EXE", "/WIN.INI"})
    unlink((windows + name).c_str());
  // rmdir removes only empty directories, so the files go first, then WINDOWS, then the draft.
  rmdir(windows.c_str());
  rmdir(draft.c_str());
}
