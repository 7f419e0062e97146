// Refine: a coarse node's subpage goes back into the parent page, the hidden
// crossing connectors are shown again and the coarse connectors, port nodes and the
// subpage go. Detach: a node loses its page, which stays as a page of its own. And
// the Group menu's hierarchy commands.
#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "edit/edit.h"
#include "editor/cursors.h"
#include "editor/state.h"
#include "editor/status.h"
#include "editor/windows.h"
#include "files/settings_records.h"
#include "objects/connectors.h"
#include "pages/hierarchy.h"
#include "pages/pages_internal.h"
#include "render/render.h"
#include "resources/commands.h"

namespace {

bool IsPortNode(BlockNum b) {
  return IsKind(b, KIND_NODE) && GetBlockField(b, SEL_PORT_OF) != 0;
}

struct PortLink {
  BlockNum port;      // on the subpage
  BlockNum original;  // hidden on the parent page
};

enum class Shown { kNot, kShown, kRemoved };

// Step 8 for one port connector: its original shown again with the copy's look.
Shown ShowOriginal(const PortLink& link, BlockNum page) {
  const BlockNum o = link.original;
  if (!IsKind(o, KIND_CONNECTOR) || PageOf(o) != page) return Shown::kNot;
  const BlockNum source = GetBlockField(o, SEL_SOURCE), dest = GetBlockField(o, SEL_DEST);
  if (PageOf(source) != page || PageOf(dest) != page) {
    RemoveConnector(o);
    return Shown::kRemoved;
  }
  const BlockNum p = link.port;
  for (int16_t s = SEL_LINE_PATTERN; s <= SEL_FILL_PATTERN; ++s)
    if (s != SEL_LINE_THICKNESS) SetBlockField(o, s, GetBlockField(p, s));
  // Thickness and the arrowheads' height and width, from 100 % to the page's scale.
  const int32_t pageScale = std::max<int32_t>(1, GetBlockField(page, SEL_SCALE_X));
  for (int16_t s : {int16_t{SEL_LINE_THICKNESS}, int16_t{SEL_HEIGHT}, int16_t{SEL_WIDTH}})
    SetBlockField(o, s, static_cast<Coord>(int64_t{GetBlockField(p, s)} * pageScale / 256));
  SetBlockField(o, SEL_FLAGS,
                (GetBlockField(p, SEL_FLAGS) & 0x8F & ~CROSS_LINK_FLAGS) |
                    (GetBlockField(o, SEL_FLAGS) & 0x3F8));
  // The arrows turn when the two run opposite ways. Coarsen's copy runs from its
  // port node inwards, one drawn to a port node may run either way: the directions
  // are read from the ends, not from what the port node stands for (a region's
  // owner, or an object it was made to stand for later).
  int32_t arrows = GetBlockField(p, SEL_ARROWS) & ARROWS_BOTH;
  const BlockNum portSource = GetBlockField(p, SEL_SOURCE), portDest = GetBlockField(p, SEL_DEST);
  const bool copyRunsInwards = IsPortNode(portSource) || !IsPortNode(portDest);
  const bool originalRunsOutwards = source == (copyRunsInwards ? portDest : portSource);
  if (copyRunsInwards == originalRunsOutwards)
    arrows =
        ((arrows & ARROWS_DEST) ? ARROWS_SOURCE : 0) | ((arrows & ARROWS_SOURCE) ? ARROWS_DEST : 0);
  SetBlockField(o, SEL_ARROWS, arrows);
  SetBlockField(o, SEL_SHAPE, GetBlockField(p, SEL_SHAPE));
  SetBlockField(o, SEL_CURVATURE, GetBlockField(p, SEL_CURVATURE));
  RouteConnectorAgain(o);
  RecordInHistory(PageStub(page, CONNECTOR_STUB), o);
  EraseObject(o);
  return Shown::kShown;
}

// Step 7: the port nodes of this subpage go with it, so port nodes on the subpages
// below that stand for one of them stand for what it stood for. The walk goes down
// from the nodes moved back, through coarse nodes' subpages, each page once.
void ForwardDeeperPorts(BlockNum subpage, const std::vector<BlockNum>& moved) {
  std::unordered_map<BlockNum, BlockNum> standsFor;
  for (BlockNum n = FirstChild(PageStub(subpage, NODE_STUB)); n; n = NextSibling(n))
    if (IsPortNode(n)) standsFor[n] = GetBlockField(n, SEL_PORT_OF);
  if (standsFor.empty()) return;
  std::vector<BlockNum> pages;
  std::unordered_set<BlockNum> seen = {subpage};
  auto below = [&](BlockNum node) {
    const BlockNum p = GetBlockField(node, SEL_SUBPAGE);
    if (p && GetBlockField(node, SEL_ATTACHMENT) == 0 && IsListedPage(p) && seen.insert(p).second)
      pages.push_back(p);
  };
  for (BlockNum n : moved)
    below(n);
  while (!pages.empty()) {
    const BlockNum p = pages.back();
    pages.pop_back();
    for (BlockNum n = FirstChild(PageStub(p, NODE_STUB)); n; n = NextSibling(n)) {
      if (!IsKind(n, KIND_NODE)) continue;
      auto it = standsFor.find(GetBlockField(n, SEL_PORT_OF));
      if (it != standsFor.end()) SetBlockField(n, SEL_PORT_OF, it->second);
      below(n);
    }
  }
}

}  // namespace

