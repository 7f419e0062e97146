// Printer device contexts: copy-mode drawing goes straight to the Qt device (a PDF
// writer or a CUPS queue) as vectors and text; the context also draws every page
// into an image at the printer's resolution, from which the areas drawn with other
// raster operations are placed over the vectors when the page ends.
#include <strings.h>

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtGui/QPageLayout>
#include <QtGui/QPageSize>
#include <QtGui/QPainter>
#include <QtGui/QPdfWriter>
#include <QtPrintSupport/QPrinter>
#include <QtPrintSupport/QPrinterInfo>
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "platform/app.h"
#include "platform/gdi_internal.h"
#include "platform/gdi_vector.h"
#include "platform/printer.h"

namespace {

// Pages are drawn at most this fine: a 1200-dpi page would take half a gigabyte.
constexpr int32_t kMaxPageDpi = 600;

struct PrinterJob {
  bool pdf = false;
  std::string name;
  std::string outputPath;
  PrinterCaps caps;       // of the page image
  int32_t deviceDpi = 0;  // of the printer itself
  int16_t copies = 1;
  PrintAbortProc abortProc = nullptr;
  std::unique_ptr<QPdfWriter> writer;
  std::unique_ptr<QPrinter> printer;
  QPainter painter;
  VectorTarget vector;
  bool started = false;
  bool sheetFailed = false;  // the device refused a new sheet
  int pages = 0;
};

std::map<DcHandle, std::unique_ptr<PrinterJob>>& Jobs() {
  static std::map<DcHandle, std::unique_ptr<PrinterJob>> jobs;
  return jobs;
}

int gFailFrames = 0;
void (*gFrameAction)() = nullptr;
int16_t gFailError = SP_ERROR;

PrinterJob* FindJob(DcHandle dc) {
  auto it = Jobs().find(dc);
  return it == Jobs().end() || !FindDc(dc) ? nullptr : it->second.get();
}

// Scales the answers of a printer finer than kMaxPageDpi down to it.
PrinterCaps PageCaps(const PrinterCaps& device) {
  if (device.dpiX <= kMaxPageDpi && device.dpiY <= kMaxPageDpi) return device;
  auto scale = [](int32_t v, int32_t dpi) {
    return static_cast<int32_t>(int64_t{v} * kMaxPageDpi / std::max(dpi, 1));
  };
  PrinterCaps c;
  c.dpiX = std::min(device.dpiX, kMaxPageDpi);
  c.dpiY = std::min(device.dpiY, kMaxPageDpi);
  c.pageWidth = scale(device.pageWidth, device.dpiX);
  c.pageHeight = scale(device.pageHeight, device.dpiY);
  c.offsetX = scale(device.offsetX, device.dpiX);
  c.offsetY = scale(device.offsetY, device.dpiY);
  return c;
}

bool CallAbortProc(DcHandle dc, PrinterJob& job, int16_t error) {
  return !job.abortProc || job.abortProc(dc, error);
}

void WhitePage(DcHandle dc) {
  Dc* d = FindDc(dc);
  if (d && !d->image.isNull()) d->image.fill(0xFFFFFFFFu);
}

// Draws the context's vectors on `job`'s painter, or stops that.
void AttachVectors(DcHandle dc, PrinterJob& job, bool on) {
  job.vector = VectorTarget{};
  job.vector.painter = on ? &job.painter : nullptr;
  job.vector.shadow = true;
  if (Dc* d = FindDc(dc)) d->vector = on ? &job.vector : nullptr;
}

// The page's pixels where other raster operations drew, over the vectors.
void PlaceRasterAreas(DcHandle dc, PrinterJob& job) {
  Dc* d = FindDc(dc);
  if (!d || d->image.isNull()) return;
  job.painter.setClipping(false);
  job.vector.clipSet = false;
  for (const raster::IRect& a : MergedRasterAreas(job.vector.rasterAreas))
    job.painter.drawImage(QRectF(a.l, a.t, a.r - a.l, a.b - a.t),
                          d->image.copy(a.l, a.t, a.r - a.l, a.b - a.t));
  job.vector.rasterAreas.clear();
}

void Discard(DcHandle dc, PrinterJob& job) {
  AttachVectors(dc, job, false);
  if (job.painter.isActive()) {
    if (job.printer) job.printer->abort();
    job.painter.end();
  }
  if (job.pdf && job.started) QFile::remove(QString::fromStdString(job.outputPath));
  job.started = false;
  job.writer.reset();
  job.printer.reset();
}

}  // namespace

DcHandle CreatePrinterDc(const char* name, const char* driver, const char* outputPath) {
  PrinterCaps device;
  if (!QueryPrinter(name, driver, &device)) return 0;
  if (device.dpiX <= 0 || device.dpiY <= 0 || device.pageWidth <= 0 || device.pageHeight <= 0)
    return 0;
  auto job = std::make_unique<PrinterJob>();
  job->pdf = strcasecmp(driver, "PDF") == 0;
  if (job->pdf && (!outputPath || !*outputPath)) return 0;
  job->name = name;
  job->outputPath = outputPath ? outputPath : "";
  job->deviceDpi = device.dpiX;
  job->caps = PageCaps(device);
  if (job->caps.pageWidth > INT16_MAX || job->caps.pageHeight > INT16_MAX) return 0;
  DcHandle dc = CreateBitmapDc(static_cast<int16_t>(job->caps.pageWidth),
                               static_cast<int16_t>(job->caps.pageHeight));
  if (!dc) return 0;
  if (Dc* d = FindDc(dc)) {
    d->dpiX = job->caps.dpiX;
    d->dpiY = job->caps.dpiY;
  }
  Jobs()[dc] = std::move(job);
  return dc;
}

