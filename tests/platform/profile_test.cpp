/*
 * Tests reading WIN.INI at two levels. The parser is run on text in memory, case by case; then the
 * reading functions are run on a real file on a temporary C:, where finding the file, defaults and
 * buffer sizes come in as well.
 */
#include "platform/profile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <optional>

#include "platform/profile_parse.h"
#include "tests/platform/test_env.h"

namespace {

// The first matching key wins, but a section may be continued by a later one of the same name. A
// section line without its closing bracket still ends the section before it, so in that case
// CacheSize=1 does not belong to Zozadi.
TEST(ProfileParse, FindsValues) {
  struct Case {
    const char* what;
    std::string text;
    const char* section;
    const char* key;
    std::optional<std::string> value;  // nullopt: missing
  } cases[] = {
      {"LF", "[Zozadi]\nCacheSize=40\n", "Zozadi", "CacheSize", "40"},
      {"CR LF", "[Zozadi]\r\nCacheSize=40\r\nStrMax=64\r\n", "Zozadi", "StrMax", "64"},
      {"no final line end", "[Zozadi]\r\nCacheSize=40", "Zozadi", "CacheSize", "40"},
      {"case of names", "[zOZADI]\nCACHESIZE=7\n", "Zozadi", "cachesize", "7"},
      {"blanks", "  [ Zozadi ]  \r\n\t CacheSize \t=  a b \t\r\n", "Zozadi", "CacheSize", "a b"},
      {"comments", "[Zozadi]\n;CacheSize=1\n  ; CacheSize=2\nCacheSize=3\n", "Zozadi", "CacheSize",
       "3"},
      {"commented section", ";[Zozadi]\nCacheSize=1\n", "Zozadi", "CacheSize", std::nullopt},
      {"first occurrence", "[Zozadi]\nCacheSize=1\nCacheSize=2\n[Zozadi]\nCacheSize=3\n", "Zozadi",
       "CacheSize", "1"},
      {"section repeated", "[Zozadi]\nStrMax=1\n[other]\n[zozadi]\nCacheSize=3\n", "Zozadi",
       "CacheSize", "3"},
      {"other section", "[windows]\nCacheSize=1\n[Zozadi]\n", "Zozadi", "CacheSize", std::nullopt},
      {"before any section", "CacheSize=1\n[Zozadi]\n", "Zozadi", "CacheSize", std::nullopt},
      {"section ended", "[Zozadi]\n[windows]\nCacheSize=1\n", "Zozadi", "CacheSize", std::nullopt},
      {"section without ]", "[Zozadi]\n[windows\nCacheSize=1\n", "Zozadi", "CacheSize",
       std::nullopt},
      {"empty value", "[Zozadi]\nCacheSize=\n", "Zozadi", "CacheSize", ""},
      {"blank value", "[Zozadi]\nCacheSize= \t\n", "Zozadi", "CacheSize", ""},
      {"= in value", "[windows]\ndevice = PDF,PDF,FILE:=x\n", "windows", "device",
       "PDF,PDF,FILE:=x"},
      {"line without =", "[Zozadi]\nCacheSize\nCacheSize=5\n", "Zozadi", "CacheSize", "5"},
      {"similar keys", "[Zozadi]\nCache=1\nCacheSizeX=2\n", "Zozadi", "CacheSize", std::nullopt},
      {"byte order mark", "\xEF\xBB\xBF[Zozadi]\nCacheSize=9\n", "Zozadi", "CacheSize", "9"},
      {"empty text", "", "Zozadi", "CacheSize", std::nullopt},
      {"empty key", "[Zozadi]\n=1\n", "Zozadi", "", std::nullopt},
  };
  // The value found points into t.text, so t is a reference into the table and the text outlives
  // the view.
  for (const Case& t : cases) {
    std::string_view value;
    bool found = FindProfileValue(t.text, t.section, t.key, &value);
    EXPECT_EQ(found, t.value.has_value()) << t.what;
    // A mismatch was reported above; testing both sides keeps an empty optional from being read.
    if (found && t.value) {
      EXPECT_EQ(value, *t.value) << t.what;
      // Even an empty value is a view into the text (callers may take its address).
      std::string_view text = t.text;
      EXPECT_TRUE(value.data() >= text.data() &&
                  value.data() + value.size() <= text.data() + text.size())
          << t.what;
    }
  }
}

// Reading stops at the first character that is not a decimal digit: "12abc" gives 12 and "0x10"
// gives 0. A sign counts only directly before a digit. Numbers out of range stop at the nearest
// limit, so "2147483648" gives INT32_MAX instead of wrapping to a negative number.
TEST(ProfileParse, Integers) {
  struct Case {
    const char* value;
    int32_t number;
  } cases[] = {
      {"140", 140},
      {"  42", 42},
      {"+7", 7},
      {"-20", -20},
      {"12abc", 12},
      {"1 000", 1},
      {"0x10", 0},
      {"abc", 0},
      {"", 0},
      {"-", 0},
      {"- 5", 0},
      {"2147483647", INT32_MAX},
      {"2147483648", INT32_MAX},
      {"99999999999999999999999", INT32_MAX},
      {"-2147483648", INT32_MIN},
      {"-2147483649", INT32_MIN},
      {"-99999999999999999999999", INT32_MIN},
  };
  for (const Case& t : cases)
    EXPECT_EQ(ParseProfileInt(t.value), t.number) << t.value;
}

// WIN.INI on a temporary drive C:.
class ProfileTest : public ::testing::Test {
 protected:
  // Runs after the members are set up, so ini is known. The lower-case folder and file names also
  // make each read depend on matching without regard to case.
  ProfileTest() {
    WriteFile(ini,
              "[Zozadi]\r\nCacheSize=40\r\nStrMax=junk\r\n\r\n[windows]\r\n"
              "device=PDF,PDF,FILE:\r\n");
  }

