/*
 * Checks the lookup from shape number to cursor name in two ways: chosen numbers against exact
 * names, then a sweep of 0 to 999 whose results must equal the list of own cursors.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "resources/resources.h"

namespace {

TEST(Cursors, ShapeNumbersToNames) {
  struct Case {
    int16_t shape;
    const char* name;
  };
  // Numbers with no cursor of their own, such as 3, 18, 410 and -1, fall back to "arrow".
  const Case cases[] = {
      {0, "arrow"},           {1, "ibeam"},         {2, "xhair_cur"},
      {3, "arrow"},           {4, "wait"},          {15, "text_cur"},
      {16, "group_cur"},      {17, "group_cur"},    {18, "arrow"},
      {401, "connector_cur"}, {402, "box_cur"},     {403, "rounded_box_cur"},
      {404, "elipse_cur"},    {405, "polygon_cur"}, {406, "reg_polygon_cur"},
      {407, "wedge_cur"},     {408, "picture_cur"}, {409, "label_cur"},
      {410, "arrow"},         {417, "palette_cur"}, {500, "fingers_cur"},
      {501, "arrow"},         {504, "drag_cur"},    {701, "arrow"},
      {702, "formgrp_cur"},   {703, "formgrp_cur"}, {704, "formgrp_cur"},
      {705, "arrow"},         {-1, "arrow"},
  };
  for (const Case& c : cases)
    EXPECT_STREQ(CursorNameForShape(c.shape), c.name) << c.shape;
}

TEST(Cursors, OwnCursorsAreTheSixteenNamedByShapes) {
  std::set<std::string> own(OwnCursorNames().begin(), OwnCursorNames().end());
  EXPECT_EQ(own.size(), 16u);
  // The list's own size is checked as well, since the set would fold a repeated name and still
  // count 16.
  EXPECT_EQ(OwnCursorNames().size(), 16u);
  std::set<std::string> byShape;
  for (int shape = 0; shape < 1000; shape++) {
    std::string name = CursorNameForShape(static_cast<int16_t>(shape));
    if (name != "arrow" && name != "ibeam" && name != "wait") byShape.insert(name);
  }
  EXPECT_EQ(own, byShape);
}

}  // namespace
