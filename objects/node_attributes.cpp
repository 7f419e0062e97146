// The attributes of new objects, the creation templates, merging attribute records
// and whether one node's shape holds another's.
#include <algorithm>
#include <cstdlib>

#include "objects/nodes.h"

// DefaultAttributes and the wedge and regular polygon settings travel with the
// diagram: they are defined with the file format (files/format_records.cpp).

namespace {

// The size of a new label.
constexpr Coord kLabelSize = 20 << 15;

// Zeroes the rest of the slot image, so a template starts with no subpage, port, data or text
// parent. The attributes stay zero until PrepareNodeTemplate fills them.
NodeTemplate MakeTemplate(int32_t shape) {
  NodeTemplate t = {};
  t.shape = shape;
  t.rectOutline = RectOutlineForShape(shape);
  return t;
}

}  // namespace

// PrepareNodeTemplate indexes this array by NodeTemplateKind, so the order must match that enum.
// The last entry is the label's, which is a plain box in shape.
NodeTemplate nodeTemplates[TEMPLATE_COUNT] = {
    MakeTemplate(SHAPE_BOX),         MakeTemplate(SHAPE_ELLIPSE), MakeTemplate(SHAPE_POLYGON),
    MakeTemplate(SHAPE_ROUNDED_BOX), MakeTemplate(SHAPE_WEDGE),   MakeTemplate(SHAPE_BOX),
};

AttributeRecord InitialAttributes() {
  return {0, LINE_SOLID, THICKNESS_QUARTER, {PEN_COPY, 0, 0, 0}, FILL_NONE, 0};
}

// A kind of ATTR_MIXED marks the defaults as unset. Any other kind is kept, so calling this before
// each creation does not undo the user's choices.
void InitDefaultAttributes() {
  if (DefaultAttributes.kind == ATTR_MIXED) DefaultAttributes = InitialAttributes();
}

int32_t RectOutlineForShape(int32_t shape) {
  switch (shape) {
    case SHAPE_BOX:
    case SHAPE_ROUNDED_BOX:
    case SHAPE_PICTURE:
    case 7:  // made by no command; counts as rectangular
      return RECT_OUTLINE_BIT;
    default:
      return 0;
  }
}

// Returns the shared array entry, not a copy. CreateNode moves its centre and scales its size in
// place, so prepare it again before each creation or the page scale is applied twice. Slots a kind
// does not set here keep their last values.
NodeTemplate* PrepareNodeTemplate(NodeTemplateKind kind, int16_t count,
                                  const NodeVertex* vertices) {
  InitDefaultAttributes();
  NodeTemplate* t = &nodeTemplates[kind];
  t->attributes = DefaultAttributes;
  const PageDefaults& d = pageDefaults;
  switch (kind) {
    case TEMPLATE_BOX:
      t->width = d.boxWidth;
      t->height = d.boxHeight;
      // Boxes start with this pen mode byte at copy whatever the defaults say; the other three
      // bytes follow the defaults.
      t->attributes.penMode[0] = PEN_COPY;
      t->rectOutline = RECT_OUTLINE_BIT;
      break;
    case TEMPLATE_ELLIPSE:
      t->width = d.ellipseWidth;
      t->height = d.ellipseHeight;
      break;
    case TEMPLATE_POLYGON: {
      if (count <= 0 || !vertices) break;
      Coord minX = vertices[0].x, maxX = minX, minY = vertices[0].y, maxY = minY;
      for (int16_t i = 1; i < count; ++i) {
        minX = std::min(minX, vertices[i].x);
        maxX = std::max(maxX, vertices[i].x);
        minY = std::min(minY, vertices[i].y);
        maxY = std::max(maxY, vertices[i].y);
      }
      t->width = maxX - minX;
      t->height = maxY - minY;
      // The middle of the bounds, not the mean of the vertices: x values 0, 0 and 90 give 45, not
      // 30. RefitPolygon works out the centre in the same way.
      t->centerX = (minX + maxX) / 2;
      t->centerY = (minY + maxY) / 2;
      break;
    }
    case TEMPLATE_ROUNDED_BOX:
      t->width = d.boxWidth;
      t->height = d.boxHeight;
      t->shapeParamA = d.roundedCurvature;
      t->shapeParamB = d.roundedCurvature;
      t->rectOutline = RECT_OUTLINE_BIT;
      break;
    case TEMPLATE_WEDGE: {
      t->width = d.ellipseWidth;
      t->height = d.ellipseHeight;
      // The second shape slot holds the sweep, not the end angle. From 300 to 30 the difference is
      // -270, and one added turn makes it 90; equal angles give 0.
      int32_t arc = wedgeEndAngle - wedgeStartAngle;
      t->shapeParamA = wedgeStartAngle;
      t->shapeParamB = arc < 0 ? arc + 360 : arc;
      break;
    }
    case TEMPLATE_LABEL:
      t->width = kLabelSize;
      t->height = kLabelSize;
      t->rectOutline = RECT_OUTLINE_BIT;
      break;
    // A count, not a kind: it has no entry in nodeTemplates, so callers must not pass it.
    case TEMPLATE_COUNT:
      break;
  }
  return t;
}

// The target's kind is left alone, and a nonzero `picture` protects its line, thickness and fill
// as well.
void MergeAttributes(const AttributeRecord& source, AttributeRecord* target, int16_t picture) {
  if (!picture) {
    if (source.linePattern != ATTR_MIXED) target->linePattern = source.linePattern;
    if (source.lineThickness != ATTR_MIXED) target->lineThickness = source.lineThickness;
    if (source.fillPattern != ATTR_MIXED) target->fillPattern = source.fillPattern;
  }
  // Each byte is judged by itself, so a mixed one keeps the target's value while its neighbours
  // change.
  for (int i = 0; i < 4; ++i)
    if (source.penMode[i] != PEN_BYTE_MIXED) target->penMode[i] = source.penMode[i];
  // Only the selectability bit crosses over; the target's other flags, such as its label and text
  // link bits, survive.
  if (source.flags != ATTR_MIXED)
    target->flags = (target->flags & ~FLAG_NOT_SELECTABLE) | (source.flags & FLAG_NOT_SELECTABLE);
}

// An approximate test: the centre must lie within the container's box and the size must not exceed
// it, but edges may stick out. A box 100 wide centred at 0 holds one 80 wide centred at 40, which
// reaches to 80.
bool ShapeContains(const NodeTemplate& container, const NodeTemplate& candidate) {
  const Coord cx = container.centerX, cy = container.centerY;
  const Coord w = container.width, h = container.height;
  // Differences in 64 bits: centres far apart must not wrap around.
  if (std::llabs(int64_t{candidate.centerX} - cx) > (w >> 1)) return false;
  if (std::llabs(int64_t{candidate.centerY} - cy) > (h >> 1)) return false;
  if (candidate.width > w || candidate.height > h) return false;
  switch (container.shape) {
    case SHAPE_BOX:
    case SHAPE_POLYGON:
    case SHAPE_ROUNDED_BOX:
    case SHAPE_PICTURE:
      return true;
    case SHAPE_ELLIPSE:
    case SHAPE_WEDGE:
      // Only the candidate's centre is tested against the curve. A wedge counts as its whole
      // ellipse, so a centre in the part it leaves out is accepted too.
      return PointInEllipse(candidate.centerX, candidate.centerY, h, w, cx, cy);
    default:
      return false;
  }
}
