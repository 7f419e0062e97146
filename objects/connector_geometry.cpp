// Connector geometry: the ends on their objects' outlines, bends, curves,
// arrowheads, the outline polygon and the text box.
#include "objects/connectors.h"

void ReadConnector(BlockNum, ConnectorTemplate* tmpl, std::vector<ConnectorPoint>* points) {
  *tmpl = {};
  points->assign(2, ConnectorPoint{0, 0});
}

void FreeConnectorGeometry(BlockNum) {}

int16_t BuildConnectorGeometry(const ConnectorTemplate&, BlockNum, int16_t, const ConnectorPoint*) {
  return 0;
}

std::vector<Point> ConnectorPathPoints(BlockNum) {
  return {};
}

int16_t CopyConnectorResources(BlockNum, BlockNum) {
  return 1;
}
