// The system clipboard: publishing text and pictures to other programs, taking
// theirs, and noticing when they change it.
#include "render/render.h"
#include "render/scrap_internal.h"

void PublishScrap() {}
void ImportClipboard() {}
void TakeClipboardPicture(BlockNum) {}
void RenderClipboardFormat(uint16_t) {}
void RenderAllClipboardFormats() {}
void ClipboardChangedElsewhere() {
  scrapIsCurrent = false;
}
