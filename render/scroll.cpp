// Scrolling page windows: moving their pixels and origin, jumping, limiting the
// amounts to the page, and bringing an area into view.
#include "render/render.h"

void ScrollPageWindow(WindowRecord*, int16_t, int16_t) {}
void LimitScrollAmounts(const Rect&, int16_t*, int16_t*) {}
void JumpScroll(int16_t, int16_t) {}
void ScrollRectIntoView(WindowRecord*, const Rect&, bool) {}
