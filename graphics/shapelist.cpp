// The shape list: outlines recorded once (drag and group feedback) and replayed at
// an offset. Callers draw it in PEN_XOR, move it, and draw it again.
#include "graphics/port.h"

namespace {

void FreePolygonCopies() {
  for (int16_t i = 0; i <= shapeList.last; ++i) {
    ShapeEntry& entry = shapeList.entries[i];
    if (entry.type == SHAPE_ENTRY_POLY && entry.poly) FreeHandle(entry.poly);
    entry.poly = 0;
  }
}

}  // namespace

void ShapeListReset() {
  shapeList.last = -1;
  shapeList.recording = false;
  shapeList.dh = 0;
  shapeList.dv = 0;
}

void ShapeListBegin() {
  FreePolygonCopies();
  shapeList.last = -1;
  shapeList.recording = true;
}

void ShapeListEnd() {
  shapeList.recording = false;
}

void ShapeListMove(int16_t dh, int16_t dv) {
  shapeList.dh = static_cast<int16_t>(shapeList.dh + dh);
  shapeList.dv = static_cast<int16_t>(shapeList.dv + dv);
}

bool ShapeListRecord(const ShapeEntry& entry) {
  // A group may have more members than the list has entries: the rest are not shown.
  if (!shapeList.recording || shapeList.last + 1 >= SHAPE_LIST_CAPACITY) return false;
  shapeList.entries[++shapeList.last] = entry;
  return true;
}

void ShapeListDraw() {
  DcHandle dc = CurrentPort()->dc;
  int16_t dh = shapeList.dh, dv = shapeList.dv;
  SelectEmptyBrush();
  for (int16_t i = 0; i <= shapeList.last; ++i) {
    const ShapeEntry& entry = shapeList.entries[i];
    Rect r = entry.rect;
    RectOffset(&r, dh, dv);
    switch (entry.type) {
      case SHAPE_ENTRY_RECT:
        DrawRectangle(dc, r.left, r.top, r.right, r.bottom);
        break;
      case SHAPE_ENTRY_OVAL:
        DrawEllipse(dc, r.left, r.top, r.right, r.bottom);
        break;
      case SHAPE_ENTRY_LINE:
        MoveTo(dc, r.left, r.top);
        LineTo(dc, r.right, r.bottom);
        break;
      case SHAPE_ENTRY_POLY: {
        PolyOffset(entry.poly, dh, dv);
        if (auto* poly = static_cast<const PolyRecord*>(HandleAddress(entry.poly)))
          DrawPolygon(dc, poly->points, static_cast<int16_t>(PolyVertexCount(poly)));
        PolyOffset(entry.poly, static_cast<int16_t>(-dh), static_cast<int16_t>(-dv));
        break;
      }
      case SHAPE_ENTRY_ROUNDRECT:
        DrawRoundRect(dc, r.left, r.top, r.right, r.bottom, entry.cornerWidth, entry.cornerHeight);
        break;
      default:
        // A damaged list ends here; the copies it drops are released.
        for (int16_t j = 1; j <= shapeList.last; ++j)
          if (shapeList.entries[j].type == SHAPE_ENTRY_POLY) FreeHandle(shapeList.entries[j].poly);
        shapeList.last = 0;
        break;
    }
  }
}
