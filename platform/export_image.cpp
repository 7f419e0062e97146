// PNG files of bitmap contexts, and PDF and SVG sheets drawn as vectors, through
// Qt's writers.
#include "platform/export_image.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtGui/QImageWriter>
#include <QtGui/QPageSize>
#include <QtGui/QPainter>
#include <QtGui/QPdfWriter>
#include <QtSvg/QSvgGenerator>
#include <cstring>
#include <map>
#include <memory>

#include "platform/app.h"
#include "platform/gdi_internal.h"
#include "platform/gdi_vector.h"

// Exports drawings: a bitmap context's pixels go to a PNG, and vector sheets go to PDF pages or an
// SVG file. Beginning a sheet pairs a painter with a new device context, and the map behind
// Sheets() keeps that pairing under the context's handle until EndSheet removes it. Between the
// two calls, a caller can ask for the raster areas and place images over them. A PDF's pages share
// one painter, which stays open from the first sheet until ClosePdfDocument, while each SVG sheet
// owns its painter and generator.
struct PdfDocument {
  QString path;
  std::unique_ptr<QPdfWriter> writer;
  QPainter painter;
  int sheets = 0;
  // Once set, BeginPdfSheet starts no more pages and ClosePdfDocument reports failure.
  bool failed = false;
};

