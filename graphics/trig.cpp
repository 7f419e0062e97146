// Whole-degree trigonometry from the sine and tangent tables.
#include "graphics/fixed.h"

// Entry k is floor(x * 65536) of the double-precision value for k degrees, with
// the angle in radians k * (pi / 180): sin for the sine table, tan below 45 degrees
// for the tangent table and 1 / tan((90 - k) degrees) from 45 to 89, so that the
// tangent is always taken of an angle below 45 degrees. (tan(pi / 4) itself is just
// below 1.0 in double, while its reciprocal is just above.) Tangent entry 90 stands
// for infinity.
// clang-format off
const Fixed kSineTable[91] = {
    0, 1143, 2287, 3429, 4571, 5711, 6850, 7986, 9120, 10252,  // 0
    11380, 12504, 13625, 14742, 15854, 16961, 18064, 19160, 20251, 21336,  // 10
    22414, 23486, 24550, 25606, 26655, 27696, 28729, 29752, 30767, 31772,  // 20
    32767, 33753, 34728, 35693, 36647, 37589, 38521, 39440, 40347, 41243,  // 30
    42125, 42995, 43852, 44695, 45525, 46340, 47142, 47929, 48702, 49460,  // 40
    50203, 50931, 51643, 52339, 53019, 53683, 54331, 54963, 55577, 56175,  // 50
    56755, 57319, 57864, 58393, 58903, 59395, 59870, 60326, 60763, 61183,  // 60
    61583, 61965, 62328, 62672, 62997, 63302, 63589, 63856, 64103, 64331,  // 70
    64540, 64729, 64898, 65047, 65176, 65286, 65376, 65446, 65496, 65526,  // 80
    65536,  // 90
};

const Fixed kTangentTable[91] = {
    0, 1143, 2288, 3434, 4582, 5733, 6888, 8046, 9210, 10379,  // 0
    11555, 12738, 13930, 15130, 16339, 17560, 18792, 20036, 21293, 22565,  // 10
    23853, 25156, 26478, 27818, 29178, 30559, 31964, 33392, 34846, 36327,  // 20
    37837, 39378, 40951, 42559, 44204, 45888, 47614, 49384, 51202, 53070,  // 30
    54991, 56969, 59008, 61113, 63287, 65536, 67864, 70278, 72785, 75390,  // 40
    78102, 80930, 83882, 86969, 90202, 93595, 97161, 100916, 104879, 109070,  // 50
    113511, 118230, 123255, 128621, 134368, 140542, 147196, 154393, 162207, 170727,  // 60
    180058, 190330, 201699, 214358, 228551, 244583, 262850, 283867, 308322, 337153,  // 70
    371673, 413778, 466312, 533747, 623533, 749079, 937208, 1250501, 1876705, 3754554,  // 80
    0x7FFFFFFF,  // 90
};
// clang-format on

namespace {

uint32_t Bits(int32_t v) {
  return static_cast<uint32_t>(v);
}
int32_t FromBits(uint32_t bits) {
  return static_cast<int32_t>(bits);
}

// Table search for t >= 0: the nearest entry, ties to the lower angle.
int32_t AtanNonNegative(Fixed t) {
  int32_t lo = 0, hi = 90;
  while (lo != hi && hi - lo != 1) {
    int32_t mid = (lo + hi) / 2;
    if (kTangentTable[mid] <= t) {
      lo = mid;
    } else {
      hi = mid;
    }
  }
  return t - kTangentTable[lo] > kTangentTable[hi] - t ? hi : lo;
}

}  // namespace

Fixed SinDeg(int32_t d) {
  bool negative = d < 0;
  uint32_t r = (negative ? 0u - Bits(d) : Bits(d)) % 360;
  Fixed v;
  if (r <= 90) {
    v = kSineTable[r];
  } else if (r <= 180) {
    v = kSineTable[180 - r];
  } else if (r <= 270) {
    v = -kSineTable[r - 180];
  } else {
    v = -kSineTable[360 - r];
  }
  return negative ? -v : v;
}

Fixed CosDeg(int32_t d) {
  return SinDeg(FromBits(Bits(d) + 90));
}

Fixed SinFixedDeg(Fixed f) {
  return SinDeg(FixedRound(f));
}

Fixed CosFixedDeg(Fixed f) {
  return SinFixedDeg(FromBits(Bits(f) + Bits(90 * FIXED_ONE)));
}

int32_t AtanDeg(Fixed t) {
  if (t >= 0) return AtanNonNegative(t);
  // -2^31 has no positive counterpart; it is read as minus infinity.
  return -AtanNonNegative(t == INT32_MIN ? FIXED_INFINITY : -t);
}

int32_t SlopeAngle(int32_t dx, int32_t dy) {
  if (dx == 0) return dy > 0 ? 90 : -90;
  return AtanDeg(FixedDivInt(FromBits(Bits(dy) << 16), dx));
}

Fixed AtanFixedDeg(Fixed t) {
  return FromBits(Bits(AtanDeg(t)) << 16);
}

Fixed Atan2FixedDeg(Fixed x, Fixed y) {
  int32_t angle = AtanDeg(FixedDiv(y, x));
  if (x < 0) angle += 180;
  return FromBits(Bits(angle) << 16);
}

int32_t EllipsePointAngle(const Rect& r, Point p) {
  // 16-bit sums and differences, truncating halves; only the product is 32-bit.
  auto w16 = [](int32_t v) { return static_cast<int16_t>(v); };
  int16_t mid_h = w16(w16(r.left + r.right) / 2);
  int16_t mid_v = w16(w16(r.top + r.bottom) / 2);
  int16_t dx = w16(p.h - mid_h);
  int16_t height = w16(r.bottom - r.top);
  int16_t width = w16(r.right - r.left);
  if (width == 0) width = 1;  // a degenerate rectangle must not divide by zero
  int16_t scaled = w16(static_cast<int32_t>(w16(mid_v - p.v)) * height / width);
  int16_t dy = scaled < 0 ? w16(-scaled) : scaled;
  return SlopeAngle(dx, dy);
}
