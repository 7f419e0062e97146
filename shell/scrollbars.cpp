// Page window scroll bars: the preferences' start values, and the calls the
// dispatcher makes, which lay out and track nothing until the bars are built.
#include "shell/scrollbars.h"

bool scrollBarsEnabled = true;
int16_t scrollRate = 16;

void ScrollBarsOnActivate(WindowRecord*, bool) {}
void ScrollBarsAfterResize(WindowRecord*) {}
void TrackScrollBar(WindowRecord*, int16_t, Point) {}
int16_t ScrollBarAt(WindowRecord*, Point) {
  return -1;
}
