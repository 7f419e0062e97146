// Printing and page setup: the print settings kept with the diagram, the printer
// named in WIN.INI, and the print job.
#pragma once

#include <cstdint>
#include <vector>

#include "files/settings_records.h"  // PrintSettings and the output forms
#include "graphics/fixed.h"
#include "graphics/port.h"
#include "platform/printer.h"
#include "store/store.h"

// The print settings record (PrintSettings, its PRINT_* offsets, printSettings), the
// output forms (FORM_*), omitPageBorders and printStructure travel with the diagram:
// they are declared in files/settings_records.h.
// Words outside the record read as 0 and are not written.
int16_t PrintSettingsWord(int16_t offset);
void SetPrintSettingsWord(int16_t offset, int16_t value);
// The record a new program starts with: zeros but the device word (type 1), the
// output percentage 25, pages 1 to 999 and one copy.
void ResetPrintSettings();

// True when WIN.INI names no printer (the record then holds the 576 x 756 page);
// also when the named printer could not be read.
extern bool& noPrinter;

// The print error: 0, 128 (cancelled), -1 (out of disk), -108 (out of memory) or
// -27 (any other failure, and no printer).
extern int16_t& printError;
enum : int16_t {
  PRINT_ERROR_NONE = 0,
  PRINT_ERROR_CANCELLED = 128,
  PRINT_ERROR_DISK = -1,
  PRINT_ERROR_MEMORY = -108,
  PRINT_ERROR_OTHER = -27,
};

// The printer the device line names, and while it is open what it answered.
constexpr int16_t PRINTER_FIELD_SIZE = 65;  // the device line is read to 64 characters
struct PrinterState {
  char name[PRINTER_FIELD_SIZE];
  char driver[PRINTER_FIELD_SIZE];
  char port[PRINTER_FIELD_SIZE];
  bool open;
  PrinterCaps caps;  // resolution, physical page and printing offset in dots
};
extern PrinterState& printerState;
// Puts the print library's state back to its start values: noPrinter, the print
// error, the printer state and the settings kept with the diagram (tests).
void ResetPrintState();
// Splits a device line "name,driver,port" (blanks after the commas skipped) into
// the three fields; false with fewer than three, or an empty name or driver.
bool ParseDeviceLine(const char* line, PrinterState* state);

// --- Page setup and the print job ----------------------------------------------------
// The "Page Setup" dialog over the output form and its options.
void PageSetup();
// Page Setup (210): the dialog, then the Show Page / Print Preview window filled
// again for the new setup and the front window selected again.
void PageSetupCommand();
// Fills the Show Page / Print Preview window again with what it shows, while it is
// shown (after the page setup changed).
void RemakePageView();
// Print (211): PRINT_ASK runs the "Print Job" dialog first; PRINT_CURRENT_PAGE
// prints the current page alone (Shift held).
enum : int16_t {
  PRINT_ASK = 0,
  PRINT_CURRENT_PAGE = 3,
};
void PrintDiagram(int16_t mode);
// The sheets one page's area is printed on, column by column, top to bottom: one for
// Normal and Scale To Fit; tiles of the page's size, overlapping by 12 for Tile
// Overlap, while a further tile would show something of the area.
std::vector<Rect> PrintTiles(const Rect& area, int16_t pageWidth, int16_t pageHeight, int16_t form);
// Draws the page structure window onto the print port (centred on the origin) as a
// last printed page; installed by the structure window, and while none is the page
// is not printed. False when nothing was drawn.
extern bool (*drawStructurePageHook)();
// How the template page's fields reach the objects' texts: an object's text
// (nullptr when it has none) and replacing it, through the text records' own
// operations (tests watch them here).
struct TemplateTextHooks {
  const uint8_t* (*bytes)(BlockNum object, int16_t* length);
  void (*replace)(BlockNum object, const uint8_t* bytes, int16_t length);
};
extern TemplateTextHooks templateTextHooks;
// The Control Panel button's program: the desktop's printer settings, by its full
// path; the button is greyed while the program is not there.
extern const char* const PRINTER_SETTINGS_PROGRAM;
// The program the button runs: PRINTER_SETTINGS_PROGRAM but in tests.
extern const char*& printerSettingsProgram;
void SetPrinterSettingsProgram(const char* path);

// The printer's port (start-up).
void MakePrintPort();
// Opens the printer that WIN.INI's [windows] device line names; false (message
// 224 for an empty or unusable line) when there is none or it cannot be read.
bool OpenPrinter();
void ClosePrinter();
// Reads the printer's resolution, page and printing offset into the record (busy
// cursor; the print port follows the printer's resolution), then derives the page
// size. The frame rebuilds the fonts after a change of WIN.INI or of the printer.
void ReadPrinterDefaults();
// The page width and height in points, as Coord, from the printable Rect.
void PrinterPageSize(Coord* width, Coord* height);
// After a diagram was read: converts an old record, re-reads the defaults when the
// printer differs, then applies the settings (the page size follows).
void CheckSettings();
// Derives the page size from the record (the border of new pages follows) and
// makes "Use Screen Fonts" follow word 0, rebuilding the fonts when it changed.
void ApplyPrintSettings();
