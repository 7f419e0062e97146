// Diagram files: the file operations, the format, and the File menu.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "files/fileio.h"
#include "files/format.h"
#include "files/recovery.h"
#include "platform/dialog.h"

// What a file dialog fills in.
struct FileSpec {
  uint8_t chosen;     // 1 confirmed, 0 cancelled
  uint8_t name[256];  // counted: a length byte, at most 254 characters
};
extern FileSpec& DiagramFile;
extern FileSpec& PageTextFile;
// Whether reading a diagram opens the windows of the pages it shows (true); the
// command-line tools read without any.
extern bool& readShowsPages;
// The text file Load Text and Save Text chose last.
extern FileSpec& TextFile;
// Forgets both names and the document settings and pattern names of the last
// diagram read (tests).
void ResetFilesState();

enum : int16_t {
  FILE_KIND_DIAGRAM = 0,
  FILE_KIND_PAGE = 1,
  FILE_KIND_TEXT = 2,
  FILE_KIND_PRINT = 3,  // the PDF file a printer on the port FILE: writes
};
enum : int16_t {
  LOAD_OPEN_DIAGRAM = 0,
  LOAD_PAGE_FILE = 1,
};

// Installs the editor's alerts, messages, pictures, fonts, pattern names and page
// window state as the file format's services. Start-up installs them; a program
// that uses the files library without starting the editor calls it first to have
// the editor's alerts and pictures.
void InstallFormatServices();

// The File menu's handler (commands 201 to 221).
void FileCommand(int16_t command);
// 1 go on (saved, or nothing to save), 3 go on without saving, 2 cancel.
int16_t AskSaveChanges();
// The diagram has no pages and no page windows afterwards.
void CloseDiagram();
// 1 saved, 0 cancelled.
int16_t SaveToFile(int16_t kind, FileSpec* file, bool dialogFirst);
// 0, or the error code of the failure.
int16_t LoadFromFile(const char* name, int16_t mode);
// Exit (220): after the question, the frame is destroyed.
void ExitCommand();
// The About box (221).
void AboutCommand();
// Whether the diagram has a file of its own (Save can write without asking).
bool DiagramHasFileName();
// Start-up: opens the diagram named on the command line.
void OpenCommandLineFile(const char* name);
// The File menu's dialog templates: the open and save dialogs, the questions and
// the preferences.
std::vector<const DialogTemplate*> FileDialogTemplates();
// File > Preferences (214): the preferences dialog; OK stores its values and applies
// them to the open windows.
void PreferencesCommand();
const DialogTemplate& PreferencesTemplate();
// The save dialog for the file a printer on the port FILE: writes; false when the
// user cancelled. The name is a DOS name or a host path.
bool AskPrintFileName(std::string* name);
