/*
 * Checks the rectangle and point helpers against small tables of inputs and exact results.
 * Rectangles are built in top, left, bottom, right order and compared through a helper that prints
 * both on a mismatch. The cases concentrate on limits: shared edges, zero extents, inverted
 * rectangles and truncated divisions. The tests share no fixture, so the one that switches a
 * global drawing flag on has to switch it off itself.
 */
#include <gtest/gtest.h>

#include "graphics/port.h"

namespace {

// Takes plain ints and casts them, because narrowing an int variable to int16_t inside braces does
// not compile.
Rect R(int top, int left, int bottom, int right) {
  return {static_cast<int16_t>(top), static_cast<int16_t>(left), static_cast<int16_t>(bottom),
          static_cast<int16_t>(right)};
}

::testing::AssertionResult Same(const Rect& a, const Rect& b) {
  if (RectEqual(a, b)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "(" << a.top << "," << a.left << "," << a.bottom << "," << a.right << ") != (" << b.top
         << "," << b.left << "," << b.bottom << "," << b.right << ")";
}

// Top and left belong to the rectangle, bottom and right do not: for rows 10 to 30 and columns 20
// to 40 the last point inside is (29, 39).
TEST(Rects, ContainsPointIsHalfOpen) {
  const Rect r = R(10, 20, 30, 40);
  struct Case {
    int16_t v, h;
    bool inside;
  } cases[] = {
      {10, 20, true}, {29, 39, true},  {30, 20, false}, {10, 40, false},
      {9, 25, false}, {15, 19, false}, {29, 40, false}, {30, 39, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RectContainsPoint({c.v, c.h}, r), c.inside) << c.v << "," << c.h;
}

// Only an extent of exactly zero clears the whole rectangle: 10 - 2 * 5 = 0 gives all zeros, while
// 10 - 2 * 6 = -2 stays as left 6, right 4.
TEST(Rects, InsetCollapsesOnlyBelowOneUnit) {
  struct Case {
    Rect r;
    int16_t dh, dv;
    Rect expected;
  } cases[] = {
      {R(0, 0, 10, 10), 5, 0, R(0, 0, 0, 0)},   // width 0
      {R(0, 0, 10, 10), 6, 0, R(0, 6, 10, 4)},  // inverted, kept
      {R(0, 0, 10, 10), 2, 3, R(3, 2, 7, 8)},   //
      {R(0, 0, 10, 10), -2, -1, R(-1, -2, 11, 12)},
      {R(0, 0, 10, 10), 0, 5, R(0, 0, 0, 0)},  // height 0
      {R(0, 0, 10, 10), 4, 4, R(4, 4, 6, 6)},
  };
  for (const Case& c : cases) {
    Rect r = c.r;
    RectInset(&r, c.dh, c.dv);
    EXPECT_TRUE(Same(r, c.expected)) << c.dh << "," << c.dv;
  }
}

// With the flag set, insetting by 1 leaves right and bottom at 10 instead of 9, and the opposite
// inset must restore the start exactly.
TEST(Rects, FillInsetAdjustmentReachesRightAndBottomAndUndoes) {
  fillInsetAdjust = true;
  Rect r = R(0, 0, 10, 10);
  RectInset(&r, 1, 1);
  EXPECT_TRUE(Same(r, R(1, 1, 10, 10)));
  RectInset(&r, -1, -1);
  EXPECT_TRUE(Same(r, R(0, 0, 10, 10)));
  fillInsetAdjust = false;
}

TEST(Rects, IntersectNormalisesAndTouchingRectsMeet) {
  struct Case {
    Rect a, b;
    bool meet;
    Rect out;
  } cases[] = {
      {R(0, 0, 10, 10), R(5, 5, 15, 15), true, R(5, 5, 10, 10)},
      {R(0, 0, 10, 10), R(0, 10, 10, 20), true, R(0, 10, 10, 10)},  // shared edge
      {R(0, 0, 10, 10), R(0, 11, 10, 20), false, R(0, 0, 0, 0)},
      {R(10, 10, 0, 0), R(5, 5, 15, 15), true, R(5, 5, 10, 10)},  // inverted a
      {R(0, 0, 10, 10), R(20, 0, 30, 10), false, R(0, 0, 0, 0)},
  };
  for (const Case& c : cases) {
    // The output starts with nonzero values, so the cases that do not meet prove it is cleared.
    // The inputs are copies because the call reorders their edges in place.
    Rect a = c.a, b = c.b, out = R(1, 2, 3, 4);
    EXPECT_EQ(RectIntersect(&a, &b, &out), c.meet);
    EXPECT_TRUE(Same(out, c.out));
    EXPECT_LE(a.top, a.bottom);
    EXPECT_LE(a.left, a.right);
  }
}

// The empty rectangle at the origin still pulls the union to (0, 0). The inverted one adds
// nothing: min(10, 2) = 2 and max(0, 4) = 4, where normalising first would have given 0 to 10.
TEST(Rects, UnionDoesNotSkipEmptyOrNormalise) {
  Rect out;
  RectUnion(R(0, 0, 0, 0), R(5, 5, 10, 10), &out);
  EXPECT_TRUE(Same(out, R(0, 0, 10, 10)));
  RectUnion(R(10, 10, 0, 0), R(2, 3, 4, 5), &out);
  EXPECT_TRUE(Same(out, R(2, 3, 4, 5)));
}

TEST(Rects, EmptyMeansZeroExtentNotInverted) {
  EXPECT_TRUE(RectIsEmpty(R(5, 0, 5, 10)));
  EXPECT_TRUE(RectIsEmpty(R(0, 5, 10, 5)));
  EXPECT_FALSE(RectIsEmpty(R(10, 10, 0, 0)));
  EXPECT_FALSE(RectIsEmpty(R(0, 0, 1, 1)));
}

TEST(Rects, SetOffsetNormaliseAndDeviceOrder) {
  Rect r;
  RectSet(&r, 1, 2, 3, 4);  // left, top, right, bottom
  EXPECT_TRUE(Same(r, R(2, 1, 4, 3)));
  // The horizontal distance comes first: left 1 + 10 = 11, top 2 - 20 = -18.
  RectOffset(&r, 10, -20);
  EXPECT_TRUE(Same(r, R(-18, 11, -16, 13)));
  Rect inverted = R(9, 8, 1, 2);
  RectNormalize(&inverted);
  EXPECT_TRUE(Same(inverted, R(1, 2, 9, 8)));
  DeviceRect d = RectToDevice(R(1, 2, 3, 4));
  EXPECT_EQ(d.left, 2);
  EXPECT_EQ(d.top, 1);
  EXPECT_EQ(d.right, 4);
  EXPECT_EQ(d.bottom, 3);
  EXPECT_TRUE(Same(RectFromDevice(d), R(1, 2, 3, 4)));
}

// Offsets from the source origin are scaled by the ratio of the extents. In the zero source case
// the extent counts as 1, so v = 2 * 3 + 10 = 16 and h = 7 * 4 + 20 = 48. In the last case 300 *
// 1000 needs more than 16 bits before the division by 400.
TEST(Points, MapScalesTruncatesAndTreatsZeroSourceAsOne) {
  struct Case {
    Point p;
    Rect src, dst;
    Point expected;
  } cases[] = {
      {{5, 5}, R(0, 0, 10, 10), R(0, 0, 20, 40), {10, 20}},
      {{3, 3}, R(0, 0, 10, 10), R(100, 100, 110, 105), {103, 101}},  // 1.5 truncated
      {{-3, -3}, R(0, 0, 10, 10), R(0, 0, 10, 5), {-3, -1}},         // toward zero
      {{2, 7}, R(0, 0, 0, 0), R(10, 20, 13, 24), {16, 48}},          // zero source
      // Products beyond 16 bits.
      {{300, 300}, R(0, 0, 400, 400), R(0, 0, 1000, 1000), {750, 750}},
  };
  for (const Case& c : cases) {
    Point p = c.p;
    PointMap(&p, c.src, c.dst);
    EXPECT_TRUE(PointEqual(p, c.expected)) << p.v << "," << p.h;
  }
}

}  // namespace
