// Numbered messages shown as alerts, confirmations and status-bar lines, the normal
// status, the beep and waiting.
#pragma once

#include <cstdint>

constexpr int16_t MESSAGE_BUFFER_SIZE = 128;

// The message's text in one shared 128-byte buffer (overwritten by the next call);
// an empty text for numbers the table does not hold.
const char* MessageText(int16_t number);
// Copies a text as a counted string (length byte, then at most 254 characters).
void MakeCountedString(const char* text, uint8_t* counted);

void ShowAlert(int16_t number);
void ShowAlertText(const char* text);
bool AskConfirm(const char* text);
// Shows nothing when the print error is 0 or 128; else the message, a blank and it.
void ReportPrintError(int16_t number, int16_t printError);

void UpdateStatus(bool force);
// The number of objects in the group, for the normal status: the edit library's
// GroupMemberCount, which the shell installs at start-up. nullptr: 0.
extern int16_t (*&groupMemberCounter)();
void ShowStatusMessage(int16_t number);
// The message is a format string; the arguments are 32-bit, so "%ld" and "%d" both
// take one. The result is bounded by the message buffer.
void ShowStatusFormat(int16_t number, int32_t a1 = 0, int32_t a2 = 0, int32_t a3 = 0,
                      int32_t a4 = 0, int32_t a5 = 0, int32_t a6 = 0);
void RestoreStatus();
// Draws a text into the status bar with the two-line break.
void ShowStatusText(const char* text);

// Where the status break puts a text's two lines: the first is [0, firstEnd), the
// second [secondStart, length) when secondStart >= 0. `width` is the room for the
// first line from x = 2 (the port's right edge less 10, less 2).
struct StatusBreak {
  int16_t firstEnd;
  int16_t secondStart;  // -1: no second line
};
StatusBreak BreakStatusText(const char* text, int16_t width, int16_t (*measure)(char c));

// The values of the last normal status drawn (the redraw rule compares them).
struct StatusShown {
  int16_t groupMode;
  int32_t pageScale;
  int16_t groupCount;
  int16_t textMode;
  char kindText[32];
};
extern StatusShown& statusShown;
// How often the normal status was drawn (tests read it).
extern int32_t& statusDrawCount;
void ResetStatus();

void Beep(int16_t type);
// Waits count ticks of 16 ms; gives the tick count reached.
uint32_t WaitTicks(int16_t count);
