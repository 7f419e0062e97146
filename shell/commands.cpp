// Menu commands routed by number: the hundreds digit names the menu whose handler
// runs the command.
#include <vector>

#include "edit/edit.h"
#include "editor/cursors.h"
#include "editor/menu_table.h"
#include "editor/status.h"
#include "files/files.h"
#include "objects/objects.h"
#include "pages/pages.h"
#include "platform/keyboard.h"
#include "render/render.h"
#include "resources/commands.h"
#include "shell/dispatch.h"
#include "text/text.h"

namespace {

// Align works on the group when group mode is on or Shift is held as the command
// is chosen.
void RunAlign(int16_t command) {
  std::vector<BlockNum> members;
  if (groupMode || (GetKeyState(KEY_SHIFT) & KEY_STATE_DOWN)) {
    int16_t count = GroupMemberCount();
    for (int16_t i = 0; i < count; ++i)
      members.push_back(GroupMember(i));
  }
  AlignCommand(command, currentObject, members.data(), static_cast<int16_t>(members.size()));
}

void Route(int16_t command, int16_t group) {
  // While a text is edited, Coarsen, Refine, Attach, Detach, Move To, Child and
  // Parent work on its references.
  if (textEditing && IsTextGroupCommand(command)) {
    if (group != 5) DiscardUndo();
    TextGroupCommand(command);
    return;
  }
  switch (group) {
    case 2:
      DiscardUndo();
      EndTextEditing();
      FileCommand(command);
      break;
    case 3:
      // Select All Nodes on objects forms a group; on the edited text it is the
      // Edit menu's.
      if (command == CMD_SELECT_ALL_NODES && !textEditing) {
        SelectAllNodes();
      } else {
        EditCommand(command);
      }
      break;
    case 4:
      DiscardUndo();
      CreateCommand(command);
      break;
    case 5:
      MakeUpCommand(command);
      break;
    case 6:
      DiscardUndo();
      PageCommand(command);
      break;
    case 7:
      DiscardUndo();
      GroupCommand(command);
      break;
    case 8:
      DiscardUndo();
      TextCommand(command);
      break;
    case 9:
      DiscardUndo();
      EndTextEditing();
      RunAlign(command);
      break;
    default:
      break;
  }
}

}  // namespace

void DoMenuCommand(int16_t command) {
  int16_t menu = 0;
  int16_t position = 0;
  if (!FindMenuCommand(command, &menu, &position)) {
    ShowAlertText("Illegal Menu Command");
    return;
  }
  int16_t group = static_cast<int16_t>(command / 100);
  if (group < MENU_FIRST || group > MENU_LAST) group = menu;
  DoCommand(command, group);
}

void DoCommand(int16_t command, int16_t group) {
  if (commandObserver) commandObserver(command, group);
  SetCursorShape(CURSOR_ARROW);
  int16_t previousGroup = CommandGroup;
  CommandGroup = group;
  runningCommand = command;

  // The Label tool survives only Clear while text display is on; leaving it puts
  // text display back as it was, except for the Text menu's own commands.
  bool keepLabel = false;
  if (previousGroup == 4 && GetMode() == TOOL_LABEL) {
    keepLabel = textMode && group == 3 && command == CMD_CLEAR;
    if (!keepLabel) {
      if (group != 8 && command != CMD_TEXT_TURN_ON) RestoreTextModeAfterLabel();
      ClearMode();
    }
  } else {
    ClearMode();
  }
  DiscardPickedObject();

  Route(command, group);

  if (group > 2) DiagramChanged = true;
  runningCommand = 0;
  if (keepLabel) CommandGroup = 4;
}

void DiscardPickedObject() {
  if (PickedObject) {
    // The picked copy lies in front of the clipboard's own content, which stays.
    if (ParentOf(PickedObject) == RootStub(CUT_COPY_STUB)) DestroyBlock(PickedObject);
    PickedObject = 0;
    if (GroupMemberCount() > 0) RefreshGroupDisplay();
  }
  if (PickedSource) {
    HighlightPaletteNode(PickedSource, 0);
    PickedSource = 0;
  }
}
