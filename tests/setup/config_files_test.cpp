// The AUTOEXEC.BAT and WIN.INI steps: boot drive, new file, backups, the rewrite.
#include <set>

#include "setup/replace_file.h"
#include "tests/setup/setup_fixture.h"

namespace {

namespace fs = std::filesystem;

using ConfigTest = SetupRun;

// Files whose names begin with "se" (temporary files left behind).
std::set<std::string> TempFiles(const std::string& dir) {
  std::set<std::string> found;
  for (const auto& e : fs::directory_iterator(dir)) {
    std::string name = e.path().filename().string();
    // A search limited to position 0 is a prefix test, and it is case-sensitive: "setup.tmp"
    // counts, "SETUP.TMP" does not.
    if (name.rfind("se", 0) == 0) found.insert(name);
  }
  return found;
}

// Each Run replays the script from the beginning over the same directories, so the first call
// stops at a question to look at the screen and the second goes further. The file must still be
// missing after the first call, or the second would find something to back up.
TEST_F(ConfigTest, MissingAutoexecIsCreatedWithoutBackup) {
  fs::remove(c_ + "/AUTOEXEC.BAT");
  Run(kToAutoexecQuestion + "y\n");
  EXPECT_EQ(Row(1), " Setup could not find AUTOEXEC.BAT in the root directory of the drive");
  EXPECT_EQ(Row(6), " When you're   ╔═════════════════════════════════════╗");
  EXPECT_EQ(Row(9), "               ║  Create new autoexec.bat file  Y    ║");
  Run(kToAutoexecQuestion + "y\nyn");
  // A new file is this single line, without the blank lines that surround a path line appended to
  // an existing file.
  EXPECT_EQ(C("AUTOEXEC.BAT"), "path=C:\\WINDOWS\\ZOZADI\r\n");
  EXPECT_FALSE(Exists(c_ + "/AUTOEXEC.BAK"));
  EXPECT_EQ(Row(1), " Trelliform is installed and ready to go!");
}

TEST_F(ConfigTest, NoReentersTheBootDrive) {
  WriteFile(d_ + "/autoexec.bat", "path d:\\bin\n");
  fs::remove(c_ + "/AUTOEXEC.BAT");
  Run(kToAutoexecQuestion + "y\nn");
  EXPECT_EQ(Row(1), " Please type below, the drive letter of your boot drive.");
  EXPECT_EQ(Row(9), " [C:\\");
  // After n, the backspace clears the offered "C:\" as a whole, D fills in "D:\" and Enter accepts
  // the drive.
  Run(kToAutoexecQuestion + "y\nn\bD\nn");
  EXPECT_EQ(ReadFile(d_ + "/autoexec.bat"), "path C:\\WINDOWS\\ZOZADI;d:\\bin\n");
  EXPECT_EQ(ReadFile(d_ + "/AUTOEXEC.BAK"), "path d:\\bin\n");
  // Answering n must not leave a new file on the first drive.
  EXPECT_FALSE(Exists(c_ + "/AUTOEXEC.BAT"));
  EXPECT_TRUE(TempFiles(d_).empty());
}

TEST_F(ConfigTest, BackupExistsScreenRepeatsOnOtherKeysAndTakesANewName) {
  WriteFile(c_ + "/AUTOEXEC.BAK", "older backup");
  Run(kToAutoexecQuestion + "y\n");
  EXPECT_EQ(Row(4), " Is it O.K. for Setup to overwrite C:\\AUTOEXEC.BAK");
  EXPECT_EQ(Row(7), " When you're   ╔═════════════════════════════════════╗");
  EXPECT_EQ(Row(10), "               ║  Overwrite existing backup     Y    ║");
  // Code 0 is only another key here: no stop question.
  Run(kToAutoexecQuestion + "y\nx^");
  EXPECT_EQ(Row(23), "");
  EXPECT_EQ(Row(4), " Is it O.K. for Setup to overwrite C:\\AUTOEXEC.BAK");
  Run(kToAutoexecQuestion + "y\nN");
  EXPECT_EQ(Row(1), " Please type below the filename you wish Setup to give");
  EXPECT_EQ(Row(9), " [C:\\AUTOEXEC.BAK");
  // Two backspaces shorten the offered AUTOEXEC.BAK to AUTOEXEC.B, and AC makes it AUTOEXEC.BAC.
  // The old backup therefore stays as it was, while the new one holds the text from before the
  // edit.
  Run(kToAutoexecQuestion + "y\nN\b\bAC\nn");
  EXPECT_EQ(C("AUTOEXEC.BAC"), "@echo off\r\nPATH C:\\DOS\r\n");
  EXPECT_EQ(C("AUTOEXEC.BAK"), "older backup");
  EXPECT_EQ(C("AUTOEXEC.BAT"), "@echo off\r\nPATH C:\\WINDOWS\\ZOZADI;C:\\DOS\r\n");
}

TEST_F(ConfigTest, OverwritingTheBackups) {
  WriteFile(c_ + "/AUTOEXEC.BAK", "older backup");
  WriteFile(c_ + "/WINDOWS/WIN.BAK", "older backup");
  // Y overwrites AUTOEXEC.BAK and y goes on with WIN.INI, where the script ends at the second
  // overwrite question, before WIN.BAK is touched.
  Run(kToAutoexecQuestion + "y\nYy");
  EXPECT_EQ(Row(2), " copy of WIN.INI.");
  EXPECT_EQ(Row(4), " Is it O.K. for Setup to overwrite C:\\WINDOWS\\WIN.BAK");
  // The run above has already edited this file. Without restoring it, the next backup would hold
  // the edited text and the comparison with the original would fail.
  WriteFile(c_ + "/AUTOEXEC.BAT", "@echo off\r\nPATH C:\\DOS\r\n");
  Run(kToAutoexecQuestion + "y\nYyY");
  EXPECT_EQ(C("AUTOEXEC.BAK"), "@echo off\r\nPATH C:\\DOS\r\n");
  EXPECT_EQ(C("WINDOWS/WIN.BAK"), "[windows]\r\ndevice=PDF,PDF,FILE:\r\n");
  EXPECT_EQ(Row(1), " Trelliform is installed and ready to go!");
}

TEST_F(ConfigTest, BackupNamedAsTheFileItselfIsAFailedCopy) {
  WriteFile(c_ + "/AUTOEXEC.BAK", "older backup");
  // N, then edit the name into the file's own (in another letter case on disk).
  fs::rename(c_ + "/AUTOEXEC.BAT", c_ + "/autoexec.bat");
  // Three backspaces remove BAK and BAT takes its place, which names the source itself. Had the
  // copy gone ahead, it could have destroyed the file, so its contents are checked below. The
  // message is looked for in two joined rows because it starts far to the right and wraps.
  Run(kToAutoexecQuestion + "y\nN\b\b\bBAT\nY");
  // Printed where the cursor is: on the key letter of the menu.
  EXPECT_NE((Row(10) + Row(11)).find("***ERROR Setup is unable to copy C:\\AUTOEXEC.BAT"),
            std::string::npos);
  EXPECT_EQ(C("autoexec.bat"), "@echo off\r\nPATH C:\\DOS\r\n");
  EXPECT_FALSE(inputEnded_);
}

TEST_F(ConfigTest, LongPathEndsOnTheTooLongScreen) {
  WriteFile(c_ + "/AUTOEXEC.BAT", "path " + std::string(110, 'x') + "\n");
  Run(kToAutoexecQuestion + "y\nn");
  EXPECT_EQ(Row(4), "   AUTOEXEC.BAT file, the path statement exceeds the DOS limit of 127");
}

TEST_F(ConfigTest, RunningTwiceGivesOneEntryEach) {
  WriteFile(c_ + "/WINDOWS/WIN.INI", "[windows]\ndevice=x\n\n[extensions]\ntxt=n.exe ^.txt\n");
  Run(kToAutoexecQuestion + "y\ny");
  std::string autoexec = C("AUTOEXEC.BAT"), ini = C("WINDOWS/WIN.INI");
  // The first run left both backups behind, so this script needs a Y for each overwrite question
  // besides the y for WIN.INI.
  Run(kToAutoexecQuestion + "y\nYyY");
  EXPECT_EQ(Row(1), " Trelliform is installed and ready to go!");
  EXPECT_EQ(C("AUTOEXEC.BAT"), autoexec);
  EXPECT_EQ(C("WINDOWS/WIN.INI"), ini);
  EXPECT_EQ(ini,
            "[windows]\ndevice=x\n\n[extensions]\ndsd=vezeze.exe ^.dsd\ntxt=n.exe ^.txt\n"
            "\n[Trelliform]\nCacheSize=0\n\n");
  // Both directories are searched, as each holds one of the rewritten files.
  EXPECT_TRUE(TempFiles(c_).empty());
  EXPECT_TRUE(TempFiles(c_ + "/WINDOWS").empty());
}

TEST(ReplaceFileTest, ExclusiveTempNameKeepsModeAndLeavesNothingOnFailure) {
  TempDir tmp;
  ScopedEnv drives("ZOZADI_DRIVES", "C=" + tmp.path());
  WriteFile(tmp / "WIN.INI", "old");
  chmod((tmp / "WIN.INI").c_str(), 0640);
  std::string first;
  ASSERT_EQ(ReplaceFile("C:\\WIN.INI", "C:", "new", 7, &first), REPLACE_DONE);
  EXPECT_EQ(ReadFile(tmp / "WIN.INI"), "new");
  // The mode set above must survive, although the contents arrive through a temporary file that
  // could have had other permissions.
  EXPECT_EQ(fs::status(tmp / "WIN.INI").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(first.substr(0, 5), "C:\\se");
  // Three characters of "C:\" and a name of eight: "se" and six more.
  EXPECT_EQ(first.size(), 11u);

  // A file planted under the first name is never written through.
  std::string planted = tmp.path() + "/" + first.substr(3);
  // Occupies the name just used. The next call passes the same arguments, so it must notice the
  // file and choose another name instead of opening this one.
  WriteFile(planted, "planted");
  std::string second;
  ASSERT_EQ(ReplaceFile("C:\\WIN.INI", "C:", "newer", 7, &second), REPLACE_DONE);
  EXPECT_NE(second, first);
  EXPECT_EQ(ReadFile(planted), "planted");
  EXPECT_EQ(ReadFile(tmp / "WIN.INI"), "newer");

  std::string temp;
  // Without a directory for the temporary file the call fails early, and the target must keep its
  // contents.
  EXPECT_EQ(ReplaceFile("C:\\WIN.INI", "C:\\MISSING", "x", 7, &temp), REPLACE_NO_TEMP);
  EXPECT_EQ(ReadFile(tmp / "WIN.INI"), "newer");
  // A target that cannot be replaced (a directory) leaves no temporary file.
  fs::create_directories(tmp / "DIR/sub");
  EXPECT_EQ(ReplaceFile("C:\\DIR", "C:", "x", 9, &temp), REPLACE_WRITE_FAILED);
  // The name was reported, so a temporary file had been chosen before the failure; substr(3) drops
  // "C:\" to find it in the test directory.
  EXPECT_FALSE(fs::exists(tmp.path() + "/" + temp.substr(3)));
}

}  // namespace
