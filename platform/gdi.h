// Device contexts and drawing: pens, brushes, fonts, raster operations, shapes and
// text, drawn at once into an image (a window's backing image, a bitmap, a printer
// page) or recorded into a memory metafile.
//
// Coordinates are 16-bit logical units, mapped to device pixels by the context's
// mapping mode. Coverage follows the classic device rules: a figure drawn with a
// one-pixel pen covers its rectangle's left column and top row up to, not
// including, its right column and bottom row; a wider pen is centred on that
// outline; a figure filled with the empty pen covers one column and one row less
// at the right and bottom. Antialiasing is never used. The numeric values of the
// constants below are the ones stored metafiles carry.
#pragma once

#include <cstdint>

using DcHandle = uint16_t;   // 0 = none
using GdiObject = uint16_t;  // a pen, brush or font; 0 = none

// 0x00BBGGRR.
using Color = uint32_t;
constexpr Color RgbColor(uint8_t r, uint8_t g, uint8_t b) {
  return static_cast<Color>(r) | (static_cast<Color>(g) << 8) | (static_cast<Color>(b) << 16);
}
constexpr Color COLOR_BLACK = 0x000000;
constexpr Color COLOR_WHITE = 0xFFFFFF;

enum : int16_t {
  PEN_STYLE_SOLID = 0,
  PEN_STYLE_DASH = 1,
  PEN_STYLE_DOT = 2,
  PEN_STYLE_DASHDOT = 3,
  PEN_STYLE_DASHDOTDOT = 4,
  PEN_STYLE_NULL = 5,
};

enum : int16_t {
  BRUSH_STYLE_SOLID = 0,
  BRUSH_STYLE_NULL = 1,
  BRUSH_STYLE_HATCHED = 2,
};

enum : int16_t {
  HATCH_HORIZONTAL = 0,
  HATCH_VERTICAL = 1,
  HATCH_FDIAGONAL = 2,  // "\\\\": from top-left to bottom-right
  HATCH_BDIAGONAL = 3,  // "////"
  HATCH_CROSS = 4,
  HATCH_DIAGCROSS = 5,
};

// Binary raster operations (the pen's or brush's colour P against the pixel D).
enum : int16_t {
  ROP2_BLACK = 1,
  ROP2_NOTMERGEPEN = 2,
  ROP2_MASKNOTPEN = 3,
  ROP2_NOTCOPYPEN = 4,
  ROP2_MASKPENNOT = 5,
  ROP2_NOT = 6,
  ROP2_XORPEN = 7,
  ROP2_NOTMASKPEN = 8,
  ROP2_MASKPEN = 9,     // D AND P
  ROP2_NOTXORPEN = 10,  // NOT (D XOR P)
  ROP2_NOP = 11,
  ROP2_MERGENOTPEN = 12,  // D OR NOT P
  ROP2_COPYPEN = 13,      // P
  ROP2_MERGEPENNOT = 14,
  ROP2_MERGEPEN = 15,
  ROP2_WHITE = 16,
};

// Ternary raster operations of pattern block transfers.
constexpr uint32_t ROP3_PATCOPY = 0x00F00021;
constexpr uint32_t ROP3_PATINVERT = 0x005A0049;
constexpr uint32_t ROP3_DSTINVERT = 0x00550009;
constexpr uint32_t ROP3_BLACKNESS = 0x00000042;
constexpr uint32_t ROP3_WHITENESS = 0x00FF0062;

enum : int16_t {
  BK_TRANSPARENT = 1,
  BK_OPAQUE = 2,
};

enum : int16_t {
  MAP_TEXT = 1,         // one logical unit is one pixel, y grows downwards
  MAP_ISOTROPIC = 7,    // window and viewport extents, equal scale on both axes
  MAP_ANISOTROPIC = 8,  // window and viewport extents, each axis on its own
};

// Text alignment flags (the reference point of TextOut).
enum : uint16_t {
  ALIGN_TOP = 0,
  ALIGN_NOUPDATECP = 0,
  ALIGN_UPDATECP = 1,
  ALIGN_LEFT = 0,
  ALIGN_RIGHT = 2,
  ALIGN_CENTER = 6,
  ALIGN_BOTTOM = 8,
  ALIGN_BASELINE = 24,
};

