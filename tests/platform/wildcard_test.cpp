#include "platform/wildcard.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Wildcard, MatchesAsTheFileDialogsList) {
  struct Case {
    const char* pattern;
    const char* name;
    bool matches;
  } cases[] = {
      // "*.*" and "*" match every name, with or without an extension.
      {"*.*", "A.DSD", true},
      {"*.*", "NOEXT", true},
      {"*.*", "", true},
      {"*", "", true},
      {"*", "A.B.C", true},
      // So does a "*.*" that ends a pattern: "A*.*" is every name starting with A.
      {"A*.*", "ABC", true},
      {"A*.*", "A.B", true},
      {"A*.*", "BA.B", false},
      {"*X*.*", "AXB", true},
      {"*X*.*", "AB.C", false},
      // Elsewhere "." is a character like any other.
      {"*.?", "AB", false},
      {"?.*", "AB", false},
      {"?.*", "A.", true},
      {"*.*X", "ABX", false},
      // The dialogs' own patterns.
      {"*.DSD", "A.DSD", true},
      {"*.DSD", "X.Y.DSD", true},
      {"*.DSD", ".DSD", true},
      {"*.DSD", "DSD", false},
      {"*.DSD", "A.DSP", false},
      {"*.DSD", "A.DSD.BAK", false},
      // "?" is exactly one character, a dot too.
      {"?.DSD", "A.DSD", true},
      {"?.DSD", "AB.DSD", false},
      {"?.DSD", ".DSD", false},
      {"A?B", "A.B", true},
      {"?", "", false},
      {"??", "A", false},
      // "*" takes any run, none too; the rest must still match to the end.
      {"A*B", "AB", true},
      {"A*B", "AXXB", true},
      {"A*B", "AXXBC", false},
      {"A*B*", "AB", true},
      {"**", "X", true},
      {"*?", "", false},
      {"*?", "A", true},
      {"*ABC", "ABABC", true},
      {"*A?C", "AABXC", false},
      {"*A?C", "AABC", true},
      {"*AB*AC", "ABXABAC", true},
      {"*AB*AC", "ABXABA", false},
      // The empty pattern matches only the empty name.
      {"", "", true},
      {"", "A", false},
      // Case: only A to Z fold.
      {"*.dsd", "diagram.DSD", true},
      {"ABC", "abc", true},
      {"\xE4", "\xC4", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(WildcardMatches(c.pattern, c.name), c.matches) << c.pattern << " / " << c.name;
}

// A long name against a pattern of many stars: each star may stand for any run, and
// trying them all in turn never ends for a name of this length.
TEST(Wildcard, ManyStarsAgainstALongNameEnd) {
  const std::string name(120, 'A');
  EXPECT_FALSE(WildcardMatches("*A*A*A*A*A*A*B", name));
  EXPECT_TRUE(WildcardMatches("*A*A*A*A*A*A*B", name + "B"));
  EXPECT_TRUE(WildcardMatches("*a*a*a*a*a*a*", name));
  EXPECT_FALSE(WildcardMatches("*A*A*A*A*A*A*?", std::string(5, 'A')));
}

}  // namespace