bool IsPrinterDc(DcHandle dc) {
  return FindJob(dc) != nullptr;
}

bool PrinterDcCaps(DcHandle dc, PrinterCaps* caps) {
  PrinterJob* job = FindJob(dc);
  if (!job) return false;
  *caps = job->caps;
  return true;
}

int16_t SetPrinterAbortProc(DcHandle dc, PrintAbortProc proc) {
  PrinterJob* job = FindJob(dc);
  if (!job) return SP_ERROR;
  job->abortProc = proc;
  return 1;
}

int16_t SetPrinterCopies(DcHandle dc, int16_t copies) {
  PrinterJob* job = FindJob(dc);
  if (!job) return 0;
  // A PDF file is one copy; a queue takes the count as a job option.
  job->copies = job->pdf ? 1 : std::max<int16_t>(copies, 1);
  return job->copies;
}

int16_t StartPrinterDoc(DcHandle dc, const char* documentName) {
  PrinterJob* job = FindJob(dc);
  if (!job || job->started) return SP_ERROR;
  EnsurePlatformStarted();
  const QString title = QString::fromLocal8Bit(documentName ? documentName : "");
  QPaintDevice* device = nullptr;
  if (job->pdf) {
    // Refuse to write through a link or into something that is not a file.
    QFileInfo info(QString::fromStdString(job->outputPath));
    if (info.isSymLink() || (info.exists() && !info.isFile())) return SP_ERROR;
    job->writer = std::make_unique<QPdfWriter>(QString::fromStdString(job->outputPath));
    job->writer->setResolution(job->caps.dpiX);
    job->writer->setPageSize(QPageSize(QSizeF(double(job->caps.pageWidth) / job->caps.dpiX,
                                              double(job->caps.pageHeight) / job->caps.dpiY),
                                       QPageSize::Inch));
    job->writer->setPageMargins(QMarginsF(0, 0, 0, 0));
    job->writer->setTitle(title);
    job->writer->setCreator("vezeze");
    device = job->writer.get();
  } else {
    QPrinterInfo info = QPrinterInfo::printerInfo(QString::fromLocal8Bit(job->name.c_str()));
    if (info.isNull()) return SP_ERROR;
    job->printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    job->printer->setFullPage(true);
    job->printer->setDocName(title);
    job->printer->setCopyCount(job->copies);
    device = job->printer.get();
  }
  if (!job->painter.begin(device)) {
    job->writer.reset();
    job->printer.reset();
    return SP_ERROR;
  }
  // The page image is placed dot for dot, never smoothed nor compressed with loss.
  job->painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  job->painter.setRenderHint(QPainter::LosslessImageRendering, true);
  // The context's pixels map onto the device's whole page.
  const QRect target = job->writer
                           ? QRect(0, 0, job->caps.pageWidth, job->caps.pageHeight)
                           : job->printer->pageLayout().fullRectPixels(job->printer->resolution());
  job->painter.scale(double(target.width()) / job->caps.pageWidth,
                     double(target.height()) / job->caps.pageHeight);
  AttachVectors(dc, *job, true);
  job->started = true;
  job->sheetFailed = false;
  job->pages = 0;
  WhitePage(dc);
  return 1;
}

int16_t PrinterNewFrame(DcHandle dc) {
  PrinterJob* job = FindJob(dc);
  if (!job || !job->started) return SP_ERROR;
  if (gFrameAction) gFrameAction();
  if (!CallAbortProc(dc, *job, 0)) return SP_APPABORT;
  if (gFailFrames != 0) {
    if (gFailFrames > 0) --gFailFrames;
    CallAbortProc(dc, *job, gFailError);
    return gFailError;
  }
  // A page that drew nothing still takes its sheet.
  if (job->vector.beforeDrawing) std::exchange(job->vector.beforeDrawing, nullptr)();
  if (job->sheetFailed) return SP_ERROR;
  PlaceRasterAreas(dc, *job);
  ++job->pages;
  WhitePage(dc);
  // The next page's drawing starts a new sheet (none follows the last page).
  job->vector.beforeDrawing = [job] {
    if (!(job->writer ? job->writer->newPage() : job->printer->newPage())) job->sheetFailed = true;
  };
  return CallAbortProc(dc, *job, 0) ? 1 : SP_APPABORT;
}

int16_t EndPrinterDoc(DcHandle dc) {
  PrinterJob* job = FindJob(dc);
  if (!job || !job->started) return SP_ERROR;
  // A document without a page puts nothing out: no blank sheet, no file.
  if (job->pages == 0) {
    Discard(dc, *job);
    return 1;
  }
  AttachVectors(dc, *job, false);
  bool ok = job->painter.end();
  job->writer.reset();
  job->printer.reset();
  job->started = false;
  if (job->pdf) {
    QFileInfo info(QString::fromStdString(job->outputPath));
    if (!ok || !info.exists() || info.size() == 0) return SP_ERROR;
  }
  return ok ? 1 : SP_ERROR;
}

int16_t AbortPrinterDoc(DcHandle dc) {
  PrinterJob* job = FindJob(dc);
  if (!job) return SP_ERROR;
  Discard(dc, *job);
  return 1;
}

void DeletePrinterDc(DcHandle dc) {
  auto it = Jobs().find(dc);
  if (it != Jobs().end()) {
    Discard(dc, *it->second);
    Jobs().erase(it);
  }
  DeleteDc(dc);
}

void FailPrinterFrames(int count, int16_t error) {
  gFailFrames = count;
  gFailError = error;
}

void OnPrinterFrame(void (*action)()) {
  gFrameAction = action;
}
