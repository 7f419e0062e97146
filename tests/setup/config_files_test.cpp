// The AUTOEXEC.BAT and WIN.INI steps: boot drive, new file, backups, the rewrite.
#include <optional>
#include <set>

#include "setup/fd.h"
#include "setup/replace_file.h"
#include "tests/setup/fifo_feeder.h"
#include "tests/setup/setup_fixture.h"

namespace {

namespace fs = std::filesystem;

using ConfigTest = SetupRun;

// Files whose names begin with "se" (temporary files left behind).
std::set<std::string> TempFiles(const std::string& dir) {
  // Looks in this one directory, not below it, and at the exact lower-case prefix, so that
  // AUTOEXEC.BAT or a name starting with "SE" is not counted.
  std::set<std::string> found;
  for (const auto& e : fs::directory_iterator(dir)) {
    std::string name = e.path().filename().string();
    if (name.rfind("se", 0) == 0) found.insert(name);
  }
  return found;
}

TEST_F(ConfigTest, MissingAutoexecIsCreatedWithoutBackup) {
  fs::remove(c_ + "/AUTOEXEC.BAT");
  // The keys run out while the question is on the screen, which lets the rows be read. The next
  // Run starts again from the first screen with a longer script: y creates the file, n declines
  // the WIN.INI step.
  Run(kToAutoexecQuestion + "y\n");
  EXPECT_EQ(Row(1), " Setup could not find AUTOEXEC.BAT in the root directory of the drive");
  EXPECT_EQ(Row(6), " When you're   ╔═════════════════════════════════════╗");
  EXPECT_EQ(Row(9), "               ║  Create new autoexec.bat file  Y    ║");
  Run(kToAutoexecQuestion + "y\nyn");
  EXPECT_EQ(C("AUTOEXEC.BAT"), "path=C:\\WINDOWS\\ZOZADI\r\n");
  // There was no earlier file to copy, so a backup would have nothing to hold.
  EXPECT_FALSE(Exists(c_ + "/AUTOEXEC.BAK"));
  EXPECT_EQ(Row(1), " Trelliform is installed and ready to go!");
}

// Saying no to a new AUTOEXEC.BAT on C: leads back to the drive question, and the step then works
// on the file found on D:.
TEST_F(ConfigTest, NoReentersTheBootDrive) {
  WriteFile(d_ + "/autoexec.bat", "path d:\\bin\n");
  fs::remove(c_ + "/AUTOEXEC.BAT");
  Run(kToAutoexecQuestion + "y\nn");
  EXPECT_EQ(Row(1), " Please type below, the drive letter of your boot drive.");
  EXPECT_EQ(Row(9), " [C:\\");
  // The backspace removes the offered letter C, D takes its place, and the last n declines the
  // WIN.INI step.
  Run(kToAutoexecQuestion + "y\nn\bD\nn");
  // The boot drive decides which AUTOEXEC.BAT is edited, not what is added: the directory is still
  // the one on C:. The file's lower-case name on disk is kept, while the new backup is named in
  // capitals.
  EXPECT_EQ(ReadFile(d_ + "/autoexec.bat"), "path C:\\WINDOWS\\ZOZADI;d:\\bin\n");
  EXPECT_EQ(ReadFile(d_ + "/AUTOEXEC.BAK"), "path d:\\bin\n");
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
  // Two backspaces cut the offered C:\AUTOEXEC.BAK to C:\AUTOEXEC.B, and AC makes it
  // C:\AUTOEXEC.BAC. That name is free, so no second question comes, and n goes to the WIN.INI
  // step.
  Run(kToAutoexecQuestion + "y\nN\b\bAC\nn");
  EXPECT_EQ(C("AUTOEXEC.BAC"), "@echo off\r\nPATH C:\\DOS\r\n");
  EXPECT_EQ(C("AUTOEXEC.BAK"), "older backup");
  EXPECT_EQ(C("AUTOEXEC.BAT"), "@echo off\r\nPATH C:\\WINDOWS\\ZOZADI;C:\\DOS\r\n");
}

TEST_F(ConfigTest, OverwritingTheBackups) {
  WriteFile(c_ + "/AUTOEXEC.BAK", "older backup");
  WriteFile(c_ + "/WINDOWS/WIN.BAK", "older backup");
  // Y overwrites AUTOEXEC.BAK and y accepts the WIN.INI step. The keys end at the question about
  // WIN.BAK, before WIN.INI is changed.
  Run(kToAutoexecQuestion + "y\nYy");
  EXPECT_EQ(Row(2), " copy of WIN.INI.");
  EXPECT_EQ(Row(4), " Is it O.K. for Setup to overwrite C:\\WINDOWS\\WIN.BAK");
  // The run above has already edited AUTOEXEC.BAT, so its first text is put back; otherwise the
  // next backup would hold the edited line. WIN.INI needs no such reset.
  WriteFile(c_ + "/AUTOEXEC.BAT", "@echo off\r\nPATH C:\\DOS\r\n");
  Run(kToAutoexecQuestion + "y\nYyY");
  EXPECT_EQ(C("AUTOEXEC.BAK"), "@echo off\r\nPATH C:\\DOS\r\n");
  EXPECT_EQ(C("WINDOWS/WIN.BAK"), "[windows]\r\ndevice=PDF,PDF,FILE:\r\n");
  EXPECT_EQ(Row(1), " Trelliform is installed and ready to go!");
}

TEST_F(ConfigTest, BackupsAreNewFilesNeverWrittenThroughALink) {
  WriteFile(tmp_ / "victim", "victim");
  fs::create_symlink(tmp_ / "victim", c_ + "/AUTOEXEC.BAK");
  fs::create_symlink(tmp_ / "planted", c_ + "/WINDOWS/WIN.BAK");  // points nowhere
  // Narrower than the mode a new file usually gets, so the permission check at the end can tell a
  // copied mode from a default one.
  chmod((c_ + "/WINDOWS/WIN.INI").c_str(), 0600);
  // The link that points nowhere is a name taken as well: it is asked about.
  Run(kToAutoexecQuestion + "ny");
  EXPECT_EQ(Row(4), " Is it O.K. for Setup to overwrite C:\\WINDOWS\\WIN.BAK");
  Run(kToAutoexecQuestion + "y\nYyY");
  EXPECT_EQ(Row(1), " Trelliform is installed and ready to go!");
  EXPECT_EQ(ReadFile(tmp_ / "victim"), "victim");
  // Opening the dangling link for writing would have created this file, so its absence shows that
  // the copy did not go through the link.
  EXPECT_FALSE(fs::exists(fs::symlink_status(tmp_ / "planted")));
  // symlink_status looks at the name itself without following it: the links must be gone and real
  // files must stand in their place.
  for (const char* backup : {"AUTOEXEC.BAK", "WINDOWS/WIN.BAK"})
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(c_ + "/" + backup))) << backup;
  EXPECT_EQ(C("AUTOEXEC.BAK"), "@echo off\r\nPATH C:\\DOS\r\n");
  EXPECT_EQ(C("WINDOWS/WIN.BAK"), "[windows]\r\ndevice=PDF,PDF,FILE:\r\n");
  // A backup is as private as the file it copies.
  EXPECT_EQ(fs::status(c_ + "/WINDOWS/WIN.BAK").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
}

