// Keys, idle events and the tool.
#include "shell/events.h"
#include "shell/windows.h"

// Placeholder bodies until this file is written.

void HandleKey() {}

void IdleEvent() {}

void CancelMode() {}

void SetMode(int16_t) {}

int16_t GetMode() {
  return mode;
}

void ClearMode() {}
