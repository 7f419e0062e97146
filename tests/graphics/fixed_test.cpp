/*
 * Pins down the fixed-point arithmetic bit by bit: conversions, multiplication, division, roots
 * and the ellipse hit test. Tables hold the edge cases, such as saturation, wrapping and rounding
 * of negative values. Loops over repeatable pseudo-random values then compare the results with
 * 64-bit or floating-point calculations, skipping the inputs whose special results the tables
 * cover. Two scales are in use, 65536 to one for Fixed and 32768 to one for Coord, and they must
 * not be mixed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "graphics/fixed.h"

namespace {

// The cast truncates toward zero, so values that are not multiples of 1/65536 lose their
// remainder. Most cases use exact binary fractions.
constexpr Fixed F(double v) {
  return static_cast<Fixed>(v * 65536);
}
// One drawing unit is 32768 raw steps, so a Coord reaches just under 65536 units either way.
constexpr Coord Units(double v) {
  return static_cast<Coord>(v * 32768);
}

// Deterministic 32-bit values spread over the whole range.
uint32_t NextRandom(uint64_t& state) {
  // The unsigned product wraps modulo 2^64 by design. The upper half is returned because the low
  // bits of such a generator repeat after short periods. A fixed seed gives the same sequence on
  // every run.
  state = state * 6364136223846793005ull + 1442695040888963407ull;
  return static_cast<uint32_t>(state >> 32);
}

// Tests of functions with one argument leave b at 0 and ignore it.
struct Case2 {
  int32_t a, b, expected;
};

TEST(Conversions, CoordRoundTripsEvery16BitInteger) {
  for (int32_t n = INT16_MIN; n <= INT16_MAX; ++n)
    ASSERT_EQ(CoordToInt(CoordFromInt(n)), n) << n;
}

// Half a unit is 0x4000: -0x4000 rounds up to 0 and -0x4001 down to -1. INT_MAX must give 65536,
// so adding the half may not overflow on the way and the result does not fit 16 bits.
TEST(Conversions, CoordToIntRoundsHalfUp) {
  const Case2 cases[] = {
      {0x4000, 0, 1},     {0x3FFF, 0, 0},       {-0x4000, 0, 0},     {-0x4001, 0, -1},
      {Units(2.5), 0, 3}, {Units(-2.5), 0, -2}, {INT_MAX, 0, 65536}, {INT_MIN, 0, -65536},
  };
  for (const Case2& c : cases)
    EXPECT_EQ(CoordToInt(c.a), c.expected) << std::hex << c.a;
}

TEST(Conversions, FixedRoundTakesHalvesTowardPlusInfinity) {
  const Case2 cases[] = {
      {F(2.5), 0, 3},  {F(-2.5), 0, -2},  {-0x8000, 0, 0}, {0x18000, 0, 2},
      {0x17FFF, 0, 1}, {-0x18001, 0, -2}, {-1, 0, 0},      {INT_MAX, 0, 32768},
  };
  for (const Case2& c : cases)
    EXPECT_EQ(FixedRound(c.a), c.expected) << std::hex << c.a;
}

// The window is 128 raw units on both sides of an integer, inclusive: 0x1FF80 snaps to 0x20000 and
// 0x1FF7F stays. Values below 1.0, negative ones included, are left alone.
TEST(Conversions, FixedSnapOnlyNearIntegersFromOneUp) {
  const Case2 cases[] = {
      {0x10000 + 128, 0, 0x10000},
      {0x10000 + 129, 0, 0x10000 + 129},
      {0x1FFC0, 0, 0x20000},
      {0x1FF80, 0, 0x20000},
      {0x1FF7F, 0, 0x1FF7F},
      {0xFFFF, 0, 0xFFFF},
      {0x80, 0, 0x80},
      {-0x10040, 0, -0x10040},
      {0x30000, 0, 0x30000},
      // The next integer above 32767 is not representable: left alone.
      {FIXED_INFINITY, 0, FIXED_INFINITY},
      {0x7FFFFFC0, 0, 0x7FFFFFC0},
      {0x7FFF0010, 0, 0x7FFF0000},
  };
  for (const Case2& c : cases)
    EXPECT_EQ(FixedSnap(c.a), c.expected) << std::hex << c.a;
}

// Saturation depends on the integer parts alone. 256 * 256 = 65536 saturates, but 255 * 257 =
// 65535 does not, and its bits 0xFFFF0000 read as -1.0.
TEST(Arithmetic, FixedMulSignSaturationAndWrap) {
  const Case2 cases[] = {
      {F(-2), F(3), F(-6)},
      {F(1.5), F(1.5), F(2.25)},
      {F(-1.5), F(-1.5), F(2.25)},
      {-3, F(0.5), -1},  // truncates toward zero, not toward minus infinity
      {1, 1, 0},
      {F(200), F(400), FIXED_INFINITY},
      {F(-200), F(400), FIXED_MINUS_INFINITY},
      {F(256), F(256), FIXED_INFINITY},
      // Integer parts' product just below 65536: no saturation, the magnitude wraps.
      {F(255), F(257), static_cast<Fixed>(0xFFFF0000u)},
      {F(255.5), F(256), static_cast<Fixed>(0xFF800000u)},
      {FIXED_INFINITY, FIXED_ONE, FIXED_INFINITY},
      {0x0000FFFF, 0x0000FFFF, 0xFFFE},
  };
  for (const Case2& c : cases) {
    // Both orders are tried, since the result may not depend on which operand comes first.
    EXPECT_EQ(FixedMul(c.a, c.b), c.expected) << std::hex << c.a << " * " << c.b;
    EXPECT_EQ(FixedMul(c.b, c.a), c.expected) << std::hex << c.b << " * " << c.a;
  }
}

// Against a 64-bit product: catches lost carries between the partial products.
TEST(Arithmetic, FixedMulMatchesWideProductBelowSaturation) {
  uint64_t state = 1;
  for (int i = 0; i < 100000; ++i) {
    auto a = static_cast<int32_t>(NextRandom(state)), b = static_cast<int32_t>(NextRandom(state));
    // The shift keeps the sign and leaves an integer part of at most 8 in magnitude. Without it
    // most products of two full-range values would saturate and be skipped.
    if (i % 2) b >>= 12;  // keep many products in range
    // The magnitudes are formed in unsigned 64-bit arithmetic because INT_MIN has no positive
    // counterpart in 32 bits.
    uint64_t ma = a < 0 ? 0ull - static_cast<int64_t>(a) : static_cast<uint64_t>(a);
    uint64_t mb = b < 0 ? 0ull - static_cast<int64_t>(b) : static_cast<uint64_t>(b);
    if ((ma >> 16) * (mb >> 16) >= 65536) continue;
    // Only the low 32 bits are kept, which matches the wrapping of the magnitude, and the sign is
    // applied afterwards.
    auto m = static_cast<uint32_t>((ma * mb) >> 16);
    auto expected = static_cast<Fixed>((a < 0) != (b < 0) ? 0u - m : m);
    ASSERT_EQ(FixedMul(a, b), expected) << std::hex << a << " * " << b;
  }
}

// Factors 1, 2, 0.5 and 0.25 have results of their own to protect: half of -3 is -2 by shifting,
// where truncation would give -1. Elsewhere the product wraps: 400 * 200 = 80000 leaves 14464,
// which is 0x3880 in the upper half.
TEST(Arithmetic, FixedScaleShortcutsAndWrap) {
  const Case2 cases[] = {
      {F(1), -12345, -12345},
      {F(1), INT_MIN, INT_MIN},
      {F(2), -3, -6},
      {F(2), 0x40000000, INT_MIN},  // the shift wraps
      {F(0.5), -3, -2},             // arithmetic shift
      {F(0.25), -4, -1},
      {F(0.25), -3, 0},  // general path truncates toward zero
      {F(-0.5), -3, 1},  // -0.5 is not a shortcut
      {F(3), 0x40000000, -0x40000000},
      {F(400), F(200), 0x38800000},  // no saturation, unlike FixedMul
      {F(1.5), F(-100), F(-150)},
  };
  for (const Case2& c : cases)
    EXPECT_EQ(FixedScale(c.a, c.b), c.expected) << std::hex << c.a << " x " << c.b;
}

// Operands are snapped first, then the magnitudes are divided and the sign applied. So 3 / (1 +
// 64/65536) is exactly 3. In the last case the exact quotient is 0x10002, but 0x10001 is expected.
TEST(Arithmetic, FixedDivCases) {
  const Case2 cases[] = {
      {F(1), F(1.5), 0x0000AAAA},
      {F(2.25), F(1.5), F(1.5)},
      {F(0.75), F(1.5), F(0.5)},
      {F(5), F(2), F(2.5)},
      {F(-5), F(2), F(-2.5)},
      {F(5), F(-2), F(-2.5)},
      {F(-5), F(-2), F(2.5)},
      {F(-1), F(1.5), -0x0000AAAA},  // truncated magnitude, then the sign
      {F(7), F(-1), F(-7)},
      // Division by zero and infinite dividends.
      {0, 0, FIXED_INFINITY},
      {F(3), 0, FIXED_INFINITY},
      {1, 0, FIXED_INFINITY},
      {F(-3), 0, FIXED_MINUS_INFINITY},
      {FIXED_INFINITY, F(1.5), FIXED_INFINITY},
      {FIXED_MINUS_INFINITY, F(1.5), FIXED_MINUS_INFINITY},
      {FIXED_MINUS_INFINITY, F(-1.5), FIXED_INFINITY},
      {FIXED_INFINITY, F(2), FIXED_INFINITY},
      // Snapping: 64 raw units from an integer snap, 256 do not.
      {F(3), F(1) + 64, F(3)},
      {F(3), F(1) + 256, 0x0002FD02},
      {F(3), F(2) - 64, F(1.5)},
      {F(1) + 64, F(3), 0x5555},  // the dividend snaps too
      {F(2) - 64, F(1), F(2)},
      // Divisors below 1.0 are not snapped.
      {F(1), 64, static_cast<Fixed>(1024u << 16)},
      // The quotient's integer part keeps only 16 bits.
      {F(30000), F(0.5), static_cast<Fixed>(60000u << 16)},
      // A fraction that ends exactly at bit 15 is left one place short.
      {98307, 98304, 0x10001},
  };
  for (const Case2& c : cases)
    EXPECT_EQ(FixedDiv(c.a, c.b), c.expected) << std::hex << c.a << " / " << c.b;
}

// Snapped operands, then floor(|a| * 65536 / |b|) modulo 2^32, for divisors with a fraction.
TEST(Arithmetic, FixedDivMatchesWideQuotient) {
  uint64_t state = 7;
  int checked = 0;
  for (int i = 0; i < 100000; ++i) {
    // The varying shifts give dividends and divisors of very different sizes, and so both tiny and
    // wrapping quotients.
    auto a = static_cast<int32_t>(NextRandom(state) >> (i % 3 * 4));
    auto b = static_cast<int32_t>(NextRandom(state) >> (8 + i % 16));
    if (i % 2) a = -a;
    if (i % 5 == 0) b = -b;
    uint64_t ma = static_cast<uint64_t>(std::llabs(a)), mb = static_cast<uint64_t>(std::llabs(b));
    // Snapping is done on the magnitudes, because FixedSnap leaves negative values as they are.
    ma = static_cast<uint32_t>(FixedSnap(static_cast<Fixed>(ma)));
    mb = static_cast<uint32_t>(FixedSnap(static_cast<Fixed>(mb)));
    // Drops divisors without a fraction, zero among them, and the infinite dividend. This has to
    // come before the remainder below, which would otherwise divide by zero.
    if ((mb & 0xFFFF) == 0 || ma == 0x7FFFFFFF) continue;
    // Skip the exact quotients that end at bit 15 (covered by the table above).
    if ((ma << 16) % mb == 0 && (((ma << 16) / mb) & 3) == 2) continue;
    auto m = static_cast<uint32_t>((ma << 16) / mb);
    auto expected = static_cast<Fixed>((a < 0) != (b < 0) ? 0u - m : m);
    ASSERT_EQ(FixedDiv(a, b), expected) << std::hex << a << " / " << b;
    ++checked;
  }
  // Makes sure the skips above have not emptied the test.
  EXPECT_GT(checked, 50000);
}

// An infinite dividend is returned unchanged, even for a negative divisor, where FixedDiv flips
// the sign. Dividing by zero gives plus infinity only for a positive dividend, so 0 / 0 is minus
// infinity here but plus infinity in FixedDiv.
TEST(Arithmetic, FixedDivIntTruncatesAndKeepsInfinities) {
  const Case2 cases[] = {
      {7, 2, 3},
      {-7, 2, -3},
      {7, -2, -3},
      {-7, -2, 3},
      {FIXED_INFINITY, 2, FIXED_INFINITY},
      {FIXED_MINUS_INFINITY, 2, FIXED_MINUS_INFINITY},
      {FIXED_MINUS_INFINITY, -2, FIXED_MINUS_INFINITY},
      {FIXED_INFINITY, 0, FIXED_INFINITY},
      {5, 0, FIXED_INFINITY},
      {0, 0, FIXED_MINUS_INFINITY},
      {-5, 0, FIXED_MINUS_INFINITY},
      {INT_MIN, -1, INT_MIN},  // wraps instead of trapping
  };
  for (const Case2& c : cases)
    EXPECT_EQ(FixedDivInt(c.a, c.b), c.expected) << c.a << " / " << c.b;
}

// The root stops at 46340, the largest whole root of a value that fits 31 bits. Larger arguments,
// up to 0xFFFFFFFF, give the same result.
TEST(Roots, IntSqrtCases) {
  const struct {
    uint32_t x;
    int32_t expected;
  } cases[] = {
      {0, 0},
      {1, 1},
      {2, 1},
      {3, 1},
      {4, 2},
      {10, 3},
      {46339u * 46339u, 46339},
      {46340u * 46340u - 1, 46339},
      {46340u * 46340u, 46340},
      {0x7FFFFFFE, 46340},
      {0x7FFFFFFF, 46340},
      {0xFFFFFFFF, 46340},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IntSqrt(c.x), c.expected) << c.x;
}

// A double holds every 32-bit integer exactly, so this can serve as the reference. It applies the
// same cap of 46340.
int32_t FloorSqrt(uint32_t x) {
  return std::min(46340, static_cast<int32_t>(std::floor(std::sqrt(static_cast<double>(x)))));
}

TEST(Roots, IntSqrtIsFloorOfRoot) {
  for (uint32_t x = 0; x < 200000; ++x)
    ASSERT_EQ(IntSqrt(x), FloorSqrt(x)) << x;
  // A root is most easily off by one next to a square, so both neighbours of each are tried. The
  // last one, 46341 squared, still fits in 32 unsigned bits and lies beyond the cap.
  for (uint32_t k = 2; k <= 46341; ++k) {
    uint32_t square = k * k;
    for (uint32_t x : {square - 1, square, square + 1})
      ASSERT_EQ(IntSqrt(x), FloorSqrt(x)) << x;
  }
  uint64_t state = 3;
  for (int i = 0; i < 100000; ++i) {
    uint32_t x = NextRandom(state);
    ASSERT_EQ(IntSqrt(x), FloorSqrt(x)) << x;
  }
}

// The low eight bits of the result stay zero. The root of 2 times 256 is 362.04, which is cut to
// 362 and shifted back up.
TEST(Roots, FixedSqrtKeepsEightFractionBits) {
  EXPECT_EQ(FixedSqrt(F(4)), F(2));
  EXPECT_EQ(FixedSqrt(F(2)), 362 << 8);  // 1.4140625
  EXPECT_EQ(FixedSqrt(F(0.25)), F(0.5));
  EXPECT_EQ(FixedSqrt(0), 0);
}

TEST(Roots, CoordDistanceInDrawingUnits) {
  // The fourth case drops 3.5 and 4.9 to 3 and 4 before the root is taken, giving 5; the unrounded
  // distance would be about 6.02.
  const struct {
    Coord x1, y1, x2, y2;
    int32_t expected;
  } cases[] = {
      {0, 0, Units(3), Units(4), 5},
      {Units(3), Units(4), 0, 0, 5},
      {Units(-10), Units(7), Units(-13), Units(3), 5},
      {0, 0, Units(3.5), Units(4.9), 5},  // differences truncate to whole units
      {Units(100), Units(100), Units(100), Units(100), 0},
      {0, 0, Units(46341), 0, 46340},  // capped
  };
  for (const auto& c : cases)
    EXPECT_EQ(CoordDistance(c.x1, c.y1, c.x2, c.y2), c.expected);
}

// Width comes before height here, but PointInEllipse takes the height first, so the calls below
// pass the two in reverse.
struct Ellipse {
  Coord cx, cy, width, height;
};

class PointInEllipseTest : public testing::TestWithParam<Ellipse> {};

TEST_P(PointInEllipseTest, BoundingRectangleCornersAndMidpointsAreOutside) {
  const Ellipse e = GetParam();
  // Clearing the lowest bit makes odd sizes halve without a remainder. The sizes with + 1 and + 3
  // exercise this.
  Coord hw = (e.width & ~1) / 2, hh = (e.height & ~1) / 2;
  EXPECT_TRUE(PointInEllipse(e.cx, e.cy, e.height, e.width, e.cx, e.cy));
  for (int sx = -1; sx <= 1; ++sx) {
    for (int sy = -1; sy <= 1; ++sy) {
      if (sx == 0 && sy == 0) continue;
      // The edge midpoints lie exactly on the curve, where the sum of squares is 1, so the
      // boundary itself counts as outside.
      EXPECT_FALSE(PointInEllipse(e.cx + sx * hw, e.cy + sy * hh, e.height, e.width, e.cx, e.cy))
          << sx << "," << sy;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, PointInEllipseTest,
                         testing::Values(Ellipse{Units(50), Units(30), Units(100), Units(60)},
                                         Ellipse{Units(-20), Units(7), Units(3), Units(300)},
                                         Ellipse{0, 0, Units(1), Units(1)},
                                         Ellipse{Units(10), Units(10), Units(33) + 1, Units(7) + 3},
                                         Ellipse{Units(1000), Units(-500), Units(1500), Units(1)}));

TEST(PointInEllipse, InteriorBoundaryAndFarPoints) {
  const Coord w = Units(100), h = Units(60);
  // u = w = 0.7 gives 0.98 inside; 0.72 gives 1.04 outside.
  EXPECT_TRUE(PointInEllipse(Units(35), Units(21), h, w, 0, 0));
  EXPECT_FALSE(PointInEllipse(Units(36), Units(21.6), h, w, 0, 0));
  // Just inside on one axis: 49 of 50 units gives 0.98, squared about 0.96.
  EXPECT_TRUE(PointInEllipse(Units(49), 0, h, w, 0, 0));
  EXPECT_TRUE(PointInEllipse(0, Units(-29), h, w, 0, 0));
  // Far outside, where 16.16 squares would overflow.
  EXPECT_FALSE(PointInEllipse(Units(1000), Units(3), Units(2), Units(2), 0, 0));
  EXPECT_FALSE(PointInEllipse(Units(30000), Units(-30000), Units(2), Units(2), 0, 0));
  // A zero width divides to infinity.
  EXPECT_FALSE(PointInEllipse(0, Units(1), h, 0, 0, 0));
  // Even the centre is outside when the width is zero, although its distance from the centre is
  // zero too.
  EXPECT_FALSE(PointInEllipse(0, 0, h, 0, 0, 0));
}

}  // namespace
