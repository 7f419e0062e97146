// Load Text (215) and Save Text (216): the file dialogs, the "Block Text by:"
// choice, and the file around the text files' reader and writer.
#include <cstdio>
#include <string>

#include "editor/cursors.h"
#include "editor/state.h"
#include "editor/status.h"
#include "editor/windows.h"
#include "files/file_internal.h"
#include "files/settings_records.h"
#include "platform/dialog.h"
#include "platform/window.h"
#include "render/render.h"
#include "resources/commands.h"
#include "store/handles.h"
#include "text/text.h"

namespace {

constexpr const char* kTextPattern = "\\*.TXT";
constexpr int16_t kCharactersInFile = 186;
constexpr int16_t kNoMemoryForFile = 1054;
constexpr int16_t kCloseFailure = 70;
constexpr uint16_t kByDelimiters = 4;
constexpr uint16_t kByCount = 5;

// The count radio button's caption, formatted with the block size (filled before
// the dialog opens).
char g_countCaption[64];

const DialogTemplate kBlockTextDialog = {
    "Block Text by:",
    {60, 50, 200, 118},
    0,
    {
        {kByCount, DITEM_AUTO_RADIO_BUTTON, g_countCaption, {10, 8, 130, 20}, DITEM_GROUP},
        {kByDelimiters, DITEM_AUTO_RADIO_BUTTON, "Block Delimiters", {10, 22, 130, 34}, 0},
        {1, DITEM_DEFAULT_PUSH_BUTTON, "OK", {14, 44, 62, 58}, DITEM_GROUP},
        {2, DITEM_PUSH_BUTTON, "Cancel", {78, 44, 126, 58}, 0},
    },
};

// OK ends with the chosen button's number, Cancel with 2.
int16_t BLOCKTEXTPROC(DialogHandle dialog, uint16_t message, uint16_t wParam, int32_t) {
  if (message == MSG_INIT_DIALOG) {
    CheckRadioButton(dialog, kByDelimiters, kByCount, kByCount);
    SetDialogFocus(dialog, 1);
    return 0;
  }
  if (message != MSG_COMMAND) return 0;
  if (wParam == 1) {
    EndDialog(dialog, IsDialogButtonChecked(dialog, kByDelimiters) ? kByDelimiters : kByCount);
    return 1;
  }
  if (wParam == 2) {
    EndDialog(dialog, 2);
    return 1;
  }
  return 0;
}

}  // namespace

const DialogTemplate& BlockTextTemplate() {
  std::snprintf(g_countCaption, sizeof g_countCaption, "Blocking Count (%ld)",
                static_cast<long>(pageDefaults.blockSize));
  return kBlockTextDialog;
}

void LoadTextCommand() {
  if (!currentPage) return;
  if (!RunOpenDialog(kTextPattern, &TextFile)) return;
  int16_t file = 0;
  if (FileOpenRead(FullDosName(SpecName(TextFile)).c_str(), &file) != FILE_OK) {
    ShowAlert(69);
    return;
  }
  int32_t length = 0;
  if (FileLength(file, &length) != FILE_OK) length = 0;
  ShowStatusFormat(kCharactersInFile, length);
  BlockNum top = 0;
  // The file's bytes all end up in the texts of its boxes: a file larger than the
  // largest free block is refused before anything is made.
  if (static_cast<int64_t>(length) > static_cast<int64_t>(CompactMemory())) {
    ShowAlert(kNoMemoryForFile);
  } else {
    const int16_t choice = DialogBox(BlockTextTemplate(), frameWindow, BLOCKTEXTPROC, 0);
    if (choice == kByCount || choice == kByDelimiters) {
      SetCursorShape(CURSOR_BUSY);
      EndTextEditing();
      top = choice == kByCount ? LoadTextByCount(file) : LoadTextFileByDelimiters(file);
    }
  }
  SetCursorShape(CURSOR_ARROW);
  RestoreStatus();
  if (FileClose(file) != FILE_OK) ShowAlert(kCloseFailure);
  if (!top) return;
  DiagramChanged = true;
  if (WindowRecord* window = WindowOfPage(currentPage)) {
    InvalidateRect(window->window, nullptr, true);
    Rect bounds;
    if (ObjectBounds(top, &bounds)) ScrollRectIntoView(window, bounds, true);
  }
}

int16_t WriteTextFile(int16_t file) {
  const int16_t code = SaveText(currentObject, file);
  if (code != FILE_OK) ReportWriteError(code);
  return code == FILE_OK;
}
