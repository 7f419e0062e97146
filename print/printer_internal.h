// Shared between the print settings and the printer code.
#pragma once

#include <cstdint>

#include "print/print.h"
#include "store/store.h"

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

// --- The print job ------------------------------------------------------------------
#include "platform/dialog.h"
#include "platform/tempfile.h"

struct PrintJobState {
  bool started = false;      // from BeginPrintJob to EndPrintJob
  DcHandle dc = 0;           // the printer's context
  DcHandle savedPortDc = 0;  // the print port's information context, put back after
  PrinterCaps caps;          // of the printer's context
  TempFile document;         // the "DES" file whose name is the document's
  DialogHandle dialog = 0;   // "Printing"
  // Page coordinates per point of the sheet: above 1 while pages are drawn scaled
  // up for high-resolution output.
  int16_t scale = 1;
};
extern PrintJobState& printJob;

// What the "Print Job" dialog remembers between jobs.
struct PrintRangeChoice {
  bool remembered = false;
  bool from = false;  // "From" checked, else "All"
  int16_t first = 0;
  int16_t last = 0;
};
extern PrintRangeChoice& printRangeChoice;

// The printable Rect of the record, in points.
Rect PrintableRect();
// A spooler result as a print error number.
int16_t MapSpoolerResult(int16_t result);
const DialogTemplate& PrintingDialogTemplate();
const DialogTemplate& PrintJobDialogTemplate();
const DialogTemplate& PageSetupDialogTemplate();
// False with printError set; EndPrintJob must follow in every case.
bool BeginPrintJob();
void EndPrintJob();
// Makes the print port current for one output page, mapped isotropically onto the
// printable area; `fitArea` (Scale To Fit) is the area mapped instead of the page.
bool BeginPrintPage(int16_t pageNumber, int16_t index, int16_t count, bool structure,
                    const Rect* fitArea);
void EndPrintPage();
// "Print Job": false when cancelled; fills the record's copies and range.
bool RunPrintJobDialog();

// The template page's fields: page number, page name, date and time.
enum : int16_t {
  TEMPLATE_FIELD_PAGE_NUMBER = 0,
  TEMPLATE_FIELD_PAGE_NAME = 1,
  TEMPLATE_FIELD_DATE = 2,
  TEMPLATE_FIELD_TIME = 3,
  TEMPLATE_FIELD_COUNT = 4,
};
struct TemplateValues {
  char values[TEMPLATE_FIELD_COUNT][64];
};
// The field a text holds between 0xAB and 0xBB, in any of its four forms; -1 none.
int16_t FindTemplateField(const uint8_t* bytes, int16_t length);
// The date and time texts of the local time now (made once per job).
void MakeDateTimeValues(TemplateValues* values);
// The same from a broken-down time (tests).
struct tm;
void DateTimeValuesOf(const struct tm& when, TemplateValues* values);
// The page number and name fields for one printed page, each cut to its room.
void MakePageFieldValues(int16_t pageNumber, BlockNum page, TemplateValues* values);
