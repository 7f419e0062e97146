// The two kinds of file dialog: choosing a file to read from a list of files,
// directories and drives, and naming a file to write.
#include <cstdio>
#include <cstring>
#include <string>

#include "editor/state.h"
#include "editor/status.h"
#include "files/file_internal.h"
#include "platform/dialog.h"
#include "platform/msgbox.h"
#include "resources/commands.h"

namespace {

// Runs the modal open and save dialogs on the caller's FileSpec. RunOpenDialog and RunSaveDialog
// fill g_dialog first, then pick a template and block in DialogBox, while DLGFNGETFILE and
// FN_SAVEAS read g_dialog as messages arrive. In the open dialog the name field holds either a
// name or a wildcard pattern: confirming a pattern relists and keeps the dialog up, while
// confirming a name stores it absolute and ends the dialog with 1. Only that result sets `chosen`
// to 1.
constexpr uint16_t kConfirm = 1;
constexpr uint16_t kCancel = 2;
constexpr uint16_t kTrelliformFormat = 10;
constexpr uint16_t kNameField = 15;
constexpr uint16_t kFileList = 16;
constexpr uint16_t kDirectory = 18;
constexpr uint16_t kPicFormat = 20;
constexpr uint16_t kLabel = 100;

// Characters the field accepts. FieldText asks for one more, for the terminator, so both limits
// must stay below its 256-byte buffer.
constexpr int16_t kOpenNameLimit = 121;
constexpr int16_t kSaveNameLimit = 123;
constexpr uint16_t kListAttributes = DIRLIST_DIRECTORIES | DIRLIST_DRIVES;

// Dialog units: x in quarters of the average character width, y in eighths of the
// character height.
DialogTemplate OpenTemplate(const char* caption, const char* label) {
  return {caption,
          {40, 30, 230, 166},
          0,
          {
              {kNameField, DITEM_EDIT, nullptr, {56, 6, 184, 18}, 0},
              {kLabel, DITEM_STATIC_LEFT, label, {6, 8, 54, 18}, 0},
              {kDirectory, DITEM_STATIC_LEFT, nullptr, {6, 22, 184, 32}, 0},
              {kFileList, DITEM_LIST_BOX, nullptr, {6, 36, 120, 130}, 0},
              {kConfirm, DITEM_DEFAULT_PUSH_BUTTON, "Open", {130, 38, 184, 52}, 0},
              {kCancel, DITEM_PUSH_BUTTON, "Cancel", {130, 58, 184, 72}, 0},
          }};
}

const DialogTemplate kOpenFile = OpenTemplate("Open File", "File name:");
const DialogTemplate kLoadPage = OpenTemplate("Load Page", "Page name:");
const DialogTemplate kLoadText = OpenTemplate("Load Text", "File name:");

DialogTemplate SaveTemplate(const char* caption, const char* label, bool formats) {
  // The buttons start below the radio buttons (which end at 72) or the directory line (which ends
  // at 44). They are 14 high and the frame's top is 30, so a bottom edge of buttons + 50 leaves 6
  // units: with formats, 80 + 14 = 94 in a height of 100.
  int16_t buttons = formats ? 80 : 52;
  DialogTemplate t = {caption,
                      {40, 30, 230, static_cast<int16_t>(buttons + 50)},
                      0,
                      {
                          {kNameField, DITEM_EDIT, nullptr, {6, 18, 184, 30}, 0},
                          {kLabel, DITEM_STATIC_LEFT, label, {6, 6, 120, 16}, 0},
                          {kDirectory, DITEM_STATIC_LEFT, nullptr, {6, 34, 184, 44}, 0},
                      }};
  if (formats) {
    t.items.push_back(
        {kTrelliformFormat, DITEM_AUTO_RADIO_BUTTON, "Trelliform Format", {10, 50, 120, 60}, 0});
    t.items.push_back({kPicFormat, DITEM_AUTO_RADIO_BUTTON, "PIC Format", {10, 62, 120, 72}, 0});
  }
  // Save starts disabled; EnableConfirm turns it on once the field holds text.
  t.items.push_back({kConfirm,
                     DITEM_DEFAULT_PUSH_BUTTON,
                     "Save",
                     {30, buttons, 84, static_cast<int16_t>(buttons + 14)},
                     DITEM_DISABLED});
  t.items.push_back({kCancel,
                     DITEM_PUSH_BUTTON,
                     "Cancel",
                     {106, buttons, 160, static_cast<int16_t>(buttons + 14)},
                     0});
  return t;
}

const DialogTemplate kFileSaveAs = SaveTemplate("Save File", "Save file as:", false);
const DialogTemplate kSavePage = SaveTemplate("Save Page", "Save Page as:", true);
const DialogTemplate kSaveText = SaveTemplate("Save Text", "Save Text as:", false);
// A printer on the port FILE: asks for the file each job writes.
const DialogTemplate kPrintToFile = SaveTemplate("Print To File", "Print to file:", false);

// The dialog that runs now (dialogs are modal, one at a time).
struct FileDialogState {
  std::string pattern;  // "\*.DSD"
  // Belongs to the caller and must outlive the dialog; its name changes only when a name is
  // accepted.
  FileSpec* fileSpec = nullptr;
  bool again = false;
  bool pageFormats = false;
};
FileDialogState g_dialog;

bool HasWildcards(const std::string& s) {
  return s.find_first_of("*?") != std::string::npos;
}

// Whether a name has a "." anywhere after its first character.
bool HasDotAfterFirst(const std::string& s) {
  return s.size() > 1 && s.find('.', 1) != std::string::npos;
}

// What follows the last "\" or ":".
std::string LastPart(const std::string& s) {
  size_t cut = s.find_last_of("\\:");
  return cut == std::string::npos ? s : s.substr(cut + 1);
}

// The last part of a host path, after its last "/".
std::string HostLastPart(const std::string& s) {
  return s.substr(s.rfind('/') + 1);
}

// Whether a confirmed name is to get the default extension. The open dialog looks
// for a "." anywhere after the first character, the save dialog in the part after
// the last "\" or ":"; in a host path both look in its last part, as the dots of
// its directories say nothing about the file.
bool WantsExtension(const std::string& name, bool saving) {
  if (IsHostPath(name)) return HostLastPart(name).find('.') == std::string::npos;
  return saving ? LastPart(name).find('.') == std::string::npos : !HasDotAfterFirst(name);
}

// Without the leading backslash the pattern applies to the current directory instead of the root.
// The pattern must not be empty.
std::string PatternOnly() {
  return g_dialog.pattern.substr(1);  // "*.DSD"
}

// Takes the last four characters, ".DSD" from "\*.DSD", so it relies on extensions of three
// letters.
std::string DefaultExtension() {
  return g_dialog.pattern.size() >= 4 ? g_dialog.pattern.substr(g_dialog.pattern.size() - 4) : "";
}

std::string FieldText(DialogHandle dialog, int16_t limit) {
  char text[256];
  GetDialogItemText(dialog, kNameField, text, static_cast<int16_t>(limit + 1));
  return text;
}

void EnableConfirm(DialogHandle dialog) {
  // Only whether any text exists matters, so a tiny buffer is enough.
  char text[4];
  EnableDialogItem(dialog, kConfirm, GetDialogItemText(dialog, kNameField, text, sizeof text) > 0);
}

// Lists what `request` names (changing to its directory); on success the name
// field gets the pattern that remains.
bool ListAndShow(DialogHandle dialog, const std::string& request) {
  char pattern[256];
  std::snprintf(pattern, sizeof pattern, "%s", request.c_str());
  if (!DialogDirectoryList(dialog, kFileList, kDirectory, pattern, kListAttributes)) return false;
  SetDialogItemText(dialog, kNameField, pattern);
  return true;
}

// The selected list entry: a file's name, or a directory or drive ready to have a
// pattern appended ("SUB\", "..\", "A:"). Empty when nothing is selected.
std::string SelectedEntry(DialogHandle dialog, bool* isDirectory) {
  char entry[256];
  *isDirectory = DialogDirectorySelection(dialog, kFileList, entry, sizeof entry);
  std::string s = entry;
  // Without the backslash, appending "*.DSD" would give "..*.DSD", which no longer names the
  // parent directory.
  if (*isDirectory && s == "..") s += "\\";
  return s;
}

// The pattern a directory entry carries: the last part of the field's text when it
// is a pattern, else the dialog's own.
std::string PatternToCarry(DialogHandle dialog) {
  // With "SUB\*.TXT" in the field, "*.TXT" moves along to the next directory; with "PLAN.DSD"
  // there, the dialog's own pattern is used.
  std::string last = LastPart(FieldText(dialog, kOpenNameLimit));
  return HasWildcards(last) ? last : PatternOnly();
}

void EndWithName(DialogHandle dialog, const std::string& typed) {
  std::string name = ConfirmedName(typed);
  if (!IsValidFileName(name)) {
    EndDialog(dialog, 0);
    return;
  }
  // A file that is not found still confirms the dialog: opening it reports the
  // failure. No disk is asked for.
  SetSpecName(g_dialog.fileSpec, FullDosName(name));
  EndDialog(dialog, 1);
}

void ConfirmOpen(DialogHandle dialog) {
  std::string text = FieldText(dialog, kOpenNameLimit);
  std::string directoryForm = text;
  if (text.empty()) return;
  if (text.back() == ':' || text == "..") {
    directoryForm += g_dialog.pattern;
  } else if (text.back() == '\\') {
    directoryForm += PatternOnly();
  } else if (!HasDotAfterFirst(text)) {
    directoryForm += g_dialog.pattern;
  }
  if (HasWildcards(directoryForm) && ListAndShow(dialog, directoryForm)) return;
  std::string name = text;
  if (WantsExtension(name, false)) name += DefaultExtension();
  if (HasWildcards(name)) {
    Beep(0);
    return;
  }
  EndWithName(dialog, name);
}

void ConfirmSave(DialogHandle dialog) {
  std::string name = ConfirmedName(FieldText(dialog, kSaveNameLimit));
  if (WantsExtension(name, true)) name += DefaultExtension();
  if (!IsValidFileName(name)) {
    ShowAlert(60);
    return;
  }
  std::string full = FullDosName(name);
  if (FileExists(full.c_str()) == FILE_OK) {
    char question[MESSAGE_BUFFER_SIZE];
    std::snprintf(question, sizeof question, "%s", MessageText(223));
    if (ShowMessageBox(question, name.c_str(), BOX_YESNO | BOX_DEFBUTTON2) != ANSWER_YES) return;
  }
  SetSpecName(g_dialog.fileSpec, full);
  EndDialog(dialog, 1);
}

}  // namespace

