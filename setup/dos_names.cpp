/*
 * Translates names both ways between DOS and the host through a table of 26 host directories,
 * rebuilt from the environment for each lookup. Going to the host, the drive letter picks a
 * directory and the remaining components are matched one by one against the real file system.
 * Going to DOS works on the text of the path: the deepest mapped directory that holds it gives the
 * letter. Only the first direction can create the default drive C:, since it goes through
 * DriveHostRoot.
 */
#include "setup/dos_names.h"

#include <dirent.h>
#include <pwd.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <vector>

#include "setup/drive_c.h"

namespace {

// Changes ASCII letters only, whatever the locale, so the bytes of a UTF-8 character pass through
// unchanged.
char Upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
bool IsLetter(char c) {
  return Upper(c) >= 'A' && Upper(c) <= 'Z';
}
bool SameNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Upper(a[i]) != Upper(b[i])) return false;
  }
  return true;
}
std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
    s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
    s.remove_suffix(1);
  return s;
}
std::string NoTrailingSlash(std::string dir) {
  while (dir.size() > 1 && dir.back() == '/')
    dir.pop_back();
  return dir;
}
std::string EnvOr(const char* name, const char* fallback) {
  const char* value = getenv(name);
  return value ? value : fallback;
}

// A missing or relative HOME gives way to the password database; the result is empty when neither
// gives an absolute path. `pw_dir` may point into `buffer`, so it is returned as a copy.
std::string Home() {
  std::string home = EnvOr("HOME", "");
  if (!home.empty() && home[0] == '/') return home;
  passwd entry;
  passwd* found = nullptr;
  char buffer[4096];
  if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_dir &&
      found->pw_dir[0] == '/') {
    return found->pw_dir;
  }
  return "";
}

// A relative XDG_DATA_HOME counts as unset. Without a home directory either, C: has no default.
std::string DefaultDriveC() {
  std::string data = EnvOr("XDG_DATA_HOME", "");
  if (data.empty() || data[0] != '/') {
    std::string home = Home();
    if (home.empty()) return "";
    data = NoTrailingSlash(home) + "/.local/share";
  }
  return NoTrailingSlash(data) + "/zozadi/drive_c";
}

struct DriveMap {
  // Indexed by letter from A = 0. An empty string means no such drive; the others are absolute,
  // with no trailing slash except for "/" itself.
  std::array<std::string, 26> roots;
  // True only while C: keeps its built-in place. A valid entry for C clears it, so DriveHostRoot
  // does not create a directory the user named.
  bool defaultC = false;
};

// The default map (C: the per-user drive, Z: the host's root) with ZOZADI_DRIVES
// laid over it: "L=/dir" or "L:=/dir" maps or remaps a letter, "L=" removes the
// drive, a later entry for a letter wins, and anything else is ignored. Read at
// every use, so a changed environment takes effect at once.
DriveMap ReadDriveMap() {
  DriveMap map;
  map.roots['C' - 'A'] = DefaultDriveC();
  map.roots['Z' - 'A'].assign(1, '/');
  map.defaultC = !map.roots['C' - 'A'].empty();
  std::string value = EnvOr("ZOZADI_DRIVES", "");
  std::string_view rest = value;
  while (!rest.empty()) {
    size_t semicolon = rest.find(';');
    std::string_view entry = Trimmed(rest.substr(0, semicolon));
    rest.remove_prefix(semicolon == std::string_view::npos ? rest.size() : semicolon + 1);
    if (entry.size() < 2 || !IsLetter(entry[0])) continue;
    std::string_view dir = entry.substr(1);
    // For "c:=/srv/dosc/", `dir` goes from ":=/srv/dosc/" to "=/srv/dosc/" to "/srv/dosc/", and
    // index 2 gets "/srv/dosc".
    if (dir[0] == ':') dir.remove_prefix(1);
    if (dir.empty() || dir[0] != '=') continue;
    dir = Trimmed(dir.substr(1));
    if (!dir.empty() && dir[0] != '/') continue;
    size_t index = static_cast<size_t>(Upper(entry[0]) - 'A');
    map.roots[index] = dir.empty() ? std::string() : NoTrailingSlash(std::string(dir));
    if (index == 'C' - 'A') map.defaultC = false;
  }
  return map;
}

