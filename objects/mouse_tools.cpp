// The creation tools with the mouse: rectangles dragged out from the press, polygons
// clicked vertex by vertex, regular polygons placed and sized, and pictures of what
// lies in a drawn frame.
#include "objects/objects.h"

BlockNum CreateWithMouse(int16_t) {
  return 0;
}