bool RemoveSubpage(BlockNum subpage, BlockNum node) {
  if (IsPage(subpage)) {
    RemoveFromHistory(RootStub(PAGE_LIST), subpage);
    const int32_t slot = GetBlockField(subpage, SEL_PAGE_WINDOW);
    if (slot >= 1 && slot <= MAX_PAGE_WINDOWS && PageWindowOf(subpage))
      ReleasePageWindowSlot(static_cast<int16_t>(slot - 1));
    if (currentPage == subpage) SetCurrentPage(0, -1);
    UnlinkBlock(subpage);
    if (!DestroyBlock(subpage)) {
      ShowAlert(100);
      return false;
    }
  }
  if (!IsKind(node, KIND_NODE)) {
    ShowAlert(101);
    return false;
  }
  SetBlockField(node, SEL_SUBPAGE, 0);
  return true;
}

bool Refine(BlockNum page, BlockNum node) {
  const BlockNum subpage = IsKind(node, KIND_NODE) ? GetBlockField(node, SEL_SUBPAGE) : 0;
  if (!IsListedPage(subpage)) {
    ShowAlert(91);
    return false;
  }
  if (GetBlockField(node, SEL_ATTACHMENT) != 0) {
    ShowAlert(92);
    return false;
  }
  // A subpage that names another coarse node (a damaged file) is that node's: taking
  // its detail would leave the other naming a destroyed page.
  if (GetBlockField(subpage, SEL_COARSE_NODE) != node) {
    ShowAlert(91);
    return false;
  }
  // 2. Nodes: port nodes must stand for objects on the parent page.
  std::vector<BlockNum> nodes;
  for (BlockNum n = FirstChild(PageStub(subpage, NODE_STUB)); n; n = NextSibling(n)) {
    if (!IsKind(n, KIND_NODE)) continue;
    if (IsPortNode(n)) {
      if (PageOf(GetBlockField(n, SEL_PORT_OF)) != page) {
        ShowAlert(93);
        return false;
      }
      continue;
    }
    nodes.push_back(n);
  }
  // 3. Connectors: port connectors with their originals, internal ones.
  std::vector<BlockNum> internal;
  std::vector<PortLink> links;
  for (BlockNum k = FirstChild(PageStub(subpage, CONNECTOR_STUB)); k; k = NextSibling(k)) {
    if (!IsKind(k, KIND_CONNECTOR)) continue;
    if (const BlockNum original = GetBlockField(k, SEL_CROSS_LINK)) {
      if (GetBlockField(k, SEL_FLAGS) & FLAG_CROSS_LINK) {
        ShowAlert(94);
        return false;
      }
      links.push_back({k, original});
      continue;
    }
    if (IsPortNode(GetBlockField(k, SEL_SOURCE)) || IsPortNode(GetBlockField(k, SEL_DEST)))
      continue;
    internal.push_back(k);
  }
  if (GetBlockField(subpage, SEL_PAGE_ATTACH_COUNT) != 0) {
    ShowAlert(95);
    return false;
  }
  RepaintPageWindow(page);
  // 5. The coarse connectors go.
  std::vector<BlockNum> coarse;
  for (BlockNum k = FirstChild(PageStub(page, CONNECTOR_STUB)); k; k = NextSibling(k))
    if (IsKind(k, KIND_CONNECTOR) && GetBlockField(k, SEL_COARSE_SUBPAGE) == subpage)
      coarse.push_back(k);
  // Port nodes elsewhere made for them forget them; a link made for one drawn to a
  // port node goes with it.
  ReleaseRefined(coarse, {}, subpage, page);
  for (BlockNum k : coarse) {
    DropCrossLink(k);
    EraseObject(k);
    RemoveFromHistory(ParentOf(k), k);
  }
  UnlinkChildren(PageStub(page, CONNECTOR_STUB), coarse.data(),
                 static_cast<int32_t>(coarse.size()));
  for (BlockNum k : coarse)
    if (!DestroyBlock(k)) {
      ShowAlert(99);
      ShowAlert(96);
      return false;
    }
  // 6. The detail back, by the inverse of the way it went.
  const int32_t options = pageDefaults.subpageOptions;
  HierarchyTransform t = SubpageTransform(node, subpage, options & SUBOPT_SCALE_DISTANCES);
  MoveDetail(nodes, internal, page, t, true);
  ForwardDeeperPorts(subpage, nodes);
  // 8. The originals shown again.
  std::unordered_map<BlockNum, BlockNum> shownFor;
  std::vector<BlockNum> gone, toPorts;
  for (const PortLink& link : links) {
    const Shown shown = ShowOriginal(link, page);
    if (shown == Shown::kShown) shownFor[link.port] = link.original;
    if (shown == Shown::kRemoved) gone.push_back(link.original);
    const BlockNum o = link.original;
    if (shown == Shown::kShown && GetBlockField(o, SEL_CROSS_LINK) == 0 &&
        (IsPortNode(GetBlockField(o, SEL_SOURCE)) || IsPortNode(GetBlockField(o, SEL_DEST))))
      toPorts.push_back(o);
  }
  // 10. What goes with the subpage is named no more from elsewhere.
  for (int16_t stub : {NODE_STUB, CONNECTOR_STUB})
    for (BlockNum b = FirstChild(PageStub(subpage, stub)); b; b = NextSibling(b))
      gone.push_back(b);
  ReleaseRefined(gone, shownFor, subpage, page);
  RemoveSubpage(subpage, node);
  // An original shown again on a subpage with an end on its port node is tied to the
  // page above as one drawn there is, so that the next Refine shows it there too
  // rather than leaving it behind. Made last: no new block may take a number still
  // looked for above.
  for (BlockNum o : toPorts)
    MakeCrossLink(o);
  EraseObject(node);
  DiagramChanged = true;
  return true;
}

