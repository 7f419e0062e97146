// Adjusting an object by its handles, and the one way sizes and positions change.
#include "edit/edit.h"

int16_t HandleAt(BlockNum, Point) {
  return -1;
}
void ResizeByHandle(BlockNum object, int16_t handle) {
  AdjustObject(object, handle);
}
void AdjustObject(BlockNum, int16_t) {}
void SetObjectGeometry(BlockNum, Coord, Coord, Coord, Coord, int16_t) {}
void MoveObjectTo(BlockNum, Coord, Coord) {}
