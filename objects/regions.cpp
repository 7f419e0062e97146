// Regions: making nodes regions of a container and nodes again, and keeping regions
// with their containers as these move and change size.
#include "objects/regions.h"

#include <algorithm>
#include <vector>

#include "edit/edit.h"
#include "editor/state.h"
#include "editor/status.h"
#include "objects/connector_internal.h"
#include "objects/connectors.h"
#include "objects/nodes.h"
#include "objects/region_hierarchy.h"
#include "pages/pages.h"
#include "platform/keyboard.h"
#include "render/render.h"

namespace {

constexpr int16_t kMsgConnectorContainer = 42;
constexpr int16_t kMsgCoarseNode = 78;
constexpr int16_t kMsgNoRegions = 135;
constexpr int16_t kMsgPortNode = 773;
constexpr int16_t kPromptContainer = 188;
constexpr int16_t kPickContainer = KIND_NODE | KIND_CONNECTOR | KIND_REGION;
// More levels than there are block numbers: a walk up a damaged tree ends.
constexpr int32_t kDepthLimit = 40000;

bool HasRegionsKind(BlockNum block) {
  return IsKindOf(block, KIND_NODE) || IsKindOf(block, KIND_REGION) ||
         IsKindOf(block, KIND_CONNECTOR);
}

// Whether `block` is `top` or lies below it in the tree.
bool InSubtree(BlockNum block, BlockNum top) {
  for (int32_t depth = 0; block && depth < kDepthLimit; ++depth) {
    if (block == top) return true;
    block = ParentOf(block);
  }
  return false;
}

// The regions directly on an object, in list order.
std::vector<BlockNum> RegionsOf(BlockNum object) {
  std::vector<BlockNum> regions;
  const BlockNum list = HasRegionsKind(object) ? FirstChild(object) : 0;
  for (BlockNum r = list ? FirstChild(list) : 0; r; r = NextSibling(r))
    if (IsKindOf(r, KIND_REGION)) regions.push_back(r);
  return regions;
}

// Each region keeps its offset from its container's new reference point, scaled;
// its own regions then follow its new centre. Iterative: a damaged file may nest
// regions deeper than the stack would take.
void MoveRegionsTo(BlockNum object, Fixed fx, Fixed fy, Coord nx, Coord ny) {
  struct Step {
    BlockNum container;
    Coord x, y;  // its new reference point
  };
  std::vector<Step> pending = {{object, nx, ny}};
  while (!pending.empty()) {
    const Step step = pending.back();
    pending.pop_back();
    for (BlockNum g : RegionsOf(step.container)) {
      Coord ox = GetBlockField(g, SEL_CENTER_X) - GetBlockField(g, SEL_REGION_REF_X);
      Coord oy = GetBlockField(g, SEL_CENTER_Y) - GetBlockField(g, SEL_REGION_REF_Y);
      if (fx) ox = FixedScale(fx, ox);
      if (fy) oy = FixedScale(fy, oy);
      if (!(GetBlockField(g, SEL_FLAGS) & FLAG_LABEL)) {
        if (fx) SetBlockField(g, SEL_WIDTH, FixedScale(fx, GetBlockField(g, SEL_WIDTH)));
        if (fy) SetBlockField(g, SEL_HEIGHT, FixedScale(fy, GetBlockField(g, SEL_HEIGHT)));
      }
      const Coord gx = step.x + ox, gy = step.y + oy;
      SetBlockField(g, SEL_CENTER_X, gx);
      SetBlockField(g, SEL_CENTER_Y, gy);
      SetBlockField(g, SEL_REGION_REF_X, step.x);
      SetBlockField(g, SEL_REGION_REF_Y, step.y);
      pending.push_back({g, gx, gy});
    }
  }
}

// Each connector attached to `object` whose end as picked lies on it gets `owner` as
// that end's owner.
void SetEndOwners(const std::vector<BlockNum>& connectors, BlockNum object, BlockNum owner) {
  for (BlockNum c : connectors) {
    if (EndOn(GetBlockField(c, SEL_SOURCE_END), object)) SetBlockField(c, SEL_SOURCE, owner);
    if (EndOn(GetBlockField(c, SEL_DEST_END), object)) SetBlockField(c, SEL_DEST, owner);
  }
}

// When a region of a coarse node whose subpage is not attached becomes a node, the
// port nodes on the subpage made for its connectors (their slot 21 records one) go.
void DeletePortNodesFor(BlockNum owner, const std::vector<BlockNum>& connectors) {
  const BlockNum subpage = CoarseSubpage(owner);
  if (!subpage || connectors.empty()) return;
  std::vector<BlockNum> ports;
  for (BlockNum n = FirstChild(PageStub(subpage, NODE_STUB)); n; n = NextSibling(n)) {
    if (!IsKindOf(n, KIND_NODE) || GetBlockField(n, SEL_PORT_OF) == 0) continue;
    const BlockNum link = GetBlockField(n, SEL_ATTACHMENT);  // a port node's connector
    if (std::find(connectors.begin(), connectors.end(), link) != connectors.end())
      ports.push_back(n);
  }
  for (BlockNum n : ports)
    DeleteNode(n, DELETE_NO_ASK | DELETE_FOR_HIERARCHY);
}

bool ShiftHeld() {
  return (GetKeyState(KEY_SHIFT) & KEY_STATE_DOWN) != 0;
}

}  // namespace

