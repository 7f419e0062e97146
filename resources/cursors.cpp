// Cursor names by the shape numbers the editor sets.
#include "resources/resources.h"

namespace {

// Turns a shape number into a cursor name by scanning a small table, and lists apart the names the
// program loads itself.
struct ShapeCursor {
  int16_t shape;
  const char* name;
};

// Several numbers may share one cursor: 702, 703 and 704 all give formgrp_cur.
constexpr ShapeCursor kShapeCursors[] = {
    {1, "ibeam"},           {2, "xhair_cur"},     {4, "wait"},
    {15, "text_cur"},       {16, "group_cur"},    {17, "group_cur"},
    {401, "connector_cur"}, {402, "box_cur"},     {403, "rounded_box_cur"},
    {404, "elipse_cur"},    {405, "polygon_cur"}, {406, "reg_polygon_cur"},
    {407, "wedge_cur"},     {408, "picture_cur"}, {409, "label_cur"},
    {417, "palette_cur"},   {500, "fingers_cur"}, {504, "drag_cur"},
    {702, "formgrp_cur"},   {703, "formgrp_cur"}, {704, "formgrp_cur"},
};

// Each table name except ibeam and wait stands here once, so a new cursor of the program needs an
// entry in both arrays.
constexpr const char* kOwnCursors[] = {
    "xhair_cur",       "text_cur",        "group_cur",   "connector_cur",
    "box_cur",         "rounded_box_cur", "elipse_cur",  "polygon_cur",
    "reg_polygon_cur", "wedge_cur",       "picture_cur", "label_cur",
    "palette_cur",     "fingers_cur",     "drag_cur",    "formgrp_cur",
};

}  // namespace

const char* CursorNameForShape(int16_t shape) {
  for (const ShapeCursor& c : kShapeCursors)
    if (c.shape == shape) return c.name;
  // Numbers such as 0 or 501 match no entry and end here.
  return "arrow";
}

std::span<const char* const> OwnCursorNames() {
  return kOwnCursors;
}
