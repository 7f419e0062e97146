// The link between a node and the page it refines or attaches, cut and put back as
// one (the clipboard's Cut and its Undo), and a cut subpage let go for good.
#include <algorithm>
#include <vector>

#include "edit/edit.h"
#include "files/settings_records.h"
#include "objects/connectors.h"
#include "objects/nodes.h"
#include "pages/pages_internal.h"

namespace {

bool IsAttachment(BlockNum node) {
  return (GetBlockField(node, SEL_ATTACHMENT) & 1) != 0;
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
