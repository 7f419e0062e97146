// The printer's port: an information context of the printer's resolution and page,
// which is also the reference device that texts are measured in.
#include "graphics/port.h"
#include "platform/gdi.h"
#include "print/print.h"
#include "print/printer_internal.h"

namespace {

DcHandle g_infoDc = 0;

// Without a printer, texts are measured as on a 300-dpi printer of the
// no-printer page (8 by 10.5 inches).
constexpr PrinterCaps kNoPrinterCaps = {300, 300, 2400, 3150, 0, 0};

DcHandle PrinterReferenceDc() {
  return g_infoDc && IsDc(g_infoDc) ? g_infoDc : 0;
}

void ReplaceInfoDc(const PrinterCaps& caps) {
  DcHandle old = g_infoDc;
  g_infoDc =
      CreateInfoDc(static_cast<int16_t>(caps.dpiX), static_cast<int16_t>(caps.dpiY),
                   static_cast<int16_t>(caps.pageWidth), static_cast<int16_t>(caps.pageHeight));
  if (!printPort.dc || printPort.dc == old) printPort.dc = g_infoDc;
  if (old && old != g_infoDc) DeleteDc(old);
}

}  // namespace

void MakePrintPort() {
  PrinterCaps caps;
  if (!QuietPrinterCaps(&caps)) caps = kNoPrinterCaps;
  DrawPort* current = CurrentPort();
  ReplaceInfoDc(caps);
  InitDrawPort(&printPort);
  SelectPort(current);
  referenceDcHook = PrinterReferenceDc;
}

void UpdatePrintPortDevice(const PrinterCaps& caps) {
  if (!PrinterReferenceDc()) return;  // the port is made at start-up
  if (DcDpiX(g_infoDc) == caps.dpiX && DcDpiY(g_infoDc) == caps.dpiY) return;
  ReplaceInfoDc(caps);
}
