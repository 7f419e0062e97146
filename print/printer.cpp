// The printer WIN.INI names: reading its device line, opening it, and filling the
// print settings record from what it answers.
#include <cstring>

#include "editor/cursors.h"
#include "editor/status.h"
#include "platform/profile.h"
#include "print/print.h"
#include "print/printer_internal.h"

namespace {

constexpr int16_t kNoPrinterHeight = 756;  // 10.5 by 8 inches
constexpr int16_t kNoPrinterWidth = 576;
constexpr int16_t kLastPage = 999;

enum class OpenResult { kNoPrinter, kFailed, kOpen };

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// Copies [begin, end) into a field, cut to its size.
void CopyField(const char* begin, const char* end, char* field) {
  size_t n = static_cast<size_t>(end - begin);
  if (n > PRINTER_FIELD_SIZE - 1) n = PRINTER_FIELD_SIZE - 1;
  memcpy(field, begin, n);
  field[n] = '\0';
}

// The printer's answers must fit the record's 16-bit words and give a page of at
// least one inch each way: anything else is treated as a printer that cannot be
// read (a zero resolution would divide by zero).
bool UsableCaps(const PrinterCaps& caps) {
  auto inRange = [](int32_t v) { return v >= 1 && v <= INT16_MAX; };
  if (!inRange(caps.dpiX) || !inRange(caps.dpiY)) return false;
  if (!inRange(caps.pageWidth) || !inRange(caps.pageHeight)) return false;
  if (caps.offsetX < 0 || caps.offsetY < 0) return false;
  if (2 * caps.offsetX >= caps.pageWidth || 2 * caps.offsetY >= caps.pageHeight) return false;
  int32_t inchesWide = caps.pageWidth / caps.dpiX;
  int32_t inchesHigh = caps.pageHeight / caps.dpiY;
  return inchesWide >= 1 && inchesHigh >= 1 && inchesWide * 72 <= INT16_MAX &&
         inchesHigh * 72 <= INT16_MAX;
}

bool ReadDeviceLine(PrinterState* state) {
  char line[PRINTER_FIELD_SIZE];
  ReadProfileString("windows", "device", "", line, sizeof line);
  return ParseDeviceLine(line, state);
}

OpenResult OpenNamedPrinter() {
  ClosePrinter();
  if (!ReadDeviceLine(&printerState)) {
    ShowAlert(224);
    noPrinter = true;
    return OpenResult::kNoPrinter;
  }
  noPrinter = false;
  PrinterCaps caps;
  if (!QueryPrinter(printerState.name, printerState.driver, &caps)) return OpenResult::kFailed;
  printerState.caps = caps;
  printerState.open = true;
  return OpenResult::kOpen;
}

// The record's printer fields from the printer's answers; false when they are
// unusable. The printable page is a whole number of inches.
bool FillFromPrinter(const PrinterCaps& caps) {
  if (!UsableCaps(caps)) return false;
  SetPrintableRect(static_cast<int16_t>(caps.pageHeight / caps.dpiY * 72),
                   static_cast<int16_t>(caps.pageWidth / caps.dpiX * 72));
  SetPrintSettingsWord(PRINT_PAPER_RECT, 0);
  SetPrintSettingsWord(PRINT_PAPER_RECT + 2, 0);
  SetPrintSettingsWord(PRINT_PAPER_RECT + 4, static_cast<int16_t>(caps.pageHeight));
  SetPrintSettingsWord(PRINT_PAPER_RECT + 6, static_cast<int16_t>(caps.pageWidth));
  SetPrintSettingsWord(PRINT_DPI_Y, static_cast<int16_t>(caps.dpiY));
  SetPrintSettingsWord(PRINT_DPI_X, static_cast<int16_t>(caps.dpiX));
  SetPrintSettingsWord(PRINT_DEVICE_WORD, PRINT_DEVICE_WORD_OWN);
  return true;
}

}  // namespace

bool ParseDeviceLine(const char* line, PrinterState* state) {
  state->name[0] = state->driver[0] = state->port[0] = '\0';
  if (!line) return false;
  const char* comma = strchr(line, ',');
  if (!comma) return false;
  CopyField(line, comma, state->name);
  const char* driver = comma + 1;
  while (IsBlank(*driver))
    ++driver;
  comma = strchr(driver, ',');
  if (!comma) {
    state->name[0] = '\0';
    return false;
  }
  CopyField(driver, comma, state->driver);
  const char* port = comma + 1;
  while (IsBlank(*port))
    ++port;
  CopyField(port, port + strlen(port), state->port);
  if (state->name[0] && state->driver[0]) return true;
  state->name[0] = state->driver[0] = state->port[0] = '\0';
  return false;
}

bool OpenPrinter() {
  return OpenNamedPrinter() == OpenResult::kOpen;
}

void ClosePrinter() {
  printerState.open = false;
  printerState.caps = {};
}

bool QuietPrinterCaps(PrinterCaps* caps) {
  PrinterState state = {};
  return ReadDeviceLine(&state) && QueryPrinter(state.name, state.driver, caps) &&
         UsableCaps(*caps);
}

int16_t PrinterResolution() {
  PrinterCaps caps;
  return QuietPrinterCaps(&caps) ? static_cast<int16_t>(caps.dpiX) : 0;
}

void ReadPrinterDefaults() {
  int16_t cursor = SetCursorShape(CURSOR_BUSY);
  OpenResult opened = OpenNamedPrinter();
  PrinterCaps caps = printerState.caps;
  bool filled = opened == OpenResult::kOpen && FillFromPrinter(caps);
  ClosePrinter();
  if (!filled) {
    noPrinter = true;
    SetPrintableRect(kNoPrinterHeight, kNoPrinterWidth);
  }
  printSettings.bytes[PRINT_ZERO_BYTE] = 0;
  SetPrintSettingsWord(PRINT_OUTPUT_PERCENT, 25);
  SetPrintSettingsWord(PRINT_FIRST_PAGE, 1);
  SetPrintSettingsWord(PRINT_LAST_PAGE, kLastPage);
  // No device line is not a failure to read one: it has had its own message.
  printError = filled || opened == OpenResult::kNoPrinter ? PRINT_ERROR_NONE : PRINT_ERROR_OTHER;
  ReportPrintError(145, printError);
  if (filled) UpdatePrintPortDevice(caps);
  ApplyPrintSettings();
  SetCursorShape(cursor);
}
