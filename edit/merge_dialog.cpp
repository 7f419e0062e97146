// Set Merge Attributes: the two merge options the diagram carries, Merge Text and
// Merge Connector Text, shown and changed in their dialog.
#include "edit/edit.h"
#include "files/format_settings.h"
#include "platform/dialog.h"

namespace {

// Changes are held in the check boxes alone until the user confirms. The dialog procedure fills
// the boxes from documentSettings on opening, and its OK branch is the one place that writes them
// back. MergeCommand reads both flags when it next runs.
enum : uint16_t {
  kOk = 1,
  kCancel = 2,
  kReset = 3,
  kMergeText = 4,
  kMergeConnectorText = 5,
};

const DialogTemplate kMergeAttributesDialog = {
    "Merge Attributes",
    {40, 40, 176, 96},
    0,
    {
        {kMergeText, DITEM_THREE_STATE, "Merge Text", {10, 8, 120, 18}, 0},
        {kMergeConnectorText, DITEM_THREE_STATE, "Merge Connector Text", {10, 20, 120, 30}, 0},
        {kOk, DITEM_DEFAULT_PUSH_BUTTON, "OK", {8, 36, 46, 50}, 0},
        {kReset, DITEM_PUSH_BUTTON, "Reset", {50, 36, 88, 50}, 0},
        {kCancel, DITEM_PUSH_BUTTON, "Cancel", {92, 36, 130, 50}, 0},
    },
};

// Any nonzero state becomes 0 and 0 becomes 1, so a click sets these three-state boxes only to on
// or off.
void Toggle(DialogHandle dialog, uint16_t control) {
  CheckDialogButton(dialog, control, IsDialogButtonChecked(dialog, control) ? 0 : 1);
}

// Returns 0 for messages it leaves alone, 1 for the opening message and every command, even an
// unlisted one.
int16_t MergeAttributesProc(DialogHandle dialog, uint16_t message, uint16_t wParam, int32_t) {
  if (message == MSG_INIT_DIALOG) {
    CheckDialogButton(dialog, kMergeText, documentSettings.mergeText ? 1 : 0);
    CheckDialogButton(dialog, kMergeConnectorText, documentSettings.mergeConnectorText ? 1 : 0);
    return 1;
  }
  if (message != MSG_COMMAND) return 0;
  switch (wParam) {
    case kMergeText:
    case kMergeConnectorText:
      Toggle(dialog, wParam);
      break;
    // Ticks both boxes whatever was stored; the dialog stays open, so Cancel can still discard
    // this.
    case kReset:
      CheckDialogButton(dialog, kMergeText, 1);
      CheckDialogButton(dialog, kMergeConnectorText, 1);
      break;
    case kOk:
      documentSettings.mergeText = IsDialogButtonChecked(dialog, kMergeText) ? 1 : 0;
      documentSettings.mergeConnectorText =
          IsDialogButtonChecked(dialog, kMergeConnectorText) ? 1 : 0;
      EndDialog(dialog, kOk);
      break;
    case kCancel:
      EndDialog(dialog, kCancel);
      break;
    default:
      break;
  }
  return 1;
}

}  // namespace

void MergeAttributesDialog() {
  // The result can be ignored because OK has stored the settings before the dialog ends.
  DialogBox(kMergeAttributesDialog, 0, MergeAttributesProc, 0);
}

const DialogTemplate& MergeAttributesTemplate() {
  return kMergeAttributesDialog;
}
