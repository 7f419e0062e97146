// Deleting a node or a connector with what depends on it, asking first unless told
// not to.
#include <algorithm>
#include <vector>

#include "edit/edit.h"
#include "editor/state.h"
#include "editor/status.h"
#include "objects/connectors.h"
#include "objects/nodes.h"
#include "objects/region_hierarchy.h"
#include "pages/pages.h"
#include "render/render.h"
#include "text/text.h"

namespace {

constexpr int16_t kDeleteNodeQuestion = 171;
constexpr int16_t kDeleteConnectorQuestion = 172;
constexpr int16_t kCannotRemoveNode = 111;
constexpr int16_t kCannotRemoveConnector = 112;
constexpr int16_t kDeleteRegionQuestion = 173;
// More levels than there are block numbers: the walk up from a region however deep
// reaches the object, and a damaged tree cannot keep it going for ever.
constexpr int kTreeDepthLimit = 40000;
constexpr int16_t kCannotRemoveRegion = 115;
constexpr int16_t kPortConnector = SEL_ATTACHMENT;  // a port node's slot 21

bool IsKindOf(BlockNum block, int32_t kind) {
  return block != 0 && IsValidBlock(block) && GetBlockField(block, SEL_KIND) == kind;
}

// Marks the object (it is not drawn meanwhile) and asks; No puts it back.
bool ConfirmDelete(BlockNum object, int16_t question) {
  SetBlockFlag(object, FLAG_MARKED, 1);
  EraseObject(object);
  if (AskConfirm(MessageText(question))) return true;
  SetBlockFlag(object, FLAG_MARKED, 0);
  EraseObject(object);
  return false;
}

// The object is going: when the current object is it or lies below it (one of its
// regions), there is no current object and no text being edited any more.
void ForgetObject(BlockNum object) {
  BlockNum b = currentObject;
  for (int depth = 0; b != 0 && b != object && depth < kTreeDepthLimit; ++depth)
    b = ParentOf(b);
  if (b != object || object == 0) return;
  if (textEditing) {
    DeactivateTextRecord(textEditing);
    SetTextEditing(0);
  }
  SetCurrentObject(0, -1);
}

// A hidden cross-page connector where one lives: a connector with the cross-link
// flag in a page's connector list. Numbers stored in objects come from files too,
// so nothing else (a node, a page, a list, what the clipboard holds) is taken for
// one.
bool IsHiddenLink(BlockNum block) {
  if (!IsKindOf(block, KIND_CONNECTOR) || !(GetBlockField(block, SEL_FLAGS) & FLAG_CROSS_LINK))
    return false;
  const BlockNum page = PageOf(block);
  return IsKindOf(page, KIND_PAGE) && ParentOf(block) == PageStub(page, CONNECTOR_STUB);
}

void AddOnce(std::vector<BlockNum>* list, BlockNum b) {
  if (std::find(list->begin(), list->end(), b) == list->end()) list->push_back(b);
}

// The hidden connectors of the hierarchy in the connector list `list` that have an
// end on `node`.
void HiddenLinksOf(BlockNum node, BlockNum list, std::vector<BlockNum>* links) {
  for (BlockNum c = FirstChild(list); c; c = NextSibling(c))
    if (IsHiddenLink(c) &&
        (GetBlockField(c, SEL_SOURCE) == node || GetBlockField(c, SEL_DEST) == node))
      AddOnce(links, c);
}

}  // namespace

