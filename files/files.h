// Diagram files and the File menu.
#pragma once

#include <cstdint>

// The File menu's handler (commands 201 to 221).
void FileCommand(int16_t command);
// Whether unsaved changes are to be saved first: 1 go on (saved, or nothing to
// save), 3 go on without saving, 2 cancel.
int16_t AskSaveChanges();
// Exit (220): after the question, the frame is destroyed.
void ExitCommand();
// The About box (221).
void AboutCommand();
// Whether the diagram has a file of its own (Save can write without asking).
bool DiagramHasFileName();
// Start-up: opens the diagram named on the command line.
void OpenCommandLineFile(const char* name);
