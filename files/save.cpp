// Saving with a backup of the old file, reading a diagram or page file, the
// question about unsaved changes, and closing the diagram.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <string>

#include "edit/edit.h"
#include "files/file_internal.h"
#include "pages/pages.h"
#include "platform/dosnames.h"
#include "shell/cursors.h"
#include "shell/scrollbars.h"
#include "shell/state.h"
#include "shell/status.h"
#include "shell/windows.h"
#include "text/text.h"

namespace {

std::string HostPath(const std::string& name) {
  std::string host;
  if (!DosNameToHost(FullDosName(name), &host)) return "";
  return host;
}

std::string HostDirectory(const std::string& host) {
  size_t cut = host.find_last_of('/');
  if (cut == std::string::npos) return ".";
  return cut == 0 ? "/" : host.substr(0, cut);
}

// Moves the existing file aside under a name of its own directory that this save
// created exclusively, so that no other file is ever replaced or deleted and the
// rename never crosses a drive. Gives the backup's host path, or an empty one.
std::string MakeBackup(const std::string& name, int16_t* code) {
  *code = ERR_IO;
  std::string host = HostPath(name);
  if (host.empty()) return "";
  std::string directory = HostDirectory(host);
  static uint32_t counter = 0;
  uint32_t seed =
      static_cast<uint32_t>(getpid()) * 2654435761u ^ static_cast<uint32_t>(time(nullptr));
  for (int attempt = 0; attempt < 256; ++attempt) {
    char file[32];
    std::snprintf(file, sizeof file, "~DES%04X.TMP", (seed + counter++ * 40503u) & 0xFFFF);
    std::string backup = directory + "/" + file;
    int fd = open(backup.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return "";
    }
    close(fd);
    // The rename replaces only the empty placeholder just made.
    if (FileRename(name.c_str(), backup.c_str()) != FILE_OK) {
      unlink(backup.c_str());
      return "";
    }
    *code = FILE_OK;
    return backup;
  }
  return "";
}

void RestoreBackup(const std::string& backup, const std::string& name) {
  if (!backup.empty()) FileRename(backup.c_str(), name.c_str());
}

// Makes the new file's directory entry durable before the backup goes.
void SyncDirectoryOf(const std::string& name) {
  std::string host = HostPath(name);
  if (host.empty()) return;
  int fd = open(HostDirectory(host).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

bool WriteKind(int16_t kind, int16_t file) {
  switch (kind) {
    case FILE_KIND_DIAGRAM:
      return WriteDiagram(file) != 0;
    case FILE_KIND_PAGE:
      return WritePageFile(file) != 0;
    default:
      // Texts are written by the text files' writer, which Save Text hands in.
      return false;
  }
}

}  // namespace

bool DiagramHasPages() {
  return FirstChild(RootStub(PAGE_LIST)) != 0;
}

int16_t AskSaveChanges() {
  if (!DiagramHasPages() || !DiagramChanged) return 1;
  switch (RunQuestionDialog(271)) {
    case 1:
      return SaveCommand(DiagramHasFileName() ? 204 : 205) == 1 ? 1 : 2;
    case 3:
      return 3;
    default:
      return 2;
  }
}

void CloseDiagram() {
  EndTextEditing();

  SetTeardown(1);
  BlockNum pageList = RootStub(PAGE_LIST);
  DetachBlockData(pageList);
  for (BlockNum page = FirstChild(pageList); page != 0;) {
    BlockNum next = NextSibling(page);
    DestroyBlock(page);
    page = next;
  }
  SetTeardown(0);

  int16_t previous = SetCursorShape(CURSOR_BUSY);
  for (int16_t slot = 0; slot < MAX_PAGE_WINDOWS; ++slot)
    if (PageWindowTable[slot].window) ReleasePageWindowSlot(slot);
  SetCursorShape(previous);

  ClearGroup();
  textMode = false;
  SetCurrentObject(0, -1);
  SetCurrentPage(0, -1);
  UpdateStatus(false);
}

int16_t SaveToFile(int16_t kind, FileSpec* fileSpec, bool dialogFirst) {
  SetCursorShape(CURSOR_BUSY);
  FileSpec kept = *fileSpec;
  bool withDialog = dialogFirst;
  bool again = false;
  for (;;) {
    if (withDialog && !RunSaveDialog(kind, fileSpec, again)) {
      *fileSpec = kept;
      SetCursorShape(CURSOR_ARROW);
      return 0;
    }
    // Every failure from here on brings the dialog back with the name last used.
    withDialog = true;
    again = true;
    std::string name = SpecName(*fileSpec);
    std::string backup;

    if (FileExists(name.c_str()) == FILE_OK) {
      int16_t code;
      if (removeFileBeforeSave) {
        code = FileDelete(name.c_str());
      } else {
        backup = MakeBackup(name, &code);
      }
      if (code != FILE_OK) {
        ReportWriteError(code);
        continue;
      }
    }
    if (FileCreate(name.c_str()) != FILE_OK) {
      RestoreBackup(backup, name);
      ShowAlert(71);
      continue;
    }
    int16_t file = 0;
    if (FileOpen(name.c_str(), &file) != FILE_OK) {
      FileDelete(name.c_str());
      RestoreBackup(backup, name);
      ShowAlert(69);
      continue;
    }

    bool written = WriteKind(kind, file);
    if (written) {
      int16_t code = FileFlush(file);
      if (code != FILE_OK) {
        ReportWriteError(code);
        written = false;
      }
    }
    if (FileClose(file) != FILE_OK) {
      ShowAlert(70);
      written = false;
    }
    if (written) {
      SyncDirectoryOf(name);
      if (!backup.empty()) FileDelete(backup.c_str());
      SetCursorShape(CURSOR_ARROW);
      return 1;
    }
    FileDelete(name.c_str());
    RestoreBackup(backup, name);
  }
}

int16_t ReadFromFile(const char* name, int16_t mode, bool* opened) {
  std::string full = FullDosName(name ? name : "");
  int16_t file = 0;
  // Reading needs no write access, so read-only diagrams open.
  *opened = FileOpenRead(full.c_str(), &file) == FILE_OK;
  if (!*opened) {
    ShowAlert(69);
    return ERR_IO;
  }
  SetCursorShape(CURSOR_BUSY);
  int16_t code = mode == LOAD_PAGE_FILE ? LoadPageFile(file) : ReadDiagram(file);
  SetCursorShape(CURSOR_ARROW);
  if (code != FILE_OK) {
    FileClose(file);  // the reader has reported the failure
    return code;
  }
  DiagramChanged = mode == LOAD_PAGE_FILE;
  code = FileClose(file);
  if (code != FILE_OK) ShowAlert(70);
  return code;
}

int16_t LoadFromFile(const char* name, int16_t mode) {
  bool opened = false;
  return ReadFromFile(name, mode, &opened);
}
