// The Subpage Options dialog: how Coarsen places the detail on the subpage and shapes
// its border, and whether Attach asks for the objects its port nodes stand for.
#include "files/settings_records.h"
#include "pages/hierarchy.h"
#include "pages/pages_internal.h"
#include "platform/dialog.h"

namespace {

// Runs a dialog over two shared settings, pageDefaults.subpageOptions and useAttachGrammar. Show
// copies values into the controls, when the dialog opens and again for Reset; the settings change
// only on OK, which reads the controls back. Each option that is a bit in subpageOptions appears
// as a pair of radio buttons with neighbouring ids, the clear state first, and the grammar flag as
// a check box. The template is built once and handed out by reference.
enum : uint16_t {
  kOk = 1,
  kCancel = 2,
  kReset = 666,
  kDistanceOff = 25,
  kDistanceOn = 26,
  kProportionsOff = 27,
  kProportionsOn = 28,
  kShapeOff = 29,
  kShapeOn = 30,
  kGrammar = 50,
};

// Only this bit is set, so Reset shows Unchanged, Page and Box.
constexpr int32_t kStartOptions = SUBOPT_PAGE_PROPORTIONS;

DialogTemplate MakeTemplate() {
  DialogTemplate t = {"Subpage Options", {40, 30, 230, 180}, 0, {}};
  auto add = [&](uint16_t control, DialogItemKind kind, const char* text, int16_t l, int16_t tp,
                 int16_t r, int16_t b, uint32_t style = 0) {
    t.items.push_back({control, kind, text, {l, tp, r, b}, style});
  };
  add(10, DITEM_STATIC_LEFT, "Distance from Center of Subpage:", 6, 4, 180, 14);
  // DITEM_GROUP on the first button of each pair starts a new group, so choosing one button clears
  // its partner and not the buttons of another pair.
  add(kDistanceOff, DITEM_AUTO_RADIO_BUTTON, "Unchanged", 12, 16, 90, 28, DITEM_GROUP);
  add(kDistanceOn, DITEM_AUTO_RADIO_BUTTON, "Scaled", 96, 16, 180, 28);
  add(11, DITEM_STATIC_LEFT, "Proportions of Subpage Border:", 6, 34, 180, 44);
  add(kProportionsOff, DITEM_AUTO_RADIO_BUTTON, "Node", 12, 46, 90, 58, DITEM_GROUP);
  add(kProportionsOn, DITEM_AUTO_RADIO_BUTTON, "Page", 96, 46, 180, 58);
  add(12, DITEM_STATIC_LEFT, "Shape of Subpage Border:", 6, 64, 180, 74);
  add(kShapeOff, DITEM_AUTO_RADIO_BUTTON, "Box", 12, 76, 90, 88, DITEM_GROUP);
  add(kShapeOn, DITEM_AUTO_RADIO_BUTTON, "Node", 96, 76, 180, 88);
  add(kGrammar, DITEM_AUTO_CHECK_BOX, "Use Attach Grammar", 6, 96, 180, 108);
  add(kOk, DITEM_DEFAULT_PUSH_BUTTON, "OK", 6, 120, 60, 134);
  add(kCancel, DITEM_PUSH_BUTTON, "Cancel", 66, 120, 120, 134);
  add(kReset, DITEM_PUSH_BUTTON, "Reset", 126, 120, 180, 134);
  return t;
}

const DialogTemplate& SubpageOptionsTemplate() {
  static const DialogTemplate t = MakeTemplate();
  return t;
}

void Show(DialogHandle dialog, int32_t options, bool grammar) {
  // CheckRadioButton clears the whole id range before it checks one button, so the two ids of a
  // pair must stay next to each other.
  CheckRadioButton(dialog, kDistanceOff, kDistanceOn,
                   options & SUBOPT_SCALE_DISTANCES ? kDistanceOn : kDistanceOff);
  CheckRadioButton(dialog, kProportionsOff, kProportionsOn,
                   options & SUBOPT_PAGE_PROPORTIONS ? kProportionsOn : kProportionsOff);
  CheckRadioButton(dialog, kShapeOff, kShapeOn, options & SUBOPT_NODE_SHAPE ? kShapeOn : kShapeOff);
  CheckDialogButton(dialog, kGrammar, grammar ? 1 : 0);
}

int16_t SubpageOptionsProc(DialogHandle dialog, uint16_t message, uint16_t wParam, int32_t) {
  if (message == MSG_INIT_DIALOG) {
    Show(dialog, pageDefaults.subpageOptions, useAttachGrammar);
    return 1;
  }
  if (message != MSG_COMMAND) return 0;
  switch (wParam) {
    case kOk: {
      // Built from zero, not from the stored value, so a bit with no control here is lost on OK.
      // Scaled, Page and Box give SUBOPT_SCALE_DISTANCES | SUBOPT_PAGE_PROPORTIONS.
      int32_t options = 0;
      if (IsDialogButtonChecked(dialog, kDistanceOn)) options |= SUBOPT_SCALE_DISTANCES;
      if (IsDialogButtonChecked(dialog, kProportionsOn)) options |= SUBOPT_PAGE_PROPORTIONS;
      if (IsDialogButtonChecked(dialog, kShapeOn)) options |= SUBOPT_NODE_SHAPE;
      pageDefaults.subpageOptions = options;
      useAttachGrammar = IsDialogButtonChecked(dialog, kGrammar);
      EndDialog(dialog, 1);
      return 1;
    }
    case kCancel:
      EndDialog(dialog, 2);
      return 1;
    case kReset:
      // Changes the controls alone and leaves the dialog open; Cancel after Reset still keeps the
      // old settings.
      Show(dialog, kStartOptions, false);
      return 1;
    default:
      return 0;
  }
}

}  // namespace

void SubpageOptionsCommand() {
  DialogBox(SubpageOptionsTemplate(), 0, SubpageOptionsProc, 0);
}

const DialogTemplate& SubpageDialogTemplate() {
  return SubpageOptionsTemplate();
}
