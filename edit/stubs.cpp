// Editing operations as the shell calls them, before they are built: picking from
// a palette says that it is not available yet.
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
