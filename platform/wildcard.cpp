// DOS wildcard matching.
#include "platform/wildcard.h"

#include "platform/ascii.h"

bool WildcardMatches(std::string_view pattern, std::string_view name) {
  if (pattern == "*.*" || pattern == "*") return true;
  if (pattern.empty()) return name.empty();
  if (pattern[0] == '*') {
    for (size_t i = 0; i <= name.size(); ++i) {
      if (WildcardMatches(pattern.substr(1), name.substr(i))) return true;
    }
    return false;
  }
  if (name.empty()) return false;
  char p = AsciiUpper(pattern[0]), n = AsciiUpper(name[0]);
  return (p == '?' || p == n) && WildcardMatches(pattern.substr(1), name.substr(1));
}