  // The result is the length without the final NUL. The buffer has 80 bytes, so size must not be
  // larger.
  std::string String(const char* section, const char* key, const char* def, int size = 80) {
    char out[80];
    int n = ReadProfileString(section, key, def, out, size);
    EXPECT_EQ(n, static_cast<int>(strlen(out)));
    return out;
  }

  TempDir tmp;
  std::string ini = tmp / "c/windows/win.ini";
  ScopedEnv drives{"ZOZADI_DRIVES", "C=" + tmp / "c"};
  ScopedEnv home{"HOME", tmp / "home"};
  ScopedEnv windir{"ZOZADI_WINDIR", nullptr};
};

TEST_F(ProfileTest, ReadsIntegers) {
  EXPECT_EQ(ReadProfileInt("zozadi", "cachesize", 140), 40);
  // The default is for a missing key only; a value that is no number reads as 0.
  EXPECT_EQ(ReadProfileInt("Zozadi", "StrMax", 96), 0) << "present but not a number";
  EXPECT_EQ(ReadProfileInt("Zozadi", "ReqdTempSpace", 50), 50);
  EXPECT_EQ(ReadProfileInt("Other", "CacheSize", 140), 140);
  WriteFile(ini, "[Zozadi]\nCacheSize=60\n");  // read afresh, LF line ends
  EXPECT_EQ(ReadProfileInt("Zozadi", "CacheSize", 140), 60);
}

TEST_F(ProfileTest, ReadsStringsCutToSize) {
  EXPECT_EQ(String("windows", "device", "x"), "PDF,PDF,FILE:");
  EXPECT_EQ(String("windows", "missing", "dflt"), "dflt");
  EXPECT_EQ(String("windows", "missing", nullptr), "");
  // The size includes the final NUL: 4 leaves room for "PDF", and 3 cuts the default to "df" in
  // the same way.
  EXPECT_EQ(String("windows", "device", "x", 4), "PDF");
  EXPECT_EQ(String("windows", "missing", "dflt", 3), "df");
  EXPECT_EQ(String("windows", "device", "x", 1), "");
  char untouched = 'u';
  // With size 0 there is no room even for the NUL, so the buffer must not be touched.
  EXPECT_EQ(ReadProfileString("windows", "device", "x", &untouched, 0), 0);
  EXPECT_EQ(untouched, 'u');
}

TEST_F(ProfileTest, MissingFileGivesDefaults) {
  // First no path to WIN.INI can be formed at all; further down the path is good but the file is
  // gone. Both give the caller's default.
  windir.Set("Q:\\WINDOWS");  // an unmapped drive
  EXPECT_EQ(ReadProfileInt("Zozadi", "CacheSize", 140), 140);
  windir.Set(nullptr);
  std::filesystem::remove(ini);
  EXPECT_EQ(ReadProfileInt("Zozadi", "CacheSize", 140), 140);
  EXPECT_EQ(String("windows", "device", "none"), "none");
}

}  // namespace