int16_t DLGFNGETFILE(DialogHandle dialog, uint16_t message, uint16_t wParam, int32_t lParam) {
  if (message == MSG_INIT_DIALOG) {
    LimitDialogItemText(dialog, kNameField, kOpenNameLimit);
    // When listing fails the field still gets the pattern, so the dialog never starts without one.
    if (!ListAndShow(dialog, PatternOnly()))
      SetDialogItemText(dialog, kNameField, PatternOnly().c_str());
    EnableConfirm(dialog);
    return 1;
  }
  if (message != MSG_COMMAND) return 0;
  // For a command message, wParam is the control's number and the high word of lParam is its
  // notification code.
  int16_t code = HighWord(lParam);
  switch (wParam) {
    case kNameField:
      if (code == NOTIFY_EDIT_CHANGE) EnableConfirm(dialog);
      return 1;
    case kFileList: {
      bool isDirectory = false;
      std::string entry = SelectedEntry(dialog, &isDirectory);
      if (entry.empty()) return 1;
      // A single click only fills in the field; a directory is shown with the pattern that
      // confirming it would list. The double click acts at once.
      if (code == NOTIFY_LIST_SELECTION) {
        SetDialogItemText(dialog, kNameField,
                          (isDirectory ? entry + PatternToCarry(dialog) : entry).c_str());
      } else if (code == NOTIFY_LIST_DOUBLE_CLICK) {
        if (!isDirectory) {
          // A listed file already has its full name, so the directory trial and the default
          // extension of ConfirmOpen are skipped.
          EndWithName(dialog, entry);
        } else {
          ListAndShow(dialog, entry + PatternToCarry(dialog));
        }
      }
      return 1;
    }
    case kConfirm:
      // The command is ignored while the button is disabled, that is, while the field is empty.
      if (IsDialogItemEnabled(dialog, kConfirm)) ConfirmOpen(dialog);
      return 1;
    case kCancel:
      EndDialog(dialog, 0);
      return 1;
    default:
      return 0;
  }
}

