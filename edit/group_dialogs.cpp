// The group's dialogs: Group Spread, Group Domain, Clear Domain and Adjust Group.
// Each keeps what the user chose in its own controls and reads them on OK.
#include "edit/edit.h"
#include "platform/dialog.h"

namespace {

// These three ids are shared by the dialogs below. Each dialog numbers its own controls from 4, so
// the same number can mean different controls in different dialogs, but 1 to 3 must stay free.
enum : uint16_t {
  kOk = 1,
  kCancel = 2,
  kReset = 3,
};

// The mark tells OK with nothing checked (0x4000) from Cancel (0). It is the highest bit that
// keeps an int16_t positive, and the choice bits must not overlap it.
constexpr int16_t kChosen = 0x4000;  // an OK result, with the choices in the low bits

// --- Group Spread -----------------------------------------------------------------
enum : uint16_t {
  kHorizontally = 5,
  kVertically = 6,
};

const DialogTemplate kSpreadDialog = {
    "Group Spread",
    {40, 40, 168, 110},
    0,
    {
        {4, DITEM_STATIC_LEFT, "Spread Group Members:", {8, 6, 120, 16}, 0},
        {kHorizontally, DITEM_AUTO_CHECK_BOX, "Horizontally", {14, 20, 100, 30}, 0},
        {kVertically, DITEM_AUTO_CHECK_BOX, "Vertically", {14, 32, 100, 42}, 0},
        {kOk, DITEM_DEFAULT_PUSH_BUTTON, "OK", {10, 50, 56, 64}, 0},
        {kCancel, DITEM_PUSH_BUTTON, "Cancel", {68, 50, 114, 64}, 0},
    },
};

// The check boxes are automatic and change by themselves, so their commands need no case here;
// their state is read only on OK.
int16_t SpreadProc(DialogHandle dialog, uint16_t message, uint16_t wParam, int32_t) {
  if (message == MSG_INIT_DIALOG) return 1;
  if (message != MSG_COMMAND) return 0;
  if (wParam == kOk) {
    int16_t axes = kChosen;
    if (IsDialogButtonChecked(dialog, kHorizontally)) axes |= SPREAD_HORIZONTALLY;
    if (IsDialogButtonChecked(dialog, kVertically)) axes |= SPREAD_VERTICALLY;
    EndDialog(dialog, axes);
  } else if (wParam == kCancel) {
    EndDialog(dialog, 0);
  }
  return 1;
}

// --- Group Domain and Clear Domain ------------------------------------------------
// Both show the same four kinds in the same controls.
enum : uint16_t {
  kNodes = 4,
  kNodeRegions = 5,
  kConnectors = 6,
  kConnectorRegions = 7,
};

struct DomainBox {
  uint16_t control;
  int16_t bit;
};
// ShowDomain and CheckedDomain both run over this table. A new kind needs a row here, an item in
// DomainItems and a case in both dialog procedures.
constexpr DomainBox kDomainBoxes[] = {
    {kNodes, DOMAIN_NODES},
    {kNodeRegions, DOMAIN_NODE_REGIONS},
    {kConnectors, DOMAIN_CONNECTORS},
    {kConnectorRegions, DOMAIN_CONNECTOR_REGIONS},
};

// Two columns of boxes with a row of buttons below, all placed from top. With top = 6 the boxes
// stand at 6 and 18 and the buttons at 36 to 50, within the dialogs' height of 58. The boxes are
// not automatic: the procedures must toggle them.
std::vector<DialogItemTemplate> DomainItems(int top) {
  std::vector<DialogItemTemplate> items;
  AddDialogItem(&items, kNodes, DITEM_CHECK_BOX, "Nodes", 10, top, 80, top + 10);
  AddDialogItem(&items, kNodeRegions, DITEM_CHECK_BOX, "Node Regions", 10, top + 12, 80, top + 22);
  AddDialogItem(&items, kConnectors, DITEM_CHECK_BOX, "Connectors", 90, top, 180, top + 10);
  AddDialogItem(&items, kConnectorRegions, DITEM_CHECK_BOX, "Connector Regions", 90, top + 12, 180,
                top + 22);
  AddDialogItem(&items, kOk, DITEM_DEFAULT_PUSH_BUTTON, "OK", 10, top + 30, 56, top + 44);
  AddDialogItem(&items, kReset, DITEM_PUSH_BUTTON, "Reset", 70, top + 30, 116, top + 44);
  AddDialogItem(&items, kCancel, DITEM_PUSH_BUTTON, "Cancel", 130, top + 30, 176, top + 44);
  return items;
}

// Built on the first call and kept, so that EditDialogTemplates can hand out its address.
const DialogTemplate& DomainDialog() {
  static const DialogTemplate dialog = {"Group Domain", {40, 40, 228, 98}, 0, DomainItems(6)};
  return dialog;
}

const DialogTemplate& ClearDomainDialogTemplate() {
  static const DialogTemplate dialog = {"Clear Domain", {40, 40, 228, 98}, 0, DomainItems(6)};
  return dialog;
}

// Sets each box either way, so a check left from before is removed when its bit is missing from
// flags.
void ShowDomain(DialogHandle dialog, int16_t flags) {
  for (const DomainBox& box : kDomainBoxes)
    CheckDialogButton(dialog, box.control, (flags & box.bit) ? 1 : 0);
}

int16_t CheckedDomain(DialogHandle dialog) {
  int16_t flags = 0;
  for (const DomainBox& box : kDomainBoxes)
    if (IsDialogButtonChecked(dialog, box.control)) flags |= box.bit;
  return flags;
}

void Toggle(DialogHandle dialog, uint16_t control) {
  CheckDialogButton(dialog, control, IsDialogButtonChecked(dialog, control) ? 0 : 1);
}

// Toggles and Reset change only the controls. The stored domain changes on OK alone, so Cancel has
// nothing to restore.
int16_t DomainProc(DialogHandle dialog, uint16_t message, uint16_t wParam, int32_t) {
  if (message == MSG_INIT_DIALOG) {
    ShowDomain(dialog, GroupDomain());
    return 1;
  }
  if (message != MSG_COMMAND) return 0;
  switch (wParam) {
    case kNodes:
    case kNodeRegions:
    case kConnectors:
    case kConnectorRegions:
      Toggle(dialog, wParam);
      break;
    case kReset:
      ShowDomain(dialog, DOMAIN_NODES);
      break;
    // The mask gives the low four bits to the boxes: a stored 0x35 keeps 0x30 and takes its last
    // digit from what is checked.
    case kOk:
      // The bits the dialog does not show stay as they were.
      SetGroupDomain(static_cast<int16_t>((GroupDomain() & ~0xF) | CheckedDomain(dialog)));
      EndDialog(dialog, 1);
      break;
    case kCancel:
      EndDialog(dialog, 0);
      break;
    default:
      break;
  }
  return 1;
}

// Removing nodes removes everything on them, and removing connectors their
// regions: a kind that goes anyway cannot be chosen besides.
void ChooseForClear(DialogHandle dialog, uint16_t control) {
  // Toggled first, so that the state read next is the new one.
  Toggle(dialog, control);
  const bool on = IsDialogButtonChecked(dialog, control) != 0;
  if (control == kNodes) {
    for (uint16_t other : {kNodeRegions, kConnectors, kConnectorRegions}) {
      // The other boxes are unchecked as well as disabled, because CheckedDomain also counts a
      // disabled box that is checked. When Nodes is switched off again they are enabled but stay
      // empty. Connector Regions can be enabled without a look at Connectors, which is empty by
      // then.
      if (on) CheckDialogButton(dialog, other, 0);
      EnableDialogItem(dialog, other, !on);
    }
  } else if (control == kConnectors) {
    if (on) CheckDialogButton(dialog, kConnectorRegions, 0);
    EnableDialogItem(dialog, kConnectorRegions, !on);
  }
}

// The result is the bare flags without kChosen, so OK with nothing checked ends with 0, just as
// Cancel does.
int16_t ClearDomainProc(DialogHandle dialog, uint16_t message, uint16_t wParam, int32_t) {
  if (message == MSG_INIT_DIALOG) return 1;
  if (message != MSG_COMMAND) return 0;
  switch (wParam) {
    case kNodes:
    case kNodeRegions:
    case kConnectors:
    case kConnectorRegions:
      ChooseForClear(dialog, wParam);
      break;
    case kReset:
      // Reset must enable the boxes too, since an earlier choice of Nodes or Connectors may have
      // disabled some.
      for (const DomainBox& box : kDomainBoxes) {
        CheckDialogButton(dialog, box.control, 0);
        EnableDialogItem(dialog, box.control, true);
      }
      break;
    case kOk:
      EndDialog(dialog, CheckedDomain(dialog));
      break;
    case kCancel:
      EndDialog(dialog, 0);
      break;
    default:
      break;
  }
  return 1;
}

// --- Adjust Group -------------------------------------------------------------------
enum : uint16_t {
  kHeight = 5,
  kWidth = 6,
  kSetDomain = 8,
};

const DialogTemplate kAdjustDialog = {
    "Adjust Group",
    {40, 40, 236, 96},
    0,
    {
        {4, DITEM_STATIC_LEFT, "Adjust which dimensions of group members:", {8, 6, 190, 16}, 0},
        {kWidth, DITEM_AUTO_CHECK_BOX, "Width", {14, 20, 70, 30}, 0},
        {kHeight, DITEM_AUTO_CHECK_BOX, "Height", {80, 20, 136, 30}, 0},
        {kSetDomain, DITEM_PUSH_BUTTON, "Set Group Domain", {110, 34, 186, 48}, 0},
        {kOk, DITEM_DEFAULT_PUSH_BUTTON, "OK", {8, 34, 48, 48}, 0},
        {kCancel, DITEM_PUSH_BUTTON, "Cancel", {56, 34, 96, 48}, 0},
    },
};

int16_t AdjustProc(DialogHandle dialog, uint16_t message, uint16_t wParam, int32_t) {
  if (message == MSG_INIT_DIALOG) {
    CheckDialogButton(dialog, kWidth, 1);
    CheckDialogButton(dialog, kHeight, 1);
    return 1;
  }
  if (message != MSG_COMMAND) return 0;
  if (wParam == kSetDomain) {
    // The domain dialog opens on top of this one and stores its choice on its own OK. That choice
    // stays even if Adjust Group is then cancelled, and AdjustGroup reads the domain only after
    // this dialog has closed.
    GroupDomainDialog();
  } else if (wParam == kOk) {
    int16_t sides = kChosen;
    if (IsDialogButtonChecked(dialog, kWidth)) sides |= ADJUST_WIDTH;
    if (IsDialogButtonChecked(dialog, kHeight)) sides |= ADJUST_HEIGHT;
    EndDialog(dialog, sides);
  } else if (wParam == kCancel) {
    EndDialog(dialog, 0);
  }
  return 1;
}

// The low bits of an OK result, or -1 for Cancel (or a dialog that could not show).
int16_t Choices(int16_t result) {
  // 0x4000 gives 0, an OK without choices, while 0 and negative results give -1.
  return result > 0 && (result & kChosen) ? static_cast<int16_t>(result & ~kChosen) : -1;
}

}  // namespace

// SpreadCommand stops at 0 as well as at -1, so OK with neither axis does nothing.
int16_t SpreadDialog() {
  return Choices(DialogBox(kSpreadDialog, 0, SpreadProc, 0));
}

// Returns 1 after OK, when the new domain is already stored, and otherwise 0.
int16_t GroupDomainDialog() {
  return DialogBox(DomainDialog(), 0, DomainProc, 0) > 0;
}

// A negative result becomes 0, so the caller never takes it for a set of flags.
int16_t ClearDomainDialog() {
  const int16_t flags = DialogBox(ClearDomainDialogTemplate(), 0, ClearDomainProc, 0);
  return flags > 0 ? flags : 0;
}

// AdjustGroup stops only at a negative value: with 0 it goes on, and each member is given its own
// width and height.
int16_t AdjustGroupDialog() {
  return Choices(DialogBox(kAdjustDialog, 0, AdjustProc, 0));
}

std::vector<const DialogTemplate*> EditDialogTemplates() {
  return {&kSpreadDialog, &DomainDialog(), &ClearDomainDialogTemplate(), &kAdjustDialog};
}
