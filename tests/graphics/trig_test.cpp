/*
 * Checks the whole-degree sine and tangent tables and the fixed-point functions that read them.
 * The tables are verified first against the double-precision functions, and later tests then use
 * their entries as expected values. Sine and cosine are tried on angles of several turns and at
 * the integer limits, the inverse functions on exact entries, midpoints and each quadrant. Fixed
 * values carry 16 fraction bits, so 65536 stands for 1.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>

#include "graphics/fixed.h"

namespace {

// The cast truncates toward zero, which loses nothing for halves such as 29.5 but drops the tail
// of 29.49.
constexpr Fixed F(double v) {
  return static_cast<Fixed>(v * 65536);
}

// The tables' rule: floor(x * 65536) of the double value, the tangent from 45
// degrees up taken as 1 / tan of the complementary angle.
TEST(Tables, EveryEntryFollowsTheRule) {
  const double kRadian = M_PI / 180;
  for (int k = 0; k <= 90; ++k) {
    EXPECT_EQ(kSineTable[k], static_cast<Fixed>(std::floor(std::sin(k * kRadian) * 65536))) << k;
    // The tangent rule would divide by tan(0) here, so the entry for 90 degrees is checked below
    // against the largest 32-bit value.
    if (k == 90) continue;
    double tangent = k < 45 ? std::tan(k * kRadian) : 1 / std::tan((90 - k) * kRadian);
    EXPECT_EQ(kTangentTable[k], static_cast<Fixed>(std::floor(tangent * 65536))) << k;
  }
  EXPECT_EQ(kSineTable[0], 0);
  // One less than half of 65536: the double sine of 30 degrees falls just short of 0.5, and floor
  // drops the remainder.
  EXPECT_EQ(kSineTable[30], 32767);
  EXPECT_EQ(kSineTable[45], 46340);
  EXPECT_EQ(kSineTable[90], 65536);
  EXPECT_EQ(kTangentTable[0], 0);
  EXPECT_EQ(kTangentTable[1], 1143);
  EXPECT_EQ(kTangentTable[45], 65536);
  EXPECT_EQ(kTangentTable[89], 3754554);
  EXPECT_EQ(kTangentTable[90], 0x7FFFFFFF);
  // Both tables must rise strictly. Two equal tangents would leave the inverse search with two
  // angles for one value.
  for (int k = 1; k <= 90; ++k) {
    EXPECT_LT(kSineTable[k - 1], kSineTable[k]) << k;
    EXPECT_LT(kTangentTable[k - 1], kTangentTable[k]) << k;
  }
}

// Angles fold into the table's 0 to 90 degrees: 150 reads entry 30, and 210 reads the same entry
// negated. At the integer limits the remainder 127 folds to 180 - 127 = 53, and -128 gives minus
// entry 52.
TEST(Sine, Cases) {
  const struct {
    int32_t d;
    Fixed expected;
  } cases[] = {
      {0, 0},
      {30, 32767},
      {-30, -32767},
      {390, 32767},
      {-390, -32767},
      {90, 65536},
      {150, 32767},
      {180, 0},
      {210, -32767},
      {270, -65536},
      {330, -32767},
      {360, 0},
      {720 + 45, 46340},
      {INT32_MAX, kSineTable[53]},   // 2^31 - 1 leaves 127
      {INT32_MIN, -kSineTable[52]},  // 2^31 leaves 128
  };
  for (const auto& c : cases)
    EXPECT_EQ(SinDeg(c.d), c.expected) << c.d;
}

TEST(Sine, SymmetriesOverSeveralTurns) {
  // The range covers almost three turns each way, and the fatal checks stop at the first bad angle
  // instead of reporting hundreds.
  for (int32_t d = -1000; d <= 1000; ++d) {
    ASSERT_EQ(SinDeg(-d), -SinDeg(d)) << d;
    ASSERT_EQ(SinDeg(180 - d), SinDeg(d)) << d;
    ASSERT_EQ(SinDeg(d + 360), SinDeg(d)) << d;
    ASSERT_EQ(SinDeg(d + 180), -SinDeg(d)) << d;
  }
}

TEST(Cosine, Cases) {
  EXPECT_EQ(CosDeg(0), 65536);
  EXPECT_EQ(CosDeg(90), 0);
  EXPECT_EQ(CosDeg(180), -65536);
  EXPECT_EQ(CosDeg(60), 32767);
  EXPECT_EQ(CosDeg(-60), 32767);
  EXPECT_EQ(CosDeg(-90), 0);
  // The wrapped angle leaves -128 + 89 = -39, hence minus the sine of 39.
  EXPECT_EQ(CosDeg(INT32_MAX), -kSineTable[39]);  // d + 90 wraps to -2^31 + 89
}

// Halves go toward plus infinity, not away from zero: 29.5 becomes 30, but -29.5 becomes -29 and
// -30.5 becomes -30.
TEST(Sine, FixedAnglesRoundHalvesUp) {
  EXPECT_EQ(SinFixedDeg(F(29.5)), 32767);
  EXPECT_EQ(SinFixedDeg(F(29.49)), kSineTable[29]);
  EXPECT_EQ(SinFixedDeg(F(-29.5)), -kSineTable[29]);
  EXPECT_EQ(SinFixedDeg(F(-30.5)), -32767);
  EXPECT_EQ(CosFixedDeg(0), 65536);
  EXPECT_EQ(CosFixedDeg(F(-0.5)), 65536);  // 89.5 rounds to 90
  EXPECT_EQ(CosFixedDeg(F(30)), kSineTable[60]);
}

// Stops at 89 on both sides, and the next test reaches 90 through the infinities. The fixed
// variant returns the same whole angle times 65536.
TEST(Atan, RoundTripsEveryWholeAngle) {
  for (int k = -89; k <= 89; ++k) {
    Fixed t = k < 0 ? -kTangentTable[-k] : kTangentTable[k];
    ASSERT_EQ(AtanDeg(t), k) << k;
    ASSERT_EQ(AtanFixedDeg(t), k * 65536) << k;
  }
}

// A tie goes to the smaller magnitude: 2861 lies 573 from both 2288 and 3434 and gives 2, and
// -2861 gives -2. INT32_MIN needs its own case because it has no positive counterpart. The last
// two sums are formed in 64 bits, since they exceed the 32-bit range.
TEST(Atan, NearestEntryWithTiesToTheLowerAngle) {
  const struct {
    Fixed t;
    int32_t expected;
  } cases[] = {
      {0, 0},
      {65536, 45},
      {FIXED_INFINITY, 90},
      {FIXED_MINUS_INFINITY, -90},
      {INT32_MIN, -90},
      {3754554 + 1, 89},
      {571, 0},  // table[1] = 1143: 571 is nearer 0
      {572, 1},
      {2861, 2},  // exactly between 2288 and 3434
      {2862, 3},
      {-2861, -2},
      {-2862, -3},
      {static_cast<Fixed>((3754554LL + 0x7FFFFFFF) / 2), 89},
      {static_cast<Fixed>((3754554LL + 0x7FFFFFFF) / 2 + 1), 90},
  };
  for (const auto& c : cases)
    EXPECT_EQ(AtanDeg(c.t), c.expected) << c.t;
}

// Only the slope dy / dx counts, so opposite directions share an angle: (1, 1) and (-1, -1) both
// give 45. With dx zero, a positive dy gives 90, and a zero or negative one gives -90.
TEST(Atan, SlopeAngle) {
  const struct {
    int32_t dx, dy, expected;
  } cases[] = {
      {0, 0, -90},  {0, 5, 90},   {0, -5, -90}, {1, 0, 0},    {-1, 0, 0},
      {1, 1, 45},   {-1, 1, -45}, {1, -1, -45}, {-1, -1, 45}, {10, 1, 6},
      {1, 100, 89}, {3, 1, 18},   {-3, 1, -18}, {1, 3, 72},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SlopeAngle(c.dx, c.dy), c.expected) << c.dx << "," << c.dy;
}

// Points with negative x get 180 added to their slope angle: (-1, 1) is -45 + 180 = 135 and (-2,
// -200) is 89 + 180 = 269. Results therefore run on past 180 and do not wrap to negative angles.
// The origin gives 90.
TEST(Atan, Atan2CoversFourQuadrants) {
  const struct {
    Fixed x, y;
    int32_t degrees;
  } cases[] = {
      {F(1), F(1), 45}, {F(-1), F(1), 135},    {F(-1), F(-1), 225},  {F(1), F(-1), -45},
      {F(1), 0, 0},     {F(-1), 0, 180},       {0, F(1), 90},        {0, F(-1), -90},
      {0, 0, 90},       {F(-2), F(-200), 269}, {F(2), F(-200), -89},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Atan2FixedDeg(c.x, c.y), c.degrees * 65536) << c.x << "," << c.y;
}

// Rectangles are top, left, bottom, right and points are v, h. Both right-hand corners of the
// square give 45, so being above or below the centre does not change the sign, while the top left
// corner gives -45. The centre itself gives -90, as SlopeAngle does for (0, 0).
TEST(Atan, EllipsePointAngle) {
  const Rect square{0, 0, 100, 100};
  const Rect wide{0, 0, 100, 200};
  const Rect negative{-3, -3, 0, 0};
  const Rect no_width{0, 0, 10, 0};
  const struct {
    Rect r;
    Point p;
    int32_t expected;
  } cases[] = {
      {square, {0, 50}, 90},
      {square, {100, 50}, 90},
      {square, {50, 100}, 0},
      {square, {50, 0}, 0},
      {square, {0, 100}, 45},
      {square, {0, 0}, -45},
      {square, {100, 100}, 45},
      {square, {50, 50}, -90},
      // The vertical offset is scaled by height / width: 50 * 100 / 200 = 25 over 100.
      {wide, {0, 200}, 14},
      // Halves truncate toward zero: the centre is (-1, -1), not (-2, -2).
      {negative, {-1, 0}, 0},
      // A zero width counts as 1: dy = 5 * 10, dx = 5.
      {no_width, {0, 5}, 84},
  };
  for (const auto& c : cases)
    EXPECT_EQ(EllipsePointAngle(c.r, c.p), c.expected) << c.p.v << "," << c.p.h;
}

}  // namespace
