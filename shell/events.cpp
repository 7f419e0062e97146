// Window messages turned into the input event.
#include "shell/events.h"
#include "shell/windows.h"

// Placeholder bodies until this file is written.

void MakeEvent(WindowHandle, uint16_t, uint16_t, int32_t) {}

void DispatchMessageEvent(WindowHandle window, uint16_t message, uint16_t wParam, int32_t lParam) {
  MakeEvent(window, message, wParam, lParam);
  DispatchEvent();
}

void DispatchFollowUpNull(WindowHandle) {}
