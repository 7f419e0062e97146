// Menu commands routed by number.
#include "shell/events.h"
#include "shell/menus.h"

// Placeholder bodies until this file is written.

void DoMenuCommand(int16_t) {}

void (*commandObserver)(int16_t command, int16_t group) = nullptr;

void DoCommand(int16_t command, int16_t group) {
  if (commandObserver) commandObserver(command, group);
}
