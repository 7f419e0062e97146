/*
 * Records polygons through pen moves and checks the vertices, size field and bounds that remain
 * after closing, offsetting, insetting and mapping. The fixture selects a zeroed port of its own,
 * so these tests draw on no device. Vertices reach the record only between PolyOpen and PolyClose,
 * and the helpers then read it straight through the handle's address. Two tests push recording to
 * its limits, one by a failed allocation and one by filling the size field.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "graphics/port.h"
#include "platform/memory.h"

namespace {

using Vertices = std::vector<std::pair<int, int>>;  // (h, v)

class PolyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MemSetBudget(16 * 1024 * 1024);
    SelectPort(&port_);
  }
  void TearDown() override {
    // A failure count left over would make an allocation in a later test fail.
    MemFailNextAllocs(0);
    port_.polyRecord = 0;
    SelectPort(nullptr);
  }

  Handle Record(const Vertices& vertices) {
    Handle poly = PolyOpen();
    EXPECT_NE(poly, 0u);
    for (auto [h, v] : vertices)
      PenMoveTo(static_cast<int16_t>(h), static_cast<int16_t>(v));
    PolyClose();
    return poly;
  }

  static PolyRecord* Get(Handle poly) { return static_cast<PolyRecord*>(HandleAddress(poly)); }

  static Vertices Points(Handle poly) {
    Vertices out;
    const PolyRecord* r = Get(poly);
    for (int32_t i = 0; i < PolyVertexCount(r); ++i)
      out.emplace_back(r->points[i].x, r->points[i].y);
    return out;
  }

  static void ExpectBounds(Handle poly, int top, int left, int bottom, int right) {
    const Rect& b = Get(poly)->bounds;
    EXPECT_EQ(b.top, top);
    EXPECT_EQ(b.left, left);
    EXPECT_EQ(b.bottom, bottom);
    EXPECT_EQ(b.right, right);
  }

  DrawPort port_ = {};
};

const Vertices kSquare = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};

TEST_F(PolyTest, RecordsVerticesAsHVWithBoundsAndSize) {
  Handle poly = Record({{5, -3}, {-7, 20}, {12, 4}});
  // Ten bytes precede the points, and each vertex takes four.
  EXPECT_EQ(Get(poly)->size, 10 + 4 * 3);
  EXPECT_EQ(Points(poly), (Vertices{{5, -3}, {-7, 20}, {12, 4}}));
  ExpectBounds(poly, -3, -7, 20, 12);
  EXPECT_EQ(port_.polyRecord, 0u);
  PolyKill(poly);
}

// A single vertex has no extent, so the bounds stay zero instead of collapsing onto (40, 50).
TEST_F(PolyTest, OneVertexKeepsZeroBounds) {
  Handle poly = Record({{40, 50}});
  EXPECT_EQ(Get(poly)->size, 14);
  ExpectBounds(poly, 0, 0, 0, 0);
  PolyKill(poly);
}

TEST_F(PolyTest, GrowsPastTheFirstTwelveVertices) {
  Vertices many;
  for (int i = 0; i < 100; ++i)
    many.emplace_back(i, -i);
  Handle poly = Record(many);
  EXPECT_EQ(Get(poly)->size, 10 + 4 * 100);
  EXPECT_EQ(Points(poly), many);
  ExpectBounds(poly, -99, 0, 0, 99);
  PolyKill(poly);
}

// Eleven vertices fit and the twelfth move needs the allocation that fails. Only that one fails,
// yet the eight moves after it are not appended either: a recording that once failed to grow does
// not resume with a gap.
TEST_F(PolyTest, StopsAppendingWhenTheRecordCannotGrow) {
  Handle poly = PolyOpen();
  for (int i = 0; i < 11; ++i)
    PenMoveTo(static_cast<int16_t>(i), 0);
  MemFailNextAllocs(1);
  for (int i = 11; i < 20; ++i)
    PenMoveTo(static_cast<int16_t>(i), 0);
  PolyClose();
  EXPECT_EQ(Get(poly)->size, 10 + 4 * 11);
  ExpectBounds(poly, 0, 0, 0, 10);
  PolyKill(poly);
}

TEST_F(PolyTest, StopsAppendingWhenTheSizeFieldIsFull) {
  Handle poly = PolyOpen();
  for (int32_t i = 0; i < POLY_MAX_VERTICES + 10; ++i)
    PenMoveTo(static_cast<int16_t>(i & 0xFF), 1);
  PolyClose();
  EXPECT_EQ(Get(poly)->size, 10 + 4 * POLY_MAX_VERTICES);
  // One more vertex would need 65538 bytes, beyond what 16 bits hold.
  EXPECT_EQ(Get(poly)->size, 65534);
  PolyKill(poly);
}

TEST_F(PolyTest, OffsetMovesVerticesNotBounds) {
  Handle poly = Record(kSquare);
  PolyOffset(poly, 5, -2);
  EXPECT_EQ(Points(poly), (Vertices{{5, -2}, {15, -2}, {15, 8}, {5, 8}, {5, -2}}));
  ExpectBounds(poly, 0, 0, 10, 10);
  PolyKill(poly);
}

TEST_F(PolyTest, InsetMovesEachQuadrantTowardTheCentre) {
  // Vertices on a centre line (h = 5 or v = 5) stay.
  Handle poly = Record({{0, 0}, {5, 0}, {10, 0}, {10, 5}, {10, 10}, {0, 10}, {0, 0}});
  // The centre is (5, 5), so (10, 10) moves to (8, 9). A vertex on either centre line keeps both
  // coordinates, as (5, 0) does.
  PolyInset(poly, 2, 1);
  EXPECT_EQ(Points(poly), (Vertices{{2, 1}, {5, 0}, {8, 1}, {10, 5}, {8, 9}, {2, 9}, {2, 1}}));
  ExpectBounds(poly, 0, 0, 10, 10);
  PolyKill(poly);
}

TEST_F(PolyTest, InsetCentreIsTruncatedTowardZero) {
  // Centre h = (-5 + 0) / 2 = -2: the vertex at -2 stays, -3 counts as left.
  Handle poly = Record({{-5, 0}, {-2, 0}, {-3, 0}, {0, 10}});
  // Rounding down would put the centre at -3 and move the vertex at -2 to the left.
  PolyInset(poly, 1, 1);
  EXPECT_EQ(Points(poly), (Vertices{{-4, 1}, {-2, 0}, {-2, 1}, {-1, 9}}));
  PolyKill(poly);
}

TEST_F(PolyTest, MapScalesVerticesAndRecomputesBounds) {
  Handle poly = Record(kSquare);
  // Width 10 maps to 40 and height 10 to 20, so h = 10 becomes 50 + 40 = 90 and v = 10 becomes 100
  // + 20 = 120.
  PolyMap(poly, {0, 0, 10, 10}, {100, 50, 120, 90});
  EXPECT_EQ(Points(poly), (Vertices{{50, 100}, {90, 100}, {90, 120}, {50, 120}, {50, 100}}));
  ExpectBounds(poly, 100, 50, 120, 90);
  PolyKill(poly);
}

TEST_F(PolyTest, PenLinesAndMovesByAppendWhileRecording) {
  Handle poly = PolyOpen();
  PenMoveTo(3, 4);
  PenLineTo(8, 9);
  PolyClose();
  EXPECT_EQ(Points(poly), (Vertices{{3, 4}, {8, 9}}));
  // A line adds its end point to the polygon but leaves the port's pen where the last move put it.
  EXPECT_EQ(port_.penLocation.h, 3);
  EXPECT_EQ(port_.penLocation.v, 4);
  PolyKill(poly);
}

}  // namespace
