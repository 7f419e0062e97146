// Numbered messages, alerts and confirmations, the beep and waiting.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "editor/cursors.h"
#include "editor/status.h"
#include "platform/app.h"
#include "platform/msgbox.h"
#include "platform/queue.h"
#include "platform/scoped_change.h"
#include "resources/resources.h"

namespace {

char g_messageText[MESSAGE_BUFFER_SIZE];
// The text of the alert being shown; room for a message with a file name in it.
char g_alertText[256];

}  // namespace

const char* MessageText(int16_t number) {
  const char* text = ResourceString(number);
  snprintf(g_messageText, sizeof g_messageText, "%s", text ? text : "");
  return g_messageText;
}

void MakeCountedString(const char* text, uint8_t* counted) {
  size_t n = text ? strlen(text) : 0;
  if (n > 254) n = 254;
  counted[0] = static_cast<uint8_t>(n);
  if (n) memcpy(counted + 1, text, n);
}

void ShowAlert(int16_t number) {
  ShowAlertText(MessageText(number));
}

void ShowAlertText(const char* text) {
  if (text != g_alertText) snprintf(g_alertText, sizeof g_alertText, "%s", text ? text : "");
  const ScopedSetting cursor(SetCursorShape(CURSOR_ARROW), SetCursorShape);
  Beep(0);
  ShowMessageBox(g_alertText, "Alert", BOX_OK | BOX_ICONWARNING);
}

bool AskConfirm(const char* text) {
  Beep(0);
  return ShowMessageBox(text ? text : "", "Confirm", BOX_YESNO | BOX_ICONQUESTION) == ANSWER_YES;
}

void ReportPrintError(int16_t number, int16_t printError) {
  if (printError == 0 || printError == 128) return;
  char text[sizeof g_alertText];
  snprintf(text, sizeof text, "%s %d", MessageText(number), printError);
  ShowAlertText(text);
}

void Beep(int16_t type) {
  MessageBeep(type);
}

uint32_t WaitTicks(int16_t count) {
  uint32_t start = CurrentTime();
  if (count > 0) {
    // The host keeps presenting and queueing input while we wait; nothing is taken.
    while ((CurrentTime() - start) / 16 < static_cast<uint32_t>(count)) {
      QueuedMessage m;
      PeekMessage(&m, 0, 0, 0, PEEK_KEEP);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  return CurrentTime() / 16;
}