std::vector<BlockNum> PortNodesFor(BlockNum connector) {
  std::vector<BlockNum> ports;
  if (!IsKindOf(connector, KIND_CONNECTOR)) return ports;
  const BlockNum owners[2] = {GetBlockField(connector, SEL_SOURCE),
                              GetBlockField(connector, SEL_DEST)};
  const BlockNum ends[2] = {GetBlockField(connector, SEL_SOURCE_END),
                            GetBlockField(connector, SEL_DEST_END)};
  const BlockNum coarseSubpage = GetBlockField(connector, SEL_COARSE_SUBPAGE);
  for (int i = 0; i < 2; ++i) {
    // Only a page that names the node back: a damaged link deletes nothing there.
    const BlockNum subpage = CoarseSubpage(owners[i]);
    if (!subpage || GetBlockField(subpage, SEL_COARSE_NODE) != owners[i] ||
        owners[i] == owners[1 - i])
      continue;
    // A coarse connector ties the port nodes coarsening made for the other end to
    // the coarse level; other connectors to a coarse node left one port node each.
    const bool coarse = coarseSubpage == subpage;
    for (BlockNum n = FirstChild(PageStub(subpage, NODE_STUB)); n; n = NextSibling(n)) {
      if (!IsKindOf(n, KIND_NODE)) continue;
      const BlockNum standsFor = GetBlockField(n, SEL_PORT_OF);
      if (standsFor == 0 || (standsFor != owners[1 - i] && standsFor != ends[1 - i])) continue;
      const BlockNum slot = GetBlockField(n, kPortConnector);
      if (slot == connector || (coarse && slot == 0)) AddOnce(&ports, n);
    }
  }
  return ports;
}