void DetachPage(BlockNum node) {
  if (!IsKind(node, KIND_NODE)) return;
  const BlockNum p = GetBlockField(node, SEL_SUBPAGE);
  if (p == 0) {
    ShowAlert(205);
    return;
  }
  const bool isPage = IsPage(p);
  if (!isPage) ShowAlert(79);
  // A page is changed only when the node's claim on it holds: an attachment, or a
  // subpage that names this node as its coarse node. Otherwise (a damaged file) the
  // page, its port nodes and the hidden connectors into it belong to another node.
  const bool attachment = GetBlockField(node, SEL_ATTACHMENT) == 1;
  const bool owned = isPage && (attachment || GetBlockField(p, SEL_COARSE_NODE) == node);
  const BlockNum page = PageOf(node);
  std::vector<BlockNum> remove;
  for (BlockNum k = FirstChild(PageStub(page, CONNECTOR_STUB)); k; k = NextSibling(k)) {
    if (!IsKind(k, KIND_CONNECTOR)) continue;
    const BlockNum source = GetBlockField(k, SEL_SOURCE), dest = GetBlockField(k, SEL_DEST);
    if (source != node && dest != node) {
      // A hidden cross connector whose inner end lies on p.
      if (owned && (PageOf(source) == p || PageOf(dest) == p)) remove.push_back(k);
      continue;
    }
    if (isPage && !owned) continue;  // another node's coarse connector or original
    if (GetBlockField(k, SEL_COARSE_SUBPAGE) == p ||
        (isPage && (PageOf(source) == p || PageOf(dest) == p)))
      remove.push_back(k);
  }
  for (BlockNum k : remove)
    RemoveConnector(k);
  SetBlockField(node, SEL_SUBPAGE, 0);
  EraseObject(node);
  if (!owned) return;
  if (!attachment) {
    DiscardUndo();
    SetBlockField(p, SEL_COARSE_NODE, 0);
    std::vector<BlockNum> ports;
    for (BlockNum n = FirstChild(PageStub(p, NODE_STUB)); n; n = NextSibling(n))
      if (IsPortNode(n)) ports.push_back(n);
    for (BlockNum n : ports) {
      std::vector<BlockNum> attached;
      for (BlockNum k = FirstChild(PageStub(p, CONNECTOR_STUB)); k; k = NextSibling(k))
        if (GetBlockField(k, SEL_SOURCE) == n || GetBlockField(k, SEL_DEST) == n)
          attached.push_back(k);
      for (BlockNum k : attached)
        RemoveConnector(k);
      EraseObject(n);
      RemoveFromHistory(ParentOf(n), n);
      UnlinkBlock(n);
      DestroyBlock(n);
    }
  } else {
    SetBlockField(p, SEL_PAGE_ATTACH_COUNT,
                  std::max<int32_t>(0, GetBlockField(p, SEL_PAGE_ATTACH_COUNT) - 1));
  }
  SetBlockField(node, SEL_ATTACHMENT, 0);
  DiagramChanged = true;
}

