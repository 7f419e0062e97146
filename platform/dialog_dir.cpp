// Directory lists in list boxes, in the DOS form the file dialogs expect, and the
// process's current directory they move through.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "platform/dialog_internal.h"
#include "platform/dosnames.h"
#include "platform/wildcard.h"

namespace {

// Keeps one current directory for the whole process, as an absolute DOS path, and fills dialog
// list boxes from it. A requested name is folded to an absolute path, checked against the host's
// file system, and only then made current. The listing reads the host directory and writes its
// entries in DOS form, with directories and drives in brackets. The selection function undoes
// those brackets, so its text can go in front of a pattern and back into the listing.
std::string Upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

std::string& Current() {
  static std::string current = [] {
    char buffer[4096];
    std::string dos = getcwd(buffer, sizeof buffer) ? HostToDosName(buffer) : "";
    return dos.empty() ? std::string("C:\\") : dos;
  }();
  return current;
}

// stat follows symbolic links, so a link to a directory counts as one.
bool IsHostDirectory(const std::string& dos) {
  std::string host;
  struct stat st {};
  return DosNameToHost(dos, &host) && stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// An absolute DOS directory ("C:\" or "C:\A\B") for `name` taken from the current
// directory; "." and ".." are folded. Empty for a name that climbs above its root.
std::string Absolute(const std::string& name) {
  std::string cur = Current();
  char drive = cur[0];
  std::string rest = name;
  std::vector<std::string> parts;
  if (rest.size() >= 2 && rest[1] == ':') {
    // No directory is remembered per drive, so another drive starts at its root: with C:\A
    // current, D:X gives D:\X, while C:X gives C:\A\X.
    if (Upper(rest.substr(0, 1))[0] != drive) cur = Upper(rest.substr(0, 1)) + ":\\";
    drive = Upper(rest.substr(0, 1))[0];
    rest = rest.substr(2);
  }
  bool rooted = !rest.empty() && (rest[0] == '\\' || rest[0] == '/');
  if (!rooted) {
    std::string_view base = std::string_view(cur).substr(3);
    size_t start = 0;
    while (start < base.size()) {
      size_t end = base.find('\\', start);
      if (end == std::string_view::npos) end = base.size();
      if (end > start) parts.emplace_back(base.substr(start, end - start));
      start = end + 1;
    }
  }
  size_t start = 0;
  // Empty parts from doubled or trailing separators are dropped. With C:\A\B current, ..\x/
  // removes B, adds X and gives C:\A\X.
  while (start <= rest.size()) {
    size_t end = rest.find_first_of("\\/", start);
    if (end == std::string::npos) end = rest.size();
    std::string part = Upper(rest.substr(start, end - start));
    if (part == "..") {
      if (parts.empty()) return "";
      parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  std::string out = std::string(1, drive) + ":\\";
  for (size_t i = 0; i < parts.size(); ++i)
    out += (i ? "\\" : "") + parts[i];
  return out;
}

bool HasWildcards(std::string_view s) {
  return s.find_first_of("*?") != std::string_view::npos;
}

}  // namespace

std::string DialogCurrentDirectory() {
  return Current();
}

// The name is resolved against the directory current until now, which stays in place on failure.
bool SetDialogCurrentDirectory(const std::string& dosName) {
  std::string dir = Absolute(dosName);
  if (dir.empty() || !IsHostDirectory(dir)) return false;
  Current() = dir;
  return true;
}

bool DialogDirectoryList(DialogHandle dialog, uint16_t listControl, uint16_t staticControl,
                         char* pattern, uint16_t attributes) {
  // pattern is both input and output, so the request is copied before anything is written back.
  std::string request = pattern && *pattern ? pattern : "*.*";
  std::string dirPart, filePart = request;
  // The colon also separates, so D:*.TXT splits into D: and *.TXT.
  size_t cut = request.find_last_of("\\/:");
  if (cut != std::string::npos) {
    dirPart = request.substr(0, cut + 1);
    filePart = request.substr(cut + 1);
  }
  std::string dir;
  if (!filePart.empty() && !HasWildcards(filePart) && IsHostDirectory(Absolute(request))) {
    dir = Absolute(request);  // a directory name lists that directory
    filePart = "*.*";
  } else {
    dir = dirPart.empty() ? Current() : Absolute(dirPart);
  }
  if (filePart.empty()) filePart = "*.*";
  std::string host;
  // These checks come before the current directory, the pattern or a control is changed, so a
  // false result leaves them as they were.
  if (dir.empty() || !IsHostDirectory(dir) || !DosNameToHost(dir, &host)) return false;
  if (dialog && listControl && !dialog_internal::FindItem(dialog, listControl)) return false;
  Current() = dir;
  if (pattern) std::strcpy(pattern, filePart.c_str());

  std::vector<std::string> files, dirs;
  std::error_code ec;
  // If the directory cannot be opened, the error code makes this an empty range instead of an
  // exception.
  for (const auto& entry : std::filesystem::directory_iterator(host, ec)) {
    std::string name = entry.path().filename().string();
    if (name.empty() || name[0] == '.') continue;
    std::error_code typeError;
    if (entry.is_directory(typeError)) {
      if (attributes & DIRLIST_DIRECTORIES) dirs.push_back("[" + Upper(name) + "]");
    } else if (!(attributes & DIRLIST_EXCLUSIVE) && WildcardMatches(filePart, name)) {
      files.push_back(Upper(name));
    }
  }
  std::sort(files.begin(), files.end());
  std::sort(dirs.begin(), dirs.end());
  if ((attributes & DIRLIST_DIRECTORIES) && dir.size() > 3) dirs.insert(dirs.begin(), "[..]");
  if (attributes & DIRLIST_DRIVES) {
    for (char d = 'A'; d <= 'Z'; ++d) {
      if (!DriveRoot(d).empty()) dirs.push_back(std::string("[-") + d + "-]");
    }
  }
  if (listControl) {
    ResetDialogList(dialog, listControl);
    for (const std::string& f : files)
      AddDialogListString(dialog, listControl, f.c_str());
    for (const std::string& d : dirs)
      AddDialogListString(dialog, listControl, d.c_str());
  }
  if (staticControl) SetDialogItemText(dialog, staticControl, dir.c_str());
  return true;
}

// True means a directory or drive. False means a file or no selection, and the latter gives an
// empty string.
bool DialogDirectorySelection(DialogHandle dialog, uint16_t listControl, char* bytes,
                              int16_t size) {
  char entry[256];
  int16_t index = GetDialogListSelection(dialog, listControl);
  auto give = [&](const std::string& s, bool isDirectory) {
    if (bytes && size > 0) {
      size_t n = std::min(s.size(), static_cast<size_t>(size - 1));
      std::memcpy(bytes, s.data(), n);
      bytes[n] = '\0';
    }
    return isDirectory;
  };
  if (index < 0 || GetDialogListText(dialog, listControl, index, entry, sizeof entry) < 0) {
    return give("", false);
  }
  std::string e = entry;
  if (e == "[..]") return give("..", true);
  // Drives are tested before the general bracket form, which [-C-] would also match.
  if (e.size() == 5 && e.compare(0, 2, "[-") == 0 && e.compare(3, 2, "-]") == 0) {
    return give(std::string(1, e[2]) + ":", true);
  }
  if (e.size() >= 2 && e.front() == '[' && e.back() == ']') {
    // The backslash lets a pattern follow directly: [SUB] gives SUB\, ready for *.TXT.
    return give(e.substr(1, e.size() - 2) + "\\", true);
  }
  return give(e, false);
}