bool EndOn(BlockNum end, BlockNum object) {
  for (int32_t depth = 0; end && depth < kDepthLimit; ++depth) {
    if (end == object) return true;
    if (!IsKindOf(end, KIND_REGION)) return false;
    end = ParentOf(ParentOf(end));
  }
  return false;
}

void CollectRegions(BlockNum object, int32_t levels, std::vector<BlockNum>* regions) {
  struct Place {
    BlockNum next;  // the next child of a region list to look at
    int32_t level;  // how far below the object that list's regions lie
  };
  std::vector<Place> pending;
  const auto enter = [&pending, levels](BlockNum container, int32_t level) {
    const BlockNum list = level <= levels ? FirstChild(container) : 0;
    if (const BlockNum first = list ? FirstChild(list) : 0) pending.push_back({first, level});
  };
  enter(object, 1);
  while (!pending.empty()) {
    const BlockNum r = pending.back().next;
    const int32_t level = pending.back().level;
    if (r == 0) {
      pending.pop_back();
      continue;
    }
    pending.back().next = NextSibling(r);
    if (!IsKindOf(r, KIND_REGION)) continue;
    regions->push_back(r);
    enter(r, level + 1);
  }
}

BlockNum RegionList(BlockNum object) {
  if (!HasRegionsKind(object)) return 0;
  if (BlockNum list = FirstChild(object)) return list;
  const BlockNum list = NewBlock(object, POS_FIRST);
  if (!list) {
    ShowAlert(kMsgNoRegions);
    return 0;
  }
  for (int16_t i = 0; i < 4; ++i)
    SetBlockField(list, static_cast<int16_t>(SEL_HISTORY + i), BLOCK_ROOT);
  return list;
}

int32_t RegionCount(BlockNum object) {
  const BlockNum list = HasRegionsKind(object) ? FirstChild(object) : 0;
  int32_t n = 0;
  for (BlockNum r = list ? FirstChild(list) : 0; r; r = NextSibling(r))
    ++n;
  return n;
}

void ReferencePoint(BlockNum container, Coord* x, Coord* y) {
  if (IsKindOf(container, KIND_CONNECTOR)) {
    const BlockNum a = GetBlockField(container, SEL_SOURCE_END);
    const BlockNum b = GetBlockField(container, SEL_DEST_END);
    // Halved before adding: two centres far out cannot overflow.
    *x = GetBlockField(a, SEL_CENTER_X) / 2 + GetBlockField(b, SEL_CENTER_X) / 2;
    *y = GetBlockField(a, SEL_CENTER_Y) / 2 + GetBlockField(b, SEL_CENTER_Y) / 2;
    return;
  }
  *x = GetBlockField(container, SEL_CENTER_X);
  *y = GetBlockField(container, SEL_CENTER_Y);
}

void MoveRegions(BlockNum object, Fixed fx, Fixed fy, Coord nx, Coord ny) {
  MoveRegionsTo(object, fx, fy, nx, ny);
}

void RederiveRegions(BlockNum object) {
  // RederiveGeometry of a region comes back here for its own regions: the outermost
  // call walks them all, without recursing, and the calls it makes return at once.
  static bool walking = false;
  if (walking) return;
  walking = true;
  std::vector<BlockNum> pending = RegionsOf(object);
  while (!pending.empty()) {
    const BlockNum g = pending.back();
    pending.pop_back();
    RederiveGeometry(g);
    for (BlockNum r : RegionsOf(g))
      pending.push_back(r);
  }
  walking = false;
}

void FollowConnector(BlockNum connector) {
  if (!IsKindOf(connector, KIND_CONNECTOR) || !FirstChild(connector)) return;
  Coord x = 0, y = 0;
  ReferencePoint(connector, &x, &y);
  MoveRegions(connector, 0, 0, x, y);
  RederiveRegions(connector);
}

