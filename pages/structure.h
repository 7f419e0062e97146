// The page structure: one entry per page with its place in the hierarchy and its
// point in the structure window, laid out as a tree or as an outline.
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/fixed.h"
#include "store/store.h"

constexpr int16_t STRUCTURE_LEVELS = 100;

struct PageStructureEntry {
  BlockNum page;
  int16_t parent;    // -1: a top-level page
  int16_t sibling;   // -1: none
  int16_t child;     // -1: none
  int16_t level;     // 1 for top-level pages
  int16_t position;  // within the level, in walking order from 1
  int32_t x;
  int32_t y;
};

struct PageStructure {
  std::vector<PageStructureEntry> entries;
  std::vector<int16_t> walk;  // entry indices in depth-first order from the root
  int16_t levelCount[STRUCTURE_LEVELS];
  Fixed levelSpacing[STRUCTURE_LEVELS];  // horizontal, per level (tree form)
  Fixed verticalSpacing;
  int16_t levels;
  int16_t widest;
  int16_t root;
  bool outline;
  int32_t width;  // the layout size: the window's, grown to hold the entries
  int32_t height;
};

// Lays the pages of PAGE_LIST out for a window of width by height (outline form
// when `outline`). 0 when built, else the number of the message that says why
// (138 to 144); nothing is shown.
int16_t LayoutPageStructure(PageStructure* table, int32_t width, int32_t height, bool outline);
// As LayoutPageStructure in the form the preferences choose; a failure shows its
// message and then "Cannot generate page structure." (136).
bool BuildPageStructure(PageStructure* table, int32_t width, int32_t height);
// The entry's label (at least 33 bytes): its page's name, at most 32 characters in
// outline form and fewer as the tree's spacing narrows; a cut name ends in two full
// stops. Gives its length.
int16_t StructureLabel(const PageStructure& table, const PageStructureEntry& entry, char* label);
// Draws every entry into the current port, moved by (dh, dv).
void DrawPageStructure(const PageStructure& table, int16_t dh = 0, int16_t dv = 0);
// The entry whose label holds the point (in layout coordinates), or -1.
int16_t PageStructureEntryAt(const PageStructure& table, int32_t h, int32_t v);