int16_t FN_SAVEAS(DialogHandle dialog, uint16_t message, uint16_t wParam, int32_t lParam) {
  if (message == MSG_INIT_DIALOG) {
    LimitDialogItemText(dialog, kNameField, kSaveNameLimit);
    // After a failed save the dialog comes back with the name last used.
    if (g_dialog.again) SetDialogItemText(dialog, kNameField, SpecName(*g_dialog.fileSpec).c_str());
    SetDialogItemText(dialog, kDirectory, DialogCurrentDirectory().c_str());
    // Only the page template has the two format buttons, so they must not be addressed for other
    // kinds. Trelliform is checked and PIC disabled, which leaves one format to choose.
    if (g_dialog.pageFormats) {
      CheckRadioButton(dialog, kTrelliformFormat, kPicFormat, kTrelliformFormat);
      EnableDialogItem(dialog, kPicFormat, false);
    }
    EnableConfirm(dialog);
    return 1;
  }
  if (message != MSG_COMMAND) return 0;
  switch (wParam) {
    case kNameField:
      if (HighWord(lParam) == NOTIFY_EDIT_CHANGE) EnableConfirm(dialog);
      return 1;
    case kConfirm:
      if (IsDialogItemEnabled(dialog, kConfirm)) ConfirmSave(dialog);
      return 1;
    case kCancel:
      EndDialog(dialog, 0);
      return 1;
    default:
      return 0;
  }
}

