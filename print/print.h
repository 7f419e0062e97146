// Printing and page setup: the print settings kept with the diagram, the printer
// named in WIN.INI, and (later) the print job.
#pragma once

#include <cstdint>

#include "graphics/fixed.h"

// The print settings record: 123 bytes, stored in diagram files as they are.
// Little-endian 16-bit words at these offsets; bytes not named keep what was read.
constexpr int16_t PRINT_SETTINGS_SIZE = 123;
enum : int16_t {
  PRINT_USE_SCREEN_FONTS = 0,
  PRINT_DPI_Y = 4,
  PRINT_DPI_X = 6,
  PRINT_PRINTABLE_RECT = 8,  // points: top, left, bottom, right
  PRINT_PAPER_RECT = 16,     // printer dots: 0, 0, height, width
  PRINT_DEVICE_WORD = 24,    // high byte: the device type
  PRINT_OUTPUT_PERCENT = 51,
  PRINT_FIRST_PAGE = 64,
  PRINT_LAST_PAGE = 66,
  PRINT_COPIES = 68,
};
struct PrintSettings {
  uint8_t bytes[PRINT_SETTINGS_SIZE];
};
extern PrintSettings printSettings;
int16_t PrintSettingsWord(int16_t offset);
void SetPrintSettingsWord(int16_t offset, int16_t value);

// Page setup values kept with the diagram (the output form lives in PageDefaults).
enum : int16_t {
  FORM_NORMAL = 1,
  FORM_SCALE_TO_FIT = 2,
  FORM_TILE = 4,
  FORM_TILE_OVERLAP = 8,
};
extern int16_t omitPageBorders;
extern int16_t printStructure;

// True when WIN.INI names no printer (the record then holds the 576 x 756 page).
extern bool noPrinter;

// The printer's port (start-up).
void MakePrintPort();
// Opens the printer that WIN.INI's [windows] device line names; false (message
// 224 for an empty line) when there is none.
bool OpenPrinter();
// Reads the printer's resolution, page and printing offset into the record
// (busy cursor; fonts are rebuilt afterwards), then derives the page size.
void ReadPrinterDefaults();
// The page width and height in points, as Coord, from the printable Rect.
void PrinterPageSize(Coord* width, Coord* height);
// After a diagram was read: converts an old record, re-reads the defaults when the
// printer differs, then applies the settings (the page size follows).
void CheckSettings();
