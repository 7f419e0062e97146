// What a sound page hierarchy keeps, checked over every block number it stores:
// - a page's coarse node is a node in place whose subpage is that page, and the
//   page's attach count is the number of nodes attached to it;
// - a node's subpage is a listed page which, unless the node is attached, names the
//   node as its coarse node;
// - a port node stands for a node or region in place on its subpage's parent page,
//   and its connector, if any, is a connector in place;
// - each end and owner of a connector is a node or region in place, each owner is
//   the owner of its end as picked, a visible connector ends on its own page, its
//   cross link is a hidden connector in place on the parent page, and its coarse
//   subpage is a listed page.
// "In place" is on a listed page or held for undo, which may bring it back.
// Saved and opened again, the diagram must come back with every link as it was: the
// file's reader drops each link that names a missing block or one of the wrong kind,
// so a changed link is a dangling one.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "editor/status.h"
#include "files/files.h"
#include "objects/connectors.h"
#include "objects/objects.h"
#include "pages/pages_internal.h"

namespace hierarchy_links {

inline bool Is(BlockNum b, int32_t kind) {
  return b > BLOCK_ROOT && IsValidBlock(b) && GetBlockField(b, SEL_KIND) == kind;
}

// An object in place on a listed page, or held for undo: not freed, not a list, of
// one of `kinds`.
inline bool Placed(BlockNum b, int32_t kinds) {
  if (b <= BLOCK_ROOT || !IsValidBlock(b) || !(GetBlockField(b, SEL_KIND) & kinds)) return false;
  return IsListedPage(PageOf(b)) || IsHeldForUndo(b);
}

// Cut or Clear of a coarse node unlinks it from its subpage, which keeps its port
// nodes and cross links for Undo to link back while the node is held; only then
// may a page without a coarse node keep them.
inline bool MayBeLinkedBack() {
  return FirstChild(RootStub(DELETED_STUB)) != 0 || FirstChild(RootStub(CUT_COPY_STUB)) != 0;
}

inline bool IsHiddenLink(BlockNum connector) {
  return (GetBlockField(connector, SEL_FLAGS) & CROSS_LINK_FLAGS) == CROSS_LINK_FLAGS;
}

// Bit 0 of a node's attachment slot: the node is attached to its subpage. A port
// node keeps its connector in that slot instead.
inline bool IsAttached(BlockNum node) {
  return (GetBlockField(node, SEL_ATTACHMENT) & 1) != 0;
}

// Every node, region and connector of a page, regions at every depth.
inline std::vector<BlockNum> Objects(BlockNum page) {
  std::vector<BlockNum> found, pending;
  for (int16_t stub : {NODE_STUB, CONNECTOR_STUB})
    for (BlockNum b = FirstChild(PageStub(page, stub)); b; b = NextSibling(b))
      pending.push_back(b);
  while (!pending.empty() && found.size() < 100000) {
    const BlockNum b = pending.back();
    pending.pop_back();
    found.push_back(b);
    const BlockNum list = FirstChild(b);
    if (list && GetBlockField(list, SEL_KIND) == KIND_NONE)
      for (BlockNum r = FirstChild(list); r; r = NextSibling(r))
        pending.push_back(r);
  }
  return found;
}

inline std::vector<BlockNum> Pages() {
  std::vector<BlockNum> pages;
  for (BlockNum p = FirstChild(RootStub(PAGE_LIST)); p; p = NextSibling(p))
    pages.push_back(p);
  return pages;
}

// The links every block keeps, by block number.
inline std::map<BlockNum, std::vector<int32_t>> Links() {
  std::map<BlockNum, std::vector<int32_t>> links;
  for (BlockNum p : Pages()) {
    links[p] = {GetBlockField(p, SEL_COARSE_NODE)};
    for (BlockNum b : Objects(p)) {
      std::vector<int32_t>& l = links[b];
      l.push_back(GetBlockField(b, SEL_KIND));
      if (Is(b, KIND_CONNECTOR)) {
        for (int16_t s :
             std::initializer_list<int16_t>{SEL_COARSE_SUBPAGE, SEL_CROSS_LINK, SEL_SOURCE,
                                            SEL_SOURCE_END, SEL_DEST, SEL_DEST_END, SEL_FLAGS})
          l.push_back(GetBlockField(b, s));
      } else {
        l.push_back(GetBlockField(b, SEL_SUBPAGE));
        if (Is(b, KIND_NODE))
          for (int16_t s : std::initializer_list<int16_t>{SEL_PORT_OF, SEL_ATTACHMENT})
            l.push_back(GetBlockField(b, s));
      }
    }
  }
  return links;
}

// The problems of one block, as text ("12: port of 40: stands for no node or region").
class Report {
 public:
  void Say(BlockNum b, const char* link, BlockNum target, const char* what) {
    lines_.push_back(std::to_string(b) + ": " + link + " " + std::to_string(target) + ": " + what);
  }
  std::vector<std::string> Take() { return std::move(lines_); }

