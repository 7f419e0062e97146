// Reconnecting a connector's end: a rubber band from the neighbouring point until a
// click hits a node or region, which becomes the new end.
#include <vector>

#include "edit/edit.h"
#include "editor/status.h"
#include "editor/windows.h"
#include "objects/connector_internal.h"
#include "objects/objects.h"
#include "pages/pages.h"
#include "platform/scoped_change.h"
#include "render/render.h"

namespace {

constexpr int16_t kMsgCannotUpdate = 103;
constexpr int16_t kMsgUpdateHistory = 104;
constexpr int16_t kMsgPortNodes = 1807;

}  // namespace

void ReconnectEnd(BlockNum connector, int16_t end) {
  if (!connector || !IsValidBlock(connector) ||
      GetBlockField(connector, SEL_KIND) != KIND_CONNECTOR || (end != 0 && end != 1))
    return;
  const BlockNum page = PageOf(connector);
  WindowRecord* record = WindowOfPage(page);
  const std::vector<Point> path = ConnectorPathPoints(connector);
  if (!record || path.size() < 2) return;
  std::vector<Point> points = {end == 0 ? path[1] : path[path.size() - 2]};
  BlockNum hit = 0;
  bool entered = false;
  {
    const ScopedSetting port(CurrentPort(), SelectPort);
    SelectPort(&record->port);
    entered = EnterConnectorPoints(page, record, &points, false, 0, &hit);
  }
  if (!entered || !hit) return;
  ConnectorTemplate t;
  std::vector<ConnectorPoint> stored;
  ReadConnector(connector, &t, &stored);
  if (hit == t.source || hit == t.dest) return;
  ConnectorTemplate changed = t;
  (end == 0 ? changed.sourceEnd : changed.destEnd) = hit;
  (end == 0 ? changed.source : changed.dest) = OwnerOf(hit);
  if (IsPortNode(changed.source) && IsPortNode(changed.dest)) {
    ShowAlert(kMsgPortNodes);
    return;
  }
  // The port nodes made for the connector on a coarse node's subpage stand for its
  // old ends; they go, and the bookkeeping below makes those of the new ends.
  std::vector<BlockNum> oldPorts;
  for (BlockNum port : PortNodesFor(connector))
    if (GetBlockField(port, SEL_ATTACHMENT) == connector) oldPorts.push_back(port);
  const BlockNum oldLink = t.crossLink;
  changed.crossLink = 0;
  changed.coarseSubpage = 0;
  EraseObject(connector);
  FreeConnectorGeometry(connector);
  if (!BuildConnectorGeometry(changed, connector, static_cast<int16_t>(stored.size()),
                              stored.data())) {
    ShowAlert(kMsgCannotUpdate);
    // Back to the old ends, so that the connector is drawn as before.
    if (!BuildConnectorGeometry(t, connector, static_cast<int16_t>(stored.size()), stored.data()))
      FreeConnectorGeometry(connector);
    EraseObject(connector);
    return;
  }
  for (BlockNum port : oldPorts)
    DeleteNode(port, DELETE_NO_ASK | DELETE_FOR_HIERARCHY);
  DeleteCrossLink(oldLink);
  if (!RecordInHistory(ParentOf(connector), connector)) ShowAlert(kMsgUpdateHistory);
  EraseObject(connector);
  ConnectorBookkeeping(connector);
}
