// Moving and scaling the coordinates of single metafile records.
#include <gtest/gtest.h>

#include <vector>

#include "graphics/port.h"

namespace {

// A record as stored: 32-bit size in words, function, parameters.
std::vector<uint16_t> Rec(uint16_t function, std::vector<int> params) {
  uint32_t size = static_cast<uint32_t>(3 + params.size());
  std::vector<uint16_t> words = {static_cast<uint16_t>(size & 0xFFFF),
                                 static_cast<uint16_t>(size >> 16), function};
  for (int p : params)
    words.push_back(static_cast<uint16_t>(p));
  return words;
}

std::vector<int> ParamsOf(const std::vector<uint16_t>& words) {
  std::vector<int> out;
  for (size_t i = 3; i < words.size(); ++i)
    out.push_back(static_cast<int16_t>(words[i]));
  return out;
}

std::vector<int> Offset(uint16_t function, std::vector<int> params, int16_t dh, int16_t dv) {
  std::vector<uint16_t> words = Rec(function, std::move(params));
  OffsetPictureRecords(reinterpret_cast<MetaRecord*>(words.data()), dh, dv);
  return ParamsOf(words);
}

TEST(OffsetPictureRecords, MovesThePointsOfEachRecordKind) {
  struct Case {
    uint16_t function;
    std::vector<int> params, expected;
  } cases[] = {
      // Rectangles are bottom, right, top, left; points y, x.
      {META_RECTANGLE, {30, 40, 10, 20}, {27, 45, 7, 25}},
      {META_ELLIPSE, {30, 40, 10, 20}, {27, 45, 7, 25}},
      {META_INTERSECTCLIPRECT, {30, 40, 10, 20}, {27, 45, 7, 25}},
      {META_POLYGON, {2, 1, 2, 3, 4}, {2, 6, -1, 8, 1}},  // x, y pairs
      {META_POLYLINE, {1, 0, 0}, {1, 5, -3}},
      {META_TEXTOUT, {2, 0x6261, 50, 60}, {2, 0x6261, 47, 65}},
      {META_ROUNDRECT, {7, 8, 30, 40, 10, 20}, {7, 8, 27, 45, 7, 25}},
      {META_PATBLT, {0x21, 0xF0, 10, 20, 30, 40}, {0x21, 0xF0, 10, 20, 27, 45}},
      {META_ARC, {1, 2, 3, 4, 30, 40, 10, 20}, {-2, 7, 0, 9, 27, 45, 7, 25}},
      {META_PIE, {1, 2, 3, 4, 30, 40, 10, 20}, {-2, 7, 0, 9, 27, 45, 7, 25}},
      {0x0630, {1, 2, 3, 4, 30, 40, 10, 20}, {-2, 7, 0, 9, 27, 45, 7, 25}},
      {META_MOVETO, {10, 20}, {7, 25}},
      {META_LINETO, {10, 20}, {7, 25}},
      {META_SETWINDOWORG, {10, 20}, {7, 25}},
      {META_SETPIXEL, {0, 0, 10, 20}, {0, 0, 7, 25}},
      {META_FLOODFILL, {0, 0, 10, 20}, {0, 0, 7, 25}},
      {META_EXTTEXTOUT, {10, 20, 1, 0, 0x41}, {7, 25, 1, 0, 0x41}},
      // Block transfers without a bitmap carry a reserved word before the destination.
      {META_BITBLT, {0x20, 0xCC, 1, 2, 0, 5, 6, 10, 20}, {0x20, 0xCC, 1, 2, 0, 5, 6, 7, 25}},
      {META_BITBLT,
       {0x20, 0xCC, 1, 2, 5, 6, 10, 20, 99, 99},
       {0x20, 0xCC, 1, 2, 5, 6, 7, 25, 99, 99}},
      {META_STRETCHBLT,
       {0x20, 0xCC, 1, 2, 3, 4, 0, 5, 6, 10, 20},
       {0x20, 0xCC, 1, 2, 3, 4, 0, 5, 6, 7, 25}},
      // Records without coordinates, and counts that do not fit, stay as they are.
      {META_SETROP2, {10}, {10}},
      {META_CREATEPENINDIRECT, {0, 5, 0, 0, 0}, {0, 5, 0, 0, 0}},
      {META_POLYGON, {3, 1, 2, 3, 4}, {3, 1, 2, 3, 4}},
      {META_RECTANGLE, {30, 40}, {30, 40}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Offset(c.function, c.params, 5, -3), c.expected) << std::hex << c.function;
}

// The scale transform of a picture drawn into another size.
TEST(ScalePictureRecords, CoordinatesUseSignedOffsetsAndWideProducts) {
  struct Case {
    PictureTransform t;
    int16_t x, y;
    int16_t expectedX, expectedY;
  } cases[] = {
      // 150 units at double size: the product 150 x 300 does not fit 16 bits.
      {{0, 0, 300, 150, 300, 150}, 150, 149, 300, 298},
      // Points left of and above the frame are not mirrored.
      {{100, 50, 200, 100, 20, 10}, 90, 45, 80, 40},
      // A zero source size counts as 1.
      {{10, 20, 4, 0, 3, 0}, 12, 21, 18, 23},
      // Truncation toward zero, both sides of the origin.
      {{0, 0, 1, 3, 1, 3}, 5, -5, 1, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ScaleX(c.t, c.x), c.expectedX) << c.x;
    EXPECT_EQ(ScaleY(c.t, c.y), c.expectedY) << c.y;
  }
}

TEST(ScalePictureRecords, SizesScaleWithoutTheOffset) {
  PictureTransform half = {100, 100, 50, 100, 25, 50};
  EXPECT_EQ(ScaleWidth(half, 9), 4);
  EXPECT_EQ(ScaleHeight(half, 9), 4);
  EXPECT_EQ(ScaleHeight(half, -12), -6);
  PictureTransform degenerate = {0, 0, 10, 0, 10, 0};
  EXPECT_EQ(ScaleWidth(degenerate, 3), 30);
  EXPECT_EQ(ScaleHeight(degenerate, 3), 30);
}

}  // namespace
