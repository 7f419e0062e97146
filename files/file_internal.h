// What the File menu's pieces share: the file dialogs, the question dialogs, the
// names they hand on, and the Save command that the unsaved-changes question runs.
#pragma once

#include <cstdint>
#include <string>

#include "files/files.h"
#include "platform/dialog.h"

// --- Names ---------------------------------------------------------------------------
std::string SpecName(const FileSpec& fileSpec);
void SetSpecName(FileSpec* fileSpec, const std::string& name);
// A DOS name made absolute against the dialogs' current directory, with "." and
// ".." folded ("FOO.DSD" in C:\DIAGRAMS gives "C:\DIAGRAMS\FOO.DSD"). Host paths
// (beginning with "/") stay as they are.
std::string FullDosName(const std::string& name);
std::string UpperName(std::string name);
// A host path ("/home/ann/plan.dsd"), taken as it stands wherever a name is.
bool IsHostPath(const std::string& name);
// The name a dialog confirms: a DOS name upper-cased (it finds an existing file
// whatever the case of that file's name), a host path exactly as typed (on the host,
// names that differ in case are different files).
std::string ConfirmedName(const std::string& typed);
// A name a file can have: not empty, no wildcard, control or reserved character,
// not ending in a directory separator, on a mapped drive.
bool IsValidFileName(const std::string& name);

// --- Dialogs ---------------------------------------------------------------------------
// The open dialog that the pattern ("\*.DSD", "\*.DSP", "\*.TXT") selects, on
// `fileSpec`; true when it was confirmed (the fileSpec then holds the full name).
bool RunOpenDialog(const char* pattern, FileSpec* fileSpec);
// Load Text (215): the open dialog, the blocking choice (dialog 45), the load.
void LoadTextCommand();
// Save Text's writer: the current object's text tree; 1 written, 0 failed (shown).
int16_t WriteTextFile(int16_t file);
// The "Block Text by:" dialog, its count caption formatted with the block size.
const DialogTemplate& BlockTextTemplate();
// The save dialog for a file kind on `fileSpec`. `again`: it comes back after a failed
// save, showing the name last used.
bool RunSaveDialog(int16_t kind, FileSpec* fileSpec, bool again);
// Question dialogs 271 ("File Not Saved") and 273 ("File Has Changed"): the
// number of the button that ended them; 2 when the dialog could not be shown.
int16_t RunQuestionDialog(int16_t dialog);
// The template of question dialog 271 or 273.
const DialogTemplate& QuestionDialogTemplate(int16_t dialog);
// Their procedure.
int16_t THREEWAYDIALOGPROC(DialogHandle dialog, uint16_t message, uint16_t wParam, int32_t lParam);
// The procedures of the open and the save dialogs.
int16_t DLGFNGETFILE(DialogHandle dialog, uint16_t message, uint16_t wParam, int32_t lParam);
int16_t FN_SAVEAS(DialogHandle dialog, uint16_t message, uint16_t wParam, int32_t lParam);

// --- Commands ---------------------------------------------------------------------------
// Save (204) or Save As (205): 1 saved (or nothing needed saving), 2 cancelled.
int16_t SaveCommand(int16_t command);
// The Close item: "&Close " followed by the name (none: "&Close " alone).
void SetCloseItemName(const char* name);
bool DiagramHasPages();
// LoadFromFile, also telling whether the file could be opened (when it could not,
// the diagram was not touched).
int16_t ReadFromFile(const char* name, int16_t mode, bool* opened);
