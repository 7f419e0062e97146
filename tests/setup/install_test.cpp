// The main sequence through the in-memory screen: the whole installation, the
// retry screens, missing distribution files and the free-space check.
#include <sys/stat.h>

#include <set>

#include "setup/screen.h"
#include "tests/setup/fifo_feeder.h"
#include "tests/setup/setup_fixture.h"

namespace {

namespace fs = std::filesystem;

// Every file under `dir`, as paths relative to it.
std::set<std::string> Tree(const std::string& dir) {
  // Directories and special files are left out, so an empty directory left behind would not show
  // in a comparison of trees.
  std::set<std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    if (e.is_regular_file()) files.insert(fs::relative(e.path(), dir).string());
  }
  return files;
}

// Gives the permission bits without the file type, following symbolic links. A file that is
// missing gives 0, which matches none of the modes expected below under an ordinary umask.
mode_t Mode(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

using InstallTest = SetupRun;

TEST_F(InstallTest, FullInstallationWindows3) {
  // After the four common keys, "y" accepts the PATH edit and Enter the question that follows it,
  // then "y" accepts the WIN.INI edit. A refused PATH edit needs no Enter, so other tests use
  // "ny".
  Run(kToAutoexecQuestion + "y\ny");
  EXPECT_EQ(exitCode_, 0);
  // False means the installer finished by itself; true would mean it still wanted a key when the
  // script ran out.
  EXPECT_FALSE(inputEnded_);
  EXPECT_EQ(Row(1), " Trelliform is installed and ready to go!");
  EXPECT_EQ(Row(3), " You may wish to create an icon for Zozadi.exe when you run the");
  EXPECT_EQ(screen_.row, 23);

  // The whole tree is compared, so a stray file fails too, such as the program left under its
  // distribution name ZUDEDO23.EXE.
  std::set<std::string> expected = {
      "AUTOEXEC.BAT",
      "AUTOEXEC.BAK",
      "WINDOWS/WIN.COM",
      "WINDOWS/PROGMAN.EXE",
      "WINDOWS/WIN.INI",
      "WINDOWS/WIN.BAK",
      "WINDOWS/ZOZADI/vezeze.exe",
      "WINDOWS/ZOZADI/ZOZADI.HLP",
      "WINDOWS/ZOZADI/TUTORIAL/LESSON1.DSD",
      "WINDOWS/ZOZADI/TUTORIAL/LESSON2.DSD",
      "WINDOWS/ZOZADI/TUTORIAL/LESSON3.DSD",
      "WINDOWS/ZOZADI/TUTORIAL/HIERARCH.DSD",
      "WINDOWS/ZOZADI/TUTORIAL/ROMEPAL.DSP",
      "WINDOWS/ZOZADI/TUTORIAL/FLOW.DSP",
  };
  EXPECT_EQ(Tree(c_), expected);
  // Each distribution file holds its own name, so the contents tell which source was copied even
  // after the rename.
  EXPECT_EQ(C("WINDOWS/ZOZADI/vezeze.exe"), "contents of ZUDEDO23.EXE");
  EXPECT_EQ(C("WINDOWS/ZOZADI/ZOZADI.HLP"), "contents of ZOZADI.HLP");
  EXPECT_EQ(C("WINDOWS/ZOZADI/TUTORIAL/FLOW.DSP"), "contents of TUTOR23/FLOW.DSP");
  EXPECT_EQ(C("AUTOEXEC.BAK"), "@echo off\r\nPATH C:\\DOS\r\n");
  EXPECT_EQ(C("AUTOEXEC.BAT"), "@echo off\r\nPATH C:\\WINDOWS\\ZOZADI;C:\\DOS\r\n");
  EXPECT_EQ(C("WINDOWS/WIN.BAK"), "[windows]\r\ndevice=PDF,PDF,FILE:\r\n");
  EXPECT_EQ(C("WINDOWS/WIN.INI"),
            "[windows]\r\ndevice=PDF,PDF,FILE:\r\n\r\n[Trelliform]\r\nCacheSize=0\r\n\r\n");
  // The free space is asked for the host directory that stands for C:, not for the target
  // directory below it.
  EXPECT_EQ(lastFreeQuery_, c_);

  // Copies take the permissions of their sources (less the umask): the program
  // can be run, the help file and diagrams cannot.
  mode_t mask = umask(0);
  // umask() can only be read by setting it, so the old value is put back at once; otherwise files
  // made later in this process would get wider permissions.
  umask(mask);
  EXPECT_EQ(Mode(c_ + "/WINDOWS/ZOZADI/vezeze.exe"), 0755 & ~mask);
  EXPECT_EQ(Mode(c_ + "/WINDOWS/ZOZADI/ZOZADI.HLP"), 0644 & ~mask);
  EXPECT_EQ(Mode(c_ + "/WINDOWS/ZOZADI/TUTORIAL/FLOW.DSP"), 0644 & ~mask);
}

// The installation command maps only the distribution: C: is then the per-user
// default drive, made with its Windows directory, and the defaults find it.
TEST_F(InstallTest, OnlyTheDistributionMappedInstallsOnTheDefaultDriveC) {
  ScopedEnv data("XDG_DATA_HOME", tmp_ / "data");
  // Replaces the fixture's mapping, so c_ is no longer C: and the results must be read below
  // `root` instead of through C().
  drives_.Set("A=" + dist_);
  Run(kToAutoexecQuestion + "ny");  // no PATH edit, the WIN.INI edit
  EXPECT_EQ(Row(1), " Trelliform is installed and ready to go!");
  std::string root = tmp_ / "data/zozadi/drive_c";
  EXPECT_TRUE(Exists(root + "/WINDOWS/WIN.COM"));
  EXPECT_EQ(ReadFile(root + "/WINDOWS/ZOZADI/vezeze.exe"), "contents of ZUDEDO23.EXE");
  EXPECT_NE(ReadFile(root + "/WINDOWS/WIN.INI").find("[Trelliform]\r\nCacheSize=0\r\n"),
            std::string::npos);
}

TEST_F(InstallTest, CopyingScreenShowsTheProgress) {
  // The three keys are "c", Enter, Enter; the missing fourth is the "c" that would leave the box.
  Run(kToAutoexecQuestion.substr(0, 3));  // stops at the box after copying
  EXPECT_EQ(Row(1), " Setup is now copying Trelliform and its files to");
  EXPECT_EQ(Row(2), " C:\\WINDOWS\\ZOZADI");
  EXPECT_EQ(Row(3), "        1 file(s) copied");
  EXPECT_EQ(Row(4), "        1 file(s) copied");
  EXPECT_EQ(Row(6), "Setup is now copying Trelliform's tutorial files to");
  EXPECT_EQ(Row(7), "C:\\WINDOWS\\ZOZADI\\TUTORIAL");
  // The six tutorial files report on rows 8 to 13, so this is the line of the last one.
  EXPECT_EQ(Row(13), "        1 file(s) copied");
  EXPECT_EQ(Row(15), " When you're   ╔═════════════════════════════════════╗");
  EXPECT_TRUE(inputEnded_);
}

TEST_F(InstallTest, EarlierWindowsGetsTheOtherBuild) {
  // Without PROGMAN.EXE the directory counts as a Windows before 3.0, although WIN.COM is still
  // there.
  fs::remove(c_ + "/WINDOWS/PROGMAN.EXE");
  Run("c\n");
  EXPECT_EQ(Row(1), " Setup has determined that you have a Windows version less than 3.0");
  EXPECT_EQ(Row(21), " [C:\\WINDOWS\\ZOZADI");
  // Each Run starts the installer afresh on the same disk. The run above stopped at the target
  // question, before anything was copied.
  Run(kToAutoexecQuestion + "ny");
  EXPECT_EQ(C("WINDOWS/ZOZADI/vezeze.exe"), "contents of VAVURI22.EXE");
  EXPECT_FALSE(Exists(c_ + "/WINDOWS/ZOZADI/ZOZADI.HLP"));
  EXPECT_EQ(C("WINDOWS/ZOZADI/TUTORIAL/LESSON1.DSD"), "contents of TUTOR22/LESSON1.DSD");
  EXPECT_EQ(C("AUTOEXEC.BAT"), "@echo off\r\nPATH C:\\DOS\r\n");
  EXPECT_NE(C("WINDOWS/WIN.INI").find("[design]\r\nCacheSize=100\r\n"), std::string::npos);
}

TEST_F(InstallTest, QuitAndStopLeaveEverythingAsItWas) {
  // The last script breaks, declines to stop, breaks again and confirms with a capital, so a
  // declined stop must leave the installer running and either case must be accepted.
  for (const char* script : {"q", "^y", "^n^Y"}) {
    Run(script);
    EXPECT_EQ(exitCode_, 0);
    EXPECT_FALSE(inputEnded_) << script;
    EXPECT_FALSE(Exists(c_ + "/WINDOWS/ZOZADI"));
    EXPECT_EQ(screen_.row, 23);
    EXPECT_EQ(screen_.col, 1);
  }
}

TEST_F(InstallTest, WrongWindowsDirectoryAsksAgainFromTheDefault) {
  // Seven backspaces take "WINDOWS" off the offered C:\WINDOWS, so the answer is C:\XYZ. The field
  // then shows the default again, not the rejected text.
  Run("c\b\b\b\b\b\b\bXYZ\n");
  EXPECT_EQ(Row(1), " Setup could not find WIN.COM or WIN386.EXE in the directory you");
  EXPECT_EQ(Row(15), " [C:\\WINDOWS");

  // WIN386.EXE is enough, and a WIN.INI elsewhere is asked for.
  WriteFile(c_ + "/W/WIN386.EXE", "");
  WriteFile(c_ + "/INI/WIN.INI", "[x]\n");
  Run("c\b\b\b\b\b\b\bW\n");
  EXPECT_EQ(Row(1), " Setup was unable to find the file WIN.INI in the directory you specified.");
  EXPECT_EQ(Row(12), " [C:\\W");
  // C:\W lacks WIN.INI, so the next field offers C:\W. One backspace and "NO" give C:\NO, which
  // fails, and the field returns to C:\W; had it kept C:\NO, the next backspace and "INI" would
  // give C:\NINI. The last Enter takes the target and "c" leaves the box.
  Run("c\b\b\b\b\b\b\bW\n\bNO\n\bINI\n\nc"
      "n"
      "y");
  EXPECT_EQ(Row(1), " Trelliform is installed and ready to go!");
  EXPECT_EQ(C("INI/WIN.BAK"), "[x]\n");
  // The added lines end in a bare line feed like the rest of this file, whereas the fixture's
  // WIN.INI gets CR LF.
  EXPECT_EQ(C("INI/WIN.INI"), "[x]\n\n[design]\nCacheSize=100\n\n");  // no PROGMAN.EXE in C:\W
  EXPECT_TRUE(Exists(c_ + "/W/ZOZADI/vezeze.exe"));
}

TEST_F(InstallTest, TargetThatCannotBeMadeAsksAgainKeepingTheText) {
  // Fourteen backspaces remove "WINDOWS\ZOZADI", leaving "C:\" before the typed text. The target
  // cannot be made because its parent C:\NO does not exist.
  Run("c\n\b\b\b\b\b\b\b\b\b\b\b\b\b\bNO\\WAY\n");
  EXPECT_EQ(Row(1), " Setup was unable to create the directory you specified");
  EXPECT_EQ(Row(8), "    -Type the new directory name (example: C:\\APPS\\ZOZADI)");
  EXPECT_EQ(Row(11), " [C:\\NO\\WAY");
  // This field keeps the rejected text, so four backspaces turn C:\NO\WAY into C:\NO, which can be
  // made.
  Run("c\n\b\b\b\b\b\b\b\b\b\b\b\b\b\bNO\\WAY\n\b\b\b\b\nc");
  EXPECT_EQ(C("NO/vezeze.exe"), "contents of ZUDEDO23.EXE");
}

TEST_F(InstallTest, TutorialDirectoryThatCannotBeMadeAsksAgain) {
  WriteFile(c_ + "/WINDOWS/ZOZADI/TUTORIAL", "a file in the way");
  Run("c\n\n");
  EXPECT_EQ(Row(1), " Setup is unable to create the Tutorial sub-directory.");
  EXPECT_EQ(Row(11), " [C:\\WINDOWS\\ZOZADI\\TUTORIAL");
  // Eight backspaces remove "TUTORIAL" from the kept path, which makes the new answer
  // C:\WINDOWS\ZOZADI\TUT.
  Run("c\n\n\b\b\b\b\b\b\b\bTUT\nc");
  EXPECT_EQ(C("WINDOWS/ZOZADI/TUT/LESSON3.DSD"), "contents of TUTOR23/LESSON3.DSD");
  EXPECT_EQ(C("WINDOWS/ZOZADI/TUTORIAL"), "a file in the way");
}

TEST_F(InstallTest, ExistingTargetIsUsedAndOldProgramReplaced) {
  // The name differs from the installed one only in case. On a case-sensitive host both could
  // exist side by side, so the old one must be found whatever its case and removed.
  WriteFile(c_ + "/WINDOWS/ZOZADI/VEZEZE.EXE", "old");
  // Read-only, so that replacing the program may not depend on being able to write to the old
  // file.
  chmod((c_ + "/WINDOWS/ZOZADI/VEZEZE.EXE").c_str(), 0444);
  Run(kToAutoexecQuestion);
  EXPECT_FALSE(Exists(c_ + "/WINDOWS/ZOZADI/VEZEZE.EXE"));
  EXPECT_EQ(C("WINDOWS/ZOZADI/vezeze.exe"), "contents of ZUDEDO23.EXE");
}

TEST_F(InstallTest, MissingProgramKeepsTheOldOneAndEnds) {
  WriteFile(c_ + "/WINDOWS/ZOZADI/vezeze.exe", "old");
  fs::remove(dist_ + "/ZUDEDO23.EXE");
  Run(kToAutoexecQuestion);
  EXPECT_EQ(Row(3), "***ERROR file :A:\\ZUDEDO23.EXE  NOT found on Zozadi diskette");
  EXPECT_EQ(Row(4), "        1 file(s) copied");
  EXPECT_EQ(Row(5), "***ERROR Setup is unable to rename ZUDEDO23.EXE");
  EXPECT_FALSE(inputEnded_);
  // The old program must outlast a failed copy: it may go only once there is a new one to take its
  // name.
  EXPECT_EQ(C("WINDOWS/ZOZADI/vezeze.exe"), "old");
}

TEST_F(InstallTest, DistributionFileThatIsNotARegularFileIsAFailedCopy) {
  // A large program is copied whole, whatever its size.
  std::string big(3 << 20, 'x');
  WriteFile(dist_ + "/ZUDEDO23.EXE", big);
  {
    // The feeder puts the FIFO in the help file's place. The inner scope ends its thread before
    // the path is reused below; the FIFO itself stays until it is removed there.
    FifoFeeder fifo(dist_ + "/ZOZADI.HLP", "from a pipe");
    Run(kToAutoexecQuestion);
  }
  EXPECT_EQ(Row(3), "        1 file(s) copied");
  EXPECT_EQ(Row(4), "***ERROR Setup is unable to copy A:\\ZOZADI.HLP");
  EXPECT_FALSE(inputEnded_);
  // The failed help file ends the run before the rename, so the program still has its distribution
  // name. Comparing inside EXPECT_TRUE keeps 3 MB of text out of a failure message.
  EXPECT_TRUE(C("WINDOWS/ZOZADI/ZUDEDO23.EXE") == big);
  EXPECT_FALSE(Exists(c_ + "/WINDOWS/ZOZADI/ZOZADI.HLP"));

  // A device in a file's place is refused the same way, before a byte is read.
  fs::remove_all(c_ + "/WINDOWS/ZOZADI");
  fs::remove(dist_ + "/ZOZADI.HLP");
  // /dev/zero never reaches an end, so a copy that began reading it would not finish.
  fs::create_symlink("/dev/zero", dist_ + "/ZOZADI.HLP");
  Run(kToAutoexecQuestion);
  EXPECT_EQ(Row(4), "***ERROR Setup is unable to copy A:\\ZOZADI.HLP");
  EXPECT_FALSE(Exists(c_ + "/WINDOWS/ZOZADI/ZOZADI.HLP"));
}

TEST_F(InstallTest, MissingTutorialFileIsReportedAndTheOthersCopied) {
  fs::remove(dist_ + "/TUTOR23/LESSON2.DSD");
  Run("c\n\n");
  // Row 9 belongs to the second tutorial file; the run goes on to the others and stops at the box
  // after copying.
  EXPECT_EQ(Row(9), "***ERROR file :A:\\TUTOR23\\LESSON2.DSD  NOT found on Zozadi diskette");
  EXPECT_TRUE(Exists(c_ + "/WINDOWS/ZOZADI/TUTORIAL/LESSON3.DSD"));
  EXPECT_FALSE(Exists(c_ + "/WINDOWS/ZOZADI/TUTORIAL/LESSON2.DSD"));
}

TEST_F(InstallTest, StartedFromAHardDiskTheDistributionMustBeComplete) {
  struct Case {
    const char* missing;
    bool wrongDrive;
  } cases[] = {
      {"", false}, {"ZOZADI.HLP", true}, {"TUTOR23/FLOW.DSP", true}, {"VAVURI22.EXE", false}};
  for (const Case& c : cases) {
    fs::remove_all(d_);
    fs::create_directories(d_);
    fs::copy(dist_, d_ + "/DIST", fs::copy_options::recursive);
    // An empty name stands for a complete copy. Without this test the path would be DIST itself,
    // and removing a directory that is not empty throws.
    if (*c.missing) fs::remove(d_ + "/DIST/" + c.missing);
    Run("", d_ + "/DIST");
    EXPECT_EQ(Row(1).find("You must start Setup from the drive") != std::string::npos, c.wrongDrive)
        << c.missing;
    EXPECT_EQ(Row(3) == " Change to that drive, (eg. A: ◄─┘)", c.wrongDrive) << c.missing;
  }
}

TEST_F(InstallTest, StartDirectoryWithoutADosNameIsTheWrongDrive) {
  // With "A:\" and the separator the DOS path has 3 + 40 + 1 + 40 = 84 characters.
  std::string deep = dist_ + "/" + std::string(40, 'D') + "/" + std::string(40, 'E');
  fs::create_directories(deep);
  Run("", deep);  // A:\DDD...\EEE... is over 80 characters
  EXPECT_EQ(Row(3), " Change to that drive, (eg. A: ◄─┘)");
  Run("", "/");  // no drive holds it
  EXPECT_EQ(Row(3), " Change to that drive, (eg. A: ◄─┘)");
}

TEST_F(InstallTest, FreeSpaceBoundary) {
  struct Case {
    // No value means the free space could not be told, and the installation then goes ahead.
    std::optional<uint64_t> free;
    bool refused;
  } cases[] = {{999999, true},
               {1000000, false},
               {0, true},
               {(uint64_t{1} << 32) + 500000, false},  // a 32-bit product would wrap
               {std::nullopt, false}};
  for (const Case& c : cases) {
    // A case that goes ahead leaves its files behind, and the check that a refused one made no
    // TUTORIAL directory would then fail.
    fs::remove_all(c_ + "/WINDOWS/ZOZADI");
    freeBytes_ = c.free;
    // The same keys serve both outcomes: a refusal ends the run by itself, while an accepted case
    // copies and runs out of keys at the box.
    Run("c\n\n");
    if (c.refused) {
      EXPECT_EQ(Row(0),
                "Setup could only find " + std::to_string(*c.free) + " bytes free on Drive C");
      EXPECT_EQ(Row(2), "Trelliform requires 1000000 bytes.");
      EXPECT_EQ(Row(3), "You must free up some disk space");
      EXPECT_EQ(Row(5), "If the directory your installing into is located on a drive which is");
      EXPECT_EQ(Row(8), "   Try unjoining the drive and restarting Setup.");
      EXPECT_FALSE(inputEnded_);
      EXPECT_FALSE(Exists(c_ + "/WINDOWS/ZOZADI/TUTORIAL"));
    } else {
      EXPECT_EQ(Row(1), " Setup is now copying Trelliform and its files to");
      EXPECT_TRUE(inputEnded_);
    }
  }
}

}  // namespace
