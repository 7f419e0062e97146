// The quarter ellipse of Curve Top and Curve Side connectors, in the terms the
// drawing layer's arcs take: bounds, start angle (clockwise from twelve o'clock) and
// a signed extent of a quarter turn.
#include <algorithm>
#include <cstdlib>

#include "objects/connector_geometry.h"
#include "platform/narrow.h"

namespace {

Rect Around(int32_t h, int32_t v, int32_t a, int32_t b) {
  return {Clamp16(v - b), Clamp16(h - a), Clamp16(v + b), Clamp16(h + a)};
}

}  // namespace

QuarterArc CurveArc(int32_t shape, Point start, Point end) {
  const int32_t dh = end.h - start.h, dv = end.v - start.v;
  const int32_t a = std::abs(dh), b = std::abs(dv);
  if (a == 0 || b == 0) {
    // Drawn as the line from the rectangle's top-left to its bottom-right.
    return {{std::min(start.v, end.v), std::min(start.h, end.h), std::max(start.v, end.v),
             std::max(start.h, end.h)},
            0,
            0};
  }
  // The ellipse's centre is the corner of the spanned rectangle opposite the curve's
  // corner; the start lies at an end of one axis, the end at an end of the other.
  int32_t startAngle, endAngle;
  int32_t ch, cv;
  if (shape == SHAPE_CURVE_TOP) {
    ch = end.h, cv = start.v;  // leaves vertically, arrives horizontally
    startAngle = start.h > ch ? 90 : 270;
    endAngle = end.v < cv ? 0 : 180;
  } else {
    ch = start.h, cv = end.v;  // leaves horizontally, arrives vertically
    startAngle = start.v < cv ? 0 : 180;
    endAngle = end.h > ch ? 90 : 270;
  }
  const int8_t arc = (endAngle - startAngle + 360) % 360 == 90 ? 90 : -90;
  return {Around(ch, cv, a, b), static_cast<int16_t>(startAngle), arc};
}

Point EllipseAt(const Rect& r, int32_t angle) {
  const int32_t ch = (r.left + r.right) / 2, cv = (r.top + r.bottom) / 2;
  const int32_t a = (r.right - r.left) / 2, b = (r.bottom - r.top) / 2;
  const int32_t dx = FixedRound(FixedMul(a * FIXED_ONE, SinDeg(angle)));
  const int32_t dy = FixedRound(FixedMul(b * FIXED_ONE, CosDeg(angle)));
  return {Clamp16(cv - dy), Clamp16(ch + dx)};
}
