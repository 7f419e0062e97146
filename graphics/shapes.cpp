// Shape primitives. "Frame" outlines with the pen and the empty brush, "Paint" fills
// with the current brush and the empty pen, "Fill" builds the brush from a pattern
// name first. While the shape list records, outlines are recorded instead of drawn.
#include "graphics/port.h"

namespace {

// Read afresh on each call, so drawing follows whichever port is current at that moment.
DcHandle Dc() {
  return CurrentPort()->dc;
}

// True means the outline must not be drawn now, not that it was stored: when the list is full the
// entry is dropped and the result is still true.
bool RecordShape(int16_t type, const Rect& r, int16_t cornerWidth = 0, int16_t cornerHeight = 0) {
  if (!shapeList.recording) return false;
  ShapeEntry entry = {};
  entry.type = type;
  entry.rect = r;
  entry.cornerWidth = cornerWidth;
  entry.cornerHeight = cornerHeight;
  ShapeListRecord(entry);
  return true;
}

// Draws nothing when the angles do not reduce to one of the four quarters.
void DrawQuarterArc(const Rect& r, int16_t start, int16_t extent) {
  DevPoint from, to;
  if (!QuarterArcEnds(RectToDevice(r), ArcQuarter(start, extent), &from, &to)) return;
  DrawArc(Dc(), r.left, r.top, r.right, r.bottom, from.x, from.y, to.x, to.y);
}

}  // namespace

// Names a quarter by its lower angle, turning a negative extent round: start 0 with extent -90
// gives -90, then 270. Only the sign of a positive extent counts, so 90 with 45 gives 90. Other
// sums, 360 included, give -1.
int16_t ArcQuarter(int16_t start, int16_t extent) {
  int32_t a = start;
  if (extent < 0) {
    a += extent;
    if (a < 0) a += 360;
  }
  return a == 0 || a == 90 || a == 180 || a == 270 ? static_cast<int16_t>(a) : -1;
}

// Angles run clockwise from twelve o'clock, but the ends are given counter-clockwise. For a
// rectangle 0, 0, 100, 50 the centre is 50, 25, so quarter 90, the lower right, runs from (50, 50)
// to (100, 25). On false, from and to are left unset.
bool QuarterArcEnds(const DeviceRect& r, int16_t quarter, DevPoint* from, DevPoint* to) {
  int16_t cx = static_cast<int16_t>((r.left + r.right) / 2);
  int16_t cy = static_cast<int16_t>((r.top + r.bottom) / 2);
  DevPoint twelve = {cx, r.top}, three = {r.right, cy}, six = {cx, r.bottom}, nine = {r.left, cy};
  switch (quarter) {
    case 0:
      *from = three, *to = twelve;
      return true;
    case 90:
      *from = six, *to = three;
      return true;
    case 180:
      *from = nine, *to = six;
      return true;
    case 270:
      *from = twelve, *to = nine;
      return true;
    default:
      return false;
  }
}

void FrameRectShape(const Rect& r) {
  if (RecordShape(SHAPE_ENTRY_RECT, r)) return;
  SelectEmptyBrush();
  DrawRectangle(Dc(), r.left, r.top, r.right, r.bottom);
}

void PaintRectShape(const Rect& r) {
  SelectEmptyPen();
  DrawRectangle(Dc(), r.left, r.top, r.right, r.bottom);
}

void EraseRectShape(const Rect& r) {
  if (printing) return;
  // The low byte of the window colour serves for all three channels, so the erasing brush is a
  // grey.
  uint8_t level = static_cast<uint8_t>(windowColor & 0xFF);
  SelectReplacing(CreateSolidBrush(RgbColor(level, level, level)));
  int16_t left = r.left, top = r.top;
  int16_t width = static_cast<int16_t>(r.right - r.left);
  int16_t height = static_cast<int16_t>(r.bottom - r.top);
  // A zero extent still erases a line one unit either side.
  if (width == 0) --left, width = 2;
  // With top and bottom both 10, top becomes 9 and height 2, covering rows 9 and 10.
  if (height == 0) --top, height = 2;
  PatBlt(Dc(), left, top, width, height, ROP3_PATCOPY);
  // Keeps the grey brush from filling shapes drawn later.
  SelectEmptyBrush();
}

