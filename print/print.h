// Printing and page setup.
#pragma once

#include <cstdint>

// The printer's port (start-up).
void MakePrintPort();
// Reads the printer named in WIN.INI and its page into the print settings.
void ReadPrinterDefaults();
