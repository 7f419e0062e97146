// DOS wildcard matching.
//
// Greedy, from the left: a "*" first stands for nothing, and on a mismatch the
// last "*" seen takes one more character and matching goes on after it. Earlier
// stars never need to change, because anything they could have taken the last one
// can take as well; so a match takes at most pattern × name steps, where trying
// every star's every length takes time exponential in the number of stars.
#include "platform/wildcard.h"

#include "platform/ascii.h"

bool WildcardMatches(std::string_view pattern, std::string_view name) {
  // A final "*.*" also matches a rest without a dot: it is a final "*".
  if (pattern.ends_with("*.*")) pattern.remove_suffix(2);
  constexpr size_t kNone = std::string_view::npos;
  size_t p = 0, n = 0;
  size_t star = kNone;  // the last "*" seen
  size_t taken = 0;     // where the part of the name that star stands for ends
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      taken = n;
    } else if (p < pattern.size() &&
               (pattern[p] == '?' || AsciiUpper(pattern[p]) == AsciiUpper(name[n]))) {
      ++p;
      ++n;
    } else if (star != kNone) {
      p = star + 1;
      n = ++taken;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*')
    ++p;
  return p == pattern.size();
}
