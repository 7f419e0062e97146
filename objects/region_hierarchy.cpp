// The hierarchy's links that follow an object when its owner changes: port nodes
// standing for it, the hidden cross links of its connectors, and the port nodes a
// coarse owner's subpage keeps for the connectors of its regions.
#include "objects/region_hierarchy.h"

#include <algorithm>
#include <cstdlib>

#include "editor/state.h"
#include "objects/connector_internal.h"
#include "objects/connectors.h"
#include "objects/nodes.h"
#include "objects/regions.h"
#include "pages/pages.h"

namespace {

constexpr Coord kPortSize = 16 << 15;
// Links are followed at most this far: a damaged chain of cross links ends.
constexpr int32_t kChainLimit = 1000;
constexpr int16_t kEnds[2][2] = {{SEL_SOURCE, SEL_SOURCE_END}, {SEL_DEST, SEL_DEST_END}};

bool IsKindOf(BlockNum block, int32_t kind) {
  return block > BLOCK_ROOT && IsValidBlock(block) && GetBlockField(block, SEL_KIND) == kind;
}

bool Contains(const std::vector<BlockNum>& list, BlockNum b) {
  return std::find(list.begin(), list.end(), b) != list.end();
}

// Whether an end as picked is `object` or one of its regions at any depth.
bool EndOn(BlockNum end, BlockNum object) {
  for (int32_t depth = 0; end && depth < kChainLimit; ++depth) {
    if (end == object) return true;
    if (!IsKindOf(end, KIND_REGION)) return false;
    end = ParentOf(ParentOf(end));
  }
  return false;
}

// The subpage of a coarse node (not an attached one), else 0.
BlockNum CoarseSubpage(BlockNum node) {
  if (!IsKindOf(node, KIND_NODE) || (GetBlockField(node, SEL_ATTACHMENT) & 1)) return 0;
  const BlockNum subpage = GetBlockField(node, SEL_SUBPAGE);
  return IsKindOf(subpage, KIND_PAGE) && subpage != PageOf(node) ? subpage : 0;
}

void FollowOne(BlockNum link, BlockNum object, BlockNum owner, bool replaceEnd) {
  for (const auto& end : kEnds) {
    const BlockNum picked = GetBlockField(link, end[1]);
    if (!EndOn(picked, object)) continue;
    SetBlockField(link, end[0], owner);
    if (replaceEnd && picked == object) SetBlockField(link, end[1], owner);
  }
}

// A connector and the originals below it, each level's SEL_CROSS_LINK in turn.
void FollowChain(BlockNum first, BlockNum object, BlockNum owner, bool replaceEnd,
                 std::vector<BlockNum>* done) {
  BlockNum link = first;
  for (int32_t depth = 0; depth < kChainLimit; ++depth) {
    if (!IsKindOf(link, KIND_CONNECTOR) || Contains(*done, link)) return;
    done->push_back(link);
    FollowOne(link, object, owner, replaceEnd);
    link = GetBlockField(link, SEL_CROSS_LINK);
  }
}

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

// Where the line from the subpage's centre in direction (dx, dy) meets its border:
// the border rectangle, or for an elliptic border the ellipse inside it.
void BorderPoint(BlockNum subpage, Coord dx, Coord dy, Coord* x, Coord* y) {
  const int64_t hw = std::max<int32_t>(1, GetBlockField(subpage, SEL_WIDTH) / 2);
  const int64_t hh = std::max<int32_t>(1, GetBlockField(subpage, SEL_HEIGHT) / 2);
  if (dx == 0 && dy == 0) dy = -1;
  const int64_t ax = std::llabs(dx), ay = std::llabs(dy);
  if (GetBlockField(subpage, SEL_SHAPE) == SHAPE_ELLIPSE) {
    // (dx, dy) * hw * hh / sqrt((dx hh)^2 + (dy hw)^2)
    const __int128 a = static_cast<__int128>(dx) * hh, b = static_cast<__int128>(dy) * hw;
    const auto r = static_cast<__int128>(SquareRoot(static_cast<unsigned __int128>(a * a + b * b)));
    *x = static_cast<Coord>(static_cast<__int128>(dx) * hw * hh / r);
    *y = static_cast<Coord>(static_cast<__int128>(dy) * hw * hh / r);
    return;
  }
  if (ax * hh >= ay * hw) {
    *x = static_cast<Coord>(dx >= 0 ? hw : -hw);
    *y = static_cast<Coord>(dy * hw / ax);
  } else {
    *y = static_cast<Coord>(dy >= 0 ? hh : -hh);
    *x = static_cast<Coord>(dx * hh / ay);
  }
}

bool HasPortFor(BlockNum subpage, BlockNum connector) {
  for (BlockNum n = FirstChild(PageStub(subpage, NODE_STUB)); n; n = NextSibling(n))
    if (IsKindOf(n, KIND_NODE) && GetBlockField(n, SEL_PORT_OF) != 0 &&
        GetBlockField(n, SEL_ATTACHMENT) == connector)
      return true;
  return false;
}

// The subpages of the page's coarse nodes other than `except`: the only places a
// port node standing for an object of the page can be.
std::vector<BlockNum> CoarseSubpagesOf(BlockNum page, BlockNum except) {
  std::vector<BlockNum> subpages;
  for (BlockNum n = FirstChild(PageStub(page, NODE_STUB)); n; n = NextSibling(n))
    if (const BlockNum subpage = n == except ? 0 : CoarseSubpage(n)) subpages.push_back(subpage);
  return subpages;
}

// Whether the outside end of a port connector's original lies on `object`.
bool OriginalEndsOn(BlockNum portConnector, BlockNum object) {
  const BlockNum original = GetBlockField(portConnector, SEL_CROSS_LINK);
  return IsKindOf(original, KIND_CONNECTOR) &&
         (EndOn(GetBlockField(original, SEL_SOURCE_END), object) ||
          EndOn(GetBlockField(original, SEL_DEST_END), object));
}

// A port node like `port` (same place, size and shape) standing for `object`.
BlockNum CopyPortNode(BlockNum port, BlockNum object) {
  NodeTemplate* t = PrepareNodeTemplate(
      GetBlockField(port, SEL_SHAPE) == SHAPE_ELLIPSE ? TEMPLATE_ELLIPSE : TEMPLATE_BOX);
  t->centerX = GetBlockField(port, SEL_CENTER_X);
  t->centerY = GetBlockField(port, SEL_CENTER_Y);
  t->width = GetBlockField(port, SEL_WIDTH);
  t->height = GetBlockField(port, SEL_HEIGHT);
  const BlockNum copy = CreateNode(&pageDefaults, PageOf(port), t, 0, 0, nullptr, 0);
  if (copy) SetBlockField(copy, SEL_PORT_OF, object);
  return copy;
}

}  // namespace

