// Printing as start-up and the frame call it. Placeholder bodies until the print
// settings are written.
#include "print/print.h"

PrintSettings printSettings = {};
int16_t omitPageBorders = 0;
int16_t printStructure = 0;
bool noPrinter = true;

int16_t PrintSettingsWord(int16_t) {
  return 0;
}
void SetPrintSettingsWord(int16_t, int16_t) {}
void MakePrintPort() {}
bool OpenPrinter() {
  return false;
}
void ReadPrinterDefaults() {}
void PrinterPageSize(Coord* width, Coord* height) {
  *width = *height = 0;
}
void CheckSettings() {}
