/*
 * Checks the translation between DOS names and host paths against real directories in a temporary
 * folder. The drive map, the Windows directory and the temporary directory come from environment
 * variables, which the tests change between calls, so the functions must honour the new values at
 * once. Files are laid out before a name is looked up, because existing components are matched
 * against the disk. Asking for C: while it is not mapped also makes a default drive, and several
 * tests pin down exactly when that happens and what it contains.
 */
#include "platform/dosnames.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "tests/platform/fifo_watchdog.h"
#include "tests/platform/test_env.h"

namespace fs = std::filesystem;

namespace {

// Drives C: and D: in temporary folders. HOME points into the temporary folder too,
// so no test can reach the drive of the user running it.
class DosNamesTest : public ::testing::Test {
 protected:
  // The members below are initialised before this body runs, so c and d already hold their paths.
  DosNamesTest() {
    fs::create_directories(c);
    fs::create_directories(d);
  }

  // Uses EXPECT because a function that returns a value cannot use ASSERT; after a failure the
  // caller gets whatever is in the string.
  std::string Host(const std::string& name) {
    std::string host;
    EXPECT_TRUE(DosNameToHost(name, &host)) << name;
    return host;
  }

  // The order of these members matters: the paths and variables after it are built from tmp. They
  // are destroyed in reverse, so the folder outlives the settings that point into it.
  TempDir tmp;
  std::string c = tmp / "c";
  std::string d = tmp / "d";
  ScopedEnv drives{"ZOZADI_DRIVES", "C=" + c + ";D=" + d};
  ScopedEnv home{"HOME", tmp / "home"};
  // Unset, so that the default drive falls under HOME's .local/share. A value inherited from the
  // user's session would lead out of the temporary folder.
  ScopedEnv dataHome{"XDG_DATA_HOME", nullptr};
  ScopedEnv windir{"ZOZADI_WINDIR", nullptr};
  ScopedEnv tmpVar{"TMP", nullptr};
};

// The drive map in effect, "A=/dir;C=/dir;" letter by letter.
std::string EffectiveMap() {
  std::string map;
  // An unmapped letter has an empty root and is left out. Asking for C: can make the default drive
  // as a side effect, which here lands under the temporary HOME.
  for (char drive = 'A'; drive <= 'Z'; ++drive) {
    std::string root = DriveRoot(drive);
    if (!root.empty()) map += std::string{drive, '='} + root + ";";
  }
  return map;
}

TEST_F(DosNamesTest, DrivesVariableAddsToAndOverridesTheDefaultMap) {
  std::string defaultC = tmp / "home/.local/share/zozadi/drive_c";
  // Entries are laid over the default map one at a time. In " c:=/x/ ; z= /srv " the spaces, the
  // colon, the lower case and the trailing slash all drop out, leaving C=/x and Z=/srv. In the
  // last case only D:=/d counts: a word without '=', a relative directory, an empty entry and a
  // digit as the letter are skipped.
  struct Case {
    const char* drives;  // nullptr: unset
    std::string map;
  } cases[] = {
      {nullptr, "C=" + defaultC + ";Z=/;"},
      {"", "C=" + defaultC + ";Z=/;"},
      {"A=/a", "A=/a;C=" + defaultC + ";Z=/;"},
      {"A=/a;Z=", "A=/a;C=" + defaultC + ";"},  // an empty value removes the drive
      {"C=/x", "C=/x;Z=/;"},
      {" c:=/x/ ; z= /srv ", "C=/x;Z=/srv;"},
      {"C=;Z=", ""},
      {"C=/x;C=", "Z=/;"},  // the later entry wins
      {"Z=;Z=/later", "C=" + defaultC + ";Z=/later;"},
      {"bogus;Q=relative/dir;;1=/one;D:=/d", "C=" + defaultC + ";D=/d;Z=/;"},
  };
  for (const Case& t : cases) {
    drives.Set(t.drives);
    EXPECT_EQ(EffectiveMap(), t.map) << (t.drives ? t.drives : "(unset)");
  }
  EXPECT_EQ(DriveRoot('1'), "");
}

TEST_F(DosNamesTest, DefaultDriveCIsMadeOnlyWhenCIsTheDefault) {
  std::string defaultC = tmp / "home/.local/share/zozadi/drive_c";
  drives.Set("C=" + defaultC);  // the same place, named: the user's own drive
  EXPECT_EQ(DriveRoot('C'), defaultC);
  EXPECT_FALSE(fs::exists(tmp / "home/.local"));

  // Mapping only A: leaves C: to the default, so this time asking for its root does make the
  // drive.
  drives.Set("A=" + d);
  EXPECT_EQ(DriveRoot('C'), defaultC);
  EXPECT_TRUE(fs::exists(defaultC + "/WINDOWS/WIN.COM"));
  EXPECT_EQ(HostToDosName(d + "/X.DSD"), "A:\\X.DSD");
}

TEST_F(DosNamesTest, ExistingComponentsMatchWithoutRegardToCase) {
  WriteFile(c + "/Windows/Win.Ini", "");
  // Slashes of either kind work, doubled ones count as one, and a name without a drive letter is
  // taken on C:. "C:WINDOWS" without a slash starts at the root as well, since there is no current
  // directory per drive.
  for (const char* name : {"C:\\WINDOWS\\WIN.INI", "c:/windows/win.ini", "C:WINDOWS\\WIN.INI",
                           "\\WINDOWS\\win.INI", "WINDOWS/WIN.INI", "C:\\\\WINDOWS\\\\WIN.INI"}) {
    EXPECT_EQ(Host(name), c + "/Windows/Win.Ini") << name;
  }
  EXPECT_EQ(Host("D:\\X"), d + "/X");
  EXPECT_EQ(Host("C:"), c);
  EXPECT_EQ(Host("C:\\"), c);
}

TEST_F(DosNamesTest, ExactMatchComesBeforeTheFirstInSortedOrder) {
  // In byte order these sort as ABC, Abc, abc. The name aBC equals none of them exactly and so
  // gets ABC, then Abc once ABC is gone.
  for (const char* dir : {"abc", "Abc", "ABC"})
    fs::create_directories(c + "/" + dir);
  EXPECT_EQ(Host("C:\\abc"), c + "/abc");
  EXPECT_EQ(Host("C:\\Abc"), c + "/Abc");
  EXPECT_EQ(Host("C:\\aBC"), c + "/ABC");
  fs::remove(c + "/ABC");
  EXPECT_EQ(Host("C:\\aBC"), c + "/Abc");
}

TEST_F(DosNamesTest, NewComponentsKeepTheCaseGiven) {
  fs::create_directories(c + "/Windows");
  EXPECT_EQ(Host("C:\\WINDOWS\\NewDir\\File.Txt"), c + "/Windows/NewDir/File.Txt");
  // Below a missing directory nothing is matched, not even a name that exists
  // elsewhere.
  EXPECT_EQ(Host("C:\\Missing\\windows"), c + "/Missing/windows");
}

TEST_F(DosNamesTest, DotDotStopsAtTheDriveRoot) {
  fs::create_directories(c + "/Windows");
  // A ".." at the root stays there, so "D:\..\c" is a new name c inside D: and not the
  // neighbouring folder of drive C:. In the long case A and B do not exist; the two ".." cancel
  // them, and WINDOWS is then matched on disk again.
  struct Case {
    const char* name;
    std::string host;
  } cases[] = {
      {"C:\\..\\..\\WINDOWS", c + "/Windows"},
      {"C:\\WINDOWS\\..\\..\\..", c},
      {"..", c},
      {"C:\\Missing\\..\\windows", c + "/Windows"},  // matched again once back up
      {"C:\\.\\A\\.\\B\\..\\..\\WINDOWS\\.", c + "/Windows"},
      {"D:\\..\\c", d + "/c"},
  };
  for (const Case& t : cases)
    EXPECT_EQ(Host(t.name), t.host) << t.name;
}

TEST_F(DosNamesTest, HostPathsPassThroughAndBadNamesFail) {
  // A name starting with a slash that is already a host path comes back untouched: its case is not
  // matched and its ".." is not resolved.
  EXPECT_EQ(Host("/ETC/Hosts"), "/ETC/Hosts");
  EXPECT_EQ(Host(c + "/../d"), c + "/../d");
  // With the root directory as a drive, joining must not double the slash, and going up from the
  // root must still give "/" and not an empty string.
  drives.Set("Z=/");
  EXPECT_EQ(Host("Z:\\ETC"), "/etc");
  EXPECT_EQ(Host("Z:\\.."), "/");
  std::string host;
  EXPECT_FALSE(DosNameToHost("", &host));
  EXPECT_FALSE(DosNameToHost("Q:\\FILE", &host));
}

TEST_F(DosNamesTest, HostToDosNameTakesTheLongestDrive) {
  drives.Set("C=" + tmp.path() + ";D=" + tmp.path() + "/sub/;E=" + tmp.path() +
             "/sub/deep;F=" + tmp.path() + "/sub;Z=/");
  // The drive with the longest root containing the path wins, so sub/deep goes to E: although C:,
  // D:, F: and Z: contain it too. The path is tidied first: "sub//./deep/../y" becomes sub/y and
  // therefore belongs to D:, not E:. The files need not exist.
  struct Case {
    std::string host;
    const char* dos;
  } cases[] = {
      {tmp / "sub/deep/file.txt", "E:\\FILE.TXT"},
      {tmp / "sub/x/y.dsd", "D:\\X\\Y.DSD"},  // D: and F: tie: the first letter
      {tmp / "sub", "D:\\"},
      {tmp / "subway/f", "C:\\SUBWAY\\F"},  // whole components only
      {tmp / "sub//./deep/../y", "D:\\Y"},
      {"/usr/lib", "Z:\\USR\\LIB"},
  };
  for (const Case& t : cases)
    EXPECT_EQ(HostToDosName(t.host), t.dos) << t.host;

  // Without Z: some host paths lie on no drive, and the result is then empty. The second path
  // merely begins with the same characters as C:'s root.
  drives.Set("C=" + c + ";Z=");
  EXPECT_EQ(HostToDosName("/usr/lib"), "");
  EXPECT_EQ(HostToDosName(c + "-other/x"), "");
}

TEST_F(DosNamesTest, DefaultDriveCIsMadeOnFirstUse) {
  drives.Set(nullptr);
  WriteFile(tmp / "home/.cups/lpoptions",
            "Dest Other\nDefault Office_Laser media=A4 sides=two-sided\n");
  std::string root = tmp / "home/.local/share/zozadi/drive_c";

  // Z: is asked for first, while the drive does not exist yet, to show that looking up another
  // letter does not make it.
  EXPECT_EQ(DriveRoot('Z'), "/");
  EXPECT_FALSE(fs::exists(root)) << "only C: itself makes the drive";
  EXPECT_EQ(DriveRoot('C'), root);
  EXPECT_TRUE(fs::exists(root + "/WINDOWS/WIN.COM"));
  EXPECT_TRUE(fs::exists(root + "/WINDOWS/PROGMAN.EXE"));
  // The printer name is the word after "Default"; the "Dest" line and the options behind the name
  // are ignored.
  EXPECT_EQ(ReadFile(root + "/WINDOWS/WIN.INI"),
            "[windows]\r\ndevice=Office_Laser,CUPS,Office_Laser\r\n");
  EXPECT_EQ(WinIniHostPath(), root + "/WINDOWS/WIN.INI");
  EXPECT_EQ(HostToDosName(WinIniHostPath()), "C:\\WINDOWS\\WIN.INI");

  // An existing drive is left as it is, even when its files were removed.
  fs::remove(root + "/WINDOWS/WIN.COM");
  EXPECT_EQ(DriveRoot('C'), root);
  EXPECT_FALSE(fs::exists(root + "/WINDOWS/WIN.COM"));
  EXPECT_EQ(fs::directory_iterator(root + "/..")->path().filename(), "drive_c")
      << "no draft is left next to the drive";
}

// A FIFO where the user's printer options should be names no printer, and the
// drive is made without waiting for a writer.
TEST_F(DosNamesTest, AFifoForThePrinterOptionsNamesNoPrinter) {
  // A system-wide options file could name a printer and change the expected WIN.INI, so the test
  // only means something where there is none.
  if (!ReadFile("/etc/cups/lpoptions").empty()) GTEST_SKIP() << "this system has CUPS options";
  drives.Set(nullptr);
  fs::create_directories(tmp / "home/.cups");
  ASSERT_EQ(mkfifo((tmp / "home/.cups/lpoptions").c_str(), 0600), 0);
  // The guard must be running before DriveRoot is called, since that call is the one that could
  // block. A blocked open is let go after about five seconds and then fails the check on
  // Unblocked.
  FifoWatchdog watchdog(tmp / "home/.cups/lpoptions");
  std::string root = DriveRoot('C');
  EXPECT_FALSE(watchdog.Unblocked()) << "the options were opened waiting for a writer";
  EXPECT_EQ(ReadFile(root + "/WINDOWS/WIN.INI"), "[windows]\r\ndevice=PDF,PDF,FILE:\r\n");
}

TEST_F(DosNamesTest, DefaultDriveWithoutPrinterPrintsToPdf) {
  if (!ReadFile("/etc/cups/lpoptions").empty()) GTEST_SKIP() << "this system has CUPS options";
  drives.Set(nullptr);
  // XDG_DATA_HOME takes the place of HOME's .local/share. Translating a name on C: is enough to
  // make the drive, without asking for its root first.
  dataHome.Set(tmp / "data");
  std::string root = tmp / "data/zozadi/drive_c";
  std::string host;
  ASSERT_TRUE(DosNameToHost("c:\\windows\\win.ini", &host));
  EXPECT_EQ(host, root + "/WINDOWS/WIN.INI");
  EXPECT_EQ(ReadFile(host), "[windows]\r\ndevice=PDF,PDF,FILE:\r\n");
  struct stat st;
  ASSERT_EQ(stat((tmp / "data/zozadi").c_str(), &st), 0);
  // The mask keeps only the permission bits: the data folder must be open to its owner alone.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(DosNamesTest, MappedDriveCIsNeverMade) {
  drives.Set("C=" + tmp / "absent");
  EXPECT_EQ(DriveRoot('C'), tmp / "absent");
  // Names on a mapped drive are still translated when its folder is absent; every component then
  // counts as new.
  EXPECT_EQ(Host("C:\\WINDOWS\\WIN.INI"), tmp / "absent/WINDOWS/WIN.INI");
  EXPECT_FALSE(fs::exists(tmp / "absent"));
  EXPECT_FALSE(fs::exists(tmp / "home/.local"));
}

// The Windows directory is reported as a DOS name in capitals, while the path of WIN.INI has the
// case found on disk. The variable may hold a DOS name or a host path, with or without a trailing
// slash; a drive that is not mapped gives an empty path.
TEST_F(DosNamesTest, WindowsDirectoryHoldsWinIni) {
  WriteFile(c + "/Windows/win.ini", "");
  EXPECT_EQ(WindowsDirectory(), "C:\\WINDOWS");
  EXPECT_EQ(WinIniHostPath(), c + "/Windows/win.ini");

  WriteFile(d + "/win31/WIN.INI", "");
  windir.Set("D:\\WIN31");
  EXPECT_EQ(WindowsDirectory(), "D:\\WIN31");
  EXPECT_EQ(WinIniHostPath(), d + "/win31/WIN.INI");

  WriteFile(tmp / "hostwin/Win.ini", "");
  windir.Set(tmp / "hostwin/");
  EXPECT_EQ(WinIniHostPath(), tmp / "hostwin/Win.ini");

  windir.Set("Q:\\WINDOWS");
  EXPECT_EQ(WinIniHostPath(), "");
}

TEST_F(DosNamesTest, TempDirectoryFromTmp) {
  // With TMP unset the root of C: is used. A TMP that is set may be a DOS name or a host path, and
  // its trailing separator is cut off.
  EXPECT_EQ(TempDirectory(), c);
  fs::create_directories(c + "/Temp");
  tmpVar.Set("C:\\TEMP\\");
  EXPECT_EQ(TempDirectory(), c + "/Temp");
  tmpVar.Set(tmp / "host/");
  EXPECT_EQ(TempDirectory(), tmp / "host");
  tmpVar.Set("Q:\\TEMP");  // an unmapped drive: the root of C:
  EXPECT_EQ(TempDirectory(), c);
}

}  // namespace