enum : int16_t {
  STOCK_WHITE_BRUSH = 0,
  STOCK_LTGRAY_BRUSH = 1,  // 192
  STOCK_GRAY_BRUSH = 2,    // 128
  STOCK_DKGRAY_BRUSH = 3,  // 64
  STOCK_BLACK_BRUSH = 4,
  STOCK_NULL_BRUSH = 5,
  STOCK_WHITE_PEN = 6,
  STOCK_BLACK_PEN = 7,
  STOCK_NULL_PEN = 8,
  STOCK_OEM_FIXED_FONT = 10,
  STOCK_ANSI_FIXED_FONT = 11,
  STOCK_ANSI_VAR_FONT = 12,
  STOCK_SYSTEM_FONT = 13,
};

enum : uint8_t {
  CHARSET_ANSI = 0,   // bytes are Windows-1252
  CHARSET_OEM = 255,  // bytes are code page 437
};

// A logical font: what is asked for. A positive height is the cell height
// (ascent + descent) in logical units, a negative one the character height
// without internal leading, 0 a default size.
struct LogFont {
  int16_t height;
  int16_t width;  // average character width; 0 = the face's own proportions
  int16_t escapement;
  int16_t orientation;
  int16_t weight;  // 400 normal, 700 bold
  uint8_t italic;
  uint8_t underline;
  uint8_t strikeOut;
  uint8_t charSet;
  uint8_t outPrecision;
  uint8_t clipPrecision;
  uint8_t quality;
  uint8_t pitchAndFamily;
  char faceName[32];
};
static_assert(sizeof(LogFont) == 50);

// The metrics of the font selected into a context, in logical units.
struct TextMetrics {
  int16_t height;  // ascent + descent
  int16_t ascent;
  int16_t descent;
  int16_t internalLeading;
  int16_t externalLeading;
  int16_t aveCharWidth;
  int16_t maxCharWidth;
  int16_t weight;
  uint8_t italic;
  uint8_t underlined;
  uint8_t charSet;
  uint8_t pitchAndFamily;
  int16_t overhang;
};

struct DevPoint {
  int16_t x;
  int16_t y;
};

// --- Contexts --------------------------------------------------------------------
// A context drawing into an image of its own (white), e.g. for tests and bitmaps.
DcHandle CreateBitmapDc(int16_t width, int16_t height);
// A context that only measures: text metrics and extents of a device with the
// given resolution and page size in pixels (a printer's reference device).
DcHandle CreateInfoDc(int16_t dpiX, int16_t dpiY, int16_t pageWidth, int16_t pageHeight);
void DeleteDc(DcHandle dc);
// Changes the size of a bitmap context's image, keeping the pixels that still fit;
// new pixels are white. Windows keep their client area in such an image.
bool ResizeBitmapDc(DcHandle dc, int16_t width, int16_t height);
// Moves the pixels inside the device rectangle by (dx, dy); the pixels uncovered
// keep their old values (the caller repaints them).
void ScrollDcPixels(DcHandle dc, int16_t left, int16_t top, int16_t right, int16_t bottom,
                    int16_t dx, int16_t dy);
bool IsDc(DcHandle dc);
// The pixels of the image a context draws into (0xFFRRGGBB, rows of `stride`
// 32-bit words); nullptr for contexts without one.
const uint32_t* DcPixels(DcHandle dc, int* width, int* height, int* stride);
int16_t DcDpiX(DcHandle dc);
int16_t DcDpiY(DcHandle dc);

// --- Objects -----------------------------------------------------------------------
GdiObject CreatePen(int16_t style, int16_t width, Color color);
GdiObject CreateSolidBrush(Color color);
GdiObject CreateHatchBrush(int16_t hatch, Color color);
GdiObject CreateNullBrush();
GdiObject CreateFontFrom(const LogFont& font);
GdiObject GetStockObject(int16_t stock);
// Selects a pen, brush or font; gives the object it replaces (0 on failure).
GdiObject SelectObject(DcHandle dc, GdiObject object);
// Deletes an object that is selected nowhere; stock objects are never deleted.
bool DeleteObject(GdiObject object);
bool IsGdiObject(GdiObject object);

