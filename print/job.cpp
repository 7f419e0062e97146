// The print job: its temporary document name, the printer's context and escapes,
// the abort procedure, the modeless "Printing" dialog, and the start and end of
// every printed page.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "editor/state.h"
#include "editor/status.h"
#include "files/files.h"
#include "graphics/port.h"
#include "platform/dialog.h"
#include "platform/dosnames.h"
#include "platform/msgbox.h"
#include "platform/queue.h"
#include "platform/window.h"
#include "print/print.h"
#include "print/printer_internal.h"

namespace {

enum : uint16_t {
  kPrinterName = 8,
  kProgress = 9,
};

DialogTemplate MakePrintingTemplate() {
  DialogTemplate t = {"Printing", {60, 40, 270, 116}, 0, {}};
  AddDialogItem(&t.items, kPrinterName, DITEM_STATIC_CENTER, nullptr, 4, 6, 196, 16);
  AddDialogItem(&t.items, kProgress, DITEM_STATIC_CENTER, "Working...", 4, 20, 196, 30);
  AddDialogItem(&t.items, kDialogCancel, DITEM_DEFAULT_PUSH_BUTTON, "Cancel", 72, 52, 128, 66);
  return t;
}

int16_t PrintingDialogProc(DialogHandle, uint16_t message, uint16_t wParam, int32_t) {
  if (message == MSG_INIT_DIALOG) return 1;
  if (message == MSG_COMMAND && wParam == kDialogCancel) {
    printError = PRINT_ERROR_CANCELLED;
    return 1;
  }
  return 0;
}

// Lets the program run while pages go out: the dialog's Cancel and paint requests
// are handled; the disabled frame takes no commands meanwhile.
bool PrintAbortProcedure(DcHandle, int16_t error) {
  QueuedMessage message;
  while (PeekMessage(&message, 0, 0, 0, PEEK_REMOVE)) {
    if (message.message == MSG_QUIT) {
      RepostMessage(message);  // the main loop ends the program after the job
      break;
    }
    if (!IsDialogMessage(message)) DispatchMessage(message);
  }
  if (error != 0) printError = MapSpoolerResult(error);
  return error == 0 && printError == PRINT_ERROR_NONE;
}

// The file the printer writes: the port's name, or for FILE: the one the user names.
bool OutputPath(std::string* host) {
  host->clear();
  if (strcasecmp(printerState.driver, "PDF") != 0) return true;  // a queue
  std::string name = printerState.port;
  if (name.empty() || strcasecmp(name.c_str(), "FILE:") == 0) {
    if (!AskPrintFileName(&name)) return false;
  }
  if (name[0] == '/') {
    *host = name;
    return true;
  }
  return DosNameToHost(name, host);
}

void SetProgress(const char* text) {
  if (printJob.dialog) SetDialogItemText(printJob.dialog, kProgress, text);
}

}  // namespace

int16_t MapSpoolerResult(int16_t result) {
  if (result > 0) return PRINT_ERROR_NONE;
  switch (result) {
    case SP_OUTOFMEMORY:
      return PRINT_ERROR_MEMORY;
    case SP_OUTOFDISK:
      return PRINT_ERROR_DISK;
    case SP_USERABORT:
      return PRINT_ERROR_CANCELLED;
    default:
      return PRINT_ERROR_OTHER;
  }
}

const DialogTemplate& PrintingDialogTemplate() {
  static const DialogTemplate t = MakePrintingTemplate();
  return t;
}

bool BeginPrintJob() {
  printError = PRINT_ERROR_NONE;
  printJob.started = true;
  printJob.savedPortDc = printPort.dc;
  if (!CreateTempFile("DES", &printJob.document)) {
    printError = PRINT_ERROR_OTHER;
    return false;
  }
  std::string host;
  if (!OpenPrinter()) {
    printError = PRINT_ERROR_OTHER;
    return false;
  }
  if (!OutputPath(&host)) {
    printError = PRINT_ERROR_CANCELLED;  // the user cancelled the file's name
    return false;
  }
  printJob.dc = CreatePrinterDc(printerState.name, printerState.driver, host.c_str());
  if (!printJob.dc) {
    printError = PRINT_ERROR_OTHER;
    return false;
  }
  PrinterDcCaps(printJob.dc, &printJob.caps);
  if (frameWindow) EnableWindow(frameWindow, false);
  SetPrinterAbortProc(printJob.dc, PrintAbortProcedure);
  printJob.dialog =
      CreateModelessDialog(PrintingDialogTemplate(), frameWindow, PrintingDialogProc, 0);
  if (printJob.dialog) SetDialogItemText(printJob.dialog, kPrinterName, printerState.name);

  int16_t copies = PrintSettingsWord(PRINT_COPIES);
  if (copies < 1) copies = 1;
  if (SetPrinterCopies(printJob.dc, copies) < copies && copies > 1) {
    char text[PRINTER_FIELD_SIZE + 40];
    snprintf(text, sizeof text, "%.64s doesn't support multiple copies", printerState.name);
    ShowMessageBox(text, "Zozadi", BOX_OK);
  }
  // The document's name is the temporary file's DOS name.
  std::string document = HostToDosName(printJob.document.path);
  int16_t started = StartPrinterDoc(printJob.dc, document.c_str());
  if (started <= 0) {
    printError = MapSpoolerResult(started);
    return false;
  }
  printPort.dc = printJob.dc;
  InitDrawPort(&printPort);
  return true;
}

