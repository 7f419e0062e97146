// The Regular Polygon Attributes dialog (sides and whether a vertex lies above the
// centre) and the Wedge Angles dialog, which changes nothing.
#include <cstdint>

#include "edit/edit.h"
#include "editor/state.h"
#include "editor/status.h"
#include "objects/objects.h"
#include "platform/dialog.h"

namespace {

// The side buttons must stay consecutive because the count is computed from the id, and kOther
// must follow them directly so that one radio range, kSidesFirst to kOther, covers all seven
// buttons. kOk, kCancel and kReset serve the Wedge Angles dialog as well.
enum : uint16_t {
  kOk = 1,
  kCancel = 2,
  kReset = 3,
  kSidesFirst = 6,  // 6..11: 3 to 8 sides
  kSidesLast = 11,
  kOther = 12,
  kOtherSides = 13,
  kAboveYes = 17,
  kAboveNo = 18,
};

// The limits apply both to a typed count and to the stored one when the dialog opens.
constexpr int16_t kFewestSides = 3;
constexpr int16_t kMostSides = 60;
// The largest count with a button of its own: 3 + (11 - 6) = 8. Larger ones go through Other.
constexpr int16_t kMostButtonSides = kFewestSides + (kSidesLast - kSidesFirst);

// Dialog units: x in quarters of the average character width, y in eighths of the
// character height.
const DialogTemplate kPolygonDialog = {
    "Regular Polygon Attrubutes",
    {30, 30, 236, 134},
    0,
    {
        {4, DITEM_GROUP_BOX, "Number of Sides", {4, 4, 124, 74}, 0},
        {kSidesFirst, DITEM_RADIO_BUTTON, "3", {12, 16, 40, 26}, 0},
        {kSidesFirst + 1, DITEM_RADIO_BUTTON, "4", {48, 16, 76, 26}, 0},
        {kSidesFirst + 2, DITEM_RADIO_BUTTON, "5", {84, 16, 112, 26}, 0},
        {kSidesFirst + 3, DITEM_RADIO_BUTTON, "6", {12, 30, 40, 40}, 0},
        {kSidesFirst + 4, DITEM_RADIO_BUTTON, "7", {48, 30, 76, 40}, 0},
        {kSidesFirst + 5, DITEM_RADIO_BUTTON, "8", {84, 30, 112, 40}, 0},
        {kOther, DITEM_RADIO_BUTTON, "Other", {12, 48, 52, 58}, 0},
        {kOtherSides, DITEM_EDIT, nullptr, {56, 46, 96, 58}, DITEM_DISABLED},
        {5, DITEM_STATIC_LEFT, "Above Center?", {134, 8, 200, 18}, 0},
        {kAboveYes, DITEM_RADIO_BUTTON, "Yes", {138, 22, 190, 32}, 0},
        {kAboveNo, DITEM_RADIO_BUTTON, "No", {138, 34, 190, 44}, 0},
        {kOk, DITEM_DEFAULT_PUSH_BUTTON, "OK", {12, 82, 60, 96}, 0},
        {kReset, DITEM_PUSH_BUTTON, "Reset", {80, 82, 128, 96}, 0},
        {kCancel, DITEM_PUSH_BUTTON, "Cancel", {148, 82, 196, 96}, 0},
    },
};

// Empties and disables the number field, so no leftover count shows beside a chosen button.
void ChooseSidesButton(DialogHandle dialog, uint16_t control) {
  CheckRadioButton(dialog, kSidesFirst, kOther, control);
  SetDialogItemText(dialog, kOtherSides, "");
  EnableDialogItem(dialog, kOtherSides, false);
}

// The field is enabled before it gets the focus, since a disabled field cannot take typing.
void ChooseOther(DialogHandle dialog) {
  CheckRadioButton(dialog, kSidesFirst, kOther, kOther);
  EnableDialogItem(dialog, kOtherSides, true);
  SetDialogFocus(dialog, kOtherSides);
}

// Changes the display only. Expects at least kFewestSides, because a smaller count would give an
// id below the first button; PolygonProc corrects the stored value before calling.
void ShowSettings(DialogHandle dialog, int16_t sides, bool above) {
  if (sides <= kMostButtonSides) {
    // For 5 sides this is 6 + (5 - 3) = 8, the id of the button labelled 5.
    ChooseSidesButton(dialog, static_cast<uint16_t>(kSidesFirst + (sides - kFewestSides)));
  } else {
    ChooseOther(dialog);
    SetDialogItemInt(dialog, kOtherSides, sides, true);
  }
  CheckRadioButton(dialog, kAboveYes, kAboveNo, above ? kAboveYes : kAboveNo);
}

// Stores what the dialog shows; false (after the message) for a side count that
// cannot be.
bool StoreSettings(DialogHandle dialog) {
  int16_t sides = 0;
  if (IsDialogButtonChecked(dialog, kOther)) {
    bool translated = false;
    // Kept in 32 bits until the range is checked: 65541 fits the five-character field and would
    // narrow to 5, passing as a valid count.
    int32_t typed = GetDialogItemInt(dialog, kOtherSides, &translated, true);
    if (typed < kFewestSides || typed > kMostSides) {
      // Leaves before any setting is written, so the old ones stay whole and the dialog remains
      // open for another try.
      ShowAlert(245);
      return false;
    }
    sides = static_cast<int16_t>(typed);
  } else {
    for (uint16_t id = kSidesFirst; id <= kSidesLast; ++id) {
      // The reverse of the mapping in ShowSettings: id 9 gives 3 + 9 - 6 = 6 sides.
      if (IsDialogButtonChecked(dialog, id))
        sides = static_cast<int16_t>(kFewestSides + id - kSidesFirst);
    }
  }
  int16_t above = IsDialogButtonChecked(dialog, kAboveYes) ? 1 : 0;
  // Must come before the assignments below, which would make the comparison always equal. These
  // settings are kept with the diagram, so a difference marks it changed; OK without a difference
  // leaves the mark as it was.
  if (sides != regularPolygonSides || above != regularPolygonVertexAbove) DiagramChanged = true;
  regularPolygonSides = sides;
  regularPolygonVertexAbove = above;
  return true;
}

// Returns 1 for a message it handled and 0 otherwise. Clicks only move marks and the field's
// state; the settings are written by StoreSettings on OK, so Cancel has nothing to undo.
int16_t PolygonProc(DialogHandle dialog, uint16_t message, uint16_t wParam, int32_t) {
  if (message == MSG_INIT_DIALOG) {
    LimitDialogItemText(dialog, kOtherSides, 5);
    // A count from a damaged file outside 3..60 shows as the start value.
    int16_t sides = regularPolygonSides;
    // Corrects the local copy only. The stored count stays as it is until OK, which then sees a
    // difference and marks the diagram changed.
    if (sides < kFewestSides || sides > kMostSides) sides = kFewestSides;
    ShowSettings(dialog, sides, regularPolygonVertexAbove != 0);
    return 1;
  }
  if (message != MSG_COMMAND) return 0;
  // The six side buttons share one action, so their range is handled ahead of the switch.
  if (wParam >= kSidesFirst && wParam <= kSidesLast) {
    ChooseSidesButton(dialog, wParam);
    return 1;
  }
  switch (wParam) {
    case kOther:
      ChooseOther(dialog);
      return 1;
    case kAboveYes:
    case kAboveNo:
      CheckRadioButton(dialog, kAboveYes, kAboveNo, wParam);
      return 1;
    case kOk:
      if (StoreSettings(dialog)) EndDialog(dialog, 1);
      return 1;
    case kCancel:
      EndDialog(dialog, 0);
      return 1;
    case kReset:
      // Shows a triangle with a vertex above the centre but stores nothing: OK is still needed to
      // keep it, and Cancel drops it.
      ShowSettings(dialog, kFewestSides, true);
      return 1;
    default:
      return 0;
  }
}

// --- Wedge Angles ---------------------------------------------------------------------
enum : uint16_t {
  // Some of these numbers also occur in the polygon dialog with other meanings. Each procedure
  // serves one dialog, so they do not clash.
  kWedgeChangeCurrent = 4,
  kWedgeFuture = 5,
  kStartAngle = 8,
  kEndAngle = 9,
  kWedgeGroupDomain = 10,
};

// The Group Domain button starts disabled; WedgeProc enables it when the dialog opens in group
// mode.
const DialogTemplate kWedgeDialog = {
    "Wedge Angles",
    {30, 30, 294, 124},
    0,
    {
        {kWedgeChangeCurrent, DITEM_AUTO_CHECK_BOX, "Change Current Object", {8, 6, 126, 16}, 0},
        {kWedgeFuture, DITEM_AUTO_CHECK_BOX, "Use For Future Objects", {134, 6, 258, 16}, 0},
        {6, DITEM_STATIC_LEFT, "Start Angle", {8, 26, 60, 36}, 0},
        {kStartAngle, DITEM_EDIT, nullptr, {64, 24, 104, 36}, 0},
        {7, DITEM_STATIC_LEFT, "End Angle", {8, 44, 60, 54}, 0},
        {kEndAngle, DITEM_EDIT, nullptr, {64, 42, 104, 54}, 0},
        {11, DITEM_STATIC_LEFT, "Group Domain", {134, 26, 220, 36}, 0},
        {kWedgeGroupDomain, DITEM_PUSH_BUTTON, "Set", {134, 40, 180, 54}, DITEM_DISABLED},
        {kOk, DITEM_DEFAULT_PUSH_BUTTON, "OK", {20, 70, 70, 84}, 0},
        {kReset, DITEM_PUSH_BUTTON, "Reset", {106, 70, 156, 84}, 0},
        {kCancel, DITEM_PUSH_BUTTON, "Cancel", {192, 70, 242, 84}, 0},
    },
};

// The fields show the current angles; nothing in the dialog changes them.
void ShowAngles(DialogHandle dialog) {
  SetDialogItemInt(dialog, kStartAngle, wedgeStartAngle, true);
  SetDialogItemInt(dialog, kEndAngle, wedgeEndAngle, true);
}

// OK and Cancel differ only in the result they pass to EndDialog; no branch reads the angle fields
// back.
int16_t WedgeProc(DialogHandle dialog, uint16_t message, uint16_t wParam, int32_t) {
  if (message == MSG_INIT_DIALOG) {
    // With a current object or in group mode, "Change Current Object" starts checked and "Use For
    // Future Objects" clear. With neither, the first is disabled and the second checked.
    bool target = currentObject != 0 || groupMode;
    CheckDialogButton(dialog, kWedgeChangeCurrent, target ? 1 : 0);
    EnableDialogItem(dialog, kWedgeChangeCurrent, target);
    CheckDialogButton(dialog, kWedgeFuture, target ? 0 : 1);
    EnableDialogItem(dialog, kWedgeGroupDomain, groupMode);
    ShowAngles(dialog);
    return 1;
  }
  if (message != MSG_COMMAND) return 0;
  switch (wParam) {
    case kOk:
    case kCancel:
      EndDialog(dialog, wParam == kOk ? 1 : 0);
      return 1;
    case kReset:
      // Puts the current angles back over anything typed; these are not the start values.
      ShowAngles(dialog);
      return 1;
    case kWedgeGroupDomain:
      // Reached through the button enabled only in group mode. The wedge dialog is not ended here,
      // so it is still open afterwards.
      GroupDomainDialog();
      return 1;
    default:
      return 0;
  }
}

}  // namespace

// The last two pointers refer to constants private to this file; this list is how code elsewhere
// reaches them.
std::vector<const DialogTemplate*> ObjectDialogTemplates() {
  return {&NodeAttributesTemplate(), &ConnectorAttributesTemplate(), &kPolygonDialog,
          &kWedgeDialog};
}

// The dialog's result can be ignored because StoreSettings has already written the settings before
// the dialog ends with 1.
void RegularPolygonCommand() {
  DialogBox(kPolygonDialog, 0, PolygonProc, 0);
}

// The result is dropped, as neither way of closing the dialog leaves anything to apply.
void WedgeAnglesCommand() {
  DialogBox(kWedgeDialog, 0, WedgeProc, 0);
}
