// The AUTOEXEC.BAT and WIN.INI steps: backup, then the line edits.
#include "setup/autoexec_edit.h"
#include "setup/dos_files.h"
#include "setup/replace_file.h"
#include "setup/setup_state.h"
#include "setup/winini_edit.h"

namespace {

struct BackupScreens {
  SetupScreen exists;
  SetupScreen name;
};

// Starts from `name`; while a file of that name exists (or a link, which is
// replaced, never written through), asks whether to overwrite it or to type
// another name.
void ChooseBackupName(SetupState* s, std::string* name, BackupScreens screens) {
  while (DosNameTaken(*name)) {
    int row = ShowScreen(s->console, screens.exists);
    Print(Out(s), *name + "\n");
    ShowMenuBox(s->console, row + 2, kBackupMenu);
    // Every key other than Y and N, code 0 included, shows the screen again.
    int key = ReadKey(s->console);
    if (key == 'Y') return;
    if (key == 'N') {
      row = ShowScreen(s->console, screens.name);
      EditFieldAt(s, row + 1, name, kFieldSize);
    }
  }
}

// The checked backup copy; a backup that would be the file itself fails as a copy.
void MakeBackup(SetupState* s, const std::string& file, const std::string& backup) {
  if (DosSameFile(file, backup) || !DosCopyFile(file, backup)) {
    Printf(Out(s), "***ERROR Setup is unable to copy %s\n", file.c_str());
    QuitSetup(s->console);
  }
}

// Reads `file`, edits it and puts the result in its place through a temporary file
// in `tempDir`.
template <typename Edit>
void RewriteFile(SetupState* s, const std::string& file, const std::string& tempDir, Edit edit) {
  std::string bytes;
  if (!DosReadFile(file, &bytes)) {
    Printf(Out(s), "***ERROR unable to open %s\n", file.c_str());
    QuitSetup(s->console);
  }
  std::string tempName;
  uint64_t seed = s->host->clock ? s->host->clock() : 0;
  switch (ReplaceFile(file, tempDir, edit(bytes), seed, &tempName)) {
    case REPLACE_DONE:
      return;
    case REPLACE_NO_TEMP:
      Printf(Out(s), "***ERROR unable to open %s\n", tempName.c_str());
      break;
    case REPLACE_WRITE_FAILED:
      Printf(Out(s), "***ERROR unable to create %s\n", tempName.c_str());
      break;
  }
  QuitSetup(s->console);
}

// Asks for the boot drive until it has an AUTOEXEC.BAT or one is made. Returns
// false when a new file was made (it needs no edit).
bool FindAutoexec(SetupState* s) {
  for (;;) {
    int row = ShowScreen(s->console, SCREEN_BOOT_DRIVE);
    std::string text = "C:\\";
    EditFieldAt(s, row + 2, &text, 4);
    s->bootDrive = text;
    s->autoexecPath = s->bootDrive + "\\AUTOEXEC.BAT";
    if (DosExists(s->autoexecPath)) return true;
    row = ShowScreen(s->console, SCREEN_NO_AUTOEXEC);
    ShowMenuBox(s->console, row + 1, kCreateAutoexecMenu);
    if (WaitForMenuKey(s->console, kCreateAutoexecMenu) == 'N') continue;
    if (!DosCreateFile(s->autoexecPath, "path=" + s->targetDir + "\r\n")) {
      Printf(Out(s), "***ERROR unable to create %s\n", s->autoexecPath.c_str());
      QuitSetup(s->console);
    }
    return false;
  }
}

}  // namespace

void DoAutoexecStep(SetupState* s) {
  int row = ShowScreen(s->console, SCREEN_AUTOEXEC_QUESTION);
  ShowMenuBox(s->console, row + 1, kEditAutoexecMenu);
  if (WaitForMenuKey(s->console, kEditAutoexecMenu) == 'N') return;
  if (!FindAutoexec(s)) return;

  std::string backup = DosDirName(s->autoexecPath) + "\\AUTOEXEC.BAK";
  ChooseBackupName(s, &backup, {SCREEN_AUTOEXEC_BACKUP_EXISTS, SCREEN_AUTOEXEC_BACKUP_NAME});
  MakeBackup(s, s->autoexecPath, backup);
  RewriteFile(s, s->autoexecPath, s->bootDrive, [s](const std::string& bytes) {
    return EditAutoexecText(bytes, s->targetDir, &s->pathTooLong);
  });
}

void DoWinIniStep(SetupState* s) {
  int row = ShowScreen(s->console, SCREEN_WIN_INI_QUESTION);
  ShowMenuBox(s->console, row + 1, kEditWinIniMenu);
  if (WaitForMenuKey(s->console, kEditWinIniMenu) == 'N') return;

  std::string dir = DosDirName(s->winIniPath);
  std::string backup = dir + "\\WIN.BAK";
  ChooseBackupName(s, &backup, {SCREEN_WIN_INI_BACKUP_EXISTS, SCREEN_WIN_INI_BACKUP_NAME});
  MakeBackup(s, s->winIniPath, backup);
  RewriteFile(s, s->winIniPath, dir,
              [s](const std::string& bytes) { return EditWinIniText(bytes, s->isWindows3); });
}
