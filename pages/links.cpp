// The link between a node and the page it refines or attaches, cut and put back as
// one (the clipboard's Cut and its Undo), a cut subpage let go for good, and the
// port node a new connector to a coarse node leaves on its subpage.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "edit/edit.h"
#include "files/settings_records.h"
#include "objects/connectors.h"
#include "objects/nodes.h"
#include "pages/pages_internal.h"

namespace {

constexpr Coord kPortSize = 16 << 15;  // 16 points

bool IsAttachment(BlockNum node) {
  return (GetBlockField(node, SEL_ATTACHMENT) & 1) != 0;
}

// Where the line from the subpage's centre in the direction (dx, dy) meets its
// border: a rectangle, or an ellipse for an elliptic border.
void BorderPoint(BlockNum subpage, Coord dx, Coord dy, Coord* x, Coord* y) {
  const int64_t hw = std::max<int64_t>(1, GetBlockField(subpage, SEL_WIDTH) / 2);
  const int64_t hh = std::max<int64_t>(1, GetBlockField(subpage, SEL_HEIGHT) / 2);
  if (dx == 0 && dy == 0) dy = -1;
  const int64_t ax = std::llabs(dx), ay = std::llabs(dy);
  if (GetBlockField(subpage, SEL_SHAPE) == SHAPE_ELLIPSE) {
    // The largest t (in units of 2^-20) with (t dx / hw)^2 + (t dy / hh)^2 <= 1.
    int64_t lo = 0, hi = int64_t{1} << 30;
    for (int i = 0; i < 40; ++i) {
      const int64_t mid = (lo + hi) / 2;
      const long double px = static_cast<long double>(ax) * mid / (1 << 20) / hw;
      const long double py = static_cast<long double>(ay) * mid / (1 << 20) / hh;
      (px * px + py * py <= 1 ? lo : hi) = mid;
    }
    *x = static_cast<Coord>(dx * lo / (1 << 20));
    *y = static_cast<Coord>(dy * lo / (1 << 20));
    return;
  }
  if (ax * hh >= ay * hw) {
    *x = static_cast<Coord>(dx >= 0 ? hw : -hw);
    *y = static_cast<Coord>(ax ? dy * hw / ax : 0);
  } else {
    *y = static_cast<Coord>(dy >= 0 ? hh : -hh);
    *x = static_cast<Coord>(ay ? dx * hh / ay : 0);
  }
}

}  // namespace

BlockNum CutSubpageLink(BlockNum node) {
  if (!IsKind(node, KIND_NODE)) return 0;
  const BlockNum page = GetBlockField(node, SEL_SUBPAGE);
  // A number that names no page is left alone: there is nothing to cut.
  if (!IsPage(page)) return 0;
  SetBlockField(node, SEL_SUBPAGE, 0);
  if (IsAttachment(node)) {
    SetBlockField(page, SEL_PAGE_ATTACH_COUNT,
                  std::max<int32_t>(0, GetBlockField(page, SEL_PAGE_ATTACH_COUNT) - 1));
  } else if (GetBlockField(page, SEL_COARSE_NODE) == node) {
    SetBlockField(page, SEL_COARSE_NODE, 0);
  }
  return page;
}

void RestoreSubpageLink(BlockNum node, BlockNum page) {
  if (!IsKind(node, KIND_NODE) || !IsPage(page) || GetBlockField(node, SEL_SUBPAGE) != 0) return;
  SetBlockField(node, SEL_SUBPAGE, page);
  if (IsAttachment(node)) {
    SetBlockField(page, SEL_PAGE_ATTACH_COUNT, GetBlockField(page, SEL_PAGE_ATTACH_COUNT) + 1);
  } else if (GetBlockField(page, SEL_COARSE_NODE) == 0) {
    SetBlockField(page, SEL_COARSE_NODE, node);
  }
}

void ReleaseCutSubpage(BlockNum page) {
  // Only a page that no coarse node claims again: it is a top-level page now.
  if (!IsPage(page) || GetBlockField(page, SEL_COARSE_NODE) != 0) return;
  std::vector<BlockNum> ports;
  for (BlockNum n = FirstChild(PageStub(page, NODE_STUB)); n; n = NextSibling(n))
    if (IsKind(n, KIND_NODE) && GetBlockField(n, SEL_PORT_OF) != 0) ports.push_back(n);
  // Each port node takes its port connectors and their hidden originals along.
  for (BlockNum n : ports)
    DeleteNode(n, DELETE_NO_ASK | DELETE_FOR_HIERARCHY);
}

BlockNum MakePortNodeFor(BlockNum coarse, BlockNum other, BlockNum connector) {
  const BlockNum subpage = IsKind(coarse, KIND_NODE) ? GetBlockField(coarse, SEL_SUBPAGE) : 0;
  if (!IsPage(subpage) || IsAttachment(coarse) || GetBlockField(subpage, SEL_COARSE_NODE) != coarse)
    return 0;
  if (!IsKind(other, KIND_NODE) && !IsKind(other, KIND_REGION)) return 0;
  Coord x = 0, y = 0;
  BorderPoint(subpage, GetBlockField(other, SEL_CENTER_X) - GetBlockField(coarse, SEL_CENTER_X),
              GetBlockField(other, SEL_CENTER_Y) - GetBlockField(coarse, SEL_CENTER_Y), &x, &y);
  const bool rectangular = RectOutlineForShape(GetBlockField(other, SEL_SHAPE)) != 0;
  NodeTemplate* t = PrepareNodeTemplate(rectangular ? TEMPLATE_BOX : TEMPLATE_ELLIPSE);
  t->centerX = x;
  t->centerY = y;
  t->width = kPortSize;
  t->height = kPortSize;
  const BlockNum port = CreateNode(&pageDefaults, subpage, t, 0, 0, nullptr, 0);
  if (!port) return 0;
  SetBlockField(port, SEL_PORT_OF, other);
  SetBlockField(port, SEL_ATTACHMENT, connector);
  return port;
}
