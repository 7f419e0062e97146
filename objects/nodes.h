// Nodes: their slots, the attribute encodings they share with connectors and
// regions, the creation templates, and the geometry derived from centre and size.
#pragma once

#include <cstddef>
#include <cstdint>

#include "files/settings_records.h"  // AttributeRecord and the creation settings
#include "graphics/fixed.h"
#include "graphics/port.h"  // PEN_COPY and the other pen modes
#include "pages/pages.h"    // FLAG_NO_OUTLINE, PageDefaults
#include "store/kind_slots.h"
#include "store/store.h"

// Line patterns (SEL_LINE_PATTERN).
enum : int32_t {
  LINE_NONE = 0,
  LINE_SOLID = 1,
  LINE_DOTTED = 21,
  LINE_DASHED = 103,
  LINE_DASH_DOT = 104,
  LINE_DASH_DOT_DOT = 105,
};

// Fill patterns of the attribute choices (SEL_FILL_PATTERN).
enum : int32_t {
  FILL_NONE = 0,
  FILL_WHITE = 20,
  FILL_GREY = 4,
  FILL_BLACK = 1,
  FILL_FORWARD = 26,
  FILL_BACKWARD = 35,
  FILL_VERTICAL = 6,
  FILL_HORIZONTAL = 25,
  FILL_VERTICAL_CROSS = 11,
  FILL_DIAGONAL_CROSS = 14,
};

constexpr Coord THICKNESS_QUARTER = 8192;  // 0.25 point
constexpr uint8_t PEN_BYTE_MIXED = 0xFF;

// Packed byte images, kept on 4-byte boundaries so that fields can be used in place.
#pragma pack(push, 1)

// The image of slots 6..27 of a node to be made.
struct alignas(4) NodeTemplate {
  AttributeRecord attributes;  // 6..11
  int32_t shape;               // 12
  int32_t reserved13;
  Coord centerX;  // 14
  Coord centerY;
  Coord height;  // 16
  Coord width;
  BlockNum subpage;  // 18
  BlockNum portOf;
  int32_t rectOutline;  // 20
  int32_t attachment;
  int32_t shapeParamA;  // 22
  int32_t shapeParamB;
  Coord textDx;  // 24
  Coord textDy;
  int32_t data;  // 26
  BlockNum textParent;
};
#pragma pack(pop)
static_assert(sizeof(NodeTemplate) == 88);
static_assert(offsetof(NodeTemplate, centerX) == 32 && offsetof(NodeTemplate, textParent) == 84);

// A polygon vertex in page coordinates; a vertex array is n + 1 of them, closed.
struct NodeVertex {
  Coord x;
  Coord y;
};

// --- Attributes and templates ----------------------------------------------------
// AttributeRecord, ATTR_MIXED, DefaultAttributes and the wedge and regular polygon
// settings travel with the diagram: they are declared in files/settings_records.h.
// Sets DefaultAttributes to its start values if it is unset.
void InitDefaultAttributes();
// The start values themselves ("Reset" in the attributes choice uses them too).
AttributeRecord InitialAttributes();

enum NodeTemplateKind : int16_t {
  TEMPLATE_BOX,
  TEMPLATE_ELLIPSE,
  TEMPLATE_POLYGON,
  TEMPLATE_ROUNDED_BOX,
  TEMPLATE_WEDGE,
  TEMPLATE_LABEL,
  TEMPLATE_COUNT,
};
extern NodeTemplate nodeTemplates[TEMPLATE_COUNT];
// Readies a template for one creation: the default attributes over slots 6..11, the
// size from the page defaults (a polygon's from the bounding box of its vertices,
// which also gives its centre), and the shape's own slots.
NodeTemplate* PrepareNodeTemplate(NodeTemplateKind kind, int16_t count = 0,
                                  const NodeVertex* vertices = nullptr);

// Bit 0 of SEL_RECT_OUTLINE for a shape code.
int32_t RectOutlineForShape(int32_t shape);
// Copies line, thickness and fill (unless `picture`), the pen-mode bytes and the
// selectability, skipping mixed fields of the source.
void MergeAttributes(const AttributeRecord& source, AttributeRecord* target, int16_t picture);
// Whether the container's shape holds the candidate's centre and size.
bool ShapeContains(const NodeTemplate& container, const NodeTemplate& candidate);

// --- Geometry ------------------------------------------------------------------------
// Scales width, thickness and height by the page's scale and moves the centre and
// the vertices by minus the container's origin.
void ToPageUnits(NodeTemplate* tmpl, BlockNum page, int16_t count, NodeVertex* vertices);
// Sets the centre and derives slots 4-5 from the template; lays out the text.
int16_t BuildNodeGeometry(BlockNum node, const NodeTemplate& tmpl, int16_t count,
                          const NodeVertex* vertices);
// After a node's or region's centre or size changed: slots 4-5, text, the areas.
void RederiveGeometry(BlockNum object);
// Places the text record of a node or region in the box spanned by its centre and
// size (the view, and the destination moved by the text offset) and lays it out.
void PlaceNodeText(BlockNum node);
// The Rect a node covers in drawing coordinates (a polygon's is its outline's bounds).
Rect NodeRect(BlockNum node);

// --- Making, copying and releasing ---------------------------------------------------
BlockNum CreateNode(const PageDefaults* model, BlockNum page, NodeTemplate* tmpl, int16_t autoPlace,
                    int16_t count, NodeVertex* vertices, int16_t drawNow);
void ReleaseNodeResources(BlockNum node);
// After a byte copy of a block: gives the copy its own handles.
int16_t CopyNodeResources(BlockNum source, BlockNum copy);

// What other parts of the editor do for nodes once they exist. Each may be null.
struct NodeHooks {
  // Moves the template's centre to the automatic place.
  void (*autoPlace)(const PageDefaults* model, BlockNum page, NodeTemplate* tmpl);
  void (*invalidateArea)(BlockNum object);
  // Lays out the object's text in its text record's destination rectangle.
  void (*layoutText)(BlockNum object);
  // Re-derives the regions of an object (the children of its region list).
  void (*rederiveRegions)(BlockNum object);
  // Removes the link marks from a copied text record.
  void (*stripTextLinks)(Handle textRecord);
};
void SetNodeHooks(const NodeHooks& hooks);
const NodeHooks& CurrentNodeHooks();
