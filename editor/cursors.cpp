// The pointer by shape number.
#include "editor/cursors.h"

#include "platform/cursor.h"
#include "resources/resources.h"

namespace {

// Remembers the last shape number set, so a caller can take the previous one from SetCursorShape
// and pass it back later to restore the pointer.
int16_t g_shape = CURSOR_ARROW;

}  // namespace

void LoadCursors() {
  LoadNamedCursor("arrow");
  LoadNamedCursor("ibeam");
  LoadNamedCursor("wait");
  for (const char* name : OwnCursorNames())
    LoadNamedCursor(name);
}

int16_t SetCursorShape(int16_t shape) {
  SetCurrentCursor(LoadNamedCursor(CursorNameForShape(shape)));
  int16_t previous = g_shape;
  g_shape = shape;
  return previous;
}

int16_t CurrentCursorShape() {
  return g_shape;
}
