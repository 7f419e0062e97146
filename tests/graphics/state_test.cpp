// The library's reset: what the library made is released once, what callers own is
// left to them, and the default port is current again.
#include <gtest/gtest.h>

#include "graphics/port.h"
#include "store/handles.h"
#include "tests/graphics/port_fixture.h"

namespace {

class GraphicsStateTest : public PortTest {};

TEST_F(GraphicsStateTest, ResetReleasesTheLibrarysResourcesAndKeepsTheCallers) {
  // The measuring fonts, the font table and a polygon copy in the shape list.
  previewUnscaledFont = true;
  useScreenFonts = true;
  SetTextSize(20);
  const GdiObject unscaled = unscaledFont, measuring = screenMeasureFont;
  ASSERT_TRUE(IsGdiObject(unscaled));
  ASSERT_TRUE(IsGdiObject(measuring));
  ASSERT_NE(fontTable.entries, 0u);
  Handle poly = PolyOpen();
  PenMoveTo(0, 0);
  PenMoveTo(10, 10);
  PolyClose();
  ShapeListBegin();
  FramePolyShape(poly);
  ShapeListEnd();
  const Handle copy = shapeList.entries[0].poly;
  ASSERT_TRUE(IsLiveHandle(copy));
  // Another port current, recording a picture, while printing.
  DrawPort other = {};
  other.dc = dc_;
  InitDrawPort(&other);
  Handle picture = PictureOpen({0, 0, 10, 10});
  ASSERT_NE(picture, 0u);
  printing = true;

  ResetGraphicsState();

  EXPECT_FALSE(IsGdiObject(unscaled));
  EXPECT_FALSE(IsGdiObject(measuring));
  EXPECT_EQ(unscaledFont, 0);
  EXPECT_EQ(screenMeasureFont, 0);
  EXPECT_EQ(fontTable.entries, 0u);
  EXPECT_EQ(fontTable.count, 0);
  EXPECT_FALSE(IsLiveHandle(copy));
  EXPECT_EQ(shapeList.last, -1);
  EXPECT_FALSE(previewUnscaledFont || useScreenFonts || printing);
  EXPECT_EQ(CurrentPort(), &defaultPort);
  EXPECT_EQ(defaultPort.dc, 0);
  // The recording ended: the port has its own context back; the picture and the
  // polygon are still their caller's.
  EXPECT_EQ(other.dc, dc_);
  EXPECT_EQ(other.savedDc, 0);
  EXPECT_TRUE(IsLiveHandle(picture));
  EXPECT_TRUE(IsLiveHandle(poly));
  PictureKill(picture);
  PolyKill(poly);

  // A second reset finds nothing left to release, and a store reset before it
  // leaves nothing to free twice.
  ShapeListBegin();
  Handle again = PolyOpen();
  PenMoveTo(0, 0);
  PolyClose();
  FramePolyShape(again);
  FreeAllHandles();
  ResetGraphicsState();
  ResetGraphicsState();
  EXPECT_EQ(shapeList.last, -1);
}

}  // namespace