void SeparatePortNodes(const std::vector<BlockNum>& connectors, BlockNum region,
                       BlockNum oldOwner) {
  if (!region || !oldOwner || region == oldOwner) return;
  // Its originals may all be hidden, and the coarse connector may end on the old
  // owner itself: every coarse node of the page is looked at.
  for (BlockNum subpage : CoarseSubpagesOf(PageOf(region), region)) {
    std::vector<BlockNum> ports;
    for (BlockNum n = FirstChild(PageStub(subpage, NODE_STUB)); n; n = NextSibling(n))
      if (IsKindOf(n, KIND_NODE) && GetBlockField(n, SEL_PORT_OF) == oldOwner) ports.push_back(n);
    for (BlockNum port : ports) {
      // Its port connectors for the region's connectors, and whether it serves others.
      std::vector<BlockNum> mine;
      const BlockNum made = GetBlockField(port, SEL_ATTACHMENT);
      bool others = made != 0 && !Contains(connectors, made);
      for (BlockNum k = FirstChild(PageStub(subpage, CONNECTOR_STUB)); k; k = NextSibling(k)) {
        if (!IsKindOf(k, KIND_CONNECTOR) || !GetBlockField(k, SEL_CROSS_LINK)) continue;
        if (GetBlockField(k, SEL_SOURCE) != port && GetBlockField(k, SEL_DEST) != port) continue;
        if (OriginalEndsOn(k, region))
          mine.push_back(k);
        else
          others = true;
      }
      if (mine.empty() && (made == 0 || others)) continue;
      if (!others) {
        SetBlockField(port, SEL_PORT_OF, region);
        continue;
      }
      const BlockNum copy = CopyPortNode(port, region);
      if (!copy) return;  // CreateNode has said why
      if (made != 0 && Contains(connectors, made)) {
        SetBlockField(copy, SEL_ATTACHMENT, made);
        SetBlockField(port, SEL_ATTACHMENT, 0);
      }
      for (BlockNum k : mine) {
        for (const auto& end : kEnds)
          if (GetBlockField(k, end[0]) == port) {
            SetBlockField(k, end[0], copy);
            SetBlockField(k, end[1], copy);
          }
        RebuildConnector(k);
      }
    }
  }
}

