// What still names the blocks a Refine destroys (its coarse connectors, the subpage
// with its port nodes and the connectors left on it) is cleared or made to name what
// takes their place, so that no number in the diagram names a freed block, or later
// another object that gets the number.
#include <unordered_map>
#include <unordered_set>

#include "objects/connectors.h"
#include "pages/hierarchy.h"
#include "pages/pages_internal.h"

namespace {

bool IsPortNode(BlockNum b) {
  return IsKind(b, KIND_NODE) && GetBlockField(b, SEL_PORT_OF) != 0;
}

bool IsHidden(BlockNum k) {
  return (GetBlockField(k, SEL_FLAGS) & FLAG_CROSS_LINK) != 0;
}

// A hidden connector of the subpage between one of its port nodes and an object on a
// page further down (the original of a port connector there, or the link made for a
// connector drawn there to a port node) goes up to the parent page with its port
// end on what the port node stands for: the connector below keeps its link.
bool CarryUp(BlockNum hidden, BlockNum subpage, BlockNum page) {
  if (!IsKind(hidden, KIND_CONNECTOR) || !IsHidden(hidden)) return false;
  const BlockNum source = GetBlockField(hidden, SEL_SOURCE), dest = GetBlockField(hidden, SEL_DEST);
  const bool fromPort = IsPortNode(source) && PageOf(source) == subpage;
  const bool toPort = IsPortNode(dest) && PageOf(dest) == subpage;
  if (fromPort == toPort) return false;
  const BlockNum stood = GetBlockField(fromPort ? source : dest, SEL_PORT_OF);
  const BlockNum other = fromPort ? dest : source;
  if (!IsKind(stood, KIND_NODE) || PageOf(stood) != page || PageOf(other) == subpage) return false;
  SetBlockField(hidden, fromPort ? SEL_SOURCE : SEL_DEST, stood);
  SetBlockField(hidden, fromPort ? SEL_SOURCE_END : SEL_DEST_END, stood);
  UnlinkBlock(hidden);
  InsertBlock(hidden, PageStub(page, CONNECTOR_STUB), POS_LAST);
  RouteConnectorAgain(hidden);
  return true;
}

}  // namespace

void ReleaseRefined(const std::vector<BlockNum>& gone,
                    const std::unordered_map<BlockNum, BlockNum>& shownFor, BlockNum subpage,
                    BlockNum page) {
  std::unordered_set<BlockNum> isGone(gone.begin(), gone.end());
  std::unordered_set<BlockNum> carried;
  for (BlockNum p = FirstChild(RootStub(PAGE_LIST)); p; p = NextSibling(p)) {
    if (p == subpage || !IsPage(p)) continue;
    for (BlockNum k = FirstChild(PageStub(p, CONNECTOR_STUB)); k; k = NextSibling(k)) {
      if (!IsKind(k, KIND_CONNECTOR)) continue;
      const BlockNum link = GetBlockField(k, SEL_CROSS_LINK);
      if (!link || !isGone.count(link) || carried.count(link)) continue;
      if (CarryUp(link, subpage, page))
        carried.insert(link);
      else
        SetBlockField(k, SEL_CROSS_LINK, 0);
    }
    for (BlockNum n = FirstChild(PageStub(p, NODE_STUB)); n; n = NextSibling(n)) {
      if (!IsPortNode(n)) continue;
      // Standing for a port node that goes: for what that one stood for.
      const BlockNum of = GetBlockField(n, SEL_PORT_OF);
      if (isGone.count(of) && IsPortNode(of))
        SetBlockField(n, SEL_PORT_OF, GetBlockField(of, SEL_PORT_OF));
      // Made for a connector that goes: for the original shown in its place, if any.
      const BlockNum slot = GetBlockField(n, SEL_ATTACHMENT);
      if (!isGone.count(slot)) continue;
      auto shown = shownFor.find(slot);
      SetBlockField(n, SEL_ATTACHMENT, shown != shownFor.end() ? shown->second : 0);
    }
  }
}