namespace {

// Deleting one object deletes others (the connectors on its regions, the port nodes
// made for it, their connectors, ...), each before the rest of what took it. The
// steps wait on an explicit stack, in the order nested calls would take them, so
// that a long chain of such objects in a damaged file cannot exhaust the stack.
enum class Step {
  kConnector,    // DeleteConnector
  kNode,         // DeleteNode
  kHiddenLinks,  // DeleteHiddenLinksTo on the node's page
  kHiddenLink,   // one of those, deleted when it still is one
  kNodeEnd,      // the node itself, once its connectors and links have gone
};

struct Task {
  Step step;
  BlockNum block;
  int16_t flags;
};

using Tasks = std::vector<Task>;

// The connector itself; `then` receives the deletions that follow from it. 0 when it
// is not deleted.
int16_t RemoveConnector(BlockNum connector, int16_t flags, Tasks* then) {
  if (!IsKindOf(connector, KIND_CONNECTOR)) return 0;
  if (!(flags & DELETE_NO_ASK) && !ConfirmDelete(connector, kDeleteConnectorQuestion)) return 0;
  const BlockNum link = GetBlockField(connector, SEL_CROSS_LINK);
  const bool hasLink = link != connector && IsHiddenLink(link);
  const std::vector<BlockNum> ports = PortNodesFor(connector);
  // Connectors ending on its regions go with them.
  std::vector<BlockNum> onRegions;
  if (FirstChild(connector)) onRegions = AttachedConnectors(PageOf(connector), connector);
  const BlockNum list = ParentOf(connector);
  EraseObject(connector);
  ForgetObject(connector);
  if (!DestroyBlock(connector)) {
    if (!(flags & DELETE_NO_ASK)) ShowAlert(kCannotRemoveConnector);
    return 0;
  }
  RemoveFromHistory(list, connector);
  // Nothing has been made since the connector went, so a number still naming a
  // hidden link names the same one.
  if (hasLink && IsHiddenLink(link)) {
    RemoveFromHistory(ParentOf(link), link);
    DestroyBlock(link);
  }
  for (BlockNum port : ports)
    then->push_back({Step::kNode, port, DELETE_NO_ASK | DELETE_FOR_HIERARCHY});
  for (BlockNum c : onRegions)
    then->push_back({Step::kConnector, c, DELETE_NO_ASK});
  return 1;
}

enum class NodeStart { kRefused, kGone, kGoOn };

// The node up to its connectors: `then` receives their deletions, its hidden links'
// and the node's own last.
NodeStart StartNode(BlockNum node, int16_t flags, Tasks* then) {
  if (!IsKindOf(node, KIND_NODE)) return NodeStart::kRefused;
  if (!(flags & DELETE_NO_ASK) && !ConfirmDelete(node, kDeleteNodeQuestion))
    return NodeStart::kRefused;
  // A coarse or attached node lets go of its page first; the page stays. A claim on
  // a page that does not name the node back (a damaged file) is only forgotten:
  // detaching would take the port nodes and links of another node's subpage.
  const BlockNum subpage = GetBlockField(node, SEL_SUBPAGE);
  if (IsKindOf(subpage, KIND_PAGE) && ((GetBlockField(node, SEL_ATTACHMENT) & 1) ||
                                       GetBlockField(subpage, SEL_COARSE_NODE) == node))
    DetachPage(node);
  else
    SetBlockField(node, SEL_SUBPAGE, 0);
  if (!(flags & DELETE_FOR_HIERARCHY) && GetBlockField(node, SEL_PORT_OF) != 0) {
    DeletePortLink(node, PageOf(node));
    // The link's own port nodes may have included this one.
    if (!IsKindOf(node, KIND_NODE)) return NodeStart::kGone;
  }

  std::vector<BlockNum> connectors;
  const bool held = IsHeldForUndo(node);
  if (!held) connectors = AttachedConnectors(PageOf(node), node);
  RemoveFromHistory(ParentOf(node), node);
  for (BlockNum c : connectors)
    then->push_back({Step::kConnector, c, DELETE_NO_ASK});
  if (!held) then->push_back({Step::kHiddenLinks, node, 0});
  then->push_back({Step::kNodeEnd, node, flags});
  return NodeStart::kGoOn;
}

int16_t EndNode(BlockNum node, int16_t flags) {
  EraseObject(node);
  ForgetObject(node);
  // The group's marks are taken off while the node is still there to draw them.
  if (IsGroupMember(node)) RemoveFromGroup(node);
  const int16_t done = DestroyBlock(node);
  if (!done && !(flags & DELETE_NO_ASK)) ShowAlert(kCannotRemoveNode);
  return done;
}

// The hidden links to delete for a node, each as the connector it is when its turn
// comes.
void HiddenLinkTasks(BlockNum node, BlockNum page, Tasks* then) {
  if (!IsKindOf(page, KIND_PAGE)) return;
  // On its own page: the originals of its crossing connectors; when the page is
  // attached to nodes elsewhere, also the cross connectors attaching carried over to
  // their pages.
  std::vector<BlockNum> links;
  HiddenLinksOf(node, PageStub(page, CONNECTOR_STUB), &links);
  if (GetBlockField(page, SEL_PAGE_ATTACH_COUNT) != 0)
    for (BlockNum p = FirstChild(RootStub(PAGE_LIST)); p; p = NextSibling(p))
      if (p != page && IsKindOf(p, KIND_PAGE))
        HiddenLinksOf(node, PageStub(p, CONNECTOR_STUB), &links);
  // Deleting one may take another (a port node's connectors) already: a link is
  // looked at again when its turn comes.
  for (BlockNum c : links)
    then->push_back({Step::kHiddenLink, c, 0});
}

// Runs the steps, each with the steps it gives before the ones after it; the result
// of the last node step (the node a DeleteNode began with).
int16_t RunTasks(const Tasks& first) {
  Tasks pending(first.rbegin(), first.rend());
  Tasks then;
  int16_t lastNode = 0;
  while (!pending.empty()) {
    const Task t = pending.back();
    pending.pop_back();
    then.clear();
    switch (t.step) {
      case Step::kConnector:
        RemoveConnector(t.block, t.flags, &then);
        break;
      case Step::kNode:
        StartNode(t.block, t.flags, &then);
        break;
      case Step::kHiddenLinks:
        HiddenLinkTasks(t.block, PageOf(t.block), &then);
        break;
      case Step::kHiddenLink:
        if (IsHiddenLink(t.block))
          then.push_back({Step::kConnector, t.block, DELETE_NO_ASK | DELETE_FOR_HIERARCHY});
        break;
      case Step::kNodeEnd:
        lastNode = EndNode(t.block, t.flags);
        break;
    }
    pending.insert(pending.end(), then.rbegin(), then.rend());
  }
  return lastNode;
}

}  // namespace

int16_t DeleteConnector(BlockNum connector, int16_t flags) {
  Tasks then;
  if (!RemoveConnector(connector, flags, &then)) return 0;
  RunTasks(then);
  return 1;
}

void DeleteHiddenLinksTo(BlockNum node, BlockNum page) {
  Tasks then;
  HiddenLinkTasks(node, page, &then);
  RunTasks(then);
}