 private:
  std::vector<std::string> lines_;
};

inline void CheckPage(BlockNum p, const std::map<BlockNum, int32_t>& attached, Report* r) {
  const BlockNum coarse = GetBlockField(p, SEL_COARSE_NODE);
  if (coarse && !Placed(coarse, KIND_NODE))
    r->Say(p, "coarse node", coarse, "no node in place");
  else if (coarse && GetBlockField(coarse, SEL_SUBPAGE) != p)
    r->Say(p, "coarse node", coarse, "its subpage is another");
  const auto it = attached.find(p);
  const int32_t count = it == attached.end() ? 0 : it->second;
  if (count != GetBlockField(p, SEL_PAGE_ATTACH_COUNT))
    r->Say(p, "attach count", GetBlockField(p, SEL_PAGE_ATTACH_COUNT), "nodes attached differ");
}

inline void CheckNode(BlockNum n, BlockNum parent, bool anyParent, Report* r) {
  const BlockNum sub = GetBlockField(n, SEL_SUBPAGE);
  if (sub && !IsListedPage(sub))
    r->Say(n, "subpage", sub, "no listed page");
  else if (sub && !IsAttached(n) && GetBlockField(sub, SEL_COARSE_NODE) != n)
    r->Say(n, "subpage", sub, "its coarse node is another");
  const BlockNum of = GetBlockField(n, SEL_PORT_OF);
  if (!of) return;
  if (!Placed(of, KIND_NODE | KIND_REGION))
    r->Say(n, "port of", of, "no node or region in place");
  else if (!anyParent && !IsHeldForUndo(of) && PageOf(of) != parent)
    r->Say(n, "port of", of, "off the parent page");
  const BlockNum slot = GetBlockField(n, SEL_ATTACHMENT);
  if (slot && !Placed(slot, KIND_CONNECTOR)) r->Say(n, "port connector", slot, "no connector");
}

inline void CheckConnector(BlockNum c, BlockNum p, BlockNum parent, bool anyParent, Report* r) {
  for (auto [owner, end] : {std::pair{SEL_SOURCE, SEL_SOURCE_END}, {SEL_DEST, SEL_DEST_END}}) {
    const BlockNum o = GetBlockField(c, owner), e = GetBlockField(c, end);
    if (!Placed(o, KIND_NODE | KIND_REGION)) r->Say(c, "owner", o, "no node or region in place");
    if (!Placed(e, KIND_NODE | KIND_REGION)) r->Say(c, "end", e, "no node or region in place");
    if (o != OwnerOf(e)) r->Say(c, "owner", o, "not its end's owner");
    if (!IsHiddenLink(c) && PageOf(e) != p) r->Say(c, "end", e, "a visible connector's, off page");
  }
  if (const BlockNum link = GetBlockField(c, SEL_CROSS_LINK)) {
    if (!Placed(link, KIND_CONNECTOR) || !IsHiddenLink(link))
      r->Say(c, "cross link", link, "no hidden connector in place");
    else if (!anyParent && !IsHeldForUndo(link) && PageOf(link) != parent)
      r->Say(c, "cross link", link, "off the parent page");
  }
  const BlockNum sub = GetBlockField(c, SEL_COARSE_SUBPAGE);
  if (sub && !IsListedPage(sub)) r->Say(c, "coarse subpage", sub, "no listed page");
}

// What is wrong with the hierarchy as it stands, one line for each problem; none
// for a sound diagram.
inline std::vector<std::string> Problems() {
  std::map<BlockNum, int32_t> attached;  // by page, the nodes attached to it
  for (BlockNum p : Pages())
    for (BlockNum b : Objects(p))
      if (Is(b, KIND_NODE) && GetBlockField(b, SEL_SUBPAGE) && IsAttached(b))
        ++attached[GetBlockField(b, SEL_SUBPAGE)];
  Report r;
  for (BlockNum p : Pages()) {
    CheckPage(p, attached, &r);
    const BlockNum coarse = GetBlockField(p, SEL_COARSE_NODE);
    const BlockNum parent = Is(coarse, KIND_NODE) ? PageOf(coarse) : 0;
    const bool anyParent = coarse == 0 && MayBeLinkedBack();
    for (BlockNum b : Objects(p)) {
      if (Is(b, KIND_CONNECTOR))
        CheckConnector(b, p, parent, anyParent, &r);
      else if (Is(b, KIND_NODE))
        CheckNode(b, parent, anyParent, &r);
    }
  }
  return r.Take();
}

inline std::vector<std::string> Faults() {
  return Problems();
}

// No problem now, and none after the diagram is saved and opened again, with every
// link kept by the file's reader.
inline void ExpectSoundAfterSaveAndOpen(const char* path) {
  EXPECT_EQ(Problems(), std::vector<std::string>{});
  const auto before = Links();
  MakeCountedString(path, DiagramFile.name);
  ASSERT_EQ(SaveToFile(FILE_KIND_DIAGRAM, &DiagramFile, false), 1);
  ASSERT_EQ(LoadFromFile(path, LOAD_OPEN_DIAGRAM), FILE_OK);
  EXPECT_EQ(Links(), before);
  EXPECT_EQ(Problems(), std::vector<std::string>{});
}

}  // namespace hierarchy_links
