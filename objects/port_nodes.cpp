// Port nodes: the node a coarse node's subpage keeps on its border for each object
// outside that a connector of the coarse node reaches, placed where the line from
// the coarse node towards that object leaves the border.
#include <algorithm>
#include <cstdlib>

#include "editor/state.h"
#include "objects/connector_internal.h"
#include "objects/nodes.h"
#include "objects/region_hierarchy.h"
#include "objects/regions.h"

namespace {

constexpr Coord kPortSize = 16 << 15;  // 16 points

// An integer square root of a 128-bit value (Newton's method from above).
unsigned __int128 SquareRoot(unsigned __int128 n) {
  if (n < 2) return n;
  unsigned __int128 x = n, y = (x + 1) / 2;
  while (y < x) {
    x = y;
    y = (x + n / x) / 2;
  }
  return x;
}

}  // namespace

bool IsKindOf(BlockNum block, int32_t kind) {
  return block > BLOCK_ROOT && IsValidBlock(block) && GetBlockField(block, SEL_KIND) == kind;
}

BlockNum CoarseSubpage(BlockNum node) {
  if (!IsKindOf(node, KIND_NODE) || (GetBlockField(node, SEL_ATTACHMENT) & 1)) return 0;
  const BlockNum subpage = GetBlockField(node, SEL_SUBPAGE);
  return IsKindOf(subpage, KIND_PAGE) && subpage != PageOf(node) ? subpage : 0;
}

void BorderPoint(BlockNum subpage, Coord dx, Coord dy, Coord* x, Coord* y) {
  const int64_t hw = std::max<int32_t>(1, GetBlockField(subpage, SEL_WIDTH) / 2);
  const int64_t hh = std::max<int32_t>(1, GetBlockField(subpage, SEL_HEIGHT) / 2);
  if (dx == 0 && dy == 0) dy = -1;
  const int64_t ax = std::llabs(dx), ay = std::llabs(dy);
  if (GetBlockField(subpage, SEL_SHAPE) == SHAPE_ELLIPSE) {
    // (dx, dy) * hw * hh / sqrt((dx hh)^2 + (dy hw)^2), exact in 128 bits however
    // short the direction is against the border.
    const __int128 a = static_cast<__int128>(dx) * hh, b = static_cast<__int128>(dy) * hw;
    const auto r = static_cast<__int128>(SquareRoot(static_cast<unsigned __int128>(a * a + b * b)));
    *x = static_cast<Coord>(static_cast<__int128>(dx) * hw * hh / r);
    *y = static_cast<Coord>(static_cast<__int128>(dy) * hw * hh / r);
    return;
  }
  // The rectangle: scaled by the smaller of hw / |dx| and hh / |dy|.
  if (ax * hh >= ay * hw) {
    *x = static_cast<Coord>(dx >= 0 ? hw : -hw);
    *y = static_cast<Coord>(dy * hw / ax);
  } else {
    *y = static_cast<Coord>(dy >= 0 ? hh : -hh);
    *x = static_cast<Coord>(dx * hh / ay);
  }
}

BlockNum MakePortNode(BlockNum coarse, BlockNum object, BlockNum connector) {
  const BlockNum subpage = CoarseSubpage(coarse);
  if (!subpage || (!IsKindOf(object, KIND_NODE) && !IsKindOf(object, KIND_REGION))) return 0;
  Coord ox = 0, oy = 0, x = 0, y = 0;
  ReferencePoint(object, &ox, &oy);
  BorderPoint(subpage, ox - GetBlockField(coarse, SEL_CENTER_X),
              oy - GetBlockField(coarse, SEL_CENTER_Y), &x, &y);
  const bool rectangular = RectOutlineForShape(GetBlockField(object, SEL_SHAPE)) != 0;
  NodeTemplate* t = PrepareNodeTemplate(rectangular ? TEMPLATE_BOX : TEMPLATE_ELLIPSE);
  t->centerX = x;
  t->centerY = y;
  t->width = kPortSize;
  t->height = kPortSize;
  const BlockNum port = CreateNode(&pageDefaults, subpage, t, 0, 0, nullptr, 0);
  if (!port) return 0;  // CreateNode has said why
  SetBlockField(port, SEL_PORT_OF, object);
  SetBlockField(port, SEL_ATTACHMENT, connector);
  return port;
}