void EndPrintJob() {
  if (!printJob.started) return;
  if (printJob.dc) {
    bool failed = printError != PRINT_ERROR_NONE;
    int16_t ended = failed ? AbortPrinterDoc(printJob.dc) : EndPrinterDoc(printJob.dc);
    if (!failed && ended <= 0) printError = MapSpoolerResult(ended);
    if (printPort.dc == printJob.dc) printPort.dc = printJob.savedPortDc;
    DeletePrinterDc(printJob.dc);
    printJob.dc = 0;
  }
  DeleteTempFile(&printJob.document);
  if (frameWindow) EnableWindow(frameWindow, true);
  if (printJob.dialog) DestroyModelessDialog(printJob.dialog);
  printJob.dialog = 0;
  printJob.started = false;
}

bool BeginPrintPage(int16_t pageNumber, int16_t index, int16_t count, bool structure,
                    const Rect* fitArea) {
  char text[64];
  int n = structure ? snprintf(text, sizeof text, "Preparing page structure")
                    : snprintf(text, sizeof text, "Preparing page %d", pageNumber);
  if (!structure && count > 1) {
    if (index == count)
      snprintf(text + n, sizeof text - static_cast<size_t>(n), " (last page)");
    else
      snprintf(text + n, sizeof text - static_cast<size_t>(n), " (%d to go)", count - index);
  }
  SetProgress(text);
  if (!printJob.dc) {
    printError = PRINT_ERROR_OTHER;
    return false;
  }
  InitDrawPort(&printPort);
  // Pages drawn scaled up keep their size on the sheet: the port covers as many
  // more page units.
  const int16_t k = std::max<int16_t>(printJob.scale, 1);
  const Rect printable = PrintableRect();
  const int16_t width = static_cast<int16_t>(k * (printable.right - printable.left));
  const int16_t height = static_cast<int16_t>(k * (printable.bottom - printable.top));
  printPort.portArea = {printable.top, printable.left, static_cast<int16_t>(printable.top + height),
                        static_cast<int16_t>(printable.left + width)};
  printPort.bounds = {0, 0, PrintSettingsWord(PRINT_PAPER_RECT + 4),
                      PrintSettingsWord(PRINT_PAPER_RECT + 6)};
  SetPortOrigin(static_cast<int16_t>(-width / 2), static_cast<int16_t>(-height / 2));

  const DcHandle dc = printJob.dc;
  const PrinterCaps& caps = printJob.caps;
  SetMapMode(dc, MAP_ISOTROPIC);
  if (fitArea) {
    SetWindowExt(dc, static_cast<int16_t>(fitArea->right - fitArea->left),
                 static_cast<int16_t>(fitArea->bottom - fitArea->top));
  } else {
    SetWindowExt(dc, width, height);
  }
  const int32_t vpWidth = caps.pageWidth - 2 * caps.offsetX;
  const int32_t vpHeight = caps.pageHeight - 2 * caps.offsetY;
  SetViewportExt(dc, static_cast<int16_t>(vpWidth), static_cast<int16_t>(vpHeight));
  // The image holds the whole sheet: its printable area starts at the offset. The
  // port's origin set above already puts (0, 0) at the printable area's centre, for
  // the structure page as for every other.
  const int32_t x = caps.offsetX, y = caps.offsetY;
  SetViewportOrg(dc, static_cast<int16_t>(x), static_cast<int16_t>(y));
  return true;
}

void EndPrintPage() {
  if (printError != PRINT_ERROR_NONE || !printJob.dc) return;
  int16_t result = PrinterNewFrame(printJob.dc);
  // An abort the procedure asked for has set the error already (Cancel is 128).
  if (result == SP_APPABORT && printError != PRINT_ERROR_NONE) return;
  if (result <= 0) printError = MapSpoolerResult(result);
}
