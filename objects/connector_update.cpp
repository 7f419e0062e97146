// Keeping connectors attached: finding those at an object and rebuilding them after
// their ends moved or changed.
#include <algorithm>
#include <vector>

#include "editor/status.h"
#include "objects/connector_internal.h"
#include "objects/objects.h"
#include "objects/regions.h"
#include "render/render.h"

namespace {

constexpr int16_t kMsgCannotUpdate = 103;
constexpr int16_t kMsgUpdateHistory = 104;

// The number is checked before the field is read, so a stale number or the root gives KIND_NONE
// and callers need only compare kinds.
int32_t KindOf(BlockNum object) {
  return object > BLOCK_ROOT && IsValidBlock(object) ? GetBlockField(object, SEL_KIND) : KIND_NONE;
}

}  // namespace

// Results come in the page's list order, without the hidden cross links; a page of the wrong kind
// or object 0 gives an empty list.
std::vector<BlockNum> AttachedConnectors(BlockNum page, BlockNum object) {
  std::vector<BlockNum> found;
  if (KindOf(page) != KIND_PAGE || object == 0) return found;
  const bool node = KindOf(object) == KIND_NODE;
  for (BlockNum c = FirstChild(PageStub(page, CONNECTOR_STUB)); c; c = NextSibling(c)) {
    if (KindOf(c) != KIND_CONNECTOR || (GetBlockField(c, SEL_FLAGS) & FLAG_CROSS_LINK)) continue;
    // A node is matched against the stored owners, so a connector ending on a region of that node
    // is found too; other objects are matched against the ends themselves.
    const bool attached =
        node ? GetBlockField(c, SEL_SOURCE) == object || GetBlockField(c, SEL_DEST) == object
             : EndOn(GetBlockField(c, SEL_SOURCE_END), object) ||
                   EndOn(GetBlockField(c, SEL_DEST_END), object);
    if (attached) found.push_back(c);
  }
  return found;
}

// The template and points must be read before the geometry is freed, since the new geometry is
// built from them.
bool RebuildConnector(BlockNum connector) {
  if (KindOf(connector) != KIND_CONNECTOR) return false;
  ConnectorTemplate t;
  std::vector<ConnectorPoint> points;
  ReadConnector(connector, &t, &points);
  FreeConnectorGeometry(connector);
  return BuildConnectorGeometry(t, connector, static_cast<int16_t>(points.size()), points.data()) !=
         0;
}

void UpdateConnectors(BlockNum page, const BlockNum* objects, int16_t count) {
  std::vector<BlockNum> connectors;
  // A number enters the list only once, so connectors ending on one another's regions in a ring
  // still let the loop below finish.
  auto add = [&connectors](BlockNum c) {
    if (std::find(connectors.begin(), connectors.end(), c) == connectors.end())
      connectors.push_back(c);
  };
  for (int16_t i = 0; objects && i < count; ++i)
    for (BlockNum c : AttachedConnectors(page, objects[i]))
      add(c);
  // Each connector once, even when connectors end on one another's regions.
  for (size_t i = 0; i < connectors.size(); ++i) {
    // Copied by value, because add() may grow the vector while this connector is being handled.
    const BlockNum c = connectors[i];
    EraseObject(c);
    if (!RebuildConnector(c)) {
      ShowAlert(kMsgCannotUpdate);
      continue;
    }
    // Its regions follow its midpoint, and the connectors ending on them follow.
    if (FirstChild(c)) {
      // The regions move first; connectors newly added here are rebuilt in later passes, against
      // the moved regions.
      FollowConnector(c);
      for (BlockNum d : AttachedConnectors(page, c))
        add(d);
    }
    if (!RecordInHistory(ParentOf(c), c)) ShowAlert(kMsgUpdateHistory);
    EraseObject(c);
  }
}

// Unlike UpdateConnectors, this records no history and erases nothing itself.
void RerouteConnectors(BlockNum page) {
  if (KindOf(page) != KIND_PAGE) return;
  for (BlockNum c = FirstChild(PageStub(page, CONNECTOR_STUB)); c; c = NextSibling(c)) {
    if (KindOf(c) != KIND_CONNECTOR || (GetBlockField(c, SEL_FLAGS) & FLAG_CROSS_LINK)) continue;
    if (!RebuildConnector(c)) ShowAlert(kMsgCannotUpdate);
    // Its regions' geometry is derived from their stored centres and sizes.
    RederiveRegions(c);
  }
}
