// The "Page Setup" dialog (the output form and its options) and the "Print Job"
// dialog (copies and the range of pages).
#include <algorithm>

#include <cstring>

#include "editor/state.h"
#include "editor/status.h"
#include "editor/windows.h"
#include "pages/pages.h"
#include "platform/dialog.h"
#include "platform/program.h"
#include "platform/window.h"
#include "print/print.h"
#include "print/printer_internal.h"
#include "render/render.h"
#include "resources/resources.h"

// Two modal dialogs are described by templates built in memory and served by one procedure each.
// On MSG_INIT_DIALOG a procedure fills the controls from shared settings, and on OK it writes them
// back before EndDialog, so callers read the results from those globals and need only the OK
// answer. Page Setup works on the page defaults and two option flags; Print Job works on the print
// settings record and on printRangeChoice, which holds the typed range between runs. After Page
// Setup an open page view is made again, so that it follows the new settings.
const char* const PRINTER_SETTINGS_PROGRAM = "/usr/bin/system-config-printer";

namespace {

// The four form buttons, kNormal to kTileOverlap, must stay consecutive and in this order:
// CheckRadioButton takes them as a range, and the OK handler turns an id into an array index.
enum : uint16_t {
  kOk = 1,
  kCancel = 2,
  kNormal = 31,
  kScaleToFit = 32,
  kTile = 33,
  kTileOverlap = 34,
  kOmitBorders = 35,
  kPrintStructure = 36,
  kControlPanel = 37,
};

// kAll and kFrom must stay adjacent, being the two ends of a CheckRadioButton range. kTo is the
// static word between the two page fields, not a button.
enum : uint16_t {
  kFirst = 4,
  kLast = 5,
  kCopies = 6,
  kAll = 7,
  kFrom = 8,
  kTo = 9,
};

constexpr int16_t kAllLast = 999;

// The titles of the Show Page and Print Preview window (its two uses).
constexpr int16_t kShowPageTitle = 30;
constexpr int16_t kPrintPreviewTitle = 31;

// DITEM_GROUP on "Normal" and next on "Omit Page Borders" makes the four radio buttons between
// them one group. Rectangles are left, top, right, bottom.
DialogTemplate MakePageSetupTemplate() {
  DialogTemplate t = {"Trelliform Page Setup", {40, 30, 250, 140}, 0, {}};
  AddDialogItem(&t.items, 30, DITEM_STATIC_LEFT, "Output Form:", 8, 6, 100, 16);
  AddDialogItem(&t.items, kNormal, DITEM_AUTO_RADIO_BUTTON, "Normal", 12, 18, 100, 28, DITEM_GROUP);
  AddDialogItem(&t.items, kScaleToFit, DITEM_AUTO_RADIO_BUTTON, "Scale To Fit", 12, 30, 100, 40);
  AddDialogItem(&t.items, kTile, DITEM_AUTO_RADIO_BUTTON, "Tile", 12, 42, 100, 52);
  AddDialogItem(&t.items, kTileOverlap, DITEM_AUTO_RADIO_BUTTON, "Tile Overlap", 12, 54, 100, 64);
  AddDialogItem(&t.items, kOmitBorders, DITEM_AUTO_CHECK_BOX, "Omit Page Borders", 8, 72, 130, 82,
                DITEM_GROUP);
  AddDialogItem(&t.items, kPrintStructure, DITEM_AUTO_CHECK_BOX, "Print Page Structure Window", 8,
                86, 150, 96);
  AddDialogItem(&t.items, kOk, DITEM_DEFAULT_PUSH_BUTTON, "OK", 140, 8, 192, 22);
  AddDialogItem(&t.items, kCancel, DITEM_PUSH_BUTTON, "Cancel", 140, 28, 192, 42);
  AddDialogItem(&t.items, kControlPanel, DITEM_PUSH_BUTTON, "Control Panel", 140, 48, 192, 62);
  return t;
}

DialogTemplate MakePrintJobTemplate() {
  DialogTemplate t = {" Print Job ", {50, 40, 230, 130}, 0, {}};
  AddDialogItem(&t.items, 10, DITEM_STATIC_LEFT, "Copies", 8, 8, 40, 18);
  AddDialogItem(&t.items, kCopies, DITEM_EDIT, nullptr, 44, 6, 70, 18);
  AddDialogItem(&t.items, 11, DITEM_GROUP_BOX, "Pages", 4, 24, 120, 80);
  AddDialogItem(&t.items, kAll, DITEM_AUTO_RADIO_BUTTON, "All", 10, 36, 60, 46, DITEM_GROUP);
  AddDialogItem(&t.items, kFrom, DITEM_AUTO_RADIO_BUTTON, "From", 10, 54, 40, 64);
  AddDialogItem(&t.items, kFirst, DITEM_EDIT, nullptr, 42, 52, 70, 64, DITEM_GROUP);
  AddDialogItem(&t.items, kTo, DITEM_STATIC_CENTER, "to", 72, 54, 84, 64);
  AddDialogItem(&t.items, kLast, DITEM_EDIT, nullptr, 86, 52, 114, 64);
  AddDialogItem(&t.items, kOk, DITEM_DEFAULT_PUSH_BUTTON, "OK", 130, 6, 172, 20);
  AddDialogItem(&t.items, kCancel, DITEM_PUSH_BUTTON, "Cancel", 130, 26, 172, 40);
  return t;
}

// A form value not listed here shows as Normal, so one button is checked whatever the defaults
// hold.
uint16_t FormControl(int16_t form) {
  switch (form) {
    case FORM_SCALE_TO_FIT:
      return kScaleToFit;
    case FORM_TILE:
      return kTile;
    case FORM_TILE_OVERLAP:
      return kTileOverlap;
    default:
      return kNormal;
  }
}

// Answers 1 for a message it handled and 0 for the rest. For MSG_COMMAND, wParam is the id of the
// control.
int16_t PageSetupProc(DialogHandle dialog, uint16_t message, uint16_t wParam, int32_t) {
  if (message == MSG_INIT_DIALOG) {
    CheckRadioButton(dialog, kNormal, kTileOverlap, FormControl(pageDefaults.outputForm));
    CheckDialogButton(dialog, kOmitBorders, omitPageBorders ? 1 : 0);
    CheckDialogButton(dialog, kPrintStructure, printStructure ? 1 : 0);
    // Without the desktop's printer settings program there is nothing to run.
    EnableDialogItem(dialog, kControlPanel, ProgramAvailable(printerSettingsProgram));
    return 1;
  }
  if (message != MSG_COMMAND) return 0;
  switch (wParam) {
    case kOk: {
      // Indexed by control id minus kNormal, the reverse of FormControl: kTile is 33, 33 - 31 = 2,
      // which gives FORM_TILE.
      static constexpr int16_t kForms[] = {FORM_NORMAL, FORM_SCALE_TO_FIT, FORM_TILE,
                                           FORM_TILE_OVERLAP};
      for (uint16_t c = kNormal; c <= kTileOverlap; ++c)
        if (IsDialogButtonChecked(dialog, c)) pageDefaults.outputForm = kForms[c - kNormal];
      omitPageBorders = IsDialogButtonChecked(dialog, kOmitBorders) ? 1 : 0;
      printStructure = IsDialogButtonChecked(dialog, kPrintStructure) ? 1 : 0;
      EndDialog(dialog, kOk);
      return 1;
    }
    case kCancel:
      EndDialog(dialog, kCancel);
      return 1;
    case kControlPanel:
      // The dialog stays open, and choices made in it so far are not stored until OK.
      StartProgram(printerSettingsProgram);
      return 1;
    default:
      return 0;
  }
}

void EnableRange(DialogHandle dialog, bool on) {
  EnableDialogItem(dialog, kFirst, on);
  EnableDialogItem(dialog, kLast, on);
  EnableDialogItem(dialog, kTo, on);
}

int16_t PrintJobProc(DialogHandle dialog, uint16_t message, uint16_t wParam, int32_t) {
  if (message == MSG_INIT_DIALOG) {
    SetDialogItemInt(dialog, kCopies, 1, true);
    // A reference to the shared choice: the fallback below is written into it even if the dialog
    // is then cancelled, but `remembered` is set only by OK.
    PrintRangeChoice& c = printRangeChoice;
    // Nothing remembered, or blanks: the record's range.
    if (!c.remembered || (c.first == 0 && c.last == 0)) {
      c.first = PrintSettingsWord(PRINT_FIRST_PAGE);
      c.last = PrintSettingsWord(PRINT_LAST_PAGE);
    }
    SetDialogItemInt(dialog, kFirst, c.first, true);
    SetDialogItemInt(dialog, kLast, c.last, true);
    CheckRadioButton(dialog, kAll, kFrom, c.from ? kFrom : kAll);
    EnableRange(dialog, c.from);
    return 1;
  }
  if (message != MSG_COMMAND) return 0;
  switch (wParam) {
    // Both buttons come here, so the state is read from kFrom instead of being derived from the
    // id.
    case kAll:
    case kFrom:
      EnableRange(dialog, IsDialogButtonChecked(dialog, kFrom) != 0);
      return 1;
    case kOk: {
      bool ok = false;
      // Clamped while still 32 bits wide, so the cast to int16_t cannot wrap: 40000 would become
      // 32767. Text that gives no number counts as one copy.
      int32_t copies = GetDialogItemInt(dialog, kCopies, &ok, true);
      // Fewer than one copy is one copy.
      copies = ok ? std::clamp<int32_t>(copies, 1, INT16_MAX) : 1;
      SetPrintSettingsWord(PRINT_COPIES, static_cast<int16_t>(copies));
      PrintRangeChoice& c = printRangeChoice;
      c.remembered = true;
      c.from = IsDialogButtonChecked(dialog, kFrom) != 0;
      int32_t first = std::clamp<int32_t>(GetDialogItemInt(dialog, kFirst, &ok, true), 0, 9999);
      if (!ok) first = 0;
      int32_t last = std::clamp<int32_t>(GetDialogItemInt(dialog, kLast, &ok, true), 0, 9999);
      if (!ok) last = 0;
      // The numbers are remembered before the adjustments below, so the next run shows them as
      // entered, even when All was chosen.
      c.first = static_cast<int16_t>(first);
      c.last = static_cast<int16_t>(last);
      if (!c.from) {
        first = 1;
        last = kAllLast;
      } else {
        if (first == 0) first = 1;
        // Pages entered in reverse are put in order: 8 to 3 goes into the record as 3 to 8, while
        // `c` keeps 8 and 3.
        if (last < first) std::swap(first, last);
      }
      SetPrintSettingsWord(PRINT_FIRST_PAGE, static_cast<int16_t>(first));
      SetPrintSettingsWord(PRINT_LAST_PAGE, static_cast<int16_t>(last));
      EndDialog(dialog, kOk);
      return 1;
    }
    case kCancel:
      EndDialog(dialog, kCancel);
      return 1;
    default:
      return 0;
  }
}

}  // namespace

