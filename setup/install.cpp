// The main sequence: from the welcome screen to the copied files.
#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <vector>

#include "setup/dos_files.h"
#include "setup/dos_names.h"
#include "setup/setup_state.h"

namespace {

// The program must stay first in this list and in the next: RenameProgram takes entry 0 as the
// name of the copied file it renames.
const char* const kProgramFiles3[] = {"ZUDEDO23.EXE", "ZOZADI.HLP"};
const char* const kProgramFilesOld[] = {"VAVURI22.EXE"};
// The subdirectory counts for the source name only. CopyFileList passes each entry through
// DosBaseName for the target, so the files go straight into the tutorial directory.
const char* const kTutorialFiles3[] = {
    "TUTOR23\\LESSON1.DSD",  "TUTOR23\\LESSON2.DSD", "TUTOR23\\LESSON3.DSD",
    "TUTOR23\\HIERARCH.DSD", "TUTOR23\\ROMEPAL.DSP", "TUTOR23\\FLOW.DSP",
};
const char* const kTutorialFilesOld[] = {
    "TUTOR22\\LESSON1.DSD",  "TUTOR22\\LESSON2.DSD", "TUTOR22\\LESSON3.DSD",
    "TUTOR22\\HIERARCH.DSD", "TUTOR22\\ROMEPAL.DSP", "TUTOR22\\FLOW.DSP",
};
constexpr const char* kProgramName = "vezeze.exe";
// CheckFreeSpace prints this figure from a string of its own, so a change here needs the same
// change there.
constexpr uint64_t kRequiredBytes = 1000000;
constexpr size_t kSourceDirLimit = 80;

template <size_t N>
std::vector<const char*> List(const char* const (&names)[N]) {
  return {names, names + N};
}

bool RecordSourceDir(SetupState* s) {
  std::string dos = HostToDos(s->host->startDir);
  // Without the trailing backslash, joining sourceDir, a backslash and a name gives A:\ZOZADI.HLP
  // and not a doubled backslash.
  if (dos.size() == 3 && dos[2] == '\\') dos.pop_back();  // "A:\" is kept as "A:"
  s->sourceDir = dos;
  s->sourceDrive = dos.substr(0, 2);
  // A directory no drive holds, or one longer than DOS can name, has no files.
  return !dos.empty() && dos.size() <= kSourceDirLimit;
}

// Only the Windows 3 lists are checked, and the first missing file settles the answer. A missing
// file of the older version shows up later, in CopyFileList.
bool DistributionComplete(SetupState* s) {
  std::vector<const char*> names = List(kProgramFiles3);
  for (const char* name : kTutorialFiles3)
    names.push_back(name);
  for (const char* name : names) {
    if (!DosExists(s->sourceDir + "\\" + name)) return false;
  }
  return true;
}

void AskWindowsDir(SetupState* s) {
  SetupScreen screen = SCREEN_WINDOWS_DIR;
  for (;;) {
    int row = ShowScreen(s->console, screen);
    std::string text = "C:\\WINDOWS";
    EditFieldAt(s, row + 1, &text, kFieldSize);
    s->windowsDir = text;
    if (DosExists(text + "\\WIN.COM") || DosExists(text + "\\WIN386.EXE")) return;
    screen = SCREEN_WINDOWS_DIR_AGAIN;
  }
}

// Only winIniPath follows what is typed here. With windowsDir C:\WIN and the entry D:\INI,
// winIniPath becomes D:\INI\WIN.INI, while the PROGMAN.EXE test and the default target still use
// C:\WIN.
void FindWinIni(SetupState* s) {
  std::string path = s->windowsDir + "\\WIN.INI";
  while (!DosExists(path)) {
    int row = ShowScreen(s->console, SCREEN_WIN_INI_DIR);
    std::string text = s->windowsDir;
    EditFieldAt(s, row + 1, &text, kFieldSize);
    path = text + "\\WIN.INI";
  }
  s->winIniPath = path;
}

// Makes the directory, or accepts it when it exists and can be entered; otherwise
// asks again with the retry screen.
void EnsureDirectory(SetupState* s, std::string* path, SetupScreen retry) {
  while (!DosMakeDirectory(*path) && !DosCanEnter(*path)) {
    int row = ShowScreen(s->console, retry);
    // The field edits *path itself, so a retry starts from the rejected text and the caller's
    // member ends up holding the accepted one.
    EditFieldAt(s, row + 1, path, kFieldSize);
  }
}

void CheckFreeSpace(SetupState* s) {
  char drive = s->targetDir[0];
  std::string root = DriveHostRoot(drive);
  std::optional<uint64_t> free;
  // An empty std::function throws when called, so it is tested first. No host root, no function
  // and a failed query all leave free empty, which prints a message and lets the installation go
  // on.
  if (!root.empty() && s->host->freeBytes) free = s->host->freeBytes(root);
  if (!free) {
    Printf(Out(s), "ERROR could not access drive %c\n", drive);
    return;
  }
  // Exactly 1000000 bytes pass; 999999 do not.
  if (*free >= kRequiredBytes) return;
  ClearScreen(Out(s), kNormalAttr);
  MoveCursor(Out(s), 0, 0);
  unsigned long shown = static_cast<unsigned long>(std::min<uint64_t>(*free, UINT32_MAX));
  Printf(Out(s), "Setup could only find %lu bytes free on Drive %c\n", shown, drive);
  Printf(Out(s), "\nTrelliform requires %s bytes.\n", "1000000");
  Printf(Out(s), "You must free up some disk space\n");
  Printf(Out(s), "\nIf the directory your installing into is located on a drive which is\n");
  Printf(Out(s), "   joined to another drive, Setup will not be able to see how much\n");
  Printf(Out(s), "   space there is on the joined drive.\n");
  Printf(Out(s), "   Try unjoining the drive and restarting Setup.\n");
  QuitSetup(s->console);
}

// Copies each listed file of the distribution into `dir`, printing what COPY
// would print. Every copy is checked.
void CopyFileList(SetupState* s, const std::vector<const char*>& names, const std::string& dir) {
  for (const char* name : names) {
    std::string from = s->sourceDir + "\\" + name;
    if (!DosExists(from)) {
      Printf(Out(s), "***ERROR file :%s  NOT found on Zozadi diskette\n", from.c_str());
      continue;
    }
    if (!DosCopyFile(from, dir + "\\" + DosBaseName(name))) {
      Printf(Out(s), "***ERROR Setup is unable to copy %s\n", from.c_str());
      QuitSetup(s->console);
    }
    Print(Out(s), "        1 file(s) copied\n");
  }
}

// The copied program becomes vezeze.exe; an old one goes only once the new file
// is in place.
void RenameProgram(SetupState* s) {
  const char* copied = s->isWindows3 ? kProgramFiles3[0] : kProgramFilesOld[0];
  std::string from = s->targetDir + "\\" + copied;
  std::string to = s->targetDir + "\\" + kProgramName;
  // If CopyFileList skipped a missing program, there is nothing to put in place and the existing
  // vezeze.exe is left alone.
  if (DosExists(from) && DosExists(to)) {
    // DOS refuses to delete a read-only file, so the attribute goes first.
    DosClearReadOnly(to);
    DosDeleteFile(to);
  }
  if (!DosRename(from, to)) {
    Printf(Out(s), "***ERROR Setup is unable to rename %s\n", copied);
    QuitSetup(s->console);
  }
}

// The order matters. windowsDir must be settled before isWindows3, which then selects the target
// screen, both file lists and the name RenameProgram looks for. The target directory must exist
// before its drive is measured and before files are copied into it.
void Install(SetupState* s) {
  Console* c = s->console;
  bool haveSource = RecordSourceDir(s);
  c->screen.cursorVisible = false;
  // sourceDrive[0] is read only once haveSource has shown that the path is not empty. A: and B:
  // pass without a file check; from C: on, the distribution must be complete.
  if (!haveSource || (s->sourceDrive[0] >= 'C' && !DistributionComplete(s))) {
    ShowScreen(c, SCREEN_WRONG_DRIVE);
    QuitSetup(c);
  }

  int row = ShowScreen(c, SCREEN_WELCOME);
  ShowMenuBox(c, row + 1, kContinueMenu);
  if (WaitForMenuKey(c, kContinueMenu) == 'Q') QuitSetup(c);

  AskWindowsDir(s);
  FindWinIni(s);
  s->isWindows3 = DosExists(s->windowsDir + "\\PROGMAN.EXE");

  row = ShowScreen(c, s->isWindows3 ? SCREEN_TARGET_WINDOWS3 : SCREEN_TARGET_OLD_WINDOWS);
  s->targetDir = s->windowsDir + "\\ZOZADI";
  EditFieldAt(s, row + 1, &s->targetDir, kFieldSize);
  EnsureDirectory(s, &s->targetDir, SCREEN_TARGET_AGAIN);
  CheckFreeSpace(s);

  s->tutorialDir = s->targetDir + "\\TUTORIAL";
  EnsureDirectory(s, &s->tutorialDir, SCREEN_TUTORIAL_AGAIN);

  ShowScreen(c, SCREEN_COPYING);
  PrintAt(Out(s), 2, 1, s->targetDir + "\n");
  CopyFileList(s, s->isWindows3 ? List(kProgramFiles3) : List(kProgramFilesOld), s->targetDir);
  RenameProgram(s);

  Printf(Out(s), "\n%s\n", kTutorialHeading);
  Print(Out(s), s->tutorialDir + "\n");
  CopyFileList(s, s->isWindows3 ? List(kTutorialFiles3) : List(kTutorialFilesOld), s->tutorialDir);

  ShowMenuBox(c, 15, kContinueMenu);
  if (WaitForMenuKey(c, kContinueMenu) == 'Q') QuitSetup(c);

  DoAutoexecStep(s);
  DoWinIniStep(s);
  ShowScreen(c, s->pathTooLong ? SCREEN_DONE_PATH_TOO_LONG : SCREEN_DONE);
  QuitSetup(c);
}

}  // namespace

Screen* Out(SetupState* s) {
  return &s->console->screen;
}

void EditFieldAt(SetupState* s, int row, std::string* text, size_t size) {
  PrintAt(Out(s), row, 1, "[");
  EditField(s->console, row, 2, text, size);
}

int RunSetup(const SetupHost& host, bool* inputEnded) {
  SetupState state;
  state.host = &host;
  state.console = host.console;
  try {
    Install(&state);
  } catch (const SetupQuit& quit) {
    // Written only when a SetupQuit arrives. Other exceptions pass through to the caller.
    if (inputEnded) *inputEnded = quit.inputEnded;
  }
  return 0;
}
