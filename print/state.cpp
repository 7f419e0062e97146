// The print library's own global state in one structure, the names that refer to
// its fields, and its reset. The print settings kept with the diagram are not part
// of it: ResetPrintSettings puts those back.
#include "print/print.h"

namespace {

struct PrintState {
  bool noPrinter = true;
  int16_t printError = PRINT_ERROR_NONE;
  PrinterState printerState = {};
};

PrintState g_print;

}  // namespace

bool& noPrinter = g_print.noPrinter;
int16_t& printError = g_print.printError;
PrinterState& printerState = g_print.printerState;

void ResetPrintState() {
  g_print = {};
}
