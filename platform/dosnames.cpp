// DOS-style names over the host file system.
//
// The drive map is read from the environment at every call, so a program (or a
// test) that changes ZOZADI_DRIVES, HOME or XDG_DATA_HOME sees the change at once.
// Names are resolved component by component against what exists on disk.
#include "platform/dosnames.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <sstream>
#include <string_view>

#include <vector>
#include "platform/ascii.h"
#include "platform/regular_file.h"

namespace {

struct DriveMap {
  std::array<std::string, 26> roots;
  bool defaultC = false;  // C: is the per-user default drive, made on first use
};

std::string_view Trim(std::string_view s) {
  return TrimChars(s, " \t");
}

std::string Env(const char* name) {
  const char* v = getenv(name);
  return v ? v : "";
}

// A directory without trailing slashes ("/" stays "/").
std::string WithoutTrailingSlashes(std::string dir) {
  while (dir.size() > 1 && dir.back() == '/')
    dir.pop_back();
  return dir;
}
std::string Join(const std::string& dir, std::string_view name) {
  std::string path;
  path.reserve(dir.size() + 1 + name.size());
  path.append(dir);
  if (path.empty() || path.back() != '/') path.push_back('/');
  path.append(name);
  return path;
}

std::string HomeDirectory() {
  std::string home = Env("HOME");
  if (!home.empty() && home[0] == '/') return home;
  passwd pw;
  passwd* found = nullptr;
  char buffer[4096];
  if (getpwuid_r(getuid(), &pw, buffer, sizeof buffer, &found) == 0 && found && found->pw_dir &&
      found->pw_dir[0] == '/') {
    return found->pw_dir;
  }
  return "";
}

// $XDG_DATA_HOME/zozadi/drive_c; a relative XDG_DATA_HOME is ignored, as the
// base directory rules ask.
std::string DefaultDriveC() {
  std::string data = Env("XDG_DATA_HOME");
  if (data.empty() || data[0] != '/') {
    std::string home = HomeDirectory();
    if (home.empty()) return "";
    data = Join(WithoutTrailingSlashes(home), ".local/share");
  }
  return Join(WithoutTrailingSlashes(data), "zozadi/drive_c");
}

// The default map (C: the per-user drive, Z: the host's root) with ZOZADI_DRIVES
// laid over it. The variable is "L=/dir;L=/dir..." ("L:=/dir" too): an entry maps or
// remaps its letter, and an entry with an empty directory ("Z=") removes the
// drive; a later entry for a letter replaces an earlier one. Entries without a
// letter or with a relative directory are ignored.
DriveMap CurrentMap() {
  DriveMap map;
  map.roots['C' - 'A'] = DefaultDriveC();
  map.roots['Z' - 'A'].assign(1, '/');  // not = "/": GCC 12 warns falsely on that
  map.defaultC = !map.roots['C' - 'A'].empty();
  std::string value = Env("ZOZADI_DRIVES");
  std::string_view rest = value;
  while (!rest.empty()) {
    size_t end = rest.find(';');
    std::string_view entry = Trim(rest.substr(0, end));
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    if (entry.size() < 2 || !AsciiLetter(entry[0])) continue;
    std::string_view dir = entry.substr(1);
    if (dir[0] == ':') dir.remove_prefix(1);  // "C:=/dir" is accepted too
    if (dir.empty() || dir[0] != '=') continue;
    dir = Trim(dir.substr(1));
    if (!dir.empty() && dir[0] != '/') continue;
    int index = AsciiUpper(entry[0]) - 'A';
    map.roots[index] = dir.empty() ? std::string() : WithoutTrailingSlashes(std::string(dir));
    if (index == 'C' - 'A') map.defaultC = false;
  }
  return map;
}

// --- Making the default drive C: -------------------------------------------------

// The last "Default NAME" line of a CUPS lpoptions file; empty when there is none.
std::string LpoptionsDefault(const std::string& path) {
  std::string text;
  ReadRegularFile(path, 1 << 20, &text);  // a FIFO is not waited on
  std::istringstream in(text);
  std::string line, found;
  while (std::getline(in, line)) {
    std::string_view s = Trim(line);
    size_t word = s.find_first_of(" \t");
    if (word == std::string_view::npos || !EqualNoCase(s.substr(0, word), "Default")) continue;
    s = Trim(s.substr(word));
    std::string_view name = s.substr(0, s.find_first_of(" \t"));
    // The device line separates its fields with commas; such a name cannot be put
    // there, and neither can control characters.
    bool usable = !name.empty();
    for (char c : name)
      usable = usable && c != ',' && static_cast<unsigned char>(c) >= 0x20;
    if (usable) found = name;
  }
  return found;
}

// The device line of a new WIN.INI: the user's default CUPS printer, then the
// system's, else printing to a PDF file named when the job starts.
std::string DefaultDevice() {
  std::string home = HomeDirectory();
  std::string name;
  if (!home.empty()) name = LpoptionsDefault(Join(home, ".cups/lpoptions"));
  if (name.empty()) name = LpoptionsDefault("/etc/cups/lpoptions");
  if (name.empty()) return "PDF,PDF,FILE:";
  return name + ",CUPS," + name;
}

bool WriteNewFile(const std::string& path, std::string_view bytes) {
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool ok = true;
  while (ok && !bytes.empty()) {
    ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) bytes.remove_prefix(static_cast<size_t>(n));
  }
  return close(fd) == 0 && ok;
}

