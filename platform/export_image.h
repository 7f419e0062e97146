// Writing drawings as files: PNG images of bitmap contexts, and PDF and SVG sheets
// drawn through a sheet context. A sheet context sends copy-mode drawing straight
// into the sheet as vectors and text; what is drawn with another raster operation
// (which PDF and SVG cannot show) is listed as areas, which the caller draws again
// into bitmap contexts and places over the vectors before the sheet ends.
#pragma once

#include <cstdint>
#include <vector>

using DcHandle = uint16_t;

bool WriteDcPng(DcHandle dc, const char* path);

// A PDF being written page by page.
struct PdfDocument;
PdfDocument* OpenPdfDocument(const char* path, const char* title);

// A context of pixelsWide x pixelsHigh device pixels drawing into a new sheet of
// widthPt x heightPt points, a new page of `pdf` or the SVG file `path`; 0 when the
// sheet cannot be started. The context never holds pixels.
DcHandle BeginPdfSheet(PdfDocument* pdf, double widthPt, double heightPt, int pixelsWide,
                       int pixelsHigh);
DcHandle BeginSvgSheet(const char* path, double widthPt, double heightPt, int pixelsWide,
                       int pixelsHigh);
// The device areas of the sheet drawn with other raster operations: a few boxes,
// their left and top on the 8 x 8 grid of the device (where hatches are laid).
struct SheetArea {
  int left, top, right, bottom;
};
std::vector<SheetArea> SheetRasterAreas(DcHandle sheet);
// Places the pixels of the bitmap context `image` with their top left at device
// pixel (left, top) of the sheet, over what is drawn there.
void PlaceSheetImage(DcHandle sheet, DcHandle image, int left, int top);
// Finishes the sheet (an SVG file is then written) and deletes its context; false
// when it could not be written.
bool EndSheet(DcHandle sheet);
// Finishes and frees the document; false when it could not be written (the file
// is then removed).
bool ClosePdfDocument(PdfDocument* pdf);
