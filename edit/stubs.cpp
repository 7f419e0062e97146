// Editing operations as the shell calls them, before they are built: Get Info and
// picking from a palette say that they are not available yet.
#include "edit/edit.h"

#include "editor/not_built.h"
#include "editor/state.h"
#include "render/render.h"
#include "resources/commands.h"

void HighlightPaletteNode(BlockNum, int16_t) {}

BlockNum PickUpPaletteNode(BlockNum) {
  NotBuilt("PickUpPaletteNode");
  return 0;
}

void GetInfoCommand(BlockNum) {
  NotBuilt("Get Info");
}
