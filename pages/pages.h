// Pages, page windows and the page hierarchy.
#pragma once

#include <cstdint>

#include "store/store.h"

// Page slots (besides those of the object store).
enum : int16_t {
  SEL_COARSE_NODE = 18,  // the coarse node whose subpage this page is
};
enum : int32_t {
  FLAG_PALETTE_PAGE = 0x0200,
};

// Makes the page current (0: none); a different page is shown unless `show` is
// negative. Gives the current page.
BlockNum SetCurrentPage(BlockNum page, int16_t show);
// Makes the object current; negative flags only store it.
void SetCurrentObject(BlockNum object, int16_t flags);
// The page structure window: with `showAndPick`, the user picks a page (0: none).
BlockNum ChoosePage(int16_t showAndPick, int16_t prompt);
// Mode 0: store the window's state into the page and close it; mode 1: keep it.
void StorePageWindowState(BlockNum page, int16_t mode);
void ReleasePageWindowSlot(int16_t slot);
// The nearest ancestor that is a page (the object itself if it is one), 0 if none.
BlockNum PageOf(BlockNum object);
// The coarse node a page refines, when it lies on a page; else 0.
BlockNum RefinedNodeOf(BlockNum page);
// The Page menu's handler (601 to 615).
void PageCommand(int16_t command);
