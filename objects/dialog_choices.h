// The two check boxes the attribute dialogs open with: "Change Current Object" (or
// "Change Group") and "Use For Future Objects", kept as bits of the dialog's result.
#pragma once

#include <cstdint>

#include "editor/status.h"
#include "platform/dialog.h"

enum : int16_t {
  CHOICE_CHANGE_OBJECTS = 1,  // apply to the current object or the group
  CHOICE_CHANGE_FUTURE = 2,   // keep for objects made later
};

// Shows the result's two bits; the first box can only be used when there is an
// object to change, and says "Change Group" in group mode.
inline void ShowChangeChoices(DialogHandle dialog, uint16_t changeControl, uint16_t futureControl,
                              int16_t result, bool group) {
  if (group) SetDialogItemText(dialog, changeControl, MessageText(34));
  EnableDialogItem(dialog, changeControl, (result & CHOICE_CHANGE_OBJECTS) != 0);
  CheckDialogButton(dialog, changeControl, (result & CHOICE_CHANGE_OBJECTS) ? 1 : 0);
  CheckDialogButton(dialog, futureControl, (result & CHOICE_CHANGE_FUTURE) ? 1 : 0);
}

// A click on one of the boxes turns its bit over, unless the box is disabled or
// shows the mixed state.
inline void ToggleChoice(DialogHandle dialog, uint16_t control, int16_t bit, int16_t* result) {
  if (!IsDialogItemEnabled(dialog, control) || IsDialogButtonChecked(dialog, control) == 2) return;
  *result ^= bit;
  CheckDialogButton(dialog, control, (*result & bit) ? 1 : 0);
}
