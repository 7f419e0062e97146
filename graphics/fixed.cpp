// Fixed-point conversions, multiplication, division and square roots.
//
// Wrapping is done in uint32_t and converted back, so overflow that the rules
// define as modulo 2^32 is never signed overflow.
#include "graphics/fixed.h"

namespace {

constexpr uint32_t kFraction = 0xFFFF;
constexpr uint32_t kSnapLow = 128;
constexpr uint32_t kSnapHigh = 65408;
constexpr uint32_t kSqrtCap = 46340;

Fixed FromBits(uint32_t bits) {
  return static_cast<Fixed>(bits);
}
uint32_t Bits(int32_t v) {
  return static_cast<uint32_t>(v);
}

uint32_t Magnitude(int32_t v) {
  return v < 0 ? 0u - Bits(v) : Bits(v);
}

Fixed ApplySign(uint32_t magnitude, bool negative) {
  return FromBits(negative ? 0u - magnitude : magnitude);
}

// floor(a * b / 65536) modulo 2^32 from the four 16-bit partial products.
uint32_t MulShift16(uint32_t a, uint32_t b) {
  uint32_t ah = a >> 16, al = a & kFraction;
  uint32_t bh = b >> 16, bl = b & kFraction;
  return ((ah * bh) << 16) + ah * bl + al * bh + ((al * bl) >> 16);
}

// Snapping of a magnitude of 1.0 or more. A value whose next integer is not
// representable (integer part 32767, which includes infinity) is left alone, so
// that infinity is still recognised after snapping.
uint32_t SnapMagnitude(uint32_t m) {
  if (m < static_cast<uint32_t>(FIXED_ONE)) return m;
  uint32_t frac = m & kFraction;
  uint32_t whole = m & ~kFraction;
  if (frac <= kSnapLow) return whole;
  if (frac >= kSnapHigh && whole < 0x7FFF0000u) return whole + static_cast<uint32_t>(FIXED_ONE);
  return m;
}

}  // namespace

Coord CoordFromInt(int32_t n) {
  return FromBits(Bits(n) << 15);
}

int32_t CoordToInt(Coord s) {
  return (s >> 15) + ((s >> 14) & 1);
}

int32_t FixedRound(Fixed f) {
  return (f >> 16) + ((Bits(f) & kFraction) >= 0x8000 ? 1 : 0);
}

Fixed FixedSnap(Fixed f) {
  if (f < FIXED_ONE) return f;
  return FromBits(SnapMagnitude(Bits(f)));
}

Fixed FixedMul(Fixed a, Fixed b) {
  uint32_t ma = Magnitude(a), mb = Magnitude(b);
  bool negative = (a < 0) != (b < 0);
  uint32_t m = (ma >> 16) * (mb >> 16) >= 65536u ? Bits(FIXED_INFINITY) : MulShift16(ma, mb);
  return ApplySign(m, negative);
}

int32_t FixedScale(Fixed factor, int32_t value) {
  if (factor == FIXED_ONE) return value;
  if (factor == 2 * FIXED_ONE) return FromBits(Bits(value) << 1);
  if (factor == FIXED_ONE / 2) return value >> 1;
  bool negative = (factor < 0) != (value < 0);
  return ApplySign(MulShift16(Magnitude(factor), Magnitude(value)), negative);
}

int32_t FixedDivInt(int32_t a, int32_t n) {
  if (a == FIXED_INFINITY || a == FIXED_MINUS_INFINITY) return a;
  if (n == 0) return a > 0 ? FIXED_INFINITY : FIXED_MINUS_INFINITY;
  // 64-bit so that the one overflowing quotient (-2^31 / -1) wraps instead of trapping.
  int64_t q = static_cast<int64_t>(a) / n;
  return FromBits(static_cast<uint32_t>(q));
}

Fixed FixedDiv(Fixed a, Fixed b) {
  bool negative = (a < 0) != (b < 0);
  uint32_t ma = SnapMagnitude(Magnitude(a));
  uint32_t mb = SnapMagnitude(Magnitude(b));

  if (mb == static_cast<uint32_t>(FIXED_ONE)) return ApplySign(ma, negative);
  if (mb == 0 || ma == Bits(FIXED_INFINITY))
    return negative ? FIXED_MINUS_INFINITY : FIXED_INFINITY;
  if ((mb & kFraction) == 0)
    return ApplySign(Bits(FixedDivInt(FromBits(ma), FromBits(mb >> 16))), negative);

  // Binary long division of the remainder. The first step always yields a zero
  // digit, so a full run gives 16 fraction bits; a run that ends early is shifted
  // into place, except one that ends after exactly 16 steps.
  uint32_t q = ma / mb;
  uint32_t rem = ma % mb;
  uint32_t frac = 0;
  int i = 0;
  while (i <= 16 && rem != 0) {
    frac = 2 * frac + rem / mb;
    rem = (rem % mb) * 2;
    ++i;
  }
  if (i < 16) frac <<= 17 - i;
  return ApplySign((q << 16) + frac, negative);
}

int32_t IntSqrt(uint32_t x) {
  if (x == 0x7FFFFFFFu || x >= kSqrtCap * kSqrtCap) return static_cast<int32_t>(kSqrtCap);
  uint32_t lo = 0, hi = kSqrtCap;
  uint32_t guess = x < kSqrtCap ? x / 2 : 23170;
  for (;;) {
    uint32_t square = guess * guess;
    if (square == x) return static_cast<int32_t>(guess);
    if (square < x) {
      lo = guess;
    } else {
      hi = guess;
    }
    guess = (lo + hi) / 2;
    if (hi - lo <= 1) return static_cast<int32_t>(guess);
  }
}

Fixed FixedSqrt(Fixed f) {
  return IntSqrt(Bits(f)) << 8;
}

int32_t CoordDistance(Coord x1, Coord y1, Coord x2, Coord y2) {
  uint32_t dx = Bits(FromBits(Bits(x2) - Bits(x1)) >> 15);
  uint32_t dy = Bits(FromBits(Bits(y2) - Bits(y1)) >> 15);
  return IntSqrt(dy * dy + dx * dx);
}

bool PointInEllipse(Coord px, Coord py, Coord height, Coord width, Coord cx, Coord cy) {
  height &= ~1;
  width &= ~1;
  Fixed u = FixedDiv(FromBits((Bits(px) - Bits(cx)) * 2), width);
  Fixed w = FixedDiv(FromBits((Bits(py) - Bits(cy)) * 2), height);
  // Exact squares: far outside the ellipse they must not wrap back below 1.0.
  uint64_t mu = Magnitude(u), mw = Magnitude(w);
  uint64_t sum = ((mu * mu) >> 16) + ((mw * mw) >> 16);
  return sum < static_cast<uint64_t>(FIXED_ONE);
}
