// The objects library's state: the creation settings a diagram carries, set, and
// reset to the values they start with.
#include "objects/connectors.h"
#include "objects/objects.h"

void ResetObjectsState() {
  DefaultAttributes = {ATTR_MIXED, 0, 0, {0, 0, 0, 0}, 0, 0};
  futureConnectorSettings = {};
  wedgeStartAngle = 0;
  wedgeEndAngle = 270;
  regularPolygonSides = 3;
  regularPolygonVertexAbove = 1;
  ResetLabelToolState();
  connectorBookkeepingHeld = false;
}

void SetDefaultAttributes(const AttributeRecord& attributes) {
  DefaultAttributes = attributes;
}

void SetFutureConnectorSettings(const ConnectorSettings& settings) {
  futureConnectorSettings = settings;
}

void SetWedgeAngles(int32_t start, int32_t end) {
  wedgeStartAngle = start;
  wedgeEndAngle = end;
}

void SetRegularPolygon(int16_t sides, int16_t vertexAbove) {
  regularPolygonSides = sides;
  regularPolygonVertexAbove = vertexAbove;
}
