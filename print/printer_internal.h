// Shared between the print settings and the printer code.
#pragma once

#include <cstdint>

#include "print/print.h"

PrintSettings MakeNewPrintSettings();
// Sets the printable Rect to (0, 0, height, width).
void SetPrintableRect(int16_t height, int16_t width);
// The horizontal resolution of the printer the device line names, asked without
// any message; 0 when there is none or its answers are unusable.
int16_t PrinterResolution();
// What the printer the device line names answers, without any message; false when
// there is none or its answers are unusable.
bool QuietPrinterCaps(PrinterCaps* caps);
// The print port's information context follows a printer of another resolution.
void UpdatePrintPortDevice(const PrinterCaps& caps);