// AUTOEXEC.BAT or WIN.INI that is not a regular file, or is too large to be a
// configuration file, is never read into memory nor waited on.
TEST_F(ConfigTest, FilesToEditMustBeSmallRegularFiles) {
  // The PATH line is 13 characters long, so this text is 13 over kTextFileLimit, and cutting it to
  // the limit gives the largest file that is still edited.
  std::string big = "path c:\\dos\r\n" + std::string(kTextFileLimit, 'x');
  std::string atLimit = big.substr(0, kTextFileLimit);
  struct Case {
    const char* file;
    enum { FIFO, DEVICE, BIG, AT_LIMIT } kind;
    const char* message;  // empty: the file is edited
  } cases[] = {
      {"AUTOEXEC.BAT", Case::FIFO, "***ERROR Setup is unable to copy C:\\AUTOEXEC.BAT"},
      {"WINDOWS/WIN.INI", Case::FIFO, "***ERROR Setup is unable to copy C:\\WINDOWS\\WIN.INI"},
      {"AUTOEXEC.BAT", Case::DEVICE, "***ERROR Setup is unable to copy C:\\AUTOEXEC.BAT"},
      {"WINDOWS/WIN.INI", Case::DEVICE, "***ERROR Setup is unable to copy C:\\WINDOWS\\WIN.INI"},
      // A large file is backed up, then cannot be read for the edit.
      {"AUTOEXEC.BAT", Case::BIG, "***ERROR unable to open C:\\AUTOEXEC.BAT"},
      {"WINDOWS/WIN.INI", Case::BIG, "***ERROR unable to open C:\\WINDOWS\\WIN.INI"},
      {"AUTOEXEC.BAT", Case::AT_LIMIT, ""},
  };
  for (const Case& c : cases) {
    std::string path = c_ + "/" + c.file;
    // Clears what the case before left behind. A remaining backup would bring up the overwrite
    // question, which would take keys meant for later screens.
    fs::remove_all(c_ + "/WINDOWS/ZOZADI");
    fs::remove(c_ + "/AUTOEXEC.BAK");
    fs::remove(c_ + "/WINDOWS/WIN.BAK");
    fs::remove(path);
    // Filled for the FIFO cases alone. It has to live through Run, and is ended before the path is
    // removed.
    std::optional<FifoFeeder> fifo;
    if (c.kind == Case::FIFO) fifo.emplace(path, "path c:\\dos\r\n");
    // /dev/zero never reaches an end, so reading the whole file would not finish.
    if (c.kind == Case::DEVICE) fs::create_symlink("/dev/zero", path);
    if (c.kind == Case::BIG) WriteFile(path, big);
    if (c.kind == Case::AT_LIMIT) WriteFile(path, atLimit);
    Run(kToAutoexecQuestion + "y\ny");
    fifo.reset();
    SCOPED_TRACE(std::string(c.file) + " " + std::to_string(c.kind));
    EXPECT_FALSE(inputEnded_);
    // Printed where the cursor is, so possibly across the end of a row.
    std::string text = Text();
    std::erase(text, '\n');
    // An empty message is found in any text, so for AT_LIMIT the next check does the work: the
    // final screen must appear exactly when no error is expected.
    EXPECT_NE(text.find(c.message), std::string::npos);
    EXPECT_EQ(Row(1) == " Trelliform is installed and ready to go!", *c.message == 0);
    // The file is left as it was, or edited when it could be read.
    switch (c.kind) {
      case Case::FIFO:
        EXPECT_EQ(fs::status(path).type(), fs::file_type::fifo);
        break;
      case Case::DEVICE:
        // Asks about the link itself; fs::status would follow it to the device.
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(path)));
        break;
      case Case::BIG:
        // Compared inside EXPECT_TRUE because EXPECT_EQ would print both long texts on a failure.
        EXPECT_TRUE(ReadFile(path) == big);
        break;
      case Case::AT_LIMIT:
        // 40 characters reach past the edited line: 31 up to and including its CR LF, then nine of
        // the x that follow.
        EXPECT_EQ(ReadFile(path).substr(0, 40), "path C:\\WINDOWS\\ZOZADI;c:\\dos\r\nxxxxxxxxx");
        break;
    }
    // The special file goes before fresh copies of both files are written, so the next case starts
    // with ordinary ones whichever file it replaces.
    fs::remove(path);
    WriteFile(c_ + "/AUTOEXEC.BAT", "@echo off\r\nPATH C:\\DOS\r\n");
    WriteFile(c_ + "/WINDOWS/WIN.INI", "[windows]\r\n");
  }
}

