// Editing operations as the shell calls them, before they are built: no group ever
// forms; the Group commands, Get Info and picking from a palette say that they are
// not available yet.
#include "edit/edit.h"

#include "editor/not_built.h"
#include "editor/state.h"
#include "render/render.h"
#include "resources/commands.h"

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
  NotBuilt("PickUpPaletteNode");
  return 0;
}

void AddToGroup(BlockNum) {}
void RemoveFromGroup(BlockNum) {}

int16_t IsGroupMember(BlockNum) {
  return 0;
}

namespace {

constexpr NotBuiltCommand kGroupCommands[] = {
    {CMD_REGROUP, "Regroup"},
    {CMD_FORM, "Form"},
    {CMD_ADD, "Add"},
    {CMD_SUBTRACT, "Subtract"},
    {CMD_DUPLICATE, "Duplicate"},
    {CMD_SPREAD, "Spread"},
    {CMD_COARSEN, "Coarsen"},
    {CMD_REFINE, "Refine"},
    {CMD_ATTACH, "Attach"},
    {CMD_DETACH, "Detach"},
    {CMD_SUBPAGE_OPTIONS, "Subpage Options"},
    {CMD_GROUP_DOMAIN, "Group Domain"},
    {CMD_GROUP_BAND, "Group Band"},
    {CMD_GROUP_BAND_ADD, "Group Band"},
};

}  // namespace

void GroupCommand(int16_t command) {
  NotBuiltIn(kGroupCommands, command);
}

void GetInfoCommand(BlockNum) {
  NotBuilt("Get Info");
}
