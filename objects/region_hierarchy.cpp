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

// Links are followed at most this far: a damaged chain of cross links ends.
constexpr int32_t kChainLimit = 1000;
constexpr int16_t kEnds[2][2] = {{SEL_SOURCE, SEL_SOURCE_END}, {SEL_DEST, SEL_DEST_END}};

bool Contains(const std::vector<BlockNum>& list, BlockNum b) {
  return std::find(list.begin(), list.end(), b) != list.end();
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
  for (BlockNum c : connectors) {
    const BlockNum source = GetBlockField(c, SEL_SOURCE), dest = GetBlockField(c, SEL_DEST);
    const BlockNum far = source == coarse ? dest : source;
    if (far == coarse || HasPortFor(subpage, c)) continue;
    if (!IsKindOf(far, KIND_NODE) && !IsKindOf(far, KIND_REGION)) continue;
    if (!MakePortNode(coarse, far, c)) return;  // CreateNode has said why
  }
}
