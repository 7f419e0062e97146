// Text files: a plain text file becomes a tree of text boxes (by block count or by
// delimiters), and a text tree is written back as plain text.
#pragma once

#include <cstdint>

#include "graphics/geometry.h"
#include "store/store.h"

// The most pieces Load Text by count makes.
constexpr int32_t MAX_TEXT_BLOCKS = 50;
// The longest text a block box takes.
constexpr int32_t MAX_BLOCK_TEXT = 30000;

// The position of the close string that balances the opens met from `from` on, below
// `limit`; -1 when the text ends first or either string is empty. Letters compare
// without regard to case.
int32_t FindMatchingClose(const uint8_t* text, int32_t from, int32_t limit, const char* open,
                          const char* close);
// A box on the current page holding text[from, to), adopting the objects its
// references name; 0 (message 153) when the text is too long or no box was made.
BlockNum MakeBlockBox(const uint8_t* text, int32_t from, int32_t to);
// Places the tree below `top` in rows by depth under the page's top-left.
void LayoutBlockTree(BlockNum top);
// Where the `index`th box of a depth is centred (points): rows `kSpacing` apart for
// `rows` depths, a depth's row going on in further bands below once it would leave
// the coordinate range; depths past 99 share the row of depth 99.
Point BlockTreeSlot(int32_t depth, int32_t index, int32_t rows, int32_t startX, int32_t startY);
// Reads the open file in pieces of the block size: the index box (or the single
// piece), now the current object; 0 when nothing was loaded.
BlockNum LoadTextByCount(int16_t file);
// Blocks the bytes by the page defaults' delimiters: the top box, now the current
// object; 0 when nothing was loaded (every box made on the way is deleted).
BlockNum LoadTextByDelimiters(const uint8_t* text, uint32_t length);
// Reads the whole open file in pieces and loads it by delimiters.
BlockNum LoadTextFileByDelimiters(int16_t file);
// Writes the object's text tree, references expanded, each object once; the first
// write error's code, else 0.
int16_t SaveText(BlockNum object, int16_t file);
