// The reset of the objects library's state: the creation settings a diagram carries,
// back to the values they start with.
#include "objects/objects.h"

void ResetObjectsState() {
  DefaultAttributes = {ATTR_MIXED, 0, 0, {0, 0, 0, 0}, 0, 0};
  futureConnectorSettings = {};
  wedgeStartAngle = 0;
  wedgeEndAngle = 270;
  regularPolygonSides = 3;
  regularPolygonVertexAbove = 1;
  ResetLabelToolState();
}