// The name `component` has in `dir`: itself when it exists as given, else the first
// case-insensitive match in byte order; empty when nothing matches.
std::string ExistingName(const std::string& dir, std::string_view component) {
  struct stat st;
  std::string exact = dir + (dir.back() == '/' ? "" : "/") + std::string(component);
  // An exact match wins without reading the directory; lstat also finds a symbolic link whose
  // target is missing.
  if (lstat(exact.c_str(), &st) == 0) return std::string(component);
  DIR* d = opendir(dir.c_str());
  if (!d) return "";
  std::string best;
  while (const dirent* e = readdir(d)) {
    std::string_view name = e->d_name;
    if (name == "." || name == ".." || !SameNoCase(name, component)) continue;
    // readdir promises no order, so the smallest name is kept: "README" beats "Readme" each time.
    if (best.empty() || name < best) best = std::string(name);
  }
  closedir(d);
  return best;
}

// Splits an absolute host path into components, taking out "." and "..".
std::vector<std::string> HostParts(std::string_view path) {
  std::vector<std::string> parts;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path.remove_prefix(slash == std::string_view::npos ? path.size() : slash + 1);
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      // At the root ".." has no effect: "/srv/../../etc" gives just "etc".
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    parts.emplace_back(part);
  }
  return parts;
}

}  // namespace

std::string DriveHostRoot(char drive) {
  if (!IsLetter(drive)) return "";
  DriveMap map = ReadDriveMap();
  int index = Upper(drive) - 'A';
  std::string root = map.roots[static_cast<size_t>(index)];
  if (!root.empty() && index == 'C' - 'A' && map.defaultC) MakeDefaultDriveC(root, Home());
  return root;
}

bool DosToHost(std::string_view name, std::string* host) {
  if (name.empty()) return false;
  if (name[0] == '/') {
    *host = std::string(name);
    return true;
  }
  if (name.size() > kDosPathLimit) return false;
  char drive = 'C';
  if (name.size() >= 2 && name[1] == ':' && IsLetter(name[0])) {
    drive = name[0];
    name.remove_prefix(2);
  }
  std::string path = DriveHostRoot(drive);
  if (path.empty()) return false;
  // Resolve component by component; below a missing one nothing exists.
  struct Level {
    size_t parentLength;
    bool exists;
  };
  std::vector<Level> levels;
  while (!name.empty()) {
    size_t end = name.find_first_of("\\/");
    std::string_view component = name.substr(0, end);
    name.remove_prefix(end == std::string_view::npos ? name.size() : end + 1);
    if (component.empty() || component == ".") continue;
    if (component == "..") {
      if (!levels.empty()) {
        // Cuts off the separator together with the name: with the root "/d", "WINDOWS\.." goes
        // back from "/d/WINDOWS" to length 2. With no level left ".." is ignored, so it cannot
        // climb above the drive's root.
        path.resize(levels.back().parentLength);
        levels.pop_back();
      }
      continue;
    }
    bool parentExists = levels.empty() || levels.back().exists;
    std::string found = parentExists ? ExistingName(path, component) : "";
    // Recorded before the separator is added, so that parentLength is the length to return to.
    levels.push_back({path.size(), !found.empty()});
    if (path.back() != '/') path += '/';
    path += found.empty() ? std::string(component) : found;
  }
  *host = path;
  return true;
}

std::string HostToDos(const std::string& host) {
  if (host.empty() || host[0] != '/') return "";
  std::vector<std::string> parts = HostParts(host);
  DriveMap map = ReadDriveMap();
  int best = -1;
  size_t bestDepth = 0;
  for (int i = 0; i < 26; ++i) {
    if (map.roots[static_cast<size_t>(i)].empty()) continue;
    std::vector<std::string> root = HostParts(map.roots[static_cast<size_t>(i)]);
    // A root of no components, such as "/", holds every path at depth 0, hence the test of `best`
    // beside the depth. On equal depth the earlier letter stays.
    if (root.size() > parts.size() || (best >= 0 && root.size() <= bestDepth)) continue;
    bool inside = true;
    // Whole components are compared, case included, so "/srv/dos" does not hold "/srv/dosc".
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
      dos += Upper(c);
  }
  if (bestDepth == parts.size()) dos += '\\';
  return dos;
}
