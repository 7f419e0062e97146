// Rendering, clipboard and undo as the shell calls them, before they are built: the
// Edit menu says that its commands are not available yet (Select All Nodes on
// objects is the group's, which the shell runs); the clipboard hooks do nothing.
#include "render/render.h"

#include "editor/not_built.h"
#include "editor/windows.h"
#include "resources/commands.h"

namespace {

constexpr NotBuiltCommand kEditCommands[] = {
    {CMD_UNDO, "Undo"},   {CMD_CUT, "Cut"},     {CMD_COPY, "Copy"},
    {CMD_PASTE, "Paste"}, {CMD_CLEAR, "Clear"}, {CMD_SELECT_ALL_NODES, "Select All Text"},
};

}  // namespace

void EditCommand(int16_t command) {
  NotBuiltIn(kEditCommands, command);
}
void RenderClipboardFormat(uint16_t) {}
void RenderAllClipboardFormats() {}
void ClipboardChangedElsewhere() {}