void HierarchyCommand(int16_t command) {
  switch (command) {
    case CMD_COARSEN: {
      const int16_t previous = SetCursorShape(4);
      BlockNum subpage = 0;
      if (groupMode && GroupMemberCount() > 0) {
        std::vector<BlockNum> members(GroupMembers(), GroupMembers() + GroupMemberCount());
        subpage = Coarsen(currentPage, members.data(), static_cast<int16_t>(members.size()), 0);
        if (subpage) ClearGroup();
      } else {
        subpage = Coarsen(currentPage, nullptr, 0, currentObject);
      }
      SetCursorShape(previous);
      if (subpage) SetCurrentObject(GetBlockField(subpage, SEL_COARSE_NODE), 0x0002);
      break;
    }
    case CMD_REFINE: {
      // The pending undo goes whatever Refine does; it goes first, so that what Cut or
      // Clear still holds is let go while the blocks it names are still there, not
      // after Refine has destroyed them and made others that may take their numbers.
      DiscardUndo();
      const int16_t previous = SetCursorShape(4);
      Refine(currentPage, currentObject);
      SetCursorShape(previous);
      break;
    }
    case CMD_DETACH:
      DetachPage(currentObject);
      DiscardUndo();
      break;
    case CMD_ATTACH:
      AttachNode(currentPage, currentObject);
      DiscardUndo();
      break;
    case CMD_SUBPAGE_OPTIONS:
      SubpageOptionsCommand();
      break;
    default:
      break;
  }
}
