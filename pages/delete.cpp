// Delete Page: the question, the hierarchy links that name the page or its nodes,
// its window, and the page itself.
#include <algorithm>
#include <vector>

#include "edit/edit.h"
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

// A port node stands for nothing any more.
void ClearPortMarks(BlockNum node) {
  SetBlockField(node, SEL_PORT_OF, 0);
  SetBlockField(node, SEL_ATTACHMENT, 0);
}

void ClearPortMarksOn(BlockNum page) {
  for (BlockNum n : NodesOf(page))
    if (GetBlockField(n, SEL_PORT_OF) != 0) ClearPortMarks(n);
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
  for (BlockNum link : links) {
    RemoveFromHistory(ParentOf(link), link);
    DestroyBlock(link);
  }
}

// Whether a stored number names the page or something on it.
bool OnPage(BlockNum target, BlockNum page) {
  return target != 0 && IsValidBlock(target) && (target == page || PageOf(target) == page);
}

// What is left on other pages that names the page or its objects once the steps
// above are done (links a damaged diagram had, or that the steps do not reach):
// links are cleared, and connectors with an end there go, since their ends do.
void ForgetPageElsewhere(BlockNum page) {
  std::vector<BlockNum> endless;
  for (BlockNum other : Children(RootStub(PAGE_LIST))) {
    if (other == page || !IsPage(other)) continue;
    if (OnPage(GetBlockField(other, SEL_COARSE_NODE), page))
      SetBlockField(other, SEL_COARSE_NODE, 0);
    for (BlockNum n : NodesOf(other)) {
      if (GetBlockField(n, SEL_SUBPAGE) == page) SetBlockField(n, SEL_SUBPAGE, 0);
      if (OnPage(GetBlockField(n, SEL_PORT_OF), page)) ClearPortMarks(n);
      if (GetBlockField(n, SEL_PORT_OF) != 0 && OnPage(GetBlockField(n, SEL_ATTACHMENT), page))
        SetBlockField(n, SEL_ATTACHMENT, 0);
    }
    for (BlockNum c : Children(PageStub(other, CONNECTOR_STUB))) {
      if (!IsKind(c, KIND_CONNECTOR)) continue;
      if (GetBlockField(c, SEL_COARSE_SUBPAGE) == page) SetBlockField(c, SEL_COARSE_SUBPAGE, 0);
      if (OnPage(GetBlockField(c, kCrossLink), page)) SetBlockField(c, kCrossLink, 0);
      for (int16_t end : {SEL_SOURCE, SEL_SOURCE_END, SEL_DEST, SEL_DEST_END})
        if (OnPage(GetBlockField(c, end), page)) {
          endless.push_back(c);
          break;
        }
    }
  }
  for (BlockNum c : endless)
    if (IsKind(c, KIND_CONNECTOR)) DeleteConnector(c, DELETE_NO_ASK | DELETE_FOR_HIERARCHY);
}

}  // namespace

void DeletePage(BlockNum page) {
  if (!IsPage(page)) return;
  const BlockNum coarse = GetBlockField(page, SEL_COARSE_NODE);

  // Subpages of the page's coarse nodes survive it; attaching nodes only ask.
  std::vector<BlockNum> subpages;
  bool attaches = false;
  for (BlockNum n : NodesOf(page)) {
    BlockNum sub = GetBlockField(n, SEL_SUBPAGE);
    if (sub == 0) continue;
    if (GetBlockField(n, SEL_ATTACHMENT) & 1) {
      attaches = true;
    } else if (IsListedPage(sub) && sub != page && GetBlockField(sub, SEL_COARSE_NODE) == n) {
      subpages.push_back(sub);
    }
  }
  int16_t question = !subpages.empty() ? 228 : attaches ? 229 : 230;
  if (!AskConfirm(MessageText(question))) return;

  // What was taken for undo may name the page: it goes first, while the page is
  // whole.
  DiscardUndo();
  ClearPortMarksOn(page);
  // A subpage: its coarse node becomes a plain node again, without the connectors
  // that led into the page.
  if (IsKind(coarse, KIND_NODE) && PageOf(coarse) != page &&
      GetBlockField(coarse, SEL_SUBPAGE) == page)
    DetachPage(coarse);
  // The nodes elsewhere attached to the page are detached. The attach count is
  // only a hint (files carry it): every page is searched.
  for (BlockNum other : Children(RootStub(PAGE_LIST))) {
    if (other == page || !IsPage(other)) continue;
    for (BlockNum n : NodesOf(other))
      if (GetBlockField(n, SEL_SUBPAGE) == page) DetachPage(n);
  }
  for (BlockNum sub : subpages) {
    ClearPortMarksOn(sub);
    for (BlockNum c : Children(PageStub(sub, CONNECTOR_STUB)))
      if (IsKind(c, KIND_CONNECTOR)) SetBlockField(c, kCrossLink, 0);
  }
  // The page's coarse and attached nodes are deleted one by one: a coarse node
  // lets its subpage go as a top-level page, an attached node takes one off its
  // page's attach count. The other nodes go with the page.
  for (BlockNum n : NodesOf(page))
    if (IsKind(n, KIND_NODE) && GetBlockField(n, SEL_SUBPAGE) != 0) DeleteNode(n, DELETE_NO_ASK);
  DeleteCrossLinks(page);
  ForgetPageElsewhere(page);

  const bool wasInFront = PageWindowOf(page) && PageWindowOf(page) == TopWindow();
  if (PageWindowOf(page))
    ReleasePageWindowSlot(static_cast<int16_t>(GetBlockField(page, SEL_PAGE_WINDOW) - 1));
  bool wasCurrent = page == currentPage;
  if (PageOf(currentObject) == page) SetCurrentObject(0, -1);
  RemoveFromHistory(RootStub(PAGE_LIST), page);
  DestroyBlock(page);
  DiscardUndo();
  DiagramChanged = true;
  if (wasCurrent) SetCurrentPage(0, 0);
  if (wasInFront) ActivateFrontWindow();
}
