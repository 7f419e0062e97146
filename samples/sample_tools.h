// What the sample and tutorial writers share: objects made as the editor's tools
// make them, texts typed in through the text engine, and the diagram's writers.
#pragma once

#include <cstdint>

#include "objects/objects.h"
#include "store/store.h"

namespace samples {

// One node of `kind` centred at (x, y) points, w x h, with `fill`.
BlockNum AddNode(BlockNum page, NodeTemplateKind kind, int x, int y, int w, int h, int32_t fill,
                 int16_t count = 0, NodeVertex* vertices = nullptr);
BlockNum AddRegularPolygon(BlockNum page, int sides, int x, int y, int radius, int32_t fill);
// The object's text, typed in as a whole.
void GiveText(BlockNum object, const char* text);
// The node's text, its box made taller (its top kept) until every line fits.
void GiveTextFitted(BlockNum node, const char* text);
// A connector from `from` to `to` with a text box `width` points wide fitted to its text
// (no text: a bare connector).
BlockNum AddTextConnector(BlockNum page, BlockNum from, BlockNum to, int width, const char* text);
// A label with its top-left corner at (x, y).
BlockNum AddLabel(BlockNum page, int x, int y, const char* text);
// Writes the diagram (or with `pageFile` the current page and those below it) to
// C:\<name>; true when it was written.
bool SaveAs(const char* name, bool pageFile = false);

}  // namespace samples
