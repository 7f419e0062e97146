// The MakeUp menu and the tools it chooses.
#include <vector>

#include "edit/edit.h"
#include "editor/events.h"
#include "objects/nodes.h"
#include "pages/pages.h"
#include "platform/keyboard.h"
#include "render/render.h"
#include "resources/commands.h"
#include "text/text.h"

namespace {

constexpr int16_t kPickAnything = 0x1C;  // nodes, connectors and regions
constexpr int16_t kDragTool = TOOL_DRAG;

bool IsNodeOrRegion(BlockNum object) {
  const int32_t kind = GetBlockField(object, SEL_KIND);
  return object && (kind == KIND_NODE || kind == KIND_REGION);
}

// What the moving commands take: the group's members in group mode, else the
// current node or region.
std::vector<BlockNum> ObjectsToMove() {
  std::vector<BlockNum> objects;
  if (groupMode) {
    for (int16_t i = 0; i < GroupMemberCount(); ++i)
      objects.push_back(GroupMember(i));
  } else if (IsNodeOrRegion(currentObject)) {
    objects.push_back(currentObject);
  }
  return objects;
}

void MoveSelection(int16_t mode) {
  std::vector<BlockNum> objects = ObjectsToMove();
  if (objects.empty()) return;
  ShowSelection(currentObject, 0);
  MoveObjects(currentPage, objects.data(), static_cast<int16_t>(objects.size()), 0, mode);
}

void SelectCommand() {
  ShowSelection(currentObject, 0);
  const BlockNum picked = PickObject(kPickAnything, currentPage, 178);
  if (!picked) return;
  SetCurrentObject(picked, 0);
  RecordInHistory(ParentOf(picked), picked);
}

void AdjustCommand() {
  if (groupMode) {
    AdjustGroup();
    return;
  }
  if (!IsNodeOrRegion(currentObject)) return;
  ShowSelection(currentObject, 0);
  AdjustObject(currentObject, -1);
}

// Dragging with the tool moves the edited text instead once the text engine can.
void DragCommand() {
  SetMode(kDragTool);
}

void DisplaceCommand() {
  // Shift turns the displacement round, and it stays so for the next Displace.
  if (GetKeyState(KEY_SHIFT) & KEY_STATE_DOWN) {
    lastDisplacementX = -lastDisplacementX;
    lastDisplacementY = -lastDisplacementY;
  }
  MoveSelection(MOVE_DISPLACE);
}

// The receiving page is clicked in the page structure window, which gives none
// until it exists; Move To with text being edited moves the text (text engine).
void MoveToCommand() {
  if (textEditing) return;
  const BlockNum target = ChoosePage(1, 196);
  if (!target || target == currentPage) return;
  std::vector<BlockNum> objects;
  if (groupMode) {
    objects = ObjectsToMove();
  } else if (GetBlockField(currentObject, SEL_KIND) == KIND_NODE) {
    objects.push_back(currentObject);
  }
  if (objects.empty()) return;
  ShowSelection(currentObject, 0);
  MoveToPage(currentPage, objects.data(), static_cast<int16_t>(objects.size()), target);
  if (groupMode && GroupMemberCount() == 0) ClearGroup();
}

// Merge takes the group's members, or the current node.
void MergeSelection() {
  std::vector<BlockNum> objects;
  if (groupMode) {
    objects = ObjectsToMove();
  } else if (GetBlockField(currentObject, SEL_KIND) == KIND_NODE) {
    objects.push_back(currentObject);
  }
  if (!objects.empty())
    MergeCommand(currentPage, objects.data(), static_cast<int16_t>(objects.size()));
}

}  // namespace

void MakeUpCommand(int16_t command) {
  switch (command) {
    case CMD_SELECT:
      SelectCommand();
      break;
    case CMD_ADJUST:
      AdjustCommand();
      break;
    case CMD_DRAG:
      DragCommand();
      break;
    case CMD_DISPLACE:
      DisplaceCommand();
      break;
    case CMD_MOVE_TO:
      MoveToCommand();
      break;
    case CMD_HIDE_SUBSTRUCTURE:
      HideSubstructure();
      break;
    case CMD_SHOW_SUBSTRUCTURE:
      ShowSubstructure();
      break;
    case CMD_NEXT_OBJECT:
      NextObject();
      break;
    case CMD_PREVIOUS_OBJECT:
      PreviousObject();
      break;
    case CMD_BRING_FORWARD:
      BringForward();
      break;
    case CMD_CHANGE_SHAPE:
      ChangeShapeCommand();
      break;
    case CMD_SET_MERGE_ATTRIBUTES:
      MergeAttributesDialog();
      break;
    case CMD_MERGE:
      MergeSelection();
      break;
    default:
      break;
  }
}

void ToolClick(int16_t tool) {
  if (tool >= TOOL_GROUP_FORM && tool <= TOOL_GROUP_SUBTRACT) {
    GroupToolClick(tool);
    return;
  }
  if (tool != kDragTool) return;
  if (textEditing) {
    DragEditedText();  // the text moves, not its object
    return;
  }
  MoveSelection(MOVE_DRAG);
}
