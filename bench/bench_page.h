// What the benchmarks build their diagrams of: bare pages, nodes centred and sized in
// points, in the template's own look or with a look of their own, the cell centres of
// a grid laid over a page window, and rings of connectors.
#pragma once

#include <vector>

#include "files/settings_records.h"
#include "graphics/geometry.h"
#include "objects/connectors.h"
#include "objects/nodes.h"
#include "store/store.h"

// A page at 100 % with its four stubs, appended to the page list as a file's reader
// leaves it, without number, name or window; 0 when a block could not be had.
inline BlockNum AppendBarePage() {
  const BlockNum page = NewBlock(RootStub(PAGE_LIST), POS_LAST);
  if (!page) return 0;
  SetBlockField(page, SEL_KIND, KIND_PAGE);
  SetBlockField(page, SEL_SCALE_X, 256);
  SetBlockField(page, SEL_SCALE_Y, 256);
  for (int i = 0; i < 4; ++i)
    if (!NewBlock(page, POS_LAST)) return 0;
  return page;
}

// The template of `kind` centred on (x, y), w x h (page points).
inline NodeTemplate* PlaceTemplate(NodeTemplateKind kind, int x, int y, int w, int h) {
  NodeTemplate* t = PrepareNodeTemplate(kind);
  t->centerX = CoordFromInt(x);
  t->centerY = CoordFromInt(y);
  t->width = CoordFromInt(w);
  t->height = CoordFromInt(h);
  return t;
}

// A line of `pattern`, `thickness` points thick, and the fill.
inline void SetLook(NodeTemplate* t, int32_t pattern, int thickness, int32_t fill) {
  t->attributes.linePattern = pattern;
  t->attributes.lineThickness = CoordFromInt(thickness);
  t->attributes.fillPattern = fill;
}

inline BlockNum CreateFromTemplate(BlockNum page, NodeTemplate* t) {
  return CreateNode(&pageDefaults, page, t, 0, 0, nullptr, 0);
}

// A node of the template's look.
inline BlockNum PlaceNode(BlockNum page, NodeTemplateKind kind, int x, int y, int w, int h) {
  return CreateFromTemplate(page, PlaceTemplate(kind, x, y, w, h));
}

// A node outlined with a solid line one point thick, filled with `fill`.
inline BlockNum PlaceOutlinedNode(BlockNum page, NodeTemplateKind kind, int x, int y, int w, int h,
                                  int32_t fill) {
  NodeTemplate* t = PlaceTemplate(kind, x, y, w, h);
  SetLook(t, LINE_SOLID, 1, fill);
  return CreateFromTemplate(page, t);
}

// The cell centres of a grid of `columns` x `rows` over a page window of `width` x
// `height` client pixels, the outer cells' centres `margin` pixels from its edges, in
// page coordinates from the window's visible area `view`.
struct CellGrid {
  int width, height, columns, rows, margin;
  int X(const Rect& view, int col) const {
    return view.left + margin + col * (width - 2 * margin) / (columns - 1);
  }
  int Y(const Rect& view, int row) const {
    return view.top + margin + row * (height - 2 * margin) / (rows - 1);
  }
};

// Each node joined to the next, the last to the first: as many connectors as nodes.
inline bool JoinInRing(BlockNum page, const std::vector<BlockNum>& nodes) {
  const size_t count = nodes.size();
  for (size_t i = 0; i < count; ++i)
    if (!CreateConnector(&pageDefaults, page, nodes[i], nodes[(i + 1) % count])) return false;
  return true;
}
