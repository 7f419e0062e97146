// The Show Page and Print Preview window: the whole page, or what will be printed,
// mapped onto the window.
#include "render/render.h"

bool pageViewDrawing = false;

void ShowPageView(int16_t) {}
void ShowPageCommand() {}
void PrintPreviewCommand() {}
