// Point and rectangle arithmetic on values. Rects are half-open; an inverted Rect is
// legal and only reordered where an operation says so.
#include <algorithm>
#include <cstdlib>

#include "graphics/port.h"
#include "platform/narrow.h"

namespace {

// One axis of PointMap: products that cannot wrap, truncation toward zero, a source extent of
// 0 taken as 1.
int16_t MapAxis(int16_t x, int16_t srcLow, int16_t srcHigh, int16_t dstLow, int16_t dstHigh) {
  int64_t srcExtent = srcHigh - srcLow;
  if (srcExtent == 0) srcExtent = 1;
  int64_t product = static_cast<int64_t>(x - srcLow) * (dstHigh - dstLow);
  return Wrap16(static_cast<int32_t>(dstLow + product / srcExtent));
}

}  // namespace

bool PointEqual(Point a, Point b) {
  return a.v == b.v && a.h == b.h;
}

void PointMap(Point* p, const Rect& src, const Rect& dst) {
  p->h = MapAxis(p->h, src.left, src.right, dst.left, dst.right);
  p->v = MapAxis(p->v, src.top, src.bottom, dst.top, dst.bottom);
}

void RectSet(Rect* r, int16_t left, int16_t top, int16_t right, int16_t bottom) {
  r->top = top;
  r->left = left;
  r->bottom = bottom;
  r->right = right;
}

void RectOffset(Rect* r, int16_t dh, int16_t dv) {
  r->left = Wrap16(r->left + dh);
  r->right = Wrap16(r->right + dh);
  r->top = Wrap16(r->top + dv);
  r->bottom = Wrap16(r->bottom + dv);
}

void RectInset(Rect* r, int16_t dh, int16_t dv) {
  // Fills inside a thin outline reach one unit further right and down; the matching
  // negative inset takes that unit back.
  if (fillInsetAdjust && dh != 0) {
    int16_t adjust = dh > 0 ? 1 : -1;
    r->right = Wrap16(r->right + adjust);
    r->bottom = Wrap16(r->bottom + adjust);
  }
  r->left = Wrap16(r->left + dh);
  r->right = Wrap16(r->right - dh);
  r->top = Wrap16(r->top + dv);
  r->bottom = Wrap16(r->bottom - dv);
  if (std::abs(r->right - r->left) < 1 || std::abs(r->bottom - r->top) < 1) *r = {0, 0, 0, 0};
}

bool RectIntersect(Rect* a, Rect* b, Rect* out) {
  RectNormalize(a);
  RectNormalize(b);
  if (a->right >= b->left && a->bottom >= b->top && b->right >= a->left && b->bottom >= a->top) {
    out->top = std::max(a->top, b->top);
    out->left = std::max(a->left, b->left);
    out->bottom = std::min(a->bottom, b->bottom);
    out->right = std::min(a->right, b->right);
    return true;
  }
  *out = {0, 0, 0, 0};
  return false;
}

void RectUnion(const Rect& a, const Rect& b, Rect* out) {
  out->top = std::min(a.top, b.top);
  out->left = std::min(a.left, b.left);
  out->bottom = std::max(a.bottom, b.bottom);
  out->right = std::max(a.right, b.right);
}

bool RectContainsPoint(Point p, const Rect& r) {
  return r.top <= p.v && p.v < r.bottom && r.left <= p.h && p.h < r.right;
}

bool RectEqual(const Rect& a, const Rect& b) {
  return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

bool RectIsEmpty(const Rect& r) {
  return r.bottom == r.top || r.right == r.left;
}

void RectNormalize(Rect* r) {
  if (r->bottom < r->top) std::swap(r->top, r->bottom);
  if (r->right < r->left) std::swap(r->left, r->right);
}

DeviceRect RectToDevice(const Rect& r) {
  return {r.left, r.top, r.right, r.bottom};
}

Rect RectFromDevice(const DeviceRect& d) {
  return {d.top, d.left, d.bottom, d.right};
}
