// What the editor learns about a printer: its resolution, its physical page and
// the printing offset, in device dots.
//
// A printer is found by the name and driver of the WIN.INI device line. The "PDF"
// driver prints to a file on the locale's default paper at 300 dots per inch; any
// other driver names a CUPS queue, asked through the host's print support.
#pragma once

#include <cstdint>
#include <string>

struct PrinterCaps {
  int32_t dpiX = 0;
  int32_t dpiY = 0;
  int32_t pageWidth = 0;  // the physical page, in dots
  int32_t pageHeight = 0;
  int32_t offsetX = 0;  // where the printable area starts, in dots
  int32_t offsetY = 0;
};

// The resolution PDF files are made at.
constexpr int32_t PDF_PRINTER_DPI = 300;

// False when there is no such printer. The answers are the driver's, unchecked.
bool QueryPrinter(const char* name, const char* driver, PrinterCaps* caps);

// The locale's default paper (LC_PAPER) in dots at `dpi`; a standard size that the
// locale's whole millimetres round (216 x 279 is Letter) keeps its exact size. A4
// when the locale names no paper.
void LocalePaperDots(int32_t dpi, int32_t* width, int32_t* height);

// --- Test support ---------------------------------------------------------------
// A printer found by its name before any host printer, whatever the driver.
void SetTestPrinter(const std::string& name, const PrinterCaps& caps);
void ClearTestPrinters();
// The paper the locale is taken to name, in millimetres; 0, 0: the locale's again.
void SetTestLocalePaper(int widthMm, int heightMm);
