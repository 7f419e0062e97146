// What a sound page hierarchy keeps: every connector's owners are the owners of its
// ends as picked, every port node stands for a valid object on its subpage's parent
// page, every port connector's cross link is a hidden connector of that page, and a
// coarse node and its subpage name each other. Saved and opened again, the diagram
// must come back with every link as it was: the file's reader drops each link that
// names a missing block or one of the wrong kind, so a changed link is a dangling one.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "files/files.h"
#include "objects/objects.h"
#include "pages/pages_internal.h"

namespace hierarchy_links {

inline bool Is(BlockNum b, int32_t kind) {
  return b > BLOCK_ROOT && IsValidBlock(b) && GetBlockField(b, SEL_KIND) == kind;
}

// Every node, region and connector of every page, regions at every depth.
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

// What is wrong with the hierarchy as it stands, one line for each fault.
inline std::vector<std::string> Faults() {
  std::vector<std::string> faults;
  auto fault = [&](BlockNum b, const std::string& what) {
    faults.push_back(std::to_string(b) + ": " + what);
  };
  for (BlockNum p : Pages()) {
    const BlockNum coarse = GetBlockField(p, SEL_COARSE_NODE);
    const BlockNum parent = Is(coarse, KIND_NODE) ? PageOf(coarse) : 0;
    for (BlockNum b : Objects(p)) {
      if (Is(b, KIND_CONNECTOR)) {
        const bool hidden = (GetBlockField(b, SEL_FLAGS) & CROSS_LINK_FLAGS) == CROSS_LINK_FLAGS;
        for (auto [owner, end] :
             {std::pair{SEL_SOURCE, SEL_SOURCE_END}, {SEL_DEST, SEL_DEST_END}}) {
          const BlockNum e = GetBlockField(b, end);
          if (!Is(e, KIND_NODE) && !Is(e, KIND_REGION)) fault(b, "an end names no node or region");
          if (GetBlockField(b, owner) != OwnerOf(e)) fault(b, "an owner is not its end's owner");
          if (!hidden && PageOf(e) != p) fault(b, "a visible connector ends on another page");
        }
        if (const BlockNum link = GetBlockField(b, SEL_CROSS_LINK)) {
          if (!Is(link, KIND_CONNECTOR) ||
              (GetBlockField(link, SEL_FLAGS) & CROSS_LINK_FLAGS) != CROSS_LINK_FLAGS)
            fault(b, "the cross link is no hidden connector");
          else if (PageOf(link) != parent)
            fault(b, "the cross link is not on the parent page");
        }
      } else if (Is(b, KIND_NODE)) {
        if (const BlockNum of = GetBlockField(b, SEL_PORT_OF)) {
          if (!Is(of, KIND_NODE) && !Is(of, KIND_CONNECTOR))
            fault(b, "the port node stands for no node or connector");
          else if (PageOf(of) != parent)
            fault(b, "the port node stands for an object off the parent page");
          const BlockNum k = GetBlockField(b, SEL_ATTACHMENT);
          if (k && !Is(k, KIND_CONNECTOR)) fault(b, "the port node's connector is none");
        }
        const BlockNum sub = GetBlockField(b, SEL_SUBPAGE);
        if (sub && GetBlockField(b, SEL_ATTACHMENT) == 0 &&
            (!IsListedPage(sub) || GetBlockField(sub, SEL_COARSE_NODE) != b))
          fault(b, "the coarse node and its subpage do not name each other");
      }
    }
  }
  return faults;
}

// No fault now, and none after the diagram is saved and opened again, with every
// link kept by the file's reader.
inline void ExpectSoundAfterSaveAndOpen(const char* path) {
  EXPECT_EQ(Faults(), std::vector<std::string>{});
  const auto before = Links();
  MakeCountedString(path, DiagramFile.name);
  ASSERT_EQ(SaveToFile(FILE_KIND_DIAGRAM, &DiagramFile, false), 1);
  ASSERT_EQ(LoadFromFile(path, LOAD_OPEN_DIAGRAM), FILE_OK);
  EXPECT_EQ(Links(), before);
  EXPECT_EQ(Faults(), std::vector<std::string>{});
}

}  // namespace hierarchy_links
