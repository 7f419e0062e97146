// Saving with a backup of the old file, reading a diagram or page file, the
// question about unsaved changes, and closing the diagram.
#include <string>

#include "edit/edit.h"
#include "editor/cursors.h"
#include "editor/preferences.h"
#include "editor/state.h"
#include "editor/status.h"
#include "editor/windows.h"
#include "files/file_internal.h"
#include "files/replace.h"
#include "pages/pages.h"
#include "platform/scoped_change.h"
#include "resources/commands.h"
#include "text/text.h"

namespace {

bool WriteKind(int16_t kind, int16_t file) {
  switch (kind) {
    case FILE_KIND_DIAGRAM:
      return WriteDiagram(file) != 0;
    case FILE_KIND_PAGE:
      return WritePageFile(file) != 0;
    case FILE_KIND_TEXT:
      return WriteTextFile(file) != 0;
    default:
      return false;
  }
}

// One attempt at writing the file a name stands for. The new contents go to a file
// of their own beside it, which is renamed over the old one only once it is complete
// and on the disk: the name holds the whole old file or the whole new one (or, with
// Remove File Before Save, nothing) at every moment. Failures show their message and
// give false.
bool SaveAttempt(int16_t kind, const std::string& name) {
  SaveTarget target;
  int16_t code = FindSaveTarget(FullDosName(name), &target);
  if (code == SAVE_CANNOT_CREATE) {
    ShowAlert(71);
    return false;
  }
  if (code != FILE_OK) {
    ReportWriteError(code);
    return false;
  }
  RemoveSaveLeftovers(target.directory);

  Backup backup;
  if (target.exists) {
    code = removeFileBeforeSave ? FileDelete(target.path.c_str()) : backup.Make(target);
    if (code != FILE_OK) {
      ReportWriteError(code);
      return false;
    }
  }
  NewFile newFile;
  if (!newFile.Create(target)) {
    backup.Restore(target);
    ShowAlert(71);
    return false;
  }
  int16_t file = 0;
  if (FileOpenDescriptor(newFile.fd(), &file) != FILE_OK) {
    newFile.Discard();
    backup.Restore(target);
    ShowAlert(69);
    return false;
  }

  bool written = WriteKind(kind, file);
  if (written) {
    code = FileFlush(file);
    if (code != FILE_OK) {
      ReportWriteError(code);
      written = false;
    }
  }
  if (FileClose(file) != FILE_OK) {
    ShowAlert(70);
    written = false;
  }
  if (written && !newFile.PutInPlace(target)) {
    ReportWriteError(ERR_IO);
    written = false;
  }
  if (!written) {
    newFile.Discard();
    backup.Restore(target);
    return false;
  }
  backup.Drop();
  return true;
}

}  // namespace

bool DiagramHasPages() {
  return FirstChild(RootStub(PAGE_LIST)) != 0;
}

int16_t AskSaveChanges() {
  if (!DiagramHasPages() || !DiagramChanged) return 1;
  switch (RunQuestionDialog(DLG_SAVE_CHANGES)) {
    case 1:
      return SaveCommand(DiagramHasFileName() ? CMD_SAVE : CMD_SAVE_AS) == 1 ? 1 : 2;
    case 3:
      return 3;
    default:
      return 2;
  }
}

void CloseDiagram() {
  EndTextEditing();

  {
    SetTeardown(1);
    const ScopedSetting endTeardown(int16_t{0}, SetTeardown);
    BlockNum pageList = RootStub(PAGE_LIST);
    DetachBlockData(pageList);
    for (BlockNum page = FirstChild(pageList); page != 0;) {
      BlockNum next = NextSibling(page);
      // The page list outlives its pages: its history must not name them, or the next
      // diagram made without New would save freed numbers there.
      RemoveFromHistory(pageList, page);
      DestroyBlock(page);
      page = next;
    }
  }
  {
    const ScopedSetting busy(SetCursorShape(CURSOR_BUSY), SetCursorShape);
    for (int16_t slot = 0; slot < MAX_PAGE_WINDOWS; ++slot)
      if (PageWindowTable[slot].window) ReleasePageWindowSlot(slot);
  }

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
    if (SaveAttempt(kind, SpecName(*fileSpec))) {
      SetCursorShape(CURSOR_ARROW);
      return 1;
    }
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
  RemoveSaveLeftovers(SaveDirectoryOf(full));
  SetCursorShape(CURSOR_BUSY);
  int16_t code = mode == LOAD_PAGE_FILE ? LoadPageFile(file) : ReadDiagram(file);
  SetCursorShape(CURSOR_ARROW);
  if (code != FILE_OK) {
    FileClose(file);  // the reader has reported the failure
    return code;
  }
  // Files keep no line breaks: every text is laid out again in its object's box.
  LayOutAllTexts();
  DiagramChanged = mode == LOAD_PAGE_FILE;
  code = FileClose(file);
  if (code != FILE_OK) ShowAlert(70);
  return code;
}

int16_t LoadFromFile(const char* name, int16_t mode) {
  bool opened = false;
  return ReadFromFile(name, mode, &opened);
}
