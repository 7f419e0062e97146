// The pen: moves and lines (which polygon and shape-list recording divert), pen
// size, mode, pattern and visibility, and the building of device pens and brushes.
#include <algorithm>

#include "graphics/port.h"

namespace {

// Keeps the current port's pen fields and its device context in step. Attribute setters store
// sizes, modes and names in the port, then go through SetDevicePen or SetDeviceBrush, which build
// a GDI object and hand it to SelectReplacing. Selecting a pen empties the brush and selecting a
// brush empties the pen, so a caller must choose one again after using the other. Moves and lines
// go to the device unless a recording in progress takes them.
DcHandle Dc() {
  return CurrentPort()->dc;
}

// A device pen has a single width, so the larger side counts: a 2 by 5 pen draws 5 wide.
int16_t PenWidth() {
  const DrawPort* port = CurrentPort();
  return std::max(port->penSize.h, port->penSize.v);
}

// A requested size of 1 is stored as 0 (both draw one pixel wide); negative sizes
// make both 0.
void StorePenSize(int16_t width, int16_t height) {
  if (width < 0 || height < 0) width = height = 0;
  if (width == 1) width = 0;
  if (height == 1) height = 0;
  // Point holds v first, hence height before width.
  CurrentPort()->penSize = {height, width};
}

void RebuildPen() {
  SetDevicePen(PenWidth(), PenCodeForName(CurrentPort()->penPattern.name));
}

}  // namespace

// --- Device objects -----------------------------------------------------------------

void SelectReplacing(GdiObject object) {
  // Takes over the object: the caller must not delete it afterwards, whether or not the selection
  // succeeds.
  DrawPort* port = CurrentPort();
  GdiObject old = SelectObject(port->dc, object);
  if (!old) {
    DeleteObject(object);  // nothing took it; stock objects are never deleted
    return;
  }
  // Reselecting the selected object must not delete it. A non-zero savedDc means PictureOpen has
  // put a recorder in dc, and then the displaced object is left alone.
  if (old != object && port->savedDc == 0) DeleteObject(old);
}

void SelectEmptyPen() {
  SelectReplacing(GetStockObject(STOCK_NULL_PEN));
}

void SelectEmptyBrush() {
  SelectReplacing(GetStockObject(STOCK_NULL_BRUSH));
}

// The high byte picks the kind. For kind 0 the low byte is a grey level: 64 gives the stock dark
// grey, while 32 creates a solid brush of RGB 32, 32, 32.
GdiObject CreateBrushForCode(uint16_t code) {
  uint8_t low = static_cast<uint8_t>(code & 0xFF);
  switch (code >> 8) {
    case 0:
      switch (low) {
        case 0:
          return GetStockObject(STOCK_BLACK_BRUSH);
        case 64:
          return GetStockObject(STOCK_DKGRAY_BRUSH);
        case 128:
          return GetStockObject(STOCK_GRAY_BRUSH);
        case 192:
          return GetStockObject(STOCK_LTGRAY_BRUSH);
        case 255:
          return GetStockObject(STOCK_WHITE_BRUSH);
        default:
          return CreateSolidBrush(RgbColor(low, low, low));
      }
    case 1:
      return CreateNullBrush();
    case 2:
      return CreateHatchBrush(low, COLOR_BLACK);
    default:
      return GetStockObject(STOCK_BLACK_BRUSH);
  }
}

// Also rewrites penPattern for solid and dashed styles, so callers that need another name kept
// must store it after this call. Other styles leave the name as it was.
void SetDevicePen(int16_t width, uint16_t code) {
  static const char* const kDashNames[] = {"DASH", "DOT", "DDOT", "DDDOT"};
  DrawPort* port = CurrentPort();
  int16_t style = static_cast<int16_t>(code >> 8);
  Color color = (code & 0xFF) == 6 ? COLOR_WHITE : COLOR_BLACK;
  if (style == PEN_STYLE_SOLID) {
    port->penPattern = kPatternNames[color == COLOR_WHITE ? PAT_WHITE : PAT_BLACK];
  } else if (style >= PEN_STYLE_DASH && style <= PEN_STYLE_DASHDOTDOT) {
    // Styles DASH to DASHDOTDOT run from 1 to 4, so DOT, style 2, takes entry 1.
    port->penPattern = MakePatternName(kDashNames[style - 1]);
    // Opaque mode fills the gaps between dashes with the background colour.
    SetBkMode(port->dc, BK_OPAQUE);
  }
  SelectReplacing(CreatePen(style, width, color));
  // The raster operation comes from the stored mode, so penMode must be set before this runs.
  SetRop2(port->dc, RasterOpForMode(port->penMode));
  SelectEmptyBrush();
}

void SetDeviceBrush(uint16_t code) {
  SelectReplacing(CreateBrushForCode(code));
  SelectEmptyPen();
}

