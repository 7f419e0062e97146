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

// --- Printer device contexts ------------------------------------------------------
// A printer context draws its copy-mode figures and text straight to the device as
// vectors and text. It also draws every page, as a bitmap context does, into an
// image at the printer's resolution; the areas drawn with another raster operation
// go out as that image's pixels over the vectors (PDF engines ignore raster
// operations). Driver "PDF" writes a PDF file to `outputPath` (a host path); any
// other driver prints to the CUPS queue `name`.
//
// The escapes answer as the spooler's did: a positive result on success, else one
// of these.
enum : int16_t {
  SP_ERROR = -1,
  SP_APPABORT = -2,
  SP_USERABORT = -3,
  SP_OUTOFDISK = -4,
  SP_OUTOFMEMORY = -5,
};
using DcHandle = uint16_t;
// Called while a page goes out: false stops the job (the escape then gives
// SP_APPABORT). `error` is 0 or the spooler's error so far.
using PrintAbortProc = bool (*)(DcHandle dc, int16_t error);

// 0 when there is no such printer. Resolutions above 600 dpi are drawn at 600.
DcHandle CreatePrinterDc(const char* name, const char* driver, const char* outputPath);
// The page image's resolution, physical page and printing offset.
bool PrinterDcCaps(DcHandle dc, PrinterCaps* caps);
int16_t SetPrinterAbortProc(DcHandle dc, PrintAbortProc proc);
// Asks for `copies`; gives the number the device will print (1 when it cannot).
int16_t SetPrinterCopies(DcHandle dc, int16_t copies);
int16_t StartPrinterDoc(DcHandle dc, const char* documentName);
// Sends the page drawn so far and starts a white one.
int16_t PrinterNewFrame(DcHandle dc);
int16_t EndPrinterDoc(DcHandle dc);
// Throws the document away (a PDF file begun is removed).
int16_t AbortPrinterDoc(DcHandle dc);
// Ends a document still open (aborting it) and deletes the context.
void DeletePrinterDc(DcHandle dc);
bool IsPrinterDc(DcHandle dc);

// Test support: the next `count` page ends (-1: all of them, 0: none) fail with
// `error` (SP_OUTOFDISK, SP_ERROR, ...).
void FailPrinterFrames(int count, int16_t error);
// Runs `action` at the start of every page end (nullptr: none), as a user acting
// while the page goes out.
void OnPrinterFrame(void (*action)());
