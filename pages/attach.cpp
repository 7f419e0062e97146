// Attach: a node gets an existing page as its detail, picked in the page structure
// window; with the attach grammar the user names, for each port node of that page,
// the object around the node that it stands for, and the page's port connectors are
// carried over as hidden cross connectors with coarse connectors to the node.
#include <algorithm>

#include "edit/edit.h"
#include "editor/state.h"
#include "editor/status.h"
#include "editor/windows.h"
#include "files/settings_records.h"
#include "objects/connectors.h"
#include "objects/nodes.h"
#include "pages/hierarchy.h"
#include "pages/pages_internal.h"
#include "platform/scoped_change.h"
#include "render/render.h"

namespace {

constexpr Coord kMarkerGrowth = 0x20000;  // 4 points
constexpr int16_t kMarkerWait = 120;      // ticks of 16 ms

// A byte copy of the block, without its subtree, as the last child of `parent`;
// its handles are still the source's until the caller copies them.
BlockNum CopyBlockInto(BlockNum source, BlockNum parent) {
  const BlockNum copy = NewBlock(parent, POS_LAST);
  if (!copy) return 0;
  StructureBlock image;
  ReadBlockSlots(source, SLOTS_ALL, image.slots);
  WriteBlockSlots(copy, SLOTS_ALL, image.slots);
  SetBlockField(copy, SEL_FIRST_CHILD, 0);
  SetBlockField(copy, SEL_PARENT, parent);
  SetBlockField(copy, SEL_NEXT_SIBLING, 0);
  return copy;
}

void DestroyNode(BlockNum node) {
  if (!IsKind(node, KIND_NODE)) return;
  EraseObject(node);
  RemoveFromHistory(ParentOf(node), node);
  UnlinkBlock(node);
  DestroyBlock(node);
}

// Shows the page's window, current as a drawing port, and repaints it.
void ShowAndUpdate(BlockNum page) {
  if (WindowRecord* record = ShowPage(page)) {
    SelectPort(&record->port);
    UpdateWindow(record->window);
  }
}

}  // namespace

BlockNum MakePortMarker(BlockNum port) {
  if (!IsKind(port, KIND_NODE)) return 0;
  const BlockNum marker = CopyBlockInto(port, ParentOf(port));
  if (!marker) return 0;
  if (!CopyNodeResources(port, marker)) {
    UnlinkBlock(marker);
    DestroyBlock(marker);
    return 0;
  }
  SetBlockField(marker, SEL_PORT_OF, 0);
  SetBlockField(marker, SEL_FILL_PATTERN, 1);
  SetObjectGeometry(marker, GetBlockField(port, SEL_CENTER_X), GetBlockField(port, SEL_CENTER_Y),
                    GetBlockField(port, SEL_WIDTH) + kMarkerGrowth,
                    GetBlockField(port, SEL_HEIGHT) + kMarkerGrowth, 1);
  return marker;
}

int16_t LinkAttachment(BlockNum node, BlockNum page, int16_t count, const BlockNum* named,
                       const BlockNum* ports) {
  const BlockNum home = PageOf(node);
  std::vector<Crossing> crossing;
  std::vector<BlockNum> connectors;
  for (BlockNum c = FirstChild(PageStub(page, CONNECTOR_STUB)); c; c = NextSibling(c))
    if (IsKind(c, KIND_CONNECTOR) && GetBlockField(c, SEL_CROSS_LINK)) connectors.push_back(c);
  for (BlockNum c : connectors) {
    const BlockNum source = GetBlockField(c, SEL_SOURCE), dest = GetBlockField(c, SEL_DEST);
    const bool portIsSource = IsKind(source, KIND_NODE) && GetBlockField(source, SEL_PORT_OF);
    const bool portIsDest =
        !portIsSource && IsKind(dest, KIND_NODE) && GetBlockField(dest, SEL_PORT_OF);
    if (!portIsSource && !portIsDest) continue;
    const BlockNum port = portIsSource ? source : dest;
    const BlockNum* at = std::find(ports, ports + count, port);
    if (at == ports + count) continue;
    const BlockNum m = named[at - ports];
    // A deep copy in the node's page, its port end on the named object.
    const BlockNum copy = CopyBlockInto(c, PageStub(home, CONNECTOR_STUB));
    if (!copy) continue;
    if (!CopyConnectorResources(c, copy)) {
      UnlinkBlock(copy);
      DestroyBlock(copy);
      continue;
    }
    SetBlockField(copy, portIsSource ? SEL_SOURCE : SEL_DEST, m);
    SetBlockField(copy, portIsSource ? SEL_SOURCE_END : SEL_DEST_END, m);
    SetBlockField(copy, SEL_CROSS_LINK, 0);
    SetBlockFlag(copy, CROSS_LINK_FLAGS, 1);
    Crossing x{copy, !portIsSource,
               GetBlockField(copy, portIsSource ? SEL_DEST_END : SEL_SOURCE_END), m, m};
    crossing.push_back(x);
  }
  std::vector<BlockNum> made;
  if (!crossing.empty()) MakeCoarseConnectors(home, node, page, crossing, &made);
  SetBlockField(node, SEL_SUBPAGE, page);
  SetBlockField(node, SEL_ATTACHMENT, 1);
  SetBlockField(page, SEL_PAGE_ATTACH_COUNT, GetBlockField(page, SEL_PAGE_ATTACH_COUNT) + 1);
  return 1;
}

int16_t AttachNode(BlockNum page, BlockNum node) {
  if (!IsKind(node, KIND_NODE)) return 0;
  if (GetBlockField(node, SEL_SUBPAGE) != 0) {
    ShowAlert(162);
    return 0;
  }
  const BlockNum attached = ChoosePage(1, 190);
  if (!attached) return 0;
  std::vector<BlockNum> ports, named;
  if (useAttachGrammar) {
    for (BlockNum n = FirstChild(PageStub(attached, NODE_STUB)); n; n = NextSibling(n))
      if (IsKind(n, KIND_NODE) && GetBlockField(n, SEL_PORT_OF)) ports.push_back(n);
  }
  const ScopedSetting port(CurrentPort(), SelectPort);
  for (BlockNum p : ports) {
    ShowStatusMessage(160);
    ShowAndUpdate(attached);
    const BlockNum marker = MakePortMarker(p);
    if (WindowRecord* record = PageWindowOf(attached)) UpdateWindow(record->window);
    WaitTicks(kMarkerWait);
    ShowAndUpdate(page);
    ShowStatusMessage(161);
    const BlockNum m = PickObject(KIND_NODE, page, 0);
    DestroyNode(marker);
    if (!m) {
      RestoreStatus();
      return 0;
    }
    named.push_back(m);
  }
  RestoreStatus();
  LinkAttachment(node, attached, static_cast<int16_t>(ports.size()), named.data(), ports.data());
  EraseObject(node);
  DiagramChanged = true;
  return 1;
}
