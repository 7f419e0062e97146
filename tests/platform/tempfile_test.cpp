/*
 * Checks temporary files on a real directory: how they are named and created, what they refuse to
 * open, how leftovers are removed, and how reads, writes, lengths and free space behave past 4 GB.
 * The fixture makes a fresh directory, maps drive C: to it and points TMP there, so each path the
 * tests compare lies below it. Names carry a running hexadecimal number, which lets a test foresee
 * the next ones. The failure hooks and the free space override are shared by the process, so the
 * fixture clears them when a test ends.
 */
#include "platform/tempfile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <vector>

#include "tests/platform/test_env.h"

namespace fs = std::filesystem;

namespace {

class TempFileTest : public ::testing::Test {
 protected:
  // Runs while the members still exist, so both files are deleted before the directory goes.
  // UINT64_MAX means that no free space override is set.
  ~TempFileTest() override {
    for (TempFile* f : {&a, &b})
      DeleteTempFile(f);
    FailTempFileWrites("", 0);
    FailTempFileReads("", 0);
    SetTempFreeSpaceOverride(UINT64_MAX);
  }

  static uint64_t Size(const TempFile& f) { return fs::file_size(f.path); }
  // The four hex digits of a name.
  static unsigned Number(const std::string& path) {
    // The four digits and ".TMP" are the last eight characters: "~SEB00A2.TMP" gives "00A2", which
    // is 162.
    return std::stoul(path.substr(path.size() - 8, 4), nullptr, 16);
  }
  std::string NameFor(const char* prefix, unsigned number) {
    char name[32];
    // The mask wraps the number, so the name after FFFF is 0000 and a test may add to any starting
    // number.
    snprintf(name, sizeof name, "~%s%04X.TMP", prefix, number & 0xFFFF);
    return tmp / name;
  }