bool RunOpenDialog(const char* pattern, FileSpec* fileSpec) {
  g_dialog = {pattern, fileSpec, false, false};
  // The sixth character tells the patterns apart: "\*.DSP" has P, "\*.TXT" has T and "\*.DSD" has
  // D. A shorter pattern counts as D and gets the plain open dialog.
  char kind = g_dialog.pattern.size() >= 6 ? g_dialog.pattern[5] : 'D';
  const DialogTemplate& t = kind == 'P' ? kLoadPage : kind == 'T' ? kLoadText : kOpenFile;
  bool confirmed = DialogBox(t, frameWindow, DLGFNGETFILE, 0) == 1;
  fileSpec->chosen = confirmed ? 1 : 0;
  return confirmed;
}

bool RunSaveDialog(int16_t kind, FileSpec* fileSpec, bool again) {
  const char* pattern = kind == FILE_KIND_PAGE    ? "\\*.DSP"
                        : kind == FILE_KIND_TEXT  ? "\\*.TXT"
                        : kind == FILE_KIND_PRINT ? "\\*.PDF"
                                                  : "\\*.DSD";
  g_dialog = {pattern, fileSpec, again, kind == FILE_KIND_PAGE};
  const DialogTemplate& t = kind == FILE_KIND_PAGE    ? kSavePage
                            : kind == FILE_KIND_TEXT  ? kSaveText
                            : kind == FILE_KIND_PRINT ? kPrintToFile
                                                      : kFileSaveAs;
  bool confirmed = DialogBox(t, frameWindow, FN_SAVEAS, 0) == 1;
  fileSpec->chosen = confirmed ? 1 : 0;
  return confirmed;
}

std::vector<const DialogTemplate*> FileDialogTemplates() {
  return {&kOpenFile,
          &kLoadPage,
          &kLoadText,
          &kFileSaveAs,
          &kSavePage,
          &kSaveText,
          &BlockTextTemplate(),
          &kPrintToFile,
          &QuestionDialogTemplate(DLG_SAVE_CHANGES),
          &QuestionDialogTemplate(DLG_REVERT),
          &PreferencesTemplate()};
}

bool AskPrintFileName(std::string* name) {
  FileSpec printFile = {};
  if (!RunSaveDialog(FILE_KIND_PRINT, &printFile, false)) return false;
  *name = SpecName(printFile);
  return !name->empty();
}
