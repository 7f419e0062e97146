// Byte-wise text helpers for DOS names and WIN.INI: only A to Z fold case, as the
// file system and the profile reader have always done it.
#pragma once

#include <string_view>

inline char AsciiUpper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

inline bool AsciiLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

inline bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
  return true;
}

// `s` without the characters of `blanks` at either end.
inline std::string_view TrimChars(std::string_view s, std::string_view blanks) {
  size_t first = s.find_first_not_of(blanks);
  if (first == std::string_view::npos) return s.substr(s.size());  // empty, but still inside s
  return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}
