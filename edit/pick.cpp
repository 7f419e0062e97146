// Picking objects: hit testing a click, the picking loop with temporary hiding, the
// next and previous object, the drawing order and hiding substructure.
#include "edit/edit.h"
#include "render/render.h"

BlockNum HitTestPage(BlockNum page, int16_t kindMask, Point local) {
  BlockNum found = 0;
  FindObjectAt(page, kindMask, local, &found, 0);
  return found;
}
BlockNum PickObject(int16_t, BlockNum, int16_t) {
  return 0;
}
void NextObject() {}
void PreviousObject() {}
void BringForward() {}
void HideSubstructure() {}
void ShowSubstructure() {}
