// Polling for events while a tool follows the mouse.
#include "shell/events.h"
#include "shell/windows.h"

// Placeholder bodies until this file is written.

int16_t PollEvent(uint16_t, InputEvent*) {
  return 0;
}

int16_t PeekEvent(uint16_t, InputEvent*) {
  return 0;
}

int16_t ButtonHeld() {
  return 0;
}

void MousePosition(Point* out) {
  *out = {0, 0};
}