void RepointPortNodes(BlockNum from, BlockNum to) {
  if (!from || !to || from == to) return;
  for (BlockNum subpage : CoarseSubpagesOf(PageOf(from), from))
    for (BlockNum n = FirstChild(PageStub(subpage, NODE_STUB)); n; n = NextSibling(n))
      if (IsKindOf(n, KIND_NODE) && GetBlockField(n, SEL_PORT_OF) == from)
        SetBlockField(n, SEL_PORT_OF, to);
}

void FollowCrossLinks(BlockNum page, const std::vector<BlockNum>& connectors, BlockNum object,
                      BlockNum owner, bool replaceEnd) {
  std::vector<BlockNum> done;
  for (BlockNum k = FirstChild(PageStub(page, CONNECTOR_STUB)); k; k = NextSibling(k))
    if (IsKindOf(k, KIND_CONNECTOR) && (GetBlockField(k, SEL_FLAGS) & FLAG_CROSS_LINK))
      FollowChain(k, object, owner, replaceEnd, &done);
  // The connectors themselves are their callers' to change; their originals follow.
  for (BlockNum c : connectors)
    FollowChain(GetBlockField(c, SEL_CROSS_LINK), object, owner, replaceEnd, &done);
}

void MakePortNodesFor(BlockNum coarse, const std::vector<BlockNum>& connectors) {
  const BlockNum subpage = CoarseSubpage(coarse);
  if (!subpage) return;
  const Coord cx = GetBlockField(coarse, SEL_CENTER_X), cy = GetBlockField(coarse, SEL_CENTER_Y);
  for (BlockNum c : connectors) {
    const BlockNum source = GetBlockField(c, SEL_SOURCE), dest = GetBlockField(c, SEL_DEST);
    const BlockNum far = source == coarse ? dest : source;
    if (far == coarse || !IsValidBlock(far) || HasPortFor(subpage, c)) continue;
    Coord fx = 0, fy = 0, x = 0, y = 0;
    ReferencePoint(far, &fx, &fy);
    BorderPoint(subpage, fx - cx, fy - cy, &x, &y);
    const bool rectangular = RectOutlineForShape(GetBlockField(far, SEL_SHAPE)) != 0;
    NodeTemplate* t = PrepareNodeTemplate(rectangular ? TEMPLATE_BOX : TEMPLATE_ELLIPSE);
    t->centerX = x;
    t->centerY = y;
    t->width = kPortSize;
    t->height = kPortSize;
    const BlockNum port = CreateNode(&pageDefaults, subpage, t, 0, 0, nullptr, 0);
    if (!port) return;  // CreateNode has said why
    SetBlockField(port, SEL_PORT_OF, far);
    SetBlockField(port, SEL_ATTACHMENT, c);
  }
}
