// Nodes made for the tests: placed by centre and size in page units, as the
// fixtures of every folder need them.
#pragma once

#include <cstdint>

#include "files/settings_records.h"
#include "objects/nodes.h"

// Leaves the fill the default attributes give.
inline constexpr int32_t kDefaultFill = -1;

// The template of a `kind` node centred at (x, y), w x h, with the default attributes.
inline NodeTemplate* PlacedTemplate(NodeTemplateKind kind, int x, int y, int w, int h) {
  NodeTemplate* t = PrepareNodeTemplate(kind);
  t->centerX = CoordFromInt(x);
  t->centerY = CoordFromInt(y);
  t->width = CoordFromInt(w);
  t->height = CoordFromInt(h);
  return t;
}

// A `kind` node on `page` centred at (x, y), w x h, with the default attributes;
// `drawNow` is passed to CreateNode as it stands.
inline BlockNum MakeDefaultNode(BlockNum page, NodeTemplateKind kind, int x, int y, int w, int h,
                                int16_t drawNow = 0) {
  return CreateNode(&pageDefaults, page, PlacedTemplate(kind, x, y, w, h), 0, 0, nullptr, drawNow);
}

// The same with a 1-unit solid line and `fill`.
inline BlockNum MakeTestNode(BlockNum page, NodeTemplateKind kind, int x, int y, int w, int h,
                             int32_t fill = kDefaultFill, int16_t drawNow = 0) {
  NodeTemplate* t = PlacedTemplate(kind, x, y, w, h);
  t->attributes.linePattern = LINE_SOLID;
  t->attributes.lineThickness = CoordFromInt(1);
  if (fill != kDefaultFill) t->attributes.fillPattern = fill;
  return CreateNode(&pageDefaults, page, t, 0, 0, nullptr, drawNow);
}