TEST_F(ConfigTest, BackupNamedAsTheFileItselfIsAFailedCopy) {
  WriteFile(c_ + "/AUTOEXEC.BAK", "older backup");
  // N, then edit the name into the file's own (in another letter case on disk).
  fs::rename(c_ + "/AUTOEXEC.BAT", c_ + "/autoexec.bat");
  // Three backspaces remove BAK and BAT is typed instead, which names the source itself. That name
  // is taken, so the last Y agrees to overwrite it, and the copy must still be refused although
  // the case on disk differs.
  Run(kToAutoexecQuestion + "y\nN\b\b\bBAT\nY");
  // Printed where the cursor is: on the key letter of the menu.
  EXPECT_NE((Row(10) + Row(11)).find("***ERROR Setup is unable to copy C:\\AUTOEXEC.BAT"),
            std::string::npos);
  EXPECT_EQ(C("autoexec.bat"), "@echo off\r\nPATH C:\\DOS\r\n");
  EXPECT_FALSE(inputEnded_);
}

TEST_F(ConfigTest, LongPathEndsOnTheTooLongScreen) {
  // The line is 116 characters with its end; the directory C:\WINDOWS\ZOZADI adds 17 and the
  // semicolon 1, which makes 134, over the limit of 127.
  WriteFile(c_ + "/AUTOEXEC.BAT", "path " + std::string(110, 'x') + "\n");
  Run(kToAutoexecQuestion + "y\nn");
  EXPECT_EQ(Row(4), "   AUTOEXEC.BAT file, the path statement exceeds the DOS limit of 127");
}

