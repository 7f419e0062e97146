// Recording into the shape list (nothing is drawn while it records).
#include <gtest/gtest.h>

#include <cstring>

#include "graphics/port.h"
#include "platform/memory.h"

namespace {

// Gives each test an empty shape list, a zero-initialised port of its own and a triangle recorded
// from pen moves between PolyOpen and PolyClose.
class ShapeListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SelectPort(&port_);
    ShapeListReset();
    poly_ = PolyOpen();
    PenMoveTo(0, 0);
    PenMoveTo(10, 0);
    PenMoveTo(0, 10);
    PenMoveTo(0, 0);
    PolyClose();
  }
  // Beginning a new list frees the polygon copies that a test left in it. The source polygon
  // belongs to the fixture and has to be killed separately.
  void TearDown() override {
    ShapeListBegin();  // releases the copies
    ShapeListReset();
    PolyKill(poly_);
    SelectPort(nullptr);
  }

  DrawPort port_ = {};
  Handle poly_ = 0;
};

TEST_F(ShapeListTest, OutlinesAreRecordedWithTheirData) {
  ShapeListBegin();
  FrameRectShape({1, 2, 3, 4});
  FrameOvalShape({5, 6, 7, 8});
  FrameRoundRectShape({9, 10, 11, 12}, 3, 4);
  FramePolyShape(poly_);
  ShapeListEnd();

  // The field is the index of the last entry, so four shapes give 3 and an empty list gives -1.
  ASSERT_EQ(shapeList.last, 3);
  EXPECT_FALSE(shapeList.recording);
  const ShapeEntry* e = shapeList.entries;
  EXPECT_EQ(e[0].type, SHAPE_ENTRY_RECT);
  EXPECT_EQ(e[0].rect.right, 4);
  EXPECT_EQ(e[1].type, SHAPE_ENTRY_OVAL);
  EXPECT_EQ(e[1].rect.top, 5);
  EXPECT_EQ(e[2].type, SHAPE_ENTRY_ROUNDRECT);
  EXPECT_EQ(e[2].cornerWidth, 3);  // as given: the + 5 is not recorded
  EXPECT_EQ(e[2].cornerHeight, 4);
  EXPECT_EQ(e[3].type, SHAPE_ENTRY_POLY);
  ASSERT_NE(e[3].poly, poly_);  // a private copy
  ASSERT_EQ(HandleSize(e[3].poly), HandleSize(poly_));
  EXPECT_EQ(std::memcmp(HandleAddress(e[3].poly), HandleAddress(poly_), HandleSize(poly_)), 0);
}

TEST_F(ShapeListTest, BeginReleasesThePolygonCopiesAndEmpties) {
  ShapeListBegin();
  FramePolyShape(poly_);
  // The handle is saved now, because the second ShapeListBegin empties the list that holds it.
  Handle copy = shapeList.entries[0].poly;
  ASSERT_TRUE(IsLiveHandle(copy));
  ShapeListBegin();
  EXPECT_FALSE(IsLiveHandle(copy));
  EXPECT_EQ(shapeList.last, -1);
  EXPECT_TRUE(shapeList.recording);
  EXPECT_TRUE(IsLiveHandle(poly_));
}

// Each rectangle's top is its loop index, so the last slot still holding its own index shows that
// later shapes were dropped and did not overwrite it.
TEST_F(ShapeListTest, EntriesBeyondTwoHundredAreIgnored) {
  ShapeListBegin();
  for (int i = 0; i < 250; ++i)
    FrameRectShape({static_cast<int16_t>(i), 0, 10, 10});
  EXPECT_EQ(shapeList.last, SHAPE_LIST_CAPACITY - 1);
  EXPECT_EQ(shapeList.entries[SHAPE_LIST_CAPACITY - 1].rect.top, SHAPE_LIST_CAPACITY - 1);
  // A polygon that no longer fits leaves no copy behind.
  uint32_t before = MemBytesInUse();
  FramePolyShape(poly_);
  EXPECT_EQ(MemBytesInUse(), before);
  EXPECT_EQ(shapeList.last, SHAPE_LIST_CAPACITY - 1);
}

// Moves add up: 3 - 1 = 2 across and 4 + 6 = 10 down. The reset comes without a ShapeListEnd, so
// it has to stop the recording as well as clear the offsets and entries.
TEST_F(ShapeListTest, MoveAccumulatesAndResetClears) {
  ShapeListMove(3, 4);
  ShapeListMove(-1, 6);
  EXPECT_EQ(shapeList.dh, 2);
  EXPECT_EQ(shapeList.dv, 10);
  ShapeListBegin();
  FrameRectShape({0, 0, 1, 1});
  ShapeListReset();
  EXPECT_EQ(shapeList.dh, 0);
  EXPECT_EQ(shapeList.dv, 0);
  EXPECT_EQ(shapeList.last, -1);
  EXPECT_FALSE(shapeList.recording);
}

TEST_F(ShapeListTest, NothingIsRecordedWhileNotRecording) {
  ShapeListBegin();
  ShapeListEnd();
  // Calls the recorder directly, so that its refusal shows in the return value and not only in the
  // unchanged list.
  EXPECT_FALSE(ShapeListRecord(ShapeEntry{}));
  EXPECT_EQ(shapeList.last, -1);
}

}  // namespace
