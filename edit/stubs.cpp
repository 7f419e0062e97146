// Editing operations as the shell calls them, before they are built: Get Info says
// that it is not available yet.
#include "edit/edit.h"

#include "editor/not_built.h"
#include "editor/state.h"
#include "render/render.h"
#include "resources/commands.h"

void GetInfoCommand(BlockNum) {
  NotBuilt("Get Info");
}
