// The extended group: the members with their connectors and regions, as the group
// domain chooses them.
#include <algorithm>
#include <vector>

#include "edit/edit.h"
#include "files/format_settings.h"
#include "objects/connectors.h"
#include "objects/regions.h"
#include "pages/pages.h"

namespace {

constexpr int32_t kHiddenCrossLink = 0x0007;  // FLAG_CROSS_LINK with both hidden bits
constexpr int32_t kRegionLevels = 1001;       // a damaged tree is not walked for ever

bool IsKind(BlockNum block, int32_t kind) {
  return block > BLOCK_ROOT && IsValidBlock(block) && GetBlockField(block, SEL_KIND) == kind;
}

// The members sorted, so that each connector end is looked up in log time.
struct MemberSet {
  std::vector<BlockNum> sorted;
  bool Has(BlockNum b) const { return std::binary_search(sorted.begin(), sorted.end(), b); }
};

// The page's connectors whose two owners are members, and hidden cross links with
// an owner among them. Ends are block numbers from the file: only a valid connector
// is taken.
void CollectGroupConnectors(const MemberSet& members, BlockNum page, std::vector<BlockNum>* out) {
  for (BlockNum c = FirstChild(PageStub(page, CONNECTOR_STUB)); c; c = NextSibling(c)) {
    if (!IsKind(c, KIND_CONNECTOR)) continue;
    const bool source = members.Has(GetBlockField(c, SEL_SOURCE));
    const bool dest = members.Has(GetBlockField(c, SEL_DEST));
    const bool hidden = (GetBlockField(c, SEL_FLAGS) & kHiddenCrossLink) == kHiddenCrossLink;
    if ((source && dest) || (hidden && (source || dest))) out->push_back(c);
  }
}

}  // namespace

int16_t GroupDomain() {
  return documentSettings.groupDomain;
}

void SetGroupDomain(int16_t flags) {
  documentSettings.groupDomain = flags;
}

int16_t ExtendedGroup(const BlockNum* members, int16_t count, int16_t flags, BlockList* list) {
  if (!list || !list->items) return 0;
  list->count = 0;
  MemberSet set;
  std::vector<BlockNum> nodes;
  for (int16_t i = 0; members && i < count; ++i) {
    if (!IsKind(members[i], KIND_NODE)) continue;
    nodes.push_back(members[i]);
    set.sorted.push_back(members[i]);
  }
  std::sort(set.sorted.begin(), set.sorted.end());
  const int32_t levels = (flags & DOMAIN_FIRST_LEVEL) != 0 ? 1 : kRegionLevels;

  std::vector<BlockNum> collected;
  if (flags & DOMAIN_NODES) collected = nodes;
  std::vector<BlockNum> connectors;
  if ((flags & (DOMAIN_CONNECTORS | DOMAIN_CONNECTOR_REGIONS)) && !nodes.empty())
    CollectGroupConnectors(set, PageOf(nodes.front()), &connectors);
  if (flags & DOMAIN_CONNECTORS)
    collected.insert(collected.end(), connectors.begin(), connectors.end());
  if (flags & DOMAIN_NODE_REGIONS) {
    for (BlockNum n : nodes)
      CollectRegions(n, levels, &collected);
  }
  if (flags & DOMAIN_CONNECTOR_REGIONS) {
    for (BlockNum c : connectors)
      CollectRegions(c, levels, &collected);
  }
  // What lies beyond the list's capacity is left out.
  for (BlockNum b : collected)
    if (!BlockListAppend(list, b)) break;
  return 1;
}

int16_t ExtendedGroupOfMembers(int16_t flags, BlockList* list) {
  return ExtendedGroup(GroupMembers(), GroupMemberCount(), flags, list);
}
