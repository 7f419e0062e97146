// The tables that turn a file error code into an alert.
#include <cstdio>

#include "files/fileio.h"
#include "files/format_services.h"

namespace {

// Room for message 73 with the code in it, as the editor's message buffer.
constexpr size_t kTextSize = 128;

// Looks a file error code up in the table for reading or for writing and shows the alert paired
// with it. A code that the chosen table lacks still gets an alert, built from message 73 and the
// number itself.
struct CodeMessage {
  int16_t code;
  int16_t message;
};

// 0 in a table: the unknown-error message 73 with the code.
constexpr CodeMessage kReadMessages[] = {
    {ERR_IO, 59},
    {ERR_NOT_OPEN, 58},
    {ERR_EOF, 65},
    {ERR_BAD_NAME, 60},
    {ERR_BAD_REFNUM, 61},
    {ERR_EXT_FS, 66},
    {ERR_TOO_MANY_OBJECTS, 68},
    {ERR_BAD_VERSION, 67},
};
constexpr CodeMessage kWriteMessages[] = {
    {ERR_DISK_FULL, 56}, {ERR_IO, 59},          {ERR_NOT_OPEN, 58},
    {ERR_HW_LOCKED, 63}, {ERR_FILE_LOCKED, 57}, {ERR_SW_LOCKED, 62},
    {ERR_BAD_NAME, 60},  {ERR_BAD_REFNUM, 61},  {ERR_NO_WRITE_PERM, 64},
};

template <size_t N>
void Report(const CodeMessage (&table)[N], int16_t code) {
  for (const CodeMessage& entry : table) {
    if (entry.code == code) {
      formatServices.alert(entry.message);
      return;
    }
  }
  char text[kTextSize];
  snprintf(text, sizeof text, formatServices.messageText(73), static_cast<int>(code));
  formatServices.alertText(text);
}

}  // namespace

void ReportReadError(int16_t code) {
  Report(kReadMessages, code);
}

void ReportWriteError(int16_t code) {
  if (code == 0) return;
  Report(kWriteMessages, code);
}
