// DOS wildcard patterns, as the file dialogs list files by them.
#pragma once

#include <string_view>

// Whether `name` matches `pattern` without regard to case (A to Z): "*" stands for
// any run of characters (none too, dots included), "?" for exactly one. A "*.*"
// that ends the pattern matches every rest, with or without an extension: "*.*"
// matches every name, "A*.*" every name that starts with A.
bool WildcardMatches(std::string_view pattern, std::string_view name);
