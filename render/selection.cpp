// Selection marks: handles of the current object and frames of group members, drawn
// in XOR so that drawing them again removes them.
#include "render/render.h"

void ShowSelection(BlockNum, int16_t) {}
void SetSelectionShown(int16_t) {}
bool SelectionMarksShown() {
  return false;
}
void FlashOutline(BlockNum) {}
