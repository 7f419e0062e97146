// Get Info: what the current object is and how it is tied into the diagram, or how
// many members the group has, in a small modal dialog that changes nothing.
#include <cstdio>

#include "edit/edit.h"
#include "editor/state.h"
#include "editor/status.h"
#include "objects/regions.h"
#include "pages/pages.h"
#include "platform/dialog.h"

namespace {

// The field ids from kFirstField to kPageField must stay consecutive: ObjectInfoDialog makes one
// field for each value between them and derives its row from the id.
enum : uint16_t {
  kOk = 1,
  kFirstField = 2,  // the group dialog's only field, the object dialog's kind
  kRegionsField = 3,
  kParentField = 4,
  kChildField = 5,
  kPageSentenceField = 6,
  kPageField = 7,
};

constexpr int16_t kMsgGroup = 262;
constexpr int16_t kMsgRegion = 263;
constexpr int16_t kMsgNode = 264;
constexpr int16_t kMsgConnector = 265;
constexpr int16_t kMsgNoRegions = 4353;
constexpr int16_t kMsgOneRegion = 4354;
// kMsgHas and kMsgRegions are fragments that ShowRegionCount puts before and after a number; none
// and one have whole texts of their own.
constexpr int16_t kMsgHas = 4355;
constexpr int16_t kMsgRegions = 4356;
constexpr int16_t kMsgTextParent = 4357;
constexpr int16_t kMsgNotTextParent = 4358;
constexpr int16_t kMsgTextChild = 4359;
constexpr int16_t kMsgNotTextChild = 4360;
constexpr int16_t kMsgCoarseFor = 4361;
constexpr int16_t kMsgAttachedTo = 4362;
constexpr int16_t kMsgNumberSign = 4363;
// A subpage's name is shown up to this many characters, then its number.
constexpr int16_t kShownNameLength = 19;

// The text field has no text here, because GroupInfoProc fills it in when the dialog opens.
const DialogTemplate kGroupInfoDialog = {
    "Get Info",
    {40, 40, 124, 87},
    0,
    {
        {kFirstField, DITEM_STATIC_CENTER, nullptr, {4, 10, 81, 22}, 0},
        {kOk, DITEM_DEFAULT_PUSH_BUTTON, "OK", {31, 26, 55, 40}, 0},
    },
};

// The template is built on the first call and kept until the program ends, so the reference and
// pointers to it stay valid.
const DialogTemplate& ObjectInfoDialog() {
  static const DialogTemplate dialog = [] {
    DialogTemplate d = {"Get Info", {40, 40, 163, 151}, 0, {}};
    for (uint16_t field = kFirstField; field <= kPageField; ++field) {
      // Rows are 14 units apart and 12 high: field 2 starts at 6, field 7 at 6 + 14 * 5 = 76 and
      // ends at 88, just above the OK button at 92. A further row would run into the button.
      const int top = 6 + 14 * (field - kFirstField);
      AddDialogItem(&d.items, field, DITEM_EDIT, nullptr, 8, top, 114, top + 12);
    }
    AddDialogItem(&d.items, kOk, DITEM_DEFAULT_PUSH_BUTTON, "OK", 48, 92, 72, 106);
    return d;
  }();
  return dialog;
}

// The dialogs end by OK alone: Cancel (Escape) leaves them open.
int16_t CloseOnOk(DialogHandle dialog, uint16_t message, uint16_t wParam) {
  if (message != MSG_COMMAND) return 0;
  if (wParam == kOk) EndDialog(dialog, kOk);
  return 1;
}

int16_t GroupInfoProc(DialogHandle dialog, uint16_t message, uint16_t wParam, int32_t) {
  if (message == MSG_INIT_DIALOG) {
    char text[64];
    // The message text itself is the format, so it must hold one conversion that takes an int. A
    // longer result is cut to 63 characters.
    std::snprintf(text, sizeof text, MessageText(kMsgGroup), static_cast<int>(GroupMemberCount()));
    SetDialogItemText(dialog, kFirstField, text);
    SetDialogFocus(dialog, kOk);
    return 0;
  }
  return CloseOnOk(dialog, message, wParam);
}

// Returns 0 for a kind without a text; ObjectInfoProc then leaves the first field empty.
int16_t KindMessage(int32_t kind) {
  switch (kind) {
    case KIND_NODE:
      return kMsgNode;
    case KIND_CONNECTOR:
      return kMsgConnector;
    case KIND_REGION:
      return kMsgRegion;
    default:
      return 0;
  }
}

// Fields 6 and 7, one sentence about the page a node refines.
void ShowSubpage(DialogHandle dialog, BlockNum node, BlockNum subpage) {
  char name[kShownNameLength + 1];
  PageName(subpage, name, sizeof name);
  char number[32];
  std::snprintf(number, sizeof number, "   %s %d", MessageText(kMsgNumberSign),
                static_cast<int>(GetBlockField(subpage, SEL_PAGE_NUMBER)));
  // The two buffer sizes together (20 + 32) hold both parts and the terminator, so the joining
  // cuts nothing: at most 19 + 31 characters are written.
  char page[sizeof name + sizeof number];
  std::snprintf(page, sizeof page, "%s%s", name, number);
  SetDialogItemText(dialog, kPageField, page);
  const bool attached = GetBlockField(node, SEL_ATTACHMENT) != 0;
  SetDialogItemText(dialog, kPageSentenceField,
                    MessageText(attached ? kMsgAttachedTo : kMsgCoarseFor));
}

// Zero and one take a single message. For 5, the text is kMsgHas, "5" and kMsgRegions, with a
// space between them.
void ShowRegionCount(DialogHandle dialog, int32_t n) {
  if (n == 0 || n == 1) {
    SetDialogItemText(dialog, kRegionsField, MessageText(n == 0 ? kMsgNoRegions : kMsgOneRegion));
    return;
  }
  // The message texts share one buffer: each is taken before the next is read.
  char has[32];
  std::snprintf(has, sizeof has, "%s", MessageText(kMsgHas));
  char text[64];
  std::snprintf(text, sizeof text, "%s %ld %s", has, static_cast<long>(n),
                MessageText(kMsgRegions));
  SetDialogItemText(dialog, kRegionsField, text);
}

// The object comes as the dialog's parameter.
int16_t ObjectInfoProc(DialogHandle dialog, uint16_t message, uint16_t wParam, int32_t param) {
  // The fields are filled once, at the start; every later message goes to CloseOnOk.
  if (message != MSG_INIT_DIALOG) return CloseOnOk(dialog, message, wParam);
  const BlockNum object = static_cast<BlockNum>(param);
  const int32_t kind = GetBlockField(object, SEL_KIND);
  if (const int16_t text = KindMessage(kind))
    SetDialogItemText(dialog, kFirstField, MessageText(text));
  if (kind == KIND_NODE) {
    // The subpage is a block number read from the node, so it must prove to be a valid page before
    // its name is read. Otherwise fields 6 and 7 stay empty.
    const BlockNum subpage = GetBlockField(object, SEL_SUBPAGE);
    if (subpage > BLOCK_ROOT && IsValidBlock(subpage) &&
        GetBlockField(subpage, SEL_KIND) == KIND_PAGE)
      ShowSubpage(dialog, object, subpage);
  }
  ShowRegionCount(dialog, RegionCount(object));
  // The two text flags are shown for every kind of object, not for nodes alone.
  const int32_t flags = GetBlockField(object, SEL_FLAGS);
  SetDialogItemText(dialog, kParentField,
                    MessageText((flags & FLAG_TEXT_PARENT) ? kMsgTextParent : kMsgNotTextParent));
  SetDialogItemText(dialog, kChildField,
                    MessageText((flags & FLAG_TEXT_CHILD) ? kMsgTextChild : kMsgNotTextChild));
  SetDialogFocus(dialog, kOk);
  return 0;
}

}  // namespace

// Group mode comes first: the object is then ignored and may be 0. Outside group mode, 0 opens no
// dialog.
void GetInfoCommand(BlockNum object) {
  if (groupMode) {
    DialogBox(kGroupInfoDialog, 0, GroupInfoProc, 0);
    return;
  }
  if (!object) return;
  DialogBox(ObjectInfoDialog(), 0, ObjectInfoProc, object);
}

// Both templates outlive the call, so the caller may keep the pointers but must not delete them.
std::vector<const DialogTemplate*> GetInfoDialogTemplates() {
  return {&kGroupInfoDialog, &ObjectInfoDialog()};
}
