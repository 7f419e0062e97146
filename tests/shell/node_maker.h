// Nodes made for the tests: placed by centre and size in page units, as the
// fixtures of every folder need them (the placing is the benchmarks' PlaceTemplate).
#pragma once

#include <cstdint>

#include "bench/bench_page.h"
#include "files/settings_records.h"
#include "objects/nodes.h"

// Leaves the fill the default attributes give.
inline constexpr int32_t kDefaultFill = -1;

// A `kind` node on `page` centred at (x, y), w x h, with the default attributes;
// `drawNow` is passed to CreateNode as it stands.
inline BlockNum MakeDefaultNode(BlockNum page, NodeTemplateKind kind, int x, int y, int w, int h,
                                int16_t drawNow = 0) {
  return CreateNode(&pageDefaults, page, PlaceTemplate(kind, x, y, w, h), 0, 0, nullptr, drawNow);
}

// The same with a 1-unit solid line and `fill`.
inline BlockNum MakeTestNode(BlockNum page, NodeTemplateKind kind, int x, int y, int w, int h,
                             int32_t fill = kDefaultFill, int16_t drawNow = 0) {
  NodeTemplate* t = PlaceTemplate(kind, x, y, w, h);
  t->attributes.linePattern = LINE_SOLID;
  t->attributes.lineThickness = CoordFromInt(1);
  if (fill != kDefaultFill) t->attributes.fillPattern = fill;
  return CreateNode(&pageDefaults, page, t, 0, 0, nullptr, drawNow);
}
