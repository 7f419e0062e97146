// The pointer by shape number.
#include "shell/cursors.h"

// Placeholder bodies until this file is written.

void LoadCursors() {}

int16_t SetCursorShape(int16_t) {
  return 0;
}

int16_t CurrentCursorShape() {
  return 0;
}
