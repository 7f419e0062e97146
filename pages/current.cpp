// The current page and the current object, and how pages, nodes and subpages
// refer to one another.
#include "editor/not_built.h"
#include "editor/preferences.h"
#include "editor/state.h"
#include "editor/status.h"
#include "objects/objects.h"
#include "pages/pages_internal.h"
#include "render/render.h"
#include "text/text.h"

bool IsKind(BlockNum block, int32_t kind) {
  return block > 0 && IsValidBlock(block) && GetBlockField(block, SEL_KIND) == kind;
}

bool IsPage(BlockNum block) {
  return IsKind(block, KIND_PAGE);
}

bool IsListedPage(BlockNum block) {
  return IsPage(block) && IsChildOf(RootStub(PAGE_LIST), block);
}

bool IsPalettePage(BlockNum page) {
  return IsPage(page) && TestBlockFlag(page, FLAG_PALETTE_PAGE);
}

int32_t PackPoint(int16_t v, int16_t h) {
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint16_t>(v)) |
                              static_cast<uint32_t>(static_cast<uint16_t>(h)) << 16);
}

namespace {

// The window showing the object's page scrolls as little as it can to show it.
void ScrollToObject(BlockNum object) {
  WindowRecord* record = PageWindowOf(PageOf(object));
  Rect bounds;
  if (record && object != PageOf(object) && ObjectBounds(object, &bounds))
    ScrollRectIntoView(record, bounds, false);
}

}  // namespace

Point UnpackPoint(int32_t packed) {
  uint32_t bits = static_cast<uint32_t>(packed);
  return {static_cast<int16_t>(bits & 0xFFFF), static_cast<int16_t>(bits >> 16)};
}

BlockNum SetCurrentPage(BlockNum page, int16_t show) {
  if (page != 0 && !IsPage(page)) return currentPage;
  if (page != 0 && page != currentPage && show >= 0) {
    // Current already while its window comes up, so that the events this causes
    // see it; without a window (no slot to be had) the previous page stays.
    BlockNum previous = currentPage;
    currentPage = page;
    if (!ShowPage(page)) currentPage = previous;
    return currentPage;
  }
  currentPage = page;
  return currentPage;
}

void SetCurrentObject(BlockNum object, int16_t flags) {
  if (flags < 0) {
    currentObject = object;
    return;
  }
  if (object != 0 && !IsValidBlock(object)) return;
  if (object == currentObject && !(flags & 0x0002)) return;
  ShowSelection(currentObject, 0);
  if (textEditing) EndTextEditing();
  // A connector that is wholly hidden cannot be current. The page's default object
  // is none for now: with a page or node current the menus would grey Parent.
  if (IsKind(object, KIND_CONNECTOR) && (GetBlockField(object, SEL_FLAGS) & 0x0007) == 0x0007)
    object = 0;
  currentObject = object;
  if (!(flags & 0x0001) && automaticScrolling) ScrollToObject(object);
  // With text display on, the new object's text opens with its caret.
  if (textMode) ShowTextCaret();
  UpdateStatus(false);
}

BlockNum PageOf(BlockNum object) {
  // Bounded by the block count, so a damaged parent chain cannot loop forever.
  for (int32_t steps = 0; object > 0 && steps < BLOCK_LIMIT; ++steps) {
    if (!IsValidBlock(object)) return 0;
    if (GetBlockField(object, SEL_KIND) == KIND_PAGE) return object;
    object = GetBlockField(object, SEL_PARENT);
  }
  return 0;
}

BlockNum SubpageOf(BlockNum node) {
  if (!IsKind(node, KIND_NODE)) return 0;
  BlockNum subpage = GetBlockField(node, SEL_SUBPAGE);
  return IsListedPage(subpage) && subpage != PageOf(node) ? subpage : 0;
}

BlockNum RefinedNodeOf(BlockNum page) {
  if (!IsPage(page)) return 0;
  BlockNum node = GetBlockField(page, SEL_COARSE_NODE);
  if (!IsKind(node, KIND_NODE)) return 0;
  BlockNum parent = PageOf(node);
  return parent != 0 && parent != page ? node : 0;
}
