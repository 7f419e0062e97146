// The rubber-band rectangle tracker and moving the pointer to a point of the page.
#include "edit/edit.h"

void MovePointerTo(Point) {}
int16_t TrackRectangle(Rect*, int32_t, int16_t*, int16_t) {
  return 0;
}
