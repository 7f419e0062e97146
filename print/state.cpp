// The print library's own global state in one structure, the names that refer to
// its fields, and the reset of all of the library's state, the settings kept with
// the diagram included.
#include "print/print.h"
#include "print/printer_internal.h"

namespace {

struct PrintState {
  bool noPrinter = true;
  int16_t printError = PRINT_ERROR_NONE;
  PrinterState printerState = {};
  PrintJobState job;
  PrintRangeChoice rangeChoice;
  const char* settingsProgram = PRINTER_SETTINGS_PROGRAM;
};

PrintState g_print;

}  // namespace

bool& noPrinter = g_print.noPrinter;
int16_t& printError = g_print.printError;
PrinterState& printerState = g_print.printerState;
PrintJobState& printJob = g_print.job;
PrintRangeChoice& printRangeChoice = g_print.rangeChoice;
const char*& printerSettingsProgram = g_print.settingsProgram;

void SetPrinterSettingsProgram(const char* path) {
  printerSettingsProgram = path;
}

void ResetPrintState() {
  g_print = {};
  ResetPrintSettings();
  omitPageBorders = 0;
  printStructure = 0;
}