void SetBackPattern(const PatternName& name) {
  CurrentPort()->backPattern = name;
  SetBkColor(Dc(), name.name[0] == 'B' ? COLOR_BLACK : COLOR_WHITE);
}

// --- Moves and lines ----------------------------------------------------------------

void PenMoveTo(int16_t h, int16_t v) {
  DrawPort* port = CurrentPort();
  if (port->polyRecord) {
    PolyAppend(h, v);
  } else {
    MoveTo(port->dc, h, v);
  }
  // Kept even when a polygon takes the point; PenMoveBy, by contrast, leaves penLocation
  // unchanged.
  port->penLocation = {v, h};
}

void PenMoveBy(int16_t dh, int16_t dv) {
  DrawPort* port = CurrentPort();
  DevPoint at = CurrentPosition(port->dc);
  int16_t h = static_cast<int16_t>(at.x + dh);
  int16_t v = static_cast<int16_t>(at.y + dv);
  if (port->polyRecord) {
    PolyAppend(h, v);
  } else {
    MoveTo(port->dc, h, v);
  }
}

void PenLineTo(int16_t h, int16_t v) {
  DrawPort* port = CurrentPort();
  // Polygon recording takes precedence over the shape list.
  if (port->polyRecord) {
    PolyAppend(h, v);
  } else if (shapeList.recording) {
    DevPoint from = CurrentPosition(port->dc);
    ShapeEntry entry = {};
    entry.type = SHAPE_ENTRY_LINE;
    // Holds the start as top and left and the end as bottom and right, unsorted to keep the
    // direction: a line from h 10, v 40 to h 30, v 20 has top 40 and bottom 20.
    entry.rect = {from.y, from.x, v, h};
    ShapeListRecord(entry);
    // Nothing is drawn, but the next line starts where this one ends.
    MoveTo(port->dc, h, v);
  } else {
    LineTo(port->dc, h, v);
  }
}

void PenLineBy(int16_t dh, int16_t dv) {
  DevPoint at = CurrentPosition(Dc());
  LineTo(Dc(), static_cast<int16_t>(at.x + dh), static_cast<int16_t>(at.y + dv));
}

// --- Pen attributes -----------------------------------------------------------------

void SetPenSize(int16_t width, int16_t height) {
  // Stored first, because RebuildPen reads the size from the port.
  StorePenSize(width, height);
  RebuildPen();
}

void SetPenMode(int16_t mode) {
  CurrentPort()->penMode = mode;
  SetRop2(Dc(), RasterOpForMode(mode));
}

void SetPenPattern(const PatternName& name) {
  SetDevicePen(PenWidth(), PenCodeForName(name.name));
  // SetDevicePen has just stored the name of the pen it built: GRAY gives a black pen and would
  // otherwise read back as BLACK.
  CurrentPort()->penPattern = name;
}

void ResetPen() {
  DrawPort* port = CurrentPort();
  port->penSize = {0, 0};
  SetDevicePen(0, PEN_CODE_BLACK);
  port->penPattern = kPatternNames[PAT_BLACK];
  SetPenMode(PEN_COPY);
}

void PenOff() {
  // Calls nest: the count drops below 0 at the first call from 0, and two calls need two PenOn
  // calls before the pen is rebuilt.
  if (--CurrentPort()->penVisible < 0) SelectEmptyPen();
}

void PenOn() {
  if (++CurrentPort()->penVisible >= 0) RebuildPen();
}

// The visibility count is not part of the state, so PenOff and PenOn must balance on their own.
void SavePen(PenState* state) {
  const DrawPort* port = CurrentPort();
  state->location = port->penLocation;
  state->size = port->penSize;
  state->mode = port->penMode;
  state->pattern = port->penPattern;
}

void RestorePen(const PenState& state) {
  DrawPort* port = CurrentPort();
  // Only the port's record changes here; the device position stays where it is.
  port->penLocation = state.location;
  StorePenSize(state.size.h, state.size.v);
  port->penMode = state.mode;
  port->penPattern = state.pattern;
  RebuildPen();
  port->penPattern = state.pattern;  // the rebuild names solid pens by their colour
}

void UseLinePattern(int16_t style) {
  // Uses the horizontal size alone, unlike PenWidth.
  SetDevicePen(CurrentPort()->penSize.h, PenCodeForLinePattern(style));
}

void UseFillPattern(int16_t style) {
  // With opaque mode, the white background fills the spaces between hatch lines, covering what
  // lies beneath.
  SetBkColor(Dc(), COLOR_WHITE);
  SetBkMode(Dc(), BK_OPAQUE);
  SelectReplacing(CreateBrushForCode(BrushCodeForFillPattern(style)));
  SelectEmptyPen();
}
