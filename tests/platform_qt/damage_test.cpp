// The changed areas the frame composes again: every changed pixel stays covered,
// the list stays short, and distant changes stay apart.
#include <gtest/gtest.h>

#include <vector>

#include "platform/damage.h"

namespace {

using raster::IRect;

// The right and bottom edges lie outside a rectangle: {0, 0, 10, 10} covers 0 to 9 both ways.
bool Covered(const DamageList& list, int x, int y) {
  for (const IRect& r : list)
    if (x >= r.l && x < r.r && y >= r.t && y < r.b) return true;
  return false;
}

TEST(DamageListTest, EveryAddedPixelStaysCoveredAndTheListStaysShort) {
  DamageList list;
  std::vector<IRect> added;
  // A fixed seed gives the same rectangles on each run, so a failure can be repeated. The number
  // is taken from the high bits because the low bits of such a generator repeat after a short
  // cycle.
  uint32_t seed = 12345;
  auto next = [&seed](int range) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 16) % static_cast<uint32_t>(range));
  };
  for (int i = 0; i < 300; ++i) {
    const int l = next(90), t = next(90);
    // Sides are 1 to 12 long, so no rectangle is empty, and 300 of them in about 100 by 100 pixels
    // force many merges.
    const IRect r{l, t, l + 1 + next(12), t + 1 + next(12)};
    list.Add(r);
    added.push_back(r);
    ASSERT_LE(list.Count(), DamageList::kMost);
    // All earlier rectangles are checked after each addition, since a merge made for the new one
    // could lose pixels of an old one.
    for (const IRect& a : added)
      for (int y = a.t; y < a.b; ++y)
        for (int x = a.l; x < a.r; ++x)
          ASSERT_TRUE(Covered(list, x, y)) << "rectangle " << i << ", pixel " << x << "," << y;
  }
}

TEST(DamageListTest, OverlappingAndAlignedNeighboursMergeDistantOnesStayApart) {
  struct Case {
    const char* name;
    std::vector<IRect> rects;
    std::vector<IRect> expected;
  };
  // In the last case the first two rectangles are apart until 8 to 32 touches both, so one merge
  // has to lead to the next.
  const Case cases[] = {
      {"overlapping", {{0, 0, 10, 10}, {5, 5, 20, 20}}, {{0, 0, 20, 20}}},
      {"inside another", {{0, 0, 10, 10}, {2, 2, 4, 4}}, {{0, 0, 10, 10}}},
      {"side by side", {{0, 0, 10, 10}, {10, 0, 30, 10}}, {{0, 0, 30, 10}}},
      {"far apart", {{0, 0, 10, 10}, {500, 400, 520, 410}}, {{0, 0, 10, 10}, {500, 400, 520, 410}}},
      {"empty", {{5, 5, 5, 9}}, {}},
      {"joined through a third",
       {{0, 0, 10, 10}, {30, 0, 40, 10}, {8, 0, 32, 10}},
       {{0, 0, 40, 10}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DamageList list;
    for (const IRect& r : c.rects)
      list.Add(r);
    ASSERT_EQ(list.Count(), c.expected.size());
    size_t i = 0;
    // Compared in the order of the list, so the order of the expected rectangles matters too.
    for (const IRect& r : list) {
      const IRect& e = c.expected[i++];
      EXPECT_TRUE(r.l == e.l && r.t == e.t && r.r == e.r && r.b == e.b)
          << r.l << "," << r.t << "," << r.r << "," << r.b;
    }
  }
}

}  // namespace
