// Moving objects: dragging, displacing, placing, and moving them to another page.
#include "edit/edit.h"

Coord lastDisplacementX = 0;
Coord lastDisplacementY = 0;

int16_t MoveObjects(BlockNum, const BlockNum*, int16_t, int16_t, int16_t) {
  return 0;
}
int16_t MoveToPage(BlockNum, const BlockNum*, int16_t, BlockNum) {
  return 0;
}
