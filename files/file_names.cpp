// File names as the File menu hands them on: counted names in file specifications,
// made absolute against the dialogs' current directory, DOS names upper-cased, and
// checked.
#include <cstring>
#include <string>
#include <vector>

#include "files/file_internal.h"
#include "platform/dialog.h"
#include "platform/dosnames.h"

namespace {

bool IsSeparator(char c) {
  return c == '\\' || c == '/';
}

}  // namespace

// The name is counted: byte 0 holds its length and the text starts at byte 1, so the zero that
// SetSpecName adds is not part of the result.
std::string SpecName(const FileSpec& fileSpec) {
  return std::string(reinterpret_cast<const char*>(fileSpec.name + 1), fileSpec.name[0]);
}

void SetSpecName(FileSpec* fileSpec, const std::string& name) {
  // At 254 characters the count still fits its byte and the closing zero lands at index 255;
  // longer names are cut.
  size_t n = name.size() < 254 ? name.size() : 254;
  fileSpec->name[0] = static_cast<uint8_t>(n);
  std::memcpy(fileSpec->name + 1, name.data(), n);
  fileSpec->name[n + 1] = 0;
}

// Only a to z change; other bytes, accented letters among them, pass through whatever the locale.
std::string UpperName(std::string name) {
  for (char& c : name)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return name;
}

bool IsHostPath(const std::string& name) {
  return !name.empty() && name[0] == '/';
}

std::string ConfirmedName(const std::string& typed) {
  return IsHostPath(typed) ? typed : UpperName(typed);
}

std::string FullDosName(const std::string& name) {
  if (name.empty() || IsHostPath(name)) return name;
  std::string current = DialogCurrentDirectory();  // "C:\" or "C:\A\B"
  std::string drive = current.substr(0, 2);
  std::string rest = name;
  // "C:\A\B" gives the base "A\B"; the root "C:\" is just three characters long and gives an empty
  // base.
  std::string base = current.size() > 3 ? current.substr(3) : "";
  if (name.size() >= 2 && name[1] == ':') {
    std::string named = UpperName(name.substr(0, 2));
    rest = name.substr(2);
    // "X:NAME" is relative to the current directory only on the current drive.
    if (named != UpperName(drive)) base.clear();
    drive = named;
  }
  // A name that starts with a separator counts from the root: "\X" in C:\A becomes "C:\X".
  if (!rest.empty() && IsSeparator(rest[0])) base.clear();

  std::vector<std::string> parts;
  auto add = [&parts](const std::string& path) {
    size_t start = 0;
    while (start <= path.size()) {
      size_t end = start;
      while (end < path.size() && !IsSeparator(path[end]))
        ++end;
      std::string part = path.substr(start, end - start);
      if (part == "..") {
        // A ".." with nothing left to remove is dropped, so a name cannot climb above the root:
        // "..\..\X" in C:\A gives "C:\X".
        if (!parts.empty()) parts.pop_back();
      } else if (!part.empty() && part != ".") {
        parts.push_back(part);
      }
      start = end + 1;
    }
  };
  add(base);
  add(rest);
  std::string out = drive + "\\";
  for (size_t i = 0; i < parts.size(); ++i)
    out += (i ? "\\" : "") + parts[i];
  return out;
}

bool IsValidFileName(const std::string& name) {
  if (name.empty() || name.size() > 254) return false;
  for (size_t i = 0; i < name.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(name[i]);
    if (c < 0x20 || std::strchr("*?\"<>|", c)) return false;
    // A colon may only follow a drive letter, as the second character, and never in a host path.
    if (c == ':' && (i != 1 || name[0] == '/')) return false;
  }
  char last = name.back();
  if (IsSeparator(last) || last == ':') return false;
  size_t cut = name.find_last_of("\\/:");
  std::string file = cut == std::string::npos ? name : name.substr(cut + 1);
  if (file == "." || file == "..") return false;
  std::string host;
  // The host path itself is dropped; what counts is whether the absolute name can be mapped.
  return DosNameToHost(FullDosName(name), &host);
}