namespace {

// The pixels of a bitmap context; a context never drawn into is white.
QImage DcPicture(DcHandle dc) {
  // `dc` must be a live handle, since the lookup is dereferenced unchecked; callers test it first.
  // A null image means the pixels could not be made.
  if (!MakePixels(*FindDc(dc))) return QImage();
  return FindDc(dc)->image;
}

void PlaceImage(QPainter& painter, const QImage& image, const QRectF& target) {
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  // Lossless rendering keeps the PDF engine from storing the image as JPEG, which would alter
  // pixel values.
  painter.setRenderHint(QPainter::LosslessImageRendering, true);
  painter.drawImage(target, image);
}

// The same pixels in the smallest format that holds them exactly: one bit a pixel
// for black and white, one byte for greys. Encoding is most of an export's time,
// and it scales with the bytes.
QImage CompactImage(const QImage& image) {
  // The scan ends at the first coloured pixel, so `blackWhite` means something only if `grey` is
  // still true.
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
    // A new QImage is uninitialised and the loop below only sets bits, so black pixels depend on
    // this clearing. Bits run from the high end: x = 10 sets 0x20 in byte 1.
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

PdfDocument* OpenPdfDocument(const char* path, const char* title) {
  if (!path) return nullptr;
  EnsurePlatformStarted();
  auto pdf = std::make_unique<PdfDocument>();
  pdf->path = QString::fromLocal8Bit(path);
  pdf->writer = std::make_unique<QPdfWriter>(pdf->path);
  // At 72 units per inch one painter unit is one point, which the scale in NewSheetDc relies on.
  pdf->writer->setResolution(72);
  pdf->writer->setCreator("vezeze");
  pdf->writer->setTitle(QString::fromLocal8Bit(title ? title : ""));
  pdf->writer->setPageMargins(QMarginsF(0, 0, 0, 0));
  return pdf.release();
}

namespace {

struct Sheet {
  PdfDocument* pdf = nullptr;  // or an SVG file:
  std::unique_ptr<QSvgGenerator> svg;
  QString svgPath;
  // Declared after `svg`, so it is destroyed before the generator it paints on.
  QPainter svgPainter;
  VectorTarget vector;
};

// Sheets are held by pointer because their contexts keep the address of `vector`, which must not
// move.
std::map<DcHandle, std::unique_ptr<Sheet>>& Sheets() {
  static std::map<DcHandle, std::unique_ptr<Sheet>> sheets;
  return sheets;
}

Sheet* FindSheet(DcHandle dc) {
  auto it = Sheets().find(dc);
  return it == Sheets().end() ? nullptr : it->second.get();
}

// The context of a sheet whose painter is begun: device pixels scaled to points.
DcHandle NewSheetDc(std::unique_ptr<Sheet> sheet, QPainter& painter, double widthPt,
                    double heightPt, int pixelsWide, int pixelsHigh) {
  const DcHandle dc =
      CreateBitmapDc(static_cast<int16_t>(pixelsWide), static_cast<int16_t>(pixelsHigh));
  if (!dc) return 0;
  // A PDF's painter still carries the previous page's scale and clip; without the reset the scales
  // would multiply. For 612 points across 2550 pixels the factor is 0.24.
  painter.resetTransform();
  painter.setClipping(false);
  painter.scale(widthPt / pixelsWide, heightPt / pixelsHigh);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.setRenderHint(QPainter::LosslessImageRendering, true);
  sheet->vector.painter = &painter;
  sheet->vector.shadow = false;
  FindDc(dc)->vector = &sheet->vector;
  Sheets()[dc] = std::move(sheet);
  return dc;
}

// The upper bound keeps the int16_t casts in NewSheetDc from changing the size.
bool SheetFits(int pixelsWide, int pixelsHigh) {
  return pixelsWide > 0 && pixelsHigh > 0 && pixelsWide <= INT16_MAX && pixelsHigh <= INT16_MAX;
}

}  // namespace

DcHandle BeginPdfSheet(PdfDocument* pdf, double widthPt, double heightPt, int pixelsWide,
                       int pixelsHigh) {
  if (!pdf || pdf->failed || !SheetFits(pixelsWide, pixelsHigh)) return 0;
  QPageSize size(QSizeF(widthPt, heightPt), QPageSize::Point, QString(), QPageSize::ExactMatch);
  // The size is set before begin() or newPage() because it applies to the page started next.
  bool ok = pdf->writer->setPageSize(size);
  if (ok && pdf->sheets == 0)
    ok = pdf->painter.begin(pdf->writer.get());
  else if (ok)
    ok = pdf->writer->newPage();
  pdf->failed = !ok;
  if (!ok) return 0;
  ++pdf->sheets;
  auto sheet = std::make_unique<Sheet>();
  sheet->pdf = pdf;
  // The page's device units are points at 72 per inch.
  return NewSheetDc(std::move(sheet), pdf->painter, widthPt, heightPt, pixelsWide, pixelsHigh);
}

DcHandle BeginSvgSheet(const char* path, double widthPt, double heightPt, int pixelsWide,
                       int pixelsHigh) {
  if (!path || !SheetFits(pixelsWide, pixelsHigh)) return 0;
  EnsurePlatformStarted();
  auto sheet = std::make_unique<Sheet>();
  sheet->svgPath = QString::fromLocal8Bit(path);
  sheet->svg = std::make_unique<QSvgGenerator>();
  sheet->svg->setFileName(sheet->svgPath);
  sheet->svg->setResolution(72);  // one unit of the picture is one point
  // The size is rounded to whole points (595.3 becomes 595), while the view box keeps the exact
  // measure.
  sheet->svg->setSize(QSize(static_cast<int>(widthPt + 0.5), static_cast<int>(heightPt + 0.5)));
  sheet->svg->setViewBox(QRectF(0, 0, widthPt, heightPt));
  if (!sheet->svgPainter.begin(sheet->svg.get())) return 0;
  // Taken before the move empties `sheet`; the Sheet itself stays at the same address.
  QPainter& painter = sheet->svgPainter;
  return NewSheetDc(std::move(sheet), painter, widthPt, heightPt, pixelsWide, pixelsHigh);
}

std::vector<SheetArea> SheetRasterAreas(DcHandle sheet) {
  std::vector<SheetArea> out;
  Sheet* s = FindSheet(sheet);
  if (!s) return out;
  for (raster::IRect a : MergedRasterAreas(s->vector.rasterAreas)) {
    // Rounds down to a multiple of 8, for negative values too: 13 becomes 8 and -3 becomes -8.
    // Right and bottom stay as they are.
    a.l -= ((a.l % 8) + 8) % 8;
    a.t -= ((a.t % 8) + 8) % 8;
    out.push_back(SheetArea{a.l, a.t, a.r, a.b});
  }
  return out;
}

void PlaceSheetImage(DcHandle sheet, DcHandle image, int left, int top) {
  Sheet* s = FindSheet(sheet);
  if (!s || !FindDc(image)) return;
  QImage pixels = DcPicture(image);
  if (pixels.isNull()) return;
  QPainter& painter = *s->vector.painter;
  painter.setClipping(false);
  // Cleared along with the painter's clip so that the two agree.
  s->vector.clipSet = false;
  PlaceImage(painter, CompactImage(pixels), QRectF(left, top, pixels.width(), pixels.height()));
}

bool EndSheet(DcHandle sheet) {
  auto it = Sheets().find(sheet);
  if (it == Sheets().end()) return false;
  std::unique_ptr<Sheet> s = std::move(it->second);
  Sheets().erase(it);
  // The context is detached before deletion, and `s` keeps the vector target alive until both
  // steps are done.
  if (Dc* d = FindDc(sheet)) d->vector = nullptr;
  DeleteDc(sheet);
  // A PDF page needs no closing here: the next sheet or ClosePdfDocument ends it.
  if (s->pdf) return !s->pdf->failed;
  if (!s->svgPainter.end()) return false;
  QFileInfo info(s->svgPath);
  return info.exists() && info.size() > 0;
}

bool ClosePdfDocument(PdfDocument* pdf) {
  if (!pdf) return false;
  bool ok = !pdf->failed && pdf->sheets > 0 && pdf->painter.end();
  // The writer is destroyed before the file is measured, so that its output is complete. A
  // document without sheets counts as failed, and its file is removed.
  pdf->writer.reset();
  QFileInfo info(pdf->path);
  ok = ok && info.exists() && info.size() > 0;
  if (!ok) QFile::remove(pdf->path);
  delete pdf;
  return ok;
}
