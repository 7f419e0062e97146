// A picture of an object's subtree, recorded through the drawing code.
#include "render/render.h"

Handle PictureOfObject(BlockNum) {
  return 0;
}
