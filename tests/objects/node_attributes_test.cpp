/*
 * Checks three rules about nodes that need no open store: merging an attribute record into
 * another, deciding whether one template lies inside another, and choosing a rect outline by
 * shape. The tests are plain table loops that call one function with values built on the stack, so
 * they share no state and can run in any order.
 */
#include <cstring>
#include <initializer_list>

#include "tests/objects/nodes_fixture.h"

namespace {

// A source field of -1, or a pen byte of 0xFF, means mixed and keeps the target's value. Flags are
// merged by bit: FLAG_HIDDEN in the source is not taken over, while its missing
// FLAG_NOT_SELECTABLE clears that bit in the target.
TEST(MergeAttributesTest, MixedFieldsLeaveTheTargetAlone) {
  const AttributeRecord target = {KIND_NODE, LINE_DASHED,
                                  1 << 15,   {PEN_COPY, 0, 0, 0},
                                  FILL_GREY, int32_t{FLAG_MARKED} | FLAG_NOT_SELECTABLE};
  struct Case {
    AttributeRecord source;
    int16_t picture;
    AttributeRecord want;
  } cases[] = {
      // All mixed: nothing changes.
      {{-1, -1, -1, {0xFF, 0xFF, 0xFF, 0xFF}, -1, -1}, 0, target},
      // Everything given: line, thickness, fill, pen bytes and only the selectable bit.
      {{0, LINE_DOTTED, 8192, {PEN_XOR, 1, 2, 3}, FILL_BLACK, FLAG_HIDDEN},
       0,
       {KIND_NODE, LINE_DOTTED, 8192, {PEN_XOR, 1, 2, 3}, FILL_BLACK, FLAG_MARKED}},
      // A picture keeps its line and fill.
      {{0, LINE_DOTTED, 8192, {PEN_OR, 0xFF, 0, 0xFF}, FILL_BLACK, 0},
       1,
       {KIND_NODE, LINE_DASHED, 1 << 15, {PEN_OR, 0, 0, 0}, FILL_GREY, FLAG_MARKED}},
  };
  for (const Case& c : cases) {
    AttributeRecord t = target;
    MergeAttributes(c.source, &t, c.picture);
    // Comparing whole records also catches a change to a field that must stay, such as kind, which
    // is 0 in two sources yet remains KIND_NODE.
    EXPECT_EQ(std::memcmp(&t, &c.want, sizeof t), 0)
        << "linePattern " << t.linePattern << " flags " << t.flags;
  }
}

// For the ellipse, (19, 9) gives (19/20)^2 + (9/10)^2 = 1.71, above 1, so that centre is outside.
TEST(ShapeContainsTest, CentredRectThenTheShape) {
  auto node = [](int32_t shape, double cx, double cy, double w, double h) {
    NodeTemplate t = {};
    t.shape = shape;
    t.centerX = Pt(cx);
    t.centerY = Pt(cy);
    t.width = Pt(w);
    t.height = Pt(h);
    return t;
  };
  auto point = [&](double x, double y) {
    NodeTemplate t = node(SHAPE_BOX, x, y, 0, 0);
    // One Coord unit is the smallest size above zero, so the centre alone decides the result.
    t.width = t.height = 1;
    return t;
  };
  struct Case {
    NodeTemplate candidate;
    bool box, ellipse;
  } cases[] = {
      {point(0, 0), true, true},
      {point(19, 9), true, false},   // a box's corner lies outside the ellipse
      {point(20, 10), true, false},  // on the edge: inside the rect, not the ellipse
      {point(20.5, 0), false, false},
      {point(0, -10.5), false, false},
      {node(SHAPE_BOX, 0, 0, 40, 20), true, true},  // equal sizes pass
      {node(SHAPE_BOX, 0, 0, 41, 2), false, false},
      {node(SHAPE_BOX, 1, 1, 2, 21), false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.candidate.centerX);
    for (int32_t shape :
         std::initializer_list<int32_t>{SHAPE_BOX, SHAPE_POLYGON, SHAPE_ROUNDED_BOX, SHAPE_PICTURE})
      EXPECT_EQ(ShapeContains(node(shape, 0, 0, 40, 20), c.candidate), c.box) << shape;
    for (int32_t shape : std::initializer_list<int32_t>{SHAPE_ELLIPSE, SHAPE_WEDGE})
      EXPECT_EQ(ShapeContains(node(shape, 0, 0, 40, 20), c.candidate), c.ellipse) << shape;
    // A straight shape contains nothing, not even a point at its own centre.
    EXPECT_FALSE(ShapeContains(node(SHAPE_STRAIGHT, 0, 0, 40, 20), c.candidate));
  }
}

TEST(RectOutlineTest, FollowsTheShape) {
  for (int32_t shape :
       std::initializer_list<int32_t>{SHAPE_BOX, SHAPE_ROUNDED_BOX, SHAPE_PICTURE, 7})
    EXPECT_EQ(RectOutlineForShape(shape), 1) << shape;
  // Polygons have no rect outline, although ShapeContains tests them by their rect.
  for (int32_t shape :
       std::initializer_list<int32_t>{SHAPE_ELLIPSE, SHAPE_POLYGON, SHAPE_WEDGE, SHAPE_STRAIGHT})
    EXPECT_EQ(RectOutlineForShape(shape), 0) << shape;
}

}  // namespace
