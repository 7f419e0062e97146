// The settings for future connectors and their start values.
#include "objects/connectors.h"

ConnectorSettings futureConnectorSettings = {};

ConnectorSettings InitialConnectorSettings() {
  ConnectorSettings s = {};
  s.initialised = 1;
  s.arrowWidth = CoordFromInt(4);
  s.arrowHeight = CoordFromInt(8);
  s.arrowMode = ARROWS_DEST;
  s.shape = SHAPE_STRAIGHT;
  // A text box of 64 x 32 points: the box is the arrowhead width times ratio / 64.
  s.ratioX = 64 * 64 / 4;
  s.ratioY = 32 * 64 / 4;
  s.curvature = 0;
  return s;
}

void InitConnectorSettings() {
  if (!futureConnectorSettings.initialised) futureConnectorSettings = InitialConnectorSettings();
}
