// Editing operations as the shell calls them, before they are built: no group
// ever forms and the group and alignment handlers do nothing.
#include "edit/edit.h"

#include "editor/state.h"
#include "render/render.h"

void InitBlockListPool() {}
void FreeBlockListPool() {}
void InitGroupList() {}

int16_t GroupMemberCount() {
  return 0;
}

BlockNum GroupMember(int16_t) {
  return 0;
}

void ClearGroup() {
  groupMode = false;
}

void RefreshGroupDisplay() {}
void HighlightPaletteNode(BlockNum, int16_t) {}

BlockNum PickUpPaletteNode(BlockNum) {
  return 0;
}

void AddToGroup(BlockNum) {}
void RemoveFromGroup(BlockNum) {}

int16_t IsGroupMember(BlockNum) {
  return 0;
}

void GroupCommand(int16_t) {}
void AlignCommand(int16_t, BlockNum, const BlockNum*, int16_t) {}
void GetInfoCommand(BlockNum) {}
