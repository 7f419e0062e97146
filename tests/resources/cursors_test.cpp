/*
 * Checks CursorNameForShape, which turns a shape number into a cursor name, against known pairs,
 * then scans a range of numbers to show that OwnCursorNames lists the same names that the function
 * gives, apart from three general ones.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "resources/commands.h"
#include "resources/resources.h"

namespace {

TEST(Cursors, ShapeNumbersToNames) {
  struct Case {
    int16_t shape;
    const char* name;
  };
  // Rows such as 3, 18, 410, 705 and -1 pin the fallback: a number without a cursor of its own
  // gives "arrow", not null.
  const Case cases[] = {
      {0, "arrow"},
      {1, "ibeam"},
      {2, "xhair_cur"},
      {3, "arrow"},
      {4, "wait"},
      {15, "text_cur"},
      {16, "group_cur"},
      {17, "group_cur"},
      {18, "arrow"},
      {TOOL_CONNECTOR, "connector_cur"},
      {TOOL_BOX, "box_cur"},
      {TOOL_ROUNDED_BOX, "rounded_box_cur"},
      {TOOL_ELLIPSE, "elipse_cur"},
      {TOOL_POLYGON, "polygon_cur"},
      {TOOL_REGULAR_POLYGON, "reg_polygon_cur"},
      {TOOL_WEDGE, "wedge_cur"},
      {TOOL_PICTURE, "picture_cur"},
      {TOOL_LABEL, "label_cur"},
      {410, "arrow"},
      {TOOL_PALETTE_DROP, "palette_cur"},
      {500, "fingers_cur"},
      {CMD_SELECT, "arrow"},
      {TOOL_DRAG, "drag_cur"},
      {CMD_REGROUP, "arrow"},
      {TOOL_GROUP_FORM, "formgrp_cur"},
      {TOOL_GROUP_ADD, "formgrp_cur"},
      {TOOL_GROUP_SUBTRACT, "formgrp_cur"},
      {705, "arrow"},
      {-1, "arrow"},
  };
  for (const Case& c : cases)
    EXPECT_STREQ(CursorNameForShape(c.shape), c.name) << c.shape;
}

TEST(Cursors, OwnCursorsAreTheSixteenNamedByShapes) {
  std::set<std::string> own(OwnCursorNames().begin(), OwnCursorNames().end());
  EXPECT_EQ(own.size(), 16u);
  EXPECT_EQ(OwnCursorNames().size(), 16u);
  std::set<std::string> byShape;
  // The scan works backwards from the numbers, so a cursor listed but reachable from no shape
  // below 1000 fails, as does a name given but not listed.
  for (int shape = 0; shape < 1000; shape++) {
    std::string name = CursorNameForShape(static_cast<int16_t>(shape));
    if (name != "arrow" && name != "ibeam" && name != "wait") byShape.insert(name);
  }
  EXPECT_EQ(own, byShape);
}

}  // namespace
