// The drive map, name resolution, the default drive C: and the file services.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "setup/dos_files.h"
#include "setup/dos_names.h"
#include "setup/drive_c.h"
#include "tests/platform/test_env.h"
#include "tests/setup/fifo_feeder.h"

namespace {

namespace fs = std::filesystem;

// The drive map in effect, "A=/dir;C=/dir;" letter by letter.
std::string EffectiveMap() {
  // Asks for the letters in order, so the text doesn't depend on the order of entries in the
  // variable. A letter without a directory gives an empty root and is left out.
  std::string map;
  for (char drive = 'A'; drive <= 'Z'; ++drive) {
    std::string root = DriveHostRoot(drive);
    if (!root.empty()) map += std::string{drive, '='} + root + ";";
  }
  return map;
}

// XDG_DATA_HOME points into the temporary directory for the whole test, so the default C: has a
// known place and the user's own data is not touched.
TEST(DriveMapTest, TheVariableAddsToAndOverridesTheDefaultMap) {
  TempDir tmp;
  ScopedEnv data("XDG_DATA_HOME", tmp / "data");
  std::string defaultC = tmp / "data/zozadi/drive_c";
  struct Case {
    const char* drives;  // nullptr: unset
    std::string map;
  } cases[] = {
      {nullptr, "C=" + defaultC + ";Z=/;"},
      {"A=/a", "A=/a;C=" + defaultC + ";Z=/;"},
      {"A=/a;Z=", "A=/a;C=" + defaultC + ";"},  // an empty value removes the drive
      {"C=/x", "C=/x;Z=/;"},
      {"C=;Z=", ""},
      {"Z=;Z=/later", "C=" + defaultC + ";Z=/later;"},
      {" A=/x/ ; c:=/y;bad;D=relative;E=;B=/first;b=/second",
       "A=/x;B=/second;C=/y;Z=/;"},  // the later entry wins
  };
  // In the last case blanks and the closing slash are trimmed and c: is read as C, while bad, the
  // relative D and the empty E leave no drive.
  for (const Case& t : cases) {
    ScopedEnv drives("ZOZADI_DRIVES", t.drives);
    EXPECT_EQ(EffectiveMap(), t.map) << (t.drives ? t.drives : "(unset)");
  }
  EXPECT_EQ(DriveHostRoot('1'), "");
}

TEST(DriveMapTest, NamesResolveCaseInsensitivelyAndNewOnesKeepTheirCase) {
  TempDir tmp;
  // D: lies inside the directory of C:, so that the reverse mapping below has two drives to choose
  // from.
  ScopedEnv drives("ZOZADI_DRIVES", "C=" + tmp.path() + ";D=" + tmp.path() + "/d");
  WriteFile(tmp / "Windows/win.ini", "");
  std::string host;
  // Parts that exist take their spelling from the disk; parts that don't, like New/File.TXT below,
  // keep the case they were typed in.
  ASSERT_TRUE(DosToHost("C:\\WINDOWS\\WIN.INI", &host));
  EXPECT_EQ(host, tmp / "Windows/win.ini");
  ASSERT_TRUE(DosToHost("c:/windows/New/File.TXT", &host));
  EXPECT_EQ(host, tmp / "Windows/New/File.TXT");
  // X does not exist, yet X\.. cancels out, so the dots are resolved in the text of the name.
  ASSERT_TRUE(DosToHost("\\WINDOWS\\.\\X\\..\\WIN.INI", &host));  // no drive: C:
  EXPECT_EQ(host, tmp / "Windows/win.ini");
  // A leading slash marks a host path and passes unchanged, unlike the leading backslash above,
  // which means the root of C:.
  ASSERT_TRUE(DosToHost("/etc/hostname", &host));
  EXPECT_EQ(host, "/etc/hostname");
  EXPECT_FALSE(DosToHost("Q:\\X", &host));
  EXPECT_FALSE(DosToHost("", &host));
  EXPECT_FALSE(DosToHost("C:\\" + std::string(77, 'A'), &host));  // over 79 characters
  EXPECT_TRUE(DosToHost("C:\\" + std::string(76, 'A'), &host));

  EXPECT_EQ(HostToDos(tmp.path()), "C:\\");
  EXPECT_EQ(HostToDos(tmp / "Windows/x"), "C:\\WINDOWS\\X");
  EXPECT_EQ(HostToDos(tmp / "d/sub"), "D:\\SUB");  // the longest mapped directory
  EXPECT_EQ(HostToDos("/"), "Z:\\");
  // With Z: removed no drive covers the host root, so there is no DOS name to give.
  drives.Set("C=" + tmp.path() + ";Z=");
  EXPECT_EQ(HostToDos("/"), "");
}

TEST(DefaultDriveTest, MadeOnFirstUseWithAWindowsDirectory) {
  TempDir tmp;
  ScopedEnv drives("ZOZADI_DRIVES", nullptr);
  ScopedEnv data("XDG_DATA_HOME", tmp / "data");
  EXPECT_EQ(DriveHostRoot('Z'), "/");
  // Asking for the root of C: is what creates the directory; the checks below depend on this call.
  std::string root = DriveHostRoot('C');
  EXPECT_EQ(root, tmp / "data/zozadi/drive_c");
  EXPECT_TRUE(fs::exists(root + "/WINDOWS/WIN.COM"));
  EXPECT_TRUE(fs::exists(root + "/WINDOWS/PROGMAN.EXE"));
  // The 18 characters are the section line with its CR LF (11) and "device=" (7). The printer
  // after them depends on the machine.
  EXPECT_EQ(ReadFile(root + "/WINDOWS/WIN.INI").substr(0, 18), "[windows]\r\ndevice=");
  EXPECT_TRUE(DosExists("C:\\WINDOWS\\WIN.COM"));

  // An existing drive is left as it is.
  fs::remove(root + "/WINDOWS/WIN.COM");
  DriveHostRoot('C');
  EXPECT_FALSE(fs::exists(root + "/WINDOWS/WIN.COM"));
}

TEST(DefaultDriveTest, PrinterFromTheUsersLpoptions) {
  TempDir home;
  WriteFile(home / ".cups/lpoptions",
            "Dest other\n  Default  Laser_1 sides=two\nDefault bad,name\n");
  // Blanks before the name and options after it are dropped. The later bad,name is not taken: its
  // comma would split the entry, whose fields are separated by commas.
  EXPECT_EQ(DefaultPrinterDevice(home.path()), "Laser_1,CUPS,Laser_1");

  // One that is not a regular file is passed over, not waited on.
  TempDir fifoHome, emptyHome;
  FifoFeeder fifo(fifoHome / ".cups/lpoptions", "Default Laser_2\n");
  // Compared with a home that has no such file, because the result without one can differ between
  // machines.
  EXPECT_EQ(DefaultPrinterDevice(fifoHome.path()), DefaultPrinterDevice(emptyHome.path()));
}

TEST(DosFilesTest, CheckedCopyAndDelete) {
  TempDir tmp;
  ScopedEnv drives("ZOZADI_DRIVES", "C=" + tmp.path());
  WriteFile(tmp / "a.txt", "bytes");
  EXPECT_TRUE(DosCopyFile("C:\\A.TXT", "C:\\B.TXT"));
  EXPECT_EQ(ReadFile(tmp / "B.TXT"), "bytes");
  // The two spellings name one file on disk. Opening it as the target could empty it before it is
  // read, so the copy must be refused.
  EXPECT_FALSE(DosCopyFile("C:\\A.TXT", "c:\\a.TXT"));  // onto itself
  EXPECT_EQ(ReadFile(tmp / "a.txt"), "bytes");
  EXPECT_FALSE(DosCopyFile("C:\\NONE", "C:\\C.TXT"));
  EXPECT_FALSE(DosCopyFile("C:\\A.TXT", "C:\\NODIR\\C.TXT"));
  // A read-only file is not replaced by a copy.
  WriteFile(tmp / "RO.TXT", "kept");
  chmod((tmp / "RO.TXT").c_str(), 0444);
  EXPECT_FALSE(DosCopyFile("C:\\A.TXT", "C:\\RO.TXT"));
  EXPECT_EQ(ReadFile(tmp / "RO.TXT"), "kept");

  EXPECT_TRUE(DosMakeDirectory("C:\\NEW"));
  EXPECT_FALSE(DosMakeDirectory("C:\\NEW"));
  EXPECT_TRUE(DosCanEnter("C:\\new"));
  // X does not exist, and it is not created on the way to Y.
  EXPECT_FALSE(DosMakeDirectory("C:\\X\\Y"));  // one level at a time

  // A file in the root gives C: without a backslash, the same form in which ReplaceFile is given
  // its directory.
  EXPECT_EQ(DosDirName("C:\\AUTOEXEC.BAT"), "C:");
  EXPECT_EQ(DosDirName("C:\\WINDOWS\\WIN.INI"), "C:\\WINDOWS");
  EXPECT_EQ(DosBaseName("TUTOR23\\FLOW.DSP"), "FLOW.DSP");
}

}  // namespace
