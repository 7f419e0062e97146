// Writing what bitmap contexts hold as files: PNG images, PDF documents of one
// sheet per image, and SVG pictures. PDF and SVG sheets carry the image without
// loss, so they show exactly the pixels drawn.
#pragma once

#include <cstdint>

using DcHandle = uint16_t;

bool WriteDcPng(DcHandle dc, const char* path);
// The image of `dc` as one sheet of widthPt x heightPt points.
bool WriteDcSvg(DcHandle dc, const char* path, double widthPt, double heightPt);

// A PDF being written page by page.
struct PdfDocument;
PdfDocument* OpenPdfDocument(const char* path, const char* title);
bool AddPdfSheet(PdfDocument* pdf, DcHandle dc, double widthPt, double heightPt);
// Finishes and frees the document; false when it could not be written (the file
// is then removed).
bool ClosePdfDocument(PdfDocument* pdf);
