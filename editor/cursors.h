// The pointer by shape number.
#pragma once

#include <cstdint>

enum : int16_t {
  CURSOR_ARROW = 0,
  CURSOR_TEXT_BEAM = 1,
  CURSOR_CROSS_HAIR = 2,
  CURSOR_BUSY = 4,
  CURSOR_TEXT = 15,
  CURSOR_GROUP = 16,
  CURSOR_GROUP_TEXT = 17,
};

// Loads the system cursors and the program's own ones (start-up).
void LoadCursors();
// Sets the pointer and gives the previous shape number.
int16_t SetCursorShape(int16_t shape);
int16_t CurrentCursorShape();
