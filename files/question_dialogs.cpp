// The two questions of the File menu: whether unsaved changes are to be saved, and
// whether the design is to be replaced by its last saved version.
#include <cstdint>

#include "editor/state.h"
#include "files/file_internal.h"
#include "platform/dialog.h"
#include "resources/commands.h"

namespace {

// Dialog units: x in quarters of the average character width, y in eighths of the
// character height.
const DialogTemplate kNotSavedDialog = {
    "Warning! - File Not Saved",
    {60, 50, 236, 106},
    0,
    {
        {10, DITEM_STATIC_CENTER, "Do you want to save your changes?", {8, 10, 168, 20}, 0},
        {1, DITEM_DEFAULT_PUSH_BUTTON, "Yes", {12, 32, 56, 46}, 0},
        {3, DITEM_PUSH_BUTTON, "No", {66, 32, 110, 46}, 0},
        {2, DITEM_PUSH_BUTTON, "Cancel", {120, 32, 164, 46}, 0},
    },
};

const DialogTemplate kChangedDialog = {
    "Warning! - File Has Changed",
    {60, 50, 268, 114},
    0,
    {
        {10,
         DITEM_STATIC_CENTER,
         "Replace current design with last saved version?",
         {8, 10, 200, 28},
         0},
        {1, DITEM_DEFAULT_PUSH_BUTTON, "Yes", {40, 40, 90, 54}, 0},
        {2, DITEM_PUSH_BUTTON, "Cancel", {118, 40, 168, 54}, 0},
    },
};

}  // namespace

// The focus starts on button 1; each of the buttons 1 to 3 ends the dialog with its
// own number (Escape and the close box send 2).
int16_t THREEWAYDIALOGPROC(DialogHandle dialog, uint16_t message, uint16_t wParam, int32_t) {
  if (message == MSG_INIT_DIALOG) {
    SetDialogFocus(dialog, 1);
    return 0;
  }
  if (message == MSG_COMMAND && wParam >= 1 && wParam <= 3) {
    EndDialog(dialog, static_cast<int16_t>(wParam));
    return 1;
  }
  return 0;
}

const DialogTemplate& QuestionDialogTemplate(int16_t dialog) {
  return dialog == DLG_REVERT ? kChangedDialog : kNotSavedDialog;
}

int16_t RunQuestionDialog(int16_t dialog) {
  int16_t answer = DialogBox(QuestionDialogTemplate(dialog), frameWindow, THREEWAYDIALOGPROC, 0);
  return answer >= 1 && answer <= 3 ? answer : 2;
}
