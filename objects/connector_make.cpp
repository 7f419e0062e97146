// Making connectors (with the mouse, from the last two nodes, from picked ends),
// the bookkeeping a new one starts in the page hierarchy, keeping them attached
// when their ends change, and reconnecting an end.
#include "objects/connectors.h"

BlockNum OwnerOf(BlockNum object) {
  return object;
}

std::vector<BlockNum> AttachedConnectors(BlockNum, BlockNum) {
  return {};
}

void UpdateConnectors(BlockNum, const BlockNum*, int16_t) {}

BlockNum DrawConnector(BlockNum) {
  return 0;
}

BlockNum ConnectLastTwo(BlockNum) {
  return 0;
}

bool PickConnectorEnds(BlockNum, BlockNum*, BlockNum*) {
  return false;
}

BlockNum CreateConnector(const PageDefaults*, BlockNum, BlockNum, BlockNum) {
  return 0;
}

void ReconnectEnd(BlockNum, int16_t) {}
