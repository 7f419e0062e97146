// Rendering, clipboard and undo as the shell calls them, before they are built:
// a paint request only validates the window.
#include "render/render.h"

#include "shell/windows.h"

UndoRecord undoRecord = {};

void PaintPageWindow(WindowRecord* record) {
  if (record && record->window) ValidateRect(record->window, nullptr);
}

void ScrollPageWindow(WindowRecord*, int16_t, int16_t) {}
void ShowSelection(BlockNum, int16_t) {}

void DiscardUndo() {
  undoRecord.type = 0;
}

void EditCommand(int16_t) {}
void RenderClipboardFormat(uint16_t) {}
void RenderAllClipboardFormats() {}
void ClipboardChangedElsewhere() {}