// Built on the first call and kept for the life of the program, so the reference stays valid.
const DialogTemplate& PageSetupDialogTemplate() {
  static const DialogTemplate t = MakePageSetupTemplate();
  return t;
}

const DialogTemplate& PrintJobDialogTemplate() {
  static const DialogTemplate t = MakePrintJobTemplate();
  return t;
}

// When this gives true, the procedure has already stored the copies and the range in the print
// settings.
bool RunPrintJobDialog() {
  return DialogBox(PrintJobDialogTemplate(), frameWindow, PrintJobProc, 0) == kOk;
}

// Does nothing when the view is missing or hidden, or when its title matches neither resource
// string.
void RemakePageView() {
  const WindowHandle view = pageViewRecord.window;
  if (!view || !IsWindowVisible(view)) return;
  // The window's title says which of the two it shows.
  char title[64] = "";
  GetWindowTitle(view, title, sizeof title);
  const char* showPage = ResourceString(kShowPageTitle);
  const char* preview = ResourceString(kPrintPreviewTitle);
  if (showPage && strcmp(title, showPage) == 0)
    ShowPageView(1);
  else if (preview && strcmp(title, preview) == 0)
    ShowPageView(0);
}

// PageSetup does not tell how its dialog ended, so the view is made again after Cancel too.
void PageSetupCommand() {
  PageSetup();
  RemakePageView();
  if (WindowRecord* front = TopWindow()) RaiseWindowRecord(front);
}

void PageSetup() {
  // Must come before the dialog opens: settings recorded for another resolution are replaced by
  // the printer's defaults first.
  if (PrintSettingsWord(PRINT_DPI_X) != PrinterResolution()) ReadPrinterDefaults();
  if (DialogBox(PageSetupDialogTemplate(), frameWindow, PageSetupProc, 0) == kOk)
    ReportPrintError(145, printError);
  // Runs after Cancel as well as after OK.
  ApplyPrintSettings();
}
