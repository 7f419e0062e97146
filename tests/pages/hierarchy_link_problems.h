// Every block number the page hierarchy stores, checked against what it must name:
// the problems found, as text ("node 12: port of 40 (free)"), none for a sound
// diagram.
#pragma once

#include <string>
#include <vector>

#include "objects/connectors.h"
#include "pages/pages_internal.h"

namespace hierarchy_links {

// An object in place on a listed page, or held for undo (which may bring it back):
// not freed, not a list, not of another kind.
inline bool Placed(BlockNum b, int32_t kinds) {
  if (b <= BLOCK_ROOT || !IsValidBlock(b) || !(GetBlockField(b, SEL_KIND) & kinds)) return false;
  return IsListedPage(PageOf(b)) || IsHeldForUndo(b);
}

inline std::vector<std::string> Problems() {
  std::vector<std::string> out;
  auto say = [&](BlockNum b, const char* what, BlockNum target) {
    out.push_back(std::to_string(b) + ": " + what + " " + std::to_string(target));
  };
  for (BlockNum p = FirstChild(RootStub(PAGE_LIST)); p; p = NextSibling(p)) {
    const BlockNum coarse = GetBlockField(p, SEL_COARSE_NODE);
    if (coarse && (!Placed(coarse, KIND_NODE) || GetBlockField(coarse, SEL_SUBPAGE) != p))
      say(p, "coarse node", coarse);
    int32_t attached = 0;
    for (BlockNum q = FirstChild(RootStub(PAGE_LIST)); q; q = NextSibling(q))
      for (BlockNum n = FirstChild(PageStub(q, NODE_STUB)); n; n = NextSibling(n))
        if (GetBlockField(n, SEL_SUBPAGE) == p && (GetBlockField(n, SEL_ATTACHMENT) & 1))
          ++attached;
    if (attached != GetBlockField(p, SEL_PAGE_ATTACH_COUNT)) say(p, "attach count", attached);
    for (BlockNum n = FirstChild(PageStub(p, NODE_STUB)); n; n = NextSibling(n)) {
      const BlockNum sub = GetBlockField(n, SEL_SUBPAGE);
      const bool attachment = (GetBlockField(n, SEL_ATTACHMENT) & 1) != 0;
      if (sub && (!IsListedPage(sub) || (!attachment && GetBlockField(sub, SEL_COARSE_NODE) != n)))
        say(n, "subpage", sub);
      const BlockNum of = GetBlockField(n, SEL_PORT_OF);
      if (of && !Placed(of, KIND_NODE | KIND_REGION)) say(n, "port of", of);
      const BlockNum slot = GetBlockField(n, SEL_ATTACHMENT);
      if (of && slot && !Placed(slot, KIND_CONNECTOR)) say(n, "port connector", slot);
    }
    for (BlockNum c = FirstChild(PageStub(p, CONNECTOR_STUB)); c; c = NextSibling(c)) {
      for (int16_t end : {SEL_SOURCE, SEL_SOURCE_END, SEL_DEST, SEL_DEST_END})
        if (!Placed(GetBlockField(c, end), KIND_NODE | KIND_REGION))
          say(c, "end", GetBlockField(c, end));
      const BlockNum link = GetBlockField(c, SEL_CROSS_LINK);
      if (link && !Placed(link, KIND_CONNECTOR)) say(c, "cross link", link);
      const BlockNum sub = GetBlockField(c, SEL_COARSE_SUBPAGE);
      if (sub && !IsListedPage(sub)) say(c, "coarse subpage", sub);
    }
  }
  return out;
}

}  // namespace hierarchy_links