void DeletePortLink(BlockNum node, BlockNum page) {
  const BlockNum represented = GetBlockField(node, SEL_PORT_OF);
  if (!IsKindOf(node, KIND_NODE) || represented == 0) return;
  // Its slot 21 connector, or the coarse connector between the represented object and
  // the coarse node whose subpage holds the port node. Either must have an end on the
  // represented object: a slot from a file may name any connector.
  auto joins = [represented](BlockNum c) {
    return GetBlockField(c, SEL_SOURCE) == represented ||
           GetBlockField(c, SEL_DEST) == represented ||
           GetBlockField(c, SEL_SOURCE_END) == represented ||
           GetBlockField(c, SEL_DEST_END) == represented;
  };
  BlockNum link = GetBlockField(node, kPortConnector);
  if (!IsKindOf(link, KIND_CONNECTOR) || IsHeldForUndo(link) || !joins(link)) {
    link = 0;
    const BlockNum above = IsKindOf(represented, KIND_NODE) || IsKindOf(represented, KIND_REGION)
                               ? PageOf(represented)
                               : 0;
    for (BlockNum c = FirstChild(PageStub(above, CONNECTOR_STUB));
         c && !link && IsKindOf(page, KIND_PAGE); c = NextSibling(c))
      if (IsKindOf(c, KIND_CONNECTOR) && GetBlockField(c, SEL_COARSE_SUBPAGE) == page && joins(c))
        link = c;
  }
  // The node stands for nothing any more, so that the link's own port nodes are the
  // others.
  SetBlockField(node, SEL_PORT_OF, 0);
  SetBlockField(node, kPortConnector, 0);
  if (link) DeleteConnector(link, DELETE_NO_ASK | DELETE_FOR_HIERARCHY);
}

int16_t DeleteNode(BlockNum node, int16_t flags) {
  Tasks then;
  switch (StartNode(node, flags, &then)) {
    case NodeStart::kRefused:
      return 0;
    case NodeStart::kGone:
      return 1;
    case NodeStart::kGoOn:
      break;
  }
  return RunTasks(then);
}

int16_t DeleteRegion(BlockNum region, int16_t flags) {
  if (!IsKindOf(region, KIND_REGION)) return 0;
  std::vector<BlockNum> connectors;
  if (!IsHeldForUndo(region)) connectors = AttachedConnectors(PageOf(region), region);
  if (!(flags & DELETE_NO_ASK) && !ConfirmDelete(region, kDeleteRegionQuestion)) return 0;
  const BlockNum list = ParentOf(region);
  EraseObject(region);
  ForgetObject(region);
  if (!DestroyBlock(region)) {
    if (!(flags & DELETE_NO_ASK)) ShowAlert(kCannotRemoveRegion);
    return 0;
  }
  RemoveFromHistory(list, region);
  for (BlockNum c : connectors)
    DeleteConnector(c, DELETE_NO_ASK);
  return 1;
}

int16_t DeleteObjects(const BlockNum* objects, int16_t count, int16_t flags) {
  if (!objects || count <= 0) return 0;
  // Deleting one object may take others of the list with it (a node's connectors
  // and regions): each is looked at again when its turn comes. Nothing is made on
  // the way, so a number freed meanwhile is not given to another block.
  const std::vector<BlockNum> list(objects, objects + count);
  // The members leave the group at once rather than one by one.
  GroupSubtract(list.data(), count);
  int16_t deleted = 0;
  for (BlockNum b : list) {
    if (!IsValidBlock(b)) continue;
    switch (GetBlockField(b, SEL_KIND)) {
      case KIND_NODE:
        deleted = static_cast<int16_t>(deleted | DeleteNode(b, flags));
        break;
      case KIND_CONNECTOR:
        deleted = static_cast<int16_t>(deleted | DeleteConnector(b, flags));
        break;
      case KIND_REGION:
        deleted = static_cast<int16_t>(deleted | DeleteRegion(b, flags));
        break;
      default:
        break;
    }
  }
  return deleted != 0;
}
