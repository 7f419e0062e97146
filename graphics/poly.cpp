// Polygon recording (pen moves and lines append vertices between PolyOpen and
// PolyClose) and the operations on recorded polygons.
#include <algorithm>

#include "graphics/port.h"
#include "platform/narrow.h"

namespace {

// Room allocated up front: 12 vertices make 10 + 4 * 12 = 58 bytes. Later growth adds 4 vertices,
// 16 bytes, at a time.
constexpr uint32_t kInitialVertices = 12;
constexpr uint32_t kGrowVertices = 4;

// The recording in progress: vertex count, the index at which the record grows,
// the running extremes, and whether appending has stopped because the record
// could not grow.
struct PolyRecording {
  int32_t count;
  int32_t limit;
  int16_t minH, minV, maxH, maxV;
  bool full;
};
// One state serves all ports, while the handle sits in the port that was current at PolyOpen. Keep
// that port current until PolyClose, and run one recording at a time.
PolyRecording g_rec;

PolyRecord* Record(Handle poly) {
  return static_cast<PolyRecord*>(HandleAddress(poly));
}

}  // namespace

Handle PolyOpen() {
  Handle poly = AllocHandle(POLY_HEADER_SIZE + 4 * kInitialVertices);
  if (!poly) return 0;
  PolyRecord* record = Record(poly);
  record->size = POLY_HEADER_SIZE + 4 * kInitialVertices;
  record->bounds = {0, 0, 0, 0};
  // The limit is one below the capacity, so the block grows while a slot is still free: at count
  // 11 it goes from 12 slots to 16 and the limit to 15. The extremes start inverted so that the
  // first vertex replaces them.
  g_rec = {0, static_cast<int32_t>(kInitialVertices) - 1, 32767, 32767, -32767, -32767, false};
  CurrentPort()->polyRecord = poly;
  return poly;
}

void PolyAppend(int16_t h, int16_t v) {
  Handle poly = CurrentPort()->polyRecord;
  // Pen calls outside a recording end here without effect. Once full is set, later vertices are
  // dropped and those already stored stay valid.
  if (!poly || g_rec.full) return;
  if (g_rec.count >= POLY_MAX_VERTICES) {
    g_rec.full = true;  // the size field could not count another vertex
    return;
  }
  if (g_rec.count >= g_rec.limit) {
    uint32_t bytes = HandleSize(poly) + 4 * kGrowVertices;
    if (!ResizeHandle(poly, bytes)) {
      g_rec.full = true;
      return;
    }
    g_rec.limit += kGrowVertices;
  }
  // Taken after ResizeHandle, because resizing can move the block.
  PolyRecord* record = Record(poly);
  record->points[g_rec.count] = {h, v};
  ++g_rec.count;
  g_rec.minH = std::min(g_rec.minH, h);
  g_rec.maxH = std::max(g_rec.maxH, h);
  g_rec.minV = std::min(g_rec.minV, v);
  g_rec.maxV = std::max(g_rec.maxV, v);
}

void PolyClose() {
  DrawPort* port = CurrentPort();
  PolyRecord* record = Record(port->polyRecord);
  if (record) {
    // With fewer than two vertices the bounds stay the zeros set by PolyOpen.
    if (g_rec.count >= 2) record->bounds = {g_rec.minV, g_rec.minH, g_rec.maxV, g_rec.maxH};
    // Until now the size covered the initial 12 slots. Five vertices give 30, from which
    // PolyVertexCount gets 5 again; the block keeps its spare slots.
    record->size = static_cast<uint16_t>(POLY_HEADER_SIZE + 4 * g_rec.count);
  }
  port->polyRecord = 0;
}

void PolyKill(Handle poly) {
  if (poly) FreeHandle(poly);
}

void PolyOffset(Handle poly, int16_t dh, int16_t dv) {
  PolyRecord* record = Record(poly);
  if (!record) return;
  int32_t count = PolyVertexCount(record);
  for (int32_t i = 0; i < count; ++i) {
    record->points[i].x = Wrap16(record->points[i].x + dh);
    record->points[i].y = Wrap16(record->points[i].y + dv);
  }
}

void PolyInset(Handle poly, int16_t dh, int16_t dv) {
  PolyRecord* record = Record(poly);
  if (!record) return;
  int32_t count = PolyVertexCount(record);
  if (count == 0) return;
  int32_t minH = 32767, maxH = -32768, minV = 32767, maxV = -32768;
  for (int32_t i = 0; i < count; ++i) {
    minH = std::min<int32_t>(minH, record->points[i].x);
    maxH = std::max<int32_t>(maxH, record->points[i].x);
    minV = std::min<int32_t>(minV, record->points[i].y);
    maxV = std::max<int32_t>(maxV, record->points[i].y);
  }
  // The centre comes from the vertices, not from the stored bounds. With x from 0 to 10 and dh 2,
  // the centre is 5, so 0 becomes 2 and 10 becomes 8; a negative dh spreads them.
  int32_t centreH = (minH + maxH) / 2;
  int32_t centreV = (minV + maxV) / 2;
  // Every vertex moves toward the centre; one on a centre line stays.
  for (int32_t i = 0; i < count; ++i) {
    DevPoint& p = record->points[i];
    if (p.x == centreH || p.y == centreV) continue;
    p.x = Wrap16(p.x < centreH ? p.x + dh : p.x - dh);
    p.y = Wrap16(p.y < centreV ? p.y + dv : p.y - dv);
  }
}

void PolyMap(Handle poly, const Rect& src, const Rect& dst) {
  PolyRecord* record = Record(poly);
  if (!record) return;
  int32_t count = PolyVertexCount(record);
  if (count == 0) return;
  Rect bounds = {32767, 32767, -32768, -32768};
  for (int32_t i = 0; i < count; ++i) {
    DevPoint& d = record->points[i];
    // Point holds v first and DevPoint x first, hence the swap here and back below.
    Point p = {d.y, d.x};
    PointMap(&p, src, dst);
    d = {p.h, p.v};
    bounds.top = std::min(bounds.top, p.v);
    bounds.left = std::min(bounds.left, p.h);
    bounds.bottom = std::max(bounds.bottom, p.v);
    bounds.right = std::max(bounds.right, p.h);
  }
  record->bounds = bounds;
}
