// Delete Page: the question, the hierarchy links that name the page or its nodes,
// its window, and the page itself.
#include <algorithm>
#include <vector>

#include "editor/events.h"
#include "editor/state.h"
#include "editor/status.h"
#include "editor/windows.h"
#include "objects/connectors.h"
#include "objects/objects.h"
#include "pages/pages_internal.h"
#include "render/render.h"

namespace {

constexpr int16_t kCrossLink = SEL_CROSS_LINK;  // a connector's hidden cross-page connector

std::vector<BlockNum> Children(BlockNum parent) {
  std::vector<BlockNum> children;
  for (BlockNum c = FirstChild(parent);
       c != 0 && children.size() < static_cast<size_t>(BLOCK_LIMIT); c = NextSibling(c))
    children.push_back(c);
  return children;
}

std::vector<BlockNum> NodesOf(BlockNum page) {
  std::vector<BlockNum> nodes;
  for (BlockNum n : Children(PageStub(page, NODE_STUB)))
    if (IsKind(n, KIND_NODE)) nodes.push_back(n);
  return nodes;
}

// A port node of the page stands for nothing any more.
void ClearPortMarks(BlockNum page) {
  for (BlockNum n : NodesOf(page)) {
    if (GetBlockField(n, SEL_PORT_OF) == 0) continue;
    SetBlockField(n, SEL_PORT_OF, 0);
    SetBlockField(n, SEL_ATTACHMENT, 0);
  }
}

// The node no longer refines or attaches the page: it is a plain node again.
void DetachNode(BlockNum node, BlockNum page) {
  if (!IsKind(node, KIND_NODE) || GetBlockField(node, SEL_SUBPAGE) != page) return;
  SetBlockField(node, SEL_SUBPAGE, 0);
  SetBlockField(node, SEL_ATTACHMENT, 0);
}

// A hidden cross-page connector in its place: a connector carrying the cross-link
// flag in a page's connector list. Numbers stored in connectors come from files
// too, so anything else (a node, a page, a list) is never taken for one.
bool IsHiddenCrossLink(BlockNum block) {
  if (!IsKind(block, KIND_CONNECTOR) || !TestBlockFlag(block, FLAG_CROSS_LINK)) return false;
  BlockNum page = PageOf(block);
  return IsPage(page) && ParentOf(block) == PageStub(page, CONNECTOR_STUB);
}

// The cross links made for the page's connectors lie on other pages, where they
// would go on naming the page's destroyed nodes: they go with the page.
void DeleteCrossLinks(BlockNum page) {
  std::vector<BlockNum> links;
  for (BlockNum c : Children(PageStub(page, CONNECTOR_STUB))) {
    if (!IsKind(c, KIND_CONNECTOR)) continue;
    BlockNum link = GetBlockField(c, kCrossLink);
    if (link == c || !IsHiddenCrossLink(link) || PageOf(link) == page) continue;
    if (std::find(links.begin(), links.end(), link) == links.end()) links.push_back(link);
  }
  for (BlockNum link : links)
    DestroyBlock(link);
}

// Connectors of the coarse node's page that lead into the deleted subpage.
void ForgetCoarseSubpage(BlockNum coarsePage, BlockNum page) {
  if (!IsPage(coarsePage) || coarsePage == page) return;
  for (BlockNum c : Children(PageStub(coarsePage, CONNECTOR_STUB)))
    if (IsKind(c, KIND_CONNECTOR) && GetBlockField(c, SEL_COARSE_SUBPAGE) == page)
      SetBlockField(c, SEL_COARSE_SUBPAGE, 0);
}

}  // namespace

void DeletePage(BlockNum page) {
  if (!IsPage(page)) return;
  BlockNum coarse = GetBlockField(page, SEL_COARSE_NODE);
  int32_t attachCount = GetBlockField(page, SEL_PAGE_ATTACH_COUNT);

  // Subpages of the page's coarse nodes survive it; attaching nodes only ask.
  std::vector<BlockNum> subpages;
  bool attaches = false;
  for (BlockNum n : NodesOf(page)) {
    BlockNum sub = GetBlockField(n, SEL_SUBPAGE);
    if (sub == 0) continue;
    if (GetBlockField(n, SEL_ATTACHMENT) != 0) {
      attaches = true;
    } else if (IsListedPage(sub) && sub != page && GetBlockField(sub, SEL_COARSE_NODE) == n) {
      subpages.push_back(sub);
    }
  }
  int16_t question = !subpages.empty() ? 228 : attaches ? 229 : 230;
  if (!AskConfirm(MessageText(question))) return;

  ClearPortMarks(page);
  if (IsKind(coarse, KIND_NODE) && PageOf(coarse) != page) {
    DetachNode(coarse, page);
    ForgetCoarseSubpage(PageOf(coarse), page);
  }
  if (attachCount != 0) {
    for (BlockNum other : Children(RootStub(PAGE_LIST))) {
      if (other == page || !IsPage(other)) continue;
      for (BlockNum n : NodesOf(other))
        DetachNode(n, page);
    }
  }
  for (BlockNum sub : subpages) {
    ClearPortMarks(sub);
    for (BlockNum c : Children(PageStub(sub, CONNECTOR_STUB)))
      if (IsKind(c, KIND_CONNECTOR)) SetBlockField(c, kCrossLink, 0);
    // Its coarse node goes with the page, so the subpage becomes a top-level page.
    SetBlockField(sub, SEL_COARSE_NODE, 0);
  }

  DeleteCrossLinks(page);

  const bool wasInFront = PageWindowOf(page) && PageWindowOf(page) == TopWindow();
  if (PageWindowOf(page))
    ReleasePageWindowSlot(static_cast<int16_t>(GetBlockField(page, SEL_PAGE_WINDOW) - 1));
  bool wasCurrent = page == currentPage;
  if (PageOf(currentObject) == page) SetCurrentObject(0, -1);
  DestroyBlock(page);
  DiscardUndo();
  DiagramChanged = true;
  if (wasCurrent) SetCurrentPage(0, 0);
  if (wasInFront) ActivateFrontWindow();
}
