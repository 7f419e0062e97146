// Rendering, clipboard and undo as the shell calls them, before they are built.
#include "render/render.h"

#include "editor/windows.h"

void DiscardUndo() {
  undoRecord.type = 0;
}

void EditCommand(int16_t) {}
void RenderClipboardFormat(uint16_t) {}
void RenderAllClipboardFormats() {}
void ClipboardChangedElsewhere() {}