void InvertRectShape(const Rect& r) {
  InvertRect(Dc(), r.left, r.top, r.right, r.bottom);
}

void FillRectShape(const Rect& r, const PatternName& name) {
  SetDeviceBrush(BrushCodeForName(name.name));
  // The mode is not put back afterwards, so the dc stays in it.
  SetRop2(Dc(), ROP2_COPYPEN);
  DrawRectangle(Dc(), r.left, r.top, r.right, r.bottom);
}

void FrameOvalShape(const Rect& r) {
  if (RecordShape(SHAPE_ENTRY_OVAL, r)) return;
  SelectEmptyBrush();
  DrawEllipse(Dc(), r.left, r.top, r.right, r.bottom);
}

void PaintOvalShape(const Rect& r) {
  SelectEmptyPen();
  DrawEllipse(Dc(), r.left, r.top, r.right, r.bottom);
}

void FillOvalShape(const Rect& r, const PatternName& name) {
  SetDeviceBrush(BrushCodeForName(name.name));
  DrawEllipse(Dc(), r.left, r.top, r.right, r.bottom);
}

void FrameRoundRectShape(const Rect& r, int16_t cornerWidth, int16_t cornerHeight) {
  if (RecordShape(SHAPE_ENTRY_ROUNDRECT, r, cornerWidth, cornerHeight)) return;
  SelectEmptyBrush();
  DrawRoundRect(Dc(), r.left, r.top, r.right, r.bottom, static_cast<int16_t>(cornerWidth + 5),
                static_cast<int16_t>(cornerHeight + 5));
}

void PaintRoundRectShape(const Rect& r, int16_t cornerWidth, int16_t cornerHeight) {
  SelectEmptyPen();
  // The same 5 units are added as for the frame, so the fill follows the outline's corners.
  DrawRoundRect(Dc(), r.left, r.top, r.right, r.bottom, static_cast<int16_t>(cornerWidth + 5),
                static_cast<int16_t>(cornerHeight + 5));
}

// ShapeListDraw has no case for arcs, so an arc is drawn at once even while the list records.
void FrameArcShape(const Rect& r, int16_t start, int16_t extent) {
  SelectEmptyBrush();
  DrawQuarterArc(r, start, extent);
}

void PaintArcShape(const Rect& r, int16_t start, int16_t extent) {
  SetRop2(Dc(), ROP2_COPYPEN);
  SelectEmptyPen();
  DrawQuarterArc(r, start, extent);
}

void FramePolyShape(Handle poly) {
  if (shapeList.recording) {
    // The list gets its own copy, so the caller keeps ownership of poly; ShapeListBegin frees the
    // copies.
    Handle copy = poly;
    if (!HandleAddress(poly) || CopyHandle(&copy) != MEM_ERR_NONE) return;
    ShapeEntry entry = {};
    entry.type = SHAPE_ENTRY_POLY;
    entry.poly = copy;
    // A full list did not take the copy, so it has no other owner.
    if (!ShapeListRecord(entry)) FreeHandle(copy);
    return;
  }
  auto* record = static_cast<PolyRecord*>(HandleAddress(poly));
  if (!record) return;
  int32_t count = PolyVertexCount(record);
  // An empty polygon has no last point to read below.
  if (count == 0) return;
  SelectEmptyBrush();
  const DevPoint* points = record->points;
  const DevPoint& first = points[0];
  const DevPoint& last = points[count - 1];
  // Only an outline that returns to its first point is closed; DrawPolygon would add a closing
  // side to an open one.
  if (first.x == last.x && first.y == last.y) {
    DrawPolygon(Dc(), points, static_cast<int16_t>(count));
  } else {
    DrawPolyline(Dc(), points, static_cast<int16_t>(count));
  }
}

void PaintPolyShape(Handle poly) {
  auto* record = static_cast<PolyRecord*>(HandleAddress(poly));
  if (!record) return;
  SelectEmptyPen();
  DrawPolygon(Dc(), record->points, static_cast<int16_t>(PolyVertexCount(record)));
}
