// Printer information: CUPS queues through Qt's print support, the PDF driver on
// the locale's paper, and printers put in by tests.
#include "platform/printer.h"

#include <langinfo.h>
#include <locale.h>
#include <strings.h>

#include <QtCore/QSizeF>
#include <QtGui/QPageLayout>
#include <QtGui/QPageSize>
#include <QtPrintSupport/QPrinter>
#include <QtPrintSupport/QPrinterInfo>
#include <cstdint>
#include <map>

#include "platform/app.h"

namespace {

// Answers queries for a printer's resolution, page size and printing offset from three sources
// tried in turn. QueryPrinter looks first among the printers set by tests, then serves the PDF
// driver with a page from LocalePaperDots and no offset, and passes other names to the host's
// print support. The test printers and the test paper size are shared state that lasts until it is
// cleared or overwritten.
std::map<std::string, PrinterCaps>& TestPrinters() {
  static std::map<std::string, PrinterCaps> printers;
  return printers;
}

int gTestPaperWidth = 0, gTestPaperHeight = 0;

// The paper of the LC_PAPER category the environment selects, in millimetres;
// false when the locale cannot be loaded or names none.
bool LocalePaperMm(int* width, int* height) {
  // Both sizes must be positive to replace the locale's paper, so setting 0, 0 brings the locale
  // back.
  if (gTestPaperWidth > 0 && gTestPaperHeight > 0) {
    *width = gTestPaperWidth;
    *height = gTestPaperHeight;
    return true;
  }
  locale_t locale = newlocale(LC_PAPER_MASK, "", static_cast<locale_t>(0));
  if (locale == static_cast<locale_t>(0)) return false;
  // These two items are numbers carried in the pointer.
  auto number = [locale](nl_item item) {
    return static_cast<int>(
        static_cast<uint32_t>(reinterpret_cast<uintptr_t>(nl_langinfo_l(item, locale))));
  };
  *width = number(_NL_PAPER_WIDTH);
  *height = number(_NL_PAPER_HEIGHT);
  // Both numbers are read through this locale, so it is freed only after the second.
  freelocale(locale);
  // Rejected sizes have already been written to the outputs by now, so on false the caller must
  // not use them.
  return *width > 0 && *height > 0 && *width < 10000 && *height < 10000;
}

bool QueryHostPrinter(const char* name, PrinterCaps* caps) {
  EnsurePlatformStarted();
  QPrinterInfo info = QPrinterInfo::printerInfo(QString::fromLocal8Bit(name));
  // Each failure returns before `caps` is touched, so a false result leaves the caller's values as
  // they were.
  if (info.isNull()) return false;
  QPrinter printer(info, QPrinter::HighResolution);
  if (!printer.isValid()) return false;
  int dpi = printer.resolution();
  QPageLayout layout = printer.pageLayout();
  QRect full = layout.fullRectPixels(dpi);
  QRect paint = layout.paintRectPixels(dpi);
  caps->dpiX = caps->dpiY = dpi;
  caps->pageWidth = full.width();
  caps->pageHeight = full.height();
  // The full page starts at 0, 0, so the corner of the paintable area is the offset itself: a left
  // margin of 75 dots gives offsetX 75.
  caps->offsetX = paint.left();
  caps->offsetY = paint.top();
  return true;
}

}  // namespace

void LocalePaperDots(int32_t dpi, int32_t* width, int32_t* height) {
  int widthMm = 210, heightMm = 297;
  // The defaults are set again because a failed call may have overwritten them.
  if (!LocalePaperMm(&widthMm, &heightMm)) {
    widthMm = 210;
    heightMm = 297;
  }
  // The fuzzy match turns 216 x 279 mm into exact Letter, 2550 x 3300 dots at 300 dpi, where the
  // plain millimetres would give about 2551 x 3295.
  QPageSize paper(QSizeF(widthMm, heightMm), QPageSize::Millimeter, QString(),
                  QPageSize::FuzzyMatch);
  QSize dots = paper.sizePixels(dpi);
  *width = dots.width();
  *height = dots.height();
}

bool QueryPrinter(const char* name, const char* driver, PrinterCaps* caps) {
  if (!name || !driver || !caps) return false;
  auto test = TestPrinters().find(name);
  // Test names must match in exact case, while the driver name below is compared without regard to
  // case.
  if (test != TestPrinters().end()) {
    *caps = test->second;
    return true;
  }
  if (strcasecmp(driver, "PDF") == 0) {
    *caps = {};
    caps->dpiX = caps->dpiY = PDF_PRINTER_DPI;
    LocalePaperDots(PDF_PRINTER_DPI, &caps->pageWidth, &caps->pageHeight);
    return true;
  }
  return QueryHostPrinter(name, caps);
}

void SetTestPrinter(const std::string& name, const PrinterCaps& caps) {
  TestPrinters()[name] = caps;
}

void ClearTestPrinters() {
  TestPrinters().clear();
}

void SetTestLocalePaper(int widthMm, int heightMm) {
  gTestPaperWidth = widthMm;
  gTestPaperHeight = heightMm;
}
