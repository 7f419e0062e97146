// The central dispatcher.
#include "shell/events.h"
#include "shell/windows.h"

// Placeholder bodies until this file is written.

WindowRecord* eventWindow = nullptr;

void (*eventObserver)(const InputEvent& event) = nullptr;

void DispatchEvent() {
  if (eventObserver) eventObserver(inputEvent);
}

int16_t FindWindowPart(WindowRecord** where) {
  *where = nullptr;
  return PART_NOWHERE;
}
