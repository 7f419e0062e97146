// The procedure of page windows and the auxiliary windows.
#include "shell/events.h"
#include "shell/windows.h"

// Placeholder bodies until this file is written.

int32_t PAGEWNDPROC(WindowHandle window, uint16_t message, uint16_t wParam, int32_t lParam) {
  return DefWindowProc(window, message, wParam, lParam);
}
