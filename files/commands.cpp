// The File menu: the commands that need no document (Get Info is handed on, About
// and Exit are here); the document commands arrive with the diagram files.
#include "files/files.h"

#include <cstdint>
#include <cstdio>

#include "edit/edit.h"
#include "platform/dialog.h"
#include "platform/memory.h"
#include "resources/resources.h"
#include "shell/state.h"
#include "shell/status.h"
#include "shell/windows.h"

namespace {

// The About box's values, in the order of AboutLines().
int32_t g_aboutValues[4];

int16_t ABOUT(DialogHandle dialog, uint16_t message, uint16_t wParam, int32_t) {
  if (message == MSG_INIT_DIALOG) {
    std::span<const AboutLine> lines = AboutLines();
    for (size_t i = 0; i < lines.size(); ++i) {
      char text[MESSAGE_BUFFER_SIZE];
      snprintf(text, sizeof text, MessageText(lines[i].message),
               static_cast<int>(g_aboutValues[i]));
      SetDialogItemText(dialog, lines[i].control, text);
    }
    return 1;
  }
  // Button 1 closes the box; so do Escape and the close box (command 2).
  if (message == MSG_COMMAND && (wParam == ABOUT_CLOSE_BUTTON || wParam == kDialogCancel)) {
    EndDialog(dialog, 1);
    return 1;
  }
  return 0;
}

bool DiagramHasPages() {
  return FirstChild(RootStub(PAGE_LIST)) != 0;
}

}  // namespace

void FileCommand(int16_t command) {
  switch (command) {
    case 208:
      GetInfoCommand(currentObject);
      break;
    case 220:
      ExitCommand();
      break;
    case 221:
      AboutCommand();
      break;
    default:
      break;
  }
}

int16_t AskSaveChanges() {
  // Without a page there is nothing to save.
  return 1;
}

void ExitCommand() {
  if (DiagramHasPages() && AskSaveChanges() == 2) return;
  PostMessage(frameWindow, MSG_DESTROY, 0, 0);
}

void AboutCommand() {
  g_aboutValues[0] = static_cast<int32_t>(MemCompact(UINT32_MAX) / 1024);
  g_aboutValues[1] = CacheSlotCount();
  g_aboutValues[2] = currentPage ? CountPageObjects(currentPage) : 0;
  g_aboutValues[3] = BlockMaximum() - CountFreeBlocks() - 1;
  DialogBox(AboutDialogTemplate(), frameWindow, ABOUT, 0);
}

FileSpec DiagramFile = {};
FileSpec PageTextFile = {};

void CloseDiagram() {}

int16_t SaveToFile(int16_t, FileSpec*, bool) {
  return 0;
}

int16_t LoadFromFile(const char*, int16_t) {
  return ERR_IO;
}

bool DiagramHasFileName() {
  return false;
}

void OpenCommandLineFile(const char*) {}