  // Declared before the environment guards because they use its path. Members are destroyed in
  // reverse, so the variables are back before the directory is removed.
  TempDir tmp;
  ScopedEnv drives{"ZOZADI_DRIVES", "C=" + tmp.path()};
  ScopedEnv home{"HOME", tmp / "home"};
  ScopedEnv tmpVar{"TMP", tmp.path()};
  TempFile a, b;
};

TEST_F(TempFileTest, CreatesNewOwnerOnlyFiles) {
  // A fixed mask makes the mode check mean something: a file asked for with 0666 would come out as
  // 0644 here, not 0600, whatever mask the test run inherited.
  mode_t oldMask = umask(022);
  ASSERT_TRUE(CreateTempFile("SEB", &a));
  // Only the first three letters of the prefix reach the name, as the pattern with "~DES" below
  // shows.
  ASSERT_TRUE(CreateTempFile("DESIGN", &b));
  umask(oldMask);

  EXPECT_GE(a.fd, 0);
  EXPECT_EQ(fs::path(a.path).parent_path(), tmp.path());
  EXPECT_TRUE(
      std::regex_match(fs::path(a.path).filename().string(), std::regex("~SEB[0-9A-F]{4}\\.TMP")))
      << a.path;
  EXPECT_TRUE(
      std::regex_match(fs::path(b.path).filename().string(), std::regex("~DES[0-9A-F]{4}\\.TMP")))
      << b.path;
  struct stat st;
  ASSERT_EQ(stat(a.path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(st.st_size, 0);

  std::string path = a.path;
  DeleteTempFile(&a);
  EXPECT_FALSE(fs::exists(path));
  EXPECT_EQ(a.fd, -1);
  EXPECT_EQ(a.path, "");
  DeleteTempFile(&a);  // twice is harmless
}

TEST_F(TempFileTest, NeverOpensOrFollowsWhatIsAtTheName) {
  ASSERT_TRUE(CreateTempFile("SEB", &a));
  unsigned n = Number(a.path);
  DeleteTempFile(&a);
  // Plant what another user could have put at the next three names: a file, a
  // dangling link and a link to a file of theirs.
  WriteFile(NameFor("SEB", n + 1), "planted");
  fs::create_symlink(tmp / "target", NameFor("SEB", n + 2));
  WriteFile(tmp / "victim", "victim");
  fs::create_symlink(tmp / "victim", NameFor("SEB", n + 3));

  // The search goes on from the last number used, finds n + 1 to n + 3 taken and must settle on n
  // + 4.
  ASSERT_TRUE(CreateTempFile("SEB", &a));
  EXPECT_EQ(a.path, NameFor("SEB", n + 4));
  ASSERT_TRUE(TempFileWrite(a, 0, "XYZ", 3, 10));
  ASSERT_TRUE(TempFileSetLength(a, 0));

  EXPECT_EQ(ReadFile(NameFor("SEB", n + 1)), "planted");
  // Opening through the dangling link with permission to create would have made this file.
  EXPECT_FALSE(fs::exists(tmp / "target"));
  EXPECT_TRUE(fs::is_symlink(NameFor("SEB", n + 2)));
  EXPECT_EQ(ReadFile(tmp / "victim"), "victim");
  EXPECT_TRUE(fs::is_symlink(NameFor("SEB", n + 3)));
}

TEST_F(TempFileTest, CreationFollowsTmp) {
  fs::create_directories(tmp / "Scratch");
  // A DOS path: C: is the temporary directory, and SCRATCH must find "Scratch" although the case
  // differs.
  tmpVar.Set("C:\\SCRATCH");
  ASSERT_TRUE(CreateTempFile("HAN", &a));
  EXPECT_EQ(fs::path(a.path).parent_path(), tmp / "Scratch");
  DeleteTempFile(&a);

  tmpVar.Set(nullptr);  // the root of C:
  ASSERT_TRUE(CreateTempFile("HAN", &a));
  EXPECT_EQ(fs::path(a.path).parent_path(), tmp.path());
  DeleteTempFile(&a);

  tmpVar.Set(tmp / "missing");
  EXPECT_FALSE(CreateTempFile("HAN", &a));
  EXPECT_EQ(a.fd, -1);
  EXPECT_EQ(a.path, "");
  tmpVar.Set(tmp.path());
  // A separator in the prefix would lead the name into another directory, so it is refused.
  EXPECT_FALSE(CreateTempFile("A/B", &a));
  EXPECT_FALSE(fs::exists(tmp / "~A"));
}

// What a killed program left goes; what a running one holds (its files stay open
// and locked), other prefixes, other names and directories stay.
TEST_F(TempFileTest, RemovesOnlyLeftoversThatNoProgramHolds) {
  ASSERT_TRUE(CreateTempFile("SEB", &a));
  ASSERT_TRUE(CreateTempFile("DES", &b));
  for (const char* name : {"~SEB0001.TMP", "~HAN00A2.TMP", "~TAB0003.TMP", "~DES0004.TMP",
                           "~XYZ0005.TMP", "~SEB00G6.TMP", "~SEB0007.TXT", "SEB0008.TMP"})
    WriteFile(tmp / name, "x");
  fs::create_directories(tmp / "~TAB0009.TMP");
  // The four are SEB0001, HAN00A2, TAB0003 and DES0004. The others fail on one point each: an
  // unlisted prefix, a G among the hex digits, another extension, no tilde, or being a directory;
  // a and b are still open.
  EXPECT_EQ(RemoveTempLeftovers({"SEB", "HAN", "TAB", "DES"}), 4);
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(tmp.path()))
    left.push_back(e.path().filename().string());
  std::sort(left.begin(), left.end());
  std::vector<std::string> expected = {"SEB0008.TMP",
                                       "~SEB0007.TXT",
                                       "~SEB00G6.TMP",
                                       "~TAB0009.TMP",
                                       "~XYZ0005.TMP",
                                       fs::path(a.path).filename().string(),
                                       fs::path(b.path).filename().string()};
  // A directory is listed in no fixed order, and the numbers of a and b differ from run to run, so
  // both lists are sorted before they are compared.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(left, expected);
}

TEST_F(TempFileTest, ReadsWritesZerosAndLength) {
  ASSERT_TRUE(CreateTempFile("HAN", &a));
  char buf[16] = {};
  // The last argument adds zeros after the data: 5 bytes and 3 zeros make the file 8 long.
  ASSERT_TRUE(TempFileWrite(a, 0, "hello", 5, 3));
  EXPECT_EQ(Size(a), 8u);
  ASSERT_TRUE(TempFileWrite(a, 2, "AB", 2));
  ASSERT_TRUE(TempFileRead(a, 0, buf, 8));
  EXPECT_EQ(std::string(buf, 8), std::string("heABo\0\0\0", 8));
  // Four bytes from offset 6 would end at 10, but the file ends at 8.
  EXPECT_FALSE(TempFileRead(a, 6, buf, 4)) << "a short read fails";
  EXPECT_TRUE(TempFileRead(a, 8, buf, 0));

  ASSERT_TRUE(TempFileSetLength(a, 4));
  EXPECT_EQ(Size(a), 4u);
  // Growing again after the cut to 4 must show zeros, not the "o" that stood there before.
  ASSERT_TRUE(TempFileSetLength(a, 10));
  ASSERT_TRUE(TempFileRead(a, 0, buf, 10));
  EXPECT_EQ(std::string(buf, 10), std::string("heAB\0\0\0\0\0\0", 10));

  // Reserving space allocates the blocks a sparse length leaves out.
  ASSERT_TRUE(TempFileSetLength(a, 1 << 20));
  ASSERT_TRUE(TempFileReserve(a, 1 << 20));
  struct stat st;
  ASSERT_EQ(stat(a.path.c_str(), &st), 0);
  // st_blocks counts units of 512 bytes, so 1 MB needs at least 2048 of them.
  EXPECT_GE(static_cast<uint64_t>(st.st_blocks) * 512, uint64_t{1} << 20);
  EXPECT_EQ(Size(a), uint64_t{1} << 20);
  ASSERT_TRUE(TempFileSetLength(a, 10));

  // More zeros than one call writes, after data at a large offset.
  const uint32_t zeros = 3'000'000;
  // An offset of 5 GB cut to 32 bits would land at 1 GB, and the size check would show it.
  const uint64_t at = uint64_t{5} << 30;
  ASSERT_TRUE(TempFileWrite(a, at, "abc", 3, zeros));
  EXPECT_EQ(Size(a), at + 3 + zeros);
  // Filled with "x", so that the zeros counted below must have come from the file.
  std::vector<char> back(3 + zeros, 'x');
  ASSERT_TRUE(TempFileRead(a, at, back.data(), static_cast<uint32_t>(back.size())));
  EXPECT_EQ(std::string(back.data(), 3), "abc");
  EXPECT_EQ(static_cast<uint64_t>(std::count(back.begin() + 3, back.end(), '\0')), zeros);

  // One byte at INT64_MAX ends beyond the largest signed offset. In the next line UINT64_MAX - 1
  // plus 4 wraps round to 2, so a plain check of the sum would let it through.
  EXPECT_FALSE(TempFileWrite(a, INT64_MAX, "x", 1));
  EXPECT_FALSE(TempFileRead(a, UINT64_MAX - 1, buf, 4));
  EXPECT_FALSE(TempFileWrite(TempFile{}, 0, "x", 1));
  EXPECT_FALSE(TempFileRead(TempFile{}, 0, buf, 1));
}

TEST_F(TempFileTest, FailureHooks) {
  ASSERT_TRUE(CreateTempFile("SEB", &a));
  ASSERT_TRUE(CreateTempFile("HAN", &b));

  // The write to a and the growth of a use up the two failures; the write to b between them must
  // not take one.
  FailTempFileWrites("SEB", 2);
  EXPECT_FALSE(TempFileWrite(a, 0, "x", 1));
  EXPECT_TRUE(TempFileWrite(b, 0, "x", 1)) << "other prefixes are not affected";
  EXPECT_FALSE(TempFileSetLength(a, 100)) << "growing the file is a write";
  FailTempFileWrites("SEB", 1);
  EXPECT_FALSE(TempFileReserve(a, 100)) << "and so is reserving room for it";
  EXPECT_EQ(Size(a), 0u) << "a failed write changes nothing";
  EXPECT_TRUE(TempFileWrite(a, 0, "x", 1));

  // A negative count fails each matching write until the hook is set again.
  FailTempFileWrites("SEB", -1);
  for (int i = 0; i < 5; ++i)
    EXPECT_FALSE(TempFileWrite(a, 0, "x", 1));
  FailTempFileWrites("SEB", 0);
  EXPECT_TRUE(TempFileWrite(a, 0, "x", 1));

  char c;
  FailTempFileReads("HAN", 1);
  EXPECT_TRUE(TempFileRead(a, 0, &c, 1));
  EXPECT_FALSE(TempFileRead(b, 0, &c, 1));
  EXPECT_TRUE(TempFileRead(b, 0, &c, 1));
}

TEST_F(TempFileTest, FreeSpaceIn64Bits) {
  ASSERT_TRUE(CreateTempFile("HAN", &a));
  struct statvfs st;
  ASSERT_EQ(statvfs(tmp.path().c_str(), &st), 0);
  // Multiplied as doubles, so the product cannot overflow in a narrow integer type.
  double expected = static_cast<double>(st.f_bavail) * static_cast<double>(st.f_frsize);
  // Other programs write meanwhile; a figure cut to 32 bits would be far off.
  EXPECT_NEAR(static_cast<double>(TempFileFreeSpace(a)), expected, 256.0 * 1024 * 1024);

  // Cut to 32 bits this would read as 1 GB and 123 bytes.
  const uint64_t big = (uint64_t{5} << 30) + 123;
  SetTempFreeSpaceOverride(big);
  EXPECT_EQ(TempFileFreeSpace(a), big);
  SetTempFreeSpaceOverride(UINT64_MAX);
  EXPECT_NEAR(static_cast<double>(TempFileFreeSpace(a)), expected, 256.0 * 1024 * 1024);
}

}  // namespace