TEST_F(ConfigTest, RunningTwiceGivesOneEntryEach) {
  WriteFile(c_ + "/WINDOWS/WIN.INI", "[windows]\ndevice=x\n\n[extensions]\ntxt=n.exe ^.txt\n");
  Run(kToAutoexecQuestion + "y\ny");
  std::string autoexec = C("AUTOEXEC.BAT"), ini = C("WINDOWS/WIN.INI");
  // The first run left both backups, so this script needs a Y for each of them, which the first
  // did not.
  Run(kToAutoexecQuestion + "y\nYyY");
  EXPECT_EQ(Row(1), " Trelliform is installed and ready to go!");
  // The directory is already in the PATH line and the entries are already in WIN.INI, so a second
  // run must find them and add nothing.
  EXPECT_EQ(C("AUTOEXEC.BAT"), autoexec);
  EXPECT_EQ(C("WINDOWS/WIN.INI"), ini);
  EXPECT_EQ(ini,
            "[windows]\ndevice=x\n\n[extensions]\ndsd=vezeze.exe ^.dsd\ntxt=n.exe ^.txt\n"
            "\n[Trelliform]\nCacheSize=0\n\n");
  EXPECT_TRUE(TempFiles(c_).empty());
  EXPECT_TRUE(TempFiles(c_ + "/WINDOWS").empty());
}

TEST(ReplaceFileTest, ExclusiveTempNameKeepsModeAndLeavesNothingOnFailure) {
  TempDir tmp;
  ScopedEnv drives("ZOZADI_DRIVES", "C=" + tmp.path());
  WriteFile(tmp / "WIN.INI", "old");
  // An unusual mode, so that a replacement file created with default permissions would be noticed.
  chmod((tmp / "WIN.INI").c_str(), 0640);
  std::string first;
  ASSERT_EQ(ReplaceFile("C:\\WIN.INI", "C:", "new", 7, &first), REPLACE_DONE);
  EXPECT_EQ(ReadFile(tmp / "WIN.INI"), "new");
  EXPECT_EQ(fs::status(tmp / "WIN.INI").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // The name comes back as a DOS path in the directory passed in: C:\se and six more characters,
  // 11 in all.
  EXPECT_EQ(first.substr(0, 5), "C:\\se");
  EXPECT_EQ(first.size(), 11u);

  // A file planted under the first name is never written through.
  std::string planted = tmp.path() + "/" + first.substr(3);
  // Takes the name used before. The next call passes the same number 7, so it has to notice that
  // the name is in use and choose another.
  WriteFile(planted, "planted");
  std::string second;
  ASSERT_EQ(ReplaceFile("C:\\WIN.INI", "C:", "newer", 7, &second), REPLACE_DONE);
  EXPECT_NE(second, first);
  EXPECT_EQ(ReadFile(planted), "planted");
  EXPECT_EQ(ReadFile(tmp / "WIN.INI"), "newer");

  std::string temp;
  // Without a directory for the temporary file the replacement stops early, and the target keeps
  // its text.
  EXPECT_EQ(ReplaceFile("C:\\WIN.INI", "C:\\MISSING", "x", 7, &temp), REPLACE_NO_TEMP);
  EXPECT_EQ(ReadFile(tmp / "WIN.INI"), "newer");
  // A target that cannot be replaced (a directory) leaves no temporary file.
  fs::create_directories(tmp / "DIR/sub");
  EXPECT_EQ(ReplaceFile("C:\\DIR", "C:", "x", 9, &temp), REPLACE_WRITE_FAILED);
  EXPECT_FALSE(fs::exists(tmp.path() + "/" + temp.substr(3)));
}

}  // namespace
