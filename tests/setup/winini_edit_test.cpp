// The edit of WIN.INI: the association line and the program's section.
#include <gtest/gtest.h>

#include "setup/winini_edit.h"

namespace {

// Checks the WIN.INI edit as a pure function from text to text, without files or a screen. A table
// gives input and exact output for each rule, with the Windows version as a flag, and a second
// test feeds the result back in to show that repeated installation changes nothing more. Count
// supports that test by counting occurrences of a string.
size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
    ++n;
  return n;
}

struct WinIniCase {
  const char* what;
  // True gives [Trelliform] with CacheSize=0, false gives [design] with CacheSize=100; an existing
  // section under either name is taken over and renamed.
  bool windows3;
  std::string in;
  std::string out;
};

TEST(EditWinIniTest, Cases) {
  // Added lines use the line end found in the text, or CR LF when it has none. A section ends only
  // at a blank line, so one that runs to the end of the text is rewritten and a second one is
  // still appended. In the last case 127 characters stand before "[extensions]": a long line
  // handled in pieces of that length would have a piece that looks like a header.
  const WinIniCase cases[] = {
      {"no extensions: no association, section appended", true, "[windows]\r\ndevice=PDF\r\n",
       "[windows]\r\ndevice=PDF\r\n\r\n[Trelliform]\r\nCacheSize=0\r\n\r\n"},
      {"association after the header, old one dropped", true,
       "[Extensions]\ntxt=notepad.exe ^.txt\nDSD=VEZEZE.EXE ^.DSD\n\n",
       "[Extensions]\ndsd=vezeze.exe ^.dsd\ntxt=notepad.exe ^.txt\n\n"
       "\n[Trelliform]\nCacheSize=0\n\n"},
      {"Windows 3 rewrites an old section in place", true,
       "[a]\n\n[DESIGN]\nCacheSize=100\nStrMax=500\nEXPMEM=1\nkeep=1\n\n[b]\n",
       "[a]\n\n[Trelliform]\nCacheSize=0\nkeep=1\n\n[b]\n"},
      {"earlier Windows", false, "[trelliform]\ncachesize=0\n\n", "[design]\nCacheSize=100\n\n"},
      {"a section without CacheSize keeps having none", true, "[design]\nx=1\n\n",
       "[Trelliform]\nx=1\n\n"},
      {"a blank line of blanks and tabs ends the section", true, "[design]\nx=1\n \t\nstrmax=1\n",
       "[Trelliform]\nx=1\n \t\nstrmax=1\n"},
      {"a section at the end gets a second one appended", true, "[w]\n\n[design]\nCacheSize=1",
       "[w]\n\n[Trelliform]\nCacheSize=0\n\n[Trelliform]\nCacheSize=0\n\n"},
      {"a later copy of the section is removed with its blank line", false,
       "[design]\na=1\n\n[x]\n\n[Trelliform]\nb=2\n\n[y]\n", "[design]\na=1\n\n[x]\n\n[y]\n"},
      {"a header line without its end", true, "[extensions]",
       "[extensions]\r\ndsd=vezeze.exe ^.dsd\r\n\r\n[Trelliform]\r\nCacheSize=0\r\n\r\n"},
      {"continuation pieces are not matched", true,
       std::string(127, 'k') + "[extensions]\n" + std::string(130, 'k') + "\n",
       std::string(127, 'k') + "[extensions]\n" + std::string(130, 'k') + "\n" +
           "\n[Trelliform]\nCacheSize=0\n\n"},
  };
  for (const WinIniCase& c : cases)
    EXPECT_EQ(EditWinIniText(c.in, c.windows3), c.out) << c.what;
}

TEST(EditWinIniTest, RunningTwiceGivesOneAssociationAndOneSection) {
  for (const char* end : {"\n", "\r\n"}) {
    std::string e = end;
    std::string ini = "[windows]" + e + "device=PDF" + e + e + "[extensions]" + e + "txt=n.exe" + e;
    std::string once = EditWinIniText(ini, true);
    // The first pass closes its section with a blank line, which lets the second pass rewrite it
    // in place and not append another.
    std::string twice = EditWinIniText(once, true);
    EXPECT_EQ(twice, once);
    // Equality alone would also hold if the first pass had already written duplicates, so the
    // entries are counted too.
    EXPECT_EQ(Count(twice, "dsd=vezeze.exe ^.dsd"), 1u);
    EXPECT_EQ(Count(twice, "[Trelliform]"), 1u);
    if (e == "\n") {
      EXPECT_EQ(Count(twice, "\r"), 0u);
    }
  }
}

}  // namespace
