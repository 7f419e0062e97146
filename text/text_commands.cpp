// The commands of the Group, MakeUp and Page menus that act on the text being
// edited: Coarsen, Refine, Attach, Detach, Move To, Child and Parent.
#include "edit/edit.h"
#include "editor/state.h"
#include "editor/status.h"
#include "resources/commands.h"
#include "text/text.h"

namespace {

constexpr int16_t kPickAnything = 0x1C;  // nodes, connectors and regions
constexpr int16_t kAttachPrompt = 178;
constexpr int16_t kChildTooLarge = 157;

// The parent is read before the pick, so it stays the object that was current when the command
// began, whatever the pick does.
void AttachText(Handle record) {
  const BlockNum parent = currentObject;
  const BlockNum target = PickObject(kPickAnything, currentPage, kAttachPrompt);
  RestoreStatus();
  // Zero must not get through: Coarsen passes 0 as the target to the same call, so an empty pick
  // would run as Coarsen.
  if (target && target != parent) MakeTextChild(currentPage, record, parent, target);
}

}  // namespace

// Keep these cases in step with the switch in TextGroupCommand: a command listed only here falls
// to its default and does nothing.
bool IsTextGroupCommand(int16_t command) {
  switch (command) {
    case CMD_COARSEN:
    case CMD_REFINE:
    case CMD_ATTACH:
    case CMD_DETACH:
    case CMD_MOVE_TO:
    case CMD_CHILD:
    case CMD_PARENT:
      return true;
    default:
      return false;
  }
}

void TextGroupCommand(int16_t command) {
  // With no text being edited the handle is 0 and every command here is a no-op.
  const Handle record = textEditing;
  if (!record) return;
  switch (command) {
    case CMD_COARSEN:
      MakeTextChild(currentPage, record, currentObject, 0);
      break;
    case CMD_REFINE:
      if (!MergeTextChild(record, currentObject, false)) ShowAlert(kChildTooLarge);
      break;
    case CMD_ATTACH:
      AttachText(record);
      break;
    case CMD_DETACH:
      UnlinkTextChild(record, currentObject, true);
      break;
    case CMD_MOVE_TO:
      // The result is dropped: MoveTextTo shows its own alert when the target lies in a tree being
      // moved, and just returns false for an empty selection.
      MoveTextTo(record, currentObject);
      break;
    case CMD_CHILD:
      GoToTextChild(record);
      break;
    case CMD_PARENT:
      GoToTextParent(record);
      break;
    default:
      break;
  }
}