int16_t MakeRegion(BlockNum container, BlockNum object) {
  const bool region = IsKindOf(object, KIND_REGION);
  if (!HasRegionsKind(container) || (!region && !IsKindOf(object, KIND_NODE))) return 0;
  // Neither itself nor anything on it can hold it: the tree would close on itself.
  if (InSubtree(container, object)) return 0;
  const BlockNum page = PageOf(object);
  if (!page || PageOf(container) != page) return 0;
  const BlockNum owner = OwnerOf(container);
  // Refine leaves a port node behind with all that is on it: a region there would
  // be lost with it, so a port node holds none.
  if (IsKindOf(owner, KIND_NODE) && GetBlockField(owner, SEL_PORT_OF) != 0) return 0;
  if (!region) {
    if (GetBlockField(object, SEL_SUBPAGE) != 0) {
      ShowAlert(kMsgCoarseNode);
      return 0;
    }
    if (GetBlockField(object, SEL_PORT_OF) != 0) {
      ShowAlert(kMsgPortNode);
      return 0;
    }
  }
  const std::vector<BlockNum> connectors = AttachedConnectors(page, object);
  if (!connectors.empty() && IsKindOf(owner, KIND_CONNECTOR)) {
    ShowAlert(kMsgConnectorContainer);
    return 0;
  }
  // A region changing container is a node for a moment; slot 18 goes along.
  const int32_t carried = region ? GetBlockField(object, SEL_REGION_CARRIED) : 0;
  if (region) UnmakeRegion(object);
  RemoveFromHistory(ParentOf(object), object);
  if (!RecordInHistory(ParentOf(container), container)) return 0;
  const BlockNum list = RegionList(container);
  if (!list) return 0;
  // The hierarchy follows the new owner: the port nodes standing for the object (a
  // region has just become a node with port nodes of its own), the hidden cross
  // links of its connectors, and on a coarse owner's subpage a port node for each.
  if (IsKindOf(owner, KIND_NODE)) RepointPortNodes(object, owner);
  SetEndOwners(connectors, object, owner);
  FollowCrossLinks(page, connectors, object, owner, false);
  MakePortNodesFor(owner, connectors);
  EraseObject(object);
  SetBlockField(object, SEL_KIND, KIND_REGION);
  SetBlockField(object, SEL_REGION_CARRIED, carried);
  if (!MoveBlock(object, list, POS_LAST)) return 0;
  Coord x = 0, y = 0;
  ReferencePoint(container, &x, &y);
  SetBlockField(object, SEL_REGION_REF_X, x);
  SetBlockField(object, SEL_REGION_REF_Y, y);
  EraseObject(object);
  DiagramChanged = true;
  return 1;
}

void UnmakeRegion(BlockNum region) {
  if (!IsKindOf(region, KIND_REGION)) return;
  const BlockNum page = PageOf(region);
  const BlockNum nodes = PageStub(page, NODE_STUB);
  if (!nodes) return;
  const std::vector<BlockNum> connectors = AttachedConnectors(page, region);
  const BlockNum oldOwner = OwnerOf(region);
  DeletePortNodesFor(oldOwner, connectors);
  EraseObject(region);
  RemoveFromHistory(ParentOf(region), region);
  if (!MoveBlock(region, nodes, POS_LAST)) return;
  RecordInHistory(nodes, region);
  SetBlockField(region, SEL_KIND, KIND_NODE);
  SetBlockField(region, SEL_SUBPAGE, 0);
  SetBlockField(region, SEL_PORT_OF, 0);
  SetBlockField(region, SEL_RECT_OUTLINE, RectOutlineForShape(GetBlockField(region, SEL_SHAPE)));
  SetEndOwners(connectors, region, region);
  FollowCrossLinks(page, connectors, region, region, false);
  if (IsKindOf(oldOwner, KIND_NODE)) SeparatePortNodes(connectors, region, oldOwner);
  EraseObject(region);
  DiagramChanged = true;
}

void UnmakeRegions(BlockNum object) {
  for (BlockNum r : RegionsOf(object))
    UnmakeRegion(r);
}

void MakeRegionCommand(const BlockNum* objects, int16_t count) {
  if (!objects || count <= 0 || !currentPage) return;
  const std::vector<BlockNum> list(objects, objects + count);
  std::vector<int16_t> marked;
  for (BlockNum o : list) {
    marked.push_back(TestBlockFlag(o, FLAG_MARKED));
    SetBlockFlag(o, FLAG_MARKED, 1);
  }
  ShowSelection(currentObject, 0);
  const BlockNum container = PickObject(kPickContainer, currentPage, kPromptContainer);
  for (size_t i = 0; i < list.size(); ++i)
    SetBlockFlag(list[i], FLAG_MARKED, marked[i]);
  if (!container) {
    ShowSelection(currentObject, 1);
    return;
  }
  for (BlockNum o : list) {
    MakeRegion(container, o);
    if (IsGroupMember(o)) RemoveFromGroup(o);
  }
  if (groupMode && GroupMemberCount() == 0) ClearGroup();
  ShowSelection(currentObject, 1);
}

void MakeRegionMenuCommand() {
  std::vector<BlockNum> objects;
  if (groupMode) {
    for (int16_t i = 0; i < GroupMemberCount(); ++i)
      objects.push_back(GroupMember(i));
  } else if (IsKindOf(currentObject, KIND_NODE) || IsKindOf(currentObject, KIND_REGION)) {
    objects.push_back(currentObject);
  }
  if (ShiftHeld()) {
    if (groupMode) {
      for (BlockNum o : objects)
        UnmakeRegions(o);
    } else if (IsKindOf(currentObject, KIND_REGION)) {
      UnmakeRegion(currentObject);
    } else if (IsKindOf(currentObject, KIND_NODE)) {
      UnmakeRegions(currentObject);
    }
    return;
  }
  MakeRegionCommand(objects.data(), static_cast<int16_t>(objects.size()));
}
