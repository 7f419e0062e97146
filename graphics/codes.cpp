// The code tables that turn the port's vocabulary (pattern names, pen modes, the
// line and fill pattern numbers of object attributes) into device pens, brushes and
// raster operations.
#include <cstring>
#include <initializer_list>

#include "graphics/port.h"

// Stateless lookups with a default for input they do not recognise. Pen and brush lookups return
// 16-bit codes, whose high byte SetDevicePen and CreateBrushForCode read as the kind and whose low
// byte they read as the colour, grey level or hatch. RasterOpForMode gives the raster operation
// itself. Names are matched mostly by prefix, so the order of the tests matters.
const PatternName kPatternNames[PATTERN_COUNT] = {
    {"WHITE"}, {"BLACK"}, {"GRAY"},  {"LTGRAY"}, {"DKGRAY"}, {"FWD"},  {"BACK"}, {"HORL"},
    {"VERT"},  {"VERTX"}, {"DIAGX"}, {"NULL"},   {"DOT"},    {"DASH"}, {"DDOT"}, {"DDDOT"},
};

// A null or empty name gives eight NULs, which both name lookups turn into black.
PatternName MakePatternName(const char* name) {
  // Eight bytes, NUL-padded; a name of eight characters fills them without a NUL.
  PatternName p = {};
  size_t n = name ? std::strlen(name) : 0;
  // Longer names are cut to eight bytes.
  if (n) std::memcpy(p.name, name, n < sizeof p.name ? n : sizeof p.name);
  return p;
}

namespace {

bool Begins(const char* name, const char* prefix) {
  // Reading stops at the prefix length, so a name that fills its eight bytes without a NUL is not
  // overrun.
  return std::strncmp(name, prefix, std::strlen(prefix)) == 0;
}

bool Among(int16_t value, std::initializer_list<int16_t> values) {
  for (int16_t v : values)
    if (v == value) return true;
  return false;
}

}  // namespace

uint16_t PenCodeForName(const char* name) {
  if (Begins(name, "N")) return PEN_CODE_NONE;
  if (Begins(name, "B")) return PEN_CODE_BLACK;
  if (Begins(name, "W")) return PEN_CODE_WHITE;
  if (Begins(name, "DA")) return PEN_CODE_DASH;
  if (Begins(name, "DO")) return PEN_CODE_DOT;
  if (Begins(name, "DDO")) return PEN_CODE_DASHDOT;
  if (Begins(name, "DDD")) return PEN_CODE_DASHDOTDOT;
  return PEN_CODE_BLACK;
}

uint16_t BrushCodeForName(const char* name) {
  if (Begins(name, "N")) return BRUSH_CODE_HOLLOW;
  if (Begins(name, "BL")) return BRUSH_CODE_BLACK;
  if (Begins(name, "G")) return BRUSH_CODE_MIDGRAY;
  if (Begins(name, "W")) return BRUSH_CODE_WHITE;
  if (Begins(name, "F")) return HatchBrushCode(HATCH_FDIAGONAL);
  if (Begins(name, "BA")) return HatchBrushCode(HATCH_BDIAGONAL);
  // Comparing all eight bytes accepts VERTX alone. It must precede the VE test, which would make
  // it a plain vertical hatch.
  if (std::strncmp(name, "VERTX", sizeof(PatternName)) == 0) return HatchBrushCode(HATCH_CROSS);
  if (Begins(name, "VE")) return HatchBrushCode(HATCH_VERTICAL);
  if (Begins(name, "H")) return HatchBrushCode(HATCH_HORIZONTAL);
  if (Begins(name, "D")) return HatchBrushCode(HATCH_DIAGCROSS);
  return BRUSH_CODE_BLACK;
}

uint16_t PenCodeForLinePattern(int16_t style) {
  if (style == 0) return PEN_CODE_NONE;
  if (Among(style, {3, 21, 22, 23, 24, 102})) return PEN_CODE_DOT;
  if (Among(style, {13, 20})) return PEN_CODE_WHITE;
  if (style == 103) return PEN_CODE_DASH;
  if (style == 104) return PEN_CODE_DASHDOT;
  if (style == 105) return PEN_CODE_DASHDOTDOT;
  // Numbers not listed above draw a black line, so only 0 suppresses it.
  return PEN_CODE_BLACK;
}

uint16_t BrushCodeForFillPattern(int16_t style) {
  if (style == 1) return BRUSH_CODE_BLACK;
  if (Among(style, {2, 3, 5, 7})) return BRUSH_CODE_DKGRAY;
  if (Among(style, {4, 9, 16, 19, 37})) return BRUSH_CODE_GRAY;
  if (Among(style, {10, 15, 17, 18, 21, 22, 23, 24, 29, 32, 33, 36, 38})) return BRUSH_CODE_LTGRAY;
  if (Among(style, {6, 8, 111})) return HatchBrushCode(HATCH_VERTICAL);
  if (Among(style, {25, 27, 110})) return HatchBrushCode(HATCH_HORIZONTAL);
  if (Among(style, {26, 28, 112})) return HatchBrushCode(HATCH_FDIAGONAL);
  if (Among(style, {35, 113})) return HatchBrushCode(HATCH_BDIAGONAL);
  if (Among(style, {11, 12, 30, 114})) return HatchBrushCode(HATCH_CROSS);
  if (Among(style, {14, 31, 34, 115})) return HatchBrushCode(HATCH_DIAGCROSS);
  // Unlisted numbers, 0 included, paint white rather than leave the interior hollow.
  return BRUSH_CODE_WHITE;
}

// Each operation is reached by a small number or by its PEN_ constant; other values, such as 0,
// overwrite the destination.
int16_t RasterOpForMode(int16_t mode) {
  switch (mode) {
    case 1:
    case PEN_OR:
      return ROP2_MASKPEN;
    case 2:
    case PEN_XOR:
      return ROP2_NOTXORPEN;
    case 3:
    case PEN_INVERT:
      return ROP2_MERGENOTPEN;
    default:
      return ROP2_COPYPEN;
  }
}
