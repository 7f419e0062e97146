// Page operations the shell calls. Making a page or object current only stores it
// for now; page windows, the page structure window and the Page menu come later.
#include "pages/pages.h"

#include "shell/state.h"

BlockNum SetCurrentPage(BlockNum page, int16_t) {
  currentPage = page;
  return currentPage;
}

void SetCurrentObject(BlockNum object, int16_t flags) {
  if (flags >= 0 && object != 0 && !IsValidBlock(object)) return;
  currentObject = object;
}

BlockNum ChoosePage(int16_t, int16_t) {
  return 0;
}

void StorePageWindowState(BlockNum, int16_t, Rect*) {}
void ReleasePageWindowSlot(int16_t) {}

BlockNum PageOf(BlockNum object) {
  // Bounded by the block count, so a damaged parent chain cannot loop forever.
  for (int32_t steps = 0; object != 0 && steps < BLOCK_LIMIT; ++steps) {
    if (GetBlockField(object, SEL_KIND) == KIND_PAGE) return object;
    object = GetBlockField(object, SEL_PARENT);
  }
  return 0;
}

BlockNum RefinedNodeOf(BlockNum page) {
  BlockNum node = GetBlockField(page, SEL_COARSE_NODE);
  if (node == 0 || GetBlockField(node, SEL_KIND) != KIND_NODE || PageOf(node) == 0) return 0;
  return node;
}

void PageCommand(int16_t) {}

// Placeholder bodies until the page files are written.
PageDefaults pageDefaults = {};
void ResetPageDefaults(PageDefaults* defaults) {
  *defaults = {};
}
WindowRecord* ShowPage(BlockNum) {
  return nullptr;
}
int16_t FindFreeWindowSlot() {
  return -1;
}
int16_t ReclaimWindowSlot() {
  return -1;
}
void PlacePageWindow(Rect*, bool) {}
int16_t NextFreePageNumber() {
  return 1;
}
bool IsPageNumberFree(BlockNum, int16_t) {
  return true;
}
void SetPageNameAndNumber(BlockNum, const char*, int16_t) {}
void SortPagesByNumber(BlockNum) {}
void RenumberPages(BlockNum, int16_t, int16_t) {}
void DeletePage(BlockNum) {}
BlockNum NewPageCommand() {
  return 0;
}
void ResetNewPageAttributes() {}
void SetPrinterPageSize(Coord, Coord) {}
void PageName(BlockNum, char* name, int16_t size) {
  if (size > 0) name[0] = 0;
}
BlockNum SubpageOf(BlockNum) {
  return 0;
}
