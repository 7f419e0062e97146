// Image, PDF and SVG files from bitmap contexts, through Qt's writers.
#include "platform/export_image.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtGui/QImageWriter>
#include <QtGui/QPageSize>
#include <QtGui/QPainter>
#include <QtGui/QPdfWriter>
#include <QtSvg/QSvgGenerator>
#include <cstring>
#include <memory>

#include "platform/app.h"
#include "platform/gdi_internal.h"

struct PdfDocument {
  QString path;
  std::unique_ptr<QPdfWriter> writer;
  QPainter painter;
  int sheets = 0;
  bool failed = false;
};

namespace {

// The pixels of a bitmap context; a context never drawn into is white.
QImage DcPicture(DcHandle dc) {
  if (!MakePixels(*FindDc(dc))) return QImage();
  return FindDc(dc)->image;
}

void PlaceImage(QPainter& painter, const QImage& image, const QRectF& target) {
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.setRenderHint(QPainter::LosslessImageRendering, true);
  painter.drawImage(target, image);
}

// The same pixels in the smallest format that holds them exactly: one bit a pixel
// for black and white, one byte for greys. Encoding is most of an export's time,
// and it scales with the bytes.
QImage CompactImage(const QImage& image) {
  bool blackWhite = true, grey = true;
  for (int y = 0; y < image.height() && grey; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      const uint32_t p = row[x] & 0xFFFFFFu;
      const uint32_t r = p >> 16, g = (p >> 8) & 0xFF, b = p & 0xFF;
      if (r != g || g != b) {
        grey = false;
        break;
      }
      if (r != 0 && r != 0xFF) blackWhite = false;
    }
  }
  if (!grey) return image;
  if (!blackWhite) return image.convertToFormat(QImage::Format_Grayscale8);
  QImage mono(image.size(), QImage::Format_Mono);
  mono.setColor(0, 0xFF000000u);
  mono.setColor(1, 0xFFFFFFFFu);
  for (int y = 0; y < image.height(); ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
    uchar* bits = mono.scanLine(y);
    std::memset(bits, 0, static_cast<size_t>(mono.bytesPerLine()));
    for (int x = 0; x < image.width(); ++x)
      if (row[x] & 0xFFu) bits[x >> 3] |= static_cast<uchar>(0x80u >> (x & 7));
  }
  return mono;
}

}  // namespace

bool WriteDcPng(DcHandle dc, const char* path) {
  if (!FindDc(dc) || !path) return false;
  QImage image = DcPicture(dc);
  if (image.isNull()) return false;
  QImageWriter writer(QString::fromLocal8Bit(path), "png");
  return writer.write(CompactImage(image));
}

bool WriteDcSvg(DcHandle dc, const char* path, double widthPt, double heightPt) {
  if (!FindDc(dc) || !path) return false;
  QImage image = DcPicture(dc);
  if (image.isNull()) return false;
  EnsurePlatformStarted();
  QSvgGenerator svg;
  svg.setFileName(QString::fromLocal8Bit(path));
  svg.setResolution(72);  // one unit of the picture is one point
  svg.setSize(QSize(static_cast<int>(widthPt + 0.5), static_cast<int>(heightPt + 0.5)));
  svg.setViewBox(QRectF(0, 0, widthPt, heightPt));
  QPainter painter;
  if (!painter.begin(&svg)) return false;
  PlaceImage(painter, image, QRectF(0, 0, widthPt, heightPt));
  if (!painter.end()) return false;
  QFileInfo info(QString::fromLocal8Bit(path));
  return info.exists() && info.size() > 0;
}

PdfDocument* OpenPdfDocument(const char* path, const char* title) {
  if (!path) return nullptr;
  EnsurePlatformStarted();
  auto pdf = std::make_unique<PdfDocument>();
  pdf->path = QString::fromLocal8Bit(path);
  pdf->writer = std::make_unique<QPdfWriter>(pdf->path);
  pdf->writer->setResolution(72);
  pdf->writer->setCreator("vezeze");
  pdf->writer->setTitle(QString::fromLocal8Bit(title ? title : ""));
  pdf->writer->setPageMargins(QMarginsF(0, 0, 0, 0));
  return pdf.release();
}

bool AddPdfSheet(PdfDocument* pdf, DcHandle dc, double widthPt, double heightPt) {
  if (!pdf || pdf->failed || !FindDc(dc)) return false;
  QImage image = DcPicture(dc);
  if (image.isNull()) return false;
  QPageSize size(QSizeF(widthPt, heightPt), QPageSize::Point, QString(), QPageSize::ExactMatch);
  bool ok = pdf->writer->setPageSize(size);
  if (ok && pdf->sheets == 0)
    ok = pdf->painter.begin(pdf->writer.get());
  else if (ok)
    ok = pdf->writer->newPage();
  if (ok) {
    // The page's device units are points at 72 per inch.
    PlaceImage(pdf->painter, image, QRectF(0, 0, widthPt, heightPt));
    ++pdf->sheets;
  }
  pdf->failed = !ok;
  return ok;
}

bool ClosePdfDocument(PdfDocument* pdf) {
  if (!pdf) return false;
  bool ok = !pdf->failed && pdf->sheets > 0 && pdf->painter.end();
  pdf->writer.reset();
  QFileInfo info(pdf->path);
  ok = ok && info.exists() && info.size() > 0;
  if (!ok) QFile::remove(pdf->path);
  delete pdf;
  return ok;
}