// --- State -------------------------------------------------------------------------
int16_t SetRop2(DcHandle dc, int16_t rop);  // gives the old one
int16_t GetRop2(DcHandle dc);
Color SetBkColor(DcHandle dc, Color color);
int16_t SetBkMode(DcHandle dc, int16_t mode);
Color SetTextColor(DcHandle dc, Color color);
uint16_t SetTextAlign(DcHandle dc, uint16_t align);
int16_t SetMapMode(DcHandle dc, int16_t mode);
DevPoint SetWindowOrg(DcHandle dc, int16_t x, int16_t y);
DevPoint SetWindowExt(DcHandle dc, int16_t x, int16_t y);
DevPoint SetViewportOrg(DcHandle dc, int16_t x, int16_t y);
DevPoint SetViewportExt(DcHandle dc, int16_t x, int16_t y);
DevPoint GetWindowOrg(DcHandle dc);
// Logical to device pixels and back, under the current mapping.
DevPoint LogicalToDevice(DcHandle dc, DevPoint p);
DevPoint DeviceToLogical(DcHandle dc, DevPoint p);
// Saves the whole state (objects, modes, mapping, clip, position); gives its level.
int16_t SaveDc(DcHandle dc);
// Restores a saved level (a negative one counts back from the latest).
bool RestoreDc(DcHandle dc, int16_t level);
void IntersectClipRect(DcHandle dc, int16_t left, int16_t top, int16_t right, int16_t bottom);
void ExcludeClipRect(DcHandle dc, int16_t left, int16_t top, int16_t right, int16_t bottom);

// --- Drawing -------------------------------------------------------------------------
DevPoint MoveTo(DcHandle dc, int16_t x, int16_t y);  // gives the old position
DevPoint CurrentPosition(DcHandle dc);
// A line from the current position to (x, y), not including (x, y); moves there.
void LineTo(DcHandle dc, int16_t x, int16_t y);
void DrawRectangle(DcHandle dc, int16_t left, int16_t top, int16_t right, int16_t bottom);
void DrawEllipse(DcHandle dc, int16_t left, int16_t top, int16_t right, int16_t bottom);
void DrawRoundRect(DcHandle dc, int16_t left, int16_t top, int16_t right, int16_t bottom,
                   int16_t cornerWidth, int16_t cornerHeight);
// Arcs run counter-clockwise from the ray through (x1, y1) to the ray through
// (x2, y2), both from the centre of the ellipse in the rectangle.
void DrawArc(DcHandle dc, int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t x1,
             int16_t y1, int16_t x2, int16_t y2);
void DrawPie(DcHandle dc, int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t x1,
             int16_t y1, int16_t x2, int16_t y2);
void DrawChord(DcHandle dc, int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t x1,
               int16_t y1, int16_t x2, int16_t y2);
// Polygons fill by the alternate rule and close themselves.
void DrawPolygon(DcHandle dc, const DevPoint* points, int16_t count);
void DrawPolyline(DcHandle dc, const DevPoint* points, int16_t count);
void PatBlt(DcHandle dc, int16_t left, int16_t top, int16_t width, int16_t height, uint32_t rop3);
void InvertRect(DcHandle dc, int16_t left, int16_t top, int16_t right, int16_t bottom);
void FillRectWith(DcHandle dc, int16_t left, int16_t top, int16_t right, int16_t bottom,
                  GdiObject brush);
void SetPixel(DcHandle dc, int16_t x, int16_t y, Color color);

// --- Text ----------------------------------------------------------------------------
// Bytes in the selected font's character set, drawn at (x, y) by the alignment.
void TextOut(DcHandle dc, int16_t x, int16_t y, const char* bytes, int16_t count);
// As TextOut, with each character's advance given (nullptr: the font's own).
void ExtTextOut(DcHandle dc, int16_t x, int16_t y, const char* bytes, int16_t count,
                const int16_t* advances);
// The width and height of the bytes in the selected font.
DevPoint GetTextExtent(DcHandle dc, const char* bytes, int16_t count);
// One byte's advance in the selected font, in logical units times 65536, unrounded:
// for layouts that sum advances and round only the running positions.
int32_t GetCharAdvanceFixed(DcHandle dc, uint8_t byte);
bool GetTextMetrics(DcHandle dc, TextMetrics* metrics);
// The face actually realised for the selected font; gives the length.
int16_t GetTextFace(DcHandle dc, char* face, int16_t size);

// --- Test support ----------------------------------------------------------------------
// Restricts fonts to a fixed set of families so that metrics are the same on every
// machine and in every run; on by default when QT_QPA_PLATFORM is "offscreen".
void PinTestFonts(bool on);
