// Numbered messages, alerts and confirmations.
#include "shell/status.h"

#include <cstring>

// Placeholder bodies until this file is written.

const char* MessageText(int16_t) {
  return "";
}

void MakeCountedString(const char* text, uint8_t* counted) {
  size_t n = text ? strlen(text) : 0;
  if (n > 254) n = 254;
  counted[0] = static_cast<uint8_t>(n);
  if (n) memcpy(counted + 1, text, n);
}

void ShowAlert(int16_t) {}

void ShowAlertText(const char*) {}

bool AskConfirm(const char*) {
  return false;
}

void ReportPrintError(int16_t, int16_t) {}

void Beep(int16_t) {}

uint32_t WaitTicks(int16_t) {
  return 0;
}
