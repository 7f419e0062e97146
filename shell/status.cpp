// The status bar.
#include "shell/status.h"

// Placeholder bodies until this file is written.

StatusShown statusShown;

int32_t statusDrawCount = 0;

void UpdateStatus(bool) {}

void ShowStatusMessage(int16_t) {}

void ShowStatusFormat(int16_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {}

void RestoreStatus() {
  UpdateStatus(true);
}

void ShowStatusText(const char*) {}

StatusBreak BreakStatusText(const char*, int16_t, int16_t (*)(char)) {
  return {0, -1};
}

void ResetStatus() {}
