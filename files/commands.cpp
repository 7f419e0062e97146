// The File menu.
#include "files/files.h"

// Placeholder bodies until this file is written.

void FileCommand(int16_t) {}
int16_t AskSaveChanges() {
  return 1;
}
void ExitCommand() {}
void AboutCommand() {}
bool DiagramHasFileName() {
  return false;
}
void OpenCommandLineFile(const char*) {}
