// Printing as start-up and the frame call it, before it is built.
#include "print/print.h"

void MakePrintPort() {}
void ReadPrinterDefaults() {}