// Makes every missing directory of `dir` (owner only, as for per-user data).
bool MakeDirectories(const std::string& dir) {
  struct stat st;
  if (stat(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  size_t slash = dir.rfind('/');
  if (slash != std::string::npos && slash > 0 && !MakeDirectories(dir.substr(0, slash))) {
    return false;
  }
  return mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST;
}

const char* const kMarkers[] = {"WINDOWS/WIN.COM", "WINDOWS/PROGMAN.EXE", "WINDOWS/WIN.INI"};

void RemoveDraft(const std::string& draft) {
  for (const char* file : kMarkers)
    unlink(Join(draft, file).c_str());
  rmdir(Join(draft, "WINDOWS").c_str());
  rmdir(draft.c_str());
}

// Makes the default drive when it does not exist yet. The drive is put together
// under a temporary name and renamed into place, so a second program starting at
// the same moment sees either no drive or a complete one. An existing drive is
// never touched, whatever it holds.
void MakeDefaultDriveC(const std::string& root) {
  struct stat st;
  if (lstat(root.c_str(), &st) == 0 || errno != ENOENT) return;
  size_t slash = root.rfind('/');
  if (slash == std::string::npos || slash == 0 || !MakeDirectories(root.substr(0, slash))) return;

  std::string draft = root + ".XXXXXX";
  if (!mkdtemp(draft.data())) return;
  std::string ini = "[windows]\r\ndevice=" + DefaultDevice() + "\r\n";
  bool ok = mkdir(Join(draft, "WINDOWS").c_str(), 0755) == 0 &&
            WriteNewFile(Join(draft, kMarkers[0]), "") &&
            WriteNewFile(Join(draft, kMarkers[1]), "") &&
            WriteNewFile(Join(draft, kMarkers[2]), ini);
  // rename() refuses to replace a non-empty directory: if another program made
  // the drive first, its drive stays and this draft goes.
  if (!ok || rename(draft.c_str(), root.c_str()) != 0) RemoveDraft(draft);
}

std::string RootOf(char drive, const DriveMap& map) {
  if (!AsciiLetter(drive)) return "";
  int index = AsciiUpper(drive) - 'A';
  const std::string& root = map.roots[index];
  if (!root.empty() && index == 'C' - 'A' && map.defaultC) MakeDefaultDriveC(root);
  return root;
}

// --- Resolving names -------------------------------------------------------------

// The name under which `component` exists in `dir`: the exact name, else the first
// case-insensitive match in byte order. Empty when there is none.
std::string FindEntry(const std::string& dir, std::string_view component) {
  std::string exact = Join(dir, component);
  struct stat st;
  if (lstat(exact.c_str(), &st) == 0) return std::string(component);
  DIR* d = opendir(dir.c_str());
  if (!d) return "";
  std::string best;
  while (const dirent* e = readdir(d)) {
    std::string_view name = e->d_name;
    if (name == "." || name == ".." || !EqualNoCase(name, component)) continue;
    if (best.empty() || name < best) best = name;
  }
  closedir(d);
  return best;
}

// `rest` (separated by backslashes or slashes) resolved under `root`. "." and empty
// components are skipped; ".." goes up, but never above the root.
std::string ResolveUnder(const std::string& root, std::string_view rest) {
  struct Level {
    size_t length;  // of the path before this component
    bool exists;
  };
  std::vector<Level> levels;
  std::string path = root;
  while (!rest.empty()) {
    size_t end = rest.find_first_of("\\/");
    std::string_view component = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    if (component.empty() || component == ".") continue;
    if (component == "..") {
      if (!levels.empty()) {
        path.resize(levels.back().length);
        levels.pop_back();
      }
      continue;
    }
    // Below a component that does not exist nothing can exist: no lookups there.
    std::string found;
    if (levels.empty() || levels.back().exists) found = FindEntry(path, component);
    levels.push_back({path.size(), !found.empty()});
    if (path.back() != '/') path += '/';
    path += found.empty() ? component : std::string_view(found);
  }
  return path;
}

// The components of an absolute host path after "." and ".." are taken out.
std::vector<std::string_view> HostComponents(std::string_view path) {
  std::vector<std::string_view> parts;
  while (!path.empty()) {
    size_t end = path.find('/');
    std::string_view part = path.substr(0, end);
    path.remove_prefix(end == std::string_view::npos ? path.size() : end + 1);
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    parts.push_back(part);
  }
  return parts;
}

}  // namespace

std::string DriveRoot(char drive) {
  return RootOf(drive, CurrentMap());
}

bool DosNameToHost(const std::string& name, std::string* host) {
  if (name.empty()) return false;
  if (name[0] == '/') {
    *host = name;
    return true;
  }
  char drive = 'C';
  std::string_view rest = name;
  if (name.size() >= 2 && name[1] == ':' && AsciiLetter(name[0])) {
    drive = name[0];
    rest.remove_prefix(2);
  }
  std::string root = DriveRoot(drive);
  if (root.empty()) return false;
  *host = ResolveUnder(root, rest);
  return true;
}

std::string HostToDosName(const std::string& host) {
  if (host.empty()) return "";
  std::string absolute = host;
  if (host[0] != '/') {
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd)) return "";
    absolute = Join(cwd, host);
  }
  std::vector<std::string_view> parts = HostComponents(absolute);

  DriveMap map = CurrentMap();
  int best = -1;
  size_t bestDepth = 0;
  for (int i = 0; i < 26; ++i) {
    if (map.roots[i].empty()) continue;
    std::vector<std::string_view> root = HostComponents(map.roots[i]);
    if (root.size() > parts.size() || (best >= 0 && root.size() <= bestDepth)) continue;
    bool inside = true;
    for (size_t k = 0; k < root.size() && inside; ++k)
      inside = root[k] == parts[k];
    if (!inside) continue;
    best = i;
    bestDepth = root.size();
  }
  if (best < 0) return "";

  std::string dos = {static_cast<char>('A' + best), ':'};
  for (size_t k = bestDepth; k < parts.size(); ++k) {
    dos += '\\';
    for (char c : parts[k])
      dos += AsciiUpper(c);
  }
  if (bestDepth == parts.size()) dos += '\\';
  return dos;
}

std::string WindowsDirectory() {
  std::string dir = Env("ZOZADI_WINDIR");
  return dir.empty() ? "C:\\WINDOWS" : dir;
}

std::string WinIniHostPath() {
  std::string dir;
  if (!DosNameToHost(WindowsDirectory(), &dir)) return "";
  return ResolveUnder(WithoutTrailingSlashes(dir), "WIN.INI");
}

std::string TempDirectory() {
  std::string tmp = Env("TMP");
  std::string dir;
  if (!tmp.empty() && DosNameToHost(tmp, &dir)) return WithoutTrailingSlashes(dir);
  return DriveRoot('C');
}
