// The Create menu: choosing creation tools, creating without the mouse at the
// automatic place, and regular polygons.
#include "objects/objects.h"

void CreateCommand(int16_t command) {
  switch (command) {
    case 413:
      SetAttributesCommand();
      break;
    case 415:
      WedgeAnglesCommand();
      break;
    case 416:
      RegularPolygonCommand();
      break;
    default:
      if (command >= 401 && command <= 409) ChooseCreateTool(command);
      break;
  }
}

void CreateWithTool(int16_t) {}
void ChooseCreateTool(int16_t) {}
BlockNum CreateWithoutMouse(int16_t) {
  return 0;
}
void AutoPlace(const PageDefaults*, BlockNum, NodeTemplate*) {}
int16_t RegularPolygonVertices(Coord, Coord, Coord, NodeVertex*) {
  return 0;
}
